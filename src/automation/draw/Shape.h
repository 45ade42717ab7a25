#pragma once
// A shape handle. Lengths are in the document's unit; sizes and positions that take no
// point of their own anchor at the document's ReferencePoint. y grows upwards.
//
// A default-constructed Shape is null ("Nothing"); every member but IsNull/operator==
// throws HostError on a null handle or on a shape that was deleted (or whose document
// closed). Boxes are geometric: outlines are left out unless a member says otherwise.
#include "automation/draw/Collection.h"
#include "automation/draw/Forward.h"
#include "automation/draw/Rect.h"

#include <QString>
#include <QVariant>
#include <memory>

namespace qv::draw {

namespace internal {
struct ShapeNode;
}

class Shape {
public:
    Shape() = default;
    explicit Shape(std::shared_ptr<internal::ShapeNode> node) : m_node(std::move(node)) {}

    bool IsNull() const { return !m_node; }
    bool operator==(const Shape& o) const { return m_node == o.m_node; }
    bool operator!=(const Shape& o) const { return m_node != o.m_node; }
    // False once the shape was deleted or its document closed.
    bool IsAlive() const;

    // Identity and kind.
    int Type() const;
    // The type's query name ("rectangle", "text:artistic", "plugin:Table", ...).
    QString TypeName() const;
    qint32 StaticID() const;
    QString Name() const;
    void SetName(const QString& name) const;
    bool Locked() const;
    void SetLocked(bool locked) const;
    bool IsSimpleShape() const;
    bool CanHaveFill() const;
    bool CanHaveOutline() const;

    // Where it lives.
    qv::draw::Document Document() const;
    qv::draw::Page Page() const;
    qv::draw::Layer Layer() const;
    Shape ParentGroup() const; // group, table or effect group holding it; null at top level
    // Members of a group (front to back); empty for other kinds.
    qv::draw::Shapes Shapes() const;

    // Box (document unit).
    double LeftX() const;
    double RightX() const;
    double TopY() const;
    double BottomY() const;
    double CenterX() const;
    double CenterY() const;
    double SizeWidth() const;
    double SizeHeight() const;
    void SetLeftX(double v) const;
    void SetRightX(double v) const;
    void SetTopY(double v) const;
    void SetBottomY(double v) const;
    void SetCenterX(double v) const;
    void SetCenterY(double v) const;
    void SetSizeWidth(double v) const;
    void SetSizeHeight(double v) const;
    // The reference point's position.
    double PositionX() const;
    double PositionY() const;
    void GetPosition(double& x, double& y) const;
    void SetPosition(double x, double y) const;
    void GetSize(double& width, double& height) const;
    void SetSize(double width, double height) const;
    void SetPositionEx(int referencePoint, double x, double y) const;
    void SetSizeEx(double centerX, double centerY, double width, double height) const;
    void GetBoundingBox(double& x, double& y, double& width, double& height, bool includeOutline = false) const;
    Rect BoundingBox() const;

    // Transforms.
    void Move(double dx, double dy) const;
    // Centres on the page the shape lies on (the document's active page for shapes of the
    // master layers): alignType bits 3 horizontally (1 left, 2 right), 12 vertically (4 top,
    // 8 bottom); 15 centres both ways. Boxes are geometric whatever textOrigin says.
    void AlignToPageCenter(int alignType, int textOrigin = 2) const;
    // Moves the shape so that its box lines up with target's: alignType bits 3
    // horizontally (1 left edges, 2 right edges, 3 centres), 12 vertically (4 top edges,
    // 8 bottom edges, 12 centres); 0 moves nothing. Boxes are geometric whatever
    // textOrigin says. HostError for a null or deleted target.
    void AlignToShape(int alignType, const Shape& target, int textOrigin = 2) const;
    void Stretch(double sx, double sy = 0, bool stretchParagraphText = true) const; // sy 0 = sx
    void StretchEx(double centerX, double centerY, double sx, double sy, bool stretchParagraphText = true) const;
    void Rotate(double angle) const; // degrees, counter-clockwise, about the rotation centre
    void RotateEx(double angle, double centerX, double centerY) const;
    double RotationAngle() const;
    void SetRotationAngle(double angle) const;
    double RotationCenterX() const;
    double RotationCenterY() const;
    void SetRotationCenterX(double x) const;
    void SetRotationCenterY(double y) const;
    void Flip(int axes) const; // 1 horizontal, 2 vertical, 3 both

    // Stacking order and life.
    void OrderToFront() const;
    void OrderToBack() const;
    void OrderFrontOf(const Shape& other) const;
    void OrderBackOf(const Shape& other) const;
    void MoveToLayer(const qv::draw::Layer& layer) const;
    Shape Duplicate(double offsetX = 0, double offsetY = 0) const;
    void Delete() const;
    void AddToSelection() const;
    void RemoveFromSelection() const;
    bool Selected() const;
    void CreateSelection() const;

    // Groups.
    void Ungroup() const;
    void UngroupAll() const;
    ShapeRange UngroupEx() const;
    ShapeRange UngroupAllEx() const;

