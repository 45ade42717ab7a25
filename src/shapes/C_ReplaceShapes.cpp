// 替换对象: copies of the replacement shapes in the place of targets or along paths.
#include "shapes/C_ResizeReplace.h"

#include "automation/draw/Curve.h"
#include "automation/draw/HostError.h"
#include "common/B_SortShapeRange.h"
#include "common/Rnd.h"
#include "platform/Door.h"

#include <cmath>
#include <exception>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

// Throws instead of dividing by zero, so a target or replacement with a width or height of 0 stops
// slotsOnTargets there.
double divide(double a, double b) {
    if (b == 0)
        throw draw::HostError(u"除数为零"_s);
    return a / b;
}

// The range's shapes in reading order 1 (the range itself is left as it is).
QList<draw::Shape> inReadingOrder(const draw::ShapeRange& Range) {
    // The work is done on a clone so the caller's range keeps all its shapes; each round takes the
    // first shape in order 1 and removes it from the clone.
    draw::ShapeRange rest = Range.Clone();
    QList<draw::Shape> ordered;
    while (rest.Count() > 0) {
        const draw::Shape s = GetFirstShapeInOrder(rest, 1, 0);
        ordered << s;
        rest.Remove(rest.IndexOf(s));
    }
    return ordered;
}

struct Replacement {
    draw::Shape shape;
    double width = 0, height = 0;
};

// Maps the running slot number k to a 1-based replacement index. In turn, with 3 replacements, k =
// 1, 2, 3, 4 gives 1, 2, 3, 1. At random, for Rnd() in [0, 1), floor(3 × Rnd() + 1) is 1, 2 or 3.
// A count of 0 is never built, since ReplaceShapes returns first on an empty range.
class SlotIndexes {
public:
    SlotIndexes(int count, bool random) : m_count(count), m_random(random) {}
    qint32 operator()(qint32 k) const {
        if (m_random)
            return qint32(std::floor(m_count * Rnd() + 1));
        const qint32 i = k % m_count;
        return i == 0 ? m_count : i;
    }

private:
    qint32 m_count;
    bool m_random;
};

// Slots along every sub-path of the path targets; each step that fails is passed over.
std::vector<ReplacementSlot> slotsAlongPaths(const draw::ShapeRange& Paths, const std::vector<Replacement>& reps,
                                             const SlotIndexes& indexOf, bool Rotate, bool EqualGap, double Gap) {
    std::vector<ReplacementSlot> places;
    // k runs on across all paths and sub-paths, so the cycling of replacements does not restart at
    // each path.
    qint32 k = 1;
    auto angleAt = [&](const draw::SubPath& sp, double offset) {
        // The direction along the path is the perpendicular less 90, brought into 0..360; a
        // perpendicular of 45 gives 315.
        double a = sp.GetPerpendicularAt(offset, true) - 90;
        return a < 0 ? a + 360 : a;
    };
    for (const draw::Shape& target : Paths.items()) {
        draw::Curve curve;
        // A target whose display curve cannot be read, or is null, gets no copies.
        if (!platform::IgnoreErrors([&] { curve = target.DisplayCurve(); }) || curve.IsNull())
            continue;
        int subPaths = 0;
        // If the count cannot be read it stays 0 and the target is passed over.
        platform::IgnoreErrors([&] { subPaths = curve.SubPathCount(); });
        for (int i = 1; i <= subPaths; ++i) {
            const draw::SubPath sp = curve.SubPaths().Item(i);
            double length = 0;
            if (!platform::IgnoreErrors([&] { length = sp.Length(); }))
                continue;
            // The length is measured once; the positions are fractions of it.
            const double end = length + 1e-9 * std::max(1.0, length);
            double pos = 0;
            while (pos <= end) {
                ReplacementSlot slot;
                slot.Index = indexOf(k);
                if (length <= 0) {
                    platform::IgnoreErrors([&] { slot.X = sp.StartX(), slot.Y = sp.StartY(); });
                } else {
                    // The fraction is clamped to 1 because a position inside the allowance may
                    // exceed the length.
                    const double at = std::min(pos / length, 1.0);
                    platform::IgnoreErrors([&] { sp.GetPointPositionAt(slot.X, slot.Y, at, true); });
                    if (Rotate)
                        platform::IgnoreErrors([&] { slot.Angle = angleAt(sp, at); });
                }
                places.push_back(slot);
                ++k;
                // Example: a replacement 10 wide and a Gap of 2 advance the next position by 12.
                const double step = EqualGap ? Gap : reps[size_t(slot.Index - 1)].width + Gap;
                // A step that does not advance would make copies on the same spot forever.
                if (!(step > 0) || length <= 0)
                    break;
                pos += step;
            }
        }
    }
    return places;
}

