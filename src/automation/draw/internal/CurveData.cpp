/*
 * Keeps a curve's sub-paths in three flat arrays: every node's point in one array, per-node
 * control points only for sub-paths that have a Bézier, and a Span per sub-path giving where its
 * runs start and how many nodes it has. The append functions add whole sub-paths at the end, while
 * startSubPath followed by appendNode builds one node by node. Inserting into an earlier sub-path
 * has to move the later spans' offsets (shiftAfter, addControls). An upright rectangle stays as
 * two points until a node is added to it; unbox then writes its four corners out.
 */
#include "automation/draw/internal/CurveData.h"

#include <stdexcept>

namespace qv::draw::internal {

namespace {
// Offsets must stay below UINT32_MAX, because Span uses that value as kNone; larger sizes throw
// std::length_error.
std::uint32_t narrow(std::size_t n) {
    if (n >= UINT32_MAX) throw std::length_error("curve too large");
    return std::uint32_t(n);
}

// The corners of an upright rectangle in the order a module's sub-path takes them.
bool isBox(const QPointF& a, const QPointF& b, const QPointF& c, const QPointF& d) {
    // Does not check that the corners differ, so a flat or zero-sized box also passes.
    return b.y() == a.y() && c.x() == b.x() && d.x() == a.x() && d.y() == c.y();
}
} // namespace

SubPathData SubPathView::data() const {
    SubPathData sp;
    sp.closed = m_closed;
    sp.elements.reserve(m_count);
    for (std::size_t i = 0; i < m_count; ++i) sp.elements.push_back((*this)[i]);
    return sp;
}

void CurveData::reserve(std::size_t subPaths, std::size_t points) {
    m_spans.reserve(m_spans.size() + subPaths);
    m_points.reserve(m_points.size() + points);
}

void CurveData::append(const SubPathData& sp) {
    const auto& e = sp.elements;
    // The start element's cubic flag is not tested because it has no segment ending at it.
    if (sp.closed && e.size() == 4 && !e[1].cubic && !e[2].cubic && !e[3].cubic &&
        isBox(e[0].p, e[1].p, e[2].p, e[3].p)) {
        appendQuad(e[0].p.x(), e[0].p.y(), e[2].p.x(), e[2].p.y());
        return;
    }
    Span s;
    s.first = narrow(m_points.size());
    s.count = narrow(e.size());
    s.closed = sp.closed;
    bool anyCubic = false;
    for (const PathElement& x : e) {
        m_points.push_back(x.p);
        anyCubic = anyCubic || x.cubic;
    }
    // A sub-path with any Bézier stores one NodeControls per node, including its straight nodes; a
    // sub-path with none stores no controls at all.
    if (anyCubic) {
        s.controls = narrow(m_controls.size());
        for (const PathElement& x : e) m_controls.push_back({x.c1, x.c2, x.cubic});
    }
    m_spans.push_back(s);
    m_nodes += e.size();
}

void CurveData::append(const SubPathView& sp) {
    Span s;
    s.first = narrow(m_points.size());
    s.count = narrow(sp.size());
    s.closed = sp.closed();
    s.box = sp.m_box;
    // A box's view copies its two stored points and keeps its box flag.
    m_points.insert(m_points.end(), sp.m_points, sp.m_points + s.points());
    if (sp.m_controls) {
        s.controls = narrow(m_controls.size());
        m_controls.insert(m_controls.end(), sp.m_controls, sp.m_controls + sp.size());
    }
    m_spans.push_back(s);
    m_nodes += sp.size();
}

void CurveData::append(const CurveData& other) {
    const std::uint32_t points = narrow(m_points.size()), controls = narrow(m_controls.size());
    // Both totals are checked before anything changes, so a throw leaves this curve as it was.
    narrow(m_points.size() + other.m_points.size());
    narrow(m_controls.size() + other.m_controls.size());
    m_spans.reserve(m_spans.size() + other.m_spans.size());
    for (Span s : other.m_spans) {
        // Other's offsets move by this curve's old sizes: with 10 points here, other's span
        // starting at 3 now starts at 13.
        s.first += points;
        if (s.controls != kNone) s.controls += controls;
        m_spans.push_back(s);
    }
    m_points.insert(m_points.end(), other.m_points.begin(), other.m_points.end());
    m_controls.insert(m_controls.end(), other.m_controls.begin(), other.m_controls.end());
    m_nodes += other.m_nodes;
}

void CurveData::appendQuad(double x1, double y1, double x2, double y2) {
    Span s;
    s.first = narrow(m_points.size());
    // Four nodes are counted, but only two points are stored.
    s.count = 4;
    s.closed = true;
    s.box = true;
    m_points.emplace_back(x1, y1);
    m_points.emplace_back(x2, y2);
    m_spans.push_back(s);
    m_nodes += 4;
}

std::size_t CurveData::startSubPath(const QPointF& p) {
    Span s;
    s.first = narrow(m_points.size());
    s.count = 1;
    m_points.push_back(p);
    m_spans.push_back(s);
    ++m_nodes;
    return m_spans.size() - 1;
}

void CurveData::shiftAfter(std::size_t index, std::uint32_t by) {
    for (std::size_t k = index + 1; k < m_spans.size(); ++k) m_spans[k].first += by;
}

void CurveData::unbox(std::size_t index) {
    Span& s = m_spans[index];
    if (!s.box) return;
    const QPointF a = m_points[s.first], b = m_points[s.first + 1];
    // For example, (0,0),(5,3) becomes (0,0),(5,0),(5,3),(0,3), and every later span's first index
    // moves by the two added points.
    m_points[s.first + 1] = QPointF(b.x(), a.y());
    m_points.insert(m_points.begin() + s.first + 2, {b, QPointF(a.x(), b.y())});
    s.box = false;
    shiftAfter(index, 2);
}

void CurveData::addControls(std::size_t index) {
    Span& s = m_spans[index];
    // Controls lie in the order of their sub-paths: these go before the next sub-path's.
    std::uint32_t at = narrow(m_controls.size());
    for (std::size_t k = index + 1; k < m_spans.size(); ++k)
        if (m_spans[k].controls != kNone) {
            at = m_spans[k].controls;
            break;
        }
    // The new controls are all straight (cubic false) until appendNode fills in the last one.
    m_controls.insert(m_controls.begin() + at, s.count, NodeControls{});
    for (std::size_t k = index + 1; k < m_spans.size(); ++k)
        if (m_spans[k].controls != kNone) m_spans[k].controls += s.count;
    s.controls = at;
}

void CurveData::appendNode(std::size_t index, const PathElement& e) {
    Span& last = m_spans[index];
    // The end-of-array append only works for the last sub-path: it must not be a box, and a Bézier
    // node is only allowed if the sub-path already has controls.
    if (index + 1 == m_spans.size() && !last.box && (!e.cubic || last.controls != kNone)) {
        // The last sub-path, as a curve is drawn: its points and controls end the arrays.
        m_points.push_back(e.p);
        if (last.controls != kNone) m_controls.push_back({e.c1, e.c2, e.cubic});
        ++last.count;
        ++m_nodes;
        return;
    }
    // From here on the sub-path must be four real points and must have controls if the node is
    // cubic; s is read again after these calls.
    unbox(index);
    if (e.cubic && m_spans[index].controls == kNone) addControls(index);
    Span& s = m_spans[index];
    // The node goes after the sub-path's last point and last control, and then both offsets of
    // every later sub-path grow by one.
    m_points.insert(m_points.begin() + s.first + s.count, e.p);
    if (s.controls != kNone)
        m_controls.insert(m_controls.begin() + s.controls + s.count, {e.c1, e.c2, e.cubic});
    ++s.count;
    ++m_nodes;
    shiftAfter(index, 1);
    if (s.controls != kNone)
        for (std::size_t k = index + 1; k < m_spans.size(); ++k)
            if (m_spans[k].controls != kNone) ++m_spans[k].controls;
}

void CurveData::setClosed(std::size_t index, bool closed) { m_spans[index].closed = closed; }

} // namespace qv::draw::internal
