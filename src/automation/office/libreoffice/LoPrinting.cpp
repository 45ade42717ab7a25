/*
 * Reads and writes what a print run needs from LibreOffice documents through UNO. It covers PDF
 * export with a filter picked by document kind, page counts for text documents and for single
 * sheets, a sheet's page setup held in its page style, its print area, and each slide's title and
 * outline paragraphs. Every function runs its UNO calls inside Uno and takes the model or sheet it
 * works on, keeping no state between calls. Reading and writing the page setup share pageStyleOf
 * and the point conversions, so margins that are read and written back keep their hundredths of a
 * millimetre.
 */
#include "automation/office/libreoffice/LoPrinting.h"

#include "automation/office/CellAddress.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/drawing/XDrawPages.hpp>
#include <com/sun/star/drawing/XDrawPagesSupplier.hpp>
#include <com/sun/star/drawing/XShape.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XPrintAreas.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/text/XPageCursor.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/text/XTextViewCursorSupplier.hpp>
#include <com/sun/star/view/XRenderable.hpp>

#include <cmath>
#include <cstdlib>

namespace qv::office::lo {

using rtl::OUString;
using Model = Reference<css::frame::XModel>;
using Sheet = Reference<css::sheet::XSpreadsheet>;

namespace {

// Returns false when the object offers no XServiceInfo, a null reference included, so any model or
// shape can be tested without a prior check.
bool supports(const Reference<css::uno::XInterface>& object, const char* service) {
    Reference<css::lang::XServiceInfo> info(object, UNO_QUERY);
    return info.is() && info->supportsService(OUString::createFromAscii(service));
}

// Page styles measure in hundredths of a millimetre; the page setup in points.
sal_Int32 toHmm(double points) { return sal_Int32(std::lround(points * 2540.0 / 72.0)); }
// Rounds to two decimals, which still brings a margin back exactly: 2000 gives 56.69 points, and
// toHmm(56.69) is 1999.87, which rounds to 2000 again.
double toPoints(sal_Int32 hmm) { return std::round(hmm * 72.0 / 2540.0 * 100.0) / 100.0; }

// Excel's paper numbers and their portrait sizes in hundredths of a millimetre.
struct Paper {
    // The spreadsheet's paper number, which ReadSheetPageSetup reports and WriteSheetPageSetup
    // looks up.
    int code;
    // Portrait sides, so width is the shorter one; orientation is handled by comparing or swapping
    // sides, never by separate entries.
    sal_Int32 width, height;
};
// Only these codes are known: a page of another size leaves paperSize as SheetPageSetup starts it,
// and writing an unknown code keeps the style's present size.
constexpr Paper Papers[] = {{1, 21590, 27940},  {5, 21590, 35560},  {8, 29700, 42000},
                            {9, 21000, 29700},  {11, 14800, 21000}, {12, 25700, 36400},
                            {13, 18200, 25700}};

// Margins, paper and scaling live on the page style the sheet names, not on the sheet, so sheets
// that name the same style share every change written through it.
Reference<css::beans::XPropertySet> pageStyleOf(const Model& model, const Sheet& sheet) {
    OUString style;
    Reference<css::beans::XPropertySet>(sheet, UNO_QUERY_THROW)->getPropertyValue(OUString("PageStyle")) >>= style;
    Reference<css::container::XNameAccess> styles(
        Reference<css::style::XStyleFamiliesSupplier>(model, UNO_QUERY_THROW)
            ->getStyleFamilies()
            ->getByName(OUString("PageStyles")),
        UNO_QUERY_THROW);
    // getByName throws when the sheet names a style the document does not have.
    return Reference<css::beans::XPropertySet>(styles->getByName(style), UNO_QUERY_THROW);
}

// Yields the value-initialised T (0 or false) when the property holds something that >>= cannot
// turn into T; an unknown property name still throws from getPropertyValue.
template <class T>
T get(const Reference<css::beans::XPropertySet>& props, const char* name) {
    T value{};
    props->getPropertyValue(OUString::createFromAscii(name)) >>= value;
    return value;
}

void set(const Reference<css::beans::XPropertySet>& props, const char* name, const css::uno::Any& value) {
    props->setPropertyValue(OUString::createFromAscii(name), value);
}

} // namespace

// Any model that is neither a spreadsheet nor a presentation is exported with the Writer filter.
void ExportDocumentPdf(const Model& model, const QString& pdf, const std::vector<css::beans::PropertyValue>& filterData) {
    Uno([&] {
        const char* filter = "writer_pdf_Export";
        if (supports(model, "com.sun.star.sheet.SpreadsheetDocument"))
            filter = "calc_pdf_Export";
        else if (supports(model, "com.sun.star.presentation.PresentationDocument"))
            filter = "impress_pdf_Export";
        // The caller's filter data passes through unchanged; an empty vector gives an empty
        // sequence.
        const css::uno::Sequence<css::beans::PropertyValue> data(filterData.data(), sal_Int32(filterData.size()));
        const css::beans::PropertyValue args[] = {Property("FilterName", css::uno::Any(OUString::createFromAscii(filter))),
                                                  Property("Overwrite", css::uno::Any(true)),
                                                  Property("FilterData", css::uno::Any(data))};
        // storeToURL writes the PDF without making it the document's location, and Overwrite
        // replaces a file already at that path.
        Reference<css::frame::XStorable>(model, UNO_QUERY_THROW)
            ->storeToURL(FileUrl(pdf), css::uno::Sequence<css::beans::PropertyValue>(args, 3));
    });
}

int TextPagesCount(const Model& model) {
    return Uno([&] {
        // The view knows the laid-out pages; a document without a view has none laid out.
        Reference<css::frame::XController> controller = model->getCurrentController();
        // Thrown inside Uno, so it takes the same path as the office's own failures.
        if (!controller.is())
            throw OfficeError(QStringLiteral("文档没有视图，无法计算页数"));
        Reference<css::beans::XPropertySet> view(controller, UNO_QUERY);
        sal_Int32 pages = 0;
        // Not every view offers PageCount, so the property is checked first; a missing or
        // non-positive count falls through to the cursor.
        if (view.is() && view->getPropertySetInfo()->hasPropertyByName(OUString("PageCount")))
            view->getPropertyValue(OUString("PageCount")) >>= pages;
        if (pages <= 0) {
            // Moves the view cursor to the last page and takes its page number as the count, which
            // leaves the visible cursor there.
            Reference<css::text::XPageCursor> cursor(
                Reference<css::text::XTextViewCursorSupplier>(controller, UNO_QUERY_THROW)->getViewCursor(),
                UNO_QUERY_THROW);
            cursor->jumpToLastPage();
            pages = cursor->getPage();
        }
        return int(pages);
    });
}

// Passing the sheet as the selection limits the count to that sheet's pages, and IsPrinter asks
// for the printed layout.
int SheetPagesCount(const Model& model, const Sheet& sheet) {
    return Uno([&] {
        // The renderer that the PDF export and the printer use, limited to the one sheet.
        const css::beans::PropertyValue options[] = {Property("IsPrinter", css::uno::Any(true))};
        return int(Reference<css::view::XRenderable>(model, UNO_QUERY_THROW)
                       ->getRendererCount(css::uno::Any(sheet), css::uno::Sequence<css::beans::PropertyValue>(options, 1)));
    });
}

SheetPageSetup ReadSheetPageSetup(const Model& model, const Sheet& sheet) {
    return Uno([&] {
        const auto style = pageStyleOf(model, sheet);
        SheetPageSetup setup;
        // 2 means landscape and 1 portrait, the codes WriteSheetPageSetup tests.
        setup.orientation = get<sal_Bool>(style, "IsLandscape") ? 2 : 1;
        setup.leftMargin = toPoints(get<sal_Int32>(style, "LeftMargin"));
        setup.rightMargin = toPoints(get<sal_Int32>(style, "RightMargin"));
        setup.topMargin = toPoints(get<sal_Int32>(style, "TopMargin"));
        setup.bottomMargin = toPoints(get<sal_Int32>(style, "BottomMargin"));
        // A page style's header and footer lie inside its margins: their distance from the
        // page's edge is the margin itself.
        setup.headerMargin = setup.topMargin;
        setup.footerMargin = setup.bottomMargin;
        const sal_Int32 width = get<sal_Int32>(style, "Width"), height = get<sal_Int32>(style, "Height");
        // The shorter side is compared with the entry's width and the longer with its height, each
        // within 100 hundredths (1 mm), so orientation does not matter: a 29700 by 21000 landscape
        // page matches {9, 21000, 29700}.
        for (const Paper& paper : Papers)
            if (std::abs(std::min(width, height) - paper.width) <= 100 && std::abs(std::max(width, height) - paper.height) <= 100)
                setup.paperSize = paper.code;
        const sal_Int16 wide = get<sal_Int16>(style, "ScaleToPagesX"), tall = get<sal_Int16>(style, "ScaleToPagesY");
        // zoom is true only when none of the three fit-to-pages properties is set; a page fitted
        // through ScaleToPages alone reports false with both counts 0.
        setup.zoom = wide == 0 && tall == 0 && get<sal_Int16>(style, "ScaleToPages") == 0;
        setup.fitToPagesWide = wide;
        setup.fitToPagesTall = tall;
        setup.centerHorizontally = get<sal_Bool>(style, "CenterHorizontally");
        setup.centerVertically = get<sal_Bool>(style, "CenterVertically");
        return setup;
    });
}

void WriteSheetPageSetup(const Model& model, const Sheet& sheet, const SheetPageSetup& setup) {
    Uno([&] {
        const auto style = pageStyleOf(model, sheet);
        // Any orientation other than 2 is written as portrait.
        const bool landscape = setup.orientation == 2;
        sal_Int32 width = get<sal_Int32>(style, "Width"), height = get<sal_Int32>(style, "Height");
        // The current size is the fallback, so an unknown paperSize keeps it; a known code gives
        // portrait sides, which the swap below turns for landscape, e.g. 21000 by 29700 becomes
        // 29700 by 21000.
        for (const Paper& paper : Papers)
            if (paper.code == setup.paperSize) {
                width = paper.width;
                height = paper.height;
            }
        // The page's size follows its orientation: landscape is the wider one.
        if (landscape != (width > height))
            std::swap(width, height);
        set(style, "IsLandscape", css::uno::Any(landscape));
        set(style, "Width", css::uno::Any(width));
        set(style, "Height", css::uno::Any(height));
        set(style, "LeftMargin", css::uno::Any(toHmm(setup.leftMargin)));
        set(style, "RightMargin", css::uno::Any(toHmm(setup.rightMargin)));
        set(style, "TopMargin", css::uno::Any(toHmm(setup.topMargin)));
        set(style, "BottomMargin", css::uno::Any(toHmm(setup.bottomMargin)));
        // Zoom clears all three fit properties, while fitting writes only X and Y and leaves
        // ScaleToPages as it was; the header and footer margins in setup are not written, since
        // reading derives them from the top and bottom margins.
        if (setup.zoom) {
            set(style, "ScaleToPagesX", css::uno::Any(sal_Int16(0)));
            set(style, "ScaleToPagesY", css::uno::Any(sal_Int16(0)));
            set(style, "ScaleToPages", css::uno::Any(sal_Int16(0)));
        } else {
            set(style, "ScaleToPagesX", css::uno::Any(sal_Int16(setup.fitToPagesWide)));
            set(style, "ScaleToPagesY", css::uno::Any(sal_Int16(setup.fitToPagesTall)));
        }
        set(style, "CenterHorizontally", css::uno::Any(setup.centerHorizontally));
        set(style, "CenterVertically", css::uno::Any(setup.centerVertically));
    });
}

QString SheetPrintArea(const Sheet& sheet) {
    return Uno([&] {
        // Only the first print area is reported; a sheet without one gives an empty string.
        const auto areas = Reference<css::sheet::XPrintAreas>(sheet, UNO_QUERY_THROW)->getPrintAreas();
        if (areas.getLength() == 0)
            return QString();
        const css::table::CellRangeAddress& a = areas[0];
        // UNO gives 0-based inclusive bounds, while CellBlock takes a 1-based start plus row and
        // column counts: StartRow 0, StartColumn 1, EndRow 4, EndColumn 2 give {1, 2, 5, 2}.
        return AbsoluteAddress(
            CellBlock{a.StartRow + 1, a.StartColumn + 1, a.EndRow - a.StartRow + 1, a.EndColumn - a.StartColumn + 1});
    });
}

void SetSheetPrintArea(const Sheet& sheet, const QString& address) {
    std::optional<CellBlock> block;
    // An empty address clears the area; text that ParseA1 rejects throws before the sheet is
    // touched.
    if (!address.isEmpty() && !(block = ParseA1(address)))
        throw OfficeError(QStringLiteral("不是单元格地址：%1").arg(address));
    Uno([&] {
        Reference<css::sheet::XPrintAreas> areas(sheet, UNO_QUERY_THROW);
        if (!block) {
            areas->setPrintAreas({});
            return;
        }
        css::table::CellRangeAddress a;
        // A CellRangeAddress must name its sheet by index, which is taken from the sheet's own
        // range address.
        a.Sheet = Reference<css::sheet::XCellRangeAddressable>(sheet, UNO_QUERY_THROW)->getRangeAddress().Sheet;
        // Back to 0-based inclusive bounds: block {1, 2, 5, 2} gives rows 0 to 4 and columns 1 to
        // 2.
        a.StartRow = block->row - 1;
        a.StartColumn = block->column - 1;
        a.EndRow = block->lastRow() - 1;
        a.EndColumn = block->lastColumn() - 1;
        // Replaces every print area the sheet had with this one.
        areas->setPrintAreas(css::uno::Sequence<css::table::CellRangeAddress>(&a, 1));
    });
}

std::vector<SlideOutline> PresentationOutline(const Model& model) {
    return Uno([&] {
        std::vector<SlideOutline> slides;
        const auto pages = Reference<css::drawing::XDrawPagesSupplier>(model, UNO_QUERY_THROW)->getDrawPages();
        // One SlideOutline per draw page, in page order, even for a page with no title or text.
        for (sal_Int32 i = 0, n = pages->getCount(); i < n; ++i) {
            SlideOutline slide;
            Reference<css::container::XIndexAccess> shapes(pages->getByIndex(i), UNO_QUERY_THROW);
            for (sal_Int32 k = 0, m = shapes->getCount(); k < m; ++k) {
                Reference<css::uno::XInterface> shape(shapes->getByIndex(k), UNO_QUERY);
                // A later title shape on the same page overwrites an earlier one.
                if (supports(shape, "com.sun.star.presentation.TitleTextShape")) {
                    slide.title = toQ(Reference<css::text::XTextRange>(shape, UNO_QUERY_THROW)->getString());
                } else if (supports(shape, "com.sun.star.presentation.OutlinerShape")) {
                    // The paragraphs of every outliner shape on the page are appended in shape
                    // order.
                    auto paragraphs = Reference<css::container::XEnumerationAccess>(
                                          Reference<css::text::XText>(shape, UNO_QUERY_THROW), UNO_QUERY_THROW)
                                          ->createEnumeration();
                    while (paragraphs->hasMoreElements()) {
                        Reference<css::text::XTextRange> paragraph(paragraphs->nextElement(), UNO_QUERY_THROW);
                        sal_Int16 level = 0;
                        Reference<css::beans::XPropertySet> props(paragraph, UNO_QUERY);
                        // A paragraph without a property set keeps level 0.
                        if (props.is())
                            props->getPropertyValue(OUString("NumberingLevel")) >>= level;
                        const QString text = toQ(paragraph->getString());
                        // Empty paragraphs are dropped, so blank bullet lines leave no entry.
                        if (!text.isEmpty())
                            slide.paragraphs.emplace_back(int(level), text);
                    }
                }
            }
            slides.push_back(slide);
        }
        return slides;
    });
}

} // namespace qv::office::lo
