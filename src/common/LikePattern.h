#pragma once
// The like-patterns of the system's name filters: "*" any run of characters, "?" one
// character, "#" one digit, "[abc]" / "[a-z]" one of a set, "[!abc]" one outside it.
// Everything else stands for itself. Characters are code points; a lone half of a
// surrogate pair, in the pattern or the text, is one character like any other.
#include <QString>
#include <QStringView>
#include <vector>

namespace qv {

// A pattern read once and matched against many texts.
class LikePattern {
public:
    // Without regard to case unless `caseSensitive`. An unclosed "[" stands for itself.
    explicit LikePattern(const QString& pattern, bool caseSensitive = false);
    // True when the whole of `text` matches.
    bool matches(QStringView text) const;

private:
    struct Token {
        enum Kind { Star, One, Digit, Set, Literal };
        explicit Token(Kind k) : kind(k) {}
        Kind kind;
        bool negated = false;
        char32_t literal = 0;
        std::vector<std::pair<char32_t, char32_t>> ranges; // Set: inclusive ranges
    };
    bool tokenMatches(const Token& t, char32_t c) const;
    char32_t fold(char32_t c) const;

    std::vector<Token> m_tokens;
    bool m_caseSensitive;
};

// True when the whole of `text` matches `pattern` (case-insensitive).
bool IsLike(const QString& text, const QString& pattern);

} // namespace qv
