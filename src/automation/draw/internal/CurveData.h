#pragma once
// A curve's sub-paths as plain values. A code symbol is one curve of thousands of closed
// four-node sub-paths, and a batch keeps one symbol per record: a sub-path that owned its
// own list of nodes cost an allocation and some 270 bytes a module, most of it control
// points a straight segment never uses. Here every node's point lies in one array of the
// curve and a sub-path is a run of it; the control points lie apart, and only sub-paths
// with a Bézier segment have them. A closed sub-path through the corners of an upright
// rectangle, (x1, y1), (x2, y1), (x2, y2), (x1, y2) in this order (a module or a bar),
// keeps only its first and third corner: some 48 bytes a module.
#include <QPointF>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv::draw::internal {

// One node: its point and, when the segment ending there is a Bézier, its control points.
struct PathElement {
    QPointF c1, c2, p; // control points used when cubic
    bool cubic = false;
};

// One sub-path on its own, as the operations that make or remake one build it.
struct SubPathData {
    std::vector<PathElement> elements; // first element: the start point
    bool closed = false;
};

// The control points of a node of a sub-path with a Bézier segment (a straight segment's
// are unused).
struct NodeControls {
    QPointF c1, c2;
    bool cubic = false;
};

class CurveData;

// A forward iterator over a sequence read by index (`seq[i]`); it holds a copy of the
// sequence, which is a small view.
template <class Seq>
class IndexIterator {
public:
    IndexIterator(const Seq& seq, std::size_t i) : m_seq(seq), m_i(i) {}
    auto operator*() const { return m_seq[m_i]; }
    IndexIterator& operator++() {
        ++m_i;
        return *this;
    }
    bool operator!=(const IndexIterator& o) const { return m_i != o.m_i; }
    bool operator==(const IndexIterator& o) const { return m_i == o.m_i; }

private:
    Seq m_seq;
    std::size_t m_i;
};

// One sub-path of a curve, read where it lies; valid until the curve changes.
class SubPathView {
public:
    SubPathView(const CurveData& curve, std::size_t index);

    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    bool closed() const { return m_closed; }
    // Node i (0 the start point).
    PathElement operator[](std::size_t i) const;
    QPointF point(std::size_t i) const;
    bool cubic(std::size_t i) const { return m_controls && m_controls[i].cubic; }
    PathElement front() const { return (*this)[0]; }
    PathElement back() const { return (*this)[m_count - 1]; }
    // A copy to change.
    SubPathData data() const;

    using iterator = IndexIterator<SubPathView>;
    iterator begin() const { return iterator(*this, 0); }
    iterator end() const { return iterator(*this, m_count); }

private:
    friend class CurveData;
    const QPointF* m_points;
    const NodeControls* m_controls; // null: every segment is straight
    std::size_t m_count;
    bool m_closed;
    bool m_box; // m_points holds the first and the third corner of four
};

class CurveData {
public:
    // Filled by the non-zero winding rule (overlaps running the same way round stay
    // filled), as SVG and PDF drawings often are; else even-odd, the host's own rule.
    bool nonZero = false;

    // The sub-paths, for reading: size(), [i], front(), back() and a range-for.
    class SubPaths {
    public:
        explicit SubPaths(const CurveData& c) : m_c(&c) {}
        std::size_t size() const;
        bool empty() const { return size() == 0; }
        SubPathView operator[](std::size_t i) const { return SubPathView(*m_c, i); }
        SubPathView front() const { return (*this)[0]; }
        SubPathView back() const { return (*this)[size() - 1]; }

        using iterator = IndexIterator<SubPaths>;
        iterator begin() const { return iterator(*this, 0); }
        iterator end() const { return iterator(*this, size()); }

    private:
        const CurveData* m_c;
    };
    SubPaths subPaths() const { return SubPaths(*this); }
    // Nodes of all sub-paths.
    std::size_t nodeCount() const { return m_nodes; }
    // True when the curve has sub-paths and every one is closed.
    bool allClosed() const;

    // Room for that many more sub-paths and points (two for an upright rectangle's).
    void reserve(std::size_t subPaths, std::size_t points);
    void append(const SubPathData& sp);
    void append(const SubPathView& sp);
    // Every sub-path of `other` after these.
    void append(const CurveData& other);
    // A closed sub-path through (x1, y1), (x2, y1), (x2, y2), (x1, y2).
    void appendQuad(double x1, double y1, double x2, double y2);
    // A new open sub-path of the one point; answers its index.
    std::size_t startSubPath(const QPointF& p);
    // Appends a node to sub-path `index`: the end of a line, or of a Bézier when e.cubic.
    // Cheap for the last sub-path; an earlier one moves the points after it.
    void appendNode(std::size_t index, const PathElement& e);
    void setClosed(std::size_t index, bool closed);

private:
    friend class SubPathView;
    static constexpr std::uint32_t kNone = UINT32_MAX;
    struct Span {
        std::uint32_t first = 0, count = 0; // its points in m_points; its nodes
        std::uint32_t controls = kNone;     // its nodes' controls in m_controls, when it has a Bézier
        bool closed = false;
        bool box = false; // two points stand for four nodes (SubPathView::point)
        std::uint32_t points() const { return box ? 2 : count; }
    };
    // Makes the points of an upright rectangle's sub-path four again.
    void unbox(std::size_t index);
    // Gives sub-path `index` controls for its nodes (all straight so far).
    void addControls(std::size_t index);
    // Moves the points of the sub-paths after `index` by `by` places.
    void shiftAfter(std::size_t index, std::uint32_t by);

    std::vector<QPointF> m_points;
    std::vector<NodeControls> m_controls; // in the order of the sub-paths that have them
    std::vector<Span> m_spans;
    std::size_t m_nodes = 0;
};

inline SubPathView::SubPathView(const CurveData& curve, std::size_t index) {
    const CurveData::Span& s = curve.m_spans[index];
    m_points = curve.m_points.data() + s.first;
    m_controls = s.controls == CurveData::kNone ? nullptr : curve.m_controls.data() + s.controls;
    m_count = s.count;
    m_closed = s.closed;
    m_box = s.box;
}

inline QPointF SubPathView::point(std::size_t i) const {
    if (!m_box) return m_points[i];
    const QPointF &a = m_points[0], &b = m_points[1];
    switch (i) {
    case 0: return a;
    case 1: return {b.x(), a.y()};
    case 2: return b;
    default: return {a.x(), b.y()};
    }
}

inline PathElement SubPathView::operator[](std::size_t i) const {
    if (!m_controls || !m_controls[i].cubic) return {{}, {}, point(i), false};
    return {m_controls[i].c1, m_controls[i].c2, m_points[i], true};
}

inline std::size_t CurveData::SubPaths::size() const { return m_c->m_spans.size(); }

inline bool CurveData::allClosed() const {
    for (const Span& s : m_spans)
        if (!s.closed) return false;
    return !m_spans.empty();
}

} // namespace qv::draw::internal
