#pragma once
// The reading order of a range asked again and again while shapes leave it (and, for a
// chain's frontier, come to it): the answers GetFirstShapeInOrder gives on the range as it
// stands, at O(log n) a narrowing step instead of host queries that answer whole rows.
//
// Each reading order reads two sides of the boxes: the edge it starts from (u, larger is
// further out) and the edge it reads along (v). The shapes are read once and sorted by u,
// outermost first; a tree over that order keeps the greatest v of the shapes held. A
// narrowing step keeps the shapes with u and v above thresholds, so the range's edge, the
// shapes on it and the count of what is left are walks down the tree.
//
// Comparisons are the query language's: where a value lies so close to a threshold that
// the language's fuzzy comparison or the rounding of the numbers written into the query
// could tip it, the host runs the very query the plain reading would have run, on that
// shape alone. Ties (equal coordinates) are decided here: an equal value always passes.
#include "automation/draw/Document.h"
#include "automation/draw/ShapeRange.h"

#include <QHash>
#include <QString>
#include <deque>
#include <memory>
#include <vector>

namespace qv {

class ReadingOrderIndex {
public:
    // Reads the shapes' boxes (document unit). With held, all of them are held from the
    // start; else none is. REQUIRES: 0 <= order <= 7.
    ReadingOrderIndex(const QList<draw::Shape>& shapes, qint32 order, bool held);
    // The same from boxes the caller read: box holds left, top, right, bottom of each
    // shape (document unit), keys their ShapeRange::keyOf, docs each of their documents
    // once. REQUIRES: the documents read in one unit and every side is a finite number.
    ReadingOrderIndex(const std::vector<double>& box, const std::vector<quint64>& keys,
                      const QList<draw::Document>& docs, qint32 order, bool held);
    // Another index over the same shapes and order (their boxes read once for both).
    ReadingOrderIndex(const ReadingOrderIndex& sameShapes, bool held);
    ~ReadingOrderIndex();
    ReadingOrderIndex(const ReadingOrderIndex&) = delete;
    ReadingOrderIndex& operator=(const ReadingOrderIndex&) = delete;

    // False when the shapes cannot be read this way (documents of different units, a box
    // without finite sides): read such a range plainly.
    bool usable() const { return m_p->usable; }
    // Whether the documents of the shapes still read in the unit the boxes were read in.
    bool sameUnit() const;
    qint32 order() const { return m_p->order; }
    int size() const { return int(m_p->key.size()); }

    // The shape may be (again) in the range. Shapes this index did not read are ignored.
    void hold(const draw::Shape& s);
    void release(const draw::Shape& s);
    // The shape first() answered last is no longer in the range. False when there is no
    // such answer held. While the range holds exactly the shapes held and the answer is
    // the only one to leave, the next call picks the narrowing up where the answer's
    // departure can first change it.
    bool releaseLastAnswer();
    // Whether the shapes held are exactly the range's: each one met is then taken as a
    // member without asking the range. Off by default: the range is asked about each.
    void setHeldAreTheRange(bool exact) {
        if (!exact) unwind();
        m_exact = exact;
    }
    bool heldAreTheRange() const { return m_exact; }

    // GetFirstShapeInOrder(range, order, tolerance). REQUIRES: every shape of the range is
    // held, with the box it had when read. Held shapes the range no longer holds are
    // released on the way.
    draw::Shape first(const draw::ShapeRange& range, double tolerance);
    // The same for a caller that takes its shapes out of the index only (release,
    // releaseLastAnswer) and out of its range in one go at the end: count is the number of
    // shapes it has left, and range (the range as it was) serves only the order of shapes
    // that tie. REQUIRES: the held shapes are the range's (setHeldAreTheRange(true)).
    draw::Shape first(const draw::ShapeRange& range, int count, double tolerance);
    // The same answer as the place of its shape in the list (or boxes) the index read; -1
    // for none. For a caller that keeps its shapes by place: no handle is made.
    int firstPlace(const draw::ShapeRange& range, int count, double tolerance);
    // release(the shape at that place of the list the index read).
    void releasePlace(int place);

private:
    enum class Tri { No, Yes, Unsure };
    struct Step {
        int seed;        // the seed's place; its box writes the step's query
        double U, V;     // keep u >= U and v >= V
    };
    // Where one narrowing began: what is left is what passes the steps before it.
    struct Level {
        int start;        // its edge shape is the first member at or after this place
        int band;         // places [edge shape, band) lie on its edge (INT_MAX: not known)
        int uEnd;         // the call's uEnd and vLow before its step
        double vLow;
        size_t outMark;   // Call::out's length when it began
    };
    // The state of one call: the narrowing steps so far and the places taken out for it
    // (kept between calls for their memory only).
    struct Call {
        const draw::ShapeRange* range = nullptr;
        double tolerance = 0;
        std::vector<Step> steps;
        std::vector<Level> levels; // levels[j] began before steps[j]
        int uEnd = 0;             // places [0, uEnd) may pass every step's u test
        double vLow = 0;          // and v >= vLow may pass every v test
        std::vector<int> out;     // places taken out of the tree for this call only
        std::vector<int> offEdge; // and for the search of one edge's outermost v
        std::vector<int> inRange; // places seen in the range during this call
        std::vector<int> corner;  // the shapes on both edges
    };

