// The cut-out editor's pictures: the file list and its rows, the sources that fill it
// (the drawing's selection, the clipboard, drops), "下一个", and the saved result with
// its way back into the drawing.
#include "images/Knockout.h"

#include "common/A_GDIPlus.h"
#include "common/B_CDRFucntions.h"
#include "common/B_ClipboardFunctions.h"
#include "common/B_FileFunctions.h"
#include "common/B_Internet.h"
#include "common/B_StrFunctions.h"
#include "common/FlexGrid.h"
#include "common/clsFile.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "images/KnockoutFileList.h"
#include "images/KnockoutPreviewBox.h"
#include "images/PictureDownloadDialog.h"
#include "images/RoundHalfEven.h"
#include "platform/Door.h"
#include "platform/Ui.h"
#include "platform/core/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QRadioButton>
#include <QSlider>
#include <algorithm>

namespace qv {

QString Knockout::KnockOutFolder() const {
    const QString folder = platform::WorkFolderPath(QString::fromUtf16(platform::WorkFolder::KnockOut));
    clsFile files;
    if (!files.IsFolderExists(folder) && !files.CreatAFolder(folder))
        return {};
    return folder;
}

void Knockout::AddWorkFileRow(const QString& Path, const QString& StaticID, const QString& DocumentName,
                              const QString& PageIndex) {
    m.WorkFiles << Path;
    AddKnockoutRow(*Grid1, Path, StaticID, DocumentName, PageIndex);
}

void Knockout::AddPictureFiles(const QStringList& Files, bool OpenEach) {
    for (const QString& file : Files) {
        if (GetPictureExtName(file).isEmpty() || IsKnockoutPathListed(*Grid1, file))
            continue;
        AddKnockoutRow(*Grid1, file);
        if (OpenEach)
            OpenFirstRowWhenIdle();
    }
}

void Knockout::OpenFirstRowWhenIdle() {
    if (m.SourcePath.isEmpty())
        Grid1_Click(1, 1);
}

// ---- Opening a row ----

bool Knockout::Grid1_Click(int Row, int Col) {
    Q_UNUSED(Col); // only column 1 is shown
    if (Grid1->Rows() < 2 || Row < 1 || Row >= Grid1->Rows())
        return false;
    DisposeAll();
    // One row is open at a time: the one left goes back to waiting unless it was saved.
    for (int row = 1; row < Grid1->Rows(); ++row)
        if (row != Row && Grid1->CellBackColor(row, 1) == kKnockoutRowOpen)
            Grid1->SetCellBackColor(row, 1, kKnockoutRowWaiting);
    Grid1->SetCellBackColor(Row, 1, kKnockoutRowOpen);
    Grid1->SetCellText(Row, 2, QString());
    ImagePreview->BindCanvas();
    ImagePreview->update();

    m.SourcePath = Grid1->CellText(Row, 1);
    m.ResultPath = KnockoutResultPath(m.SourcePath);
    m.ToolState = 8;
    OptionMenu[0]->setChecked(true);
    OptionMenu_Click(0);
    ToolStateControl();
    if (!LoadImageForCrop(m.SourcePath)) {
        // Refused with a message: nothing is open, so the mouse rests and the next
        // source opens its picture.
        m.SourcePath.clear();
        m.ResultPath.clear();
        Grid1->SetCellBackColor(Row, 1, kKnockoutRowWaiting);
        return false;
    }

    const int maximum = std::min(m.GDIpWidth, m.GDIpHeight) / 5;
    PenWidthSlider->setMinimum(1);
    PenWidthSlider->setMaximum(std::max(maximum, 1));
    m.PenStep = RoundHalfEven(maximum / 50.0);
    if (m.PenStep == 0)
        m.PenStep = 1;
    PenWidthSlider->setValue(maximum < 5 ? 1 : RoundHalfEven(maximum / 5.0));
    m.ValueStep = 10;
    m.PenRadius = PenWidthSlider->value();

    FrameKnockout->hide();
    FrameCropPic->show();
    ImagePreview->update();
    FocusPreview();
    ImagePreviewOleDrag = false;
    return true;
}

// ---- Sources ----

void Knockout::LoadFromCDR_Click() {
    const QString folder = KnockOutFolder();
    if (folder.isEmpty() || !CheckAppRun(true))
        return;
    if (CDRActiveDoc.Selection().Count == 0)
        return;
    const draw::ShapeRange former = CDRActiveDoc.SelectionRange();
    const QString documentName = CDRActiveDoc.Name();
    // The group ends however the loop ends.
    CDRCommandGroup group(QStringLiteral("导出抠图"));
    CDRActiveDoc.ClearSelection();
    int added = 0, n = 0;
    for (const draw::Shape& shape : former.items()) {
        ++n;
        shape.CreateSelection();
        // A free name: a second press within the same second must not replace the
        // pictures of the first, whose rows still point at them.
        const QString reserved = ReserveFreeFileName(folder, GetTimeString() + QString::number(n), QStringLiteral("png"));
        if (reserved.isEmpty())
            continue;
        const QString path = ExportSelectionBitmap(folder, QFileInfo(reserved).completeBaseName(), QStringLiteral("png"),
                                                   300, 300, 4, false, false, 0);
        if (path.isEmpty()) {
            // Nothing written: no row, so that no row's result lands on another shape.
            QFile::remove(reserved);
            continue;
        }
        AddWorkFileRow(path, QString::number(shape.StaticID()), documentName,
                       QString::number(CDRActiveDoc.ActivePage().Index()));
        ++added;
    }
    if (added > 0)
        Grid1_Click(Grid1->Rows() - 1, 1);
    group.End();
}

void Knockout::LoadFromClipboard_Click() {
    const QString folder = KnockOutFolder();
    const QString path = folder.isEmpty() ? QString() : ReserveFreeFileName(folder, GetTimeString(), QStringLiteral("jpg"));
    if (!path.isEmpty()) {
        if (SaveClipboardImageAsJPG(path, 80) == ClipboardImageSaved) {
            m.WorkFiles << path;
            if (FindKnockoutRow(*Grid1, 1, path) == 0)
                AddKnockoutRow(*Grid1, path);
            OpenFirstRowWhenIdle();
            return;
        }
        QFile::remove(path);
    }
    const QString files = GetClipboardFileList();
    if (!files.isEmpty()) {
        AddPictureFiles(files.split(QChar(0)), true);
        return;
    }
    platform::ui().MsgBox(QStringLiteral("剪贴板没有图片"), platform::vbCritical, QStringLiteral("提示"));
}

void Knockout::DropPictures(const KnockoutDrop& Drop) {
    switch (Drop.What) {
    case KnockoutDrop::Kind::Text:
        DownloadDroppedPicture(Drop.Text);
        return;
    case KnockoutDrop::Kind::Files:
        AddPictureFiles(Drop.Files, false);
        OpenDroppedRow();
        return;
    case KnockoutDrop::Kind::None:
        return;
    }
}

void Knockout::OpenDroppedRow() {
    if (m.SourcePath.isEmpty())
        Grid1_Click(1, 1);
    else if (platform::ui().MsgBox(QStringLiteral("是否打开当前拖入文件"), platform::vbOKCancel) == platform::vbOK)
        Grid1_Click(Grid1->Rows() - 1, 1);
}

void Knockout::DownloadDroppedPicture(const QString& Address) {
    DownloadPictureWithProgress(this, Address, [this](const QString& path) {
        platform::RunDoor(QStringLiteral("拖入图片"), [&] {
            if (path.isEmpty())
                return;
            AddWorkFileRow(path);
            OpenDroppedRow();
        });
    });
}

void Knockout::CommandNextFile_Click() {
    for (int row = 1; row < Grid1->Rows(); ++row)
        if (Grid1->CellText(row, 2).isEmpty()) {
            Grid1->SetCellBackColor(row, 1, kKnockoutRowOpen);
            Grid1_Click(row, 1);
            return;
        }
    platform::ui().MsgBox(QStringLiteral("文件已全部处理完成"));
}

// ---- The result ----

void Knockout::CommandCreatRstBMP_Click() {
    if (!m.BmpRst || m.ResultPath.isEmpty())
        return;
    if (SaveBitmapAsPNG(*m.BmpRst, m.ResultPath) != PictureOk) {
        // Nothing else changes: the row stays open and nothing offers a missing file.
        platform::ui().MsgBox(QStringLiteral("无法保存PNG文件：") + QDir::toNativeSeparators(m.ResultPath),
                              platform::vbCritical);
        return;
    }
    if (!m.WorkFiles.contains(m.ResultPath))
        m.WorkFiles << m.ResultPath;
    m.ToolState = 10;
    ToolStateControl();
    if (const int row = FindKnockoutRow(*Grid1, 1, m.SourcePath)) {
        Grid1->SetCellText(row, 2, m.ResultPath);
        Grid1->SetCellBackColor(row, 1, kKnockoutRowSaved);
    }
    PutResultIntoDocument();
}

void Knockout::PutResultIntoDocument() {
    const int row = FindKnockoutRow(*Grid1, 1, m.SourcePath);
    if (row == 0)
        return;
    const QString documentName = Grid1->CellText(row, 3);
    bool numeric = false;
    const qint32 staticId = Grid1->CellText(row, 0).toInt(&numeric);
    const int pageIndex = Grid1->CellText(row, 4).toInt();
    // A picture that did not come from a drawing has nothing to go back to: no attach,
    // so no word about a drawing program that is not running.
    if (!numeric || staticId <= 0)
        return;
    if (!CheckAppRun(true))
        return;
    platform::IgnoreErrors([&] {
        // A local walk: without a document of that name the working document stays.
        draw::Document match;
        for (const draw::Document& doc : CDRApp.Documents())
            if (doc.Name() == documentName) {
                match = doc;
                break;
            }
        if (match.IsNull())
            return;
        CDRActiveDoc = match;
        match.Pages(pageIndex).Activate();
        BeginCDRCommandGroup(QStringLiteral("导入抠图结果"));
        const draw::Shape shape = match.ActivePage().Shapes().FindShape({.StaticID = staticId, .Recursive = true});
        if (shape.IsNull())
            return;
        const draw::Shape picture = ImportPictureToDocument(match, m.ResultPath, QString(), false, 50, false);
        if (picture.IsNull())
            return;
        picture.Stretch(shape.SizeWidth() / picture.SizeWidth());
        picture.SetPositionEx(9, shape.CenterX(), shape.CenterY());
    });
    platform::IgnoreErrors([] { EndCDRCommandGroup(); });
}

} // namespace qv
