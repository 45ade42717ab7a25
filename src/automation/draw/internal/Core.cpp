#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/LookRows.h"

#include "automation/draw/HostError.h"
#include "automation/draw/Units.h"
#include "automation/draw/internal/NodeSet.h"

#include <algorithm>
#include <bit>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::internal {

namespace {
constexpr size_t kUndoLevels = 100;

// Sets of static ids: an open-addressing set of positive ids (0 marks a free slot),
// probed linearly from a multiplicative hash. A document of 100,000 shapes claims 100,000
// ids on every open, which a node-based set paid for with one allocation each.
class IdSet {
public:
    bool empty() const { return m_count == 0; }
    bool contains(qint32 id) const {
        if (m_slots.empty()) return false;
        for (size_t i = slotOf(id);; i = (i + 1) & m_mask) {
            if (m_slots[i] == id) return true;
            if (m_slots[i] == 0) return false;
        }
    }
    // REQUIRES: id > 0 and not yet held.
    void insert(qint32 id) {
        if ((m_count + 1) * 2 > m_slots.size()) grow();
        place(id);
        ++m_count;
    }

    // Takes the id out; false when it was not held. The entries after it in its probe run
    // move back into the gap, so that every lookup still finds what it probes for.
    bool remove(qint32 id) {
        if (m_slots.empty()) return false;
        size_t i = slotOf(id);
        while (m_slots[i] != id) {
            if (m_slots[i] == 0) return false;
            i = (i + 1) & m_mask;
        }
        for (size_t j = (i + 1) & m_mask; m_slots[j] != 0; j = (j + 1) & m_mask) {
            const size_t home = slotOf(m_slots[j]);
            // The entry at j may fill the gap at i unless its home lies cyclically in (i, j].
            const bool homeBetween = i <= j ? (home > i && home <= j) : (home > i || home <= j);
            if (!homeBetween) {
                m_slots[i] = m_slots[j];
                i = j;
            }
        }
        m_slots[i] = 0;
        --m_count;
        return true;
    }

private:
    size_t slotOf(qint32 id) const { return size_t((quint64(quint32(id)) * 0x9E3779B97F4A7C15ull) >> m_shift); }
    void place(qint32 id) {
        size_t i = slotOf(id);
        while (m_slots[i] != 0) i = (i + 1) & m_mask;
        m_slots[i] = id;
    }
    void grow() {
        std::vector<qint32> old;
        old.swap(m_slots);
        const size_t size = std::max<size_t>(1024, old.size() * 2);
        m_slots.assign(size, 0);
        m_mask = size - 1;
        m_shift = 64 - std::countr_zero(size);
        for (qint32 id : old)
            if (id != 0) place(id);
    }
    std::vector<qint32> m_slots;
    size_t m_mask = 0;
    int m_shift = 64;
    size_t m_count = 0;
};

IdSet& usedIds() {
    static IdSet ids;
    return ids;
}
// The ids of shapes whose document was closed: a file that held them, opened again in the
// same run, gets them back, so that ids stored inside the file (in properties the tools
// write) still name its shapes.
IdSet& releasedIds() {
    static IdSet ids;
    return ids;
}
qint32 g_nextId = 1;
qint32 g_maxClaimed = 0; // the highest id in usedIds()
qint32 g_nextWindow = 0x10010;
QSet<qint32> g_liveWindows;
} // namespace

bool ShapeNode::isGroupLike() const {
    switch (d.type) {
    case TypeGroup:
    case TypeBlend:
    case TypeExtrude:
    case TypeContour:
    case TypeDropShadow:
    case TypeBevel:
    case TypeCustomGroup:
        return true;
    default:
        return false;
    }
}

void ShapeNode::invalidateBox() {
    // Only a box someone may have read (it was valid) can be held by an index; a new
    // group's box, never computed, cannot, so grouping tells no index anything.
    for (ShapeNode* n = this; n; n = n->parent) {
        if (!n->boxValid) continue;
        n->boxValid = false;
        if (n->doc) n->doc->changes->moved(n);
    }
}

bool LayerNode::isMaster() const { return page && page->master; }

// Every id below g_nextId is taken (handed out, or claimed and stepped over); above it,
// only ids claimed from files are, and only those go into the set: a new shape costs no
// insert.
qint32 NewStaticId() {
    if (g_nextId <= g_maxClaimed) {
        const auto& claimed = usedIds();
        while (claimed.contains(g_nextId)) ++g_nextId;
    }
    return g_nextId++;
}

