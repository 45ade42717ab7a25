// SVG import of damaged and hostile files: each is refused with a HostError or comes in
// with what it can draw; none may crash the host.
#include "SvgImportSupport.h"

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
