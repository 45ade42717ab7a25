/*
 * Puts a cell-by-cell interface over a table view and its FlexGridModel, addressing cells by row
 * and column. Texts, check states, locks and formats live in the model, while column kinds, column
 * locks and drop-down lists are kept by the view in hashes keyed by column index, which InsertCols
 * and RemoveCols renumber. A cell's text falls back to a virtual cell source when it holds none of
 * its own. Its back colour comes from its format, then the virtual colour source, then the fixed
 * or base colour. ResetShape with a next active cell records it in m_returning, and the following
 * SetActiveCell consumes it; row fitting waits until the grid is shown or a height is read.
 */
#include "common/FlexGrid.h"

#include "common/FlexGridModel.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QItemSelectionModel>
#include <stdexcept>
#include <type_traits>

namespace qv {

namespace {

// Built once and shared by the editor, DateTimeText and ParseDateTimeText; text written by one
// parses in the others only because all use this same pattern (month, day and hour without leading
// zeros).
const QString& dateTimeFormat() {
    static const QString format = QStringLiteral("yyyy/M/d H:mm:ss");
    return format;
}

// Drop-down columns edit through a combo box holding the column's choices, date-and-time
// columns through a date-time editor.
class ComboDelegate : public QStyledItemDelegate {
public:
    // The grid is kept so that the column's kind and choices are asked for each time an editor
    // opens; a changed kind or list applies from the next edit.
    explicit ComboDelegate(FlexGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        const FlexGrid::CellKind kind = m_grid->ColumnKind(index.column());
        if (kind == FlexGrid::CellKind::DateTime) {
            auto* edit = new QDateTimeEdit(parent);
            edit->setDisplayFormat(dateTimeFormat());
            edit->setCalendarPopup(true);
            return edit;
        }
        // Every other kind, check box columns included, gets the default editor.
        if (kind != FlexGrid::CellKind::ComboBox)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* box = new QComboBox(parent);
        // The box is not editable, so setCurrentText only selects a matching item; a cell text
        // missing from the list leaves the first item showing, and accepting the edit writes that
        // item.
        box->addItems(m_grid->ColumnComboList(index.column()));
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            box->setCurrentText(index.data(Qt::DisplayRole).toString());
            return;
        }
        if (auto* edit = qobject_cast<QDateTimeEdit*>(editor)) {
            const QDateTime value = FlexGrid::ParseDateTimeText(index.data(Qt::DisplayRole).toString());
            // Empty or unparsable text opens the editor at a fixed fallback instead of an invalid
            // date-time.
            edit->setDateTime(value.isValid() ? value : QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            model->setData(index, box->currentText(), Qt::DisplayRole);
            return;
        }
        if (auto* edit = qobject_cast<QDateTimeEdit*>(editor)) {
            // Stored as formatted text, not as a QDateTime, so the cell reads back like any other
            // text cell.
            model->setData(index, FlexGrid::DateTimeText(edit->dateTime()), Qt::DisplayRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    FlexGrid* m_grid;
};
} // namespace

// An invalid value gives the empty string rather than a formatted placeholder.
QString FlexGrid::DateTimeText(const QDateTime& value) {
    return value.isValid() ? value.toString(dateTimeFormat()) : QString();
}

QDateTime FlexGrid::ParseDateTimeText(const QString& text) {
    // Trimmed so stray spaces around the text do not fail the match; text not in the format gives
    // an invalid QDateTime, which callers test with isValid.
    return QDateTime::fromString(text.trimmed(), dateTimeFormat());
}

// The model is parented to the grid, so it is deleted with it.
FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent), m_model(new FlexGridModel(this)) {
    setModel(m_model);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // A minimum section size of 0 lets rows and columns be set as small as callers ask.
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    // Row height 20 is the default that emptyInPlace and SetDefaultRowHeight return rows to.
    verticalHeader()->setDefaultSectionSize(20);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setItemDelegate(new ComboDelegate(this));
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // The view's index signals are turned into row and column pairs; an invalid index gives -1 for
    // both.
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& i) { emit cellClicked(i.row(), i.column()); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { emit cellDoubleClicked(i.row(), i.column()); });
    connect(this, &QAbstractItemView::pressed, this,
            [this](const QModelIndex& i) { emit cellPressed(i.row(), i.column()); });
    connect(this, &QAbstractItemView::activated, this,
            [this](const QModelIndex& i) { emit cellActivated(i.row(), i.column()); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                // currentCellChanged fires even when the new current index is invalid, whereas
                // CellSelected fires only for a real cell.
                emit currentCellChanged(now.row(), now.column(), before.row(), before.column());
                if (now.row() >= 0 && now.column() >= 0)
                    emit CellSelected(now.row(), now.column());
            });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { emit itemSelectionChanged(); });
    // The fixed cells of the active row and column, and the selection's frame, move with it.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        // Repaints only when a colour that depends on the current cell is set.
        if (m_fixedSelectedBack.isValid() || m_selectionBorder.isValid())
            viewport()->update();
    });
    // Each setter reads the other dimension back from the model, so the grid starts as one row by
    // one column.
    SetRows(1);
    SetCols(1);
}

