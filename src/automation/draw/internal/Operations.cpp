#include "automation/draw/internal/Operations.h"

#include "automation/draw/HostError.h"
#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/Geometry.h"
#include "automation/draw/internal/NodeSet.h"
#include "automation/draw/internal/ShapeSlots.h"
#include "automation/draw/internal/TextLayout.h"

#include <algorithm>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::internal {

namespace {
int layerRank(const LayerNode* layer) {
    if (!layer || !layer->page) return 0;
    const auto& layers = layer->page->layers;
    int i = 0;
    for (; i < int(layers.size()); ++i)
        if (layers[size_t(i)].get() == layer) break;
    if (!layer->page->master) return 10000 + i;
    switch (layer->kind) {
    case LayerGrid: return 0;
    case LayerDesktop: return 30000;
    case LayerGuides: return 30001;
    default: return 1000 + i;
    }
}
} // namespace

namespace {
// Index of nodes in their containers, one pass per container however many are asked.
// The pass looks each element up among the nodes announced with want() (a few, for a
// group of a few shapes) rather than hashing every position of a long layer.
class IndexCache {
public:
    void want(ShapeNode* n) {
        for (; n; n = n->parent)
            if (n->parent || n->layer) m_wanted[containerOf(n).key()].push_back(n);
    }
    int indexOf(ShapeNode* n) {
        if (!n->parent && !n->layer) return -1;
        const ContainerRef list = containerOf(n);
        std::vector<ShapeNode*>& wanted = m_wanted[list.key()];
        // A few wanted in a long list, or any number in a layer's sequence: each where it
        // stands.
        if (list.seq || wanted.size() <= kFewNodes) return findIn(list, n);
        if (!m_done.contains(list.key())) {
            m_done.insert(list.key());
            wanted.push_back(n);
            const NodeSet set(wanted.begin(), wanted.end(), [](ShapeNode* x) { return x; });
            size_t left = set.size();
            for (size_t i = 0; i < list.size() && left > 0; ++i)
                if (set.contains(list[i].get())) {
                    m_index.insert(list[i].get(), int(i));
                    --left;
                }
        }
        if (const auto it = m_index.constFind(n); it != m_index.constEnd()) return *it;
        return indexInContainer(n);
    }

private:
    QSet<const void*> m_done;
    QHash<const void*, std::vector<ShapeNode*>> m_wanted;
    QHash<const ShapeNode*, int> m_index;
};

std::vector<int> keyOf(ShapeNode* node, IndexCache& cache) {
    std::vector<int> path;
    for (ShapeNode* n = node; n; n = n->parent) path.push_back(cache.indexOf(n));
    path.push_back(layerRank(topAncestor(node)->layer));
    std::reverse(path.begin(), path.end());
    return path;
}
} // namespace

std::vector<int> stackKey(const ShapeNode* node) {
    IndexCache cache;
    cache.want(const_cast<ShapeNode*>(node));
    return keyOf(const_cast<ShapeNode*>(node), cache);
}

namespace {
// Shapes lying directly on one layer (the common case: a range of page shapes, a batch's
// copy) in the order of their places in its sequence, each found through its chunk: the
// order of their stacking keys, without building one.
bool sortOnOneLayer(ShapeList& nodes) {
    LayerNode* layer = nodes.empty() ? nullptr : nodes.front()->layer;
    if (!layer) return false;
    for (const auto& n : nodes)
        if (n->parent || n->layer != layer) return false;
    // Many of the layer's shapes: each would be looked for through its chunk, from where
    // it stood before the shapes put in front of it since (copies made one by one in
    // front of their source move all the others).
    if (nodes.size() * 8 > layer->shapes.size()) layer->shapes.refreshHints();
    std::vector<int> at;
    at.reserve(nodes.size());
    for (const auto& n : nodes) at.push_back(layer->shapes.indexOf(n.get()));
    // Already back to front, or front to back (copies made one after another, each in
    // front of its source): no sort.
    if (std::is_sorted(at.begin(), at.end())) return true;
    if (std::adjacent_find(at.begin(), at.end(), std::less_equal<int>()) == at.end()) {
        std::reverse(nodes.begin(), nodes.end());
        return true;
    }
    std::vector<std::pair<int, ShapePtr>> keyed;
    keyed.reserve(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) keyed.emplace_back(at[i], std::move(nodes[i]));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < nodes.size(); ++i) nodes[i] = std::move(keyed[i].second);
    return true;
}
} // namespace

