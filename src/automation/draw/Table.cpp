/*
 * A table is a TypeCustom shape whose d.table holds TableData: cells stored row by row, column
 * widths and row heights in millimetres, spans, and for covered positions the 0-based coordinates
 * of the cell that owns them. The shape's children are the cells' text shapes, indexed like the
 * cells. Cell, CellRange, TableLine and Table keep only the shape pointer and 1-based coordinates,
 * and they read the table afresh through tableOf on each call. Edits go through editTable, which
 * checks the shape, opens a named change, saves the shape, mutates and can relayout the text
 * frames. Sizes pass through toMm or fromMm and are scaled by the length of the transform's axes.
 */
#include "automation/draw/Table.h"

#include "automation/draw/HostError.h"
#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/Geometry.h"
#include "automation/draw/internal/ShapeSlots.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw {

using namespace internal;

namespace {

// Throws when the shape is not live or not TypeCustom; many members call it only for this check.
const TableData& tableOf(const ShapePtr& s) {
    const ShapeNode& n = liveShape(s);
    if (n.d.type != TypeCustom) throw HostError(u"对象不是表格"_s);
    return n.d.table.get();
}

// The scale along an axis is the length of that transformed axis: m11 3 and m12 4 give 5, so a 10
// mm column reads as 50 mm.
double scaleX(const ShapeNode& n) { return std::hypot(n.d.xf.m11(), n.d.xf.m12()); }
double scaleY(const ShapeNode& n) { return std::hypot(n.d.xf.m21(), n.d.xf.m22()); }

// Row-major and 0-based: in a table of 3 columns, (column 2, row 3) maps to 2 * 3 + 1 = 7.
int indexOf(const TableData& t, int col, int row) { return (row - 1) * t.cols() + (col - 1); }

// Rejects 0, negative coordinates and anything past the last column or row.
void checkCell(const TableData& t, int col, int row) {
    if (col < 1 || col > t.cols() || row < 1 || row > t.rows())
        throw HostError(u"单元格(%1, %2)不在表格内"_s.arg(col).arg(row));
}

// The owner (top-left) of the cell covering (col, row), 1-based.
std::pair<int, int> ownerOf(const TableData& t, int col, int row) {
    // A covered position stores its owner 0-based, and an owner stores -1. A position owned by (2,
    // 1) holds ownerCol 1 and ownerRow 0 and answers (2, 1).
    const TableCellData& c = t.cells[size_t(indexOf(t, col, row))];
    if (c.ownerCol >= 0) return {c.ownerCol + 1, c.ownerRow + 1};
    return {col, row};
}

// Puts every cell text's frame over its cell (table-local), with the table's transform.
void relayout(DocNode* doc, ShapeNode& table) {
    // The sizes are summed into the table's rectangle, which keeps its left edge and its
    // rect.bottom() edge. That edge is the top here: the rectangle grows down from it, and each
    // row steps y down.
    const TableData& t = table.d.table.get();
    double width = 0, height = 0;
    for (double w : t.colWidths) width += w;
    for (double h : t.rowHeights) height += h;
    const double left = table.d.rect.left(), top = table.d.rect.bottom();
    table.d.rect = QRectF(left, top - height, width, height);
    double y = top;
    for (int r = 0; r < t.rows(); ++r) {
        double x = left;
        for (int c = 0; c < t.cols(); ++c) {
            const size_t i = size_t(r * t.cols() + c);
            const TableCellData& cell = t.cells[i];
            double w = 0, h = 0;
            // Spans are clipped at the table's edge. A covered position keeps span 1 and so gets a
            // frame of its own single slot.
            for (int k = 0; k < cell.colSpan && c + k < t.cols(); ++k) w += t.colWidths[size_t(c + k)];
            for (int k = 0; k < cell.rowSpan && r + k < t.rows(); ++k) h += t.rowHeights[size_t(r + k)];
            // A cell with no text child at its index is skipped.
            if (i < table.children.size()) {
                ShapeNode* text = table.children[i].get();
                // Each text shape is saved before it is changed, just as editTable saves the
                // table.
                saveShape(doc, text);
                text->d.xf = table.d.xf;
                // The text takes the table's transform, so its frame is given in table-local
                // millimetres.
                text->d.text.mut().frame = QRectF(x, y - h, w, h);
                text->invalidateBox();
            }
            // x advances by the cell's own column alone, whatever its span, so the next column
            // starts in the right place.
            x += t.colWidths[size_t(c)];
        }
        y -= t.rowHeights[size_t(r)];
    }
    table.invalidateBox();
}

// tableOf throws before the change opens. The shape is saved before f mutates it, and relayout
// comes last so the frames follow the new sizes.
template <class F> void editTable(const ShapePtr& s, const QString& name, F f, bool layout = false) {
    tableOf(s);
    ShapeNode& n = *s;
    ChangeScope scope(n.doc, name);
    saveShape(n.doc, &n);
    f(n.d.table.mut(), n);
    if (layout) relayout(n.doc, n);
}

} // namespace

