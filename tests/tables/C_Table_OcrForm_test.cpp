// One form of a table-recognition result read into cells and grid lines.
#include "common/JsonValue.h"
#include "common/clsJson.h"
#include "tables/C_Table_Ocr.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace qv;
using namespace Qt::Literals::StringLiterals;

namespace {

JsonValue parse(const QString& text) {
    clsJson json;
    return json.Parse(text);
}

struct Parsed {
    QVector<CellBox> cells;
    RowLines rows;
    ColumnLines cols;
    QString texts;
};

Parsed read(const QString& form, double dpiX = 25.4, double dpiY = 25.4) {
    Parsed p;
    p.texts = ParseOcrForm(parse(form), p.cells, p.rows, p.cols, dpiX, dpiY);
    return p;
}

// At 25.4 dpi one pixel is one millimetre, which keeps the figures readable.
QString item(const QString& row, const QString& col, const QString& word, double top, double left, double w,
             double h) {
    return uR"({"row":%1,"column":%2,"word":"%3","location":{"top":%4,"left":%5,"width":%6,"height":%7}})"_s
        .arg(row, col, word)
        .arg(top)
        .arg(left)
        .arg(w)
        .arg(h);
}

} // namespace

TEST(ParseOcrForm, SpansTextsAndLinesOfATwoByTwoForm) {
    const QString form = uR"({"header":[{"word":"标题","location":{"top":0,"left":0,"width":5,"height":5}},{"word":"副"}],
        "body":[)"_s + item(u"[1]"_s, u"[1]"_s, u"甲"_s, 10, 0, 20, 10) + u","_s +
                         item(u"[1]"_s, u"[2,3]"_s, u"乙"_s, 10, 20, 30, 10) + u","_s +
                         item(u"[2]"_s, u"[1,3]"_s, u"丙"_s, 20, 0, 50, 10) +
                         uR"(,"not an item"],
        "footer":[{"word":"表尾"}]})"_s;
    const Parsed p = read(form);
    EXPECT_EQ(p.texts, u"标题\r\n副"_s + QChar(u'\0') + u"表尾"_s);
    ASSERT_EQ(p.cells.size(), 3);
    struct {
        int sr, er, sc, ec;
        const char16_t* text;
    } want[] = {{1, 1, 1, 1, u"甲"}, {1, 1, 2, 3, u"乙"}, {2, 2, 1, 3, u"丙"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p.cells[i].StartRow, want[i].sr);
        EXPECT_EQ(p.cells[i].EndRow, want[i].er);
        EXPECT_EQ(p.cells[i].StartColumn, want[i].sc);
        EXPECT_EQ(p.cells[i].EndColumn, want[i].ec);
        EXPECT_EQ(p.cells[i].CellText, QString::fromUtf16(want[i].text));
    }
    // Tops 10 and 20, bottom edge 30; lefts 0 and 20 against the right edge 50. The
    // header's location does not count.
    EXPECT_EQ(p.rows, (RowLines{-30, -20, -10}));
    EXPECT_EQ(p.cols, (ColumnLines{-50, -30, 0}));
}

TEST(ParseOcrForm, PixelsBecomeMillimetresAtEachAxisResolution) {
    const Parsed p = read(u"{\"body\":["_s + item(u"[1]"_s, u"[1]"_s, u"a"_s, 96, 96, 96, 192) + u"]}"_s, 96, 192);
    // Left 96 px at 96 dpi = 25.4 mm; top 96 px at 192 dpi = 12.7 mm.
    EXPECT_DOUBLE_EQ(p.cols[0], 25.4 - (25.0 + 25.0));
    EXPECT_DOUBLE_EQ(p.rows[1], -12.7);
    EXPECT_DOUBLE_EQ(p.rows[0], -(25.0 + 13.0)); // 25.4 -> 25, 12.7 -> 13
}

