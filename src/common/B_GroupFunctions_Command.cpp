// Grouping by a dragged sample box, and the one-shot group commands of hot keys 22 and 23.
#include "common/B_GroupFunctions.h"

#include "automation/draw/Application.h"
#include "automation/draw/Document.h"
#include "automation/draw/Page.h"
#include "automation/draw/Shapes.h"
#include "common/B_GroupFunctions_Box.h"
#include "common/B_SortShapeRange.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qv {

using draw::Shape;
using draw::ShapeRange;
using grouping::Box;

namespace {

// The reading order that starts at the corner towards which the sample lies.
qint32 patternOrder(const Box& sample, double cx, double cy, bool vertical) {
    // Compares the sample's centre with the centre of the whole range: a sample left of and above
    // it gives 1 (0 with vertical), right and above 3 (2), left and below 5 (4), right and below 7
    // (6).
    const bool right = (sample.Left + sample.Right) / 2 > cx;
    const bool above = (sample.Top + sample.Bottom) / 2 > cy;
    if (right) return above ? (vertical ? 2 : 3) : (vertical ? 6 : 7);
    return above ? (vertical ? 0 : 1) : (vertical ? 4 : 5);
}

ShapeRange inBox(const ShapeRange& r, const Box& b, bool touch) {
    return FindShapesInBox(r, b.Left, b.Top, b.Right, b.Bottom, touch);
}

// Puts back what the engine switched: optimisation off, events on, its command group closed.
void closeEngine() {
    CDRApp.SetOptimization(false);
    CDRApp.SetEventsEnabled(true);
    CDRActiveDoc.EndCommandGroup();
}

} // namespace

std::optional<ShapeRange> GroupByBoxPattern(ShapeRange& Range, bool Touch, bool Vertical) {
    // An empty range gets the closing (its failures ignored) and no result at all.
    if (Range.Count() == 0) {
        try {
            closeEngine();
        } catch (...) {
        }
        return std::nullopt;
    }
    ShapeRange result;
    try {
        // The unit is set first, so the dragged rectangle, the boxes read and the query numbers
        // all share it.
        CDRActiveDoc.SetUnit(3);
        const auto dropFound = [&](const QString& query) {
            // Recursive: shapes inside groups are found and removed too.
            Range.RemoveRange(Range.FindShapes(draw::FindArgs{.Recursive = true, .Query = query}));
        };
        dropFound(u"@width.value=0 or @height.value=0"_s);
        dropFound(u"@Type = 'guideline'"_s);
        // The centre is read before the sample leaves Range, so the corner chosen refers to all
        // the shapes.
        const double cx = Range.CenterX(), cy = Range.CenterY();

        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        int shift = 0;
        // A cancelled or timed-out drag leaves no rectangle to group by.
        if (CDRActiveDoc.GetUserArea(x1, y1, x2, y2, shift, 10, true, 396) != 0) {
            closeEngine();
            return result;
        }
        // The corners are sorted whatever way the user dragged, so Top is the larger y and Left
        // the smaller x.
        const Box area{std::min(x1, x2), std::max(y1, y2), std::max(x1, x2), std::min(y1, y2)};
        const double w = area.Right - area.Left, h = area.Top - area.Bottom;

        // The sample is taken before the filter below, so it can hold any shape the rectangle
        // finds.
        const ShapeRange sample = inBox(Range, area, Touch);
        if (!Touch)
            dropFound(u"@width.value> 0"_s + PlainDecimalText(w) + u" or @height.value> 0"_s + PlainDecimalText(h));
        Range.RemoveRange(sample);
        if (sample.Count() == 0) {
            closeEngine();
            return result;
        }

        // Offsets of each rectangle side from the first sample shape's box: area Left 10 and first
        // Left 12 give dL −2.
        const qint32 order = patternOrder(area, cx, cy, Vertical);
        const Box first = grouping::boxOf(GetFirstShapeInOrder(sample, order, 0));
        const double dL = area.Left - first.Left, dR = area.Right - first.Right;
        const double dT = area.Top - first.Top, dB = area.Bottom - first.Bottom;

        // closeEngine puts these three back once the loop is done.
        CDRApp.SetOptimization(true);
        CDRApp.SetEventsEnabled(false);
        CDRActiveDoc.BeginCommandGroup(u"框选区域群组"_s);
        ShapeRange sampleGroup = sample;
        // The sample becomes the first group of the result.
        result.Add(sampleGroup.Group());

        while (Range.Count() > 0) {
            const Shape s = GetFirstShapeInOrder(Range, order, 0);
            const Box sb = grouping::boxOf(s, true);
            Box at;
            // The rectangle is anchored at the corner the order starts from; for order 1, sb Left
            // 50, Top 100, dL −2, dT 3, w 20, h 30 give {48, 103, 68, 73}.
            if (order <= 1) at = {sb.Left + dL, sb.Top + dT, sb.Left + dL + w, sb.Top + dT - h};
            else if (order <= 3) at = {sb.Right + dR - w, sb.Top + dT, sb.Right + dR, sb.Top + dT - h};
            else if (order <= 5) at = {sb.Left + dL, sb.Bottom + dB + h, sb.Left + dL + w, sb.Bottom + dB};
            else at = {sb.Right + dR - w, sb.Bottom + dB + h, sb.Right + dR, sb.Bottom + dB};
            ShapeRange item = inBox(Range, at, Touch);
            // When the placed rectangle finds nothing, s is grouped alone, so Range always shrinks
            // and the loop ends.
            if (item.Count() == 0) item.Add(s);
            Range.RemoveRange(item);
            result.Add(item.Group());
        }
    } catch (...) {
        // The groups made so far stay; the closing below still runs.
    }
    // Runs after both normal ends and a caught failure.
    try {
        closeEngine();
    } catch (...) {
    }
    return result;
}