// ---- Cell --------------------------------------------------------------------------------

int Cell::ColumnIndex() const { tableOf(m_table); return m_col; }
// Returns the stored coordinates once the table is confirmed still live and a table.
int Cell::RowIndex() const { tableOf(m_table); return m_row; }
// Spans are read at the stored position; a covered position holds span 1.
int Cell::ColumnSpan() const { const TableData& t = tableOf(m_table); return t.cells[size_t(indexOf(t, m_col, m_row))].colSpan; }
int Cell::RowSpan() const { const TableData& t = tableOf(m_table); return t.cells[size_t(indexOf(t, m_col, m_row))].rowSpan; }
bool Cell::IsMerged() const { return ColumnSpan() > 1 || RowSpan() > 1; }

double Cell::Width() const {
    const TableData& t = tableOf(m_table);
    const TableCellData& c = t.cells[size_t(indexOf(t, m_col, m_row))];
    double w = 0;
    // Sums the spanned widths, less one spacing when borders are separated. A span of 20 mm and 30
    // mm with 2 mm spacing gives 48 mm before scaling.
    for (int k = 0; k < c.colSpan; ++k) w += t.colWidths[size_t(m_col - 1 + k)];
    if (t.separatedBorders) w -= t.spacingX;
    return fromMm(m_table->doc, w * scaleX(*m_table));
}

double Cell::Height() const {
    const TableData& t = tableOf(m_table);
    const TableCellData& c = t.cells[size_t(indexOf(t, m_col, m_row))];
    double h = 0;
    for (int k = 0; k < c.rowSpan; ++k) h += t.rowHeights[size_t(m_row - 1 + k)];
    if (t.separatedBorders) h -= t.spacingY;
    return fromMm(m_table->doc, h * scaleY(*m_table));
}

Cell Cell::CellToLeft() const {
    const TableData& t = tableOf(m_table);
    // Column 1 has no left neighbour, so a null Cell is returned.
    if (m_col <= 1) return Cell();
    // The neighbouring position may be covered by a merge, so its owner is returned instead.
    auto [c, r] = ownerOf(t, m_col - 1, m_row);
    return Cell(m_table, c, r);
}

Cell Cell::CellToRight() const {
    const TableData& t = tableOf(m_table);
    // The right neighbour starts after the whole span: a cell at column 2 spanning 3 columns looks
    // at column 5.
    const int next = m_col + ColumnSpan();
    if (next > t.cols()) return Cell();
    auto [c, r] = ownerOf(t, next, m_row);
    return Cell(m_table, c, r);
}

Cell Cell::CellAbove() const {
    const TableData& t = tableOf(m_table);
    if (m_row <= 1) return Cell();
    auto [c, r] = ownerOf(t, m_col, m_row - 1);
    return Cell(m_table, c, r);
}

Cell Cell::CellBelow() const {
    const TableData& t = tableOf(m_table);
    // Same as CellToRight, down the rows: row + rowSpan is the first row below the merge.
    const int next = m_row + RowSpan();
    if (next > t.rows()) return Cell();
    auto [c, r] = ownerOf(t, m_col, next);
    return Cell(m_table, c, r);
}

Fill Cell::Fill() const {
    const TableData& t = tableOf(m_table);
    return qv::draw::Fill(cellFillSlot(m_table, indexOf(t, m_col, m_row)));
}

Shape Cell::TextShape() const {
    const TableData& t = tableOf(m_table);
    const size_t i = size_t(indexOf(t, m_col, m_row));
    // Without a text child at the cell's index, a null Shape is returned.
    return i < m_table->children.size() ? Shape(m_table->children[i]) : Shape();
}

