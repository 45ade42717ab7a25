/*
 * Implements the Excel side of the in-memory office: application, workbook, worksheet, range,
 * character and picture handles wrap shared pointers to MemoryModel's nodes and change them
 * directly. Each handle call first checks that its target is alive and throws OfficeError
 * otherwise: the office must not have ended, the book must not be closed (sheets and ranges reach
 * it through a weak pointer), and a picture must still be on its sheet. Cells, fills, formats and
 * character records are sparse hashes keyed by row and column, so inserting columns or deleting
 * rows rebuilds them with moved keys. Word tables come onto a sheet through PasteWordTable.
 */
#include "automation/office/memory/MemorySpreadsheet.h"

#include "automation/office/OfficeError.h"
#include "automation/office/memory/MemoryWordProcessor.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <functional>
#include <span>

namespace qv::office::memory {

namespace {

// Excel's sheet size.
constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;

[[noreturn]] void refuse(const QString& why) { throw OfficeError(why); }

std::shared_ptr<BookNode> openBook(const std::shared_ptr<SheetNode>& sheet) {
    auto book = sheet->book.lock();
    if (!book || book->closed)
        refuse(QStringLiteral("工作表所在的工作簿已关闭"));
    return book;
}

// Every MemoryRange is checked when it is made, so its block always has at least one cell inside
// the sheet; Offset or Cells past an edge throws here.
void checkBlock(const CellBlock& b) {
    if (b.row < 1 || b.column < 1 || b.rows < 1 || b.columns < 1 || b.lastRow() > MaxRows ||
        b.lastColumn() > MaxColumns)
        refuse(QStringLiteral("单元格超出工作表范围"));
}

// The spreadsheet's white, which a cell without fill answers.
constexpr int NoFillColor = 16777215;

// Moves every entry at or right of column `before` `count` columns right.
template <class T>
void shiftColumns(QHash<quint64, T>& entries, int before, int count) {
    // The entries are built into a new hash and swapped in, because changing keys while iterating
    // would revisit moved entries. With before 3 and count 2, an entry in column 5 moves to column
    // 7, and one in column 2 stays.
    QHash<quint64, T> moved;
    moved.reserve(entries.size());
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        const int r = int(it.key() >> 32), c = int(it.key() & 0xFFFFFFFFu);
        moved.insert(SheetNode::key(r, c >= before ? c + count : c), it.value());
    }
    entries.swap(moved);
}

template <class T>
int lastColumnOf(const QHash<quint64, T>& entries) {
    // Gives 0 for an empty hash; it tests whether an insert would push content off the sheet.
    int last = 0;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        last = std::max(last, int(it.key() & 0xFFFFFFFFu));
    return last;
}

// Declared ahead so that ranges and sheets can make handles on their parents before those classes
// are defined.
WorksheetPtr makeSheet(const std::shared_ptr<SheetNode>& node);
WorkbookPtr makeBook(const std::shared_ptr<BookNode>& node);

// Moves every entry below row `last` up by `count` rows and drops those in the rows
// from last - count + 1 to last.
template <class T>
void deleteRows(QHash<quint64, T>& entries, int first, int count) {
    QHash<quint64, T> moved;
    moved.reserve(entries.size());
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        const int r = int(it.key() >> 32), c = int(it.key() & 0xFFFFFFFFu);
        // Entries in the deleted rows are not copied. Deleting 2 rows from row 4: row 3 stays,
        // rows 4 and 5 go, and row 6 becomes row 4.
        if (r < first)
            moved.insert(it.key(), it.value());
        else if (r >= first + count)
            moved.insert(SheetNode::key(r - count, c), it.value());
    }
    entries.swap(moved);
}
template <class T>
void deleteRowKeys(QHash<int, T>& entries, int first, int count) {
    QHash<int, T> moved;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        if (it.key() < first)
            moved.insert(it.key(), it.value());
        else if (it.key() >= first + count)
            moved.insert(it.key() - count, it.value());
    entries.swap(moved);
}

// A cell's value as the characters read it: a number as its text.
QString cellText(const QVariant& v) {
    // Uses 15 significant digits, so 0.1 + 0.2 reads as "0.3" and 3.0 as "3".
    return v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 15) : v.toString();
}

// Range.Characters of one cell: its text with fonts kept in SheetNode::characters.
class MemoryCellCharacters final : public FontSetters<CellCharacters, MemoryFontTraits<SheetFontLimits>> {
public:
    // start is 1-based, and length counts characters from there. The span is checked against the
    // text on each use rather than here, so a handle follows the cell's text as it changes.
    MemoryCellCharacters(std::shared_ptr<SheetNode> sheet, int row, int column, qsizetype start, qsizetype length)
        : m_sheet(std::move(sheet)), m_row(row), m_column(column), m_start(start), m_length(length) {}

