/*
 * Implements the spreadsheet automation objects on Calc: LoExcelApp lists and opens Calc documents
 * and gives LoWorkbook objects. Each workbook gives LoWorksheet objects, and each worksheet gives
 * LoRange objects. Every object keeps the shared Session and the document model, and calls
 * CheckOpen on the model before it touches the document. Indexes and cell coordinates are 1-based
 * on the interface and are turned into Calc's 0-based positions at the UNO calls. makeSheet and
 * makeBook are declared ahead, so ranges and sheets can return their parents before those classes
 * are defined.
 */
#include "automation/office/libreoffice/LoSpreadsheet.h"

#include "automation/office/CellAddress.h"
#include "automation/office/libreoffice/LoCellCharacters.h"
#include "automation/office/libreoffice/LoPrinting.h"
#include "automation/office/libreoffice/LoSheetCells.h"
#include "automation/office/libreoffice/LoSheetPictures.h"
#include "automation/office/libreoffice/LoWordProcessor.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XTitle.hpp>
#include <com/sun/star/sheet/FormulaResult.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/util/XModifiable.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include <algorithm>
#include <utility>

namespace qv::office::lo {

namespace {

using rtl::OUString;
using Model = Reference<css::frame::XModel>;
using Sheet = Reference<css::sheet::XSpreadsheet>;

constexpr const char* SpreadsheetService = "com.sun.star.sheet.SpreadsheetDocument";

// Pairs a file extension with the Calc filter name that StoreDocument is given for SaveAs.
const std::vector<std::pair<QString, const char*>>& calcFilters() {
    static const std::vector<std::pair<QString, const char*>> filters{
        {QStringLiteral("xlsx"), "Calc MS Excel 2007 XML"},
        {QStringLiteral("xls"), "MS Excel 97"},
        {QStringLiteral("ods"), "calc8"},
        {QStringLiteral("csv"), "Text - txt - csv (StarCalc)"},
    };
    return filters;
}

css::uno::Any toAny(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return css::uno::Any(OUString());
    if (value.typeId() == QMetaType::QString)
        return css::uno::Any(toOU(value.toString()));
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? css::uno::Any(number) : css::uno::Any(toOU(value.toString()));
}

// Reads one element of getDataArray. Numbers come first, non-empty text is next, and empty text or
// any other content becomes an invalid QVariant.
QVariant fromAny(const css::uno::Any& any) {
    double number = 0;
    if (any >>= number)
        return number;
    OUString text;
    if ((any >>= text) && !text.isEmpty())
        return toQ(text);
    return QVariant();
}

// Empty cells give an invalid QVariant and value cells give a double. For a formula,
// FormulaResultType2 decides whether the number or the displayed string is returned. Text and
// other types return the displayed string.
QVariant cellValue(const Reference<css::table::XCell>& cell) {
    switch (cell->getType()) {
    case css::table::CellContentType_EMPTY:
        return QVariant();
    case css::table::CellContentType_VALUE:
        return cell->getValue();
    case css::table::CellContentType_FORMULA: {
        Reference<css::beans::XPropertySet> props(cell, UNO_QUERY_THROW);
        sal_Int32 kind = 0;
        props->getPropertyValue(OUString("FormulaResultType2")) >>= kind;
        if (kind != css::sheet::FormulaResult::VALUE)
            return toQ(Reference<css::text::XTextRange>(cell, UNO_QUERY_THROW)->getString());
        return cell->getValue();
    }
    default:
        return toQ(Reference<css::text::XTextRange>(cell, UNO_QUERY_THROW)->getString());
    }
}

// The spreadsheet's white, which a cell without fill answers.
constexpr int NoFillColor = 16777215;

// Declared ahead because usedBlock needs it; it is defined after LoRange.
CellBlock blockOf(const Reference<css::uno::XInterface>& range);

// The block from the first to the last cell holding a value ("$A$1" when none does).
CellBlock usedBlock(const Sheet& sheet) {
    Reference<css::sheet::XSheetCellCursor> cursor = sheet->createCursor();
    Reference<css::sheet::XUsedAreaCursor> used(cursor, UNO_QUERY_THROW);
    // The first move collapses the cursor onto the start of the used area. Passing true on the
    // second move extends the cursor to the end, so it spans the whole area.
    used->gotoStartOfUsedArea(false);
    used->gotoEndOfUsedArea(true);
    return blockOf(cursor);
}

WorksheetPtr makeSheet(const std::shared_ptr<Session>& session, const Model& model, const Sheet& sheet);
WorkbookPtr makeBook(const std::shared_ptr<Session>& session, const Model& model);

// Throws if the model's current controller is not a spreadsheet view, as when the document has no
// window.
Reference<css::sheet::XSpreadsheetView> viewOf(const Model& model) {
    return Reference<css::sheet::XSpreadsheetView>(model->getCurrentController(), UNO_QUERY_THROW);
}

// A fixed block of cells on one sheet. The block is set at construction and never changes, so
// inserting or deleting rows does not move it.
class LoRange final : public Range {
public:
    LoRange(std::shared_ptr<Session> session, Model model, Sheet sheet, const CellBlock& block)
        : m_session(std::move(session)), m_model(std::move(model)), m_sheet(std::move(sheet)), m_block(block) {
        // Rejects blocks that start before row or column 1 or are empty. Offset and Range both
        // rely on this check.
        if (block.row < 1 || block.column < 1 || block.rows < 1 || block.columns < 1)
            throw OfficeError(QStringLiteral("单元格超出工作表范围"));
        CheckOpen(m_model);
        m_range = Uno([&] {
            // getCellByPosition takes 0-based column, row, last column and last row, with the last
            // ones included.
            return m_sheet->getCellRangeByPosition(block.column - 1, block.row - 1, block.lastColumn() - 1,
                                                   block.lastRow() - 1);
        });
    }

