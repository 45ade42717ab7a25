#pragma once
// An ordered set of shapes with reference semantics: copies of a ShapeRange handle share
// one set, as the automation object does (engines empty the range they are given).
// Adding a shape the range holds changes nothing (membership by hash); a shape that is
// deleted leaves every range. A range is a view: changing it never changes a document.
#include "automation/draw/Forward.h"
#include "automation/draw/Shape.h"

#include <QList>
#include <QString>
#include <initializer_list>
#include <memory>
#include <vector>

namespace qv::draw {

namespace internal {
struct RangeData;
}

// Arguments of FindShapes/FindShape by name (C++20 designated initialisers:
// range.FindShapes({.Recursive = true, .Query = u"@type='curve'"_s})).
// Recursive defaults to false: searches stay on the top level unless asked.
struct FindArgs {
    QString Name = {};   // "" = any; compared without regard to case
    int Type = 0;        // 0 = any
    qint32 StaticID = 0; // 0 = any
    bool Recursive = false;
    QString Query = {};  // "" = every shape
};

class ShapeRange {
public:
    // A new empty range.
    ShapeRange();
    explicit ShapeRange(const QList<Shape>& shapes);

    int Count() const;
    // REQUIRES: 1 <= i <= Count(), else HostError.
    Shape Shapes(int i) const;
    Shape Item(int i) const { return Shapes(i); }
    Shape operator()(int i) const { return Shapes(i); }
    Shape FirstShape() const; // null when empty
    Shape LastShape() const;
    bool Contains(const Shape& s) const;
    int IndexOf(const Shape& s) const; // 1-based, 0 when not held
    QList<Shape> items() const;

    void Add(const Shape& s);
    void AddRange(const ShapeRange& other);
    void Remove(int i);
    void RemoveRange(const ShapeRange& other);
    void RemoveAll();
    // A new range with the same shapes.
    ShapeRange Clone() const;

    // Searches: the matches in this range's order; with Recursive, a group's matching
    // members follow the group's own place (pre-order), a matching group included.
    // HostError for a query that does not compile (with its position).
    ShapeRange FindShapes(const FindArgs& args) const;
    ShapeRange FindShapes(const QString& Name, int Type = 0, bool Recursive = false,
                          const QString& Query = {}) const;
    Shape FindShape(const FindArgs& args) const; // first match, null when none
    Shape FindShape(const QString& Name, int Type = 0, qint32 StaticID = 0, bool Recursive = false,
                    const QString& Query = {}) const;
    ShapeRange FindAnyOfType(std::initializer_list<int> types) const;

    // Joint box (document unit of the first shape's document; geometric).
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
    double PositionX() const;
    double PositionY() const;
    void SetPosition(double x, double y) const;
    void SetSize(double width, double height) const;
    void SetPositionEx(int referencePoint, double x, double y) const;
    void GetBoundingBox(double& x, double& y, double& width, double& height, bool includeOutline = false) const;
    Rect BoundingBox() const;
    void Move(double dx, double dy) const;
    // As Shape::AlignToPageCenter, the range's joint box on its first shape's page.
    void AlignToPageCenter(int alignType, int textOrigin = 2) const;
    // Each shape of the range aligned to target as Shape::AlignToShape does, one move a
    // shape in the range's order (a failure leaves the shapes before it moved); a member
    // that is the target stays. The target's box is read once, before anything moves.
    void AlignToShape(int alignType, const Shape& target, int textOrigin = 2) const;
    // The range as a whole moved so that its joint box's side (or centre) named by
    // alignType (the same bits) lies at x (horizontal bits) or y (vertical bits); the
    // coordinate of a direction alignType does not name is not used. Nothing for an empty
    // range.
    void AlignRangeToPoint(int alignType, double x, double y) const;
    void Stretch(double sx, double sy = 0, bool stretchParagraphText = true) const;
    void StretchEx(double centerX, double centerY, double sx, double sy, bool stretchParagraphText = true) const;
    void Rotate(double angle) const;
    void RotateEx(double angle, double centerX, double centerY) const;
    // Even spacing along a line, one change: the shapes taken in the order of their box
    // centres (left to right for type 3, top to bottom for type 24, equal centres in the
    // range's order), the first and the last stay where they are and the others move
    // along that axis only, so that every two neighbours stand the same distance apart
    // (a negative distance where they do not fit). 27 does both. Fewer than three shapes
    // do not move. HostError for any other type (left, centre, right, top, middle and
    // bottom distribution are not made).
    void Distribute(int type) const;

