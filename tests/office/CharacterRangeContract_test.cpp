// Characters of sheet cells and ranges of Word documents with their fonts, whole-row
// deletion and the word processor's selections, run against every backend.
#include "support/OfficeBackends.h"

#include "automation/office/OfficeError.h"

#include <functional>

using namespace qv;
using namespace qv::office;
using qv::test::OfficeContract;

using CharacterRangeContract = OfficeContract;

// Characters(start, length) counts from 1: in "a12b34", Characters(6,1) is the 4 and
// Characters(2,2) is "12".
TEST_P(CharacterRangeContract, CellCharactersRewriteTextAndKeepTheFontsAround) {
    const WorksheetPtr sheet = excel->AddWorkbook()->ActiveSheet();
    sheet->Cells(1, 1)->SetValue(QStringLiteral("a12b34"));
    sheet->Cells(1, 1)->Characters(6, 1)->SetBold(true);
    const CellCharactersPtr digits = sheet->Cells(1, 1)->Characters(2, 2);
    EXPECT_EQ(digits->Text(), QStringLiteral("12"));
    // Four characters replace two, so the text grows by two and the 4 moves from 6 to 8.
    digits->SetText(QStringLiteral("[12]"));
    EXPECT_EQ(sheet->Cells(1, 1)->Value().toString(), QStringLiteral("a[12]b34"));
    // The bold 4 moved right with its text; the new characters took the plain font.
    EXPECT_TRUE(sheet->Cells(1, 1)->Characters(8, 1)->Font().bold);
    EXPECT_FALSE(sheet->Cells(1, 1)->Characters(2, 4)->Font().bold);

    // Characters(6,1) is now the b of "a[12]b34".
    const CellCharactersPtr b = sheet->Cells(1, 1)->Characters(6, 1);
    b->SetFontName(QStringLiteral("SimSun"));
    b->SetFontSize(20);
    b->SetUnderline(SheetUnderlineSingle);
    b->SetFontColor(255);
    // The style string is read into bold and italic, both checked below.
    b->SetFontStyle(QStringLiteral("加粗 倾斜"));
    const CharacterFont f = sheet->Cells(1, 1)->Characters(6, 1)->Font();
    EXPECT_EQ(f.name, QStringLiteral("SimSun"));
    EXPECT_DOUBLE_EQ(f.size, 20);
    EXPECT_EQ(f.underline, SheetUnderlineSingle);
    EXPECT_EQ(f.color, 255);
    EXPECT_TRUE(f.bold);
    EXPECT_TRUE(f.italic);
    // Only the b took italic; the first character did not.
    EXPECT_FALSE(sheet->Cells(1, 1)->Characters(1, 1)->Font().italic);
    // A blank style turns bold off.
    b->SetFontStyle(QStringLiteral(" "));
    EXPECT_FALSE(sheet->Cells(1, 1)->Characters(6, 1)->Font().bold);

    // A style string it can't read is refused with OfficeError, as is this underline value.
    EXPECT_THROW(b->SetFontStyle(QStringLiteral("很粗")), OfficeError);
    EXPECT_THROW(b->SetUnderline(1), OfficeError);
    // 8 plus 5 runs past the eight characters of "a[12]b34", so Text throws instead of trimming.
    EXPECT_THROW(sheet->Cells(1, 1)->Characters(8, 5)->Text(), OfficeError);
    // An empty text deletes the characters.
    sheet->Cells(1, 1)->Characters(1, 1)->SetText(QString());
    EXPECT_EQ(sheet->Cells(1, 1)->Value().toString(), QStringLiteral("[12]b34"));
}

