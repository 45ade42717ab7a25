#pragma once
// Double writing: the one text form in which the system writes a double and reads it
// back. The calculator keeps its intermediate values in this form, and every tool that
// shows a double as text uses it, so that what one writes the other reads unchanged.
//
// Writing: the value rounded to at most 15 significant digits, trailing zeros dropped,
// "." as the point whatever the locale, a "0" before the point of a value below 1 in
// size ("0.5", "-0.25"). A decimal exponent of 15 or more, or of -5 or less, is written
// in E notation: the mantissa, "E", the exponent's sign and at least two exponent digits
// ("6.402373705728E+15", "1E-07", "-2.5E+100"). Negative zero is "0".
// Non-finite values (which the system's arithmetic treats as failures and never writes)
// come out as "NaN", "Infinity" and "-Infinity", texts the reader refuses.
#include <QString>
#include <QStringView>

namespace qv {

QString DoubleToText(double x);
// The same text put at the end of `out`.
void AppendDoubleText(QString& out, double x);

// The general text of a single-precision value: as DoubleToText, at most 7 significant
// digits, E notation from an exponent of 7 up or -5 down ("120", "33.33333", "1E+07",
// "1E-05"), which TextToDouble reads. Seven digits do not always tell two singles apart
// (33.33333 reads back as the single next to 100/3): the text is the value shown.
QString SingleToText(float x);

// Reads a whole text as a number: an optional "+" or "-", digits with an optional point
// ("12", "12.", ".5", "1.25"), and an optional exponent ("E" or "e", an optional sign and
// digits). Nothing else may stand before, inside or after it: no blanks, no thousands
// separators, no letters. Every text DoubleToText writes reads back to the value written.
// False, with `value` untouched, for any other text and for a number beyond the range of
// a double.
bool TextToDouble(QStringView text, double& value);

// The length of the longest leading part of `text` that TextToDouble accepts; 0 when
// the text does not begin with a number.
qsizetype LeadingNumberLength(QStringView text);

// The value as DoubleToText writes and TextToDouble reads it: x rounded to 15
// significant digits. Non-finite values come back unchanged.
double RoundToWrittenDigits(double x);

} // namespace qv