    // Look.
    qv::draw::Fill Fill() const;
    qv::draw::Outline Outline() const;
    int TransparencyType() const; // 0 none, 1 uniform, 2 fountain, 3 pattern, 4 texture
    // 0..100 (100 invisible); 0 without transparency. A group's transparency applies to
    // its members as one layer.
    int TransparencyUniform() const;
    void ApplyUniformTransparency(int amount) const; // amount clamped to 0..100
    void ApplyNoTransparency() const;
    void ApplyNoFill() const;
    void ApplyUniformFill(const Color& color) const;
    void CopyPropertiesFrom(const Shape& source, int flags) const; // 1 outline, 2 outline colour, 4 fill, 8 text

    // Kind-specific parts (null handles on shapes of other kinds).
    qv::draw::Curve Curve() const;        // curves only
    qv::draw::Curve DisplayCurve() const; // outline of any shape as a free curve
    qv::draw::Text Text() const;          // texts
    qv::draw::Table Custom() const;       // tables
    qv::draw::Bitmap Bitmap() const;      // bitmaps
    qv::draw::PowerClip PowerClip() const; // null when it holds no PowerClip contents
    qv::draw::Effects Effects() const;
    // An effect group's effect (blend, extrude, contour, drop shadow, bevel); null for
    // every other shape.
    qv::draw::Effect Effect() const;
    // Shapes linked to this one, by link type. 8: the effect groups that its drop-shadow,
    // contour and extrude effects generated, in the order they were applied. Any other type:
    // an empty range.
    ShapeRange GetLinkedShapes(int linkType) const;
    // A contour around (direction 1), inside (0) or towards the centre of (2) the shape:
    // `steps` curves `offset` apart (document unit), the last one filled with fillColor,
    // outlined in outlineColor at the shape's outline width, in an effect group right
    // behind the shape. Corners, end caps of open sub-paths and the mitre limit as
    // Effect::SetCornerType and the others describe them. The shape's fill area counts
    // (closed sub-paths; glyphs for texts, boxes for bitmaps, members for groups); open
    // sub-paths grow into bands outwards. HostError for an offset of 0 or below, fewer
    // than one step, a shape that cannot take a contour (guidelines, effect groups) or a
    // first contour that leaves nothing.
    qv::draw::Effect CreateContour(int direction, double offset, int steps, int blendType, const Color& outlineColor,
                                   const Color& fillColor, int endCapType = 0, int cornerType = 0,
                                   double miterLimit = 45) const;
    // The union of this shape's and target's areas (closed sub-paths; open sub-paths of
    // curves are kept as they are) as a new curve, in target's place and with target's
    // fill, outline and name; the sources are deleted unless asked to stay. The new curve
    // becomes the active shape. HostError when either is null, dead or is the other.
    Shape Weld(const Shape& target, bool leaveSource = false, bool leaveTarget = false) const;
    qv::draw::Symbol Symbol() const;      // symbol instances
    qv::draw::ShapeProperties Properties() const;

    // Rectangle, ellipse and polygon members.
    double RectangleMaxRadius() const;
    void RectangleSetRadius(double radius) const;
    int EllipseType() const;
    double EllipseStartAngle() const;
    double EllipseEndAngle() const;
    void EllipseSetAngles(double startAngle, double endAngle) const;
    double EllipseHRadius() const;
    double EllipseVRadius() const;
    int PolygonType() const;
    int PolygonSides() const;
    // Guidelines.
    double GuideAngle() const;

    // 0 outside, 1 on the outline, 2 inside (even-odd).
    int IsOnShape(double x, double y, double hotArea = -1) const;

    // Converts in place (keeps the static id): rectangles, ellipses, polygons, perfect
    // shapes and texts become curves.
    void ConvertToCurves() const;

    // Break apart: a curve of several sub-paths becomes one curve per sub-path; a text of
    // several lines falls apart into its lines (a paragraph's lines as wrapped in its
    // frame), a text of one line into its words, a word into its characters, each piece a
    // new artistic text standing where it was drawn. The pieces are new shapes in the
    // shape's place and the shape is deleted; a shape that does not fall apart stays.
    // BreakApartEx answers the pieces (or the shape itself when it stayed).
    void BreakApart() const;
    ShapeRange BreakApartEx() const;

    // PowerClip: puts this shape into container's contents.
    void AddToPowerClip(const Shape& container, bool centre = false) const;

    // A picture of the shape replaces it (ShapeRange::ConvertToBitmapEx has the rules);
    // answers the new bitmap.
    Shape ConvertToBitmapEx(int imageType = 4, bool dithered = false, bool transparent = false,
                            int resolution = 72, int antiAliasing = 1, bool useColorProfile = true,
                            bool alwaysOverprintBlack = false, int overprintBlackLimit = 95) const;

    // The overlap of this shape and target as a new shape in front of target; each of the
    // two stays unless its Leave flag is false. Taken for a rectangle and a bitmap (either
    // way round, both upright): a new bitmap of the bitmap's pixels inside the rectangle,
    // snapped to its pixel grid, at its resolution and colour mode. HostError for other
    // pairs and for shapes that do not overlap.
    Shape Intersect(const Shape& target, bool leaveSource = true, bool leaveTarget = true) const;

    // A query-language expression on this shape, rendered as text.
    QString Evaluate(const QString& expression) const;

    // Host side.
    const std::shared_ptr<internal::ShapeNode>& node() const { return m_node; }
    internal::ShapeNode& live() const; // throws when null or dead

private:
    std::shared_ptr<internal::ShapeNode> m_node;
};

} // namespace qv::draw