// WriteCharacters gives what the single writes from the last to the first give: the same
// text and every character's font, on a cell of one cell-wide font, on one with formatted
// characters and on a number.
TEST_P(CharacterRangeContract, SeveralWritesOfACellAtOnceAreTheSingleWrites) {
    const WorksheetPtr sheet = excel->AddWorkbook()->ActiveSheet();
    // name labels the trace, value is what both cells hold first, look formats them alike, and
    // writes are the start, length and text of each write.
    struct Case {
        const char* name;
        QVariant value;
        std::function<void(const RangePtr&)> look;
        std::vector<CharacterWrite> writes;
    };
    const std::vector<Case> cases = {
        {"cell-wide font", QStringLiteral("a1 b2 c3"),
         [](const RangePtr& c) {
             c->SetFontName(QStringLiteral("SimSun"));
             c->SetFontSize(14);
         },
         {{2, 1, QStringLiteral("N")}, {5, 1, QString()}, {8, 1, QStringLiteral("NN")}}},
        {"formatted characters", QStringLiteral("a12b34c"),
         [](const RangePtr& c) {
             c->Characters(1, 1)->SetItalic(true);
             c->Characters(5, 2)->SetBold(true);
             c->Characters(6, 1)->SetFontColor(255);
         },
         {{1, 1, QStringLiteral("[a]")}, {2, 2, QStringLiteral("x")}, {6, 1, QStringLiteral("yy")}}},
        {"a number", 12345.0, [](const RangePtr&) {}, {{1, 1, QStringLiteral("#")}, {4, 2, QString()}}},
        {"all deleted", QStringLiteral("ab"), [](const RangePtr&) {}, {{1, 1, QString()}, {2, 1, QString()}}},
    };
    int row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own row, single in column 1 and batch in column 2, formatted the same
        // way.
        const RangePtr single = sheet->Cells(row, 1), batch = sheet->Cells(row, 2);
        for (const RangePtr& cell : {single, batch}) {
            cell->SetValue(c.value);
            c.look(cell);
        }
        // From the last write to the first, so each write changes nothing before it and the
        // earlier starts still point where they did.
        for (size_t k = c.writes.size(); k-- > 0;)
            single->Characters(c.writes[k].start, c.writes[k].length)->SetText(c.writes[k].text);
        batch->WriteCharacters(c.writes);
        const QString text = single->Text();
        EXPECT_EQ(batch->Text(), text);
        // Fonts are compared one character at a time over the whole resulting text.
        for (int i = 1; i <= text.size(); ++i) {
            const CharacterFont a = single->Characters(i, 1)->Font(), b = batch->Characters(i, 1)->Font();
            EXPECT_EQ(b.name, a.name) << i;
            EXPECT_EQ(b.size, a.size) << i;
            EXPECT_EQ(b.bold, a.bold) << i;
            EXPECT_EQ(b.italic, a.italic) << i;
            EXPECT_EQ(b.color, a.color) << i;
        }
        ++row;
    }

    // A write outside the text (or over the one after it) fails; the writes after it are
    // made.
    sheet->Cells(row, 1)->SetValue(QStringLiteral("abcdef"));
    // 6 plus 3 runs past "abcdef"; taken from the last, this write fails first, so the write at 1
    // is never made and the text is unchanged.
    EXPECT_THROW(sheet->Cells(row, 1)->WriteCharacters({{1, 1, QStringLiteral("A")}, {6, 3, QStringLiteral("x")}}),
                 OfficeError);
    EXPECT_EQ(sheet->Cells(row, 1)->Text(), QStringLiteral("abcdef"));
    // The write at 3 is made first, giving "abCdef"; the write over 1 to 3 then reaches it and
    // fails.
    EXPECT_THROW(sheet->Cells(row, 1)->WriteCharacters({{1, 3, QStringLiteral("A")}, {3, 1, QStringLiteral("C")}}),
                 OfficeError);
    EXPECT_EQ(sheet->Cells(row, 1)->Text(), QStringLiteral("abCdef"));
}

