// Pasting the clipboard's table (Layer::PasteSpecial): built from the host's own members,
// so that one undo step takes it back whole inside the caller's command group.
#include "automation/draw/Color.h"
#include "automation/draw/Document.h"
#include "automation/draw/HostError.h"
#include "automation/draw/Layer.h"
#include "automation/draw/Outline.h"
#include "automation/draw/Page.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Table.h"
#include "automation/draw/Text.h"
#include "automation/draw/Units.h"
#include "automation/draw/internal/ClipboardTable.h"

#include <QClipboard>
#include <QGuiApplication>

#include <numeric>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw {

namespace {

// Points, where the HTML gives a text no size (a table cell's own default).
constexpr double DefaultTextSize = 10;

Color colorOf(const QColor& c) {
    Color out;
    out.RGBAssign(c.red(), c.green(), c.blue());
    return out;
}

// The table's grid in the document's unit: the left edges of the columns and the top
// edges of the rows (y up), one more each for the right and bottom edges.
struct PasteGrid {
    std::vector<double> xs, ys;
};

PasteGrid gridOf(const internal::ClipboardTable& t, const Document& doc, const Page& page) {
    const auto unit = [&](double mm) { return doc.FromUnits(mm, UnitMillimeter); };
    const double width = unit(std::accumulate(t.widths.begin(), t.widths.end(), 0.0));
    const double height = unit(std::accumulate(t.heights.begin(), t.heights.end(), 0.0));
    PasteGrid g;
    g.xs.push_back(page.CenterX() - width / 2);
    for (double w : t.widths)
        g.xs.push_back(g.xs.back() + unit(w));
    g.ys.push_back(page.CenterY() + height / 2);
    for (double h : t.heights)
        g.ys.push_back(g.ys.back() - unit(h));
    return g;
}

void writeText(const Shape& shape, const internal::ClipboardCell& cell) {
    TextRange story = shape.Text().Story();
    story.SetText(cell.text);
    story = shape.Text().Story();
    if (!cell.font.isEmpty())
        story.SetFont(cell.font);
    if (cell.size > 0)
        story.SetSize(cell.size);
    if (cell.fore.isValid())
        shape.ApplyUniformFill(colorOf(cell.fore));
}

Shape pasteStandardTable(const Layer& layer, const internal::ClipboardTable& t, const PasteGrid& g) {
    const Shape shape =
        layer.CreateCustomShape(u"Table"_s, g.xs.front(), g.ys.front(), g.xs.back(), g.ys.back(), t.columns, t.rows);
    const Table table = shape.Custom();
    for (int r = 0; r < t.rows; ++r)
        table.Rows().Item(r + 1).SetHeight(g.ys[size_t(r)] - g.ys[size_t(r + 1)]);
    for (int c = 0; c < t.columns; ++c)
        table.Columns().Item(c + 1).SetWidth(g.xs[size_t(c + 1)] - g.xs[size_t(c)]);
    for (const internal::ClipboardCell& cell : t.cells) {
        if (cell.rowSpan > 1 || cell.columnSpan > 1) {
            CellRange range = table.CellRange(cell.column + 1, cell.row + 1, cell.column + cell.columnSpan,
                                              cell.row + cell.rowSpan);
            if (range.CanMerge())
                range.Merge();
        }
        Cell target = table.Cell(cell.column + 1, cell.row + 1);
        if (cell.back.isValid())
            target.Fill().ApplyUniformFill(colorOf(cell.back));
        if (!cell.text.isEmpty())
            writeText(target.TextShape(), cell);
    }
    return shape;
}

// What a metafile of the table brings: backgrounds, the cells' borders and the texts.
Shape pastePicture(const Layer& layer, const internal::ClipboardTable& t, const PasteGrid& g) {
    ShapeRange backs, lines, texts;
    for (const internal::ClipboardCell& cell : t.cells) {
        const double left = g.xs[size_t(cell.column)], right = g.xs[size_t(cell.column + cell.columnSpan)];
        const double top = g.ys[size_t(cell.row)], bottom = g.ys[size_t(cell.row + cell.rowSpan)];
        if (cell.back.isValid()) {
            const Shape rect = layer.CreateRectangle(left, top, right, bottom);
            rect.ApplyUniformFill(colorOf(cell.back));
            rect.Outline().SetNoOutline();
            backs.Add(rect);
        }
        // Each cell draws its top and left border; the table's right and bottom edges
        // follow, so that every border is drawn once.
        lines.Add(layer.CreateLineSegment(left, top, right, top));
        lines.Add(layer.CreateLineSegment(left, top, left, bottom));
        if (!cell.text.isEmpty()) {
            const Shape text =
                layer.CreateArtisticText(left, bottom, cell.text, 0, 0, {}, DefaultTextSize, -2, -2, 0, 3);
            writeText(text, cell);
            text.SetCenterX((left + right) / 2);
            text.SetCenterY((top + bottom) / 2);
            texts.Add(text);
        }
    }
    lines.Add(layer.CreateLineSegment(g.xs.back(), g.ys.front(), g.xs.back(), g.ys.back()));
    lines.Add(layer.CreateLineSegment(g.xs.front(), g.ys.back(), g.xs.back(), g.ys.back()));
    // Backgrounds at the back, texts in front.
    ShapeRange all;
    all.AddRange(texts);
    all.AddRange(lines);
    all.AddRange(backs);
    backs.OrderToBack();
    texts.OrderToFront();
    return all.Group();
}

} // namespace

ShapeRange Layer::PasteSpecial(const QString& format) const {
    const bool table = format.compare(u"Rich Text Format"_s, Qt::CaseInsensitive) == 0;
    if (!table && format.compare(u"Enhanced Metafile"_s, Qt::CaseInsensitive) != 0)
        throw HostError(u"选择性粘贴不认识格式“%1”"_s.arg(format));
    const auto clip = internal::ReadClipboardTable(QGuiApplication::clipboard()->mimeData());
    if (!clip)
        throw HostError(u"剪贴板中没有表格"_s, HostError::ClipboardFormatMissing);
    const Document doc = Page().Document();
    const qv::draw::Page page = Master() ? doc.ActivePage() : Page();
    const PasteGrid grid = gridOf(*clip, doc, page);
    const Shape pasted = table ? pasteStandardTable(*this, *clip, grid) : pastePicture(*this, *clip, grid);
    ShapeRange result;
    result.Add(pasted);
    result.CreateSelection();
    return result;
}

} // namespace qv::draw
