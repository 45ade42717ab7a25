#include "automation/draw/formats/svg/SvgUnits.h"

#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <system_error>

namespace qv::draw::svg {

using namespace Qt::StringLiterals;

namespace {

// A number of at most 15 digits and no exponent, as most drawings write them: its digits
// and a power of ten are exact doubles, so their quotient is the nearest double to the
// number, as from_chars gives it.
bool fewDigits(QStringView text, qsizetype from, qsizetype to, double& out) {
    // tens[k] is ten to the k; decimals never exceeds count, which stays at most 15, so the index
    // stays in range.
    static constexpr double tens[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    qsizetype k = from;
    const bool negative = text[k] == u'-';
    if (negative || text[k] == u'+') ++k;
    uint64_t digits = 0;
    // decimals stays -1 until a dot is met: "12" divides by tens[0], while "1.25" gives digits 125
    // and decimals 2, so 125 / 100 = 1.25.
    int count = 0, decimals = -1;
    for (; k < to; ++k) {
        const char16_t c = text[k].unicode();
        if (c == u'.') {
            decimals = 0;
        } else if (c >= u'0' && c <= u'9') {
            // Fifteen digits stay below 2^53, so digits converts to a double exactly; leading
            // zeros count towards the limit too.
            if (++count > 15) return false;
            digits = digits * 10 + (c - u'0');
            if (decimals >= 0) ++decimals;
        } else {
            return false; // an exponent, or digits of another script
        }
    }
    // The max keeps a number with no dot (decimals -1) at tens[0].
    const double v = double(digits) / tens[std::max(decimals, 0)];
    out = negative ? -v : v;
    return true;
}

} // namespace

bool ReadNumber(QStringView text, qsizetype& i, double& out) {
    const qsizetype n = text.size();
    qsizetype j = i;
    if (j < n && (text[j] == u'+' || text[j] == u'-')) ++j;
    bool digits = false, dot = false;
    while (j < n) {
        const QChar c = text[j];
        // A second dot ends the number: in "1.5.5" the scan stops there, so the next call starts
        // at ".5".
        if (c.isDigit()) digits = true;
        else if (c == u'.' && !dot) dot = true;
        else break;
        ++j;
    }
    if (!digits) return false;
    // An exponent is taken only when digits follow it: in "2em" the 'e' is followed by 'm', so j
    // stays at the 'e' and ParseLength sees the unit "em".
    if (j < n && (text[j] == u'e' || text[j] == u'E')) {
        qsizetype k = j + 1;
        if (k < n && (text[k] == u'+' || text[k] == u'-')) ++k;
        if (k < n && text[k].isDigit()) {
            while (k < n && text[k].isDigit()) ++k;
            j = k;
        }
    }
    // Numbers come by the hundred thousand: read plain ASCII ones without Qt's locale
    // machinery, anything else (other scripts' digits, out of range) through Qt.
    double v = 0;
    bool read = fewDigits(text, i, j, v);
    // from_chars takes no leading '+', so it is left out of the buffer; a text of 64 or more
    // characters, or one with non-ASCII digits (isDigit accepts them), goes to Qt.
    if (const qsizetype len = j - i; !read && len < 64) {
        char buf[64];
        qsizetype k = 0;
        bool ascii = true;
        for (qsizetype m = i; m < j && ascii; ++m) {
            const char16_t c = text[m].unicode();
            ascii = c < 128;
            if (ascii && !(m == i && c == u'+')) buf[k++] = char(c);
        }
        if (ascii) {
            const auto [end, error] = std::from_chars(buf, buf + k, v);
            read = error == std::errc() && end == buf + k;
        }
    }
    if (!read) v = text.mid(i, j - i).toDouble();
    // i moves past the number even when it is then rejected as infinite, so callers do not read it
    // again.
    i = j;
    // Beyond a double's range: no coordinate to draw at.
    if (!std::isfinite(v)) return false;
    out = v;
    return true;
}

QList<double> ParseNumbers(QStringView text) {
    QList<double> out;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype at = i;
        double v = 0;
        if (ReadNumber(text, i, v)) out << v;
        else if (i == at) ++i; // separators and anything else
    }
    return out;
}

double ParseNumber(QStringView text, double fallback) {
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    double v = 0;
    // The whole trimmed text must be used: "12px" stops at 'p' and gives the fallback.
    return ReadNumber(t, i, v) && i == t.size() ? v : fallback;
}

double ParseFraction(QStringView text, double fallback) {
    const QStringView t = text.trimmed();
    if (!t.endsWith(u'%')) return ParseNumber(t, fallback);
    // NaN marks a failed read: "50%" gives 50 / 100 = 0.5, while "%" alone gives the fallback.
    const double percent = ParseNumber(t.chopped(1), std::nan(""));
    return std::isnan(percent) ? fallback : percent / 100;
}

QStringList SplitList(QStringView text) {
    static const QRegularExpression separators(u"[\\s,]+"_s);
    return text.toString().split(separators, Qt::SkipEmptyParts);
}

double ParseLength(QStringView text, Axis axis, const QSizeF& viewport, double fontSize, double fallback) {
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    double v = 0;
    if (!ReadNumber(t, i, v)) return fallback;
    // Units are read in any case, as style sheets do and as drawings written by hand
    // expect of attributes too.
    const QStringView unit = t.mid(i).trimmed();
    // Only the named units are matched in any case; "%" is compared exactly.
    auto is = [&](QStringView name) { return unit.compare(name, Qt::CaseInsensitive) == 0; };
    // For example "10mm" gives 10 * 96 / 25.4, about 37.8 user units.
    double per = 1; // user units per unit
    if (unit.isEmpty() || is(u"px")) per = 1;
    else if (is(u"mm")) per = 96 / 25.4;
    else if (is(u"cm")) per = 96 / 2.54;
    else if (is(u"in")) per = 96;
    else if (is(u"pt")) per = 96.0 / 72;
    else if (is(u"pc")) per = 16;
    else if (is(u"q")) per = 96 / 101.6;
    else if (is(u"em")) per = fontSize;
    else if (is(u"ex")) per = fontSize / 2;
    else if (unit == u"%") {
        const double w = viewport.width(), h = viewport.height();
        // For a 300 by 400 viewport the diagonal is sqrt((90000 + 160000) / 2), about 353.6, so
        // "10%" is about 35.4.
        per = (axis == Axis::X ? w : axis == Axis::Y ? h : std::sqrt((w * w + h * h) / 2)) / 100;
    } else {
        return fallback;
    }
    const double length = v * per;
    return std::isfinite(length) ? length : fallback;
}

double AbsoluteLengthMm(QStringView text) {
    const QStringView t = text.trimmed();
    // Relative units have no absolute size, so they are turned away before ParseLength, which
    // would read them against an empty viewport and the default font size.
    if (t.isEmpty() || t.endsWith(u'%') || t.endsWith(u"em", Qt::CaseInsensitive) ||
        t.endsWith(u"ex", Qt::CaseInsensitive))
        return -1;
    const double px = ParseLength(t, Axis::X, QSizeF(), 16, -1);
    // "96" gives 96 * 25.4 / 96 = 25.4 mm; a negative length also gives -1.
    return px < 0 ? -1 : px * 25.4 / 96;
}

QTransform ParseTransform(QStringView text) {
    QTransform out;
    // Most elements have none; a transform function needs its parenthesis.
    if (!text.contains(u'(')) return out;
    // Each match is a function name and everything up to the next ')'; its arguments go through
    // ParseNumbers, so commas and spaces both separate them.
    static const QRegularExpression fn(u"([A-Za-z]+)\\s*\\(([^)]*)\\)"_s);
    // capturedView points into whole, so whole must outlive the matches.
    const QString whole = text.toString(); // the matches view it
    auto it = fn.globalMatch(whole);
    while (it.hasNext()) {
        const auto m = it.next();
        const QList<double> a = ParseNumbers(m.capturedView(2));
        const QStringView name = m.capturedView(1);
        QTransform x;
        // An unknown name, or one with too few numbers, is skipped through continue and leaves out
        // as it was.
        if (name == u"matrix" && a.size() >= 6) {
            x = QTransform(a[0], a[1], a[2], a[3], a[4], a[5]);
        } else if (name == u"translate" && !a.isEmpty()) {
            x.translate(a[0], a.size() > 1 ? a[1] : 0);
        } else if (name == u"scale" && !a.isEmpty()) {
            x.scale(a[0], a.size() > 1 ? a[1] : a[0]);
        } else if (name == u"rotate" && !a.isEmpty()) {
            // rotate(a, cx, cy) moves the centre to the origin, turns, and moves it back, so the
            // turn is about (cx, cy).
            if (a.size() >= 3) x.translate(a[1], a[2]);
            x.rotate(a[0]);
            if (a.size() >= 3) x.translate(-a[1], -a[2]);
        } else if (name == u"skewX" && !a.isEmpty()) {
            // Skew angles are in degrees, as for rotate.
            x = QTransform(1, 0, std::tan(a[0] * M_PI / 180), 1, 0, 0);
        } else if (name == u"skewY" && !a.isEmpty()) {
            x = QTransform(1, std::tan(a[0] * M_PI / 180), 0, 1, 0, 0);
        } else {
            continue;
        }
        // Qt maps row vectors: in "A B" B applies to the point first, so it goes left.
        out = x * out;
    }
    return out;
}

QRectF ParseViewBox(QStringView text) {
    const QList<double> v = ParseNumbers(text);
    // Exactly four numbers are needed, and width and height must be positive.
    if (v.size() != 4 || v[2] <= 0 || v[3] <= 0) return {};
    return QRectF(v[0], v[1], v[2], v[3]);
}

QTransform ViewBoxTransform(const QRectF& vb, const QRectF& port, QStringView preserveAspectRatio) {
    // With nothing to fit, the content only moves to the viewport's corner.
    if (vb.isEmpty() || port.isEmpty()) return QTransform::fromTranslate(port.x(), port.y());
    QStringList words = preserveAspectRatio.toString().simplified().split(u' ', Qt::SkipEmptyParts);
    if (!words.isEmpty() && words.front() == u"defer"_s) words.removeFirst();
    const QString align = words.isEmpty() ? u"xMidYMid"_s : words.front();
    const bool slice = words.size() > 1 && words[1] == u"slice"_s;
    double sx = port.width() / vb.width(), sy = port.height() / vb.height();
    double tx = port.x() - vb.x() * sx, ty = port.y() - vb.y() * sy;
    if (align != u"none"_s) {
        // meet takes the smaller scale so all the viewBox shows, slice the larger so the viewport
        // is covered. A 100 by 50 viewBox on a 200 by 200 port: sx 2, sy 4, meet gives 2, spareY
        // is 100, and YMid puts ty at 50.
        const double s = slice ? std::max(sx, sy) : std::min(sx, sy);
        sx = sy = s;
        const double spareX = port.width() - vb.width() * s, spareY = port.height() - vb.height() * s;
        // The alignment is found by substring, so "xMaxYMin" gives fx 1 and fy 0.
        const double fx = align.contains(u"xMid"_s) ? 0.5 : align.contains(u"xMax"_s) ? 1 : 0;
        const double fy = align.contains(u"YMid"_s) ? 0.5 : align.contains(u"YMax"_s) ? 1 : 0;
        tx = port.x() - vb.x() * s + spareX * fx;
        ty = port.y() - vb.y() * s + spareY * fy;
    }
    return QTransform(sx, 0, 0, sy, tx, ty);
}

QString CssTransform(QStringView text) {
    if (!text.contains(u'(')) return {};
    if (!text.contains(u"deg") && !text.contains(u"px")) return text.toString();
    // A unit is dropped only right after a digit or a dot and at a word end: "rotate(45deg)"
    // becomes "rotate(45)".
    static const QRegularExpression unit(u"(\\d|\\.)(deg|px)\\b"_s);
    QString out = text.toString();
    out.replace(unit, u"\\1"_s);
    return out;
}

bool IsSimilarity(const QTransform& t) {
    const double ax = t.m11(), ay = t.m12(), bx = t.m21(), by = t.m22();
    // la and lb are the lengths of the images of the two unit axes.
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    const double tolerance = 1e-6 * std::max(la, lb);
    // The axes' images must be perpendicular (dot product near zero against la times lb) and of
    // equal length, both within a relative 1e-6.
    return std::abs(ax * bx + ay * by) <= tolerance * std::max(la, lb) && std::abs(la - lb) <= tolerance;
}

} // namespace qv::draw::svg
