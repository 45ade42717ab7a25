/*
 * Page is a handle on a shared PageNode, and each member first resolves it through live(). Sizes
 * are stored in millimetres and converted to and from the document's unit with fromMm and toMm.
 * Every edit opens a ChangeScope that names the change and records an undo closure. Each closure
 * swaps in or toggles the state it captured, so calling it again redoes the change. Index keeps a
 * per-page hint that Activate and Delete rely on to turn a page into its zero-based slot in the
 * document's page list.
 */
#include "automation/draw/Page.h"

#include "automation/draw/Document.h"
#include "automation/draw/HostError.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/Geometry.h"
#include "automation/draw/internal/Search.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw {

using namespace internal;

PageNode& Page::live() const { return livePage(m_node); }

int Page::Index() const {
    const PageNode& p = live();
    if (p.master) return 0;
    const auto& pages = p.doc->pages;
    // The hint is trusted only while the slot it names still holds this page.
    if (p.indexHint < pages.size() && pages[p.indexHint] == m_node) return int(p.indexHint) + 1;
    // Pages came or went in front of it: every page learns its place again, so that a tool
    // walking the pages pays for one pass, not one a page.
    for (size_t i = 0; i < pages.size(); ++i) pages[i]->indexHint = i;
    // After the renumbering pass a page that is not in the list gets one past the last index.
    // Example: with pages A, B, C, deleting A leaves C's hint at 2 in a two-page list, so the pass
    // runs and C returns 2.
    return p.indexHint < pages.size() && pages[p.indexHint] == m_node ? int(p.indexHint) + 1
                                                                        : int(pages.size()) + 1;
}

bool Page::IsMaster() const { return live().master; }
QString Page::Name() const { return live().name; }
void Page::SetName(const QString& name) const {
    PageNode& p = live();
    ChangeScope scope(p.doc, u"Page Name"_s);
    recordUndo(p.doc, [page = m_node, old = p.name]() mutable { std::swap(page->name, old); });
    p.name = name;
}

qv::draw::Document Page::Document() const { return qv::draw::Document(live().doc->shared_from_this()); }

void Page::Activate() const {
    PageNode& p = live();
    if (p.master) throw HostError(u"主页面不能激活"_s);
    DocNode* doc = p.doc;
    const int index = Index() - 1;
    // Returning early keeps the selection when the page is already active; no undo step is
    // recorded for a page switch.
    if (doc->activePage == index) return;
    doc->activePage = index;
    clearSelection(doc);
    doc->activePowerClip.reset();
    notify(doc, DocumentEvent::ActivePageChanged);
}

void Page::Delete() const {
    PageNode& p = live();
    DocNode* doc = p.doc;
    if (p.master) throw HostError(u"主页面不能删除"_s);
    if (doc->pages.size() <= 1) throw HostError(u"最后一页不能删除"_s);
    ChangeScope scope(doc, u"Delete Page"_s);
    // Taken before the erase, while Index can still find the page; the undo closure reinserts at
    // this slot.
    const int index = Index() - 1;
    ShapeList shapes;
    for (auto& l : p.layers) shapes.insert(shapes.end(), l->shapes.begin(), l->shapes.end());
    QSet<ShapeNode*> gone;
    for (auto& s : shapes) gone.insert(s.get());
    // Shapes leave the selection before the page leaves the list, while their layers are still
    // reachable.
    removeFromSelection(doc, gone);
    doc->pages.erase(doc->pages.begin() + index);
    auto setAlive = [](PageNode* page, bool alive) {
        page->alive = alive;
        for (auto& l : page->layers) {
            l->alive = alive;
            for (auto& s : l->shapes) setAliveRecursive(s.get(), alive);
        }
    };
    setAlive(&p, false);
    const int oldActive = doc->activePage;
    // Keeps the same page active when one in front of it goes. Example: with three pages, active
    // 2, deleting 0 gives active 1. When the active page itself goes, the page that slides into
    // its slot becomes active, except at the last slot.
    if (doc->activePage >= index && doc->activePage > 0) --doc->activePage;
    // docKeep holds the document alive for as long as the undo history holds this closure. gone
    // flips on every call, so the closure alternates between restoring and deleting again.
    recordUndo(doc, [docKeep = doc->shared_from_this(), page = m_node, index, oldActive, setAlive,
                     newActive = doc->activePage, gone = true]() mutable {
        auto& pages = docKeep->pages;
        if (gone) {
            pages.insert(pages.begin() + index, page);
            setAlive(page.get(), true);
            docKeep->activePage = oldActive;
        } else {
            // Undo put it back where it stood.
            if (size_t(index) < pages.size() && pages[size_t(index)] == page) pages.erase(pages.begin() + index);
            else pages.erase(std::remove(pages.begin(), pages.end(), page), pages.end());
            setAlive(page.get(), false);
            docKeep->activePage = newActive;
        }
        gone = !gone;
    });
    notify(doc, DocumentEvent::ActivePageChanged);
}

