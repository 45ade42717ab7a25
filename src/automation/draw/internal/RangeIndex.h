#pragma once
// Beside a large range of one document: each position's box in plain arrays, a grid of
// the boxes, and the outermost box on each side, kept up to date change by change (the
// range tells it of every shape that comes, leaves or moves).
//
// A search whose matches' boxes it can bound takes its candidates from the grid; one
// that covers much of the range, or is not bounded, runs down the arrays in order. Either
// way the box values decide what they can (BoxFilter) and the query's tree the rest, and
// the answer keeps the range's order. The joint box comes from the four sides' heaps.
#include "automation/draw/internal/Nodes.h"

#include <QRectF>
#include <cstdint>

namespace qv::draw::internal {

struct SearchCriteria;

class RangeIndex {
public:
    // Ranges below this size are scanned: a grid would not pay for itself.
    static constexpr size_t kFrom = 256;

    // positions: the range's positions (0 where a shape left), all of doc.
    RangeIndex(const KeyList& positions, DocNode* doc);
    DocNode* document() const { return m_doc; }

    // A shape came to position pos; false when it is of another document (drop the index).
    bool added(size_t pos, const ShapeNode& n);
    void removed(size_t pos);
    // The shape at pos may have another box now.
    void moved(size_t pos, const ShapeNode& n);

    // The joint geometric box (millimetres) of the held shapes; false when none is held.
    bool jointBox(QRectF& box);
    // Runs a search on the range's top level (recursive searches enter the candidates'
    // members). False when the criteria hold no query: the caller scans.
    bool search(const KeyList& positions, const SearchCriteria& criteria, KeyList& out);

private:
    static constexpr int32_t kBig = -1, kGone = -2;
    struct Bin {
        int32_t x0 = kGone, y0 = 0, x1 = 0, y1 = 0;
    };
    struct Side {
        double key; // larger lies further out
        uint32_t pos, ver;
        bool operator<(const Side& o) const { return key < o.key; }
    };

    DocNode* m_doc;
    size_t m_live = 0;
    std::vector<double> m_x, m_y, m_w, m_h; // the boxes as QRectF holds them
    std::vector<Bin> m_bin;
    std::vector<uint32_t> m_ver, m_seen;
    uint32_t m_stamp = 0;
    double m_gx = 0, m_gy = 0, m_cellW = 1, m_cellH = 1;
    int m_nx = 1, m_ny = 1;
    std::vector<uint32_t> m_cellStart, m_cellItems; // as built (CSR)
    std::vector<std::vector<uint32_t>> m_extra;     // binned since, per cell
    std::vector<uint32_t> m_big;                    // boxes over too many cells
    size_t m_stale = 0;                             // entries that no longer apply
    std::vector<Side> m_sides[4];                   // left, bottom, right, top

    void grow(size_t pos);
    void setBox(size_t pos, const QRectF& b);
    Bin binOf(size_t pos) const;
    void place(size_t pos);
    void pushSides(size_t pos);
    void rebuildGrid();
    void rebuildSides();
    int cellX(double x) const;
    int cellY(double y) const;
    bool holds(size_t pos, int cx, int cy) const;
};

} // namespace qv::draw::internal
