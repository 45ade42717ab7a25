/*
 * The word processor of the in-memory office: application, document, table and range handles over
 * DocNode, TableNode and OfficeState. Every handle keeps a shared pointer to its node and checks
 * the document's closed flag or the state's ended flag before use, refusing with OfficeError.
 * Ranges address one story made of the body followed by each table's cells, as storyParts lays it
 * out anew on each call. Selections are not objects but fields of DocNode (selStart/selEnd,
 * selectedTable and selectedCells, shapeSelected), which Select calls write and the WordApp
 * selection queries read back.
 */
#include "automation/office/memory/MemoryWordProcessor.h"

#include "automation/office/OfficeError.h"

#include <QFileInfo>
#include <functional>
#include <algorithm>
#include <utility>

namespace qv::office::memory {

namespace {

// Marked noreturn so that functions returning a value can end with it, as part(), owner() and
// PagesCount do.
[[noreturn]] void refuse(const QString& why) { throw OfficeError(why); }

const DocNode& liveDoc(const std::shared_ptr<DocNode>& doc) {
    if (doc->closed)
        refuse(QStringLiteral("文档已关闭"));
    return *doc;
}

// ---- The story: the body, then every table's cells (row by row, a merged cell once),
// each cell's text followed by its end-of-cell mark CR Chr(7).

const QString CellMark = QStringLiteral("\r\a");

// One stretch of the story: the body, or one table cell.
struct StoryPart {
    std::shared_ptr<TableNode> table; // null: the body
    size_t slot = 0;                  // the cell's index in table->cells
    int row = 0, column = 0;          // grid position of the cell
    qsizetype start = 0;              // story offset of its first character
    qsizetype length = 0;             // characters it holds (a cell's mark included)
};

// With a body of 10 and a 2 by 2 table with texts "a", "", "bc" and "d", the parts are the body
// [0, 10), then cells at 10 (length 3), 13 (2), 15 (4) and 19 (3), ending at 22. Tables follow in
// doc.tables order.
std::vector<StoryPart> storyParts(const DocNode& doc) {
    std::vector<StoryPart> parts;
    parts.push_back({nullptr, 0, 0, 0, 0, doc.body.size()});
    qsizetype at = doc.body.size();
    for (const auto& t : doc.tables)
        for (int r = 1; r <= t->rows; ++r)
            for (int c = 1; c <= t->columns; ++c) {
                // A cell covered by a merge has no part of its own; its text lives in its owner
                // cell.
                if (t->at(r, c).ownerRow)
                    continue;
                const size_t slot = size_t((r - 1) * t->columns + c - 1);
                const qsizetype len = t->cells[slot].size() + CellMark.size();
                parts.push_back({t, slot, r, c, at, len});
                at += len;
            }
    return parts;
}

// The body is always the first part, so back() exists.
qsizetype storyEnd(const std::vector<StoryPart>& parts) { return parts.back().start + parts.back().length; }

// A half-open [m_start, m_end) span of story offsets. The offsets are not adjusted when another
// handle edits the document.
class MemoryWordRange final : public FontSetters<WordRange, MemoryFontTraits<WordFontLimits>> {
public:
    MemoryWordRange(std::shared_ptr<DocNode> doc, qsizetype start, qsizetype end)
        : m_doc(std::move(doc)), m_start(start), m_end(end) {}

    int Start() const override { return int(m_start); }
    int End() const override { return int(m_end); }

