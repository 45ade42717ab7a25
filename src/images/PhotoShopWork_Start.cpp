// The start of an exchange: the selection written as a layered PSD (or a linked bitmap's
// own file) and opened in the image editor.
#include "images/PhotoShopWork.h"

#include "automation/draw/Bitmap.h"
#include "automation/draw/Layer.h"
#include "automation/draw/Page.h"
#include "automation/draw/formats/Export.h"
#include "common/B_StrFunctions.h"
#include "common/clsFile.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "platform/Door.h"
#include "platform/Ui.h"
#include "platform/core/ProgramFolder.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {
// The bottom layer the host's layered PSD export writes under the shapes' layers.
constexpr const char16_t* kBackgroundLayer = u"Background";
} // namespace

void PhotoShopWork::WritePsd(const draw::ShapeRange& Selection, const QString& Stamp, int ImageType,
                             int Resolution) {
    const QStringList before = WorkDoc.UndoList();
    const bool changedBefore = WorkDoc.Dirty();
    BeginDocCommandGroup(WorkDoc, u"导出PSD"_s);
    // The temporary layers and moves are taken back however the export ends; and only
    // when the group recorded a step, or the user's own last edit would be undone. Taken
    // back, they are no change of the user's: the document's changed mark is as it was.
    struct TakeBack {
        const draw::Document& doc;
        const QStringList& before;
        bool changedBefore;
        ~TakeBack() {
            EndDocCommandGroup(doc);
            platform::IgnoreErrors([&] {
                if (doc.UndoList() != before) doc.Undo();
                if (doc.UndoList() == before && !changedBefore) doc.SetDirty(false);
            });
        }
    } takeBack{WorkDoc, before, changedBefore};

    QString docName = WorkDoc.Name().remove(u'.');
    if (!platform::IsSafePathPart(docName)) docName.clear();
    EditFile = platform::WorkFolderPath(QString::fromUtf16(platform::WorkFolder::PS)) + u"/"_s + docName + Stamp +
               u".psd"_s;
    QStringList ids;
    const QList<draw::Shape> shapes = Selection.items();
    if (InPowerClip) {
        for (const draw::Shape& s : shapes) ids << QString::number(s.StaticID());
    } else {
        int k = 0;
        for (const draw::Shape& s : shapes) {
            const draw::Layer layer = WorkDoc.ActivePage().CreateLayer(Stamp + QString::number(++k));
            s.MoveToLayer(layer);
            ids << QString::number(s.StaticID());
        }
    }
    ReplaceIDs = ids.join(u'|');
    Selection.CreateSelection();
    draw::ExportBitmap(WorkDoc, EditFile, draw::FilterPSD, draw::RangeSelection, ImageType, 0, 0, Resolution,
                       Resolution, 1, false, true, true, true, 0)
        .Finish();
}

void PhotoShopWork::CommandToPS_Click() {
    const quint64 start = ++m_starts;
    Timer1->stop();
    const QString stamp = GetTimeString();
    clsFile files;
    const QString folder = platform::WorkFolderPath(QString::fromUtf16(platform::WorkFolder::PS));
    if (!files.IsFolderExists(folder)) files.CreatAFolder(folder);
    bool started = false;
    struct Finally {
        PhotoShopWork* w;
        bool& started;
        quint64 start;
        ~Finally() {
            EndDocCommandGroup(w->WorkDoc);
            // A start that sent nothing gives the send picture back, so the user can try
            // again; one a newer start superseded leaves the window to that one.
            if (!started && w->m_starts == start) w->CommandToPS->show();
        }
    } finally{this, started, start};

    try {
        if (!CheckAppRun(true)) return;
        WorkDoc = CDRActiveDoc;
        const draw::ShapeRange selection = CDRApp.ActiveSelectionRange();
        if (selection.Count() == 0) {
            platform::ui().MsgBox(u"未选中图片"_s);
            return;
        }
        PageIndex = WorkDoc.ActivePage().Index();
        if (WorkDoc.SelectionInfo().IsOnPowerClipContents) {
            PowerClip = WorkDoc.ActivePowerClip();
            PowerClipParentID = PowerClip.Parent().StaticID();
            InPowerClip = true;
            setWindowTitle(u"精确裁剪框PS操作"_s);
        }
        std::unique_ptr<imaging::Application> editor = ConnectEditor(start);
        if (!editor) return;
        PSApp = std::move(editor);
        PSWindow = 1;

        CommandToPS->hide();
        ReplaceIDs.clear();
        CenterX = selection.CenterX();
        CenterY = selection.CenterY();
        IsLinked = false;
        int imageType = 4;
        int resolution = 0;
        const draw::ShapeRange bitmaps = selection.FindShapes(
            draw::FindArgs{.Recursive = true, .Query = u"@type='bitmap' and @com.bitmap.ExternallyLinked =false"_s});
        if (bitmaps.Count() > 0) {
            const int mode = bitmaps.Item(1).Bitmap().Mode();
            if (mode == 2 || mode == 5) imageType = mode;
            for (const draw::Shape& b : bitmaps.items()) resolution = std::max(resolution, b.Bitmap().ResolutionX());
        } else {
            const draw::ShapeRange linked = selection.FindShapes(
                draw::FindArgs{.Recursive = true, .Query = u"@type='bitmap' and @com.bitmap.ExternallyLinked =true"_s});
            if (linked.Count() > 0) {
                platform::ui().MsgBox(u"存在外链图，将修改第一个外链图"_s);
                IsLinked = true;
                EditFile = linked.Item(1).Bitmap().LinkFileName();
                ReplaceIDs = QString::number(linked.Item(1).StaticID());
            } else {
                const std::optional<QString> answer =
                    platform::ui().InputBox(u"没有检测到图片文件！请输入导出图片分辨率!"_s, {}, u"300"_s);
                bool number = false;
                const double value = answer ? answer->trimmed().toDouble(&number) : 0;
                if (!number) return;
                // A resolution of nothing (0 or less) makes no picture: nothing to send.
                if (!(value >= 1) || value > 1e9) return;
                resolution = int(std::lround(value));
            }
        }
        if (!IsLinked) WritePsd(selection, stamp, imageType, resolution);
        LastModified = QFileInfo(EditFile).lastModified();
        m_pending.reset();
        const int document = PSApp->Open(EditFile);
        if (!IsLinked) {
            const std::vector<int> layers = PSApp->ArtLayers(document);
            // Only the background the export wrote is made see-through: a bottom layer of
            // the user's own shapes stays as it is.
            if (!layers.empty() && PSApp->LayerName(layers.back()) == QString::fromUtf16(kBackgroundLayer)) {
                PSApp->SetAllLocked(layers.back(), false);
                PSApp->SetOpacity(layers.back(), 0);
                PSApp->SetVisible(layers.back(), false);
            }
        }
        FileState->setText(u"文档名："_s + EditFile + u"\r\n"_s + u"状态：PS编辑中"_s);
        FileState->raise();
        Timer1->start();
        started = true;
    } catch (const std::exception&) {
        // A failed export or a file the editor refused ends the start; nothing is watched.
    }
}

} // namespace qv
