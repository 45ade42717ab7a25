#include "automation/draw/internal/LayerBoxes.h"

#include "automation/draw/Units.h"
#include "automation/draw/internal/BoxFilter.h"
#include "automation/draw/internal/Geometry.h"
#include "automation/draw/internal/Search.h"

namespace qv::draw::internal {

void LayerBoxes::setRow(size_t i, const ShapeNode& n) {
    const QRectF& b = shapeBox(n);
    m_x[i] = b.x(), m_y[i] = b.y(), m_w[i] = b.width(), m_h[i] = b.height();
    m_keys[i] = n.key;
}

void LayerBoxes::rebuild(const LayerNode& layer, DocNode* doc) {
    const size_t n = layer.shapes.size();
    m_x.resize(n), m_y.resize(n), m_w.resize(n), m_h.resize(n), m_keys.resize(n);
    for (size_t i = 0; i < n; ++i) setRow(i, *layer.shapes[i]);
    m_structure = doc->structure;
    m_log = doc->changes;
    m_at = m_log->end();
    m_rows.clear();
    m_rowsBuilt = false;
    m_built = true;
}

void LayerBoxes::sync(const LayerNode& layer, DocNode* doc) {
    const size_t n = layer.shapes.size();
    if (!m_built || m_structure != doc->structure || m_log != doc->changes || m_x.size() != n) {
        rebuild(layer, doc);
        return;
    }
    const ChangeLog& log = *m_log;
    const quint64 end = log.end();
    if (m_at == end) return;
    // Fallen behind what the log keeps, or so many changes that reading every box is cheaper.
    if (m_at < log.base || end - m_at > n / 4) {
        rebuild(layer, doc);
        return;
    }
    // No member came or went since the rows were read, so a key found among them is a
    // shape the layer still holds.
    if (!m_rowsBuilt) {
        m_rows.reserve(n);
        for (size_t i = 0; i < n; ++i) m_rows.insert(m_keys[i], uint32_t(i));
        m_rowsBuilt = true;
    }
    for (quint64 s = m_at; s < end; ++s) {
        const quint64 e = log.entries[size_t(s - log.base)];
        const uint32_t row = m_rows.find(ChangeLog::keyOf(e));
        if (row == KeySlots::kAbsent) continue;
        if (ChangeLog::isDeath(e)) { // a death always comes with a change of structure
            rebuild(layer, doc);
            return;
        }
        setRow(row, *layer.shapes[row]);
    }
    m_at = end;
}

bool LayerBoxes::search(const LayerNode& layer, const SearchCriteria& criteria, KeyList& out) {
    if (!criteria.query || layer.shapes.size() < kFrom) return false;
    DocNode* doc = layer.page ? layer.page->doc : nullptr;
    if (!doc) return false;
    const auto filter = criteria.query->boxFilter(MillimetresPerUnit(doc->unit));
    if (!filter->useful()) return false;
    const QueryBounds& q = filter->bounds();
    if (q.empty) return true;

    if (!layer.boxes) layer.boxes = std::make_shared<LayerBoxes>();
    LayerBoxes& self = *layer.boxes;
    self.sync(layer, doc);

    const ShapeSeq& shapes = layer.shapes;
    const double *xs = self.m_x.data(), *ys = self.m_y.data(), *ws = self.m_w.data(), *hs = self.m_h.data();
    // Only the query asks: a shape its box values accept is a match without looking at it.
    const bool queryOnly = criteria.type == 0 && criteria.staticId == 0 && criteria.name.isEmpty();
    const BoxFilter::Conjunction* conj = filter->conjunction();
    if (conj && !conj->rest && queryOnly && !criteria.recursive && !criteria.firstOnly) {
        // A plain box query: the columns alone decide, exactly as the tree would.
        std::vector<uint32_t> rows;
        if (BoxFilter::selectRows(*conj, xs, ys, ws, hs, shapes.size(), true, rows)) {
            const ShapeKey* keys = self.m_keys.data();
            const size_t at = out.size();
            out.resize(at + rows.size());
            for (size_t j = 0; j < rows.size(); ++j) out[at + j] = keys[rows[j]];
            return true;
        }
    }
    Walker walker(criteria, out);
    if (conj && conj->rest && conj->partsListed && queryOnly && !criteria.recursive && !criteria.firstOnly) {
        // Box atoms and other parts: the columns select the rows every atom accepts, and
        // only those run the other parts.
        std::vector<uint32_t> rows;
        if (BoxFilter::selectRows(*conj, xs, ys, ws, hs, shapes.size(), true, rows)) {
            for (uint32_t i : rows) {
                const double l = xs[i], b = ys[i], w = ws[i], h = hs[i];
                const BoxValues v{{l, l + w, b + h, b, l + w / 2, b + h / 2, w, h}};
                if (walker.restHolds(conj, self.m_keys[i], *shapes[i], v)) out.push_back(self.m_keys[i]);
            }
            return true;
        }
    }
    for (size_t i = shapes.size(); i-- > 0;) { // front to back
        if (walker.done()) break;
        const double l = xs[i], b = ys[i], w = ws[i], h = hs[i], r = l + w, t = b + h;
        const bool meets = q.meets(l, b, r, t);
        const BoxValues v{{l, r, t, b, l + w / 2, b + h / 2, w, h}};
        if (criteria.recursive) {
            const ShapeNode* node = shapes[i].get();
            // A group's members lie inside its box: a group that misses the bounds holds no
            // match. A table's cell texts may stand out of it: it is always entered.
            if (!meets && (node->children.empty() || node->isGroupLike())) continue;
            walker.visit(node, &v);
            continue;
        }
        if (!meets) continue;
        const BoxFilter::Verdict verdict = filter->decide(v);
        if (verdict == BoxFilter::No) continue;
        if (verdict == BoxFilter::Yes && queryOnly) {
            out.push_back(self.m_keys[i]);
            continue;
        }
        walker.visit(shapes[i].get(), &v);
    }
    return true;
}

} // namespace qv::draw::internal
