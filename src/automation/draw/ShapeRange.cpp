/*
 * Keeps an ordered, shared set of shapes in a RangeData and carries the automation calls out on
 * it. Reads such as counts, ranks, searches and the joint box go to RangeData, or to its
 * RangeIndex when one is built. Every change to a document goes through `change`: it copies the
 * live shapes, takes the first one's document and opens a ChangeScope named after the action, so
 * each action is one step. Coordinates come in and go out in the document unit of the first
 * shape's document, converted to and from millimetres by u and mm. Fill and outline changes pass
 * through changeLook, which can gather one part's old values of many shapes into a single undo
 * record.
 */
#include "automation/draw/ShapeRange.h"

#include "automation/draw/Fill.h"
#include "automation/draw/HostError.h"
#include "automation/draw/Layer.h"
#include "automation/draw/Outline.h"
#include "automation/draw/Query.h"
#include "automation/draw/Units.h"
#include "automation/draw/internal/BoxFilter.h"
#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/Geometry.h"
#include "automation/draw/internal/LookRows.h"
#include "automation/draw/internal/Operations.h"
#include "automation/draw/internal/RangeData.h"
#include "automation/draw/internal/RangeIndex.h"
#include "automation/draw/internal/ReadAhead.h"
#include "automation/draw/internal/Search.h"
#include "automation/draw/internal/ShapeSlots.h"
#include "automation/draw/internal/Slots.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw {

using namespace internal;

namespace {
// A copy of the live shapes, so the list a change walks stays fixed while the shapes change.
ShapeList aliveItems(const std::shared_ptr<RangeData>& d) { return d->liveItems(); }

// The first live shape's document. Null when the range holds no live shape with a document, which
// `change` treats as nothing to do and Group or Combine treat as an error.
DocNode* docOf(const ShapeList& items) {
    for (const auto& n : items)
        if (n->alive && n->doc) return n->doc;
    return nullptr;
}

// A change of every shape of the range, in its document's scope.
template <class F> void change(const std::shared_ptr<RangeData>& d, const QString& name, F f) {
    const ShapeList items = aliveItems(d);
    DocNode* doc = docOf(items);
    // On an empty range no scope opens and f never runs, so every change action does nothing
    // there.
    if (!doc) return;
    // The scope lasts until f returns. Every shape, whatever its own document, is handed to f with
    // this one document.
    ChangeScope scope(doc, name);
    f(doc, items);
}

// Built through add, so repeated nodes are kept once.
ShapeRange rangeOf(const ShapeList& nodes) {
    ShapeRange r;
    for (const auto& n : nodes) r.data()->add(n);
    return r;
}
ShapeRange rangeOf(const KeyList& keys) {
    ShapeRange r;
    // Each key must name an existing shape, because the result of find is dereferenced unchecked.
    for (ShapeKey k : keys) r.data()->add(*NodeKeys::find(k));
    return r;
}

// Whether a shape comes twice in the list: each shape is marked with this pass's number.
bool hasRepeats(const KeyList& keys) {
    // Each call takes a new number, so marks left by earlier calls never match. Example: keys A,
    // B, A in pass 5: A is marked 5, then B, then A is found already at 5 and repeats becomes
    // true. Every shape is still marked.
    static quint64 pass = 0;
    ++pass;
    bool repeats = false;
    for (ShapeKey k : keys) {
        ShapeNode* n = NodeKeys::find(k);
        repeats |= n->searchPass == pass;
        n->searchPass = pass;
    }
    return repeats;
}

// A range of shapes known to be alive and distinct (null doc: read each shape's own).
ShapeRange adopted(KeyList&& keys, DocNode* doc) {
    ShapeRange r;
    // adopt takes the keys as they are, with no check for repeats, so callers must hand over
    // alive, distinct keys.
    r.data()->adopt(std::move(keys), doc);
    return r;
}

// A null node gives a null Shape.
Shape handleOf(ShapeNode* n) { return n ? Shape(n->shared_from_this()) : Shape(); }

void checkRank(RangeData& d, int i) {
    const size_t n = d.count();
    // Ranks are 1-based. With 3 shapes, i = 0 and i = 4 throw, and on an empty range every i
    // throws.
    if (i < 1 || size_t(i) > n) throw HostError(u"对象%1超出1到%2的范围"_s.arg(i).arg(n));
}
} // namespace

