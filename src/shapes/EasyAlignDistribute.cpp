#include "shapes/EasyAlignDistribute.h"

#include "common/BoxRule.h"
#include "common/FlexGrid.h"
#include "host/OpenForms.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// The picker's squares, in pixels: the size the grid's three rows and columns take.
constexpr int kSquare = 30;

const char16_t* const kRowFirst[] = {u"行先顶对齐", u"行先中对齐", u"行先底对齐"};
const char16_t* const kColSecond[] = {u"列后左对齐", u"列后中对齐", u"列后右对齐"};
const char16_t* const kColFirst[] = {u"列先左对齐", u"列先中对齐", u"列先右对齐"};
const char16_t* const kRowSecond[] = {u"行后顶对齐", u"行后中对齐", u"行后底对齐"};

QString text(const char16_t* t) { return QString::fromUtf16(t); }

QLabel* colouredLabel(QWidget* parent, const QString& style) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(style);
    label->setMinimumHeight(20);
    return label;
}

} // namespace

EasyAlignDistribute::EasyAlignDistribute(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setWindowTitle(QStringLiteral("智能对齐分布"));
    m_busy = true;
    CreateControls();
    OptionRowSet[0]->setChecked(true);
    OptionColSet[0]->setChecked(true);
    RowSetValue->setText(QStringLiteral("20"));
    ColSetValue->setText(QStringLiteral("20"));
    OptionTableRec[1]->setChecked(true);
    OptionRecognizeAsTable->setChecked(true);
    AccordingRow->setChecked(true);
    RTime->setChecked(false);
    ResetAlignPicker(true);
    m_busy = false;
    SetFormTopMost(this, true);
    RegisterToolWindow(this, QString::fromUtf16(FormName));
}

EasyAlignDistribute::~EasyAlignDistribute() = default;

void EasyAlignDistribute::AlignCodesFromCaptions(const QString& First, const QString& Second, qint32& RowAlign,
                                                 qint32& ColAlign) {
    RowAlign = 0;
    ColAlign = 0;
    for (const QString& caption : {First, Second}) {
        for (int i = 0; i < 3; ++i) {
            if (caption == text(kRowFirst[i]) || caption == text(kRowSecond[i]))
                RowAlign = i;
            if (caption == text(kColFirst[i]) || caption == text(kColSecond[i]))
                ColAlign = i;
        }
    }
}

void EasyAlignDistribute::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(CreateMatrixFrame());
    layout->addWidget(CreateAlignFrames());

    auto* commands = new QHBoxLayout;
    CommandSmartAlign = new QPushButton(QStringLiteral("智能对齐分布"), this);
    CommandOneRow = new QPushButton(QStringLiteral("单行"), this);
    CommandOneCol = new QPushButton(QStringLiteral("单列"), this);
    commands->addWidget(CommandSmartAlign, 2);
    commands->addWidget(CommandOneRow, 1);
    commands->addWidget(CommandOneCol, 1);
    layout->addLayout(commands);
    layout->addStretch(1);

    connect(CommandSmartAlign, &QPushButton::clicked, this, [this] { CommandSmartAlign_Click(); });
    connect(CommandOneRow, &QPushButton::clicked, this, [this] { CommandOneRow_Click(); });
    connect(CommandOneCol, &QPushButton::clicked, this, [this] { CommandOneCol_Click(); });
}

