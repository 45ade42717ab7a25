#pragma once
// The cells behind a FlexGrid: one contiguous row-major vector of cells, with the rarer
// settings (colours, tag, picture key, bold) in a side record made only for the cells
// that carry one. Writes through the grid's API change the store and mark the changed
// block; the view hears of it once, on the next turn of the event loop. Only writes that
// come through the model (the editor committing, a tick clicked) count as the user's.
#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <memory>
#include <vector>

namespace qv {

class FlexGrid;

struct FlexCellExtra {
    QColor back, fore;
    QString tag;
    QString image;
    bool hasFont = false;
    QFont font;
    QHash<int, QVariant> roles; // any other role set through the model
};

struct FlexCell {
    QString text;
    std::unique_ptr<FlexCellExtra> extra;
    bool own = false; // text of its own (a virtual cell without it reads the grid's source)
    bool checked = false;
    bool locked = false;
};

class FlexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FlexGridModel(FlexGrid* grid);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;
    bool insertColumns(int col, int count, const QModelIndex& parent = {}) override;
    bool removeColumns(int col, int count, const QModelIndex& parent = {}) override;

    // The store. `Cell` answers null outside the grid.
    const FlexCell* Cell(int row, int col) const {
        if (row < 0 || row >= m_rowCount || col < 0 || col >= m_cols)
            return nullptr;
        return &m_cells[at(row, col)];
    }
    // Row and column inside the grid (checked by the caller).
    FlexCell& WritableCell(int row, int col) { return m_cells[at(row, col)]; }
    FlexCellExtra& Extra(int row, int col) {
        FlexCell& c = WritableCell(row, col);
        if (!c.extra)
            c.extra = std::make_unique<FlexCellExtra>();
        return *c.extra;
    }
    void SetShape(int rows, int cols);
    // Every cell emptied of text and settings; the shape stays.
    void ClearCells();
    // Row `from` taken out and put in again at `to` (counted without it), cells and all.
    void MoveRow(int from, int to);
    // Stable reorder of rows 1.. by the shown text of `col`; row 0 stays.
    void SortDataRows(int col, bool descending);
    // A block changed through the API: the view is told once, later.
    void Touch(int row1, int col1, int row2, int col2);
    void TouchAll() { Touch(0, 0, m_rowCount - 1, m_cols - 1); }
    // Text shown in a data cell (own text, else the virtual source); check-box cells excluded.
    QString ShownText(int row, int col) const;

private:
    // Throws std::length_error when a grid of that shape is beyond FlexGrid's bounds.
    static void refuseBeyondBounds(qint64 rows, qint64 cols);
    size_t at(int row, int col) const { return size_t(row) * size_t(m_cols) + size_t(col); }
    void flush();

    FlexGrid* m_grid;
    // Rows, columns and cells change shape with one allocation each, never one per row:
    // a heap full of freed cell texts makes many small allocations slow.
    std::vector<FlexCell> m_cells;
    int m_rowCount = 0;
    int m_cols = 0;
    bool m_pending = false;
    int m_r1 = 0, m_c1 = 0, m_r2 = -1, m_c2 = -1;
};

} // namespace qv
