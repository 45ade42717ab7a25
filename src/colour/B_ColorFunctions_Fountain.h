#pragma once
// The fountain operations of B_ColorFunctions: a fountain fill as one line of text
// (FountainText) written from a shape's fill, from several flat-coloured shapes or from
// one colour, and applied again to shapes. docs/colour-texts.md describes the text.
//
// FountainText: eleven fields joined by "*": start colour, end colour, mid items, Type,
// Angle, Steps, EdgePad, MidPoint, BlendType, CenterOffsetX, CenterOffsetY. Colours are
// the host's colour texts (draw::Color::ToString), which never hold "*" or "|"; mid items
// are colour text, "|", position, joined by "||".
//
// The callers run the document operations inside BeginCDRCommandGroup/EndCDRCommandGroup
// (millimetres, positions at the shapes' centres). Colours are made by CDRApp when it is
// attached and as free colours otherwise.
#include "automation/draw/Color.h"
#include "automation/draw/Shape.h"
#include "automation/draw/ShapeRange.h"

#include <QString>

namespace qv {

// The fields of a FountainText as the readers hold them. A field that is missing or no
// number reads as 0, a missing text field as "".
struct FountainInfo {
    QString StartColor;
    QString EndColor;
    QString Mids; // field 3 unchanged
    qint32 Type = 0;
    double Angle = 0;
    qint32 Steps = 0;
    qint32 EdgePad = 0;
    qint32 MidPoint = 0;
    qint32 BlendType = 0;
    double CenterOffsetX = 0;
    double CenterOffsetY = 0;
};

// Splits a FountainText at "*".
FountainInfo ParseFountainText(const QString& Text);

// A real number as the texts write it: up to 15 significant digits, a point, and a zero
// before the point of a value between -1 and 0 ("-0.5", never "-.5").
QString FountainNumberText(double Value);

// The shape's fountain as text; "" when its fill is no fountain. Host errors reach the
// caller.
QString GetFountainText(const draw::Shape& S);

// A linear fountain through the uniform colours of the range's shapes (at most the first
// 100 in the range's own order), ordered by rows from the top; mid positions by distance
// from the first shape's centre over the distance to the last one's, ×100, halves to even
// (evenly spaced when first and last share a centre). The angle points from the first
// centre to the last. Fewer than two shapes: a beep and "". The range is emptied. Host
// errors are skipped step by step.
QString ShapesToFountainText(draw::ShapeRange& Range);

// A fountain made from one colour: Mode 0..2 brightness variants, 3..5 hue variants, by
// Amount percent, with the angle and type given. Models other than RGB, CMYK and grey
// work in CMYK. A mode outside 0..5 gives empty colours. Host errors are skipped.
QString ColorToFountainText(const draw::Color& C, qint32 Mode, qint32 Amount, double Angle, qint32 Type);

// Gives the shape the fountain of the text; every step the host refuses is skipped, so a
// text with a bad field still applies its good fields.
void ApplyFountainText(const QString& Text, const draw::Shape& S);
// The first shape of the range gets the fountain, the others copy its fill.
void ApplyFountainTextToRange(const QString& Text, const draw::ShapeRange& Range);

// A readable description in several lines (CRLF); "" for an empty text.
// Throws std::out_of_range for a text of fewer than eleven fields.
QString FountainTextToCaption(const QString& Text);

} // namespace qv
