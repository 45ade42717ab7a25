// The colour-management window's built-in pictures, painted rather than shipped.
#include "colour/ColorManagementPictures.h"

#include <QLinearGradient>
#include <QPainter>

namespace qv {

namespace {

// Start, middle and end of each variant, as the variant makes them from an orange.
struct Ramp {
    QColor start, mid, end;
};
const Ramp kRamps[6] = {
    {QColor(230, 120, 30), QColor(230, 120, 30), QColor(90, 40, 0)},     // darker
    {QColor(250, 200, 150), QColor(230, 120, 30), QColor(90, 40, 0)},    // lighter and darker
    {QColor(250, 200, 150), QColor(230, 120, 30), QColor(230, 120, 30)}, // lighter
    {QColor(200, 30, 230), QColor(230, 120, 30), QColor(230, 120, 30)},  // hue down
    {QColor(200, 30, 230), QColor(230, 120, 30), QColor(120, 230, 30)},  // both ways
    {QColor(230, 120, 30), QColor(230, 120, 30), QColor(120, 230, 30)},  // hue up
};
const qreal kMidAt[6] = {0.1, 0.5, 0.9, 0.9, 0.5, 0.1};

} // namespace

QPixmap FountainVariantPicture(int Mode, int Side) {
    QPixmap pm(Side, Side);
    pm.fill(Qt::white);
    if (Mode < 0 || Mode > 5) return pm;
    QPainter p(&pm);
    const Ramp& r = kRamps[Mode];
    QLinearGradient g(0, 0, Side, 0);
    g.setColorAt(0, r.start);
    g.setColorAt(kMidAt[Mode], r.mid);
    g.setColorAt(1, r.end);
    p.fillRect(QRect(2, 2, Side - 4, Side - 4), g);
    p.setPen(QColor(120, 120, 120));
    p.drawRect(QRect(2, 2, Side - 5, Side - 5));
    return pm;
}

QImage BuiltInFountainPreview(int Side) {
    QImage img(Side, Side, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, Side, 0);
    g.setColorAt(0, QColor(255, 255, 255));
    g.setColorAt(1, QColor(0, 0, 0));
    p.fillRect(img.rect(), g);
    return img;
}

QImage BuiltInPalettePicture(int Side) {
    QImage img(Side, Side, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    const QColor bars[] = {QColor(230, 60, 50), QColor(250, 180, 40), QColor(70, 170, 80), QColor(50, 110, 200),
                           QColor(130, 70, 170)};
    const int n = int(std::size(bars));
    for (int i = 0; i < n; ++i) p.fillRect(QRect(i * Side / n, 0, (i + 1) * Side / n - i * Side / n, Side), bars[i]);
    return img;
}

} // namespace qv
