#pragma once
// Numbers, lengths, transforms and viewport fitting of SVG attributes. User units are
// CSS pixels (96 an inch) unless a viewBox says otherwise.
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTransform>

namespace qv::draw::svg {

// Reads one number at text[i] and moves i past it; false when none starts there (i
// unchanged) or the number is beyond a double's range (i past it).
bool ReadNumber(QStringView text, qsizetype& i, double& out);
// Numbers in SVG's compact syntax: "1.5.5" is 1.5 and .5, "1e-3" one number, "-1-2" two.
QList<double> ParseNumbers(QStringView text);
// The whole text as one number; `fallback` when it is not one.
double ParseNumber(QStringView text, double fallback);
// A number, or a percentage as a fraction ("50%" is 0.5); `fallback` when neither.
double ParseFraction(QStringView text, double fallback);

// The items of a list attribute or property, separated by whitespace and/or commas.
QStringList SplitList(QStringView text);

// Which side of the viewport a percentage is taken of.
enum class Axis { X, Y, Diagonal };

// A length in user units. Percentages of the viewport (diagonal: √((w² + h²) / 2));
// em/ex of the font size. A value that is not a length, or none a double can hold, gives
// `fallback`.
double ParseLength(QStringView text, Axis axis, const QSizeF& viewport, double fontSize = 16,
                   double fallback = 0);
// A length to millimetres where it carries an absolute unit (or none: pixels); -1 for a
// percentage or nothing.
double AbsoluteLengthMm(QStringView text);

// "matrix(...) translate(...) ..." in order of writing: the first applies last.
QTransform ParseTransform(QStringView text);

// A transform written as CSS ("rotate(45deg)", "translate(10px, 5px)") in the
// attribute's syntax: the units dropped (degrees and pixels are the attribute's own).
// Empty for a text with no transform function in it.
QString CssTransform(QStringView text);

// The transform from a viewBox onto a viewport rectangle after preserveAspectRatio
// ("none", the nine alignments, "meet" or "slice").
QTransform ViewBoxTransform(const QRectF& viewBox, const QRectF& viewport, QStringView preserveAspectRatio);
// Whether `t` keeps right angles and scales both axes alike (turns, mirrors, moves).
bool IsSimilarity(const QTransform& t);
// A viewBox attribute; an empty rect when absent or invalid (no width or height).
QRectF ParseViewBox(QStringView text);

} // namespace qv::draw::svg