// Each new range owns a fresh RangeData. Copies of the handle share it through the shared_ptr.
ShapeRange::ShapeRange() : m_data(std::make_shared<RangeData>()) {}

ShapeRange::ShapeRange(const QList<Shape>& shapes) : ShapeRange() {
    for (const auto& s : shapes) Add(s);
}

int ShapeRange::Count() const { return int(m_data->count()); }

Shape ShapeRange::Shapes(int i) const {
    checkRank(*m_data, i);
    // The 1-based rank is turned into RangeData's 0-based rank.
    return handleOf(m_data->at(size_t(i - 1)));
}

// Checking Count first gives a null shape on an empty range instead of the error from checkRank.
Shape ShapeRange::FirstShape() const { return Count() ? Shapes(1) : Shape(); }
Shape ShapeRange::LastShape() const { return Count() ? Shapes(Count()) : Shape(); }

bool ShapeRange::Contains(const Shape& s) const { return m_data->positionOf(s.node().get()) >= 0; }

int ShapeRange::IndexOf(const Shape& s) const {
    const int pos = m_data->positionOf(s.node().get());
    // positionOf gives a slot in the positions array. rankOf turns that slot into a 0-based rank,
    // and one is added for a 1-based answer, so a shape not held gives 0.
    return pos < 0 ? 0 : int(m_data->rankOf(size_t(pos))) + 1;
}

QList<Shape> ShapeRange::items() const {
    QList<Shape> out;
    const KeyList& positions = m_data->positions();
    out.reserve(qsizetype(m_data->count()));
    for (size_t i = 0; i < positions.size(); ++i) {
        // Warms the caches for the handles of slots ahead of i while the walk goes on.
        BoxReadAhead::handles(i, positions);
        // Keys whose shape no longer exists are skipped, so the list can be shorter than
        // positions.
        if (ShapeNode* n = NodeKeys::find(positions[i])) out << Shape(n->shared_from_this());
    }
    return out;
}

void ShapeRange::Add(const Shape& s) {
    // The node is checked by liveShape before RangeData adds it.
    liveShape(s.node());
    m_data->add(*s.node());
}

void ShapeRange::AddRange(const ShapeRange& other) {
    // Adding a range to itself returns at once, since every shape is already held.
    if (other.m_data == m_data) return;
    // Keys whose shape find no longer gives are skipped.
    for (ShapeKey k : other.m_data->liveKeys())
        if (ShapeNode* n = NodeKeys::find(k)) m_data->add(*n);
}

void ShapeRange::Remove(int i) {
    checkRank(*m_data, i);
    m_data->removeRank(size_t(i - 1));
}

void ShapeRange::RemoveRange(const ShapeRange& other) {
    // Removing a range from itself empties it.
    if (other.m_data == m_data) {
        RemoveAll();
        return;
    }
    // From the smaller side: a few shapes less a range that keeps growing (the shapes
    // taken so far) cost the few, the other's membership table answering for each.
    if (other.m_data->count() > m_data->count()) {
        // Here the other range is larger: each of this range's keys is tested against the other's
        // table, so the cost follows this range's size.
        for (ShapeKey k : m_data->liveKeys())
            if (other.m_data->positionOf(k) >= 0) m_data->remove(k);
        return;
    }
    // Otherwise each of the other range's keys is removed from this one, so the cost follows the
    // other's size.
    for (ShapeKey k : other.m_data->liveKeys()) m_data->remove(k);
}

void ShapeRange::RemoveAll() { m_data->clear(); }

// Live keys are alive and distinct, so they can be adopted without checks. The null doc makes each
// shape's own document count.
ShapeRange ShapeRange::Clone() const { return adopted(m_data->liveKeys(), nullptr); }

quint64 ShapeRange::keyOf(const Shape& s) { return s.IsNull() ? 0 : s.node()->key; }

