#include "automation/draw/Shapes.h"

#include "automation/draw/HostError.h"
#include "automation/draw/Query.h"
#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/RangeData.h"
#include "automation/draw/internal/Search.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw {

using namespace internal;

Shapes Shapes::ofPage(std::shared_ptr<PageNode> page) {
    Shapes s;
    s.m_kind = PageKind;
    s.m_page = std::move(page);
    return s;
}
Shapes Shapes::ofLayer(std::shared_ptr<LayerNode> layer) {
    Shapes s;
    s.m_kind = LayerKind;
    s.m_layer = std::move(layer);
    return s;
}
Shapes Shapes::ofGroup(std::shared_ptr<ShapeNode> group) {
    Shapes s;
    s.m_kind = GroupKind;
    s.m_shape = std::move(group);
    return s;
}
Shapes Shapes::ofPowerClip(std::shared_ptr<ShapeNode> container) {
    Shapes s;
    s.m_kind = ClipKind;
    s.m_shape = std::move(container);
    return s;
}

namespace {
// Runs the search over the collection's top level without copying it.
template <class Criteria>
void run(int kind, const std::shared_ptr<PageNode>& page, const std::shared_ptr<LayerNode>& layer,
         const std::shared_ptr<ShapeNode>& shape, const Criteria& criteria, KeyList& out) {
    switch (kind) {
    case 1: searchPage(&livePage(page), criteria, out); break;
    case 2: searchLayer(&liveLayer(layer), criteria, out); break;
    case 3: {
        const ShapeNode& n = liveShape(shape);
        KeyList members;
        forEachMember(n, [&](const ShapePtr& c) { members.push_back(c->key); });
        search(members, criteria, out);
        break;
    }
    case 4: searchReversed(liveShape(shape).clip, criteria, out); break;
    default: break;
    }
}
} // namespace

DocNode* Shapes::document() const {
    // Every shape a collection holds belongs to the document of its page, layer or owner.
    switch (m_kind) {
    case PageKind: return m_page ? m_page->doc : nullptr;
    case LayerKind: return m_layer && m_layer->page ? m_layer->page->doc : nullptr;
    default: return m_shape ? m_shape->doc : nullptr;
    }
}

int Shapes::Count() const {
    switch (m_kind) {
    case PageKind: {
        int n = 0;
        for (LayerNode* l : pageLayersFrontToBack(&livePage(m_page))) n += int(l->shapes.size());
        return n;
    }
    case LayerKind: return int(liveLayer(m_layer).shapes.size());
    case GroupKind: {
        int n = 0;
        forEachMember(liveShape(m_shape), [&](const ShapePtr&) { ++n; });
        return n;
    }
    case ClipKind: return int(liveShape(m_shape).clip.size());
    default: return 0;
    }
}

Shape Shapes::Item(int i) const {
    if (m_kind == GroupKind) {
        // A group's members are its children front to back, every one alive while the
        // group is (a deleted member leaves it): read in place, as a loop over Item reads
        // each member of thousands of groups.
        const ShapeNode& n = liveShape(m_shape);
        if (n.d.type != TypeCustom && i >= 1 && size_t(i) <= n.children.size())
            if (const ShapePtr& c = n.children[n.children.size() - size_t(i)]; c && c->alive)
                return Shape(c);
    }
    const ShapeRange all = All();
    if (i < 1 || i > all.Count()) throw HostError(u"对象%1超出1到%2的范围"_s.arg(i).arg(all.Count()));
    return all.Shapes(i);
}

ShapeRange Shapes::All() const {
    KeyList out;
    if (m_kind == GroupKind) {
        // What a search without criteria finds, its living members, without the walk: a
        // group's members are read this way once for each of thousands of groups.
        const ShapeNode& n = liveShape(m_shape);
        out.reserve(n.children.size());
        forEachMember(n, [&](const ShapePtr& c) {
            if (c && c->alive) out.push_back(c->key);
        });
    } else {
        run(m_kind, m_page, m_layer, m_shape, SearchCriteria{}, out);
    }
    ShapeRange r;
    r.data()->adopt(std::move(out), document());
    return r;
}

ShapeRange Shapes::FindShapes(const FindArgs& a) const {
    const Query q = Query::Compile(a.Query);
    const SearchCriteria criteria = criteriaOf(a, q.compiled().get(), false);
    KeyList out;
    run(m_kind, m_page, m_layer, m_shape, criteria, out);
    ShapeRange r;
    r.data()->adopt(std::move(out), document());
    return r;
}

ShapeRange Shapes::FindShapes(const QString& Name, int Type, bool Recursive, const QString& Query) const {
    return FindShapes(FindArgs{Name, Type, 0, Recursive, Query});
}

Shape Shapes::FindShape(const FindArgs& a) const {
    const Query q = Query::Compile(a.Query);
    const SearchCriteria criteria = criteriaOf(a, q.compiled().get(), true);
    KeyList out;
    run(m_kind, m_page, m_layer, m_shape, criteria, out);
    return out.empty() ? Shape() : Shape(NodeKeys::find(out.front())->shared_from_this());
}

Shape Shapes::FindShape(const QString& Name, int Type, qint32 StaticID, bool Recursive, const QString& Query) const {
    return FindShape(FindArgs{Name, Type, StaticID, Recursive, Query});
}

ShapeRange Shapes::FindAnyOfType(std::initializer_list<int> types) const { return All().FindAnyOfType(types); }

} // namespace qv::draw
