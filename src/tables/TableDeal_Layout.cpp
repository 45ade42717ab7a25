#include "common/BoxRule.h"
#include "common/FlexGrid.h"
#include "tables/TableDeal.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

QLabel* note(const char* text, QWidget* parent, bool red = false) {
    auto* l = new QLabel(u8(text), parent);
    l->setWordWrap(true);
    if (red)
        l->setStyleSheet(QStringLiteral("color: red;"));
    return l;
}

QLineEdit* numberBox(QWidget* parent, int width = 48) {
    auto* e = new QLineEdit(parent);
    e->setFixedWidth(width);
    return e;
}

QLabel* swatch(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setFixedSize(28, 18);
    l->setFrameShape(QFrame::Box);
    l->setAutoFillBackground(true);
    return l;
}

FlexGrid* colourList(QWidget* parent) {
    auto* g = new FlexGrid(parent);
    g->setFixedSize(110, 96);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return g;
}

} // namespace

void TableDeal::CreateControls() {
    MenuBar = new QMenuBar(this);
    ShowCreateTable = MenuBar->addAction(u8("创建表格"));
    ShowBeautifyTable = MenuBar->addAction(u8("美化表格"));
    connect(ShowCreateTable, &QAction::triggered, this, [this] { ShowCreateTable_Click(); });
    connect(ShowBeautifyTable, &QAction::triggered, this, [this] { ShowBeautifyTable_Click(); });
    MenuBar->setGeometry(0, 0, 4320 / 15, MenuBar->sizeHint().height());

    FrameCreateTable = CreateCreateView();
    FrameTablePreset = CreateBeautifyView();
    const int top = MenuBar->sizeHint().height();
    FrameCreateTable->setGeometry(0, top, 4320 / 15, 9960 / 15 - top);
    FrameTablePreset->setGeometry(0, top, 4320 / 15, 9960 / 15 - top);
    CreateRightArea();
}

