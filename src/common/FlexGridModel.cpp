/*
 * Keeps the grid's cells in one row-major vector of FlexCell records, m_cols wide, and serves them
 * to the view as a Qt table model. Colours, bold and alignment are interned: each cell stores a
 * small number into m_formats, found again through m_formatNumbers, and compactFormats renumbers
 * them once the table outgrows m_compactAt, giving the table a new stamp so held numbers are
 * looked up again. Shape changes check the size bounds before any begin notice and then shift or
 * rebuild the vector. setData is the user's path and reports at once; clearing and moving a row go
 * through Touch, which merges changes into one block reported on a later event-loop turn.
 */
#include "common/FlexGridModel.h"

#include "common/FlexGrid.h"

#include <QBrush>
#include <QFont>
#include <QPalette>
#include <algorithm>
#include <atomic>
#include <numeric>
#include <stdexcept>

namespace qv {

namespace {
// The role under which a cell's hidden Tag text is read and written.
constexpr int kTagRole = Qt::UserRole + 1;

// Stamps come from one atomic counter starting at 1, so no two tables of formats share a stamp and
// a HeldFormat's initial stamp of 0 never matches any of them.
quint64 newFormatStamp() {
    static std::atomic<quint64> next{1};
    return next++;
}
} // namespace

// Formats equal as colours hash alike; two colour models naming the same rgba share a
// bucket, which the comparison then tells apart.
size_t qHash(const FlexCellFormat& f, size_t seed) noexcept {
    return qHashMulti(seed, f.back.rgba64(), f.fore.rgba64(), f.bold, f.alignment);
}

// An equal format already stored gives back its number; otherwise the format is appended and
// numbered by its position. Number 0 is the empty format that cells without a record read.
quint32 FlexGridModel::FormatNumber(const FlexCellFormat& format) {
    const auto it = m_formatNumbers.constFind(format);
    if (it != m_formatNumbers.cend())
        return it.value();
    const auto number = quint32(m_formats.size());
    m_formats.push_back(format);
    m_formatNumbers.insert(format, number);
    return number;
}

// Drops formats no cell uses. Example: 1500 formats, and cells using only 0, 7 and 9 in that
// order: kept becomes [empty, #7, #9], cells are renumbered 7→1 and 9→2, and the next compaction
// waits until more than max(1024, 6) = 1024 formats exist.
void FlexGridModel::compactFormats() {
    if (m_formats.size() <= m_compactAt)
        return;
    std::vector<quint32> renumber(m_formats.size(), 0);
    std::vector<FlexCellFormat> kept{FlexCellFormat()};
    for (const FlexCell& c : m_cells)
        if (c.format != 0 && renumber[c.format] == 0) {
            renumber[c.format] = quint32(kept.size());
            kept.push_back(m_formats[c.format]);
        }
    for (FlexCell& c : m_cells)
        c.format = renumber[c.format];
    m_formats = std::move(kept);
    m_formatNumbers.clear();
    for (quint32 i = 0; i < m_formats.size(); ++i)
        m_formatNumbers.insert(m_formats[i], i);
    m_compactAt = std::max<size_t>(1024, 2 * m_formats.size());
    // The new stamp makes every HeldFormat look its number up again, since its old number may now
    // name another format.
    m_formatStamp = newFormatStamp();
}

// The cell's own font, else the grid's; a format's bold of 0 or 1 then sets the weight, while -1
// leaves the font's own.
QFont FlexGridModel::CellFont(int row, int col) const {
    const FlexCell* c = Cell(row, col);
    QFont f = c && c->extra && c->extra->hasFont ? c->extra->font : m_grid->font();
    if (const qint8 bold = m_formats[c ? c->format : 0].bold; bold >= 0)
        f.setBold(bold != 0);
    return f;
}

// Parented to the grid, so the grid owns the model; the table starts with a stamp of its own.
FlexGridModel::FlexGridModel(FlexGrid* grid) : QAbstractTableModel(grid), m_grid(grid), m_formatStamp(newFormatStamp()) {}

int FlexGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rowCount; }

int FlexGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_cols; }

// A cell's own text wins even when empty; only data cells fall back to the virtual source, so
// header cells without text read "".
QString FlexGridModel::ShownText(int row, int col) const {
    const FlexCell* c = Cell(row, col);
    if (c && c->own)
        return c->text;
    if (!FlexGrid::isFixed(row, col) && m_grid->VirtualCells())
        return m_grid->sourceText(row, col);
    return QString();
}

