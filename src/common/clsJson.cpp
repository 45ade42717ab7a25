/*
 * Reads JSON text into JsonValue trees and writes them back. Parse builds a Reader over the text,
 * which moves one cursor through it. Before each token, skip() passes blanks and comments. readMap
 * and readList call readKey and readValue, and readValue chooses the reader for the next token by
 * its first character. An error does not stop a read by itself: it becomes a line in a
 * clsStringBuilder, which Parse moves into m_errors. Only nesting past MaxDepth unwinds the whole
 * read, by throwing Abandon, and the writer gives up by TooDeep at the same depth.
 */
#include "common/clsJson.h"
#include "common/HexDigits.h"

#include "common/clsStringBuilder.h"

#include <QHash>

namespace qv {

namespace {
// Line end for the error that toString records.
const QString kCrLf = QStringLiteral("\r\n");
// The platform's descriptions of the failures a value can end with.
const QString kTypeMismatch = QStringLiteral("Type mismatch");
const QString kOverflow = QStringLiteral("Overflow");
const QString kDuplicateKey = QStringLiteral("This key is already associated with an element of this collection");

// Thrown by enter() past MaxDepth and caught only in Parse, so every level still being read is
// dropped at once.
struct Abandon {}; // a failure no map or list reading handles

// The characters a number may hold: readNumber takes the longest run of them and lets
// JsonDecimal::Parse judge it, so "1-2" reaches Parse whole.
bool isNumberChar(QChar c) {
    switch (c.unicode()) {
    case u'+': case u'-': case u'.': case u'e': case u'E':
        return true;
    default:
        return c >= u'0' && c <= u'9';
    }
}

} // namespace

// Positions are 0-based here; the error texts give them 1-based.
class clsJson::Reader {
public:
    // Holds a reference to the text, so the reader must not outlive it; error lines go into the
    // caller's builder.
    Reader(const QString& text, clsStringBuilder& errors) : m_s(text), m_n(text.size()), m_err(errors) {}

    // After what skip() passes, the text must start with a map or a list; anything else gives an
    // empty value, which Parse reports as "Invalid JSON".
    JsonValue top() {
        skip();
        if (at() == u'{')
            return readMap(0);
        if (at() == u'[')
            return readList(0);
        return {};
    }

private:
    // Past the end this gives a null character, which equals no token character, so a test against
    // "}" or "]" simply fails there.
    QChar at() const { return m_i < m_n ? m_s[m_i] : QChar(); }
    QString rest(qsizetype from) const { return m_s.mid(from); }
    QString next20(qsizetype from) const { return m_s.mid(from, 20); }
    QString last20() const { return m_s.right(20); }
    QString position() const { return QString::number(m_i + 1); }

    // The skipping machine: C in comment, S comment start seen, L long comment.
    void skip() {
        // Stops at the first character that is neither skipped nor inside a comment, leaving m_i
        // on it. Example: for "  // note" then a line break and "{", the two slashes set C, the
        // line break clears it, and the loop stops on "{". A single "/" or "*" outside a comment
        // is passed over as well.
        bool C = false, S = false, L = false;
        for (; m_i < m_n; ++m_i) {
            switch (m_s[m_i].unicode()) {
            case u'\r':
            case u'\n':
                if (!L)
                    S = C = false;
                break;
            case u'\t':
            case u' ':
            case u'(':
            case u')':
                break;
            case u',':
                C = false;
                break;
            case u'/':
                if (!L && S) {
                    S = false;
                    C = true;
                } else if (!L) {
                    S = true;
                    C = L = false;
                } else if (S) {
                    L = S = C = false;
                }
                break;
            case u'*':
                if (S) {
                    S = false;
                    C = L = true;
                } else {
                    S = true;
                }
                break;
            default:
                if (!C)
                    return;
            }
        }
    }

    // depth counts from 0 for the top map or list: level depth + 1.
    void enter(int depth) {
        // Depth 0 is the top level, so MaxDepth levels pass and the next one stops the read: with
        // 512, a map at depth 512 (level 513) abandons it.
        if (depth >= MaxDepth) {
            m_err.AppendNL(QStringLiteral("Nesting deeper than %1 at position %2").arg(MaxDepth).arg(m_i + 1));
            throw Abandon{};
        }
    }