    QString Text() const override {
        const quint64 key = SheetNode::key(m_row, m_column);
        // Without a record the plain text is read, so reading text never creates a font record.
        if (!m_sheet->characters.contains(key))
            return plainText().mid(m_start - 1, m_length);
        return story().mid(m_start - 1, m_length);
    }
    void SetText(const QString& text) override {
        const quint64 key = SheetNode::key(m_row, m_column);
        QString all;
        if (!m_sheet->characters.contains(key)) {
            // A cell of one font stays one: its text is rewritten without a font record.
            all = plainText();
            all.replace(m_start - 1, m_length, text);
        } else {
            StoryText& s = story();
            s.replace(m_start - 1, m_length, text);
            all = s.toString();
        }
        // After the write, the handle covers the inserted text, so a following call acts on what
        // was just written.
        m_length = text.size();
        // A text emptied by the write removes the cell's value, while an existing record keeps its
        // empty story.
        if (all.isEmpty())
            m_sheet->cells.remove(key);
        else
            m_sheet->cells.insert(key, all);
    }
    CharacterFont Font() const override {
        // For an empty span this is the font of the character before start, except at position 1.
        // Reading the font goes through story(), so it creates the cell's record.
        return story().fontAt(m_length > 0 || m_start == 1 ? m_start - 1 : m_start - 2);
    }
    void SetFontStyle(const QString& style) override {
        bool bold = false, italic = false;
        ParseFontStyleWords(style, bold, italic);
        // Both flags are set from the style words, so a style without a bold word clears bold.
        format([&](CharacterFont& f) {
            f.bold = bold;
            f.italic = italic;
        });
    }

private:
    // The text of a cell without a font record, its characters checked.
    QString plainText() const {
        if (auto book = m_sheet->book.lock(); !book || book->closed)
            refuse(QStringLiteral("工作表所在的工作簿已关闭"));
        const QString text = cellText(m_sheet->cells.value(SheetNode::key(m_row, m_column)));
        // The end may equal the text's size: start 4 with length 0 on "abc" is the point after the
        // last character.
        if (m_start < 1 || m_length < 0 || m_start - 1 + m_length > text.size())
            refuse(QStringLiteral("字符%1起的%2个超出单元格文本").arg(m_start).arg(m_length));
        return text;
    }
    // The cell's text with its fonts, made from the cell and its format when first needed.
    StoryText& story() const {
        if (auto book = m_sheet->book.lock(); !book || book->closed)
            refuse(QStringLiteral("工作表所在的工作簿已关闭"));
        const quint64 key = SheetNode::key(m_row, m_column);
        auto it = m_sheet->characters.find(key);
        if (it == m_sheet->characters.end()) {
            const QString text = cellText(m_sheet->cells.value(key));
            // A cell without a format entry takes CellFormatNode's defaults for the record's first
            // font.
            const CellFormatNode look = m_sheet->formats.value(key);
            CharacterFont font;
            font.name = look.fontName;
            font.size = look.fontSize;
            font.color = look.fontColor;
            font.underline = SheetUnderlineNone;
            it = m_sheet->characters.insert(key, StoryText(text, font));
        }
        if (m_start < 1 || m_length < 0 || m_start - 1 + m_length > it->size())
            refuse(QStringLiteral("字符%1起的%2个超出单元格文本").arg(m_start).arg(m_length));
        return *it;
    }
    // Every font change goes through story(), so the first formatting of a cell turns it into a
    // record.
    void format(const std::function<void(CharacterFont&)>& change) override { story().format(m_start - 1, m_length, change); }

    std::shared_ptr<SheetNode> m_sheet;
    int m_row, m_column;
    qsizetype m_start, m_length;
};

// Range.WriteCharacters of one cell. A cell without a font record has one font, which
// every new character takes as the single writes would give it: its new text is built in
// one pass. A cell with a record takes the writes into it from the last. Either way the
// cell's value is set once.
void writeCellCharacters(SheetNode& sheet, int row, int column, std::span<const CharacterWrite> writes) {
    const quint64 key = SheetNode::key(row, column);
    const auto record = sheet.characters.find(key);
    const bool plain = record == sheet.characters.end();
    const auto cell = sheet.cells.find(key);
    // The text before the writes is the record's text when there is one; otherwise it is the
    // string value as stored, or a number's display text. An absent cell gives an empty text.
    const QString before = !plain                         ? record->toString()
                           : cell == sheet.cells.end()    ? QString()
                           : cell->typeId() == QMetaType::QString ? *static_cast<const QString*>(cell->constData())
                                                          : cellText(*cell);
    // The writes from `made` on lie inside the text, in order; one before them does not.
    size_t made = writes.size();
    // Walks back from the last write. Each write must fit inside the text and end before the write
    // after it starts, so writes in ascending order without overlaps all pass. For "abcdef" with
    // (2,1) and (5,2): 4+2 ≤ 6 passes and limit becomes 4, then 1+1 ≤ 4 passes, and made reaches
    // 0.
    for (qsizetype limit = before.size(); made > 0; --made) {
        const CharacterWrite& w = writes[made - 1];
        if (w.start < 1 || w.length < 0 || w.start - 1 + qsizetype(w.length) > limit)
            break;
        limit = w.start - 1;
    }
    // The fitting tail is applied even when a write before it does not fit; that failure is thrown
    // only after the cell is updated.
    if (made < writes.size()) {
        QString after;
        if (plain) {
            // The final size comes first so the string is allocated once. "abcdef" with (2,1,"XY")
            // and (5,2,"Z") gives 6 + 1 − 1 = 6 characters, "aXYcdZ".
            qsizetype size = before.size();
            for (size_t k = made; k < writes.size(); ++k)
                size += writes[k].text.size() - writes[k].length;
            after = QString(size, Qt::Uninitialized);
            QChar* out = after.data();
            // Pieces of a few characters each: copied one by one, not through memcpy.
            const auto put = [&](QStringView piece) {
                for (const QChar c : piece)
                    *out++ = c;
            };
            qsizetype done = 0;
            for (size_t k = made; k < writes.size(); ++k) {
                const CharacterWrite& w = writes[k];
                put(QStringView(before).mid(done, w.start - 1 - done));
                put(w.text);
                done = w.start - 1 + w.length;
            }
            put(QStringView(before).mid(done));
        } else {
            // Replacing from the last write to the first keeps the earlier positions valid.
            for (size_t k = writes.size(); k-- > made;)
                record->replace(writes[k].start - 1, writes[k].length, writes[k].text);
            after = record->toString();
        }
        if (after.isEmpty())
            sheet.cells.remove(key);
        else if (cell != sheet.cells.end())
            *cell = QVariant(std::move(after)); // the cell's own entry: no second look-up
        else
            sheet.cells.insert(key, after);
    }
    // The write reported is the last one that did not fit, the one just before the applied tail.
    if (made > 0)
        refuse(QStringLiteral("字符%1起的%2个超出单元格文本").arg(writes[made - 1].start).arg(writes[made - 1].length));
}

