#include "text/TextWork.h"

#include "automation/draw/Application.h"
#include "automation/draw/Color.h"
#include "automation/draw/Document.h"
#include "automation/draw/Layer.h"
#include "automation/draw/Shape.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Text.h"
#include "colour/C_ColorReplacer.h"
#include "common/B_CDRFucntions.h"
#include "common/B_ColorFunctions.h"
#include "common/B_Math.h"
#include "common/DoubleText.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "host/OpenForms.h"
#include "platform/Door.h"
#include "platform/Ui.h"
#include "text/B_RegExp.h"
#include "text/C_StringWork_CDR.h"
#include "text/C_StringWork_Grid.h"
#include "text/C_StringWork_Photoshop.h"
#include "text/C_StringWork_Shapes.h"
#include "text/TextShapeWork.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QTableWidgetSelectionRange>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

constexpr int TwipsPerPixel = 15;

// The sources a basic operation runs on, in the order CDR, box, grid, sheet, PS, Word;
// and the button captions.
struct BasicButton {
    const char16_t* name;
    const char16_t* caption;
    const char16_t* sources;
};
constexpr BasicButton kBasicButtons[] = {
    {u"自定义替换", u"替换", u"111111"},
    {u"数字自变", u"数字自变", u"111111"},
    {u"数字空隔", u"数字前后空隔", u"111111"},
    {u"阿数->中数", u"阿->中", u"111111"},
    {u"中数->阿数", u"中->阿", u"111111"},
    {u"繁体转简体", u"繁转简", u"111111"},
    {u"简体转繁体", u"简转繁", u"111111"},
    {u"累加", u"汇总累加", u"111101"},
    {u"计算", u"单行计算", u"111101"},
    {u"删除头尾及重复空格", u"删头尾及连续空格", u"111110"},
    {u"标点符号->空格", u"标点->空格", u"111110"},
    {u"删除空行", u"删空白行", u"110110"},
    {u"折叠", u"折叠", u"001100"},
};

struct Snippet {
    const char16_t* caption;
    const char16_t* text;
};
constexpr Snippet kSnippets[] = {
    {u"数字", u"\\d"}, {u"非数", u"\\D"}, {u"a-z", u"[a-z]"}, {u"A-Z", u"[A-Z]"}, {u"任意", u"\\."},
    {u"空符", u"\\s"}, {u"非空", u"\\S"}, {u"回车", u"\\r"}, {u"换行", u"\\n"}, {u"句首", u"^"},
    {u"单段", u"\\s*\\S+\\s+"}, {u"0-∞", u"*"}, {u"1-∞", u"+"}, {u"n-m", u"{n,m}"}, {u"句末", u"$"},
};

constexpr const char16_t* kMethodNames[] = {u"提取", u"替换", u"前插", u"后插", u"字体设置", u"编号"};
constexpr const char16_t* kMethodCaptions[] = {u"提取文本", u"替换", u"前插", u"后插", u"字体设置", u"顺序编号"};

// A whole number ≥ 1 of a box, else the box falls back to its default text.
int WholeNumberOf(QLineEdit* box, int fallback) {
    bool ok = false;
    const int n = box->text().trimmed().toInt(&ok);
    if (ok && n >= 1)
        return n;
    box->setText(QString::number(fallback));
    return fallback;
}

// The label text of a drawing colour: no colour reads as CMYK 0,0,0,0.
QString ColorSpecTextOf(draw::Color c) {
    if (c.Type() == 0)
        c.CMYKAssign(0, 0, 0, 0);
    if (c.Type() == 5)
        return u"RGB:%1,%2,%3"_s.arg(c.RGBRed()).arg(c.RGBGreen()).arg(c.RGBBlue());
    if (c.Type() == 9)
        return u"Gray:%1"_s.arg(c.Gray());
    if (!c.IsCMYK())
        c.ConvertToCMYK();
    return u"CMYK:%1,%2,%3,%4"_s.arg(c.CMYKCyan()).arg(c.CMYKMagenta()).arg(c.CMYKYellow()).arg(c.CMYKBlack());
}

QColor WindowColorToQColor(qint32 rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

} // namespace

TextWork::TextWork(QWidget* parent) : QWidget(parent) {
    setObjectName(QString::fromUtf16(FormName));
    setWindowTitle(u"文本处理"_s);
    Engines.OnString = [](const QString& n, QString& t, StringWorkParams& p) { DoTextOpOnString(n, t, p); };
    Engines.InGrid = [](FlexGrid& g, const QString& n, StringWorkParams& p) { DoTableOpInGrid(g, n, p); };
    Engines.InCDR = [](const QString& n, StringWorkParams& p) { return DoTextOpInCDR(n, p); };
    Engines.InPhotoshop = [](const QString& n, StringWorkParams& p) { DoTextOpInPhotoshop(n, p); };
    // The office sources come with their own engines.
    Engines.InExcel = [](const QString&, StringWorkParams&, bool) {};
    Engines.InWord = [](const QString&, StringWorkParams&, bool) {};
    CreateControls();

    // Load.
    OptionH->setChecked(true);
    OptionTextSource[SrcCDR]->setChecked(true);
    OptionBasic->setChecked(true);
    TextAddRow->setText(u"10"_s);
    TextAddCol->setText(u"10"_s);
    TextColNum->setText(u"3"_s);
    OptionRegExpAll->setChecked(true);
    GridSubMatch->hide();
    HistoryIndex = -1;
    FrameRegExp->hide();
    FrameTable->hide();
    FrameTextInput->hide();
    FrameBasic->show();
    LabelDoaction->hide();
    LayoutSubMatchGrid();
    CMDVisibleControl(u"CDRText"_s);
    InputTXT->clear();
    TextPunctuation->setText(u"，,.。、？?！!:;：；"_s);
    ComboNumType->addItems({u"1"_s, u"01"_s, u"一二"_s, u"AB"_s, u"ab"_s});
    ComboNumType->setCurrentIndex(0);
    SetFormTopMost(this, true);
    UpdateOpenFormList(QString::fromUtf16(FormName), FormHandle(this), u"1"_s);
}

TextWork::~TextWork() {
    m_panel = nullptr;
    UpdateOpenFormList(QString::fromUtf16(FormName), FormHandle(this), u"-1"_s);
}

