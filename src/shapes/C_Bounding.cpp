/*
 * Builds an outline boundary around shapes by combining the host's boundary command, bitmap
 * tracing, welds and contours, and deletes the helper shapes it makes on the way. BoundaryOfRange
 * either walks the range item by item, through boundaryOfItem or through boundaryOfLinked for
 * objects with linked shapes, or it sends everything through nestedBoundary into one weld. Most
 * paths end in BoundaryOfVectors, which splits curves into open, closed and other shapes, bounds
 * and welds them, and hands the weld to OffsetBoundary for the contour. Bitmaps go through
 * TraceBitmapOutline instead. Each boundary command replaces the host selection.
 */
#include "shapes/C_Bounding.h"

#include "automation/draw/Application.h"
#include "automation/draw/Bitmap.h"
#include "automation/draw/Color.h"
#include "automation/draw/Curve.h"
#include "automation/draw/Document.h"
#include "automation/draw/Effects.h"
#include "automation/draw/Outline.h"
#include "automation/draw/Trace.h"
#include "automation/draw/Window.h"
#include "common/B_CDRAction.h"
#include "common/B_SortShapeRange.h"
#include "host/A_CheckAppRun.h"
#include "platform/Keyboard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <exception>
#include <vector>

namespace qv {

using namespace Qt::StringLiterals;

namespace {

// Shape types the boundary knows.
enum : int {
    // These are host type numbers as Shape::Type reports them; any type not listed here gets no
    // boundary from boundaryOfItem.
    kRectangle = 1,
    kEllipse = 2,
    kCurve = 3,
    kPolygon = 4,
    kBitmap = 5,
    kText = 6,
    kGroup = 7,
    kCustom = 21,
    kSymbol = 23,
    kPerfectShape = 26,
};

// These types are duplicated and converted to curves in boundaryOfItem; bitmaps, groups and
// symbols take their own branches there, and every other type is dropped.
bool isVectorType(int type) {
    switch (type) {
    case kCurve:
    case kText:
    case kEllipse:
    case kRectangle:
    case kPolygon:
    case kPerfectShape:
    case kCustom:
        return true;
    default:
        return false;
    }
}

// A null shape gives an empty range, which is why callers test Count() == 0 rather than the shape
// itself.
draw::ShapeRange rangeOf(const draw::Shape& s) {
    draw::ShapeRange r;
    if (!s.IsNull()) r.Add(s);
    return r;
}

// The boundary command's result loses its pen before it goes on.
draw::Shape withoutOutline(const draw::Shape& s) {
    // Returns the same handle, and a null shape passes through unchanged, so the result can go
    // straight into rangeOf.
    if (!s.IsNull()) s.Outline().SetNoOutline();
    return s;
}

// Only shapes that are still alive reach the single Delete call; when none are alive, no call is
// made.
void deleteAlive(const draw::ShapeRange& r) {
    draw::ShapeRange alive;
    for (const draw::Shape& s : r.items())
        if (s.IsAlive()) alive.Add(s);
    if (alive.Count() > 0) alive.Delete();
}

// A wide outline of each shape becomes an object that joins the range.
void addOutlineObjects(const draw::ShapeRange& Wide, draw::ShapeRange& Into) {
    // The source shapes stay in Into as well, so a shape's fill and the part of its stroke beyond
    // the fill are bounded together.
    for (const draw::Shape& s : Wide.items()) Into.Add(s.Outline().ConvertToObject());
}

// The top-level pass's handling of one object without linked shapes.
draw::Shape boundaryOfItem(const draw::Shape& Item, double Offset, qint32 Direction, qint32 Corner, bool MoreDetail,
                           bool CheckGroup, double Limit, bool IgnoreOutline, const BoundingSettings& Settings) {
    const int type = Item.Type();
    // A bitmap is traced rather than bounded, and Settings.Manual decides whether the trace dialog
    // shows.
    if (type == kBitmap)
        return TraceBitmapOutline(Item, Offset, Direction, Corner, MoreDetail, Settings.Manual, Settings);
    if (type == kGroup) {
        if (CheckGroup) {
            // The pass works on a duplicate, so the original group stays. The nested pass empties
            // the clone, while parts keeps every ungrouped member for the deletion after it.
            const draw::ShapeRange parts = Item.Duplicate().UngroupAllEx();
            draw::ShapeRange work = parts.Clone();
            const draw::Shape result = BoundaryOfRange(work, Offset, Direction, Corner, MoreDetail, CheckGroup, Limit,
                                                       true, IgnoreOutline, Settings);
            // Members the nested pass does not bound (connectors, guidelines) go too.
            deleteAlive(parts);
            return result;
        }
        // Without its pen, as every other boundary that goes on: the next boundary would
        // count it again.
        draw::ShapeRange work = rangeOf(withoutOutline(CreateBoundaryForShape(Item)));
        if (work.Count() == 0) return {};
        return BoundaryOfVectors(work, Offset, Direction, Corner, MoreDetail, Limit, IgnoreOutline);
    }
    if (type == kSymbol) {
        draw::ShapeRange copy = rangeOf(Item.Duplicate());
        // Reverting a duplicate leaves the original symbol as it is; a failed or empty revert
        // gives no boundary.
        const std::optional<draw::ShapeRange> reverted = RevertSymbolsToShapes(copy);
        if (!reverted || reverted->Count() == 0) return {};
        // With MoreDetail the reverted parts go through the nested pass by kind; otherwise one
        // boundary command covers all of them and the parts are then deleted.
        if (MoreDetail) {
            draw::ShapeRange work = reverted->Clone();
            const draw::Shape result = BoundaryOfRange(work, Offset, Direction, Corner, MoreDetail, CheckGroup, Limit,
                                                       true, IgnoreOutline, Settings);
            deleteAlive(*reverted);
            return result;
        }
        draw::ShapeRange work = rangeOf(withoutOutline(CreateBoundaryForShapeRange(*reverted)));
        deleteAlive(*reverted);
        if (work.Count() == 0) return {};
        return BoundaryOfVectors(work, Offset, Direction, Corner, MoreDetail, Limit, IgnoreOutline);
    }
    if (!isVectorType(type)) return {};
    // A curve copy is used, so the item keeps its own type and nodes.
    const draw::Shape copy = Item.Duplicate();
    copy.ConvertToCurves();
    draw::ShapeRange work = rangeOf(copy);
    // The pen counts only when it is wider than Limit: with Limit 0.5, a width of 1.0 becomes an
    // object that joins work, while a width of 0.5 does not.
    if (!IgnoreOutline && copy.Outline().Width() > Limit) work.Add(copy.Outline().ConvertToObject());
    // Without MoreDetail, the copy and its pen object collapse into one boundary shape first; if
    // the command gives nothing, both go on unchanged.
    if (!MoreDetail) {
        const draw::Shape boundary = CreateBoundaryForShapeRange(work);
        if (!boundary.IsNull()) {
            withoutOutline(boundary);
            work.Delete();
            work = rangeOf(boundary);
        }
    }
    return BoundaryOfVectors(work, Offset, Direction, Corner, MoreDetail, Limit, IgnoreOutline);
}

// An object with linked shapes: the control objects of an effect, taken together.
draw::Shape boundaryOfLinked(const draw::Shape& Item, const draw::ShapeRange& Linked, double Offset, qint32 Direction,
                             qint32 Corner, bool MoreDetail, double Limit, bool IgnoreOutline) {
    // The item and all of its linked shapes are duplicated together and bounded as one, so the
    // originals stay as they are.
    draw::ShapeRange originals = rangeOf(Item);
    originals.AddRange(Linked);
    draw::ShapeRange copies = originals.Duplicate();
    // Only the first copy that matches kBoundingEffectQuery is separated, and its separated parts
    // join the copies.
    const draw::ShapeRange effects = copies.FindShapes({.Query = QString::fromUtf16(kBoundingEffectQuery)});
    if (effects.Count() > 0) {
        const draw::ShapeRange separated = effects.FirstShape().Effect().Separate();
        copies.AddRange(separated);
    }
    // Only copies still alive after the separation are bounded and then deleted; the boundary
    // itself is kept.
    draw::ShapeRange alive;
    for (const draw::Shape& s : copies.items())
        if (s.IsAlive()) alive.Add(s);
    const draw::Shape boundary = CreateBoundaryForShapeRange(alive);
    deleteAlive(alive);
    if (boundary.IsNull()) return {};
    draw::ShapeRange work = rangeOf(withoutOutline(boundary));
    return BoundaryOfVectors(work, Offset, Direction, Corner, MoreDetail, Limit, IgnoreOutline);
}

draw::Shape nestedBoundary(draw::ShapeRange& Range, double Offset, qint32 Direction, qint32 Corner, bool MoreDetail,
                           double Limit, bool IgnoreOutline, const BoundingSettings& Settings) {
    // Symbols at any depth are swapped for their reverted shapes before the type queries run; a
    // failed revert just drops them from the range.
    draw::ShapeRange symbols = Range.FindShapes({.Recursive = true, .Query = u"@type='symbol'"_s});
    if (symbols.Count() > 0) {
        Range.RemoveRange(symbols);
        if (const auto reverted = RevertSymbolsToShapes(symbols)) Range.AddRange(*reverted);
    }
    // Unlike the symbol search, these three queries look only at the range's top-level shapes.
    const draw::ShapeRange bitmaps = Range.FindShapes({.Query = u"@type='bitmap'"_s});
    const draw::ShapeRange effects = Range.FindShapes({.Query = QString::fromUtf16(kBoundingEffectQuery)});
    draw::ShapeRange vectors = Range.FindShapes({.Query = QString::fromUtf16(kBoundingVectorQuery)});

    draw::ShapeRange collected;
    // Each bitmap is traced and then deleted from the document, whether or not its trace gave a
    // boundary.
    for (const draw::Shape& bitmap : bitmaps.items()) {
        const draw::Shape b = TraceBitmapOutline(bitmap, Offset, Direction, Corner, MoreDetail, Settings.Manual, Settings);
        if (!b.IsNull()) collected.Add(b);
        bitmap.Delete();
    }
    // An effect adds the boundary of its separated parts to vectors, and those parts are deleted
    // right away.
    for (const draw::Shape& effect : effects.items()) {
        const draw::ShapeRange separated = effect.Effect().Separate();
        const draw::Shape b = withoutOutline(CreateBoundaryForShapeRange(separated));
        if (!b.IsNull()) vectors.Add(b);
        deleteAlive(separated);
    }
    if (vectors.Count() > 0) {
        vectors.ConvertToCurves();
        // Pens wider than Limit become objects inside vectors, so the bound covers the whole
        // stroke.
        addOutlineObjects(vectors.FindShapes({.Query = WiderOutlineQuery(Limit)}), vectors);
        // MoreDetail passes every vector to BoundaryOfVectors, which deletes its own input.
        // Otherwise one boundary command stands for all of them, and they are deleted here.
        if (MoreDetail) {
            const draw::Shape b = BoundaryOfVectors(vectors, Offset, Direction, Corner, MoreDetail, Limit, IgnoreOutline);
            if (!b.IsNull()) collected.Add(b);
        } else {
            draw::ShapeRange work = rangeOf(withoutOutline(CreateBoundaryForShapeRange(vectors)));
            if (work.Count() > 0) {
                const draw::Shape b = BoundaryOfVectors(work, Offset, Direction, Corner, MoreDetail, Limit, IgnoreOutline);
                if (!b.IsNull()) collected.Add(b);
            }
            deleteAlive(vectors);
        }
    }
    // The range ends empty, and the collected pieces are welded into the one answer.
    Range.RemoveAll();
    if (collected.Count() == 0) return {};
    return WeldShapes(collected);
}

// The shapes along a Z curve through their centres, the last one still last: each weld of
// the tree then joins neighbouring parts of the drawing, which the host unites along their
// seam (a weld's work grows with the seam, not with the whole field), and the result has
// the last shape's look, as the chain's last weld gives it.
QList<draw::Shape> neighboursFirst(const QList<draw::Shape>& shapes) {
    // Only the shapes before the last one get a place on the curve, and the last is appended after
    // them. WeldShapes calls this with at least two shapes, so n is at least 1.
    const size_t n = size_t(shapes.size() - 1);
    std::vector<QPointF> centres;
    centres.reserve(n);
    double left = 0, bottom = 0, right = 0, top = 0;
    for (size_t i = 0; i < n; ++i) {
        const QPointF c(shapes[qsizetype(i)].CenterX(), shapes[qsizetype(i)].CenterY());
        // The bounding box of the centres, started from the first centre.
        left = i ? std::min(left, c.x()) : c.x(), right = i ? std::max(right, c.x()) : c.x();
        bottom = i ? std::min(bottom, c.y()) : c.y(), top = i ? std::max(top, c.y()) : c.y();
        centres.push_back(c);
    }
    const auto spread = [](double v) { // 16 bits apart by one zero bit each
        // Only the low 16 bits of the scaled value count. For example, 3 (binary 11) spreads to
        // binary 101, which is 5.
        quint32 x = quint32(v) & 0xffffu;
        x = (x | (x << 8)) & 0x00ff00ffu;
        x = (x | (x << 4)) & 0x0f0f0f0fu;
        x = (x | (x << 2)) & 0x33333333u;
        return (x | (x << 1)) & 0x55555555u;
    };
    // Each axis is scaled to 0..65535; the 1e-9 floor avoids a division by zero when all centres
    // share that coordinate, and they then all map to 0 on that axis.
    const double sx = 65535 / std::max(right - left, 1e-9), sy = 65535 / std::max(top - bottom, 1e-9);
    std::vector<std::pair<quint32, size_t>> order;
    order.reserve(n);
    for (size_t i = 0; i < n; ++i)
        order.emplace_back(spread((centres[i].x() - left) * sx) | (spread((centres[i].y() - bottom) * sy) << 1), i);
    // The sort is stable, so shapes with equal codes keep their range order.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<draw::Shape> out;
    out.reserve(shapes.size());
    for (const auto& [code, i] : order) out.push_back(shapes[qsizetype(i)]);
    out.push_back(shapes.back());
    return out;
}

} // namespace

// Limit goes through QueryNumberText, and the two queries split the shapes at Limit; a width equal
// to Limit counts as thin.
QString WiderOutlineQuery(double Limit) { return u"@com.outline.width>"_s + QueryNumberText(Limit); }
QString ThinOutlineQuery(double Limit) { return u"@com.outline.width<="_s + QueryNumberText(Limit); }

// Maps a corner type to the contour's end cap: corner 2 gives cap 1, corner 4 gives cap 2, and any
// other corner gives cap 0.
int BoundingEndCapType(int Corner) {
    switch (Corner) {
    case 2: return 1;
    case 4: return 2;
    default: return 0;
    }
}

// Holding Alt pauses the top-level pass before its next item, while events other than user input
// keep being processed.
void WaitWhileAltHeld() {
    while (platform::IsAltDown()) {
        QElapsedTimer clock;
        clock.start();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
        // Sleeps for the rest of each 50 ms slice, so the key is polled about twenty times a
        // second instead of in a busy loop.
        const qint64 left = 50 - clock.elapsed();
        if (left > 0) QThread::msleep(quint64(left));
    }
}

draw::Shape CreateBoundaryForShape(const draw::Shape& Shape) {
    return Shape.IsNull() ? draw::Shape() : CreateBoundaryForShapeRange(rangeOf(Shape));
}

// Replaces the host selection with Range, runs the host's boundary command and takes the active
// shape as its product. Any std::exception on the way becomes a null shape, so callers test IsNull
// instead of catching.
draw::Shape CreateBoundaryForShapeRange(const draw::ShapeRange& Range) {
    try {
        Range.CreateSelection();
        CDRApp.FrameWork().Automation().InvokeItem(QString::fromUtf16(draw::kBoundaryCommandId));
        return CDRApp.ActiveShape();
    } catch (const std::exception&) {
        return {};
    }
}

draw::Shape BoundaryOfRange(draw::ShapeRange& Range, double Offset, qint32 Direction, qint32 Corner, bool MoreDetail,
                            bool CheckGroup, double Limit, bool Nested, bool IgnoreOutline,
                            const BoundingSettings& Settings) {
    // Shapes that match kBoundingSkipQuery, at any depth, are dropped first; an empty range then
    // gives a null shape.
    Range.RemoveRange(Range.FindShapes({.Recursive = true, .Query = QString::fromUtf16(kBoundingSkipQuery)}));
    if (Range.Count() == 0) return {};
    if (Nested) return nestedBoundary(Range, Offset, Direction, Corner, MoreDetail, Limit, IgnoreOutline, Settings);

    draw::Shape last;
    while (Range.Count() > 0) {
        WaitWhileAltHeld();
        // The item and its linked shapes leave the range before they are bounded, so a linked
        // shape is never taken again as an item of its own. Remove(1) drops the first shape.
        const draw::Shape item = Range.FirstShape();
        const draw::ShapeRange linked = item.GetLinkedShapes(8);
        Range.Remove(1);
        Range.RemoveRange(linked);
        const draw::Shape boundary =
            linked.Count() == 0
                ? boundaryOfItem(item, Offset, Direction, Corner, MoreDetail, CheckGroup, Limit, IgnoreOutline, Settings)
                : boundaryOfLinked(item, linked, Offset, Direction, Corner, MoreDetail, Limit, IgnoreOutline);
        // A failed item is skipped. Only the last non-null boundary is returned, and the earlier
        // ones stay in the document.
        if (boundary.IsNull()) continue;
        if (Settings.PutinPowerClip) item.AddToPowerClip(boundary, true);
        last = boundary;
    }
    return last;
}

draw::Shape TraceBitmapOutline(const draw::Shape& Bitmap, double Offset, qint32 Direction, qint32 Corner,
                               bool MoreDetail, bool Manual, const BoundingSettings& Settings) {
    // The trace keeps the bitmap, removes the whole background colour, does not group by colour
    // and merges adjacent pieces; Settings supplies the detail level and corner smoothness.
    draw::TraceSettings trace = Bitmap.Bitmap().Trace(5);
    trace.SetDetailLevelPercent(Settings.Detail);
    trace.SetCornerSmoothness(Settings.CornerSmooth);
    trace.SetDeleteOriginalObject(false);
    trace.SetRemoveBackground(true);
    trace.SetRemoveEntireBackColor(true);
    trace.SetGroupObjectsByColor(false);
    trace.SetMergeAdjacentObjects(true);
    // Manual shows the host's trace dialog, owned by the active window when there is one and by
    // handle 0 otherwise.
    if (Manual) {
        const draw::Window window = CDRApp.ActiveWindow();
        trace.ShowDialog(window.IsNull() ? 0 : window.Handle());
    }
    const draw::ShapeRange traced = trace.Finish();
    QCoreApplication::processEvents();

    draw::Shape outline;
    // An empty trace falls back to the boundary of the bitmap itself. MoreDetail combines every
    // traced piece into one curve; otherwise one boundary command replaces the pieces, and they
    // are deleted.
    if (traced.Count() == 0) {
        outline = CreateBoundaryForShape(Bitmap);
    } else if (MoreDetail) {
        outline = traced.UngroupAllEx().Combine();
    } else {
        outline = CreateBoundaryForShapeRange(traced);
        traced.Delete();
    }
    if (outline.IsNull()) return {};
    outline.Outline().SetNoOutline();
    outline.Curve().Smoothen(Settings.Smooth);
    // OffsetBoundary answers a new shape, so the intermediate outline can be deleted and only the
    // offset shape returned.
    const draw::Shape result = OffsetBoundary(outline, Offset, Direction, Corner);
    outline.Delete();
    return result;
}

draw::Shape BoundaryOfVectors(draw::ShapeRange& Range, double Offset, qint32 Direction, qint32 Corner,
                              bool MoreDetail, double Limit, bool IgnoreOutline) {
    // Groups are flattened and the caller's range is emptied. Everything ungrouped is listed in
    // doomed and deleted at the end.
    draw::ShapeRange work = Range.UngroupAllEx();
    Range.RemoveAll();
    work.ConvertToCurves();
    draw::ShapeRange doomed = work.Clone(); // the input, and what is made on the way
    draw::ShapeRange partial;

    // Open paths leave the ordinary flow. With IgnoreOutline, those with a pen no wider than Limit
    // are dropped and the rest count by their strokes, welded into one piece; without
    // IgnoreOutline, open paths add nothing.
    draw::ShapeRange open = work.FindShapes({.Query = QString::fromUtf16(kBoundingOpenQuery)});
    work.RemoveRange(open);
    if (IgnoreOutline && open.Count() > 0) {
        open.RemoveRange(open.FindShapes({.Recursive = true, .Query = ThinOutlineQuery(Limit)}));
        if (open.Count() > 0) {
            draw::ShapeRange strokes;
            addOutlineObjects(open, strokes);
            const draw::Shape weld = WeldShapes(strokes);
            // MoreDetail keeps the welded strokes as they are; otherwise their boundary stands in
            // for them and the weld is deleted.
            if (MoreDetail) {
                partial.Add(weld);
            } else {
                const draw::Shape b = withoutOutline(CreateBoundaryForShape(weld));
                if (!b.IsNull()) partial.Add(b);
                weld.Delete();
            }
        }
    }

    // Unless IgnoreOutline is set, closed paths gain objects for pens wider than Limit. Those
    // objects are not yet in doomed, which is why closed joins it in the boundary branch.
    draw::ShapeRange closed = work.FindShapes({.Query = QString::fromUtf16(kBoundingClosedQuery)});
    work.RemoveRange(closed);
    if (closed.Count() > 0) {
        if (!IgnoreOutline) addOutlineObjects(closed.FindShapes({.Query = WiderOutlineQuery(Limit)}), closed);
        if (MoreDetail) {
            partial.Add(WeldShapes(closed));
        } else {
            doomed.AddRange(closed);
            const draw::Shape b = withoutOutline(CreateBoundaryForShapeRange(closed));
            if (!b.IsNull()) partial.Add(b);
        }
    }

    // Whatever matched neither query is bounded one shape at a time.
    for (const draw::Shape& s : work.items()) {
        const draw::Shape b = withoutOutline(CreateBoundaryForShape(s));
        if (!b.IsNull()) partial.Add(b);
    }

    draw::Shape result;
    // The pieces are welded, given no fill and a 0.2 pen with dash style 0, and then offset; the
    // weld itself is deleted with the rest.
    if (partial.Count() > 0) {
        const draw::Shape weld = WeldShapes(partial);
        weld.ApplyNoFill();
        weld.Outline().SetWidth(0.2);
        weld.Outline().SetDashStyle(0);
        result = OffsetBoundary(weld, Offset, Direction, Corner);
        doomed.Add(weld);
    }
    // Only a positive index takes the result out of doomed, so the returned shape survives the
    // deletion.
    if (const int at = doomed.IndexOf(result); at > 0) doomed.Remove(at);
    deleteAlive(doomed);
    return result;
}

draw::Shape OffsetBoundary(const draw::Shape& Shape, double Offset, qint32 Direction, qint32 Corner) {
    draw::Shape result;
    // Direction 2 makes no contour, and the answer is a plain duplicate.
    if (Direction == 2) {
        result = Shape.Duplicate();
    } else {
        try {
            // Made with its corners at once; the settings below then change nothing.
            draw::Effect contour = Shape.CreateContour(Direction, Offset, 1, 0, CDRApp.CreateCMYKColor(0, 0, 0, 100),
                                                       CDRApp.CreateCMYKColor(0, 0, 0, 0), BoundingEndCapType(Corner),
                                                       Corner, 45);
            contour.SetCornerType(Corner);
            contour.SetMiterLimit(45);
            contour.SetEndCapType(BoundingEndCapType(Corner));
            const draw::ShapeRange separated = contour.Separate();
            result = separated.FindShape({.Query = u"not @com.staticid="_s + QString::number(Shape.StaticID())});
        } catch (const std::exception&) {
            result = {};
        }
        // The doubled pen grows the shape: it stands in for an outward contour only. An
        // inward contour that leaves nothing falls back to the edge itself.
        if (result.IsNull() && Direction == 1) {
            try {
                const draw::Shape copy = Shape.Duplicate();
                draw::Outline pen = copy.Outline();
                // A pen twice the offset reaches Offset past the edge on each side: for Offset 3
                // the width is 6, and 3 of it lies outside the shape.
                pen.SetWidth(Offset * 2);
                pen.Color().CMYKAssign(0, 0, 0, 0);
                pen.SetLineCaps(1);
                pen.SetBehindFill(true);
                const draw::Shape stroke = pen.ConvertToObject();
                // The weld takes the pen object's look (filled, no outline), so that the
                // boundary follows the welded area and not the doubled pen again.
                const draw::Shape weld = copy.Weld(stroke, false, false);
                result = CreateBoundaryForShape(weld);
                weld.Delete();
            } catch (const std::exception&) {
                result = {};
            }
        }
        // Whatever fails, the caller gets at least a duplicate of the input.
        if (result.IsNull()) result = Shape.Duplicate();
    }
    // Every answer, whether duplicate or contour, ends with a CMYK 0, 0, 0, 100 pen colour.
    result.Outline().Color().CMYKAssign(0, 0, 0, 100);
    return result;
}

draw::Shape WeldShapes(const draw::ShapeRange& Range) {
    const QList<draw::Shape> shapes = Range.items();
    // An empty range gives null, and a single shape comes back as it is, without being deleted.
    // Two or more are reordered by neighboursFirst and welded in pairs, and the inputs are then
    // deleted.
    if (shapes.isEmpty()) return {};
    if (shapes.size() == 1) return shapes.front();
    const draw::Shape result = draw::ShapeRange(neighboursFirst(shapes)).WeldInPairs();
    draw::ShapeRange(shapes).Delete();
    return result;
}

} // namespace qv
