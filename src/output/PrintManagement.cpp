/*
 * Builds and runs the print-management tool window: a printer grid with N-UP and status, a panel
 * of driver settings, the Office options frame, and three grids for files, spooler jobs and totals
 * stacked in one place below, with usage notes, a job context menu and two timers. The constructor
 * lays the controls out, lists the printers clsPrinters reports and starts Timer2, whose
 * one-second ticks rewrite each printer's status; Timer1 drives the job watch. Dropped files get a
 * row with a starting page count and, when given, tab-separated settings. unload stops both timers
 * and releases the printer list once, after which status refreshes and printer lookups do nothing.
 */
#include "output/PrintManagement.h"

#include "automation/draw/NativeFile.h"
#include "common/BoxRule.h"
#include "common/FlexGrid.h"
#include "host/OpenForms.h"
#include "output/FrameOffice.h"
#include "output/PageCounts.h"
#include "platform/Twips.h"
#include "platform/Ui.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace qv {

namespace {

using platform::TwipsToPixels;

// Converts a rectangle given in twips to pixels, each of the four values on its own.
QRect twips(int left, int top, int width, int height) {
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

// A column as wide as its heading needs in the grid's font (the cell's margins included).
int headWidth(const QWidget* grid, const char16_t* head) {
    return grid->fontMetrics().horizontalAdvance(QString::fromUtf16(head)) + 10;
}

// Separator between printer names in AllPrinterNames, as the constructor splits it: NUL, tab, NUL.
const QString RowSeparator = QString(QChar(0)) + u'\t' + QChar(0);

// The page count a file starts with; nullopt for a type the list does not take.
std::optional<int> startPages(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    // The extension is the text after the last dot, compared exactly, so "PDF" or "Doc" is
    // refused; a path without a dot is compared whole.
    const qsizetype dot = path.lastIndexOf(u'.');
    const QString ext = dot < 0 ? path : path.mid(dot + 1);
    if (ext == u"doc" || ext == u"docx" || ext == u"mdi")
        return GetDocPageCount(path);
    if (ext == u"pdf")
        return GetPdfPageCount(path);
    if (ext == u"xps")
        return GetXpsPageCount(path);
    // The host's own drawings, which the user prints most.
    if (ext == QStringView(draw::NativeExtension).mid(1))
        return GetDrawingPageCount(path);
    static const QStringList others{
        QStringLiteral("rtf"), QStringLiteral("ppt"), QStringLiteral("pptx"), QStringLiteral("xls"),
        QStringLiteral("xlsx"), QStringLiteral("csv"), QStringLiteral("wps"), QStringLiteral("dps"),
        QStringLiteral("et"), QStringLiteral("txt"), QStringLiteral("html"), QStringLiteral("bmp"),
        QStringLiteral("jpg"), QStringLiteral("tif"), QStringLiteral("png"), QStringLiteral("emf"),
        QStringLiteral("caj"), QStringLiteral("pdg"), QStringLiteral("ceb"), QStringLiteral("cebx")};
    // These types are listed with 0 pages, a count not read from the file.
    if (others.contains(ext))
        return 0;
    return std::nullopt;
}

const char16_t* const UsageNotes[] = {
    u"1. 把要打印的文件拖到下方文件列表，或拖到上方某台打印机上（文件带上该打印机当前的参数）。",
    u"2. 选中打印机后，右侧面板显示其驱动参数：单双面、方向、颜色、份数、纸张、纸盒；可修改后“写入驱动”。",
    u"3. 选中文件行后点“参数应用到选中文件↓”，把面板参数写入这些文件行；单元格也可直接修改。",
    u"4. “按顺序打印”从第一行（或上次停下的行）起逐个打印，已打印的文件路径变为绿色，P数为打印页数。",
    u"5. Word、Excel、PPT 文件勾选高级打印设置时按其选项打印（页码、多版、讲义、黑白、打印区域）。",
    u"6. “后台作业管理”列出所选打印机的作业，可暂停、启动、删除、调整顺序，右键有作业控制菜单。",
    u"7. “汇总作业”按纸张-颜色-单双统计P数和纸张数，双面打印剩余的单页计入单面；填单价后“计算总价”。",
    u"8. 打印机列表的 N-UP 为每张纸的版数，用于汇总；打印时不改变默认打印机和已保存的打印参数。",
};

} // namespace

PrintManagement::PrintManagement(QWidget* parent) : QWidget(parent) {
    setObjectName(QString::fromUtf16(FormName));
    setWindowTitle(QStringLiteral("打印作业管理"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint | Qt::Tool);
    setAttribute(Qt::WA_DeleteOnClose, true);
    // The base size comes from twips first; buildControls then reports in m_extraHeight how much
    // the settings panel grew, and the window grows by that much.
    setFixedSize(TwipsToPixels(5130), TwipsToPixels(10185));
    buildControls();
    setFixedSize(width(), height() + m_extraHeight);

    // Load.
    PanelFilling = true;
    showTab(0);
    m_printers = std::make_unique<clsPrinters>();
    // With no printers the file, job and settings controls are disabled and the list released, so
    // StatusRefresh and printerNamed answer nothing; Timer2 is not started and m_loaded stays
    // false.
    if (m_printers->AllPrinterNames().isEmpty()) {
        for (QWidget* w : std::initializer_list<QWidget*>{FrameFileJob, FramePrinterSetting, GridFile, GridJob,
                                                           GridPrinter, Office, ApplyPrinterSettingToFiles,
                                                           CommandPrint})
            w->setEnabled(false);
        m_printers.reset();
        platform::ui().MsgBox(QStringLiteral("没有检测到安装打印机！"), platform::vbOKOnly);
        return;
    }
    const QStringList names = m_printers->AllPrinterNames().split(RowSeparator);
    GridPrinter->BeginLoad();
    // One row per name below the header, each with N-UP 1 and height 30.
    GridPrinter->SetRows(1 + int(names.size()));
    for (int r = 1; r <= names.size(); ++r) {
        GridPrinter->SetCellText(r, 1, names[r - 1]);
        GridPrinter->SetCellText(r, 2, QStringLiteral("1"));
        GridPrinter->SetRowHeight(r, 30);
    }
    GridPrinter->EndLoad();
    ChoosePrinterRow(1);
    // True once more for the last steps of the load, whatever ChoosePrinterRow left it as; cleared
    // only at the end.
    PanelFilling = true;
    Timer2->start(1000);
    m_loaded = true;
    RegisterToolWindow(this, QString::fromUtf16(FormName));
    SetFormTopMost(this, true);
    PanelFilling = false;
}

// The guard in unload makes this call do nothing when the window was already unloaded.
PrintManagement::~PrintManagement() { unload(); }

void PrintManagement::unload() {
    if (m_unloaded)
        return;
    m_unloaded = true;
    // A run in progress ends here: no timer brings another row.
    Timer1->stop();
    Timer2->stop();
    m_running = false;
    m_printers.reset();
}

bool PrintManagement::JobWatchArmed() const { return Timer1->isActive(); }

void PrintManagement::buildControls() {
    GridPrinter = new FlexGrid(this);
    GridPrinter->setObjectName(QStringLiteral("GridPrinter"));
    GridPrinter->setGeometry(twips(0, 0, 3135, 3255));
    {
        // Columns share the grid width less 10 as 2/5, 1/5 and 2/5: a grid 209 pixels wide gives w
        // 199 and columns of 79, 39 and 79; column 0 is hidden.
        const int w = GridPrinter->width() - 10;
        GridPrinter->SetCols(4);
        GridPrinter->SetRows(1);
        GridPrinter->SetColWidth(0, 0);
        // The states ("准备Ready", "需用户干涉User Intervention Required") need more than
        // the fifth drawn for them: the state takes as much as the name, both wrap, and
        // the rows grow to show them whole.
        GridPrinter->SetColWidth(1, w * 2 / 5);
        GridPrinter->SetColWidth(2, w / 5);
        GridPrinter->SetColWidth(3, w * 2 / 5);
        GridPrinter->KeepRowsFittingTexts();
        GridPrinter->SetCellText(0, 1, QStringLiteral("打印机"));
        GridPrinter->SetCellText(0, 2, QStringLiteral("N-UP"));
        GridPrinter->SetCellText(0, 3, QStringLiteral("状态"));
        // Name and state are locked, so only N-UP can be edited.
        GridPrinter->SetColumnLocked(1, true);
        GridPrinter->SetColumnLocked(3, true);
    }

    FramePrinterSetting = new QGroupBox(QStringLiteral("可用参数配置"), this);
    FramePrinterSetting->setObjectName(QStringLiteral("FramePrinterSetting"));
    FramePrinterSetting->setGeometry(twips(3240, 0, 1812, 2775));
    {
        auto* f = FramePrinterSetting;
        const auto label = [f](const QString& text, int top) {
            auto* l = new QLabel(text, f);
            l->setGeometry(4, top, 44, 20);
            return l;
        };
        // Panel rows sit 22 pixels apart from 16, each a 44-pixel label at the left and its
        // control at 46.
        int top = 16;
        label(QStringLiteral("单双："), top);
        ComboDuplex = new QComboBox(f);
        ComboDuplex->setObjectName(QStringLiteral("ComboDuplex"));
        ComboDuplex->setEditable(true);
        ComboDuplex->setGeometry(46, top, 72, 20);
        top += 22;
        label(QStringLiteral("方向："), top);
        OptionVertical = new QRadioButton(QStringLiteral("纵"), f);
        OptionVertical->setObjectName(QStringLiteral("OptionVertical"));
        OptionVertical->setGeometry(46, top, 36, 20);
        OptionHorizon = new QRadioButton(QStringLiteral("横"), f);
        OptionHorizon->setObjectName(QStringLiteral("OptionHorizon"));
        OptionHorizon->setGeometry(82, top, 36, 20);
        OptionVertical->setChecked(true);
        top += 22;
        label(QStringLiteral("颜色："), top);
        ComboBWC = new QComboBox(f);
        ComboBWC->setObjectName(QStringLiteral("ComboBWC"));
        ComboBWC->setGeometry(46, top, 72, 20);
        top += 22;
        label(QStringLiteral("份数："), top);
        Copys = new QLineEdit(f);
        Copys->setObjectName(QStringLiteral("Copys"));
        Copys->setGeometry(46, top, 52, 20);
        auto* copiesUnit = new QLabel(QStringLiteral("份"), f);
        copiesUnit->setGeometry(100, top, std::max(18, copiesUnit->sizeHint().width()), 20);
        top += 22;
        label(QStringLiteral("纸张："), top);
        ComboPaper = new QComboBox(f);
        ComboPaper->setObjectName(QStringLiteral("ComboPaper"));
        ComboPaper->setEditable(true);
        ComboPaper->setGeometry(46, top, 72, 20);
        top += 22;
        // Width × height mm across the panel's 114 pixels: the two boxes share what the
        // "X" and "mm" leave in the program's font.
        PaperSizeWidth = new QLineEdit(f);
        PaperSizeWidth->setObjectName(QStringLiteral("PaperSizeWidth"));
        auto* times = new QLabel(QStringLiteral("X"), f);
        PaperSizeHeight = new QLineEdit(f);
        PaperSizeHeight->setObjectName(QStringLiteral("PaperSizeHeight"));
        auto* mm = new QLabel(QStringLiteral("mm"), f);
        const int timesW = std::max(10, times->sizeHint().width() + 2), mmW = std::max(18, mm->sizeHint().width() + 1);
        // With timesW 10 and mmW 18, box is (114 - 10 - 18 - 2) / 2 = 42: width box at 4, X at 47,
        // height box at 57, mm at 100, ending at 118.
        const int box = (114 - timesW - mmW - 2) / 2;
        PaperSizeWidth->setGeometry(4, top, box, 20);
        times->setGeometry(4 + box + 1, top, timesW, 20);
        PaperSizeHeight->setGeometry(4 + box + 1 + timesW, top, box, 20);
        mm->setGeometry(4 + 2 * box + 2 + timesW, top, mmW, 20);
        top += 22;
        label(QStringLiteral("纸盒"), top);
        ComboSource = new QComboBox(f);
        ComboSource->setObjectName(QStringLiteral("ComboSource"));
        ComboSource->setEditable(true);
        ComboSource->setGeometry(46, top, 72, 20);
        top += 22;
        label(QStringLiteral("精度"), top);
        Quality = new QLineEdit(f);
        Quality->setObjectName(QStringLiteral("Quality"));
        Quality->setReadOnly(true);
        Quality->setGeometry(46, top, 72, 20);
        top += 22;
        CommandModifyPrn = new QPushButton(QStringLiteral("写入驱动"), f);
        CommandModifyPrn->setObjectName(QStringLiteral("CommandModifyPrn"));
        CommandModifyPrn->setGeometry(4, top, 114, 22);
        // Nine rows of controls need more than the 2775 twips drawn for another font: the
        // panel grows to hold them, and what lies below it moves down as much.
        const int needed = top + 22 + 6;
        m_extraHeight = std::max(0, needed - f->height());
        f->resize(f->width(), f->height() + m_extraHeight);
    }
    // Every control placed through below moves down by that growth; the printer grid and the notes
    // frame, at the top, do not.
    const auto below = [this](QRect r) { return r.translated(0, m_extraHeight); };
    ApplyPrinterSettingToFiles = new QPushButton(QStringLiteral("参数应用到选中文件↓"), this);
    ApplyPrinterSettingToFiles->setObjectName(QStringLiteral("ApplyPrinterSettingToFiles"));
    ApplyPrinterSettingToFiles->setGeometry(below(twips(3120, 2880, 1935, 450)));

    Office = new FrameOffice(this);
    Office->setGeometry(below(twips(0, 3360, 5055, 1575)));

    FrameFileJob = new QGroupBox(this);
    FrameFileJob->setObjectName(QStringLiteral("FrameFileJob"));
    FrameFileJob->setGeometry(below(twips(0, 4920, 5055, 960)));
    {
        const char16_t* tabs[] = {u"文件管理", u"后台作业管理", u"汇总作业"};
        auto* group = new QButtonGroup(this);
        for (int i = 0; i < 3; ++i) {
            OptionFiles[size_t(i)] = new QRadioButton(QString::fromUtf16(tabs[i]), FrameFileJob);
            OptionFiles[size_t(i)]->setObjectName(QStringLiteral("OptionFiles%1").arg(i));
            OptionFiles[size_t(i)]->setGeometry(4 + i * 100, 4, 98, 20);
            // The group ids 0 to 2 are the tab numbers OptionFiles_Click receives.
            group->addButton(OptionFiles[size_t(i)], i);
        }
        connect(group, &QButtonGroup::idClicked, this, &PrintManagement::OptionFiles_Click);
        const char16_t* sorts[] = {u"上", u"下", u"删"};
        const char16_t* controls[] = {u"全停", u"全开", u"全删"};
        for (int i = 0; i < 3; ++i) {
            CommandSort[size_t(i)] = new QPushButton(QString::fromUtf16(sorts[i]), FrameFileJob);
            CommandSort[size_t(i)]->setObjectName(QStringLiteral("CommandSort%1").arg(i));
            CommandSort[size_t(i)]->setGeometry(4 + i * 30, 30, 28, 24);
            // Each button passes its index: sort 0 up, 1 down, 2 delete; job control 0 stop all, 1
            // start all, 2 delete all.
            connect(CommandSort[size_t(i)], &QPushButton::clicked, this, [this, i] { CommandSort_Click(i); });
            CommandJobControl[size_t(i)] = new QPushButton(QString::fromUtf16(controls[i]), FrameFileJob);
            CommandJobControl[size_t(i)]->setObjectName(QStringLiteral("CommandJobControl%1").arg(i));
            CommandJobControl[size_t(i)]->setGeometry(100 + i * 40, 30, 38, 24);
            connect(CommandJobControl[size_t(i)], &QPushButton::clicked, this, [this, i] { CommandJobControl_Click(i); });
        }
        CommandPrint = new QPushButton(QStringLiteral("打印"), FrameFileJob);
        CommandPrint->setObjectName(QStringLiteral("CommandPrint"));
        CommandPrint->setGeometry(230, 28, 100, 28);
        // The run reads the Word pages box as its rule leaves it.
        connect(CommandPrint, &QPushButton::clicked, this, [this] {
            if (ApplyBoxRulesIn(Office))
                CommandPrint_Click();
        });
    }

    const char16_t* fileHeads[] = {u"P数", u"路径", u"打印机", u"单双", u"方向", u"颜色",
                                   u"份数", u"纸张", u"宽(mm)", u"高(mm)", u"纸盒"};
    const int fileWidths[] = {30, 100, 50, 30, 30, 30, 30, 30, 50, 50, 30};
    GridFile = new FlexGrid(this);
    GridFile->setObjectName(QStringLiteral("GridFile"));
    GridFile->setGeometry(below(twips(0, 5880, 5055, 4215)));
    GridFile->SetCols(11);
    GridFile->SetRows(1);
    for (int c = 0; c < 11; ++c) {
        GridFile->SetCellText(0, c, QString::fromUtf16(fileHeads[c]));
        // Each column is at least as wide as its heading in the grid's font.
        GridFile->SetColWidth(c, std::max(fileWidths[c], headWidth(GridFile, fileHeads[c])));
    }

    const char16_t* jobHeads[] = {u"", u"编号", u"文件", u"提交", u"页数", u"状态"};
    const int jobWidths[] = {0, 30, 100, 50, 30, 100};
    GridJob = new FlexGrid(this);
    GridJob->setObjectName(QStringLiteral("GridJob"));
    GridJob->setGeometry(below(twips(0, 5880, 5055, 4215)));
    GridJob->SetCols(6);
    GridJob->SetRows(1);
    for (int c = 0; c < 6; ++c) {
        GridJob->SetCellText(0, c, QString::fromUtf16(jobHeads[c]));
        // The hidden first column keeps width 0; every job column is locked against editing.
        GridJob->SetColWidth(c, jobWidths[c] == 0 ? 0 : std::max(jobWidths[c], headWidth(GridJob, jobHeads[c])));
        GridJob->SetColumnLocked(c, true);
    }

    GridSum = new FlexGrid(this);
    GridSum->setObjectName(QStringLiteral("GridSum"));
    // GridSum shares the other two grids' place; placeLowerGrids moves all three together.
    GridSum->setGeometry(below(twips(0, 5880, 5055, 4215)));

    Frame1 = new QGroupBox(QStringLiteral("使用说明"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twips(5160, 0, 3135, 5895));
    {
        QString text;
        // The notes are joined by line breaks, the last one trimmed off.
        for (const char16_t* note : UsageNotes)
            text += QString::fromUtf16(note) + u'\n';
        auto* label = new QLabel(text.trimmed(), Frame1);
        label->setWordWrap(true);
        label->setGeometry(6, 18, Frame1->width() - 12, Frame1->height() - 24);
        label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    }

    JobCtrl = new QMenu(QStringLiteral("作业控制"), this);
    JobCtrl->setObjectName(QStringLiteral("JobCtrl"));
    // The codes follow the job-control buttons, 0 pause, 1 start, 2 delete, though the menu lists
    // delete before start.
    connect(JobCtrl->addAction(QStringLiteral("暂停")), &QAction::triggered, this, [this] { ControlSelectedJobs(0); });
    connect(JobCtrl->addAction(QStringLiteral("删除")), &QAction::triggered, this, [this] { ControlSelectedJobs(2); });
    connect(JobCtrl->addAction(QStringLiteral("启动")), &QAction::triggered, this, [this] { ControlSelectedJobs(1); });
    connect(JobCtrl->addAction(QStringLiteral("刷新")), &QAction::triggered, this, [this] { FillJobGrid(); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &PrintManagement::JobWatch_Tick);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    connect(Timer2, &QTimer::timeout, this, &PrintManagement::StatusRefresh);

    // Items the load gives the panel.
    ComboDuplex->addItems({QStringLiteral("单面"), QStringLiteral("双面_左右翻"), QStringLiteral("双面_上下翻")});
    ComboBWC->addItems({QStringLiteral("黑白"), QStringLiteral("彩色")});

    // Events.
    connect(GridPrinter, &FlexGrid::CellSelected, this, [this](int row, int) {
        // Row 0 is the header, so selecting it fills nothing.
        if (row > 0)
            SelectPrinterRow(row);
    });
    connect(GridPrinter, &FlexGrid::cellClicked, this, [this](int row, int) { GridPrinter_Click(row); });
    connect(GridPrinter, &FlexGrid::CellChange, this, &PrintManagement::GridPrinter_CellChange);
    connect(GridPrinter, &FlexGrid::FilesDroppedOnRow, this, &PrintManagement::GridPrinter_FilesDropped);
    connect(GridFile, &FlexGrid::FilesDropped, this, [this](const QStringList& files) { AddDroppedFiles(files); });
    connect(GridFile, &FlexGrid::CellSelected, this, [this](int row, int) {
        if (row > 0)
            PanelFromFileRow(row);
    });
    connect(GridFile, &FlexGrid::cellClicked, this, [this](int row, int) { GridFile_Click(row); });
    // A row edited by hand is no longer what the panel shows.
    connect(GridFile, &FlexGrid::CellChange, this, [this](int row, int) {
        if (row == m_panelFileRow)
            m_panelFileRow = 0;
    });
    connect(GridJob, &FlexGrid::RightClick, this, [this](int, int) { JobCtrl->popup(QCursor::pos()); });
    // Typed by hand, the duplex words are checked when the box is left or read: checked at
    // every key, the first character typed already became "单面".
    SetBoxRule(ComboDuplex, Quietly([this] { ComboDuplex_Change(); }));
    connect(ComboPaper, &QComboBox::textActivated, this, &PrintManagement::ComboPaper_Change);
    connect(ComboSource, &QComboBox::textActivated, this, &PrintManagement::ComboSource_Change);
    connect(ComboPaper->lineEdit(), &QLineEdit::editingFinished, this, &PrintManagement::ComboPaper_Change);
    connect(ComboSource->lineEdit(), &QLineEdit::editingFinished, this, &PrintManagement::ComboSource_Change);
    connect(CommandModifyPrn, &QPushButton::clicked, this, &PrintManagement::CommandModifyPrn_Click);
    connect(ApplyPrinterSettingToFiles, &QPushButton::clicked, this, &PrintManagement::ApplyPrinterSettingToFiles_Click);
    connect(Office, &FrameOffice::PagesAcceptedChanged, this, [this](bool accepted) {
        // The pages verdict enables printing only on the file tab and only after a load that found
        // printers.
        if (m_tab == 0 && m_loaded)
            CommandPrint->setEnabled(accepted);
    });
    // The filter watches Enter in all three boxes and focus loss in the two size boxes.
    for (QLineEdit* box : {Copys, PaperSizeWidth, PaperSizeHeight})
        box->installEventFilter(this);
    // Read when the box is left or its value used, not at every key; a refusal stops the
    // click that left the box, so that the button clicked does not apply the corrected 1.
    // What the panel writes is checked where it writes it.
    SetBoxRule(Copys, [this] { return Copys_Validate(); }, ProgramText::Kept);
}

bool PrintManagement::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Enter steps focus down the panel: copies to paper, width to height, height to tray; the
        // two size moves wait while PanelFilling is true.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == Copys)
                ComboPaper->setFocus();
            else if (watched == PaperSizeWidth && !PanelFilling)
                PaperSizeHeight->setFocus();
            else if (watched == PaperSizeHeight && !PanelFilling)
                ComboSource->setFocus();
        }
    } else if (e->type() == QEvent::FocusOut && (watched == PaperSizeWidth || watched == PaperSizeHeight)) {
        // Leaving either size box hands that box to PaperSize_LostFocus.
        PaperSize_LostFocus(static_cast<QLineEdit*>(watched));
    }
    // Nothing is consumed here: the base filter answers false, so the boxes still get every key
    // and focus event.
    return QWidget::eventFilter(watched, e);
}

void PrintManagement::mousePressEvent(QMouseEvent* e) {
    // Any click on the window itself drops its stay-on-top state.
    SetFormTopMost(this, false);
    QWidget::mousePressEvent(e);
}

void PrintManagement::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    placeLowerGrids();
}

