#include "tables/LooseCells.h"

#include "automation/draw/Document.h"
#include "automation/draw/Shape.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Text.h"
#include "common/B_GroupFunctions.h"
#include "common/B_SortShapeRange.h"
#include "common/B_SortShapeRange_Bands.h"
#include "common/B_SortShapeRange_Index.h"
#include "common/B_SortShapeRange_Keys.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

namespace qv {

namespace {

const QString kCR_LF = QStringLiteral("\r\n");
constexpr int kMillimetres = 3;
// Shape kinds as Shape::Type answers them: texts, and kinds that hold no other shapes.
constexpr int kText = 6;
constexpr int kPlainKinds[] = {1, 2, 3, 4, 5, 26};
// A cell of this many shapes has its joint box from the host: a range that large keeps
// its box in its own index.
constexpr qsizetype kFewShapes = 64;
// Widths and heights above this are no width or height of 0 to any comparison of the
// host's (its fuzz is 1e-9 of the value).
constexpr double kHair = 1e-6;

// The cell's texts, each time the first left in reading order, joined by CR LF.
QString textsInReadingOrder(const draw::ShapeRange& group, qint32 ReadingOrder) {
    draw::ShapeRange texts = group.FindShapes(
        {.Recursive = true, .Query = QStringLiteral("@type='text:artistic' or @type='text:paragraph'")});
    QString out;
    while (texts.Count() > 0) {
        const draw::Shape first = GetFirstShapeInOrder(texts, ReadingOrder, 0);
        const QString story = first.Text().Story().Text();
        out = out.isEmpty() ? story : out + kCR_LF + story;
        texts.RemoveRange(texts.FindShapes(
            {.Query = QStringLiteral("@com.staticid = ") + QString::number(first.StaticID())}));
    }
    return out;
}

// A cell's shapes as found: their joint box and their texts.
struct Found {
    double left, top, right, bottom;
    QString text;
};

// The cell's box grown by the tolerances, its text moved in: a copy would touch the story's
// shared data again, long after it was read.
void fillCell(CellBox& cell, Found&& found, double TolLeft, double TolRight, double TolTop, double TolBottom) {
    cell.LeftX = found.left - TolLeft;
    cell.RightX = found.right + TolRight;
    cell.TopY = found.top + TolTop;
    cell.BottomY = found.bottom - TolBottom;
    cell.CellText = std::move(found.text);
}

void appendCell(QVector<CellBox>& Cells, Found found, double TolLeft, double TolRight, double TolTop,
                double TolBottom) {
    CellBox cell;
    fillCell(cell, std::move(found), TolLeft, TolRight, TolTop, TolBottom);
    Cells.append(std::move(cell));
}

// Every cell by the host's queries.
void readByQueries(draw::ShapeRange& Shapes, QVector<CellBox>& Cells, qint32 ReadingOrder, double TolLeft,
                   double TolRight, double TolTop, double TolBottom) {
    while (Shapes.Count() > 0) {
        const draw::Shape first = GetFirstShapeInOrder(Shapes, ReadingOrder, 0);
        // Overlap with a positive area: a shape that only touches the first one's box
        // starts a cell of its own.
        draw::ShapeRange group =
            FindShapesInBox(Shapes, first.LeftX(), first.TopY(), first.RightX(), first.BottomY(), true, false);
        group.Add(first);
        appendCell(Cells, {group.LeftX(), group.TopY(), group.RightX(), group.BottomY(),
                           textsInReadingOrder(group, ReadingOrder)},
                   TolLeft, TolRight, TolTop, TolBottom);
        Shapes.RemoveRange(group);
    }
}

enum class Tri { No, Yes, Unsure };

// x - c >= 0 (when above) or x - c <= 0, as a query compares x with a number c written into
// it: fuzzily, within 1e-9 of 0 counting as 0. Unsure where the number's 15 digits or the
// subtraction's rounding could tip it.
Tri beyond(double x, double c, bool above) {
    const double d = above ? x - c : c - x;
    const double slack = 1e-11 * std::max({1.0, std::abs(x), std::abs(c)});
    if (d >= -1e-9 + slack)
        return Tri::Yes;
    if (d <= -1e-9 - slack)
        return Tri::No;
    return Tri::Unsure;
}

// The shapes' boxes (left, top, right, bottom) in buckets of a uniform grid over their
// joint box; a shape over many buckets is looked at on every search.
class BoxGrid {
public:
    explicit BoxGrid(const std::vector<double>& box) : m_box(box) {
        const size_t n = box.size() / 4;
        m_seen.assign(n, 0);
        if (n == 0)
            return;
        m_x0 = m_y0 = std::numeric_limits<double>::max();
        double x1 = -m_x0, y1 = -m_y0;
        for (size_t i = 0; i < n; ++i) {
            m_x0 = std::min(m_x0, box[4 * i]), x1 = std::max(x1, box[4 * i + 2]);
            m_y0 = std::min(m_y0, box[4 * i + 3]), y1 = std::max(y1, box[4 * i + 1]);
        }
        m_side = std::max(1, int(std::ceil(std::sqrt(double(n)))));
        m_w = (x1 - m_x0) / m_side, m_h = (y1 - m_y0) / m_side;
        if (!(m_w > 0))
            m_w = 1;
        if (!(m_h > 0))
            m_h = 1;
        // Any rounding of the product serves: build and search place a value alike, and
        // the place only grows with the value.
        m_perW = 1 / m_w, m_perH = 1 / m_h;
        // Counted first, then filled: one array for every bucket.
        m_start.assign(size_t(m_side) * size_t(m_side) + 1, 0);
        std::vector<int> spans(n * 4);
        for (size_t i = 0; i < n; ++i) {
            int* s = &spans[4 * i];
            s[0] = column(box[4 * i]), s[1] = column(box[4 * i + 2]);
            s[2] = row(box[4 * i + 3]), s[3] = row(box[4 * i + 1]);
            if ((s[1] - s[0] + 1) * (s[3] - s[2] + 1) > kWide) {
                m_wide.push_back(int(i));
                s[0] = 1, s[1] = 0;
                continue;
            }
            for (int y = s[2]; y <= s[3]; ++y)
                for (int x = s[0]; x <= s[1]; ++x)
                    ++m_start[size_t(y * m_side + x) + 1];
        }
        for (size_t k = 1; k < m_start.size(); ++k)
            m_start[k] += m_start[k - 1];
        m_items.resize(size_t(m_start.back()));
        std::vector<int> fill(m_start.begin(), m_start.end() - 1);
        for (size_t i = 0; i < n; ++i) {
            const int* s = &spans[4 * i];
            for (int y = s[2]; y <= s[3]; ++y)
                for (int x = s[0]; x <= s[1]; ++x)
                    m_items[size_t(fill[size_t(y * m_side + x)]++)] = int(i);
        }
    }