// Blocks overlap when both their row spans and their column spans intersect; blocks that only
// touch edges do not.
bool overlaps(const CellBlock& a, const CellBlock& b) {
    return a.row <= b.lastRow() && b.row <= a.lastRow() && a.column <= b.lastColumn() && b.column <= a.lastColumn();
}
bool contains(const CellBlock& outer, const CellBlock& inner) {
    return inner.row >= outer.row && inner.lastRow() <= outer.lastRow() && inner.column >= outer.column &&
           inner.lastColumn() <= outer.lastColumn();
}

double rowHeightOf(const SheetNode& sheet, int row) {
    // A hidden row is 0 points high whatever height was set, and a row without a set height is 15.
    return sheet.hiddenRows.value(row) ? 0 : sheet.rowHeights.value(row, DefaultRowHeight);
}
double columnWidthOf(const SheetNode& sheet, int column) {
    return sheet.hiddenColumns.value(column) ? 0 : sheet.columnWidths.value(column, DefaultColumnWidth);
}

// Center, Justify and Distributed are valid in both directions; the other codes only in one.
bool isHorizontalCode(int code) {
    return code == xl::General || code == xl::Fill || code == xl::CenterAcrossSelection || code == xl::Left ||
           code == xl::Right || code == xl::Center || code == xl::Justify || code == xl::Distributed;
}
bool isVerticalCode(int code) {
    return code == xl::Top || code == xl::Bottom || code == xl::Center || code == xl::Justify ||
           code == xl::Distributed;
}

class MemoryRange final : public Range {
public:
    MemoryRange(std::shared_ptr<SheetNode> sheet, const CellBlock& block) : m_sheet(std::move(sheet)), m_block(block) {
        checkBlock(m_block);
    }

    int Row() const override { return live().row; }
    int Column() const override { return live().column; }
    int RowsCount() const override { return live().rows; }
    int ColumnsCount() const override { return live().columns; }
    QString Address() const override { return AbsoluteAddress(live()); }

    // Value, Text, InteriorColor, Format and NumberFormat read only the block's top-left cell.
    QVariant Value() const override { return m_sheet->value(live().row, live().column); }
    void SetValue(const QVariant& value) override {
        live();
        // The value is normalized once and written to every cell of the block; an empty value
        // clears them all.
        const QVariant v = NormalizeCellValue(value);
        for (int r = m_block.row; r <= m_block.lastRow(); ++r)
            for (int c = m_block.column; c <= m_block.lastColumn(); ++c)
                m_sheet->setValue(r, c, v);
    }
    QString Text() const override { return cellText(Value()); }

    CellRows Values() const override {
        live();
        CellRows rows(size_t(m_block.rows));
        for (int r = 0; r < m_block.rows; ++r) {
            std::vector<QVariant>& row = rows[size_t(r)];
            row.reserve(size_t(m_block.columns));
            for (int c = 0; c < m_block.columns; ++c)
                row.push_back(m_sheet->value(m_block.row + r, m_block.column + c));
        }
        return rows;
    }
    void SetValues(const CellRows& rows) override {
        live();
        // The rows must match the block exactly, or nothing is written.
        if (qsizetype(rows.size()) != m_block.rows ||
            std::any_of(rows.begin(), rows.end(), [&](const auto& row) { return int(row.size()) != m_block.columns; }))
            refuse(QStringLiteral("数据的行列数与区域不符"));
        for (int r = 0; r < m_block.rows; ++r)
            for (int c = 0; c < m_block.columns; ++c)
                m_sheet->setValue(m_block.row + r, m_block.column + c, NormalizeCellValue(rows[size_t(r)][size_t(c)]));
    }

    RangePtr Cells(int row, int column) const override {
        live();
        // row and column are 1-based within the block and may fall outside it: Cells(3,1) on B2:C3
        // is B4.
        return std::make_shared<MemoryRange>(m_sheet, CellBlock{m_block.row + row - 1, m_block.column + column - 1, 1, 1});
    }
    RangePtr Offset(int rows, int columns) const override {
        live();
        CellBlock moved = m_block;
        moved.row += rows;
        moved.column += columns;
        return std::make_shared<MemoryRange>(m_sheet, moved);
    }

    int InteriorColor() const override {
        live();
        // A cell without fill answers white.
        return m_sheet->fills.value(SheetNode::key(m_block.row, m_block.column), NoFillColor);
    }
    void SetInteriorColor(int color) override {
        live();
        // Colours are 24-bit values from 0 to 16777215.
        if (color < 0 || color > NoFillColor)
            refuse(QStringLiteral("颜色值无效：%1").arg(color));
        for (int r = m_block.row; r <= m_block.lastRow(); ++r)
            for (int c = m_block.column; c <= m_block.lastColumn(); ++c)
                m_sheet->fills.insert(SheetNode::key(r, c), color);
    }

