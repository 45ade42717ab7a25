/*
 * Moves the texts of table cells into new free paragraph texts laid over each cell. copyOut builds
 * every new text from a source text and a box, and the two routines differ in how they find the
 * box and the text. For closed-shape tables, the box is the shape's own. For standard tables, it
 * is summed from the row heights and column widths. An exception ends a routine, and the texts
 * made before it stay.
 */
#include "tables/CellTextExtraction.h"

#include "automation/draw/Document.h"
#include "automation/draw/Layer.h"
#include "automation/draw/Page.h"
#include "automation/draw/Shape.h"
#include "automation/draw/Table.h"
#include "automation/draw/Text.h"
#include "common/B_GroupFunctions.h"

#include <exception>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

// A new paragraph text with the frame given, holding a formatted copy of Source's story
// with its alignments.
void copyOut(const draw::Layer& layer, const draw::Text& source, double left, double top, double right,
             double bottom) {
    // The text starts empty, so the copied story holds only the source's runs with their formats.
    const draw::Shape made = layer.CreateParagraphText(left, top, right, bottom, QString());
    const draw::Text text = made.Text();
    draw::TextRange story = text.Story();
    const draw::TextRange from = source.Story();
    story.InsertRangeAfter(from);
    story.SetAlignment(from.Alignment());
    text.Frame().SetVerticalAlignment(source.Frame().VerticalAlignment());
}

} // namespace

void GetTextFromRectTable(const draw::ShapeRange& TBRng, const draw::ShapeRange& TxTRng) {
    try {
        for (const draw::Shape& cell : TBRng.items()) {
            // BottomY plus the height gives the top, so the frame runs from y + h down to y.
            const double x = cell.LeftX(), y = cell.BottomY(), w = cell.SizeWidth(), h = cell.SizeHeight();
            const draw::ShapeRange near = FindShapesInBox(TxTRng, x, y + h, x + w, y, true, true);
            // Only the first placed text near a shape is moved; any others stay.
            const draw::Shape placed = near.FindShape({.Query = u"@com.Text.Frame.IsInsideContainer = true"_s});
            if (placed.IsNull())
                continue;
            const draw::Text text = placed.Text();
            if (text.Story().Text().isEmpty())
                continue;
            copyOut(cell.Layer(), text, x, y + h, x + w, y);
            text.Story().Delete();
            placed.Delete();
        }
    } catch (const std::exception&) {
        // The first failure ends the extraction; the texts made so far stay.
    }
}

void GetTextFromStandardTable(const draw::Shape& TB) {
    try {
        const draw::Table table = TB.Custom();
        const int rows = table.RowCount(), cols = table.ColumnCount();
        // Y[i] is the line under row i, counted from the table's top. With TopY 100 and row
        // heights 10 and 20, Y is 100, 90, 70. X runs rightwards the same way.
        std::vector<double> Y(size_t(rows) + 1), X(size_t(cols) + 1);
        Y[0] = TB.TopY();
        for (int i = 1; i <= rows; ++i)
            Y[size_t(i)] = Y[size_t(i) - 1] - table.Rows().Item(i).Height();
        X[0] = TB.LeftX();
        for (int i = 1; i <= cols; ++i)
            X[size_t(i)] = X[size_t(i) - 1] + table.Columns().Item(i).Width();
        const draw::CellRange selected = table.Selection();
        // With no selected cells, every cell of the table is taken.
        const QList<draw::Cell> cells = selected.Count() > 0 ? selected.items() : table.Cells().items();
        const draw::Document doc = TB.Layer().Page().Document();
        for (const draw::Cell& cell : cells) {
            const draw::Text text = cell.TextShape().Text();
            if (text.Story().Text().isEmpty())
                continue;
            const int c = cell.ColumnIndex(), r = cell.RowIndex();
            double left = X[size_t(c) - 1], right = left + cell.Width();
            double top = Y[size_t(r) - 1], bottom = top - cell.Height();
            if (cell.IsMerged() && c == cols) {
                left = X[size_t(cols) - 1];
                right = X[size_t(cols)];
            }
            if (cell.IsMerged() && r == rows) {
                top = Y[size_t(rows) - 1];
                bottom = Y[size_t(rows)];
            }
            copyOut(TB.Layer(), text, left, top, right, bottom);
            doc.ClearSelection();
            text.Story().Delete();
        }
        // Cleared again here, so the selection ends cleared even when no cell had text.
        doc.ClearSelection();
    } catch (const std::exception&) {
        // The first failure ends the extraction; the texts made so far stay.
    }
}

} // namespace qv
