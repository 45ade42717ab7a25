#include "vardata/ExcelConfig.h"

#include "common/B_Excel.h"
#include "common/B_Math.h"
#include "common/BoxRule.h"
#include "common/DoubleText.h"
#include "host/OpenForms.h"
#include "platform/Ui.h"
#include "platform/WindowFrame.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QShowEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::vardata {

namespace {

template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QStringList ColumnLetters100() {
    QStringList out;
    for (int c = 1; c <= 100; ++c)
        out << ColumnNumToLetter(c);
    return out;
}

} // namespace

ExcelConfig::ExcelConfig(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("ExcelConfig"));
    setWindowTitle(QStringLiteral("Excel/Wps文件选择"));
    BuildLayout();
    ShowPage(0);
}

ExcelConfig::~ExcelConfig() {
    // Unloading lets go of the spreadsheet program and the names; a program the user
    // runs goes on running.
    ExcelApp.reset();
    m_listed.clear();
}

void ExcelConfig::closeEvent(QCloseEvent* event) {
    // No close box: only "OK" hides the window.
    event->ignore();
}

void ExcelConfig::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    platform::SetFixedFrame(this, false);
}

void ExcelConfig::BuildLayout() {
    auto* root = new QVBoxLayout(this);
    auto* menus = new QMenuBar(this);
    DataSource = menus->addAction(QStringLiteral("Excel\\WPS"));
    DataSource->setObjectName(QStringLiteral("DataSource"));
    TableDataDeal = menus->addAction(QStringLiteral("表格数据处理"));
    TableDataDeal->setObjectName(QStringLiteral("TableDataDeal"));
    root->setMenuBar(menus);
    connect(DataSource, &QAction::triggered, this, [this] { ShowPage(0); });
    connect(TableDataDeal, &QAction::triggered, this, [this] { ShowPage(1); });

    // Page 0: workbooks and sheets.
    FrameExcel[0] = named(new QWidget(this), "FrameExcel0");
    auto* p0 = new QVBoxLayout(FrameExcel[0]);
    CommandRefreshExcel = named(new QPushButton(QStringLiteral("刷新"), FrameExcel[0]), "CommandRefreshExcel");
    p0->addWidget(CommandRefreshExcel);
    p0->addWidget(new QLabel(QStringLiteral("Excel/Wps 工作簿WorkBook："), FrameExcel[0]));
    ExcelFileName = named(new QLineEdit(FrameExcel[0]), "ExcelFileName");
    ExcelFileList = named(new QListWidget(FrameExcel[0]), "ExcelFileList");
    p0->addWidget(ExcelFileName);
    p0->addWidget(ExcelFileList);
    p0->addWidget(new QLabel(QStringLiteral("Excel/Wps 工作表WorkSheet："), FrameExcel[0]));
    ExcelSheetlist = named(new QComboBox(FrameExcel[0]), "ExcelSheetlist");
    p0->addWidget(ExcelSheetlist);
    root->addWidget(FrameExcel[0]);

    // Page 1: the sheet tools, in two columns: one above the other they are taller than a
    // 768-pixel screen.
    FrameExcel[1] = named(new QWidget(this), "FrameExcel1");
    auto* p1Columns = new QHBoxLayout(FrameExcel[1]);
    p1Columns->setContentsMargins(0, 0, 0, 0);
    auto* p1 = new QVBoxLayout();
    auto* p1Right = new QVBoxLayout();
    p1Columns->addLayout(p1);
    p1Columns->addLayout(p1Right);
    const QStringList letters = ColumnLetters100();
    auto columnBox = [&](const char* name) {
        auto* box = named(new QComboBox(FrameExcel[1]), name);
        box->addItems(letters);
        box->setCurrentIndex(-1);
        return box;
    };
    auto* insRow = new QHBoxLayout();
    insRow->addWidget(new QLabel(QStringLiteral("新数据插入列："), FrameExcel[1]));
    InsCol = columnBox("InsCol");
    InsRngAddr = named(new QLineEdit(FrameExcel[1]), "InsRngAddr");
    insRow->addWidget(InsCol);
    insRow->addWidget(InsRngAddr);
    p1->addLayout(insRow);
    CommandCDRToExcel =
        named(new QPushButton(QStringLiteral("CDR文本阵列→Excel/Wps"), FrameExcel[1]), "CommandCDRToExcel");
    p1->addWidget(CommandCDRToExcel);

    auto* match = new QGroupBox(QStringLiteral("匹配图片"), FrameExcel[1]);
    auto* m = new QGridLayout(match);
    CheckMatch = named(new QCheckBox(QStringLiteral("指定匹配列"), match), "CheckMatch");
    SrcCol = columnBox("SrcCol");
    SrcRngAddr = named(new QLineEdit(match), "SrcRngAddr");
    PreciseMatch = named(new QCheckBox(QStringLiteral("精确"), match), "PreciseMatch");
    MatchPic = named(new QPushButton(QStringLiteral("手工选图"), match), "MatchPic");
    FolderSel = named(new QPushButton(QStringLiteral("文件夹选取"), match), "FolderSel");
    m->addWidget(CheckMatch, 0, 0);
    m->addWidget(SrcCol, 0, 1);
    m->addWidget(SrcRngAddr, 0, 2);
    m->addWidget(PreciseMatch, 1, 0);
    m->addWidget(MatchPic, 1, 1);
    m->addWidget(FolderSel, 1, 2);
    p1->addWidget(match);

    auto* exportBox = new QGroupBox(QStringLiteral("导出Excel图片"), FrameExcel[1]);
    auto* e = new QGridLayout(exportBox);
    NameCol = columnBox("NameCol");
    ExportPicCol = columnBox("ExportPicCol");
    ScalePara = named(new QLineEdit(QStringLiteral("5"), exportBox), "ScalePara");
    CheckDel = named(new QCheckBox(QStringLiteral("导出后删除原图"), exportBox), "CheckDel");
    CommandExportJPG = named(new QPushButton(QStringLiteral("导出"), exportBox), "CommandExportJPG");
    e->addWidget(new QLabel(QStringLiteral("命名列"), exportBox), 0, 0);
    e->addWidget(NameCol, 0, 1);
    e->addWidget(new QLabel(QStringLiteral("图片列"), exportBox), 0, 2);
    e->addWidget(ExportPicCol, 0, 3);
    e->addWidget(new QLabel(QStringLiteral("缩放"), exportBox), 1, 0);
    e->addWidget(ScalePara, 1, 1);
    e->addWidget(CheckDel, 1, 2);
    e->addWidget(CommandExportJPG, 1, 3);
    p1->addWidget(exportBox);

    auto* numbering = new QGroupBox(QStringLiteral("快速编号"), FrameExcel[1]);
    auto* n = new QGridLayout(numbering);
    TextBefore = named(new QLineEdit(QStringLiteral("前缀"), numbering), "TextBefore");
    TextLong = named(new QLineEdit(QStringLiteral("1"), numbering), "TextLong");
    TextAfter = named(new QLineEdit(QStringLiteral("后缀"), numbering), "TextAfter");
    Emit[0] = named(new QCheckBox(QStringLiteral("跳号4"), numbering), "Emit0");
    Emit[1] = named(new QCheckBox(QStringLiteral("跳其它"), numbering), "Emit1");
    TextEmit = named(new QLineEdit(QStringLiteral("7"), numbering), "TextEmit");
    EmitLast = named(new QCheckBox(QStringLiteral("尾号跳"), numbering), "EmitLast");
    EmitMiddle = named(new QCheckBox(QStringLiteral("中间跳"), numbering), "EmitMiddle");
    EmitLast->setChecked(true);
    EmitMiddle->setChecked(true);
    TextStart = named(new QLineEdit(QStringLiteral("1"), numbering), "TextStart");
    TextEnd = named(new QLineEdit(QStringLiteral("100"), numbering), "TextEnd");
    AZNum = named(new QCheckBox(QStringLiteral("AZ形式"), numbering), "AZNum");
    CommandNumering = named(new QPushButton(QStringLiteral("插入编号列"), numbering), "CommandNumering");
    n->addWidget(TextBefore, 0, 0);
    n->addWidget(new QLabel(QStringLiteral("长度"), numbering), 0, 1);
    n->addWidget(TextLong, 0, 2);
    n->addWidget(TextAfter, 0, 3);
    n->addWidget(Emit[0], 1, 0);
    n->addWidget(Emit[1], 1, 1);
    n->addWidget(TextEmit, 1, 2);
    n->addWidget(EmitLast, 2, 0);
    n->addWidget(EmitMiddle, 2, 1);
    n->addWidget(AZNum, 2, 2);
    n->addWidget(new QLabel(QStringLiteral("起始"), numbering), 3, 0);
    n->addWidget(TextStart, 3, 1);
    n->addWidget(new QLabel(QStringLiteral("结束"), numbering), 3, 2);
    n->addWidget(TextEnd, 3, 3);
    n->addWidget(CommandNumering, 4, 0, 1, 4);
    p1Right->addWidget(numbering);

    auto* fold = new QHBoxLayout();
    fold->addWidget(new QLabel(QStringLiteral("折叠成列："), FrameExcel[1]));
    TextColNum = named(new QLineEdit(QStringLiteral("3"), FrameExcel[1]), "TextColNum");
    CommandCollapse = named(new QPushButton(QStringLiteral("按列折叠"), FrameExcel[1]), "CommandCollapse");
    fold->addWidget(TextColNum);
    fold->addWidget(CommandCollapse);
    p1Right->addLayout(fold);
    p1->addStretch();
    p1Right->addStretch();
    root->addWidget(FrameExcel[1]);

    CommandOK = named(new QPushButton(QStringLiteral("OK"), this), "CommandOK");
    root->addWidget(CommandOK);

    connect(CommandOK, &QPushButton::clicked, this, [this] { hide(); });
    connect(CommandRefreshExcel, &QPushButton::clicked, this, [this] { CommandRefreshExcel_Click(); });
    connect(ExcelFileList, &QListWidget::itemClicked, this, [this] { ExcelFileList_Click(); });
    connect(ExcelSheetlist, &QComboBox::currentIndexChanged, this, [this] { ExcelSheetlist_Change(); });
    connect(InsCol, &QComboBox::activated, this, [this] { InsCol_Click(); });
    connect(SrcCol, &QComboBox::activated, this, [this] { SrcCol_Click(); });
    connect(CommandCDRToExcel, &QPushButton::clicked, this, [this] { CommandCDRToExcel_Click(); });
    connect(CommandExportJPG, &QPushButton::clicked, this, [this] { CommandExportJPG_Click(); });
    connect(CommandNumering, &QPushButton::clicked, this, [this] { CommandNumering_Click(); });
    connect(MatchPic, &QPushButton::clicked, this, [this] { MatchPic_Click(); });
    connect(FolderSel, &QPushButton::clicked, this, [this] { FolderSel_Click(); });
    connect(CommandCollapse, &QPushButton::clicked, this, [this] { CommandCollapse_Click(); });
    connect(TextColNum, &QLineEdit::editingFinished, this, [this] { TextColNum_Validate(); });
    SetBoxRule(ScalePara, Quietly([this] { ScalePara_Change(); }));
}