qint32 ClaimStaticId(qint32 wanted) {
    if (wanted > 0 && releasedIds().remove(wanted)) return wanted;
    auto& claimed = usedIds();
    if (wanted >= g_nextId && !claimed.contains(wanted)) {
        claimed.insert(wanted);
        g_maxClaimed = std::max(g_maxClaimed, wanted);
        return wanted;
    }
    return NewStaticId();
}

void ReleaseStaticId(qint32 id) {
    IdSet& released = releasedIds();
    if (id > 0 && !released.contains(id)) released.insert(id);
}

qint32 NewWindowHandle() {
    g_nextWindow += 2;
    g_liveWindows.insert(g_nextWindow);
    return g_nextWindow;
}
void ReleaseWindowHandle(qint32 handle) { g_liveWindows.remove(handle); }
bool IsWindowHandleAlive(qint32 handle) { return handle != 0 && g_liveWindows.contains(handle); }


void throwNull(const char16_t* what) {
    throw HostError(u"%1为空或已不存在"_s.arg(QString::fromUtf16(what)));
}

ShapeNode& liveShape(const ShapePtr& p) {
    if (!p || !p->alive) throwNull(u"对象");
    return *p;
}
LayerNode& liveLayer(const std::shared_ptr<LayerNode>& p) {
    if (!p || !p->alive) throwNull(u"图层");
    return *p;
}
PageNode& livePage(const std::shared_ptr<PageNode>& p) {
    if (!p || !p->alive) throwNull(u"页面");
    return *p;
}
DocNode& liveDoc(const std::shared_ptr<DocNode>& p) {
    if (!p || !p->alive) throwNull(u"文档");
    return *p;
}
AppNode& liveApp(const std::shared_ptr<AppNode>& p) {
    if (!p || !p->alive) throwNull(u"应用程序");
    return *p;
}

double toMm(const DocNode* doc, double v) { return doc ? v * MillimetresPerUnit(doc->unit) : v; }
double fromMm(const DocNode* doc, double mm) { return doc ? mm / MillimetresPerUnit(doc->unit) : mm; }

// ---- undo steps -------------------------------------------------------------------

namespace {
void openStep(DocNode* doc, const QString& name) {
    UndoState& u = doc->undo;
    u.stepOpen = true;
    u.current = UndoStep{name, {}};
    ++u.serial;
}

void closeStep(DocNode* doc) {
    UndoState& u = doc->undo;
    if (!u.stepOpen) return;
    u.stepOpen = false;
    if (!u.current.undo.empty()) {
        u.undone.clear();
        u.done.push_back(std::move(u.current));
        if (u.done.size() > kUndoLevels) u.done.erase(u.done.begin());
    }
    u.current = UndoStep{};
    ++u.serial;
}
} // namespace

ChangeScope::ChangeScope(DocNode* doc, const QString& name) : m_doc(doc), m_generation(doc->generation) {
    if (ChangeProbe) [[unlikely]]
        ChangeProbe(name);
    UndoState& u = doc->undo;
    if (u.changeDepth++ == 0 && u.groupDepth == 0 && !u.stepOpen) openStep(doc, name);
}

namespace {
// The shapes that died during the call and are still dead go into the document's changes.
void settleDeaths(DocNode* doc) {
    if (doc->dying.empty()) return;
    std::vector<ShapePtr> dying;
    dying.swap(doc->dying);
    const quint64 from = doc->changes->end();
    for (const ShapePtr& n : dying)
        if (!n->alive && n->diedAt < from) doc->changes->died(n.get()); // once each

}
} // namespace

ChangeScope::~ChangeScope() {
    UndoState& u = m_doc->undo;
    if (u.changeDepth == 1) {
        settleDeaths(m_doc);
        LookRows::changeEnded(m_doc);
    }
    // Inside a command group the listeners hear of the changes when it ends.
    if (--u.changeDepth == 0 && u.groupDepth == 0) {
        closeStep(m_doc);
        if (m_doc->generation != m_generation) notify(m_doc, DocumentEvent::Changed);
    }
}

void markChanged(DocNode* doc) {
    doc->dirty = true;
    ++doc->generation;
}