    void InsertEntireColumns() override {
        live();
        // The rightmost column holding a value or fill must still fit after the shift, so with
        // content in column 16384 any insert is refused.
        if (std::max(lastColumnOf(m_sheet->cells), lastColumnOf(m_sheet->fills)) + m_block.columns > MaxColumns)
            refuse(QStringLiteral("插入列会把工作表末列的内容挤出工作表"));
        shiftColumns(m_sheet->cells, m_block.column, m_block.columns);
        shiftColumns(m_sheet->fills, m_block.column, m_block.columns);
        // Character records move with their cells, so a record stays on its own cell.
        shiftColumns(m_sheet->characters, m_block.column, m_block.columns);
        // Format from the left: the new columns take the fills of the column before them.
        const int left = m_block.column - 1;
        if (left < 1)
            return;
        // The fills are collected first, because inserting into the hash while iterating it is not
        // allowed.
        std::vector<std::pair<int, int>> leftFills; // row, colour
        for (auto it = m_sheet->fills.cbegin(); it != m_sheet->fills.cend(); ++it)
            if (int(it.key() & 0xFFFFFFFFu) == left)
                leftFills.emplace_back(int(it.key() >> 32), it.value());
        for (const auto& [row, colour] : leftFills)
            for (int c = m_block.column; c <= m_block.lastColumn(); ++c)
                m_sheet->fills.insert(SheetNode::key(row, c), colour);
    }

    CellCharactersPtr Characters(int start, int length) const override {
        live();
        return std::make_shared<MemoryCellCharacters>(m_sheet, m_block.row, m_block.column, start, length);
    }
    void WriteCharacters(const std::vector<CharacterWrite>& writes) override {
        live();
        writeCellCharacters(*m_sheet, m_block.row, m_block.column, writes);
    }
    // cells splits writes in order: each CellWrites takes the next count writes for its cell,
    // whose row and column are relative to the block. CheckCellShare gets the running offset
    // before each share is used.
    void WriteCellsCharacters(const std::vector<CellWrites>& cells, const std::vector<CharacterWrite>& writes) override {
        live();
        size_t next = 0;
        for (const CellWrites& cell : cells) {
            CheckCellShare(m_block.rows, m_block.columns, cell, next, writes.size());
            writeCellCharacters(*m_sheet, m_block.row + cell.row - 1, m_block.column + cell.column - 1,
                                std::span<const CharacterWrite>(writes).subspan(next, cell.count));
            next += cell.count;
        }
    }
    void DeleteEntireRows() override {
        live();
        const int first = m_block.row, count = m_block.rows;
        // All row-keyed stores move together, so values, fills, formats and character records stay
        // on the same rows.
        deleteRows(m_sheet->cells, first, count);
        deleteRows(m_sheet->fills, first, count);
        deleteRows(m_sheet->formats, first, count);
        deleteRows(m_sheet->characters, first, count);
        deleteRowKeys(m_sheet->rowHeights, first, count);
        deleteRowKeys(m_sheet->hiddenRows, first, count);
    }

    double Left() const override {
        // Left is the sum of the widths of the columns before it, so column C with default widths
        // starts at 96 points.
        double x = 0;
        for (int c = 1; c < live().column; ++c)
            x += columnWidthOf(*m_sheet, c);
        return x;
    }
    double Top() const override {
        double y = 0;
        for (int r = 1; r < live().row; ++r)
            y += rowHeightOf(*m_sheet, r);
        return y;
    }
    double Width() const override {
        // Hidden columns add nothing to Width, and hidden rows add nothing to Height.
        double w = 0;
        for (int c = live().column; c <= m_block.lastColumn(); ++c)
            w += columnWidthOf(*m_sheet, c);
        return w;
    }
    double Height() const override {
        double h = 0;
        for (int r = live().row; r <= m_block.lastRow(); ++r)
            h += rowHeightOf(*m_sheet, r);
        return h;
    }

    RangePtr MergeArea() const override {
        live();
        const CellBlock* merged = m_sheet->mergeAt(m_block.row, m_block.column);
        // A cell outside any merge is its own merge area of one cell.
        return std::make_shared<MemoryRange>(m_sheet, merged ? *merged : CellBlock{m_block.row, m_block.column, 1, 1});
    }
    void Merge() override {
        live();
        // A single cell is never recorded as a merge.
        if (m_block.rows == 1 && m_block.columns == 1)
            return;
        auto& merges = m_sheet->merges;
        // A merge may swallow merges it fully contains but may not cross one partly. Swallowed
        // merges are replaced, so merges never overlap.
        for (const CellBlock& b : merges)
            if (overlaps(b, m_block) && !contains(m_block, b))
                refuse(QStringLiteral("不能合并与其他合并单元格交叉的区域"));
        std::erase_if(merges, [&](const CellBlock& b) { return contains(m_block, b); });
        merges.push_back(m_block);
    }
    void UnMerge() override {
        live();
        // Every merge touching the block is removed, even one that reaches beyond it.
        std::erase_if(m_sheet->merges, [&](const CellBlock& b) { return overlaps(b, m_block); });
    }