    // The shapes as read, by place (u descending); shared by indexes over the same shapes.
    struct Points {
        ~Points();
        qint32 order;
        int sideA, sideB; // 0 left, 1 top, 2 right, 3 bottom
        double signA, signB;
        bool usable = true;
        int unit = -1;
        std::vector<double> u, v;
        std::vector<double> box;  // left, top, right, bottom per place
        std::vector<quint64> key; // the host's key of each shape
        std::vector<int> input;   // each shape's place in the list read, and back
        std::vector<int> sorted;
        std::vector<std::weak_ptr<draw::internal::DocNode>> docs; // of the shapes, each once
        // Place of a key; built when a shape is first held or released by handle.
        mutable QHash<quint64, int> place;
        mutable bool placed = false;
    };
    std::shared_ptr<const Points> m_p;
    // Shorthands into m_p.
    qint32 m_order;
    int m_sideA, m_sideB;
    double m_signA, m_signB;
    const std::vector<double>& m_u;
    const std::vector<double>& m_v;
    const std::vector<double>& m_box;
    const std::vector<quint64>& m_key;
    size_t m_leaves = 1;
    std::vector<uint8_t> m_held;
    std::vector<double> m_tree; // greatest v held below each node; -inf where none
    bool m_exact = false;
    int m_last = -1;  // place of the last answer
    int m_released = -1; // place of the last answer, released since
    // The last call's places taken out are still out (exact mode only), kept for the next
    // call to pick the narrowing up at the first level the released answer touches.
    bool m_suspended = false;
    // Answers read ahead of the calls that give them, taken out of the tree (exact mode).
    static constexpr int kAhead = 4;
    std::deque<int> m_ahead;
    bool m_lastAhead = false; // the last answer is out of the tree, not yet released
    int m_front = 0;  // no place before it is held
    Call m_call;

    static std::shared_ptr<const Points> read(const QList<draw::Shape>& shapes, qint32 order);
    static void setSides(Points& p, qint32 order);
    // Sorts the boxes read (kept by the caller) into p; p's order and sides are set.
    static void sortRead(Points& p, const std::vector<double>& box, const std::vector<quint64>& keys);
    static constexpr int kRangeOwn = -2; // the answer is the range's one shape
    int answer(const draw::ShapeRange& range, int count, double tolerance);
    ReadingOrderIndex(std::shared_ptr<const Points> points, bool held);

    int placeOf(quint64 key) const;
    draw::Shape shapeAt(int i) const;
    void setLeaf(int i, double value);
    int firstAtLeast(int from, int to, double threshold) const;
    double maxOf(int from, int to) const;
    int countFrom(double uLow, int hint) const;

    static Tri atLeast(double x, double c);
    static Tri nearEdge(double x, double e);
    bool hostHolds(int i, const QString& query) const;
    QString stepQuery(const Step& s, double tolerance) const;
    QString sideQuery(int side, double at) const;

    // The place of the next answer; released: the answer that left since the last one,
    // when the call's levels are still those that found it (else -1: from the start).
    int next(Call& c, int released);
    bool member(Call& c, int i);
    int nextMember(Call& c, int from);
    void exclude(Call& c, int i);
    void putBack(std::vector<int>& places, size_t from = 0);
    // Every place the last call took out is back in the tree.
    void settle();
    // As settle, and the answers read ahead (and the last answer, unless released) are
    // held again.
    void unwind();
    bool onFirstEdge(int i, double e1);
    bool onSecondEdge(int i, double e2);
};

} // namespace qv