// WriteCellsCharacters is WriteCharacters of each cell in turn; a failing cell stops it
// with the cells before it written.
TEST_P(CharacterRangeContract, WritesOfManyCellsAtOnceAreThoseOfEachCell) {
    const WorksheetPtr sheet = excel->AddWorkbook()->ActiveSheet();
    const CellRows values = {{QStringLiteral("a1 b2"), QStringLiteral("x")}, {QStringLiteral("c3"), 45.0}};
    // Four writes, shared out in order among the cells listed below.
    const std::vector<CharacterWrite> writes = {{2, 1, QStringLiteral("N")}, {5, 1, QStringLiteral("M")},
                                                {1, 1, QStringLiteral("[4]")}, {2, 1, QString()}};
    // Row, column within the range and how many of the writes: cell (1,1) takes the first two,
    // cell (2,2) the next two.
    const std::vector<CellWrites> cells = {{1, 1, 2}, {2, 2, 2}};
    // each gets the writes cell by cell; many gets them in one call, four rows lower.
    const RangePtr each = sheet->Range(1, 1, 2, 2), many = sheet->Range(4, 1, 5, 2);
    each->SetValues(values);
    many->SetValues(values);
    many->Cells(1, 1)->Characters(1, 1)->SetBold(true);
    each->Cells(1, 1)->Characters(1, 1)->SetBold(true);
    each->Cells(1, 1)->WriteCharacters({writes[0], writes[1]});
    each->Cells(2, 2)->WriteCharacters({writes[2], writes[3]});
    many->WriteCellsCharacters(cells, writes);
    EXPECT_EQ(many->Values(), each->Values());
    // "a1 b2" gets "M" at 5 and then "N" at 2, giving "aN bM".
    EXPECT_EQ(many->Cells(1, 1)->Text(), QStringLiteral("aN bM"));
    // The number 45 reads as "45": deleting the 5 and then putting "[4]" over the 4 gives "[4]".
    EXPECT_EQ(many->Cells(2, 2)->Text(), QStringLiteral("[4]"));
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(many->Cells(1, 1)->Characters(i, 1)->Font().bold, each->Cells(1, 1)->Characters(i, 1)->Font().bold)
            << i;
    // The bold on the first character survives the writes after it.
    EXPECT_TRUE(many->Cells(1, 1)->Characters(1, 1)->Font().bold);

    // The second cell's write lies outside its text: the first cell stays written.
    many->SetValues(values);
    // Cell (1,2) becomes "y"; cell (2,1) holds "c3", where position 3 is outside, so it throws and
    // cell (1,1) is not reached.
    EXPECT_THROW(many->WriteCellsCharacters({{1, 2, 1}, {2, 1, 1}, {1, 1, 1}},
                                            {{1, 1, QStringLiteral("y")}, {3, 1, QStringLiteral("z")},
                                             {1, 1, QStringLiteral("w")}}),
                 OfficeError);
    EXPECT_EQ(many->Cells(1, 2)->Text(), QStringLiteral("y"));
    EXPECT_EQ(many->Cells(2, 1)->Text(), QStringLiteral("c3"));
    EXPECT_EQ(many->Cells(1, 1)->Text(), QStringLiteral("a1 b2"));
    // Cells outside the range and shares beyond the writes are refused.
    EXPECT_THROW(many->WriteCellsCharacters({{3, 1, 0}}, {}), OfficeError);
    // The cell claims two writes where only one is given.
    EXPECT_THROW(many->WriteCellsCharacters({{1, 1, 2}}, {{1, 1, QStringLiteral("q")}}), OfficeError);
    EXPECT_EQ(many->Cells(1, 1)->Text(), QStringLiteral("a1 b2"));
}

TEST_P(CharacterRangeContract, DeletingRowsMovesTheRowsBelowUp) {
    const WorksheetPtr sheet = excel->AddWorkbook()->ActiveSheet();
    sheet->Range(1, 1, 4, 1)->SetValues({{QStringLiteral("a")}, {QStringLiteral("b")}, {QStringLiteral("c")}, {QStringLiteral("d")}});
    // Rows 2 and 3 go; d moves up from row 4 to row 2.
    sheet->Range(2, 1, 3, 1)->DeleteEntireRows();
    EXPECT_EQ(sheet->Cells(1, 1)->Value().toString(), QStringLiteral("a"));
    EXPECT_EQ(sheet->Cells(2, 1)->Value().toString(), QStringLiteral("d"));
    // Nothing moved into row 3, so its value is empty.
    EXPECT_FALSE(sheet->Cells(3, 1)->Value().isValid());
}