Shape ShapeRange::shapeOfKey(quint64 key) {
    ShapeNode* n = NodeKeys::find(key);
    // A key whose node is found but no longer alive still gives a null shape.
    return n && n->alive ? handleOf(n) : Shape();
}

void ShapeRange::prefetchKey(quint64 key, bool shape) {
    if (!shape) {
        // The first step touches only the key table's entry, not the node.
        if (const void* entry = NodeKeys::entryOf(key)) __builtin_prefetch(entry);
        return;
    }
    const ShapeNode* n = NodeKeys::find(key);
    if (!n) return;
    // The handle's use counts lie just before the node (make_shared), its weak self-pointer
    // at its start; a prefetch never faults, wherever it points.
    const auto at = reinterpret_cast<std::uintptr_t>(n);
    __builtin_prefetch(reinterpret_cast<const void*>(at - 16));
    __builtin_prefetch(n);
    __builtin_prefetch(&n->doc); // a range adding it follows its document
    __builtin_prefetch(&n->alive);
    __builtin_prefetch(&n->key);
}

void ShapeRange::prefetchRead(const Shape& s, int step) {
    const ShapeNode* n = s.node().get();
    if (!n) return;
    // Step 0 touches the node and the fields read first: type, text, box, document and key.
    if (step == 0) {
        const auto at = reinterpret_cast<std::uintptr_t>(n);
        __builtin_prefetch(reinterpret_cast<const void*>(at - 16)); // the handle's use counts
        __builtin_prefetch(n);
        __builtin_prefetch(&n->d.type);
        __builtin_prefetch(&n->d.text);
        __builtin_prefetch(&n->box);
        __builtin_prefetch(&n->doc);
        __builtin_prefetch(&n->key);
        return;
    }
    // Steps 1 and 2 act only on a text shape that has text data.
    if (n->d.type != TypeText || !n->d.text) return;
    const TextData& t = n->d.text.get();
    if (step == 1) {
        __builtin_prefetch(&t);
        __builtin_prefetch(&t.text);
    } else if (!t.text.isEmpty()) {
        // The characters and the header just before them, which a copy of the text counts.
        const auto at = reinterpret_cast<std::uintptr_t>(t.text.constData());
        __builtin_prefetch(reinterpret_cast<const void*>(at - 24));
        __builtin_prefetch(t.text.constData());
    }
}

// Looks a raw key up in the range's membership table.
bool ShapeRange::containsKey(quint64 key) const { return m_data->positionOf(ShapeKey(key)) >= 0; }

ShapeRange::Changes ShapeRange::changes() const {
    const quint64 all = m_data->version();
    // version counts every change and losses counts the shapes that left, so losses never exceeds
    // all.
    return {all, m_data->losses()};
}

void ShapeRange::reorder(const std::vector<int>& ranks) {
    // RangeData::reorder checks that every rank is listed once. On false the range is left as it
    // was and the error is thrown.
    if (!m_data->reorder(ranks)) throw HostError(u"新顺序必须把范围内的每个对象各列出一次"_s);
}

// ---- searches --------------------------------------------------------------------------

namespace {
// doc: the document of every shape found, when one is known (null: each shape's own);
// foundInside: whether a match was found among some shape's members.
KeyList find(const std::shared_ptr<RangeData>& d, const FindArgs& a, bool firstOnly, DocNode*& doc,
             bool& foundInside) {
    // A query that does not compile throws here, before any shape is read.
    const Query q = Query::Compile(a.Query);
    // firstOnly lets the search stop at its first match, as FindShape needs.
    const SearchCriteria criteria = criteriaOf(a, q.compiled().get(), firstOnly);
    KeyList out;
    // Large ranges search their box arrays and grid, built for a query that reads boxes.
    bool readsBoxes = false;
    if (criteria.query) {
        const DocNode* first = d->firstDoc();
        // The filter's box values are in millimetres per unit of the first shape's document, or of
        // millimetres when the range has no document.
        const auto filter = criteria.query->boxFilter(MillimetresPerUnit(first ? first->unit : UnitMillimeter));
        // A recursive search the box values cannot bound visits every shape either way:
        // the grid would be built for nothing (a later bounded search builds it).
        readsBoxes = filter->useful() && (!criteria.recursive || filter->bounds().bounded());
    }
    // The index answers only when it exists and its search succeeds. Otherwise the plain search
    // below runs, and doc is set again.
    if (RangeIndex* ix = d->index(readsBoxes)) {
        doc = ix->document();
        if (ix->search(d->positions(), criteria, out)) return out;
    }
    // Members and their members are of the range's documents.
    doc = d->soleDoc();
    // Only this path sets foundInside; the index path leaves the caller's value.
    search(d->positions(), criteria, out, &foundInside);
    return out;
}

} // namespace

