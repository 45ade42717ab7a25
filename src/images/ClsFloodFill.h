#pragma once
// The magic eraser's click action: from a clicked pixel it erases the connected pixels
// of similar colour inside CALC of the result picture, softening the two pixels at each
// end of every filled run. The window makes a new object whenever the magic eraser is
// chosen and sets its tolerance from the tolerance slider.
//
// The object reads the result picture and CALC from the window's model when it fills,
// not copies taken when it was made: "删" and "重抠" rebuild CALC while the magic eraser
// stays chosen, and another picture replaces the result, and a fill must always see the
// ones in force.
//
// A pixel matches when it lies inside CALC, its alpha is above 0, and its largest
// channel difference from the seed's colour is at most CF.
//
// The fill works a run of pixels at a time (FillSpan): the run is erased and marked
// visited, and each side ends at the first other pixel, which keeps its colour at alpha
// 127 when it lies inside CALC, the pixel before it taking that colour at alpha 60; a
// right side reaching the last column erases that column when it matches, unmarked and
// uncounted, and stops. Then the rows above and below are filled from each filled column
// in turn, nested. Nesting stops at MaxNesting: the run's remaining work is recorded as a
// FloodFillTask and the driver loop works the tasks off in order, so that no picture,
// however large, can exhaust the call stack.
#include <QImage>
#include <QtGlobal>
#include <vector>

namespace qv {

class KnockoutRegion;
struct KnockoutModel;

// One deferred piece of work of a run.
struct FloodFillTask {
    qint32 X = 0;          // column of the run's start pixel
    qint32 Y = 0;          // row of the run
    quint8 Direction = 0;  // 0 the run's left part, 1 its right part, 3 a run of one pixel
    quint8 Step = 0;       // 0: at the index the row above is still to be filled; 1: only the row below
    qint32 LeftIndex = 0;  // index at which the left part stopped
    qint32 RightIndex = 0; // index at which the right part stopped (0 when it had not begun)
    qint32 LeftCount = 0;  // pixels filled left of the start pixel
    qint32 RightCount = 0; // pixels filled right of it
};

class ClsFloodFill {
public:
    // The depth of nested runs at which work is deferred to the task list.
    static constexpr int MaxNesting = 200;

    // REQUIRES: model outlives the object.
    explicit ClsFloodFill(KnockoutModel& model) : m_model(&model) {}

    // The colour tolerance, 0 to 255.
    float CF = 0;
    // The picture's size as the window set it (W and H). A fill runs only while it is the
    // size of the result picture.
    qint32 GDIpWidth = 0;
    qint32 GDIpHeight = 0;

    // The result picture and CALC in force (none while the window has none).
    QImage* BmpRst() const;
    const KnockoutRegion* RegionCalc() const;

    // The fill from (X, Y), image pixels. A start outside the picture, outside CALC or on
    // a pixel that does not match (alpha 0) changes nothing.
    void VBFloodFill(qint32 X, qint32 Y);

    // How many tasks the last fill deferred.
    qint32 DeferredTasks() const { return m_deferred; }

private:
    // A mark of the visited map. A type of its own: writes to the map cannot touch the
    // fill's other state, so the compiler keeps that state in registers.
    enum class Mark : quint8 { No = 0, Yes = 1 };

    // Fills the run through (x, y) and its neighbours at nesting depth `depth`.
    void FillSpan(qint32 x, qint32 y, int depth);
    // The rows above and below from the columns x + sign k, k from 0 to count, in turn;
    // false when the run's remaining work was deferred.
    bool FillNeighbours(qint32 x, qint32 y, qint32 count, int sign, int depth, FloodFillTask& remaining);
    // The nested fill of (x, y), or, at the nesting bound, the run's remaining work
    // recorded: false then, and the run stops.
    bool Nest(qint32 x, qint32 y, int depth, const FloodFillTask& remaining);
    // The same for a call known to have work: nested, or deferred at the bound.
    bool Descend(qint32 x, qint32 y, int depth, const FloodFillTask& remaining);
    bool Matches(qsizetype x, qsizetype y) const;
    // The first other pixel at (x, y) ends a side; `before` is the run's pixel next to it.
    void Soften(qsizetype x, qsizetype before, qsizetype y);

    KnockoutModel* m_model;
    // One fill's state. Sizes and colours are qsizetype, not 32-bit, so that pixel writes
    // cannot alias them either.
    quint32* m_pixels = nullptr;
    qsizetype m_stride = 0; // pixels per row
    const uchar* m_calc = nullptr;
    qsizetype m_calcStride = 0;
    Mark* m_visited = nullptr;
    qsizetype m_w = 0, m_h = 0;
    qsizetype m_seedR = 0, m_seedG = 0, m_seedB = 0;
    qsizetype m_tolerance = 0;
    std::vector<FloodFillTask> m_tasks;
    qint32 m_deferred = 0;
};

} // namespace qv