QString FlexGrid::SizeRefusal(qint64 rows, qint64 cols) {
    // qint64 keeps rows times columns from overflowing; for example, 100000 by 100000 is 10^10. An
    // empty string means the size is accepted, and otherwise a message giving the limits is
    // returned.
    if (rows <= MaxRows && cols <= MaxCols && rows * cols <= MaxCells)
        return {};
    return QStringLiteral("表格太大：最多%1行、%2列，单元格总数不超过%3个")
        .arg(MaxRows - 1)
        .arg(MaxCols - 1)
        .arg(MaxCells);
}

int FlexGrid::Rows() const { return m_model->rowCount(); }
int FlexGrid::Cols() const { return m_model->columnCount(); }

void FlexGrid::userEdited(int row, int col) {
    // Edits made while m_loading is set raise no CellChange.
    if (!m_loading)
        emit CellChange(row, col);
}

// SetShape takes both dimensions, so the unchanged one is passed as it stands.
void FlexGrid::SetRows(int rows) { m_model->SetShape(rows, Cols()); }

void FlexGrid::SetCols(int cols) { m_model->SetShape(Rows(), cols); }

void FlexGrid::ResetShape(int rows, int cols) {
    // A changed shape is rebuilt inside emptyInPlace, and nothing more is done here.
    if (!emptyInPlace(rows, cols))
        return;
    const QModelIndex corner = m_model->index(0, 0);
    // The current cell moves to the corner only when it is elsewhere, which avoids a needless
    // currentChanged.
    if (currentIndex().isValid() && currentIndex() != corner)
        setCurrentIndex(corner);
    selectionModel()->clearSelection();
}

void FlexGrid::ResetShape(int rows, int cols, int nextActiveRow, int nextActiveCol) {
    // Cleared first, so a return recorded by an earlier reset never survives into this one.
    m_returning = {};
    // The in-place path needs the same shape, a target inside it, and the current cell already on
    // the target.
    const bool keepsActive = rows == Rows() && cols == Cols() && nextActiveRow >= 0 && nextActiveCol >= 0 &&
                             nextActiveRow < rows && nextActiveCol < cols &&
                             currentIndex() == m_model->index(nextActiveRow, nextActiveCol);
    if (!keepsActive) {
        ResetShape(rows, cols);
        return;
    }
    // The selection is cleared by the SetActiveCell that follows, where it is not made
    // again as it was.
    emptyInPlace(rows, cols);
    m_returning = {nextActiveRow, nextActiveCol};
}

bool FlexGrid::emptyInPlace(int rows, int cols) {
    // A changed or empty shape shrinks to at most one row and column and then grows back, so every
    // row and column past the first is removed and added anew; for example, 10×4 to 5×3 goes to
    // 1×1, then 5 rows, then 3 columns.
    if (rows < 1 || cols < 1 || rows != Rows() || cols != Cols()) {
        SetRows(std::min(Rows(), 1));
        SetCols(std::min(Cols(), 1));
        SetRows(rows);
        SetCols(cols);
        return false;
    }
    // Same shape: contents go through ClearAllButCorner instead of removing and re-adding rows and
    // columns.
    m_model->ClearAllButCorner();
    // Taking the rows and columns out would leave no merged block: none has room in the
    // corner alone.
    clearSpans();
    // Rows and columns from index 1 are shown again at default size, while row 0 and column 0 keep
    // theirs; unchanged sections are skipped so that no header updates are needed for them.
    const int rowHeight = verticalHeader()->defaultSectionSize();
    for (int r = 1; r < rows; ++r) {
        if (isRowHidden(r))
            setRowHidden(r, false);
        if (this->rowHeight(r) != rowHeight)
            setRowHeight(r, rowHeight);
    }
    const int colWidth = horizontalHeader()->defaultSectionSize();
    for (int c = 1; c < cols; ++c) {
        if (isColumnHidden(c))
            setColumnHidden(c, false);
        if (columnWidth(c) != colWidth)
            setColumnWidth(c, colWidth);
    }
    // Scrolled back to the top-left, as a freshly rebuilt grid would be.
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    return true;
}

