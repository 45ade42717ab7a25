#pragma once
// The exact decimal number of the JSON reader: a 96-bit unsigned integer, a sign and a
// power-of-ten scale from 0 to 28, like the decimal type the system's numbers were
// read into. 0.1 stays 0.1, and every number of up to 28 significant digits reads and
// writes back without a change of value.
#include <QString>
#include <QStringView>

namespace qv {

class JsonDecimal {
public:
    enum class ParseStatus { Ok, TypeMismatch, Overflow };

    JsonDecimal() = default;
    static JsonDecimal FromInt64(qint64 value);

    // Reads [+|-] digits [. digits] [e|E [+|-] digits] ("1.", ".5" and "1e3" included),
    // with "." as the point whatever the locale. Digits beyond what 96 bits hold are
    // rounded half to even; a scale beyond 28 is rounded away the same way. A text that
    // does not have that form is a type mismatch; a value beyond the range an overflow.
    // `out` is changed only on Ok.
    static ParseStatus Parse(QStringView text, JsonDecimal& out);

    // Plain decimal notation, "." as the point, no exponent, no trailing zeros after
    // the point, "-" only for values other than zero.
    QString toString() const;
    double toDouble() const;

    bool isZero() const { return m_hi == 0 && m_lo == 0; }
    bool isNegative() const { return m_negative && !isZero(); }
    int scale() const { return m_scale; }

    // Equal values compare equal whatever their scales (1.50 == 1.5).
    friend bool operator==(const JsonDecimal& a, const JsonDecimal& b);

private:
    // The mantissa as two words: m_hi holds bits 64..95.
    quint64 m_lo = 0;
    quint32 m_hi = 0;
    quint8 m_scale = 0;
    bool m_negative = false;
};

} // namespace qv
