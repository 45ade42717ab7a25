/*
 * Keeps the export window's preview rows in a FlexGrid whose row 0 is the header, so every
 * data-row loop runs from 1 to Rows() - 1. Both adders append a row with column 0 empty, store a
 * thumbnail that loads in the grid's image store under a key, remember that key in m_keys for
 * Clear, and write the key into column 0. Moves rewrite the hidden order column and sort on it,
 * and PictureList turns a row range into NUL-separated path, width and height text.
 */
#include "output/PreviewList.h"

#include "common/B_FileFunctions.h"
#include "common/B_GDIFunctions.h"
#include "common/B_Internet.h"
#include "common/B_StrFunctions.h"
#include "common/FlexGrid.h"
#include "platform/ShellOpen.h"

#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QSet>
#include <QUrl>

namespace qv {

using namespace Qt::StringLiterals;

namespace {
const QChar Nul(u'\0');
constexpr int RowHeight = 50;
constexpr int ThumbnailPixels = 50;

QString sizeText(double mm) { return QString::number(mm); }
} // namespace

PreviewList::PreviewList(FlexGrid* grid) : m_grid(grid) {
    m_grid->SetCols(6);
    m_grid->SetRows(1);
    m_grid->SetColWidth(ColPicture, 50);
    // Width 0 hides the order column that move writes its sort keys into.
    m_grid->SetColWidth(ColOrder, 0);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
}

PreviewList::~PreviewList() = default;

int PreviewList::DataRows() const { return std::max(m_grid->Rows() - 1, 0); }

void PreviewList::Clear() {
    m_grid->ClearRows();
    // Stored images are removed in the reverse of the order they were added.
    for (auto it = m_keys.crbegin(); it != m_keys.crend(); ++it) m_grid->RemoveImage(*it);
    m_keys.clear();
}

void PreviewList::AddExportRow(const QString& Path, double WidthMm, double HeightMm, const QString& ThumbnailFile,
                               qint32 n) {
    const int before = m_grid->Rows();
    // The leading tab leaves column 0 empty until the key is written below; the order column
    // starts as before - 1, a value move overwrites before it sorts.
    const int row = m_grid->AddItem(u"\t"_s + Path + u'\t' + sizeText(WidthMm) + u'\t' + sizeText(HeightMm) + u'\t' +
                                    QString::number(before - 1));
    const QString key = QString::number(n);
    QPixmap picture;
    if (!ThumbnailFile.isEmpty() && picture.load(ThumbnailFile)) {
        m_grid->AddImage(key, picture);
        m_keys << key;
        m_grid->SetCellImage(row, ColPicture, key);
    }
    m_grid->SetCellText(row, 0, key);
    m_grid->SetRowHeight(row, RowHeight);
    if (!ThumbnailFile.isEmpty()) QFile::remove(ThumbnailFile);
}

bool PreviewList::HasPath(const QString& Path) const {
    for (int r = 1; r < m_grid->Rows(); ++r)
        if (m_grid->CellText(r, ColPath) == Path) return true;
    return false;
}

QString PreviewList::thumbnailFolder() {
    // The temporary folder is made on first need and kept for the list's lifetime; an empty
    // answer, when it could not be made, makes the caller skip the thumbnail.
    if (!m_thumbs) m_thumbs = std::make_unique<QTemporaryDir>();
    return m_thumbs->isValid() ? m_thumbs->path() : QString();
}

int PreviewList::AddDroppedFiles(const QStringList& Paths) {
    int added = 0;
    const QString stamp = GetTimeString();
    QSet<QString> listed;
    // The set starts with every listed path and gains each path added, so a file given twice in
    // one drop gets one row.
    for (int r = 1; r < m_grid->Rows(); ++r) listed.insert(m_grid->CellText(r, ColPath));
    int j = 0;
    for (const QString& path : Paths) {
        // j counts every path, skipped ones too, so names and keys follow the position in Paths:
        // the third path gives Thb3.jpg and the key stamp followed by 3.
        ++j;
        if (GetPictureExtName(path).isEmpty() || listed.contains(path)) continue;
        const QString folder = thumbnailFolder();
        const QString thumb = folder.isEmpty() ? QString() : folder + u"/Thb"_s + QString::number(j) + u".jpg"_s;
        double w = 0, h = 0;
        const bool made = !thumb.isEmpty() && MakeImageThumbnail(path, thumb, w, h, ThumbnailPixels, ThumbnailPixels);
        if (!made) {
            w = 210;
            h = 297;
        }
        const int before = m_grid->Rows();
        const int row = m_grid->AddItem(u"\t"_s + path + u'\t' + sizeText(w) + u'\t' + sizeText(h) + u'\t' +
                                        QString::number(before - 1));
        const QString key = stamp + QString::number(j);
        QPixmap picture;
        if (made && picture.load(thumb)) {
            m_grid->AddImage(key, picture);
            m_keys << key;
            m_grid->SetCellImage(row, ColPicture, key);
        }
        m_grid->SetCellText(row, 0, key);
        if (!thumb.isEmpty()) QFile::remove(thumb);
        listed.insert(path);
        ++added;
    }
    return added;
}

void PreviewList::OpenRowFolder(int Row) const {
    if (Row < 1 || Row >= m_grid->Rows()) return;
    const QString path = m_grid->CellText(Row, ColPath);
    const int cut = path.lastIndexOf(u'/');
    // Only '/' splits the path; with no slash, or one only at the start, nothing is opened.
    if (cut <= 0) return;
    platform::OpenFolderForUser(path.left(cut));
}

bool PreviewList::SelectedRows(int& First, int& Last) const {
    FlexGrid::Block b;
    if (!m_grid->SelectedBlock(b)) return false;
    // The block is clamped to data rows: rows 0..3 give 1..3, and a block of the header alone
    // gives 1..0 and false.
    First = std::max(b.row1, 1);
    Last = std::min(b.row2, m_grid->Rows() - 1);
    return First <= Last;
}

void PreviewList::SelectRows(int First, int Last) {
    m_grid->clearSelection();
    m_grid->setCurrentCell(First, ColPath, QItemSelectionModel::NoUpdate);
    m_grid->setRangeSelected(QTableWidgetSelectionRange(First, 0, Last, m_grid->Cols() - 1), true);
}

// Every data row gets its place as order key, the row that changes side the far end of
// the block, the block rows their new places; the sort then makes the move. Keys are at
// least three digits wide, wider when the list is longer, so that they sort as numbers.
void PreviewList::move(int first, int last, int delta) {
    const int rows = m_grid->Rows();
    const int width = std::max(3, int(QString::number(rows).size()));
    auto key = [width](int n) { return u"%1"_s.arg(n, width, 10, QChar(u'0')); };
    m_grid->SetAutoRedraw(false);
    // With five grid rows and block 2..3 moved up: rows 1 to 4 get keys 001 to 004, row 1 then
    // gets 003, rows 2 and 3 get 001 and 002, so in key order the rows read 2, 3, 1, 4 and rows
    // 1..2 are selected.
    for (int r = 1; r < rows; ++r) m_grid->SetCellText(r, ColOrder, key(r));
    const int other = delta < 0 ? first - 1 : last + 1;
    m_grid->SetCellText(other, ColOrder, key(delta < 0 ? last : first));
    for (int r = first; r <= last; ++r) m_grid->SetCellText(r, ColOrder, key(r + delta));
    m_grid->SortRows(ColOrder, false);
    SelectRows(first + delta, last + delta);
    m_grid->SetAutoRedraw(true);
    m_grid->Refresh();
}

bool PreviewList::MoveUp() {
    int first = 0, last = 0;
    if (!SelectedRows(first, last) || first <= 1) return false;
    move(first, last, -1);
    return true;
}

bool PreviewList::MoveDown() {
    int first = 0, last = 0;
    if (!SelectedRows(first, last) || last >= m_grid->Rows() - 1) return false;
    move(first, last, +1);
    return true;
}

bool PreviewList::RemoveSelected() {
    int first = 0, last = 0;
    if (!SelectedRows(first, last)) return false;
    // Removed from the bottom up so that each index still names the row it named when the loop
    // began.
    for (int r = last; r >= first; --r) m_grid->RemoveItem(r);
    return true;
}

QString PreviewList::RowPictureList(int Row) const {
    // Sizes are trimmed and reparsed, so " 210.50 " becomes "210.5"; text that is not a number
    // becomes "0".
    auto number = [](const QString& t) { return QString::number(t.trimmed().toDouble()); };
    return m_grid->CellText(Row, ColPath) + Nul + number(m_grid->CellText(Row, ColWidth)) + Nul +
           number(m_grid->CellText(Row, ColHeight));
}

QString PreviewList::PictureList(int First, int Last) const {
    QStringList parts;
    // First is raised to 1 and the loop stops at the last row; an empty range gives an empty
    // string.
    for (int r = std::max(First, 1); r <= Last && r < m_grid->Rows(); ++r) parts << RowPictureList(r);
    return parts.join(Nul);
}

} // namespace qv
