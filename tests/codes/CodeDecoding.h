#pragma once
// Reading drawn codes back as a scanner would: the shapes painted by the host's renderer
// on white with a quiet zone around them, and the picture decoded by zbarimg.
#include "automation/draw/ShapeRange.h"

#include <QByteArray>
#include <QImage>
#include <QStringList>

namespace qv::test {

// The shapes' box grown by `quiet` document units on every side, painted on white at
// `pixelsPerUnit`. The document's unit must be millimetres.
QImage RenderCode(const draw::ShapeRange& shapes, double quiet, double pixelsPerUnit);

// zbarimg's raw answer for the picture (the first symbol's bytes, without the line end
// zbarimg adds), "" when it finds nothing. `options` go before the file (e.g.
// "-Sqrcode.binary", "-Scodabar.enable").
QByteArray Zbar(const QImage& picture, const QStringList& options = {});

} // namespace qv::test
