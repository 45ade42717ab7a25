#pragma once
// <image> as a bitmap shape. The picture comes from a data: URI or from a file at or
// below the SVG's own folder; links that leave that folder, absolute paths and URLs are
// refused (the image is left out), so a drawing cannot make the importer read files
// elsewhere on the machine or reach the network.
#include "automation/draw/Layer.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

namespace qv::draw::svg {

struct Node;

// A null image when refused or unreadable. `baseFolder` empty: files are refused.
QImage LoadImageHref(const QString& href, const QString& baseFolder);

// The viewport an <image> places its picture in (user units); a missing width or height
// follows the picture's proportions. Empty when it has no extent.
QRectF ImageViewport(const Node& image, const QSize& picture, const QSizeF& viewport);

// SVG's y runs down and the page's up: a picture placed by `toPage` shows upright when
// the axes turn the usual way round, else mirrored. The picture as the page shows it.
QImage AsPlaced(const QImage& picture, const QTransform& toPage);

// The <image> element `image` showing `picture`; null when the picture is null or the
// element has no extent.
Shape MakeImage(const Layer& layer, const Node& image, QImage picture, const QTransform& toPage,
                const QSizeF& viewport);

// How much a mask pixel lets through: its luminance (SVG's coefficients) times its alpha.
double LuminancePasses(QRgb pixel);

// What a picture used as a mask lets through on average, taken on a small copy.
double PictureLuminance(const QImage& picture);

} // namespace qv::draw::svg
