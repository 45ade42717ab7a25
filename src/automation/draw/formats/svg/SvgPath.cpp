// Path data follows SVG's grammar loosely where files are sloppy (any separators) and
// strictly where numbers run together ("1.5.5", arc flags written as "11").
#include "automation/draw/formats/svg/SvgPath.h"

#include "automation/draw/formats/svg/SvgDom.h"
#include "automation/draw/formats/svg/SvgUnits.h"

#include <QLineF>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace qv::draw::svg {

using namespace Qt::StringLiterals;

namespace {

// Walks path data with one index, m_i, shared by every read. Each read first passes over spaces
// and commas, so any run of separators counts as one.
class Reader {
public:
    explicit Reader(QStringView d) : m_d(d) {}
    void skip() {
        while (m_i < m_d.size() && (m_d[m_i].isSpace() || m_d[m_i] == u',')) ++m_i;
    }
    bool atEnd() {
        skip();
        return m_i >= m_d.size();
    }
    // A command letter, or 0 when a number (or the end) comes next.
    QChar command() {
        skip();
        if (m_i < m_d.size() && m_d[m_i].isLetter()) {
            const QChar c = m_d[m_i];
            // "e" and "E" are not commands. Returning a null char makes the caller try a number,
            // which fails at the letter and ends the path there.
            if (c != u'e' && c != u'E') return m_d[m_i++];
        }
        return QChar();
    }
    bool number(double& v) {
        skip();
        return ReadNumber(m_d, m_i, v);
    }
    bool flag(bool& v) {
        skip();
        if (m_i < m_d.size() && (m_d[m_i] == u'0' || m_d[m_i] == u'1')) {
            // Exactly one character is taken, so the flags written together as "11" read as two
            // flags.
            v = m_d[m_i++] == u'1';
            return true;
        }
        return false;
    }
    bool point(QPointF& p) {
        double x = 0, y = 0;
        if (!number(x) || !number(y)) return false;
        p = QPointF(x, y);
        return true;
    }

private:
    QStringView m_d;
    qsizetype m_i = 0;
};

// Maps the unit-circle point (x, y) onto the ellipse: it scales by the radii, rotates by phi and
// moves to centre c.
QPointF onEllipse(const QPointF& c, double rx, double ry, double cosPhi, double sinPhi, double x, double y) {
    return QPointF(c.x() + rx * cosPhi * x - ry * sinPhi * y, c.y() + rx * sinPhi * x + ry * cosPhi * y);
}

} // namespace

// Converts the endpoint form of the arc to centre form, then emits cubics. The caller must already
// have `from` as the path's current point, because only cubicTo and lineTo are appended.
void AppendArc(QPainterPath& path, const QPointF& from, double rx, double ry, double xAxisRotation, bool largeArc,
               bool sweep, const QPointF& to) {
    // An arc that ends where it starts draws nothing, so nothing is appended.
    if (from == to) return;
    rx = std::abs(rx), ry = std::abs(ry);
    if (rx == 0 || ry == 0) {
        path.lineTo(to);
        return;
    }
    const double phi = xAxisRotation * M_PI / 180, cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    const double dx = (from.x() - to.x()) / 2, dy = (from.y() - to.y()) / 2;
    // Half the chord, rotated into the ellipse's own axes, where the centre can be found as if the
    // ellipse were unrotated.
    const double x1 = cosPhi * dx + sinPhi * dy, y1 = -sinPhi * dx + cosPhi * dy;
    // How far the radii fall short of reaching (√Λ), taken without squaring tiny radii.
    const double reach = std::hypot(x1 / rx, y1 / ry);
    // For example, from (0,0) to (10,0) with rx = ry = 1: x1 is -5, reach is 5, and the radii grow
    // to 5, just wide enough for a half circle.
    if (reach > 1) rx *= reach, ry *= reach;
    const double rx2 = rx * rx, ry2 = ry * ry;
    // Radii too large to square: the short arc is straight at any scale worth drawing, the
    // long one would leave every page.
    if (!std::isfinite(rx2 * ry2)) {
        path.lineTo(to);
        return;
    }
    const double den = rx2 * y1 * y1 + ry2 * x1 * x1;
    // In that example den is 625, equal to rx2·ry2, so coef is 0 and the centre falls on the
    // chord's midpoint. The max guards against slightly negative rounding.
    double coef = den > 0 ? std::sqrt(std::max(0.0, (rx2 * ry2 - den) / den)) : 0;
    // Of the two possible centres, this one gives the requested pair of large-arc and sweep flags.
    if (largeArc == sweep) coef = -coef;
    const double cx1 = coef * rx * y1 / ry, cy1 = -coef * ry * x1 / rx;
    const QPointF centre(cosPhi * cx1 - sinPhi * cy1 + (from.x() + to.x()) / 2,
                         sinPhi * cx1 + cosPhi * cy1 + (from.y() + to.y()) / 2);
    const double theta1 = std::atan2((y1 - cy1) / ry, (x1 - cx1) / rx);
    double delta = std::atan2((-y1 - cy1) / ry, (-x1 - cx1) / rx) - theta1;
    // The sweep flag fixes the direction, so delta is moved by a full turn until its sign matches
    // the flag.
    if (sweep && delta < 0) delta += 2 * M_PI;
    else if (!sweep && delta > 0) delta -= 2 * M_PI;
    // Quarter turns at most per cubic keep the error far below a printer's dot.
    const int n = std::max(1, int(std::ceil(std::abs(delta) / (M_PI / 2) - 1e-9)));
    // k is the standard cubic handle length for an arc of `step`, about 0.5523 for a quarter turn.
    const double step = delta / n, k = 4.0 / 3 * std::tan(step / 4);
    double a = theta1;
    for (int i = 0; i < n; ++i) {
        const double b = a + step;
        const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
        const QPointF c1 = onEllipse(centre, rx, ry, cosPhi, sinPhi, ca - k * sa, sa + k * ca);
        const QPointF c2 = onEllipse(centre, rx, ry, cosPhi, sinPhi, cb + k * sb, sb - k * cb);
        // The last cubic ends exactly on `to`, so rounding in the angles does not leave a gap
        // before the next segment.
        const QPointF end = i == n - 1 ? to : onEllipse(centre, rx, ry, cosPhi, sinPhi, cb, sb);
        path.cubicTo(c1, c2, end);
        a = b;
    }
}

