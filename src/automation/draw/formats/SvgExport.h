#pragma once
// SVG out: a page or some shapes as an SVG document whose user unit is the millimetre,
// y down as SVG has it. What the host's own SVG import and other drawing programs read
// back: curves as paths (even-odd), uniform and fountain fills, outlines with caps, joins
// and dashes, texts as text elements (one per line, a tspan per run, so they stay
// editable), pictures as embedded PNG, groups as groups, PowerClips as clip paths,
// transparency as opacity. Conical fountains are written as linear ones and square ones
// as radial ones (SVG has neither); pattern fills as their front colour, textures and
// meshes as a neutral grey.
#include "automation/draw/Document.h"
#include "automation/draw/ShapeRange.h"

#include <QByteArray>
#include <QRectF>
#include <QString>

namespace qv::draw {

// The exported drawing of `range`: RangeSelection the selected shapes on a sheet of their
// box (outlines included), otherwise the active page's printable, visible shapes on a
// sheet of the page's size. HostError when nothing is selected for RangeSelection.
QByteArray SvgOfRange(const Document& document, int range);
// Shapes (painted in their stacking order) on a sheet showing `areaMm` (page millimetres,
// y up).
QByteArray SvgOfShapes(const ShapeRange& shapes, const QRectF& areaMm);
// Writes SvgOfRange atomically; HostError when the file cannot be written.
void WriteSVG(const Document& document, int range, const QString& path);

} // namespace qv::draw