    int Row() const override { return live().row; }
    int Column() const override { return live().column; }
    int RowsCount() const override { return live().rows; }
    int ColumnsCount() const override { return live().columns; }
    QString Address() const override { return AbsoluteAddress(live()); }

    QVariant Value() const override {
        // Only the top-left cell is read, whatever the block's size.
        live();
        return Uno([&] { return cellValue(m_range->getCellByPosition(0, 0)); });
    }
    void SetValue(const QVariant& value) override {
        live();
        const css::uno::Any any = toAny(value);
        Uno([&] {
            // Every cell gets the same converted value, and one setDataArray call writes the whole
            // block. The array must have exactly the block's rows and columns.
            css::uno::Sequence<css::uno::Sequence<css::uno::Any>> rows(m_block.rows);
            auto* out = rows.getArray();
            for (int r = 0; r < m_block.rows; ++r) {
                out[r].realloc(m_block.columns);
                std::fill(out[r].getArray(), out[r].getArray() + m_block.columns, any);
            }
            Reference<css::sheet::XCellRangeData>(m_range, UNO_QUERY_THROW)->setDataArray(rows);
        });
    }
    QString Text() const override {
        live();
        return Uno([&] {
            return toQ(Reference<css::text::XTextRange>(m_range->getCellByPosition(0, 0), UNO_QUERY_THROW)->getString());
        });
    }

