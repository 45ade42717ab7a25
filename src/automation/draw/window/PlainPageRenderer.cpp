/*
 * Paints a page with QPainter through a fixed transform from page millimetres to device
 * coordinates. paintPage fills and frames the paper, then walks the visible layers that are not
 * the grid layer, visiting their shapes from the last index down. It sends guidelines to
 * paintGuide and everything else to paintShape. paintShape culls by box, dispatches bitmaps,
 * texts, groups and plain paths, then paints any PowerClip contents clipped to the shape. Document
 * lengths go through mm() first, and per-shape calls are wrapped so that an exception skips only
 * that part.
 */
#include "automation/draw/window/PlainPageRenderer.h"

#include "automation/draw/Bitmap.h"
#include "automation/draw/Color.h"
#include "automation/draw/Curve.h"
#include "automation/draw/Document.h"
#include "automation/draw/Fill.h"
#include "automation/draw/Outline.h"
#include "automation/draw/PowerClip.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/Text.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace qv::draw {

namespace {

// The unit code that mm() compares with the document's unit. Values already in this unit pass
// through unchanged, and others are converted with ToUnits.
constexpr int Millimetres = 3;

// Every member a shape kind does not have throws; a picture skips what it cannot read.
template <class F>
void tryPaint(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

double mm(const Document& doc, double value) {
    return doc.Unit() == Millimetres ? value : doc.ToUnits(value, Millimetres);
}

enum : int { TypeBitmap = 5, TypeText = 6, TypeGuideline = 9 };

} // namespace

// Shape coordinates grow upward, so the top is numerically larger than the bottom. normalized()
// turns these corners into a rect with positive width and height.
QRectF PlainPageRenderer::boxMm(const Shape& shape) {
    const Document doc = shape.Document();
    const double left = mm(doc, shape.LeftX());
    const double right = mm(doc, shape.RightX());
    const double top = mm(doc, shape.TopY());
    const double bottom = mm(doc, shape.BottomY());
    return QRectF(QPointF(left, bottom), QPointF(right, top)).normalized();
}

void PlainPageRenderer::paintPage(QPainter& painter, const Page& page, const QRectF& visibleMm) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // SizeWidth/SizeHeight are in the document's unit; the page box is drawn in mm.
    const Document doc = page.Document();
    const QRectF paperMm(0, 0, mm(doc, page.SizeWidth()), mm(doc, page.SizeHeight()));
    painter.fillRect(m_toDevice.mapRect(paperMm), Qt::white);
    painter.setPen(QPen(Qt::black, 0));
    painter.drawRect(m_toDevice.mapRect(paperMm));

    const QList<Layer> layers = page.AllLayers().items();
    // Layers and shapes are visited from the last index down. The first item is therefore painted
    // last and ends up on top.
    for (auto layer = layers.crbegin(); layer != layers.crend(); ++layer) {
        if (!layer->Visible() || layer->IsGridLayer())
            continue;
        const Shapes shapes = layer->Shapes();
        for (int i = shapes.Count(); i >= 1; --i) {
            const Shape shape = shapes.Item(i);
            // Guidelines skip the visibility cull in paintShape, since each one is drawn across
            // the whole page.
            if (shape.Type() == TypeGuideline)
                tryPaint([&] { paintGuide(painter, shape, page); });
            else
                paintShape(painter, shape, visibleMm);
        }
    }
    painter.restore();
}

void PlainPageRenderer::paintShape(QPainter& painter, const Shape& shape, const QRectF& visibleMm) const {
    // Culling only happens when visibleMm is not empty. A zero-width box cannot intersect
    // anything, so it is widened by 1 mm on each side: a vertical line at x = 50 becomes 49..51.
    if (!visibleMm.isEmpty()) {
        QRectF box;
        tryPaint([&] { box = boxMm(shape); });
        // A line has an empty box; widen it a little so it is not lost.
        if (!box.adjusted(-1, -1, 1, 1).intersects(visibleMm))
            return;
    }
    const int type = shape.Type();
    if (type == TypeBitmap) {
        tryPaint([&] { paintBitmap(painter, shape); });
    } else if (type == TypeText) {
        tryPaint([&] { paintText(painter, shape); });
    } else {
        // A shape with members is painted by recursing into them, last member first. Only a shape
        // without members is painted as a path.
        const Shapes members = shape.Shapes();
        if (members.Count() > 0) {
            for (int i = members.Count(); i >= 1; --i)
                paintShape(painter, members.Item(i), visibleMm);
        } else {
            tryPaint([&] { paintPath(painter, shape); });
        }
    }
    // PowerClip contents are painted after their container, clipped to its display curve
    // intersected with any clip already set. save/restore keeps this clip from reaching later
    // shapes.
    tryPaint([&] {
        const PowerClip clip = shape.PowerClip();
        if (clip.IsNull())
            return;
        painter.save();
        painter.setClipPath(m_toDevice.map(shape.DisplayCurve().path()), Qt::IntersectClip);
        const Shapes contents = clip.Shapes();
        for (int i = contents.Count(); i >= 1; --i)
            paintShape(painter, contents.Item(i), visibleMm);
        painter.restore();
    });
}