void saveShape(DocNode* doc, ShapeNode* node) {
    markChanged(doc);
    LookRows::changing(doc, node->key);
    UndoState& u = doc->undo;
    if (u.undoing || !u.stepOpen || node->touchSerial == u.serial) return;
    node->touchSerial = u.serial;
    u.current.undo.push_back([keep = node->shared_from_this(), data = node->d]() mutable {
        std::swap(keep->d, data);
        LookRows::forget(keep->key);
        keep->invalidateBox();
    });
}

namespace {
// Where shapes lay before the open step moved, scaled or turned them. Each entry toggles
// (its values and the shape's swap places), and the shapes of one run are all different,
// so a run undoes and redoes in any order. Entries are kept in blocks that never move, so
// a run of tens of thousands neither copies what it holds nor touches fresh memory twice.
// A move changes the rotation centre only of a shape that has one of its own: the others
// keep the transform alone (a sixth less memory written a moved shape).
struct PlaceRun {
    struct Place {
        ShapePtr node;
        QTransform xf;
        void toggle() { std::swap(node->d.xf, xf); }
    };
    struct CentredPlace {
        ShapePtr node;
        QTransform xf;
        QPointF rotationCenter;
        void toggle() {
            std::swap(node->d.xf, xf);
            std::swap(node->d.rotationCenter, rotationCenter);
        }
    };
    static constexpr size_t kBlock = 1024;
    std::vector<std::vector<Place>> blocks;
    std::vector<CentredPlace> centred;
    void add(ShapeNode* node) {
        if (node->d.hasRotationCenter) {
            centred.push_back({node->shared_from_this(), node->d.xf, node->d.rotationCenter});
            return;
        }
        if (blocks.empty() || blocks.back().size() == kBlock) {
            blocks.emplace_back();
            blocks.back().reserve(blocks.size() == 1 ? 1 : kBlock);
        } else if (blocks.size() == 1 && blocks.back().size() == blocks.back().capacity()) {
            // The first block grows from one entry: most runs are a move or two, and a tool
            // that moves each shape between other changes (onto a page of its own) starts a
            // run for every shape, where room for 16 took 1.5 KB a shape of fresh memory.
            blocks.back().reserve(std::min(kBlock, 2 * blocks.back().capacity()));
        }
        blocks.back().push_back({node->shared_from_this(), node->d.xf});
    }
    void operator()() {
        for (std::vector<Place>& block : blocks)
            for (Place& p : block) {
                p.toggle();
                p.node->invalidateBox();
            }
        for (CentredPlace& p : centred) {
            p.toggle();
            p.node->invalidateBox();
        }
    }
};
} // namespace

void savePlace(DocNode* doc, ShapeNode* node) {
    markChanged(doc);
    UndoState& u = doc->undo;
    // Saved whole, or its place saved already: the step gives it back as it was anyway.
    if (u.undoing || !u.stepOpen || (node->touchSerial & ~kPlaceSaved) == u.serial) return;
    node->touchSerial = u.serial | kPlaceSaved;
    PlaceRun* run = u.current.undo.empty() ? nullptr : u.current.undo.back().target<PlaceRun>();
    if (!run) {
        u.current.undo.emplace_back(PlaceRun{});
        run = u.current.undo.back().target<PlaceRun>();
    }
    run->add(node);
}

void recordUndo(DocNode* doc, std::function<void()> action) {
    markChanged(doc);
    UndoState& u = doc->undo;
    if (u.undoing || !u.stepOpen) return;
    u.current.undo.push_back(std::move(action));
}

void beginGroup(DocNode* doc, const QString& name) {
    UndoState& u = doc->undo;
    if (u.groupDepth++ == 0) {
        u.groupGeneration = doc->generation;
        if (!u.stepOpen) openStep(doc, name);
    }
}

void endGroup(DocNode* doc) {
    UndoState& u = doc->undo;
    if (u.groupDepth == 0) return;
    if (--u.groupDepth == 0 && u.changeDepth == 0) {
        closeStep(doc);
        if (doc->generation != u.groupGeneration) notify(doc, DocumentEvent::Changed);
    }
}

namespace {

// Undo and redo move whole steps between the two lists; an undone step's actions run
// backwards, a redone one's forwards (each action toggles its change).
void replaySteps(DocNode* doc, int levels, std::vector<UndoStep>& from, std::vector<UndoStep>& to, bool backwards) {
    UndoState& u = doc->undo;
    closeStep(doc);
    bool any = false;
    u.undoing = true;
    for (int i = 0; i < levels && !from.empty(); ++i) {
        UndoStep step = std::move(from.back());
        from.pop_back();
        if (backwards)
            for (auto it = step.undo.rbegin(); it != step.undo.rend(); ++it) (*it)();
        else
            for (auto& action : step.undo) action();
        to.push_back(std::move(step));
        any = true;
    }
    u.undoing = false;
    settleDeaths(doc);
    if (any) {
        markChanged(doc);
        purgeSelection(doc);
        notify(doc, DocumentEvent::Changed);
    }
}

} // namespace