    CellFormat Format() const override {
        live();
        const quint64 k = SheetNode::key(m_block.row, m_block.column);
        const CellFormatNode f = m_sheet->formats.value(k);
        CellFormat out;
        out.interiorColor = m_sheet->fills.value(k, NoFillColor);
        out.fontName = f.fontName;
        out.fontSize = f.fontSize;
        out.fontColor = f.fontColor;
        out.horizontalAlignment = f.horizontal;
        out.verticalAlignment = f.vertical;
        out.text = Text();
        return out;
    }
    void SetFontName(const QString& name) override {
        eachFormat([&](CellFormatNode& f) { f.fontName = name; });
    }
    void SetFontSize(double points) override {
        // The test is negated so that NaN is refused too; accepted sizes are above 0 and below
        // 410.
        if (!(points > 0 && points < 410))
            refuse(QStringLiteral("字号无效：%1").arg(points));
        eachFormat([&](CellFormatNode& f) { f.fontSize = points; });
    }
    void SetFontColor(int color) override {
        if (color < 0 || color > NoFillColor)
            refuse(QStringLiteral("颜色值无效：%1").arg(color));
        eachFormat([&](CellFormatNode& f) { f.fontColor = color; });
    }
    void SetHorizontalAlignment(int code) override {
        if (!isHorizontalCode(code))
            refuse(QStringLiteral("水平对齐方式无效：%1").arg(code));
        eachFormat([&](CellFormatNode& f) { f.horizontal = code; });
    }
    void SetVerticalAlignment(int code) override {
        if (!isVerticalCode(code))
            refuse(QStringLiteral("垂直对齐方式无效：%1").arg(code));
        eachFormat([&](CellFormatNode& f) { f.vertical = code; });
    }
    QString NumberFormat() const override {
        live();
        return m_sheet->formats.value(SheetNode::key(m_block.row, m_block.column)).numberFormat;
    }
    void SetNumberFormat(const QString& code) override {
        eachFormat([&](CellFormatNode& f) { f.numberFormat = code; });
    }
    void ClearContents() override {
        // Removes values and character records, but keeps fills and formats.
        live();
        for (int r = m_block.row; r <= m_block.lastRow(); ++r)
            for (int c = m_block.column; c <= m_block.lastColumn(); ++c)
                m_sheet->characters.remove(SheetNode::key(r, c));
        for (int r = m_block.row; r <= m_block.lastRow(); ++r)
            for (int c = m_block.column; c <= m_block.lastColumn(); ++c)
                m_sheet->cells.remove(SheetNode::key(r, c));
    }

    // Only the block's top-left cell is looked for inside a list object.
    bool HasListObject() const override { return listAt() != m_sheet->lists.end(); }
    void UnlistListObject() override {
        const auto it = listAt();
        if (it != m_sheet->lists.end())
            m_sheet->lists.erase(it);
    }

    void Select() override {
        // Also makes the sheet the book's active one, where the application's Selection reads it
        // back.
        const auto book = openBook(m_sheet);
        book->activeSheet = m_sheet;
        m_sheet->selection = m_block;
    }
    WorksheetPtr Parent() const override {
        live();
        return makeSheet(m_sheet);
    }

private:
    const CellBlock& live() const {
        openBook(m_sheet);
        return m_block;
    }
    template <class F> void eachFormat(F change) {
        live();
        for (int r = m_block.row; r <= m_block.lastRow(); ++r)
            for (int c = m_block.column; c <= m_block.lastColumn(); ++c) {
                const quint64 k = SheetNode::key(r, c);
                // A cell without an entry starts from the defaults, and every cell of the block
                // gets an entry, even when the change keeps the defaults.
                CellFormatNode f = m_sheet->formats.value(k);
                change(f);
                m_sheet->formats.insert(k, f);
            }
    }
    std::vector<CellBlock>::iterator listAt() const {
        live();
        const CellBlock cell{m_block.row, m_block.column, 1, 1};
        return std::find_if(m_sheet->lists.begin(), m_sheet->lists.end(),
                            [&](const CellBlock& b) { return contains(b, cell); });
    }

    std::shared_ptr<SheetNode> m_sheet;
    CellBlock m_block;
};

class MemoryPicture final : public SheetPicture {
public:
    MemoryPicture(std::shared_ptr<SheetNode> sheet, std::shared_ptr<PictureNode> picture)
        : m_sheet(std::move(sheet)), m_picture(std::move(picture)) {}

    int TopLeftRow() const override { return live().row; }
    int TopLeftColumn() const override { return live().column; }
    double Width() const override { return live().width; }
    double Height() const override { return live().height; }
    QByteArray ImageData() const override { return live().data; }
    void Delete() override {
        live();
        auto& list = m_sheet->pictures;
        // live() has just found the picture, so the iterator erased is a real element.
        list.erase(std::find(list.begin(), list.end(), m_picture));
    }

private:
    // A picture handle works only while its node is still in the sheet's list, so Delete or
    // DeleteShapes ends every handle on that picture.
    const PictureNode& live() const {
        openBook(m_sheet);
        const auto& list = m_sheet->pictures;
        if (std::find(list.begin(), list.end(), m_picture) == list.end())
            refuse(QStringLiteral("图片已被删除"));
        return *m_picture;
    }

    std::shared_ptr<SheetNode> m_sheet;
    std::shared_ptr<PictureNode> m_picture;
};

class MemoryWorksheet final : public Worksheet {
public:
    explicit MemoryWorksheet(std::shared_ptr<SheetNode> sheet) : m_sheet(std::move(sheet)) {}