// ---------------------------------------------------------------- controls

void TextWork::CreateControls() {
    auto* left = new QWidget(this);
    left->setObjectName(u"LeftColumn"_s);
    left->setGeometry(0, 0, 254, 640);
    auto* col = new QVBoxLayout(left);
    col->setContentsMargins(4, 4, 4, 4);

    FrameObjectSelect = new QGroupBox(u"操作对象"_s, left);
    FrameObjectSelect->setObjectName(u"FrameObjectSelect"_s);
    auto* sources = new QGridLayout(FrameObjectSelect);
    const QString captions[] = {u"文本框"_s, u"表格"_s, u"CorelDraw"_s, u"Excel"_s,
                                QString(),   u"Word"_s, u"WPS表格"_s,   u"WPS文档"_s};
    for (int i = 0; i < 8; ++i) {
        OptionTextSource[i] = new QRadioButton(captions[i], FrameObjectSelect);
        OptionTextSource[i]->setObjectName(u"OptionTextSource_%1"_s.arg(i));
        if (i == SrcPs) {
            OptionTextSource[i]->setIcon(QIcon::fromTheme(u"gimp"_s));
            OptionTextSource[i]->setToolTip(u"Photoshop"_s);
        }
        sources->addWidget(OptionTextSource[i], i / 4, i % 4);
        connect(OptionTextSource[i], &QRadioButton::clicked, this, [this, i] { OptionTextSource_Click(i); });
    }
    CommandCDRTextShape = new QToolButton(FrameObjectSelect);
    CommandCDRTextShape->setText(u"+"_s);
    sources->addWidget(CommandCDRTextShape, 0, 4);
    connect(CommandCDRTextShape, &QToolButton::clicked, this, [this] { CommandCDRTextShape_Click(); });
    col->addWidget(FrameObjectSelect);

    FrameOperation = new QGroupBox(left);
    FrameOperation->setObjectName(u"FrameOperation"_s);
    auto* op = new QVBoxLayout(FrameOperation);
    auto* modes = new QHBoxLayout;
    OptionBasic = new QRadioButton(u"基本操作"_s, FrameOperation);
    OptionRegExp = new QRadioButton(u"正则操作"_s, FrameOperation);
    modes->addWidget(OptionBasic);
    modes->addWidget(OptionRegExp);
    op->addLayout(modes);
    connect(OptionBasic, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        FrameBasic->show();
        FrameRegExp->hide();
        LabelDoaction->hide();
    });
    connect(OptionRegExp, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        FrameBasic->hide();
        FrameRegExp->show();
        LabelDoaction->show();
    });
    op->addWidget(CreateBasicFrame());
    op->addWidget(CreateRegExpFrame());
    col->addWidget(FrameOperation, 1);
    // The design's 254 × 640 was drawn for another system font: the column grows to what
    // its captions need, and the right-hand frames move over with it.
    const QSize need = LeftColumnNeed(left);
    left->resize(need);
    m_rightX = need.width() + 2;
    m_height = std::max(660, need.height() + 20);
    CreateRightFrames();
    for (QGroupBox* f : {FrameObjectSelect, FrameOperation, FrameBasic, FrameRegExp, FrameTable})
        f->installEventFilter(this);
    resize(wideWidth(), m_height);
}

QSize TextWork::LeftColumnNeed(QWidget* left) {
    // The column keeps one size whatever it shows: it is measured with each operation
    // frame, and each action frame of the regular-expression frame, shown in turn.
    QWidget* const parts[] = {FrameBasic, FrameRegExp, LabelDoaction, Frame1, GridSubMatch,
                              FrameRegActionPara[0], FrameRegActionPara[1], FrameRegActionPara[4],
                              FrameRegActionPara[5]};
    std::vector<bool> hidden;
    for (QWidget* w : parts)
        hidden.push_back(w->isHidden());
    QSize need(254, 640);
    const auto measure = [&](std::initializer_list<QWidget*> shown) {
        for (QWidget* w : parts)
            w->setHidden(std::find(shown.begin(), shown.end(), w) == shown.end());
        left->layout()->invalidate();
        need = need.expandedTo(left->minimumSizeHint());
    };
    measure({FrameBasic});
    for (QWidget* action : std::initializer_list<QWidget*>{FrameRegActionPara[0], FrameRegActionPara[1],
                                                           FrameRegActionPara[4], FrameRegActionPara[5]})
        for (QWidget* list : std::initializer_list<QWidget*>{Frame1, GridSubMatch})
            measure({FrameRegExp, LabelDoaction, list, action});
    for (size_t i = 0; i < std::size(parts); ++i)
        parts[i]->setHidden(hidden[i]);
    left->layout()->invalidate();
    return need;
}

int TextWork::narrowWidth() const { return m_rightX + 13; }
int TextWork::wideWidth() const { return std::max(11100 / TwipsPerPixel, m_rightX + 473 + 11); }

