#pragma once
// A plain picture of a page for the document window: shapes as their outline paths with
// uniform fills and outlines, bitmaps, texts as plain text in their boxes, guidelines as
// dashed lines. The full renderer (fountains, patterns, effects, text layout) replaces it.
#include "automation/draw/Page.h"

#include <QRectF>
#include <QTransform>

class QPainter;

namespace qv::draw {

class PlainPageRenderer {
public:
    // `pageToDevice` maps page millimetres (y up) to the painter's device.
    explicit PlainPageRenderer(const QTransform& pageToDevice) : m_toDevice(pageToDevice) {}

    // Paints the page: paper, then every visible layer back to front. Shapes whose box
    // lies outside `visibleMm` (page millimetres) are skipped; an empty rect paints all.
    void paintPage(QPainter& painter, const Page& page, const QRectF& visibleMm = {}) const;

    // The box of a shape in page millimetres (geometric, outline left out).
    static QRectF boxMm(const Shape& shape);

private:
    void paintShape(QPainter& painter, const Shape& shape, const QRectF& visibleMm) const;
    void paintGuide(QPainter& painter, const Shape& guide, const Page& page) const;
    void paintText(QPainter& painter, const Shape& shape) const;
    void paintBitmap(QPainter& painter, const Shape& shape) const;
    void paintPath(QPainter& painter, const Shape& shape) const;

    QTransform m_toDevice;
};

} // namespace qv::draw
