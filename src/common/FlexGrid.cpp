#include "common/FlexGrid.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <type_traits>

namespace qv {

namespace {
constexpr int kTagRole = Qt::UserRole + 1;
constexpr int kLockRole = Qt::UserRole + 2;
constexpr int kImageRole = Qt::UserRole + 3;

// Drop-down columns edit through a combo box holding the column's choices.
class ComboDelegate : public QStyledItemDelegate {
public:
    explicit ComboDelegate(FlexGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        if (m_grid->ColumnKind(index.column()) != FlexGrid::CellKind::ComboBox)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* box = new QComboBox(parent);
        box->addItems(m_grid->ColumnComboList(index.column()));
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            box->setCurrentText(index.data(Qt::DisplayRole).toString());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (m_grid->VirtualCells() && index.row() > 0 && index.column() > 0 &&
            !index.data(Qt::DisplayRole).isValid() &&
            m_grid->ColumnKind(index.column()) != FlexGrid::CellKind::CheckBox) {
            option->text = m_grid->CellText(index.row(), index.column());
            option->features |= QStyleOptionViewItem::HasDisplay;
        }
        if (!index.data(Qt::BackgroundRole).isValid()) {
            const QColor c = m_grid->VirtualBackColor(index.row(), index.column());
            if (c.isValid())
                option->backgroundBrush = c;
        }
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            model->setData(index, box->currentText(), Qt::DisplayRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    FlexGrid* m_grid;
};

// Guards a change made through the grid's own API, which must not look like an edit.
struct Quiet {
    explicit Quiet(int& n) : n(n) { ++n; }
    ~Quiet() { --n; }
    int& n;
};
} // namespace

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(20);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setItemDelegate(new ComboDelegate(this));
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (m_quiet || m_loading)
            return;
        emit CellChange(item->row(), item->column());
    });
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int col, int, int) {
        if (row >= 0 && col >= 0)
            emit CellSelected(row, col);
    });
    SetRows(1);
    SetCols(1);
}

void FlexGrid::SetRows(int rows) {
    Quiet q(m_quiet);
    const int old = rowCount();
    if (rows <= 1)
        RecountCellImageKeys(std::max(rows, 0));
    setRowCount(std::max(rows, 0));
    for (int r = old; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (!m_source || r == 0 || ColumnKind(c) == CellKind::CheckBox)
                applyFlags(r, c);
}

void FlexGrid::SetVirtualBackColors(ColorSource source) {
    m_colorSource = std::move(source);
    viewport()->update();
}

QColor FlexGrid::VirtualBackColor(int row, int col) const {
    if (!m_colorSource || isFixed(row, col) || row >= rowCount() || col >= columnCount())
        return {};
    return m_colorSource(row, col);
}

void FlexGrid::SetVirtualCells(CellSource source) {
    m_source = std::move(source);
    viewport()->update();
}

void FlexGrid::SetCols(int cols) {
    Quiet q(m_quiet);
    const int old = columnCount();
    setColumnCount(std::max(cols, 0));
    for (int c = old; c < columnCount(); ++c)
        for (int r = 0; r < rowCount(); ++r)
            if (!m_source || r == 0 || ColumnKind(c) == CellKind::CheckBox)
                applyFlags(r, c);
}

int FlexGrid::RowHeight(int row) const { return isRowHidden(row) ? 0 : rowHeight(row); }

void FlexGrid::SetRowHeight(int row, int height) {
    if (row < 0 || row >= rowCount())
        return;
    setRowHidden(row, height <= 0);
    if (height > 0)
        setRowHeight(row, height);
}

int FlexGrid::ColWidth(int col) const { return isColumnHidden(col) ? 0 : columnWidth(col); }

void FlexGrid::SetColWidth(int col, int width) {
    if (col < 0 || col >= columnCount())
        return;
    setColumnHidden(col, width <= 0);
    if (width > 0)
        setColumnWidth(col, width);
}

void FlexGrid::SetDefaultRowHeight(int height) {
    verticalHeader()->setDefaultSectionSize(std::max(height, 1));
    for (int r = 1; r < rowCount(); ++r)
        if (!isRowHidden(r))
            setRowHeight(r, height);
}

QTableWidgetItem* FlexGrid::itemAt(int row, int col, bool create) {
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount())
        return nullptr;
    QTableWidgetItem* it = item(row, col);
    if (!it && create) {
        Quiet q(m_quiet);
        it = new QTableWidgetItem;
        setItem(row, col, it);
        applyFlags(row, col);
    }
    return it;
}