QWidget* TextWork::CreateBasicFrame() {
    FrameBasic = new QGroupBox(u"基本操作(文本预处理)"_s);
    FrameBasic->setObjectName(u"FrameBasic"_s);
    auto* g = new QGridLayout(FrameBasic);
    auto button = [this](int i) {
        auto* b = new QPushButton(QString::fromUtf16(kBasicButtons[i].caption), FrameBasic);
        const QString name = QString::fromUtf16(kBasicButtons[i].name);
        b->setObjectName(u"Basic_"_s + name);
        connect(b, &QPushButton::clicked, this, [this, name] { RunBasicOperation(name); });
        return b;
    };
    REPA = new QLineEdit(FrameBasic);
    REPB = new QLineEdit(FrameBasic);
    auto* delA = new QToolButton(FrameBasic);
    auto* delB = new QToolButton(FrameBasic);
    delA->setText(u"×"_s);
    delB->setText(u"×"_s);
    connect(delA, &QToolButton::clicked, REPA, &QLineEdit::clear);
    connect(delB, &QToolButton::clicked, REPB, &QLineEdit::clear);
    auto* swap = new QToolButton(FrameBasic);
    swap->setText(u"←→"_s);
    connect(swap, &QToolButton::clicked, this, [this] { CommandSwitch_Click(); });
    int row = 0;
    g->addWidget(REPA, row, 0);
    g->addWidget(delA, row, 1);
    g->addWidget(swap, row, 2);
    g->addWidget(REPB, row, 3);
    g->addWidget(delB, row, 4);
    g->addWidget(button(0), row, 5);
    ++row;
    Expression = new QLineEdit(u"x+1"_s, FrameBasic);
    g->addWidget(Expression, row, 0, 1, 4);
    g->addWidget(button(1), row++, 5);
    CheckNumGap[0] = new QCheckBox(u"前"_s, FrameBasic);
    CheckNumGap[1] = new QCheckBox(u"后"_s, FrameBasic);
    g->addWidget(CheckNumGap[0], row, 0);
    g->addWidget(CheckNumGap[1], row, 1, 1, 3);
    g->addWidget(button(2), row++, 5);
    CheckSimpleChn = new QCheckBox(u"简体"_s, FrameBasic);
    CheckRMB = new QCheckBox(u"金额"_s, FrameBasic);
    g->addWidget(CheckSimpleChn, row, 0);
    g->addWidget(CheckRMB, row, 1, 1, 2);
    g->addWidget(button(3), row, 3, 1, 2);
    g->addWidget(button(4), row++, 5);
    g->addWidget(button(5), row, 0, 1, 3);
    g->addWidget(button(6), row++, 3, 1, 3);
    g->addWidget(button(7), row, 0, 1, 3);
    g->addWidget(button(8), row++, 3, 1, 3);
    g->addWidget(button(9), row++, 0, 1, 6);
    TextPunctuation = new QLineEdit(FrameBasic);
    g->addWidget(TextPunctuation, row, 0, 1, 4);
    g->addWidget(button(10), row++, 4, 1, 2);
    g->addWidget(button(11), row, 0, 1, 3);
    TextColNum = new QLineEdit(FrameBasic);
    g->addWidget(TextColNum, row, 3, 1, 2);
    g->addWidget(button(12), row++, 5);
    return FrameBasic;
}