    // Structure. Group: HostError on an empty range; one shape makes a group of one; the
    // group takes the stacking place of its front-most member.
    Shape Group() const;
    // Curves (and shapes convertible to curves) into one curve with all sub-paths, in the
    // first shape's place; texts among other shapes become curves first. A range of texts
    // only combines into one text: the range's second shape survives (its place, position,
    // static id and formats) and its story is followed by the first's, then the third's
    // and so on, each run keeping its format; the others are deleted.
    Shape Combine() const;
    // The outer edge of everything the range's shapes paint (fill areas, the pens of their
    // outlines, bitmaps by their boxes, groups by their members), holes left out, as one
    // new curve of closed sub-paths with the default outline and no fill, in front of the
    // front-most shape; it becomes the active shape and the selection. Guidelines are
    // passed over. HostError when nothing is left or the shapes cover no area.
    Shape CreateBoundary() const;
    // The union of the shapes' fill areas as one new curve, welded in a balanced tree of
    // pairs in the range's order (1 with 2, 3 with 4…, then those in pairs): the union a
    // chain of Shape::Weld gives, with the look and place its last weld gives (the last
    // shape's), the shapes left as they are. Open sub-paths of curves are kept.
    // HostError on an empty range, shapes of two documents, or nothing left.
    Shape WeldInPairs() const;
    void Ungroup() const;
    void UngroupAll() const;
    ShapeRange UngroupEx() const;
    ShapeRange UngroupAllEx() const;
    void Delete() const;
    ShapeRange Duplicate(double offsetX = 0, double offsetY = 0) const;
    void ConvertToCurves() const;
    Shape ConvertToSymbol(const QString& name) const;
    // One picture of the range's shapes (outlines included) replaces them, at the place
    // of the front-most one, and takes their place in the selection; answers the new
    // bitmap (a new static id). imageType: 0 black and white (dithered or thresholded),
    // 1 sixteen colours, 3 up to 256 colours (dithered when asked), 2 grey, 4 RGB, 5 CMYK
    // (RGB pixels, tagged CMYK); any other number is 4. resolution in dots per inch;
    // transparent keeps a clear ground, else white; antiAliasing 0 paints without
    // smoothing. The colour profile and the overprint settings are accepted and change
    // nothing. HostError for an empty range, a resolution below 1 or a picture too large.
    Shape ConvertToBitmapEx(int imageType = 4, bool dithered = false, bool transparent = false,
                            int resolution = 72, int antiAliasing = 1, bool useColorProfile = true,
                            bool alwaysOverprintBlack = false, int overprintBlackLimit = 95) const;
    // Inverts the colours of the range's bitmaps (inside groups too), alpha kept; other
    // shapes stay as they are. One undo step.
    void ApplyEffectInvert() const;
    // Removes the effects of one kind (EffectKind: 0 blend, 1 extrude, 5 drop shadow,
    // 6 contour, 9 bevel) from the range: the effect groups of that kind which the range's
    // shapes control, and those among the range's shapes, are deleted; the control shapes
    // stay. Other kinds change nothing.
    void ClearEffect(int type) const;
    // Corners. Rectangles get the radius (at most half the shorter side) on every corner
    // with the corner kind (round, scallop, chamfer). Curves, and shapes that become
    // curves for it (ellipses, polygons, perfect shapes), get every cusp node between two
    // segments cut: the node is replaced by a round arc tangent to both segments
    // (Fillet), an arc about the node bulging inwards (Scallop) or a straight line
    // (Chamfer), from the point `radius` (Chamfer: distance1 on the segment arriving,
    // distance2 on the one leaving) along one segment to the point as far along the
    // other. A segment shared by two cut corners gives each at most half its length, a
    // segment ending in a free end its whole length. Groups are entered; other shapes
    // stay. combineSmoothSegments is accepted and changes nothing.
    void Fillet(double radius, bool combineSmoothSegments = true) const;
    void Scallop(double radius, bool combineSmoothSegments = true) const;
    void Chamfer(double distance1, double distance2, bool combineSmoothSegments = true) const;
    void OrderToFront() const;
    void OrderToBack() const;
    void MoveToLayer(const Layer& layer) const;

    // Look.
    void ApplyNoFill() const;
    void ApplyUniformFill(const Color& color) const;
    void ApplyFill(const Fill& fill) const;
    void ApplyOutline(const Outline& outline) const;
    // Only the arguments given change (width < 0: keep; null colour: keep).
    void SetOutlineProperties(double width = -1, const Color* color = nullptr) const;
    void SetLocked(bool locked) const;

    // Selection.
    void CreateSelection() const;
    void AddToSelection() const;
    void RemoveFromSelection() const;

    // For engines that read one range again and again and keep an index of it beside it.
    // Shapes are named there by keys: a key stays the same while its shape exists and
    // never names another shape; shapeOfKey is null once the shape is gone. A key costs
    // no memory of the shape's and needs no look at it to test membership.
    static quint64 keyOf(const Shape& s); // 0 for a null shape
    static Shape shapeOfKey(quint64 key);
    // Brings what shapeOfKey and the range members read of a shape into the processor's
    // caches without waiting, for an engine that knows which shapes it hands back next:
    // first (shape false) what the key leads through, then, a while later, the shape.
    static void prefetchKey(quint64 key, bool shape);
    // The same for an engine that reads the box, kind and story of many shapes in a row:
    // step 0 brings the shape near, step 1 (a while later; it reads the shape) its text,
    // step 2 (later again) the story's characters. Nothing for a null shape or another kind.
    static void prefetchRead(const Shape& s, int step);
    bool containsKey(quint64 key) const;
    // The changes the range has seen: all of them (a shape in, a shape out, a member's box
    // changed after it was read, the order changed: one each, and sometimes one more where
    // the range cannot tell) and, among them, the shapes that left it (removed, deleted,
    // the range emptied). While shapes only leave, both grow alike.
    struct Changes {
        quint64 all = 0, losses = 0;
    };
    Changes changes() const;
    // Puts the range's shapes in a new order: the shape of 0-based rank ranks[i] comes
    // i-th. HostError (and the range unchanged) unless ranks holds every rank once.
    void reorder(const std::vector<int>& ranks);

    const std::shared_ptr<internal::RangeData>& data() const { return m_data; }

private:
    std::shared_ptr<internal::RangeData> m_data;
};

} // namespace qv::draw