void PlainPageRenderer::paintPath(QPainter& painter, const Shape& shape) const {
    const QPainterPath path = m_toDevice.map(shape.DisplayCurve().path());
    const Fill fill = shape.Fill();
    // Fill type 1 is painted in its uniform colour, type 0 leaves the path unfilled, and any other
    // type gets flat grey.
    if (!fill.IsNull() && fill.Type() == 1)
        painter.fillPath(path, ToQColor(fill.UniformColor().value()));
    else if (!fill.IsNull() && fill.Type() != 0)
        painter.fillPath(path, QColor(200, 200, 200)); // other fills: a neutral stand-in
    const Outline outline = shape.Outline();
    if (!outline.IsNull() && outline.Type() != 0) {
        // The outline width in mm times m11, the transform's x scale, gives pixels: 0.25 mm at 4
        // px/mm is 1 px. A width below 1 px becomes a cosmetic pen of width 0, so thin outlines
        // stay visible.
        const double widthMm = mm(shape.Document(), outline.Width());
        QPen pen(ToQColor(outline.Color().value()), widthMm * m_toDevice.m11());
        if (pen.widthF() < 1)
            pen.setWidth(0); // hairline
        painter.strokePath(path, pen);
    }
}

void PlainPageRenderer::paintBitmap(QPainter& painter, const Shape& shape) const {
    // A bitmap with an empty image is shown as a light grey box filling the shape's box.
    const QImage image = shape.Bitmap().Image();
    const QRectF target = m_toDevice.mapRect(boxMm(shape));
    if (image.isNull())
        painter.fillRect(target, QColor(220, 220, 220));
    else
        painter.drawImage(target, image);
}

void PlainPageRenderer::paintText(QPainter& painter, const Shape& shape) const {
    const TextRange story = shape.Text().Story();
    QFont font(story.Font());
    // A story size of 0 or less falls back to 12 pt. 12 pt × 25.4 / 72 ≈ 4.233 mm, which at 4
    // px/mm gives 16.9, rounded to 17 px. The pixel size never goes below 1.
    const double sizePt = story.Size() > 0 ? story.Size() : 12;
    // Points to page millimetres to device pixels.
    font.setPixelSize(qMax(1, qRound(sizePt * 25.4 / 72.0 * m_toDevice.m11())));
    painter.setFont(font);
    QColor colour(Qt::black);
    // Text is black unless the shape has a fill of type 1, whose uniform colour is used instead. A
    // failing fill lookup leaves it black.
    tryPaint([&] {
        const Fill fill = shape.Fill();
        if (!fill.IsNull() && fill.Type() == 1)
            colour = ToQColor(fill.UniformColor().value());
    });
    painter.setPen(colour);
    painter.drawText(m_toDevice.mapRect(boxMm(shape)), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     story.Text());
}

// The guide passes through the centre of its box at GuideAngle degrees. Its ends lie 2 × (width +
// height) from that centre in each direction, which is longer than any line across the page: 1014
// mm on a 210 by 297 page. This guarantees the line crosses the page completely.
void PlainPageRenderer::paintGuide(QPainter& painter, const Shape& guide, const Page& page) const {
    const QRectF box = boxMm(guide);
    const Document doc = page.Document();
    const double width = mm(doc, page.SizeWidth());
    const double height = mm(doc, page.SizeHeight());
    const double angle = guide.GuideAngle();
    const QPointF centre = box.center();
    // A guideline runs across the whole page through its point.
    const double reach = 2 * (width + height);
    const QPointF dir(qCos(qDegreesToRadians(angle)), qSin(qDegreesToRadians(angle)));
    QPen pen(QColor(0, 0, 255), 0, Qt::DashLine);
    painter.setPen(pen);
    painter.drawLine(m_toDevice.map(centre - dir * reach), m_toDevice.map(centre + dir * reach));
}

} // namespace qv::draw
