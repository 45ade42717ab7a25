#pragma once
// The grid of every list and table of the tool windows.
//
// Addressing is the old grid's: row 0 is the header row and column 0 the header column,
// both real cells counted in Rows() and Cols(); a row or column of size 0 is hidden.
// Each cell has a shown text, a background colour and a second, hidden text (Tag).
// CellChange is not raised while the owner loads the grid (BeginLoad/EndLoad) nor for
// changes made through this API: only for edits by the user.
//
// The cells live in the grid's own table model (FlexGridModel): a view over plain text
// vectors, so that filling or rewriting a grid of many thousand cells costs about what
// copying the texts does. The table-widget style members (rowCount, setCurrentCell,
// selectedRanges, cellClicked, ...) are kept for the windows that use them.
#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QPixmap>
#include <QStringList>
#include <QTableView>
#include <QTableWidgetSelectionRange>
#include <functional>
#include <optional>

namespace qv {

class FlexGridModel;

class FlexGrid : public QTableView {
    Q_OBJECT
public:
    enum class CellKind { Text, CheckBox, ComboBox, DateTime };

    // Date-and-time cells show and hold their value as this text; "" or a text in another
    // form reads as an invalid date-time.
    static QString DateTimeText(const QDateTime& value);
    static QDateTime ParseDateTimeText(const QString& text);

    explicit FlexGrid(QWidget* parent = nullptr);

    // What one grid holds, header row and column included: a worksheet's rows and
    // columns, and MaxCells cells in all (each costs about 40 bytes before its text, and
    // the view walks them). A change of shape beyond them throws std::length_error with
    // SizeRefusal's text and leaves the grid as it was; callers that take a count from
    // the user ask SizeRefusal first and tell the user.
    static constexpr qint64 MaxRows = 1'048'577;
    static constexpr qint64 MaxCols = 16'385;
    static constexpr qint64 MaxCells = 4'000'000;
    // "" when a grid of `rows` × `cols` fits those bounds, else the message that says them.
    static QString SizeRefusal(qint64 rows, qint64 cols);

    // Shape, header row and column included.
    int Rows() const;
    int Cols() const;
    void SetRows(int rows);
    void SetCols(int cols);
    // The grid emptied to rows × cols as SetRows(1), SetCols(1), SetRows(rows), SetCols(cols)
    // leave it: only the corner cell keeps its text and settings, nothing is merged, the
    // rows and columns past the first are shown at the default sizes, the active cell (if
    // any) is the corner with nothing selected, and nothing is scrolled. A grid of that
    // shape already keeps its rows and columns: the view is not made to measure itself
    // again four times, the dear part of redrawing a small grid.
    void ResetShape(int rows, int cols);
    // ResetShape for a caller that fills the grid and then makes (nextActiveRow,
    // nextActiveCol) the active cell with SetActiveCell, which it must call next. When the
    // grid keeps its shape and that cell is active already, it stays active through the
    // reset, and that SetActiveCell acts as coming back to it from the corner: the
    // selection the view makes for it (left as it is when it is that already), an open
    // editor closed, scrolled into view — with no change of the active cell told. Moving
    // the active cell to the corner and back, or clearing the corner's selection and making
    // it again, is the second dear part of redrawing a small grid.
    void ResetShape(int rows, int cols, int nextActiveRow, int nextActiveCol);
    // Sizes in pixels; 0 hides the row or column.
    int RowHeight(int row) const;
    void SetRowHeight(int row, int height);
    int ColWidth(int col) const;
    void SetColWidth(int col, int width);
    // All data rows at once (rows 1..Rows()-1), and the rows made from now on.
    void SetDefaultRowHeight(int height);
    // All data columns at once (columns 1..Cols()-1), and the columns made from now on.
    void SetDefaultColWidth(int width);
    // Every row takes the height its texts need at their columns' widths (wrapped where
    // the grid wraps). Laying the texts out is the dear part of filling a grid, so a grid
    // that is not on screen does it when it is shown or a row height is read or set.
    void FitRowHeights();
    // From now on every row keeps the height its texts need at their columns' widths,
    // wrapped, whenever texts or widths change; set heights are ignored. For short lists
    // whose texts must show whole in a narrow window: each change measures every row.
    void KeepRowsFittingTexts();