ShapeRange ShapeRange::FindShapes(const FindArgs& args) const {
    DocNode* doc = nullptr;
    // Starts true so that results from the index path are still checked for repeats.
    bool foundInside = true;
    KeyList found = find(m_data, args, false, doc, foundInside);
    // A range may hold a group and one of its members: a recursive search meets that
    // member twice (once as a member), and a range holds it once.
    if (args.Recursive && foundInside && hasRepeats(found)) return rangeOf(found);
    // Keys found without repeats are adopted with the document the search reported, with no add
    // per shape.
    return adopted(std::move(found), doc);
}

ShapeRange ShapeRange::FindShapes(const QString& Name, int Type, bool Recursive, const QString& Query) const {
    // StaticID 0 matches any shape.
    return FindShapes(FindArgs{Name, Type, 0, Recursive, Query});
}

Shape ShapeRange::FindShape(const FindArgs& args) const {
    DocNode* doc = nullptr;
    bool foundInside = true;
    const KeyList found = find(m_data, args, true, doc, foundInside);
    // The first key found is the first match in the range's order.
    return found.empty() ? Shape() : handleOf(NodeKeys::find(found.front()));
}

Shape ShapeRange::FindShape(const QString& Name, int Type, qint32 StaticID, bool Recursive,
                            const QString& Query) const {
    return FindShape(FindArgs{Name, Type, StaticID, Recursive, Query});
}

ShapeRange ShapeRange::FindAnyOfType(std::initializer_list<int> types) const {
    KeyList out;
    // Walks positions in the range's order and skips keys with no shape. Only the type is
    // compared.
    for (ShapeKey k : m_data->positions())
        if (const ShapeNode* n = NodeKeys::find(k); n && std::find(types.begin(), types.end(), n->d.type) != types.end())
            out.push_back(k);
    return adopted(std::move(out), nullptr);
}

// ---- box -------------------------------------------------------------------------------

namespace {
// The joint box: from the sides kept beside a large range, else counted and kept while
// neither the membership nor a member's box changes.
QRectF box(const std::shared_ptr<RangeData>& d) {
    QRectF b;
    // Large ranges take the joint box from their index. If it has none, an empty rectangle is
    // returned.
    if (RangeIndex* ix = d->index(true)) {
        if (!ix->jointBox(b)) b = QRectF();
        return b;
    }
    // A box kept from an earlier call is reused until the membership or a member's box changes.
    if (d->keptBox(b)) return b;
    b = unitedBox(d->liveItems());
    d->keepBox(b);
    return b;
}
DocNode* firstDoc(const std::shared_ptr<RangeData>& d) { return d->firstDoc(); }
// Turns a millimetre value into the unit of the first shape's document.
double u(const std::shared_ptr<RangeData>& d, double mm) { return fromMm(firstDoc(d), mm); }

void moveAll(const std::shared_ptr<RangeData>& d, double dx, double dy) {
    // A zero move opens no change step.
    if (dx == 0 && dy == 0) return;
    change(d, u"Move"_s, [&](DocNode* doc, const ShapeList& items) {
        const QTransform t = QTransform::fromTranslate(dx, dy);
        for (const auto& n : items) transformShape(doc, n.get(), t);
    });
}

void transformAll(const std::shared_ptr<RangeData>& d, const QString& name, const QTransform& t) {
    change(d, name, [&](DocNode* doc, const ShapeList& items) {
        for (const auto& n : items) transformShape(doc, n.get(), t);
    });
}

QPointF anchorOf(const std::shared_ptr<RangeData>& d, const QRectF& b) {
    DocNode* doc = firstDoc(d);
    // The document's reference point, or a fixed default when the range has no document.
    return ReferencePointOf(b, doc ? doc->referencePoint : 9);
}

double mm(const std::shared_ptr<RangeData>& d, double v) { return toMm(firstDoc(d), v); }

void scaleTo(const std::shared_ptr<RangeData>& d, double wMm, double hMm, const QPointF& at) {
    const QRectF b = box(d);
    // Each direction asked for (a value of 0 or more) needs a box side that is not zero. A
    // negative value keeps that direction.
    if ((wMm >= 0 && b.width() <= 0) || (hMm >= 0 && b.height() <= 0))
        throw HostError(u"没有宽度或高度的对象范围不能缩放"_s);
    // Example: a box 40 mm wide with wMm = 60 gives sx = 1.5. hMm = -1 gives sy = 1.
    const double sx = wMm < 0 ? 1 : wMm / b.width(), sy = hMm < 0 ? 1 : hMm / b.height();
    transformAll(d, u"Size"_s, scaleAbout(at, sx, sy));
}
} // namespace