void undo(DocNode* doc, int levels) {
    UndoState& u = doc->undo;
    if (u.changeDepth > 0) throw HostError(u"修改进行中，不能撤消"_s);
    if (u.groupDepth > 0) {
        u.groupDepth = 1;
        endGroup(doc);
    }
    replaySteps(doc, levels, u.done, u.undone, true);
}

void redo(DocNode* doc, int levels) {
    UndoState& u = doc->undo;
    if (u.changeDepth > 0 || u.groupDepth > 0) throw HostError(u"修改进行中，不能重做"_s);
    replaySteps(doc, levels, u.undone, u.done, false);
}

void notify(DocNode* doc, int kind) {
    if (doc->listeners.empty()) return;
    Document handle(doc->shared_from_this());
    DocumentEvent ev;
    ev.kind = DocumentEvent::Kind(kind);
    ev.document = &handle;
    const auto listeners = doc->listeners; // a listener may remove itself
    for (const auto& l : listeners) l.second(ev);
}

// ---- structure ----------------------------------------------------------------------

ContainerRef containerOf(ShapeNode* node) {
    if (node->parent) return {nullptr, node->inClip ? &node->parent->clip : &node->parent->children};
    return {&node->layer->shapes, nullptr};
}

int findInList(const ShapeList& list, const ShapeNode* node) {
    constexpr size_t kNear = 64;
    const size_t n = list.size();
    if (n == 0) return -1;
    const size_t h = std::min(node->slotHint, n - 1);
    for (size_t d = 0; d <= kNear; ++d) {
        if (h + d < n && list[h + d].get() == node) return int(node->slotHint = h + d);
        if (d <= h && list[h - d].get() == node) return int(node->slotHint = h - d);
        if (h + d >= n && d > h) break;
    }
    int found = -1;
    for (size_t i = 0; i < n; ++i) {
        list[i]->slotHint = i;
        if (list[i].get() == node) found = int(i);
    }
    return found;
}

int findIn(const ContainerRef& c, const ShapeNode* node) { return c.seq ? c.seq->indexOf(node) : findInList(*c.list, node); }

int indexInContainer(ShapeNode* node) {
    if (!node->parent && !node->layer) return -1;
    return findIn(containerOf(node), node);
}

void setAliveRecursive(ShapeNode* node, bool alive) {
    if (node->alive && !alive && node->doc) {
        DocNode* doc = node->doc;
        if (doc->undo.changeDepth > 0 || doc->undo.undoing) doc->dying.push_back(node->shared_from_this());
        else doc->changes->died(node);
    }
    if (node->alive != alive) LookRows::forgetBits(node->key);
    node->alive = alive;
    for (auto& c : node->children) setAliveRecursive(c.get(), alive);
    for (auto& c : node->clip) setAliveRecursive(c.get(), alive);
}

void setLayerRecursive(ShapeNode* node, LayerNode* layer) {
    node->layer = layer;
    for (auto& c : node->children) setLayerRecursive(c.get(), layer);
    for (auto& c : node->clip) setLayerRecursive(c.get(), layer);
}

ShapeNode* topAncestor(ShapeNode* node) {
    while (node->parent) node = node->parent;
    return node;
}