    // Reads across part boundaries, unlike SetText. A cell's mark is included where the range
    // covers it.
    QString Text() const override {
        const DocNode& doc = liveDoc(m_doc);
        QString out;
        for (const StoryPart& p : storyParts(doc)) {
            const qsizetype from = std::max(m_start, p.start), to = std::min(m_end, p.start + p.length);
            if (from >= to)
                continue;
            if (!p.table)
                out += doc.body.mid(from, to - from);
            else
                out += (p.table->cells[p.slot] + CellMark).mid(from - p.start, to - from);
        }
        return out;
    }
    void SetText(const QString& text) override {
        // part() refuses a closed document or a range spanning two parts before anything is
        // written.
        const StoryPart p = part();
        if (!p.table) {
            m_doc->body.replace(m_start, m_end - m_start, text);
        } else {
            // The end-of-cell mark is never written.
            QString& cell = p.table->cells[p.slot];
            // Offsets are clipped to the cell text, so covering the mark writes nothing into it:
            // in cell "ab" starting at 10, range [11, 14) replaces just "b".
            const qsizetype from = std::min(m_start - p.start, cell.size());
            const qsizetype to = std::min(m_end - p.start, cell.size());
            cell.replace(from, to - from, text);
        }
        // The range follows the new text so that Text reads it back.
        m_end = m_start + text.size();
    }
    // With this range [3, 5), inserting "xy" fills the empty range [5, 5) and this range grows to
    // [3, 7).
    void InsertAfter(const QString& text) override {
        MemoryWordRange after(m_doc, m_end, m_end);
        after.SetText(text);
        m_end += text.size();
    }
    void Select() override {
        // Called only for its checks, so a closed document or spanning range refuses before the
        // selection changes.
        part();
        m_doc->selectedTable.reset();
        m_doc->shapeSelected = 0;
        m_doc->selStart = m_start;
        m_doc->selEnd = m_end;
    }

    CharacterFont Font() const override {
        const StoryPart p = part();
        if (p.table)
            return DefaultDocumentFont();
        // An empty range reports the font of the character before it, the same one replace would
        // give inserted text.
        return m_doc->body.fontAt(m_end > m_start || m_start == 0 ? m_start : m_start - 1);
    }

private:
    // The one part of the story the range lies in; a range over two parts is refused.
    StoryPart part() const {
        const DocNode& doc = liveDoc(m_doc);
        // The body test runs first so that ranges within the body never build the story parts; an
        // empty range at the body's end counts as body.
        if (m_start >= 0 && m_end <= doc.body.size() && m_start <= m_end)
            return {nullptr, 0, 0, 0, 0, doc.body.size()};
        for (const StoryPart& p : storyParts(doc))
            if (m_start >= p.start && m_end <= p.start + p.length)
                return p;
        refuse(QStringLiteral("区域%1-%2跨越了段落与表格").arg(m_start).arg(m_end));
    }
    // Table cells of the model keep no fonts: a format there changes nothing.
    void format(const std::function<void(CharacterFont&)>& change) override {
        if (!part().table)
            m_doc->body.format(m_start, m_end - m_start, change);
    }

    std::shared_ptr<DocNode> m_doc;
    qsizetype m_start, m_end;
};

// Start and end are checked against the whole story; the body test comes first so ranges within it
// skip building the parts.
WordRangePtr makeRange(const std::shared_ptr<DocNode>& doc, qsizetype start, qsizetype end) {
    const DocNode& d = liveDoc(doc);
    if (start < 0 || end < start)
        refuse(QStringLiteral("区域%1-%2无效").arg(start).arg(end));
    if (end > d.body.size() && end > storyEnd(storyParts(d)))
        refuse(QStringLiteral("区域%1-%2超出文档").arg(start).arg(end));
    return std::make_shared<MemoryWordRange>(doc, start, end);
}

// Two numberings are used: slot() takes grid row and column, as in CellText and SelectCells, while
// owner() takes a row and the k-th cell Word counts in it, as in WriteCell, SetCellShading and
// Merge.
class MemoryTable final : public WordTable {
public:
    explicit MemoryTable(std::shared_ptr<TableNode> table) : m_table(std::move(table)) {}

    int RowsCount() const override { return live().rows; }
    int ColumnsCount() const override { return live().columns; }
    // A cell covered by a merge answers its own slot's text, which Merge empties.
    QString CellText(int row, int column) const override { return live().cells[slot(row, column)]; }
    void SetCellText(int row, int column, const QString& text) override {
        live();
        m_table->cells[slot(row, column)] = text;
    }

