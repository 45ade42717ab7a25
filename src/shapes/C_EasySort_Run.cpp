// The super sort over the selection: the key area, the keys in reading order, the sort
// and the new places.
#include "shapes/C_EasySort.h"
#include "shapes/C_EasySort_Parts.h"
#include "shapes/C_EasySort_Place.h"

#include "automation/draw/Application.h"
#include "automation/draw/Document.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/Window.h"
#include "common/B_GroupFunctions.h"
#include "common/B_Math.h"
#include "common/B_SortArray.h"
#include "common/B_SortShapeRange.h"
#include "common/B_SortShapeRange_Index.h"
#include "common/C_LayOutFunctions.h"
#include "host/A_CheckAppRun.h"
#include "platform/Door.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

using draw::Shape;
using draw::ShapeRange;

// Takes every shape out of Range in reading order, calling Visit with each in turn. The
// index answers each step as GetFirstShapeInOrder would on what is left, in O(log n);
// a range it cannot read (boxes without finite sides) is read by the plain queries.
// Items: Range's shapes in its order.
template <typename Visit>
void drainInOrder(ShapeRange& Range, const QList<Shape>& Items, qint32 Order, Visit&& visit) {
    const int n = Range.Count();
    ReadingOrderIndex index(Items, Order, true);
    if (index.usable()) {
        index.setHeldAreTheRange(true);
        for (int left = n; left > 0; --left) {
            const Shape next = index.first(Range, left, 0);
            index.releaseLastAnswer();
            visit(next);
        }
        Range.RemoveAll();
        return;
    }
    while (Range.Count() > 0) {
        const Shape next = GetFirstShapeInOrder(Range, Order, 0);
        Range.RemoveRange(ShapeRange(QList<Shape>{next}));
        visit(next);
    }
}

DoubleRect outlineBox(const auto& shapeOrRange) {
    double x = 0, y = 0, w = 0, h = 0;
    shapeOrRange.GetBoundingBox(x, y, w, h, true);
    return {x, y + h, x + w, y};
}

// Whether the area's sides along the line lie inside the box (the selection's geometric
// box, which its outline box holds) and the area meets it across: the area's overlap with
// the outline box then has those sides. The margin stands for the last bits of rounding in
// the boxes' right and top sides.
bool alongInside(const DoubleRect& area, const DoubleRect& box, bool column) {
    const double m = 1e-9 * std::max({1.0, std::abs(box.Left), std::abs(box.Top), std::abs(box.Right),
                                      std::abs(box.Bottom)});
    const bool acrossMeets = column ? area.Top >= box.Bottom + m && area.Bottom <= box.Top - m
                                    : area.Right >= box.Left + m && area.Left <= box.Right - m;
    const bool alongIn = column ? area.Left >= box.Left + m && area.Right <= box.Right - m
                                : area.Bottom >= box.Bottom + m && area.Top <= box.Top - m;
    return acrossMeets && alongIn;
}

// The joint box of the objects' outline boxes as the host joins a range's: the outermost
// sides, then its right and top as left plus width and bottom plus height.
class JointOutline {
public:
    void add(const DoubleRect& own) {
        m_finite = m_finite && std::isfinite(own.Left) && std::isfinite(own.Top) && std::isfinite(own.Right) &&
                   std::isfinite(own.Bottom);
        if (m_first) {
            m_l = own.Left, m_b = own.Bottom, m_r = own.Right, m_t = own.Top;
            m_first = false;
            return;
        }
        m_l = std::min(m_l, own.Left), m_b = std::min(m_b, own.Bottom);
        m_r = std::max(m_r, own.Right), m_t = std::max(m_t, own.Top);
    }
    // Only where every side was a finite number: the host's join of others depends on the
    // order of the range.
    bool usable() const { return m_finite && !m_first; }
    DoubleRect box() const { return {m_l, m_b + (m_t - m_b), m_l + (m_r - m_l), m_b}; }

private:
    bool m_first = true, m_finite = true;
    double m_l = 0, m_b = 0, m_r = 0, m_t = 0;
};