    CellRows Values() const override {
        live();
        return Uno([&] {
            const auto data = Reference<css::sheet::XCellRangeData>(m_range, UNO_QUERY_THROW)->getDataArray();
            CellRows rows;
            rows.reserve(size_t(data.getLength()));
            for (const auto& row : data) {
                std::vector<QVariant>& out = rows.emplace_back();
                out.reserve(size_t(row.getLength()));
                for (const auto& cell : row)
                    out.push_back(fromAny(cell));
            }
            return rows;
        });
    }
    void SetValues(const CellRows& values) override {
        live();
        // The shape is checked before any UNO call: a 2×3 block needs two rows of three values
        // each.
        if (qsizetype(values.size()) != m_block.rows ||
            std::any_of(values.begin(), values.end(), [&](const auto& r) { return int(r.size()) != m_block.columns; }))
            throw OfficeError(QStringLiteral("数据的行列数与区域不符"));
        Uno([&] {
            css::uno::Sequence<css::uno::Sequence<css::uno::Any>> rows(m_block.rows);
            auto* out = rows.getArray();
            for (int r = 0; r < m_block.rows; ++r) {
                out[r].realloc(m_block.columns);
                auto* cells = out[r].getArray();
                for (int c = 0; c < m_block.columns; ++c)
                    cells[c] = toAny(values[size_t(r)][size_t(c)]);
            }
            Reference<css::sheet::XCellRangeData>(m_range, UNO_QUERY_THROW)->setDataArray(rows);
        });
    }

    RangePtr Cells(int row, int column) const override {
        live();
        // `row` and `column` count from the block's top-left cell, starting at 1. On a block at
        // row 5, column 2, Cells(2, 3) is row 6, column 4. The result may fall outside the block.
        return std::make_shared<LoRange>(m_session, m_model, m_sheet,
                                         CellBlock{m_block.row + row - 1, m_block.column + column - 1, 1, 1});
    }
    RangePtr Offset(int rows, int columns) const override {
        live();
        // Keeps the size and shifts the corner. A shift that lands before row or column 1 is
        // refused by the constructor.
        CellBlock moved = m_block;
        moved.row += rows;
        moved.column += columns;
        return std::make_shared<LoRange>(m_session, m_model, m_sheet, moved);
    }

    int InteriorColor() const override {
        live();
        return Uno([&] {
            Reference<css::beans::XPropertySet> cell(m_range->getCellByPosition(0, 0), UNO_QUERY_THROW);
            bool transparent = false;
            sal_Int32 color = -1;
            cell->getPropertyValue(OUString("IsCellBackgroundTransparent")) >>= transparent;
            cell->getPropertyValue(OUString("CellBackColor")) >>= color;
            // A transparent background or a negative colour reads as NoFillColor. Otherwise the
            // low 24 bits are passed through SwapRedBlue.
            return transparent || color < 0 ? NoFillColor : SwapRedBlue(int(color & 0xFFFFFF));
        });
    }
    void SetInteriorColor(int color) override {
        live();
        // Accepts 0 through 0xFFFFFF only.
        if (color < 0 || color > NoFillColor)
            throw OfficeError(QStringLiteral("颜色值无效：%1").arg(color));
        Uno([&] {
            Reference<css::beans::XPropertySet> cells(m_range, UNO_QUERY_THROW);
            cells->setPropertyValue(OUString("CellBackColor"), css::uno::Any(sal_Int32(SwapRedBlue(color))));
            // Transparency is cleared after the colour is set, so a cell that had no fill shows
            // the new colour.
            cells->setPropertyValue(OUString("IsCellBackgroundTransparent"), css::uno::Any(false));
        });
    }

    void InsertEntireColumns() override {
        live();
        Uno([&] {
            const auto columns = Reference<css::table::XColumnRowRange>(m_sheet, UNO_QUERY_THROW)->getColumns();
            // Inserting shifts columns right, so the last used column plus the inserted count must
            // stay within the sheet. With 1024 columns, a used area ending at 1022 and a block 3
            // wide gives 1025, which is refused. The check is made even when the block lies right
            // of the used area.
            if (usedBlock(m_sheet).lastColumn() + m_block.columns > columns->getCount())
                throw OfficeError(QStringLiteral("插入列会把工作表末列的内容挤出工作表"));
            columns->insertByIndex(m_block.column - 1, m_block.columns);
        });
    }