    // Cells continuing a merge from above are skipped, so a merged cell appears once, at its top
    // row. Its width is the sum of the columns it spans and its height that of the one row only; a
    // row with columns 1 and 2 merged lists cell 1 with width w1+w2 and cell 2 with w3.
    std::vector<WordCell> RangeCells() const override {
        const TableNode& t = live();
        std::vector<WordCell> out;
        for (int r = 1; r <= t.rows; ++r) {
            const auto owners = rowCells(r);
            for (size_t k = 0; k < owners.size(); ++k) {
                const auto [orow, ocol] = owners[k];
                if (orow != r)
                    continue; // continues a cell merged from above
                const WordGridCell& g = t.at(orow, ocol);
                WordCell cell = g.look;
                cell.row = r;
                cell.column = int(k) + 1;
                cell.text = t.cells[size_t((orow - 1) * t.columns + ocol - 1)];
                cell.width = 0;
                for (int c = ocol; c < ocol + g.columnSpan; ++c)
                    cell.width += t.columnWidths[size_t(c - 1)];
                cell.height = t.rowHeights[size_t(r - 1)];
                out.push_back(cell);
            }
        }
        return out;
    }
    // Only the look fields copied below and the text are written; width, height and position in
    // cell are ignored.
    void WriteCell(const WordCell& cell) override {
        const auto [row, column] = owner(cell.row, cell.column);
        WordCell& look = m_table->at(row, column).look;
        look.shading = cell.shading;
        look.verticalAlignment = cell.verticalAlignment;
        look.paragraphAlignment = cell.paragraphAlignment;
        look.fontNameFarEast = cell.fontNameFarEast;
        look.fontName = cell.fontName;
        look.fontSize = cell.fontSize;
        look.fontColor = cell.fontColor;
        m_table->cells[size_t((row - 1) * m_table->columns + column - 1)] = cell.text;
    }
    void SetCellShading(int row, int column, int color) override {
        const auto [r, c] = owner(row, column);
        m_table->at(r, c).look.shading = color;
    }
    void SetRowHeight(int row, double points) override {
        const TableNode& t = live();
        // The negated test also refuses NaN.
        if (row < 1 || row > t.rows || !(points > 0))
            refuse(QStringLiteral("行高无效：%1").arg(points));
        m_table->rowHeights[size_t(row - 1)] = points;
    }
    // Both corners use Word's cell numbering. The block runs from the smaller top-left to the
    // farther of the first corner and the second corner's far edge.
    void Merge(int row1, int column1, int row2, int column2) override {
        const auto [r1, c1] = owner(row1, column1);
        const auto [r2, c2] = owner(row2, column2);
        TableNode& t = *m_table;
        const WordGridCell& last = t.at(r2, c2);
        const int top = std::min(r1, r2), left = std::min(c1, c2);
        const int bottom = std::max(r1, r2 + last.rowSpan - 1), right = std::max(c1, c2 + last.columnSpan - 1);
        // Every cell touching the block must lie inside it.
        for (int r = top; r <= bottom; ++r)
            for (int c = left; c <= right; ++c) {
                const WordGridCell& g = t.at(r, c);
                // A covered slot is judged by its owner's full extent, so a merged cell reaching
                // outside the block refuses the merge before anything is changed.
                const int orow = g.ownerRow ? g.ownerRow : r, ocol = g.ownerRow ? g.ownerColumn : c;
                const WordGridCell& o = t.at(orow, ocol);
                if (orow < top || ocol < left || orow + o.rowSpan - 1 > bottom || ocol + o.columnSpan - 1 > right)
                    refuse(QStringLiteral("单元格区域不是矩形，不能合并"));
            }
        // The texts of the merged cells become paragraphs of the one left, in order.
        QStringList texts;
        // Texts are gathered row by row from owner cells, skipping empty ones, so "a", "" and "b"
        // become "a\rb" in the top-left cell.
        for (int r = top; r <= bottom; ++r)
            for (int c = left; c <= right; ++c) {
                WordGridCell& g = t.at(r, c);
                if (g.ownerRow != 0)
                    continue;
                QString& text = t.cells[size_t((r - 1) * t.columns + c - 1)];
                if (!text.isEmpty())
                    texts << text;
                text.clear();
                if (r != top || c != left) {
                    g.ownerRow = top;
                    g.ownerColumn = left;
                    g.rowSpan = g.columnSpan = 1;
                }
            }
        // Repoints every slot in the block, including ones that pointed at an owner now merged in.
        for (int r = top; r <= bottom; ++r)
            for (int c = left; c <= right; ++c)
                if (r != top || c != left) {
                    t.at(r, c).ownerRow = top;
                    t.at(r, c).ownerColumn = left;
                }
        WordGridCell& first = t.at(top, left);
        first.rowSpan = bottom - top + 1;
        first.columnSpan = right - left + 1;
        t.cells[size_t((top - 1) * t.columns + left - 1)] = texts.join(u'\r');
    }
    // Nothing is stored for borders; only the liveness check runs.
    void ClearBorders() override { live(); }
    void ResetShading() override {
        live();
        // Covered slots are reset too, so a later split would not show old shading.
        for (WordGridCell& g : m_table->grid)
            g.look.shading = WordAutomaticColor;
    }