double ShapeRange::LeftX() const { return u(m_data, box(m_data).left()); }
double ShapeRange::RightX() const { return u(m_data, box(m_data).right()); }
// QRectF's bottom is the larger y, so the range's top is taken to be its larger y.
double ShapeRange::TopY() const { return u(m_data, box(m_data).bottom()); }
// Likewise, the bottom is the smaller y.
double ShapeRange::BottomY() const { return u(m_data, box(m_data).top()); }
double ShapeRange::CenterX() const { return u(m_data, box(m_data).center().x()); }
double ShapeRange::CenterY() const { return u(m_data, box(m_data).center().y()); }
double ShapeRange::SizeWidth() const { return u(m_data, box(m_data).width()); }
double ShapeRange::SizeHeight() const { return u(m_data, box(m_data).height()); }
// The move is the target in millimetres less the current side. A left side at 10 mm set to 25
// moves the range 15 mm.
void ShapeRange::SetLeftX(double v) const { moveAll(m_data, mm(m_data, v) - box(m_data).left(), 0); }
void ShapeRange::SetRightX(double v) const { moveAll(m_data, mm(m_data, v) - box(m_data).right(), 0); }
void ShapeRange::SetTopY(double v) const { moveAll(m_data, 0, mm(m_data, v) - box(m_data).bottom()); }
void ShapeRange::SetBottomY(double v) const { moveAll(m_data, 0, mm(m_data, v) - box(m_data).top()); }
void ShapeRange::SetCenterX(double v) const { moveAll(m_data, mm(m_data, v) - box(m_data).center().x(), 0); }
void ShapeRange::SetCenterY(double v) const { moveAll(m_data, 0, mm(m_data, v) - box(m_data).center().y()); }
void ShapeRange::SetSizeWidth(double v) const {
    const QRectF b = box(m_data);
    // Height -1 keeps the height. The anchor comes from the box read before scaling.
    scaleTo(m_data, mm(m_data, v), -1, anchorOf(m_data, b));
}
void ShapeRange::SetSizeHeight(double v) const {
    const QRectF b = box(m_data);
    scaleTo(m_data, -1, mm(m_data, v), anchorOf(m_data, b));
}
double ShapeRange::PositionX() const { return u(m_data, anchorOf(m_data, box(m_data)).x()); }
double ShapeRange::PositionY() const { return u(m_data, anchorOf(m_data, box(m_data)).y()); }
void ShapeRange::SetPosition(double x, double y) const {
    const QPointF a = anchorOf(m_data, box(m_data));
    moveAll(m_data, mm(m_data, x) - a.x(), mm(m_data, y) - a.y());
}
void ShapeRange::SetSize(double width, double height) const {
    const QRectF b = box(m_data);
    double w = mm(m_data, width), h = mm(m_data, height);
    // A zero height keeps the proportions. A box 40 × 20 mm given width 60 gets h = 20·60/40 = 30.
    if (h == 0 && b.width() > 0) h = b.height() * w / b.width();
    // In the same way, a zero width is worked out from the height.
    if (w == 0 && b.height() > 0) w = b.width() * h / b.height();
    scaleTo(m_data, w, h, anchorOf(m_data, b));
}
void ShapeRange::SetPositionEx(int referencePoint, double x, double y) const {
    // The reference point is passed in, not read from the document.
    const QPointF a = ReferencePointOf(box(m_data), referencePoint);
    moveAll(m_data, mm(m_data, x) - a.x(), mm(m_data, y) - a.y());
}
void ShapeRange::GetBoundingBox(double& x, double& y, double& width, double& height, bool includeOutline) const {
    // With includeOutline the box is counted fresh from positions, outlines included, instead of
    // the kept geometric box.
    const QRectF b = includeOutline ? unitedBox(m_data->positions(), true) : box(m_data);
    x = u(m_data, b.left()), y = u(m_data, b.top()), width = u(m_data, b.width()), height = u(m_data, b.height());
}
Rect ShapeRange::BoundingBox() const {
    double x, y, w, h;
    GetBoundingBox(x, y, w, h, false);
    return Rect(x, y, w, h);
}
void ShapeRange::Move(double dx, double dy) const { moveAll(m_data, mm(m_data, dx), mm(m_data, dy)); }
void ShapeRange::Stretch(double sx, double sy, bool) const {
    // sy = 0 stretches both ways by sx.
    if (sy == 0) sy = sx;
    // Scaled about the document's reference point on the joint box.
    transformAll(m_data, u"Stretch"_s, scaleAbout(anchorOf(m_data, box(m_data)), sx, sy));
}
void ShapeRange::StretchEx(double centerX, double centerY, double sx, double sy, bool) const {
    // The centre is given in document units and turned into millimetres.
    transformAll(m_data, u"Stretch"_s, scaleAbout(QPointF(mm(m_data, centerX), mm(m_data, centerY)), sx, sy));
}
void ShapeRange::Rotate(double angle) const {
    const QPointF c = box(m_data).center();
    RotateEx(angle, u(m_data, c.x()), u(m_data, c.y()));
}
void ShapeRange::RotateEx(double angle, double centerX, double centerY) const {
    const QPointF c(mm(m_data, centerX), mm(m_data, centerY));
    change(m_data, u"Rotate"_s, [&](DocNode*, const ShapeList& items) {
        // Each shape is rotated by Shape::RotateEx with the centre in document units as given, all
        // within one Rotate step.
        for (const auto& n : items) Shape(n).RotateEx(angle, centerX, centerY);
    });
    (void)c;
}