QWidget* TableDeal::CreateCreateView() {
    auto* view = new QWidget(this);
    auto* outer = new QVBoxLayout(view);
    outer->setContentsMargins(0, 0, 0, 0);
    FrameTools = new QWidget(view);
    FrameTools->installEventFilter(this);
    outer->addWidget(FrameTools);
    auto* col = new QVBoxLayout(FrameTools);
    col->setContentsMargins(4, 2, 4, 2);
    col->setSpacing(3);

    // Kind of table drawn.
    FrameTableCreate = new QGroupBox(u8("设置生成的CDR表格类型"), FrameTools);
    FrameTableCreate->installEventFilter(this);
    auto* tc = new QGridLayout(FrameTableCreate);
    StandardTable = new QRadioButton(u8("CDR标准表格"), FrameTableCreate);
    LineRectTable = new QRadioButton(u8("矩形或线条表格"), FrameTableCreate);
    tc->addWidget(StandardTable, 0, 0);
    tc->addWidget(LineRectTable, 0, 1);
    FrameStandard = new QWidget(FrameTableCreate);
    auto* fs = new QVBoxLayout(FrameStandard);
    fs->setContentsMargins(0, 0, 0, 0);
    Label25 = note("标准表格易于调整行高列宽，如需调整表格大小，尽量生成标准表格", FrameStandard);
    fs->addWidget(Label25);
    tc->addWidget(FrameStandard, 1, 0, 1, 2);
    FrameCellRect = new QGroupBox(u8("单元格样式"), FrameTableCreate);
    auto* cr = new QHBoxLayout(FrameCellRect);
    TableLine = new QCheckBox(u8("线条"), FrameCellRect);
    TableRect = new QCheckBox(u8("矩形框"), FrameCellRect);
    cr->addWidget(TableLine);
    cr->addWidget(TableRect);
    FrameCellText = new QGroupBox(u8("文本形式"), FrameTableCreate);
    auto* ct = new QHBoxLayout(FrameCellText);
    ToParagraph = new QRadioButton(u8("段落"), FrameCellText);
    ToArtistic = new QRadioButton(u8("美术字"), FrameCellText);
    ct->addWidget(ToParagraph);
    ct->addWidget(ToArtistic);
    tc->addWidget(FrameCellRect, 2, 0);
    tc->addWidget(FrameCellText, 2, 1);
    CDRtoExcel = new QPushButton(u8("另存Excel"), FrameTableCreate);
    tc->addWidget(CDRtoExcel, 3, 1);
    connect(StandardTable, &QRadioButton::clicked, this, [this] { StandardTable_Click(); });
    connect(LineRectTable, &QRadioButton::clicked, this, [this] { LineRectTable_Click(); });
    col->addWidget(FrameTableCreate);

    // Cell texts.
    Frame3 = new QGroupBox(u8("单元格文本提取与置入"), FrameTools);
    auto* f3 = new QHBoxLayout(Frame3);
    PutTextIntoTable = new QPushButton(u8("文本置入单元格"), Frame3);
    GetTextFromTable = new QPushButton(u8("从单元格提取文本"), Frame3);
    f3->addWidget(PutTextIntoTable);
    f3->addWidget(GetTextFromTable);
    col->addWidget(Frame3);

    // Source 1: a picture.
    Frame6 = new QGroupBox(u8("数据来源1：图片OCR"), FrameTools);
    auto* f6 = new QGridLayout(Frame6);
    CmdTableOCR = new QToolButton(Frame6);
    CmdTableOCR->setFixedSize(56, 56);
    CmdTableOCR->setText(u8("OCR"));
    TimeRemain = new QLabel(CmdTableOCR);
    TimeRemain->setGeometry(0, 0, 56, 56);
    TimeRemain->setAlignment(Qt::AlignCenter);
    QFont big = TimeRemain->font();
    big.setPointSize(36);
    TimeRemain->setFont(big);
    TimeRemain->setStyleSheet(QStringLiteral("color: red; background: transparent;"));
    TimeRemain->setAttribute(Qt::WA_TransparentForMouseEvents);
    f6->addWidget(CmdTableOCR, 0, 0, 2, 1);
    LabelRst = note("剪贴板中的图片或者截图识别", Frame6);
    f6->addWidget(LabelRst, 0, 1, 1, 2);
    CommandCreateTableFromJson = new QPushButton(u8("创建CDR表格"), Frame6);
    CommandCreateExcelFromJson = new QPushButton(u8("创建Excel表格"), Frame6);
    CommandCreateTableFromJson->setEnabled(false);
    CommandCreateExcelFromJson->setEnabled(false);
    f6->addWidget(CommandCreateTableFromJson, 1, 1);
    f6->addWidget(CommandCreateExcelFromJson, 1, 2);
    col->addWidget(Frame6);

    // Source 2: loose texts on the page.
    FrameFromCDR = new QGroupBox(u8("数据来源2：CDR分散文本阵列"), FrameTools);
    auto* fc = new QGridLayout(FrameFromCDR);
    for (int i = 0; i < 4; ++i) {
        MatrixRC[size_t(i)] = numberBox(FrameFromCDR, 40);
        SetBoxRule(MatrixRC[size_t(i)], Quietly([this, i] { MatrixRC_Change(i); }));
    }
    CommandZero = new QPushButton(QStringLiteral("0"), FrameFromCDR);
    CommandZero->setFixedWidth(28);
    connect(CommandZero, &QPushButton::clicked, this, [this] { CommandZero_Click(); });
    // The cross: top above, left and right beside the middle button, bottom below.
    fc->addWidget(MatrixRC[2], 0, 1);
    fc->addWidget(MatrixRC[0], 1, 0);
    fc->addWidget(CommandZero, 1, 1, Qt::AlignCenter);
    fc->addWidget(MatrixRC[1], 1, 2);
    fc->addWidget(MatrixRC[3], 2, 1);
    Label27 = new QLabel(u8("容差:mm"), FrameFromCDR);
    fc->addWidget(Label27, 0, 0);
    CommandAlignCeter[1] = new QPushButton(u8("居中"), FrameFromCDR);
    fc->addWidget(CommandAlignCeter[1], 0, 3);
    Label26 = note("合并单元格用矩形辅助占位", FrameFromCDR, true);
    fc->addWidget(Label26, 1, 3);
    CDRShapeToCDRTable = new QPushButton(u8("文本阵列->表格"), FrameFromCDR);
    fc->addWidget(CDRShapeToCDRTable, 2, 3);
    col->addWidget(FrameFromCDR);

    // Source 3: spreadsheets and Word.
    FrameFromExcel = new QGroupBox(u8("数据来源3：Excel/Word文档"), FrameTools);
    auto* fe = new QGridLayout(FrameFromExcel);
    const char* kinds[4] = {"Excel", "WPS表格", "Word", "WPS文档"};
    for (int i = 0; i < 4; ++i) {
        OptionExcelWPS[size_t(i)] = new QRadioButton(u8(kinds[i]), FrameFromExcel);
        fe->addWidget(OptionExcelWPS[size_t(i)], 0, i);
        connect(OptionExcelWPS[size_t(i)], &QRadioButton::clicked, this, [this, i] { OptionExcelWPS_Click(i); });
    }
    Frame8 = new QGroupBox(FrameFromExcel);
    auto* f8 = new QHBoxLayout(Frame8);
    OptionUsedRange = new QRadioButton(u8("可用区域"), Frame8);
    OptionSelection = new QRadioButton(u8("选中单元格"), Frame8);
    OptionSelection->setChecked(true);
    f8->addWidget(OptionUsedRange);
    f8->addWidget(OptionSelection);
    fe->addWidget(Frame8, 1, 0, 1, 4);
    Label2 = note("请先打开对应文档", FrameFromExcel, true);
    Label1 = note("注意：部分单元格颜色不能完全识别", FrameFromExcel);
    fe->addWidget(Label2, 2, 0, 1, 2);
    fe->addWidget(Label1, 3, 0, 1, 4);
    LoadFromExcel = new QPushButton(u8("转为CDR文档表格"), FrameFromExcel);
    fe->addWidget(LoadFromExcel, 2, 2, 1, 2);
    ProgressBar = new QLabel(FrameFromExcel);
    ProgressBar->setFixedHeight(6);
    ProgressBar->setAutoFillBackground(true);
    ProgressBar->setStyleSheet(QStringLiteral("background: #c0ffc0;"));
    // Its width is the progress: the engines set it while they work.
    ProgressBar->resize(0, ProgressBar->height());
    fe->addWidget(ProgressBar, 4, 0, 1, 4, Qt::AlignLeft);
    col->addWidget(FrameFromExcel);

    // Source 4: the clipboard.
    auto* paste = new QHBoxLayout;
    Label12 = note("数据来源4：从剪贴板粘贴->即CDR自带“选择性粘贴”功能", FrameTools);
    PasteTable = new QToolButton(FrameTools);
    PasteTable->setFixedSize(40, 40);
    PasteTable->setText(u8("粘贴"));
    paste->addWidget(Label12, 1);
    paste->addWidget(PasteTable);
    col->addLayout(paste);

    Command2 = new QPushButton(u8("←"), FrameTools);
    Command2->setFixedWidth(32);
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    col->addWidget(Command2, 0, Qt::AlignRight);
    col->addStretch(1);

    connect(CommandAlignCeter[1], &QPushButton::clicked, this, [this] { CommandAlignCeter_Click(1); });
    return view;
}