    void Select() override { select({1, 1, live().rows, m_table->columns}, false); }
    // Grid corners are checked by slot() and then ordered: (3, 2) and (1, 4) give a block from row
    // 1, column 2, three rows by three columns.
    void SelectCells(int row1, int column1, int row2, int column2) override {
        slot(row1, column1);
        slot(row2, column2);
        select({std::min(row1, row2), std::min(column1, column2), std::abs(row2 - row1) + 1,
                std::abs(column2 - column1) + 1},
               false);
    }
    // The text flag makes SelectionRange leave out the cell's mark.
    void SelectCellText(int row, int column) override {
        slot(row, column);
        select({row, column, 1, 1}, true);
    }

    WordDocumentPtr CopyToScratchDocument() const override;

    const std::shared_ptr<TableNode>& node() const { return m_table; }

private:
    // The table only keeps a weak link to its document, so a destroyed document refuses as a
    // closed one does.
    const TableNode& live() const {
        const auto doc = m_table->doc.lock();
        if (!doc || doc->closed)
            refuse(QStringLiteral("表格所在的文档已关闭"));
        return *m_table;
    }
    size_t slot(int row, int column) const {
        const TableNode& t = live();
        if (row < 1 || row > t.rows || column < 1 || column > t.columns)
            refuse(QStringLiteral("表格中没有第%1行第%2列的单元格").arg(row).arg(column));
        // Row-major: in a 3-column table, (2, 3) is slot 5.
        return size_t((row - 1) * t.columns + column - 1);
    }
    // The cells a grid row meets, left to right, each by its top-left position: Word's
    // numbering of the row's cells.
    std::vector<std::pair<int, int>> rowCells(int row) const {
        const TableNode& t = *m_table;
        std::vector<std::pair<int, int>> out;
        for (int c = 1; c <= t.columns; ++c) {
            const WordGridCell& g = t.at(row, c);
            const std::pair<int, int> o = g.ownerRow ? std::pair{g.ownerRow, g.ownerColumn} : std::pair{row, c};
            if (out.empty() || out.back() != o)
                out.push_back(o);
        }
        return out;
    }
    std::pair<int, int> owner(int row, int column) const {
        const TableNode& t = live();
        if (row >= 1 && row <= t.rows) {
            const auto cells = rowCells(row);
            if (column >= 1 && column <= int(cells.size()))
                return cells[size_t(column - 1)];
        }
        refuse(QStringLiteral("表格中没有第%1行第%2个单元格").arg(row).arg(column));
    }
    // Callers have already passed live() or slot(), which refuse a missing document, so doc is not
    // null here.
    void select(const CellBlock& block, bool text) const {
        const auto doc = m_table->doc.lock();
        doc->selectedTable = m_table;
        doc->selectedCells = block;
        doc->selectionIsText = text;
        doc->shapeSelected = 0;
    }