// ---- structure ---------------------------------------------------------------------------

Shape ShapeRange::Group() const {
    const ShapeList items = aliveItems(m_data);
    DocNode* doc = docOf(items);
    // An empty range, or one with no document, cannot be grouped and throws.
    if (!doc) throw HostError(u"空的对象范围不能群组"_s);
    ChangeScope scope(doc, u"Group"_s);
    return Shape(groupShapes(doc, items));
}

Shape ShapeRange::Combine() const {
    const ShapeList items = aliveItems(m_data);
    DocNode* doc = docOf(items);
    if (!doc) throw HostError(u"空的对象范围不能结合"_s);
    ChangeScope scope(doc, u"Combine"_s);
    return Shape(combineShapes(doc, items));
}

void ShapeRange::Ungroup() const { UngroupEx(); }
void ShapeRange::UngroupAll() const { UngroupAllEx(); }

ShapeRange ShapeRange::UngroupEx() const {
    ShapeList out;
    change(m_data, u"Ungroup"_s, [&](DocNode* doc, const ShapeList& items) {
        for (const auto& n : items) {
            // Shapes that are not groups pass into the result unchanged.
            if (n->d.type != TypeGroup) {
                out.push_back(n);
                continue;
            }
            const ShapeList m = ungroupShape(doc, n);
            // A group's members are appended in the reverse of the order ungroupShape gives.
            out.insert(out.end(), m.rbegin(), m.rend());
        }
    });
    // The result is built through add, so a shape is held once.
    return rangeOf(out);
}

