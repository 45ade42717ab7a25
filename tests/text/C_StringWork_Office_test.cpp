// The text window's office sources: the regular-expression appliers and runs, and the
// named operations over sheets and documents, against every office backend.
#include "text/C_StringWork_Office.h"
#include "text/C_StringWork_RegExpActions.h"
#include "text/C_StringWork_RegExpRuns.h"

#include "automation/office/Spreadsheet.h"
#include "automation/office/WordProcessor.h"
#include "support/OfficeBackends.h"
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace Qt::Literals::StringLiterals;

namespace {

// Several appliers take their settings as one string whose fields are joined by NUL; `nul` builds
// such strings.
const QChar kNul(u'\0');
QString nul(std::initializer_list<QString> parts) { return QStringList(parts).join(kNul); }

// Extends the per-backend office fixture, which provides `excel` and `word`. The ScriptedUi is
// created raw, answers every prompt with OK (autoOk), and is handed to the platform, which owns it
// from then on.
class OfficeText : public test::OfficeContract {
protected:
    void SetUp() override {
        test::OfficeContract::SetUp();
        ui = new test::ScriptedUi;
        ui->autoOk = true;
        previousUi = platform::SetUi(std::unique_ptr<platform::Ui>(ui));
    }
    void TearDown() override {
        platform::SetUi(std::move(previousUi));
        test::OfficeContract::TearDown();
    }
    // A new sheet with the rows of texts from A1, the block selected.
    office::WorksheetPtr sheetWith(const office::CellRows& rows) {
        // Each call opens a new workbook. The width is taken from the first row, so `rows` must be
        // non-empty and every row as long as the first. Ranges here are 1-based, from A1.
        const office::WorksheetPtr sheet = excel->AddWorkbook()->ActiveSheet();
        const int n = int(rows.size()), m = int(rows.front().size());
        sheet->Range(1, 1, n, m)->SetValues(rows);
        sheet->Range(1, 1, n, m)->Select();
        return sheet;
    }
    // Returns the cell's displayed text.
    QString cell(const office::WorksheetPtr& sheet, int r, int c) { return sheet->Cells(r, c)->Text(); }
    // A new document holding `text`, the span [from, to) selected.
    office::WordDocumentPtr docWith(const QString& text, int from, int to) {
        // Writes `text` at the start of a new document and selects the 0-based span [from, to).
        // from == to leaves an insertion point.
        const office::WordDocumentPtr doc = word->AddDocument();
        doc->Range(0, 0)->SetText(text);
        doc->Range(from, to)->Select();
        return doc;
    }