    std::shared_ptr<TableNode> m_table;
};

class MemoryDocument final : public WordDocument {
public:
    explicit MemoryDocument(std::shared_ptr<DocNode> doc) : m_doc(std::move(doc)) {}

    QString Name() const override { return liveDoc(m_doc).name; }
    QString Path() const override { return liveDoc(m_doc).path; }

    // Counts paragraph marks of the body only; cell text is not counted.
    int ParagraphsCount() const override { return int(liveDoc(m_doc).body.toString().count(u'\r')); }
    QString Paragraphs(int index) const override {
        const QString body = liveDoc(m_doc).body.toString();
        // Dropping the final mark first keeps it from adding an empty last paragraph: "ab\rc\r"
        // gives "ab" and "c".
        const auto paragraphs = QStringView(body).chopped(1).split(u'\r');
        if (index < 1 || index > int(paragraphs.size()))
            refuse(QStringLiteral("没有第%1段").arg(index));
        return paragraphs[index - 1].toString();
    }
    void AppendParagraph(const QString& text) override {
        liveDoc(m_doc);
        // Appended after the final mark, the text takes that mark's font by replace's rule.
        m_doc->body.replace(m_doc->body.size(), 0, QString(text + u'\r'));
    }

    WordRangePtr Range(int start, int end) const override { return makeRange(m_doc, start, end); }
    // Covers the body only, not the table cells that follow it in the story.
    WordRangePtr Content() const override { return makeRange(m_doc, 0, liveDoc(m_doc).body.size()); }
    // The text is not kept; only the selection becomes a text box shape.
    void AddTextBox(const QString&) override {
        liveDoc(m_doc);
        m_doc->selectedTable.reset();
        m_doc->shapeSelected = mso::TextBox;
    }

    int TablesCount() const override { return int(liveDoc(m_doc).tables.size()); }
    WordTablePtr Tables(int index) const override {
        const auto& tables = liveDoc(m_doc).tables;
        if (index < 1 || index > int(tables.size()))
            refuse(QStringLiteral("没有第%1个表格").arg(index));
        return std::make_shared<MemoryTable>(tables[size_t(index - 1)]);
    }
    WordTablePtr AddTable(int rows, int columns) override {
        liveDoc(m_doc);
        if (rows < 1 || columns < 1)
            refuse(QStringLiteral("表格至少要有一行一列"));
        // The back link is set before reshape and the table goes last, so its cells follow all
        // earlier tables in story order.
        auto table = std::make_shared<TableNode>();
        table->doc = m_doc;
        table->reshape(rows, columns);
        m_doc->tables.push_back(table);
        return std::make_shared<MemoryTable>(table);
    }

    quint32 ThemeColorScheme(int index) const override {
        const auto& theme = liveDoc(m_doc).theme;
        if (index < 1 || index > int(theme.size()))
            refuse(QStringLiteral("主题颜色序号超出范围：%1").arg(index));
        return theme[size_t(index - 1)];
    }

    void SaveAs(const QString& path) override {
        liveDoc(m_doc);
        const QString file = CleanFilePath(path);
        WriteDocFile(*m_doc, file);
        // Renaming after the write makes Path, Name, HoldsFile and OpenDocument match the saved
        // file.
        NameAfterFile(*m_doc, file);
    }
    void Close() override {
        liveDoc(m_doc);
        m_doc->closed = true;
        // Removed from the office's list while handles still held see closed.
        if (const auto state = m_doc->office.lock())
            std::erase(state->docs, m_doc);
    }
    int PagesCount() const override {
        liveDoc(m_doc);
        // The model has no page layout, so both queries always refuse after the liveness check.
        refuse(CannotLayOutText());
    }
    void ExportPdf(const QString&, const QString&) override {
        liveDoc(m_doc);
        refuse(CannotLayOutText());
    }

