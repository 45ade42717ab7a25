#pragma once
// Glyph outlines of a text run by run: one layout for the renderer and for conversion to
// curves, so that a converted text looks as it was drawn.
#include "automation/draw/internal/ShapeData.h"

#include <QFont>
#include <QPainterPath>
#include <QTransform>
#include <utility>
#include <vector>

namespace qv::draw::internal {

// The outlines of one run's piece of a line, with that run's format (text-local
// millimetres, y up), and the same glyphs as text: each of `runs` (x on the baseline in
// the font's units, the characters) drawn in `font` through `designToLocal` covers the
// path. `font` is sized in pixels, so that every device draws it at the size the path was
// made at.
struct TextPiece {
    QPainterPath path;
    const CharFormat* format = nullptr;
    QFont font;
    QTransform designToLocal;
    std::vector<std::pair<double, QString>> runs;
};

// One line of a text as it is laid out: where its baseline starts (text-local
// millimetres, y up) and its run pieces in order.
struct TextLinePlace {
    QPointF start;
    std::vector<std::pair<QString, const CharFormat*>> pieces;
};
std::vector<TextLinePlace> textLinePlaces(const TextData& text);

// Every run piece of every line in text order. Empty without a GUI application, which
// alone gives access to fonts.
std::vector<TextPiece> textPieces(const TextData& text);

// The laid-out lines, [start, end) in the text, in order: an artistic text's lines end at
// its line breaks; a paragraph text's also wrap inside the frame's width, a wrapped line
// ending before the blanks at which it wraps.
std::vector<std::pair<int, int>> textLines(const TextData& text);

// The advance of a run's characters at the design size as the layout takes it (kept
// measures, texts of digits and Han ideographs composed from their characters and
// pairs), and as the font system gives it shaping them whole: the same number.
double designAdvance(const CharFormat& f, const QString& part);
double shapedDesignAdvance(const CharFormat& f, const QString& part);

// A paragraph text whose laid-out lines are taller than its frame.
bool textOverflows(const TextData& text);

// Where the first baseline's anchor of an artistic text must lie (text-local mm) for it
// to draw as the text does with the same alignment.
QPointF textArtisticOrigin(const TextData& text);

// The pieces a break-apart makes: level 0 the lines holding more than blanks (whole),
// 1 the words (runs of non-blanks), 2 the characters other than blanks (a surrogate pair
// one character). Each with the origin (text-local mm) of a one-line artistic text of
// the same alignment that draws it where it stands now.
struct TextSpan {
    int start = 0, end = 0;
    QPointF origin;
};
std::vector<TextSpan> textBreakSpans(const TextData& text, int level);

} // namespace qv::draw::internal