void ExcelConfig::ShowPage(int page) {
    FrameExcel[0]->setVisible(page == 0);
    FrameExcel[1]->setVisible(page == 1);
    DataSource->setEnabled(page != 0);
    TableDataDeal->setEnabled(page != 1);
    // Each page at its own size: the workbook page does not keep the tools' page's room.
    if (isVisible()) {
        adjustSize();
        KeepInsideScreen(this);
    }
}

void ExcelConfig::CommandRefreshExcel_Click() {
    ExcelFileList->clear();
    m_listed.clear();
    ExcelSheetlist->clear();
    ListOpenWorkbooks(ExcelFileList, m_listed, ExcelApp, ISConnectingWPS);
    if (ExcelFileList->count() > 0)
        ExcelFileName->setText(ExcelFileList->item(0)->text());
}

void ExcelConfig::ExcelFileList_Click() {
    if (ExcelFileList->currentRow() < 0)
        return;
    ExcelFileName->setText(ExcelFileList->currentItem()->text());
    OpenWorkbookListSheets(m_listed, ExcelFileList, ExcelSheetlist, ExcelApp, ISConnectingWPS);
}

office::WorksheetPtr ExcelConfig::ActiveSheet() const {
    if (!ExcelApp)
        return {};
    try {
        return ExcelApp->ActiveSheet();
    } catch (const std::exception&) {
        return {};
    }
}