void sortBackToFront(ShapeList& nodes) {
    if (sortOnOneLayer(nodes)) return;
    IndexCache cache;
    std::vector<std::pair<std::vector<int>, ShapePtr>> keyed;
    keyed.reserve(nodes.size());
    for (auto& n : nodes) cache.want(n.get());
    for (auto& n : nodes) keyed.emplace_back(keyOf(n.get(), cache), n);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < nodes.size(); ++i) nodes[i] = keyed[i].second;
}

namespace {
// Where a node would go to take the front-most member's place once the members left.
struct Place {
    LayerNode* layer = nullptr;
    ShapeNode* owner = nullptr;
    bool clip = false;
    int index = -1;
};

Place placeOfFront(const ShapeList& backToFront) {
    const ShapePtr& front = backToFront.back();
    Place p;
    p.owner = front->parent;
    p.clip = front->inClip;
    p.layer = front->parent ? nullptr : front->layer;
    const ContainerRef list = containerOf(front.get());
    if (list.seq || backToFront.size() <= kFewNodes) {
        // The front member's index less the other members behind it in its list.
        const int frontAt = findIn(list, front.get());
        int before = frontAt;
        for (const auto& m : backToFront)
            if (m != front && containerOf(m.get()) == list) {
                const int at = findIn(list, m.get());
                if (at >= 0 && at < frontAt) --before;
            }
        p.index = before;
        return p;
    }
    const NodeSet members(backToFront.begin(), backToFront.end(), [](const ShapePtr& n) { return n.get(); });
    int before = 0;
    for (const auto& n : *list.list) {
        if (n == front) break;
        if (!members.contains(n.get())) ++before;
    }
    p.index = before;
    return p;
}

void insertAt(DocNode* doc, const Place& p, const ShapePtr& node) {
    if (p.owner) insertIntoOwner(doc, p.owner, p.clip, node, p.index);
    else insertIntoLayer(doc, p.layer, node, p.index);
}
} // namespace

ShapePtr groupShapes(DocNode* doc, ShapeList nodes) {
    // A member's descendants cannot be members as well (shapes lying on layers have none).
    ShapeList top;
    if (std::none_of(nodes.begin(), nodes.end(), [](const ShapePtr& n) { return n->parent; })) {
        top = std::move(nodes);
    } else {
        QSet<const ShapeNode*> all;
        for (const auto& n : nodes) all.insert(n.get());
        for (const auto& n : nodes) {
            bool nested = false;
            for (const ShapeNode* p = n->parent; p; p = p->parent) nested |= all.contains(p);
            if (!nested) top.push_back(n);
        }
    }
    if (top.empty()) throw HostError(u"空的对象范围不能群组"_s);
    sortBackToFront(top);
    const Place place = placeOfFront(top);
    detachMany(doc, top);
    ShapePtr group = newShape(doc, TypeGroup);
    appendIntoOwner(doc, group.get(), false, top);
    insertAt(doc, place, group);
    replaceInSelection(doc, top, {group});
    setActiveShape(doc, group);
    return group;
}

ShapeList ungroupShape(DocNode* doc, const ShapePtr& group) {
    if (group->d.type != TypeGroup) return {};
    Place p;
    p.owner = group->parent;
    p.clip = group->inClip;
    p.layer = group->parent ? nullptr : group->layer;
    p.index = indexInContainer(group.get());
    ShapeList members = group->children;
    detachMany(doc, members);
    for (size_t i = 0; i < members.size(); ++i) {
        Place at = p;
        at.index = p.index + int(i);
        insertAt(doc, at, members[i]);
    }
    // The empty group itself goes (it sits after its former members now).
    saveShape(doc, group.get());
    replaceInSelection(doc, {group}, members);
    deleteMany(doc, {group});
    return members;
}