QWidget* EasyAlignDistribute::CreateMatrixFrame() {
    ReMatrixFrame = new QGroupBox(QStringLiteral("对象N*M重排"), this);
    auto* grid = new QGridLayout(ReMatrixFrame);
    RowNum = new QLineEdit(QStringLiteral("2"), ReMatrixFrame);
    ColNum = new QLineEdit(QStringLiteral("2"), ReMatrixFrame);
    QLineEdit* const boxes[] = {RowNum, ColNum};
    const char16_t* const captions[] = {u"行数", u"列数"};
    for (int b = 0; b < 2; ++b) {
        grid->addWidget(new QLabel(text(captions[b]), ReMatrixFrame), b, 0);
        grid->addWidget(boxes[b], b, 1);
        auto* steppers = new QVBoxLayout;
        steppers->setSpacing(0);
        for (int k = 0; k < 2; ++k) {
            const int i = b * 2 + k;
            auto* step = new QToolButton(ReMatrixFrame);
            step->setArrowType(k == 0 ? Qt::UpArrow : Qt::DownArrow);
            step->setFixedSize(16, 11);
            step->setToolTip(text(k == 0 ? u"+1" : u"-1"));
            connect(step, &QToolButton::clicked, this, [this, i] { LayoutNumberAdjust_Click(i); });
            LayoutNumberAdjust[size_t(i)] = step;
            steppers->addWidget(step);
        }
        grid->addLayout(steppers, b, 2);
    }
    auto* orderBox = new QWidget(ReMatrixFrame);
    auto* order = new QVBoxLayout(orderBox);
    order->setContentsMargins(0, 0, 0, 0);
    AccordingRow = new QRadioButton(QStringLiteral("行优先"), orderBox);
    AccordingCol = new QRadioButton(QStringLiteral("列优先"), orderBox);
    order->addWidget(AccordingRow);
    order->addWidget(AccordingCol);
    grid->addWidget(orderBox, 0, 3, 2, 1);
    RTime = new QCheckBox(QStringLiteral("实时调整"), ReMatrixFrame);
    grid->addWidget(RTime, 0, 4);
    CmdReMatrix = new QPushButton(QStringLiteral("排列"), ReMatrixFrame);
    grid->addWidget(CmdReMatrix, 1, 4);

    SetBoxRule(RowNum, Quietly([this] { RowNum_Change(); }));
    SetBoxRule(ColNum, Quietly([this] { ColNum_Change(); }));
    connect(AccordingRow, &QRadioButton::clicked, this, [this] { AccordingRow_Click(); });
    connect(AccordingCol, &QRadioButton::clicked, this, [this] { AccordingCol_Click(); });
    connect(CmdReMatrix, &QPushButton::clicked, this, [this] { CmdReMatrix_Click(); });
    return ReMatrixFrame;
}

QWidget* EasyAlignDistribute::CreateAlignFrames() {
    auto* area = new QWidget(this);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);

    Frame4 = new QGroupBox(QStringLiteral("对象识别"), area);
    auto* recognise = new QHBoxLayout(Frame4);
    OptionRecognizeAsRC = new QRadioButton(QStringLiteral("行/列"), Frame4);
    OptionRecognizeAsTable = new QRadioButton(QStringLiteral("表格"), Frame4);
    recognise->addWidget(OptionRecognizeAsRC);
    recognise->addWidget(OptionRecognizeAsTable);
    grid->addWidget(Frame4, 0, 0);

    Frame2 = new QGroupBox(area);
    auto* table = new QHBoxLayout(Frame2);
    OptionTableRec[0] = new QRadioButton(QStringLiteral("按先后识别"), Frame2);
    OptionTableRec[1] = new QRadioButton(QStringLiteral("按位置识别"), Frame2);
    table->addWidget(OptionTableRec[0]);
    table->addWidget(OptionTableRec[1]);
    grid->addWidget(Frame2, 1, 0);

    const auto valueFrame = [area](const char16_t* title, std::array<QRadioButton*, 2>& options, QLineEdit*& value,
                                   QLabel*& label) {
        auto* frame = new QGroupBox(text(title), area);
        auto* g = new QGridLayout(frame);
        options[0] = new QRadioButton(QStringLiteral("指定间隙"), frame);
        options[1] = new QRadioButton(QStringLiteral("指定中心距"), frame);
        g->addWidget(options[0], 0, 0, 1, 2);
        g->addWidget(options[1], 1, 0, 1, 2);
        label = new QLabel(QStringLiteral("间隙"), frame);
        value = new QLineEdit(frame);
        g->addWidget(label, 2, 0);
        g->addWidget(value, 2, 1);
        return frame;
    };
    Frame1 = valueFrame(u"行设置", OptionRowSet, RowSetValue, Label1);
    Frame5 = valueFrame(u"列设置", OptionColSet, ColSetValue, Label2);
    grid->addWidget(Frame1, 2, 0);
    grid->addWidget(Frame5, 3, 0);

    GridAlign = new FlexGrid(area);
    GridAlign->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridAlign->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridAlign->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The squares' own colours show the choice: the current square is not drawn selected.
    GridAlign->setSelectionMode(QAbstractItemView::NoSelection);
    GridAlign->setFocusPolicy(Qt::NoFocus);
    GridAlign->setFixedSize(3 * kSquare + 4, 3 * kSquare + 4);
    grid->addWidget(GridAlign, 0, 1, 2, 1, Qt::AlignHCenter);
    FirstAlign = colouredLabel(area, QStringLiteral("background-color: rgb(0, 0, 255); color: rgb(255, 255, 255);"));
    SecondAlign = colouredLabel(area, QStringLiteral("background-color: rgb(0, 255, 0);"));
    Reverse = new QCheckBox(QStringLiteral("转置"), area);
    auto* captions = new QVBoxLayout;
    captions->addWidget(FirstAlign);
    captions->addWidget(SecondAlign);
    captions->addWidget(Reverse);
    captions->addStretch(1);
    grid->addLayout(captions, 2, 1, 2, 1);

    for (int i = 0; i < 2; ++i) {
        connect(OptionRowSet[size_t(i)], &QRadioButton::clicked, this, [this, i] { OptionRowSet_Click(i); });
        connect(OptionColSet[size_t(i)], &QRadioButton::clicked, this, [this, i] { OptionColSet_Click(i); });
    }
    connect(OptionRecognizeAsRC, &QRadioButton::clicked, this, [this] { OptionRecognizeAsRC_Click(); });
    connect(OptionRecognizeAsTable, &QRadioButton::clicked, this, [this] { OptionRecognizeAsTable_Click(); });
    connect(RowSetValue, &QLineEdit::textChanged, this, [this] { RowSetValue_Change(); });
    connect(ColSetValue, &QLineEdit::textChanged, this, [this] { ColSetValue_Change(); });
    SetBoxRule(RowSetValue, Quietly([this] { FilterValue(RowSetValue); }));
    SetBoxRule(ColSetValue, Quietly([this] { FilterValue(ColSetValue); }));
    connect(GridAlign, &FlexGrid::CellSelected, this, [this](int row, int col) { GridAlign_SelChange(row, col); });
    connect(GridAlign, &FlexGrid::cellClicked, this, [this](int, int) { GridAlign_Click(); });
    return area;
}

