#pragma once
// The in-memory office's model: one shared state per running instance, workbooks with
// sheets of sparse cells, documents with paragraphs and tables. Handles (in the .cpp
// files) hold shared pointers to these nodes and check that their node is still open.
#include "automation/office/CellAddress.h"
#include "automation/office/OfficeTheme.h"
#include "automation/office/Spreadsheet.h"
#include "automation/office/WordProcessor.h"
#include "automation/office/memory/MemoryStory.h"

#include <QFileInfo>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace qv::office::memory {

struct BookNode;
struct DocNode;
struct OfficeState;

// A picture on a sheet: anchored to its top-left cell, sized in points.
struct PictureNode {
    int row = 1;
    int column = 1;
    double width = 0;
    double height = 0;
    QByteArray data;
};

// A cell's formats beside its fill (cells with the defaults are absent).
struct CellFormatNode {
    QString fontName = QStringLiteral("Calibri");
    double fontSize = 11;
    int fontColor = 0;
    int horizontal = xl::General;
    int vertical = xl::Bottom;
    QString numberFormat = QStringLiteral("General");
};

struct SheetNode {
    std::weak_ptr<BookNode> book;
    QString name;
    QHash<quint64, QVariant> cells; // key: row << 32 | column; empty cells are absent
    QHash<quint64, int> fills;      // interior colours, same keys; cells without fill absent
    QHash<quint64, CellFormatNode> formats; // same keys
    // The texts of cells whose characters were written or formatted one by one, with
    // their fonts (same keys); a value written to the cell drops its entry.
    QHash<quint64, StoryText> characters;
    std::vector<CellBlock> merges;  // merged blocks, none overlapping
    std::vector<CellBlock> lists;   // list objects (Excel's tables)
    QHash<int, double> rowHeights, columnWidths; // points; absent: the defaults
    QHash<int, bool> hiddenRows, hiddenColumns;
    CellBlock selection;
    SheetPageSetup pageSetup{1, 50.4, 50.4, 54, 54, 21.6, 21.6, 9, true, 0, 0, false, false};
    QString printArea;
    std::vector<std::shared_ptr<PictureNode>> pictures; // drawing order; not written to files

    static quint64 key(int row, int column) { return (quint64(quint32(row)) << 32) | quint32(column); }
    QVariant value(int row, int column) const { return cells.value(key(row, column)); }
    void setValue(int row, int column, const QVariant& value);
    // The merged block holding the cell, or null.
    const CellBlock* mergeAt(int row, int column) const;
};

// Excel's default row height and column width, points.
inline constexpr double DefaultRowHeight = 15;
inline constexpr double DefaultColumnWidth = 48;

struct BookNode {
    std::weak_ptr<OfficeState> office;
    QString name;
    QString path;
    QString caption; // "": the window shows the name
    bool closed = false;
    bool hidden = false;
    std::vector<std::shared_ptr<SheetNode>> sheets;
    std::weak_ptr<SheetNode> activeSheet;
};

// One grid position of a Word table: a cell of its own, or covered by the merged cell
// whose top-left position is (ownerRow, ownerColumn).
struct WordGridCell {
    WordCell look; // text in TableNode::cells; row and column unused
    int rowSpan = 1;
    int columnSpan = 1;
    int ownerRow = 0; // 0: a cell of its own
    int ownerColumn = 0;
};

struct TableNode {
    int rows = 0;
    int columns = 0;
    std::vector<QString> cells; // row-major texts
    std::vector<WordGridCell> grid; // row-major, beside cells
    std::vector<double> rowHeights; // points, WordUndefined: automatic
    std::vector<double> columnWidths;
    std::weak_ptr<DocNode> doc;

    // Makes the grid of rows × columns empty cells of the default look.
    void reshape(int rows, int columns);
    // Fills in the grid for tables read from files (texts only).
    void completeGrid();
    WordGridCell& at(int row, int column) { return grid[size_t((row - 1) * columns + column - 1)]; }
    const WordGridCell& at(int row, int column) const { return grid[size_t((row - 1) * columns + column - 1)]; }
};

struct DocNode {
    std::weak_ptr<OfficeState> office;
    QString name;
    QString path;
    bool closed = false;
    bool hidden = false;
    // The selection: a block of cells of one table (1-based grid positions), a text
    // inside one cell, or nothing of a table.
    std::weak_ptr<TableNode> selectedTable;
    CellBlock selectedCells;
    bool selectionIsText = false;
    // A selection in the body (while no table is selected): [selStart, selEnd); or a
    // text box (shapeSelected, an mso shape type).
    qsizetype selStart = 0, selEnd = 0;
    int shapeSelected = 0;
    // The body's paragraphs, each ended by CR, with their fonts. Table cells keep their
    // texts in their tables, without fonts.
    StoryText body;
    std::vector<std::shared_ptr<TableNode>> tables;
    ThemeColours theme = DefaultOfficeTheme();
};

struct ShowNode {
    std::weak_ptr<OfficeState> office;
    QString name;
    QString path;
    bool closed = false;
    int slides = 0;
};

// One running in-memory office: what a second attach finds again.
struct OfficeState {
    std::vector<std::shared_ptr<BookNode>> books; // oldest first
    std::weak_ptr<BookNode> activeBook;
    bool excelVisible = false;
    bool screenUpdating = true;
    std::vector<std::shared_ptr<DocNode>> docs;
    std::weak_ptr<DocNode> activeDoc;
    bool wordVisible = false;
    bool wordScreenUpdating = true;
    std::vector<std::shared_ptr<ShowNode>> shows;
    bool powerPointVisible = false;
    int untitled = 0;
    bool ended = false; // the instance was shut down: its application handles refuse

    QString nextUntitledName() { return QStringLiteral("Untitled %1").arg(++untitled); }
};

// The model's own file format (JSON). Only files written by SaveAs can be opened again.
void WriteBookFile(const BookNode& book, const QString& path);
std::shared_ptr<BookNode> ReadBookFile(const QString& path);
void WriteDocFile(const DocNode& doc, const QString& path);
std::shared_ptr<DocNode> ReadDocFile(const QString& path);

// The slides of a presentation file: the model's own JSON, or the slide list of an .odp or
// .pptx file (the model reads nothing else of them).
std::shared_ptr<ShowNode> ReadShowFile(const QString& path);

// Why the model refuses page counts and PDF: it lays out no pages.
QString CannotLayOutText();

// Absolute, clean form of a path, so that two spellings of one file compare equal.
QString CleanFilePath(const QString& path);

// Names a workbook, document or presentation after the (clean) file it was read from or
// saved to.
template <class Node>
void NameAfterFile(Node& node, const QString& file) {
    const QFileInfo info(file);
    node.name = info.fileName();
    node.path = info.absolutePath();
}

} // namespace qv::office::memory
