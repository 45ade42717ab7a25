/*
 * Implements the Shape handle by forwarding each member to the ShapeNode that live() resolves.
 * Geometry is held in millimetres, and public lengths pass through toMm and fromMm at the
 * boundary. Edits open a ChangeScope named after the action and call saveShape before touching
 * node data, while moves, sizes, flips and rotations go through transformShape. Boxes come from
 * shapeBox as QRectF, whose top() is the smaller y: with y growing upwards, top() is the lower
 * edge and bottom() the upper one.
 */
#include "automation/draw/Shape.h"

#include "automation/draw/Bitmap.h"
#include "automation/draw/Curve.h"
#include "automation/draw/Document.h"
#include "automation/draw/Effects.h"
#include "automation/draw/Fill.h"
#include "automation/draw/HostError.h"
#include "automation/draw/Layer.h"
#include "automation/draw/Outline.h"
#include "automation/draw/Page.h"
#include "automation/draw/PowerClip.h"
#include "automation/draw/Properties.h"
#include "automation/draw/Query.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/Symbol.h"
#include "automation/draw/Table.h"
#include "automation/draw/Text.h"
#include "automation/draw/Units.h"
#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/Geometry.h"
#include "automation/draw/internal/ShapeSlots.h"
#include "automation/draw/internal/TypeNames.h"

#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw {

using namespace internal;

// Every member calls this first, so a null or dead handle fails before any ChangeScope is opened.
ShapeNode& Shape::live() const { return liveShape(m_node); }
bool Shape::IsAlive() const { return m_node && m_node->alive; }

int Shape::Type() const { return live().d.type; }
QString Shape::TypeName() const { return shapeTypeName(live()); }
qint32 Shape::StaticID() const { return live().staticId; }
QString Shape::Name() const { return live().d.name; }

// Unlike SetLocked, there is no equality check, so renaming to the current name still opens a
// change.
void Shape::SetName(const QString& name) const {
    ShapeNode& n = live();
    ChangeScope scope(n.doc, u"Rename"_s);
    saveShape(n.doc, &n);
    n.d.name = name;
}

bool Shape::Locked() const { return live().d.locked; }
void Shape::SetLocked(bool locked) const {
    ShapeNode& n = live();
    // Skips opening a change when the state would not differ.
    if (n.d.locked == locked) return;
    ChangeScope scope(n.doc, locked ? u"Lock"_s : u"Unlock"_s);
    saveShape(n.doc, &n);
    n.d.locked = locked;
}

// Simple means a single drawable node: not group-like, not a symbol, not a table, and holding no
// PowerClip contents.
bool Shape::IsSimpleShape() const {
    const ShapeNode& n = live();
    return !n.isGroupLike() && n.d.type != TypeSymbol && n.d.type != TypeCustom && n.clip.empty();
}

bool Shape::CanHaveFill() const { return canHaveFill(live()); }
bool Shape::CanHaveOutline() const { return canHaveOutline(live()); }

qv::draw::Document Shape::Document() const { return qv::draw::Document(live().doc->shared_from_this()); }

// A shape with no page from pageOf answers a null Page rather than throwing.
qv::draw::Page Shape::Page() const {
    PageNode* p = pageOf(&live());
    return p ? qv::draw::Page(p->shared_from_this()) : qv::draw::Page();
}

qv::draw::Layer Shape::Layer() const {
    ShapeNode& n = live();
    return n.layer ? qv::draw::Layer(n.layer->shared_from_this()) : qv::draw::Layer();
}

Shape Shape::ParentGroup() const {
    ShapeNode& n = live();
    // Shapes inside PowerClip contents report no parent group.
    if (!n.parent || n.inClip) return Shape();
    return Shape(n.parent->shared_from_this());
}

qv::draw::Shapes Shape::Shapes() const {
    // Called only for the null and dead check; the collection is built from the node pointer.
    live();
    return qv::draw::Shapes::ofGroup(m_node);
}

// ---- box ------------------------------------------------------------------------------

