#pragma once
// The host's own file readers: plotter files (HPGL), Photoshop files and PDF (through
// poppler's pdftocairo). Each brings a file onto a layer and answers the top-level shapes
// it made; every failure, a malformed file included, is a HostError.
#include "automation/draw/Layer.h"
#include "automation/draw/ShapeRange.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

namespace qv::draw {

// HPGL: one open curve per pen and line type, each pen-down run a sub-path of it, outlined
// in the pen's colour without fill; plotter units of 40 a millimetre from the page's
// bottom-left corner.
ShapeRange ImportHpglFile(const Layer& layer, const QString& path);
// True when the start of a file reads as plotter instructions.
bool LooksLikeHpgl(const QByteArray& head);
// A plotter file by its extension (.plt, .hpgl, .hgl, .hpg) or by `head`, the first
// SniffLength bytes of its contents; the second form reads them itself.
constexpr qint64 SniffLength = 1024;
bool IsPlotterFile(const QString& path, const QByteArray& head);
bool IsPlotterFile(const QString& path);

// A Photoshop file as read: the merged picture with the file's resolution (72 dpi, the
// format's default, when the file holds none) and, when the file has two or more layers
// plain enough to be shown without Photoshop's blending, the layers, bottom first.
struct PsdLayerImage {
    QString name;
    QImage image; // ARGB32, the layer's own box
    int left = 0, top = 0;
};
struct PsdPicture {
    QImage merged;
    QList<PsdLayerImage> layers;
};
PsdPicture ReadPsd(const QByteArray& data);
// The merged picture as one bitmap, or with maintainLayers and layers read a group of
// them; centred on the page like a picture.
ShapeRange ImportPsdFile(const Layer& layer, const QString& path, bool maintainLayers);

// PDF, and Illustrator files saved PDF-compatible: the first page, converted to SVG by
// pdftocairo and brought in by the SVG import.
ShapeRange ImportPdfFile(const Layer& layer, const QString& path);

// A picture as a bitmap centred on the layer's page, sized by its resolution.
ShapeRange PlacePicture(const Layer& layer, const QImage& image, const QString& name);
// Where PlacePicture puts a picture: page millimetres, y up (x, y the bottom-left corner).
QRectF PictureBoxOnPage(const Layer& layer, const QImage& image);
// A bitmap of the picture filling `box` (page millimetres, y up), named.
Shape PlaceBitmap(const Layer& layer, const QImage& image, const QRectF& box, const QString& name);

} // namespace qv::draw
