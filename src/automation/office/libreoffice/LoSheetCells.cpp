/*
 * Carries the spreadsheet interface's cell operations over to Calc through UNO: a range's
 * geometry, merges, fonts, colours, alignment codes, number formats, clearing, and row and column
 * sizes and visibility. On the way in and out it converts Calc's hundredths of a millimetre,
 * 0-based indices and colour byte order. The setters apply their property to the whole range
 * object, while the format readers look at its top-left cell only. Row and column helpers take
 * 1-based numbers and reject any below 1. OpenTablesInCalc builds a scratch spreadsheet from a
 * text document's tables: it saves an HTML copy, trims it to the tables, opens it in Calc and
 * repairs the backgrounds of merged cells.
 */
#include "automation/office/libreoffice/LoSheetCells.h"

#include <com/sun/star/awt/Point.hpp>
#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XSheetCellRange.hpp>
#include <com/sun/star/sheet/XSheetOperation.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/table/CellHoriJustify.hpp>
#include <com/sun/star/table/CellVertJustify2.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/util/XMergeable.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>

namespace qv::office::lo {

namespace {

using rtl::OUString;
using Props = Reference<css::beans::XPropertySet>;

// Calc's lengths are hundredths of a millimetre.
double toPoints(sal_Int32 hmm) { return hmm * 72.0 / 2540.0; }
// Rounds to whole hundredths: 15 points is 529.17, stored as 529.
sal_Int32 toHmm(double points) { return sal_Int32(std::lround(points * 2540.0 / 72.0)); }

// What ReadCellFormat reports for a cell without fill, and the largest colour SetCellFontColor
// accepts.
constexpr int NoFillColor = 16777215;

// Cell (0, 0) counts from the range's own corner, so this is its top-left cell.
Props topLeft(const CellRangeRef& range) { return Props(range->getCellByPosition(0, 0), UNO_QUERY_THROW); }

// STANDARD, and any value without an Excel code, is reported as General.
int horizontalCode(css::table::CellHoriJustify justify) {
    switch (justify) {
    case css::table::CellHoriJustify_LEFT: return xl::Left;
    case css::table::CellHoriJustify_CENTER: return xl::Center;
    case css::table::CellHoriJustify_RIGHT: return xl::Right;
    case css::table::CellHoriJustify_BLOCK: return xl::Justify;
    case css::table::CellHoriJustify_REPEAT: return xl::Fill;
    default: return xl::General;
    }
}

// Takes a sal_Int32 because VertJustify holds a CellVertJustify2 constant; STANDARD, BOTTOM and
// any unknown value all give Bottom.
int verticalCode(sal_Int32 justify) {
    switch (justify) {
    case css::table::CellVertJustify2::TOP: return xl::Top;
    case css::table::CellVertJustify2::CENTER: return xl::Center;
    case css::table::CellVertJustify2::BLOCK: return xl::Justify;
    default: return xl::Bottom; // Calc's standard is the bottom, as Excel's
    }
}

// Sets properties once on the range's own property set, which Calc applies to every cell it
// covers, instead of visiting cell by cell.
template <class F> void setOnAll(const CellRangeRef& range, F set) {
    Uno([&] { set(Props(range, UNO_QUERY_THROW)); });
}

// Rows are 1-based here and 0-based in Calc, so row 1 is index 0; row 0 or below throws before the
// sheet is asked.
Reference<css::beans::XPropertySet> rowProps(const SheetRef& sheet, int row) {
    if (row < 1)
        throw OfficeError(QStringLiteral("没有第%1行").arg(row));
    const auto rows = Reference<css::table::XColumnRowRange>(sheet, UNO_QUERY_THROW)->getRows();
    return Props(rows->getByIndex(row - 1), UNO_QUERY_THROW);
}

Reference<css::beans::XPropertySet> columnProps(const SheetRef& sheet, int column) {
    if (column < 1)
        throw OfficeError(QStringLiteral("没有第%1列").arg(column));
    const auto columns = Reference<css::table::XColumnRowRange>(sheet, UNO_QUERY_THROW)->getColumns();
    return Props(columns->getByIndex(column - 1), UNO_QUERY_THROW);
}

// A hidden row or column reports 0 whatever its stored size, so callers cannot tell it from one of
// zero size.
double visibleSize(const Props& props, const char* size) {
    bool visible = true;
    sal_Int32 hmm = 0;
    props->getPropertyValue(OUString("IsVisible")) >>= visible;
    props->getPropertyValue(OUString::createFromAscii(size)) >>= hmm;
    return visible ? toPoints(hmm) : 0;
}

void setSize(const Props& props, const char* size, double points) {
    // Written as !(points > 0) so NaN is rejected too, which points <= 0 would let through.
    if (!(points > 0))
        throw OfficeError(QStringLiteral("行高或列宽无效：%1").arg(points));
    props->setPropertyValue(OUString::createFromAscii(size), css::uno::Any(toHmm(points)));
}

// Calc's HTML import gives a merged cell's background to its top-left cell only, where a
// pasted table carries it in every cell it covers; splitting the cell must leave each
// part its background.
void spreadMergedBackgrounds(const Reference<css::frame::XModel>& book) {
    // Works on the first sheet only, within the used area from its first to its last used cell.
    Uno([&] {
        const auto sheets = Reference<css::container::XIndexAccess>(
            Reference<css::sheet::XSpreadsheetDocument>(book, UNO_QUERY_THROW)->getSheets(), UNO_QUERY_THROW);
        const SheetRef sheet(sheets->getByIndex(0), UNO_QUERY_THROW);
        const Reference<css::sheet::XSheetCellCursor> cursor = sheet->createCursor();
        const Reference<css::sheet::XUsedAreaCursor> used(cursor, UNO_QUERY_THROW);
        used->gotoStartOfUsedArea(false);
        used->gotoEndOfUsedArea(true);
        const auto area = Reference<css::sheet::XCellRangeAddressable>(cursor, UNO_QUERY_THROW)->getRangeAddress();
        // For each merged block, the top-left cell's background goes to the whole block: a block
        // B2:C3 is met at r 1, c 1, MergedBlockAt gives {2, 2, 2, 2}, and its last row and column,
        // 3, minus one make the range rows 1 to 2, columns 1 to 2.
        for (sal_Int32 r = area.StartRow; r <= area.EndRow; ++r)
            for (sal_Int32 c = area.StartColumn; c <= area.EndColumn; ++c) {
                const CellRangeRef cell = sheet->getCellRangeByPosition(c, r, c, r);
                // Cells not reporting a merge keep the background the import gave them.
                if (!Reference<css::util::XMergeable>(cell, UNO_QUERY_THROW)->getIsMerged())
                    continue;
                const CellBlock block = MergedBlockAt(sheet, r + 1, c + 1);
                const Props look(cell, UNO_QUERY_THROW);
                // Colour and transparency are copied as raw Any values, so a transparent top-left
                // cell leaves the whole block transparent.
                const css::uno::Any back = look->getPropertyValue(OUString("CellBackColor"));
                const css::uno::Any transparent = look->getPropertyValue(OUString("IsCellBackgroundTransparent"));
                const Props all(sheet->getCellRangeByPosition(c, r, block.lastColumn() - 1, block.lastRow() - 1),
                                UNO_QUERY_THROW);
                all->setPropertyValue(OUString("CellBackColor"), back);
                all->setPropertyValue(OUString("IsCellBackgroundTransparent"), transparent);
            }
    });
}

} // namespace

// Position and Size come in hundredths of a millimetre and each is converted to points: a range
// 2540 wide is 72 points wide.
SheetGeometry RangeGeometry(const CellRangeRef& range) {
    return Uno([&] {
        const Props props(range, UNO_QUERY_THROW);
        css::awt::Point position;
        css::awt::Size size;
        props->getPropertyValue(OUString("Position")) >>= position;
        props->getPropertyValue(OUString("Size")) >>= size;
        return SheetGeometry{toPoints(position.X), toPoints(position.Y), toPoints(size.Width), toPoints(size.Height)};
    });
}

// Takes a 1-based row and column; collapseToMergedArea widens the one-cell cursor to the merged
// block that holds the cell, so an unmerged cell yields a 1 by 1 block at itself.
CellBlock MergedBlockAt(const SheetRef& sheet, int row, int column) {
    return Uno([&] {
        const Reference<css::sheet::XSheetCellRange> cell(
            sheet->getCellRangeByPosition(column - 1, row - 1, column - 1, row - 1), UNO_QUERY_THROW);
        const Reference<css::sheet::XSheetCellCursor> cursor = sheet->createCursorByRange(cell);
        cursor->collapseToMergedArea();
        const auto a = Reference<css::sheet::XCellRangeAddressable>(cursor, UNO_QUERY_THROW)->getRangeAddress();
        // 0-based inclusive ends back to a 1-based start and counts: rows 1 to 2 and columns 1 to
        // 2 give {2, 2, 2, 2}.
        return CellBlock{a.StartRow + 1, a.StartColumn + 1, a.EndRow - a.StartRow + 1, a.EndColumn - a.StartColumn + 1};
    });
}

void MergeRange(const CellRangeRef& range, bool merge) {
    // merge false splits the range's merges instead.
    Uno([&] { Reference<css::util::XMergeable>(range, UNO_QUERY_THROW)->merge(merge); });
}

CellFormat ReadCellFormat(const CellRangeRef& range) {
    return Uno([&] {
        const auto cell = range->getCellByPosition(0, 0);
        // One call for every property: the names in the order the office wants them.
        const OUString names[] = {OUString("CellBackColor"),     OUString("CharColor"),
                                  OUString("CharFontName"),      OUString("CharFontNameAsian"),
                                  OUString("CharHeight"),        OUString("HoriJustify"),
                                  OUString("IsCellBackgroundTransparent"), OUString("VertJustify")};
        // Each entry of values sits at the index of its name, which the reads below rely on; a new
        // name means keeping both lists in step.
        const auto values = Reference<css::beans::XMultiPropertySet>(cell, UNO_QUERY_THROW)
                                ->getPropertyValues(css::uno::Sequence<OUString>(names, 8));
        // -1 stays when a colour does not come back as an integer, and maps below to no fill or to
        // black.
        sal_Int32 back = -1, color = -1, vertical = 0;
        OUString western, asian;
        float height = 0;
        css::table::CellHoriJustify horizontal = css::table::CellHoriJustify_STANDARD;
        bool transparent = false;
        values[0] >>= back;
        values[1] >>= color;
        values[2] >>= western;
        values[3] >>= asian;
        values[4] >>= height;
        values[5] >>= horizontal;
        values[6] >>= transparent;
        values[7] >>= vertical;
        CellFormat out;
        out.text = toQ(Reference<css::text::XTextRange>(cell, UNO_QUERY_THROW)->getString());
        // Transparency wins over any stored colour; otherwise Calc's 0xRRGGBB becomes red in the
        // low byte, so a red background 0xFF0000 reports 255.
        out.interiorColor = transparent || back < 0 ? NoFillColor : SwapRedBlue(int(back & 0xFFFFFF));
        out.fontColor = color < 0 ? 0 : SwapRedBlue(int(color & 0xFFFFFF));
        // The Asian font name is reported when the cell's text contains Asian characters, else the
        // Western one; the complex-script font is never read.
        out.fontName = toQ(HasAsianText(out.text) ? asian : western);
        // The Western CharHeight is reported, whatever script the text uses.
        out.fontSize = height;
        out.horizontalAlignment = horizontalCode(horizontal);
        out.verticalAlignment = verticalCode(vertical);
        return out;
    });
}

void SetCellFontName(const CellRangeRef& range, const QString& name) {
    // Excel's one font serves every script.
    setOnAll(range, [&](const Props& p) {
        for (const char* script : {"CharFontName", "CharFontNameAsian", "CharFontNameComplex"})
            p->setPropertyValue(OUString::createFromAscii(script), css::uno::Any(toOU(name)));
    });
}

void SetCellFontSize(const CellRangeRef& range, double points) {
    // The size must lie strictly between 0 and 410 points; NaN fails both tests and throws before
    // any cell changes.
    if (!(points > 0 && points < 410))
        throw OfficeError(QStringLiteral("字号无效：%1").arg(points));
    // All three script heights get the same size, as a float like CharHeight itself.
    setOnAll(range, [&](const Props& p) {
        for (const char* script : {"CharHeight", "CharHeightAsian", "CharHeightComplex"})
            p->setPropertyValue(OUString::createFromAscii(script), css::uno::Any(float(points)));
    });
}

void SetCellFontColor(const CellRangeRef& range, int color) {
    // Accepts 0 through NoFillColor with red in the low byte, so 255 is written to Calc as
    // 0xFF0000.
    if (color < 0 || color > NoFillColor)
        throw OfficeError(QStringLiteral("颜色值无效：%1").arg(color));
    setOnAll(range, [&](const Props& p) {
        p->setPropertyValue(OUString("CharColor"), css::uno::Any(sal_Int32(SwapRedBlue(color))));
    });
}

void SetCellHorizontalAlignment(const CellRangeRef& range, int code) {
    css::table::CellHoriJustify justify;
    // CenterAcrossSelection becomes plain centring and Distributed becomes block justification; an
    // unknown code throws before the range is touched.
    switch (code) {
    case xl::General: justify = css::table::CellHoriJustify_STANDARD; break;
    case xl::Left: justify = css::table::CellHoriJustify_LEFT; break;
    case xl::Center:
    case xl::CenterAcrossSelection: justify = css::table::CellHoriJustify_CENTER; break;
    case xl::Right: justify = css::table::CellHoriJustify_RIGHT; break;
    case xl::Justify:
    case xl::Distributed: justify = css::table::CellHoriJustify_BLOCK; break;
    case xl::Fill: justify = css::table::CellHoriJustify_REPEAT; break;
    default: throw OfficeError(QStringLiteral("水平对齐方式无效：%1").arg(code));
    }
    setOnAll(range, [&](const Props& p) { p->setPropertyValue(OUString("HoriJustify"), css::uno::Any(justify)); });
}

void SetCellVerticalAlignment(const CellRangeRef& range, int code) {
    sal_Int32 justify = 0;
    // The reverse of verticalCode, with Distributed also written as BLOCK; an unknown code throws
    // first.
    switch (code) {
    case xl::Top: justify = css::table::CellVertJustify2::TOP; break;
    case xl::Center: justify = css::table::CellVertJustify2::CENTER; break;
    case xl::Bottom: justify = css::table::CellVertJustify2::BOTTOM; break;
    case xl::Justify:
    case xl::Distributed: justify = css::table::CellVertJustify2::BLOCK; break;
    default: throw OfficeError(QStringLiteral("垂直对齐方式无效：%1").arg(code));
    }
    setOnAll(range, [&](const Props& p) { p->setPropertyValue(OUString("VertJustify"), css::uno::Any(justify)); });
}

QString CellNumberFormat(const Reference<css::frame::XModel>& model, const CellRangeRef& range) {
    return Uno([&] {
        sal_Int32 key = 0;
        // Only the top-left cell's format key is read, so a range with mixed formats reports that
        // cell's.
        topLeft(range)->getPropertyValue(OUString("NumberFormat")) >>= key;
        const auto formats =
            Reference<css::util::XNumberFormatsSupplier>(model, UNO_QUERY_THROW)->getNumberFormats();
        OUString code;
        // The key is resolved in the number formats of the model that is passed in, which must be
        // the range's own document.
        formats->getByKey(key)->getPropertyValue(OUString("FormatString")) >>= code;
        return toQ(code);
    });
}

void SetCellNumberFormat(const Reference<css::frame::XModel>& model, const CellRangeRef& range,
                         const QString& code) {
    Uno([&] {
        const auto formats =
            Reference<css::util::XNumberFormatsSupplier>(model, UNO_QUERY_THROW)->getNumberFormats();
        // The lookup and the addition use the same default Locale, so a code added once is found
        // by queryKey on the next call instead of being added again.
        const css::lang::Locale locale;
        sal_Int32 key = formats->queryKey(toOU(code), locale, false);
        // queryKey gives a negative key for a code the document does not know yet.
        if (key < 0)
            key = formats->addNew(toOU(code), locale);
        Props(range, UNO_QUERY_THROW)->setPropertyValue(OUString("NumberFormat"), css::uno::Any(key));
    });
}

void ClearCellContents(const CellRangeRef& range) {
    namespace flags = css::sheet::CellFlags;
    Uno([&] {
        // Formatting stays in place, since the flags name only values, dates, strings, formulas
        // and annotations.
        Reference<css::sheet::XSheetOperation>(range, UNO_QUERY_THROW)
            ->clearContents(flags::VALUE | flags::DATETIME | flags::STRING | flags::FORMULA | flags::ANNOTATION);
    });
}

double SheetRowHeight(const SheetRef& sheet, int row) {
    return Uno([&] { return visibleSize(rowProps(sheet, row), "Height"); });
}

double SheetColumnWidth(const SheetRef& sheet, int column) {
    return Uno([&] { return visibleSize(columnProps(sheet, column), "Width"); });
}

void SetSheetRowHeight(const SheetRef& sheet, int row, double points) {
    Uno([&] { setSize(rowProps(sheet, row), "Height", points); });
}

void SetSheetColumnWidth(const SheetRef& sheet, int column, double points) {
    Uno([&] { setSize(columnProps(sheet, column), "Width", points); });
}

void SetSheetRowHidden(const SheetRef& sheet, int row, bool hidden) {
    // IsVisible is the inverse of hidden.
    Uno([&] { rowProps(sheet, row)->setPropertyValue(OUString("IsVisible"), css::uno::Any(!hidden)); });
}

void SetSheetColumnHidden(const SheetRef& sheet, int column, bool hidden) {
    Uno([&] { columnProps(sheet, column)->setPropertyValue(OUString("IsVisible"), css::uno::Any(!hidden)); });
}

namespace {

// A text document always has a paragraph beside its tables, which Calc's HTML import
// would make rows of its own above the table: the body keeps the tables alone.
void keepOnlyTables(const QString& html) {
    QFile file(html);
    if (!file.open(QIODevice::ReadOnly))
        throw OfficeError(QStringLiteral("无法读取临时文件：%1").arg(html));
    const QByteArray text = file.readAll();
    file.close();
    // Everything up to and including the body's opening tag is kept, so the head survives.
    const qsizetype body = text.indexOf("<body");
    const qsizetype bodyEnd = body < 0 ? -1 : text.indexOf('>', body);
    // The kept span runs from the first <table after the body tag to the end of the last </table>,
    // so text between two tables stays; 8 is the length of "</table>".
    const qsizetype first = text.indexOf("<table", bodyEnd);
    const qsizetype last = text.lastIndexOf("</table>");
    // A file without a body tag or a table is left as it is and imported whole.
    if (bodyEnd < 0 || first < 0 || last < first)
        return;
    const QByteArray kept = text.left(bodyEnd + 1) + text.mid(first, last + 8 - first) + "</body></html>";
    // A failed open or short write throws rather than leaving Calc a cut-off file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(kept) != kept.size())
        throw OfficeError(QStringLiteral("无法写入临时文件：%1").arg(html));
}

} // namespace

Reference<css::frame::XModel> OpenTablesInCalc(Session& session, const Reference<css::frame::XModel>& source) {
    // QTemporaryDir removes the folder and everything in it when it goes out of scope.
    QTemporaryDir folder;
    if (!folder.isValid())
        throw OfficeError(QStringLiteral("无法建立临时文件夹"));
    const QString html = folder.filePath(QStringLiteral("tables.html"));
    StoreDocumentCopy(source, html, "HTML (StarWriter)");
    keepOnlyTables(html);
    // Calc reads the file whole; the folder and the file go when this returns.
    const auto book = LoadDocument(session, FileUrl(html), false, "com.sun.star.sheet.SpreadsheetDocument", false,
                                   "HTML (StarCalc)");
    MarkScratch(session, book);
    // If the background repair throws, the new book is closed before the error goes on, so a
    // failed call leaves no document open.
    try {
        spreadMergedBackgrounds(book);
    } catch (...) {
        CloseDocument(book);
        throw;
    }
    return book;
}

} // namespace qv::office::lo