    QString Name() const override {
        openBook(m_sheet);
        return m_sheet->name;
    }
    void SetName(const QString& name) override {
        const auto book = openBook(m_sheet);
        if (name.isEmpty())
            refuse(QStringLiteral("工作表名称不能为空"));
        // Names compare without case: "sheet1" is taken while "Sheet1" exists.
        for (const auto& other : book->sheets)
            if (other != m_sheet && other->name.compare(name, Qt::CaseInsensitive) == 0)
                refuse(QStringLiteral("工作表名称“%1”已被使用").arg(name));
        m_sheet->name = name;
    }
    int Index() const override {
        const auto book = openBook(m_sheet);
        // Gives the sheet's 1-based position in the book's order.
        return int(std::find(book->sheets.begin(), book->sheets.end(), m_sheet) - book->sheets.begin()) + 1;
    }
    void Activate() override { openBook(m_sheet)->activeSheet = m_sheet; }

    RangePtr Cells(int row, int column) const override { return Range(row, column, row, column); }
    RangePtr Range(const QString& reference) const override {
        const auto block = ParseA1(reference);
        if (!block)
            refuse(QStringLiteral("不是单元格地址：%1").arg(reference));
        openBook(m_sheet);
        return std::make_shared<MemoryRange>(m_sheet, *block);
    }
    RangePtr Range(int row, int column, int lastRow, int lastColumn) const override {
        openBook(m_sheet);
        // The corners may come in any order: (5,3,2,1) gives the block from row 2, column 1, four
        // rows by three columns.
        CellBlock block{std::min(row, lastRow), std::min(column, lastColumn), 0, 0};
        block.rows = std::max(row, lastRow) - block.row + 1;
        block.columns = std::max(column, lastColumn) - block.column + 1;
        return std::make_shared<MemoryRange>(m_sheet, block);
    }
    RangePtr UsedRange() const override {
        openBook(m_sheet);
        if (m_sheet->cells.isEmpty() && m_sheet->fills.isEmpty())
            return std::make_shared<MemoryRange>(m_sheet, CellBlock{});
        // The first key sets all four bounds, since top and left start at the far corner and
        // bottom and right at 1. Values or fills at B2 and D5 give B2:D5.
        int top = MaxRows, left = MaxColumns, bottom = 1, right = 1;
        const auto grow = [&](quint64 key) {
            const int r = int(key >> 32), c = int(key & 0xFFFFFFFFu);
            top = std::min(top, r);
            left = std::min(left, c);
            bottom = std::max(bottom, r);
            right = std::max(right, c);
        };
        for (auto it = m_sheet->cells.cbegin(); it != m_sheet->cells.cend(); ++it)
            grow(it.key());
        for (auto it = m_sheet->fills.cbegin(); it != m_sheet->fills.cend(); ++it)
            grow(it.key());
        return std::make_shared<MemoryRange>(m_sheet, CellBlock{top, left, bottom - top + 1, right - left + 1});
    }

    WorkbookPtr Parent() const override;

    double RowHeight(int row) const override {
        openBook(m_sheet);
        return rowHeightOf(*m_sheet, row);
    }
    double ColumnWidth(int column) const override {
        openBook(m_sheet);
        return columnWidthOf(*m_sheet, column);
    }
    void SetRowHeight(int row, double points) override {
        openBook(m_sheet);
        // The height must be positive, with NaN refused, and the row must lie within the sheet.
        // Hiding sets only a flag, so the height comes back when the row is shown again.
        if (!(points > 0) || row < 1 || row > MaxRows)
            refuse(QStringLiteral("行高无效：%1").arg(points));
        m_sheet->rowHeights.insert(row, points);
    }
    void SetColumnWidth(int column, double points) override {
        openBook(m_sheet);
        if (!(points > 0) || column < 1 || column > MaxColumns)
            refuse(QStringLiteral("列宽无效：%1").arg(points));
        m_sheet->columnWidths.insert(column, points);
    }
    void SetRowHidden(int row, bool hidden) override {
        openBook(m_sheet);
        m_sheet->hiddenRows.insert(row, hidden);
    }
    void SetColumnHidden(int column, bool hidden) override {
        openBook(m_sheet);
        m_sheet->hiddenColumns.insert(column, hidden);
    }
    void DeleteShapes() override {
        openBook(m_sheet);
        m_sheet->pictures.clear();
    }

    SheetPageSetup PageSetup() const override {
        openBook(m_sheet);
        return m_sheet->pageSetup;
    }
    void SetPageSetup(const SheetPageSetup& setup) override {
        openBook(m_sheet);
        const int paper = m_sheet->pageSetup.paperSize;
        m_sheet->pageSetup = setup;
        // A paper size of 0 keeps the current paper; every other field is taken from setup.
        if (setup.paperSize == 0)
            m_sheet->pageSetup.paperSize = paper;
    }
    QString PrintArea() const override {
        openBook(m_sheet);
        return m_sheet->printArea;
    }
    void SetPrintArea(const QString& address) override {
        openBook(m_sheet);
        if (address.isEmpty()) {
            m_sheet->printArea.clear();
            return;
        }
        const auto block = ParseA1(address);
        if (!block)
            refuse(QStringLiteral("不是单元格地址：%1").arg(address));
        // The parsed block is stored in absolute form, not the text as given.
        m_sheet->printArea = AbsoluteAddress(*block);
    }
    int PagesCount() const override {
        openBook(m_sheet);
        refuse(CannotLayOutText());
    }