void Cell::SetMargins(double left, double top, double right, double bottom) {
    const TableData& t = tableOf(m_table);
    const int i = indexOf(t, m_col, m_row);
    DocNode* doc = m_table->doc;
    // The four values are converted before the edit, in the order left, top, right, bottom, which
    // Margin's side 0 to 3 reads back.
    const double v[4] = {toMm(doc, left), toMm(doc, top), toMm(doc, right), toMm(doc, bottom)};
    editTable(m_table, u"Cell Margins"_s, [&](TableData& td, ShapeNode&) {
        std::copy(v, v + 4, td.cells[size_t(i)].margins);
    });
}

double Cell::Margin(int side) const {
    const TableData& t = tableOf(m_table);
    if (side < 0 || side > 3) throw HostError(u"边%1超出0到3的范围"_s.arg(side));
    return fromMm(m_table->doc, t.cells[size_t(indexOf(t, m_col, m_row))].margins[side]);
}

Outline Cell::Border(int side) const {
    const TableData& t = tableOf(m_table);
    // 1 top, 2 left, 4 bottom, 8 right → left 0, top 1, right 2, bottom 3.
    int index = -1;
    switch (side) {
    case 1: index = 1; break;
    case 2: index = 0; break;
    case 4: index = 3; break;
    case 8: index = 2; break;
    // Combined bits such as 3 are refused; only a single side maps to a slot.
    default: throw HostError(u"边框%1不是1、2、4、8之一"_s.arg(side));
    }
    return qv::draw::Outline(cellBorderSlot(m_table, indexOf(t, m_col, m_row), index));
}

// ---- CellRange -----------------------------------------------------------------------------

Cell CellRange::Item(int i) const {
    // Counts from 1; both bounds are checked, and the message quotes Count().
    if (i < 1 || i > Count()) throw HostError(u"单元格%1超出1到%2的范围"_s.arg(i).arg(Count()));
    return m_cells[i - 1];
}

namespace {
struct Block {
    int c1 = 0, r1 = 0, c2 = -1, r2 = -1;
};
Block blockOf(const TableData& t, const QList<Cell>& cells) {
    // The minimums start huge and the maximums at 0, so the first cell sets all four. The block
    // covers every cell's span: (2, 1) spanning 2 columns plus (1, 2) give columns 1 to 3 and rows
    // 1 to 2.
    Block b{1 << 30, 1 << 30, 0, 0};
    for (const auto& c : cells) {
        const TableCellData& d = t.cells[size_t(indexOf(t, c.ColumnIndex(), c.RowIndex()))];
        b.c1 = std::min(b.c1, c.ColumnIndex()), b.r1 = std::min(b.r1, c.RowIndex());
        b.c2 = std::max(b.c2, c.ColumnIndex() + d.colSpan - 1), b.r2 = std::max(b.r2, c.RowIndex() + d.rowSpan - 1);
    }
    return b;
}
} // namespace

bool CellRange::CanMerge() const {
    // A merge needs at least two cells.
    if (m_cells.size() < 2) return false;
    const TableData& t = tableOf(m_table);
    const Block b = blockOf(t, m_cells);
    // Every position of the block must be covered by cells of the range only.
    for (int r = b.r1; r <= b.r2; ++r)
        for (int c = b.c1; c <= b.c2; ++c) {
            auto [oc, orow] = ownerOf(t, c, r);
            // A position owned by a cell that starts left of or above the block would be split by
            // the merge.
            if (oc < b.c1 || orow < b.r1) return false;
            const TableCellData& d = t.cells[size_t(indexOf(t, oc, orow))];
            // So would one whose owner's span reaches past the block's right or bottom edge.
            if (oc + d.colSpan - 1 > b.c2 || orow + d.rowSpan - 1 > b.r2) return false;
        }
    return true;
}