    CellCharactersPtr Characters(int start, int length) const override {
        live();
        return Uno([&] { return MakeCellCharacters(m_range->getCellByPosition(0, 0), start, length); });
    }
    void WriteCharacters(const std::vector<CharacterWrite>& writes) override {
        live();
        Uno([&] { WriteCellCharacters(m_range->getCellByPosition(0, 0), writes); });
    }
    void WriteCellsCharacters(const std::vector<CellWrites>& cells, const std::vector<CharacterWrite>& writes) override {
        // `writes` is one flat list that the cells share in order. Each cell takes the next
        // cell.count entries, so counts 2 and 3 give the first cell writes[0..2) and the second
        // writes[2..5). CheckCellShare runs before each cell is written.
        const CellBlock& b = live();
        size_t next = 0;
        for (const CellWrites& cell : cells) {
            CheckCellShare(b.rows, b.columns, cell, next, writes.size());
            Uno([&] {
                // cell.row and cell.column are 1-based inside this range.
                WriteCellCharacters(m_range->getCellByPosition(cell.column - 1, cell.row - 1),
                                    std::span<const CharacterWrite>(writes).subspan(next, cell.count));
            });
            next += cell.count;
        }
    }
    void DeleteEntireRows() override {
        live();
        Uno([&] {
            // Removes whole sheet rows from the block's first row, one per block row.
            Reference<css::table::XColumnRowRange>(m_sheet, UNO_QUERY_THROW)
                ->getRows()
                ->removeByIndex(m_block.row - 1, m_block.rows);
        });
    }

    double Left() const override { return geometry().left; }
    double Top() const override { return geometry().top; }
    double Width() const override { return geometry().width; }
    double Height() const override { return geometry().height; }

    RangePtr MergeArea() const override {
        live();
        // Builds a range from the merged block that MergedBlockAt reports for the top-left cell.
        return std::make_shared<LoRange>(m_session, m_model, m_sheet, MergedBlockAt(m_sheet, m_block.row, m_block.column));
    }
    void Merge() override {
        live();
        // A single cell is left alone; UnMerge, by contrast, always calls MergeRange.
        if (m_block.rows > 1 || m_block.columns > 1)
            MergeRange(m_range, true);
    }
    void UnMerge() override {
        live();
        MergeRange(m_range, false);
    }

    CellFormat Format() const override {
        live();
        return ReadCellFormat(m_range);
    }
    void SetFontName(const QString& name) override {
        live();
        SetCellFontName(m_range, name);
    }
    void SetFontSize(double points) override {
        live();
        SetCellFontSize(m_range, points);
    }
    void SetFontColor(int color) override {
        live();
        SetCellFontColor(m_range, color);
    }
    void SetHorizontalAlignment(int code) override {
        live();
        SetCellHorizontalAlignment(m_range, code);
    }
    void SetVerticalAlignment(int code) override {
        live();
        SetCellVerticalAlignment(m_range, code);
    }
    QString NumberFormat() const override {
        live();
        return CellNumberFormat(m_model, m_range);
    }
    void SetNumberFormat(const QString& code) override {
        live();
        SetCellNumberFormat(m_model, m_range, code);
    }
    void ClearContents() override {
        live();
        ClearCellContents(m_range);
    }
    // Calc's database ranges carry no table look of their own: nothing is a list here.
    bool HasListObject() const override {
        live();
        return false;
    }
    void UnlistListObject() override { live(); }

    void Select() override {
        live();
        Uno([&] {
            // The sheet is made active first, so the selection is made on the sheet being shown.
            viewOf(m_model)->setActiveSheet(m_sheet);
            Reference<css::view::XSelectionSupplier>(m_model->getCurrentController(), UNO_QUERY_THROW)
                ->select(css::uno::Any(m_range));
        });
    }
    WorksheetPtr Parent() const override {
        live();
        return makeSheet(m_session, m_model, m_sheet);
    }

private:
    // Returns the stored block so the size accessors can check and read in one call.
    const CellBlock& live() const {
        CheckOpen(m_model);
        return m_block;
    }
    SheetGeometry geometry() const {
        live();
        return RangeGeometry(m_range);
    }

