#include "text/RegExpDialect.h"

#include "text/UnitScan.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <cstring>
#include <mutex>

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

namespace qv::regexp {

namespace {

bool isHex(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isOctal(QChar c) { return c >= u'0' && c <= u'7'; }

QString codeUnit(uint code) { return QStringLiteral("\\x{%1}").arg(code, 0, 16); }

// Reads an octal escape whose digits start at p[i] (a digit): at most three octal digits
// when the first is 0-3, two when it is 4-7. "\8" and "\9" are the digits themselves.
QString octalEscape(const QString& p, qsizetype& i) {
    const QChar first = p[i];
    if (!isOctal(first)) {
        ++i;
        return QString(first);
    }
    const int most = first <= u'3' ? 3 : 2;
    uint value = 0;
    int taken = 0;
    while (taken < most && i < p.size() && isOctal(p[i])) {
        value = value * 8 + uint(p[i].unicode() - u'0');
        ++i;
        ++taken;
    }
    return codeUnit(value);
}

// Capturing groups of PCRE2 that an opening "(" at p[i] starts: a bare "(" and the named
// forms "(?<name>", "(?'name'", "(?P<name>".
bool opensCapture(const QString& p, qsizetype i) {
    if (i + 1 >= p.size() || p[i + 1] != u'?')
        return true;
    if (i + 2 >= p.size())
        return false;
    const QChar c = p[i + 2];
    if (c == u'\'')
        return true;
    if (c == u'<')
        return i + 3 < p.size() && p[i + 3] != u'=' && p[i + 3] != u'!';
    return c == u'P' && i + 3 < p.size() && p[i + 3] == u'<';
}

// One escape at p[i] == '\'. Outside a class, "\1" … "\99" are back-references when that
// many groups were opened before (two digits when both fit, else one); the rest are
// octal characters. A back-reference to a group that took no part matches the empty
// text, as in the older engine.
QString translateEscape(const QString& p, qsizetype& i, bool inClass, int groupsOpened) {
    if (i + 1 >= p.size()) {
        ++i;
        return QStringLiteral("\\");
    }
    const QChar c = p[i + 1];
    if (c == u'u') {
        if (i + 5 < p.size() && isHex(p[i + 2]) && isHex(p[i + 3]) && isHex(p[i + 4]) && isHex(p[i + 5])) {
            const uint code = p.mid(i + 2, 4).toUInt(nullptr, 16);
            i += 6;
            return codeUnit(code);
        }
        i += 2; // "\u" without four hex digits is the letter
        return QStringLiteral("u");
    }
    if (c == u'v') {
        i += 2;
        return codeUnit(0x0b);
    }
    if (isDigit(c)) {
        if (!inClass && c != u'0') {
            const int one = c.unicode() - u'0';
            if (i + 2 < p.size() && isDigit(p[i + 2])) {
                const int two = one * 10 + (p[i + 2].unicode() - u'0');
                if (two <= groupsOpened) {
                    i += 3;
                    return QStringLiteral("(?:(?(%1)\\g{%1}|))").arg(two);
                }
            }
            if (one <= groupsOpened) {
                i += 2;
                return QStringLiteral("(?:(?(%1)\\g{%1}|))").arg(one);
            }
        }
        ++i;
        return octalEscape(p, i);
    }
    i += 2;
    return p.mid(i - 2, 2);
}

} // namespace

QString TranslatePattern(const QString& p) {
    QString out;
    out.reserve(p.size() + 16);
    // Newlines are line feeds only, whatever the library was built with: "." matches a
    // carriage return as it did.
    out += QStringLiteral("(*LF)");
    int groupsOpened = 0;
    bool inClass = false;
    qsizetype i = 0;
    const qsizetype n = p.size();
    while (i < n) {
        const QChar c = p[i];
        if (c == u'\\') {
            out += translateEscape(p, i, inClass, groupsOpened);
            continue;
        }
        if (inClass) {
            if (c == u']')
                inClass = false;
            if (c == u'[') // literal in the older engine; PCRE2 would read "[:" forms
                out += u'\\';
            out += c;
            ++i;
            continue;
        }
        switch (c.unicode()) {
        case u'[':
            // A "]" right after the opening ends the class: "[]" matches nothing and "[^]"
            // any character.
            if (i + 1 < n && p[i + 1] == u']') {
                out += QStringLiteral("[^\\x{0}-\\x{10ffff}]");
                i += 2;
            } else if (i + 2 < n && p[i + 1] == u'^' && p[i + 2] == u']') {
                out += QStringLiteral("[\\x{0}-\\x{10ffff}]");
                i += 3;
            } else {
                inClass = true;
                const bool negated = i + 1 < n && p[i + 1] == u'^';
                out += negated ? QStringLiteral("[^") : QStringLiteral("[");
                i += negated ? 2 : 1;
            }
            break;
        case u'$':
            out += QStringLiteral("\\z"); // the end of the text, also before a final line feed
            ++i;
            break;
        case u'(':
            if (opensCapture(p, i))
                ++groupsOpened;
            out += c;
            ++i;
            break;
        default:
            out += c;
            ++i;
        }
    }
    return out;
}

struct Regex::Code {
    pcre2_code_16* code = nullptr;
    bool jit = false;
    bool caseless = false;
    int captures = 0;
    QString error;
    QString translated;
    // The same pattern compiled without UTF, for ForEachMatch: made on first use, null where
    // it would not mean the same on texts of the basic plane.
    mutable std::once_flag uncheckedMade;
    mutable pcre2_code_16* unchecked = nullptr;
    mutable bool uncheckedJit = false;
    Code() = default;
    Code(const Code&) = delete;
    Code& operator=(const Code&) = delete;
    ~Code() {
        pcre2_code_free_16(code);
        pcre2_code_free_16(unchecked);
    }
};

namespace {

// The groups the text actions and the translation add around a pattern of the user's:
// the whole-match group of the replacement, and the two of a back-reference.
constexpr int kAddedNesting = 3;

// Memory the interpreter may take for one match (it runs where the JIT is not there).
constexpr uint32_t kHeapLimitKiB = 512 * 1024;

// The JIT's stack grows with the backtracking a match keeps; beyond this it gives up.
constexpr size_t kJitStackFirst = 32 * 1024;
constexpr size_t kJitStackMost = 4 * 1024 * 1024;

// One match context and JIT stack per thread: matches on different threads never share
// a stack.
struct ThreadMatching {
    pcre2_match_context_16* context = nullptr;
    pcre2_jit_stack_16* stack = nullptr;
    ThreadMatching() {
        context = pcre2_match_context_create_16(nullptr);
        if (!context)
            throw std::bad_alloc();
        pcre2_set_heap_limit_16(context, kHeapLimitKiB);
        stack = pcre2_jit_stack_create_16(kJitStackFirst, kJitStackMost, nullptr);
        if (stack)
            pcre2_jit_stack_assign_16(context, nullptr, stack);
    }
    ~ThreadMatching() {
        pcre2_jit_stack_free_16(stack);
        pcre2_match_context_free_16(context);
    }
    ThreadMatching(const ThreadMatching&) = delete;
    ThreadMatching& operator=(const ThreadMatching&) = delete;
};

pcre2_match_context_16* threadContext() {
    thread_local ThreadMatching matching;
    return matching.context;
}

bool isGivingUp(int rc) {
    return rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT ||
           rc == PCRE2_ERROR_JIT_STACKLIMIT || rc == PCRE2_ERROR_NOMEMORY;
}

QString engineMessage(int code) {
    PCRE2_UCHAR16 buffer[256];
    const int n = pcre2_get_error_message_16(code, buffer, sizeof buffer / sizeof buffer[0]);
    return n > 0 ? QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), n) : QString();
}

pcre2_code_16* compileTranslated(const QString& translated, uint32_t options, int& error) {
    pcre2_compile_context_16* context = pcre2_compile_context_create_16(nullptr);
    if (context)
        pcre2_set_parens_nest_limit_16(context, uint32_t(kMostNestedGroups + kAddedNesting));
    PCRE2_SIZE errorOffset = 0;
    pcre2_code_16* code = pcre2_compile_16(reinterpret_cast<PCRE2_SPTR16>(translated.utf16()),
                                           PCRE2_SIZE(translated.size()), options, &error, &errorOffset, context);
    pcre2_compile_context_free_16(context);
    return code;
}

Regex::Code* compile(const QString& pattern, bool ignoreCase) {
    auto* c = new Regex::Code;
    c->caseless = ignoreCase;
    c->translated = TranslatePattern(pattern);
    int error = 0;
    c->code = compileTranslated(c->translated, PCRE2_UTF | (ignoreCase ? PCRE2_CASELESS : 0u), error);
    if (!c->code) {
        c->error = engineMessage(error);
        return c;
    }
    c->jit = pcre2_jit_compile_16(c->code, PCRE2_JIT_COMPLETE) == 0;
    uint32_t captures = 0;
    pcre2_pattern_info_16(c->code, PCRE2_INFO_CAPTURECOUNT, &captures);
    c->captures = int(captures);
    return c;
}

// Whether a part of the pattern may ask for case-insensitive matching: an option group
// "(?" whose letters hold an "i" ("(?i)", "(?mi:", "(?-i)"), looked for without regard to
// escapes, so that a doubt counts as a yes.
bool mayIgnoreCase(const QString& translated) {
    for (qsizetype at = translated.indexOf(u"(?"); at >= 0; at = translated.indexOf(u"(?", at + 2)) {
        for (qsizetype k = at + 2; k < translated.size(); ++k) {
            const QChar c = translated[k];
            if (c == u'i')
                return true;
            if (!(c.isLetter() && c.unicode() < 0x80) && c != u'-' && c != u'^')
                break;
        }
    }
    return false;
}

// A class that only negates a character type ("[^\\d]", "[^\\W]", ...) written as the
// opposite type ("\\D", "\\w"): the same characters (the types are ASCII), but without UTF
// the engine runs a type many times faster than a negated class over a text of CJK
// characters. Classes are found as the translation writes them ("[" inside one escaped).
QString withTypesForClasses(const QString& translated) {
    QString out;
    out.reserve(translated.size());
    const qsizetype n = translated.size();
    bool inClass = false;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = translated[i];
        if (c == u'\\') {
            if (i + 1 < n && translated[i + 1] == u'Q') // quoted text is not read: left as it is
                return translated;
            out += c;
            if (i + 1 < n)
                out += translated[++i];
            continue;
        }
        if (inClass) {
            inClass = c != u']';
            out += c;
            continue;
        }
        if (c == u'[' && i + 4 < n && translated[i + 1] == u'^' && translated[i + 2] == u'\\' &&
            QStringView(u"dDwWsS").contains(translated[i + 3]) && translated[i + 4] == u']') {
            const QChar type = translated[i + 3];
            out += u'\\';
            out += type.isLower() ? type.toUpper() : type.toLower();
            i += 4;
            continue;
        }
        inClass = c == u'[';
        out += c;
    }
    return out;
}