ShapeList ungroupAll(DocNode* doc, const ShapePtr& node) {
    if (node->d.type != TypeGroup) return {node};
    ShapeList leaves;
    for (const auto& m : ungroupShape(doc, node)) {
        const ShapeList sub = ungroupAll(doc, m);
        leaves.insert(leaves.end(), sub.begin(), sub.end());
    }
    return leaves;
}

ShapePtr duplicateShape(DocNode* doc, const ShapePtr& node, double dxMm, double dyMm) {
    ShapePtr copy = cloneShape(doc, *node);
    const int index = indexInContainer(node.get());
    if (node->parent) insertIntoOwner(doc, node->parent, node->inClip, copy, index + 1);
    else insertIntoLayer(doc, node->layer, copy, index + 1);
    if (dxMm != 0 || dyMm != 0) transformShape(doc, copy.get(), QTransform::fromTranslate(dxMm, dyMm));
    setActiveShape(doc, copy);
    return copy;
}

namespace {

// A curve has one fill and one outline; a text whose runs are coloured or outlined apart
// becomes a group of curves, one per look in order of first use, so no colour is lost.
// Spaces and line ends have looks but no outlines: they make no curve, and where only one
// look draws the text becomes one curve in that look. False (nothing done) when every run
// looks alike or nothing draws.
bool convertTextOfManyLooks(DocNode* doc, ShapeNode* node) {
    const auto sameLook = [](const CharFormat& a, const CharFormat& b) {
        return a.fill == b.fill && a.outline == b.outline;
    };
    const TextData& text = node->d.text.get();
    if (std::all_of(text.runs.begin(), text.runs.end(),
                    [&](const TextRun& r) { return sameLook(r.format, text.runs.front().format); }))
        return false;
    struct Look {
        const CharFormat* format;
        QPainterPath path;
    };
    std::vector<Look> looks;
    const std::vector<TextPiece> pieces = textPieces(text);
    for (const TextPiece& piece : pieces) {
        if (piece.path.isEmpty()) continue;
        auto it = std::find_if(looks.begin(), looks.end(),
                               [&](const Look& l) { return sameLook(*l.format, *piece.format); });
        if (it == looks.end()) it = looks.insert(looks.end(), Look{piece.format, {}});
        it->path.addPath(piece.path);
    }
    if (looks.empty()) return false;
    ShapeList curves;
    for (const Look& look : looks) {
        ShapePtr c = newShape(doc, TypeCurve);
        c->d.fill = look.format->fill;
        c->d.outline = look.format->outline;
        c->d.curve = Cow<CurveData>(curveFromPath(node->d.xf.map(look.path)));
        curves.push_back(std::move(c));
    }
    saveShape(doc, node);
    ShapeData& d = node->d;
    if (curves.size() == 1) {
        d.type = TypeCurve;
        d.fill = curves.front()->d.fill;
        d.outline = curves.front()->d.outline;
        d.curve = curves.front()->d.curve;
    } else {
        d.type = TypeGroup;
        d.fill = FillData();
        d.outline = OutlineData();
    }
    d.text.reset();
    d.xf = QTransform();
    d.rect = QRectF();
    if (curves.size() > 1)
        for (const ShapePtr& c : curves) insertIntoOwner(doc, node, false, c);
    node->invalidateBox();
    return true;
}

} // namespace

void convertToCurves(DocNode* doc, ShapeNode* node, bool oneCurve) {
    if (node->isGroupLike()) {
        for (auto& c : node->children) convertToCurves(doc, c.get(), oneCurve);
        return;
    }
    ShapeData& d = node->d;
    if (d.type == TypeText && !oneCurve && convertTextOfManyLooks(doc, node)) return;
    QPainterPath path;
    switch (d.type) {
    case TypeRectangle:
    case TypeEllipse:
    case TypePolygon:
    case TypePerfectShape:
        path = d.xf.map(localPath(*node));
        break;
    case TypeText:
        path = d.xf.map(textLocalPath(d.text.get()));
        break;
    default:
        return;
    }
    saveShape(doc, node);
    if (d.type == TypeText && !d.text->runs.empty()) {
        d.fill = d.text->runs.front().format.fill;
        d.outline = d.text->runs.front().format.outline;
    }
    d.curve = Cow<CurveData>(curveFromPath(path));
    d.text.reset();
    d.type = TypeCurve;
    d.xf = QTransform();
    d.rect = QRectF();
    node->invalidateBox();
}

