#pragma once
// SVG drawings brought in as host shapes: paths, rectangles, circles, ellipses, lines,
// polylines, polygons, texts and groups, with their fills, strokes and transforms.
#include "automation/draw/Layer.h"
#include "automation/draw/ShapeRange.h"

namespace qv::draw {

// The top-level shapes made (a group per SVG group). HostError when the file is not SVG.
ShapeRange ImportSvgFile(const Layer& layer, const QString& path);

} // namespace qv::draw