// The sort's items, written one after another into one text as the keys are read; the list
// the shared sort reorders holds views of it. On long lines the items then lie side by side
// in memory when they are read again in sorted order, and none is freed on its own.
class ItemTexts {
public:
    explicit ItemTexts(qsizetype n) {
        m_text.reserve(n * 16);
        m_starts.reserve(size_t(n) + 1);
    }
    void add(const QString& key, qint32 id) {
        m_starts.push_back(m_text.size());
        AppendSortKeyItem(m_text, key, id);
    }
    // Views that live as long as this and no item is added.
    QStringList list() {
        m_starts.push_back(m_text.size());
        QStringList items;
        items.reserve(qsizetype(m_starts.size()) - 1);
        for (size_t i = 0; i + 1 < m_starts.size(); ++i)
            items << QString::fromRawData(m_text.constData() + m_starts[i], m_starts[i + 1] - m_starts[i]);
        return items;
    }

private:
    QString m_text;
    std::vector<qsizetype> m_starts;
};

// Where each id stands in a list of distinct ids. The static ids of one document's shapes
// lie close together, so a table over their span answers with one load from little memory;
// a span much wider than the list takes a hash.
class PlaceById {
public:
    explicit PlaceById(const std::vector<qint32>& ids) {
        if (ids.empty())
            return;
        const auto [low, high] = std::minmax_element(ids.begin(), ids.end());
        m_low = *low;
        const qint64 span = qint64(*high) - m_low + 1;
        if (span <= 8 * qint64(ids.size())) {
            m_table.assign(size_t(span), -1);
            for (size_t p = 0; p < ids.size(); ++p)
                m_table[size_t(ids[p] - m_low)] = qsizetype(p);
        } else {
            m_hash.reserve(qsizetype(ids.size()));
            for (size_t p = 0; p < ids.size(); ++p)
                m_hash.insert(ids[p], qsizetype(p));
        }
    }
    // -1 for an id not in the list.
    qsizetype of(qint32 id) const {
        if (m_table.empty())
            return m_hash.value(id, -1);
        const qint64 at = qint64(id) - m_low;
        return at >= 0 && at < qint64(m_table.size()) ? m_table[size_t(at)] : -1;
    }

private:
    qint32 m_low = 0;
    std::vector<qsizetype> m_table;
    QHash<qint32, qsizetype> m_hash;
};

