/*
 * Turns query text into a flat vector of tokens that always ends with an End token, scanning left
 * to right and choosing each token by its first character. The kinds are numbers, quoted strings
 * with doubled quotes, @ and $ names, identifiers, braced dimensions, and one- or two-character
 * operators. endsOperand looks at the last token pushed to decide whether a "." starts a number or
 * is member access. scanNumber reads both plain numbers and the number inside a dimension. Every
 * error throws HostError carrying the character position of the offending token.
 */
#include "automation/draw/internal/QueryLexer.h"

#include "automation/draw/HostError.h"
#include "automation/draw/Units.h"

#include <charconv>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::internal {

namespace {

// Throws HostError with the position both in the message and as a field, so callers need no return
// after it.
[[noreturn]] void fail(const QString& what, int pos) {
    throw HostError(u"查询语句在位置%1有错：%2"_s.arg(pos).arg(what), 0, pos);
}

bool isIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isIdentPart(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// A number ends an operand; after one a "." is member access, not a leading point.
bool endsOperand(const std::vector<Token>& toks) {
    // An empty list means the start of the text, where ".5" is a number.
    if (toks.empty()) return false;
    switch (toks.back().kind) {
    case Tok::Number:
    case Tok::String:
    case Tok::Ident:
    case Tok::At:
    case Tok::Dollar:
    case Tok::Dim:
    case Tok::RParen:
    case Tok::RBrack:
        return true;
    default:
        return false;
    }
}

// Digits with an optional point (leading or trailing) and exponent; answers the end.
int scanNumber(const QString& s, int i, double& out) {
    // The point is taken even with no digits after it, so "12." scans whole. The exponent is
    // consumed only when a digit follows, so in "2e" the scan stops before the "e", and the "e"
    // then lexes as an identifier.
    const int start = i, n = int(s.size());
    while (i < n && s[i].isDigit()) ++i;
    if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && s[i].isDigit()) ++i;
    }
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        int j = i + 1;
        if (j < n && (s[j] == u'+' || s[j] == u'-')) ++j;
        if (j < n && s[j].isDigit()) {
            while (j < n && s[j].isDigit()) ++j;
            i = j;
        }
    }
    // The digits as Latin-1 ("12." as "12", ".5" as "0.5"); short ones need no allocation.
    int from = start, to = i;
    if (to > from && s[to - 1] == u'.') --to;
    char buf[72];
    int len = 0;
    bool ok = false;
    if (to - from < int(sizeof buf) - 2) {
        if (from < to && s[from] == u'.') buf[len++] = '0';
        for (int k = from; k < to; ++k) buf[len++] = char(s[k].unicode());
        const auto r = std::from_chars(buf, buf + len, out);
        // The parse must consume the whole buffer. A lone "." (possible only inside braces) trims
        // to nothing, leaves len 0, and fails with the not-a-number error.
        ok = r.ec == std::errc() && r.ptr == buf + len;
    } else {
        QString t = s.mid(from, to - from);
        if (t.startsWith(u'.')) t.prepend(u'0');
        out = t.toDouble(&ok);
    }
    if (!ok) fail(u"“%1”不是数字"_s.arg(s.mid(start, i - start)), start);
    return i;
}

// Matches case-insensitively, and a double quote also names inches. -1 means the name is unknown,
// and the dimension branch turns that into an error.
int unitCode(const QString& name) {
    const QString u = name.toLower();
    if (u == u"mm"_s) return UnitMillimeter;
    if (u == u"cm"_s) return UnitCentimeter;
    if (u == u"in"_s || u == u"inch"_s || u == u"\""_s) return UnitInch;
    if (u == u"pt"_s) return UnitPoint;
    if (u == u"m"_s) return UnitMeter;
    if (u == u"px"_s) return UnitPixel;
    if (u == u"ft"_s) return UnitFoot;
    return -1;
}

} // namespace

