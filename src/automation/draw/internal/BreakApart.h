#pragma once
// Break apart: a curve into one curve per sub-path, a text into text pieces. REQUIRES:
// inside a ChangeScope of doc; node alive.
#include "automation/draw/internal/Nodes.h"

namespace qv::draw::internal {

// The pieces that take the shape's place, in the order of its sub-paths or of its
// characters (the first at the back, each new one in front); the shape is deleted. A shape that does not fall apart (a curve of
// one sub-path, a text of one character, any other kind) stays and is answered alone.
//
// A text of several lines (a paragraph's lines as laid out in its frame) falls apart into
// its lines, a text of one line into its words, a word into its characters; every piece
// is a new artistic text drawn where it stood, with its runs' formats and the text's
// alignment, fill, outline and transformation; lines and words of blanks alone make no
// piece.
//
// A standard table falls apart into one closed rectangle per visible cell, open lines for
// its borders (each segment once) and the cell texts that are not empty.
ShapeList breakApart(DocNode* doc, const ShapePtr& node);

} // namespace qv::draw::internal