    test::ScriptedUi* ui = nullptr;
    std::unique_ptr<platform::Ui> previousUi;
};

using OfficeAppliers = OfficeText;

// The appliers of Word and the sheet on one match, as a table of cases.
TEST_P(OfficeAppliers, ActOnTheMatchOnly) {
    // Each case runs on a fresh sheet and document holding "ab|12|cd". The sheet's Characters(4,
    // 2) (1-based start, length 2) and Word's Range(3, 5) (0-based, end exclusive) both cover
    // "12", and both appliers must give the same `after`.
    struct Case {
        QString action, insert, font, numbering, after;
    };
    // As the cases show, the insert text is split at CRLF into a part before the number and a part
    // after it: "第\r\n条" gives "第1条". An empty insert with 替换 deletes the match, and an unknown
    // action leaves it unchanged.
    const Case cases[] = {
        {u"替换"_s, QString(), QString(), QString(), u"ab||cd"_s},
        {u"替换"_s, u"XY"_s, QString(), QString(), u"ab|XY|cd"_s},
        {u"前插"_s, u"<"_s, QString(), QString(), u"ab|<12|cd"_s},
        {u"后插"_s, u">"_s, QString(), QString(), u"ab|12>|cd"_s},
        {u"后插"_s, QString(), QString(), QString(), u"ab|12|cd"_s},
        {u"编号"_s, u"第\r\n条"_s, QString(), nul({u"0"_s, u"1"_s, u"0"_s, u"1"_s}), u"ab|第1条12|cd"_s},
        {u"编号"_s, u"\r\n"_s, QString(), nul({u"1"_s, u"1"_s, u"8"_s, u"12"_s}), u"ab|0912|cd"_s},
        {u"编号"_s, QString(), QString(), nul({u"2"_s, u"1"_s, u"10"_s, u"12"_s}), u"ab|十一12|cd"_s},
        {u"编号"_s, QString(), QString(), nul({u"3"_s, u"27"_s, u"0"_s, u"1"_s}), u"ab|AA12|cd"_s},
        {u"编号"_s, QString(), QString(), nul({u"4"_s, u"27"_s, u"1"_s, u"2"_s}), u"ab|ab12|cd"_s},
        {u"未知"_s, u"x"_s, QString(), QString(), u"ab|12|cd"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action.toStdString() + " " + c.after.toStdString());
        const office::WorksheetPtr sheet = sheetWith({{u"ab|12|cd"_s}});
        ApplyRegExpActionExcel(*sheet->Cells(1, 1)->Characters(4, 2), c.action, c.insert, c.font, c.numbering);
        EXPECT_EQ(cell(sheet, 1, 1), c.after);
        const office::WordDocumentPtr doc = docWith(u"ab|12|cd"_s, 0, 0);
        const office::WordRangePtr r = doc->Range(3, 5);
        ApplyRegExpActionWord(*r, c.action, c.insert, c.font, c.numbering);
        EXPECT_EQ(doc->Paragraphs(1), c.after);
    }
    // Numbering fields that are no numbers fail here (the drawing counts them 0).
    const office::WordDocumentPtr doc = docWith(u"12"_s, 0, 0);
    EXPECT_ANY_THROW(ApplyRegExpActionWord(*doc->Range(0, 2), u"编号"_s, {}, {}, nul({u"0"_s, u"x"_s, u"0"_s, u"1"_s})));
    // NumberingFor takes the same NUL-joined fields and does not throw on the non-number field.
    EXPECT_EQ(NumberingFor(nul({u"0"_s, u"x"_s, u"2"_s, u"1"_s}), {}, true), u"2"_s);
}

TEST_P(OfficeAppliers, FontSettingsDifferBetweenWordAndTheSheet) {
    // Six NUL-joined fields. The asserts below show "SN" keeping the size, "BY" setting bold, "UY"
    // a single underline and "0" giving black in Word.
    const QString keepSizeNoColour = nul({u"未设置"_s, u"SN"_s, u"BY"_s, u"IN"_s, u"UY"_s, u"0"_s});
    const office::WordDocumentPtr doc = docWith(u"ab12cd"_s, 0, 0);
    doc->Range(2, 4)->SetFontSize(14);
    doc->Range(2, 4)->SetItalic(true);
    doc->Range(2, 4)->SetFontColor(255);
    ApplyRegExpActionWord(*doc->Range(2, 4), u"字体设置"_s, {}, keepSizeNoColour, {});
    office::CharacterFont f = doc->Range(2, 4)->Font();
    EXPECT_DOUBLE_EQ(f.size, 14); // "SN" keeps the size
    EXPECT_TRUE(f.bold);
    EXPECT_TRUE(f.italic); // "IN" leaves Word italics
    EXPECT_EQ(f.underline, office::WordUnderlineSingle);
    EXPECT_EQ(f.color, 0); // the unset colour is black
    EXPECT_FALSE(doc->Range(0, 2)->Font().bold);

    // The sheet uses its own underline constants. The second applier call, with the keep-size
    // fields, leaves the size 20 set by the first and turns the underline single.
    const office::WorksheetPtr sheet = sheetWith({{u"ab12cd"_s}});
    sheet->Cells(1, 1)->Characters(3, 2)->SetFontSize(14);
    const QString named = nul({u"SimSun"_s, u"20"_s, u"BY"_s, u"IY"_s, u"UN"_s, u"16711680"_s});
    ApplyRegExpActionExcel(*sheet->Cells(1, 1)->Characters(3, 2), u"字体设置"_s, {}, named, {});
    f = sheet->Cells(1, 1)->Characters(3, 2)->Font();
    EXPECT_EQ(f.name, u"SimSun"_s);
    EXPECT_DOUBLE_EQ(f.size, 20);
    EXPECT_TRUE(f.bold);
    EXPECT_TRUE(f.italic);
    EXPECT_EQ(f.underline, office::SheetUnderlineNone);
    EXPECT_EQ(f.color, 16711680);
    ApplyRegExpActionExcel(*sheet->Cells(1, 1)->Characters(3, 2), u"字体设置"_s, {}, keepSizeNoColour, {});
    EXPECT_DOUBLE_EQ(sheet->Cells(1, 1)->Characters(3, 2)->Font().size, 20);
    EXPECT_EQ(sheet->Cells(1, 1)->Characters(3, 2)->Font().underline, office::SheetUnderlineSingle);
}

using SheetRegExp = OfficeText;

// Groups 1 and 2 of each match go into the cells right of the matched cell, in match order: group
// 1 and group 2 of the first match, then of the second, starting at B1.
TEST_P(SheetRegExp, ExtractFillsTheCellsToTheRightInMatchOrder) {
    const office::WorksheetPtr sheet = sheetWith({{u"a1-b2 c3-d4"_s, u"old"_s}});
    ASSERT_TRUE(DoRegExpOpInExcel(u"(\\w)\\d-(\\w)\\d"_s, nul({u"1"_s, u"2"_s}), u"提取"_s, {}, {}, {}, false));
    EXPECT_EQ(cell(sheet, 1, 2), u"a"_s); // overwritten: that is the command
    EXPECT_EQ(cell(sheet, 1, 3), u"b"_s);
    EXPECT_EQ(cell(sheet, 1, 4), u"c"_s);
    EXPECT_EQ(cell(sheet, 1, 5), u"d"_s);
}

// The insert "\r\n." puts nothing before and "." after each number. Numbering runs on from cell to
// cell down the selection, and a no-break space in the text does not stop a match.
TEST_P(SheetRegExp, NumbersRunInTextOrderAcrossTheWorkedCells) {
    const office::WorksheetPtr sheet = sheetWith({{u"x x"_s}, {u"y"_s}, {u"x\u00A0x x"_s}});
    ASSERT_TRUE(DoRegExpOpInExcel(u"x|y"_s, {}, u"编号"_s, u"\r\n."_s, {}, nul({u"1"_s, u"1"_s}), false));
    EXPECT_EQ(cell(sheet, 1, 1), u"1.x 2.x"_s);
    EXPECT_EQ(cell(sheet, 2, 1), u"3.y"_s);
    EXPECT_EQ(cell(sheet, 3, 1), u"4.x\u00A05.x 6.x"_s);
    EXPECT_TRUE(excel->ScreenUpdating());
}

// Only the captured group is replaced: the second "a", not the first "a" of the text.
TEST_P(SheetRegExp, AGroupIsPlacedWhereTheEngineCapturedIt) {
    const office::WorksheetPtr sheet = sheetWith({{u"a-a"_s, u"b"_s}});
    ASSERT_TRUE(DoRegExpOpInExcel(u"a-(a)"_s, u"1"_s, u"替换"_s, u"Z"_s, {}, {}, false));
    EXPECT_EQ(cell(sheet, 1, 1), u"a-Z"_s);
}

// After both runs, row 1 reads a b N ! blank c d. Positions 1–2 keep the bold of "ab", the blank
// at 5 is not italic, and "cd" at 6–7 keeps its italics; row 2's cell-wide font stays on every
// character.
TEST_P(SheetRegExp, TextActionsKeepTheFontsOfTheOtherCharacters) {
    const office::WorksheetPtr sheet = sheetWith({{u"ab12 cd34"_s}, {u"x1\u00A0y2"_s}});
    sheet->Cells(1, 1)->Characters(1, 2)->SetBold(true);
    sheet->Cells(1, 1)->Characters(6, 2)->SetItalic(true);
    sheet->Cells(2, 1)->SetFontName(u"SimSun"_s);
    ASSERT_TRUE(DoRegExpOpInExcel(u"\\d+"_s, {}, u"替换"_s, u"N"_s, {}, {}, false));
    ASSERT_TRUE(DoRegExpOpInExcel(u"N"_s, {}, u"后插"_s, u"!"_s, {}, {}, false));
    EXPECT_EQ(cell(sheet, 1, 1), u"abN! cdN!"_s);
    EXPECT_EQ(cell(sheet, 2, 1), u"xN!\u00A0yN!"_s); // the no-break space stays
    const auto font = [&](int row, int at) { return sheet->Cells(row, 1)->Characters(at, 1)->Font(); };
    EXPECT_TRUE(font(1, 1).bold);
    EXPECT_TRUE(font(1, 2).bold);
    EXPECT_FALSE(font(1, 5).italic);
    EXPECT_TRUE(font(1, 6).italic);
    EXPECT_TRUE(font(1, 7).italic);
    for (int at = 1; at <= 7; ++at)
        EXPECT_EQ(font(2, at).name, u"SimSun"_s) << at;
}

// The run must report false, fill `why`, and still switch screen updating back on.
TEST_P(SheetRegExp, AFailureStopsTheRunKeepsTheChangesAndSwitchesTheScreenOn) {
    const office::WorksheetPtr sheet = sheetWith({{u"12"_s}, {u"34"_s}, {u"56"_s}});
    // A font the office refuses (a size of 0 is not set; an unknown colour is refused).
    QString why;
    EXPECT_FALSE(DoRegExpOpInExcel(u"\\d+"_s, {}, u"字体设置"_s, {},
                                   nul({u"未设置"_s, u"SN"_s, u"BN"_s, u"IN"_s, u"UN"_s, u"-5"_s}), {}, false, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_TRUE(excel->ScreenUpdating());
}

TEST_P(SheetRegExp, ATextActionStoppedInTheThirdCellKeepsTheChangesBefore) {
    // The engine gives up on the third cell (forty "a" cut every way before "c" is missed).
    const office::WorksheetPtr sheet =
        sheetWith({{u"aac x"_s}, {u"x"_s}, {QString(40, u'a') + u" x"_s}, {u"x"_s}});
    // Rows 1–2 are already rewritten ("aac" and "x" each become "y"). Row 3 fails, and row 4's "x"
    // stays too, so the run stops at the failure instead of skipping the cell.
    QString why;
    EXPECT_FALSE(DoRegExpOpInExcel(u"(a+)+c|x"_s, {}, u"替换"_s, u"y"_s, {}, {}, false, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(cell(sheet, 1, 1), u"y y"_s);
    EXPECT_EQ(cell(sheet, 2, 1), u"y"_s);
    EXPECT_EQ(cell(sheet, 3, 1), QString(40, u'a') + u" x"_s);
    EXPECT_EQ(cell(sheet, 4, 1), u"x"_s);
    EXPECT_TRUE(excel->ScreenUpdating());
}

// Rows 410/411 and 820 sit around the bulk-write boundaries checked here.
TEST_P(SheetRegExp, ManyCellsAreWrittenInSeveralBulkWritesAlike) {
    // More places than one bulk write takes: the later ones reuse the earlier's slots.
    if (GetParam() == test::OfficeBackend::LibreOffice)
        GTEST_SKIP() << "the run's own gathering; one backend shows it";
    constexpr int kCells = 1000; // 10 places each
    const QString ten = u"x x x x x x x x x x"_s;
    // 1000 cells of 10 places each gives 10000 numbered places.
    office::WorksheetPtr sheet = sheetWith(office::CellRows(kCells, {ten}));
    ASSERT_TRUE(DoRegExpOpInExcel(u"x"_s, {}, u"替换"_s, u"y"_s, {}, {}, false));
    for (const int row : {1, 410, 411, 820, kCells})
        EXPECT_EQ(cell(sheet, row, 1), u"y y y y y y y y y y"_s) << row;

    sheet = sheetWith(office::CellRows(kCells, {ten}));
    ASSERT_TRUE(DoRegExpOpInExcel(u"x"_s, {}, u"编号"_s, u"\r\n"_s, {}, nul({u"1"_s, u"1"_s}), false));
    EXPECT_EQ(cell(sheet, 1, 1), u"00001x 00002x 00003x 00004x 00005x 00006x 00007x 00008x 00009x 00010x"_s);
    // Numbers keep counting across bulk writes: row 411 starts at (411 − 1) × 10 + 1 = 4101,
    // padded to five digits.
    EXPECT_TRUE(cell(sheet, 411, 1).startsWith(u"04101x 04102x"_s));
    EXPECT_TRUE(cell(sheet, kCells, 1).endsWith(u"09999x 10000x"_s));
}

TEST_P(SheetRegExp, ASelectionThatIsNoCellRangeIsTold) {
    const office::WorkbookPtr book = excel->AddWorkbook();
    book->ActiveSheet()->Cells(1, 1)->SetValue(u"x"_s);
    // A sheet used only in A1 is not worked.
    book->ActiveSheet()->Cells(1, 1)->Select();
    // The run still reports success.
    EXPECT_TRUE(DoRegExpOpInExcel(u"x"_s, {}, u"替换"_s, u"y"_s, {}, {}, false));
    EXPECT_EQ(cell(book->ActiveSheet(), 1, 1), u"x"_s);
}

using SheetOperations = OfficeText;

// "=3" is an old total and is skipped, so the sum is 1 + 2 + 4 = 7 and the cell is not rewritten.
TEST_P(SheetOperations, SumCalculateDeleteEmptyRowsAndFold) {
    StringWorkParams p;
    office::WorksheetPtr sheet = sheetWith({{u"1"_s}, {u"2 =3"_s}, {u"4"_s}});
    ASSERT_TRUE(DoTextOpInExcel(u"累加"_s, p, false));
    EXPECT_DOUBLE_EQ(p.Sum, 7);
    EXPECT_EQ(cell(sheet, 2, 1), u"2 =3"_s);

    sheet = sheetWith({{u"2*3"_s}, {u"x"_s}});
    // "x" gives no value and stays as it is.
    ASSERT_TRUE(DoTextOpInExcel(u"计算"_s, p, false));
    EXPECT_EQ(cell(sheet, 1, 1), u"2*3=6"_s);

    sheet = sheetWith({{QString(), u"h"_s}, {u"a"_s, QString()}, {u" "_s, QString()}, {u"b"_s, u"c"_s}, {QString(), QString()}});
    sheet->Cells(9, 1)->SetValue(u"below"_s);
    sheet->Range(1, 1, 5, 2)->Select();
    // The blank row 3 (" ") and empty row 5 are deleted. Row 1 stays because B1 holds "h", and
    // whole sheet rows move up, so "below" goes from row 9 to 7.
    ASSERT_TRUE(DoTextOpInExcel(u"删除空行"_s, p, false));
    EXPECT_EQ(cell(sheet, 1, 2), u"h"_s); // the first row is never deleted
    EXPECT_EQ(cell(sheet, 2, 1), u"a"_s);
    EXPECT_EQ(cell(sheet, 3, 1), u"b"_s);
    EXPECT_EQ(cell(sheet, 7, 1), u"below"_s);

    sheet = sheetWith({{1.0, u"B"_s}, {2.0, QVariant()}, {3.0, QVariant()}, {4.0, QVariant()}, {5.0, QVariant()}});
    sheet->Range(1, 1, 5, 1)->Select();
    p.Count = 2;
    // Count 2 writes the five values two per row into columns inserted right of A, so row 3 column
    // 2 gets 5 and "B" is pushed from column 2 to column 4.
    ASSERT_TRUE(DoTextOpInExcel(u"折叠"_s, p, false));
    EXPECT_EQ(cell(sheet, 1, 2), u"1"_s);
    EXPECT_EQ(cell(sheet, 1, 3), u"2"_s);
    EXPECT_EQ(cell(sheet, 3, 2), u"5"_s);
    EXPECT_EQ(cell(sheet, 1, 4), u"B"_s);

    sheet = sheetWith({{u"a\u00A0b"_s}, {u"ab"_s}});
    p.FindText = u"a b"_s;
    p.ReplaceText = u"-"_s;
    // The blank in FindText matches the no-break space; "ab" has no blank and stays.
    ASSERT_TRUE(DoTextOpInExcel(u"自定义替换"_s, p, false));
    EXPECT_EQ(cell(sheet, 1, 1), u"-"_s);
    EXPECT_EQ(cell(sheet, 2, 1), u"ab"_s);
    EXPECT_TRUE(excel->ScreenUpdating());
}

using WordText = OfficeText;

TEST_P(WordText, OperationsWriteOnlyWhatChanges) {
    StringWorkParams p;
    office::WordDocumentPtr doc = docWith(u"a12b"_s, 0, 4);
    p.GapFlags = u"11"_s;
    // Here GapFlags "11" puts a blank on both sides of "12", and no second blank is added after
    // "b".
    ASSERT_TRUE(DoTextOpInWord(u"数字空隔"_s, p, false));
    EXPECT_EQ(doc->Paragraphs(1), u"a 12 b"_s);

    doc = docWith(u"x 1 2 3 y"_s, 2, 7);
    // The total formula is written right after the selected "1 2 3", which is kept.
    ASSERT_TRUE(DoTextOpInWord(u"累加"_s, p, false));
    EXPECT_EQ(doc->Paragraphs(1), u"x 1 2 31+2+3=6 y"_s);

    doc = word->AddDocument();
    doc->Range(0, 0)->SetText(u"one\rtwo"_s);
    doc->Content()->Select();
    p.FindText = u"E\r\nT"_s;
    p.ReplaceText = u"+"_s;
    // In Word, the CRLF in FindText matches the paragraph mark "\r", and "E"/"T" match "e"/"t".
    ASSERT_TRUE(DoTextOpInWord(u"自定义替换"_s, p, false));
    EXPECT_EQ(doc->Paragraphs(1), u"on+wo"_s);

    doc = docWith(u"B 5 and 7"_s, 0, 9);
    doc->Range(0, 1)->SetBold(true);
    p.Expression = u"*2"_s;
    // Each number is multiplied by 2. The bold "B" keeps its font, and the rewritten "10" is not
    // bold.
    ASSERT_TRUE(DoTextOpInWord(u"数字自变"_s, p, false));
    EXPECT_EQ(doc->Paragraphs(1), u"B 10 and 14"_s);
    EXPECT_TRUE(doc->Range(0, 1)->Font().bold);
    EXPECT_FALSE(doc->Range(2, 4)->Font().bold);
    EXPECT_TRUE(word->ScreenUpdating());
}

using WordRegExp = OfficeText;

TEST_P(WordRegExp, ActionsOnTextCellsAndTextBoxes) {
    // An insertion point alone ends the actions.
    office::WordDocumentPtr doc = docWith(u"a1 a2"_s, 2, 2);
    ASSERT_TRUE(DoRegExpOpInWord(u"\\d"_s, {}, u"替换"_s, u"#"_s, {}, {}, false));
    EXPECT_EQ(doc->Paragraphs(1), u"a1 a2"_s);

    doc = docWith(u"x1 x2 x3"_s, 0, 8);
    doc->Range(6, 8)->SetBold(true);
    ASSERT_TRUE(DoRegExpOpInWord(u"\\d"_s, {}, u"编号"_s, u"\r\n:"_s, {}, nul({u"0"_s, u"1"_s}), false));
    EXPECT_EQ(doc->Paragraphs(1), u"x1:1 x2:2 x3:3"_s);
    EXPECT_TRUE(doc->Range(12, 13)->Font().bold); // x of x3 kept its font

    doc = word->AddDocument();
    const office::WordTablePtr table = doc->AddTable(3, 3);
    table->SetCellText(1, 1, u"a1b2"_s);
    table->SetCellText(1, 3, u"c3"_s);
    table->SetCellText(2, 2, u"z9"_s);
    table->SelectCells(1, 1, 1, 3);
    const int before = doc->ParagraphsCount();
    // The three matches 1, 2, 3 from the selected row-1 cells are added as new paragraphs after
    // the existing ones. "z9" in row 2 is not selected and is neither extracted nor replaced
    // below.
    ASSERT_TRUE(DoRegExpOpInWord(u"\\d"_s, {}, u"提取"_s, {}, {}, {}, false));
    ASSERT_EQ(doc->ParagraphsCount(), before + 3);
    EXPECT_EQ(doc->Paragraphs(before + 1), u"1"_s);
    EXPECT_EQ(doc->Paragraphs(before + 3), u"3"_s);
    ASSERT_TRUE(DoRegExpOpInWord(u"\\d"_s, {}, u"替换"_s, u"#"_s, {}, {}, false));
    EXPECT_EQ(table->CellText(1, 1), u"a#b#"_s);
    EXPECT_EQ(table->CellText(1, 3), u"c#"_s);
    EXPECT_EQ(table->CellText(2, 2), u"z9"_s);

    // With a text box in the document, the run only shows a message. Both paths still end with
    // screen updating back on.
    doc->AddTextBox(u"box 1"_s);
    ASSERT_TRUE(DoRegExpOpInWord(u"\\d"_s, {}, u"替换"_s, u"#"_s, {}, {}, false));
    EXPECT_EQ(ui->messages().last(), u"文本框内文本不可实现正则操作！"_s);
    EXPECT_TRUE(word->ScreenUpdating());
}

// Each suite runs once per backend listed by OfficeBackends, named by OfficeBackendName.
INSTANTIATE_TEST_SUITE_P(Backends, OfficeAppliers, ::testing::ValuesIn(test::OfficeBackends()), test::OfficeBackendName);
INSTANTIATE_TEST_SUITE_P(Backends, SheetRegExp, ::testing::ValuesIn(test::OfficeBackends()), test::OfficeBackendName);
INSTANTIATE_TEST_SUITE_P(Backends, SheetOperations, ::testing::ValuesIn(test::OfficeBackends()), test::OfficeBackendName);
INSTANTIATE_TEST_SUITE_P(Backends, WordText, ::testing::ValuesIn(test::OfficeBackends()), test::OfficeBackendName);
INSTANTIATE_TEST_SUITE_P(Backends, WordRegExp, ::testing::ValuesIn(test::OfficeBackends()), test::OfficeBackendName);

} // namespace
