// The cell around a shape and the centring of shapes in their cells.
#include "shapes/C_EasyAlign.h"

#include "automation/draw/Document.h"
#include "common/B_GroupFunctions.h"
#include "common/B_SortShapeRange.h"
#include "common/C_LayOutFunctions.h"
#include "host/A_CheckAppRun.h"

#include <algorithm>
#include <exception>

namespace qv {

namespace {

// The number text that the query engine compares against, produced by QueryNumberText.
QString n(double x) {
    return QueryNumberText(x);
}

// "@<edge>.value <op> <number>" conditions joined by "and".
QString condition(const char* edge, const char* op, double x) {
    // For example, condition("bottom", ">", 12.5) gives "@bottom.value > " followed by n(12.5).
    return QStringLiteral("@%1.value %2 %3").arg(QLatin1String(edge), QLatin1String(op), n(x));
}

QString all(std::initializer_list<QString> parts) {
    QStringList list(parts);
    return list.join(QStringLiteral(" and "));
}

// The search is recursive, so frames inside groups also bound cells.
draw::ShapeRange find(const draw::ShapeRange& frames, const QString& query) {
    return frames.FindShapes({.Recursive = true, .Query = query});
}

} // namespace

DoubleRect FindEnclosingCell(const draw::ShapeRange& Frames, double CX, double CY, double L, double T, double R,
                             double B, bool& VBounded, bool& HBounded) {
    // Both flags start true and are cleared only by a side where both queries come back empty.
    VBounded = true;
    HBounded = true;
    DoubleRect cell;

    // Top.
    {
        // Top side: frames whose bottom is above the centre and that overlap the shape's box
        // horizontally. BottomY of that range is the lowest such bottom, the nearest edge; with
        // none found the edge falls back to the top of all frames.
        const draw::ShapeRange beyond =
            find(Frames, all({condition("bottom", ">", CY), condition("right", ">", L), condition("left", "<", R)}));
        const double a = beyond.Count() > 0 ? beyond.BottomY() : Frames.TopY();
        // Frames whose top lies between the centre and a, straddling the centre's vertical line,
        // pull the edge down to the lowest such top. Example: CY 50, a 100, one crossing frame
        // with top 80 → cell.Top 80.
        const draw::ShapeRange crossing = find(Frames, all({condition("top", ">", CY), condition("top", "<=", a),
                                                            condition("right", ">", CX), condition("left", "<", CX)}));
        double edge = a;
        for (const draw::Shape& s : crossing.items())
            edge = std::min(edge, s.TopY());
        cell.Top = edge;
        // The edge is still set from the fallback even when the direction is marked unbounded.
        if (beyond.Count() == 0 && crossing.Count() == 0)
            VBounded = false;
    }
    // Left.
    {
        const draw::ShapeRange beyond =
            find(Frames, all({condition("right", "<", CX), condition("top", ">", B), condition("bottom", "<", T)}));
        // Left side mirrors the top: beyond frames must overlap the shape vertically (top > B,
        // bottom < T). RightX is their rightmost right edge, and crossing frames raise the edge
        // with max.
        const double a = beyond.Count() > 0 ? beyond.RightX() : Frames.LeftX();
        const draw::ShapeRange crossing = find(Frames, all({condition("left", "<", CX), condition("left", ">=", a),
                                                            condition("top", ">", CY), condition("bottom", "<", CY)}));
        double edge = a;
        for (const draw::Shape& s : crossing.items())
            edge = std::max(edge, s.LeftX());
        cell.Left = edge;
        if (beyond.Count() == 0 && crossing.Count() == 0)
            HBounded = false;
    }
    // Right.
    {
        const draw::ShapeRange beyond =
            find(Frames, all({condition("left", ">", CX), condition("top", ">", B), condition("bottom", "<", T)}));
        // Right side: LeftX of the frames to the right of the centre, lowered by crossing frames
        // with min.
        const double a = beyond.Count() > 0 ? beyond.LeftX() : Frames.RightX();
        const draw::ShapeRange crossing = find(Frames, all({condition("right", ">", CX), condition("right", "<=", a),
                                                            condition("top", ">", CY), condition("bottom", "<", CY)}));
        double edge = a;
        for (const draw::Shape& s : crossing.items())
            edge = std::min(edge, s.RightX());
        cell.Right = edge;
        if (beyond.Count() == 0 && crossing.Count() == 0)
            HBounded = false;
    }
    // Bottom.
    {
        const draw::ShapeRange beyond =
            find(Frames, all({condition("top", "<", CY), condition("left", "<", R), condition("right", ">", L)}));
        // Bottom side: TopY, the highest top below the centre, raised by crossing frames' bottoms
        // with max.
        const double a = beyond.Count() > 0 ? beyond.TopY() : Frames.BottomY();
        const draw::ShapeRange crossing = find(Frames, all({condition("bottom", "<", CY), condition("bottom", ">=", a),
                                                            condition("left", "<", CX), condition("right", ">", CX)}));
        double edge = a;
        for (const draw::Shape& s : crossing.items())
            edge = std::max(edge, s.BottomY());
        cell.Bottom = edge;
        if (beyond.Count() == 0 && crossing.Count() == 0)
            VBounded = false;
    }
    return cell;
}

void CenterShapesInCells(const draw::ShapeRange& Frames, draw::ShapeRange& Shapes, bool CenterH, bool CenterV,
                         bool LinesAreRows, qint32 PerLine, double GapX, double GapY, bool CenterLines,
                         bool Rearrange) {
    try {
        // The unit is set before the empty-frames return, so it changes even when nothing moves.
        CDRActiveDoc.SetUnit(3);
        if (Frames.Count() == 0)
            return;
        // Each pass removes at least one shape (the first, or a non-empty group), so the loop
        // ends.
        while (Shapes.Count() > 0) {
            const draw::Shape s = Shapes.FirstShape();
            double x, y, w, h;
            // The box's origin is its bottom-left corner with y up. Example: x 10, y 20, w 30, h
            // 40 → centre (25, 40), L 10, T 60, R 40, B 20.
            s.GetBoundingBox(x, y, w, h);
            bool vBounded = true, hBounded = true;
            const DoubleRect cell =
                FindEnclosingCell(Frames, x + w / 2, y + h / 2, x, y + h, x + w, y, vBounded, hBounded);
            // The group holds every remaining shape centred in the cell, not only s. If s's own
            // centre falls outside, s may not belong to the group; an empty group drops s from
            // Shapes unmoved.
            draw::ShapeRange group = FindShapesByCenterInBox(Shapes, cell.Left, cell.Top, cell.Right, cell.Bottom);
            if (group.Count() == 0) {
                Shapes.Remove(1);
                continue;
            }
            Shapes.RemoveRange(group);
            if (Rearrange) {
                // A direction is centred only when the cell is bounded in it and the caller asked
                // for it.
                ArrangeShapesInRect(group, cell, LinesAreRows, PerLine, vBounded && CenterV, hBounded && CenterH, GapX,
                                    GapY, CenterLines);
            } else {
                // Without rearranging, the group moves as one block to the cell's midpoint.
                group.SetPositionEx(9, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
            }
        }
    } catch (const std::exception&) {
        // Ends quietly: the shapes moved so far stay where they went.
    }
}

} // namespace qv