QWidget* TextWork::CreateRegExpFrame() {
    FrameRegExp = new QGroupBox(u"正则表达式(子项中用英文括号引用)"_s);
    FrameRegExp->setObjectName(u"FrameRegExp"_s);
    auto* v = new QVBoxLayout(FrameRegExp);
    auto* line = new QHBoxLayout;
    TextRegExp = new QLineEdit(FrameRegExp);
    auto* paren = new QToolButton(FrameRegExp);
    paren->setText(u"()"_s);
    line->addWidget(TextRegExp, 1);
    line->addWidget(paren);
    v->addLayout(line);
    connect(paren, &QToolButton::clicked, this, [this] { CommandSetSubMatch_Click(); });
    connect(TextRegExp, &QLineEdit::textChanged, this, [this](const QString& pattern) {
        if (pattern.isEmpty()) {
            GridSubMatch->SetRows(1);
            return;
        }
        std::vector<B_RegExp::RegExpToken> tokens;
        const QString verdict = B_RegExp::AnalyseRegExp(pattern, tokens);
        if (verdict.isEmpty()) {
            RegInfo->setText(u"注意错误提示：--------------"_s);
            RefillSubMatchGrid();
        } else {
            RegInfo->setText(verdict);
        }
    });
    connect(TextRegExp, &QLineEdit::returnPressed, this, [this] { RefillSubMatchGrid(); });
    RegInfo = new QLabel(u"注意错误提示：--------------"_s, FrameRegExp);
    RegInfo->setStyleSheet(u"color: red"_s);
    RegInfo->setWordWrap(true);
    v->addWidget(RegInfo);

    auto* choice = new QHBoxLayout;
    OptionRegExpAll = new QRadioButton(u"匹配整体"_s, FrameRegExp);
    OptionRegExpSubMatch = new QRadioButton(u"匹配()中子项"_s, FrameRegExp);
    CommandShowSubMatch = new QToolButton(FrameRegExp);
    CommandShowSubMatch->setText(u"√"_s);
    choice->addWidget(OptionRegExpAll);
    choice->addWidget(OptionRegExpSubMatch);
    choice->addWidget(CommandShowSubMatch);
    v->addLayout(choice);
    connect(OptionRegExpAll, &QRadioButton::clicked, this, [this] {
        GridSubMatch->hide();
        Frame1->show();
    });
    connect(OptionRegExpSubMatch, &QRadioButton::clicked, this, [this] { OptionRegExpSubMatch_Click(); });
    connect(CommandShowSubMatch, &QToolButton::clicked, this, [this] { CommandShowSubMatch_Click(); });

    Frame1 = new QFrame(FrameRegExp);
    auto* snippets = new QGridLayout(Frame1);
    snippets->setSpacing(1);
    for (int i = 0; i < 15; ++i) {
        auto* b = new QToolButton(Frame1);
        b->setText(QString::fromUtf16(kSnippets[i].caption));
        b->setObjectName(u"CommandInputRegexp_%1"_s.arg(i));
        snippets->addWidget(b, i / 5, i % 5);
        connect(b, &QToolButton::clicked, this, [this, i] { CommandInputRegexp_Click(i); });
    }
    v->addWidget(Frame1);
    GridSubMatch = new FlexGrid(FrameRegExp);
    GridSubMatch->setObjectName(u"GridSubMatch"_s);
    GridSubMatch->setMinimumHeight(90);
    v->addWidget(GridSubMatch);
    connect(GridSubMatch, &FlexGrid::CellChange, this, [this](int r, int c) { GridSubMatch_CellChange(r, c); });

    auto* methods = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        OptionMethod[i] = new QRadioButton(QString::fromUtf16(kMethodCaptions[i]), FrameRegExp);
        methods->addWidget(OptionMethod[i], i / 3, i % 3);
        connect(OptionMethod[i], &QRadioButton::clicked, this, [this, i] {
            const int shown = i == 0 ? 0 : i <= 3 ? 1 : i;
            for (int f : {0, 1, 4, 5})
                FrameRegActionPara[f]->setVisible(f == shown);
        });
    }
    v->addLayout(methods);
    for (int f : {0, 1, 4, 5}) {
        FrameRegActionPara[f] = new QFrame(FrameRegExp);
        FrameRegActionPara[f]->hide();
        v->addWidget(FrameRegActionPara[f]);
    }
    auto* hint = new QVBoxLayout(FrameRegActionPara[0]);
    hint->addWidget(new QLabel(u"文本框、表格：结果放入文本框；CorelDraw：结果放入文本框"_s, FrameRegActionPara[0]));
    auto* insert = new QVBoxLayout(FrameRegActionPara[1]);
    TextInsertOrReplace = new QPlainTextEdit(FrameRegActionPara[1]);
    TextInsertOrReplace->setMaximumHeight(60);
    insert->addWidget(TextInsertOrReplace);

    auto* font = new QGridLayout(FrameRegActionPara[4]);
    TextFont = new QLineEdit(QString::fromUtf16(UnsetFont), FrameRegActionPara[4]);
    TextFont->setReadOnly(true);
    TextFont->installEventFilter(this);
    auto* unsetFont = new QToolButton(FrameRegActionPara[4]);
    unsetFont->setText(u"×"_s);
    connect(unsetFont, &QToolButton::clicked, this, [this] { TextFont->setText(QString::fromUtf16(UnsetFont)); });
    CheckFontSize = new QCheckBox(u"字号"_s, FrameRegActionPara[4]);
    TextFontSize = new QLineEdit(u"10"_s, FrameRegActionPara[4]);
    LabelPt = new QLabel(u"pt"_s, FrameRegActionPara[4]);
    TextFontSize->hide();
    LabelPt->hide();
    connect(CheckFontSize, &QCheckBox::clicked, this, [this] { CheckFontSize_Click(); });
    connect(TextFontSize, &QLineEdit::textChanged, this, [this](const QString& t) {
        bool ok = false;
        t.toDouble(&ok);
        if (!ok)
            TextFontSize->setText(u"10"_s);
    });
    CheckFontBold = new QCheckBox(u"加粗"_s, FrameRegActionPara[4]);
    CheckFontItalic = new QCheckBox(u"斜体"_s, FrameRegActionPara[4]);
    CheckFontUnderline = new QCheckBox(u"下划线"_s, FrameRegActionPara[4]);
    CommandPickColor = new QLabel(QString::fromUtf16(UnsetColor), FrameRegActionPara[4]);
    CommandPickColor->setAutoFillBackground(true);
    CommandPickColor->installEventFilter(this);
    auto* unsetColor = new QToolButton(FrameRegActionPara[4]);
    unsetColor->setText(u"×"_s);
    connect(unsetColor, &QToolButton::clicked, this, [this] { CommandUnSetCor_Click(); });
    font->addWidget(TextFont, 0, 0, 1, 3);
    font->addWidget(unsetFont, 0, 3);
    font->addWidget(CheckFontSize, 1, 0);
    font->addWidget(TextFontSize, 1, 1);
    font->addWidget(LabelPt, 1, 2);
    font->addWidget(CheckFontBold, 2, 0);
    font->addWidget(CheckFontItalic, 2, 1);
    font->addWidget(CheckFontUnderline, 2, 2);
    font->addWidget(CommandPickColor, 3, 0, 1, 3);
    font->addWidget(unsetColor, 3, 3);

    auto* numbering = new QGridLayout(FrameRegActionPara[5]);
    StartNum = new QLineEdit(u"1"_s, FrameRegActionPara[5]);
    connect(StartNum, &QLineEdit::textChanged, this, [this](const QString& t) {
        const QString kept = FilterNumberText(t, false, true);
        if (kept != t)
            StartNum->setText(kept);
    });
    ComboNumType = new QComboBox(FrameRegActionPara[5]);
    TextQianZ = new QLineEdit(FrameRegActionPara[5]);
    TextHouZ = new QLineEdit(FrameRegActionPara[5]);
    numbering->addWidget(StartNum, 0, 0);
    numbering->addWidget(ComboNumType, 0, 1);
    numbering->addWidget(TextQianZ, 1, 0);
    numbering->addWidget(TextHouZ, 1, 1);

    LabelDoaction = new QLabel(u"对正则表达式整体所匹配的每一个结果进行处理"_s, FrameRegExp);
    LabelDoaction->setStyleSheet(u"color: red"_s);
    LabelDoaction->setWordWrap(true);
    v->addWidget(LabelDoaction);
    auto* actions = new QHBoxLayout;
    EditRegExp = new QPushButton(u"编辑"_s, FrameRegExp);
    connect(EditRegExp, &QPushButton::clicked, this, [this] { EditRegExp_Click(); });
    CommandDoRegExp = new QToolButton(FrameRegExp);
    CommandDoRegExp->setObjectName(u"CommandDoRegExp"_s);
    CommandDoRegExp->setIcon(QIcon::fromTheme(u"media-playback-start"_s));
    CommandDoRegExp->setText(u"执行"_s);
    actions->addWidget(EditRegExp);
    actions->addWidget(CommandDoRegExp);
    v->addLayout(actions);
    return FrameRegExp;
}