    std::shared_ptr<Session> m_session;
    Model m_model;
    Sheet m_sheet;
    CellBlock m_block;
    Reference<css::table::XCellRange> m_range;
};

// Turns Calc's 0-based inclusive address into a 1-based block with counts: StartRow 1 to EndRow 3
// gives row 2 and 3 rows.
CellBlock blockOf(const Reference<css::uno::XInterface>& range) {
    const auto a = Reference<css::sheet::XCellRangeAddressable>(range, UNO_QUERY_THROW)->getRangeAddress();
    return CellBlock{a.StartRow + 1, a.StartColumn + 1, a.EndRow - a.StartRow + 1, a.EndColumn - a.StartColumn + 1};
}

// One sheet of a workbook. Range objects are built with the same session and model, and the
// LoRange constructor checks the model for the methods that skip live().
class LoWorksheet final : public Worksheet {
public:
    LoWorksheet(std::shared_ptr<Session> session, Model model, Sheet sheet)
        : m_session(std::move(session)), m_model(std::move(model)), m_sheet(std::move(sheet)) {}

    QString Name() const override {
        live();
        return Uno([&] { return toQ(Reference<css::container::XNamed>(m_sheet, UNO_QUERY_THROW)->getName()); });
    }
    void SetName(const QString& name) override {
        live();
        Uno([&] {
            const auto sheets = Reference<css::sheet::XSpreadsheetDocument>(m_model, UNO_QUERY_THROW)->getSheets();
            Reference<css::container::XNamed> named(m_sheet, UNO_QUERY_THROW);
            // Calc would quietly keep the old name for a taken one; Excel refuses it.
            if (named->getName() != toOU(name) && sheets->hasByName(toOU(name)))
                throw OfficeError(QStringLiteral("工作表名称“%1”已被使用").arg(name));
            named->setName(toOU(name));
            // Calc can keep the old name without throwing, so the name is read back and any
            // mismatch is reported as an invalid name.
            if (named->getName() != toOU(name))
                throw OfficeError(QStringLiteral("工作表名称无效：%1").arg(name));
        });
    }
    int Index() const override {
        live();
        // The sheet's own range address carries its 0-based position among the sheets.
        return Uno([&] { return int(Reference<css::sheet::XCellRangeAddressable>(m_sheet, UNO_QUERY_THROW)
                                        ->getRangeAddress()
                                        .Sheet) +
                                1; });
    }
    void Activate() override {
        live();
        Uno([&] { viewOf(m_model)->setActiveSheet(m_sheet); });
    }

    RangePtr Cells(int row, int column) const override { return Range(row, column, row, column); }
    RangePtr Range(const QString& reference) const override {
        // ParseA1 returns nothing for text that is not a cell reference, and the failure is
        // reported with the text as given.
        const auto block = ParseA1(reference);
        if (!block)
            throw OfficeError(QStringLiteral("不是单元格地址：%1").arg(reference));
        return std::make_shared<LoRange>(m_session, m_model, m_sheet, *block);
    }
    RangePtr Range(int row, int column, int lastRow, int lastColumn) const override {
        // Corners may come in any order: Range(5, 4, 2, 1) gives row 2, column 1, 4 rows and 4
        // columns.
        CellBlock block{std::min(row, lastRow), std::min(column, lastColumn), 0, 0};
        block.rows = std::max(row, lastRow) - block.row + 1;
        block.columns = std::max(column, lastColumn) - block.column + 1;
        return std::make_shared<LoRange>(m_session, m_model, m_sheet, block);
    }
    RangePtr UsedRange() const override {
        live();
        // Computed once here; later edits to the sheet do not change this range.
        const CellBlock block = Uno([&] { return usedBlock(m_sheet); });
        return std::make_shared<LoRange>(m_session, m_model, m_sheet, block);
    }

