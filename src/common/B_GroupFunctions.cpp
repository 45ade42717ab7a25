// Box queries, working shapes and shape outlines of the grouping module.
#include "common/B_GroupFunctions.h"

#include "automation/draw/Document.h"
#include "automation/draw/Layer.h"
#include "automation/draw/Page.h"
#include "automation/draw/Shapes.h"
#include "common/B_SortShapeRange.h"
#include "host/A_CheckAppRun.h"
#include "platform/Ui.h"

using namespace Qt::Literals::StringLiterals;

namespace qv {

using draw::Shape;
using draw::ShapeRange;

namespace {

// A subtraction of a negative number reads more plainly as an addition.
QString withoutDoubleMinus(QString query) { return query.replace(u"--"_s, u"+"_s); }

// The centre query writes a negative number with a blank before it, so that no doubled
// minus arises.
QString centreNumberText(double x) {
    // A negative x gets a blank and "-0" in front of its plain digits, so the "-" before it in the
    // query reads "- -0…" and never becomes "--", which withoutDoubleMinus would turn into "+".
    return x < 0 ? u" -0"_s + PlainDecimalText(x) : QueryNumberText(x);
}

// Rectangles that meet, a shared border or a degenerate box (a straight line) included:
// the exact crossing test decides those.
bool meets(const draw::Rect& a, const draw::Rect& b) {
    // Closed intervals on both axes, so boxes that only share an edge or corner count as meeting;
    // with zero width the left and right tests still pass where the line lies within the other
    // box.
    return a.Left() <= b.Right() && b.Left() <= a.Right() && a.Bottom() <= b.Top() && b.Bottom() <= a.Top();
}

} // namespace

// Touch negates "lies wholly beyond one side" (bottom at or above Top, top at or below Bottom, and
// so on), so a shape that only touches the border is not found; without Touch all four sides must
// lie within the rectangle.
QString BoxQuery(double Left, double Top, double Right, double Bottom, bool Touch) {
    // Written into one text: the engines ask tens of thousands of these.
    QString s;
    // Room for the fixed text plus four numbers, so appending rarely reallocates.
    s.reserve(192);
    const auto put = [&s](QStringView text, double v) {
        s += text;
        AppendQueryNumberText(s, v);
    };
    if (Touch) {
        put(u"!(@bottom.value-", Top);
        put(u">=0 or @top.value-", Bottom);
        put(u"<=0 or  @right.value-", Left);
        put(u"<=0 or @left.value-", Right);
        s += u">=0)";
    } else {
        put(u"@bottom.value-", Bottom);
        put(u">=0 and  @top.value-", Top);
        put(u"<=0 and @right.value-", Right);
        put(u"<=0 and @left.value-", Left);
        s += u">=0";
    }
    // A negative number turns "-" plus "-5" into "--5", which becomes "+5": with Bottom −5,
    // "@top.value--05" becomes "@top.value+05".
    return withoutDoubleMinus(std::move(s));
}

QString CenterInBoxQuery(double Left, double Top, double Right, double Bottom) {
    const auto q = centreNumberText;
    return withoutDoubleMinus(u"@centery.value-"_s + q(Bottom) + u">=0 and  @centery.value-"_s + q(Top) +
                              u"<=0 and @centerx.value-"_s + q(Right) + u"<=0 and @centerx.value-"_s + q(Left) +
                              u">=0"_s);
}

ShapeRange FindShapesInBox(const ShapeRange& Range, double Left, double Top, double Right, double Bottom, bool Touch,
                           bool Recursive) {
    // Only the query is built here; Range is searched by the host in one call.
    return Range.FindShapes(draw::FindArgs{.Recursive = Recursive, .Query = BoxQuery(Left, Top, Right, Bottom, Touch)});
}

ShapeRange FindShapesByCenterInBox(const ShapeRange& Range, double Left, double Top, double Right, double Bottom,
                                   bool Recursive) {
    return Range.FindShapes(
        draw::FindArgs{.Recursive = Recursive, .Query = CenterInBoxQuery(Left, Top, Right, Bottom)});
}

ShapeRange GetWorkingShapes(bool LeaveLockedOut, bool LeaveSpecialAndHiddenOut, bool AskAboutMasterShapes,
                            bool AddPageFrame) {
    ShapeRange result;
    // Captures result by reference; the rectangle spans the active page's corners on its bottom
    // layer, without fill or outline, and is moved behind everything.
    const auto addFrame = [&] {
        const draw::Page page = CDRActiveDoc.ActivePage();
        draw::Layer bottom = page.Layers().Bottom();
        Shape frame = bottom.CreateRectangle(page.LeftX(), page.TopY(), page.RightX(), page.BottomY());
        frame.ApplyNoFill();
        frame.Outline().SetNoOutline();
        frame.OrderToBack();
        result.Add(frame);
    };

    // A selection is answered as it is: none of the filters below apply to it.
    if (CDRActiveDoc.SelectionInfo().Count > 0) {
        result = CDRActiveDoc.SelectionRange();
        if (AddPageFrame) addFrame();
        return result;
    }
    try {
        const draw::Shapes pageShapes = CDRActiveDoc.ActivePage().Shapes();
        // Each filter query runs on the page's shapes; its hits are then taken out of result.
        const auto onPage = [&](const QString& query) {
            return pageShapes.FindShapes(draw::FindArgs{.Query = query});
        };
        result = pageShapes.All();
        if (AskAboutMasterShapes) {
            const ShapeRange master = onPage(u"@com.Layer.Master = true"_s);
            // The question is asked only when master-layer shapes exist, and they are removed only
            // on Yes.
            if (master.Count() > 0 &&
                platform::ui().MsgBox(u"页面外的桌面图层上检测到多个对象，是否排除掉!"_s, platform::vbYesNo) ==
                    platform::vbYes)
                result.RemoveRange(master);
        }
        if (LeaveSpecialAndHiddenOut)
            result.RemoveRange(onPage(u"@com.Layer.IsSpecialLayer = true or  @com.Layer.visible = False"_s));
        if (LeaveLockedOut) result.RemoveRange(onPage(u"@com.Locked = true"_s));
        // These two run on result itself, after the optional filters, so they apply in every case
        // without a selection.
        result.RemoveRange(result.FindShapes(draw::FindArgs{.Query = u"@width.value=0 or @height.value=0"_s}));
        result.RemoveRange(result.FindShapes(draw::FindArgs{.Query = u"@Type = 'guideline'"_s}));
        // The frame is added last, so no filter above can remove it; an earlier failure skips it.
        if (AddPageFrame) addFrame();
    } catch (...) {
        // The gathering stops where it failed; the caller works on what it has.
    }
    return result;
}

draw::Curve GetOutlineCurve(const Shape& Shape) {
    switch (Shape.Type()) {
    case 1:
    case 2:
    case 3:
    case 4:
    // These five types give their own display curve; every other type falls to the box below.
    case 26: return Shape.DisplayCurve();
    default: break;
    }
    // GetBoundingBox gives the bottom-left corner and the size; the nodes run top-left, top-right,
    // bottom-right, bottom-left: for x 0, y 0, w 10, h 5 they are (0,5), (10,5), (10,0), (0,0).
    double x, y, w, h;
    Shape.GetBoundingBox(x, y, w, h, false);
    draw::Curve c = CDRActiveDoc.CreateCurve();
    draw::SubPath sp = c.CreateSubPath(x, y + h);
    sp.AppendLineSegment(x + w, y + h);
    sp.AppendLineSegment(x + w, y);
    sp.AppendLineSegment(x, y);
    sp.SetClosed(true);
    return c;
}

bool CurvesIntersect(const draw::Curve& A, const draw::Curve& B) {
    const draw::Rect boxA = A.BoundingBox(), boxB = B.BoundingBox();
    // Curves whose boxes do not meet cannot cross, so no sub-path is read.
    if (!meets(boxA, boxB)) return false;
    // The shared part of the two boxes, as left, bottom, width, height: A over 0..10 on both axes
    // and B over 5..20 give (5, 5, 5, 5); boxes sharing only an edge give zero width or height.
    const draw::Rect common(std::max(boxA.Left(), boxB.Left()), std::max(boxA.Bottom(), boxB.Bottom()),
                            std::min(boxA.Right(), boxB.Right()) - std::max(boxA.Left(), boxB.Left()),
                            std::min(boxA.Top(), boxB.Top()) - std::max(boxA.Bottom(), boxB.Bottom()));
    const auto subPathsB = B.SubPaths();
    QList<draw::SubPath> nearB;
    // B's sub-paths near the shared part are picked once, not once per sub-path of A.
    for (const draw::SubPath& b : subPathsB)
        if (meets(b.BoundingBox(), common)) nearB << b;
    for (const draw::SubPath& a : A.SubPaths()) {
        if (!meets(a.BoundingBox(), common)) continue;
        for (const draw::SubPath& b : nearB)
            if (a.GetIntersections(b).Count() > 0) return true;
    }
    return false;
}

void ClearShapeNames(const ShapeRange& Range) {
    // Only shapes that have a name are written.
    for (Shape s : Range.items())
        if (!s.Name().isEmpty()) s.SetName(QString());
}

} // namespace qv