void FlexGrid::SetVirtualBackColors(ColorSource source) {
    // The source is asked per cell when colours are read or painted, so the repaint is all that is
    // needed to show it.
    m_colorSource = std::move(source);
    viewport()->update();
}

QColor FlexGrid::VirtualBackColor(int row, int col) const {
    // An invalid QColor means no virtual colour; fixed and out-of-range cells never reach the
    // source.
    if (!m_colorSource || isFixed(row, col) || !inside(row, col))
        return {};
    return m_colorSource(row, col);
}

void FlexGrid::SetVirtualCells(CellSource source) {
    m_source = std::move(source);
    viewport()->update();
}

int FlexGrid::RowHeight(int row) const {
    // A pending fit is applied first, so the height returned is the fitted one; hidden rows read
    // as 0.
    fitPendingRows();
    return isRowHidden(row) ? 0 : rowHeight(row);
}

void FlexGrid::FitRowHeights() {
    // Only marks the fit; a hidden grid fits on show or on the next height read or write, and
    // repeated calls fit once.
    m_fitPending = true;
    if (isVisible())
        fitPendingRows();
}

void FlexGrid::KeepRowsFittingTexts() {
    // ResizeToContents keeps rows fitted as texts change, and word wrap lets long texts take more
    // lines.
    setWordWrap(true);
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

void FlexGrid::fitPendingRows() const {
    if (!m_fitPending)
        return;
    // Cleared before resizing, so a height read during the resize does not start another fit; the
    // const_cast lets const getters apply the fit.
    m_fitPending = false;
    const_cast<FlexGrid*>(this)->resizeRowsToContents();
}

void FlexGrid::showEvent(QShowEvent* e) {
    // Fitted before the base show, so the first paint already has the fitted heights.
    fitPendingRows();
    QTableView::showEvent(e);
}

void FlexGrid::SetRowHeight(int row, int height) {
    fitPendingRows();
    if (row < 0 || row >= Rows())
        return;
    // Zero or negative hides the row without changing its stored height; a later positive height
    // shows it again at the new size. Out-of-range rows are ignored.
    setRowHidden(row, height <= 0);
    if (height > 0)
        setRowHeight(row, height);
}

// Hidden columns read as 0, matching SetColWidth, where 0 hides.
int FlexGrid::ColWidth(int col) const { return isColumnHidden(col) ? 0 : columnWidth(col); }

void FlexGrid::SetColWidth(int col, int width) {
    if (col < 0 || col >= Cols())
        return;
    setColumnHidden(col, width <= 0);
    if (width > 0)
        setColumnWidth(col, width);
}

void FlexGrid::SetDefaultRowHeight(int height) {
    fitPendingRows();
    // The header default is at least 1; row 0 and hidden rows are not resized.
    verticalHeader()->setDefaultSectionSize(std::max(height, 1));
    for (int r = 1; r < Rows(); ++r)
        if (!isRowHidden(r))
            setRowHeight(r, height);
}

void FlexGrid::SetDefaultColWidth(int width) {
    // The header gives its new size to every shown column: column 0 keeps its own.
    const int first = ColWidth(0);
    horizontalHeader()->setDefaultSectionSize(std::max(width, 1));
    // ColWidth gave 0 if column 0 was hidden, so this call keeps it hidden.
    if (Cols() > 0)
        SetColWidth(0, first);
    for (int c = 1; c < Cols(); ++c)
        if (!isColumnHidden(c))
            setColumnWidth(c, width);
}

// Order: out of range gives empty; check box cells that are not fixed give "1" or "0"; then a
// cell's own text; then fixed cells give empty and others ask the virtual source.
QString FlexGrid::CellText(int row, int col) const {
    if (!inside(row, col))
        return QString();
    const FlexCell* c = m_model->Cell(row, col);
    if (ColumnKind(col) == CellKind::CheckBox && !isFixed(row, col))
        return c && c->checked ? QStringLiteral("1") : QStringLiteral("0");
    if (c && c->own)
        return c->text;
    return isFixed(row, col) ? QString() : sourceText(row, col);
}

void FlexGrid::SetCellText(int row, int col, const QString& text) {
    if (!inside(row, col))
        return;
    writeText(row, col, text);
    // Touch tells the model's views that this one cell changed.
    m_model->Touch(row, col, row, col);
}

// Callers check the range and call Touch. In check box cells only "1" or "true" in any case
// checks, so "TRUE" checks and "yes" unchecks; other cells store the text and mark it as their
// own, so it overrides the source.
void FlexGrid::writeText(int row, int col, const QString& text) {
    FlexCell& c = m_model->WritableCell(row, col);
    if (ColumnKind(col) == CellKind::CheckBox && !isFixed(row, col)) {
        c.checked = text == u"1" || text.compare(u"true", Qt::CaseInsensitive) == 0;
    } else {
        c.text = text;
        c.own = true;
    }
}

void FlexGrid::SetRowTexts(int row, int firstCol, const QStringList& texts) {
    if (!inside(row, firstCol))
        return;
    // Texts past the last column are dropped: with 5 columns, firstCol 1 and 6 texts, last =
    // min(4, 6) = 4, and two texts go unwritten.
    const int last = std::min(Cols() - 1, firstCol + int(texts.size()) - 1);
    for (int col = firstCol; col <= last; ++col)
        writeText(row, col, texts[col - firstCol]);
    m_model->Touch(row, firstCol, row, last);
}

QColor FlexGrid::CellBackColor(int row, int col) const {
    // The cell's own format colour wins, then the virtual colour, then the fixed or base colour.
    if (const QColor& back = m_model->FormatOf(row, col).back; back.isValid())
        return back;
    if (const QColor v = VirtualBackColor(row, col); v.isValid())
        return v;
    return isFixed(row, col) ? fixedBack(row, col) : palette().color(QPalette::Base);
}

QColor FlexGrid::fixedBack(int row, int col) const {
    if (m_fixedSelectedBack.isValid()) {
        const QModelIndex current = currentIndex();
        // The fixed cells lining up with the current cell, in row 0 at its column and in column 0
        // at its row, take the highlight colour.
        if (current.isValid() && ((row == 0 && col == current.column()) || (col == 0 && row == current.row())))
            return m_fixedSelectedBack;
    }
    return m_fixedBack.isValid() ? m_fixedBack : palette().color(QPalette::Button);
}

void FlexGrid::SetFixedBackColor(const QColor& color) {
    m_fixedBack = color;
    viewport()->update();
}

void FlexGrid::SetFixedSelectedBackColor(const QColor& color) {
    m_fixedSelectedBack = color;
    viewport()->update();
}

void FlexGrid::SetSelectionBorderColor(const QColor& color) {
    m_selectionBorder = color;
    viewport()->update();
}

namespace {
// The grid's own style: the application's, with the grid lines in the grid's colour.
class GridLineStyle : public QProxyStyle {
public:
    // With no base style given, the proxy follows the application's style.
    explicit GridLineStyle(const FlexGrid* grid) : m_grid(grid) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        // Only this grid's hint changes, and only while a valid colour is set; the RGBA value is
        // returned through the hint's int.
        if (hint == SH_Table_GridLineColor && widget == m_grid && m_grid->GridLineColor().isValid())
            return static_cast<int>(m_grid->GridLineColor().rgba());
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    const FlexGrid* m_grid;
};
} // namespace

void FlexGrid::SetGridLineColor(const QColor& color) {
    m_gridLine = color;
    // The style is made once, at the first valid colour, and parented to the grid; setting an
    // invalid colour later leaves it installed, but the hint falls back.
    if (color.isValid() && !m_gridLineStyle) {
        m_gridLineStyle = new GridLineStyle(this);
        m_gridLineStyle->setParent(this);
        setStyle(m_gridLineStyle);
    }
    viewport()->update();
}

void FlexGrid::paintEvent(QPaintEvent* e) {
    QTableView::paintEvent(e);
    Block block;
    // Drawn after the base paint, so the frame lies over the cells.
    if (!m_selectionBorder.isValid() || !SelectedBlock(block))
        return;
    // The frame covers the block's corner cells and everything between them; when both cells are
    // out of view the rect is empty and nothing is drawn.
    const QRect frame = CellRect(block.row1, block.col1).united(CellRect(block.row2, block.col2));
    if (frame.isEmpty())
        return;
    QPainter painter(viewport());
    painter.setPen(QPen(m_selectionBorder, 2));
    painter.setBrush(Qt::NoBrush);
    // Inset by one pixel so that the 2-pixel pen stays inside the block.
    painter.drawRect(frame.adjusted(1, 1, -1, -1));
}

void FlexGrid::SetCellBackColor(int row, int col, const QColor& color) {
    // Only BackColor is set, so SetRangeFormat leaves the cell's other format fields as they are.
    SetRangeFormat(row, col, row, col, {.BackColor = color});
}

QColor FlexGrid::CellForeColor(int row, int col) const {
    if (const QColor& fore = m_model->FormatOf(row, col).fore; fore.isValid())
        return fore;
    return palette().color(QPalette::Text);
}

void FlexGrid::SetCellForeColor(int row, int col, const QColor& color) {
    SetRangeFormat(row, col, row, col, {.ForeColor = color});
}

QString FlexGrid::CellTag(int row, int col) const {
    const FlexCell* c = m_model->Cell(row, col);
    return c && c->extra ? c->extra->tag : QString();
}

void FlexGrid::SetCellTag(int row, int col, const QString& tag) {
    if (inside(row, col))
        m_model->Extra(row, col).tag = tag;
}

void FlexGrid::SetCellBold(int row, int col, bool bold) {
    SetRangeFormat(row, col, row, col, {.Bold = bold});
}

void FlexGrid::SetCellFont(int row, int col, const QFont& font) {
    if (!inside(row, col))
        return;
    FlexCellExtra& e = m_model->Extra(row, col);
    e.hasFont = true;
    e.font = font;
    // Bold goes back to -1, the unset value, so the format's bold no longer overrides the weight
    // of the font just stored.
    m_model->ChangeFormats(row, col, row, col, [](FlexCellFormat& f) { f.bold = -1; });
    m_model->Touch(row, col, row, col);
}

QFont FlexGrid::CellFont(int row, int col) const {
    return m_model->CellFont(row, col);
}

double FlexGrid::CellFontSize(int row, int col) const {
    const QFont f = CellFont(row, col);
    // A point-sized font answers directly; a pixel-sized one converts, so 16 pixels gives 12
    // points.
    if (f.pointSizeF() > 0)
        return f.pointSizeF();
    // A font sized in pixels: points at the screen's 96 dots an inch.
    return f.pixelSize() * 72.0 / 96.0;
}

void FlexGrid::SetCellFontName(int row, int col, const QString& name) {
    // Read, change, write back: the cell keeps the other attributes of its current font.
    QFont f = CellFont(row, col);
    f.setFamily(name);
    SetCellFont(row, col, f);
}

void FlexGrid::SetCellFontSize(int row, int col, double points) {
    // Written as a negation so that NaN is refused along with zero and negatives.
    if (!(points > 0))
        return;
    QFont f = CellFont(row, col);
    f.setPointSizeF(points);
    SetCellFont(row, col, f);
}

void FlexGrid::SetCellAlignment(int row, int col, Qt::Alignment alignment) {
    SetRangeFormat(row, col, row, col, {.Alignment = alignment});
}

Qt::Alignment FlexGrid::CellAlignment(int row, int col) const {
    return Qt::Alignment(m_model->FormatOf(row, col).alignment);
}

bool FlexGrid::clipBlock(int& row1, int& col1, int& row2, int& col2) const {
    // The block is clamped in place; false means nothing is left, as with row1 5 and row2 2, or a
    // block wholly outside.
    row1 = std::max(row1, 0);
    col1 = std::max(col1, 0);
    row2 = std::min(row2, Rows() - 1);
    col2 = std::min(col2, Cols() - 1);
    return row1 <= row2 && col1 <= col2;
}

void FlexGrid::SetRangeFormat(int row1, int col1, int row2, int col2, const CellFormat& format) {
    if (!clipBlock(row1, col1, row2, col2))
        return;
    m_model->ChangeFormats(row1, col1, row2, col2, [&format](FlexCellFormat& f) {
        // Only the fields that are set change, so several calls each touching one field combine.
        if (format.BackColor)
            f.back = *format.BackColor;
        if (format.ForeColor)
            f.fore = *format.ForeColor;
        if (format.Bold)
            f.bold = *format.Bold ? 1 : 0;
        if (format.Alignment)
            f.alignment = int(*format.Alignment);
    });
    m_model->Touch(row1, col1, row2, col2);
}

void FlexGrid::SetRangeFormat(int row1, int col1, int row2, int col2, const HeldFormat& format) {
    if (!clipBlock(row1, col1, row2, col2))
        return;
    // The cached format number is valid only for the model stamp it was taken at; when the stamp
    // differs it is looked up again, and the result is stored in the HeldFormat.
    if (format.m_stamp != m_model->FormatStamp()) {
        const CellFormat& f = format.m_format;
        // Unset fields become an invalid colour, bold -1 and alignment 0, and the cells are given
        // this whole format's number, so this overload replaces formats instead of merging into
        // them.
        const FlexCellFormat whole{.back = f.BackColor.value_or(QColor()),
                                   .fore = f.ForeColor.value_or(QColor()),
                                   .bold = qint8(f.Bold ? (*f.Bold ? 1 : 0) : -1),
                                   .alignment = f.Alignment ? int(*f.Alignment) : 0};
        format.m_number = m_model->FormatNumber(whole);
        format.m_stamp = m_model->FormatStamp();
    }
    m_model->SetFormatNumber(row1, col1, row2, col2, format.m_number);
    m_model->Touch(row1, col1, row2, col2);
}

void FlexGrid::MoveRow(int from, int to) { m_model->MoveRow(from, to); }

bool FlexGrid::CellChecked(int row, int col) const {
    const FlexCell* c = m_model->Cell(row, col);
    // The flag counts only in check box columns and only for cells that are not fixed, matching
    // CellText.
    return c && c->checked && ColumnKind(col) == CellKind::CheckBox && !isFixed(row, col);
}

void FlexGrid::SetCellChecked(int row, int col, bool checked) {
    if (!inside(row, col))
        return;
    // Stored whatever the column kind, so it shows once the column becomes a check box column.
    m_model->WritableCell(row, col).checked = checked;
    m_model->Touch(row, col, row, col);
}

void FlexGrid::SetCellLocked(int row, int col, bool locked) {
    if (!inside(row, col))
        return;
    m_model->WritableCell(row, col).locked = locked;
    m_model->Touch(row, col, row, col);
}

bool FlexGrid::CellLocked(int row, int col) const {
    // Fixed cells and locked columns are always locked; otherwise the cell's own flag decides.
    if (isFixed(row, col) || m_lockedCols.value(col))
        return true;
    const FlexCell* c = m_model->Cell(row, col);
    return c && c->locked;
}

void FlexGrid::SetColumnLocked(int col, bool locked) {
    m_lockedCols.insert(col, locked);
    // The whole column is touched so that every cell redraws with the new lock.
    m_model->Touch(0, col, Rows() - 1, col);
}

bool FlexGrid::ColumnLocked(int col) const { return m_lockedCols.value(col); }

void FlexGrid::SetColumnKind(int col, CellKind kind) {
    m_kinds.insert(col, kind);
    m_model->Touch(0, col, Rows() - 1, col);
}

// Columns never given a kind are Text.
FlexGrid::CellKind FlexGrid::ColumnKind(int col) const { return m_kinds.value(col, CellKind::Text); }

// No repaint is needed: the list is read only when an editor opens.
void FlexGrid::SetColumnComboList(int col, const QStringList& items) { m_comboLists.insert(col, items); }

QStringList FlexGrid::ColumnComboList(int col) const { return m_comboLists.value(col); }

int FlexGrid::AddItem(const QString& text) {
    const int row = Rows();
    SetRows(row + 1);
    // Tab-separated parts fill the new row from column 1, leaving column 0, so "a\tb" writes
    // columns 1 and 2.
    SetRowTexts(row, 1, text.split(u'\t'));
    return row;
}

void FlexGrid::RemoveItem(int row) {
    if (row >= 0 && row < Rows())
        m_model->removeRows(row, 1);
}

void FlexGrid::InsertRows(int at, int count) {
    // at == Rows() appends; a count of zero or less does nothing.
    if (at < 0 || at > Rows() || count <= 0)
        return;
    m_model->insertRows(at, count);
}

void FlexGrid::InsertCols(int at, int count) {
    if (at < 0 || at > Cols() || count <= 0)
        return;
    // Refused before the column settings move, so that a refusal changes nothing.
    if (const QString refusal = SizeRefusal(Rows(), qint64(Cols()) + count); !refusal.isEmpty())
        throw std::length_error(refusal.toStdString());
    // Column settings are kept by index: those at or after `at` move with their columns.
    auto shift = [&](auto& hash) {
        std::remove_reference_t<decltype(hash)> moved;
        for (auto it = hash.cbegin(); it != hash.cend(); ++it)
            moved.insert(it.key() >= at ? it.key() + count : it.key(), it.value());
        hash = moved;
    };
    shift(m_lockedCols);
    shift(m_kinds);
    shift(m_comboLists);
    m_model->insertColumns(at, count);
}

void FlexGrid::RemoveRows(int first, int last) {
    // The range is clamped to the grid, and an empty result does nothing.
    first = std::max(first, 0);
    last = std::min(last, Rows() - 1);
    if (last < first)
        return;
    m_model->removeRows(first, last - first + 1);
}

void FlexGrid::RemoveCols(int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, Cols() - 1);
    if (last < first)
        return;
    const int count = last - first + 1;
    auto shift = [&](auto& hash) {
        std::remove_reference_t<decltype(hash)> moved;
        for (auto it = hash.cbegin(); it != hash.cend(); ++it) {
            // Settings of removed columns are dropped and later ones move down: removing columns 2
            // and 3 moves key 4 to 2.
            if (it.key() < first)
                moved.insert(it.key(), it.value());
            else if (it.key() > last)
                moved.insert(it.key() - count, it.value());
        }
        hash = moved;
    };
    shift(m_lockedCols);
    shift(m_kinds);
    shift(m_comboLists);
    m_model->removeColumns(first, count);
}