    WorkbookPtr Parent() const override {
        live();
        return makeBook(m_session, m_model);
    }

    double RowHeight(int row) const override {
        live();
        return SheetRowHeight(m_sheet, row);
    }
    double ColumnWidth(int column) const override {
        live();
        return SheetColumnWidth(m_sheet, column);
    }
    void SetRowHeight(int row, double points) override {
        live();
        SetSheetRowHeight(m_sheet, row, points);
    }
    void SetColumnWidth(int column, double points) override {
        live();
        SetSheetColumnWidth(m_sheet, column, points);
    }
    void SetRowHidden(int row, bool hidden) override {
        live();
        SetSheetRowHidden(m_sheet, row, hidden);
    }
    void SetColumnHidden(int column, bool hidden) override {
        live();
        SetSheetColumnHidden(m_sheet, column, hidden);
    }
    void DeleteShapes() override {
        live();
        DeleteSheetShapes(m_sheet);
    }

    SheetPageSetup PageSetup() const override {
        live();
        return ReadSheetPageSetup(m_model, m_sheet);
    }
    void SetPageSetup(const SheetPageSetup& setup) override {
        live();
        WriteSheetPageSetup(m_model, m_sheet, setup);
    }
    QString PrintArea() const override {
        live();
        return SheetPrintArea(m_sheet);
    }
    void SetPrintArea(const QString& address) override {
        live();
        SetSheetPrintArea(m_sheet, address);
    }
    int PagesCount() const override {
        live();
        return SheetPagesCount(m_model, m_sheet);
    }
    // The picture functions check the model themselves, so no live() call is made here.
    std::vector<SheetPicturePtr> Pictures() const override { return SheetPictures(m_session, m_model, m_sheet); }
    SheetPicturePtr AddPicture(const QString& file, int row, int column, double width, double height) override {
        return AddSheetPicture(m_session, m_model, m_sheet, file, row, column, width, height);
    }

private:
    void live() const { CheckOpen(m_model); }

    std::shared_ptr<Session> m_session;
    Model m_model;
    Sheet m_sheet;
};

WorksheetPtr makeSheet(const std::shared_ptr<Session>& session, const Model& model, const Sheet& sheet) {
    return std::make_shared<LoWorksheet>(session, model, sheet);
}

// The title of the window showing `model`. The frame's, not the model's: Name() of a
// workbook never saved reads the model's title, and a caption must not rename it.
Reference<css::frame::XTitle> windowTitle(const Model& model) {
    Reference<css::frame::XController> controller = model->getCurrentController();
    if (!controller.is())
        throw OfficeError(QStringLiteral("工作簿没有窗口"));
    return Reference<css::frame::XTitle>(controller->getFrame(), UNO_QUERY_THROW);
}

// One open Calc document. Name and Path come from the document. Caption comes from the window
// frame.
class LoWorkbook final : public Workbook {
public:
    LoWorkbook(std::shared_ptr<Session> session, Model model) : m_session(std::move(session)), m_model(std::move(model)) {}

    QString Name() const override {
        CheckOpen(m_model);
        return DocumentName(m_model);
    }
    QString Path() const override {
        CheckOpen(m_model);
        return DocumentFolder(m_model);
    }
    QString Caption() const override {
        CheckOpen(m_model);
        return Uno([&] { return toQ(windowTitle(m_model)->getTitle()); });
    }
    void SetCaption(const QString& caption) override {
        CheckOpen(m_model);
        Uno([&] { windowTitle(m_model)->setTitle(toOU(caption)); });
    }

