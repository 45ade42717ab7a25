#pragma once
// Places the lines of an OCR answer with positions as artistic texts in a rectangle of
// the document: each line's pixel box maps into the rectangle, and the text is stretched
// (or scaled and spaced) to fill that box. The answer is parsed once.
#include "automation/draw/ShapeRange.h"

#include <QString>
#include <optional>

namespace qv {

// An answer counts as the service's error when "error_msg" begins within its first 39
// characters.
bool IsOcrErrorAnswer(const QString& Json);

// One artistic text per line with a non-empty "words" of the answer's "words_result" on
// the active layer of CDRActiveDoc (document unit millimetres), in "黑体" 8 pt with
// character spacing 20, its left at the box's left and its baseline at the box's top,
// then fitted anchored at its top-left corner: with Stretch by the box's width and
// height ratios; otherwise by the smaller ratio in both directions and, for a text of
// more than one character, a character spacing that spreads it over the box's width.
// A text without width or height (blanks only) stays unscaled.
// Nothing (nullopt) unless the answer is an object whose "words_result_num" is above 0.
// REQUIRES: a document (CheckAppRun(true)); PictureWidth, PictureHeight > 0.
// Throws the host's failure.
std::optional<draw::ShapeRange> CreateOCRPositionText(const QString& Json, qint32 PictureWidth, qint32 PictureHeight,
                                                      double Left, double Right, double Top, double Bottom,
                                                      bool Stretch);

} // namespace qv
