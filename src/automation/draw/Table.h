#pragma once
// Tables (custom shape "Table", type 21) as data: columns and rows with sizes, cells
// with fills, margins, borders, merges and a text shape each, cell spacing and the cell
// selection. Indices are 1-based, columns first. Sizes in the document's unit.
#include "automation/draw/Collection.h"
#include "automation/draw/Fill.h"
#include "automation/draw/Forward.h"
#include "automation/draw/Outline.h"
#include "automation/draw/Shape.h"

#include <memory>

namespace qv::draw {

namespace internal {
struct ShapeNode;
}

class Cell {
public:
    Cell() = default;
    Cell(std::shared_ptr<internal::ShapeNode> table, int col, int row)
        : m_table(std::move(table)), m_col(col), m_row(row) {}
    bool IsNull() const { return !m_table; }
    bool operator==(const Cell& o) const { return m_table == o.m_table && m_col == o.m_col && m_row == o.m_row; }

    int ColumnIndex() const;
    int RowIndex() const;
    int ColumnSpan() const;
    int RowSpan() const;
    bool IsMerged() const;
    // Sum of the spanned columns' widths less CellSpacingX (rows: heights less Y).
    double Width() const;
    double Height() const;
    Cell CellToLeft() const;  // neighbouring visible cell on the row, null at the edge
    Cell CellToRight() const;
    Cell CellAbove() const;
    Cell CellBelow() const;
    qv::draw::Fill Fill() const;
    Shape TextShape() const;
    void SetMargins(double left, double top, double right, double bottom);
    double Margin(int side) const; // 0 left, 1 top, 2 right, 3 bottom
    // Borders: sides bit set 1 top, 2 left, 4 bottom, 8 right.
    qv::draw::Outline Border(int side) const;

private:
    std::shared_ptr<internal::ShapeNode> m_table;
    int m_col = 0, m_row = 0; // 1-based, top-left of the cell
};

class CellRange {
public:
    CellRange() = default;
    CellRange(std::shared_ptr<internal::ShapeNode> table, QList<Cell> cells)
        : m_table(std::move(table)), m_cells(std::move(cells)) {}
    int Count() const { return int(m_cells.size()); }
    Cell Item(int i) const;
    QList<Cell> items() const { return m_cells; }
    // A rectangular block of cells none of which is merged beyond it.
    bool CanMerge() const;
    Cell Merge();
    void ApplyFill(const qv::draw::Fill& fill);
    void ApplyNoFill();
    void ApplyUniformFill(const Color& color);
    // Sides: 1 top, 2 left, 4 bottom, 8 right of the block, 16 inner horizontal, 32 inner
    // vertical (3 top + left, 12 bottom + right, 15 outer, 48 inner, 63 all).
    void SetBorders(int sides, const qv::draw::Outline& outline);
    void SetMargins(double left, double top, double right, double bottom);

private:
    std::shared_ptr<internal::ShapeNode> m_table;
    QList<Cell> m_cells;
};

class TableLine {
public:
    TableLine() = default;
    TableLine(std::shared_ptr<internal::ShapeNode> table, bool row, int index)
        : m_table(std::move(table)), m_row(row), m_index(index) {}
    int Index() const { return m_index; }
    double Size() const; // height of a row, width of a column
    void SetSize(double v);
    double Height() const { return Size(); }
    double Width() const { return Size(); }
    void SetHeight(double v) { SetSize(v); }
    void SetWidth(double v) { SetSize(v); }
    bool IsLast() const;
    void Delete();

private:
    std::shared_ptr<internal::ShapeNode> m_table;
    bool m_row = true;
    int m_index = 0;
};

class Table {
public:
    Table() = default;
    explicit Table(std::shared_ptr<internal::ShapeNode> shape) : m_shape(std::move(shape)) {}
    bool IsNull() const { return !m_shape; }

    qv::draw::Shape Shape() const;
    int ColumnCount() const;
    int RowCount() const;
    Collection<TableLine> Rows() const;
    Collection<TableLine> Columns() const;
    // A covered position answers the cell that covers it.
    qv::draw::Cell Cell(int column, int row) const;
    // Visible cells, row-major; a merged block once, at its top-left.
    Collection<qv::draw::Cell> Cells() const;
    qv::draw::CellRange CellRange(int col1, int row1, int col2, int row2) const;
    bool SeparatedBorders() const;
    void SetSeparatedBorders(bool v);
    double CellSpacingX() const;
    double CellSpacingY() const;
    void SetCellSpacingX(double v);
    void SetCellSpacingY(double v);
    // The table's own border, drawn on its outline apart from the cells' borders: sides
    // 1 top, 2 left, 4 bottom, 8 right (3 top + left, 12 bottom + right, 15 all).
    void SetBorders(int sides, const qv::draw::Outline& outline);
    // One side (1, 2, 4 or 8) of the table's own border, live.
    qv::draw::Outline Border(int side) const;
    // The table's own fill, drawn behind the cells (type 0 when it has none), live.
    qv::draw::Fill Fill() const;
    void ApplyUniformFill(const Color& color);
    void ApplyNoFill();
    // The cells the user selected; empty when none.
    qv::draw::CellRange Selection() const;
    void SetSelection(const qv::draw::CellRange& cells);

private:
    std::shared_ptr<internal::ShapeNode> m_shape;
};

} // namespace qv::draw