// ---- picker ------------------------------------------------------------------------------

void EasyAlignDistribute::ClearPicker() {
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            GridAlign->SetCellBackColor(r, c, Qt::white);
}

void EasyAlignDistribute::PaintRow(int Row, const QColor& Color) {
    for (int c = 1; c <= 3; ++c)
        GridAlign->SetCellBackColor(Row, c, Color);
}

void EasyAlignDistribute::PaintColumn(int Col, const QColor& Color) {
    for (int r = 1; r <= 3; ++r)
        GridAlign->SetCellBackColor(r, Col, Color);
}

void EasyAlignDistribute::ResetAlignPicker(bool RowsFirst) {
    GridAlign->BeginLoad();
    GridAlign->SetRows(1);
    GridAlign->SetCols(1);
    GridAlign->SetRows(4);
    GridAlign->SetCols(4);
    GridAlign->SetRowHeight(0, 0);
    GridAlign->SetColWidth(0, 0);
    for (int i = 1; i <= 3; ++i) {
        GridAlign->SetRowHeight(i, kSquare);
        GridAlign->SetColWidth(i, kSquare);
    }
    ClearPicker();
    GridAlign->EndLoad();
    if (RowsFirst) {
        FirstAlign->setText(text(kRowFirst[0]));
        PaintRow(1, FirstColor);
        SecondAlign->setText(text(kColSecond[0]));
        GridAlign->SetCellBackColor(2, 1, SecondColor);
        GridAlign->SetCellBackColor(3, 1, SecondColor);
    } else {
        FirstAlign->setText(text(kColFirst[0]));
        PaintColumn(1, FirstColor);
        SecondAlign->setText(text(kRowSecond[0]));
        GridAlign->SetCellBackColor(1, 2, SecondColor);
        GridAlign->SetCellBackColor(1, 3, SecondColor);
    }
}

void EasyAlignDistribute::GridAlign_Click() {
    if (m_busy)
        return;
    const int row = GridAlign->ActiveRow(), col = GridAlign->ActiveCol();
    if (row < 0 || col < 0)
        return;
    GridAlign_SelChange(row, col);
}

void EasyAlignDistribute::GridAlign_SelChange(int Row, int Col) {
    if (m_busy)
        return;
    m_busy = true;
    ClearPicker();
    const bool rowValid = Row >= 1 && Row <= 3, colValid = Col >= 1 && Col <= 3;
    // The second direction is painted first, so that the first one's colour shows where
    // they cross.
    if (AccordingRow->isChecked()) {
        if (colValid) {
            PaintColumn(Col, SecondColor);
            SecondAlign->setText(text(kColSecond[Col - 1]));
        }
        if (rowValid) {
            PaintRow(Row, FirstColor);
            FirstAlign->setText(text(kRowFirst[Row - 1]));
        }
    } else {
        if (rowValid) {
            PaintRow(Row, SecondColor);
            SecondAlign->setText(text(kRowSecond[Row - 1]));
        }
        if (colValid) {
            PaintColumn(Col, FirstColor);
            FirstAlign->setText(text(kColFirst[Col - 1]));
        }
    }
    if (RTime->isChecked())
        RunAlignDistribute(false, false);
    m_busy = false;
}

void EasyAlignDistribute::Form_Click() {
    SetFormTopMost(this, false);
}

void EasyAlignDistribute::mousePressEvent(QMouseEvent* event) {
    Form_Click();
    QWidget::mousePressEvent(event);
}

} // namespace qv