Cell CellRange::Merge() {
    // The merge is checked again here, so an invalid merge throws before anything changes.
    if (!CanMerge()) throw HostError(u"这些单元格不能合并"_s);
    const Block b = blockOf(tableOf(m_table), m_cells);
    editTable(
        m_table, u"Merge Cells"_s,
        [&](TableData& t, ShapeNode& n) {
            for (int r = b.r1; r <= b.r2; ++r)
                for (int c = b.c1; c <= b.c2; ++c) {
                    TableCellData& d = t.cells[size_t(indexOf(t, c, r))];
                    d.colSpan = d.rowSpan = 1;
                    // The top-left position becomes the owner and every other position points at
                    // it. All spans are reset to 1, which undoes any smaller merge inside the
                    // block.
                    d.ownerCol = (c == b.c1 && r == b.r1) ? -1 : b.c1 - 1;
                    d.ownerRow = (c == b.c1 && r == b.r1) ? -1 : b.r1 - 1;
                    if (d.ownerCol >= 0) {
                        const size_t i = size_t(indexOf(t, c, r));
                        // Text in covered positions is cleared, leaving a single empty run; the
                        // shape is saved first.
                        if (i < n.children.size() && !n.children[i]->d.text->text.isEmpty()) {
                            saveShape(n.doc, n.children[i].get());
                            TextData& td = n.children[i]->d.text.mut();
                            td.text.clear();
                            td.runs.resize(1);
                            td.runs[0].start = td.runs[0].length = 0;
                        }
                    }
                }
            TableCellData& owner = t.cells[size_t(indexOf(t, b.c1, b.r1))];
            // The owner's span is set after the loop, because the loop reset it to 1. A block of
            // columns 1 to 3 and rows 1 to 2 gives spans 3 and 2.
            owner.colSpan = b.c2 - b.c1 + 1;
            owner.rowSpan = b.r2 - b.r1 + 1;
        },
        true);
    // The merged cell is addressed by its top-left position.
    return Cell(m_table, b.c1, b.r1);
}

void CellRange::ApplyFill(const qv::draw::Fill& fill) {
    if (fill.IsNull()) throw HostError(u"填充为空"_s);
    // The fill data is read once here, before the edit, and the same value goes to every cell.
    const FillData f = fill.slot()->get();
    const TableData& t = tableOf(m_table);
    QList<int> idx;
    // Indices are taken at the cells' stored positions before the edit opens.
    for (const auto& c : m_cells) idx << indexOf(t, c.ColumnIndex(), c.RowIndex());
    editTable(m_table, u"Cell Fill"_s, [&](TableData& td, ShapeNode&) {
        for (int i : idx) td.cells[size_t(i)].fill = f;
    });
}

void CellRange::ApplyNoFill() {
    const TableData& t = tableOf(m_table);
    QList<int> idx;
    for (const auto& c : m_cells) idx << indexOf(t, c.ColumnIndex(), c.RowIndex());
    editTable(m_table, u"Cell Fill"_s, [&](TableData& td, ShapeNode&) {
        // A default FillData replaces whatever fill each cell had.
        for (int i : idx) td.cells[size_t(i)].fill = FillData{};
    });
}

void CellRange::ApplyUniformFill(const Color& color) {
    FillData f;
    f.type = FillUniform;
    f.uniform = color.value();
    const TableData& t = tableOf(m_table);
    QList<int> idx;
    for (const auto& c : m_cells) idx << indexOf(t, c.ColumnIndex(), c.RowIndex());
    editTable(m_table, u"Cell Fill"_s, [&](TableData& td, ShapeNode&) {
        for (int i : idx) td.cells[size_t(i)].fill = f;
    });
}

void CellRange::SetBorders(int sides, const qv::draw::Outline& outline) {
    if (outline.IsNull()) throw HostError(u"轮廓为空"_s);
    const OutlineData o = outline.slot()->get();
    const TableData& t0 = tableOf(m_table);
    // An empty range still needs a live table, but then changes nothing.
    if (m_cells.isEmpty()) return;
    const Block b = blockOf(t0, m_cells);
    editTable(m_table, u"Cell Borders"_s, [&](TableData& t, ShapeNode&) {
        for (const auto& cell : m_cells) {
            const int c = cell.ColumnIndex(), r = cell.RowIndex();
            TableCellData& d = t.cells[size_t(indexOf(t, c, r))];
            const int c2 = c + d.colSpan - 1, r2 = r + d.rowSpan - 1;
            // left 0, top 1, right 2, bottom 3
            if (c == b.c1 ? (sides & 2) : (sides & 32)) d.borders[0] = o;
            if (r == b.r1 ? (sides & 1) : (sides & 16)) d.borders[1] = o;
            if (c2 == b.c2 ? (sides & 8) : (sides & 32)) d.borders[2] = o;
            if (r2 == b.r2 ? (sides & 4) : (sides & 16)) d.borders[3] = o;
        }
    });
}