bool ExcelConfig::UsedRows(int& firstRow, int& lastRow, int& firstCol, int& lastCol) const {
    const office::WorksheetPtr sheet = ActiveSheet();
    if (!sheet)
        return false;
    try {
        QString address = sheet->UsedRange()->Address();
        QString c1, c2, r1, r2;
        SplitRangeAddress(address, c1, c2, r1, r2);
        if (r2.isEmpty() || c2.isEmpty())
            return false;
        firstRow = r1.toInt();
        lastRow = r2.toInt();
        firstCol = ColumnLetterToNum(c1);
        lastCol = ColumnLetterToNum(c2);
        return firstCol > 0 && lastCol > 0;
    } catch (const std::exception&) {
        return false;
    }
}

void ExcelConfig::ExcelSheetlist_Change() {
    if (!ExcelApp || ExcelSheetlist->currentIndex() < 0)
        return;
    // The chosen sheet becomes the active one, which the tools work on.
    try {
        const int row = ExcelFileList->currentRow() >= 0 ? ExcelFileList->currentRow() : 0;
        if (row < m_listed.size()) {
            const QString entry = m_listed.at(row);
            for (const office::WorkbookPtr& book : ExcelApp->Workbooks())
                if (book->FullName() == entry)
                    book->Worksheets(ExcelSheetlist->currentText())->Activate();
        }
    } catch (const std::exception&) {
    }
    int r1 = 0, r2 = 0, c1 = 0, c2 = 0;
    if (!UsedRows(r1, r2, c1, c2)) {
        InsRngAddr->setText(QStringLiteral("A1:A2"));
        return;
    }
    if (r2 >= r1) {
        const QString letter = ColumnNumToLetter(c2 + 1);
        InsCol->setCurrentIndex(InsCol->findText(letter));
        InsRngAddr->setText(letter + QString::number(r1) + u':' + letter + QString::number(r2));
    }
}

