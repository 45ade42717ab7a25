#pragma once
// Reading stored action lines: the one place where the action editor and the batch take
// a line apart, so that both read it alike (formats: docs/vardata-formats.md).
#include "vardata/ActionLineCodec.h"

#include <QString>
#include <QStringList>

namespace qv::vardata {

inline const QString kCrLf = QStringLiteral("\r\n");
inline const QString kRangeSeparator = QStringLiteral(" | ");

// The type word: the text before the first "," (the whole line when it has none).
QString ActionLineType(const QString& line);
// The line's fields split at every "," (field 1 is the type word).
QStringList ActionLineFields(const QString& line);
// The lines of an action text (CR LF joined); none for an empty text.
QStringList ActionTextLines(const QString& actionText);
// A stored colour field as the host's colour text: "|" back to ",".
QString ColourFieldText(const QString& field);
// The host's colour text as a colour field: "," written "|".
QString ColourTextField(const QString& colour);

// A field or record value as a message quotes it: up to 50 characters as they are, a
// longer one cut there and followed by "……", so that no field fills the screen.
QString QuotedInMessage(const QString& text);

// A variable-text line's ranges and limits, from the text after the type word.
struct VariableTextFields {
    QList<TextRange> Ranges;
    QString WidthLimit;  // "0": none
    QString HeightLimit; // "0": none
    QString DeformFlag;  // not "0": the text may lose its proportions
};
// False for an empty text or one missing a "," in a range or the limits' three fields.
bool ReadVariableText(const QString& t, VariableTextFields& fields);

} // namespace qv::vardata