    const std::shared_ptr<DocNode>& node() const { return m_doc; }

private:
    std::shared_ptr<DocNode> m_doc;
};

class MemoryWordApp final : public WordApp {
public:
    explicit MemoryWordApp(std::shared_ptr<OfficeState> state) : m_state(std::move(state)) {}

    bool Visible() const override { return live()->wordVisible; }
    void SetVisible(bool visible) override { live()->wordVisible = visible; }

    std::vector<WordDocumentPtr> Documents() const override {
        std::vector<WordDocumentPtr> docs;
        for (const auto& d : live()->docs)
            docs.push_back(std::make_shared<MemoryDocument>(d));
        return docs;
    }
    // adopt makes the new document the active one.
    WordDocumentPtr AddDocument() override {
        auto doc = std::make_shared<DocNode>();
        doc->name = live()->nextUntitledName();
        return adopt(doc);
    }
    // A document already open from this file is returned and made active instead of being read
    // again.
    WordDocumentPtr OpenDocument(const QString& path) override {
        const QString file = CleanFilePath(path);
        for (const auto& d : live()->docs)
            if (!d->path.isEmpty() && d->path + u'/' + d->name == file) {
                live()->activeDoc = d;
                return std::make_shared<MemoryDocument>(d);
            }
        return OpenDocumentReadOnly(file);
    }
    WordDocumentPtr OpenDocumentReadOnly(const QString& path) override {
        const QString file = CleanFilePath(path);
        auto doc = ReadDocFile(file);
        NameAfterFile(*doc, file);
        return adopt(doc);
    }
    WordDocumentPtr ActiveDocument() const override {
        const auto active = activeNode();
        return active ? std::make_shared<MemoryDocument>(active) : nullptr;
    }

    // A shape selection wins, then a table selection whose table is still in the document, then
    // the body's insertion point or span. A block that starts at column 1 and reaches the last
    // column counts as a row, checked before the column case, so Select() on a whole table answers
    // SelectionRow.
    int SelectionType() const override {
        const auto doc = activeNode();
        if (!doc)
            return 0;
        if (doc->shapeSelected)
            return wd::SelectionShape;
        const auto table = doc->selectedTable.lock();
        if (!table || std::find(doc->tables.begin(), doc->tables.end(), table) == doc->tables.end())
            return doc->selStart == doc->selEnd ? wd::SelectionIP : wd::SelectionNormal;
        if (doc->selectionIsText)
            return wd::SelectionNormal;
        const CellBlock& b = doc->selectedCells;
        if (b.column == 1 && b.lastColumn() >= table->columns)
            return wd::SelectionRow;
        if (b.row == 1 && b.lastRow() >= table->rows)
            return wd::SelectionColumn;
        return wd::SelectionNormal;
    }
    WordTablePtr SelectionTable() const override {
        const auto doc = activeNode();
        if (!doc)
            return nullptr;
        const auto table = doc->selectedTable.lock();
        if (!table || std::find(doc->tables.begin(), doc->tables.end(), table) == doc->tables.end())
            return nullptr;
        return std::make_shared<MemoryTable>(table);
    }