void ExcelConfig::InsCol_Click() {
    if (!ExcelApp)
        return;
    if (!CheckMatch->isChecked()) {
        int r1 = 0, r2 = 0, c1 = 0, c2 = 0;
        if (!UsedRows(r1, r2, c1, c2)) {
            platform::ui().MsgBox(QStringLiteral("请添加数据!"), platform::vbOKOnly);
            return;
        }
        const QString letter = ColumnNumToLetter(c2 + 1);
        InsCol->setCurrentIndex(InsCol->findText(letter));
        InsRngAddr->setText(letter + QString::number(r1) + u':' + letter + QString::number(r2));
        return;
    }
    if (SrcRngAddr->text().isEmpty()) {
        platform::ui().MsgBox(QStringLiteral("请先设置匹配列"), platform::vbOKOnly);
        return;
    }
    QString address = SrcRngAddr->text();
    QString c1, c2, r1, r2;
    SplitRangeAddress(address, c1, c2, r1, r2);
    const QString letter = InsCol->currentText();
    InsRngAddr->setText(letter + r1 + u':' + letter + (r2.isEmpty() ? r1 : r2));
}

void ExcelConfig::SrcCol_Click() {
    if (!ExcelApp)
        return;
    int r1 = 0, r2 = 0, c1 = 0, c2 = 0;
    if (!UsedRows(r1, r2, c1, c2)) {
        platform::ui().MsgBox(QStringLiteral("请添加数据!"), platform::vbOKOnly);
        return;
    }
    const QString letter = SrcCol->currentText();
    SrcRngAddr->setText(letter + QString::number(r1) + u':' + letter + QString::number(r2));
}

void ExcelConfig::TextColNum_Validate() {
    double v = 0;
    if (!TextToDouble(TextColNum->text().trimmed(), v))
        TextColNum->setText(QStringLiteral("1"));
}

void ExcelConfig::ScalePara_Change() {
    QString t = FilterNumberText(ScalePara->text(), false, true);
    if (t == QStringLiteral("0"))
        t = QStringLiteral("5");
    if (t != ScalePara->text())
        ScalePara->setText(t);
}

} // namespace qv::vardata