QWidget* TextWork::CreateRightFrames() {
    FrameTextInput = new QGroupBox(this);
    FrameTextInput->setObjectName(u"FrameTextInput"_s);
    FrameTextInput->setGeometry(m_rightX, 4, 473, 520);
    InputTXT = new QPlainTextEdit(FrameTextInput);
    InputTXT->setGeometry(4, 16, 465, 380);
    ListHistory = new QListWidget(FrameTextInput);
    ListHistory->setGeometry(4, 396, 465, 120);
    connect(ListHistory, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { ListHistory_DblClick(ListHistory->row(item)); });

    FrameTable = new QGroupBox(this);
    FrameTable->setObjectName(u"FrameTable"_s);
    FrameTable->setGeometry(m_rightX, 4, 473, 520);
    GridRst = new FlexGrid(FrameTable);
    GridRst->setObjectName(u"GridRst"_s);
    GridRst->setSelectionMode(QAbstractItemView::ContiguousSelection);
    GridRst->SetRows(30);
    GridRst->SetCols(5);
    GridRst->setGeometry(4, 46, 465, 470);
    auto* addRow = new QPushButton(u"添加行"_s, FrameTable);
    TextAddRow = new QLineEdit(FrameTable);
    auto* addCol = new QPushButton(u"添加列"_s, FrameTable);
    TextAddCol = new QLineEdit(FrameTable);
    auto* loadResult = new QPushButton(u"加载结果"_s, FrameTable);
    addRow->setGeometry(4, 16, 60, 24);
    TextAddRow->setGeometry(66, 16, 40, 24);
    addCol->setGeometry(112, 16, 60, 24);
    TextAddCol->setGeometry(174, 16, 40, 24);
    loadResult->setGeometry(222, 16, 70, 24);
    connect(addRow, &QPushButton::clicked, this, [this] { CommandAddRow_Click(); });
    connect(addCol, &QPushButton::clicked, this, [this] { CommandAddCol_Click(); });
    TableEdit = new QMenu(u"表格操作"_s, this);
    for (const QString& item : {u"转置"_s, u"复制"_s, u"剪切"_s, u"粘贴"_s, u"清空"_s, u"按行合并"_s, u"按列合并"_s,
                                u"删除选中行"_s, u"删除选中列"_s})
        connect(TableEdit->addAction(item), &QAction::triggered, this, [this, item] { TableEdit_Click(item); });
    GridRst->viewport()->installEventFilter(this);

    FrameLoadCDRText = new QGroupBox(u"从CDR加载"_s, this);
    FrameLoadCDRText->setObjectName(u"FrameLoadCDRText"_s);
    FrameLoadCDRText->setGeometry(m_rightX, 530, 473, 60);
    auto* load = new QHBoxLayout(FrameLoadCDRText);
    OptionH = new QRadioButton(u"横向扫描"_s, FrameLoadCDRText);
    OptionV = new QRadioButton(u"纵向扫描"_s, FrameLoadCDRText);
    CommandTextFromCDR = new QPushButton(u"从CDR文本载入"_s, FrameLoadCDRText);
    CommandClearTxtInput = new QPushButton(u"清空"_s, FrameLoadCDRText);
    for (QWidget* w : std::initializer_list<QWidget*>{OptionH, OptionV, CommandTextFromCDR, CommandClearTxtInput})
        load->addWidget(w);
    connect(CommandTextFromCDR, &QPushButton::clicked, this, [this] { CommandTextFromCDR_Click(); });
    connect(CommandClearTxtInput, &QPushButton::clicked, this, [this] { CommandClearTxtInput_Click(); });
    // As high as its title and buttons need, the button below it following.
    const int loadH = std::max(60, FrameLoadCDRText->minimumSizeHint().height());
    FrameLoadCDRText->resize(FrameLoadCDRText->width(), loadH);

    CommandCDRText = new QPushButton(u"生成cdr文本"_s, this);
    const int buttonH = std::max(26, CommandCDRText->sizeHint().height());
    CommandCDRText->setGeometry(m_rightX, 530 + loadH + 6, std::max(120, CommandCDRText->sizeHint().width()), buttonH);
    m_height = std::max(m_height, CommandCDRText->geometry().bottom() + 12);
    connect(CommandCDRText, &QPushButton::clicked, this, [this] { CommandCDRText_Click(); });
    return FrameTable;
}

void TextWork::LayoutSubMatchGrid() {
    FlexGrid* g = GridSubMatch;
    g->SetRows(1);
    g->SetCols(4);
    g->SetCellText(0, 1, u"分组编号"_s);
    g->SetCellText(0, 2, u"表达式范围"_s);
    g->SetCellText(0, 3, u"选择"_s);
    g->SetColumnKind(3, FlexGrid::CellKind::CheckBox);
    g->SetColumnLocked(1, true);
    g->SetColumnLocked(2, true);
    g->SetColWidth(0, 0);
    const int share = std::max(g->width() - 20, 50) / 5;
    g->SetColWidth(1, share);
    g->SetColWidth(2, share * 3);
    g->SetColWidth(3, share);
}

// ---------------------------------------------------------------- public members

void TextWork::CMDVisibleControl(const QString& Operation) {
    bool text = false, table = false, load = false, wide = true;
    if (Operation == u"TextInput") {
        text = load = true;
    } else if (Operation == u"Table") {
        table = load = true;
    } else if (Operation == u"Ps") {
    } else if (Operation == u"CDRText" || Operation == u"Excel" || Operation == u"Word") {
        wide = false;
        SetColorLabel(QString::fromUtf16(UnsetColor), palette().color(QPalette::Button));
        TextFont->setText(QString::fromUtf16(UnsetFont));
    } else {
        return;
    }
    FrameTextInput->setVisible(text);
    FrameTable->setVisible(table);
    FrameLoadCDRText->setVisible(load);
    // The narrow window shows the left column only: the button beside the frames would
    // show a sliver of itself at the edge.
    CommandCDRText->setVisible(wide);
    resize(wide ? wideWidth() : narrowWidth(), height());
}

QString TextWork::GetMethod() const {
    for (int i = 0; i < 6; ++i)
        if (OptionMethod[i]->isChecked())
            return QString::fromUtf16(kMethodNames[i]);
    return {};
}

void TextWork::HistoryBackup(const QString& TStr) {
    ++HistoryIndex;
    History.resize(HistoryIndex + 1);
    History[HistoryIndex] = TStr;
    ListHistory->addItem(TStr.left(100));
}

void TextWork::OptionRegExpSubMatch_Click() {
    OptionRegExpSubMatch->setChecked(true);
    GridSubMatch->show();
    Frame1->hide();
}

QString TextWork::GetFontSpecText() const {
    const QString color = CommandPickColor->text();
    const QStringList fields = {
        TextFont->text(),
        CheckFontSize->isChecked() ? TextFontSize->text() : u"SN"_s,
        CheckFontBold->isChecked() ? u"BY"_s : u"BN"_s,
        CheckFontItalic->isChecked() ? u"IY"_s : u"IN"_s,
        CheckFontUnderline->isChecked() ? u"UY"_s : u"UN"_s,
        color.isEmpty() || color == QString::fromUtf16(UnsetColor) ? u"0"_s : color,
    };
    return fields.join(QChar(0));
}

void TextWork::SetRegExpPattern(const QString& Pattern) { TextRegExp->setText(Pattern); }

void TextWork::SetPickedFont(const QString& FontName) {
    TextFont->setText(FontName);
    QFont f = TextFont->font();
    f.setFamily(FontName);
    TextFont->setFont(f);
}

