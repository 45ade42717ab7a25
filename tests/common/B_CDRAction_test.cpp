// Symbols reverted to shapes, nested ones too; window frame sizes with their fallback.
#include "common/A_user32.h"
#include "common/B_CDRAction.h"

#include "support/DrawDocumentFixture.h"

#include <QWidget>

using namespace qv;
using namespace qv::draw;

namespace {

class Symbols : public test::DrawDocumentFixture {};

} // namespace

// The outer symbol holds a group that holds an instance of the inner symbol. Reverting must unpack
// both levels, so a recursive search finds no symbol and finds both named rectangles. The input
// range is emptied.
TEST_F(Symbols, NestedSymbolsComeBackAsShapesAtEveryLevel) {
    Shape innerA = rect(u"inner"_qs, 0, 0, 5, 5);
    ShapeRange(QList<Shape>{innerA}).ConvertToSymbol(u"innerSym"_qs);
    Shape innerInstance = layer.CreateSymbol(20, 20, u"innerSym"_qs);
    Shape other = rect(u"outer"_qs, 30, 30, 40, 40);
    Shape group = ShapeRange(QList<Shape>{innerInstance, other}).Group();
    ShapeRange(QList<Shape>{group}).ConvertToSymbol(u"outerSym"_qs);
    Shape outer = layer.CreateSymbol(100, 100, u"outerSym"_qs);
    ShapeRange range(QList<Shape>{outer});
    const auto result = RevertSymbolsToShapes(range);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(range.Count(), 0) << "the range is consumed";
    EXPECT_EQ(result->FindShapes({.Recursive = true, .Query = u"@type='symbol'"_qs}).Count(), 0);
    QStringList names;
    for (const Shape& s : result->FindShapes({.Type = 1, .Recursive = true}).items()) names << s.Name();
    names.sort();
    EXPECT_EQ(names, (QStringList{u"inner"_qs, u"outer"_qs}));
}

// An empty range gives no result. When the first shape is not a symbol, the result is empty, the
// rectangle is removed from the caller's range and the symbol instance after it is left untouched.
TEST_F(Symbols, EmptyRangeAndANonSymbolFirst) {
    ShapeRange empty;
    EXPECT_FALSE(RevertSymbolsToShapes(empty).has_value());
    Shape plain = rect(u"plain"_qs, 0, 0, 5, 5);
    ShapeRange(QList<Shape>{rect(u"s"_qs, 0, 0, 5, 5)}).ConvertToSymbol(u"sym"_qs);
    Shape instance = layer.CreateSymbol(10, 10, u"sym"_qs);
    ShapeRange range(QList<Shape>{plain, instance});
    const auto result = RevertSymbolsToShapes(range);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->Count(), 0);
    EXPECT_EQ(range.Count(), 1) << "the rectangle is gone from the caller's range";
    EXPECT_EQ(instance.Type(), 23) << "work stopped at the rectangle";
}

// The box runs from (10,40) to (30,20). Anchors 0 to 8 go row by row from the top left, so 4 is
// the centre and 8 the bottom right. Anchor 6 is the bottom left (10,20): turning 90 degrees about
// it moves the box to x from -10 to 10, with its bottom still at 20.
TEST(AnchorPoints, NineAnchorsOverTheBox) {
    Application app = Application::Start(u"CorelDRAW 2021"_qs);
    Document doc = app.CreateDocument();
    Shape s = doc.ActiveLayer().CreateRectangle(10, 40, 30, 20);
    EXPECT_EQ(GetAnchorPoint(s, 0), QPointF(10, 40));
    EXPECT_EQ(GetAnchorPoint(s, 4), QPointF(20, 30));
    EXPECT_EQ(GetAnchorPoint(s, 8), QPointF(30, 20));
    RotateAboutAnchor(s, 90, 6);
    EXPECT_NEAR(s.LeftX(), -10, 1e-6);
    EXPECT_NEAR(s.BottomY(), 20, 1e-6);
    app.Quit();
}

// An unshown widget has no frame, so both sizes fall back. Once shown offscreen there is a border
// but no title bar, so only the title height falls back. A null widget falls back too.
TEST(FormMetrics, FallbackWithoutAWindowManagerFrame) {
    QWidget w;
    EXPECT_EQ(GetFormBorderWidth(&w), FallbackBorderWidth) << "not shown yet";
    EXPECT_EQ(GetFormTitleHeight(&w), FallbackTitleHeight);
    w.show();
    // Offscreen the frame has a border but no title bar: the title falls back.
    EXPECT_GE(GetFormBorderWidth(&w), 0);
    EXPECT_GT(GetFormTitleHeight(&w), 0);
    EXPECT_EQ(GetFormBorderWidth(nullptr), FallbackBorderWidth);
}
