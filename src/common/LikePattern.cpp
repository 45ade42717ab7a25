/*
 * Matches text against a LIKE-style pattern of *, ?, #, bracketed sets and literals. The
 * constructor turns the pattern's code points into a token list once, collapsing runs of * and
 * folding literals when case does not matter, and parses each set into ranges. matches walks the
 * text's code points against those tokens and backtracks only to the last * it has seen. Both
 * sides are split into code points first, so a surrogate pair counts as one character.
 */
#include "common/LikePattern.h"

#include <QChar>

namespace qv {

namespace {
// The code points of a text; a lone surrogate stays one code point of its own.
std::vector<char32_t> codePoints(QStringView s) {
    std::vector<char32_t> out;
    out.reserve(size_t(s.size()));
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            out.push_back(QChar::surrogateToUcs4(c, s[i + 1]));
            ++i;
        } else {
            out.push_back(c.unicode());
        }
    }
    return out;
}
} // namespace

LikePattern::LikePattern(const QString& pattern, bool caseSensitive) : m_caseSensitive(caseSensitive) {
    const std::vector<char32_t> p = codePoints(pattern);
    for (size_t i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        Token t(Token::Literal);
        if (c == U'*') {
            // Consecutive stars match the same as one, so only one token is kept.
            if (!m_tokens.empty() && m_tokens.back().kind == Token::Star)
                continue;
            t.kind = Token::Star;
        } else if (c == U'?') {
            t.kind = Token::One;
        } else if (c == U'#') {
            t.kind = Token::Digit;
        } else if (c == U'[') {
            // The set ends at the first "]" after the "[", so "]" cannot be a member of it.
            size_t close = i + 1;
            while (close < p.size() && p[close] != U']')
                ++close;
            if (close >= p.size()) {
                t.literal = c; // an unclosed "[" stands for itself
            } else {
                std::vector<char32_t> set(p.begin() + qsizetype(i) + 1, p.begin() + qsizetype(close));
                i = close;
                t.kind = Token::Set;
                if (!set.empty() && set.front() == U'!') {
                    t.negated = true;
                    set.erase(set.begin());
                }
                if (set.empty()) {
                    // "[]" matches nothing but the empty text; "[!]" any one character.
                    if (t.negated)
                        m_tokens.emplace_back(Token::One);
                    continue;
                }
                // For example, "[a-c-]" gives the range a..c and then "-" on its own.
                for (size_t k = 0; k < set.size(); ++k) {
                    // A "-" between two characters makes a range; at either end it is itself.
                    if (k + 2 < set.size() && set[k + 1] == U'-') {
                        t.ranges.emplace_back(set[k], set[k + 2]);
                        k += 2;
                    } else {
                        t.ranges.emplace_back(set[k], set[k]);
                    }
                }
            }
        } else {
            t.literal = fold(c);
        }
        m_tokens.push_back(std::move(t));
    }
}

char32_t LikePattern::fold(char32_t c) const {
    return m_caseSensitive ? c : QChar::toCaseFolded(c);
}

bool LikePattern::tokenMatches(const Token& t, char32_t c) const {
    switch (t.kind) {
    case Token::One: return true;
    case Token::Digit: return c >= U'0' && c <= U'9';
    case Token::Literal: return fold(c) == t.literal;
    case Token::Set: {
        auto inSet = [&t](char32_t x) {
            for (const auto& [from, to] : t.ranges)
                if (x >= from && x <= to)
                    return true;
            return false;
        };
        bool in = inSet(c);
        // Ranges are kept as written, so without case the character matches if any of its lower,
        // upper or folded forms lies in a range.
        if (!in && !m_caseSensitive)
            in = inSet(QChar::toLower(c)) || inSet(QChar::toUpper(c)) || inSet(QChar::toCaseFolded(c));
        return in != t.negated;
    }
    case Token::Star: return false;
    }
    return false;
}

bool LikePattern::matches(QStringView text) const {
    const std::vector<char32_t> s = codePoints(text);
    // Every token but "*" takes exactly one character: on a mismatch only the last "*"
    // needs to take one more, so the match is linear in most texts.
    size_t i = 0, p = 0;
    size_t starToken = SIZE_MAX, starText = 0;
    const size_t m = m_tokens.size();
    while (i < s.size()) {
        // A star first matches nothing; its token and text position are remembered so it can be
        // retried.
        if (p < m && m_tokens[p].kind == Token::Star) {
            starToken = p++;
            starText = i;
        } else if (p < m && tokenMatches(m_tokens[p], s[i])) {
            ++i;
            ++p;
        } else if (starToken != SIZE_MAX) {
            p = starToken + 1;
            i = ++starText;
        } else {
            return false;
        }
    }
    // Once the text is used up, only trailing stars may remain in the pattern.
    while (p < m && m_tokens[p].kind == Token::Star)
        ++p;
    return p == m;
}

bool IsLike(const QString& text, const QString& pattern) {
    // Builds the pattern anew on each call.
    return LikePattern(pattern).matches(text);
}

} // namespace qv