ShapeRange ShapeRange::UngroupAllEx() const {
    ShapeList out;
    change(m_data, u"Ungroup All"_s, [&](DocNode* doc, const ShapeList& items) {
        for (const auto& n : items) {
            // Every shape goes through ungroupAll, groups or not, and its results are appended
            // reversed.
            const ShapeList m = ungroupAll(doc, n);
            out.insert(out.end(), m.rbegin(), m.rend());
        }
    });
    return rangeOf(out);
}

void ShapeRange::Delete() const {
    change(m_data, u"Delete"_s, [&](DocNode* doc, const ShapeList& items) { deleteMany(doc, items); });
}

ShapeRange ShapeRange::Duplicate(double offsetX, double offsetY) const {
    ShapeList out;
    change(m_data, u"Duplicate"_s, [&](DocNode* doc, const ShapeList& items) {
        for (const auto& n : items)
            out.push_back(duplicateShape(doc, n, toMm(doc, offsetX), toMm(doc, offsetY)));
    });
    return rangeOf(out);
}

void ShapeRange::ConvertToCurves() const {
    change(m_data, u"Convert To Curves"_s, [&](DocNode* doc, const ShapeList& items) {
        for (const auto& n : items) convertToCurves(doc, n.get());
    });
}

void ShapeRange::OrderToFront() const {
    change(m_data, u"To Front"_s, [&](DocNode*, const ShapeList& items) {
        ShapeList sorted = items;
        // Sorted back to front, then each is brought to the front in turn: the front-most ends on
        // top and the shapes keep their order among themselves.
        sortBackToFront(sorted);
        for (const auto& n : sorted) Shape(n).OrderToFront();
    });
}

void ShapeRange::OrderToBack() const {
    change(m_data, u"To Back"_s, [&](DocNode*, const ShapeList& items) {
        ShapeList sorted = items;
        sortBackToFront(sorted);
        // Walking front to back, each is sent to the back, so the back-most ends last and the
        // order among the shapes is kept.
        for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) Shape(*it).OrderToBack();
    });
}

void ShapeRange::MoveToLayer(const Layer& layer) const {
    // The layer is read before the step opens.
    LayerNode& l = layer.live();
    change(m_data, u"Move To Layer"_s, [&](DocNode* doc, const ShapeList& items) {
        ShapeList sorted = items;
        sortBackToFront(sorted);
        // The shapes are handed over back to front.
        moveManyToLayer(doc, sorted, &l);
    });
}

// ---- look ------------------------------------------------------------------------------------

namespace {
// One part of many shapes' looks (fill or outline) changed with one undo record that holds
// that part's old values, instead of a copy of all of each shape's attributes. Shapes the
// step saved whole already, groups and texts take the usual way. The record takes its
// place at the first shape it keeps, so that records made after that shape's change (a
// group's member saved whole) are undone before it.
template <class Part, class F>
void changeLook(DocNode* doc, const ShapeList& items, Part ShapeData::*part, F changeOne) {
    struct Old {
        ShapePtr node;
        Part value;
    };
    UndoState& u = doc->undo;
    std::shared_ptr<std::vector<Old>> kept;
    for (const auto& n : items) {
        ShapeNode* node = n.get();
        // These shapes are changed the usual way: no open step, an undo running, groups, texts, or
        // shapes already saved whole in this step.
        if (!u.stepOpen || u.undoing || node->isGroupLike() || node->d.type == TypeText || node->touchSerial == u.serial) {
            changeOne(n);
            continue;
        }
        // The record is made only when the first shape needs it, so a range that takes only the
        // usual way records nothing here.
        if (!kept) {
            kept = std::make_shared<std::vector<Old>>();
            recordUndo(doc, [kept, part]() {
                for (Old& o : *kept) {
                    // Swapping leaves the current value in the record, so running it again swaps
                    // the values back.
                    std::swap(o.node->d.*part, o.value);
                    // Cached look rows and the box are dropped, because the part changed.
                    LookRows::forget(o.node->key);
                    o.node->invalidateBox();
                }
            });
        }
        // The old value is copied before the change.
        kept->push_back({n, node->d.*part});
        // Marked as saved in this step while it changes, so that the change records nothing.
        const quint64 touched = node->touchSerial;
        node->touchSerial = u.serial;
        struct Restore {
            ShapeNode* node;
            quint64 touched;
            // The destructor puts the old serial back even if changeOne throws.
            ~Restore() { node->touchSerial = touched; }
        } restore{node, touched};
        changeOne(n);
    }
}
} // namespace