namespace {
QRectF boxMm(const ShapeNode& n) { return shapeBox(n); }
// Millimetres to the document's unit.
double u(const ShapeNode& n, double mm) { return fromMm(n.doc, mm); }

void moveBy(ShapeNode& n, double dxMm, double dyMm) {
    // A zero move returns before any ChangeScope, so it records nothing.
    if (dxMm == 0 && dyMm == 0) return;
    ChangeScope scope(n.doc, u"Move"_s);
    transformShape(n.doc, &n, QTransform::fromTranslate(dxMm, dyMm));
}

QPointF anchor(const ShapeNode& n, const QRectF& box) { return ReferencePointOf(box, n.doc->referencePoint); }

// A negative wanted side means keep that side (scale 1). Example: a 20 mm wide box asked for 30 mm
// wide and height -1 gives sx 1.5 and sy 1. A side of zero or less can only be asked for its own
// current value; any other value throws.
void scaleTo(ShapeNode& n, double wMm, double hMm, const QPointF& at) {
    const QRectF b = boxMm(n);
    if ((wMm >= 0 && b.width() <= 0 && wMm != b.width()) || (hMm >= 0 && b.height() <= 0 && hMm != b.height()))
        throw HostError(u"没有宽度或高度的对象不能缩放"_s);
    const double sx = wMm < 0 || b.width() <= 0 ? 1 : wMm / b.width();
    const double sy = hMm < 0 || b.height() <= 0 ? 1 : hMm / b.height();
    // Nothing to scale, so no change is opened.
    if (sx == 1 && sy == 1) return;
    ChangeScope scope(n.doc, u"Size"_s);
    transformShape(n.doc, &n, scaleAbout(at, sx, sy));
}

void addRotation(DocNode* doc, ShapeNode* n, double a) {
    saveShape(doc, n);
    // The double fmod keeps the angle in [0, 360) for negative sums too: 10 + (-30) = -20, fmod
    // gives -20, +360 gives 340, fmod gives 340.
    n->d.rotation = std::fmod(std::fmod(n->d.rotation + a, 360.0) + 360.0, 360.0);
    // Members of a group get the same increment, so their stored angles follow the group.
    for (auto& c : n->children) addRotation(doc, c.get(), a);
}
} // namespace

double Shape::LeftX() const { const ShapeNode& n = live(); return u(n, boxMm(n).left()); }
double Shape::RightX() const { const ShapeNode& n = live(); return u(n, boxMm(n).right()); }
// QRectF bottom() is the larger y, which is the upper edge here.
double Shape::TopY() const { const ShapeNode& n = live(); return u(n, boxMm(n).bottom()); }
// QRectF top() is the smaller y, which is the lower edge here.
double Shape::BottomY() const { const ShapeNode& n = live(); return u(n, boxMm(n).top()); }
double Shape::CenterX() const { const ShapeNode& n = live(); return u(n, boxMm(n).center().x()); }
double Shape::CenterY() const { const ShapeNode& n = live(); return u(n, boxMm(n).center().y()); }
double Shape::SizeWidth() const { const ShapeNode& n = live(); return u(n, boxMm(n).width()); }
double Shape::SizeHeight() const { const ShapeNode& n = live(); return u(n, boxMm(n).height()); }

// Setters move by the gap between the wanted and current edge: a left edge at 10 mm set to 25 mm
// moves 15 mm right.
void Shape::SetLeftX(double v) const { ShapeNode& n = live(); moveBy(n, toMm(n.doc, v) - boxMm(n).left(), 0); }
void Shape::SetRightX(double v) const { ShapeNode& n = live(); moveBy(n, toMm(n.doc, v) - boxMm(n).right(), 0); }
void Shape::SetTopY(double v) const { ShapeNode& n = live(); moveBy(n, 0, toMm(n.doc, v) - boxMm(n).bottom()); }
void Shape::SetBottomY(double v) const { ShapeNode& n = live(); moveBy(n, 0, toMm(n.doc, v) - boxMm(n).top()); }
void Shape::SetCenterX(double v) const { ShapeNode& n = live(); moveBy(n, toMm(n.doc, v) - boxMm(n).center().x(), 0); }
void Shape::SetCenterY(double v) const { ShapeNode& n = live(); moveBy(n, 0, toMm(n.doc, v) - boxMm(n).center().y()); }

