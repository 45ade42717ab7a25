#pragma once
// The cells behind a FlexGrid: one contiguous row-major vector of cells. A cell's colours,
// emphasis and alignment are a format held once in the grid's table of formats and named
// by number in the cell, so formatting a block costs one number a cell; the rarer settings
// (tag, picture key, a font of its own) are in a side record made only for the cells that
// carry one. Writes through the grid's API change the store and mark the changed block;
// the view hears of it once, on the next turn of the event loop. Only writes that come
// through the model (the editor committing, a tick clicked) count as the user's.
#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <memory>
#include <vector>

namespace qv {

class FlexGrid;

// Colours, emphasis and alignment of a cell; the empty format (number 0) leaves all to
// the grid.
struct FlexCellFormat {
    QColor back, fore;  // invalid: the grid's
    qint8 bold = -1;    // -1 the cell's font decides, 0 regular, 1 bold
    int alignment = 0;  // Qt::Alignment; 0 the grid's
    bool operator==(const FlexCellFormat&) const = default;
};
size_t qHash(const FlexCellFormat& f, size_t seed = 0) noexcept;

struct FlexCellExtra {
    QString tag;
    QString image;
    bool hasFont = false;
    QFont font;
    QHash<int, QVariant> roles; // any other role set through the model
};

struct FlexCell {
    QString text;
    std::unique_ptr<FlexCellExtra> extra;
    quint32 format = 0; // number in the grid's table of formats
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
    // The cell's font: its own, else the grid's, with the weight its format gives.
    QFont CellFont(int row, int col) const;
    // The format of a cell (the empty one outside the grid).
    const FlexCellFormat& FormatOf(int row, int col) const {
        const FlexCell* c = Cell(row, col);
        return m_formats[c ? c->format : 0];
    }
    // Every cell of the block (inside the grid, checked by the caller) takes the format
    // `change` makes of its own. Cells that share a format are changed once.
    template <class Change>
    void ChangeFormats(int row1, int col1, int row2, int col2, Change change) {
        compactFormats();
        quint32 from = quint32(-1), to = 0;
        for (int r = row1; r <= row2; ++r)
            for (FlexCell *c = &m_cells[at(r, col1)], *end = c + (col2 - col1 + 1); c != end; ++c) {
                if (c->format != from) {
                    from = c->format;
                    FlexCellFormat f = m_formats[from];
                    change(f);
                    to = FormatNumber(f);
                }
                c->format = to;
            }
    }
    // The number of a format in the table, entered when new.
    quint32 FormatNumber(const FlexCellFormat& format);
    // Names this table of formats and its numbering: another model, or the same one after
    // it was compacted, has another stamp. A number taken while the stamp was the same
    // still names the same format.
    quint64 FormatStamp() const { return m_formatStamp; }
    // Every cell of the block (inside the grid, checked by the caller) takes format `number`.
    void SetFormatNumber(int row1, int col1, int row2, int col2, quint32 number) {
        for (int r = row1; r <= row2; ++r)
            for (FlexCell *c = &m_cells[at(r, col1)], *end = c + (col2 - col1 + 1); c != end; ++c)
                c->format = number;
    }
    void SetShape(int rows, int cols);
    // Every cell emptied of text and settings; the shape stays.
    void ClearCells();
    // The same for every cell but the corner one (row 0, column 0).
    void ClearAllButCorner();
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
    // Formats no cell uses any more are dropped when the table has grown past twice what
    // was in use at the last count (a grid uses a handful; a colour list one a row).
    void compactFormats();
    std::vector<FlexCellFormat> m_formats{FlexCellFormat()};
    QHash<FlexCellFormat, quint32> m_formatNumbers{{FlexCellFormat(), 0}};
    size_t m_compactAt = 1024;
    quint64 m_formatStamp;
    // Rows, columns and cells change shape with one allocation each, never one per row:
    // a heap full of freed cell texts makes many small allocations slow.
    std::vector<FlexCell> m_cells;
    int m_rowCount = 0;
    int m_cols = 0;
    bool m_pending = false;
    int m_r1 = 0, m_c1 = 0, m_r2 = -1, m_c2 = -1;
};

} // namespace qv