namespace {
void placeInList(ShapeList& list, const ShapePtr& node, int index) {
    if (node->doc) ++node->doc->structure;
    LookRows::structureChanged();
    if (index < 0 || index > int(list.size())) {
        node->slotHint = list.size();
        list.push_back(node);
    } else {
        node->slotHint = size_t(index);
        list.insert(list.begin() + index, node);
    }
}

void removeFromListAt(ShapeList& list, ShapeNode* node) {
    if (node->doc) ++node->doc->structure;
    LookRows::structureChanged();
    if (const int i = findInList(list, node); i >= 0) list.erase(list.begin() + i);
}

// A layer's list: no shape gains or loses a member (shapes coming or going change their
// alive bit, which setAliveRecursive forgets).
void placeInList(ShapeSeq& seq, const ShapePtr& node, int index) {
    if (node->doc) ++node->doc->structure;
    seq.insert(index < 0 ? seq.size() : size_t(index), node);
}

void removeFromListAt(ShapeSeq& seq, ShapeNode* node) {
    if (node->doc) ++node->doc->structure;
    if (const int i = seq.indexOf(node); i >= 0) seq.erase(size_t(i));
}

void placeIn(const ContainerRef& c, const ShapePtr& node, int index) {
    if (c.seq) placeInList(*c.seq, node, index);
    else placeInList(*c.list, node, index);
}
// Shapes put one after the other in front of a layer with nothing else changed between
// them (an import's shapes), kept for undo as one action: undone, they leave from the
// front; made again, they go back in order where the first stood.
struct PlacedRun {
    std::shared_ptr<LayerNode> layer;
    int first = 0; // where the first one stood
    ShapeList nodes;
    bool placed = true;
    void operator()() {
        if (placed) {
            for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
                removeFromListAt(layer->shapes, it->get());
                (*it)->layer = nullptr;
                setAliveRecursive(it->get(), false);
            }
        } else {
            int at = first;
            for (const ShapePtr& node : nodes) {
                placeInList(layer->shapes, node, at++);
                node->parent = nullptr;
                node->inClip = false;
                setLayerRecursive(node.get(), layer.get());
                setAliveRecursive(node.get(), true);
                node->invalidateBox();
            }
        }
        placed = !placed;
    }
};
} // namespace

void insertIntoLayer(DocNode* doc, LayerNode* layer, const ShapePtr& node, int index) {
    node->doc = doc;
    node->parent = nullptr;
    node->inClip = false;
    setLayerRecursive(node.get(), layer);
    setAliveRecursive(node.get(), true);
    placeInList(layer->shapes, node, index);
    const int at = index < 0 || index >= int(layer->shapes.size()) ? int(layer->shapes.size()) - 1 : index;
    recordUndo(doc, PlacedRun{layer->shared_from_this(), at, {node}});
}

void insertMadeIntoLayer(DocNode* doc, LayerNode* layer, const ShapePtr& node) {
    UndoState& u = doc->undo;
    PlacedRun* run = u.stepOpen && !u.undoing && !u.current.undo.empty() ? u.current.undo.back().target<PlacedRun>()
                                                                          : nullptr;
    // The run goes on only while the layer's front is still its last shape.
    if (!run || run->layer.get() != layer || !run->placed || layer->shapes.size() == 0 ||
        layer->shapes[layer->shapes.size() - 1] != run->nodes.back()) {
        // The action insertIntoLayer keeps is the start of a run.
        insertIntoLayer(doc, layer, node);
        return;
    }
    node->doc = doc;
    node->parent = nullptr;
    node->inClip = false;
    setLayerRecursive(node.get(), layer);
    setAliveRecursive(node.get(), true);
    placeInList(layer->shapes, node, -1);
    markChanged(doc);
    run->nodes.push_back(node);
}

bool clipLastMade(const std::shared_ptr<LayerNode>& layer, const ShapePtr& content, const ShapePtr& container,
                  const QString& change) {
    LayerNode& l = liveLayer(layer);
    DocNode* doc = l.page->doc;
    UndoState& u = doc->undo;
    if (!u.stepOpen || u.undoing || u.current.undo.empty()) return false;
    PlacedRun* run = u.current.undo.back().target<PlacedRun>();
    if (!run || run->layer.get() != &l || !run->placed || run->nodes.back() != content || l.shapes.size() == 0 ||
        l.shapes[l.shapes.size() - 1] != content)
        return false;
    ChangeScope scope(doc, change);
    // As if it had never been placed: out of the layer and out of the run.
    removeFromListAt(l.shapes, content.get());
    content->layer = nullptr;
    setAliveRecursive(content.get(), false);
    run->nodes.pop_back();
    if (run->nodes.empty()) u.current.undo.pop_back();
    content->parent = container.get();
    content->inClip = true;
    content->slotHint = container->clip.size();
    container->clip.push_back(content);
    insertMadeIntoLayer(doc, &l, container);
    setActiveShape(doc, container);
    return true;
}