double Page::LeftX() const { return fromMm(live().doc, 0); }
double Page::RightX() const { const PageNode& p = live(); return fromMm(p.doc, p.width); }
// y grows upward: the top edge is at the page height and the bottom at 0.
double Page::TopY() const { const PageNode& p = live(); return fromMm(p.doc, p.height); }
double Page::BottomY() const { return fromMm(live().doc, 0); }
double Page::CenterX() const { const PageNode& p = live(); return fromMm(p.doc, p.width / 2); }
double Page::CenterY() const { const PageNode& p = live(); return fromMm(p.doc, p.height / 2); }
double Page::SizeWidth() const { const PageNode& p = live(); return fromMm(p.doc, p.width); }
double Page::SizeHeight() const { const PageNode& p = live(); return fromMm(p.doc, p.height); }

void Page::SetSize(double width, double height) const {
    PageNode& p = live();
    const double w = toMm(p.doc, width), h = toMm(p.doc, height);
    // The check runs on the millimetre values after conversion; nothing changes and no undo is
    // recorded when it throws.
    if (w <= 0 || h <= 0) throw HostError(u"页面的宽度和高度必须大于0"_s);
    ChangeScope scope(p.doc, u"Page Size"_s);
    recordUndo(p.doc, [page = m_node, ow = p.width, oh = p.height]() mutable {
        std::swap(page->width, ow);
        std::swap(page->height, oh);
    });
    p.width = w, p.height = h;
    // Guidelines span the page.
    if (p.doc->masterPage)
        for (auto& l : p.doc->masterPage->layers)
            for (auto& s : l->shapes) s->invalidateBox();
}
// The other side is read back in the document's unit and converted again by SetSize.
void Page::SetSizeWidth(double width) const { SetSize(width, SizeHeight()); }
void Page::SetSizeHeight(double height) const { SetSize(SizeWidth(), height); }

Collection<Layer> Page::Layers() const {
    QList<Layer> out;
    const PageNode& p = live();
    // p.layers is stored bottom first, so walking it in reverse lists the top layer first.
    for (auto it = p.layers.rbegin(); it != p.layers.rend(); ++it) out << Layer(*it);
    return Collection<Layer>(out);
}

Collection<Layer> Page::AllLayers() const {
    QList<Layer> out;
    for (LayerNode* l : pageLayersFrontToBack(&live())) out << Layer(l->shared_from_this());
    return Collection<Layer>(out);
}

Layer Page::ActiveLayer() const {
    const PageNode& p = live();
    if (p.layers.empty()) return Layer();
    // A stored active index that is out of range is clamped to the nearest layer rather than
    // rejected.
    return Layer(p.layers[size_t(std::clamp(p.activeLayer, 0, int(p.layers.size()) - 1))]);
}

namespace {
Layer masterLayer(const PageNode& p, int kind) {
    // The master page looks in its own layers; any other page looks in the document's master page.
    // The first layer of the kind wins, and a null Layer comes back when there is none.
    const PageNode* master = p.master ? &p : p.doc->masterPage.get();
    for (const auto& l : master->layers)
        if (l->kind == kind) return Layer(l);
    return Layer();
}
} // namespace

Layer Page::DesktopLayer() const { return masterLayer(live(), LayerDesktop); }
Layer Page::GuidesLayer() const { return masterLayer(live(), LayerGuides); }
Layer Page::GridLayer() const { return masterLayer(live(), LayerGrid); }

Layer Page::CreateLayer(const QString& name) const {
    PageNode& p = live();
    ChangeScope scope(p.doc, u"New Layer"_s);
    auto layer = makeUserLayer(&p, name);
    // On the master page new layers go below the desktop layer.
    int at = int(p.layers.size());
    if (p.master)
        for (int i = 0; i < int(p.layers.size()); ++i)
            if (p.layers[size_t(i)]->kind == LayerDesktop) at = i;
    const int oldActive = p.activeLayer;
    p.layers.insert(p.layers.begin() + at, layer);
    // Shifts the active index when the insertion lands at or below it, so the same layer stays
    // active.
    if (at <= p.activeLayer) ++p.activeLayer;
    recordUndo(p.doc, [page = m_node, layer, at, oldActive, newActive = p.activeLayer, made = true]() mutable {
        auto& ls = page->layers;
        if (made) {
            ls.erase(std::remove(ls.begin(), ls.end(), layer), ls.end());
            layer->alive = false;
            page->activeLayer = oldActive;
        } else {
            // Clamped so a redo still works if the list has shrunk meanwhile.
            ls.insert(ls.begin() + std::min(at, int(ls.size())), layer);
            layer->alive = true;
            page->activeLayer = newActive;
        }
        made = !made;
    });
    return Layer(layer);
}

qv::draw::Shapes Page::Shapes() const {
    // Called only to fail on a page that is no longer live.
    live();
    return qv::draw::Shapes::ofPage(m_node);
}

void Page::UnlockAllShapes() const {
    PageNode& p = live();
    ChangeScope scope(p.doc, u"Unlock All"_s);
    // Walks group children recursively; saveShape records only the shapes that really change.
    std::function<void(ShapeNode*)> unlock = [&](ShapeNode* n) {
        if (n->d.locked) {
            saveShape(p.doc, n);
            n->d.locked = false;
        }
        for (auto& c : n->children) unlock(c.get());
    };
    // Covers the master page's layers as well as the page's own.
    for (LayerNode* l : pageLayersFrontToBack(&p))
        for (auto& s : l->shapes) unlock(s.get());
}

} // namespace qv::draw