QPainterPath ParsePathData(QStringView d) {
    QPainterPath path;
    Reader r(d);
    // cur is the current point and start is the start of the sub-path. The last control points are
    // kept in absolute coordinates for S and T reflection.
    QPointF cur, start, lastCubicCtrl, lastQuadCtrl;
    QChar cmd, prev;
    // The current sub-path's start is written only when a segment follows: writers end
    // paths with a lone move-to (cairo does after every glyph), which draws nothing.
    bool pending = false;
    auto ensureStart = [&] {
        if (pending) path.moveTo(start), pending = false;
    };
    // Qt drops a line to the point it is at; a sub-path of no length still shows its
    // caps in SVG, so its line is kept a hair long (far below any device's pixel).
    auto lineTo = [&](const QPointF& p) {
        // True only directly after a move-to, the one place where Qt would drop a zero-length
        // line.
        const bool starting = path.elementCount() > 0 && path.elementAt(path.elementCount() - 1).isMoveTo();
        if (starting && p == QPointF(path.currentPosition()))
            path.lineTo(p + QPointF(1e-9 * std::max(1.0, std::abs(p.x())), 0));
        else
            path.lineTo(p);
    };
    while (!r.atEnd()) {
        const QChar c = r.command();
        // With no new letter, the last command repeats for the next set of numbers.
        if (!c.isNull()) cmd = c;
        else if (cmd.isNull() || cmd.toUpper() == u'Z') break; // numbers with no command to repeat
        if (prev.isNull() && cmd.toUpper() != u'M') break;     // path data starts with a move-to
        const bool rel = cmd.isLower();
        // Relative commands offset every coordinate of this segment by the point held before it.
        const QPointF base = rel ? cur : QPointF();
        const char16_t kind = cmd.toUpper().unicode();
        bool ok = true;
        switch (kind) {
        case u'M': {
            QPointF p;
            if (!(ok = r.point(p))) break;
            cur = start = base + p;
            pending = true;
            cmd = rel ? u'l' : u'L'; // further pairs are line-tos
            break;
        }
        case u'L': {
            QPointF p;
            if (!(ok = r.point(p))) break;
            ensureStart();
            cur = base + p;
            lineTo(cur);
            break;
        }
        case u'H':
        case u'V': {
            double v = 0;
            if (!(ok = r.number(v))) break;
            ensureStart();
            if (kind == u'H') cur.setX(base.x() + v);
            else cur.setY(base.y() + v);
            lineTo(cur);
            break;
        }
        case u'C':
        case u'S': {
            QPointF c1, c2, p;
            if (kind == u'C' && !(ok = r.point(c1))) break;
            if (!(ok = r.point(c2) && r.point(p))) break;
            ensureStart();
            if (kind == u'C') c1 += base;
            else c1 = (prev == u'C' || prev == u'S') ? 2 * cur - lastCubicCtrl : cur;
            lastCubicCtrl = base + c2;
            const QPointF end = base + p;
            path.cubicTo(c1, lastCubicCtrl, end);
            cur = end;
            break;
        }
        case u'Q':
        case u'T': {
            QPointF q, p;
            if (kind == u'Q' && !(ok = r.point(q))) break;
            if (!(ok = r.point(p))) break;
            ensureStart();
            if (kind == u'Q') q += base;
            else q = (prev == u'Q' || prev == u'T') ? 2 * cur - lastQuadCtrl : cur;
            const QPointF end = base + p;
            // A quadratic becomes a cubic with controls two thirds of the way to q. From (0,0)
            // through q (3,3) to (6,0), the controls are (2,2) and (4,2).
            path.cubicTo(cur + 2.0 / 3 * (q - cur), end + 2.0 / 3 * (q - end), end);
            lastQuadCtrl = q;
            cur = end;
            break;
        }
        case u'A': {
            double rx = 0, ry = 0, rot = 0;
            bool large = false, sweep = false;
            QPointF p;
            // All seven arc values must be read; a missing one ends the path like any other error.
            if (!(ok = r.number(rx) && r.number(ry) && r.number(rot) && r.flag(large) && r.flag(sweep) && r.point(p)))
                break;
            ensureStart();
            const QPointF end = base + p;
            AppendArc(path, cur, rx, ry, rot, large, sweep, end);
            cur = end;
            break;
        }
        case u'Z':
            if (pending && prev == u'M') { // "M x y Z": a sub-path of no length, which caps show
                path.moveTo(start);
                lineTo(start);
            }
            // A Z directly after another Z is pending without a preceding M, so nothing more is
            // closed.
            if (!pending || prev == u'M') path.closeSubpath();
            cur = start;
            // The next segment starts a new sub-path at the closed one's start, through
            // ensureStart.
            pending = true;
            break;
        // An unknown letter ends the path.
        default: ok = false; break;
        }
        // Parsing stops at the first error but keeps every segment built so far.
        if (!ok) break;
        // The kind is stored upper-cased, so the S and T checks for reflection match relative
        // commands too.
        prev = QChar(kind);
    }
    return path;
}

