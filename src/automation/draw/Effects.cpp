/*
 * Builds and manages effect groups: group shapes of the type mapped from an effect kind that hold
 * the generated shapes and sit where the control shape sits in its container or layer. A group
 * names its controls by static id, and each control keeps a back-link in its effects list, so
 * effectsOf and controlsOf can walk the link both ways. Lens and distortion effects produce no
 * group and live in the shape's ownEffects list, which Effect addresses by index. Shape,
 * ShapeRange and Effects read and change effects through these helpers, and each change runs
 * inside a ChangeScope.
 */
#include "automation/draw/Effects.h"

#include "automation/draw/HostError.h"
#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/EffectGroups.h"
#include "automation/draw/internal/Operations.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw {

using namespace internal;

namespace internal {

// Kinds with no group type answer 0; callers treat 0 as "this kind makes no group".
int effectGroupType(int kind) {
    switch (kind) {
    case EffectBlend: return TypeBlend;
    case EffectExtrude: return TypeExtrude;
    case EffectContour: return TypeContour;
    case EffectDropShadow: return TypeDropShadow;
    case EffectBevel: return TypeBevel;
    default: return 0;
    }
}

ShapePtr makeEffectGroup(DocNode* doc, const ShapePtr& control, int kind, int subType, const ShapeList& generated,
                         const ShapePtr& endControl) {
    const int type = effectGroupType(kind);
    // Kinds that map to 0 (envelope, lens, distortion and the rest) throw here, before any shape
    // is created.
    if (type == 0) throw HostError(u"效果%1不能生成效果群组"_s.arg(kind));
    ShapePtr group = newShape(doc, type);
    EffectData& e = group->d.extras.mut().effect;
    e.kind = kind;
    e.subType = subType;
    e.controlId = control->staticId;
    // The generated shapes go into the group before the group is placed, so they arrive in the
    // container already filled.
    for (const auto& g : generated) insertIntoOwner(doc, group.get(), false, g);
    // The index is read before the group is inserted, so the group is placed at the control's
    // position, in the control's parent (keeping its clip flag) or else in its layer.
    const int index = indexInContainer(control.get());
    if (control->parent) insertIntoOwner(doc, control->parent, control->inClip, group, index);
    else insertIntoLayer(doc, control->layer, group, index);
    // The back-link lets effectsOf find the group from the control; a blend's end control gets the
    // same link at 193.
    control->effects.push_back(group);
    if (endControl) {
        e.endControlId = endControl->staticId;
        endControl->effects.push_back(group);
    }
    return group;
}

// Back-links can go stale, so an entry counts only if the group still exists, is alive and still
// names this shape as its control or end control; the != 0 test stops an unset end-control id from
// matching.
ShapeList effectsOf(const ShapeNode& control) {
    ShapeList out;
    for (const auto& w : control.effects)
        if (auto g = w.lock(); g && g->alive &&
                               (g->d.extras->effect.controlId == control.staticId ||
                                (g->d.extras->effect.endControlId != 0 &&
                                 g->d.extras->effect.endControlId == control.staticId)))
            out.push_back(g);
    return out;
}

namespace {
// A shape beside the effect group (on its layer, or in the container that holds it) by its
// static id.
ShapePtr besideGroup(const ShapeNode& g, qint32 id) {
    // An id of 0 means "no such control".
    if (id == 0) return nullptr;
    // The parent container is searched before the layer, so a group inside a container finds its
    // controls there.
    if (g.parent)
        for (const auto& s : g.parent->children)
            if (s->alive && s->staticId == id) return s;
    if (g.layer)
        for (const auto& s : g.layer->shapes)
            if (s->alive && s->staticId == id) return s;
    return nullptr;
}
} // namespace

ShapeList controlsOf(const ShapeNode& group) {
    ShapeList out;
    // The order is control, then end control, and missing ones are skipped, so the front entry can
    // be the end control when the control is gone.
    for (const qint32 id : {group.d.extras->effect.controlId, group.d.extras->effect.endControlId})
        if (ShapePtr s = besideGroup(group, id)) out.push_back(std::move(s));
    return out;
}

void addOwnEffect(DocNode* doc, ShapeNode* shape, const EffectData& effect) {
    // saveShape runs on the shape before its extras are changed.
    saveShape(doc, shape);
    shape->d.extras.mut().ownEffects.push_back(effect);
}

} // namespace internal

const EffectData& Effect::data() const {
    // A group-backed effect reads the group's data; an own effect checks its index on every call,
    // because the shape's ownEffects may have shrunk since this Effect was made.
    if (!m_shape) return liveShape(m_group).d.extras->effect;
    const ShapeNode& s = liveShape(m_shape);
    if (m_index < 0 || m_index >= int(s.d.extras->ownEffects.size())) throw HostError(u"效果已不存在"_s);
    return s.d.extras->ownEffects[size_t(m_index)];
}

int Effect::Type() const { return data().kind; }
int Effect::SubType() const { return data().subType; }
int Effect::CornerType() const { return data().cornerType; }
int Effect::EndCapType() const { return data().endCapType; }

Shape Effect::Group() const {
    if (m_shape) {
        // data() is called only to throw if the own effect is gone; an own effect has no group.
        data();
        return Shape();
    }
    liveShape(m_group);
    return Shape(m_group);
}

Shape Effect::Control() const {
    if (m_shape) {
        data();
        return Shape(m_shape);
    }
    const ShapeNode& g = liveShape(m_group);
    // A group with no layer answers a null control.
    if (!g.layer) return Shape();
    const ShapeList controls = controlsOf(g);
    // Checks the id because controlsOf may return only the end control (see 226).
    if (controls.empty() || controls.front()->staticId != g.d.extras->effect.controlId) return Shape();
    return Shape(controls.front());
}