void Shape::SetSizeWidth(double v) const {
    ShapeNode& n = live();
    // Height -1 leaves the height as it is, so the proportions change.
    scaleTo(n, toMm(n.doc, v), -1, anchor(n, boxMm(n)));
}
void Shape::SetSizeHeight(double v) const {
    ShapeNode& n = live();
    scaleTo(n, -1, toMm(n.doc, v), anchor(n, boxMm(n)));
}

// The position is the document reference point taken on the geometric box.
double Shape::PositionX() const { const ShapeNode& n = live(); return u(n, anchor(n, boxMm(n)).x()); }
double Shape::PositionY() const { const ShapeNode& n = live(); return u(n, anchor(n, boxMm(n)).y()); }
void Shape::GetPosition(double& x, double& y) const { x = PositionX(), y = PositionY(); }

void Shape::SetPosition(double x, double y) const {
    ShapeNode& n = live();
    const QPointF a = anchor(n, boxMm(n));
    moveBy(n, toMm(n.doc, x) - a.x(), toMm(n.doc, y) - a.y());
}

void Shape::GetSize(double& width, double& height) const { width = SizeWidth(), height = SizeHeight(); }

void Shape::SetSize(double width, double height) const {
    ShapeNode& n = live();
    const QRectF b = boxMm(n);
    double w = toMm(n.doc, width), h = toMm(n.doc, height);
    // A zero side keeps the proportions.
    if (h == 0 && b.width() > 0) h = b.height() * w / b.width();
    if (w == 0 && b.height() > 0) w = b.width() * h / b.height();
    scaleTo(n, w, h, anchor(n, b));
}

void Shape::SetPositionEx(int referencePoint, double x, double y) const {
    ShapeNode& n = live();
    // Same as SetPosition, but with the given reference point instead of the document's.
    const QPointF a = ReferencePointOf(boxMm(n), referencePoint);
    moveBy(n, toMm(n.doc, x) - a.x(), toMm(n.doc, y) - a.y());
}

void Shape::SetSizeEx(double centerX, double centerY, double width, double height) const {
    ShapeNode& n = live();
    // The anchor is the given point, so the box grows or shrinks around it.
    scaleTo(n, toMm(n.doc, width), toMm(n.doc, height), QPointF(toMm(n.doc, centerX), toMm(n.doc, centerY)));
}

void Shape::GetBoundingBox(double& x, double& y, double& width, double& height, bool includeOutline) const {
    const ShapeNode& n = live();
    const QRectF b = includeOutline ? shapeBoxWithOutline(n) : boxMm(n);
    // y is the QRectF top(), the lower edge, so (x, y) is the bottom-left corner that Rect's
    // constructor expects.
    x = u(n, b.left()), y = u(n, b.top()), width = u(n, b.width()), height = u(n, b.height());
}

Rect Shape::BoundingBox() const {
    double x, y, w, h;
    GetBoundingBox(x, y, w, h, false);
    return Rect(x, y, w, h);
}

// ---- transforms -------------------------------------------------------------------------

void Shape::Move(double dx, double dy) const {
    ShapeNode& n = live();
    moveBy(n, toMm(n.doc, dx), toMm(n.doc, dy));
}

// The third argument is ignored, and there is no no-op check, so a 1 by 1 stretch still opens a
// change.
void Shape::Stretch(double sx, double sy, bool) const {
    ShapeNode& n = live();
    if (sy == 0) sy = sx;
    ChangeScope scope(n.doc, u"Stretch"_s);
    // The stretch is anchored at the document's reference point, not at the box centre.
    transformShape(n.doc, &n, scaleAbout(anchor(n, boxMm(n)), sx, sy));
}

void Shape::StretchEx(double centerX, double centerY, double sx, double sy, bool) const {
    ShapeNode& n = live();
    ChangeScope scope(n.doc, u"Stretch"_s);
    // sy is used as given here; a zero is not replaced by sx.
    transformShape(n.doc, &n, scaleAbout(QPointF(toMm(n.doc, centerX), toMm(n.doc, centerY)), sx, sy));
}

void Shape::Rotate(double angle) const {
    ShapeNode& n = live();
    // The centre goes out in document units; RotateEx converts it back to millimetres. The fetched
    // node only serves the null and dead check.
    RotateEx(angle, RotationCenterX(), RotationCenterY());
    (void)n;
}

