#include "images/ClsFloodFill.h"

#include "images/KnockoutModel.h"

#include <QThread>
#include <gtest/gtest.h>

using namespace qv;

namespace {

quint32 Px(const QImage& img, int x, int y) { return reinterpret_cast<const quint32*>(img.constScanLine(y))[x]; }
void Set(QImage& img, int x, int y, quint32 argb) { reinterpret_cast<quint32*>(img.scanLine(y))[x] = argb; }

constexpr quint32 A = 0xFFC80000u;  // the clicked colour
constexpr quint32 B1 = 0xFF000001u; // three others
constexpr quint32 B2 = 0xFF000002u;
constexpr quint32 B3 = 0xFF000003u;

quint32 Soft(quint32 colour, quint32 alpha) { return (alpha << 24) | (colour & 0xFFFFFFu); }

// A model holding only what the fill reads: the result and CALC (the whole picture).
struct Fill {
    KnockoutModel m;
    ClsFloodFill fill{m};
    Fill(int w, int h, quint32 colour, float cf = 0) {
        m.BmpRst = std::make_unique<QImage>(w, h, QImage::Format_ARGB32);
        m.BmpRst->fill(colour);
        m.RegionCalc = std::make_unique<KnockoutRegion>(KnockoutRegion::FromRect(QRect(0, 0, w, h), w, h));
        fill.CF = cf;
        fill.GDIpWidth = w;
        fill.GDIpHeight = h;
    }
    // One row of pixels, left to right.
    explicit Fill(std::initializer_list<quint32> pixels) : Fill(int(pixels.size()), 1, A) {
        int x = 0;
        for (quint32 p : pixels)
            Set(Result(), x++, 0, p);
    }
    QImage& Result() { return *m.BmpRst; }
    std::vector<quint32> RowOf(int y) {
        std::vector<quint32> r;
        for (int x = 0; x < Result().width(); ++x)
            r.push_back(Px(Result(), x, y));
        return r;
    }
};

} // namespace

// Runs in one row: each side ends with the first other pixel at alpha 127 and the run's
// pixel next to it at alpha 60 in that colour; the last column is erased unsoftened.
TEST(ClsFloodFill, RunsAndTheirEnds) {
    const quint32 E = kErasedPixel;
    struct Case {
        const char* name;
        std::vector<quint32> row;
        int seed;
        std::vector<quint32> after;
    } cases[] = {
        {"both sides end on another colour", {B1, A, A, A, A, B2, B2}, 2,
         {Soft(B1, 127), Soft(B1, 60), E, E, Soft(B2, 60), Soft(B2, 127), B2}},
        {"the last column is erased without softening", {B1, A, A, A}, 1, {Soft(B1, 127), Soft(B1, 60), E, E}},
        {"a last column of another colour stays", {B1, A, A, B2}, 1, {Soft(B1, 127), Soft(B1, 60), E, B2}},
        {"a start in the last column has no right side", {B1, A, A}, 2, {Soft(B1, 127), Soft(B1, 60), E}},
        {"both neighbours other: the left one's colour last", {B1, A, B2, B2}, 1,
         {Soft(B1, 127), Soft(B1, 60), Soft(B2, 127), B2}},
        {"a transparent neighbour becomes white at 127", {E, A, A, B2}, 1, {0x7FFFFFFFu, 0x3CFFFFFFu, E, B2}},
        {"CF 0 erases exactly the seed's colour", {A + 1, A, A, B2}, 1, {Soft(A + 1, 127), Soft(A + 1, 60), E, B2}},
        {"the seed's own colour is what matches", {B1, B1, A, B2}, 0, {E, Soft(A, 60), Soft(A, 127), B2}},
    };
    for (const Case& c : cases) {
        Fill f(int(c.row.size()), 1, A);
        for (size_t x = 0; x < c.row.size(); ++x)
            Set(f.Result(), int(x), 0, c.row[x]);
        f.fill.VBFloodFill(c.seed, 0);
        EXPECT_EQ(f.RowOf(0), c.after) << c.name;
    }

    // A tolerance reaches colours that near.
    Fill near({B1, A, A + 5, A + 5, A + 6, B2});
    near.fill.CF = 5.9f;
    near.fill.VBFloodFill(1, 0);
    EXPECT_EQ(near.RowOf(0), (std::vector<quint32>{Soft(B1, 127), Soft(B1, 60), E, Soft(A + 6, 60),
                                                   Soft(A + 6, 127), B2}));
}

TEST(ClsFloodFill, StartsThatChangeNothing) {
    const struct {
        int x;
        const char* name;
    } starts[] = {{-1, "left of the picture"}, {5, "right of it"}, {2, "outside CALC"}, {3, "on a transparent pixel"}};
    for (const auto& [x, name] : starts) {
        Fill f({B1, A, A, A, B2});
        f.m.RegionCalc->Exclude(KnockoutRegion::FromRect(QRect(2, 0, 1, 1), 5, 1));
        Set(f.Result(), 3, 0, 0x00C80000u);
        const std::vector<quint32> before = f.RowOf(0);
        f.fill.VBFloodFill(x, 0);
        EXPECT_EQ(f.RowOf(0), before) << name;
    }
    Fill below({A, A});
    below.fill.VBFloodFill(0, 1);
    EXPECT_EQ(below.RowOf(0), (std::vector<quint32>{A, A}));
    // Without CALC nothing matches.
    Fill none({A, A, B1});
    none.m.RegionCalc.reset();
    none.fill.VBFloodFill(0, 0);
    EXPECT_EQ(none.RowOf(0), (std::vector<quint32>{A, A, B1}));
}