QPainterPath ZeroLengthCaps(const QPainterPath& path, double width, int lineCap) {
    QPainterPath out;
    // A lineCap of 0 gives nothing. A lineCap of 1 gives dots, and any other value gives squares.
    if (lineCap == 0 || width <= 0) return out;
    const int n = path.elementCount();
    for (int i = 0; i < n;) {
        int j = i + 1;
        bool still = true;
        const QPointF at = path.elementAt(i);
        // The tolerance grows with the coordinates, so the 1e-9 nudge that lineTo adds in
        // ParsePathData still counts as no length.
        const double hair = 1e-6 * std::max(1.0, std::abs(at.x()) + std::abs(at.y()));
        // A sub-path runs up to the next move-to. It is still only while every point stays within
        // `hair` of its start.
        for (; j < n && !path.elementAt(j).isMoveTo(); ++j) {
            const QPointF p = path.elementAt(j);
            if (std::abs(p.x() - at.x()) > hair || std::abs(p.y() - at.y()) > hair) still = false;
        }
        // At least one element must follow the move-to: a lone move-to shows no cap.
        if (still && j - i > 1) {
            const double r = width / 2;
            if (lineCap == 1) out.addEllipse(at, r, r);
            else out.addRect(at.x() - r, at.y() - r, width, width);
        }
        i = j;
    }
    return out;
}