    // Cells.
    QString CellText(int row, int col) const;
    void SetCellText(int row, int col, const QString& text);
    QColor CellBackColor(int row, int col) const;
    void SetCellBackColor(int row, int col, const QColor& color);
    QColor CellForeColor(int row, int col) const;
    void SetCellForeColor(int row, int col, const QColor& color);
    QString CellTag(int row, int col) const;
    void SetCellTag(int row, int col, const QString& tag);
    void SetCellBold(int row, int col, bool bold);
    void SetCellFont(int row, int col, const QFont& font);
    // The cell's font (its own, else the grid's): family and size in points.
    QFont CellFont(int row, int col) const;
    QString CellFontName(int row, int col) const { return CellFont(row, col).family(); }
    double CellFontSize(int row, int col) const;
    void SetCellFontName(int row, int col, const QString& name);
    void SetCellFontSize(int row, int col, double points);
    void SetCellAlignment(int row, int col, Qt::Alignment alignment);
    Qt::Alignment CellAlignment(int row, int col) const;
    // The bulk format path: every cell of the block (clipped to the grid) takes the
    // settings given and keeps the others. Cells that share their settings share one
    // stored format, so a block costs one small number a cell and no record of its own;
    // the single-cell setters above go the same way. SetCellFont lets the font given
    // decide the weight again.
    struct CellFormat {
        std::optional<QColor> BackColor = {};
        std::optional<QColor> ForeColor = {};
        std::optional<bool> Bold = {};
        std::optional<Qt::Alignment> Alignment = {};
    };
    void SetRangeFormat(int row1, int col1, int row2, int col2, const CellFormat& format);
    // A whole format held for giving it to many blocks: the settings given, the grid's own
    // for the rest. Where the form above looks the cells' settings up and merges them, a
    // held format keeps the number it had in the last grid's table of formats, with that
    // table's stamp: while the stamp holds, the number is stored in each cell unchecked.
    class HeldFormat {
    public:
        explicit HeldFormat(const CellFormat& format) : m_format(format) {}

    private:
        friend class FlexGrid;
        CellFormat m_format;
        mutable quint64 m_stamp = 0;
        mutable quint32 m_number = 0;
    };
    // Every cell of the block (clipped to the grid) takes the held format whole: its
    // colours, emphasis and alignment are replaced; text, tag and font stay.
    void SetRangeFormat(int row1, int col1, int row2, int col2, const HeldFormat& format);
    // Check-box cells read "1" when ticked, "0" otherwise.
    bool CellChecked(int row, int col) const;
    void SetCellChecked(int row, int col, bool checked);
    // A cell's own lock, beside its column's.
    void SetCellLocked(int row, int col, bool locked);
    bool CellLocked(int row, int col) const;

    // Columns.
    void SetColumnLocked(int col, bool locked);
    bool ColumnLocked(int col) const;
    void SetColumnKind(int col, CellKind kind);
    CellKind ColumnKind(int col) const;
    // The choices of a drop-down column.
    void SetColumnComboList(int col, const QStringList& items);
    QStringList ColumnComboList(int col) const;

    // Rows: a new last row filled from column 1 by the TAB-separated fields of `text`.
    int AddItem(const QString& text);
    void RemoveItem(int row);
    // Data rows only: keeps the header row.
    void ClearRows();
    // Empty rows or columns put in before `at` (at == Rows()/Cols() appends).
    void InsertRows(int at, int count);
    void InsertCols(int at, int count);
    // Rows or columns first..last taken out.
    void RemoveRows(int first, int last);
    void RemoveCols(int first, int last);
    // Row `from` taken out and put in again at `to` (counted without it), with its cells.
    void MoveRow(int from, int to);
    // Reorders the data rows by the shown text of `col` (code-unit order, case-sensitive),
    // keeping the header row on top. Stable: rows with equal texts keep their order. A
    // row's cells, colours, fonts and height move with it.
    void SortRows(int col, bool descending);

    // Drawing.
    // The grid's own colours (invalid: the style's): the fixed cells' back colour, the
    // back colour of the fixed cells in the active cell's row and column, and the frame
    // drawn around the selection. A cell's own back colour comes before the first two.
    void SetFixedBackColor(const QColor& color);
    void SetFixedSelectedBackColor(const QColor& color);
    void SetSelectionBorderColor(const QColor& color);
    // The grid lines' colour (invalid: the style's). Given to the style the grid is drawn
    // with, not through a style sheet, which would make every change of shape dear.
    void SetGridLineColor(const QColor& color);
    QColor GridLineColor() const { return m_gridLine; }
    void SetAutoRedraw(bool on);
    bool AutoRedraw() const { return m_autoRedraw; }
    void Refresh();
    // Pictures stored under text keys and shown in cells.
    void AddImage(const QString& key, const QPixmap& picture);
    void RemoveImage(const QString& key);
    bool HasImage(const QString& key) const { return m_images.contains(key); }
    QPixmap Image(const QString& key) const { return m_images.value(key); }
    void SetCellImage(int row, int col, const QString& key);
    QString CellImage(int row, int col) const;

    // Position.
    int ActiveRow() const { return currentRow(); }
    int ActiveCol() const { return currentColumn(); }
    void SetActiveCell(int row, int col);
    // The selected block (the bounding block of every selected range; the active cell
    // alone when nothing is selected); false without an active cell.
    struct Block {
        int row1 = -1, col1 = -1, row2 = -1, col2 = -1;
    };
    bool SelectedBlock(Block& block) const;
    // The merged ranges (spans), in the order of their top-left cells row by row; read
    // from the spans alone, the selection is not touched.
    QVector<Block> MergedRanges() const;
    // Positions as sums of sizes (hidden rows and columns counting 0), whatever part of the
    // grid is scrolled into view: the left of column `col` is the width of the columns
    // before it, the top of row `row` the height of the rows above.
    int CellLeft(int col) const;
    int CellTop(int row) const;
    struct Hit {
        int row = -1;
        int col = -1;
        bool valid() const { return row >= 0 && col >= 0; }
    };
    // The cell under a point of the grid's viewport, or none.
    Hit HitTest(const QPoint& point) const;