// Without UTF, each code unit is a character, so that no text, however formed, can lead
// the engine astray; on a text without surrogates it matches what the UTF form matches,
// as long as the pattern has no character outside the basic plane (a surrogate pair would
// be two characters) and matches case-sensitively (without UTF, only ASCII letters have
// cases). "(*UTF)" or "(*UCP)" in the pattern stop the compile, which leaves it without.
void makeUnchecked(const Regex::Code& c) {
    if (c.caseless || mayIgnoreCase(c.translated))
        return;
    if (ScanUnits(reinterpret_cast<const char16_t*>(c.translated.constData()), c.translated.size()).surrogate)
        return;
    int error = 0;
    pcre2_code_16* unchecked =
        compileTranslated(withTypesForClasses(c.translated), PCRE2_NEVER_UTF | PCRE2_NEVER_UCP, error);
    if (!unchecked)
        return;
    uint32_t captures = 0;
    pcre2_pattern_info_16(unchecked, PCRE2_INFO_CAPTURECOUNT, &captures);
    if (int(captures) != c.captures) {
        pcre2_code_free_16(unchecked);
        return;
    }
    c.uncheckedJit = pcre2_jit_compile_16(unchecked, PCRE2_JIT_COMPLETE) == 0;
    c.unchecked = unchecked;
}

} // namespace