QVariant FlexGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int row = index.row(), col = index.column();
    const FlexCell* c = Cell(row, col);
    const bool fixed = FlexGrid::isFixed(row, col);
    // Check-box data columns show a tick state and take no text from the virtual source.
    const bool tick = !fixed && m_grid->ColumnKind(col) == FlexGrid::CellKind::CheckBox;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (c && c->own)
            return c->text;
        if (!fixed && !tick && m_grid->VirtualCells())
            return m_grid->sourceText(row, col);
        return {};
    case Qt::CheckStateRole:
        if (tick)
            return c && c->checked ? Qt::Checked : Qt::Unchecked;
        break;
    // Back colour order: the cell's own, then the grid's colour for fixed cells, then the virtual
    // colour source; otherwise the style decides.
    case Qt::BackgroundRole:
        if (const QColor& back = m_formats[c ? c->format : 0].back; back.isValid())
            return QBrush(back);
        if (fixed)
            return QBrush(m_grid->fixedBack(row, col));
        if (const QColor v = m_grid->VirtualBackColor(row, col); v.isValid())
            return QBrush(v);
        return {};
    case Qt::ForegroundRole:
        if (const QColor& fore = m_formats[c ? c->format : 0].fore; fore.isValid())
            return QBrush(fore);
        return {};
    case Qt::FontRole:
        // A font is given only for a cell with its own font or an explicit bold, so every other
        // cell keeps the view's font.
        if ((c && c->extra && c->extra->hasFont) || m_formats[c ? c->format : 0].bold >= 0)
            return CellFont(row, col);
        break;
    case Qt::TextAlignmentRole:
        if (const int alignment = m_formats[c ? c->format : 0].alignment; alignment != 0)
            return alignment;
        break;
    case Qt::DecorationRole:
        if (c && c->extra && !c->extra->image.isEmpty() && m_grid->HasImage(c->extra->image))
            return m_grid->Image(c->extra->image);
        break;
    case kTagRole:
        if (c && c->extra && !c->extra->tag.isEmpty())
            return c->extra->tag;
        break;
    default:
        break;
    }
    // Any other role, and the roles above that found nothing, fall back to values stored by
    // setData's default branch.
    if (c && c->extra)
        return c->extra->roles.value(role);
    return {};
}

// WritableCell makes the cell's record when it has none. Setting the same own text or tick state
// returns true with no notice and no report to the grid.
bool FlexGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid())
        return false;
    const int row = index.row(), col = index.column();
    FlexCell& c = WritableCell(row, col);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const QString text = value.toString();
        if (c.own && c.text == text)
            return true;
        c.text = text;
        // Marking the text as the cell's own means even an empty edit hides what a virtual source
        // would show.
        c.own = true;
        break;
    }
    case Qt::CheckStateRole: {
        const bool checked = value.toInt() == Qt::Checked;
        if (c.checked == checked)
            return true;
        c.checked = checked;
        break;
    }
    case Qt::BackgroundRole: {
        const QColor back = value.value<QBrush>().color();
        // Colours and alignment change through ChangeFormats, so the cell ends up with an interned
        // format number, not a record of its own.
        ChangeFormats(row, col, row, col, [&](FlexCellFormat& f) { f.back = back; });
        break;
    }
    case Qt::ForegroundRole: {
        const QColor fore = value.value<QBrush>().color();
        ChangeFormats(row, col, row, col, [&](FlexCellFormat& f) { f.fore = fore; });
        break;
    }
    case Qt::TextAlignmentRole: {
        const int alignment = value.toInt();
        ChangeFormats(row, col, row, col, [&](FlexCellFormat& f) { f.alignment = alignment; });
        break;
    }
    case kTagRole:
        Extra(row, col).tag = value.toString();
        break;
    case Qt::FontRole:
        Extra(row, col).font = value.value<QFont>();
        Extra(row, col).hasFont = true;
        // The font given decides its own weight.
        ChangeFormats(row, col, row, col, [](FlexCellFormat& f) { f.bold = -1; });
        break;
    default:
        Extra(row, col).roles.insert(role, value);
        break;
    }
    // One notice for the changed role alone, then the grid is told through userEdited of the
    // user's change.
    emit dataChanged(index, index, {role});
    m_grid->userEdited(row, col);
    return true;
}