namespace {
// The owner's member (or PowerClip content) as the owner places it.
void joinOwner(ShapeNode* owner, bool clip, const ShapePtr& node) {
    node->parent = owner;
    node->inClip = clip;
    setLayerRecursive(node.get(), owner->layer);
    setAliveRecursive(node.get(), owner->alive);
}

// Nodes put one after another into an owner's list from index `first` on. Undone, they
// leave it back to front; made again, they go back to their places in order.
struct OwnerPlacement {
    std::shared_ptr<ShapeNode> owner;
    bool clip = false;
    ShapeList nodes;
    int first = 0;
    bool placed = true;
    void operator()() {
        ShapeList& list = clip ? owner->clip : owner->children;
        if (placed) {
            for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
                ShapeNode* node = it->get();
                removeFromListAt(list, node);
                node->parent = nullptr;
                node->layer = nullptr;
                setAliveRecursive(node, false);
            }
        } else {
            int at = first;
            for (const auto& node : nodes) {
                placeInList(list, node, at++);
                joinOwner(owner.get(), clip, node);
            }
        }
        owner->invalidateBox();
        placed = !placed;
    }
};
} // namespace

void insertIntoOwner(DocNode* doc, ShapeNode* owner, bool clip, const ShapePtr& node, int index) {
    node->doc = doc;
    joinOwner(owner, clip, node);
    ShapeList& list = clip ? owner->clip : owner->children;
    placeInList(list, node, index);
    const int at = index < 0 || index >= int(list.size()) ? int(list.size()) - 1 : index;
    owner->invalidateBox();
    recordUndo(doc, OwnerPlacement{owner->shared_from_this(), clip, {node}, at});
}

void appendIntoOwner(DocNode* doc, ShapeNode* owner, bool clip, const ShapeList& nodes) {
    ShapeList& list = clip ? owner->clip : owner->children;
    const int first = int(list.size());
    for (const auto& node : nodes) {
        node->doc = doc;
        joinOwner(owner, clip, node);
        placeInList(list, node, -1);
    }
    owner->invalidateBox();
    if (!nodes.empty()) recordUndo(doc, OwnerPlacement{owner->shared_from_this(), clip, nodes, first});
}

