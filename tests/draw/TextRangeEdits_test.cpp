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

} // namespace
} // namespace qv::draw::test
