// The chart's picture side: label boxes, the preview, the hit test in the preview, the
// direction of a vector, moving a sector and shuffling an order.
#include "colour/C_ChartAPI.h"

#include "colour/ChartPainting.h"
#include "common/Rnd.h"
#include "platform/Ui.h"

#include <QPainter>

#include <cmath>
#include <stdexcept>

namespace qv {

namespace {
// The chart's own value of π, in every angle it computes.
constexpr double kPi = 3.1415926;
// Twice kPi, so the full-turn conversions use the same approximate π as the half-turn ones.
constexpr double kTwoPi = 6.2831852;
} // namespace

// R is half the W-by-H diagonal. The box is a square of side sin(Sweep/2)·R/2, centred at R/2 from
// (CX,CY) along the sector's middle direction; angles run clockwise from 3 o'clock on screen.
// Example: W=H=200, Start 0, Sweep 90 gives R≈141.4, theta 315°, side ≈50, centre (CX+50, CY+50),
// and a box from CX+25 to CX+75 and CY+25 to CY+75.
void GetSectorLabelRect(double CX, double CY, qint32 W, qint32 H, float Start, float Sweep, LabelRect &Box) {
    const double R = std::sqrt((W / 2.0) * (W / 2.0) + (H / 2.0) * (H / 2.0));
    const double theta = kTwoPi * (360.0 - double(Start) - double(Sweep) / 2) / 360.0;
    const double side = std::sin(kPi * double(Sweep) / 360.0) * R / 2;
    const double left = CX + (R / 2) * std::cos(theta) - side / 2;
    const double yc = CY - (R / 2) * std::sin(theta);
    const double top = yc - side / 2;
    Box.Left = float(left);
    Box.Right = float(left + side);
    Box.Top = float(top);
    Box.Bottom = float(top + side);
}

// The picture's width serves as the chart's size. Each label follows its own pie, so a later
// sector's pie is painted over an earlier label where the two overlap.
bool DrawChart(QImage &Picture, const SectorList &Sectors) {
    try {
        const qint32 W = Picture.width();
        Picture.fill(QColor(255, 255, 255));
        QPainter painter(&Picture);
        painter.setRenderHint(QPainter::Antialiasing, true);
        for (const SectorInfo &s : Sectors) {
            FillSectorPie(painter, W, s);
            DrawSectorLabel(painter, W, s);
        }
        return true;
    } catch (const std::exception &) {
        // The message carries only "Error", without the exception's text.
        platform::ui().MsgBox(QStringLiteral("Error"));
        return false;
    }
}

// Answers degrees in [0,360), counter-clockwise from the positive x axis, with DY up. For example,
// (1,-1) gives atan(-1)=-45, plus 360, which is 315; (-1,1) gives -45+180=135; (0,0) gives 0.
double GetVectorAngle(qint32 DX, qint32 DY) {
    const auto a = [&] { return std::atan(double(DY) / double(DX)) * 180 / kPi; };
    if (DX > 0)
        return DY == 0 ? 0.0 : DY > 0 ? a() : a() + 360;
    if (DX < 0)
        return DY == 0 ? 180.0 : a() + 180;
    return DY > 0 ? 90.0 : DY < 0 ? 270.0 : 0.0;
}

qint32 HitTestSector(const SectorList &Sectors, qint32 W, qint32 H, double X, double Y) {
    // The centre is the floor of half of each size, and the radius is the smaller of those halves.
    const qint32 cx = qint32(std::floor(W / 2.0)), cy = qint32(std::floor(H / 2.0));
    const qint32 r = std::min(cx, cy);
    // Halves to even, as the differences have always been rounded.
    const qint32 dx = qint32(std::nearbyint(X - cx)), dy = qint32(std::nearbyint(cy - Y));
    double angle = GetVectorAngle(dx, dy);
    // 0 is the 3 o'clock line (and the centre): it closes the first sector's range.
    if (angle == 0)
        angle = 360;
    const double distance = std::sqrt(double(dx) * dx + double(dy) * dy);
    // A point counts as outside only when its distance exceeds twice r. With W=H=200, r=100, so a
    // point 150 away still goes on to the sector search.
    if (r < distance / 2)
        return -1;
    for (qsizetype i = 0; i < Sectors.size(); ++i) {
        // A sector drawn clockwise from Start covers the counter-clockwise range (360−Start−Sweep,
        // 360−Start]. Example: Start 0, Sweep 90 gives (270,360]. Straight below the centre (270)
        // falls to the next sector; 3 o'clock, turned into 360, falls to this one.
        const float high = 360.0f - Sectors[i].StartAngle;
        const float low = high - Sectors[i].SweepAngle;
        if (double(low) < angle && angle <= double(high))
            return qint32(i);
    }
    // No covering sector, for example when the sweeps add up to less than 360, answers -1 like a
    // point outside.
    return -1;
}

// Indexes outside the list throw, and From==To answers false with Sectors untouched. Otherwise the
// sectors between the two move and every start angle is recomputed so the covered span stays the
// same.
bool MoveSector(SectorList &Sectors, qint32 From, qint32 To, bool InsertMode) {
    const qint32 n = qint32(Sectors.size());
    if (From < 0 || From >= n || To < 0 || To >= n)
        throw std::out_of_range("移动扇区：扇区序号超出范围");
    if (From == To)
        return false;
    // Writes into Sectors must not disturb what later steps read, so every read goes to this copy;
    // mover refers into it too.
    const SectorList old = Sectors;
    const qint32 f = From, t = To;
    const SectorInfo &mover = old[f];
    // Where the mover starts and where the range f..t ends (old values).
    if (InsertMode && f < t) {
        float start = old[f].StartAngle;
        for (qint32 k = f; k < t; ++k) {
            Sectors[k] = old[k + 1];
            Sectors[k].StartAngle = start;
            start += Sectors[k].SweepAngle;
        }
        Sectors[t] = mover;
        Sectors[t].StartAngle = old[t].StartAngle + old[t].SweepAngle - mover.SweepAngle;
    } else if (InsertMode) { // f > t
        // Sectors t..f−1 shift up one and are packed backward from old f's end. Example with
        // sweeps 10,20,30, moving 2 to 0: the result is 30@0, 10@30, 20@40.
        float end = old[f].StartAngle + old[f].SweepAngle;
        for (qint32 k = f; k > t; --k) {
            Sectors[k] = old[k - 1];
            Sectors[k].StartAngle = end - Sectors[k].SweepAngle;
            end = Sectors[k].StartAngle;
        }
        Sectors[t] = mover;
        Sectors[t].StartAngle = old[t].StartAngle;
    } else if (f < t) {
        // Exchange: the two swap and the sectors between slide by the sweep difference. Example
        // with sweeps 10,20,30, exchanging 0 and 2: the result is 30@0, 20@30, 10@50.
        Sectors[f] = old[t];
        Sectors[f].StartAngle = old[f].StartAngle;
        float start = Sectors[f].StartAngle + Sectors[f].SweepAngle;
        for (qint32 k = f + 1; k < t; ++k) {
            Sectors[k].StartAngle = start;
            start += Sectors[k].SweepAngle;
        }
        Sectors[t] = mover;
        Sectors[t].StartAngle = old[t].StartAngle + old[t].SweepAngle - mover.SweepAngle;
    } else { // exchange, f > t
        Sectors[f] = old[t];
        // Old t ends where old f ended, and the sectors between are packed backward from its
        // start.
        Sectors[f].StartAngle = old[f].StartAngle + old[f].SweepAngle - old[t].SweepAngle;
        float end = Sectors[f].StartAngle;
        for (qint32 k = f - 1; k > t; --k) {
            Sectors[k].StartAngle = end - Sectors[k].SweepAngle;
            end = Sectors[k].StartAngle;
        }
        Sectors[t] = mover;
        Sectors[t].StartAngle = old[t].StartAngle;
    }
    return true;
}

// Data's size gives the count and its old values are ignored. Without RndSort, Data becomes
// 0..n−1.
void GeneralRandom(QList<qint32> &Data, bool RndSort) {
    const qsizetype count = Data.size();
    if (!RndSort) {
        for (qsizetype i = 0; i < count; ++i)
            Data[i] = qint32(i);
        return;
    }
    QList<qint32> pool(count);
    for (qsizetype i = 0; i < count; ++i)
        pool[i] = qint32(i);
    qsizetype live = count;
    for (qsizetype i = 0; i < count; ++i) {
        // The pick is drawn without replacement: the chosen pool entry is replaced by the last
        // live one. The min keeps c below live should the product reach live.
        const qsizetype c = std::min(qsizetype(std::floor(double(live) * Rnd())), live - 1);
        Data[i] = pool[c];
        pool[c] = pool[live - 1];
        --live;
    }
}

} // namespace qv