// A KEEP or DELT pixel beside a run keeps its alpha; the run's pixel next to it still
// takes its colour at alpha 60.
TEST(ClsFloodFill, SofteningStaysInsideCalc) {
    Fill f({B1, A, A, B2, A});
    f.m.RegionCalc->Exclude(KnockoutRegion::FromRect(QRect(0, 0, 1, 1), 5, 1));
    f.fill.VBFloodFill(1, 0);
    EXPECT_EQ(f.RowOf(0), (std::vector<quint32>{B1, Soft(B1, 60), Soft(B2, 60), Soft(B2, 127), A}));
    // Pixels outside CALC are never filled, whatever their colour.
    Fill g({A, A, A, A, B1});
    g.m.RegionCalc->Exclude(KnockoutRegion::FromRect(QRect(2, 0, 1, 1), 5, 1));
    g.fill.VBFloodFill(0, 0);
    EXPECT_EQ(g.RowOf(0), (std::vector<quint32>{kErasedPixel, Soft(A, 60), A, A, B1}));
}

// The visit order, worked out by hand from the rules for this picture (A the clicked
// colour, seed (0, 0)):
//   A A B1 A A        .    B1/60 B1/127 B1/60 .
//   A B2 A A A   ->   B2/60 B2/127 B2/60 .     .
//   A A A B3 A        .    .     B3/60 B3/127 A
// Row 0's run stops at B1; row 1 is reached from (0, 0) and stops at once at B2; row 2
// runs to B3 and reaches (2, 1), whose run erases the last column (4, 1) unmarked and
// uncounted, then reaches (3, 0), which softens B1 again and takes its colour at 60;
// (4, 0) goes with the last-column rule; (4, 2) is reached by nothing.
TEST(ClsFloodFill, VisitOrderOfAWorkedExample) {
    Fill f(5, 3, A);
    Set(f.Result(), 2, 0, B1);
    Set(f.Result(), 1, 1, B2);
    Set(f.Result(), 3, 2, B3);
    f.fill.VBFloodFill(0, 0);
    const quint32 E = kErasedPixel;
    EXPECT_EQ(f.RowOf(0), (std::vector<quint32>{E, Soft(B1, 60), Soft(B1, 127), Soft(B1, 60), E}));
    EXPECT_EQ(f.RowOf(1), (std::vector<quint32>{Soft(B2, 60), Soft(B2, 127), Soft(B2, 60), E, E}));
    EXPECT_EQ(f.RowOf(2), (std::vector<quint32>{E, E, Soft(B3, 60), Soft(B3, 127), A}));
    EXPECT_EQ(f.fill.DeferredTasks(), 0);
}

// Large areas complete by the task list: a 4000 x 4000 area of one colour on a thread
// with a 256 KB stack, and a one-pixel path of 2,000 turns.
TEST(ClsFloodFill, LargeAreasCompleteThroughDeferredTasks) {
    Fill big(4000, 4000, A);
    QThread* worker = QThread::create([&] { big.fill.VBFloodFill(1234, 2345); });
    worker->setStackSize(256 * 1024);
    worker->start();
    ASSERT_TRUE(worker->wait(QDeadlineTimer(120000)));
    delete worker;
    EXPECT_GT(big.fill.DeferredTasks(), 0);
    for (const QPoint p : {QPoint(0, 0), QPoint(3998, 0), QPoint(0, 3999), QPoint(3998, 3999), QPoint(2000, 17)})
        EXPECT_EQ(Px(big.Result(), p.x(), p.y()), kErasedPixel) << p.x() << "," << p.y();
    EXPECT_EQ(Px(big.Result(), 3999, 3999), kErasedPixel); // the last column by its own rule

    // The path: rows 1, 3, 5, ... run from column 1 to 98, joined at alternate ends
    // through rows 2, 4, ...; everything else is another colour.
    const int turns = 2000, W = 100, H = turns + 3;
    Fill path(W, H, B1);
    for (int y = 1; y <= turns + 1; ++y) {
        if (y % 2 == 1) {
            for (int x = 1; x <= W - 2; ++x)
                Set(path.Result(), x, y, A);
        } else {
            Set(path.Result(), (y / 2) % 2 == 1 ? W - 2 : 1, y, A);
        }
    }
    path.fill.VBFloodFill(1, 1);
    EXPECT_GT(path.fill.DeferredTasks(), 0);
    int left = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            left += Px(path.Result(), x, y) == A;
    EXPECT_EQ(left, 0);
}
