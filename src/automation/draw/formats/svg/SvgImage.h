#pragma once
// <image> as a bitmap shape. The picture comes from a data: URI or from a file at or
// below the SVG's own folder; links that leave that folder, absolute paths and URLs are
// refused (the image is left out), so a drawing cannot make the importer read files
// elsewhere on the machine or reach the network.
#include "automation/draw/Layer.h"

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QTransform>

namespace qv::draw::svg {

struct Node;

// A null image when refused or unreadable. `baseFolder` empty: files are refused.
QImage LoadImageHref(const QString& href, const QString& baseFolder);

// Null when the picture cannot be had or the element has no extent.
Shape MakeImage(const Layer& layer, const Node& image, const QTransform& toPage, const QSizeF& viewport,
                const QString& baseFolder);

} // namespace qv::draw::svg