    JsonValue readMap(int depth) {
        enter(depth);
        // The result shares the map, so entries added below still show in the value returned on
        // any early exit.
        auto map = std::make_shared<JsonMap>();
        JsonValue result(map);
        skip();
        if (at() != u'{') {
            m_err.AppendNL(QStringLiteral("Invalid Object at position ") + position() + QStringLiteral(" : ") + rest(m_i));
            return result;
        }
        ++m_i;
        for (;;) {
            skip();
            if (at() == u'}') {
                ++m_i;
                return result;
            }
            // At the end of the text without "}", the entries read so far are kept and the last 20
            // characters go into the error line.
            if (m_i >= m_n) {
                m_err.AppendNL(QStringLiteral("Missing '}': ") + last20());
                return result;
            }
            // A key without its colon is still returned after its error line, and its value is
            // read as usual.
            const QString key = readKey();
            QString failure;
            JsonValue value = readValue(depth, failure);
            // Only a number that fails sets failure; a nested map or list with errors still comes
            // back as a value and is added. A second value under a key already present ends this
            // map with the duplicate-key line.
            if (failure.isEmpty() && !map->Add(key, std::move(value)))
                failure = kDuplicateKey;
            // Any failure ends this map; the caller goes on from wherever the cursor stopped.
            if (!failure.isEmpty()) {
                m_err.AppendNL(failure + QStringLiteral(": ") + key);
                return result;
            }
        }
    }

    JsonValue readList(int depth) {
        enter(depth);
        auto list = std::make_shared<JsonList>();
        JsonValue result(list);
        skip();
        if (at() != u'[') {
            m_err.AppendNL(QStringLiteral("Invalid Array at position ") + position() + QStringLiteral(" : ") + next20(m_i));
            return result;
        }
        ++m_i;
        for (;;) {
            skip();
            if (at() == u']') {
                ++m_i;
                return result;
            }
            if (m_i >= m_n) {
                m_err.AppendNL(QStringLiteral("Missing ']': ") + last20());
                return result;
            }
            const qsizetype before = m_i;
            QString failure;
            JsonValue value = readValue(depth, failure);
            // A failed number ends the list; its error line shows the 20 characters after the
            // cursor.
            if (!failure.isEmpty()) {
                m_err.AppendNL(failure + QStringLiteral(": ") + next20(m_i));
                return result;
            }
            list->Add(std::move(value));
            // A misspelt true, false or null is read in place without moving on;
            // reading it again would never end.
            if (m_i == before)
                return result;
        }
    }

    // Answers repeat the same few keys in every object: share one copy of each.
    QString intern(QStringView v) {
        // The table is keyed by hash alone. On a collision with a different text, the key is
        // copied and not stored, so the first key keeps the slot. At most 4096 keys are stored per
        // Reader.
        const size_t h = qHash(v);
        const auto it = m_keys.constFind(h);
        // Returning the stored QString shares its buffer instead of making a new copy.
        if (it != m_keys.cend() && *it == v)
            return *it;
        QString s = v.toString();
        if (it == m_keys.cend() && m_keys.size() < 4096)
            m_keys.insert(h, s);
        return s;
    }

    QString readKey() {
        skip();
        // The common case, a double-quoted key of plain characters, in one step.
        if (at() == u'"') {
            qsizetype j = m_i + 1;
            while (j < m_n) {
                const char16_t c = m_s[j].unicode();
                // Stops at anything that sends the key to the slower path: a closing or stray
                // quote, a colon or a blank.
                if (c == u'"' || c == u'\'' || c == u':' || c == u' ' || c == u'\t' || c == u'\r' || c == u'\n')
                    break;
                ++j;
            }
            // Only a closing double quote lets this path finish; otherwise the cursor has not
            // moved, and the loop below reads the key again from its opening quote.
            if (j < m_n && m_s[j] == u'"') {
                const QString key = intern(QStringView(m_s).mid(m_i + 1, j - m_i - 1));
                m_i = j + 1;
                skip();
                // After what skip() passes, a quoted key must be followed by ":". Without one, the
                // error line is written and the key is returned with the cursor on the unexpected
                // character.
                if (at() != u':') {
                    m_err.AppendNL(QStringLiteral("Invalid Key at position ") + position() + QStringLiteral(" : ") + key);
                    return key;
                }
                ++m_i;
                return key;
            }
        }
        QString key;
        // dq and sq tell whether a double or single quote is open, and a colon ends the key only
        // when neither is. Example: a b:1 gives the key "ab" with the cursor on 1, and 'x:y':2
        // gives "x:y".
        bool dq = false, sq = false;
        while (m_i < m_n) {
            const QChar c = m_s[m_i];
            if (c == u'"' || c == u'\'') {
                bool& state = c == u'"' ? dq : sq;
                state = !state;
                ++m_i;
                if (!state) {
                    skip();
                    if (at() != u':') {
                        m_err.AppendNL(QStringLiteral("Invalid Key at position ") + position() + QStringLiteral(" : ") + key);
                        return key;
                    }
                }
                continue;
            }
            ++m_i;
            switch (c.unicode()) {
            case u':':
                if (!dq && !sq)
                    return key;
                key += c;
                break;
            case u'\r': case u'\n': case u'\t': case u' ':
                break;
            default:
                key += c;
            }
        }
        // Running off the end returns what was gathered, without an error line.
        return key;
    }