// Word ranges count from 0 and leave out their end: Range(0,2) is "ab".
TEST_P(CharacterRangeContract, WordRangesByPositionKeepTheFontsAroundThem) {
    const WordDocumentPtr doc = word->AddDocument();
    doc->Range(0, 0)->SetText(QStringLiteral("ab 12 cd\rsecond"));
    // The document's content always ends in a paragraph mark, which SetText's text lacked;
    // Paragraphs gives a paragraph without it.
    EXPECT_EQ(doc->Content()->Text(), QStringLiteral("ab 12 cd\rsecond\r"));
    EXPECT_EQ(doc->ParagraphsCount(), 2);
    doc->Range(0, 2)->SetBold(true);
    // Range(3,5) is "12"; "345" takes its place.
    doc->Range(3, 5)->SetText(QStringLiteral("345"));
    EXPECT_EQ(doc->Paragraphs(1), QStringLiteral("ab 345 cd"));
    EXPECT_TRUE(doc->Range(0, 2)->Font().bold);
    // The new characters did not take the bold of the ab before them.
    EXPECT_FALSE(doc->Range(3, 6)->Font().bold);

    // In "ab 345 cd", c is at 7 and d at 8, so Range(7,9) is "cd".
    const WordRangePtr cd = doc->Range(7, 9);
    cd->SetFontName(QStringLiteral("SimHei"));
    cd->SetFontSize(15);
    cd->SetItalic(true);
    cd->SetUnderline(WordUnderlineSingle);
    cd->SetFontColor(0x00FF00);
    const CharacterFont f = doc->Range(7, 9)->Font();
    EXPECT_EQ(f.name, QStringLiteral("SimHei"));
    EXPECT_DOUBLE_EQ(f.size, 15);
    EXPECT_TRUE(f.italic);
    EXPECT_EQ(f.underline, WordUnderlineSingle);
    EXPECT_EQ(f.color, 0x00FF00);
    EXPECT_FALSE(doc->Range(3, 6)->Font().italic);

    // A range across a paragraph break; the text after the range stays in place.
    doc->Range(8, 11)->SetText(QStringLiteral("D+"));
    EXPECT_EQ(doc->Paragraphs(1), QStringLiteral("ab 345 cD+econd"));
    const WordRangePtr end = doc->Range(0, 2);
    end->InsertAfter(QStringLiteral("!"));
    // InsertAfter widens the range over the new character, from end 2 to 3.
    EXPECT_EQ(end->End(), 3);
    EXPECT_EQ(doc->Paragraphs(1), QStringLiteral("ab! 345 cD+econd"));
    EXPECT_TRUE(doc->Range(2, 3)->Font().bold); // in the font of the character before
}

TEST_P(CharacterRangeContract, SelectionsOfTextCellsAndTextBoxes) {
    const WordDocumentPtr doc = word->AddDocument();
    doc->Range(0, 0)->SetText(QStringLiteral("hello world"));
    // Range(6,11) is "world".
    doc->Range(6, 11)->Select();
    EXPECT_EQ(word->SelectionType(), wd::SelectionNormal);
    // No shape is selected, so the shape type reads 0.
    EXPECT_EQ(word->SelectionShapeType(), 0);
    ASSERT_NE(word->SelectionRange(), nullptr);
    EXPECT_EQ(word->SelectionRange()->Start(), 6);
    EXPECT_EQ(word->SelectionRange()->Text(), QStringLiteral("world"));
    EXPECT_TRUE(word->SelectionCells().empty());
    // An empty range selects an insertion point.
    doc->Range(3, 3)->Select();
    EXPECT_EQ(word->SelectionType(), wd::SelectionIP);

    const WordTablePtr table = doc->AddTable(3, 3);
    table->SetCellText(1, 1, QStringLiteral("a1"));
    table->SetCellText(1, 2, QStringLiteral("b1"));
    table->SetCellText(2, 1, QStringLiteral("a2"));
    // Two full rows of the three-column table select as rows: six cells, row by row, so index 3 is
    // row 2, column 1.
    table->SelectCells(1, 1, 2, 3);
    EXPECT_EQ(word->SelectionType(), wd::SelectionRow);
    const std::vector<WordRangePtr> cells = word->SelectionCells();
    ASSERT_EQ(cells.size(), 6u);
    // Each cell's text ends in a paragraph mark and the cell's end mark.
    EXPECT_EQ(cells[0]->Text(), QStringLiteral("a1\r\a"));
    EXPECT_EQ(cells[1]->Text(), QStringLiteral("b1\r\a"));
    EXPECT_EQ(cells[3]->Text(), QStringLiteral("a2\r\a"));
    // A write into a cell's range never reaches its mark.
    doc->Range(cells[1]->Start(), cells[1]->End())->SetText(QStringLiteral("B"));
    EXPECT_EQ(table->CellText(1, 2), QStringLiteral("B"));
    EXPECT_EQ(word->SelectionCells()[1]->Text(), QStringLiteral("B\r\a"));

    // Adding a text box selects it, and such a selection has no text range.
    doc->AddTextBox(QStringLiteral("in a box"));
    EXPECT_EQ(word->SelectionShapeType(), mso::TextBox);
    EXPECT_EQ(word->SelectionRange(), nullptr);
}

// One instantiation per backend OfficeBackends lists, each named by OfficeBackendName.
INSTANTIATE_TEST_SUITE_P(Backends, CharacterRangeContract, ::testing::ValuesIn(qv::test::OfficeBackends()),
                         qv::test::OfficeBackendName);