const QTableWidgetItem* FlexGrid::itemAt(int row, int col) const {
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount())
        return nullptr;
    return item(row, col);
}

void FlexGrid::styleFixed(int row, int col) {
    QTableWidgetItem* it = item(row, col);
    if (!it)
        return;
    if (!it->data(Qt::BackgroundRole).isValid())
        it->setBackground(palette().color(QPalette::Button));
}

void FlexGrid::applyFlags(int row, int col) {
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row, col, it);
    }
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const bool locked = m_lockedCols.value(col) || it->data(kLockRole).toBool();
    if (isFixed(row, col)) {
        f = Qt::ItemIsEnabled;
        styleFixed(row, col);
    } else if (ColumnKind(col) == CellKind::CheckBox) {
        if (!locked)
            f |= Qt::ItemIsUserCheckable;
        if (!it->data(Qt::CheckStateRole).isValid())
            it->setCheckState(Qt::Unchecked);
    } else if (!locked) {
        f |= Qt::ItemIsEditable;
    }
    it->setFlags(f);
}

void FlexGrid::restyleAll() {
    Quiet q(m_quiet);
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            applyFlags(r, c);
}

QString FlexGrid::CellText(int row, int col) const {
    const QTableWidgetItem* it = itemAt(row, col);
    const bool virtualCell = m_source && !isFixed(row, col) && row < rowCount() && col < columnCount();
    if (!it)
        return virtualCell && ColumnKind(col) != CellKind::CheckBox ? m_source(row, col) : QString();
    if (ColumnKind(col) == CellKind::CheckBox && !isFixed(row, col))
        return it->checkState() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
    if (virtualCell && !it->data(Qt::DisplayRole).isValid())
        return m_source(row, col);
    return it->text();
}

void FlexGrid::SetCellText(int row, int col, const QString& text) {
    QTableWidgetItem* it = itemAt(row, col, true);
    if (!it)
        return;
    Quiet q(m_quiet);
    if (ColumnKind(col) == CellKind::CheckBox && !isFixed(row, col))
        it->setCheckState(text == u"1" || text.compare(u"true", Qt::CaseInsensitive) == 0 ? Qt::Checked
                                                                                        : Qt::Unchecked);
    else
        it->setText(text);
}

QColor FlexGrid::CellBackColor(int row, int col) const {
    const QTableWidgetItem* it = itemAt(row, col);
    if (!it || !it->data(Qt::BackgroundRole).isValid()) {
        if (const QColor c = VirtualBackColor(row, col); c.isValid())
            return c;
        return isFixed(row, col) ? palette().color(QPalette::Button) : palette().color(QPalette::Base);
    }
    return it->background().color();
}

void FlexGrid::SetCellBackColor(int row, int col, const QColor& color) {
    if (QTableWidgetItem* it = itemAt(row, col, true)) {
        Quiet q(m_quiet);
        it->setBackground(color);
    }
}

QColor FlexGrid::CellForeColor(int row, int col) const {
    const QTableWidgetItem* it = itemAt(row, col);
    if (!it || !it->data(Qt::ForegroundRole).isValid())
        return palette().color(QPalette::Text);
    return it->foreground().color();
}

void FlexGrid::SetCellForeColor(int row, int col, const QColor& color) {
    if (QTableWidgetItem* it = itemAt(row, col, true)) {
        Quiet q(m_quiet);
        it->setForeground(color);
    }
}

QString FlexGrid::CellTag(int row, int col) const {
    const QTableWidgetItem* it = itemAt(row, col);
    return it ? it->data(kTagRole).toString() : QString();
}

void FlexGrid::SetCellTag(int row, int col, const QString& tag) {
    if (QTableWidgetItem* it = itemAt(row, col, true)) {
        Quiet q(m_quiet);
        it->setData(kTagRole, tag);
    }
}

void FlexGrid::SetCellBold(int row, int col, bool bold) {
    if (QTableWidgetItem* it = itemAt(row, col, true)) {
        Quiet q(m_quiet);
        QFont f = it->font();
        f.setBold(bold);
        it->setFont(f);
    }
}