void Shape::RotateEx(double angle, double centerX, double centerY) const {
    ShapeNode& n = live();
    if (angle == 0) return;
    ChangeScope scope(n.doc, u"Rotate"_s);
    // Points are transformed first, then the stored angle is updated on the shape and all its
    // descendants.
    transformShape(n.doc, &n, rotateAbout(QPointF(toMm(n.doc, centerX), toMm(n.doc, centerY)), angle));
    addRotation(n.doc, &n, angle);
}

double Shape::RotationAngle() const { return live().d.rotation; }
// Rotates by the difference: a stored 30 degrees set to 90 rotates by 60 about the rotation
// centre.
void Shape::SetRotationAngle(double angle) const { Rotate(angle - live().d.rotation); }

double Shape::RotationCenterX() const {
    const ShapeNode& n = live();
    // Without a set centre, the box centre is used, so the default follows the shape as it moves.
    return u(n, n.d.hasRotationCenter ? n.d.rotationCenter.x() : boxMm(n).center().x());
}
double Shape::RotationCenterY() const {
    const ShapeNode& n = live();
    return u(n, n.d.hasRotationCenter ? n.d.rotationCenter.y() : boxMm(n).center().y());
}
void Shape::SetRotationCenterX(double x) const {
    ShapeNode& n = live();
    // The other coordinate is read before the change and converted back to millimetres. A default
    // box-centre Y thus becomes stored, and the centre stops following the box.
    const double y = toMm(n.doc, RotationCenterY());
    ChangeScope scope(n.doc, u"Rotation Centre"_s);
    saveShape(n.doc, &n);
    n.d.hasRotationCenter = true;
    n.d.rotationCenter = QPointF(toMm(n.doc, x), y);
}
void Shape::SetRotationCenterY(double y) const {
    ShapeNode& n = live();
    const double x = toMm(n.doc, RotationCenterX());
    ChangeScope scope(n.doc, u"Rotation Centre"_s);
    saveShape(n.doc, &n);
    n.d.hasRotationCenter = true;
    n.d.rotationCenter = QPointF(x, toMm(n.doc, y));
}

void Shape::Flip(int axes) const {
    ShapeNode& n = live();
    // Bit 1 mirrors x and bit 2 mirrors y, both about the box centre. Axes 0 still opens a change,
    // with an identity scale.
    const double sx = (axes & 1) ? -1 : 1, sy = (axes & 2) ? -1 : 1;
    ChangeScope scope(n.doc, u"Flip"_s);
    transformShape(n.doc, &n, scaleAbout(boxMm(n).center(), sx, sy));
}

// ---- look ---------------------------------------------------------------------------------

qv::draw::Fill Shape::Fill() const {
    live();
    return qv::draw::Fill(shapeFillSlot(m_node));
}
qv::draw::Outline Shape::Outline() const {
    live();
    return qv::draw::Outline(shapeOutlineSlot(m_node));
}
int Shape::TransparencyType() const { return live().d.transparencyType; }
int Shape::TransparencyUniform() const {
    const ShapeNode& n = live();
    // A uniform value only counts while there is a transparency at all.
    return n.d.transparencyType ? n.d.transparencyUniform : 0;
}
void Shape::ApplyUniformTransparency(int amount) const {
    ShapeNode& n = live();
    ChangeScope scope(n.doc, u"Transparency"_s);
    saveShape(n.doc, &n);
    // Replaces any other transparency type with uniform.
    n.d.transparencyType = 1;
    n.d.transparencyUniform = std::clamp(amount, 0, 100);
}
void Shape::ApplyNoTransparency() const {
    ShapeNode& n = live();
    // Already without transparency: no change is opened.
    if (n.d.transparencyType == 0) return;
    ChangeScope scope(n.doc, u"Transparency"_s);
    saveShape(n.doc, &n);
    n.d.transparencyType = 0;
}
void Shape::ApplyNoFill() const { Fill().ApplyNoFill(); }
void Shape::ApplyUniformFill(const Color& color) const { Fill().ApplyUniformFill(color); }

