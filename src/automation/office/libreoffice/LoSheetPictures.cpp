/*
 * Lists, adds and deletes the pictures on a Calc sheet's drawing page, and wraps each picture
 * shape in a LoSheetPicture. That object answers the picture's top-left cell, its size in points
 * and its image bytes, and it can remove the shape. SheetPictures and AddSheetPicture both reach
 * the page through drawPageOf. A picture object keeps the session, model, sheet and shape it was
 * made from. Each of its calls first runs live(), which checks the model and refuses a picture
 * already deleted through this object.
 */
#include "automation/office/libreoffice/LoSheetPictures.h"

#include <com/sun/star/awt/Point.hpp>
#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/drawing/XDrawPage.hpp>
#include <com/sun/star/drawing/XDrawPageSupplier.hpp>
#include <com/sun/star/drawing/XShape.hpp>
#include <com/sun/star/drawing/XShapes.hpp>
#include <com/sun/star/graphic/GraphicProvider.hpp>
#include <com/sun/star/graphic/XGraphic.hpp>
#include <com/sun/star/graphic/XGraphicProvider.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/sheet/XCellAddressable.hpp>
#include <com/sun/star/table/CellAddress.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/table/XTableRows.hpp>

#include <QFile>
#include <QTemporaryDir>

namespace qv::office::lo {

namespace {

using rtl::OUString;
using Model = Reference<css::frame::XModel>;
using Sheet = Reference<css::sheet::XSpreadsheet>;
using Shape = Reference<css::drawing::XShape>;

// Sheet coordinates are hundredths of a millimetre.
double toPoints(sal_Int32 hmm) {
    // One inch is 2540 hundredths of a millimetre and 72 points, so 2540 gives 72.0 and 1000 gives
    // about 28.35.
    return double(hmm) * 72.0 / 2540.0;
}
sal_Int32 toHmm(double points) {
    // Adding 0.5 rounds to the nearest unit for positive sizes: 10 points gives 352.78 + 0.5,
    // which truncates to 353.
    return sal_Int32(points * 2540.0 / 72.0 + 0.5);
}

// Builds one named entry of the descriptor sequences that GraphicProvider's query and store calls
// take.
css::beans::PropertyValue prop(const char* name, const css::uno::Any& value) {
    css::beans::PropertyValue p;
    p.Name = OUString::createFromAscii(name);
    p.Value = value;
    return p;
}

// A Calc sheet offers its drawing layer only through this supplier, which the type
// library marks deprecated in favour of the documents' page list.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
Reference<css::drawing::XDrawPage> drawPageOf(const Sheet& sheet) {
    return Reference<css::drawing::XDrawPageSupplier>(sheet, UNO_QUERY_THROW)->getDrawPage();
}
#pragma GCC diagnostic pop

// The index (from 0) of the column or row whose band holds `pos`: walks the sizes,
// for shapes that lie on the page rather than on a cell.
template <class Lines>
int indexAt(const Lines& lines, const char* sizeName, sal_Int32 pos) {
    Reference<css::container::XIndexAccess> list(lines, UNO_QUERY_THROW);
    // `edge` is where band i starts, so band i covers [edge, edge + size).
    sal_Int32 edge = 0;
    const sal_Int32 n = list->getCount();
    for (sal_Int32 i = 0; i < n; ++i) {
        sal_Int32 size = 0;
        Reference<css::beans::XPropertySet>(list->getByIndex(i), UNO_QUERY_THROW)
            ->getPropertyValue(OUString::createFromAscii(sizeName)) >>= size;
        // With widths 2258 and 2258, pos 3000 is not below 2258, so edge becomes 2258; it is below
        // 4516, so the result is 1.
        if (pos < edge + size)
            return i;
        edge += size;
    }
    // A position beyond the last band counts as the last column or row.
    return n - 1;
}

// One picture shape on a sheet's drawing page, with 1-based cell coordinates and sizes in points.
class LoSheetPicture final : public SheetPicture {
public:
    LoSheetPicture(std::shared_ptr<Session> session, Model model, Sheet sheet, Shape shape)
        : m_session(std::move(session)), m_model(std::move(model)), m_sheet(std::move(sheet)),
          m_shape(std::move(shape)) {}

    // Calc addresses count from 0, so 1 is added to get 1-based values.
    int TopLeftRow() const override { return cell().Row + 1; }
    int TopLeftColumn() const override { return cell().Column + 1; }
    double Width() const override {
        live();
        return Uno([&] { return toPoints(m_shape->getSize().Width); });
    }
    double Height() const override {
        live();
        return Uno([&] { return toPoints(m_shape->getSize().Height); });
    }
    // Writes the shape's graphic as PNG into a temporary directory, then reads the file back. The
    // result is PNG bytes whatever format the picture was inserted from.
    QByteArray ImageData() const override {
        live();
        // The directory and the file inside it are removed when `dir` goes out of scope, after
        // readAll has copied the bytes.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("picture.png"));
        Uno([&] {
            Reference<css::graphic::XGraphic> graphic;
            Reference<css::beans::XPropertySet>(m_shape, UNO_QUERY_THROW)->getPropertyValue(OUString("Graphic")) >>=
                graphic;
            // A graphic shape whose Graphic property is empty throws here, before any file is
            // written.
            if (!graphic.is())
                throw OfficeError(QStringLiteral("图片没有图像数据"));
            const auto provider = css::graphic::GraphicProvider::create(m_session->context);
            const css::beans::PropertyValue props[] = {prop("URL", css::uno::Any(FileUrl(file))),
                                                       prop("MimeType", css::uno::Any(OUString("image/png")))};
            provider->storeGraphic(graphic, css::uno::Sequence<css::beans::PropertyValue>(props, 2));
        });
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            throw OfficeError(QStringLiteral("无法读取图片的图像数据"));
        return f.readAll();
    }
    void Delete() override {
        live();
        Uno([&] { Reference<css::drawing::XShapes>(drawPageOf(m_sheet), UNO_QUERY_THROW)->remove(m_shape); });
        // The flag is set only after remove() returns, and from then on live() rejects every call
        // on this object.
        m_deleted = true;
    }

private:
    void live() const {
        CheckOpen(m_model);
        if (m_deleted)
            throw OfficeError(QStringLiteral("图片已被删除"));
    }
    // The 0-based cell under the shape's top-left corner.
    css::table::CellAddress cell() const {
        live();
        return Uno([&] {
            Reference<css::beans::XPropertySet> props(m_shape, UNO_QUERY_THROW);
            Reference<css::sheet::XCellAddressable> anchor;
            props->getPropertyValue(OUString("Anchor")) >>= anchor;
            // A shape anchored to a cell reports that cell directly.
            if (anchor.is())
                return anchor->getCellAddress();
            // Otherwise the shape is on the page, and its position is matched against the column
            // widths and row heights with indexAt.
            const css::awt::Point p = m_shape->getPosition();
            Reference<css::table::XColumnRowRange> lines(m_sheet, UNO_QUERY_THROW);
            css::table::CellAddress a;
            a.Column = indexAt(lines->getColumns(), "Width", p.X);
            a.Row = indexAt(lines->getRows(), "Height", p.Y);
            return a;
        });
    }

