// The printer list and the settings panel of the selected printer: filled from the
// printer's stored settings or from a file row, each value checked against what the
// printer offers.
#include "output/PrintManagement.h"

#include "common/BoxRule.h"
#include "common/FlexGrid.h"
#include "output/PaperAndBinNames.h"
#include "output/RowJobOptions.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <cmath>

namespace qv {

namespace {

const QStringList FixedPaperOrder{
    QStringLiteral("A3"),      QStringLiteral("A4"),      QStringLiteral("A5"),       QStringLiteral("B4"),
    QStringLiteral("B5"),      QStringLiteral("自定义"),  QStringLiteral("B6"),       QStringLiteral("A6"),
    QStringLiteral("正度16开"), QStringLiteral("正度8开"), QStringLiteral("大度16开"), QStringLiteral("大度8开")};

std::optional<double> numeric(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

// Tenths of a millimetre as millimetres, a fraction kept when there is one.
QString millimetres(double tenths) { return QString::number(tenths / 10.0); }

QStringList nulList(const QString& joined) { return joined.split(QChar(0), Qt::SkipEmptyParts); }

// Sets a combo box's shown text without raising its change handlers.
void setComboText(QComboBox* box, const QString& text) {
    const QSignalBlocker quiet(box);
    box->setCurrentText(text);
}

} // namespace

void PrintManagement::SelectPrinterRow(int row) {
    if (row < 1 || row >= GridPrinter->Rows())
        return;
    SelectedPrinter = GridPrinter->CellText(row, 1);
    m_panelPrinterRow = 0;
    m_panelFileRow = 0;
    if (const PrinterInfoPtr printer = printerNamed(SelectedPrinter)) {
        printer->Refresh();
        const bool filling = PanelFilling;
        PanelFilling = true;
        ShowPrinterSettings();
        PanelFilling = filling;
        m_panelPrinterRow = row;
    }
    FillJobGrid();
}

void PrintManagement::ChoosePrinterRow(int row) {
    if (row < 1 || row >= GridPrinter->Rows())
        return;
    {
        // The highlight moves without its own selection handler: the printer is read once.
        const QSignalBlocker quiet(GridPrinter);
        GridPrinter->SetActiveCell(row, 1);
    }
    SelectPrinterRow(row);
}

void PrintManagement::GridPrinter_Click(int row) {
    // A click on the row already highlighted moves nothing, yet the user chose that printer:
    // when a file row's values fill the panel, the printer's own settings come back.
    if (row > 0 && row != m_panelPrinterRow)
        SelectPrinterRow(row);
}

void PrintManagement::GridFile_Click(int row) {
    // The same for the file row already highlighted: after a printer was chosen, the row's
    // own values come back.
    if (row > 0 && row != m_panelFileRow)
        PanelFromFileRow(row);
}

int PrintManagement::printerRowOf(const QString& name) const {
    if (name.isEmpty())
        return 0;
    for (int r = 1; r < GridPrinter->Rows(); ++r)
        if (GridPrinter->CellText(r, 1) == name)
            return r;
    return 0;
}

void PrintManagement::ShowPrinterSettings() {
    const PrinterInfoPtr printer = printerNamed(SelectedPrinter);
    if (!printer)
        return;
    ComboPaper->clear();
    ComboSource->clear();
    PaperSizeWidth->clear();
    PaperSizeHeight->clear();
    const bool duplex = printer->IsDuplexAvilable();
    const bool colour = printer->IsColorPrinter();
    const QStringList bins = nulList(printer->AllBinCode());
    const QStringList papers = nulList(printer->PrinterPaperNames());
    const clsDevMode& dm = printer->DevMode();

    Copys->setText(QString::number(dm.Copies()));
    const int d = dm.Duplex();
    if (d >= 1 && d <= 3)
        ComboDuplex->setCurrentText(d == 1 ? QStringLiteral("单面") : d == 2 ? QStringLiteral("双面_上下翻")
                                                                          : QStringLiteral("双面_左右翻"));
    if (!duplex)
        ComboDuplex->setCurrentText(QStringLiteral("单面"));
    ComboDuplex->setEnabled(duplex);
    ComboBWC->setCurrentText(dm.Color() == 2 ? QStringLiteral("彩色") : QStringLiteral("黑白"));
    ComboBWC->setEnabled(colour);
    Quality->setText(dm.PrintQuality() == -1 ? QStringLiteral("草稿") : QString::number(dm.PrintQuality()));
    (dm.Orientation() == 1 ? OptionVertical : OptionHorizon)->setChecked(true);

    QStringList items;
    for (const QString& name : FixedPaperOrder)
        if (papers.contains(name))
            items << name;
    for (const QString& name : papers)
        if (!items.contains(name))
            items << name;
    {
        const QSignalBlocker quiet(ComboPaper);
        ComboPaper->addItems(items);
        ComboPaper->setCurrentText(GetPaperSizeName(dm.PaperSize()));
    }
    const bool custom = dm.PaperSize() == CustomPaperCode;
    PaperSizeWidth->setEnabled(custom);
    PaperSizeHeight->setEnabled(custom);
    PaperSizeWidth->setText(millimetres(dm.PaperWidth()));
    PaperSizeHeight->setText(millimetres(dm.PaperLength()));
    {
        const QSignalBlocker quiet(ComboSource);
        ComboSource->addItems(bins);
        ComboSource->setCurrentText(GetPaperSourceName(dm.DefaultSource()));
    }
}

void PrintManagement::PanelFromFileRow(int row) {
    if (row < 1 || row >= GridFile->Rows())
        return;
    // The highlighted printer row is always the chosen printer. A row without a printer, or
    // with one the list lacks, leaves the choice and the panel as they are: taking its empty
    // name made "参数应用到选中文件↓" write no printer while one was highlighted, and a click
    // on that row could not choose it again, as it moved nothing.
    const int printerRow = printerRowOf(GridFile->CellText(row, ColPrinter));
    if (printerRow < 1)
        return;
    ChoosePrinterRow(printerRow);
    ComboDuplex->setCurrentText(GridFile->CellText(row, ColDuplex));
    const bool vertical = GridFile->CellText(row, ColOrientation) == QStringLiteral("纵向");
    (vertical ? OptionVertical : OptionHorizon)->setChecked(true);
    ComboBWC->setCurrentText(GridFile->CellText(row, ColColour));
    Copys->setText(GridFile->CellText(row, ColCopies));
    Copys_Validate();
    setComboText(ComboPaper, GridFile->CellText(row, ColPaper));
    PaperSizeWidth->setText(GridFile->CellText(row, ColWidth));
    PaperSizeHeight->setText(GridFile->CellText(row, ColHeight));
    ComboPaper_Change();
    setComboText(ComboSource, GridFile->CellText(row, ColBin));
    ComboSource_Change();
    m_panelPrinterRow = 0;
    m_panelFileRow = row;
}

void PrintManagement::GridPrinter_CellChange(int row, int col) {
    if (col != 2 || row < 1 || PanelFilling)
        return;
    const auto v = numeric(GridPrinter->CellText(row, col));
    const long n = v ? std::lround(std::fabs(std::trunc(*v))) : 0;
    GridPrinter->SetCellText(row, col, n == 0 ? QStringLiteral("1") : QString::number(n));
    if (m_tab == 2)
        BuildSheetSummary();
}

void PrintManagement::GridPrinter_FilesDropped(const QStringList& files, int row) {
    // Only a drop on a printer row adds files: they take that printer's settings.
    if (row < 1 || row >= GridPrinter->Rows())
        return;
    ChoosePrinterRow(row);
    AddDroppedFiles(files, PanelSettingsText());
}

void PrintManagement::ComboDuplex_Change() {
    const QString text = ComboDuplex->currentText();
    const PrinterInfoPtr printer = printerNamed(SelectedPrinter);
    QString wanted;
    if (text.startsWith(QStringLiteral("双面"))) {
        if (printer && !printer->IsDuplexAvilable())
            return;
        wanted = text == QStringLiteral("双面_左右翻") || text == QStringLiteral("双面_上下翻") ? text
                                                                                             : QStringLiteral("双面_左右翻");
    } else {
        wanted = QStringLiteral("单面");
    }
    if (wanted != text)
        setComboText(ComboDuplex, wanted);
}

void PrintManagement::ComboPaper_Change() {
    if (PanelFilling)
        return;
    const PrinterInfoPtr printer = printerNamed(SelectedPrinter);
    if (!printer)
        return;
    const clsDevMode& dm = printer->DevMode();
    const QString text = ComboPaper->currentText();
    const QStringList names = nulList(printer->PrinterPaperNames());
    const QStringList sizes = nulList(printer->PrinterPaperSizes());
    const bool custom = text == QStringLiteral("自定义");
    if (text.isEmpty()) {
        setComboText(ComboPaper, GetPaperSizeName(dm.PaperSize()));
    } else if (custom) {
        // The custom size is every printer's: its boxes take the width and height.
    } else if (!names.contains(text)) {
        platform::ui().MsgBox(QStringLiteral("所设置纸张规格不存在！"), platform::vbOKOnly);
        setComboText(ComboPaper, GetPaperSizeName(dm.PaperSize()));
        PaperSizeWidth->setText(millimetres(dm.PaperWidth()));
        PaperSizeHeight->setText(millimetres(dm.PaperLength()));
    } else {
        const QString size = sizes.value(names.indexOf(text));
        PaperSizeWidth->setText(millimetres(size.section(u'-', 0, 0).toDouble()));
        PaperSizeHeight->setText(millimetres(size.section(u'-', 1, 1).toDouble()));
    }
    const bool nowCustom = ComboPaper->currentText() == QStringLiteral("自定义");
    PaperSizeWidth->setEnabled(nowCustom);
    PaperSizeHeight->setEnabled(nowCustom);
}

void PrintManagement::ComboSource_Change() {
    const PrinterInfoPtr printer = printerNamed(SelectedPrinter);
    if (!printer)
        return;
    const QString text = ComboSource->currentText();
    if (!text.isEmpty() && nulList(printer->AllBinCode()).contains(text))
        return;
    if (!text.isEmpty())
        platform::ui().MsgBox(QStringLiteral("所设置纸盘不存在！"), platform::vbOKOnly);
    setComboText(ComboSource, GetPaperSourceName(printer->DevMode().DefaultSource()));
}

bool PrintManagement::Copys_Validate() {
    if (PanelFilling)
        return true;
    const QString text = Copys->text();
    // Read only when the box is left or its value is used: checked at every key, the "1"
    // the user had just erased came back at once, and typing 5 gave 15.
    if (text.trimmed().isEmpty()) {
        Copys->setText(QStringLiteral("1"));
        return true;
    }
    const PrinterInfoPtr printer = printerNamed(SelectedPrinter);
    // Read as the print run reads copies: "1e1" is no ten, a full-width "２" is two.
    const auto n = WholeNumberInDigits(text);
    if (n && printer && *n > printer->MaxCopys()) {
        platform::ui().MsgBox(QStringLiteral("不可超出打印机可设置份数(%1份)！").arg(printer->MaxCopys()),
                              platform::vbOKOnly);
        Copys->setText(QString::number(printer->MaxCopys()));
        return false;
    }
    if (!n || *n < 1) {
        platform::ui().MsgBox(CopiesRefusal(text), platform::vbOKOnly);
        Copys->setText(QStringLiteral("1"));
        return false;
    }
    return true;
}

void PrintManagement::PaperSize_LostFocus(QLineEdit* box) {
    if (PanelFilling || ComboPaper->currentText() != QStringLiteral("自定义"))
        return;
    const PrinterInfoPtr printer = printerNamed(SelectedPrinter);
    if (!printer)
        return;
    const bool width = box == PaperSizeWidth;
    const double max = (width ? printer->MaxWidth() : printer->MaxHeight()).toDouble();
    const double min = (width ? printer->MinWidth() : printer->MinHeight()).toDouble();
    const auto v = numeric(box->text());
    if (!v) {
        box->setText(millimetres(min));
        return;
    }
    const double tenths = std::round(*v * 10);
    if (tenths > max) {
        platform::ui().MsgBox(QStringLiteral("不可超出") + millimetres(max), platform::vbOKOnly);
        box->setText(millimetres(max));
    } else if (tenths < min) {
        platform::ui().MsgBox(QStringLiteral("不可小于") + millimetres(min), platform::vbOKOnly);
        box->setText(millimetres(min));
    }
}

bool PrintManagement::panelToDriver(const QString& orientation) {
    const PrinterInfoPtr printer = printerNamed(SelectedPrinter);
    if (!printer || !ApplyBoxRules({ComboDuplex}))
        return false;
    // The values the run would refuse are refused here with the same words, before
    // anything is written: a copies text such as "2.5" must never reach the stored
    // options as 0, which every program printing to the queue would then be refused.
    RowSettings panel;
    panel.duplex = ComboDuplex->currentText();
    panel.orientation = orientation;
    panel.colour = ComboBWC->currentText();
    panel.copies = Copys->text();
    panel.paper = ComboPaper->currentText();
    panel.width = PaperSizeWidth->text();
    panel.height = PaperSizeHeight->text();
    panel.bin = ComboSource->currentText();
    QString why;
    if (panel.paper.isEmpty())
        why = QStringLiteral("请选择纸张");
    else if (panel.bin.isEmpty() && !printer->AllBinCode().isEmpty())
        why = QStringLiteral("请选择纸盒");
    else
        RowJobOptions(panel, platform::spooler().Capabilities(SelectedPrinter), &why);
    if (!why.isEmpty()) {
        platform::ui().MsgBox(why, platform::vbOKOnly);
        return false;
    }
    const bool custom = panel.paper == QStringLiteral("自定义");
    return printer->SetAllProperties(panel.duplex, orientation, panel.colour, *WholeCopies(panel.copies), panel.bin,
                                     panel.paper, custom ? *SizeTenths(panel.width) / 10.0 : 0.0,
                                     custom ? *SizeTenths(panel.height) / 10.0 : 0.0);
}

void PrintManagement::CommandModifyPrn_Click() {
    if (SelectedPrinter.isEmpty() || !Copys_Validate())
        return;
    panelToDriver(OptionVertical->isChecked() ? QStringLiteral("纵向") : QStringLiteral("横向"));
}

bool PrintManagement::WritePanelSettingsToDriver() {
    const bool ok = Copys_Validate() && panelToDriver(OptionHorizon->isChecked() ? QStringLiteral("横向")
                                                                                 : QStringLiteral("纵向"));
    if (!ok)
        platform::ui().MsgBox(QStringLiteral("设置失败！"), platform::vbOKOnly);
    return ok;
}

QString PrintManagement::PanelSettingsText() const {
    return QStringList{SelectedPrinter,
                       ComboDuplex->currentText(),
                       OptionVertical->isChecked() ? QStringLiteral("纵向") : QStringLiteral("横向"),
                       ComboBWC->currentText(),
                       Copys->text(),
                       ComboPaper->currentText(),
                       PaperSizeWidth->text(),
                       PaperSizeHeight->text(),
                       ComboSource->currentText()}
        .join(u'\t');
}

void PrintManagement::ApplyPrinterSettingToFiles_Click() {
    if (!Copys_Validate() || !ApplyBoxRules({ComboDuplex}))
        return;
    const auto ranges = GridFile->selectedRanges();
    if (ranges.isEmpty())
        return;
    int first = ranges.front().topRow(), left = ranges.front().leftColumn(), last = ranges.front().bottomRow();
    for (const auto& r : ranges) {
        first = std::min(first, r.topRow());
        left = std::min(left, r.leftColumn());
        last = std::max(last, r.bottomRow());
    }
    if (first < 1 || left < 1)
        return;
    const QStringList fields = PanelSettingsText().split(u'\t');
    for (int row = first; row <= last; ++row)
        for (int i = 0; i < fields.size(); ++i)
            GridFile->SetCellText(row, ColPrinter + i, fields[i]);
}

} // namespace qv