    std::vector<WorksheetPtr> Worksheets() const override {
        const auto sheets = indexed();
        return Uno([&] {
            std::vector<WorksheetPtr> out;
            for (sal_Int32 i = 0, n = sheets->getCount(); i < n; ++i)
                out.push_back(makeSheet(m_session, m_model, Sheet(sheets->getByIndex(i), UNO_QUERY_THROW)));
            return out;
        });
    }
    WorksheetPtr Worksheets(int index) const override {
        // The index is checked against the live sheet count inside the call, and turned from
        // 1-based into getByIndex's 0-based.
        const auto sheets = indexed();
        return Uno([&] {
            if (index < 1 || index > sheets->getCount())
                throw OfficeError(QStringLiteral("没有第%1个工作表").arg(index));
            return makeSheet(m_session, m_model, Sheet(sheets->getByIndex(index - 1), UNO_QUERY_THROW));
        });
    }
    WorksheetPtr Worksheets(const QString& name) const override {
        CheckOpen(m_model);
        return Uno([&] {
            const auto sheets = Reference<css::sheet::XSpreadsheetDocument>(m_model, UNO_QUERY_THROW)->getSheets();
            if (!sheets->hasByName(toOU(name)))
                throw OfficeError(QStringLiteral("没有名为“%1”的工作表").arg(name));
            return makeSheet(m_session, m_model, Sheet(sheets->getByName(toOU(name)), UNO_QUERY_THROW));
        });
    }
    WorksheetPtr ActiveSheet() const override {
        CheckOpen(m_model);
        // Always the sheet active in the document's view, not necessarily the one last taken from
        // this object.
        return Uno([&] { return makeSheet(m_session, m_model, viewOf(m_model)->getActiveSheet()); });
    }

    void SaveAs(const QString& path) override {
        CheckOpen(m_model);
        // The filter is chosen from calcFilters; how the path maps to an entry is left to
        // StoreDocument.
        StoreDocument(m_model, path, calcFilters());
    }
    void Close() override {
        CheckOpen(m_model);
        CloseDocument(m_model);
    }
    void ExportPdf(const QString& pdf) override {
        CheckOpen(m_model);
        ExportDocumentPdf(m_model, pdf);
    }

private:
    Reference<css::container::XIndexAccess> indexed() const {
        CheckOpen(m_model);
        return Uno([&] {
            return Reference<css::container::XIndexAccess>(
                Reference<css::sheet::XSpreadsheetDocument>(m_model, UNO_QUERY_THROW)->getSheets(), UNO_QUERY_THROW);
        });
    }

    std::shared_ptr<Session> m_session;
    Model m_model;
};

WorkbookPtr makeBook(const std::shared_ptr<Session>& session, const Model& model) {
    return std::make_shared<LoWorkbook>(session, model);
}

// The entry point for spreadsheets. It keeps only the session, and it lists Calc documents by the
// SpreadsheetService service name.
class LoExcelApp final : public ExcelApp {
public:
    explicit LoExcelApp(std::shared_ptr<Session> session) : m_session(std::move(session)) {}

    bool Visible() const override { return m_session->excelVisible; }
    void SetVisible(bool visible) override {
        // The flag is stored on the session and applied to every open spreadsheet; later loads in
        // OpenWorkbook and AddWorkbook read it.
        m_session->excelVisible = visible;
        for (const auto& model : DocumentsOf(*m_session, SpreadsheetService))
            ShowDocument(*m_session, model, visible);
    }