void TextWork::SetPickedFontSize(bool SetSize, const QString& SizeText) {
    CheckFontSize->setChecked(SetSize);
    TextFontSize->setVisible(SetSize);
    LabelPt->setVisible(SetSize);
    TextFontSize->setText(SizeText);
}

void TextWork::SetPickedFontStyles(bool Bold, bool Italic, bool Underline) {
    CheckFontBold->setChecked(Bold);
    CheckFontItalic->setChecked(Italic);
    CheckFontUnderline->setChecked(Underline);
}

// ---------------------------------------------------------------- handlers

int TextWork::ChosenSource() const {
    for (int i = 0; i < 8; ++i)
        if (OptionTextSource[i]->isChecked())
            return i;
    return -1;
}

void TextWork::OptionTextSource_Click(int Index) {
    if (!OptionTextSource[Index]->isChecked())
        return;
    static const char16_t* const ops[] = {u"TextInput", u"Table", u"CDRText", u"Excel", u"Ps", u"Word"};
    if (Index >= 0 && Index < 6)
        CMDVisibleControl(QString::fromUtf16(ops[Index]));
    // The WPS sheet and writer lay out as their office counterparts.
    else if (Index == SrcWpsSheet)
        CMDVisibleControl(u"Excel"_s);
    else if (Index == SrcWpsWriter)
        CMDVisibleControl(u"Word"_s);
}

void TextWork::RunBasicOperation(const QString& OperationName) {
    const BasicButton* button = nullptr;
    for (const BasicButton& b : kBasicButtons)
        if (OperationName == QString::fromUtf16(b.name))
            button = &b;
    if (!button)
        return;
    const int source = ChosenSource();
    // Column of the button table: CDR, box, grid, sheet, PS, Word.
    int column = -1;
    switch (source) {
    case SrcCDR: column = 0; break;
    case SrcTextBox: column = 1; break;
    case SrcTable: column = 2; break;
    case SrcExcel: case SrcWpsSheet: column = 3; break;
    case SrcPs: column = 4; break;
    case SrcWord: case SrcWpsWriter: column = 5; break;
    default: return;
    }
    if (button->sources[column] != u'1')
        return;

    const QString& op = OperationName;
    if (op == u"自定义替换") {
        Params.FindText = REPA->text();
        Params.ReplaceText = REPB->text();
        if (source == SrcCDR) {
            Params.FindText.replace(u"\r\n"_s, u"\r"_s).replace(QChar(11), u'\r');
            Params.ReplaceText.replace(u"\r\n"_s, u"\r"_s);
        }
    } else if (op == u"数字自变") {
        Params.Expression = Expression->text();
    } else if (op == u"数字空隔") {
        Params.GapFlags = QString(CheckNumGap[0]->isChecked() ? u'1' : u'0') + (CheckNumGap[1]->isChecked() ? u'1' : u'0');
        if (Params.GapFlags == u"00")
            return;
    } else if (op == u"阿数->中数") {
        Params.SimpleDigits = CheckSimpleChn->isChecked();
        Params.MoneyMode = CheckRMB->isChecked();
    } else if (op == u"中数->阿数") {
        Params.MoneyMode = CheckRMB->isChecked();
    } else if (op == u"标点符号->空格") {
        Params.PunctChars = TextPunctuation->text();
    } else if (op == u"折叠") {
        Params.Count = WholeNumberOf(TextColNum, 3);
    }

    const bool wps = source == SrcWpsSheet || source == SrcWpsWriter;
    // "累加" shows a total only when the engine summed: one with nothing to sum (too few
    // rows, no sheet) would show the value an earlier operation left.
    const bool sum = op == u"累加";
    const double before = Params.Sum;
    if (sum)
        Params.Sum = std::numeric_limits<double>::quiet_NaN();
    const auto restore = qScopeGuard([&] {
        if (std::isnan(Params.Sum))
            Params.Sum = before;
    });
    const auto summed = [&] { return !std::isnan(Params.Sum); };
    switch (column) {
    case 0:
        if (!Engines.InCDR(op, Params))
            platform::ui().MsgBox(u"操作中途出错，已停止；已做的修改可以撤消。"_s);
        break;
    case 1: {
        // The text before the operation goes to the history, so it can be restored.
        QString text = InputTXT->toPlainText().replace(u'\n', u"\r\n"_s);
        HistoryBackup(text);
        Engines.OnString(op, text, Params);
        InputTXT->setPlainText(text.replace(u"\r\n"_s, u"\n"_s));
        break;
    }
    case 2:
        Engines.InGrid(*GridRst, op, Params);
        if (sum && summed())
            FrameTable->setTitle(u"选区合计："_s + DoubleToText(Params.Sum));
        break;
    case 3:
        Engines.InExcel(op, Params, wps);
        if (sum && summed())
            platform::ui().MsgBox(u"选区合计："_s + DoubleToText(Params.Sum));
        break;
    case 4: Engines.InPhotoshop(op, Params); break;
    case 5: Engines.InWord(op, Params, wps); break;
    }
}

void TextWork::CommandSwitch_Click() {
    const QString a = REPA->text();
    REPA->setText(REPB->text());
    REPB->setText(a);
}

void TextWork::CommandClearTxtInput_Click() {
    const int source = ChosenSource();
    if (source == SrcTextBox) {
        InputTXT->clear();
        ListHistory->clear();
        History.clear();
        HistoryIndex = -1;
    } else if (source == SrcTable) {
        GridRst->SetRows(1);
        GridRst->SetCols(1);
    }
}

void TextWork::ListHistory_DblClick(int Row) {
    if (Row >= 0 && Row < History.size())
        InputTXT->setPlainText(QString(History[Row]).replace(u"\r\n"_s, u"\n"_s));
}