namespace {
// Removes nodes from their containers in one pass per container. The undo action puts
// each node back at its old index; it holds only the nodes and their places, so that
// grouping thousands of shapes on a large layer does not copy the layer again and again.
void takeOut(DocNode* doc, const ShapeList& nodes, bool kill) {
    struct Place {
        ShapePtr node;
        LayerNode* layer;
        ShapeNode* parent;
        bool inClip;
        int index;
    };
    struct Container {
        ContainerRef list;
        std::shared_ptr<void> keep; // the owner of the list
        std::vector<Place> removed; // ascending index
        size_t taking = 0;          // how many of its elements go
    };
    // The nodes that have a place, as a sorted set of addresses: a group's members or a
    // copy's shapes (a few, most often) are looked up without hashing, and a long layer's
    // elements by a binary search each.
    std::vector<ShapeNode*> placed;
    placed.reserve(nodes.size());
    for (const auto& n : nodes)
        if (n && (n->parent || n->layer)) placed.push_back(n.get());
    const NodeSet taken(placed.begin(), placed.end(), [](ShapeNode* n) { return n; });
    if (taken.empty()) return;
    ++doc->structure;

    // Most often all lie in one or a few containers: looked for among those met, a hash
    // only once there are many.
    std::vector<Container> containers;
    QHash<const void*, size_t> seen;
    const auto containerAt = [&](const ContainerRef& list) -> size_t {
        if (seen.isEmpty()) {
            for (size_t i = 0; i < containers.size(); ++i)
                if (containers[i].list == list) return i;
            if (containers.size() < 8) return containers.size();
            for (size_t i = 0; i < containers.size(); ++i) seen.insert(containers[i].list.key(), i);
        }
        return seen.value(list.key(), containers.size());
    };
    for (const auto& n : nodes) {
        if (!n || !taken.contains(n.get())) continue;
        const ContainerRef list = containerOf(n.get());
        const size_t at = containerAt(list);
        if (at == containers.size()) {
            if (!seen.isEmpty()) seen.insert(list.key(), containers.size());
            std::shared_ptr<void> keep;
            if (n->parent) keep = n->parent->shared_from_this();
            else keep = n->layer->shared_from_this();
            containers.push_back({list, keep, {}, 0});
        }
        ++containers[at].taking;
    }
    // A container losing a few: each is found where it stands and erased there (a layer's
    // sequence finds any number so). Else one pass per container looking its elements up
    // among those taken (a sorted set, not a hash lookup per element of a long layer).
    for (auto& c : containers) {
        const ContainerRef& ref = c.list;
        c.removed.reserve(c.taking);
        if (c.taking <= kFewNodes || (ref.seq && c.taking * 16 <= ref.size())) {
            std::vector<size_t> at;
            for (const auto& n : nodes)
                if (n && taken.contains(n.get()) && containerOf(n.get()) == ref)
                    if (const int i = findIn(ref, n.get()); i >= 0) at.push_back(size_t(i));
            std::sort(at.begin(), at.end());
            at.erase(std::unique(at.begin(), at.end()), at.end());
            for (size_t i : at) {
                const ShapePtr& p = ref[i];
                c.removed.push_back({p, p->layer, p->parent, p->inClip, int(i)});
            }
            if (ref.seq) {
                ref.seq->eraseAt(at);
            } else if (!at.empty()) {
                // The gaps close in one move of what lies after the first.
                ShapeList& list = *ref.list;
                size_t out = at.front(), next = 0;
                for (size_t i = at.front(); i < list.size(); ++i) {
                    if (next < at.size() && at[next] == i) {
                        ++next;
                        continue;
                    }
                    list[out++] = std::move(list[i]);
                }
                list.resize(out);
            }
            continue;
        }
        if (ref.seq) {
            std::vector<size_t> at;
            size_t i = 0;
            for (const auto& p : *ref.seq) {
                if (taken.contains(p.get())) {
                    c.removed.push_back({p, p->layer, p->parent, p->inClip, int(i)});
                    at.push_back(i);
                }
                ++i;
            }
            ref.seq->eraseAt(at);
            continue;
        }
        ShapeList& list = *ref.list;
        size_t out = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            ShapePtr& p = list[i];
            if (taken.contains(p.get())) {
                c.removed.push_back({p, p->layer, p->parent, p->inClip, int(i)});
                if (c.removed.size() == c.taking) {
                    // The rest stays: close the gap in one move.
                    out = size_t(std::move(list.begin() + ptrdiff_t(i) + 1, list.end(), list.begin() + ptrdiff_t(out)) -
                                 list.begin());
                    break;
                }
                continue;
            }
            if (out != i) list[out] = std::move(p);
            ++out;
        }
        list.resize(out);
    }
    // Groups, tables and PowerClips losing members (a layer's list is no shape's).
    const bool ofShapes = std::any_of(containers.begin(), containers.end(), [](const Container& c) { return c.list.list; });
    if (ofShapes) LookRows::structureChanged();
    for (auto& c : containers)
        for (auto& place : c.removed) {
            ShapeNode* n = place.node.get();
            if (n->parent) n->parent->invalidateBox();
            n->parent = nullptr;
            n->inClip = false;
            n->layer = nullptr;
            if (kill) setAliveRecursive(n, false);
        }
    if (kill && !doc->selected.isEmpty()) removeFromSelection(doc, QSet<ShapeNode*>(placed.begin(), placed.end()));
    recordUndo(doc, [docNode = doc, containers = std::move(containers), kill, ofShapes, out = true]() mutable {
        ++docNode->structure;
        if (ofShapes) LookRows::structureChanged();
        if (!out) {
            // Made again: the same nodes leave the same places.
            QSet<ShapeNode*> again;
            for (auto& c : containers) {
                for (const auto& place : c.removed) again.insert(place.node.get());
                if (ShapeSeq* seq = c.list.seq) {
                    std::vector<size_t> at;
                    for (const auto& place : c.removed)
                        if (const int i = seq->indexOf(place.node.get()); i >= 0) at.push_back(size_t(i));
                    std::sort(at.begin(), at.end());
                    at.erase(std::unique(at.begin(), at.end()), at.end());
                    seq->eraseAt(at);
                    continue;
                }
                std::erase_if(*c.list.list, [&](const ShapePtr& p) { return again.contains(p.get()); });
            }
            for (auto& c : containers)
                for (auto& place : c.removed) {
                    ShapeNode* n = place.node.get();
                    if (n->parent) n->parent->invalidateBox();
                    n->parent = nullptr;
                    n->inClip = false;
                    n->layer = nullptr;
                    if (kill) setAliveRecursive(n, false);
                }
            if (kill) removeFromSelection(docNode, again);
            out = true;
            return;
        }
        for (const auto& c : containers)
            for (const auto& place : c.removed) {
                placeIn(c.list, place.node, std::min(place.index, int(c.list.size())));
                ShapeNode* n = place.node.get();
                n->parent = place.parent;
                n->inClip = place.inClip;
                setLayerRecursive(n, place.layer);
                // Alive when taken out; later steps undone before this one may have marked
                // it dead (the group it went into was removed again).
                setAliveRecursive(n, true);
                n->invalidateBox();
            }
        out = false;
    });
}
} // namespace

