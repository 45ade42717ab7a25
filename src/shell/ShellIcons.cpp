/*
 * Paints the shell's pictures in code with QPainter. Each numbered icon is a coloured shape
 * carrying the first letter of its title, and the introduction picture is a gradient banner with
 * the program name. The window icon gathers one icon picture at five sizes.
 */
#include "shell/ShellIcons.h"

#include "shell/QVIconTable.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace qv {

QPixmap QVIconPicture(int index, int size) {
    // Painting at four times the size and scaling down smooths the edges: size 32 is painted at
    // 128 pixels.
    const int s = size * 4; // drawn large, scaled down smoothly
    QPixmap pm(s, s);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Hues walk the colour circle so neighbouring icons differ.
    const QColor base = QColor::fromHsv((index * 47) % 360, 170, 200);
    // Hue example: index 1 gives 47 degrees, and index 8 gives 376 mod 360 = 16. The gradient runs
    // from lighter at the top to darker at the bottom.
    QLinearGradient g(0, 0, 0, s);
    g.setColorAt(0, base.lighter(130));
    g.setColorAt(1, base.darker(130));
    QPainterPath shape;
    // The shape cycles with the index: a rounded square, then a circle, then a square with small
    // corners.
    switch (index % 3) {
    case 0: shape.addRoundedRect(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88), s * 0.2, s * 0.2); break;
    case 1: shape.addEllipse(QRectF(s * 0.05, s * 0.05, s * 0.9, s * 0.9)); break;
    default: {
        shape.addRoundedRect(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88), s * 0.06, s * 0.06);
        break;
    }
    }
    p.fillPath(shape, g);
    p.setPen(QPen(base.darker(170), s * 0.03));
    p.drawPath(shape);
    QFont f;
    f.setPixelSize(int(s * 0.48));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    const QString title = QVIconTitle(index);
    p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, title.left(1));
    p.end();
    return pm.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QPixmap IntroductionPicture(const QSize& size) {
    // An empty size becomes 1x1 so the painter always has a pixmap to paint on.
    QPixmap pm(size.isEmpty() ? QSize(1, 1) : size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, pm.width(), 0);
    g.setColorAt(0, QColor(30, 70, 140));
    g.setColorAt(1, QColor(90, 160, 220));
    p.fillRect(pm.rect(), g);
    p.setPen(Qt::white);
    QFont f;
    // Text is a third of the height but never below 10 pixels: height 60 gives 20 and height 24
    // gives 10.
    f.setPixelSize(qMax(10, pm.height() / 3));
    f.setBold(true);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("TrelvanQuorvilla"));
    return pm;
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int s : {16, 24, 32, 48, 64})
        icon.addPixmap(QVIconPicture(16, s));
    return icon;
}

} // namespace qv
