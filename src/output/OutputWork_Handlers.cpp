// The buttons and boxes of the export window: the run, the name prefix, the scale, the
// stored folder and material lists, and the preview list with its PDF buttons.
#include "output/OutputWork.h"

#include "automation/draw/NativeFile.h"
#include "common/A_advapi32.h"
#include "common/B_FileFunctions.h"
#include "common/B_Math.h"
#include "common/BoxRule.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "output/C_CombinePdf.h"
#include "output/C_ExportRun.h"
#include "output/ConfigList.h"
#include "output/OrderFrame.h"
#include "output/OutputProduct.h"
#include "output/PreviewList.h"
#include "platform/Ui.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qv {

using namespace Qt::StringLiterals;

namespace {
const QString FolderKey = u"OutputFilePath"_s;
const QString MaterialKey = u"OutputMaterials"_s;
} // namespace

void OutputWork::connectControls() {
    connect(m_methodGroup, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) OptionOutputMethod_Click(id);
    });
    connect(OutputFile, &QPushButton::clicked, this, [this] { OutputFile_Click(); });
    connect(CommandGetName, &QPushButton::clicked, this, [this] { CommandGetName_Click(); });
    connect(TextMateria, &QComboBox::activated, this,
            [this](int index) { TextMateria_Click(TextMateria->itemText(index)); });
    SetBoxRule(TextScalePara, Quietly([this] { TextScalePara_Change(); }));
    for (size_t i = 0; i < CommandSetPath.size(); ++i)
        connect(CommandSetPath[i], &QPushButton::clicked, this, [this, i] { CommandSetPath_Click(int(i)); });
    for (size_t i = 0; i < CommandSaveMaterialToDataBase.size(); ++i)
        connect(CommandSaveMaterialToDataBase[i], &QPushButton::clicked, this,
                [this, i] { CommandSaveMaterialToDataBase_Click(int(i)); });
    for (size_t i = 0; i < AdjustBtn.size(); ++i)
        connect(AdjustBtn[i], &QPushButton::clicked, this, [this, i] { AdjustBtn_Click(int(i)); });
    connect(Grid1, &FlexGrid::FilesDropped, this, [this](const QStringList& files) { Grid1_FilesDropped(files); });
    connect(Grid1, &FlexGrid::cellDoubleClicked, this, [this](int row, int) { Grid1_DblClick(row); });
    connect(CommandCombinePDFAll, &QPushButton::clicked, this, [this] { CommandCombinePDFAll_Click(); });
    connect(CommandCombinePDFSel, &QPushButton::clicked, this, [this] { CommandCombinePDFSel_Click(); });
    PicName->installEventFilter(this);
}

bool OutputWork::eventFilter(QObject* watched, QEvent* e) {
    // Remember PicName's caret and selection before losing the focus clears it.
    if (watched == PicName && e->type() == QEvent::FocusOut) {
        m_picSelStart = PicName->selectionStart();
        m_picSelLength = PicName->selectedText().size();
    }
    return QWidget::eventFilter(watched, e);
}

void OutputWork::insertIntoPicName(const QString& text) {
    // A click elsewhere took PicName's selection away: put it back first.
    if (!PicName->hasFocus() && !PicName->hasSelectedText() && m_picSelStart >= 0 && m_picSelLength > 0 &&
        m_picSelStart + m_picSelLength <= PicName->text().size())
        PicName->setSelection(m_picSelStart, m_picSelLength);
    PicName->insert(text);
    m_picSelStart = -1;
    m_picSelLength = 0;
}

// ---- the run -------------------------------------------------------------------------

ExportRunRequest OutputWork::RunRequest() const {
    ExportRunRequest r;
    r.Settings.OutputDPI = OutputDPI->currentText();
    r.Settings.OuputColor = OuputColor->currentText();
    r.Settings.AddFileNameToPic = AddFileNameToPic->isChecked();
    r.OutputPath = OutputPath->currentText();
    r.OuputType = OuputType->currentText();
    r.ScaleText = TextScalePara->text();
    r.PicName = PicName->text();
    r.CurFileName = FrameOrder->CurFileName->text();
    return r;
}

ExportProgress OutputWork::Progress() {
    ExportProgress p;
    p.Show = [this](bool on) {
        ProgressBar->resize(0, ProgressBar->height());
        ProgressBar->setVisible(on);
    };
    p.Step = [this](int done, int total) { ShowProgress(this, ProgressBar, ProgressFullWidth, done, total); };
    p.Caption = [this](const QString& text) { OutputFile->setText(text); };
    return p;
}

