#pragma once
// A layer of a page or of the master page. Creating members place the new shape in
// front of the layer's shapes, make it the application's ActiveShape and leave the
// selection alone. Lengths in the document's unit.
#include "automation/draw/Collection.h"
#include "automation/draw/Forward.h"
#include "automation/draw/Shape.h"

#include <QImage>
#include <QString>
#include <memory>

namespace qv::draw {

namespace internal {
struct LayerNode;
}

class Layer {
public:
    Layer() = default;
    explicit Layer(std::shared_ptr<internal::LayerNode> node) : m_node(std::move(node)) {}
    bool IsNull() const { return !m_node; }
    bool operator==(const Layer& o) const { return m_node == o.m_node; }
    bool operator!=(const Layer& o) const { return m_node != o.m_node; }

    QString Name() const;
    void SetName(const QString& name) const;
    bool Printable() const;
    void SetPrintable(bool v) const;
    bool Visible() const;
    void SetVisible(bool v) const;
    bool Editable() const;
    void SetEditable(bool v) const;
    bool Master() const;         // a layer of the master page
    bool IsSpecialLayer() const; // desktop, guides or grid
    bool IsDesktopLayer() const;
    bool IsGuidesLayer() const;
    bool IsGridLayer() const;
    qv::draw::Page Page() const;
    qv::draw::Shapes Shapes() const;
    void Activate() const;
    void Delete() const;

    // left, top, right, bottom: corners in any order.
    Shape CreateRectangle(double left, double top, double right, double bottom, double radiusUL = 0,
                          double radiusUR = 0, double radiusLR = 0, double radiusLL = 0) const;
    // (x, y) = bottom-left corner.
    Shape CreateRectangle2(double x, double y, double width, double height, double radiusUL = 0,
                           double radiusUR = 0, double radiusLR = 0, double radiusLL = 0) const;
    Shape CreateEllipse(double left, double top, double right, double bottom, double startAngle = 90,
                        double endAngle = 90, bool pie = false) const;
    // Centre, radii (radius2 0 = radius1); angles in degrees; a pie when start ≠ end and pie.
    Shape CreateEllipse2(double centerX, double centerY, double radius1, double radius2 = 0,
                         double startAngle = 90, double endAngle = 90, bool pie = false) const;
    Shape CreatePolygon(double left, double top, double right, double bottom, int sides = 5, int type = 0) const;
    Shape CreatePerfectShape(const QString& kind, double left, double top, double right, double bottom) const;
    // Places a copy of a free curve as a curve shape.
    Shape CreateCurve(const qv::draw::Curve& curve) const;
    Shape CreateLineSegment(double x1, double y1, double x2, double y2) const;
    // (left, bottom) = start of the first baseline. size in points; bold/italic: -2 = keep
    // the default, 0 false, other true; alignment 0 none, 1 left, 2 right, 3 centre.
    Shape CreateArtisticText(double left, double bottom, const QString& text, int languageId = 0,
                             int charSet = 0, const QString& font = {}, double size = 0, int bold = -2,
                             int italic = -2, int underline = 0, int alignment = 0) const;
    // The frame's corners in any order (bottom above top is normalised).
    Shape CreateParagraphText(double left, double top, double right, double bottom, const QString& text = {},
                              int languageId = 0, int charSet = 0, const QString& font = {}, double size = 0,
                              int bold = -2, int italic = -2, int underline = 0, int alignment = 0) const;
    // kind "Table": a table of columns × rows cells over the box; HostError for a box
    // without width or height.
    Shape CreateCustomShape(const QString& kind, double left, double top, double right, double bottom,
                            int columns, int rows) const;
    // A bitmap shape of the picture over the box (resolution from the box size).
    Shape CreateBitmap(const QImage& image, double left, double top, double right, double bottom) const;
    // Guidelines go to the master guides layer whatever layer is asked.
    Shape CreateGuide(double x1, double y1, double x2, double y2) const;
    Shape CreateGuideAngle(double x, double y, double angle) const;
    // An instance of the document's symbol of that name, centred on (x, y).
    Shape CreateSymbol(double x, double y, const QString& name) const;

    // Pastes the table on the clipboard, centred on the layer's page (the active page for a
    // master layer). A desktop's clipboard carries a copied table as HTML: "Rich Text
    // Format" makes it a standard table (rows and columns with the HTML's widths, spans
    // merged, texts with their fonts and colours, cell backgrounds); "Enhanced Metafile"
    // draws it as a picture of a table would paste: one group of background rectangles,
    // cell border lines and texts. Formats compare case-insensitively. The pasted shape
    // becomes the selection and is answered. HostError with code
    // HostError::ClipboardFormatMissing when the clipboard holds no table; HostError for
    // any other format.
    ShapeRange PasteSpecial(const QString& format) const;

    const std::shared_ptr<internal::LayerNode>& node() const { return m_node; }
    internal::LayerNode& live() const;

private:
    std::shared_ptr<internal::LayerNode> m_node;
};

} // namespace qv::draw