QWidget* TableDeal::CreateRightArea() {
    TextJson = new QPlainTextEdit(this);
    FrameCustomDraw = new QGroupBox(u8("数据来源3：自绘表格"), this);
    auto* g = new QGridLayout(FrameCustomDraw);
    CDRtoFlex = new QPushButton(u8("读取标准表格"), FrameCustomDraw);
    CommandTxtToTable = new QPushButton(u8("读取文本阵列"), FrameCustomDraw);
    g->addWidget(CDRtoFlex, 0, 0, 1, 2);
    g->addWidget(CommandTxtToTable, 0, 2, 1, 2);
    Rows = numberBox(FrameCustomDraw, 40);
    Cols = numberBox(FrameCustomDraw, 40);
    AddRow = new QPushButton(QStringLiteral("+"), FrameCustomDraw);
    DelRow = new QPushButton(QStringLiteral("-"), FrameCustomDraw);
    AddCol = new QPushButton(QStringLiteral("+"), FrameCustomDraw);
    DelCol = new QPushButton(QStringLiteral("-"), FrameCustomDraw);
    for (QPushButton* b : {AddRow, DelRow, AddCol, DelCol})
        b->setFixedWidth(24);
    auto* rows = new QHBoxLayout;
    rows->addWidget(new QLabel(u8("行"), FrameCustomDraw));
    rows->addWidget(Rows);
    rows->addWidget(AddRow);
    rows->addWidget(DelRow);
    rows->addSpacing(8);
    rows->addWidget(new QLabel(u8("列"), FrameCustomDraw));
    rows->addWidget(Cols);
    rows->addWidget(AddCol);
    rows->addWidget(DelCol);
    rows->addStretch(1);
    g->addLayout(rows, 1, 0, 1, 4);
    CommandCreateFlexcell = new QPushButton(u8("生成"), FrameCustomDraw);
    FlexcellToCDR = new QPushButton(u8("创建CDR表格"), FrameCustomDraw);
    ClearAllRowCol = new QPushButton(u8("清空"), FrameCustomDraw);
    CommandSaveAsExcel = new QPushButton(u8("另存Excel"), FrameCustomDraw);
    g->addWidget(CommandCreateFlexcell, 2, 0);
    g->addWidget(FlexcellToCDR, 2, 1);
    g->addWidget(ClearAllRowCol, 2, 2);
    g->addWidget(CommandSaveAsExcel, 2, 3);
    SetBoxRule(Rows, Quietly([this] { Rows_Change(); }));
    SetBoxRule(Cols, Quietly([this] { Cols_Change(); }));
    connect(AddRow, &QPushButton::clicked, this, [this] { AddRow_Click(); });
    connect(AddCol, &QPushButton::clicked, this, [this] { AddCol_Click(); });
    connect(DelRow, &QPushButton::clicked, this, [this] { DelRow_Click(); });
    connect(DelCol, &QPushButton::clicked, this, [this] { DelCol_Click(); });
    connect(ClearAllRowCol, &QPushButton::clicked, this, [this] { ClearAllRowCol_Click(); });
    connect(CommandCreateFlexcell, &QPushButton::clicked, this, [this] { CommandCreateFlexcell_Click(); });

    FlexTable = new FlexGrid(this);
    FlexTable->SetRows(31);
    FlexTable->SetCols(6);
    FlexTable->setStyleSheet(QStringLiteral("QTableWidget { gridline-color: #d3d3d3; }"));
    FlexTable->installEventFilter(this);
    connect(FlexTable, &FlexGrid::GridMouseDown, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
        if (button != Qt::LeftButton)
            return;
        const FlexGrid::Hit hit = FlexTable->HitTest(QPoint(x, y));
        if (hit.valid() && hit.row == 0 && hit.col >= 1)
            FlexTable_HeadClick(hit.col);
    });
    return TextJson;
}

