/*
 * Reads and writes the in-memory office's workbooks and documents as JSON objects tagged with a
 * kind string, and holds the node methods that keep sparse cells and Word table grids consistent.
 * Saving goes through QSaveFile. Reading checks the kind first and throws OfficeError for a file
 * that is missing, not JSON, or of the other kind.
 */
#include "automation/office/OfficeError.h"
#include "automation/office/memory/MemoryModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace qv::office::memory {

namespace {

// The two kind values keep the formats apart: readJson refuses a document file handed to
// ReadBookFile, and the reverse.
const QString BookKind = QStringLiteral("quorvilla-memory-workbook");
const QString DocKind = QStringLiteral("quorvilla-memory-document");

void writeJson(const QJsonObject& root, const QString& path) {
    QSaveFile file(path);
    // If open, write or commit fails, it throws, and QSaveFile leaves the target path as it was
    // until commit succeeds.
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(root).toJson()) < 0 || !file.commit())
        throw OfficeError(QStringLiteral("无法保存文件：%1").arg(path));
}

QJsonObject readJson(const QString& path, const QString& kind) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw OfficeError(QStringLiteral("无法打开文件：%1").arg(path));
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll());
    if (!json.isObject() || json.object().value(u"kind").toString() != kind)
        throw OfficeError(QStringLiteral("文件格式无法识别：%1").arg(path));
    return json.object();
}

} // namespace