std::vector<Token> lexQuery(const QString& s) {
    // Reserves about one token per three characters, plus room for End.
    std::vector<Token> toks;
    toks.reserve(size_t(s.size()) / 3 + 2);
    const int n = int(s.size());
    int i = 0;
    // Sets i past the token, so the operator cases below advance without touching i themselves.
    auto push = [&](Tok k, int pos, int len) {
        Token t;
        t.kind = k;
        t.pos = pos;
        toks.push_back(t);
        i = pos + len;
    };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        const int pos = i;
        // "(.5)" lexes as the number 0.5, but in "a.5" the identifier ends an operand, so the
        // result is Dot followed by Number 5.
        if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit() && !endsOperand(toks))) {
            Token t;
            t.kind = Tok::Number;
            t.pos = pos;
            i = scanNumber(s, i, t.number);
            toks.push_back(t);
            continue;
        }
        // Strings use single quotes, and a doubled quote stands for one quote: 'it''s' gives it's.
        // Reaching the end of the text reports the opening quote's position.
        if (c == u'\'') {
            QString text;
            ++i;
            while (true) {
                if (i >= n) fail(u"从这里开始的文本缺少结束引号"_s, pos);
                if (s[i] == u'\'') {
                    if (i + 1 < n && s[i + 1] == u'\'') {
                        text += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += s[i++];
            }
            Token t;
            t.kind = Tok::String;
            t.pos = pos;
            t.text = text;
            toks.push_back(t);
            continue;
        }
        // The name must begin like an identifier, and the token text leaves out the sigil.
        if (c == u'@' || c == u'$') {
            int j = i + 1;
            if (j >= n || !isIdentStart(s[j])) fail(u"“%1”后面必须跟名称"_s.arg(c), pos);
            while (j < n && isIdentPart(s[j])) ++j;
            Token t;
            t.kind = c == u'@' ? Tok::At : Tok::Dollar;
            t.pos = pos;
            t.text = s.mid(i + 1, j - i - 1);
            toks.push_back(t);
            i = j;
            continue;
        }
        if (isIdentStart(c)) {
            int j = i + 1;
            while (j < n && isIdentPart(s[j])) ++j;
            Token t;
            t.kind = Tok::Ident;
            t.pos = pos;
            t.text = s.mid(i, j - i);
            toks.push_back(t);
            i = j;
            continue;
        }
        // Everything up to the first "}" is read as an optional sign, a number and a unit name.
        // For example, "{ -2.5 cm }" gives number -2.5 with the centimetre code. An empty or
        // unknown unit name is an error.
        if (c == u'{') {
            const int close = s.indexOf(u'}', i);
            if (close < 0) fail(u"从这里开始的尺寸缺少右花括号"_s, pos);
            const QString inner = s.mid(i + 1, close - i - 1).trimmed();
            int k = 0;
            double sign = 1;
            // The sign is taken here because scanNumber reads no sign of its own.
            if (k < inner.size() && (inner[k] == u'-' || inner[k] == u'+')) sign = inner[k++] == u'-' ? -1 : 1;
            double v = 0;
            const int after = [&] {
                if (k >= inner.size() || !(inner[k].isDigit() || inner[k] == u'.'))
                    fail(u"尺寸需要一个数字"_s, pos);
                return scanNumber(inner, k, v);
            }();
            const int unit = unitCode(inner.mid(after).trimmed());
            if (unit < 0) fail(u"未知单位“%1”"_s.arg(inner.mid(after).trimmed()), pos);
            Token t;
            t.kind = Tok::Dim;
            t.pos = pos;
            t.number = sign * v;
            t.unit = unit;
            toks.push_back(t);
            i = close + 1;
            continue;
        }
        // d is the next character, or a null QChar at the end of the text, for the two-character
        // operators.
        const QChar d = i + 1 < n ? s[i + 1] : QChar();
        switch (c.unicode()) {
        case '(': push(Tok::LParen, pos, 1); break;
        case ')': push(Tok::RParen, pos, 1); break;
        case '[': push(Tok::LBrack, pos, 1); break;
        case ']': push(Tok::RBrack, pos, 1); break;
        case '.': push(Tok::Dot, pos, 1); break;
        case ',': push(Tok::Comma, pos, 1); break;
        case '+': push(Tok::Plus, pos, 1); break;
        case '-': push(Tok::Minus, pos, 1); break; // "--" is two minus signs
        case '*': push(Tok::Star, pos, 1); break;
        case '/': push(Tok::Slash, pos, 1); break;
        // "=" and "==" are both Eq.
        case '=': push(Tok::Eq, pos, d == u'=' ? 2 : 1); break;
        case '<':
            // "<>" and "!=" both give Ne.
            if (d == u'>') push(Tok::Ne, pos, 2);
            else if (d == u'=') push(Tok::Le, pos, 2);
            else push(Tok::Lt, pos, 1);
            break;
        case '>':
            if (d == u'=') push(Tok::Ge, pos, 2);
            else push(Tok::Gt, pos, 1);
            break;
        case '!':
            if (d == u'=') push(Tok::Ne, pos, 2);
            else push(Tok::Bang, pos, 1);
            break;
        default: fail(u"意外的字符“%1”"_s.arg(c), pos);
        }
    }
    // End sits at the text length, so errors at the end of the query point just past the last
    // character.
    Token end;
    end.kind = Tok::End;
    end.pos = n;
    toks.push_back(end);
    return toks;
}

} // namespace qv::draw::internal
