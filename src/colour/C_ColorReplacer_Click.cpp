// The colour under a click: FindShapesAtPoint, GetColorAtPoint, GetTableCellColorAtPoint
// and PickColorByClick.
#include "colour/C_ColorReplacer.h"

#include "automation/draw/Application.h"
#include "automation/draw/Document.h"
#include "automation/draw/Fill.h"
#include "automation/draw/HostError.h"
#include "automation/draw/Outline.h"
#include "automation/draw/Page.h"
#include "automation/draw/PowerClip.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/Table.h"
#include "common/B_SortShapeRange.h"
#include "host/A_CheckAppRun.h"
#include "platform/Door.h"

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

constexpr int kTableType = 21;
constexpr int kMillimetres = 3;
// What the eyedropper asks of the document window.
constexpr double kClickTimeOutSeconds = 100;
constexpr int kEyedropperCursor = 326;

// A number as the platform writes a double: its sign, at most 15 significant digits, a
// point, never an exponent.
QString numberText(double x) { return (x < 0 ? u"-"_s : QString()) + PlainDecimalText(x); }

draw::Color noColour() {
    draw::Color c;
    c.CMYKAssign(0, 0, 0, 0);
    return c;
}

// The fill whose colour a cell shows. A merged cell is read through its neighbours on
// the row, as the eyedropper always read it.
draw::Fill shownFill(const draw::Cell& cell) {
    const draw::Cell toLeft = cell.CellToLeft(), toRight = cell.CellToRight();
    if (toLeft.IsNull() || toRight.IsNull()) return cell.Fill();
    if (toRight.ColumnIndex() == toLeft.ColumnIndex()) return toLeft.Fill();
    return toLeft.CellToRight().Fill();
}

} // namespace

std::optional<draw::ShapeRange> FindShapesAtPoint(const draw::ShapeRange& shapes, const ClickPoint& point,
                                                  bool recursive) {
    if (shapes.Count() == 0) return std::nullopt;
    const QString x = numberText(point.X), y = numberText(point.Y);
    const QString query = u"@left.value<="_s + x + u" and @right.value>="_s + x + u" and @top.value>="_s + y +
                          u" and @bottom.value<="_s + y;
    return shapes.FindShapes(draw::FindArgs{.Recursive = recursive, .Query = query});
}

draw::Color GetColorAtPoint(const std::optional<draw::ShapeRange>& candidates, const ClickPoint& point,
                            bool& isNone) {
    draw::Color result = noColour();
    isNone = true;
    if (!candidates) throw draw::HostError(u"没有可取色的对象"_s);

    draw::Application app = candidates->Count() > 0 ? candidates->FirstShape().Document().Application() : CDRApp;
    app.ActiveDocument().SetUnit(kMillimetres);

    const draw::ShapeRange found =
        candidates->FindShapes(draw::FindArgs{.Recursive = true, .Query = QString::fromUtf16(PickableKindsQuery)});
    if (found.Count() == 0) return result;
    std::optional<draw::ShapeRange> hits = FindShapesAtPoint(found, point, false);
    if (!hits || hits->Count() == 0) return result;
    // Unfilled shapes show no colour, but a table shows its cells' fills whatever its own
    // (background) fill is: it stays.
    draw::ShapeRange unfilled = hits->FindShapes(draw::FindArgs{.Query = u"@fill.type = 'none'"_s});
    unfilled.RemoveRange(unfilled.FindShapes(draw::FindArgs{.Type = kTableType}));
    hits->RemoveRange(unfilled);

    for (const draw::Shape& shape : hits->items()) {
        if (shape.Type() == kTableType) {
            // The first table of the candidates, which need not be the one hit when
            // tables overlap.
            const draw::Shape table = candidates->FindShape(draw::FindArgs{.Type = kTableType, .Recursive = true});
            return GetTableCellColorAtPoint(table, point, isNone);
        }
        const int where = shape.IsOnShape(point.X, point.Y);
        if (where == 0) continue;
        if (where == 1) {
            isNone = false;
            return shape.Outline().Color();
        }
        const draw::Fill fill = shape.Fill();
        switch (fill.Type()) {
        case 1: result = fill.UniformColor(); break;
        case 9: result = fill.Pattern().FrontColor(); break;
        case 2: result = fill.Fountain().StartColor(); break;
        default: return result;
        }
        isNone = false;
        return result;
    }
    return result;
}

draw::Color GetTableCellColorAtPoint(const draw::Shape& table, const ClickPoint& point, bool& isNone) {
    const double topY = table.TopY(), leftX = table.LeftX();
    const draw::Table custom = table.Custom();
    const auto rows = custom.Rows();
    const auto columns = custom.Columns();

    // A row holds bottom < y <= top, a column left <= x < right; past the last one the
    // index is one beyond the table, which the host refuses.
    int row = 1;
    for (double top = topY; row <= rows.Count(); ++row) {
        const double bottom = top - rows.Item(row).Height();
        if (bottom < point.Y && top >= point.Y) break;
        top = bottom;
    }
    int column = 1;
    for (double left = leftX; column <= columns.Count(); ++column) {
        const double right = left + columns.Item(column).Width();
        if (left <= point.X && right > point.X) break;
        left = right;
    }

    const draw::Fill fill = shownFill(custom.Cell(column, row));
    draw::Color result;
    if (fill.Type() == 0) {
        result.CMYKAssign(0, 0, 0, 0);
        isNone = true;
    } else {
        result.CopyAssign(fill.UniformColor());
        isNone = false;
    }
    return result;
}

bool PickColorByClick(draw::Color& colour) {
    bool clicked = false;
    return PickColorByClick(colour, clicked);
}

bool PickColorByClick(draw::Color& colour, bool& clicked) {
    clicked = false;
    bool isNone = false;
    ClickPoint point;
    platform::IgnoreErrors([&] {
        int shift = 0;
        clicked = CDRActiveDoc.GetUserClick(point.X, point.Y, shift, kClickTimeOutSeconds, true,
                                            kEyedropperCursor) == 0;
    });
    if (!clicked) return false;

    // Each step on its own: a step that fails leaves what the next one reads as it was.
    std::optional<draw::ShapeRange> candidates;
    platform::IgnoreErrors([&] {
        const draw::ShapeRange shapes = CDRActiveDoc.SelectionInfo().IsOnPowerClipContents
                                            ? CDRActiveDoc.ActivePowerClip().Shapes().All()
                                            : CDRActiveDoc.ActivePage().Shapes().All();
        candidates = FindShapesAtPoint(shapes, point, true);
    });
    platform::IgnoreErrors([&] { colour = GetColorAtPoint(candidates, point, isNone); });
    return isNone;
}

} // namespace qv