QString CleanFilePath(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

void WriteBookFile(const BookNode& book, const QString& path) {
    QJsonArray sheets;
    for (const auto& sheet : book.sheets) {
        QJsonArray cells;
        for (auto it = sheet->cells.cbegin(); it != sheet->cells.cend(); ++it) {
            // Keys pack the row into the upper 32 bits and the column into the lower ones, so key
            // (3 << 32) | 2 is row 3, column 2.
            const int row = int(it.key() >> 32);
            const int column = int(it.key() & 0xFFFFFFFFu);
            // Each cell is written as [row, column, value], and fills likewise as [row, column,
            // colour]. Only the name, cells, fills and print area of a sheet are written, so a
            // reopened book starts with default formats and has no merges, character records or
            // pictures.
            cells.append(QJsonArray{row, column, QJsonValue::fromVariant(it.value())});
        }
        QJsonArray fills;
        for (auto it = sheet->fills.cbegin(); it != sheet->fills.cend(); ++it)
            fills.append(QJsonArray{int(it.key() >> 32), int(it.key() & 0xFFFFFFFFu), it.value()});
        sheets.append(QJsonObject{{QStringLiteral("name"), sheet->name},
                                  {QStringLiteral("cells"), cells},
                                  {QStringLiteral("fills"), fills},
                                  {QStringLiteral("printArea"), sheet->printArea}});
    }
    writeJson(QJsonObject{{QStringLiteral("kind"), BookKind}, {QStringLiteral("sheets"), sheets}}, path);
}

std::shared_ptr<BookNode> ReadBookFile(const QString& path) {
    const QJsonObject root = readJson(path, BookKind);
    auto book = std::make_shared<BookNode>();
    for (const QJsonValue& s : root.value(u"sheets").toArray()) {
        auto sheet = std::make_shared<SheetNode>();
        // The sheet points back to its book through a weak pointer, so the book and its sheets do
        // not keep each other alive.
        sheet->book = book;
        sheet->name = s.toObject().value(u"name").toString();
        sheet->printArea = s.toObject().value(u"printArea").toString();
        for (const QJsonValue& c : s.toObject().value(u"cells").toArray()) {
            const QJsonArray cell = c.toArray();
            // Values go through setValue, so a null or empty value in the file leaves no cell
            // entry.
            sheet->setValue(cell.at(0).toInt(), cell.at(1).toInt(), cell.at(2).toVariant());
        }
        for (const QJsonValue& f : s.toObject().value(u"fills").toArray()) {
            const QJsonArray fill = f.toArray();
            sheet->fills.insert(SheetNode::key(fill.at(0).toInt(), fill.at(1).toInt()), fill.at(2).toInt());
        }
        book->sheets.push_back(sheet);
    }
    // A book without sheets is refused, because activeSheet and ActiveSheet fall back on
    // sheets.front().
    if (book->sheets.empty())
        throw OfficeError(QStringLiteral("文件格式无法识别：%1").arg(path));
    book->activeSheet = book->sheets.front();
    return book;
}

void WriteDocFile(const DocNode& doc, const QString& path) {
    QJsonArray paragraphs;
    const QString body = doc.body.toString();
    // The body ends with a CR, so chopped(1) drops that CR before splitting: "a\rb\r" gives the
    // paragraphs "a" and "b". The body must not be empty, which ReadDocFile ensures.
    for (const QStringView p : QStringView(body).chopped(1).split(u'\r'))
        paragraphs.append(p.toString());
    QJsonArray tables;
    for (const auto& t : doc.tables) {
        QJsonArray cells;
        for (const QString& c : t->cells)
            cells.append(c);
        tables.append(QJsonObject{{QStringLiteral("rows"), t->rows},
                                  {QStringLiteral("columns"), t->columns},
                                  {QStringLiteral("cells"), cells}});
    }
    QJsonArray theme;
    for (quint32 colour : doc.theme)
        theme.append(qint64(colour));
    writeJson(QJsonObject{{QStringLiteral("kind"), DocKind},
                          {QStringLiteral("paragraphs"), paragraphs},
                          {QStringLiteral("tables"), tables},
                          {QStringLiteral("theme"), theme}},
              path);
}

std::shared_ptr<DocNode> ReadDocFile(const QString& path) {
    const QJsonObject root = readJson(path, DocKind);
    auto doc = std::make_shared<DocNode>();
    QString body;
    for (const QJsonValue& p : root.value(u"paragraphs").toArray())
        body += p.toString() + u'\r';
    doc->body = StoryText(body.isEmpty() ? QStringLiteral("\r") : body);
    for (const QJsonValue& t : root.value(u"tables").toArray()) {
        auto table = std::make_shared<TableNode>();
        table->doc = doc;
        table->rows = t.toObject().value(u"rows").toInt();
        table->columns = t.toObject().value(u"columns").toInt();
        for (const QJsonValue& c : t.toObject().value(u"cells").toArray())
            table->cells.push_back(c.toString());
        // The cell count must be exactly rows × columns, because the grid and at() index the cells
        // row-major.
        if (table->rows < 1 || table->columns < 1 || qsizetype(table->cells.size()) != table->rows * table->columns)
            throw OfficeError(QStringLiteral("文件格式无法识别：%1").arg(path));
        table->completeGrid();
        doc->tables.push_back(table);
    }
    const QJsonArray theme = root.value(u"theme").toArray();
    // A theme of any other length than the model's is ignored, and the default theme stays.
    if (theme.size() == qsizetype(doc->theme.size()))
        for (qsizetype i = 0; i < theme.size(); ++i)
            doc->theme[size_t(i)] = quint32(theme.at(i).toInteger());
    return doc;
}

void SheetNode::setValue(int row, int column, const QVariant& value) {
    // Any value written drops the cell's per-character record, so the plain value and a stale
    // record cannot disagree.
    characters.remove(key(row, column));
    if (!value.isValid() || value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
        cells.remove(key(row, column));
    else
        cells.insert(key(row, column), value);
}

void TableNode::reshape(int rowCount, int columnCount) {
    rows = rowCount;
    columns = columnCount;
    // Every text is cleared, even where the old and new shapes overlap.
    cells.assign(size_t(rows) * size_t(columns), QString());
    completeGrid();
}

void TableNode::completeGrid() {
    grid.assign(size_t(rows) * size_t(columns), WordGridCell{});
    // Word's default look: "Times New Roman" 10.5 pt (五号), rows of automatic height,
    // the page's width shared by the columns.
    for (WordGridCell& g : grid) {
        g.look.fontName = QStringLiteral("Times New Roman");
        g.look.fontNameFarEast = QStringLiteral("宋体");
        g.look.fontSize = 10.5;
    }
    rowHeights.assign(size_t(rows), WordUndefined);
    // The 415 points are shared equally: a three-column table gets 138.33 points per column, and a
    // table without columns gets no widths.
    columnWidths.assign(size_t(columns), columns > 0 ? 415.0 / columns : 0);
}

QString CannotLayOutText() { return QStringLiteral("内存中的办公模型不排版，不能计算页数或输出 PDF"); }

} // namespace qv::office::memory
