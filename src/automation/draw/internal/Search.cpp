#include "automation/draw/internal/Search.h"

#include "automation/draw/Units.h"
#include "automation/draw/internal/BoxFilter.h"
#include "automation/draw/internal/Geometry.h"
#include "automation/draw/internal/LayerBoxes.h"
#include "automation/draw/internal/LookPlan.h"
#include "automation/draw/internal/QueryNodes.h"

#include <optional>

namespace qv::draw::internal {

void forEachMember(const ShapeNode& node, const std::function<void(const ShapePtr&)>& fn) {
    if (node.d.type == TypeCustom) {
        const auto& cells = node.d.table->cells;
        for (size_t i = 0; i < node.children.size(); ++i)
            if (i >= cells.size() || cells[i].ownerCol < 0) fn(node.children[i]);
        return;
    }
    for (auto it = node.children.rbegin(); it != node.children.rend(); ++it) fn(*it);
}

std::vector<LayerNode*> pageLayersFrontToBack(const PageNode* page) {
    std::vector<LayerNode*> out;
    const PageNode* master = page->master ? page : (page->doc ? page->doc->masterPage.get() : nullptr);
    auto masterKind = [&](int kind) {
        if (!master) return;
        for (auto it = master->layers.rbegin(); it != master->layers.rend(); ++it)
            if ((*it)->kind == kind) out.push_back(it->get());
    };
    masterKind(LayerGuides);
    masterKind(LayerDesktop);
    if (!page->master)
        for (auto it = page->layers.rbegin(); it != page->layers.rend(); ++it) out.push_back(it->get());
    masterKind(LayerNormal);
    masterKind(LayerGrid);
    return out;
}

namespace {
// The answer tables of the last search about kinds and colours, for the next one: searches
// of a group's few members come by the thousand, and each made its tables anew. A search
// made while another holds them (a query running a search) makes its own.
thread_local std::unique_ptr<LookMatcher> spareLooks;
} // namespace

Walker::Walker(const SearchCriteria& criteria, KeyList& out) : m_criteria(criteria), m_out(out) {}
Walker::~Walker() {
    if (m_looks && !spareLooks) spareLooks = std::move(m_looks);
}

void Walker::visit(const ShapeNode* node, const BoxValues* box) {
    if (done() || !node || !node->alive) return;
    if (matches(*node, box)) {
        m_out.push_back(node->key);
        m_foundInside |= m_depth > 0;
    }
    if (m_criteria.recursive && !node->children.empty()) {
        ++m_depth;
        forEachMember(*node, [this](const ShapePtr& c) { visit(c.get()); });
        --m_depth;
    }
}

LookMatcher* Walker::looks() {
    if (!m_looksTried) {
        m_looksTried = true;
        const CompiledQuery* q = m_criteria.query;
        // The rows hold the look only: name, type number and static id are the node's.
        const bool queryOnly = m_criteria.type == 0 && m_criteria.staticId == 0 && m_criteria.name.isEmpty();
        if (queryOnly && q && q->program && q->program->looks) {
            if (spareLooks) {
                m_looks = std::move(spareLooks);
                m_looks->reset(*q, *q->program->looks);
            } else {
                m_looks = std::make_unique<LookMatcher>(*q, *q->program->looks);
            }
        }
    }
    return m_looks.get();
}

bool Walker::matches(const ShapeNode& n, const BoxValues* box) {
    if (m_criteria.type != 0 && n.d.type != m_criteria.type) return false;
    if (m_criteria.staticId != 0 && n.staticId != m_criteria.staticId) return false;
    if (!m_criteria.name.isEmpty() && n.d.name.compare(m_criteria.name, Qt::CaseInsensitive) != 0) return false;
    if (!m_criteria.query) return true;
    if (LookMatcher* lm = looks()) {
        const LookRow& r = LookRows::of(n.key, &n, lm->colours());
        if (r.bits & LookRow::Alive) return lm->matches(n.key, r, &n);
    }
    // Most shapes are decided by their box values; the rest by the query's tree, or by the
    // parts of it the box values left open.
    if (const BoxFilter* f = filterFor(n)) {
        BoxValues own;
        if (!box) own = boxValuesOf(shapeBox(n)), box = &own;
        const BoxFilter::Verdict v = f->decide(*box);
        if (v != BoxFilter::Maybe) return v == BoxFilter::Yes;
        if (const BoxFilter::Conjunction* c = f->conjunction(); c && c->partsListed)
            return restHolds(c, n.key, n, *box);
    }
    return queryMatches(*m_criteria.query, n);
}

// The parts a box conjunction leaves open, run as the conjunction runs them; a part that
// reads one look thing only is answered once per value of it (as a look search does).
struct Walker::RestLooks {
    const BoxFilter::Conjunction* of = nullptr;
    quint64 numbering = LookRows::numbering();
    bool colours = false; // some keyed part reads a colour
    struct Part {
        bool keyed = false;
        LookPlan::Key key = LookPlan::OnType;
        LookAnswers answers;
    };
    std::vector<Part> parts;
};

bool Walker::restHolds(const void* conjunction, ShapeKey k, const ShapeNode& n, const BoxValues& b) {
    const auto& c = *static_cast<const BoxFilter::Conjunction*>(conjunction);
    if (!m_rest) m_rest = std::make_unique<RestLooks>();
    RestLooks& rest = *m_rest;
    if (rest.of != &c) {
        rest.of = &c;
        rest.parts.assign(size_t(c.partsUsed), {});
        rest.colours = false;
        for (int i = 0; i < c.partsUsed; ++i) {
            RestLooks::Part& p = rest.parts[size_t(i)];
            p.keyed = LookPlan::keyOf(c.parts[i].expr, p.key);
            rest.colours = rest.colours || (p.keyed && LookPlan::readsColours(p.key));
        }
    }
    const LookRow* row = nullptr;
    // Made when a part runs on the shape: an answer known for its look reads nothing else.
    std::optional<EvalCtx> ctx;
    auto run = [&](const Expr* e) {
        if (!ctx) {
            ctx = evalContext(*m_criteria.query, n);
            ctx->box = b.v;
        }
        return e->truth(*ctx);
    };
    for (int i = 0; i < c.partsUsed; ++i) {
        const BoxFilter::Conjunction::Part& part = c.parts[i];
        RestLooks::Part& looks = rest.parts[size_t(i)];
        bool holds;
        if (looks.keyed) {
            if (!row) {
                row = &LookRows::of(k, &n, rest.colours);
                if (rest.numbering != LookRows::numbering()) { // colours were numbered anew
                    for (RestLooks::Part& p : rest.parts) p.answers.known.clear();
                    rest.numbering = LookRows::numbering();
                }
            }
            const uint32_t value =
                (row->bits & LookRow::Alive) ? LookPlan::valueOf(looks.key, *row) : LookPlan::kNoValue;
            const int known = looks.answers.answer(value);
            if (known >= 0) {
                holds = known;
            } else {
                holds = run(part.expr);
                looks.answers.keep(value, holds);
            }
        } else {
            holds = run(part.expr);
        }
        if (holds == part.negated) return false;
    }
    return true;
}

const BoxFilter* Walker::filterFor(const ShapeNode& n) {
    // Shapes of one document come one after another: its unit is looked up once.
    if (m_filter && n.doc == m_doc && (!n.doc || n.doc->unit == m_docUnit))
        return m_filter->useful() ? m_filter.get() : nullptr;
    m_doc = n.doc;
    m_docUnit = n.doc ? n.doc->unit : 0;
    const double unit = n.doc ? MillimetresPerUnit(n.doc->unit) : 1.0;
    if (!m_filter || unit != m_unit) {
        m_filter = m_criteria.query->boxFilter(unit);
        m_unit = unit;
    }
    return m_filter->useful() ? m_filter.get() : nullptr;
}

namespace {
// A query about kinds and colours reads the candidates' look rows; only a shape whose
// members are to be searched is visited. Match(key, row) answers for the others.
template <class Match>
void scanLooks(const KeyList& candidates, bool recursive, bool colours, Walker& w, KeyList& out, Match match) {
    for (ShapeKey c : candidates) {
        if (!c) continue;
        const LookRow& r = LookRows::of(c, nullptr, colours);
        if (!(r.bits & LookRow::Alive)) continue;
        if (recursive && (r.bits & LookRow::Members)) w.visit(NodeKeys::find(c));
        else if (match(c, r)) out.push_back(c);
    }
}

template <LookPlan::Key K>
void scanOnePart(const KeyList& candidates, bool recursive, Walker& w, KeyList& out, LookMatcher& looks) {
    scanLooks(candidates, recursive, LookPlan::readsColours(K), w, out,
              [&](ShapeKey c, const LookRow& r) { return looks.template matchesOn<K>(c, r); });
}
} // namespace

void search(const KeyList& candidates, const SearchCriteria& criteria, KeyList& out, bool* foundInside) {
    Walker w(criteria, out);
    if (LookMatcher* looks = w.looks(); looks && !criteria.firstOnly) {
        const bool deep = criteria.recursive;
        LookPlan::Key key;
        if (!looks->onePart(key)) {
            scanLooks(candidates, deep, looks->colours(), w, out,
                      [&](ShapeKey c, const LookRow& r) { return looks->matches(c, r, nullptr); });
        } else {
            switch (key) {
            case LookPlan::OnType: scanOnePart<LookPlan::OnType>(candidates, deep, w, out, *looks); break;
            case LookPlan::OnFill: scanOnePart<LookPlan::OnFill>(candidates, deep, w, out, *looks); break;
            case LookPlan::OnFillKind: scanOnePart<LookPlan::OnFillKind>(candidates, deep, w, out, *looks); break;
            case LookPlan::OnOutline: scanOnePart<LookPlan::OnOutline>(candidates, deep, w, out, *looks); break;
            case LookPlan::OnClip: scanOnePart<LookPlan::OnClip>(candidates, deep, w, out, *looks); break;
            }
        }
    } else {
        for (ShapeKey c : candidates) {
            if (w.done()) break;
            if (c) w.visit(NodeKeys::find(c));
        }
    }
    if (foundInside) *foundInside = w.foundInside();
}

namespace {
template <class List> void searchBackwards(const List& backToFront, const SearchCriteria& criteria, KeyList& out) {
    Walker w(criteria, out);
    for (auto it = backToFront.rbegin(); it != backToFront.rend(); ++it) {
        if (w.done()) return;
        w.visit(it->get());
    }
}
} // namespace

void searchReversed(const ShapeList& backToFront, const SearchCriteria& criteria, KeyList& out) {
    searchBackwards(backToFront, criteria, out);
}

void searchLayer(const LayerNode* layer, const SearchCriteria& criteria, KeyList& out) {
    if (LayerBoxes::search(*layer, criteria, out)) return;
    searchBackwards(layer->shapes, criteria, out);
}

void searchPage(const PageNode* page, const SearchCriteria& criteria, KeyList& out) {
    for (LayerNode* l : pageLayersFrontToBack(page)) {
        if (criteria.firstOnly && !out.empty()) return;
        searchLayer(l, criteria, out);
    }
}

} // namespace qv::draw::internal