MatchLimitError::MatchLimitError() : std::runtime_error(Message().toStdString()) {}

QString MatchLimitError::Message() {
    return QStringLiteral("正则表达式对此文本的计算量过大，已停止匹配，文本未作任何改动");
}

bool Regex::isValid() const { return d && d->code; }
QString Regex::errorString() const { return d ? d->error : QString(); }
int Regex::captureCount() const { return d ? d->captures : 0; }
bool Regex::isCaseInsensitive() const { return d && d->caseless; }

Regex CompilePattern(const QString& Pattern, bool IgnoreCase) {
    static QMutex mutex;
    static QHash<QString, Regex> cache[2];
    constexpr qsizetype kMostKept = 256;
    QHash<QString, Regex>& kept = cache[IgnoreCase ? 1 : 0];
    {
        QMutexLocker lock(&mutex);
        const auto it = kept.constFind(Pattern);
        if (it != kept.cend())
            return *it;
    }
    Regex re;
    re.d.reset(compile(Pattern, IgnoreCase));
    QMutexLocker lock(&mutex);
    if (kept.size() >= kMostKept)
        kept.clear();
    kept.insert(Pattern, re);
    return re;
}

namespace {

// The engine's offsets for one compiled pattern, freed with their owner.
struct MatchData {
    pcre2_match_data_16* data;
    explicit MatchData(const pcre2_code_16* code) : data(pcre2_match_data_create_from_pattern_16(code, nullptr)) {
        if (!data)
            throw std::bad_alloc();
    }
    ~MatchData() { pcre2_match_data_free_16(data); }
    MatchData(const MatchData&) = delete;
    MatchData& operator=(const MatchData&) = delete;
};

} // namespace