    std::shared_ptr<Session> m_session;
    Model m_model;
    Sheet m_sheet;
    Shape m_shape;
    bool m_deleted = false;
};

} // namespace

// Wraps every shape on the sheet's page that supports the GraphicObjectShape service, in page
// order. Charts and drawn shapes are skipped.
std::vector<SheetPicturePtr> SheetPictures(const std::shared_ptr<Session>& session, const Model& model,
                                           const Sheet& sheet) {
    CheckOpen(model);
    return Uno([&] {
        std::vector<SheetPicturePtr> out;
        Reference<css::container::XIndexAccess> shapes(drawPageOf(sheet), UNO_QUERY_THROW);
        // getCount() is read again on each pass; the loop does not change the page.
        for (sal_Int32 i = 0; i < shapes->getCount(); ++i) {
            Shape shape(shapes->getByIndex(i), UNO_QUERY);
            Reference<css::lang::XServiceInfo> info(shape, UNO_QUERY);
            // Both queries use UNO_QUERY, so an element lacking either interface is skipped
            // instead of throwing.
            if (shape.is() && info.is() && info->supportsService(OUString("com.sun.star.drawing.GraphicObjectShape")))
                out.push_back(std::make_shared<LoSheetPicture>(session, model, sheet, shape));
        }
        return out;
    });
}

// Loads `file` as a graphic, places it at the 1-based cell (row, column) with the given size in
// points, and anchors it to that cell.
SheetPicturePtr AddSheetPicture(const std::shared_ptr<Session>& session, const Model& model, const Sheet& sheet,
                                const QString& file, int row, int column, double width, double height) {
    CheckOpen(model);
    return Uno([&]() -> SheetPicturePtr {
        const auto provider = css::graphic::GraphicProvider::create(session->context);
        const css::beans::PropertyValue props[] = {prop("URL", css::uno::Any(FileUrl(file)))};
        Reference<css::graphic::XGraphic> graphic;
        try {
            graphic = provider->queryGraphic(css::uno::Sequence<css::beans::PropertyValue>(props, 1));
        } catch (const css::uno::Exception&) {
        }
        if (!graphic.is())
            throw OfficeError(QStringLiteral("不是图片：%1").arg(file));
        // The shape comes from the document's own factory, then goes onto the sheet's page before
        // its properties are set.
        Shape shape(Reference<css::lang::XMultiServiceFactory>(model, UNO_QUERY_THROW)
                        ->createInstance(OUString("com.sun.star.drawing.GraphicObjectShape")),
                    UNO_QUERY_THROW);
        Reference<css::drawing::XShapes>(drawPageOf(sheet), UNO_QUERY_THROW)->add(shape);
        Reference<css::beans::XPropertySet> shapeProps(shape, UNO_QUERY_THROW);
        shapeProps->setPropertyValue(OUString("Graphic"), css::uno::Any(graphic));
        // The arguments are 1-based, and getCellByPosition takes column first and 0-based.
        const Reference<css::table::XCell> cell = sheet->getCellByPosition(column - 1, row - 1);
        css::awt::Point at;
        Reference<css::beans::XPropertySet>(cell, UNO_QUERY_THROW)->getPropertyValue(OUString("Position")) >>= at;
        // The cell's Position property places the shape at the cell's top-left corner on the page.
        shape->setPosition(at);
        shape->setSize(css::awt::Size(toHmm(width), toHmm(height)));
        // Anchoring last ties the already positioned shape to the cell, so cell() later reads this
        // cell back through Anchor.
        shapeProps->setPropertyValue(OUString("Anchor"), css::uno::Any(cell));
        return std::make_shared<LoSheetPicture>(session, model, sheet, shape);
    });
}

void DeleteSheetShapes(const Reference<css::sheet::XSpreadsheet>& sheet) {
    Uno([&] {
        const Reference<css::drawing::XShapes> shapes(drawPageOf(sheet), UNO_QUERY_THROW);
        // Removing from the last index down keeps each remaining shape at the index the loop will
        // read next.
        for (sal_Int32 i = shapes->getCount(); i > 0; --i)
            shapes->remove(Reference<css::drawing::XShape>(shapes->getByIndex(i - 1), UNO_QUERY_THROW));
    });
}

} // namespace qv::office::lo
