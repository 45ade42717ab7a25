/*
 * Lays several PDF pages onto each sheet as vector content using qpdf. GridLayout divides a sheet
 * into equal cells measured from the top left, and HandoutLayout picks a grid for a slide count,
 * adding ruled note lines for three slides. ImposePdf takes any such layout, wraps each source
 * page as a form XObject, and places the pages into the cells in order. It starts a new sheet
 * every cells.size() pages, drawing the layout's decoration beneath the pages.
 */
#include "output/PdfImposition.h"

#include <QFile>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>

namespace qv {

SheetLayout GridLayout(QSizeF sheet, int columns, int rows, double margin, double gap) {
    SheetLayout layout{sheet, {}, {}};
    if (columns < 1 || rows < 1)
        return layout;
    // Example: on a 595 x 842 sheet with 2 columns, margin 36 and gap 18, each cell is (595 - 72 -
    // 18) / 2 = 252.5 wide, and the second column starts at 36 + 270.5 = 306.5.
    const double width = (sheet.width() - 2 * margin - (columns - 1) * gap) / columns;
    const double height = (sheet.height() - 2 * margin - (rows - 1) * gap) / rows;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            layout.cells.emplace_back(margin + column * (width + gap), margin + row * (height + gap), width, height);
    return layout;
}

SheetLayout HandoutLayout(QSizeF sheet, int slides) {
    constexpr double Margin = 36, Gap = 18;
    switch (slides) {
    case 1:
        return GridLayout(sheet, 1, 1, Margin, Gap);
    case 2:
        return GridLayout(sheet, 1, 2, Margin, Gap);
    case 4:
        return GridLayout(sheet, 2, 2, Margin, Gap);
    case 6:
        return GridLayout(sheet, 2, 3, Margin, Gap);
    case 9:
        return GridLayout(sheet, 3, 3, Margin, Gap);
    case 3: {
        // Slides down the left half; the right half of each row is ruled for notes.
        SheetLayout layout = GridLayout(sheet, 2, 3, Margin, Gap);
        std::vector<QRectF> left;
        QByteArray lines = "0.5 G 0.5 w\n";
        // With two columns the cells come in pairs per row: the even index is the slide cell and
        // the next one is its notes cell, which always exists because the grid has 6 cells.
        for (size_t i = 0; i < layout.cells.size(); i += 2) {
            left.push_back(layout.cells[i]);
            const QRectF notes = layout.cells[i + 1];
            constexpr int Lines = 7;
            for (int k = 1; k <= Lines; ++k) {
                // Lines sit at k/8 of the notes cell's height, and y is flipped because the
                // decoration uses PDF coordinates, which count from the bottom.
                const double y = sheet.height() - (notes.top() + notes.height() * k / (Lines + 1));
                lines += QByteArray::number(notes.left(), 'f', 2) + ' ' + QByteArray::number(y, 'f', 2) + " m " +
                         QByteArray::number(notes.right(), 'f', 2) + ' ' + QByteArray::number(y, 'f', 2) + " l S\n";
            }
        }
        layout.cells = left;
        // q and Q save and restore the graphics state, so the gray colour and line width set for
        // the rules do not carry over to the placed pages.
        layout.decoration = "q " + lines + "Q\n";
        return layout;
    }
    default:
        // A layout without cells makes ImposePdf return 0 without reading anything.
        return {sheet, {}, {}};
    }
}

int ImposePdf(const QString& in, const QString& out, const SheetLayout& layout) {
    if (layout.cells.empty() || !QFile::exists(in))
        return 0;
    try {
        QPDF source;
        source.setSuppressWarnings(true);
        // An unreadable or malformed file throws here and ends in the catch below.
        source.processFile(QFile::encodeName(in).constData());
        const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(source).getAllPages();
        if (pages.empty())
            return 0;
        QPDF target;
        target.emptyPDF();
        QPDFPageDocumentHelper sheets(target);
        const double height = layout.sheet.height();
        int written = 0;
        // The number of sheets rounds up: 10 pages in 4 cells gives 3 sheets, the last holding 2
        // pages.
        for (size_t first = 0; first < pages.size(); first += layout.cells.size()) {
            QPDFObjectHandle sheet = target.makeIndirectObject(QPDFObjectHandle::newDictionary());
            sheet.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
            sheet.replaceKey("/MediaBox", QPDFObjectHandle::newFromRectangle(
                                              QPDFObjectHandle::Rectangle(0, 0, layout.sheet.width(), height)));
            QPDFObjectHandle forms = QPDFObjectHandle::newDictionary();
            QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
            resources.replaceKey("/XObject", forms);
            sheet.replaceKey("/Resources", resources);
            QPDFPageObjectHelper helper(sheet);
            // The decoration comes first in the content stream, so the pages are drawn over it.
            std::string content = layout.decoration.toStdString();
            for (size_t k = 0; k < layout.cells.size() && first + k < pages.size(); ++k) {
                QPDFPageObjectHelper page = pages[first + k];
                // The page becomes a form XObject in the source document, and copyForeignObject
                // copies it with everything it refers to into the target.
                QPDFObjectHandle form = target.copyForeignObject(page.getFormXObjectForPage());
                // The names /P0, /P1 and so on only need to be unique within one sheet, because
                // each sheet gets its own resource dictionary.
                const std::string name = "/P" + std::to_string(k);
                forms.replaceKey(name, form);
                const QRectF& cell = layout.cells[k];
                // Cells are given from the top; PDF counts from the bottom.
                const QPDFObjectHandle::Rectangle rect(cell.left(), height - cell.bottom(), cell.right(),
                                                       height - cell.top());
                // The returned operators draw the form scaled into the rectangle with its
                // proportions kept; shrinking and enlarging are both allowed.
                content += helper.placeFormXObject(form, name, rect, true, true, true);
            }
            sheet.replaceKey("/Contents", QPDFObjectHandle::newStream(&target, content));
            sheets.addPage(helper, false);
            ++written;
        }
        // The writer keeps the name's pointer until it has written, not a copy.
        const QByteArray outName = QFile::encodeName(out);
        QPDFWriter writer(target, outName.constData());
        writer.write();
        return written;
    } catch (const std::exception&) {
        // Any partly written output is removed, so a failure leaves no file behind.
        QFile::remove(out);
        return 0;
    }
}

} // namespace qv