    // Each shape whose box may meet the rectangle, once.
    template <class Visit> void visit(double left, double top, double right, double bottom, Visit visit) {
        ++m_stamp;
        const auto once = [&](int i) {
            if (m_seen[size_t(i)] != m_stamp) {
                m_seen[size_t(i)] = m_stamp;
                visit(i);
            }
        };
        for (const int i : m_wide)
            once(i);
        const int x0 = column(left), x1 = column(right), y0 = row(bottom), y1 = row(top);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const size_t b = size_t(y * m_side + x);
                for (int k = m_start[b]; k < m_start[b + 1]; ++k)
                    once(m_items[size_t(k)]);
            }
    }

private:
    static constexpr int kWide = 64;
    int clampTo(double v) const { return std::clamp(int(std::floor(v)), 0, m_side - 1); }
    int column(double x) const { return clampTo((x - m_x0) * m_perW); }
    int row(double y) const { return clampTo((y - m_y0) * m_perH); }

    const std::vector<double>& m_box;
    double m_x0 = 0, m_y0 = 0, m_w = 1, m_h = 1, m_perW = 1, m_perH = 1;
    int m_side = 1;
    std::vector<int> m_start, m_items, m_wide;
    std::vector<quint32> m_seen;
    quint32 m_stamp = 0;
};

bool plainKind(int type) {
    return std::find(std::begin(kPlainKinds), std::end(kPlainKinds), type) != std::end(kPlainKinds);
}

// The places of the shapes left that the touch query on the box of the shape at place f
// finds (none of its four tests "@bottom.value-T>=0", "@top.value-B<=0",
// "@right.value-L<=0", "@left.value-R>=0" holds), in the range's order; f itself last when
// its own box does not find it.
void findTouching(BoxGrid& grid, const std::vector<double>& box, const QList<draw::Shape>& shapes,
                  const std::vector<uint8_t>& left, int f, std::vector<int>& members) {
    const double* fb = &box[size_t(f) * 4];
    const double L = fb[0], T = fb[1], R = fb[2], B = fb[3];
    QString query;
    const double reach = 1e-6 * std::max({1.0, std::abs(L), std::abs(T), std::abs(R), std::abs(B)});
    grid.visit(L - reach, T + reach, R + reach, B - reach, [&](int i) {
        if (!left[size_t(i)])
            return;
        const double* b = &box[size_t(i) * 4];
        // Clearly apart (by far more than the fuzz, at sizes a drawing has): no query needed.
        const auto apart = [](double d, double x) { return d > 1e-3 && std::abs(x) < 1e7; };
        if (apart(b[3] - T, b[3]) || apart(B - b[1], b[1]) || apart(L - b[2], b[2]) || apart(b[0] - R, b[0]))
            return;
        const Tri tests[] = {beyond(b[3], T, true), beyond(b[1], B, false), beyond(b[2], L, false),
                             beyond(b[0], R, true)};
        bool unsure = false;
        for (const Tri t : tests) {
            if (t == Tri::Yes)
                return;
            unsure = unsure || t == Tri::Unsure;
        }
        if (unsure) {
            if (query.isEmpty())
                query = BoxQuery(L, T, R, B, true);
            if (draw::ShapeRange({shapes[i]}).FindShapes({.Query = query}).Count() == 0)
                return;
        }
        members.push_back(i);
    });
    std::sort(members.begin(), members.end());
    if (std::find(members.begin(), members.end(), f) == members.end())
        members.push_back(f);
}

// Whether every two boxes lie clearly apart, by findTouching's own test (a difference of
// sides above 1e-3, at sizes a drawing has): each cell is then its first shape alone, and
// no box needs a search. Rows are taken greedily from the top down, a row ending where
// the next top lies clearly below every bottom of the row (so below every row before it
// too); along a row, each left clearly beyond the right before it.
bool allApart(const std::vector<double>& box) {
    const size_t n = box.size() / 4;
    if (!std::all_of(box.begin(), box.end(), [](double v) { return std::abs(v) < 1e7; }))
        return false;
    const auto apart = [](double d) { return d > 1e-3; };
    std::vector<std::pair<quint64, int>> byTop(n), scratch;
    for (size_t i = 0; i < n; ++i)
        byTop[i] = {AscendingBits(-box[4 * i + 1]), int(i)};
    RadixSortByKey(byTop, scratch);
    std::vector<std::pair<double, int>> row; // left, place
    const auto rowApart = [&] {
        if (!std::is_sorted(row.begin(), row.end()))
            std::sort(row.begin(), row.end());
        for (size_t k = 1; k < row.size(); ++k)
            if (!apart(row[k].first - box[4 * size_t(row[k - 1].second) + 2]))
                return false;
        return true;
    };
    double lowest = 0;
    for (const auto& [key, i] : byTop) {
        const double* b = &box[4 * size_t(i)];
        if (!row.empty() && apart(lowest - b[1])) {
            if (!rowApart())
                return false;
            row.clear();
        }
        lowest = row.empty() ? b[3] : std::min(lowest, b[3]);
        row.emplace_back(b[0], i);
    }
    return rowApart();
}

// The joint box and the texts of the shapes at the places given (a lone text's story
// moves out of read: each shape belongs to one cell).
Found cellOf(LooseShapes& read, const QList<draw::Shape>& shapes, const std::vector<int>& members,
             qint32 ReadingOrder) {
    const std::vector<double>& box = read.box;
    const int onlyType = read.type[size_t(members.front())];
    if (members.size() == 1 && (onlyType == kText || plainKind(onlyType))) {
        // The joint box as the host makes it: sides united, then held as a corner with a
        // width and a height.
        const double* b = &box[size_t(members.front()) * 4];
        return {b[0], b[3] + (b[1] - b[3]), b[0] + (b[2] - b[0]), b[3],
                onlyType == kText ? std::move(read.story[size_t(members.front())]) : QString()};
    }
    QList<draw::Shape> list;
    list.reserve(qsizetype(members.size()));
    for (const int i : members)
        list << shapes[i];
    const draw::ShapeRange group(list);
    Found found{0, 0, 0, 0, textsInReadingOrder(group, ReadingOrder)};
    if (qsizetype(members.size()) < kFewShapes) {
        double l = std::numeric_limits<double>::max(), b = l, r = -l, t = -l;
        for (const int i : members) {
            const double* m = &box[size_t(i) * 4];
            l = std::min(l, m[0]), t = std::max(t, m[1]), r = std::max(r, m[2]), b = std::min(b, m[3]);
        }
        found.left = l, found.top = b + (t - b), found.right = l + (r - l), found.bottom = b;
    } else {
        found.left = group.LeftX(), found.top = group.TopY(), found.right = group.RightX();
        found.bottom = group.BottomY();
    }
    return found;
}

} // namespace

