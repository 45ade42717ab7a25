// TextWork: the frame "正则表达式(子项中用英文括号引用)": the pattern box and its snippets,
// the group grid, the action options and their parameter frames (the font frame in
// TextWork_Font.cpp; the click of 执行 in TextWork_RegExp.cpp).
#include "text/TextWork.h"

#include "common/B_Math.h"
#include "common/BoxRule.h"
#include "common/FlexGrid.h"
#include "text/B_RegExp.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

struct Snippet {
    const char16_t* caption;
    const char16_t* text;
};

constexpr Snippet kSnippets[] = {
    {u"数字", u"\\d"}, {u"非数", u"\\D"}, {u"a-z", u"[a-z]"}, {u"A-Z", u"[A-Z]"}, {u"任意", u"\\."},
    {u"空符", u"\\s"}, {u"非空", u"\\S"}, {u"回车", u"\\r"}, {u"换行", u"\\n"}, {u"句首", u"^"},
    {u"单段", u"\\s*\\S+\\s+"}, {u"0-∞", u"*"}, {u"1-∞", u"+"}, {u"n-m", u"{n,m}"}, {u"句末", u"$"},
};

constexpr const char16_t* kSubMatchHeadings[] = {u"分组编号", u"表达式范围", u"选择"};

constexpr const char16_t* kMethodNames[] = {u"提取", u"替换", u"前插", u"后插", u"字体设置", u"编号"};

constexpr const char16_t* kMethodCaptions[] = {u"提取文本", u"替换", u"前插", u"后插", u"字体设置", u"顺序编号"};

// Where "提取" puts its results, by source.
const QString kExtractHint = u"提取结果放到：\n"
                             u"文本框：替换框中的文本\n"
                             u"表格：表格末尾的新行\n"
                             u"CorelDraw：叠在原文本上的副本\n"
                             u"Excel、WPS表格：各单元格右侧的单元格\n"
                             u"Word、WPS文档：文档末尾"_s;

} // namespace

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
    // The match mode and the action are two choices of their own: as siblings of one
    // frame the eight options would form one exclusive set, and choosing "匹配()中子项"
    // would clear the chosen action.
    auto* matchModes = new QButtonGroup(FrameRegExp);
    matchModes->addButton(OptionRegExpAll);
    matchModes->addButton(OptionRegExpSubMatch);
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
    // The grid takes the snippets' place at their height, and no more than its headings'
    // width: it neither grows into the room the action settings need nor gives it up to
    // them, so the action options below stay put, and the headings read whole.
    GridSubMatch->setFixedHeight(std::max(90, Frame1->sizeHint().height()));
    GridSubMatch->setMinimumWidth(SubMatchHeadingWidth(1) + SubMatchHeadingWidth(2) +
                                  SubMatchHeadingWidth(3) + kSubMatchGridAllowance);
    GridSubMatch->installEventFilter(this);
    v->addWidget(GridSubMatch);
    connect(GridSubMatch, &FlexGrid::CellChange, this, [this](int r, int c) { GridSubMatch_CellChange(r, c); });

    auto* methods = new QGridLayout;
    auto* actionChoice = new QButtonGroup(FrameRegExp);
    for (int i = 0; i < 6; ++i) {
        OptionMethod[i] = new QRadioButton(QString::fromUtf16(kMethodCaptions[i]), FrameRegExp);
        actionChoice->addButton(OptionMethod[i]);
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
    // The room the action settings leave free lies below them: shared out over the
    // frame, it moved the error line, the match modes and the snippets up whenever an
    // action with settings was chosen, and the user's next click took another control.
    v->addStretch(1);
    auto* hint = new QVBoxLayout(FrameRegActionPara[0]);
    auto* whereTo = new QLabel(kExtractHint, FrameRegActionPara[0]);
    whereTo->setObjectName(u"LabelExtractHint"_s);
    whereTo->setWordWrap(true);
    hint->addWidget(whereTo);
    auto* insert = new QVBoxLayout(FrameRegActionPara[1]);
    auto* insertCaption = new QLabel(u"输入被替换或插入文本（支持回车）"_s, FrameRegActionPara[1]);
    insertCaption->setWordWrap(true);
    TextInsertOrReplace = new QPlainTextEdit(FrameRegActionPara[1]);
    TextInsertOrReplace->setMaximumHeight(60);
    insert->addWidget(insertCaption);
    insert->addWidget(TextInsertOrReplace);

    CreateFontFrame(FrameRegActionPara[4]);

    auto* numbering = new QGridLayout(FrameRegActionPara[5]);
    StartNum = new QLineEdit(u"1"_s, FrameRegActionPara[5]);
    SetBoxRule(StartNum, RewriteRule(StartNum, [](const QString& t) { return FilterNumberText(t, false, true); }));
    ComboNumType = new QComboBox(FrameRegActionPara[5]);
    TextQianZ = new QLineEdit(FrameRegActionPara[5]);
    TextHouZ = new QLineEdit(FrameRegActionPara[5]);
    numbering->addWidget(StartNum, 0, 0);
    numbering->addWidget(ComboNumType, 0, 1);
    numbering->addWidget(new QLabel(u"编号前缀"_s, FrameRegActionPara[5]), 1, 0);
    numbering->addWidget(TextQianZ, 1, 1);
    numbering->addWidget(new QLabel(u"编号后缀"_s, FrameRegActionPara[5]), 2, 0);
    numbering->addWidget(TextHouZ, 2, 1);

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
    auto* run = new QVBoxLayout;
    run->setSpacing(0);
    run->addWidget(new QLabel(u"点击执行"_s, FrameRegExp), 0, Qt::AlignHCenter);
    run->addWidget(CommandDoRegExp, 0, Qt::AlignHCenter);
    actions->addWidget(EditRegExp, 0, Qt::AlignBottom);
    actions->addStretch(1);
    actions->addLayout(run);
    // 执行 reads the numbering's start and the font size as their rules leave them.
    connect(CommandDoRegExp, &QToolButton::clicked, this, [this] {
        if (ApplyBoxRulesIn(this))
            CommandDoRegExp_Click();
    });
    v->addLayout(actions);
    return FrameRegExp;
}

