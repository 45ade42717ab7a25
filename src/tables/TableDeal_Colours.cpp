#include "common/B_ColorFunctions.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "host/OpenForms.h"
#include "platform/core/ProgramFolder.h"
#include "tables/TableDeal.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QHeaderView>

namespace qv {

namespace {

const QString kHeadDefault = QStringLiteral("CMYK:20,0,0,0");
const QString kBodyDefaults[2] = {QStringLiteral("CMYK:5,0,0,0"), QStringLiteral("CMYK:0,0,8,0")};

// The screen colour of a colour label (the host's one CMYK->RGB formula).
QColor screenColour(const QString& text) {
    const qint32 rgb = CdrColorToRgb(TextToCdrColor(text));
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

void paintSwatch(QLabel* swatch, const QColor& colour) {
    swatch->setStyleSheet(QStringLiteral("background: %1; border: 1px solid black;").arg(colour.name()));
}

// One entry: its label, its colour behind it and its alignment.
void putEntry(FlexGrid* list, int row, int col, const QString& text, Qt::Alignment alignment) {
    list->SetCellText(row, col, text);
    list->SetCellBackColor(row, col, screenColour(text));
    list->SetCellAlignment(row, col, alignment);
}

QString cmykLabel(const draw::Color& c) {
    return QStringLiteral("CMYK:%1,%2,%3,%4")
        .arg(c.CMYKCyan())
        .arg(c.CMYKMagenta())
        .arg(c.CMYKYellow())
        .arg(c.CMYKBlack());
}

// The old lists measured their width and height in twips: 100 is about 7 pixels, the room
// a list leaves beside its entries.
constexpr int kListMargin = 100 / 15;
constexpr int kEntrySize = 25;

} // namespace

void TableDeal::LoadStartValues() {
    Busy = true;
    OptionSelection->setChecked(true);
    StandardTable->setChecked(true);
    TableRect->setChecked(true);
    TableLine->setChecked(false);
    FrameCellRect->setEnabled(true);
    FrameCellText->setEnabled(true);
    FrameStandard->setVisible(true);
    FrameCellRect->setVisible(false);
    FrameCellText->setVisible(false);
    ToArtistic->setChecked(true);
    FrameCustomDraw->setVisible(true);
    Rows->setText(QStringLiteral("2"));
    Cols->setText(QStringLiteral("2"));
    FlexTable->SetRows(5);
    FlexTable->SetCols(5);
    FlexTable->setVisible(false);
    // Display settings of the editable grid: whole-row selection off, word wrap and the
    // light grid lines on.
    FlexTable->setWordWrap(true);
    FlexTable->setShowGrid(true);
    FlexTable->setSelectionBehavior(QAbstractItemView::SelectItems);
    TextJson->setVisible(true);
    for (FlexGrid* list : {GridBody, GridHead}) {
        list->SetRowHeight(0, 0);
        list->SetColWidth(0, 0);
    }
    GridBody->SetCols(2);
    GridBody->SetRows(3);
    GridHead->SetCols(2);
    GridHead->SetRows(2);
    for (FlexGrid* list : {GridBody, GridHead}) {
        list->SetRowHeight(0, 0);
        list->SetColWidth(0, 0);
    }
    OptionFill[0]->setChecked(true);
    OptionFill_Click(0);
    LineWidth2DInside->setText(QStringLiteral("0.1"));
    LineWidth2DBorder->setText(QStringLiteral("0.2"));
    LineWidth3DTL->setText(QStringLiteral("0.2"));
    LineWidth3DBR->setText(QStringLiteral("0.4"));
    LineColorTexts = {QStringLiteral("CMYK:0,0,0,100"), QStringLiteral("CMYK:0,0,0,100"),
                      QStringLiteral("CMYK:0,0,0,50"), QStringLiteral("CMYK:0,0,0,100"),
                      QStringLiteral("CMYK:0,0,0,0")};
    for (QCheckBox* box : {Check3DTL, Check3DBR, Check3DBG, Check3DBorder, Check2DInside, Check2DBorder})
        box->setChecked(true);
    Show2DInside[0]->setVisible(true);
    Show2DInside[1]->setVisible(true);
    Show2DBorder->setVisible(true);
    OptionLine[0]->setChecked(true);
    OptionLine_Click(0);
    SelCor->setText(QStringLiteral("CMYK:0,0,0,0"));
    LabelTextCor->setText(QStringLiteral("CMYK:0,0,0,100"));
    CheckFontSize->setChecked(false);
    CheckFontName->setChecked(false);
    CheckFontColor->setChecked(false);
    for (QWidget* w : std::initializer_list<QWidget*>{TextFontSize, CommandFont, Picture2, LabelTextCor})
        w->setVisible(false);
    MarginChangeSame->setChecked(true);
    for (QLineEdit* box : {TParaMargin, LParaMargin, RParaMargin, BParaMargin})
        box->setText(QStringLiteral("0.5"));
    ProgressBar->setVisible(false);
    CommandModifyAlign->setText(QString::fromUtf8("启动文本对齐"));
    CommandAlignCeter[0]->setText(QString::fromUtf8("启动智能居中"));
    OptionExcelWPS[0]->setChecked(true);
    FrameCustomDraw->setVisible(false);
    TableFolder = platform::WorkFolderPath(QString::fromUtf16(platform::WorkFolder::Table));
    ShowCreateTable->setEnabled(false);
    ShowBeautifyTable->setEnabled(true);
    CreateMode = true;

    if (CheckAppRun(true)) {
        const auto swatches = LineSwatches();
        for (size_t i = 0; i < swatches.size(); ++i)
            paintSwatch(swatches[i], screenColour(LineColorTexts[i]));
        CellFillColor = draw::Color();
        CellFillColor.CMYKAssign(0, 0, 0, 0);
        TextFillColor = draw::Color();
        TextFillColor.CMYKAssign(0, 0, 0, 100);
    }
    Busy = false;
    FitViewsToCaptions();
    SetFormTopMost(this, true);
    RegisterToolWindow(this, QString::fromUtf16(FormName));
}

void TableDeal::ShowBeautifyTable_Click() {
    CreateMode = false;
    FrameCustomDraw->setVisible(false);
    FlexTable->setVisible(false);
    ShowCreateTable->setEnabled(true);
    ShowBeautifyTable->setEnabled(false);
    FrameCreateTable->setVisible(false);
    FrameTablePreset->setVisible(true);
    if (!CheckAppRun(true))
        return;
    LayoutColourLists(true);
    const auto swatches = LineSwatches();
    for (size_t i = 0; i < swatches.size(); ++i)
        paintSwatch(swatches[i], screenColour(LineColorTexts[i]));
    CellFillColor = draw::Color();
    CellFillColor.CMYKAssign(0, 0, 0, 0);
    TextFillColor = draw::Color();
    TextFillColor.CMYKAssign(0, 0, 0, 100);
}

void TableDeal::OptionFill_Click(int Index) {
    if (!CheckAppRun(true))
        return;
    LayoutColourLists(Index == 0);
}

void TableDeal::LayoutColourLists(bool byRows) {
    for (FlexGrid* list : {GridBody, GridHead}) {
        list->clearContents();
        list->SetRows(1);
        list->SetCols(1);
    }
    if (byRows) {
        GridBody->SetRows(3);
        GridBody->SetCols(3);
        GridBody->SetColWidth(1, GridBody->width() - kListMargin);
        GridBody->SetRowHeight(1, GridBody->verticalHeader()->defaultSectionSize());
        GridBody->SetRowHeight(2, GridBody->verticalHeader()->defaultSectionSize());
        putEntry(GridBody, 1, 1, kBodyDefaults[0], Qt::AlignLeft | Qt::AlignVCenter);
        putEntry(GridBody, 2, 1, kBodyDefaults[1], Qt::AlignLeft | Qt::AlignVCenter);
        GridHead->SetRows(2);
        GridHead->SetCols(3);
        GridHead->SetColWidth(1, GridHead->width() - kListMargin);
        GridHead->SetRowHeight(1, GridHead->verticalHeader()->defaultSectionSize());
        putEntry(GridHead, 1, 1, kHeadDefault, Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        GridBody->SetRows(2);
        GridBody->SetCols(3);
        GridBody->SetColWidth(1, kEntrySize);
        GridBody->SetColWidth(2, kEntrySize);
        GridBody->SetRowHeight(1, GridBody->height() - kEntrySize);
        putEntry(GridBody, 1, 1, kBodyDefaults[0], Qt::AlignHCenter | Qt::AlignTop);
        putEntry(GridBody, 1, 2, kBodyDefaults[1], Qt::AlignHCenter | Qt::AlignTop);
        GridHead->SetRows(2);
        GridHead->SetCols(2);
        GridHead->SetColWidth(1, kEntrySize);
        GridHead->SetRowHeight(1, GridHead->height() - kEntrySize);
        putEntry(GridHead, 1, 1, kHeadDefault, Qt::AlignHCenter | Qt::AlignTop);
    }
    for (FlexGrid* list : {GridBody, GridHead}) {
        list->SetRowHeight(0, 0);
        list->SetColWidth(0, 0);
    }
}

void TableDeal::TableAddReduce_Click(int Index) {
    if (!CheckAppRun(true))
        return;
    FlexGrid* list = (Index == 0 || Index == 1) ? GridHead : GridBody;
    const bool byRows = !OptionFill[1]->isChecked();
    if (Index == 0 || Index == 2) {
        const draw::Color c = RandomCmykTint(Index == 0 ? 50 : 255);
        const QString text = cmykLabel(c);
        if (byRows) {
            list->SetRows(list->Rows() + 1);
            const int row = list->Rows() - 1;
            list->SetRowHeight(row, list->verticalHeader()->defaultSectionSize());
            putEntry(list, row, 1, text, Qt::AlignLeft | Qt::AlignVCenter);
        } else {
            list->SetCols(list->Cols() + 1);
            const int col = list->Cols() - 1;
            list->SetColWidth(col, kEntrySize);
            putEntry(list, 1, col, text, Qt::AlignHCenter | Qt::AlignTop);
        }
        return;
    }
    // The hidden row or column 0 always stays: a list can become empty, never less.
    if (byRows)
        list->SetRows(std::max(list->Rows() - 1, 1));
    else
        list->SetCols(std::max(list->Cols() - 1, 1));
}

void TableDeal::OptionLine_Click(int Index) {
    Frame2D->setVisible(Index == 0);
    Frame3D->setVisible(Index == 1);
    if (Index != 1)
        return;
    Check3DTL->setChecked(true);
    Check3DBR->setChecked(true);
    Check3DBorder->setChecked(true);
    for (QLineEdit* box : {XSpace, YSpace})
        if (box->text().isEmpty())
            box->setText(QStringLiteral("0.5"));
}

} // namespace qv