void CellRange::SetMargins(double left, double top, double right, double bottom) {
    // Each cell runs its own SetMargins, so each cell is a separate change.
    for (auto& c : m_cells) c.SetMargins(left, top, right, bottom);
}

// ---- TableLine (rows and columns) --------------------------------------------------------------

double TableLine::Size() const {
    const TableData& t = tableOf(m_table);
    const auto& v = m_row ? t.rowHeights : t.colWidths;
    // Throws when the line's index is past the current count, as after rows or columns were
    // deleted.
    if (m_index < 1 || m_index > int(v.size())) throw HostError(u"行或列已不存在"_s);
    return fromMm(m_table->doc, v[size_t(m_index - 1)] * (m_row ? scaleY(*m_table) : scaleX(*m_table)));
}

void TableLine::SetSize(double v) {
    // Called only to check that the line still exists.
    Size();
    // Dividing by the axis scale makes the shown size equal v: v of 50 with a scale of 5 stores 10
    // mm.
    const double mm = toMm(m_table->doc, v) / (m_row ? scaleY(*m_table) : scaleX(*m_table));
    if (mm <= 0) throw HostError(u"行高或列宽必须大于0"_s);
    editTable(
        m_table, m_row ? u"Row Height"_s : u"Column Width"_s,
        [&](TableData& t, ShapeNode&) { (m_row ? t.rowHeights : t.colWidths)[size_t(m_index - 1)] = mm; }, true);
}

bool TableLine::IsLast() const {
    const TableData& t = tableOf(m_table);
    // Checks the stored index against the current count, so it can go stale after deletions.
    return m_index == (m_row ? t.rows() : t.cols());
}

void TableLine::Delete() {
    Size();
    const TableData& t0 = tableOf(m_table);
    // A table keeps at least one row and one column.
    if ((m_row ? t0.rows() : t0.cols()) <= 1) throw HostError(u"最后一行或一列不能删除"_s);
    ShapeNode& n = *m_table;
    ChangeScope scope(n.doc, m_row ? u"Delete Row"_s : u"Delete Column"_s);
    // Saved by hand rather than through editTable, because text shapes are deleted in the same
    // change.
    saveShape(n.doc, &n);
    TableData& t = n.d.table.mut();
    const int cols = t.cols();
    std::vector<int> gone;
    // The indices of the positions on the deleted line, collected in ascending order.
    for (int r = 1; r <= t.rows(); ++r)
        for (int c = 1; c <= cols; ++c)
            if ((m_row && r == m_index) || (!m_row && c == m_index)) gone.push_back(indexOf(t, c, r));
    // Merges that cross the line shrink; merges that start on it are undone.
    for (int r = 1; r <= t.rows(); ++r)
        for (int c = 1; c <= cols; ++c) {
            TableCellData& d = t.cells[size_t(indexOf(t, c, r))];
            // A merge that starts before the line and reaches into it loses one line: rows 2 to 4
            // with row 3 deleted become rows 2 to 3.
            if (m_row && r < m_index && r + d.rowSpan - 1 >= m_index) --d.rowSpan;
            if (!m_row && c < m_index && c + d.colSpan - 1 >= m_index) --d.colSpan;
        }
    ShapeList texts;
    for (int i : gone)
        if (size_t(i) < n.children.size()) texts.push_back(n.children[size_t(i)]);
    // Erasing from the highest index down keeps the lower indices valid.
    for (auto it = gone.rbegin(); it != gone.rend(); ++it) t.cells.erase(t.cells.begin() + *it);
    (m_row ? t.rowHeights : t.colWidths).erase((m_row ? t.rowHeights : t.colWidths).begin() + (m_index - 1));
    // Covered positions point at their owners by position: mark them afresh.
    for (auto& d : t.cells) d.ownerCol = d.ownerRow = -1;
    for (int r = 1; r <= t.rows(); ++r)
        for (int c = 1; c <= t.cols(); ++c) {
            TableCellData& o = t.cells[size_t(indexOf(t, c, r))];
            // Row-major order meets each owner before the positions it covers, which lie to its
            // right and below, so covered ones are skipped here.
            if (o.ownerCol >= 0) continue;
            // Spans are clipped to the smaller table, so the marking loop stays inside it.
            o.colSpan = std::min(o.colSpan, t.cols() - c + 1);
            o.rowSpan = std::min(o.rowSpan, t.rows() - r + 1);
            for (int rr = r; rr < r + o.rowSpan; ++rr)
                for (int cc = c; cc < c + o.colSpan; ++cc)
                    if (rr != r || cc != c) {
                        TableCellData& d = t.cells[size_t(indexOf(t, cc, rr))];
                        d.ownerCol = c - 1, d.ownerRow = r - 1;
                        // Covered positions keep span 1, which the span getters and relayout rely
                        // on.
                        d.colSpan = d.rowSpan = 1;
                    }
        }
    // The selection stores cell indices, which no longer match the positions.
    t.selection.clear();
    // The deleted line's text shapes go after the cell edits, then the remaining frames are laid
    // out again.
    deleteMany(n.doc, texts);
    relayout(n.doc, n);
}

