// Text written into a story: the new characters take the format at the start of what they
// replace, and the runs of one format stay merged.
#include "DrawTestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::test {
namespace {

class TextRangeEdits : public DrawTest {};

// The runs of a story as "text" or "*text*" for bold ones, joined by "|".
QString runsOf(const TextRange& story) {
    QStringList runs;
    for (const TextRange& r : story.EnumRanges())
        runs << (r.Bold() ? u"*"_s + r.Text() + u"*"_s : r.Text());
    return runs.join(u'|');
}

TEST_F(TextRangeEdits, NewCharactersTakeTheFormatAtTheirStartAndRunsStayMerged) {
    struct Case {
        int start, end;
        QString text, runs;
    };
    const std::vector<Case> cases = {
        {1, 1, u"x"_s, u"axa|*BB*|cc"_s},     // inside a run
        {2, 2, u"x"_s, u"aa|*xBB*|cc"_s},     // at the start of the bold run
        {2, 4, u"Q"_s, u"aa|*Q*|cc"_s},       // over the whole bold run
        {3, 4, u"QQQ"_s, u"aa|*BQQQ*|cc"_s},  // the end of a run
        {1, 3, u"Z"_s, u"aZ|*B*|cc"_s},       // across two runs
        {2, 4, QString(), u"aacc"_s},         // a run deleted: its neighbours join
        {6, 6, u"z"_s, u"aa|*BB*|ccz"_s},     // after the last character
        {0, 6, u"new"_s, u"new"_s},           // everything
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runs.toStdString());
        Shape text = layer.CreateArtisticText(0, 0, u"aaBBcc"_s);
        text.Text().Story().Range(2, 4).SetBold(true);
        text.Text().Story().Range(c.start, c.end).SetText(c.text);
        EXPECT_EQ(runsOf(text.Text().Story()), c.runs);
    }

    // Everything deleted leaves the first character's format for what is typed next.
    Shape text = layer.CreateArtisticText(0, 0, u"BBcc"_s);
    text.Text().Story().Range(0, 2).SetBold(true);
    text.Text().Story().SetText(QString());
    text.Text().Story().InsertBefore(u"n"_s);
    EXPECT_EQ(runsOf(text.Text().Story()), u"*n*"_s);
}

TEST_F(TextRangeEdits, InsertsFromTheLastPlaceToTheFirstAreUndoneAsOneStep) {
    Shape text = layer.CreateArtisticText(0, 0, u"x x x"_s);
    text.Text().Story().Range(2, 3).SetBold(true);
    doc.BeginCommandGroup(u"numbers"_s);
    TextRange story = text.Text().Story();
    for (int k = 2; k >= 0; --k)
        story.Range(2 * k, 2 * k + 1).InsertBefore(QString::number(k + 1));
    doc.EndCommandGroup();
    EXPECT_EQ(runsOf(text.Text().Story()), u"1x |*2x*| 3x"_s);
    doc.Undo();
    EXPECT_EQ(runsOf(text.Text().Story()), u"x |*x*| x"_s);
}

// The many-place insertion gives what the single inserts from the last place to the first
// give, inside a selection too, and changes nothing when one place is wrong.
TEST_F(TextRangeEdits, InsertBeforeEachIsTheSingleInsertsFromTheLast) {
    struct Case {
        int from, to; // the range worked; -1: the story
        std::vector<TextInsertion> insertions;
    };
    const std::vector<Case> cases = {
        {-1, -1, {{0, u"1"_s}, {2, u"2"_s}, {4, u"3"_s}}},       // run starts and inside runs
        {-1, -1, {{2, u"a"_s}, {2, u"b"_s}, {6, u"end"_s}}},     // one place twice; after the last character
        {-1, -1, {{1, QString()}, {3, u"xy"_s}}},                // an empty piece
        {2, 5, {{0, u"["_s}, {1, u"+"_s}, {3, u"]"_s}}},         // relative to a part of the story
        {0, 0, {{0, u"n"_s}}},                                   // an empty range
    };
    const auto fresh = [&] {
        Shape text = layer.CreateArtisticText(0, 0, u"aaBBcc"_s);
        text.Text().Story().Range(2, 4).SetBold(true);
        return text;
    };
    const auto range = [](const Shape& s, const Case& c) {
        return c.from < 0 ? s.Text().Story() : s.Text().Story().Range(c.from, c.to);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        const Shape one = fresh(), each = fresh();
        const TextRange r = range(one, c);
        for (size_t k = c.insertions.size(); k-- > 0;)
            r.Range(c.insertions[k].position, c.insertions[k].position).InsertBefore(c.insertions[k].text);
        range(each, c).InsertBeforeEach(c.insertions);
        EXPECT_EQ(runsOf(each.Text().Story()), runsOf(one.Text().Story()));
        EXPECT_EQ(each.Text().Story().Text(), one.Text().Story().Text());
    }

    // A text whose runs do not reach its end (all deleted): the single road.
    Shape emptied = layer.CreateArtisticText(0, 0, u"BB"_s);
    emptied.Text().Story().SetBold(true);
    emptied.Text().Story().SetText(QString());
    emptied.Text().Story().InsertBeforeEach({{0, u"n"_s}, {0, u"m"_s}});
    EXPECT_EQ(runsOf(emptied.Text().Story()), u"*nm*"_s);

    const Shape text = fresh();
    TextRange part = text.Text().Story().Range(1, 3);
    EXPECT_THROW(part.InsertBeforeEach({{0, u"x"_s}, {3, u"y"_s}}), HostError); // beyond the range
    EXPECT_THROW(part.InsertBeforeEach({{2, u"x"_s}, {1, u"y"_s}}), HostError); // out of order
    EXPECT_THROW(part.InsertBeforeEach({{-1, u"x"_s}}), HostError);
    EXPECT_EQ(runsOf(text.Text().Story()), u"aa|*BB*|cc"_s);
    part.InsertBeforeEach({{0, u"<"_s}, {2, u">"_s}});
    EXPECT_EQ(part.Text(), u"<aB>"_s); // the range grows by what went in
}

TEST_F(TextRangeEdits, InsertBeforeEachIsOneChangeUndoneAsOne) {
    Shape text = layer.CreateArtisticText(0, 0, u"x x x"_s);
    text.Text().Story().Range(2, 3).SetBold(true);
    const int steps = doc.UndoList().size();
    text.Text().Story().InsertBeforeEach({{0, u"1"_s}, {2, u"2"_s}, {4, u"3"_s}});
    EXPECT_EQ(runsOf(text.Text().Story()), u"1x |*2x*| 3x"_s);
    EXPECT_EQ(doc.UndoList().size(), steps + 1);
    doc.Undo();
    EXPECT_EQ(runsOf(text.Text().Story()), u"x |*x*| x"_s);
}

} // namespace
} // namespace qv::draw::test