void TextWork::CommandTextFromCDR_Click() {
    if (!CheckAppRun(true))
        return;
    draw::ShapeRange selection;
    if (!platform::IgnoreErrors([&] { selection = CDRActiveDoc.SelectionRange(); }))
        return;
    if (selection.Count() == 0) {
        platform::ui().MsgBox(u"没有选中任何文本"_s);
        return;
    }
    const int source = ChosenSource();
    const qint32 horizontal = OptionH->isChecked() ? 1 : 0;
    if (source == SrcTextBox) {
        CDRCommandGroup group(u"提取文本到文本框"_s);
        QString text;
        platform::IgnoreErrors([&] { text = GetTextFromCDRShapes(selection, horizontal); });
        CommandClearTxtInput_Click();
        InputTXT->setPlainText(QString(text).replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n'));
        HistoryBackup(text);
        platform::IgnoreErrors([&] { group.End(); });
    } else if (source == SrcTable) {
        CDRCommandGroup group(u"提取文本到表格"_s);
        platform::IgnoreErrors([&] {
            QStringList lines;
            qint32 maxCol = -1, maxRow = -1;
            if (!GetTableFromCDRShapes(selection, horizontal, lines, maxCol, maxRow))
                return;
            GridRst->SetAutoRedraw(false);
            if (horizontal) {
                GridRst->SetRows(1);
                GridRst->SetCols(maxCol + 2);
                for (const QString& line : lines)
                    GridRst->AddItem(line);
            } else {
                GridRst->SetRows(1);
                GridRst->SetRows(maxCol + 2);
                GridRst->SetCols(maxRow + 2);
                for (int k = 0; k < lines.size() && k + 1 < GridRst->Rows(); ++k) {
                    const QStringList fields = lines[k].split(u'\t');
                    for (int f = 0; f < fields.size() && f + 1 < GridRst->Cols(); ++f)
                        GridRst->SetCellText(k + 1, f + 1, fields[f]);
                }
            }
            GridRst->SetAutoRedraw(true);
        });
        GridRst->SetAutoRedraw(true);
        platform::IgnoreErrors([&] { group.End(); });
    }
}

void TextWork::CommandCDRText_Click() {
    if (!CheckAppRun(true))
        return;
    CDRCommandGroup group(u"创建文本"_s);
    platform::IgnoreErrors([&] {
        CDRActiveDoc.SetUnit(3); // millimetres
        if (GridRst->Rows() <= 1)
            return;
        const draw::Layer layer = CDRActiveDoc.ActiveLayer();
        draw::ShapeRange made;
        double x = 5;
        for (int c = 1; c < GridRst->Cols(); ++c) {
            QStringList rows;
            for (int r = 1; r < GridRst->Rows(); ++r)
                rows << GridRst->CellText(r, c);
            const QString joined = rows.join(u'\r');
            if (joined.isEmpty())
                continue;
            const draw::Shape text = layer.CreateArtisticText(0, 0, joined, 0, 0, u"黑体"_s, 10);
            text.SetLeftX(x);
            text.SetBottomY(0);
            x += text.SizeWidth();
            made.Add(text);
        }
        if (made.Count() > 1)
            made.Group();
    });
    platform::IgnoreErrors([&] { group.End(); });
}

QWidget* TextWork::CommandCDRTextShape_Click() {
    auto* panel = new TextShapeWork;
    SetFormTopMost(panel, true);
    panel->setParent(this, panel->windowFlags() & ~Qt::Window);
    panel->move(0, FrameOperation->mapTo(this, QPoint(0, 0)).y());
    UpdateOpenFormList(QString::fromUtf16(TextShapeWork::FormName), FormHandle(panel), u"1"_s);
    panel->show();
    panel->raise();
    m_panel = panel;
    return panel;
}

void TextWork::TableEdit_Click(const QString& Item) {
    StringWorkParams empty;
    if (Item == u"转置")
        Engines.InGrid(*GridRst, u"转置"_s, Params);
    else if (Item == u"复制")
        CopyGridSelection(false);
    else if (Item == u"剪切")
        CopyGridSelection(true);
    else if (Item == u"粘贴")
        PasteIntoGrid();
    else if (Item == u"清空")
        ClearGridSelection();
    else if (Item == u"按行合并")
        Engines.InGrid(*GridRst, u"合并行"_s, Params);
    else if (Item == u"按列合并")
        Engines.InGrid(*GridRst, u"合并列"_s, Params);
    else if (Item == u"删除选中行")
        Engines.InGrid(*GridRst, u"删除行"_s, empty);
    else if (Item == u"删除选中列")
        Engines.InGrid(*GridRst, u"删除列"_s, empty);
}

void TextWork::CopyGridSelection(bool Cut) {
    FlexGrid::Block b;
    if (!GridRst->SelectedBlock(b) || b.row1 < 1 || b.col1 < 1)
        return;
    QStringList lines;
    for (int r = b.row1; r <= b.row2; ++r) {
        QStringList fields;
        for (int c = b.col1; c <= b.col2; ++c) {
            fields << GridRst->CellText(r, c);
            if (Cut)
                GridRst->SetCellText(r, c, QString());
        }
        lines << fields.join(u'\t');
    }
    QApplication::clipboard()->setText(lines.join(u"\r\n"_s));
}

void TextWork::PasteIntoGrid() {
    FlexGrid::Block b;
    if (!GridRst->SelectedBlock(b) || b.row1 < 1 || b.col1 < 1)
        return;
    QString text = QApplication::clipboard()->text();
    text.replace(u"\r\n"_s, u"\n"_s);
    if (text.endsWith(u'\n'))
        text.chop(1);
    const QStringList lines = text.split(u'\n');
    GridRst->SetAutoRedraw(false);
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(u'\t');
        const int r = b.row1 + i;
        if (r >= GridRst->Rows())
            GridRst->SetRows(r + 1);
        for (int f = 0; f < fields.size(); ++f) {
            if (b.col1 + f >= GridRst->Cols())
                GridRst->SetCols(b.col1 + f + 1);
            GridRst->SetCellText(r, b.col1 + f, fields[f]);
        }
    }
    GridRst->SetAutoRedraw(true);
}

void TextWork::ClearGridSelection() {
    FlexGrid::Block b;
    if (!GridRst->SelectedBlock(b) || b.row1 < 1 || b.col1 < 1)
        return;
    for (int r = b.row1; r <= b.row2; ++r)
        for (int c = b.col1; c <= b.col2; ++c)
            GridRst->SetCellText(r, c, QString());
}

void TextWork::CommandAddRow_Click() {
    StringWorkParams p;
    p.Count = WholeNumberOf(TextAddRow, 1);
    Engines.InGrid(*GridRst, u"添加行"_s, p);
}