    std::vector<SheetPicturePtr> Pictures() const override {
        openBook(m_sheet);
        std::vector<SheetPicturePtr> out;
        for (const auto& p : m_sheet->pictures)
            out.push_back(std::make_shared<MemoryPicture>(m_sheet, p));
        return out;
    }
    SheetPicturePtr AddPicture(const QString& file, int row, int column, double width, double height) override {
        openBook(m_sheet);
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            refuse(QStringLiteral("无法读取图片：%1").arg(file));
        auto p = std::make_shared<PictureNode>();
        p->data = f.readAll();
        // The bytes are kept only if Qt can decode them as an image.
        if (QImage::fromData(p->data).isNull())
            refuse(QStringLiteral("不是图片：%1").arg(file));
        p->row = row;
        p->column = column;
        p->width = width;
        p->height = height;
        m_sheet->pictures.push_back(p);
        return std::make_shared<MemoryPicture>(m_sheet, p);
    }

    // Lets the functions below reach the node behind a Worksheet they have downcast.
    const std::shared_ptr<SheetNode>& node() const { return m_sheet; }

private:
    std::shared_ptr<SheetNode> m_sheet;
};

WorksheetPtr makeSheet(const std::shared_ptr<SheetNode>& node) { return std::make_shared<MemoryWorksheet>(node); }

class MemoryWorkbook final : public Workbook {
public:
    explicit MemoryWorkbook(std::shared_ptr<BookNode> book) : m_book(std::move(book)) {}

    QString Name() const override { return live().name; }
    QString Path() const override { return live().path; }
    QString Caption() const override { return live().caption.isEmpty() ? live().name : live().caption; }
    void SetCaption(const QString& caption) override {
        live();
        m_book->caption = caption;
    }

    std::vector<WorksheetPtr> Worksheets() const override {
        std::vector<WorksheetPtr> sheets;
        for (const auto& s : live().sheets)
            sheets.push_back(makeSheet(s));
        return sheets;
    }
    WorksheetPtr Worksheets(int index) const override {
        const auto& sheets = live().sheets;
        if (index < 1 || index > int(sheets.size()))
            refuse(QStringLiteral("没有第%1个工作表").arg(index));
        return makeSheet(sheets[size_t(index - 1)]);
    }
    WorksheetPtr Worksheets(const QString& name) const override {
        for (const auto& s : live().sheets)
            if (s->name == name)
                return makeSheet(s);
        refuse(QStringLiteral("没有名为“%1”的工作表").arg(name));
    }
    WorksheetPtr ActiveSheet() const override {
        const auto active = live().activeSheet.lock();
        // Falls back on the first sheet when no sheet is active; books made here and by
        // ReadBookFile have at least one sheet.
        return makeSheet(active ? active : m_book->sheets.front());
    }

    void SaveAs(const QString& path) override {
        live();
        const QString file = CleanFilePath(path);
        // The file is written before the name changes, so a failed save keeps the old name and
        // path.
        WriteBookFile(*m_book, file);
        NameAfterFile(*m_book, file);
    }
    void Close() override {
        live();
        m_book->closed = true;
        // The closed book leaves the office's list, and every handle on it refuses from then on.
        if (const auto state = m_book->office.lock())
            std::erase(state->books, m_book);
    }
    void ExportPdf(const QString&) override {
        live();
        refuse(CannotLayOutText());
    }

private:
    const BookNode& live() const {
        if (m_book->closed)
            refuse(QStringLiteral("工作簿已关闭"));
        return *m_book;
    }

    std::shared_ptr<BookNode> m_book;
};

WorkbookPtr makeBook(const std::shared_ptr<BookNode>& node) { return std::make_shared<MemoryWorkbook>(node); }

WorkbookPtr MemoryWorksheet::Parent() const { return makeBook(openBook(m_sheet)); }

class MemoryExcelApp final : public ExcelApp {
public:
    explicit MemoryExcelApp(std::shared_ptr<OfficeState> state) : m_state(std::move(state)) {}

    bool Visible() const override { return live()->excelVisible; }
    void SetVisible(bool visible) override { live()->excelVisible = visible; }

