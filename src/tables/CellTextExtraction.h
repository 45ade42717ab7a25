#pragma once
// Texts taken out of table cells: each cell's text becomes a free paragraph text of exactly
// the cell's box, its characters copied run by run with their formats, the story's
// alignment and the frame's vertical alignment taken over; the cell is left empty. The
// copy goes from text to text: the user's clipboard is not used. Each routine ends
// quietly at the first failure of the host and keeps what it has done.
#include "automation/draw/ShapeRange.h"

namespace qv {

// For each closed shape of TBRng: the first text of TxTRng touching its box (inside groups
// too) that is placed in a shape becomes a new text on the shape's layer with the shape's
// box; the placed text is deleted. Shapes without such a text, or with an empty one, are
// passed over.
void GetTextFromRectTable(const draw::ShapeRange& TBRng, const draw::ShapeRange& TxTRng);

// The selected cells of the standard table TB, or all of them: each non-empty cell's text
// becomes a new text on TB's layer with the cell's frame, found from the row heights and
// column widths (a merged cell starting in the last column or row spans just that column
// or row). The document's selection is cleared.
void GetTextFromStandardTable(const draw::Shape& TB);

} // namespace qv