bool FlexGrid::CellChecked(int row, int col) const {
    const QTableWidgetItem* it = itemAt(row, col);
    return it && it->checkState() == Qt::Checked;
}

void FlexGrid::SetCellChecked(int row, int col, bool checked) {
    if (QTableWidgetItem* it = itemAt(row, col, true)) {
        Quiet q(m_quiet);
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
}

void FlexGrid::SetCellLocked(int row, int col, bool locked) {
    if (QTableWidgetItem* it = itemAt(row, col, true)) {
        Quiet q(m_quiet);
        it->setData(kLockRole, locked);
        applyFlags(row, col);
    }
}

bool FlexGrid::CellLocked(int row, int col) const {
    if (isFixed(row, col) || m_lockedCols.value(col))
        return true;
    const QTableWidgetItem* it = itemAt(row, col);
    return it && it->data(kLockRole).toBool();
}

void FlexGrid::SetColumnLocked(int col, bool locked) {
    m_lockedCols.insert(col, locked);
    Quiet q(m_quiet);
    for (int r = 0; r < rowCount(); ++r)
        if (col < columnCount())
            applyFlags(r, col);
}

bool FlexGrid::ColumnLocked(int col) const { return m_lockedCols.value(col); }

void FlexGrid::SetColumnKind(int col, CellKind kind) {
    m_kinds.insert(col, kind);
    Quiet q(m_quiet);
    for (int r = 0; r < rowCount(); ++r)
        if (col < columnCount())
            applyFlags(r, col);
}

FlexGrid::CellKind FlexGrid::ColumnKind(int col) const { return m_kinds.value(col, CellKind::Text); }

void FlexGrid::SetColumnComboList(int col, const QStringList& items) { m_comboLists.insert(col, items); }

QStringList FlexGrid::ColumnComboList(int col) const { return m_comboLists.value(col); }

int FlexGrid::AddItem(const QString& text) {
    const int row = rowCount();
    SetRows(row + 1);
    const QStringList fields = text.split(u'\t');
    for (int i = 0; i < fields.size() && i + 1 < columnCount(); ++i)
        SetCellText(row, i + 1, fields[i]);
    return row;
}

void FlexGrid::RemoveItem(int row) {
    if (row < 0 || row >= rowCount())
        return;
    Quiet q(m_quiet);
    removeRow(row);
}

void FlexGrid::InsertRows(int at, int count) {
    if (at < 0 || at > rowCount() || count <= 0)
        return;
    Quiet q(m_quiet);
    // One model call: the table's cells are one list, which every single insert shifts.
    model()->insertRows(at, count);
    for (int r = at; r < at + count; ++r)
        for (int c = 0; c < columnCount(); ++c)
            applyFlags(r, c);
}

void FlexGrid::InsertCols(int at, int count) {
    if (at < 0 || at > columnCount() || count <= 0)
        return;
    Quiet q(m_quiet);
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
    model()->insertColumns(at, count); // one shift of every row's cells, not one per column
    for (int c = at; c < at + count; ++c)
        for (int r = 0; r < rowCount(); ++r)
            applyFlags(r, c);
}

void FlexGrid::RemoveRows(int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, rowCount() - 1);
    if (last < first)
        return;
    Quiet q(m_quiet);
    model()->removeRows(first, last - first + 1);
}

void FlexGrid::RemoveCols(int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, columnCount() - 1);
    if (last < first)
        return;
    Quiet q(m_quiet);
    const int count = last - first + 1;
    auto shift = [&](auto& hash) {
        std::remove_reference_t<decltype(hash)> moved;
        for (auto it = hash.cbegin(); it != hash.cend(); ++it) {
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
    model()->removeColumns(first, count);
}

bool FlexGrid::SelectedBlock(Block& block) const {
    if (currentRow() < 0 || currentColumn() < 0)
        return false;
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty()) {
        block = {currentRow(), currentColumn(), currentRow(), currentColumn()};
        return true;
    }
    block = {ranges[0].topRow(), ranges[0].leftColumn(), ranges[0].bottomRow(), ranges[0].rightColumn()};
    for (const QTableWidgetSelectionRange& r : ranges) {
        block.row1 = std::min(block.row1, r.topRow());
        block.col1 = std::min(block.col1, r.leftColumn());
        block.row2 = std::max(block.row2, r.bottomRow());
        block.col2 = std::max(block.col2, r.rightColumn());
    }
    return true;
}