void moveToLayer(DocNode* doc, const ShapePtr& node, LayerNode* layer) {
    if (!node->parent && node->layer == layer) return;
    detachMany(doc, {node});
    insertIntoLayer(doc, layer, node);
}

void moveManyToLayer(DocNode* doc, const ShapeList& backToFront, LayerNode* layer) {
    // Whether a node moves depends on its own place alone (a member moves out of its
    // group whether or not the group moved before it), so all leave at once and then come
    // to the front one after another, as each would have.
    ShapeList moving;
    moving.reserve(backToFront.size());
    for (const auto& n : backToFront)
        if (n->parent || n->layer != layer) moving.push_back(n);
    if (moving.empty()) return;
    detachMany(doc, moving);
    for (const auto& n : moving) insertMadeIntoLayer(doc, layer, n);
}

void replaceInSelection(DocNode* doc, const ShapeList& consumed, const ShapeList& results) {
    bool any = false;
    for (const auto& c : consumed) any |= doc->selected.contains(c.get());
    if (!any) return;
    ShapeList next;
    QSet<ShapeNode*> gone;
    for (const auto& c : consumed) gone.insert(c.get());
    for (const auto& s : doc->selection)
        if (!gone.contains(s.get())) next.push_back(s);
    next.insert(next.end(), results.begin(), results.end());
    selectOnly(doc, next);
}

namespace {
// Texts combine into one text, so the words stay editable: the range's second text
// survives in its place with its position and formats, and the stories of the others
// follow its own in range order (first, third, ...), each run with its format.
ShapePtr combineTexts(DocNode* doc, const ShapeList& nodes) {
    const ShapePtr survivor = nodes.size() > 1 ? nodes[1] : nodes[0];
    ShapeList consumed;
    for (const auto& n : nodes)
        if (n != survivor) consumed.push_back(n);
    if (consumed.empty()) return survivor;
    saveShape(doc, survivor.get());
    TextData& t = survivor->d.text.mut();
    for (const auto& n : consumed) {
        const TextData& other = n->d.text.get();
        const int offset = int(t.text.size());
        t.text += other.text;
        for (TextRun run : other.runs) {
            run.start += offset;
            t.runs.push_back(std::move(run));
        }
    }
    mergeRuns(t);
    survivor->invalidateBox();
    replaceInSelection(doc, consumed, {survivor});
    deleteMany(doc, consumed);
    setActiveShape(doc, survivor);
    return survivor;
}
} // namespace

ShapePtr combineShapes(DocNode* doc, const ShapeList& nodes) {
    if (nodes.empty()) throw HostError(u"空的对象范围不能结合"_s);
    if (std::all_of(nodes.begin(), nodes.end(), [](const ShapePtr& n) { return n->d.type == TypeText; }))
        return combineTexts(doc, nodes);
    CurveData all;
    ShapeList consumed;
    const ShapeNode* look = nullptr;
    for (const auto& n : nodes) {
        if (n->d.type != TypeCurve) convertToCurves(doc, n.get(), true);
        if (n->d.type != TypeCurve) continue;
        const CurveData c = curveFromPath(n->d.xf.map(curvePath(n->d.curve.get())));
        all.append(c);
        consumed.push_back(n);
        if (!look) look = n.get();
    }
    if (!look) throw HostError(u"这些对象不能结合"_s);
    // The result is a new shape in the place of the first one.
    ShapePtr result = newShape(doc, TypeCurve);
    result->d.name = look->d.name;
    result->d.fill = look->d.fill;
    result->d.outline = look->d.outline;
    result->d.curve = Cow<CurveData>(all);
    const ShapePtr& first = consumed.front();
    const int index = indexInContainer(first.get());
    if (first->parent) insertIntoOwner(doc, first->parent, first->inClip, result, index + 1);
    else insertIntoLayer(doc, first->layer, result, index + 1);
    replaceInSelection(doc, consumed, {result});
    deleteMany(doc, consumed);
    setActiveShape(doc, result);
    return result;
}

} // namespace qv::draw::internal