QPainterPath BasicShapePath(const Node& e, const QSizeF& vp, double fontSize) {
    // Each length goes through ParseLength against the viewport and font size. An absent attribute
    // gives `fallback`.
    auto len = [&](const QString& key, Axis axis, double fallback = 0) {
        return ParseLength(e.attr(key), axis, vp, fontSize, fallback);
    };
    QPainterPath p;
    const QStringView n = e.name;
    if (n == u"path"_s) return ParsePathData(e.attr(u"d"_s));
    if (n == u"rect"_s) {
        const double x = len(u"x"_s, Axis::X), y = len(u"y"_s, Axis::Y), w = len(u"width"_s, Axis::X),
                     h = len(u"height"_s, Axis::Y);
        if (w <= 0 || h <= 0) return p;
        // -1 marks a radius as not given, so one given radius serves for both.
        double rx = len(u"rx"_s, Axis::X, -1), ry = len(u"ry"_s, Axis::Y, -1);
        if (rx < 0) rx = ry;
        if (ry < 0) ry = rx;
        // Radii are limited to half of each side: width 10 with rx 8 gives rx 5.
        rx = std::clamp(rx, 0.0, w / 2), ry = std::clamp(ry, 0.0, h / 2);
        if (rx <= 0 || ry <= 0) {
            p.addRect(x, y, w, h);
            return p;
        }
        // The outline runs clockwise from the top edge, with one quarter arc at each corner.
        p.moveTo(x + rx, y);
        p.lineTo(x + w - rx, y);
        AppendArc(p, {x + w - rx, y}, rx, ry, 0, false, true, {x + w, y + ry});
        p.lineTo(x + w, y + h - ry);
        AppendArc(p, {x + w, y + h - ry}, rx, ry, 0, false, true, {x + w - rx, y + h});
        p.lineTo(x + rx, y + h);
        AppendArc(p, {x + rx, y + h}, rx, ry, 0, false, true, {x, y + h - ry});
        p.lineTo(x, y + ry);
        AppendArc(p, {x, y + ry}, rx, ry, 0, false, true, {x + rx, y});
        p.closeSubpath();
        return p;
    }
    if (n == u"circle"_s || n == u"ellipse"_s) {
        const QPointF c(len(u"cx"_s, Axis::X), len(u"cy"_s, Axis::Y));
        double rx, ry;
        if (n == u"circle"_s) {
            // A percentage radius is measured against the viewport's diagonal.
            rx = ry = len(u"r"_s, Axis::Diagonal);
        } else {
            rx = len(u"rx"_s, Axis::X, -1), ry = len(u"ry"_s, Axis::Y, -1);
            if (rx < 0) rx = ry;
            if (ry < 0) ry = rx;
        }
        if (rx <= 0 || ry <= 0) return p;
        p.addEllipse(c, rx, ry);
        return p;
    }
    if (n == u"line"_s) {
        // A line is kept even at zero length, so ZeroLengthCaps can still give it caps.
        p.moveTo(len(u"x1"_s, Axis::X), len(u"y1"_s, Axis::Y));
        p.lineTo(len(u"x2"_s, Axis::X), len(u"y2"_s, Axis::Y));
        return p;
    }
    if (n == u"polyline"_s || n == u"polygon"_s) {
        const QList<double> v = ParseNumbers(e.attr(u"points"_s));
        // Numbers are taken in pairs; an odd last number is dropped.
        for (qsizetype k = 0; k + 1 < v.size(); k += 2) {
            if (k == 0) p.moveTo(v[0], v[1]);
            else p.lineTo(v[k], v[k + 1]);
        }
        if (n == u"polygon"_s && p.elementCount() > 0) p.closeSubpath();
    }
    return p;
}

bool MiterLimitMatters(const QPainterPath& path, double limit) {
    // Results can differ only for corners whose ratio lies between the two limits, so equal limits
    // never matter.
    constexpr double hostLimit = 4;
    const double low = std::min(limit, hostLimit), high = std::max(limit, hostLimit);
    if (high - low < 1e-9) return false;
    // Curves come flattened: their own bends are gentle, the corners between segments stay.
    for (const QPolygonF& polygon : path.toSubpathPolygons()) {
        std::vector<QPointF> pts;
        for (const QPointF& p : polygon)
            if (pts.empty() || QLineF(pts.back(), p).length() > 1e-9) pts.push_back(p);
        const bool closed = pts.size() > 2 && QLineF(pts.front(), pts.back()).length() < 1e-9;
        if (closed) pts.pop_back();
        const size_t n = pts.size();
        if (n < 3) continue;
        // An open polyline has no join at its two ends, so only interior points are tested.
        for (size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) {
            const QPointF a = pts[(i + n - 1) % n], b = pts[i], c = pts[(i + 1) % n];
            const QLineF in(a, b), out(b, c);
            const double cosTurn = (in.dx() * out.dx() + in.dy() * out.dy()) / (in.length() * out.length());
            // The miter's length over the width is 1 / sin(half the angle between the
            // segments), which is 1 / cos(half the turn).
            const double half = (1 + cosTurn) / 2;
            // A right angle has cosTurn 0, so half is 0.5 and the ratio is √2. A 160° turn gives
            // about 5.76, which lies between 4 and a limit of 10. A full reversal gives infinity,
            // which lies above both limits.
            const double ratio = half > 1e-12 ? 1 / std::sqrt(half) : std::numeric_limits<double>::infinity();
            if (ratio > low && ratio <= high) return true;
        }
    }
    return false;
}

} // namespace qv::draw::svg