    // Everything other than a brace, bracket, quote, t, f or n is read as a number, so failure is
    // set only on that branch.
    JsonValue readValue(int depth, QString& failure) {
        skip();
        switch (at().unicode()) {
        case u'{': return readMap(depth + 1);
        case u'[': return readList(depth + 1);
        case u'"': case u'\'': return JsonValue(readText());
        case u't': case u'f': return readBoolean();
        case u'n': return readNull();
        default: return readNumber(failure);
        }
    }

    // Called with the cursor on the opening quote, " or ', which the text must also close with;
    // returns with the cursor past the closing quote.
    QString readText() {
        const QChar quote = m_s[m_i++];
        QString out;
        while (m_i < m_n) {
            // Copy the plain run at once: answers are mostly long texts without escapes.
            qsizetype j = m_i;
            while (j < m_n && m_s[j] != quote && m_s[j] != u'\\')
                ++j;
            out.append(QStringView(m_s).mid(m_i, j - m_i));
            m_i = j;
            if (m_i >= m_n)
                break;
            if (m_s[m_i] == quote) {
                ++m_i;
                return out;
            }
            ++m_i; // the backslash
            if (m_i >= m_n)
                break;
            const QChar e = m_s[m_i];
            switch (e.unicode()) {
            case u'"': case u'\\': case u'/': case u'\'': out += e; ++m_i; break;
            case u'b': out += QChar(8); ++m_i; break;
            case u'f': out += QChar(12); ++m_i; break;
            case u'n': out += QChar(10); ++m_i; break;
            case u'r': out += QChar(13); ++m_i; break;
            case u't': out += QChar(9); ++m_i; break;
            case u'u': {
                ++m_i;
                int code = 0;
                for (qsizetype k = 0; k < 4 && m_i + k < m_n; ++k) {
                    const int h = HexDigitValue(m_s[m_i + k]);
                    if (h < 0)
                        break;
                    code = code * 16 + h;
                }
                out += QChar(char16_t(code));
                m_i += 4;
                break;
            }
            default:
                break; // the backslash is dropped; the character is read as it stands
            }
        }
        m_i = std::min(m_i, m_n);
        return out;
    }

    JsonValue readBoolean() {
        // On a misspelling the cursor stays where it was and false is returned; readList's guard
        // relies on this.
        if (QStringView(m_s).mid(m_i, 4) == u"true") {
            m_i += 4;
            return JsonValue(true);
        }
        if (QStringView(m_s).mid(m_i, 5) == u"false") {
            m_i += 5;
            return JsonValue(false);
        }
        m_err.AppendNL(QStringLiteral("Invalid Boolean at position ") + position() + QStringLiteral(" : ") + rest(m_i));
        return JsonValue(false);
    }

    // A misspelt null gives an empty value rather than a null one, and the cursor does not move.
    JsonValue readNull() {
        if (QStringView(m_s).mid(m_i, 4) == u"null") {
            m_i += 4;
            return JsonValue::Null();
        }
        m_err.AppendNL(QStringLiteral("Invalid null value at position ") + position() + QStringLiteral(" : ") + rest(m_i));
        return {};
    }

    // For 12.5e3 the run stops at the following "," or "}", and the six characters go to
    // JsonDecimal::Parse. An Overflow or TypeMismatch status becomes the failure text that ends
    // the enclosing map or list, and the value is empty.
    JsonValue readNumber(QString& failure) {
        const qsizetype from = m_i;
        while (m_i < m_n && isNumberChar(m_s[m_i]))
            ++m_i;
        JsonDecimal d;
        switch (JsonDecimal::Parse(QStringView(m_s).mid(from, m_i - from), d)) {
        case JsonDecimal::ParseStatus::Ok: return JsonValue(d);
        case JsonDecimal::ParseStatus::Overflow: failure = kOverflow; break;
        case JsonDecimal::ParseStatus::TypeMismatch: failure = kTypeMismatch; break;
        }
        return {};
    }