void TextWork::LayoutSubMatchGrid() {
    FlexGrid* g = GridSubMatch;
    g->SetRows(1);
    g->SetCols(4);
    for (int c = 1; c <= 3; ++c)
        g->SetCellText(0, c, QString::fromUtf16(kSubMatchHeadings[c - 1]));
    g->SetColumnKind(3, FlexGrid::CellKind::CheckBox);
    g->SetColumnLocked(1, true);
    g->SetColumnLocked(2, true);
    g->SetColWidth(0, 0);
    SizeSubMatchColumns();
}

int TextWork::SubMatchHeadingWidth(int Col) const {
    const FlexGrid* g = GridSubMatch;
    const int margin = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
    const int gridLine = g->showGrid() ? 1 : 0;
    const QString heading = QString::fromUtf16(kSubMatchHeadings[Col - 1]);
    return QFontMetrics(g->font()).horizontalAdvance(heading) + 2 * margin + gridLine;
}

void TextWork::SizeSubMatchColumns() {
    // The columns share the grid's width less room for its scroll bar, 1 : 3 : 1, each at
    // least as wide as its heading, whenever the grid's width changes: sized once before
    // the grid had its place, they came out 16, 48 and 16 pixels and showed "表达…" only.
    // The middle column takes what the narrow ones leave.
    FlexGrid* g = GridSubMatch;
    const int room = std::max(g->width() - kSubMatchGridAllowance, 50);
    const int first = std::max(room / 5, SubMatchHeadingWidth(1));
    const int last = std::max(room / 5, SubMatchHeadingWidth(3));
    g->SetColWidth(1, first);
    g->SetColWidth(2, std::max(room - first - last, SubMatchHeadingWidth(2)));
    g->SetColWidth(3, last);
}

QString TextWork::GetMethod() const {
    for (int i = 0; i < 6; ++i)
        if (OptionMethod[i]->isChecked())
            return QString::fromUtf16(kMethodNames[i]);
    return {};
}

void TextWork::OptionRegExpSubMatch_Click() {
    OptionRegExpSubMatch->setChecked(true);
    GridSubMatch->show();
    Frame1->hide();
}

void TextWork::SetRegExpPattern(const QString& Pattern) { TextRegExp->setText(Pattern); }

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

} // namespace qv
