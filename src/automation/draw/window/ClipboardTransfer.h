#pragma once
// The selection on the clipboard and back. Out: the host's own shapes (pasted here in
// place, everything kept), SVG (image/svg+xml) and PDF (application/pdf) for drawing
// programs, PNG for picture programs. In: the host's own shapes, else SVG, else a picture.
#include "automation/draw/Document.h"
#include "automation/draw/ShapeRange.h"

#include <QString>

class QMimeData;

namespace qv::draw {

// The mime type of the host's own shapes (a native file holding them).
inline constexpr const char16_t* OwnShapesMimeType = u"application/x-quorvilla-drawing";

// The selection as clipboard data; the caller owns it. HostError when nothing is
// selected or it cannot be written.
QMimeData* SelectionMimeData(const Document& document);
// Whether the data holds anything PasteMimeData takes.
bool CanPaste(const QMimeData* data);
// Puts the data's shapes on the active layer of the active page as one undo step and
// selects them: own shapes where they were copied from, SVG at the page's top left, a
// picture centred. An empty range when the data holds nothing usable; HostError when it
// cannot be read.
ShapeRange PasteMimeData(const Document& document, const QMimeData* data);

} // namespace qv::draw