// Fixed cells are enabled but neither selectable nor editable. A lock from the column or the cell
// leaves a data cell selectable only; check-box columns are checkable, others editable.
Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    const int row = index.row(), col = index.column();
    if (FlexGrid::isFixed(row, col))
        return Qt::ItemIsEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const FlexCell* c = Cell(row, col);
    const bool locked = m_grid->ColumnLocked(col) || (c && c->locked);
    if (locked)
        return f;
    return f | (m_grid->ColumnKind(col) == FlexGrid::CellKind::CheckBox ? Qt::ItemIsUserCheckable
                                                                        : Qt::ItemIsEditable);
}

void FlexGridModel::refuseBeyondBounds(qint64 rows, qint64 cols) {
    // Refused before anything changes: the grid stays whole and usable.
    const QString refusal = FlexGrid::SizeRefusal(rows, cols);
    // SizeRefusal answers "" when the shape fits.
    if (!refusal.isEmpty())
        throw std::length_error(refusal.toStdString());
}

bool FlexGridModel::insertRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || row < 0 || row > m_rowCount || count <= 0)
        return false;
    refuseBeyondBounds(qint64(m_rowCount) + count, m_cols);
    beginInsertRows({}, row, row + count - 1);
    const size_t from = at(row, 0), n = size_t(count) * size_t(m_cols), old = m_cells.size();
    m_cells.resize(old + n);
    std::move_backward(m_cells.begin() + from, m_cells.begin() + old, m_cells.end());
    for (size_t i = from; i < from + n; ++i)
        m_cells[i] = FlexCell();
    m_rowCount += count;
    endInsertRows();
    return true;
}

// Shrinking needs no bounds check; whole rows are erased in one step.
bool FlexGridModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || row < 0 || count <= 0 || row + count > m_rowCount)
        return false;
    beginRemoveRows({}, row, row + count - 1);
    m_cells.erase(m_cells.begin() + at(row, 0), m_cells.begin() + at(row + count, 0));
    m_rowCount -= count;
    endRemoveRows();
    return true;
}

// The vector is rebuilt at the new width: each old cell moves to its column, shifted by count when
// at or past col. Example: 2 columns, 1 put in at column 1: old column 1 lands in column 2, and
// column 1 stays empty.
bool FlexGridModel::insertColumns(int col, int count, const QModelIndex& parent) {
    if (parent.isValid() || col < 0 || col > m_cols || count <= 0)
        return false;
    refuseBeyondBounds(m_rowCount, qint64(m_cols) + count);
    beginInsertColumns({}, col, col + count - 1);
    const int cols = m_cols + count;
    std::vector<FlexCell> cells(size_t(m_rowCount) * size_t(cols));
    for (int r = 0; r < m_rowCount; ++r)
        for (int c = 0; c < m_cols; ++c)
            cells[size_t(r) * size_t(cols) + size_t(c < col ? c : c + count)] = std::move(m_cells[at(r, c)]);
    m_cells = std::move(cells);
    m_cols = cols;
    endInsertColumns();
    return true;
}

// Each kept column c reads old column c, or c + count when at or past col, so the removed columns
// are skipped.
bool FlexGridModel::removeColumns(int col, int count, const QModelIndex& parent) {
    if (parent.isValid() || col < 0 || count <= 0 || col + count > m_cols)
        return false;
    beginRemoveColumns({}, col, col + count - 1);
    const int cols = m_cols - count;
    std::vector<FlexCell> cells(size_t(m_rowCount) * size_t(cols));
    for (int r = 0; r < m_rowCount; ++r)
        for (int c = 0; c < cols; ++c)
            cells[size_t(r) * size_t(cols) + size_t(c)] = std::move(m_cells[at(r, c < col ? c : c + count)]);
    m_cells = std::move(cells);
    m_cols = cols;
    endRemoveColumns();
    return true;
}

void FlexGridModel::ClearCells() {
    for (FlexCell& c : m_cells)
        c = FlexCell();
    TouchAll();
}

// Index 0 is the corner cell (row 0, column 0), which keeps its text and format.
void FlexGridModel::ClearAllButCorner() {
    for (size_t i = 1; i < m_cells.size(); ++i)
        m_cells[i] = FlexCell();
    TouchAll();
}