void detachMany(DocNode* doc, const ShapeList& nodes) { takeOut(doc, nodes, false); }
void deleteMany(DocNode* doc, const ShapeList& nodes) { takeOut(doc, nodes, true); }

// ---- selection ----------------------------------------------------------------------

void selectOnly(DocNode* doc, const ShapeList& nodes) {
    doc->selection.clear();
    doc->selected.clear();
    doc->selected.reserve(qsizetype(nodes.size()));
    for (const auto& n : nodes)
        if (n && n->alive && !doc->selected.contains(n.get())) {
            doc->selected.insert(n.get());
            doc->selection.push_back(n);
        }
    notify(doc, DocumentEvent::SelectionChanged);
}

void addToSelection(DocNode* doc, const ShapePtr& node) {
    if (doc->selected.contains(node.get())) return;
    doc->selected.insert(node.get());
    doc->selection.push_back(node);
    notify(doc, DocumentEvent::SelectionChanged);
}

void removeFromSelection(DocNode* doc, const QSet<ShapeNode*>& nodes) {
    bool any = false;
    for (ShapeNode* n : nodes) any |= doc->selected.contains(n);
    if (!any) return;
    ShapeList kept;
    for (auto& n : doc->selection)
        if (!nodes.contains(n.get())) kept.push_back(n);
    doc->selection = std::move(kept);
    for (ShapeNode* n : nodes) doc->selected.remove(n);
    notify(doc, DocumentEvent::SelectionChanged);
}

void clearSelection(DocNode* doc) {
    if (doc->selection.empty()) return;
    doc->selection.clear();
    doc->selected.clear();
    notify(doc, DocumentEvent::SelectionChanged);
}

void purgeSelection(DocNode* doc) {
    QSet<ShapeNode*> dead;
    for (auto& n : doc->selection)
        if (!n->alive) dead.insert(n.get());
    if (!dead.isEmpty()) removeFromSelection(doc, dead);
}

// ---- nodes ----------------------------------------------------------------------------

namespace {
// A shape made during an open undo step needs its data kept by none of the step's
// changes: undoing the step takes the shape away whole, redoing it brings the shape
// back as the step left it. (An import sets a dozen properties on each new shape.)
void bornInStep(DocNode* doc, ShapeNode& node) {
    if (doc && doc->undo.stepOpen && !doc->undo.undoing) node.touchSerial = doc->undo.serial;
}
} // namespace

ShapePtr newShape(DocNode* doc, int type) {
    auto node = makeNode();
    node->staticId = NewStaticId();
    node->doc = doc;
    node->d.type = type;
    bornInStep(doc, *node);
    return node;
}

ShapePtr cloneShape(DocNode* doc, const ShapeNode& src) {
    auto node = makeNode();
    node->staticId = NewStaticId();
    node->doc = doc;
    node->d = src.d;
    bornInStep(doc, *node);
    for (const auto& c : src.children) {
        auto cc = cloneShape(doc, *c);
        cc->parent = node.get();
        node->children.push_back(cc);
    }
    for (const auto& c : src.clip) {
        auto cc = cloneShape(doc, *c);
        cc->parent = node.get();
        cc->inClip = true;
        node->clip.push_back(cc);
    }
    return node;
}

void setActiveShape(DocNode* doc, const ShapePtr& node) { doc->activeShape = node; }

PageNode* activePageOf(DocNode* doc) {
    if (doc->pages.empty()) return nullptr;
    return doc->pages[size_t(std::clamp(doc->activePage, 0, int(doc->pages.size()) - 1))].get();
}

LayerNode* activeLayerOf(DocNode* doc) {
    PageNode* page = activePageOf(doc);
    if (!page || page->layers.empty()) return nullptr;
    const int i = std::clamp(page->activeLayer, 0, int(page->layers.size()) - 1);
    return page->layers[size_t(i)].get();
}

PageNode* pageOf(const ShapeNode* node) {
    const ShapeNode* top = node;
    while (top->parent) top = top->parent;
    return top->layer ? top->layer->page : nullptr;
}

} // namespace qv::draw::internal
