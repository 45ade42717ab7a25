#pragma once
// SVG drawings brought in as host shapes: paths and basic shapes as curves, texts as
// artistic texts, pictures as bitmaps, groups as groups, with their fills (uniform and
// gradients as fountains), strokes, opacity, clip paths (as PowerClips), style sheets,
// <use>/<symbol> references and nested viewports. The drawing keeps its real size, its
// top left corner on the page's.
#include "automation/draw/Layer.h"
#include "automation/draw/ShapeRange.h"

#include <QByteArray>

namespace qv::draw {

// The top-level shapes made (a group per SVG group). HostError when the file cannot be
// read, is not SVG, or draws nothing. Pictures it links are read from its own folder or
// below.
ShapeRange ImportSvgFile(const Layer& layer, const QString& path);

// The same for SVG held in memory; linked pictures are read from `baseFolder` or below
// (empty: only pictures embedded as data: URIs).
ShapeRange ImportSvgData(const Layer& layer, const QByteArray& data, const QString& baseFolder = {});

} // namespace qv::draw
