#pragma once
// The JSON reader and writer. The reader is lenient: it skips blanks, commas and
// parentheses between tokens, "//" and "/* */" comments, takes unquoted and
// single-quoted keys and texts, and reads numbers as exact decimals. It never throws:
// what it cannot read becomes a line of the error text, and it answers what it read.
// A new instance per use; only the error text stays between calls.
#include "common/JsonValue.h"

#include <QString>

namespace qv {

class clsJson {
public:
    // Maps and lists nested deeper than this (the top one is level 1) make Parse give
    // up: a deep answer from the network must not run the reader out of stack.
    static constexpr int MaxDepth = 512;

    // The top map or list; nothing when the text does not begin (after what is skipped)
    // with "{" or "[", or when the reading was abandoned.
    JsonValue Parse(const QString& Text);

    // The JSON text of V: no blanks or line breaks; texts and dates between double
    // quotes with nothing escaped; numbers in plain decimal notation with ".".
    // Maps and lists nested deeper than MaxDepth (or a map or list that holds itself)
    // give "" and the error text "Nesting deeper than 512".
    QString toString(const JsonValue& V) const;

    // Reading errors, one line each ending in CR LF ("Invalid JSON" alone when the text
    // holds no object or array).
    QString GetParserErrors() const { return m_errors; }
    void ClearParserErrors() { m_errors.clear(); }

    // JSON escaping (unused by toString): '"', '\' and '/' get a backslash; backspace,
    // form feed, line feed, carriage return and tab become \b \f \n \r \t; 32..126 stay;
    // everything else becomes \u and four upper-case hexadecimal digits.
    static QString Encode(const QString& Text);

private:
    class Reader;
    mutable QString m_errors;
};

} // namespace qv
