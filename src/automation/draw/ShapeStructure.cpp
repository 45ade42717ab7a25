// Shape members that change where a shape lives: stacking order, layers, duplicates,
// deletion, groups, PowerClips, conversions and the selection.
#include "automation/draw/Layer.h"
#include "automation/draw/Shape.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/HostError.h"
#include "automation/draw/internal/BreakApart.h"
#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/Geometry.h"
#include "automation/draw/internal/Operations.h"

using namespace Qt::Literals::StringLiterals;

namespace qv::draw {

using namespace internal;

namespace {
// Callers read the container (owner and clip flag, or layer) before detachMany runs, so the node
// goes back into the same container at index. OrderToFront passes -1 and OrderToBack 0.
void reinsert(DocNode* doc, const ShapePtr& node, ShapeNode* owner, bool clip, LayerNode* layer, int index) {
    detachMany(doc, {node});
    if (owner) insertIntoOwner(doc, owner, clip, node, index);
    else insertIntoLayer(doc, layer, node, index);
}

// Wraps the nodes in the given order, without checking that they are alive.
ShapeRange rangeOf(const ShapeList& nodes) {
    ShapeRange r;
    for (const auto& n : nodes) r.Add(Shape(n));
    return r;
}
} // namespace

void Shape::OrderToFront() const {
    ShapeNode& n = live();
    // The scope spans the whole method, so detach and reinsert form one named change.
    ChangeScope scope(n.doc, u"To Front"_s);
    reinsert(n.doc, m_node, n.parent, n.inClip, n.layer, -1);
}

void Shape::OrderToBack() const {
    ShapeNode& n = live();
    ChangeScope scope(n.doc, u"To Back"_s);
    reinsert(n.doc, m_node, n.parent, n.inClip, n.layer, 0);
}

void Shape::OrderFrontOf(const Shape& other) const {
    ShapeNode& n = live();
    ShapeNode& o = other.live();
    // A shape ordered against itself changes nothing, and no change is opened.
    if (&n == &o) return;
    ChangeScope scope(n.doc, u"In Front Of"_s);
    // The other shape's index is read only after detaching, because removing this shape can shift
    // it. Example: [a, n, o] puts o at 2; after the detach o is at 1, and inserting at 2 gives [a,
    // o, n].
    detachMany(n.doc, {m_node});
    const int index = indexInContainer(&o);
    if (o.parent) insertIntoOwner(n.doc, o.parent, o.inClip, m_node, index + 1);
    else insertIntoLayer(n.doc, o.layer, m_node, index + 1);
}

void Shape::OrderBackOf(const Shape& other) const {
    ShapeNode& n = live();
    ShapeNode& o = other.live();
    if (&n == &o) return;
    ChangeScope scope(n.doc, u"Behind"_s);
    detachMany(n.doc, {m_node});
    const int index = indexInContainer(&o);
    // Inserting at the other shape's own index puts this shape directly before it in the
    // container, the opposite of OrderFrontOf's index + 1.
    if (o.parent) insertIntoOwner(n.doc, o.parent, o.inClip, m_node, index);
    else insertIntoLayer(n.doc, o.layer, m_node, index);
}

void Shape::MoveToLayer(const qv::draw::Layer& layer) const {
    ShapeNode& n = live();
    LayerNode& l = layer.live();
    // A layer with no page is refused too, before any change is opened.
    if (!l.page || l.page->doc != n.doc) throw HostError(u"图层属于另一个文档"_s);
    ChangeScope scope(n.doc, u"Move To Layer"_s);
    moveToLayer(n.doc, m_node, &l);
}

Shape Shape::Duplicate(double offsetX, double offsetY) const {
    ShapeNode& n = live();
    ChangeScope scope(n.doc, u"Duplicate"_s);
    // The offsets are given in document units and converted to millimetres for duplicateShape.
    return Shape(duplicateShape(n.doc, m_node, toMm(n.doc, offsetX), toMm(n.doc, offsetY)));
}

void Shape::Delete() const {
    ShapeNode& n = live();
    ChangeScope scope(n.doc, u"Delete"_s);
    deleteMany(n.doc, {m_node});
}

void Shape::AddToSelection() const {
    ShapeNode& n = live();
    PageNode* page = pageOf(&n);
    // A shape on an ordinary page other than the active one is skipped without error. A shape on a
    // master page, or with no page, is always added.
    if (page && !page->master && page != activePageOf(n.doc)) return;
    addToSelection(n.doc, m_node);
}

void Shape::RemoveFromSelection() const {
    ShapeNode& n = live();
    removeFromSelection(n.doc, {&n});
}

bool Shape::Selected() const {
    const ShapeNode& n = live();
    // The selection set holds non-const pointers, hence the cast for the lookup.
    return n.doc->selected.contains(const_cast<ShapeNode*>(&n));
}

void Shape::CreateSelection() const {
    ShapeNode& n = live();
    // The selection is cleared even when AddToSelection then skips the shape, which leaves nothing
    // selected.
    clearSelection(n.doc);
    AddToSelection();
}

void Shape::Ungroup() const {
    ShapeNode& n = live();
    // A shape that is not a group is left alone, and no change is opened.
    if (n.d.type != TypeGroup) return;
    ChangeScope scope(n.doc, u"Ungroup"_s);
    ungroupShape(n.doc, m_node);
}

void Shape::UngroupAll() const { UngroupAllEx(); }

ShapeRange Shape::UngroupEx() const {
    ShapeNode& n = live();
    // A shape that is not a group answers a range holding only itself.
    if (n.d.type != TypeGroup) return rangeOf({m_node});
    ChangeScope scope(n.doc, u"Ungroup"_s);
    return rangeOf(ungroupShape(n.doc, m_node));
}

ShapeRange Shape::UngroupAllEx() const {
    ShapeNode& n = live();
    ChangeScope scope(n.doc, u"Ungroup All"_s);
    return rangeOf(ungroupAll(n.doc, m_node));
}

void Shape::ConvertToCurves() const {
    ShapeNode& n = live();
    ChangeScope scope(n.doc, u"Convert To Curves"_s);
    convertToCurves(n.doc, &n);
}

void Shape::BreakApart() const { BreakApartEx(); }

ShapeRange Shape::BreakApartEx() const {
    ShapeNode& n = live();
    ChangeScope scope(n.doc, u"Break Apart"_s);
    return rangeOf(breakApart(n.doc, m_node));
}

void Shape::AddToPowerClip(const Shape& container, bool centre) const {
    ShapeNode& n = live();
    ShapeNode& c = container.live();
    if (&n == &c) throw HostError(u"对象不能放入自身的图框"_s);
    // Walks up from the container's owner: if this shape owns the container at any level, clipping
    // it inside would make a cycle.
    for (const ShapeNode* p = c.parent; p; p = p->parent)
        if (p == &n) throw HostError(u"对象不能放入自己的成员中"_s);
    ChangeScope scope(n.doc, u"PowerClip"_s);
    detachMany(n.doc, {m_node});
    // true puts the shape into the container's clip list rather than among its children.
    insertIntoOwner(n.doc, &c, true, m_node);
    if (centre) {
        // Centring moves the shape by the difference of the box centres. A box centred at (10, 10)
        // clipped into one centred at (30, 25) moves by (20, 15).
        const QPointF from = shapeBox(n).center(), to = shapeBox(c).center();
        transformShape(n.doc, &n, QTransform::fromTranslate(to.x() - from.x(), to.y() - from.y()));
    }
    // A shape now inside a PowerClip is dropped from the selection.
    removeFromSelection(n.doc, {&n});
}

} // namespace qv::draw