// ---- Table ------------------------------------------------------------------------------------

qv::draw::Shape Table::Shape() const {
    // Checks the shape is still a table before handing it out.
    tableOf(m_shape);
    return qv::draw::Shape(m_shape);
}
int Table::ColumnCount() const { return tableOf(m_shape).cols(); }
int Table::RowCount() const { return tableOf(m_shape).rows(); }

Collection<TableLine> Table::Rows() const {
    QList<TableLine> out;
    // Each TableLine holds a fixed index, so after a deletion later lines address shifted rows.
    for (int i = 1; i <= RowCount(); ++i) out << TableLine(m_shape, true, i);
    return Collection<TableLine>(out);
}

Collection<TableLine> Table::Columns() const {
    QList<TableLine> out;
    for (int i = 1; i <= ColumnCount(); ++i) out << TableLine(m_shape, false, i);
    return Collection<TableLine>(out);
}

qv::draw::Cell Table::Cell(int column, int row) const {
    const TableData& t = tableOf(m_shape);
    checkCell(t, column, row);
    // A covered position returns the cell that owns it.
    auto [c, r] = ownerOf(t, column, row);
    return qv::draw::Cell(m_shape, c, r);
}

Collection<qv::draw::Cell> Table::Cells() const {
    const TableData& t = tableOf(m_shape);
    QList<qv::draw::Cell> out;
    for (int r = 1; r <= t.rows(); ++r)
        for (int c = 1; c <= t.cols(); ++c)
            if (t.cells[size_t(indexOf(t, c, r))].ownerCol < 0) out << qv::draw::Cell(m_shape, c, r);
    return Collection<qv::draw::Cell>(out);
}

qv::draw::CellRange Table::CellRange(int col1, int row1, int col2, int row2) const {
    const TableData& t = tableOf(m_shape);
    checkCell(t, col1, row1);
    checkCell(t, col2, row2);
    QList<qv::draw::Cell> out;
    QSet<int> seen;
    // The corners may come in any order. A merge is listed once through its owner, even when the
    // owner lies outside the rectangle: a rectangle from (2, 1) to (3, 1) inside a merge owned by
    // (1, 1) yields just (1, 1).
    for (int r = std::min(row1, row2); r <= std::max(row1, row2); ++r)
        for (int c = std::min(col1, col2); c <= std::max(col1, col2); ++c) {
            auto [oc, orow] = ownerOf(t, c, r);
            if (seen.contains(indexOf(t, oc, orow))) continue;
            seen.insert(indexOf(t, oc, orow));
            out << qv::draw::Cell(m_shape, oc, orow);
        }
    return qv::draw::CellRange(m_shape, out);
}

bool Table::SeparatedBorders() const { return tableOf(m_shape).separatedBorders; }
void Table::SetSeparatedBorders(bool v) {
    // Only the flag changes; no relayout is done.
    editTable(m_shape, u"Separated Borders"_s, [&](TableData& t, ShapeNode&) { t.separatedBorders = v; });
}
double Table::CellSpacingX() const { return fromMm(m_shape->doc, tableOf(m_shape).spacingX); }
double Table::CellSpacingY() const { return fromMm(m_shape->doc, tableOf(m_shape).spacingY); }
void Table::SetCellSpacingX(double v) {
    const double mm = toMm(liveShape(m_shape).doc, v);
    // Converted from document units first; spacing changes no frames, but Cell::Width and
    // Cell::Height subtract it.
    editTable(m_shape, u"Cell Spacing"_s, [&](TableData& t, ShapeNode&) { t.spacingX = mm; });
}
void Table::SetCellSpacingY(double v) {
    const double mm = toMm(liveShape(m_shape).doc, v);
    editTable(m_shape, u"Cell Spacing"_s, [&](TableData& t, ShapeNode&) { t.spacingY = mm; });
}