void FlexGrid::clearContents() { m_model->ClearCells(); }

int FlexGrid::currentRow() const { return currentIndex().row(); }

int FlexGrid::currentColumn() const { return currentIndex().column(); }

void FlexGrid::setCurrentCell(int row, int col) { setCurrentIndex(m_model->index(row, col)); }

void FlexGrid::setCurrentCell(int row, int col, QItemSelectionModel::SelectionFlags command) {
    selectionModel()->setCurrentIndex(m_model->index(row, col), command);
}

QList<QTableWidgetSelectionRange> FlexGrid::selectedRanges() const {
    QList<QTableWidgetSelectionRange> result;
    // Each selection range is converted to a row-and-column range of the same corners.
    for (const QItemSelectionRange& r : selectionModel()->selection())
        result.append(QTableWidgetSelectionRange(r.top(), r.left(), r.bottom(), r.right()));
    return result;
}

void FlexGrid::setRangeSelected(const QTableWidgetSelectionRange& range, bool select) {
    // Both corners must be inside the grid, or the call does nothing.
    if (!inside(range.topRow(), range.leftColumn()) || !inside(range.bottomRow(), range.rightColumn()))
        return;
    selectionModel()->select(QItemSelection(m_model->index(range.topRow(), range.leftColumn()),
                                            m_model->index(range.bottomRow(), range.rightColumn())),
                             select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

QRect FlexGrid::CellRect(int row, int col) const {
    return inside(row, col) ? visualRect(m_model->index(row, col)) : QRect();
}

bool FlexGrid::SelectedBlock(Block& block) const {
    // With no current cell there is no block; with no selection the block is just the current
    // cell.
    if (currentRow() < 0 || currentColumn() < 0)
        return false;
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty()) {
        block = {currentRow(), currentColumn(), currentRow(), currentColumn()};
        return true;
    }
    block = {ranges[0].topRow(), ranges[0].leftColumn(), ranges[0].bottomRow(), ranges[0].rightColumn()};
    // The block is the bounding box of all the ranges, which may include cells that are not
    // selected.
    for (const QTableWidgetSelectionRange& r : ranges) {
        block.row1 = std::min(block.row1, r.topRow());
        block.col1 = std::min(block.col1, r.leftColumn());
        block.row2 = std::max(block.row2, r.bottomRow());
        block.col2 = std::max(block.col2, r.rightColumn());
    }
    return true;
}

// Keeps at most one row.
void FlexGrid::ClearRows() { SetRows(std::min(Rows(), 1)); }

void FlexGrid::SortRows(int col, bool descending) {
    // Grids with fewer than three rows, and out-of-range columns, are left unsorted.
    if (col < 0 || col >= Cols() || Rows() < 3)
        return;
    m_model->SortDataRows(col, descending);
}

void FlexGrid::SetAutoRedraw(bool on) {
    m_autoRedraw = on;
    // With updates off nothing paints; turning them back on repaints once.
    setUpdatesEnabled(on);
    if (on)
        viewport()->update();
}

void FlexGrid::Refresh() { viewport()->update(); }

void FlexGrid::AddImage(const QString& key, const QPixmap& picture) {
    // Cells name their picture by key and read it when drawn: nothing to visit here.
    m_images.insert(key, picture);
    viewport()->update();
}

// No repaint: cells using the key show the change at the next paint.
void FlexGrid::RemoveImage(const QString& key) { m_images.remove(key); }

void FlexGrid::SetCellImage(int row, int col, const QString& key) {
    if (!inside(row, col))
        return;
    m_model->Extra(row, col).image = key;
    m_model->Touch(row, col, row, col);
}

QString FlexGrid::CellImage(int row, int col) const {
    const FlexCell* c = m_model->Cell(row, col);
    return c && c->extra ? c->extra->image : QString();
}

QVector<FlexGrid::Block> FlexGrid::MergedRanges() const {
    // Row by row, the first cell met of a span is its top-left one: a cell not inside a
    // span found before is either alone or the corner of a new span.
    QVector<Block> spans;
    const int rows = Rows(), cols = Cols();
    std::vector<bool> covered;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // The covered map is allocated only when the first span is found, so grids without
            // merges allocate nothing.
            if (!covered.empty() && covered[size_t(r) * size_t(cols) + size_t(c)])
                continue;
            const int h = rowSpan(r, c), w = columnSpan(r, c);
            if (h <= 1 && w <= 1)
                continue;
            if (covered.empty())
                covered.assign(size_t(rows) * size_t(cols), false);
            // Spans are clipped to the grid: a 2×3 span at (1, 1) gives the block 1, 1 to 2, 3.
            const Block b{r, c, std::min(r + h, rows) - 1, std::min(c + w, cols) - 1};
            for (int rr = b.row1; rr <= b.row2; ++rr)
                for (int cc = b.col1; cc <= b.col2; ++cc)
                    covered[size_t(rr) * size_t(cols) + size_t(cc)] = true;
            spans << b;
        }
    return spans;
}

