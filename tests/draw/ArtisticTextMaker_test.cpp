// Texts made by the thousand through ArtisticTextMaker: each is the very shape that
// CreateArtisticText and a move of its edge onto the same x give, and the texts of one
// command group go with one undo.
#include "DrawTestSupport.h"
#include "automation/draw/ArtisticTextMaker.h"
#include "automation/draw/internal/Nodes.h"

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::test {
namespace {

using Side = ArtisticTextMaker::Side;

class TextMaker : public DrawTest {
protected:
    static void expectSame(const Shape& made, const Shape& moved, const std::string& what) {
        const internal::ShapeData &a = made.node()->d, &b = moved.node()->d;
        EXPECT_EQ(a.type, b.type) << what;
        EXPECT_EQ(a.artistic, b.artistic) << what;
        EXPECT_EQ(a.xf, b.xf) << what;
        EXPECT_EQ(a.outline, b.outline) << what;
        EXPECT_EQ(a.fill, b.fill) << what;
        const internal::TextData &t = a.text.get(), &u = b.text.get();
        EXPECT_EQ(t.text, u.text) << what;
        EXPECT_EQ(t.origin, u.origin) << what;
        EXPECT_EQ(t.alignment, u.alignment) << what;
        ASSERT_EQ(t.runs.size(), u.runs.size()) << what;
        for (size_t i = 0; i < t.runs.size(); ++i) {
            EXPECT_EQ(t.runs[i].start, u.runs[i].start) << what;
            EXPECT_EQ(t.runs[i].length, u.runs[i].length) << what;
            EXPECT_TRUE(t.runs[i].format.sameLook(u.runs[i].format)) << what;
        }
        EXPECT_EQ(made.LeftX(), moved.LeftX()) << what;
        EXPECT_EQ(made.RightX(), moved.RightX()) << what;
        EXPECT_EQ(made.TopY(), moved.TopY()) << what;
        EXPECT_EQ(made.BottomY(), moved.BottomY()) << what;
    }
};

// Sides, texts measured in pieces (digits and Han) and whole, several lines, no
// characters, another unit, another format.
TEST_F(TextMaker, MakesWhatCreatingAndMovingGive) {
    const struct {
        Side side;
        void (Shape::*move)(double) const;
        const char* name;
    } sides[] = {{Side::Left, &Shape::SetLeftX, "left"},
                 {Side::Centre, &Shape::SetCenterX, "centre"},
                 {Side::Right, &Shape::SetRightX, "right"}};
    const QString texts[] = {u"前缀007后缀"_s, u"12"_s, u"Abc 9"_s, u"two\rlines"_s, QString()};
    for (const int unit : {3, 1})
        for (const bool numbering : {true, false}) {
            doc.SetUnit(unit);
            const ArtisticTextMaker maker = numbering ? ArtisticTextMaker(layer, 0, -1, u"黑体"_s, 12, -2, -2, 0, 1)
                                                      : ArtisticTextMaker(layer, 0, 0, u"DejaVu Serif"_s, 30, 1, 1, 1, 3);
            for (const auto& s : sides)
                for (const QString& text : texts) {
                    const double x = 13.37, y = 4.5;
                    const Shape moved = numbering ? layer.CreateArtisticText(x, y, text, 0, -1, u"黑体"_s, 12, -2, -2, 0, 1)
                                                  : layer.CreateArtisticText(x, y, text, 0, 0, u"DejaVu Serif"_s, 30, 1, 1, 1, 3);
                    (moved.*s.move)(x);
                    const Shape made = maker.Make(text, x, s.side, y);
                    EXPECT_EQ(doc.ActiveShape(), made);
                    expectSame(made, moved,
                               std::string(s.name) + " " + text.toStdString() + " unit " + std::to_string(unit));
                }
        }
}

// One undo takes every text of a command group away, a redo brings them back in order
// with their boxes; outside a group each text is its own step, as a created one is.
TEST_F(TextMaker, TextsOfOneGroupGoWithOneUndo) {
    const Shape before = rect(u"before"_s, 0, 0, 5, 5);
    const ArtisticTextMaker maker(layer, 0, -1, u"黑体"_s, 12, -2, -2, 0, 1);
    doc.BeginCommandGroup(u"numbers"_s);
    QList<qint32> made;
    QList<double> rights;
    for (int i = 1; i <= 50; ++i) {
        const Shape t = maker.Make(QString::number(i), 10.0 * i, Side::Right, 20);
        made << t.StaticID();
        rights << t.RightX();
    }
    doc.EndCommandGroup();
    EXPECT_EQ(layer.Shapes().Count(), 51);
    doc.Undo();
    EXPECT_EQ(layer.Shapes().Count(), 1);
    EXPECT_TRUE(before.IsAlive());
    doc.Redo();
    QList<Shape> back = layer.Shapes().All().items(); // front to back
    back.removeLast();
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(ids(back), made);
    for (int i = 0; i < back.size(); ++i) EXPECT_EQ(back[i].RightX(), rights[i]) << i;

    maker.Make(u"a"_s, 0, Side::Left, 0);
    maker.Make(u"b"_s, 0, Side::Left, 0);
    doc.Undo();
    EXPECT_EQ(layer.Shapes().Count(), 52);
    EXPECT_EQ(layer.Shapes().Item(1).Text().Story().Text(), u"a"_s);
}

TEST_F(TextMaker, ADeletedLayerFails) {
    const Layer extra = doc.ActivePage().CreateLayer(u"extra"_s);
    const ArtisticTextMaker maker(extra);
    extra.Delete();
    EXPECT_THROW(maker.Make(u"1"_s, 0, Side::Left, 0), HostError);
}

} // namespace
} // namespace qv::draw::test