namespace {

// The table's own border side (left 0, top 1, right 2, bottom 3) and its own fill.
struct TableFrameSlot : OutlineSlot {
    // Holds the shape and a side index and reads the table on each call; every set is its own
    // editTable change.
    ShapePtr table;
    int side = 0;
    OutlineData get() const override { return tableOf(table).frame[side]; }
    void set(const OutlineData& v) override {
        editTable(table, u"Table Border"_s, [&](TableData& t, ShapeNode&) { t.frame[side] = v; });
    }
    DocNode* document() const override { return liveShape(table).doc; }
};

struct TableFillSlot : FillSlot {
    ShapePtr table;
    FillData get() const override { return tableOf(table).fill; }
    void set(const FillData& v) override {
        editTable(table, u"Table Fill"_s, [&](TableData& t, ShapeNode&) { t.fill = v; });
    }
};

} // namespace

// Only the bits that are set change a side; 16 and 32 have no meaning here.
void Table::SetBorders(int sides, const qv::draw::Outline& outline) {
    if (outline.IsNull()) throw HostError(u"轮廓为空"_s);
    const OutlineData o = outline.slot()->get();
    editTable(m_shape, u"Table Border"_s, [&](TableData& t, ShapeNode&) {
        // 1 top, 2 left, 4 bottom, 8 right → left 0, top 1, right 2, bottom 3.
        if (sides & 2) t.frame[0] = o;
        if (sides & 1) t.frame[1] = o;
        if (sides & 8) t.frame[2] = o;
        if (sides & 4) t.frame[3] = o;
    });
}

qv::draw::Outline Table::Border(int side) const {
    tableOf(m_shape);
    // Side bits map to the table's frame slots like Cell::Border; other values throw.
    auto slot = std::make_shared<TableFrameSlot>();
    slot->table = m_shape;
    switch (side) {
    case 1: slot->side = 1; break;
    case 2: slot->side = 0; break;
    case 4: slot->side = 3; break;
    case 8: slot->side = 2; break;
    default: throw HostError(u"边框%1不是1、2、4、8之一"_s.arg(side));
    }
    return qv::draw::Outline(slot);
}

qv::draw::Fill Table::Fill() const {
    tableOf(m_shape);
    // The slot reads the table's fill on each get, and each set is a separate change.
    auto slot = std::make_shared<TableFillSlot>();
    slot->table = m_shape;
    return qv::draw::Fill(slot);
}

void Table::ApplyUniformFill(const Color& color) {
    FillData f;
    f.type = FillUniform;
    f.uniform = color.value();
    editTable(m_shape, u"Table Fill"_s, [&](TableData& t, ShapeNode&) { t.fill = f; });
}

void Table::ApplyNoFill() {
    editTable(m_shape, u"Table Fill"_s, [&](TableData& t, ShapeNode&) { t.fill = FillData{}; });
}

qv::draw::CellRange Table::Selection() const {
    const TableData& t = tableOf(m_shape);
    QList<qv::draw::Cell> out;
    // Index back to coordinates with 3 columns: 7 gives column 7 % 3 + 1 = 2 and row 7 / 3 + 1 =
    // 3.
    for (int i : t.selection) out << qv::draw::Cell(m_shape, i % t.cols() + 1, i / t.cols() + 1);
    return qv::draw::CellRange(m_shape, out);
}

void Table::SetSelection(const qv::draw::CellRange& cells) {
    ShapeNode& n = liveShape(m_shape);
    const TableData& t = tableOf(m_shape);
    std::vector<int> sel;
    // Cells are turned into indices in the range's order.
    for (const auto& c : cells.items()) sel.push_back(indexOf(t, c.ColumnIndex(), c.RowIndex()));
    // The cell selection is the user's state, not a change of the document.
    n.d.table.mut().selection = sel;
}

} // namespace qv::draw