QGroupBox* TableDeal::CreateBeautifyView() {
    auto* view = new QGroupBox(this);
    view->setAutoFillBackground(true);
    view->setStyleSheet(QStringLiteral("QGroupBox#FrameTablePreset { background: #d4d4d4; }"));
    view->setObjectName(QStringLiteral("FrameTablePreset"));
    auto* col = new QVBoxLayout(view);
    col->setContentsMargins(4, 2, 4, 2);
    col->setSpacing(3);

    // Fills.
    Frame4 = new QGroupBox(u8("填充色设置"), view);
    auto* f4 = new QGridLayout(Frame4);
    f4->addWidget(new QLabel(u8("表头"), Frame4), 0, 0);
    f4->addWidget(new QLabel(u8("表格"), Frame4), 0, 2);
    GridHead = colourList(Frame4);
    GridBody = colourList(Frame4);
    f4->addWidget(GridHead, 1, 0, 1, 2);
    f4->addWidget(GridBody, 1, 2, 1, 2);
    const char* signs[4] = {"+", "-", "+", "-"};
    for (int i = 0; i < 4; ++i) {
        TableAddReduce[size_t(i)] = new QToolButton(Frame4);
        TableAddReduce[size_t(i)]->setText(QString::fromLatin1(signs[i]));
        f4->addWidget(TableAddReduce[size_t(i)], 2, i);
        connect(TableAddReduce[size_t(i)], &QToolButton::clicked, this, [this, i] { TableAddReduce_Click(i); });
    }
    OptionFill[0] = new QRadioButton(u8("按行"), Frame4);
    OptionFill[1] = new QRadioButton(u8("按列"), Frame4);
    f4->addWidget(OptionFill[0], 0, 4);
    f4->addWidget(OptionFill[1], 1, 4, Qt::AlignTop);
    for (int i = 0; i < 2; ++i)
        connect(OptionFill[size_t(i)], &QRadioButton::clicked, this, [this, i] { OptionFill_Click(i); });
    CommandApplyFill = new QPushButton(u8("应用填充"), Frame4);
    f4->addWidget(CommandApplyFill, 2, 4);
    auto* limit = new QHBoxLayout;
    limit->addWidget(new QLabel(u8("若矩形长或宽<="), Frame4));
    TableLineW = numberBox(Frame4, 36);
    TableLineW->setText(QStringLiteral("1"));
    limit->addWidget(TableLineW);
    limit->addWidget(new QLabel(u8("mm,则视为表格边框线"), Frame4));
    limit->addStretch(1);
    f4->addLayout(limit, 3, 0, 1, 5);
    auto* cell = new QHBoxLayout;
    Picture3 = swatch(Frame4);
    Picture3->setStyleSheet(QStringLiteral("background: white;"));
    SelCor = new QLabel(Frame4);
    Label13 = new QLabel(u8("左键吸取，右键色值"), Frame4);
    CommandCellColor[0] = new QPushButton(u8("填充"), Frame4);
    CommandCellColor[1] = new QPushButton(u8("无色"), Frame4);
    cell->addWidget(Picture3);
    cell->addWidget(SelCor, 1);
    cell->addWidget(CommandCellColor[0]);
    cell->addWidget(CommandCellColor[1]);
    f4->addLayout(cell, 4, 0, 1, 5);
    f4->addWidget(Label13, 5, 0, 1, 5);
    col->addWidget(Frame4);

    // Borders.
    Frame1 = new QGroupBox(u8("边框线设置"), view);
    auto* f1 = new QVBoxLayout(Frame1);
    auto* kinds = new QHBoxLayout;
    const char* lineKinds[3] = {"2D边框", "3D边框", "无边框"};
    for (int i = 0; i < 3; ++i) {
        OptionLine[size_t(i)] = new QRadioButton(u8(lineKinds[i]), Frame1);
        kinds->addWidget(OptionLine[size_t(i)]);
        connect(OptionLine[size_t(i)], &QRadioButton::clicked, this, [this, i] { OptionLine_Click(i); });
    }
    f1->addLayout(kinds);
    Frame2D = new QWidget(Frame1);
    auto* d2 = new QGridLayout(Frame2D);
    d2->setContentsMargins(0, 0, 0, 0);
    Check2DInside = new QCheckBox(u8("内线"), Frame2D);
    Cor2DInside = swatch(Frame2D);
    LineWidth2DInside = numberBox(Frame2D);
    Check2DBorder = new QCheckBox(u8("边线"), Frame2D);
    Cor2DBorder = swatch(Frame2D);
    LineWidth2DBorder = numberBox(Frame2D);
    d2->addWidget(Check2DInside, 0, 0);
    d2->addWidget(Cor2DInside, 0, 1);
    d2->addWidget(LineWidth2DInside, 0, 2);
    d2->addWidget(Check2DBorder, 1, 0);
    d2->addWidget(Cor2DBorder, 1, 1);
    d2->addWidget(LineWidth2DBorder, 1, 2);
    // Preview: a framed square crossed by the inner lines.
    Show2DBorder = new QLabel(Frame2D);
    Show2DBorder->setFixedSize(36, 36);
    Show2DBorder->setStyleSheet(QStringLiteral("border: 2px solid black;"));
    Show2DInside[0] = new QLabel(Show2DBorder);
    Show2DInside[0]->setGeometry(17, 2, 1, 32);
    Show2DInside[1] = new QLabel(Show2DBorder);
    Show2DInside[1]->setGeometry(2, 17, 32, 1);
    for (QLabel* l : Show2DInside)
        l->setStyleSheet(QStringLiteral("background: black; border: none;"));
    d2->addWidget(Show2DBorder, 0, 3, 2, 1);
    f1->addWidget(Frame2D);
    Frame3D = new QWidget(Frame1);
    auto* d3 = new QGridLayout(Frame3D);
    d3->setContentsMargins(0, 0, 0, 0);
    Check3DTL = new QCheckBox(u8("左上"), Frame3D);
    Cor3DTL = swatch(Frame3D);
    LineWidth3DTL = numberBox(Frame3D);
    Check3DBR = new QCheckBox(u8("右下"), Frame3D);
    Cor3DBR = swatch(Frame3D);
    LineWidth3DBR = numberBox(Frame3D);
    Check3DBG = new QCheckBox(u8("背景"), Frame3D);
    Cor3DBG = swatch(Frame3D);
    Check3DBorder = new QCheckBox(u8("加框"), Frame3D);
    d3->addWidget(Check3DTL, 0, 0);
    d3->addWidget(Cor3DTL, 0, 1);
    d3->addWidget(LineWidth3DTL, 0, 2);
    d3->addWidget(Check3DBR, 1, 0);
    d3->addWidget(Cor3DBR, 1, 1);
    d3->addWidget(LineWidth3DBR, 1, 2);
    d3->addWidget(Check3DBG, 2, 0);
    d3->addWidget(Cor3DBG, 2, 1);
    d3->addWidget(Check3DBorder, 2, 2);
    auto* spacing = new QHBoxLayout;
    spacing->addWidget(new QLabel(u8("单元格间距:"), Frame3D));
    spacing->addWidget(new QLabel(u8("横向X"), Frame3D));
    XSpace = numberBox(Frame3D, 36);
    spacing->addWidget(XSpace);
    spacing->addWidget(new QLabel(u8("纵向Y"), Frame3D));
    YSpace = numberBox(Frame3D, 36);
    spacing->addWidget(YSpace);
    CommandXYSpace = new QPushButton(u8("应用"), Frame3D);
    spacing->addWidget(CommandXYSpace);
    d3->addLayout(spacing, 3, 0, 1, 4);
    f1->addWidget(Frame3D);
    CommandApplyOutline = new QPushButton(u8("应用边框"), Frame1);
    f1->addWidget(CommandApplyOutline, 0, Qt::AlignRight);
    col->addWidget(Frame1);

    // Gaps between cell and text.
    Frame5 = new QGroupBox(u8("文本框与单元格间隙"), view);
    auto* f5 = new QGridLayout(Frame5);
    LParaMargin = numberBox(Frame5, 40);
    TParaMargin = numberBox(Frame5, 40);
    RParaMargin = numberBox(Frame5, 40);
    BParaMargin = numberBox(Frame5, 40);
    f5->addWidget(TParaMargin, 0, 1);
    f5->addWidget(LParaMargin, 1, 0);
    f5->addWidget(RParaMargin, 1, 2);
    f5->addWidget(BParaMargin, 2, 1);
    MarginChangeSame = new QCheckBox(u8("四边相同"), Frame5);
    f5->addWidget(MarginChangeSame, 0, 3);
    CommandParaSpace = new QPushButton(u8("应用间隙"), Frame5);
    f5->addWidget(CommandParaSpace, 2, 3);
    col->addWidget(Frame5);

    // Font, size and colour of texts.
    Frame2 = new QGroupBox(u8("字体字号设置"), view);
    auto* f2 = new QGridLayout(Frame2);
    CheckFontName = new QCheckBox(u8("字体"), Frame2);
    CommandFont = new QLineEdit(u8("选择字体"), Frame2);
    CommandFont->setReadOnly(true);
    CheckFontSize = new QCheckBox(u8("字号pt"), Frame2);
    TextFontSize = numberBox(Frame2, 40);
    CheckFontColor = new QCheckBox(u8("颜色"), Frame2);
    Picture2 = swatch(Frame2);
    Picture2->setStyleSheet(QStringLiteral("background: black;"));
    LabelTextCor = new QLabel(Frame2);
    CommandTextColor = new QPushButton(u8("修改文本"), Frame2);
    f2->addWidget(CheckFontName, 0, 0);
    f2->addWidget(CommandFont, 0, 1, 1, 2);
    f2->addWidget(CheckFontSize, 1, 0);
    f2->addWidget(TextFontSize, 1, 1);
    f2->addWidget(CheckFontColor, 2, 0);
    f2->addWidget(Picture2, 2, 1);
    f2->addWidget(LabelTextCor, 2, 2);
    f2->addWidget(CommandTextColor, 3, 2);
    col->addWidget(Frame2);

    // The two panels.
    auto* panels = new QHBoxLayout;
    CommandAlignCeter[0] = new QPushButton(view);
    CommandModifyAlign = new QPushButton(view);
    panels->addWidget(CommandAlignCeter[0]);
    panels->addWidget(CommandModifyAlign);
    col->addLayout(panels);
    col->addStretch(1);
    connect(CommandAlignCeter[0], &QPushButton::clicked, this, [this] { CommandAlignCeter_Click(0); });
    connect(CommandModifyAlign, &QPushButton::clicked, this, [this] { CommandModifyAlign_Click(); });
    view->setVisible(false);
    return view;
}

std::array<QLabel*, 5> TableDeal::LineSwatches() const {
    return {Cor2DInside, Cor2DBorder, Cor3DTL, Cor3DBR, Cor3DBG};
}

} // namespace qv
