// Chart files in the work folder PieChart: the EMF the chart window offers by dragging,
// and the JPEG and text routines no command calls.
#include "colour/C_ChartAPI.h"
#include "platform/core/FailureText.h"

#include "colour/ChartPainting.h"
#include "common/A_GDIPlus.h"
#include "common/B_StrFunctions.h"
#include "common/EmfWriter.h"
#include "common/clsFile.h"
#include "platform/Ui.h"
#include "platform/core/ProgramFolder.h"

#include <QFont>
#include <QPainter>
#include <QSaveFile>

#include <stdexcept>

namespace qv {

namespace {

// PieChart under the program folder, made when missing, and a file named by the time.
QString chartFilePath(const QString &extension) {
    // A false answer from CreatAFolder becomes a runtime_error that the exporters catch and show.
    // The name joins the folder, a slash, GetTimeString's text and the extension.
    const QString folder = platform::WorkFolderPath(QString::fromUtf16(platform::WorkFolder::PieChart));
    if (!clsFile().CreatAFolder(folder))
        throw std::runtime_error("无法创建文件夹PieChart");
    return folder + u'/' + GetTimeString() + extension;
}

// Turns the caught exception into the text each exporter shows after "Error:" in its message box.
QString describe(const std::exception &e) {
    return platform::UserText(e);
}

} // namespace

// The chart is square, so H is set to W before anything can fail: the caller gets the height even
// when false comes back. Path changes only on success.
bool ExportChartEmf(qint32 W, qint32 &H, const SectorList &Sectors, QString &Path) {
    H = W;
    try {
        // A zero or negative width stops here, before the PieChart folder is made or any file is
        // named.
        if (W <= 0)
            throw std::invalid_argument("饼图没有尺寸");
        const QString path = chartFilePath(QStringLiteral(".emf"));
        EmfWriter emf(W, W, QString::fromUtf16(ChartFileDescription));
        for (const SectorInfo &s : Sectors) {
            // Every pie is drawn before any label, so no later pie covers an earlier sector's
            // label in the EMF.
            const QRectF box = SectorPieBox(W, s);
            emf.SetSolidBrush(s.Color);
            const SectorArc arc = SectorAngles(s);
            emf.Pie(box.toRect(), arc.Start, arc.Sweep);
        }
        const QFont font = ChartLabelFont();
        emf.SetFont(font.family(), font.pixelSize());
        emf.SetTextColor(0);
        for (const SectorInfo &s : Sectors) {
            // Each sector's label box is rounded outward to whole units by toAlignedRect. Every
            // label line is then placed at its own origin with its own advances and clipped to
            // that box.
            const QRect clip = SectorLabelLayout(W, s).toAlignedRect();
            for (const LabelLine &line : SectorLabelLines(W, s))
                emf.Text(line.Origin, line.Text, line.Advances, clip);
        }
        // QSaveFile replaces the target only on commit, so a failed open, write or commit leaves
        // no partial .emf at path.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(emf.Finish()) < 0 || !file.commit()) {
            // The system's reason is in English: it goes to standard error, the notice names the file.
            qWarning("%s: %s", qUtf8Printable(path), qUtf8Printable(file.errorString()));
            throw std::runtime_error((QStringLiteral("无法写入饼图文件：") + path).toStdString());
        }
        Path = path;
        return true;
    } catch (const std::exception &e) {
        platform::ui().MsgBox(QStringLiteral("Error:") + describe(e));
        return false;
    }
}

bool ExportChartJpeg(qint32 W, qint32 &H, const SectorList &Sectors, QString &Path) {
    H = W;
    try {
        if (W <= 0)
            throw std::invalid_argument("饼图没有尺寸");
        const QString path = chartFilePath(QStringLiteral(".jpg"));
        QImage picture(W, W, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        {
            // The painter lives in its own block so that it ends, and finishes painting, before
            // the image is handed to SaveBitmapAsJPG.
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing, true);
            // As in the EMF, all pies come first and all labels after them.
            for (const SectorInfo &s : Sectors)
                FillSectorPie(painter, W, s);
            for (const SectorInfo &s : Sectors)
                DrawSectorLabel(painter, W, s);
        }
        if (SaveBitmapAsJPG(picture, path, 80) != PictureOk)
            throw std::runtime_error("无法写入饼图图片");
        Path = path;
        return true;
    } catch (const std::exception &e) {
        platform::ui().MsgBox(QStringLiteral("Error:") + describe(e));
        return false;
    }
}

bool DrawTextWithFormat(const QString &FontName, qint32 Color, qint32 Align, qint32 Size, qint32 Style,
                        qint32 Unit, qint32 RenderingHint, float X, float Y, float Width, float Height,
                        const QString &Text) {
    // Everything a text drawing needs is made, but there is no surface to draw on.
    try {
        QFont font(FontName);
        // setPixelSize accepts only positive sizes, so zero or negative sizes become 1.
        font.setPixelSize(std::max(1, Size));
        // Style is a bit set: bit 1 asks for bold, bit 2 for italic, so 3 gives both.
        font.setBold(Style & 1);
        font.setItalic(Style & 2);
        // Color is read as AARRGGBB through the unsigned cast. For example, 0xFF0000FF is opaque
        // blue, and any negative qint32 has an alpha of at least 0x80.
        const QColor colour = QColor::fromRgba(QRgb(quint32(Color)));
        const QRectF layout(X, Y, Width, Height);
        Q_UNUSED(Align);
        Q_UNUSED(Unit);
        Q_UNUSED(RenderingHint);
        Q_UNUSED(colour);
        Q_UNUSED(layout);
        Q_UNUSED(Text);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace qv
