#include "images/B_GdiPlusCurveRegion.h"

#include "images/KnockoutSurface.h"
#include "images/RoundHalfEven.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace qv {

namespace {

const QChar kNul(u'\0');

QString EntrySeparator() {
    return QString(2, kNul);
}

bool IsRunKind(const QString& kind) {
    return kind == u"C" || kind == u"P";
}

// One run appended to the figure; consecutive runs share their joining point, so a run
// after the first continues from where the figure stands.
void AddRun(QPainterPath& path, const std::vector<QPointF>& run, bool curve, bool& started) {
    if (run.size() < 2)
        return;
    if (!started) {
        path.moveTo(run.front());
        started = true;
    } else if (path.currentPosition() != run.front()) {
        path.lineTo(run.front());
    }
    const size_t n = run.size();
    if (!curve) {
        for (size_t i = 1; i < n; ++i)
            path.lineTo(run[i]);
        return;
    }
    // Cardinal spline, tension 0.5: the tangent at Pi is (Pi+1 - Pi-1) * 0.5, and a
    // cubic's control point lies a third of the tangent from its end.
    constexpr double kTangent = 0.5 / 3.0;
    for (size_t i = 0; i + 1 < n; ++i) {
        const QPointF& p0 = run[i > 0 ? i - 1 : i];
        const QPointF& p1 = run[i];
        const QPointF& p2 = run[i + 1];
        const QPointF& p3 = run[i + 2 < n ? i + 2 : i + 1];
        path.cubicTo(p1 + (p2 - p0) * kTangent, p2 - (p3 - p1) * kTangent, p2);
    }
}

} // namespace

QString EncodeMaskOutline(const std::vector<OutlinePoint>& Points, const QString& AreaWord, bool Add,
                          const QString& PreviousText) {
    QString entry = AreaWord + (Add ? u'+' : u'-');
    for (size_t i = 0; i < Points.size(); ++i) {
        if (i > 0)
            entry += kNul;
        const OutlinePoint& p = Points[i];
        entry += p.Kind + u',' + QString::number(p.X) + u',' + QString::number(p.Y);
    }
    return PreviousText.isEmpty() ? entry : PreviousText + EntrySeparator() + entry;
}

bool ParseOutlinePoints(const QString& Text, std::vector<OutlinePoint>& Points) {
    Points.clear();
    if (Text.isEmpty())
        return true;
    const QList<QStringView> items = QStringView(Text).split(kNul);
    Points.reserve(size_t(items.size()));
    for (QStringView item : items) {
        const QList<QStringView> fields = item.split(u',');
        if (fields.size() < 3)
            return false;
        bool okX = false, okY = false;
        OutlinePoint p;
        p.Kind = fields[0].toString();
        p.X = fields[1].trimmed().toInt(&okX);
        p.Y = fields[2].trimmed().toInt(&okY);
        if (!okX || !okY)
            return false;
        Points.push_back(std::move(p));
    }
    return true;
}

QPainterPath MaskOutlinePath(const std::vector<OutlinePoint>& Points) {
    QPainterPath path;
    std::vector<QPointF> run;
    QString kind;
    bool started = false;
    for (const OutlinePoint& p : Points) {
        if (!IsRunKind(p.Kind))
            continue;
        const QPointF at(p.X, p.Y);
        if (run.empty()) {
            kind = p.Kind;
            run.push_back(at);
        } else if (p.Kind == kind) {
            run.push_back(at);
        } else {
            // The point ends this run as its last point and starts the next one.
            run.push_back(at);
            AddRun(path, run, kind == u"C", started);
            run.assign(1, at);
            kind = p.Kind;
        }
    }
    AddRun(path, run, kind == u"C", started);
    return path;
}