void PrintManagement::placeLowerGrids() {
    // All three lower grids share one place, 5880 twips down plus the panel's growth and 10 pixels
    // narrower than the window, keeping their own heights; a grid pointer still null is skipped.
    for (FlexGrid* g : {GridFile, GridJob, GridSum})
        if (g)
            g->setGeometry(0, TwipsToPixels(5880) + m_extraHeight, width() - 10, g->height());
}

void PrintManagement::AddDroppedFiles(const QStringList& files, const QString& settings) {
    // A null settings string gives no fields; an empty but non-null one splits into one empty
    // field, which blanks the printer column.
    const QStringList fields = settings.isNull() ? QStringList() : settings.split(u'\t');
    for (const QString& path : files) {
        const auto pages = startPages(path);
        // Types startPages does not take are dropped without a row.
        if (!pages)
            continue;
        const int row = GridFile->Rows();
        GridFile->SetRows(row + 1);
        GridFile->SetCellText(row, ColPath, path);
        // Fields fill consecutive columns from ColPrinter; any past ColBin are ignored.
        for (int i = 0; i < fields.size() && ColPrinter + i <= ColBin; ++i)
            GridFile->SetCellText(row, ColPrinter + int(i), fields[i]);
        GridFile->SetCellText(row, ColPages, QString::number(*pages));
    }
}

void PrintManagement::StatusRefresh() {
    // Nothing to refresh once the printer list is released or was never kept.
    if (!m_printers)
        return;
    // The list is refreshed once per tick, before any row reads from it.
    m_printers->Refresh();
    for (int r = 1; r < GridPrinter->Rows(); ++r) {
        const QString name = GridPrinter->CellText(r, 1);
        if (name.isEmpty())
            continue;
        // A printer that has gone stays listed; its status reads as the server answers.
        PrinterInfoPtr printer;
        try {
            printer = m_printers->Item(name);
        } catch (const std::exception&) {
            // Item throws for a name the refreshed list no longer has; a new record given only the
            // name then supplies the status text.
            printer = std::make_shared<clsPrinterInfo>();
            printer->SetDeviceName(name);
        }
        GridPrinter->SetCellText(r, 3, printer->StatusText());
    }
}

PrinterInfoPtr PrintManagement::printerNamed(const QString& name) const {
    // nullptr when no list is kept, the name is empty or Item throws for it, so callers must check
    // the answer.
    if (!m_printers || name.isEmpty())
        return nullptr;
    try {
        return m_printers->Item(name);
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace qv