struct MatchIterator::State {
    MatchData match;
    pcre2_match_context_16* context;
    explicit State(const pcre2_code_16* code) : match(code), context(threadContext()) {}
};

MatchIterator::MatchIterator(const Regex& Compiled, const QString& Text) : m_re(Compiled), m_subject(Text) {
    if (!m_re.isValid()) {
        m_done = true;
        return;
    }
    start();
    takeSubject(Text);
}

void MatchIterator::start() {
    m_state = std::make_unique<State>(m_re.d->code);
    m_match.m_groups = m_re.d->captures;
    m_match.m_offsets = pcre2_get_ovector_pointer_16(m_state->match.data);
    static_assert(RegexMatch::kUnset == PCRE2_UNSET);
}

void MatchIterator::Restart(const QString& Text) {
    m_next = 0;
    m_match.m_set = 0;
    m_done = !m_re.isValid();
    if (!m_done)
        takeSubject(Text);
}

void MatchIterator::takeSubject(const QString& Text) {
    takeSubject(Text, ScanUnits(reinterpret_cast<const char16_t*>(Text.constData()), Text.size()).surrogate);
}

void MatchIterator::takeSubject(const QString& Text, bool MaySurrogates) {
    m_subject = Text;
    // The matcher is told not to check the text on each call (that would cost the whole
    // text per match), so the text it sees must be well formed. Texts without characters
    // outside the basic plane (nearly all) are known to be so from the scan alone.
    // The engine is given the length: the text need not end in a NUL (constData, not utf16,
    // which would copy a text that does not).
    if (MaySurrogates && !QStringView(m_subject).isValidUtf16()) {
        QChar* d = m_subject.data();
        const qsizetype n = m_subject.size();
        for (qsizetype k = 0; k < n; ++k) {
            if (d[k].isHighSurrogate() && k + 1 < n && d[k + 1].isLowSurrogate())
                ++k;
            else if (d[k].isSurrogate())
                d[k] = QChar(QChar::ReplacementCharacter);
        }
    }
    m_text = reinterpret_cast<const char16_t*>(m_subject.constData());
    m_match.m_subject = reinterpret_cast<const QChar*>(m_text);
}

MatchIterator::~MatchIterator() = default;