int FlexGrid::CellLeft(int col) const {
    int x = 0;
    // Sums the widths of the columns before col, with hidden columns adding 0, giving an offset
    // from the grid's left edge that ignores scrolling.
    for (int c = 0; c < std::min(col, Cols()); ++c)
        x += ColWidth(c);
    return x;
}

int FlexGrid::CellTop(int row) const {
    int y = 0;
    // Goes through RowHeight, so a pending fit is applied and hidden rows add 0.
    for (int r = 0; r < std::min(row, Rows()); ++r)
        y += RowHeight(r);
    return y;
}

void FlexGrid::SetActiveCell(int row, int col) {
    // Exchanged, so a recorded return applies only to this call.
    const Hit returning = std::exchange(m_returning, Hit());
    const QModelIndex active = currentIndex();
    if (!returning.valid() || row != returning.row || col != returning.col || active != m_model->index(row, col)) {
        // A return was pending but not taken, so the selection that ResetShape left in place is
        // cleared.
        if (returning.valid()) // what the reset left undone
            selectionModel()->clearSelection();
        if (inside(row, col))
            setCurrentCell(row, col);
        return;
    }
    // Back to the cell the reset kept active: what leaving it for the corner and coming
    // back does, without the two changes of the active cell. The selection the view makes
    // for it (kept when it is that already), an open editor closed, the cell scrolled into
    // view (now on screen, else when next shown).
    const QItemSelectionModel::SelectionFlags command = selectionCommand(active, nullptr);
    const QItemSelection selected = selectionModel()->selection();
    // For example, ClearAndSelect with exactly this cell already selected alone needs no change.
    const bool selectedAlready = command == QItemSelectionModel::ClearAndSelect && selected.size() == 1 &&
                                 selected.first().topLeft() == active && selected.first().bottomRight() == active;
    if (!selectedAlready) {
        if (!(command & QItemSelectionModel::Clear))
            selectionModel()->clearSelection();
        if (command != QItemSelectionModel::NoUpdate)
            selectionModel()->select(active, command);
    }
    // currentChanged with the same index on both sides does the view's own follow-up for the cell
    // without emitting a change.
    currentChanged(active, active);
}