ShapeRange Effect::Separate() {
    if (m_shape) {
        data();
        throw HostError(u"透镜或变形没有可拆分的对象"_s);
    }
    ShapeNode& g = liveShape(m_group);
    ChangeScope scope(g.doc, u"Separate"_s);
    // The children are copied first, because detachMany changes g.children and the loop needs the
    // original list.
    const ShapeList parts = g.children;
    // The position, owner, clip flag and layer are saved before detaching, which may change them.
    const int index = indexInContainer(&g);
    ShapeNode* owner = g.parent;
    const bool clip = g.inClip;
    LayerNode* layer = g.layer;
    detachMany(g.doc, parts);
    for (size_t i = 0; i < parts.size(); ++i) {
        // Parts keep their order from the group's index: with the group at index 3 and two parts,
        // they land at 3 and 4.
        if (owner) insertIntoOwner(g.doc, owner, clip, parts[i], index + int(i));
        else insertIntoLayer(g.doc, layer, parts[i], index + int(i));
    }
    deleteMany(g.doc, {m_group});
    ShapeRange out;
    // The range is filled from the last part to the first.
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) out.Add(Shape(*it));
    return out;
}

namespace {
// The effects whose shapes belong together with their control shapes.
bool linksShapes(int kind) {
    return kind == EffectDropShadow || kind == EffectContour || kind == EffectExtrude || kind == EffectBlend;
}
} // namespace

// Link type 8 ties an effect's group to its control shapes, both ways: a control shape
// answers the effect groups it controls (and a blend's other control shape), an effect
// group its control shapes.
ShapeRange Shape::GetLinkedShapes(int linkType) const {
    // Only link type 8 answers anything; every other type gives an empty range.
    const ShapeNode& s = live();
    ShapeRange out;
    if (linkType != 8) return out;
    auto add = [&](const ShapePtr& n) {
        // Skips the shape itself and any shape added already, e.g. a blend control reached through
        // two groups.
        if (n.get() != &s && !out.Contains(Shape(n))) out.Add(Shape(n));
    };
    // The shape is an effect group when its type equals its kind's group type; bevel groups are
    // excluded by linksShapes and fall through to the control case.
    if (effectGroupType(s.d.extras->effect.kind) == s.d.type && linksShapes(s.d.extras->effect.kind)) {
        for (const auto& c : controlsOf(s)) add(c);
        return out;
    }
    for (const auto& g : effectsOf(s)) {
        if (!linksShapes(g->d.extras->effect.kind)) continue;
        add(g);
        // For a blend, both control shapes are added, so a control also reaches its partner.
        if (g->d.extras->effect.kind == EffectBlend)
            for (const auto& c : controlsOf(*g)) add(c);
    }
    return out;
}

Effect Shape::Effect() const {
    const ShapeNode& s = live();
    // Only a shape whose type matches the group type of its stored kind answers an effect; all
    // other shapes answer a null Effect.
    if (effectGroupType(s.d.extras->effect.kind) == 0 || effectGroupType(s.d.extras->effect.kind) != s.d.type)
        return qv::draw::Effect();
    return qv::draw::Effect(m_node);
}

void ShapeRange::ClearEffect(int type) const {
    // Kinds without a group (lens, distortion and the rest) are ignored without error.
    if (effectGroupType(type) == 0) return;
    const QList<Shape> shapes = items();
    if (shapes.isEmpty()) return;
    ShapeList doomed;
    QSet<const ShapeNode*> seen;
    auto take = [&](const ShapePtr& g) {
        // The seen set stops a blend group reached from both of its controls from being deleted
        // twice.
        if (g->alive && g->d.extras->effect.kind == type && !seen.contains(g.get())) {
            seen.insert(g.get());
            doomed.push_back(g);
        }
    };
    for (const Shape& s : shapes) {
        const ShapeNode& n = s.live();
        // A selected shape counts when it is itself a group of this kind, as well as through the
        // groups it controls.
        if (n.d.type == effectGroupType(type)) take(s.node());
        for (const auto& g : effectsOf(n)) take(g);
    }
    // No undo step is opened when nothing matches.
    if (doomed.empty()) return;
    DocNode* doc = doomed.front()->doc;
    ChangeScope scope(doc, u"Clear Effect"_s);
    deleteMany(doc, doomed);
}

QList<Effect> Effects::list() const {
    const ShapeNode& s = liveShape(m_shape);
    QList<Effect> out;
    // Group effects come first, then own effects: with one group and two own effects, Item(1) is
    // the group and Item(3) is own effect index 1.
    for (const auto& g : effectsOf(s)) out << Effect(g);
    for (int i = 0; i < int(s.d.extras->ownEffects.size()); ++i) out << Effect(m_shape, i);
    return out;
}

// The list is rebuilt on every call, so counts reflect the current shape.
int Effects::Count() const { return int(list().size()); }

Effect Effects::Item(int i) const {
    const QList<Effect> l = list();
    if (i < 1 || i > int(l.size())) throw HostError(u"效果%1不存在"_s.arg(i));
    return l[i - 1];
}

Effect Effects::Find(int kind) const {
    // Answers the first effect of that kind in list order, so a group effect wins over an own
    // effect.
    for (const auto& e : list())
        if (e.Type() == kind) return e;
    return Effect();
}

} // namespace qv::draw
