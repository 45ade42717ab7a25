#pragma once
// The reading order of boxes that lie in clear bands, as one sort instead of a narrowing at
// every answer: a price list or a sheet of cards, each row (or column) well apart from the
// next and its shapes well apart along it.
//
// GetFirstShapeInOrder takes the shapes on the range's edge (within 0.01 of it), of those
// the one furthest out on the second edge, and keeps narrowing while other shapes lie
// before that one's middle and beside it. When the edge sides of the boxes fall into
// bands, each narrower than 0.01 and more than 0.01 from the next, when the shapes of a
// band lie more than 0.01 (and more than the tolerance) apart along it, and when every
// band lies wholly behind the middles of the band before it, the shapes on the edge are
// always the band's shapes left, the corner is one shape, and nothing lies before its
// middle and beside it. The first shape left is then the first left in the order of the
// bands and, within a band, along it, however the shapes leave. Each condition is checked
// with a margin far beyond the fuzz of the host's comparisons; a layout that misses one is
// not usable here (read it with ReadingOrderIndex).
#include <QtGlobal>

#include <vector>

namespace qv {

class BandReadingOrder {
public:
    // box holds left, top, right, bottom of each shape (one unit, finite).
    // REQUIRES: 0 <= order <= 7.
    BandReadingOrder(const std::vector<double>& box, qint32 order, double tolerance);

    bool usable() const { return m_usable; }
    // The place (in box) of GetFirstShapeInOrder's answer on the shapes not released; -1
    // when every shape was released. REQUIRES: usable().
    int first();
    // The shape at that place has left.
    void release(int place) { m_gone[size_t(place)] = 1; }

private:
    bool m_usable = false;
    std::vector<int> m_sequence; // places in reading order
    std::vector<quint8> m_gone;
    size_t m_next = 0;
};

} // namespace qv
