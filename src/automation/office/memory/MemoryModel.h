#pragma once
// The in-memory office's model: one shared state per running instance, workbooks with
// sheets of sparse cells, documents with paragraphs and tables. Handles (in the .cpp
// files) hold shared pointers to these nodes and check that their node is still open.
#include "automation/office/CellAddress.h"
#include "automation/office/OfficeTheme.h"
#include "automation/office/Spreadsheet.h"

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

struct SheetNode {
    std::weak_ptr<BookNode> book;
    QString name;
    QHash<quint64, QVariant> cells; // key: row << 32 | column; empty cells are absent
    QHash<quint64, int> fills;      // interior colours, same keys; cells without fill absent
    CellBlock selection;
    SheetPageSetup pageSetup{1, 50.4, 50.4, 54, 54, 21.6, 21.6, 9, true, 0, 0, false, false};
    QString printArea;
    std::vector<std::shared_ptr<PictureNode>> pictures; // drawing order; not written to files

    static quint64 key(int row, int column) { return (quint64(quint32(row)) << 32) | quint32(column); }
    QVariant value(int row, int column) const { return cells.value(key(row, column)); }
    void setValue(int row, int column, const QVariant& value);
};

struct BookNode {
    std::weak_ptr<OfficeState> office;
    QString name;
    QString path;
    bool closed = false;
    std::vector<std::shared_ptr<SheetNode>> sheets;
    std::weak_ptr<SheetNode> activeSheet;
};

struct TableNode {
    int rows = 0;
    int columns = 0;
    std::vector<QString> cells; // row-major
    std::weak_ptr<DocNode> doc;
};

struct DocNode {
    std::weak_ptr<OfficeState> office;
    QString name;
    QString path;
    bool closed = false;
    std::vector<QString> paragraphs{QString()};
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