FlexGrid::Hit FlexGrid::HitTest(const QPoint& point) const {
    const int row = rowAt(point.y());
    const int col = columnAt(point.x());
    // rowAt and columnAt give -1 outside the cells; the default Hit stands for no cell.
    if (row < 0 || col < 0)
        return {};
    return {row, col};
}

void FlexGrid::mousePressEvent(QMouseEvent* e) {
    // The view hands on the viewport's mouse events: the point is the viewport's already.
    const QPoint p = e->position().toPoint();
    // Emitted before the base handling, so listeners hear of the press before the current cell or
    // selection moves.
    emit GridMouseDown(e->button(), e->modifiers(), p.x(), p.y());
    QTableView::mousePressEvent(e);
    if (e->button() == Qt::RightButton) {
        const Hit h = HitTest(e->position().toPoint());
        // Emitted after the base handling; a point outside the cells gives the default Hit's row
        // and column.
        emit RightClick(h.row, h.col);
    }
}

void FlexGrid::dragEnterEvent(QDragEnterEvent* e) {
    // URL drags are accepted here; everything else goes to the view's own handling.
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
    else
        QTableView::dragEnterEvent(e);
}

void FlexGrid::dragMoveEvent(QDragMoveEvent* e) {
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
    else
        QTableView::dragMoveEvent(e);
}

void FlexGrid::dropEvent(QDropEvent* e) {
    if (!e->mimeData()->hasUrls()) {
        QTableView::dropEvent(e);
        return;
    }
    // Only local files are passed on; other URLs are dropped, though the drop is still accepted.
    QStringList files;
    for (const QUrl& u : e->mimeData()->urls())
        if (u.isLocalFile())
            files << u.toLocalFile();
    e->acceptProposedAction();
    if (!files.isEmpty()) {
        emit FilesDropped(files);
        // rowAt gives -1 when the drop lands below the last row.
        emit FilesDroppedOnRow(files, rowAt(e->position().toPoint().y()));
    }
}

} // namespace qv
