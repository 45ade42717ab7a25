// The select-same window: load, unload, its two pages and the grid's wiring.
#include "shapes/SelectSame.h"

#include "common/FlexGrid.h"
#include "host/OpenForms.h"
#include "shapes/ActionPrameters.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {
const QColor kLabelProColour(128, 128, 255);
}

SelectSame::SelectSame(QWidget* parent) : QWidget(parent) {
    setWindowTitle(u"选择相同"_s);
    // A fixed dialog without minimise and maximise boxes that stays out of the taskbar.
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    CreateControls();

    QPalette palette = LabelPro->palette();
    palette.setColor(QPalette::Window, kLabelProColour);
    LabelPro->setPalette(palette);

    connect(EnhancedSelection, &QAction::triggered, this, &SelectSame::EnhancedSelection_Click);
    connect(DoRepeat, &QAction::triggered, this, &SelectSame::DoRepeat_Click);
    connect(CommandGet, &QAbstractButton::clicked, this, &SelectSame::CommandGet_Click);
    connect(CommandSel, &QAbstractButton::clicked, this, &SelectSame::CommandSel_Click);
    connect(CheckGroup[1], &QAbstractButton::clicked, this, [this] { CheckGroup_Click(1); });
    connect(Grid1, &FlexGrid::GridMouseDown, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
        if (button == Qt::LeftButton)
            Grid1_Click(QPoint(x, y));
    });
    connect(Grid1, &FlexGrid::CellChange, this, &SelectSame::Grid1_CellChange);
    connect(ConditionList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ConditionList_Click(ConditionList->row(item)); });
    connect(AllPage, &QAbstractButton::clicked, this, &SelectSame::AllPage_Click);
    for (int i = 0; i < 2; ++i)
        connect(ComboPage[size_t(i)], &QComboBox::activated, this, [this, i] { ComboPage_Click(i); });
    connect(CommandDoAction, &QAbstractButton::clicked, this, &SelectSame::CommandDoAction_Click);
    connect(Grid2, &FlexGrid::cellDoubleClicked, this, &SelectSame::Grid2_DblClick);

    Busy = true;
    SetUpGrids();
    ConditionList->setFixedWidth(Grid1->ColWidth(ColCondition));
    ConditionList->hide();
    CheckGroup[1]->setChecked(true);
    CheckSelFather->setVisible(true);
    CheckSelFather->setChecked(false);
    Busy = false;
    EnhancedSelection_Click();

    RegisterToolWindow(this, QString::fromUtf16(FormName));
    SetFormTopMost(this, true);
}

SelectSame::~SelectSame() {
    // The batch parameters dialog lives as long as this window; the replacement shapes
    // are forgotten with it.
    delete m_parameters;
    m_parameters = nullptr;
}

void SelectSame::SetUpGrids() {
    Grid1->SetCols(7);
    Grid1->SetRows(1);
    const int usable = Grid1->width() - 20;
    const int parts[] = {0, 2, 5, 3, 2};
    Grid1->SetColWidth(0, 0);
    for (int col = ColLabel; col <= ColParameter; ++col)
        Grid1->SetColWidth(col, usable * parts[col] / 12);
    Grid1->SetColWidth(ColChoices, 0);
    Grid1->SetColWidth(ColTemplates, 0);
    const char16_t* headers[] = {u"", u"属性", u"值", u"条件", u"参数"};
    for (int col = ColLabel; col <= ColParameter; ++col)
        Grid1->SetCellText(0, col, QString::fromUtf16(headers[col]));
    Grid1->SetRowHeight(0, 20);
    Grid1->SetColumnLocked(ColLabel, true);
    Grid1->SetColumnLocked(ColValue, true);

    Grid2->SetCols(2);
    Grid2->SetRows(1);
    Grid2->SetColWidth(0, 0);
    Grid2->SetColWidth(1, Grid2->width() - 20);
    Grid2->SetCellText(0, 1, u"操作"_s);
    Grid2->SetColumnLocked(1, true);
    // The window keeps its drawn width: attributes and conditions wider than their
    // columns wrap, and their rows grow to show them whole.
    Grid1->KeepRowsFittingTexts();
    Grid2->KeepRowsFittingTexts();
    Grid2->setSelectionBehavior(QAbstractItemView::SelectRows);
}

void SelectSame::EnhancedSelection_Click() {
    DoRepeat->setEnabled(true);
    EnhancedSelection->setEnabled(false);
    FrameSelect[0]->show();
    FrameSelect[1]->hide();
    LabelPro->setAutoFillBackground(false);
    LabelPro->clear();
    LabelPro->show();
}

void SelectSame::DoRepeat_Click() {
    DoRepeat->setEnabled(false);
    EnhancedSelection->setEnabled(true);
    FrameSelect[1]->show();
    FrameSelect[0]->hide();
    ConditionList->hide();
    LabelPro->setAutoFillBackground(true);
    LabelPro->clear();
    LabelPro->hide();
    Grid2->SetAutoRedraw(false);
    FillOperationList();
    Grid2->SetAutoRedraw(true);
    Grid2->Refresh();
}

void SelectSame::CheckGroup_Click(int Index) {
    if (Busy || Index != 1)
        return;
    CheckSelFather->setVisible(CheckGroup[1]->isChecked());
}

void SelectSame::Form_Click() {
    SetFormTopMost(this, false);
}

void SelectSame::mousePressEvent(QMouseEvent* event) {
    Form_Click();
    QWidget::mousePressEvent(event);
}

} // namespace qv
