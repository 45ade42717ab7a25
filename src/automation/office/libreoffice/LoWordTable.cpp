/*
 * Presents a Writer text table as a WordTable. It turns Word's 1-based row and column numbers into
 * Writer cell names and Word's codes for colour, alignment and size into Writer properties, and
 * back. LoTable reaches cells either by grid position after checking the table's counts, or by
 * Writer cell name. RangeCells reads every uncovered cell, with a cache of separators and heights
 * per row, and WriteCell writes back the same fields. Selection methods drive the current
 * controller, and CopyToScratchDocument moves the whole table into a new Writer document through
 * the office's transfer object. The free functions convert cell names and classify the view's
 * selection for the other Writer helpers.
 */
#include "automation/office/libreoffice/LoWordTable.h"

#include "automation/office/libreoffice/LoWordProcessor.h"

#include <com/sun/star/beans/PropertyState.hpp>
#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/beans/XPropertyState.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/datatransfer/XTransferableSupplier.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/style/ParagraphAdjust.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <com/sun/star/text/TableColumnSeparator.hpp>
#include <com/sun/star/text/VertOrientation.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextTableCursor.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>
#include <com/sun/star/text/XTextViewCursorSupplier.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include <QHash>
#include <QStringList>
#include <algorithm>

namespace qv::office::lo {

namespace {

using rtl::OUString;
using Model = Reference<css::frame::XModel>;
using Props = Reference<css::beans::XPropertySet>;
using Table = Reference<css::text::XTextTable>;

// Writer lengths are hundredths of a millimetre, 2540 to the inch, against 72 points to the inch:
// 1000 gives about 28.35 points, and toHmm(12) rounds 423.33 to 423.
double toPoints(double hmm) { return hmm * 72.0 / 2540.0; }
sal_Int32 toHmm(double points) { return sal_Int32(points * 2540.0 / 72.0 + 0.5); }

// Writer's 0xRRGGBB and Word's colours (red in the low byte); -1 is Writer's automatic.
int fromWriterColor(sal_Int32 color) {
    if (color < 0)
        return WordAutomaticColor;
    // Swaps the low and high bytes and keeps the middle one: Writer's 0xFF0000 becomes 0x0000FF,
    // and 0x00FF00 stays as it is.
    return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}
sal_Int32 toWriterColor(int color) {
    // Any negative value becomes Writer's -1; the same byte swap as above is its own inverse.
    if (color < 0)
        return -1;
    return sal_Int32(((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF));
}

int paragraphCode(sal_Int16 adjust, sal_Int16 lastLine) {
    switch (adjust) {
    case sal_Int16(css::style::ParagraphAdjust_RIGHT): return 2;
    case sal_Int16(css::style::ParagraphAdjust_CENTER): return 1;
    case sal_Int16(css::style::ParagraphAdjust_BLOCK):
        return lastLine == sal_Int16(css::style::ParagraphAdjust_BLOCK) ? 4 : 3;
    case sal_Int16(css::style::ParagraphAdjust_STRETCH): return 4;
    default: return 0;
    }
}

// The inverse of WriteCell's mapping: top, and any orientation not listed, read as 0.
int verticalCode(sal_Int16 orient) {
    switch (orient) {
    case css::text::VertOrientation::CENTER: return 1;
    case css::text::VertOrientation::BOTTOM: return 3;
    default: return 0;
    }
}

// Writer's text gives paragraphs separated by LF; Word's end in CR.
QString wordParagraphs(QString text) {
    // CR LF pairs are folded first, so each gives one CR rather than two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(u'\n', u'\r');
    return text;
}

Reference<css::view::XSelectionSupplier> selectionOf(const Model& model) {
    return Reference<css::view::XSelectionSupplier>(model->getCurrentController(), UNO_QUERY_THROW);
}

// The row sizes and column separators of one row, read once for all its cells.
struct RowLook {
    css::uno::Sequence<css::text::TableColumnSeparator> separators;
    // Stays WordUndefined for a row whose height is automatic.
    double height = WordUndefined;
};

class LoTable final : public WordTable {
public:
    LoTable(std::shared_ptr<Session> session, Model model, Table table)
        : m_session(std::move(session)), m_model(std::move(model)), m_table(std::move(table)) {}

    int RowsCount() const override {
        CheckOpen(m_model);
        return Uno([&] { return int(m_table->getRows()->getCount()); });
    }
    int ColumnsCount() const override {
        CheckOpen(m_model);
        return Uno([&] { return int(m_table->getColumns()->getCount()); });
    }
    QString CellText(int row, int column) const override {
        // Goes by grid position, so gridCell checks the row and the column against the live counts
        // first.
        return Uno([&] { return toQ(gridCell(row, column)->getString()); });
    }
    void SetCellText(int row, int column, const QString& text) override {
        Uno([&] { gridCell(row, column)->setString(toOU(text)); });
    }

    std::vector<WordCell> RangeCells() const override {
        CheckOpen(m_model);
        return Uno([&] {
            // The relative sum is the scale of the column separators; the width is the table's
            // width in hundredths of a millimetre.
            const Props table(m_table, UNO_QUERY_THROW);
            sal_Int16 relativeSum = 0;
            sal_Int32 tableWidth = 0;
            table->getPropertyValue(OUString("TableColumnRelativeSum")) >>= relativeSum;
            table->getPropertyValue(OUString("Width")) >>= tableWidth;
            const auto rows = m_table->getRows();
            QHash<int, RowLook> rowLooks;
            std::vector<WordCell> out;
            for (const OUString& name : m_table->getCellNames()) {
                int row = 0, column = 0;
                if (!ParseWriterCellName(toQ(name), row, column))
                    continue;
                const Reference<css::table::XCell> cell = m_table->getCellByName(name);
                const Props props(cell, UNO_QUERY_THROW);
                sal_Int32 span = 1;
                props->getPropertyValue(OUString("RowSpan")) >>= span;
                if (span < 1)
                    continue; // covered by a cell merged from above
                // Each row's separators and height are read once and reused for all of its cells.
                if (!rowLooks.contains(row))
                    rowLooks.insert(row, readRow(Props(rows->getByIndex(row - 1), UNO_QUERY_THROW)));
                const RowLook& look = rowLooks[row];
                WordCell out1 = readCell(cell);
                out1.row = row;
                out1.column = column;
                const auto& seps = look.separators;
                // A cell's width is the gap between the separators on its left and on its right,
                // with 0 and the relative sum as the outer edges. Relative sum 10000, width 17000
                // and one separator at 5000 give column 1 the span 0 to 5000, half of 17000, about
                // 240.9 points; column 2 spans 5000 to 10000 and gets the same.
                const double left = column == 1 || column - 2 >= seps.getLength() ? 0 : seps[column - 2].Position;
                const double right = column - 1 < seps.getLength() ? seps[column - 1].Position : relativeSum;
                // With no relative sum the width cannot be scaled and is reported as
                // WordUndefined.
                out1.width = relativeSum > 0 ? toPoints((right - left) / relativeSum * tableWidth) : WordUndefined;
                out1.height = look.height;
                // Covered cells are left out, so the list can hold fewer cells than rows times
                // columns.
                out.push_back(out1);
            }
            return out;
        });
    }

    void WriteCell(const WordCell& cell) override {
        Uno([&] {
            const Reference<css::table::XCell> target = namedCell(cell.row, cell.column);
            const Reference<css::text::XText> text(target, UNO_QUERY_THROW);
            text->setString(toOU(cell.text));
            writeShading(Props(target, UNO_QUERY_THROW), cell.shading);
            // Vertical codes 1 and 3 map to centre and bottom, and any other value to top.
            sal_Int16 orient = css::text::VertOrientation::TOP;
            if (cell.verticalAlignment == 1)
                orient = css::text::VertOrientation::CENTER;
            else if (cell.verticalAlignment == 3)
                orient = css::text::VertOrientation::BOTTOM;
            Props(target, UNO_QUERY_THROW)->setPropertyValue(OUString("VertOrient"), css::uno::Any(orient));
            // Character and paragraph settings go on a cursor over the whole cell text, so they
            // reach every paragraph in the cell.
            const Reference<css::text::XTextCursor> all = text->createTextCursor();
            all->gotoStart(false);
            all->gotoEnd(true);
            const Props chars(all, UNO_QUERY_THROW);
            // An empty name or a size of 0 or less leaves the current value, while the colour and
            // the alignment are always written.
            if (!cell.fontName.isEmpty())
                chars->setPropertyValue(OUString("CharFontName"), css::uno::Any(toOU(cell.fontName)));
            if (!cell.fontNameFarEast.isEmpty())
                chars->setPropertyValue(OUString("CharFontNameAsian"), css::uno::Any(toOU(cell.fontNameFarEast)));
            // Both the Western and the Asian heights are set, so mixed-script text gets one size.
            if (cell.fontSize > 0)
                for (const char* p : {"CharHeight", "CharHeightAsian"})
                    chars->setPropertyValue(OUString::createFromAscii(p), css::uno::Any(float(cell.fontSize)));
            chars->setPropertyValue(OUString("CharColor"), css::uno::Any(toWriterColor(cell.fontColor)));
            // Indexed by the paragraph code: 3 and 4 both justify, and only 4 also justifies the
            // last line, mirroring paragraphCode.
            static constexpr css::style::ParagraphAdjust adjusts[] = {
                css::style::ParagraphAdjust_LEFT, css::style::ParagraphAdjust_CENTER,
                css::style::ParagraphAdjust_RIGHT, css::style::ParagraphAdjust_BLOCK,
                css::style::ParagraphAdjust_BLOCK};
            // Codes outside 0 to 4 are clamped, so 7 is written as 4 and -1 as 0.
            const int p = std::clamp(cell.paragraphAlignment, 0, 4);
            chars->setPropertyValue(OUString("ParaAdjust"), css::uno::Any(sal_Int16(adjusts[p])));
            chars->setPropertyValue(OUString("ParaLastLineAdjust"),
                                    css::uno::Any(sal_Int16(p == 4 ? css::style::ParagraphAdjust_BLOCK
                                                                  : css::style::ParagraphAdjust_LEFT)));
        });
    }

    void SetCellShading(int row, int column, int color) override {
        Uno([&] { writeShading(Props(namedCell(row, column), UNO_QUERY_THROW), color); });
    }

    void SetRowHeight(int row, double points) override {
        CheckOpen(m_model);
        Uno([&] {
            const auto rows = m_table->getRows();
            // Rows count from 1; !(points > 0) also refuses NaN as well as zero and negatives.
            if (row < 1 || row > rows->getCount() || !(points > 0))
                throw OfficeError(QStringLiteral("行高无效：%1").arg(points));
            const Props props(rows->getByIndex(row - 1), UNO_QUERY_THROW);
            // WordUndefined or more switches the row to automatic height and leaves its stored
            // Height as it was.
            const bool automatic = points >= WordUndefined;
            props->setPropertyValue(OUString("IsAutoHeight"), css::uno::Any(automatic));
            if (!automatic)
                props->setPropertyValue(OUString("Height"), css::uno::Any(toHmm(points)));
        });
    }

    void Merge(int row1, int column1, int row2, int column2) override {
        CheckOpen(m_model);
        Uno([&] {
            // A cursor from the first corner is extended to the second and the range merged; a
            // missing cell, a failed move and a refused merge all throw the same OfficeError.
            const auto cursor = m_table->createCursorByCellName(toOU(WriterCellName(row1, column1)));
            if (!cursor.is() || !cursor->gotoCellByName(toOU(WriterCellName(row2, column2)), true) ||
                !cursor->mergeRange())
                throw OfficeError(QStringLiteral("单元格不能合并"));
        });
    }

    void ClearBorders() override {
        eachCell([](const Props& cell) {
            // A default-constructed BorderLine2 has zero width, and it is written to each of the
            // four sides.
            const css::table::BorderLine2 none;
            for (const char* side : {"LeftBorder", "RightBorder", "TopBorder", "BottomBorder"})
                cell->setPropertyValue(OUString::createFromAscii(side), css::uno::Any(none));
        });
    }
    void ResetShading() override {
        eachCell([](const Props& cell) { writeShading(cell, WordAutomaticColor); });
    }

    void Select() override {
        CheckOpen(m_model);
        Uno([&] {
            const auto names = m_table->getCellNames();
            // An empty cell list throws; otherwise the first and last names listed are taken as
            // the corners of the selection.
            if (names.getLength() == 0)
                throw OfficeError(QStringLiteral("表格没有单元格"));
            selectCells(names[0], names[names.getLength() - 1]);
        });
    }
    void SelectCells(int row1, int column1, int row2, int column2) override {
        CheckOpen(m_model);
        Uno([&] { selectCells(toOU(WriterCellName(row1, column1)), toOU(WriterCellName(row2, column2))); });
    }
    void SelectCellText(int row, int column) override {
        CheckOpen(m_model);
        Uno([&] {
            const Reference<css::text::XText> text(namedCell(row, column), UNO_QUERY_THROW);
            const Reference<css::text::XTextCursor> cursor = text->createTextCursor();
            cursor->gotoStart(false);
            cursor->gotoEnd(true);
            selectionOf(m_model)->select(css::uno::Any(cursor));
        });
    }

    WordDocumentPtr CopyToScratchDocument() const override {
        CheckOpen(m_model);
        // Selecting and copying need a live view: controllers locked while screen updating
        // is off are let go for the copy and locked again afterwards.
        int locks = 0;
        Uno([&] {
            // Counts how many locks are released, so that exactly that many are put back.
            for (; m_model->hasControllersLocked(); ++locks)
                m_model->unlockControllers();
        });
        // Relock restores the locks on every exit from here on, exceptions included; errors while
        // relocking are swallowed because a destructor must not throw.
        struct Relock {
            const Model& model;
            int& locks;
            ~Relock() {
                try {
                    for (; locks > 0; --locks)
                        model->lockControllers();
                } catch (const css::uno::Exception&) {
                }
            }
        } relock{m_model, locks};
        // The table goes through the office's own transfer object, never the clipboard;
        // the user's selection comes back afterwards.
        const Reference<css::datatransfer::XTransferable> copy = Uno([&] {
            const auto selection = selectionOf(m_model);
            const css::uno::Any saved = selection->getSelection();
            const auto names = m_table->getCellNames();
            // As in Select, the first and last names listed are the corners of the copied block.
            selectCells(names[0], names[names.getLength() - 1]);
            const auto transferable =
                Reference<css::datatransfer::XTransferableSupplier>(m_model->getCurrentController(), UNO_QUERY_THROW)
                    ->getTransferable();
            try {
                selection->select(saved);
            } catch (const css::uno::Exception&) {
                // A selection that cannot be made again: the table stays selected.
            }
            return transferable;
        });
        // A new empty Writer document loaded with false for the visibility argument, and handed to
        // MarkScratch before anything goes into it.
        const Model scratch = LoadDocument(*m_session, OUString("private:factory/swriter"), false, TextService);
        MarkScratch(*m_session, scratch);
        try {
            Uno([&] {
                Reference<css::datatransfer::XTransferableSupplier>(scratch->getCurrentController(), UNO_QUERY_THROW)
                    ->insertTransferable(copy);
                // A scratch document that gained no table counts as a failed copy.
                if (Reference<css::text::XTextTablesSupplier>(scratch, UNO_QUERY_THROW)->getTextTables()->getElementNames()
                        .getLength() == 0)
                    throw OfficeError(QStringLiteral("表格没有复制到临时文档中"));
            });
        } catch (...) {
            // Any failure, the check above included, closes the scratch document before
            // rethrowing, so none is left open.
            CloseDocument(scratch);
            throw;
        }
        return MakeWordDocument(m_session, scratch);
    }

private:
    Reference<css::text::XText> gridCell(int row, int column) const {
        CheckOpen(m_model);
        // Bounds are 1-based and checked against the live counts; getCellByPosition then takes the
        // column first and 0-based indexes.
        if (row < 1 || column < 1 || row > RowsCount() || column > ColumnsCount())
            throw OfficeError(QStringLiteral("表格中没有第%1行第%2列的单元格").arg(row).arg(column));
        Reference<css::table::XCellRange> cells(m_table, UNO_QUERY_THROW);
        return Reference<css::text::XText>(cells->getCellByPosition(column - 1, row - 1), UNO_QUERY_THROW);
    }
    Reference<css::table::XCell> namedCell(int row, int column) const {
        CheckOpen(m_model);
        const QString name = WriterCellName(row, column);
        // A name with no cell behind it gives a null reference, turned into an OfficeError here.
        const Reference<css::table::XCell> cell = m_table->getCellByName(toOU(name));
        if (!cell.is())
            throw OfficeError(QStringLiteral("表格中没有第%1行第%2个单元格").arg(row).arg(column));
        return cell;
    }
    // Visits every cell that getCellNames lists, all inside a single Uno call.
    template <class F> void eachCell(F apply) {
        CheckOpen(m_model);
        Uno([&] {
            for (const OUString& name : m_table->getCellNames())
                apply(Props(m_table->getCellByName(name), UNO_QUERY_THROW));
        });
    }
    void selectCells(const OUString& first, const OUString& last) const {
        // The cursor starts at first and extends to last; a bad name at either end throws an error
        // that names last.
        const auto cursor = m_table->createCursorByCellName(first);
        if (!cursor.is() || !cursor->gotoCellByName(last, true))
            throw OfficeError(QStringLiteral("表格中没有单元格%1").arg(toQ(last)));
        selectionOf(m_model)->select(css::uno::Any(cursor));
    }

    static void writeShading(const Props& cell, int color) {
        cell->setPropertyValue(OUString("BackColor"), css::uno::Any(toWriterColor(color)));
        // A negative colour also makes the background transparent, so ResetShading's automatic
        // colour shows whatever is behind the cell.
        cell->setPropertyValue(OUString("BackTransparent"), css::uno::Any(color < 0));
    }

    static RowLook readRow(const Props& row) {
        RowLook look;
        row->getPropertyValue(OUString("TableColumnSeparators")) >>= look.separators;
        bool automatic = true;
        sal_Int32 height = 0;
        row->getPropertyValue(OUString("IsAutoHeight")) >>= automatic;
        row->getPropertyValue(OUString("Height")) >>= height;
        // Height is in hundredths of a millimetre and is turned into points only when the row's
        // height is fixed.
        look.height = automatic ? WordUndefined : toPoints(height);
        return look;
    }

    static WordCell readCell(const Reference<css::table::XCell>& cell) {
        WordCell out;
        const Props props(cell, UNO_QUERY_THROW);
        // These defaults stand when a property cannot be extracted: no colour, transparent
        // background, orientation 0.
        sal_Int32 back = -1;
        bool transparent = true;
        sal_Int16 orient = 0;
        props->getPropertyValue(OUString("BackColor")) >>= back;
        props->getPropertyValue(OUString("BackTransparent")) >>= transparent;
        props->getPropertyValue(OUString("VertOrient")) >>= orient;
        out.shading = transparent ? WordAutomaticColor : fromWriterColor(back);
        out.verticalAlignment = verticalCode(orient);
        const Reference<css::text::XText> text(cell, UNO_QUERY_THROW);
        out.text = wordParagraphs(toQ(text->getString()));
        // Font names the text's characters do not share answer "", as Word's do.
        const Reference<css::text::XTextCursor> all = text->createTextCursor();
        all->gotoStart(false);
        all->gotoEnd(true);
        const OUString fontNames[] = {OUString("CharFontName"), OUString("CharFontNameAsian")};
        const auto states = Reference<css::beans::XPropertyState>(all, UNO_QUERY_THROW)
                                ->getPropertyStates(css::uno::Sequence<OUString>(fontNames, 2));
        // Colour, sizes and alignment come from the first character and its paragraph only, unlike
        // the font names, which are judged over the whole text.
        const Reference<css::text::XTextCursor> first = text->createTextCursor();
        first->gotoStart(false);
        const OUString names[] = {OUString("CharColor"),       OUString("CharFontName"),
                                  OUString("CharFontNameAsian"), OUString("CharHeight"),
                                  OUString("CharHeightAsian"),   OUString("ParaAdjust"),
                                  OUString("ParaLastLineAdjust")};
        // The seven values arrive in the order of names, which the extractions below rely on.
        const auto values = Reference<css::beans::XMultiPropertySet>(first, UNO_QUERY_THROW)
                                ->getPropertyValues(css::uno::Sequence<OUString>(names, 7));
        sal_Int32 color = -1;
        OUString western, asian;
        float height = 0, heightAsian = 0;
        sal_Int16 adjust = 0, lastLine = 0;
        values[0] >>= color;
        values[1] >>= western;
        values[2] >>= asian;
        values[3] >>= height;
        values[4] >>= heightAsian;
        values[5] >>= adjust;
        values[6] >>= lastLine;
        out.fontColor = fromWriterColor(color);
        out.fontName = states[0] == css::beans::PropertyState_AMBIGUOUS_VALUE ? QString() : toQ(western);
        out.fontNameFarEast = states[1] == css::beans::PropertyState_AMBIGUOUS_VALUE ? QString() : toQ(asian);
        // Text containing Asian characters takes the Asian height, any other text the Western one.
        out.fontSize = HasAsianText(out.text) ? heightAsian : height;
        out.paragraphAlignment = paragraphCode(adjust, lastLine);
        return out;
    }

    std::shared_ptr<Session> m_session;
    Model m_model;
    Table m_table;
};

// Writer column letters: A to Z are 0 to 25 and a to z are 26 to 51, 52 letters per place; any
// other character ends the letter part.
int letterValue(QChar ch) {
    if (ch >= u'A' && ch <= u'Z')
        return ch.unicode() - u'A';
    if (ch >= u'a' && ch <= u'z')
        return ch.unicode() - u'a' + 26;
    return -1;
}

} // namespace

// Bijective base 52: column 1 is A, 26 is Z, 27 is a, 52 is z, 53 is AA and 54 is AB; the row
// follows in decimal, so row 3, column 54 gives "AB3".
QString WriterCellName(int row, int column) {
    QString letters;
    int n = column - 1;
    while (true) {
        const int digit = n % 52;
        letters.prepend(QChar(digit < 26 ? u'A' + digit : u'a' + digit - 26));
        n -= digit;
        if (n == 0)
            break;
        n = n / 52 - 1;
    }
    return letters + QString::number(row);
}

// The inverse of WriterCellName: for "AB3", A gives 1, then B gives 1*52+1+1 = 54, and "3" is the
// row. row and column are written only on success.
bool ParseWriterCellName(const QString& name, int& row, int& column) {
    qsizetype i = 0;
    qint64 n = 0;
    for (; i < name.size() && letterValue(name[i]) >= 0; ++i) {
        n = n * 52 + letterValue(name[i]) + 1;
        // Values above 1 << 20 are refused as soon as they appear, so n cannot overflow on a long
        // run of letters.
        if (n > 1 << 20)
            return false;
    }
    bool ok = false;
    // At least one letter is required, and the rest must be a whole number of 1 or more; "3", "A0"
    // and "A3x" fail.
    const int r = i > 0 ? name.mid(i).toInt(&ok) : 0;
    if (!ok || r < 1)
        return false;
    row = r;
    column = int(n);
    return true;
}

WordTablePtr MakeWordTable(const std::shared_ptr<Session>& session, const Model& model, const Table& table) {
    return std::make_shared<LoTable>(session, model, table);
}

// The view cursor's TextTable property holds the table the cursor stands in; outside a table, and
// without a controller, the result is a null reference.
Table TextSelectionTable(const Model& model) {
    return Uno([&]() -> Table {
        const auto controller = model->getCurrentController();
        if (!controller.is())
            return {};
        const Props cursor(
            Reference<css::text::XTextViewCursorSupplier>(controller, UNO_QUERY_THROW)->getViewCursor(),
            UNO_QUERY_THROW);
        Table table;
        cursor->getPropertyValue(OUString("TextTable")) >>= table;
        return table;
    });
}

int TextSelectionType(const Model& model) {
    return Uno([&] {
        // No controller counts as an insertion point.
        if (!model->getCurrentController().is())
            return wd::SelectionIP;
        Reference<css::uno::XInterface> selected;
        selectionOf(model)->getSelection() >>= selected;
        const Reference<css::text::XTextTableCursor> cells(selected, UNO_QUERY);
        if (!cells.is()) {
            const Reference<css::container::XIndexAccess> ranges(selected, UNO_QUERY);
            if (ranges.is() && ranges->getCount() > 0) {
                const Reference<css::text::XTextRange> first(ranges->getByIndex(0), UNO_QUERY);
                // A text selection is Normal only when its first range holds text; an empty
                // selection is an insertion point.
                if (first.is() && !first->getString().isEmpty())
                    return wd::SelectionNormal;
            }
            return wd::SelectionIP;
        }
        const Table table = TextSelectionTable(model);
        // A single-cell name has no colon, so both corners are the same cell.
        const QStringList corners = toQ(cells->getRangeName()).split(u':');
        int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
        // An unknown table or corners that do not parse still answer Normal.
        if (!table.is() || !ParseWriterCellName(corners.first(), r1, c1) ||
            !ParseWriterCellName(corners.last(), r2, c2))
            return wd::SelectionNormal;
        const int top = std::min(r1, r2), bottom = std::max(r1, r2);
        const int left = std::min(c1, c2), right = std::max(c1, c2);
        // The widest of the selected rows decides whether every column is in.
        int widest = 0;
        // Only rows inside the selection count: selecting A1:B1 when row 1 has cells A and B gives
        // widest 2, and the selection is a row.
        for (const OUString& name : table->getCellNames()) {
            int row = 0, column = 0;
            if (ParseWriterCellName(toQ(name), row, column) && row >= top && row <= bottom)
                widest = std::max(widest, column);
        }
        // A rectangle covering the whole table answers Row, because this test comes before the
        // column test.
        if (left == 1 && right >= widest)
            return wd::SelectionRow;
        // Column when the selection runs from the first row to the last: A1:A3 in a three-row,
        // two-column table fails the row test and answers Column.
        if (top == 1 && bottom >= table->getRows()->getCount())
            return wd::SelectionColumn;
        return wd::SelectionNormal;
    });
}

} // namespace qv::office::lo
