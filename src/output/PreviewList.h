#pragma once
// The preview list of the export window (Grid1): the pictures a preview export wrote and
// picture files dropped on it, each row a thumbnail, the file's path and its size in
// millimetres; rows moved and removed by the three small buttons; the rows handed to the
// PDF combining as picture lists (path NUL width NUL height, triples joined by NUL).
//
// Columns: 0 the row's picture key, 1 thumbnail (50 wide), 2 path, 3 width, 4 height,
// 5 order key (hidden).
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace qv {

class FlexGrid;

class PreviewList {
public:
    enum { ColPicture = 1, ColPath = 2, ColWidth = 3, ColHeight = 4, ColOrder = 5 };

    // Sets the grid up: six columns, the header row alone, whole rows selected.
    explicit PreviewList(FlexGrid* grid);
    ~PreviewList();
    FlexGrid* Grid() const { return m_grid; }

    // Rows cut to the header row; every picture the list stored removed, the last first.
    void Clear();

    // A row of the preview export: Path, the sizes as the shape gave them, the picture of
    // ThumbnailFile under the key n (the file is deleted afterwards), height 50.
    void AddExportRow(const QString& Path, double WidthMm, double HeightMm, const QString& ThumbnailFile, qint32 n);

    // Dropped files: pictures (jpg, jpeg, bmp, emf, tif, png, gif in any case) not listed
    // yet get a row with a 50 × 50 thumbnail and their size (210 × 297 and no picture when
    // no thumbnail can be made). Thumbnails are made in a temporary folder of the program,
    // never beside the user's file. Answers the number of rows added.
    int AddDroppedFiles(const QStringList& Paths);
    // Whether a data row holds Path in column 2.
    bool HasPath(const QString& Path) const;

    // The folder of the row's file, opened in the file manager (nothing for the header).
    void OpenRowFolder(int Row) const;

    // The three buttons over the selected block of data rows; false when nothing moved
    // or was removed. Removed rows' pictures stay in the store.
    bool MoveUp();
    bool MoveDown();
    bool RemoveSelected();
    // The selected block of data rows (first, last); false without one.
    bool SelectedRows(int& First, int& Last) const;
    // Selects whole rows First..Last.
    void SelectRows(int First, int Last);

    // Path NUL width NUL height of the rows First..Last (data rows), joined by NUL.
    QString PictureList(int First, int Last) const;
    QString RowPictureList(int Row) const;
    int DataRows() const;

private:
    void move(int first, int last, int delta);
    QString thumbnailFolder();

    FlexGrid* m_grid;
    QStringList m_keys; // picture keys in the order they were stored
    std::unique_ptr<QTemporaryDir> m_thumbs;
};

} // namespace qv