void OutputWork::OutputFile_Click() {
    if (!ApplyBoxRules({TextScalePara})) return;
    const ExportRunRequest request = RunRequest();
    if (OutputMethod() == 0) {
        RunPreviewExport(request, *m_preview, Progress());
        return;
    }
    std::vector<OrderExportLine> lines;
    lines.reserve(size_t(FrameOrder->OrderShapes.size()));
    for (const OrderShapeRec& rec : FrameOrder->OrderShapes)
        lines.push_back({rec.Key, rec.Width, rec.Height, rec.IsShape});
    RunOrderExport(request, lines, Progress());
}

// ---- prefix and scale ------------------------------------------------------------------

void OutputWork::CommandGetName_Click() {
    if (!CheckAppRun(true)) return;
    QString name = CDRActiveDoc.Name();
    // Drawing files are the host's native ones here; the drawing program's own extension
    // is taken the same way.
    if (name.contains(u".cdr"_s) || name.contains(QString::fromUtf16(draw::NativeExtension)))
        name = name.left(name.indexOf(u'.'));
    insertIntoPicName(name);
}

void OutputWork::TextMateria_Click(const QString& material) { insertIntoPicName(material); }

void OutputWork::TextScalePara_Change() {
    QString text = FilterNumberText(TextScalePara->text(), false, true);
    if (text == u"0"_s) text = u"1"_s;
    if (text != TextScalePara->text()) TextScalePara->setText(text);
}

// ---- stored lists --------------------------------------------------------------------

void OutputWork::CommandSetPath_Click(int index) {
    if (index == 2) {
        const QString picked = BrowseForFolderPath(this, u"设置输出路径"_s, GetDesktopPath());
        // A cancelled picker leaves the path as it was.
        if (!picked.isEmpty()) OutputPath->setCurrentText(picked);
        return;
    }
    QString item = OutputPath->currentText();
    if (index == 0) {
        if (item.isEmpty()) item = BrowseForFolderPath(this, u"设置输出路径"_s, GetDesktopPath());
        if (item.isEmpty()) return;
        const ConfigListEdit edit = AddToConfigList(FolderKey, item);
        if (!edit.error.isEmpty()) {
            platform::ui().MsgBox(edit.error);
            return;
        }
        if (!edit.rowFound) return;
        OutputPath->addItem(item);
        OutputPath->setCurrentText(item);
        return;
    }
    if (item.isEmpty()) return;
    const ConfigListEdit edit = RemoveFromConfigList(FolderKey, item);
    if (!edit.error.isEmpty()) {
        platform::ui().MsgBox(edit.error);
        return;
    }
    if (!edit.rowFound) return;
    // The box's list keeps the entry until the window opens again.
    OutputPath->setCurrentText(QString());
}

void OutputWork::CommandSaveMaterialToDataBase_Click(int index) {
    const QString item = TextMateria->currentText();
    if (item.trimmed().isEmpty()) return;
    if (index == 0) {
        const ConfigListEdit edit = AddToConfigList(MaterialKey, item);
        if (edit.rowFound && edit.error.isEmpty() && !edit.wasListed) TextMateria->addItem(item);
        return;
    }
    RemoveFromConfigList(MaterialKey, item);
}

// ---- preview list ---------------------------------------------------------------------

void OutputWork::Grid1_FilesDropped(const QStringList& files) { m_preview->AddDroppedFiles(files); }

void OutputWork::Grid1_DblClick(int row) { m_preview->OpenRowFolder(row); }

void OutputWork::AdjustBtn_Click(int index) {
    switch (index) {
    case 0: m_preview->MoveUp(); break;
    case 1: m_preview->MoveDown(); break;
    case 2: m_preview->RemoveSelected(); break;
    default: break;
    }
}

void OutputWork::combine(int first, int last) {
    if (OptionCombine[1]->isChecked()) {
        for (int r = first; r <= last && r < Grid1->Rows(); ++r)
            CombinePicturesToPdf(m_preview->RowPictureList(r), Progress());
        return;
    }
    const QString list = m_preview->PictureList(first, last);
    if (!list.isEmpty()) CombinePicturesToPdf(list, Progress());
}

void OutputWork::CommandCombinePDFAll_Click() {
    if (!CheckAppRun(true)) return;
    combine(1, Grid1->Rows() - 1);
}

void OutputWork::CommandCombinePDFSel_Click() {
    FlexGrid::Block block;
    if (!Grid1->SelectedBlock(block) || block.row1 < 1) return;
    if (!CheckAppRun(true)) return;
    combine(block.row1, block.row2);
}

} // namespace qv