bool ReadLooseShapes(const draw::ShapeRange& Shapes, LooseShapes& Read) {
    Read.shapes = Shapes.items();
    const qsizetype n = Read.shapes.size();
    // Each shape is read once, box, kind and story together, in the range's order: the
    // cells then read them from arrays in reading order, far apart in memory.
    Read.box.resize(size_t(n) * 4);
    Read.type.resize(size_t(n));
    Read.story.assign(size_t(n), QString());
    Read.keys.clear();
    Read.docs.clear();
    Read.plain = true;
    const void* lastDoc = nullptr;
    // The shapes lie far apart in memory and are rarely in the caches when a table is
    // read: each is asked for ahead, then its text, then its characters.
    constexpr qsizetype kAhead = 6;
    for (qsizetype i = 0; i < n; ++i) {
        for (int step = 0; step < 3; ++step)
            if (const qsizetype ahead = i + (3 - step) * kAhead; ahead < n)
                draw::ShapeRange::prefetchRead(Read.shapes[ahead], step);
        const draw::Shape& s = Read.shapes[i];
        const draw::Document doc = s.Document();
        if (doc.node().get() != lastDoc) {
            // The boxes are compared and joined as millimetres; anything else goes by queries.
            if (doc.Unit() != kMillimetres)
                return false;
            lastDoc = doc.node().get();
            if (!Read.docs.contains(doc))
                Read.docs << doc;
        }
        // In millimetres the corner and the size give each side as the host answers it
        // (LeftX, TopY, RightX, BottomY): the same sums, no unit to divide by.
        double x, y, w, h;
        s.GetBoundingBox(x, y, w, h, false);
        double* b = &Read.box[size_t(i) * 4];
        b[0] = x, b[1] = y + h, b[2] = x + w, b[3] = y;
        if (!std::all_of(b, b + 4, [](double v) { return std::isfinite(v); }))
            return false;
        const int type = s.Type();
        Read.type[size_t(i)] = type;
        if (type == kText)
            Read.story[size_t(i)] = s.Text().Story().Text();
        // What the reader's first queries would take out (shapes of no width or height,
        // inside others too; guidelines), and sides of -0 that the joint box may answer
        // as 0: any of these and the range goes through the queries.
        if (Read.plain)
            Read.plain = (type == kText || plainKind(type)) && s.Shapes().Count() == 0 && w > kHair && h > kHair &&
                         std::none_of(b, b + 4, [](double v) { return v == 0 && std::signbit(v); });
    }
    return true;
}