bool MatchIterator::Next() {
    if (m_done || m_next > m_subject.size()) {
        m_done = true;
        return false;
    }
    const Regex::Code& c = *m_re.d;
    const auto subject = reinterpret_cast<PCRE2_SPTR16>(m_text);
    const auto length = PCRE2_SIZE(m_subject.size());
    const int rc = c.jit ? pcre2_jit_match_16(c.code, subject, length, PCRE2_SIZE(m_next), 0, m_state->match.data,
                                              m_state->context)
                         : pcre2_match_16(c.code, subject, length, PCRE2_SIZE(m_next), PCRE2_NO_UTF_CHECK,
                                          m_state->match.data, m_state->context);
    if (rc <= 0) {
        m_done = true;
        m_match.m_set = 0;
        if (rc == PCRE2_ERROR_NOMATCH)
            return false;
        if (isGivingUp(rc))
            throw MatchLimitError();
        throw std::runtime_error(engineMessage(rc).toStdString());
    }
    m_match.m_set = rc;
    const auto start = qsizetype(m_match.m_offsets[0]);
    const auto end = qsizetype(m_match.m_offsets[1]);
    if (end > start) {
        m_next = end;
    } else {
        m_next = end + 1;
        if (end + 1 < m_subject.size() && QChar::isHighSurrogate(m_text[end]) && QChar::isLowSurrogate(m_text[end + 1]))
            ++m_next;
    }
    return true;
}

bool HasMatch(const Regex& Compiled, const QString& Text) {
    MatchIterator it(Compiled, Text);
    return it.Next();
}

// The dialect's insides that ForEachMatch reaches from outside the classes.
struct MatchAccess {
    static const Regex::Code& code(const Regex& re) { return *re.d; }
    static RegexMatch match(const QChar* subject, const size_t* offsets, int set, int groups) {
        RegexMatch m;
        m.m_subject = subject;
        m.m_offsets = offsets;
        m.m_set = set;
        m.m_groups = groups;
        return m;
    }
    static const size_t* offsets(const RegexMatch& m) { return m.m_offsets; }
    static int set(const RegexMatch& m) { return m.m_set; }
};

namespace {

// The stretch the engine has passed is checked once it is this long (8 KB, well inside
// the processor's first cache), and at the end.
constexpr qsizetype kCheckedStretch = 4096;


// The unit-by-unit matching of ForEachMatch; false when the text was not what it needs
// (or the engine gave up), after which the matches so far do not count.
bool eachUncheckedMatch(const Regex::Code& c, const QString& Text, Spaces Form,
                        const std::function<void(const RegexMatch&)>& Found) {
    const auto* text = reinterpret_cast<const char16_t*>(Text.constData());
    const qsizetype n = Text.size();
    const auto clean = [&](qsizetype from, qsizetype to) {
        const UnitsSeen seen = ScanUnits(text + from, to - from);
        return !seen.surrogate && !(Form == Spaces::Plain && seen.noBreakSpace);
    };
    const MatchData data(c.unchecked);
    pcre2_match_context_16* context = threadContext();
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer_16(data.data);
    const auto subject = reinterpret_cast<PCRE2_SPTR16>(text);
    qsizetype checked = 0, next = 0;
    while (next <= n) {
        const int rc =
            c.uncheckedJit
                ? pcre2_jit_match_16(c.unchecked, subject, PCRE2_SIZE(n), PCRE2_SIZE(next), 0, data.data, context)
                : pcre2_match_16(c.unchecked, subject, PCRE2_SIZE(n), PCRE2_SIZE(next), 0, data.data, context);
        if (rc == PCRE2_ERROR_NOMATCH)
            break;
        if (rc <= 0) // the engine gave up: the iterator's matching decides, and reports it
            return false;
        Found(MatchAccess::match(Text.constData(), ov, rc, c.captures));
        const auto start = qsizetype(ov[0]);
        const auto end = qsizetype(ov[1]);
        if (end - checked >= kCheckedStretch) {
            if (!clean(checked, end))
                return false;
            checked = end;
        }
        next = end > start ? end : end + 1;
    }
    return clean(checked, n);
}

} // namespace

void ForEachMatch(const Regex& Compiled, const QString& Text, Spaces Form,
                  const std::function<void(const RegexMatch&)>& Found, const std::function<void()>& Restart) {
    if (!Compiled.isValid())
        return;
    const Regex::Code& c = MatchAccess::code(Compiled);
    std::call_once(c.uncheckedMade, makeUnchecked, std::cref(c));
    if (c.unchecked) {
        if (eachUncheckedMatch(c, Text, Form, Found))
            return;
        Restart();
    }
    QString text = Text;
    if (Form == Spaces::Plain)
        text.replace(QChar(0x00A0), QChar(u' '));
    // The iterator matches its own copy, lone surrogates made U+FFFD; the matches' texts
    // come from the text as it was given.
    MatchIterator it(Compiled, text);
    while (it.Next()) {
        const RegexMatch& m = it.Match();
        Found(MatchAccess::match(text.constData(), MatchAccess::offsets(m), MatchAccess::set(m), m.captureCount()));
    }
}