    std::vector<WorkbookPtr> Workbooks() const override {
        std::vector<WorkbookPtr> books;
        for (const auto& model : DocumentsOf(*m_session, SpreadsheetService))
            books.push_back(makeBook(m_session, model));
        return books;
    }
    WorkbookPtr OpenWorkbook(const QString& path) override {
        // A document already open from `path` is reused instead of being loaded again.
        if (const Model open = FindOpenDocument(*m_session, path, SpreadsheetService); open.is())
            return makeBook(m_session, open);
        return makeBook(m_session, LoadDocument(*m_session, FileUrl(path), m_session->excelVisible, SpreadsheetService));
    }
    WorkbookPtr OpenWorkbookReadOnly(const QString& path) override {
        // Loads always hidden, whatever excelVisible says, and never reuses an open copy.
        return makeBook(m_session, LoadDocument(*m_session, FileUrl(path), false, SpreadsheetService, true));
    }
    WorkbookPtr AddWorkbook() override {
        const Model model = LoadDocument(*m_session, OUString("private:factory/scalc"), m_session->excelVisible,
                                         SpreadsheetService);
        // Excel's new workbook has one sheet; Calc's default may have more.
        Uno([&] {
            const auto sheets = Reference<css::sheet::XSpreadsheetDocument>(model, UNO_QUERY_THROW)->getSheets();
            Reference<css::container::XIndexAccess> indexed(sheets, UNO_QUERY_THROW);
            // Sheets are removed from the end until one remains, and each is removed by the name
            // read at that moment.
            while (indexed->getCount() > 1)
                sheets->removeByName(
                    Reference<css::container::XNamed>(indexed->getByIndex(indexed->getCount() - 1), UNO_QUERY_THROW)
                        ->getName());
            // Clears the modified flag that the removals set, so the new workbook counts as
            // unchanged.
            Reference<css::util::XModifiable>(model, UNO_QUERY_THROW)->setModified(false);
        });
        return makeBook(m_session, model);
    }
    WorkbookPtr OpenDocumentTables(const WordDocument& source) override {
        const Model text = TextModelOf(source);
        if (!text.is())
            throw OfficeError(QStringLiteral("文档不属于这个办公程序"));
        CheckOpen(text);
        return makeBook(m_session, OpenTablesInCalc(*m_session, text));
    }
    WorkbookPtr ActiveWorkbook() const override {
        const Model model = ActiveDocumentOf(*m_session, SpreadsheetService);
        // Returns nullptr when no spreadsheet is active, instead of throwing.
        return model.is() ? makeBook(m_session, model) : nullptr;
    }
    RangePtr Selection() const override {
        const Model model = ActiveDocumentOf(*m_session, SpreadsheetService);
        if (!model.is())
            return nullptr;
        return Uno([&]() -> RangePtr {
            Reference<css::uno::XInterface> selected = model->getCurrentSelection();
            // Several areas: the first one stands for the selection.
            Reference<css::sheet::XCellRangeAddressable> range(selected, UNO_QUERY);
            if (!range.is()) {
                // A multi-area selection offers its areas by index. A shape selection is also
                // indexed, but its first element is not a cell range, so the result is nullptr.
                Reference<css::container::XIndexAccess> areas(selected, UNO_QUERY);
                if (areas.is() && areas->getCount() > 0)
                    range.set(areas->getByIndex(0), UNO_QUERY);
            }
            if (!range.is())
                return nullptr;
            const auto address = range->getRangeAddress();
            const auto sheets = Reference<css::container::XIndexAccess>(
                Reference<css::sheet::XSpreadsheetDocument>(model, UNO_QUERY_THROW)->getSheets(), UNO_QUERY_THROW);
            // The range's own address gives the sheet index, so the returned range sits on the
            // sheet the selection belongs to.
            const Sheet sheet(sheets->getByIndex(address.Sheet), UNO_QUERY_THROW);
            return std::make_shared<LoRange>(m_session, model, sheet, blockOf(range));
        });
    }

    bool ScreenUpdating() const override { return m_session->screenUpdating; }
    // Calc stops painting a document while its controllers are locked.
    void SetScreenUpdating(bool on) override {
        // The session's screenUpdating and paintLocked are both passed along with the new value,
        // so SetPaintLocked works from the session's state and not from a copy held here.
        SetPaintLocked(*m_session, SpreadsheetService, m_session->screenUpdating, m_session->paintLocked, on);
    }

private:
    std::shared_ptr<Session> m_session;
};

} // namespace

// Every object reached from the returned app shares this one session.
ExcelAppPtr MakeExcelApp(const std::shared_ptr<Session>& session) { return std::make_shared<LoExcelApp>(session); }

} // namespace qv::office::lo