    std::vector<WorkbookPtr> Workbooks() const override {
        std::vector<WorkbookPtr> books;
        for (const auto& b : live()->books)
            books.push_back(makeBook(b));
        return books;
    }
    WorkbookPtr OpenWorkbook(const QString& path) override {
        const QString file = CleanFilePath(path);
        for (const auto& b : live()->books)
            if (!b->path.isEmpty() && b->path + u'/' + b->name == file) {
                live()->activeBook = b;
                return makeBook(b);
            }
        return OpenWorkbookReadOnly(file);
    }
    WorkbookPtr OpenWorkbookReadOnly(const QString& path) override {
        const QString file = CleanFilePath(path);
        auto book = ReadBookFile(file);
        NameAfterFile(*book, file);
        return adopt(book);
    }
    WorkbookPtr AddWorkbook() override {
        auto book = std::make_shared<BookNode>();
        // The counter lives in the shared office state, so each new book's number is one higher
        // than the last one handed out.
        book->name = live()->nextUntitledName();
        auto sheet = std::make_shared<SheetNode>();
        sheet->book = book;
        sheet->name = QStringLiteral("Sheet1");
        book->sheets.push_back(sheet);
        book->activeSheet = sheet;
        return adopt(book);
    }
    WorkbookPtr OpenDocumentTables(const WordDocument& source) override {
        const std::shared_ptr<DocNode> doc = DocNodeOf(source);
        // The document must be a node of this same office and still open.
        if (!doc || doc->office.lock() != m_state)
            refuse(QStringLiteral("文档不属于这个办公程序"));
        if (doc->closed)
            refuse(QStringLiteral("文档已关闭"));
        auto book = std::make_shared<BookNode>();
        book->name = live()->nextUntitledName();
        // The book holding the tables is hidden, but it is still listed and becomes the active
        // book.
        book->hidden = true;
        auto sheet = std::make_shared<SheetNode>();
        sheet->book = book;
        sheet->name = QStringLiteral("Sheet1");
        book->sheets.push_back(sheet);
        book->activeSheet = sheet;
        // The tables one below the other, one empty row between them, as pasted.
        int top = 1;
        for (const auto& table : doc->tables) {
            PasteWordTable(*table, *sheet, top);
            // Tables of 3 and 2 rows land at rows 1–3 and 5–6.
            top += table->rows + 1;
        }
        return adopt(book);
    }
    WorkbookPtr ActiveWorkbook() const override {
        auto active = live()->activeBook.lock();
        // When the active book is closed or gone, the newest listed book takes its place; with no
        // books the result is null.
        if (!active || active->closed)
            active = live()->books.empty() ? nullptr : live()->books.back();
        return active ? makeBook(active) : nullptr;
    }
    RangePtr Selection() const override {
        const WorkbookPtr book = ActiveWorkbook();
        if (!book)
            return nullptr;
        // ActiveSheet returns a handle from makeSheet, which only makes MemoryWorksheet, so the
        // static cast holds.
        const auto sheet = std::static_pointer_cast<MemoryWorksheet>(book->ActiveSheet());
        return std::make_shared<MemoryRange>(sheet->node(), sheet->node()->selection);
    }

    bool ScreenUpdating() const override { return live()->screenUpdating; }
    void SetScreenUpdating(bool on) override { live()->screenUpdating = on; }

private:
    const std::shared_ptr<OfficeState>& live() const {
        if (m_state->ended)
            refuse(QStringLiteral("办公程序已关闭"));
        return m_state;
    }
    WorkbookPtr adopt(const std::shared_ptr<BookNode>& book) {
        // Each adopted book becomes the newest in the list and the active one.
        book->office = m_state;
        live()->books.push_back(book);
        live()->activeBook = book;
        return makeBook(book);
    }

    std::shared_ptr<OfficeState> m_state;
};

} // namespace

// Merges do not overlap, so the first block found is the only one.
const CellBlock* SheetNode::mergeAt(int row, int column) const {
    for (const CellBlock& b : merges)
        if (row >= b.row && row <= b.lastRow() && column >= b.column && column <= b.lastColumn())
            return &b;
    return nullptr;
}

void PasteWordTable(const TableNode& table, SheetNode& sheet, int top) {
    for (int r = 1; r <= table.rows; ++r)
        for (int c = 1; c <= table.columns; ++c) {
            const WordGridCell& cell = table.at(r, c);
            // Positions covered by a merged cell are skipped, so only the owner writes text and
            // records the merge.
            if (cell.ownerRow != 0)
                continue;
            const int row = top + r - 1;
            const CellBlock block{row, c, cell.rowSpan, cell.columnSpan};
            const QString text = table.cells[size_t((r - 1) * table.columns + c - 1)];
            // Texts go in as strings without NormalizeCellValue, so a pasted "12" stays text, and
            // an empty text leaves no cell.
            sheet.setValue(row, c, text);
            // A pasted merged cell carries its background in every cell it covers.
            if (cell.look.shading != WordAutomaticColor)
                for (int rr = block.row; rr <= block.lastRow(); ++rr)
                    for (int cc = block.column; cc <= block.lastColumn(); ++cc)
                        sheet.fills.insert(SheetNode::key(rr, cc), cell.look.shading & 0xFFFFFF);
            if (cell.rowSpan > 1 || cell.columnSpan > 1)
                sheet.merges.push_back(block);
        }
}

void AddListObject(const Worksheet& sheet, const QString& address) {
    // Only a MemoryWorksheet can take list objects; any other sheet, or an address that does not
    // parse, throws.
    const auto* memorySheet = dynamic_cast<const MemoryWorksheet*>(&sheet);
    const auto block = ParseA1(address);
    if (!memorySheet || !block)
        refuse(QStringLiteral("不能在这里添加列表：%1").arg(address));
    memorySheet->node()->lists.push_back(*block);
}

void MixCellFonts(const Worksheet& sheet, int row, int column) {
    const auto* memorySheet = dynamic_cast<const MemoryWorksheet*>(&sheet);
    if (!memorySheet)
        refuse(QStringLiteral("不能在这里混合字体"));
    // An empty font name and size 0 mark the cell's font as mixed. operator[] makes the entry with
    // defaults first if there was none.
    CellFormatNode& f = memorySheet->node()->formats[SheetNode::key(row, column)];
    f.fontName.clear();
    f.fontSize = 0;
}

// Strings stay strings, even when they look like numbers, and an empty one becomes empty. Other
// values that convert to double become doubles (a bool true becomes 1.0), except byte arrays.
// Everything else becomes its text.
QVariant NormalizeCellValue(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return QVariant();
    if (value.typeId() == QMetaType::QString)
        return value.toString().isEmpty() ? QVariant() : value;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (ok && value.typeId() != QMetaType::QByteArray)
        return number;
    return value.toString();
}

ExcelAppPtr MakeExcelApp(const std::shared_ptr<OfficeState>& state) { return std::make_shared<MemoryExcelApp>(state); }

} // namespace qv::office::memory
