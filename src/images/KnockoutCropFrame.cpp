/*
 * Decides which part of the crop frame a point lies on and which pointer it shows, and where a
 * drag of that part puts the frame. DragCropFrame starts from the frame as it was at the press and
 * a movement measured from there. Each result is therefore computed afresh rather than added up
 * over drag steps. The results are clamped to the picture and to a minimum size.
 */
#include "images/KnockoutCropFrame.h"

#include <algorithm>
#include <cmath>

namespace qv {

QString HitTestCropFrame(const KnockoutCropBox& frame, float x, float y, qint32 grab, KnockoutPointer& pointer) {
    const double L = frame.Left, T = frame.Top, R = frame.Right(), B = frame.Bottom(), g = grab;
    const bool betweenSides = L + g < x && x < R - g;
    const bool betweenEnds = T + g < y && y < B - g;
    // The bands reach grab pixels on both sides of an edge, so points just outside the frame also
    // hit it: with T = 50 and grab 20, y = 35 counts as the top.
    const bool nearTop = std::fabs(y - T) < g, nearBottom = std::fabs(y - B) < g;
    const bool nearLeft = std::fabs(x - L) < g, nearRight = std::fabs(x - R) < g;
    if (betweenSides && betweenEnds) {
        pointer = KnockoutPointer::SizeAll;
        return QStringLiteral("C");
    }
    if (betweenSides && (nearTop || nearBottom)) {
        pointer = KnockoutPointer::SizeNS;
        return nearTop ? QStringLiteral("T") : QStringLiteral("B");
    }
    if (betweenEnds && (nearLeft || nearRight)) {
        pointer = KnockoutPointer::SizeWE;
        return nearLeft ? QStringLiteral("L") : QStringLiteral("R");
    }
    const struct {
        bool hit;
        const char16_t* part;
        KnockoutPointer pointer;
    } corners[] = {
        {nearTop && nearLeft, u"LT", KnockoutPointer::SizeNWSE},
        {nearBottom && nearRight, u"RB", KnockoutPointer::SizeNWSE},
        {nearTop && nearRight, u"RT", KnockoutPointer::SizeNESW},
        {nearBottom && nearLeft, u"LB", KnockoutPointer::SizeNESW},
    };
    for (const auto& c : corners)
        if (c.hit) {
            pointer = c.pointer;
            return QString::fromUtf16(c.part);
        }
    pointer = KnockoutPointer::Arrow;
    return QString();
}

namespace {

// One axis of a drag: the near edge (left or top) or the far one (right or bottom)
// moved by `d`, the other edge staying.
void DragNearEdge(qint32& start, qint32& size, qint32 d, qint32 pictureStart, qint32 minimum) {
    const qint32 end = start + size;
    // Example: start 100, size 200, picture start 0, minimum 40; d = -150 gives start 0 and size
    // 300, while d = +250 is held at 260, so size stays 40.
    start = std::min(std::max(start + d, pictureStart), end - minimum);
    size = end - start;
}

void DragFarEdge(qint32 start, qint32& size, qint32 d, qint32 pictureEnd, qint32 minimum) {
    // The picture's edge is applied after the minimum, so the edge wins when both cannot hold.
    size = std::max(size + d, minimum);
    if (start + size > pictureEnd)
        size = pictureEnd - start;
}

} // namespace

KnockoutCropBox DragCropFrame(const QString& handle, const KnockoutCropBox& atPress, const KnockoutCropBox& picture,
                              qint32 dx, qint32 dy, qint32 grab) {
    KnockoutCropBox f = atPress;
    const qint32 minimum = 2 * grab;
    if (handle == u"C") {
        // Both bounds use the size at the press, so the frame keeps its size and stops flush
        // against a picture edge.
        f.Left = std::min(std::max(atPress.Left + dx, picture.Left), picture.Right() - atPress.Width);
        f.Top = std::min(std::max(atPress.Top + dy, picture.Top), picture.Bottom() - atPress.Height);
        return f;
    }
    // Each letter moves its own edge, so a corner such as "LT" runs both the left and the top
    // step.
    if (handle.contains(u'L'))
        DragNearEdge(f.Left, f.Width, dx, picture.Left, minimum);
    if (handle.contains(u'R'))
        DragFarEdge(f.Left, f.Width, dx, picture.Right(), minimum);
    if (handle.contains(u'T'))
        DragNearEdge(f.Top, f.Height, dy, picture.Top, minimum);
    if (handle.contains(u'B'))
        DragFarEdge(f.Top, f.Height, dy, picture.Bottom(), minimum);
    return f;
}

} // namespace qv