    WordRangePtr SelectionRange() const override {
        const auto doc = activeNode();
        if (!doc || doc->shapeSelected)
            return nullptr;
        const std::vector<WordRangePtr> cells = selectedCells(doc);
        if (!cells.empty()) {
            // With text selected in one cell, the mark at the end of that cell's part is left out.
            if (doc->selectionIsText) // the text of one cell, its mark left out
                return makeRange(doc, cells.front()->Start(), cells.front()->End() - CellMark.size());
            return makeRange(doc, cells.front()->Start(), cells.back()->End());
        }
        const qsizetype size = doc->body.size();
        // The stored body selection is clamped because the body may have shrunk since it was set.
        return makeRange(doc, std::min(doc->selStart, size), std::min(doc->selEnd, size));
    }
    int SelectionShapeType() const override {
        const auto doc = activeNode();
        return doc ? doc->shapeSelected : 0;
    }
    std::vector<WordRangePtr> SelectionCells() const override {
        const auto doc = activeNode();
        return doc && !doc->shapeSelected ? selectedCells(doc) : std::vector<WordRangePtr>{};
    }

    bool ScreenUpdating() const override { return live()->wordScreenUpdating; }
    void SetScreenUpdating(bool on) override { live()->wordScreenUpdating = on; }
    void ScreenRefresh() override { live(); }

private:
    // The ranges of the cells of the selected block, row by row.
    static std::vector<WordRangePtr> selectedCells(const std::shared_ptr<DocNode>& doc) {
        std::vector<WordRangePtr> out;
        const auto table = doc->selectedTable.lock();
        if (!table)
            return out;
        const CellBlock& b = doc->selectedCells;
        for (const StoryPart& p : storyParts(*doc))
            if (p.table == table && p.row >= b.row && p.row <= b.lastRow() && p.column >= b.column &&
                p.column <= b.lastColumn())
                out.push_back(makeRange(doc, p.start, p.start + p.length));
        return out;
    }
    // The active document: hidden documents never become it.
    std::shared_ptr<DocNode> activeNode() const {
        auto active = live()->activeDoc.lock();
        if (!active || active->closed) {
            active = nullptr;
            for (auto it = live()->docs.rbegin(); it != live()->docs.rend() && !active; ++it)
                if (!(*it)->hidden)
                    active = *it;
        }
        return active;
    }
    // The state is shared with the suite, so after Shutdown every call through this app refuses.
    const std::shared_ptr<OfficeState>& live() const {
        if (m_state->ended)
            refuse(QStringLiteral("办公程序已关闭"));
        return m_state;
    }
    // Sets the back links that live() checks rely on; tables read from a file get their document
    // link here.
    WordDocumentPtr adopt(const std::shared_ptr<DocNode>& doc) {
        doc->office = m_state;
        for (auto& table : doc->tables)
            table->doc = doc;
        live()->docs.push_back(doc);
        live()->activeDoc = doc;
        return std::make_shared<MemoryDocument>(doc);
    }

    std::shared_ptr<OfficeState> m_state;
};

// The copy is a new TableNode built from this one in a new hidden document; it is not made active,
// and activeNode skips hidden documents.
WordDocumentPtr MemoryTable::CopyToScratchDocument() const {
    const TableNode& t = live();
    const auto from = t.doc.lock();
    const auto state = from->office.lock();
    if (!state || state->ended)
        refuse(QStringLiteral("办公程序已关闭"));
    auto doc = std::make_shared<DocNode>();
    doc->name = state->nextUntitledName();
    doc->hidden = true;
    doc->office = state;
    auto copy = std::make_shared<TableNode>(t);
    copy->doc = doc;
    doc->tables.push_back(copy);
    // A new document does not take the place of the user's active one while hidden.
    state->docs.push_back(doc);
    return std::make_shared<MemoryDocument>(doc);
}

} // namespace

// Answers null for a document of another backend.
std::shared_ptr<DocNode> DocNodeOf(const WordDocument& document) {
    const auto* memory = dynamic_cast<const MemoryDocument*>(&document);
    return memory ? memory->node() : nullptr;
}

WordAppPtr MakeWordApp(const std::shared_ptr<OfficeState>& state) { return std::make_shared<MemoryWordApp>(state); }

} // namespace qv::office::memory
