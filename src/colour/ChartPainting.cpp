/*
 * Paints pie-chart sectors and their labels in a W-by-W picture. Each wedge is filled inside a
 * square box centred in the picture. Each label is either drawn in the box that GetSectorLabelRect
 * gives, or broken into word-wrapped lines that carry per-character advances. SectorPieBox,
 * SectorAngles and SectorLabelLayout hold the geometry the drawing functions share, and
 * ChartLabelFont uses the same face and pixel size that DrawSectorLabel passes.
 */
#include "colour/ChartPainting.h"

#include "common/B_ColorFunctions.h"
#include "common/B_GDIFunctions.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace qv {

namespace {
constexpr int kLabelPixels = 10;
const char16_t *const kLabelFace = u"宋体";
// The largest pie side drawn, in pixels: within the picture a larger pie covers the same
// wedge, and the EMF's whole-pixel box must fit its 32-bit coordinates.
constexpr double kLargestSide = 1 << 20;
} // namespace

// The side is W times RadiusRatio, clamped to ±2^20 and centred on (W/2, W/2); for example W=200
// and ratio 0.5 give side 100 and the box (50,50) 100×100.
QRectF SectorPieBox(qint32 W, const SectorInfo &Sector) {
    const double side = std::clamp(double(W) * Sector.RadiusRatio, -kLargestSide, kLargestSide);
    const double c = W / 2.0;
    return QRectF(c - side / 2, c - side / 2, side, side);
}

QRectF SectorLabelLayout(qint32 W, const SectorInfo &Sector) {
    LabelRect box;
    GetSectorLabelRect(W / 2.0, W / 2.0, W, W, Sector.StartAngle, Sector.SweepAngle, box);
    return QRectF(box.Left, box.Top, box.Right, box.Bottom);
}

// fmod keeps the sign, so a start of 450 becomes 90 while -30 stays -30; a sweep beyond a full
// turn is clamped to ±360.
SectorArc SectorAngles(const SectorInfo &Sector) {
    return {std::fmod(double(Sector.StartAngle), 360.0),
            std::clamp(double(Sector.SweepAngle), -360.0, 360.0)};
}

QFont ChartLabelFont() {
    QFont font(QString::fromUtf16(kLabelFace));
    font.setPixelSize(kLabelPixels);
    font.setStyle(QFont::StyleNormal);
    font.setWeight(QFont::Normal);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

void FillSectorPie(QPainter &Painter, qint32 W, const SectorInfo &Sector) {
    // A zero sweep would leave only a line out of the centre, so nothing is painted.
    if (Sector.SweepAngle == 0)
        return;
    const QRectF box = SectorPieBox(W, Sector);
    // Qt's angles run counter-clockwise on screen, the sectors' clockwise.
    const SectorArc arc = SectorAngles(Sector);
    QPainterPath pie;
    pie.moveTo(box.center());
    pie.arcTo(box, -arc.Start, -arc.Sweep);
    pie.closeSubpath();
    // Alpha 255 makes the wedge opaque.
    const qint32 argb = RgbToArgb(Sector.Color, 255);
    Painter.fillPath(pie, QColor::fromRgba(QRgb(quint32(argb))));
}

void DrawSectorLabel(QPainter &Painter, qint32 W, const SectorInfo &Sector) {
    const QRectF r = SectorLabelLayout(W, Sector);
    DrawTextInRect(Painter, Sector.Text, QString::fromUtf16(kLabelFace), kLabelPixels, float(r.x()),
                   float(r.y()), float(r.width()), float(r.height()));
}

QList<LabelLine> SectorLabelLines(qint32 W, const SectorInfo &Sector) {
    QList<LabelLine> out;
    const QRectF r = SectorLabelLayout(W, Sector);
    // Empty text or a label box with no width yields no lines.
    if (Sector.Text.isEmpty() || r.width() <= 0)
        return out;
    QTextLayout layout(Sector.Text, ChartLabelFont());
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Each line wraps at the label width and sits directly below the previous one.
        line.setLineWidth(r.width());
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        LabelLine l;
        const int start = line.textStart(), length = line.textLength();
        l.Text = Sector.Text.mid(start, length);
        // The origin is the baseline (line top plus ascent), shifted by the label box and rounded.
        l.Origin =
            QPoint(int(std::lround(r.x() + line.x())), int(std::lround(r.y() + line.y() + line.ascent())));
        // Advances are differences of rounded cursor positions, so they add up to the rounded line
        // span without drift; for example, positions 0, 6.4 and 12.8 give advances 6 and 7.
        qint32 x = qint32(std::lround(line.cursorToX(start)));
        for (int k = start; k < start + length; ++k) {
            const qint32 next = qint32(std::lround(line.cursorToX(k + 1)));
            l.Advances.append(next - x);
            x = next;
        }
        out.append(l);
    }
    return out;
}

} // namespace qv