// Negative counts become 0. Shrinking comes before growing, so no step passes the final shape in
// either dimension, and the final check covers every step. Columns change first while shrinking
// and growing alike, so each column rebuild copies the smaller number of rows.
void FlexGridModel::SetShape(int rows, int cols) {
    rows = std::max(rows, 0);
    cols = std::max(cols, 0);
    refuseBeyondBounds(rows, cols);
    if (cols < m_cols)
        removeColumns(cols, m_cols - cols);
    if (rows < rowCount())
        removeRows(rows, rowCount() - rows);
    if (cols > m_cols)
        insertColumns(m_cols, cols - m_cols);
    if (rows > rowCount())
        insertRows(rowCount(), rows - rowCount());
}

// The row's cells are moved out, the row removed and an empty row put in at `to`, counted without
// the old row, then the cells moved back. Out-of-range or equal positions do nothing.
void FlexGridModel::MoveRow(int from, int to) {
    const int rows = rowCount();
    if (from < 0 || from >= rows || to < 0 || to >= rows || from == to)
        return;
    std::vector<FlexCell> cells(std::make_move_iterator(m_cells.begin() + at(from, 0)),
                                std::make_move_iterator(m_cells.begin() + at(from + 1, 0)));
    removeRows(from, 1);
    insertRows(to, 1);
    std::move(cells.begin(), cells.end(), m_cells.begin() + at(to, 0));
    Touch(to, 0, to, m_cols - 1);
}

void FlexGridModel::SortDataRows(int col, bool descending) {
    const int rows = rowCount();
    // With fewer than 3 rows there is at most one data row, so nothing is reordered.
    if (rows < 3 || col < 0 || col >= m_cols)
        return;
    std::vector<QString> keys(static_cast<size_t>(rows));
    for (int r = 1; r < rows; ++r)
        keys[size_t(r)] = ShownText(r, col);
    std::vector<int> order(static_cast<size_t>(rows)); // order[new row] = old row
    std::iota(order.begin(), order.end(), 0);
    // QString's < compares UTF-16 code units, so "B" sorts before "a". Descending swaps the
    // arguments rather than reversing the result, which keeps equal texts in their old order.
    // order[0] stays 0, keeping the header row on top.
    std::stable_sort(order.begin() + 1, order.end(), [&](int a, int b) {
        return descending ? keys[size_t(b)] < keys[size_t(a)] : keys[size_t(a)] < keys[size_t(b)];
    });
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<FlexCell> sorted(m_cells.size());
    std::vector<int> newRowOf(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        const int from = order[size_t(r)];
        // Row `from` moves whole into new row r, and newRowOf records the inverse for the
        // persistent indexes below.
        std::move(m_cells.begin() + at(from, 0), m_cells.begin() + at(from + 1, 0), sorted.begin() + at(r, 0));
        newRowOf[size_t(from)] = r;
    }
    m_cells = std::move(sorted);
    // Open indexes (the current cell, the selection, the row sizes) follow their rows.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& i : from)
        to << index(newRowOf[size_t(i.row())], i.column());
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// An empty block is ignored. The first touch queues one flush; later ones widen the block.
// Example: Touch(2,1,2,3), then Touch(5,0,5,0) give one notice for rows 2..5, columns 0..3.
void FlexGridModel::Touch(int row1, int col1, int row2, int col2) {
    if (row2 < row1 || col2 < col1)
        return;
    if (!m_pending) {
        m_pending = true;
        m_r1 = row1, m_c1 = col1, m_r2 = row2, m_c2 = col2;
        QMetaObject::invokeMethod(this, &FlexGridModel::flush, Qt::QueuedConnection);
        return;
    }
    m_r1 = std::min(m_r1, row1);
    m_c1 = std::min(m_c1, col1);
    m_r2 = std::max(m_r2, row2);
    m_c2 = std::max(m_c2, col2);
}

// m_pending is cleared first so a touch made during the notice queues a new flush. The block is
// clipped to the current shape, since rows or columns may have been removed after it was touched;
// nothing is emitted when none of it is left.
void FlexGridModel::flush() {
    m_pending = false;
    const int r2 = std::min(m_r2, rowCount() - 1), c2 = std::min(m_c2, m_cols - 1);
    if (m_r1 <= r2 && m_c1 <= c2)
        emit dataChanged(index(m_r1, m_c1), index(r2, c2));
}

} // namespace qv
