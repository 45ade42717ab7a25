// TextWork: the frame "基本操作(文本预处理)", its buttons and the dispatch of a basic
// operation to the engine of the chosen source.
#include "text/TextWork.h"

#include "common/DoubleText.h"
#include "common/FlexGrid.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>
#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

// The sources a basic operation runs on, in the order CDR, box, grid, sheet, PS, Word;
// and the button captions.
struct BasicButton {
    // The operation name the engines receive and RunBasicOperation matches; the button's object
    // name is "Basic_" followed by it.
    const char16_t* name;
    const char16_t* caption;
    // Six characters, '1' or '0', one per source column; a '0' makes that button do nothing for
    // that source. For example, "累加" has "111101", so with the image editor chosen (column 4) the
    // click returns before any engine runs.
    const char16_t* sources;
};

// CreateBasicFrame places buttons by their index in this table, so reordering rows moves buttons
// in the grid as well.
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

} // namespace

QWidget* TextWork::CreateBasicFrame() {
    FrameBasic = new QGroupBox(u"基本操作(文本预处理)"_s);
    FrameBasic->setObjectName(u"FrameBasic"_s);
    auto* g = new QGridLayout(FrameBasic);
    // Each button captures its own name by value, so its click always runs the operation of its
    // row.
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
    // Each grid row is closed by the `row++` on its last widget; the operation buttons sit in
    // column 5 or span to it.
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
    g->addWidget(button(11), row++, 0, 1, 3);
    auto* foldCaption = new QLabel(u"Excel单列折叠成多列"_s, FrameBasic);
    g->addWidget(foldCaption, row, 0, 1, 3);
    TextColNum = new QLineEdit(FrameBasic);
    g->addWidget(TextColNum, row, 3, 1, 2);
    g->addWidget(button(12), row++, 5);
    return FrameBasic;
}

// An unknown operation name, a source without a column, or a '0' in the button's source string
// ends the call with nothing sent and Params untouched.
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
    // The WPS sheet and writer share the Excel and Word columns; the wps flag computed further
    // down is all that tells them apart for the engine.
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
            // For the drawing source, CRLF pairs and character 11 in the find text both become a
            // single "\r". In the replacement text, only CRLF pairs are reduced.
            Params.FindText.replace(u"\r\n"_s, u"\r"_s).replace(QChar(11), u'\r');
            Params.ReplaceText.replace(u"\r\n"_s, u"\r"_s);
        }
    } else if (op == u"数字自变") {
        Params.Expression = Expression->text();
    } else if (op == u"数字空隔") {
        // Two characters, for before and after: for example, only "后" ticked gives "01". With
        // neither box ticked there is nothing to insert, so no engine runs.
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
        // A box that does not hold a whole number of at least 1 is reset to "3", and 3 is used:
        // "0" or "abc" both fold into 3 columns.
        Params.Count = WholeNumberOf(TextColNum, 3);
    }

    const bool wps = source == SrcWpsSheet || source == SrcWpsWriter;
    // "累加" shows a total only when the engine summed: one with nothing to sum (too few
    // rows, no sheet) would show the value an earlier operation left.
    const bool sum = op == u"累加";
    // The NaN marks "not summed". The scope guard runs when the call ends and puts back the
    // earlier total if the engine never wrote one, so Params.Sum is never left as NaN.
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
        // The drawing engine reports a stop on a host failure. The work done so far is kept, and
        // the message tells the user it can be undone.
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
        // A grid total goes into the table frame's title, while a sheet total is shown in a
        // message box. The other sources never show one.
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

// The two replacement boxes trade their texts, so one click reverses a replacement's direction.
void TextWork::CommandSwitch_Click() {
    const QString a = REPA->text();
    REPA->setText(REPB->text());
    REPB->setText(a);
}

} // namespace qv