void TextWork::CommandAddCol_Click() {
    StringWorkParams p;
    p.Count = WholeNumberOf(TextAddCol, 1);
    Engines.InGrid(*GridRst, u"添加列"_s, p);
}

void TextWork::RefillSubMatchGrid() {
    QStringList groups;
    GridSubMatch->BeginLoad();
    GridSubMatch->SetRows(1);
    if (B_RegExp::GetRegExpGroups(TextRegExp->text(), groups))
        for (const QString& g : groups)
            GridSubMatch->AddItem(QString(g).replace(QChar(0), u'\t'));
    GridSubMatch->EndLoad();
}

void TextWork::GridSubMatch_CellChange(int Row, int Col) {
    if (m_tickRewriting || Col != 3 || Row < 1 || GridSubMatch->Rows() < 2)
        return;
    if (GetMethod() == u"提取")
        return;
    m_tickRewriting = true;
    for (int r = 1; r < GridSubMatch->Rows(); ++r)
        GridSubMatch->SetCellChecked(r, 3, r == Row);
    m_tickRewriting = false;
}

void TextWork::CommandInputRegexp_Click(int Index) {
    if (Index < 0 || Index >= 15)
        return;
    if (TextRegExp->cursorPosition() > TextRegExp->text().size())
        TextRegExp->setCursorPosition(int(TextRegExp->text().size()));
    TextRegExp->insert(QString::fromUtf16(kSnippets[Index].text));
}

void TextWork::CommandSetSubMatch_Click() {
    TextRegExp->insert(u'(' + TextRegExp->selectedText() + u')');
}

void TextWork::CommandShowSubMatch_Click() {
    const bool show = CommandShowSubMatch->text() == u"√";
    GridSubMatch->setVisible(show);
    Frame1->setVisible(!show);
    CommandShowSubMatch->setText(show ? u"×"_s : u"√"_s);
}

RegExpDialog* TextWork::EditRegExp_Click() { return OpenRegExpBuilder(this, TextRegExp->text()); }

void TextWork::TextFont_MouseDown() { OpenFontPicker(QString::fromUtf16(FormName)); }

void TextWork::CheckFontSize_Click() {
    const bool on = CheckFontSize->isChecked();
    TextFontSize->setVisible(on);
    LabelPt->setVisible(on);
    if (!on || ChosenSource() != SrcCDR)
        return;
    QString font;
    platform::IgnoreErrors([&] { font = GetSelectedTextFont(); });
    const QStringList fields = font.split(QChar(0));
    if (fields.size() > 1 && !fields[1].isEmpty()) {
        double size = 0;
        if (TextToDouble(fields[1], size))
            TextFontSize->setText(DoubleToText(size));
    }
}

void TextWork::SetColorLabel(const QString& Caption, const QColor& Back) {
    CommandPickColor->setText(Caption);
    QPalette p = CommandPickColor->palette();
    p.setColor(QPalette::Window, Back);
    CommandPickColor->setPalette(p);
}

void TextWork::CommandPickColor_MouseDown(Qt::MouseButton Button) {
    if (!CheckAppRun(true))
        return;
    const int source = ChosenSource();
    if (source == SrcCDR) {
        hide();
        platform::IgnoreErrors([&] {
            draw::Color colour = CDRApp.CreateCMYKColor(0, 0, 0, 0);
            bool chosen = false;
            if (Button == Qt::LeftButton) {
                bool clicked = false;
                PickColorByClick(colour, clicked);
                chosen = clicked;
            } else if (Button == Qt::RightButton) {
                // The host's colour dialog.
                if (const std::optional<QColor> c = platform::ui().ChooseColor(QColor(Qt::black))) {
                    colour.RGBAssign(c->red(), c->green(), c->blue());
                    chosen = true;
                }
            }
            if (!chosen)
                return;
            if (colour.Type() == 0)
                colour.CMYKAssign(0, 0, 0, 0);
            SetColorLabel(ColorSpecTextOf(colour), WindowColorToQColor(CdrColorToRgb(colour)));
        });
        show();
    } else if (source == SrcExcel || source == SrcWord || source == SrcWpsSheet || source == SrcWpsWriter) {
        const std::optional<QColor> c = platform::ui().ChooseColor(QColor(Qt::black));
        const qint32 ole = c ? c->red() + 256 * c->green() + 65536 * c->blue() : 0;
        SetColorLabel(QString::number(ole), WindowColorToQColor(ole));
    }
}

void TextWork::CommandUnSetCor_Click() {
    SetColorLabel(QString::fromUtf16(UnsetColor), palette().color(QPalette::Button));
}

// ---------------------------------------------------------------- events

bool TextWork::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (watched == TextFont) {
            TextFont_MouseDown();
            return true;
        }
        if (watched == CommandPickColor) {
            CommandPickColor_MouseDown(me->button());
            return true;
        }
        if (qobject_cast<QGroupBox*>(watched))
            SetFormTopMost(this, false);
    } else if (event->type() == QEvent::MouseButtonRelease && watched == GridRst->viewport()) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            TableEdit->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    }
    return QWidget::eventFilter(watched, event);
}

void TextWork::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int source = ChosenSource();
    if (isMinimized() || (source != SrcTextBox && source != SrcTable))
        return;
    const int W = width(), H = height();
    const int wideFrom = m_rightX + 480;
    for (QGroupBox* f : {FrameTable, FrameTextInput}) {
        const int w = W < wideFrom ? 473 : W - m_rightX;
        const int h = H < 539 ? 500 : H - f->y();
        f->setGeometry(m_rightX, f->y(), w, h);
    }
    const int gridW = W < wideFrom ? 473 : W - m_rightX - GridRst->x();
    GridRst->setGeometry(GridRst->x(), GridRst->y(), std::max(gridW - 8, 50), H < 539 ? 500 : std::max(H - GridRst->y() - 8, 50));
    const int boxH = H < 539 ? 500 : H * 3 / 4;
    InputTXT->setGeometry(InputTXT->x(), InputTXT->y(), std::max(gridW - 8, 50), boxH);
    ListHistory->setGeometry(InputTXT->x(), InputTXT->y() + boxH, std::max(gridW - 8, 50), H < 539 ? 500 : H / 4);
}

} // namespace qv