void ReadLooseCells(draw::ShapeRange& Shapes, QVector<CellBox>& Cells, qint32 ReadingOrder, double TolLeft,
                    double TolRight, double TolTop, double TolBottom) {
    LooseShapes read;
    if (!ReadLooseShapes(Shapes, read))
        return readByQueries(Shapes, Cells, ReadingOrder, TolLeft, TolRight, TolTop, TolBottom);
    ReadLooseCells(Shapes, read, Cells, ReadingOrder, TolLeft, TolRight, TolTop, TolBottom);
}

void ReadLooseCells(draw::ShapeRange& Shapes, LooseShapes& read, QVector<CellBox>& Cells, qint32 ReadingOrder,
                    double TolLeft, double TolRight, double TolTop, double TolBottom) {
    const QList<draw::Shape>& shapes = read.shapes;
    const qsizetype n = shapes.size();
    const std::vector<double>& box = read.box;
    const QList<draw::Document>& docs = read.docs;
    // Rows well apart are read in one sort; any other layout by the index of the drain.
    BandReadingOrder bands(box, ReadingOrder, 0);
    std::optional<ReadingOrderIndex> order;
    if (!bands.usable()) {
        // The keys only the index asks for.
        read.keys.resize(size_t(n));
        for (qsizetype i = 0; i < n; ++i)
            read.keys[size_t(i)] = draw::ShapeRange::keyOf(shapes[i]);
        order.emplace(box, read.keys, docs, ReadingOrder, true);
        order->setHeldAreTheRange(true);
    }
    // Texts clearly apart (a price list) make a cell each; else a cell's shapes are searched.
    const bool apart = allApart(box);
    std::optional<BoxGrid> grid;
    if (!apart)
        grid.emplace(box);
    std::vector<uint8_t> left(size_t(n), 1);
    std::vector<int> members;
    // Made in place: a cell at most a shape, the rest cut off at the end.
    const qsizetype before = Cells.size();
    Cells.resize(before + n);
    CellBox* made = Cells.data() + before;
    qsizetype madeCount = 0;
    int count = int(n);
    try {
        while (count > 0) {
            // The range keeps its shapes until the end: the index knows what is left.
            const int f = order ? order->firstPlace(Shapes, count, 0) : bands.first();
            if (f < 0 || !left[size_t(f)])
                throw std::logic_error("the first shape in reading order is not one of the range's");
            members.clear();
            if (apart)
                members.push_back(f);
            else
                findTouching(*grid, box, shapes, left, f, members);
            if (order)
                order->releaseLastAnswer();
            for (const int i : members) {
                left[size_t(i)] = 0;
                if (!order)
                    bands.release(i);
                else if (i != f)
                    order->releasePlace(i);
            }
            count -= int(members.size());
            fillCell(made[madeCount], cellOf(read, shapes, members, ReadingOrder), TolLeft, TolRight, TolTop,
                     TolBottom);
            ++madeCount; // only once the cell is whole
        }
    } catch (...) {
        Cells.resize(before + madeCount);
        // The cells read so far leave the range, as they would have one by one.
        QList<draw::Shape> taken;
        for (qsizetype i = 0; i < n; ++i)
            if (!left[size_t(i)])
                taken << shapes[i];
        Shapes.RemoveRange(draw::ShapeRange(taken));
        throw;
    }
    Cells.resize(before + madeCount);
    Shapes.RemoveAll();
}

} // namespace qv