TEST(ParseOcrForm, EdgesRoundEachTermHalvesToEven) {
    struct {
        double left, width, right;
    } cases[] = {
        {2.5, 10, 12},  // 2.5 -> 2
        {3.5, 10, 14},  // 3.5 -> 4
        {0, 10.5, 10},  // 10.5 -> 10
        {1.5, 1.5, 4},  // 2 + 2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        const Parsed p = read(u"{\"body\":["_s + item(u"[1]"_s, u"[1]"_s, u"a"_s, c.left, c.left, c.width, c.width) +
                              u"]}"_s);
        EXPECT_DOUBLE_EQ(p.cols.front(), c.left - c.right);
        EXPECT_DOUBLE_EQ(p.rows.front(), -c.right);
    }
}

TEST(ParseOcrForm, DistinctTopsAndLefts) {
    // Tops 10 and 10.3 stay apart (an extra row band); a shared top gives one line.
    const Parsed p = read(u"{\"body\":["_s + item(u"[1]"_s, u"[1]"_s, u"a"_s, 10, 0, 10, 10) + u","_s +
                          item(u"[1]"_s, u"[2]"_s, u"b"_s, 10.3, 10, 10, 10) + u","_s +
                          item(u"[2]"_s, u"[1]"_s, u"c"_s, 20, 0, 10, 10) + u","_s +
                          item(u"[2]"_s, u"[2]"_s, u"d"_s, 20, 10, 10, 10) + u"]}"_s);
    EXPECT_EQ(p.rows, (RowLines{-30, -20, -10.3, -10}));
    EXPECT_EQ(p.cols, (ColumnLines{-20, -10, 0}));
}

TEST(ParseOcrForm, LocationUnderAnyNameAndInItsOwnOrder) {
    // The width listed before the left takes the left of the item before.
    const Parsed p = read(
        uR"({"body":[{"row":[1],"column":[1],"box":{"top":0,"left":40,"width":10,"height":5}},
                     {"row":[1],"column":[2],"pos":{"top":0,"width":10,"left":60,"height":5}}]})"_s);
    // A = max(40 + 10, 40 + 10); the second item's left 60 is still a line.
    EXPECT_EQ(p.cols, (ColumnLines{-10, 0, 10}));
    EXPECT_EQ(p.rows, (RowLines{-5, 0}));
}

TEST(ParseOcrForm, RowsAndColumnsFromZeroAreShiftedToOne) {
    const Parsed zero = read(u"{\"body\":["_s + item(u"[0]"_s, u"[0,1]"_s, u"a"_s, 0, 0, 10, 10) + u","_s +
                             item(u"[1]"_s, u"[0]"_s, u"b"_s, 10, 0, 10, 10) + u"]}"_s);
    EXPECT_EQ(zero.cells[0].StartRow, 1);
    EXPECT_EQ(zero.cells[0].StartColumn, 1);
    EXPECT_EQ(zero.cells[0].EndColumn, 2);
    EXPECT_EQ(zero.cells[1].StartRow, 2);
    // A form numbered from 1 is used as it is.
    const Parsed one = read(u"{\"body\":["_s + item(u"[1]"_s, u"[2]"_s, u"a"_s, 0, 0, 10, 10) + u"]}"_s);
    EXPECT_EQ(one.cells[0].StartRow, 1);
    EXPECT_EQ(one.cells[0].StartColumn, 2);
}

TEST(ParseOcrForm, FormsWithoutLocatedBodyItemsAreAnErrorToTheCaller) {
    const QString bad[] = {
        u"[1,2]"_s,                                                     // not an object
        u"{\"header\":[]}"_s,                                           // no body
        u"{\"body\":[{\"row\":[1],\"column\":[1],\"word\":\"x\"}]}"_s,  // nothing located
        u"{\"body\":[{\"row\":[\"x\"],\"location\":{\"top\":1,\"left\":1}}]}"_s, // unreadable row
    };
    for (const QString& form : bad) {
        SCOPED_TRACE(form.toStdString());
        Parsed p;
        EXPECT_THROW(ParseOcrForm(parse(form), p.cells, p.rows, p.cols, 96, 96), std::runtime_error);
    }
}
