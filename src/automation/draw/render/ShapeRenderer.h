#pragma once
// The host's picture of its shapes: every kind the model holds, painted with QPainter
// into any device (the document window, bitmap exports, PDF). Coordinates are page
// millimetres with y up; `pageToDevice` maps them to the device.
#include "automation/draw/Page.h"
#include "automation/draw/Shape.h"
#include "automation/draw/ShapeRange.h"

#include <QRectF>
#include <QSet>
#include <QTransform>

class QPainter;

namespace qv::draw {

namespace internal {
struct ShapeNode;
}

struct RenderOptions {
    bool paper = true;          // white page with a thin frame
    bool guides = false;        // guidelines of the master guides layer
    bool printableOnly = false; // leave out layers that do not print
    bool antialias = true;
    QRectF visibleMm;           // shapes outside are skipped; empty paints all
    // When set, only these top-level shapes are painted (in stacking order).
    const QSet<const internal::ShapeNode*>* only = nullptr;
};

class ShapeRenderer {
public:
    explicit ShapeRenderer(const QTransform& pageToDevice) : m_toDevice(pageToDevice) {}

    // Paints the page back to front: master layers below the page's own, then the
    // desktop layer, then (on request) guidelines.
    void paintPage(QPainter& painter, const Page& page, const RenderOptions& options = {}) const;
    // Paints the shapes in their stacking order on their page (shapes inside groups
    // after the top-level ones).
    void paintShapes(QPainter& painter, const ShapeRange& shapes, bool antialias = true) const;
    void paintShape(QPainter& painter, const Shape& shape) const;

private:
    QTransform m_toDevice;
};

} // namespace qv::draw