void Shape::CopyPropertiesFrom(const Shape& source, int flags) const {
    ShapeNode& n = live();
    const ShapeNode& s = source.live();
    ChangeScope scope(n.doc, u"Copy Properties"_s);
    // Texts carry their look in their runs, so the first run's fill and outline stand for a text.
    auto fillOf = [](const ShapeNode& x) {
        return x.d.type == TypeText && !x.d.text->runs.empty() ? x.d.text->runs.front().format.fill : x.d.fill;
    };
    auto outlineOf = [](const ShapeNode& x) {
        return x.d.type == TypeText && !x.d.text->runs.empty() ? x.d.text->runs.front().format.outline
                                                               : x.d.outline;
    };
    // Flag 4 copies the fill. Flag 1 copies the whole outline. Flag 2 is used only without flag 1.
    if (flags & 4) applyFill(n.doc, &n, fillOf(s));
    if (flags & 1) applyOutline(n.doc, &n, outlineOf(s));
    else if (flags & 2) {
        // Starts from the target's own outline, so width and style stay and only the colour is
        // taken.
        OutlineData o = outlineOf(n);
        o.color = outlineOf(s).color;
        applyOutline(n.doc, &n, o);
    }
    // Flag 8 copies the source's first character format onto every run of a text target. Each run
    // keeps its own fill and outline unless flag 4 or flag 1 asks for them too.
    if ((flags & 8) && n.d.type == TypeText && s.d.type == TypeText && !s.d.text->runs.empty()) {
        saveShape(n.doc, &n);
        TextData& t = n.d.text.mut();
        const CharFormat& f = s.d.text->runs.front().format;
        for (auto& r : t.runs) {
            const FillData keepFill = r.format.fill;
            const OutlineData keepOutline = r.format.outline;
            r.format = f;
            if (!(flags & 4)) r.format.fill = keepFill;
            if (!(flags & 1)) r.format.outline = keepOutline;
        }
        // Runs now alike can be joined, and the new format may change the text's size, hence the
        // box invalidation.
        mergeRuns(t);
        n.invalidateBox();
    }
}

// ---- parts ------------------------------------------------------------------------------------

qv::draw::Curve Shape::Curve() const {
    return live().d.type == TypeCurve ? qv::draw::Curve(shapeCurveSlot(m_node)) : qv::draw::Curve();
}

qv::draw::Curve Shape::DisplayCurve() const {
    ShapeNode& n = live();
    auto slot = std::make_shared<FreeCurveSlot>();
    slot->doc = n.doc->shared_from_this();
    // Texts use their glyph path mapped through the shape's transform; others use docPath. The
    // curve is a new value in a FreeCurveSlot that only holds the document.
    slot->value = Cow<CurveData>(curveFromPath(n.d.type == TypeText ? n.d.xf.map(textLocalPath(n.d.text.get())) : docPath(n)));
    return qv::draw::Curve(slot);
}

qv::draw::Text Shape::Text() const {
    return live().d.type == TypeText ? qv::draw::Text(m_node) : qv::draw::Text();
}
qv::draw::Table Shape::Custom() const {
    return live().d.type == TypeCustom ? qv::draw::Table(m_node) : qv::draw::Table();
}
qv::draw::Bitmap Shape::Bitmap() const {
    return live().d.type == TypeBitmap ? qv::draw::Bitmap(m_node) : qv::draw::Bitmap();
}
qv::draw::PowerClip Shape::PowerClip() const {
    // Null unless the shape holds PowerClip contents.
    return live().clip.empty() ? qv::draw::PowerClip() : qv::draw::PowerClip(m_node);
}
qv::draw::Effects Shape::Effects() const {
    live();
    return qv::draw::Effects(m_node);
}
qv::draw::Symbol Shape::Symbol() const {
    return live().d.type == TypeSymbol ? qv::draw::Symbol(m_node) : qv::draw::Symbol();
}
qv::draw::ShapeProperties Shape::Properties() const {
    live();
    return qv::draw::ShapeProperties(m_node);
}

double Shape::RectangleMaxRadius() const {
    const ShapeNode& n = live();
    if (n.d.type != TypeRectangle) throw HostError(u"对象不是矩形"_s);
    // Half the shorter geometric side, in the document's unit.
    return u(n, std::min(boxMm(n).width(), boxMm(n).height()) / 2);
}