void ShapeRange::ApplyNoFill() const {
    // A default FillData serves as no fill.
    const FillData none;
    change(m_data, u"Fill"_s, [&](DocNode* doc, const ShapeList& items) {
        changeLook(doc, items, &ShapeData::fill, [&](const ShapePtr& n) { applyFill(doc, n.get(), none); });
    });
}

void ShapeRange::ApplyUniformFill(const Color& color) const {
    FillData f;
    f.type = FillUniform;
    f.uniform = color.value();
    change(m_data, u"Fill"_s, [&](DocNode* doc, const ShapeList& items) {
        changeLook(doc, items, &ShapeData::fill, [&](const ShapePtr& n) { applyFill(doc, n.get(), f); });
    });
}

void ShapeRange::ApplyFill(const Fill& fill) const {
    // A null fill throws before any step opens.
    if (fill.IsNull()) throw HostError(u"填充为空"_s);
    const FillData f = fill.slot()->get();
    change(m_data, u"Fill"_s, [&](DocNode* doc, const ShapeList& items) {
        changeLook(doc, items, &ShapeData::fill, [&](const ShapePtr& n) { applyFill(doc, n.get(), f); });
    });
}

void ShapeRange::ApplyOutline(const Outline& outline) const {
    if (outline.IsNull()) throw HostError(u"轮廓为空"_s);
    const OutlineData o = outline.slot()->get();
    change(m_data, u"Outline"_s, [&](DocNode* doc, const ShapeList& items) {
        changeLook(doc, items, &ShapeData::outline, [&](const ShapePtr& n) { applyOutline(doc, n.get(), o); });
    });
}

void ShapeRange::SetOutlineProperties(double width, const Color* color) const {
    change(m_data, u"Outline"_s, [&](DocNode* doc, const ShapeList& items) {
        changeLook(doc, items, &ShapeData::outline, [&](const ShapePtr& n) {
            // Applies each given argument to an Outline over the shape's outline slot.
            Outline o(shapeOutlineSlot(n));
            if (width >= 0) o.SetWidth(width);
            if (color) o.Color().CopyAssign(*color);
        });
    });
}

void ShapeRange::SetLocked(bool locked) const {
    change(m_data, locked ? u"Lock"_s : u"Unlock"_s, [&](DocNode*, const ShapeList& items) {
        // Each shape locks or unlocks itself within one step.
        for (const auto& n : items) Shape(n).SetLocked(locked);
    });
}

// ---- selection -----------------------------------------------------------------------------

void ShapeRange::CreateSelection() const {
    const ShapeList items = aliveItems(m_data);
    DocNode* doc = docOf(items);
    if (!doc) {
        // An empty range empties the selection of the active document's... nothing to do
        // without a document.
        return;
    }
    // Only the active page's shapes can be selected, along with those on a master page or on no
    // page.
    PageNode* active = activePageOf(doc);
    ShapeList onPage;
    for (const auto& n : items) {
        PageNode* p = pageOf(n.get());
        if (!p || p->master || p == active) onPage.push_back(n);
    }
    // Shapes on other pages are left out of the new selection.
    selectOnly(doc, onPage);
}

void ShapeRange::AddToSelection() const {
    // Each shape adds itself in turn, with no shared change step.
    for (const auto& n : aliveItems(m_data)) Shape(n).AddToSelection();
}

void ShapeRange::RemoveFromSelection() const {
    const ShapeList items = aliveItems(m_data);
    DocNode* doc = docOf(items);
    if (!doc) return;
    QSet<ShapeNode*> set;
    for (const auto& n : items) set.insert(n.get());
    // The whole set is taken out of the selection in one call.
    removeFromSelection(doc, set);
}

} // namespace qv::draw