namespace {

// A region over `picture` all inside or all outside; the spare region's coverage is
// taken when it has those bounds, so that a rebuild at every commit need not allocate.
std::unique_ptr<KnockoutRegion> FreshRegion(std::unique_ptr<KnockoutRegion> spare, const QRect& picture,
                                            bool inside) {
    if (!spare || spare->IsNull() || spare->Bounds() != picture)
        spare = std::make_unique<KnockoutRegion>(picture);
    spare->Fill(inside);
    return spare;
}

bool AddOutline(const QString& Entry, std::unique_ptr<KnockoutRegion>& Region, const QRect& Picture,
                std::unique_ptr<KnockoutRegion>& spare) {
    const bool add = Entry.startsWith(u'+');
    std::vector<OutlinePoint> points;
    if (!ParseOutlinePoints(Entry.mid(1), points))
        return false;
    const QPainterPath figure = MaskOutlinePath(points);
    try {
        if (!Region && !add)
            return true;
        if (!Region)
            Region = FreshRegion(std::move(spare), Picture, false);
        Region->AddPath(figure, add);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

} // namespace

bool AddOutlineToRegion(const QString& Entry, std::unique_ptr<KnockoutRegion>& Region, const QRect& Picture) {
    std::unique_ptr<KnockoutRegion> none;
    return AddOutline(Entry, Region, Picture, none);
}

bool BuildMaskOutlineAreas(const QString& Text, std::unique_ptr<KnockoutRegion>& RegionKeep,
                           std::unique_ptr<KnockoutRegion>& RegionDelt, const QRect& Picture) {
    // The old areas go; their coverage serves the new ones.
    std::unique_ptr<KnockoutRegion> spareKeep = std::move(RegionKeep), spareDelt = std::move(RegionDelt);
    if (Text.isEmpty())
        return true;
    const QStringList entries = Text.split(EntrySeparator());
    for (const QString& entry : entries) {
        const QString word = entry.left(4);
        const bool keep = word == u"KEEP";
        if (!keep && word != u"DELT")
            continue;
        if (!AddOutline(QString(entry).remove(word), keep ? RegionKeep : RegionDelt, Picture,
                        keep ? spareKeep : spareDelt))
            return false;
    }
    return true;
}

void SeparateMaskRegions(const KnockoutRegion* RegionKeep, std::unique_ptr<KnockoutRegion>& RegionCalc,
                         KnockoutRegion* RegionDelt, const QRect& Picture) {
    const bool apart = (!RegionKeep || RegionKeep->Bounds() == Picture) && (!RegionDelt || RegionDelt->Bounds() == Picture);
    RegionCalc = FreshRegion(std::move(RegionCalc), Picture, true);
    if ((!RegionKeep && !RegionDelt) || RegionCalc->IsNull())
        return;
    if (!apart) {
        // Areas of other bounds (never made here): by their hit tests.
        if (RegionKeep)
            RegionCalc->Exclude(*RegionKeep);
        if (RegionDelt) {
            RegionCalc->Exclude(*RegionDelt);
            if (RegionKeep)
                RegionDelt->Exclude(*RegionKeep);
        }
        return;
    }
    // Coverage bytes are 0 or 255: eight at a time, CALC = not (KEEP or DELT) and
    // DELT = DELT and not KEEP.
    static const quint64 kNothing = 0;
    const qsizetype w = Picture.width();
    for (qint32 y = 0; y < Picture.height(); ++y) {
        uchar* calc = RegionCalc->Bits() + y * RegionCalc->BytesPerLine();
        uchar* delt = RegionDelt ? RegionDelt->Bits() + y * RegionDelt->BytesPerLine() : nullptr;
        const uchar* keep = RegionKeep ? RegionKeep->Bits() + y * RegionKeep->BytesPerLine() : nullptr;
        for (qsizetype x = 0; x < w; x += 8) {
            const qsizetype n = std::min<qsizetype>(8, w - x);
            quint64 k = kNothing, d = kNothing, c;
            if (keep)
                std::memcpy(&k, keep + x, size_t(n));
            if (delt)
                std::memcpy(&d, delt + x, size_t(n));
            d &= ~k;
            c = ~(k | d);
            if (delt)
                std::memcpy(delt + x, &d, size_t(n));
            std::memcpy(calc + x, &c, size_t(n));
        }
    }
}

bool BuildMaskRegions(const QString& Text, std::unique_ptr<KnockoutRegion>& RegionKeep,
                      std::unique_ptr<KnockoutRegion>& RegionCalc, std::unique_ptr<KnockoutRegion>& RegionDelt,
                      const QRect& Picture) {
    try {
        if (!BuildMaskOutlineAreas(Text, RegionKeep, RegionDelt, Picture)) {
            // The build stops: CALC is still the whole picture.
            RegionCalc = FreshRegion(std::move(RegionCalc), Picture, true);
            return false;
        }
        SeparateMaskRegions(RegionKeep.get(), RegionCalc, RegionDelt.get(), Picture);
    } catch (const std::bad_alloc&) {
        // No stale CALC stays behind: none, when even that cannot be made.
        RegionCalc.reset();
        return false;
    }
    return true;
}

void DrawMaskOutline(KnockoutSurface& Surface, const std::vector<OutlinePoint>& Points, double ViewScale,
                     qint32 ViewLeft, qint32 ViewTop) {
    std::vector<OutlinePoint> mapped;
    mapped.reserve(Points.size());
    for (const OutlinePoint& p : Points)
        mapped.push_back({p.Kind, RoundHalfEven((p.X - ViewLeft) * ViewScale),
                          RoundHalfEven((p.Y - ViewTop) * ViewScale)});
    const QPainterPath figure = MaskOutlinePath(mapped);
    if (figure.isEmpty())
        return;
    QPen pen(QColor(0, 0, 0), 1);
    pen.setStyle(Qt::DashLine);
    const auto painter = Surface.Begin();
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(figure);
}

bool CreateCircleRegion(qint32 r, qint32 x, qint32 y, std::unique_ptr<KnockoutRegion>& Region) {
    Region.reset();
    if (r < 0)
        return false;
    try {
        auto disc = std::make_unique<KnockoutRegion>(KnockoutRegion::Disc(r, x, y));
        if (disc->IsNull())
            return false;
        Region = std::move(disc);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

std::vector<QPoint> StrokeRectCorners(qint32 r, qint32 x1, qint32 y1, qint32 x2, qint32 y2) {
    if (x1 == x2)
        return {{x1 + r, y1}, {x1 - r, y1}, {x1 - r, y2}, {x1 + r, y2}};
    const float m = float(y2 - y1) / float(x2 - x1);
    if (std::fabs(m) <= 0.002f)
        return {{x1, y1 + r}, {x1, y1 - r}, {x2, y1 - r}, {x2, y1 + r}};
    const float o = float(r) / std::sqrt(1.0f + m * m);
    const float mo = m * o;
    const auto at = [](float x, float y) { return QPoint(RoundHalfEven(x), RoundHalfEven(y)); };
    return {at(float(x1) - mo, float(y1) + o), at(float(x1) + mo, float(y1) - o), at(float(x2) + mo, float(y2) - o),
            at(float(x2) - mo, float(y2) + o)};
}

bool CreateStrokeRectRegion(qint32 r, qint32 x1, qint32 y1, qint32 x2, qint32 y2,
                            std::unique_ptr<KnockoutRegion>& Region) {
    Region.reset();
    try {
        const std::vector<QPoint> corners = StrokeRectCorners(r, x1, y1, x2, y2);
        QPainterPath figure;
        QRect bounds(corners.front(), QSize(1, 1));
        figure.moveTo(corners.front());
        for (size_t i = 1; i < corners.size(); ++i) {
            figure.lineTo(corners[i]);
            bounds |= QRect(corners[i], QSize(1, 1));
        }
        figure.closeSubpath();
        auto stroke = std::make_unique<KnockoutRegion>(KnockoutRegion::FromPath(figure, bounds));
        if (stroke->IsNull())
            return false;
        Region = std::move(stroke);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

} // namespace qv