namespace {

qint32 countOf(const std::optional<ShapeRange>& groups) { return groups ? groups->Count() : 0; }

// pages receives the number of pages handled; with a selection only the active page is grouped,
// otherwise every page from 1 to PageCount.
qint32 groupByIntersection(qint32& pages) {
    qint32 count = 0, active = 0, first = 0, last = 0;
    try {
        active = CDRActiveDoc.ActivePage().Index();
        const bool onePage = CDRActiveDoc.SelectionInfo().Count > 0;
        first = onePage ? active : 1;
        last = onePage ? active : CDRActiveDoc.PageCount();
        pages = last - first + 1;
        BeginCDRCommandGroup(u"相交群组"_s);
        if (first == last) {
            // Locked and special or hidden shapes are left out, there is no master-layer question
            // and no frame.
            ShapeRange shapes = GetWorkingShapes(true, true, false, false);
            const auto groups = GroupByChainIntersection(shapes, 0, 0, 0, 0, false);
            // A page without shapes answers no range: nothing grouped, the count stays.
            count = countOf(groups);
            if (count > 0) groups->CreateSelection();
        } else {
            for (qint32 i = first; i <= last; ++i) {
                // GetWorkingShapes reads the active page, so each page is activated before its
                // shapes are gathered.
                CDRActiveDoc.Pages(i).Activate();
                ShapeRange shapes = GetWorkingShapes(true, true, false, false);
                count += countOf(GroupByChainIntersection(shapes, 0, 0, 0, 0, false));
            }
            CDRActiveDoc.Pages(active).Activate();
        }
    } catch (...) {
        // Only the loop over several pages changes the active page, so only then is it put back.
        if (first < last) {
            try {
                CDRActiveDoc.Pages(active).Activate();
            } catch (...) {
            }
        }
    }
    return count;
}

} // namespace

qint32 GroupByDrawnBox() {
    qint32 count = 0;
    try {
        // With nothing selected, the page's shapes.
        ShapeRange shapes = CDRActiveDoc.SelectionInfo().Count == 0 ? CDRActiveDoc.ActivePage().Shapes().All()
                                                                    : CDRApp.ActiveSelectionRange();
        shapes.RemoveRange(shapes.FindShapes(draw::FindArgs{.Recursive = true, .Query = u"@Type = 'guideline'"_s}));
        // Answered before the selection is cleared, so nothing changes when there is nothing to
        // group.
        if (shapes.Count() == 0) return -1;
        shapes.RemoveRange(CDRActiveDoc.ActivePage().Shapes().FindShapes(
            draw::FindArgs{.Recursive = true, .Query = u"@com.Locked = 1"_s}));
        // Cleared before the drag, so the selection made afterwards holds only the new groups.
        CDRActiveDoc.ClearSelection();
        const auto groups = GroupByBoxPattern(shapes, true, false);
        count = countOf(groups);
        if (groups) groups->CreateSelection();
    } catch (...) {
    }
    return count;
}

void RunGroupCommand(const QString& Text) {
    if (!CheckAppRun(true)) return;
    if (Text == u"相交群组"_s) {
        // Stays 1 when the work fails before the pages are counted.
        qint32 pages = 1;
        const qint32 count = groupByIntersection(pages);
        EndCDRCommandGroup();
        ShowInfoMessage(Text + u"完成！\r\n共"_s + QString::number(pages) + u"页，群组对象："_s +
                            QString::number(count) + u"个"_s,
                        1);
    } else if (Text == u"框选群组"_s) {
        const qint32 count = GroupByDrawnBox();
        // On −1 there is neither a closing of the command group nor a notice.
        if (count < 0) return;
        EndCDRCommandGroup();
        ShowInfoMessage(Text + u"完成！\r\n群组对象："_s + QString::number(count) + u"个"_s, 1);
    }
}

} // namespace qv