// One slot per target, in reading order, with the copy's size by Mode.
std::vector<ReplacementSlot> slotsOnTargets(const QList<draw::Shape>& targets, const std::vector<Replacement>& reps,
                                            const SlotIndexes& indexOf, const QString& Mode, bool Rotate) {
    std::vector<ReplacementSlot> places;
    qint32 k = 1;
    for (const draw::Shape& t : targets) {
        ReplacementSlot slot;
        slot.X = t.CenterX();
        slot.Y = t.CenterY();
        slot.Index = indexOf(k++);
        const double tw = t.SizeWidth(), th = t.SizeHeight();
        double rw = reps[size_t(slot.Index - 1)].width, rh = reps[size_t(slot.Index - 1)].height;
        // Example: a target of 20 × 40 and a replacement of 30 × 10 give ratios 0.5 and 3, so the
        // copy turns 90 and is fitted as 10 × 30.
        if (Rotate && ((divide(tw, th) < 1 && divide(rw, rh) > 1) || (divide(tw, th) > 1 && divide(rw, rh) < 1))) {
            slot.Angle = 90;
            // The turned copy lies the other way: its fit is computed as it will stand.
            std::swap(rw, rh);
        }
        if (Mode == u"变形缩放") {
            slot.Width = tw, slot.Height = th;
        } else if (Mode == u"内嵌" || Mode == u"外包") {
            // Continuing the example: 0.5 > 1/3, so "内嵌" sizes by height to 13.3 × 40 and "外包"
            // sizes by width to 20 × 60.
            const bool wider = divide(tw, th) > divide(rw, rh);
            if ((Mode == u"内嵌") == wider)
                slot.Width = rw * divide(th, rh), slot.Height = th;
            else
                slot.Width = tw, slot.Height = rh * divide(tw, rw);
        } else {
            // Any other mode keeps the replacement's own size, swapped when the copy turns.
            slot.Width = rw, slot.Height = rh;
        }
        places.push_back(slot);
    }
    return places;
}

} // namespace

std::optional<draw::ShapeRange> ReplaceShapes(const draw::ShapeRange& Targets, const draw::ShapeRange& Replacements,
                                              const QString& Mode, bool Random, bool DeleteTargets, bool Rotate,
                                              bool AlongPaths, bool EqualGap, double Gap,
                                              const ProgressTarget& Progress) {
    draw::ShapeRange copies;
    try {
        if (Targets.Count() == 0 || Replacements.Count() == 0)
            return std::nullopt;
        std::vector<Replacement> reps;
        // Random picks do not depend on order, so only the cycling mode sorts the replacements.
        const QList<draw::Shape> repShapes = Random ? Replacements.items() : inReadingOrder(Replacements);
        for (const draw::Shape& r : repShapes)
            reps.push_back({r, r.SizeWidth(), r.SizeHeight()});
        const SlotIndexes indexOf(int(reps.size()), Random);

        std::vector<ReplacementSlot> places;
        QList<draw::Shape> targets;
        if (AlongPaths) {
            draw::ShapeRange paths = Targets.Clone();
            // Removing what matches the negated query leaves only curves, rectangles, ellipses,
            // polygons and perfect shapes.
            paths.RemoveRange(paths.FindShapes(QString(), 0, true, ReplacePathQuery()));
            if (paths.Count() == 0)
                return std::nullopt;
            places = slotsAlongPaths(paths, reps, indexOf, Rotate, EqualGap, Gap);
        } else {
            targets = inReadingOrder(Targets);
            places = slotsOnTargets(targets, reps, indexOf, Mode, Rotate);
        }

        qint32 k = 0;
        for (const ReplacementSlot& slot : places) {
            ShowBatchProgress(Progress, kResizeProgressTwips, ++k, double(places.size()));
            const draw::Shape copy = reps[size_t(slot.Index - 1)].shape.Duplicate();
            // The copy joins the range before it is moved, so a failure while moving it still
            // returns it from the catch.
            copies.Add(copy);
            copy.SetPositionEx(9, slot.X, slot.Y);
            if (Rotate && slot.Angle > 0)
                copy.Rotate(slot.Angle);
            // Along paths the slots carry no size, so those copies keep the replacement's own
            // size.
            if (!AlongPaths)
                copy.SetSize(slot.Width, slot.Height);
        }
        // Targets are deleted only after every copy is placed; a failure before that leaves them
        // in place.
        if (!AlongPaths && DeleteTargets)
            draw::ShapeRange(targets).Delete();
        if (copies.Count() == 0)
            return std::nullopt;
        // The copies are grouped and the group selected, yet the answer is the range of the copies
        // themselves.
        copies.Group().CreateSelection();
        return copies;
    } catch (const std::exception&) {
        // The routine ends at the first refusal; the copies made so far stay as they are.
        if (copies.Count() > 0)
            return copies;
        return std::nullopt;
    }
}

} // namespace qv