    // Virtual cells, for lists of many rows read from a database: a data cell (row ≥ 1,
    // column ≥ 1) without text of its own shows and reads (CellText) what `source`
    // answers, asked for only when the cell is shown or read. Rows made while a source is
    // set get no cell objects except in check-box columns. A null source ends the mode.
    using CellSource = std::function<QString(int row, int col)>;
    void SetVirtualCells(CellSource source);
    bool VirtualCells() const { return static_cast<bool>(m_source); }
    // The back colour of a data cell that has none of its own, asked for when the cell is
    // shown or read (CellBackColor); an invalid colour leaves the grid's own. Lets a list
    // of many rows colour them without a cell object each.
    using ColorSource = std::function<QColor(int row, int col)>;
    void SetVirtualBackColors(ColorSource source);
    QColor VirtualBackColor(int row, int col) const;

    // Owner loads: no CellChange while at least one load is open.
    void BeginLoad() { ++m_loading; }
    void EndLoad() { if (m_loading > 0) --m_loading; }
    bool Loading() const { return m_loading > 0; }

    // Whole rows at once: row `row` from column `firstCol` takes `texts` (cells past the
    // last column are dropped). One notice to the view for the block.
    void SetRowTexts(int row, int firstCol, const QStringList& texts);

    FlexGridModel* Cells() const { return m_model; }

    // Table-widget style members.
    int rowCount() const { return Rows(); }
    int columnCount() const { return Cols(); }
    void setRowCount(int rows) { SetRows(rows); }
    void setColumnCount(int cols) { SetCols(cols); }
    int currentRow() const;
    int currentColumn() const;
    void setCurrentCell(int row, int col);
    void setCurrentCell(int row, int col, QItemSelectionModel::SelectionFlags command);
    QList<QTableWidgetSelectionRange> selectedRanges() const;
    void setRangeSelected(const QTableWidgetSelectionRange& range, bool select);
    void removeRow(int row) { RemoveRows(row, row); }
    void insertRow(int row) { InsertRows(row, 1); }
    void clearContents();
    // The cell's rectangle in viewport coordinates (an empty one outside the grid).
    QRect CellRect(int row, int col) const;

signals:
    void cellClicked(int row, int col);
    void cellDoubleClicked(int row, int col);
    void cellPressed(int row, int col);
    void cellActivated(int row, int col);
    void currentCellChanged(int row, int col, int previousRow, int previousCol);
    void itemSelectionChanged();

    void CellChange(int row, int col);
    void GridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void RightClick(int row, int col);
    void CellSelected(int row, int col);
    void FilesDropped(const QStringList& files);
    // The same drop with the row under the drop point (-1 below the last row or outside).
    void FilesDroppedOnRow(const QStringList& files, int row);

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    friend class FlexGridModel;
    bool inside(int row, int col) const { return row >= 0 && col >= 0 && row < Rows() && col < Cols(); }
    // ResetShape's emptying: false when the grid took the four shape changes (which leave
    // the active cell and the selection as they do), true when it was emptied in place
    // and scrolled to the top left.
    bool emptyInPlace(int rows, int cols);
    // The block clipped to the grid; false when nothing of it is inside.
    bool clipBlock(int& row1, int& col1, int& row2, int& col2) const;
    // The cell ResetShape kept active for the SetActiveCell that follows it.
    Hit m_returning;
    static bool isFixed(int row, int col) { return row == 0 || col == 0; }
    // The back colour of a fixed cell without one of its own.
    QColor fixedBack(int row, int col) const;
    // A check box column takes "1"/"true" as ticked; every other cell keeps the text as its own.
    void writeText(int row, int col, const QString& text);
    // The model's report of a change the user made.
    void userEdited(int row, int col);
    QString sourceText(int row, int col) const { return m_source ? m_source(row, col) : QString(); }
    void fitPendingRows() const;

    FlexGridModel* m_model;
    CellSource m_source;
    ColorSource m_colorSource;
    int m_loading = 0;
    bool m_autoRedraw = true;
    mutable bool m_fitPending = false;
    QHash<int, bool> m_lockedCols;
    QHash<int, CellKind> m_kinds;
    QHash<int, QStringList> m_comboLists;
    QHash<QString, QPixmap> m_images;
    QColor m_fixedBack;
    QColor m_fixedSelectedBack;
    QColor m_selectionBorder;
    QColor m_gridLine;
    QStyle* m_gridLineStyle = nullptr;
};

} // namespace qv