// Steps up to the new places; answers without sorting where the sort does not apply.
void sortSelection(ShapeRange& S, const QString& Method, bool Descending, const QString& Sequence) {
    CDRActiveDoc.SetUnit(3);
    // Only the selection's own objects can leave it: the guidelines among them are those a
    // search of the whole depth would find in it, without a walk through every group.
    S.RemoveRange(S.FindShapes({.Query = u"@Type = 'guideline'"_s}));
    if (S.Count() == 0)
        return;
    const double sLeft = S.LeftX(), sTop = S.TopY();

    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int shift = 0;
    // A drag that was not made gives no area to read keys from.
    if (CDRActiveDoc.GetUserArea(x1, y1, x2, y2, shift, 10, true, 396) != 0)
        return;
    const DoubleRect area{std::min(x1, x2), std::max(y1, y2), std::max(x1, x2), std::min(y1, y2)};

    const ShapeRange refs = FindShapesInBox(S, area.Left, area.Top, area.Right, area.Bottom, true, false);
    if (refs.Count() == 0 || area.Right - area.Left > S.SizeWidth() || area.Top - area.Bottom > S.SizeHeight())
        return;
    const Shape k = refs.FirstShape();
    const double sCenterX = S.CenterX(), sCenterY = S.CenterY();
    const qint32 order = SortReadingOrder(k.LeftX(), k.TopY(), k.RightX(), k.BottomY(), sCenterX, sCenterY);
    const double kWidth = k.SizeWidth(), kHeight = k.SizeHeight();

    const int across = FindShapesInBox(S, S.LeftX(), sCenterY, S.RightX(), sCenterY, true, false).Count();
    const int down = FindShapesInBox(S, sCenterX, S.TopY(), sCenterX, S.BottomY(), true, false).Count();
    const bool column = !(down < across);

    // The key band: the area within the selection's outline box. Only its sides along the
    // line are read (a column's left and right, a row's top and bottom). Where the area's lie
    // inside the selection they are the band's, and the outline box is joined from the
    // objects' own, read with their keys, instead of a pass over every shape before.
    std::optional<DoubleRect> outline;
    DoubleRect band = area;
    if (!alongInside(area, {S.LeftX(), S.TopY(), S.RightX(), S.BottomY()}, column)) {
        outline = outlineBox(S);
        band = GetOverlapRect(area, *outline);
    }

    CDRApp.SetOptimization(true);
    CDRApp.SetEventsEnabled(false);
    CDRActiveDoc.BeginCommandGroup(u"EasySort"_s);

    // Every key is read before anything moves.
    const int n = S.Count();
    ItemTexts itemTexts(n);
    // The objects in reading order, and their ids.
    QList<Shape> inOrder;
    inOrder.reserve(n);
    std::vector<qint32> ids;
    ids.reserve(size_t(n));
    std::vector<SortedBox> boxes;
    boxes.reserve(size_t(n));
    JointOutline joint;
    bool nested = false; // some object inside another one
    const SortKeyReader reader(Method, column, Sequence);
    // Each object's parts are read from its own shapes while they are at hand; the band's
    // sides are the same for every object.
    const SortKeyBox bandSides = SortKeyBox::Of(band);
    SortKeyParts parts;
    const QList<Shape> objects = S.items();
    drainInOrder(S, objects, order, [&](const Shape& o) {
        if (SortKeyProbe)
            SortKeyProbe(o);
        const DoubleRect own = outlineBox(o);
        joint.add(own);
        boxes.push_back(SortedBoxOf(o));
        const DoubleRect key = column ? DoubleRect{band.Left, own.Top, band.Right, own.Bottom}
                                      : DoubleRect{own.Left, band.Top, own.Right, band.Bottom};
        SortKeyBox sides = bandSides;
        if (column)
            sides.Top = QueryNumberValue(own.Top), sides.Bottom = QueryNumberValue(own.Bottom);
        else
            sides.Left = QueryNumberValue(own.Left), sides.Right = QueryNumberValue(own.Right);
        const QString keyText =
            ReadSortKeyParts(o, sides, parts)
                ? reader.Key(parts)
                : reader.Key(FindShapesInBox(o.TypeName() == u"group"_s ? o.Shapes().All() : ShapeRange(QList<Shape>{o}),
                                             key.Left, key.Top, key.Right, key.Bottom, true, true));
        nested = nested || !o.ParentGroup().IsNull();
        const qint32 id = o.StaticID();
        itemTexts.add(keyText, id);
        ids.push_back(id);
        inOrder << o;
    });

    QStringList items = itemTexts.list();
    ShellSortByKey(items, Descending ? 1 : 0);

    // Each object's place in the sorted list, 1 to n, by where it stands in reading order.
    const PlaceById at(ids);
    std::vector<qint32> rank(size_t(n), 0);
    for (qint32 i = 1; i <= n; ++i) {
        const qsizetype p = at.of(SortKeyItemID(items[i - 1]));
        if (p < 0)
            return;
        rank[size_t(p)] = i;
    }

    if (!outline)
        outline = joint.usable() ? joint.box() : outlineBox(ShapeRange(objects));
    PlaceSortedLine(inOrder, boxes, rank, column, nested, sLeft, sTop, kWidth, kHeight, *outline);
}

} // namespace

void SortSelectionByKeyArea(const QString& Method, bool Descending, const QString& Sequence) {
    ShapeRange S;
    try {
        S = CDRApp.ActiveSelectionRange();
    } catch (...) {
        return;
    }
    if (S.Count() == 0)
        return;
    try {
        sortSelection(S, Method, Descending, Sequence);
    } catch (...) {
        // Keys are read before anything moves; a failure while placing leaves what moved
        // inside the one undo step, which the closing below ends.
    }
    platform::IgnoreErrors([] { CDRApp.SetOptimization(false); });
    platform::IgnoreErrors([] { CDRApp.SetEventsEnabled(true); });
    platform::IgnoreErrors([] {
        if (const draw::Window active = CDRApp.ActiveWindow(); !active.IsNull())
            active.Refresh();
    });
    platform::IgnoreErrors([] { CDRActiveDoc.EndCommandGroup(); });
}

} // namespace qv