    const QString& m_s;
    const qsizetype m_n;
    qsizetype m_i = 0;
    clsStringBuilder& m_err;
    // Maps the hash of a key text to the one stored copy; filled by intern().
    QHash<size_t, QString> m_keys;
};

// Each call starts with no errors.
JsonValue clsJson::Parse(const QString& Text) {
    m_errors.clear();
    clsStringBuilder errors;
    Reader reader(Text, errors);
    JsonValue result;
    try {
        result = reader.top();
        // Only when no map or list was found does "Invalid JSON" replace the error lines gathered
        // so far.
        if (result.isEmpty())
            errors.setTheString(QStringLiteral("Invalid JSON"));
    } catch (const Abandon&) {
        // An abandoned read gives no value at all, not even the levels read before; the nesting
        // line stays as the error text.
        result = JsonValue();
    }
    m_errors = errors.toString();
    return result;
}

namespace {
// Thrown by write() past MaxDepth and caught only in toString.
struct TooDeep {};

// depth: the level of v's map or list (the top one is level 1).
void write(const JsonValue& v, clsStringBuilder& out, int depth) {
    switch (v.kind()) {
    // An empty value writes nothing.
    case JsonValue::Kind::Empty: return;
    case JsonValue::Kind::Null: out.Append(QStringLiteral("null")); return;
    case JsonValue::Kind::Boolean: out.Append(v.toBool() ? QStringLiteral("true") : QStringLiteral("false")); return;
    case JsonValue::Kind::Number: out.Append(v.toDecimal().toString()); return;
    case JsonValue::Kind::Text:
    case JsonValue::Kind::Date:
        out.Append(QStringLiteral("\""));
        out.Append(v.toText());
        out.Append(QStringLiteral("\""));
        return;
    case JsonValue::Kind::Map: {
        // The top map or list is level 1, so level 513 throws; a map that holds itself reaches
        // that depth instead of recursing without end.
        if (depth > clsJson::MaxDepth)
            throw TooDeep{};
        out.Append(QStringLiteral("{"));
        bool first = true;
        // Entries come out in the map's own iteration order.
        for (const auto& [key, value] : *v.toMap()) {
            if (!first)
                out.Append(QStringLiteral(","));
            first = false;
            out.Append(QStringLiteral("\""));
            out.Append(key);
            out.Append(QStringLiteral("\":"));
            write(value, out, depth + 1);
        }
        out.Append(QStringLiteral("}"));
        return;
    }
    case JsonValue::Kind::List: {
        if (depth > clsJson::MaxDepth)
            throw TooDeep{};
        out.Append(QStringLiteral("["));
        bool first = true;
        for (const JsonValue& item : *v.toList()) {
            if (!first)
                out.Append(QStringLiteral(","));
            first = false;
            write(item, out, depth + 1);
        }
        out.Append(QStringLiteral("]"));
        return;
    }
    }
}
} // namespace

// Output already built is dropped on TooDeep, and only then is m_errors set; a successful write
// leaves earlier errors in place.
QString clsJson::toString(const JsonValue& V) const {
    clsStringBuilder out;
    try {
        write(V, out, 1);
    } catch (const TooDeep&) {
        // The reader would refuse the text, and a map that holds itself never ends.
        m_errors = QStringLiteral("Nesting deeper than %1").arg(MaxDepth) + kCrLf;
        return {};
    }
    return out.toString();
}

QString clsJson::Encode(const QString& Text) {
    clsStringBuilder out;
    for (const QChar c : Text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'"': out.Append(QStringLiteral("\\\"")); break;
        case u'\\': out.Append(QStringLiteral("\\\\")); break;
        case u'/': out.Append(QStringLiteral("\\/")); break;
        case 8: out.Append(QStringLiteral("\\b")); break;
        case 12: out.Append(QStringLiteral("\\f")); break;
        case 10: out.Append(QStringLiteral("\\n")); break;
        case 13: out.Append(QStringLiteral("\\r")); break;
        case 9: out.Append(QStringLiteral("\\t")); break;
        default:
            if (u >= 32 && u <= 126)
                out.Append(QString(c));
            else
                out.Append(QStringLiteral("\\u") + QString::number(int(u), 16).toUpper().rightJustified(4, u'0'));
        }
    }
    return out.toString();
}

} // namespace qv