void Shape::RectangleSetRadius(double radius) const {
    ShapeNode& n = live();
    if (n.d.type != TypeRectangle) throw HostError(u"对象不是矩形"_s);
    ChangeScope scope(n.doc, u"Corner Radius"_s);
    saveShape(n.doc, &n);
    // The radius is in document space; the local rectangle may be scaled.
    const double scale = std::sqrt(std::abs(n.d.xf.determinant()));
    const double r = toMm(n.doc, radius) / (scale > 0 ? scale : 1);
    // All radius entries get the same value.
    for (double& x : n.d.extras.mut().rectangle.radius) x = r;
    n.invalidateBox();
}

namespace {
// Throws with the kind text in the message unless the node has the given type.
const ShapeNode& need(const ShapeNode& n, int type, const char16_t* what) {
    if (n.d.type != type) throw HostError(u"对象不是%1"_s.arg(QString::fromUtf16(what)));
    return n;
}
} // namespace

int Shape::EllipseType() const { return need(live(), TypeEllipse, u"椭圆").d.extras->ellipse.type; }
double Shape::EllipseStartAngle() const { return need(live(), TypeEllipse, u"椭圆").d.extras->ellipse.startAngle; }
double Shape::EllipseEndAngle() const { return need(live(), TypeEllipse, u"椭圆").d.extras->ellipse.endAngle; }
void Shape::EllipseSetAngles(double startAngle, double endAngle) const {
    ShapeNode& n = live();
    need(n, TypeEllipse, u"椭圆");
    ChangeScope scope(n.doc, u"Ellipse Angles"_s);
    saveShape(n.doc, &n);
    EllipseData& e = n.d.extras.mut().ellipse;
    e.startAngle = startAngle;
    e.endAngle = endAngle;
    // A full ellipse whose angles do not differ by a multiple of 360 switches to type 2: 0 and 90
    // switch it, 0 and 360 leave it.
    if (e.type == 0 && std::fmod(std::abs(endAngle - startAngle), 360.0) != 0) e.type = 2;
    n.invalidateBox();
}
// The radii are the lengths of the ellipse's own half axes as the shape's transform maps
// them: a rotated ellipse keeps its radii (the box of the rotated shape would not).
double Shape::EllipseHRadius() const {
    const ShapeNode& n = need(live(), TypeEllipse, u"椭圆");
    const QPointF c = n.d.rect.center();
    return u(n, n.d.xf.map(QLineF(c, c + QPointF(n.d.rect.width() / 2, 0))).length());
}
double Shape::EllipseVRadius() const {
    const ShapeNode& n = need(live(), TypeEllipse, u"椭圆");
    const QPointF c = n.d.rect.center();
    return u(n, n.d.xf.map(QLineF(c, c + QPointF(0, n.d.rect.height() / 2))).length());
}
int Shape::PolygonType() const { return need(live(), TypePolygon, u"多边形").d.extras->polygon.type; }
int Shape::PolygonSides() const { return need(live(), TypePolygon, u"多边形").d.extras->polygon.sides; }
double Shape::GuideAngle() const { return need(live(), TypeGuideline, u"辅助线").d.extras->guide.angle; }

int Shape::IsOnShape(double x, double y, double hotArea) const {
    const ShapeNode& n = live();
    const QPointF p(toMm(n.doc, x), toMm(n.doc, y));
    const QPainterPath path = docPath(n);
    const double halfWidth = n.d.outline.type != 0 ? n.d.outline.width / 2 : 0;
    // A positive hotArea is a tolerance in document units. Otherwise the tolerance is half the
    // outline width, but at least 0.5 mm. Example: a 2 mm outline gives a tolerance of 1 mm, a
    // band 2 mm wide around the path.
    const double tol = hotArea > 0 ? toMm(n.doc, hotArea) : std::max(halfWidth, 0.5);
    QPainterPathStroker stroker;
    stroker.setWidth(2 * tol);
    // Hits on the band answer 1 before any inside test.
    if (stroker.createStroke(path).contains(p)) return 1;
    // The curve's own fill rule (even-odd unless it was made non-zero).
    if ((canHaveFill(n) || n.isGroupLike() || n.d.type == TypeBitmap) && path.contains(p)) return 2;
    return 0;
}

QString Shape::Evaluate(const QString& expression) const {
    // Checked before compiling, so a null or dead shape throws before any syntax error. The
    // expression is compiled anew on every call.
    live();
    return Query::Compile(expression).Evaluate(*this);
}

} // namespace qv::draw