void FlexGrid::ClearRows() { SetRows(std::min(rowCount(), 1)); }

void FlexGrid::SortRows(int col, bool descending) {
    if (col < 0 || col >= columnCount() || rowCount() < 3)
        return;
    Quiet q(m_quiet);
    // The model sorts every row: the header row steps out while it does.
    const int headerHeight = rowHeight(0);
    const bool headerHidden = isRowHidden(0);
    QList<QTableWidgetItem*> header;
    for (int c = 0; c < columnCount(); ++c)
        header << takeItem(0, c);
    removeRow(0);
    sortItems(col, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    insertRow(0);
    for (int c = 0; c < columnCount(); ++c)
        setItem(0, c, header[c]);
    setRowHeight(0, headerHeight);
    setRowHidden(0, headerHidden);
}

void FlexGrid::SetAutoRedraw(bool on) {
    m_autoRedraw = on;
    setUpdatesEnabled(on);
    if (on)
        viewport()->update();
}

void FlexGrid::Refresh() { viewport()->update(); }

void FlexGrid::AddImage(const QString& key, const QPixmap& picture) {
    m_images.insert(key, picture);
    if (!m_cellImageKeys.contains(key))
        return;
    // Cells already showing this key take the new picture.
    Quiet q(m_quiet);
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (QTableWidgetItem* it = item(r, c); it && it->data(kImageRole).toString() == key)
                it->setData(Qt::DecorationRole, picture);
}

void FlexGrid::RemoveImage(const QString& key) { m_images.remove(key); }

void FlexGrid::RecountCellImageKeys(int keptRows) {
    m_cellImageKeys.clear();
    for (int r = 0; r < std::min(keptRows, rowCount()); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (const QTableWidgetItem* it = item(r, c); it && !it->data(kImageRole).toString().isEmpty())
                m_cellImageKeys.insert(it->data(kImageRole).toString());
}

void FlexGrid::SetCellImage(int row, int col, const QString& key) {
    if (QTableWidgetItem* it = itemAt(row, col, true)) {
        Quiet q(m_quiet);
        it->setData(kImageRole, key);
        if (!key.isEmpty())
            m_cellImageKeys.insert(key);
        it->setData(Qt::DecorationRole, key.isEmpty() ? QVariant() : QVariant(m_images.value(key)));
    }
}

QString FlexGrid::CellImage(int row, int col) const {
    const QTableWidgetItem* it = itemAt(row, col);
    return it ? it->data(kImageRole).toString() : QString();
}

void FlexGrid::SetActiveCell(int row, int col) {
    if (row >= 0 && col >= 0 && row < rowCount() && col < columnCount())
        setCurrentCell(row, col);
}

FlexGrid::Hit FlexGrid::HitTest(const QPoint& point) const {
    const int row = rowAt(point.y());
    const int col = columnAt(point.x());
    if (row < 0 || col < 0)
        return {};
    return {row, col};
}

void FlexGrid::mousePressEvent(QMouseEvent* e) {
    const QPoint p = viewport()->mapFrom(this, e->position().toPoint());
    emit GridMouseDown(e->button(), e->modifiers(), p.x(), p.y());
    QTableWidget::mousePressEvent(e);
    if (e->button() == Qt::RightButton) {
        const Hit h = HitTest(e->position().toPoint());
        emit RightClick(h.row, h.col);
    }
}

void FlexGrid::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
    else
        QTableWidget::dragEnterEvent(e);
}

void FlexGrid::dragMoveEvent(QDragMoveEvent* e) {
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
    else
        QTableWidget::dragMoveEvent(e);
}

void FlexGrid::dropEvent(QDropEvent* e) {
    if (!e->mimeData()->hasUrls()) {
        QTableWidget::dropEvent(e);
        return;
    }
    QStringList files;
    for (const QUrl& u : e->mimeData()->urls())
        if (u.isLocalFile())
            files << u.toLocalFile();
    e->acceptProposedAction();
    if (!files.isEmpty()) {
        emit FilesDropped(files);
        emit FilesDroppedOnRow(files, rowAt(e->position().toPoint().y()));
    }
}

} // namespace qv
