#pragma once
// The one place that knows the older scripting engine's regular-expression dialect.
//
// The patterns users type and keep (favourites, common patterns, patterns stored in
// documents and histories) are written for that engine; they run here on PCRE2 (its
// 16-bit library, called directly: a QString is matched in place). A pattern is
// translated once into the PCRE2 form and compiled once (a small thread-safe cache);
// every regular expression of the text tools goes through this file.
// docs/regular-expressions.md lists the translations.
//
// Options always: every match of the text, case-sensitive unless a caller asks,
// single-line ("^" and "$" at the ends of the text only), no Unicode properties ("\d",
// "\w", "\s" and "\b" are ASCII). Offsets and lengths are UTF-16 code units.
//
// A match on which the engine gives up (it would backtrack past its limit, or need more
// memory than it may take) throws MatchLimitError: it is never taken for "no match", so
// no caller replaces or counts on the strength of a search that did not finish.
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <stdexcept>

namespace qv::regexp {

// Groups may nest this deep in a pattern the user writes; the analyser refuses deeper
// nesting, as the engine does (its own default bound, which the compiler then gets with
// room for the groups the translation and the text actions add around a pattern).
inline constexpr int kMostNestedGroups = 250;

// Thrown when the engine gives up a match. what() is the message for the user (UTF-8).
class MatchLimitError : public std::runtime_error {
public:
    MatchLimitError();
    static QString Message();
};

// The PCRE2 form of a pattern of the older dialect.
QString TranslatePattern(const QString& Pattern);

// A compiled pattern. Cheap to copy (copies share the compiled code), never changed after
// compiling, usable from several threads at once. A default-made one is invalid.
class Regex {
public:
    Regex() = default;
    bool isValid() const;
    // The engine's message for a pattern it refused; "" for a valid one.
    QString errorString() const;
    // The number of capturing groups; 0 when invalid.
    int captureCount() const;
    bool isCaseInsensitive() const;

    struct Code; // the compiled form (RegExpDialect.cpp)

private:
    friend Regex CompilePattern(const QString& Pattern, bool IgnoreCase);
    friend class MatchIterator;
    friend struct MatchAccess;
    std::shared_ptr<const Code> d;
};

// The translated pattern, compiled (with the JIT where the machine has it) once;
// isValid() false when the engine refuses it.
Regex CompilePattern(const QString& Pattern, bool IgnoreCase = false);

// One match, as the iterator's Match() shows it: valid until the iterator moves on.
class RegexMatch {
public:
    // Where group n (0 the whole match) starts and ends; -1 for a group that took no
    // part or that the pattern lacks.
    qsizetype capturedStart(int n = 0) const { return isSet(n) ? qsizetype(m_offsets[2 * n]) : -1; }
    qsizetype capturedEnd(int n = 0) const { return isSet(n) ? qsizetype(m_offsets[2 * n + 1]) : -1; }
    // 0 for a group that took no part.
    qsizetype capturedLength(int n = 0) const {
        return isSet(n) ? qsizetype(m_offsets[2 * n + 1] - m_offsets[2 * n]) : 0;
    }
    QStringView capturedView(int n = 0) const {
        return isSet(n) ? QStringView(m_subject + m_offsets[2 * n], capturedLength(n)) : QStringView();
    }
    QString captured(int n = 0) const { return capturedView(n).toString(); }
    int captureCount() const { return m_groups; }

private:
    friend class MatchIterator;
    friend struct MatchAccess;
    static constexpr size_t kUnset = ~size_t(0); // the engine's mark of a group without offsets
    bool isSet(int n) const { return n >= 0 && n < m_set && m_offsets[2 * n] != kUnset; }
    const QChar* m_subject = nullptr;
    const size_t* m_offsets = nullptr; // start and end of each group set, in pairs
    int m_set = 0;                     // groups 0 … m_set - 1 have offsets
    int m_groups = 0;
};

// The matches of a compiled pattern in a text, in order, with the older engine's rule
// after an empty match: the next search starts one character further (a surrogate pair
// is stepped over whole). A non-empty match is followed by a search at its end.
//
//   MatchIterator it(re, text);
//   while (it.Next()) use(it.Match());
//
// The text must outlive the iterator. Lone surrogates in the text are matched as
// U+FFFD, so offsets stay those of the text. Next() throws MatchLimitError when the
// engine gives up; an invalid pattern finds nothing.
class MatchIterator {
public:
    MatchIterator(const Regex& Compiled, const QString& Text);
    ~MatchIterator();
    MatchIterator(const MatchIterator&) = delete;
    MatchIterator& operator=(const MatchIterator&) = delete;

    bool Next();
    const RegexMatch& Match() const { return m_match; }
    // Starts again at the beginning of another text, keeping the engine's working memory:
    // for many short texts, each of which would otherwise cost an iterator of its own.
    void Restart(const QString& Text);

private:
    void start();
    void takeSubject(const QString& Text);
    void takeSubject(const QString& Text, bool MaySurrogates);
    struct State;
    Regex m_re;
    QString m_subject; // the text, or a copy with lone surrogates made U+FFFD
    const char16_t* m_text = nullptr; // m_subject's units
    std::unique_ptr<State> m_state;
    qsizetype m_next = 0;
    bool m_done = false;
    RegexMatch m_match;
};

// How a text action sees the spaces of a text: as they are, or its no-break spaces as
// plain spaces (matched as such and given as such).
enum class Spaces { AsTheyAre, Plain };

// Every match of a compiled pattern in a text, in order, as the iterator finds them, for
// callers that read all matches before they use any: Found(match) for each, the match's
// text taken from Text with its no-break spaces made plain when asked (lone surrogates
// stay as they are; they match as U+FFFD). The text is not read first: where the pattern
// means the same on any text of the basic plane (case-sensitive, no characters outside
// that plane), the engine matches it unit by unit, which no text can lead astray, and
// each stretch the engine has passed is checked while it is still in the processor's
// cache. A text that turns out to hold surrogates (or no-break spaces, when they are to
// be plain) is matched again from the start as the iterator matches it: Restart() is
// called first, and what Found() was given until then no longer counts. Throws
// MatchLimitError as the iterator does.
void ForEachMatch(const Regex& Compiled, const QString& Text, Spaces Form,
                  const std::function<void(const RegexMatch&)>& Found, const std::function<void()>& Restart);

// Whether the pattern matches anywhere in Text (false for an invalid pattern). Throws
// MatchLimitError as the iterator does.
bool HasMatch(const Regex& Compiled, const QString& Text);

// The replacement text of one match for a template of the older engine: "$1" … "$99"
// (two digits only when that group exists, else one digit and a literal digit), "$&" the
// match, "$`" the text before it, "$'" the text after it, "$$" one "$". Any other "$" and
// every backslash are literal. A group that took no part gives "".
QString ExpandTemplate(QStringView Template, const RegexMatch& Match, QStringView Text);

// Text with every match replaced through ExpandTemplate. A pattern the engine refuses
// leaves Text unchanged; MatchLimitError leaves nothing half replaced (the caller gets
// the exception, not a text).
QString ReplaceAll(const QString& Text, const QString& Pattern, const QString& Template);
QString ReplaceAll(const QString& Text, const Regex& Compiled, const QString& Template);

} // namespace qv::regexp