namespace {

// A text written piece by piece into one buffer that doubles when full: a piece per
// match costs a copy of its characters, not a call into QString's growth checks.
class Builder {
public:
    explicit Builder(qsizetype capacity)
        : m_out(std::max<qsizetype>(capacity, 16), Qt::Uninitialized), m_at(m_out.data()), m_end(m_at + m_out.size()) {}
    void operator()(QStringView piece) {
        const qsizetype n = piece.size();
        if (n == 0)
            return;
        if (m_end - m_at < n)
            grow(n);
        std::memcpy(m_at, piece.data(), size_t(n) * sizeof(QChar));
        m_at += n;
    }
    QString take() {
        m_out.truncate(m_at - m_out.constData());
        return std::move(m_out);
    }

private:
    QString m_out;
    QChar* m_at;
    QChar* m_end;

    void grow(qsizetype needed) {
        const qsizetype used = m_at - m_out.constData();
        m_out.resize(std::max(2 * m_out.size(), used + needed));
        m_at = m_out.data() + used;
        m_end = m_out.data() + m_out.size();
    }
};

// The template's text for one match, handed to add() piece by piece.
template <class Add>
void expandTemplate(QStringView Template, const RegexMatch& Match, QStringView Text, Add& add) {
    const int groups = Match.captureCount();
    const qsizetype n = Template.size();
    qsizetype literalFrom = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (Template[i] != u'$' || i + 1 >= n)
            continue;
        const QChar c = Template[i + 1];
        QStringView piece;
        qsizetype used = 2;
        bool expand = true;
        if (c == u'$') {
            piece = Template.mid(i, 1);
        } else if (c == u'&') {
            piece = Match.capturedView(0);
        } else if (c == u'`') {
            piece = Text.left(Match.capturedStart(0));
        } else if (c == u'\'') {
            piece = Text.mid(Match.capturedEnd(0));
        } else if (isDigit(c)) {
            const int one = c.unicode() - u'0';
            const int two = i + 2 < n && isDigit(Template[i + 2]) ? one * 10 + (Template[i + 2].unicode() - u'0') : -1;
            if (two >= 1 && two <= groups) {
                piece = Match.capturedView(two);
                used = 3;
            } else if (one >= 1 && one <= groups) {
                piece = Match.capturedView(one);
            } else {
                expand = false;
            }
        } else {
            expand = false;
        }
        if (!expand)
            continue;
        add(Template.mid(literalFrom, i - literalFrom));
        add(piece);
        i += used - 1;
        literalFrom = i + 1;
    }
    add(Template.mid(literalFrom));
}

} // namespace

QString ExpandTemplate(QStringView Template, const RegexMatch& Match, QStringView Text) {
    QString out;
    auto add = [&out](QStringView piece) { out += piece; };
    expandTemplate(Template, Match, Text, add);
    return out;
}

QString ReplaceAll(const QString& Text, const QString& Pattern, const QString& Template) {
    return ReplaceAll(Text, CompilePattern(Pattern), Template);
}

QString ReplaceAll(const QString& Text, const Regex& re, const QString& Template) {
    if (!re.isValid())
        return Text;
    // A template without "$" is the same text at every match.
    const bool plain = !Template.contains(u'$');
    MatchIterator it(re, Text);
    if (!it.Next())
        return Text;
    Builder out(Text.size() + Text.size() / 4);
    qsizetype done = 0;
    do {
        const RegexMatch& m = it.Match();
        out(QStringView(Text).mid(done, m.capturedStart(0) - done));
        if (plain)
            out(Template);
        else
            expandTemplate(Template, m, Text, out);
        done = m.capturedEnd(0);
    } while (it.Next());
    out(QStringView(Text).mid(done));
    return out.take();
}

} // namespace qv::regexp
