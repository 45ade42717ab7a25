#pragma once
// C_CombineBreakApart: breaking drawing texts apart (into lines, words, single characters
// or strokes) and combining loose texts back into one text per row or column.
//
// Every routine works in the active document (CDRApp, CDRActiveDoc) and in the
// document's unit; the breaking routines set it to millimetres themselves. Failures of the
// host end the routine quietly: what was done so far stays in the document. None of them
// opens a command group: the panel's commands do (TextShapeWork).
//
// The host's text positions are 0-based; the break-apart engine reads the delimiter hits
// in the 1-based positions of the system's rules and converts in one place
// (StoryFindFrom).
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Text.h"
#include "common/B_CurveFunctions.h"

#include <QString>
#include <QtGlobal>

namespace qv {

// The routines find the texts of a range by TextShapesQuery (B_CurveFunctions.h), always
// recursively, so texts inside groups count.

// Breaks the texts of Shapes (recursively) apart, one by one from a queue: first each
// delimiter (Delimiters split at blanks; blanks alone are none) is replaced by a blank or,
// with KeepDelimiters, followed by one; then a text of several lines falls apart into its
// lines, which go back to the queue; a text of one line with blanks falls apart into its
// words unless NoSpaceBreak. BreakTextIntoCharacters goes on: the words go back to the
// queue and a text of one word falls apart into its characters. A paragraph text is made
// artistic before it falls apart. Sets the document's unit to millimetres. A host failure
// ends it quietly.
void BreakTextAtDelimiters(const draw::ShapeRange& Shapes, const QString& Delimiters, bool KeepDelimiters,
                           bool NoSpaceBreak);
void BreakTextIntoCharacters(const draw::ShapeRange& Shapes, const QString& Delimiters, bool KeepDelimiters,
                             bool NoSpaceBreak);

// One text of the queue (the only shape of R) as above; R then holds the pieces that go
// back to the queue (none when the text did not fall apart into several, or its pieces
// are final). SingleChars: the characters road. Host failures pass to the caller.
void BreakOneText(draw::ShapeRange& R, const QString& Delimiters, bool KeepDelimiters, bool NoSpaceBreak,
                  bool SingleChars);

// 1 when the text's story has more than one line (the host's line count, which counts a
// paragraph text's lines as wrapped in its frame); else 2 when the story, its blanks at
// both ends left out, holds a blank; else 0.
qint32 GetTextBreakKind(const draw::Shape& Text);

// The 1-based position of the first Find at or after the 1-based position From in the
// story (compared without regard to case), 0 when there is none: the one place where the
// host's 0-based positions meet the rules' 1-based ones.
qint32 StoryFindFrom(const draw::TextRange& Story, const QString& Find, qint32 From);

// Texts, curves, rectangles and ellipses of Shapes (recursively) as strokes: converted to
// curves, broken apart into their sub-paths, the pieces whose boxes overlap clustered,
// and in each cluster the holes combined back into the outlines around them
// (CombineHoles). Sets the unit to millimetres; a host failure ends it quietly.
void BreakTextIntoStrokes(const draw::ShapeRange& Shapes);

// Combines each piece whose box centre lies inside a larger piece (the host's point test
// answers "inside"; on the outline does not count) into that piece, largest first, so a
// stroke gets its holes back and separate strokes stay apart. Pieces ends empty.
void CombineHoles(draw::ShapeRange& Pieces);

// Joins two texts into one: when Separator is not empty and Second's story is not, the
// separator goes to the end of Second's story; then the host combines the range
// (First, Second), so Second survives with its story followed by First's. Host failures
// end it quietly (the separator may then stay).
void CombineTwoTexts(const draw::Shape& First, const draw::Shape& Second, const QString& Separator);

// Collects the texts of Shapes (recursively) into bands, rows from the top (ByRows) or
// columns from the left, and combines each band into its first text in reading order,
// the others following it joined by Separator (JoinInLine) or by CR LF. A band is the
// texts whose boxes overlap, with a positive area, the band's first text's extent across
// the whole joint box (FindShapesInBox with touch). Answers a new range of the combined
// texts, one per band; a host failure ends it with what was made so far. Shapes is left
// as it is.
draw::ShapeRange CombineTextsByBands(const draw::ShapeRange& Shapes, bool ByRows, bool JoinInLine,
                                     const QString& Separator);

// The texts of Range read band by band (the same bands as CombineTextsByBands: rows from
// the top when Order is 1, columns from the left when Order is 0), each band in reading
// order. Used by the combiner and the readers of C_StringWork_Shapes.h. Texts is shared
// (ranges have reference semantics): it loses every shape the reader hands out, so the
// caller's range ends empty. Host failures pass to the caller.
class TextBandReader {
public:
    TextBandReader(draw::ShapeRange Texts, qint32 Order);
    // The next band's texts in reading order; false when no text is left.
    bool NextBand(QList<draw::Shape>& Band);

private:
    draw::ShapeRange m_texts;
    qint32 m_order;
    double m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
};

} // namespace qv
