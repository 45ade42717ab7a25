/*
 * Small free functions on number text, rectangles and distances that share no state; of these,
 * only GetDistance3D throws.
 */
#include "common/B_Math.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace qv {

QString FilterNumberText(const QString& Text, bool AllowMinus, bool AllowDot) {
    if (Text.isEmpty())
        return QStringLiteral("0");

    // Only the twelve ASCII characters survive: full-width digits and exponent letters
    // are dropped, which is what lets "2e5" become "25".
    QString s;
    s.reserve(Text.size());
    for (QChar c : Text) {
        const char16_t u = c.unicode();
        if (u == u'-' || u == u'.' || (u >= u'0' && u <= u'9'))
            s.append(c);
    }

    // A minus sign counts only in front.
    const bool leadingMinus = s.startsWith(u'-');
    s.remove(u'-');
    if (leadingMinus)
        s.prepend(u'-');

    const qsizetype firstDot = s.indexOf(u'.');
    if (firstDot >= 0) {
        QString rest = s.mid(firstDot + 1);
        rest.remove(u'.');
        s = s.left(firstDot + 1) + rest;
    }

    // Lone signs get a digit before the allow flags act. So "-" without AllowMinus ends as "0",
    // and "-." with neither flag as "0".
    if (s == u".")
        s = QStringLiteral("0.");
    else if (s == u"-")
        s = QStringLiteral("-0");
    else if (s == u"-.")
        s = QStringLiteral("-0.");
    else if (s.isEmpty())
        s = QStringLiteral("0");

    if (!AllowMinus)
        s.remove(u'-');
    if (!AllowDot)
        s.remove(u'.');
    return s;
}

DoubleRect GetOverlapRect(const DoubleRect& A, const DoubleRect& B) {
    // Strict comparisons let touching rectangles through. Example: (0,10,10,0) and (5,20,15,5)
    // give (5,10,10,5).
    if (A.Right < B.Left || A.Top < B.Bottom || A.Left > B.Right || A.Bottom > B.Top)
        return {};
    return {std::max(A.Left, B.Left), std::min(A.Top, B.Top), std::min(A.Right, B.Right),
            std::max(A.Bottom, B.Bottom)};
}

RECT GetOverlapRectL(const RECT& A, const RECT& B) {
    // Here y grows downward, so the larger Top and smaller Bottom are kept; touching rectangles
    // pass the >= tests.
    if (A.Right >= B.Left && B.Bottom >= A.Top && B.Right >= A.Left && A.Bottom >= B.Top)
        return {std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
                std::min(A.Bottom, B.Bottom)};
    return {};
}

double GetDistance3D(std::span<const double> A, std::span<const double> B) {
    if (A.size() < 3 || B.size() < 3)
        throw std::out_of_range("GetDistance3D需要三个分量");
    const double d0 = A[0] - B[0];
    const double d1 = A[1] - B[1];
    const double d2 = A[2] - B[2];
    return std::sqrt(d0 * d0 + d1 * d1 + d2 * d2);
}

float GetPointLineDistance(float A, float B, float C, qint32 X, qint32 Y) {
    // Worked in double. Example: 3x + 4y + 0 = 0 and the point (3, 4) give |9 + 16| / 5 = 5.
    const double a = A, b = B, c = C;
    const double norm = std::sqrt(a * a + b * b);
    if (norm == 0)
        return c == 0 ? 0.0f : std::numeric_limits<float>::infinity();
    return static_cast<float>(std::abs(a * X + b * Y + c) / norm);
}

} // namespace qv
