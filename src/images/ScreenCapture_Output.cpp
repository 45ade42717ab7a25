// The capture overlay's results: the region onto the clipboard, saved to a file, and
// handed on to the window that asked for it.
#include "images/ScreenCapture.h"

#include "common/B_GDIFunctions.h"
#include "common/B_StrFunctions.h"
#include "common/B_WebAPI.h"
#include "host/WindowRegistry.h"
#include "platform/Ui.h"
#include "platform/core/ProgramFolder.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <cmath>

namespace qv {

namespace {

// SavePictureAs formats.
constexpr int kJpeg = 1, kGif = 2, kBmp = 3, kTiff = 4, kPng = 5;

// The bars and frame leave the picture before it is copied; the copy itself comes from
// the overlay's own picture, so a short pause for the repaint is all that is needed.
void LetPendingEventsRun() {
    QThread::msleep(10);
    QCoreApplication::processEvents();
}

bool SaveAsJpeg60(const QImage& picture, const QString& file) {
    return SavePictureAs(picture, file, kJpeg, 60, 24, 6);
}

} // namespace

bool ScreenCapture::ScrnCap(int Left, int Top, int Right, int Bottom) {
    if (Right <= Left || Bottom <= Top)
        return false;
    HideSelection();
    LetPendingEventsRun();
    m_captured = m_picture.copy(QRect(QPoint(Left, Top), QPoint(Right - 1, Bottom - 1)));
    m_captured.setDevicePixelRatio(1);
    // setImage offers image/png and the bitmap types; the program keeps owning the
    // clipboard after the overlay has gone.
    QGuiApplication::clipboard()->setImage(m_captured);
    return true;
}

void ScreenCapture::CopyAndLeave() {
    const QRect r = SelectionPixels();
    if (r.width() <= 0 || r.height() <= 0)
        return; // an empty selection: nothing to copy, the overlay stays
    Picture1->hide();
    Picture2->hide();
    m_toolbarShown = m_styleShown = false;
    if (!ScrnCap(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()))
        return;
    QPointer<ScreenCapture> self(this);
    HandOff();
    if (self)
        close();
}

void ScreenCapture::SaveAndLeave() {
    const QRect r = SelectionPixels();
    if (r.width() <= 0 || r.height() <= 0)
        return;
    const bool styleShown = m_styleShown;
    Picture1->hide();
    Picture2->hide();
    if (!ScrnCap(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()))
        return;
    Picture1->show();
    if (styleShown)
        Picture2->show();
    SelectionShown = true;
    update();
    QPointer<ScreenCapture> self(this);
    CutdSave();
    if (self)
        close();
}

void ScreenCapture::CutdSave() {
    if (FName.isEmpty()) {
        const QString filter = QStringLiteral(
            "PNG文件(*.PNG);;JPEG文件(*.jpg *.jpeg);;位图文件(*.bmp);;GIF文件(*.gif);;TIFF文件(*.TIFF);;所有文件(*.*)");
        QString name = platform::ui().GetSaveFileName(QStringLiteral("保存为"), filter, platform::ProgramFolder());
        if (name.isEmpty())
            return; // cancelled: no file; the region stays on the clipboard
        name = name.section(QChar(u'\0'), 0, 0);
        if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty())
            name += QStringLiteral(".PNG");
        FName = name;
    }
    if (FName.isEmpty())
        FName = platform::ProgramFolder() + u'/' + GetTimeString() + QStringLiteral(".jpg");
    const QString ext = QFileInfo(FName).suffix().toLower();
    if (ext == QLatin1String("png"))
        SavePictureAs(m_captured, FName, kPng, 0, 24, 0);
    else if (ext == QLatin1String("bmp"))
        SavePictureAs(m_captured, FName, kBmp, 0, 24, 0);
    else if (ext == QLatin1String("gif"))
        SavePictureAs(m_captured, FName, kGif, 0, 8, 0);
    else if (ext == QLatin1String("tiff"))
        SavePictureAs(m_captured, FName, kTiff, 0, 24, 6);
    else
        SaveAsJpeg60(m_captured, FName);
}

void ScreenCapture::HandOff() {
    if (FName.isEmpty())
        return;
    if (Method == QLatin1String("BaiduOCR")) {
        SaveAsJpeg60(m_captured, FName);
        if (!QFileInfo::exists(FName))
            platform::ui().MsgBox(QStringLiteral("截图保存失败！"));
    } else if (Method == QLatin1String("Favorites")) {
        SaveAsJpeg60(m_captured, FName);
        // A favourites window closed meanwhile gets nothing; the file stays.
        InvokeFormMethod(QStringLiteral("Favorites"), "GetIcon_Click");
    } else if (Method == QLatin1String("TableOCR")) {
        SaveAsJpeg60(m_captured, FName);
        QPointer<QWidget> table = LoadedForm(QStringLiteral("TableDeal"));
        if (!table)
            return;
        const QString id = BaiduOCR(FName, QStringLiteral("Table"), false, QStringLiteral("CHN_ENG"));
        if (!table)
            return; // closed while the request was out
        if (id.isEmpty()) {
            platform::ui().MsgBox(QStringLiteral("表格识别请求失败"));
            return;
        }
        table->setProperty("RequestID", id);
        if (auto* timer = table->findChild<QTimer*>(QStringLiteral("Timer1"))) {
            timer->setInterval(500);
            timer->start();
        }
    }
}

} // namespace qv
