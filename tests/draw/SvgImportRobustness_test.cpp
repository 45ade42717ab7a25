// SVG import of damaged and hostile files: each is refused with a HostError or comes in
// with what it can draw; none may crash the host.
#include "SvgImportSupport.h"

#include <cmath>

using namespace qv::draw;
using namespace qv::draw::test;

namespace {

class SvgRobustness : public SvgImportTest {};

QByteArray nested(const QByteArray& open, const QByteArray& close, int depth, const QByteArray& inner) {
    QByteArray s;
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

// Groups each drawing the next by <use>, n of them, down to a rectangle.
QByteArray useChain(int n) {
    QByteArray s = "<defs>";
    for (int i = 0; i < n; ++i)
        s += "<g id='g" + QByteArray::number(i) + "'><use href='#g" + QByteArray::number(i + 1) + "'/></g>";
    s += "<rect id='g" + QByteArray::number(n) + "' width='10' height='10'/></defs><use href='#g0'/>";
    return s;
}

constexpr int refused = -1;

} // namespace

TEST_F(SvgRobustness, DeepNestingIsRefusedOrCutNotACrash) {
    const QByteArray rect = "<rect width='1' height='1'/>";
    struct Case {
        const char* what;
        QByteArray body;
        int shapes; // top-level shapes made, or `refused`
    };
    const Case cases[] = {
        {"groups nested 200 deep", nested("<g>", "</g>", 200, rect), 1},
        {"groups nested 100,000 deep", nested("<g>", "</g>", 100000, rect), refused},
        {"tspans nested 100,000 deep", "<text>" + nested("<tspan>", "</tspan>", 100000, "x") + "</text>", refused},
        {"clip path groups nested 100,000 deep",
         "<clipPath id='c'>" + nested("<g>", "</g>", 100000, rect) + "</clipPath><rect width='5' height='5' clip-path='url(#c)'/>",
         refused},
        {"a chain of 100 uses", useChain(100), 1},
        {"a chain of 5,000 uses: the part beyond the walk's depth is left out", useChain(5000) + rect, 1},
        // Each nesting within the file's bound, together deeper than the walk goes: the
        // chain's own use draws, the one under 254 groups is cut.
        {"uses through groups nested 254 deep",
         useChain(3).replace("<use href='#g1'/>", nested("<g>", "</g>", 252, "<use href='#g1'/>")) +
             nested("<g>", "</g>", 254, "<use href='#g0'/>"),
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.shapes == refused) {
            EXPECT_THROW(importMm(c.body), HostError);
            continue;
        }
        const ShapeRange r = importMm(c.body);
        EXPECT_EQ(r.Count(), c.shapes);
        r.Delete();
    }
}

TEST_F(SvgRobustness, UsesMultiplyingBeyondMillionsAreRefusedAndLeaveNothing) {
    // Seven levels of ten uses each: ten million rectangles.
    QByteArray body = "<defs><rect id='l0' width='1' height='1'/>";
    for (int level = 1; level <= 7; ++level) {
        body += "<g id='l" + QByteArray::number(level) + "'>";
        for (int i = 0; i < 10; ++i) body += "<use href='#l" + QByteArray::number(level - 1) + "'/>";
        body += "</g>";
    }
    body += "</defs><rect width='5' height='5'/><use href='#l7'/>";
    layer.CreateRectangle(0, 10, 10, 0);
    EXPECT_THROW(importMm(body), HostError);
    EXPECT_EQ(layer.Shapes().Count(), 1) << "only what was there before";
    EXPECT_EQ(importMm(body.replace("#l7", "#l4")).Count(), 2) << "ten thousand are drawn";
}

TEST_F(SvgRobustness, NumbersBeyondRangeDrawNothingWhereTheyStand) {
    struct Case {
        const char* body;
        int shapes; // besides a 1 mm square each file ends with
    };
    const Case cases[] = {
        {"<path d='M0 0 L1e999 5 L 10 10' stroke='black'/>", 0}, // path data up to the error
        {"<path d='M0 0 L10 0 A1e999 1 0 0 1 20 0' stroke='black'/>", 1},
        {"<path d='M0 0 A1e308 1e308 0 0 1 10 0' stroke='black'/>", 1}, // as good as straight
        {"<rect width='1e999' height='10'/>", 0},
        {"<rect width='1e307in' height='10'/>", 0}, // overflows when converted
        {"<rect width='10' height='10' transform='scale(1e200) scale(1e200)'/>", 0},
        {"<svg width='10' height='10' viewBox='0 0 1e-320 1' preserveAspectRatio='none'><rect width='1' height='1'/></svg>",
         0},
        {"<rect width='10' height='10' opacity='nan' fill-opacity='inf'/>", 1},
        {"<text x='1e999' y='1e999'>a</text>", 1},
        {"<text x='1' y='1' font-size='1e999'>a</text>", 1},
        {"<linearGradient id='g' x2='1e999'><stop stop-color='#f00'/><stop offset='nan' stop-color='#00f'/>"
         "</linearGradient><rect width='10' height='10' fill='url(#g)'/>",
         1},
        {"<rect width='10' height='10' fill='rgb(1e999, nan, 50%)' stroke-width='1e999' stroke='red'/>", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const ShapeRange r = importMm(QByteArray(c.body) + "<rect x='99' y='99' width='1' height='1'/>");
        EXPECT_EQ(r.Count(), c.shapes + 1);
        for (const Shape& s : r.items()) {
            EXPECT_TRUE(std::isfinite(s.LeftX()) && std::isfinite(s.TopY()) && std::isfinite(s.SizeWidth()) &&
                        std::isfinite(s.SizeHeight()))
                << s.LeftX() << ", " << s.TopY() << " " << s.SizeWidth() << " x " << s.SizeHeight();
            EXPECT_EQ(s.TransparencyUniform(), 0);
        }
        r.Delete();
    }
}

TEST_F(SvgRobustness, PatternsOfTooManyTilesTimesShapesFallBackHoweverTheirShapesAreHeld) {
    // 2,500 tiles of ten squares each: listed, inside a group or inside nested groups,
    // they are too many to draw, and the fill's fallback colour stands in.
    QByteArray squares;
    for (int i = 0; i < 10; ++i) squares += "<rect x='0." + QByteArray::number(i) + "' width='0.1' height='1' fill='green'/>";
    const struct {
        const char* what;
        QByteArray content;
    } cases[] = {
        {"listed", squares},
        {"in a group", "<g>" + squares + "</g>"},
        {"in groups in a group", "<g><g>" + squares.left(squares.size() / 2) + "</g><g>" + squares.mid(squares.size() / 2) +
                                     "</g></g>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ShapeRange r = importMm("<pattern id='p' width='2' height='2' patternUnits='userSpaceOnUse'>" + c.content +
                                      "</pattern><rect width='100' height='100' fill='url(#p) red'/>");
        ASSERT_EQ(r.Count(), 1);
        EXPECT_TRUE(r.Item(1).PowerClip().IsNull()) << "no tiles";
        EXPECT_TRUE(rgbIs(r.Item(1).Fill().UniformColor(), 255, 0, 0));
        r.Delete();
    }
    // Fewer tiles of the same group are drawn.
    const ShapeRange drawn = importMm("<pattern id='p' width='20' height='20' patternUnits='userSpaceOnUse'><g>" + squares +
                                      "</g></pattern><rect width='100' height='100' fill='url(#p) red'/>");
    ASSERT_EQ(drawn.Count(), 1);
    EXPECT_FALSE(drawn.Item(1).PowerClip().IsNull());
}
