// B_RegExp: the pattern analyser. It runs on every keystroke of the text window and the
// builder, so it reads each alternative once from the left with an index (a group's or
// a class's inside is simply read next) and finds brackets through tables made once per
// pattern: the time grows linearly with the pattern.
#include "text/B_RegExp.h"
#include "text/RegExpDialect.h"

#include <algorithm>

namespace qv::B_RegExp {

// Declared here because the header does not declare it; the reader attaches quantifiers to tokens
// with it.
qsizetype QuantifierAt(QStringView Rest, QString& Quantifier, QString& Description); // B_RegExp.cpp

namespace {

// Characters that end a run of ordinary characters outside a class. "-" and "," are not among
// them, so "a-b,c" is one run.
const QStringView kRunEnds = u"()*+?{}|\\^.$[]";
// Characters refused as the second end of an ordinary class range, so "[a-(]" fails.
const QStringView kRangeRefused = u"()*+?{}|\\^.$[]-";
// Characters whose escape stands for the character itself, such as "\." or "\-". Any other escape
// must be one of the letters or digits readEscape knows.
const QStringView kEscapableMeta = u"()*+?{}|\\^.$[]-";

// Which characters a backslash escapes (an escaped backslash escapes nothing).
std::vector<char> escapedFlags(QStringView p) {
    std::vector<char> escaped(size_t(p.size()), 0);
    for (qsizetype i = 0; i < p.size(); ++i) {
        if (p[i] == u'\\' && i + 1 < p.size()) {
            // In "\\(" the flags are 0, 1, 0: the second backslash is escaped and the "(" is not.
            escaped[size_t(i + 1)] = 1;
            ++i;
        }
    }
    return escaped;
}

// For each offset of the pattern, the capturing groups opened before it: the "(" of a
// copy in which each "\(", "(?:", "(?=" and "(?!" is masked (a "(" inside a class
// counts, as the group count has it).
std::vector<qint32> capturesBefore(QStringView p) {
    const qsizetype n = p.size();
    std::vector<char> masked(size_t(n), 0);
    // "\(" is masked whole, so its "(" is never counted and cannot begin a "(?" mask either.
    for (qsizetype i = 0; i + 1 < n; ++i) {
        if (p[i] == u'\\' && p[i + 1] == u'(') {
            masked[size_t(i)] = masked[size_t(i + 1)] = 1;
            ++i;
        }
    }
    for (qsizetype i = 0; i + 2 < n; ++i) {
        if (p[i] == u'(' && !masked[size_t(i)] && p[i + 1] == u'?' &&
            (p[i + 2] == u':' || p[i + 2] == u'=' || p[i + 2] == u'!'))
            masked[size_t(i)] = 1;
    }
    // before[k] counts the groups opened in p[0..k), and the extra entry covers the offset after
    // the last character. In "(a)\1", before[3] is 1, which lets that "\1" read as a
    // backreference.
    std::vector<qint32> before(size_t(n + 1), 0);
    for (qsizetype i = 0; i < n; ++i)
        before[size_t(i + 1)] = before[size_t(i)] + ((p[i] == u'(' && !masked[size_t(i)]) ? 1 : 0);
    return before;
}

// The alternatives of the pattern as (start, length): it is cut at each bar that lies in
// no group (no more ")" than "(" follow it) and in no class (looking ahead, no "]" comes
// before a "["). Escaped characters take no part.
std::vector<std::pair<qsizetype, qsizetype>> splitAlternatives(QStringView p, const std::vector<char>& escaped) {
    const qsizetype n = p.size();
    std::vector<char> splits(size_t(n), 0);
    qint64 closesAfter = 0;
    qint64 opensAfter = 0;
    QChar nextBracket; // the first unescaped "[" or "]" behind the current offset
    // The scan runs from the right, so the counts and the next bracket describe what lies after
    // each bar. In "a|(b|c)" the inner bar has a ")" and no "(" after it and is kept, while the
    // outer bar sees one of each and splits the pattern into (0,1) and (2,5).
    for (qsizetype i = n - 1; i >= 0; --i) {
        if (escaped[size_t(i)])
            continue;
        const QChar c = p[i];
        if (c == u'|')
            splits[size_t(i)] = closesAfter <= opensAfter && nextBracket != u']';
        else if (c == u')')
            ++closesAfter;
        else if (c == u'(')
            ++opensAfter;
        else if (c == u'[' || c == u']')
            nextBracket = c;
    }
    std::vector<std::pair<qsizetype, qsizetype>> alternatives;
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (splits[size_t(i)]) {
            alternatives.emplace_back(start, i - start);
            start = i + 1;
        }
    }
    // The last alternative is always added, so a pattern with no splitting bar is one alternative,
    // and an empty pattern gives one of length 0.
    alternatives.emplace_back(start, n - start);
    return alternatives;
}

const char16_t* const kControlNames[26] = {
    u"标题开始", u"正文开始", u"正文结束", u"传输结束", u"请求",     u"收到通知",     u"响铃",
    u"退格",     u"水平制表符", u"换行键", u"垂直制表符", u"换页键", u"回车键",       u"不用切换",
    u"启用切换", u"数据链路转义", u"设备控制1", u"设备控制2", u"设备控制3", u"设备控制4", u"拒绝接收",
    u"同步空闲", u"结束传输块", u"取消",     u"媒介结束", u"代替"};

const QString kEscapeFault = QStringLiteral("转义符\\后面的字符输入错误");

// Reads one alternative.
class AlternativeReader {
public:
    // base is the alternative's offset in the whole pattern. It indexes the shared tables and
    // gives tokens their pattern offsets. Brackets are matched here, so the nesting depth is known
    // before Read. The referenced tables and token list must outlive the reader.
    AlternativeReader(QStringView alt, qsizetype base, const std::vector<char>& escaped,
                      const std::vector<qint32>& captures, std::vector<RegExpToken>& tokens)
        : a(alt), base(base), escaped(escaped), captures(captures), tokens(tokens) {
        matchBrackets();
    }

    QString Read() {
        // Refused before any element is read: deeper nesting makes every group's token
        // text (its whole inside) add up to the square of the pattern.
        if (deepestGroup > size_t(regexp::kMostNestedGroups))
            return QStringLiteral("圆括号嵌套过深，最多嵌套") + QString::number(regexp::kMostNestedGroups) +
                   QStringLiteral("层");
        // Each step either answers a fault or moves i forward, which ends the loop. inClass
        // decides which reader takes the next character.
        while (i < a.size()) {
            const QString fault = inClass ? readInClass() : readOutside();
            if (!fault.isEmpty())
                return fault;
        }
        return {};
    }

private:
    QStringView a;
    qsizetype base;
    const std::vector<char>& escaped; // of the whole pattern
    const std::vector<qint32>& captures;
    std::vector<RegExpToken>& tokens;
    std::vector<qsizetype> closeOf; // for each "(" or "[" opening outside a class: its closing, or -1
    qsizetype i = 0;
    // The level given to new tokens: 1 for the alternative's top elements, one more inside each
    // open group or class.
    qint32 level = 1;
    bool inClass = false;
    qsizetype classBody = 0; // offset right after the class's opening
    // The largest number of "(" open at once; a "(" inside a class is not counted.
    size_t deepestGroup = 0;

    bool isEscaped(qsizetype k) const { return escaped[size_t(base + k)] != 0; }

    // Each class runs from "[" to the first unescaped "]" after it ("[]" closes at once);
    // each group to its matching ")", brackets inside a class and escaped ones not counted.
    void matchBrackets() {
        const qsizetype n = a.size();
        closeOf.assign(size_t(n), -1);
        std::vector<qsizetype> open;
        for (qsizetype k = 0; k < n; ++k) {
            if (isEscaped(k))
                continue;
            const QChar c = a[k];
            if (c == u'[') {
                qsizetype j = k + 1;
                while (j < n && (a[j] != u']' || isEscaped(j)))
                    ++j;
                if (j >= n)
                    continue; // an unclosed class is refused when it is read
                closeOf[size_t(k)] = j;
                // Jumping to the "]" keeps brackets inside a class out of group matching.
                k = j;
            } else if (c == u'(') {
                open.push_back(k);
                deepestGroup = std::max(deepestGroup, open.size());
            } else if (c == u')' && !open.empty()) {
                closeOf[size_t(open.back())] = k;
                open.pop_back();
            }
        }
    }

    // The token starts at the current read offset, so callers add before moving i. The returned
    // reference holds only until the next add, since push_back may move the elements.
    RegExpToken& add(qint32 kind, QStringView text, const QString& description) {
        RegExpToken t;
        t.Level = level;
        t.Kind = kind;
        t.Text = text.toString();
        t.Description = description;
        t.StartPos = qint32(base + i);
        t.EndPos = t.StartPos + qint32(text.size());
        t.QuantifierEndPos = t.EndPos;
        tokens.push_back(std::move(t));
        return tokens.back();
    }

    // The quantifier at `at` goes on token `t`; answers its length.
    qsizetype quantify(RegExpToken& t, qsizetype at) {
        // For "a{2,3}", the token "a" ends at 1 and its quantifier ends at 6.
        const qsizetype len = QuantifierAt(a.mid(at), t.Quantifier, t.QuantifierDescription);
        t.QuantifierEndPos = t.EndPos + qint32(len);
        return len;
    }
    // Used after a closing bracket: openGroup or openClass already put that quantifier on the
    // group's or class's token, so it is only stepped over here.
    qsizetype skipQuantifier(qsizetype at) {
        QString q, d;
        return QuantifierAt(a.mid(at), q, d);
    }

    // length is the code units the escape spans. boundary marks "\b" and "\B", which take no
    // quantifier and are refused in a class. fault marks a trailing backslash or an unknown
    // character.
    struct Escape {
        qsizetype length = 0;
        QString description;
        bool boundary = false;
        bool fault = false;
    };

    Escape readEscape() const {
        Escape e;
        if (i + 1 >= a.size()) {
            e.fault = true;
            return e;
        }
        const QChar c = a[i + 1];
        e.length = 2;
        switch (c.unicode()) {
        case u's': e.description = QStringLiteral("不可见字符\\n\\r\\t\\v\\f"); return e;
        case u'S': e.description = QStringLiteral("非不可见字符"); return e;
        case u'w': e.description = QStringLiteral("字母\\数字\\下划线"); return e;
        case u'W': e.description = QStringLiteral("非字母\\数字\\下划线"); return e;
        case u'd': e.description = QStringLiteral("0-9数字"); return e;
        case u'D': e.description = QStringLiteral("非0-9数字"); return e;
        case u'f': e.description = QStringLiteral("换页符"); return e;
        case u'n': e.description = QStringLiteral("换行符"); return e;
        case u'r': e.description = QStringLiteral("回车符"); return e;
        case u'v': e.description = QStringLiteral("垂直制表符"); return e;
        case u't': e.description = QStringLiteral("Tab"); return e;
        case u'b': e.description = QStringLiteral("单词边界"); e.boundary = true; return e;
        case u'B': e.description = QStringLiteral("非单词边界"); e.boundary = true; return e;
        case u'x':
            e.length = std::min<qsizetype>(4, a.size() - i);
            e.description = QStringLiteral("十六进制字符");
            return e;
        case u'u':
            e.length = std::min<qsizetype>(6, a.size() - i);
            e.description = QStringLiteral("Unicode字符");
            return e;
        case u'c': {
            // Before its letter is typed, "\c" stays a control character without a name.
            e.length = std::min<qsizetype>(3, a.size() - i);
            e.description = QStringLiteral("控制字符：");
            if (e.length == 3) {
                // "A" (65) gives 1 and the first name, "Z" gives 26; any other character gets no
                // name.
                const int code = a[i + 2].unicode() - 64;
                if (code >= 1 && code <= 26)
                    e.description += QString::fromUtf16(kControlNames[code - 1]);
            }
            return e;
        }
        default:
            break;
        }
        if (c >= u'0' && c <= u'9') {
            const int digit = c.unicode() - u'0';
            // A digit from 1 to 8 is a backreference of two code units when at least that many
            // capturing groups open before the backslash. With "(a)" before it, "\12" reads as
            // "\1" and an ordinary "2"; with no group, the whole run "\12" is one octal character.
            if (digit >= 1 && digit <= 8 && captures[size_t(base + i)] >= digit) {
                e.description = QStringLiteral("引用分组") + c;
                return e;
            }
            qsizetype j = i + 1;
            while (j < a.size() && a[j] >= u'0' && a[j] <= u'9')
                ++j;
            e.length = j - i;
            e.description = QStringLiteral("八进制字符");
            return e;
        }
        if (kEscapableMeta.contains(c)) {
            e.description = QString(c);
            return e;
        }
        e.fault = true;
        return e;
    }

    QString readOutside() {
        const QChar c = a[i];
        switch (c.unicode()) {
        case u'.': {
            RegExpToken& t = add(1, a.mid(i, 1), QStringLiteral("任意非空字符"));
            i += 1 + quantify(t, i + 1);
            return {};
        }
        case u'^':
            // Anchors take no quantifier here; the pair check has already refused "^*", "$+" and
            // the like.
            add(3, a.mid(i, 1), QStringLiteral("句首检测"));
            ++i;
            return {};
        case u'$':
            add(3, a.mid(i, 1), QStringLiteral("句尾检测"));
            ++i;
            return {};
        case u'|':
            // A bar read here lies inside a group, since bars outside any group split the
            // alternatives.
            add(9, a.mid(i, 1), QStringLiteral("或"));
            ++i;
            return {};
        case u'\\': {
            const Escape e = readEscape();
            if (e.fault)
                return kEscapeFault;
            RegExpToken& t = add(e.boundary ? 3 : 1, a.mid(i, e.length), e.description);
            const qsizetype q = e.boundary ? 0 : quantify(t, i + e.length);
            i += e.length + q;
            return {};
        }
        case u'[':
            return openClass();
        case u']':
            return QStringLiteral("未找到与]匹配的起始中括号[，如需输入]字符，请使用转义形式\\]");
        case u'-': {
            RegExpToken& t = add(2, a.mid(i, 1), QStringLiteral("普通字符"));
            i += 1 + quantify(t, i + 1);
            return {};
        }
        case u'(':
            return openGroup();
        case u')':
            // The quantifier was put on the group's token.
            ++i;
            i += skipQuantifier(i);
            // An unmatched ")" cannot push the level below 0.
            level = std::max(level - 1, 0);
            return {};
        default:
            break;
        }
        // A run of ordinary characters; before a quantifier its last character is an
        // element of its own, so that the quantifier belongs to that character alone.
        qsizetype j = i + 1;
        while (j < a.size() && !kRunEnds.contains(a[j]))
            ++j;
        // For "abc*" this yields "ab" and then "c" carrying "*". A one-character run such as "a*"
        // stays whole.
        if (j < a.size() && (a[j] == u'*' || a[j] == u'+' || a[j] == u'?' || a[j] == u'{')) {
            // A surrogate pair counts as one character, so a quantifier never splits it.
            const qsizetype last =
                (j - 2 >= i && a[j - 1].isLowSurrogate() && a[j - 2].isHighSurrogate()) ? 2 : 1;
            if (j - i > last)
                j -= last;
        }
        RegExpToken& t = add(2, a.mid(i, j - i), QStringLiteral("普通字符"));
        i = j + quantify(t, j);
        return {};
    }

    QString openClass() {
        const qsizetype close = closeOf[size_t(i)];
        if (close < 0)
            return QStringLiteral("未找到匹配的结束中括号 ] 或  []中没有内容，如需输入[字符，请使用转义形式\\[");
        // The class token covers the whole class with its brackets, and its quantifier is the one
        // after the "]".
        const bool negated = i + 1 < close && a[i + 1] == u'^';
        RegExpToken& t =
            add(4, a.mid(i, close - i + 1), negated ? QStringLiteral("任一非序列中字符") : QStringLiteral("序列中任一个"));
        quantify(t, close + 1);
        // Reading resumes inside the class, past "[" or "[^". classBody marks where the members
        // start, so a "^" or "-" there is an ordinary member.
        i += negated ? 2 : 1;
        classBody = i;
        ++level;
        inClass = true;
        return {};
    }

    QString openGroup() {
        const qsizetype close = closeOf[size_t(i)];
        if (close < 0)
            return QStringLiteral("未找到匹配的结束圆括号 ) ");
        qint32 kind = 6;
        QString description = QStringLiteral("可引用分组");
        qsizetype opening = 1;
        // a[i + 1] and a[i + 2] exist: close lies after i, and when a[i + 1] is "?" it is not the
        // ")", so close is at least i + 2.
        if (a[i + 1] == u'?') {
            const QChar c = a[i + 2];
            if (c == u'=') {
                kind = 8;
                description = QStringLiteral("满足特征校验");
            } else if (c == u'!') {
                kind = 8;
                description = QStringLiteral("不满足特征校验");
            } else if (c == u':') {
                kind = 7;
                description = QStringLiteral("不可引用分组");
            } else {
                return QStringLiteral("出现错误字符组合(?)");
            }
            opening = 3;
        }
        RegExpToken& t = add(kind, a.mid(i, close - i + 1), description);
        quantify(t, close + 1);
        // Only the opening is stepped over. The group's inside is read next, one level deeper, and
        // its ")" lowers the level again.
        i += opening;
        ++level;
        return {};
    }

    QString readInClass() {
        const QChar c = a[i];
        if (c == u'[')
            return QStringLiteral("[]中不能单独出现[ ，如需输入[字符，请使用转义形式\\[");
        if (c == u']') {
            ++i;
            i += skipQuantifier(i);
            level = std::max(level - 1, 0);
            inClass = false;
            return {};
        }
        if (c == u'\\') {
            const Escape e = readEscape();
            if (e.fault)
                return kEscapeFault;
            if (e.boundary)
                return QStringLiteral("在[]中不能出现边界检测标志");
            add(5, a.mid(i, e.length), e.description);
            i += e.length;
            return {};
        }
        if (c == u'^' && i != classBody)
            return QStringLiteral("在[]中出现^,且没有转义");
        // A "-" forms a range only when it is not the first member, not right before "]", and
        // follows a single member of this class that is not already a range. So "[a-c-e]" gives
        // the range "a-c", then a literal "-", then "e".
        if (c == u'-' && i != classBody && i + 1 < a.size() && a[i + 1] != u']' && !tokens.empty() &&
            tokens.back().Kind == 5 && tokens.back().Level == level && !tokens.back().Description.contains(u"范围"))
            return readRange();
        const qsizetype len = (c.isHighSurrogate() && i + 1 < a.size() && a[i + 1].isLowSurrogate()) ? 2 : 1;
        add(5, a.mid(i, len), QStringLiteral("普通字符"));
        i += len;
        return {};
    }

    static quint64 octalValue(QStringView digits) {
        quint64 v = 0;
        // The cap at 2^40 keeps a long digit run from overflowing the value.
        for (const QChar d : digits)
            v = std::min<quint64>(v * 8 + quint64(d.unicode() - u'0'), quint64(1) << 40);
        return v;
    }

    // "-" between two elements of a class: the token before it becomes the range.
    QString readRange() {
        // t is the member just read; it grows into the range token in place.
        RegExpToken& t = tokens.back();
        const QStringView next = a.mid(i + 1);
        qsizetype consumed = 0;
        bool smaller = false;
        QString fault;
        if (t.Description == u"八进制字符") {
            // d counts the backslash and the digits after it, so d == 1 means no digit. With no
            // group before it, "\101-\132" compares 90 with 65 and passes.
            qsizetype d = 1;
            while (d < next.size() && next[d] >= u'0' && next[d] <= u'9')
                ++d;
            if (next.isEmpty() || next[0] != u'\\' || d == 1)
                return QStringLiteral("八进制字符范围出错，后者格式不对");
            const QStringView second = next.mid(1, d - 1);
            smaller = octalValue(second) < octalValue(QStringView(t.Text).mid(1));
            t.Text += QChar(u'-') + next.left(d).toString();
            t.Description = QStringLiteral("八进制字符范围");
            consumed = 1 + d;
            fault = QStringLiteral("八进制字符范围出错，后者小于前者");
        } else if (t.Description == u"十六进制字符") {
            if (next.isEmpty() || next[0] != u'\\')
                return QStringLiteral("十六进制字符范围出错，后者格式不对");
            // Hexadecimal digits are read in either case here: "\x0a" is 10.
            auto value = [](QStringView digits) {
                // For "\x41-\x5a", "5a" becomes "5A" and reads as 90 against 65, so the range
                // passes.
                return ConvertNumberBase(digits.toString().toUpper(), 10, 16, 0).toLongLong();
            };
            const QStringView second = next.mid(2, 2);
            smaller = value(second) < value(QStringView(t.Text).mid(2, 2));
            t.Text += a.mid(i, 5).toString();
            t.Description = QStringLiteral("十六进制字符范围");
            // The '-' and the second escape, five code units ("-\x5a"), are consumed, fewer at the
            // alternative's end.
            consumed = std::min<qsizetype>(5, a.size() - i);
            fault = QStringLiteral("十六进制字符范围出错，后者小于前者");
        } else if (t.Description == u"Unicode字符") {
            if (next.isEmpty() || next[0] != u'\\')
                return QStringLiteral("Unicode字符范围出错，后者格式不对");
            const QString first = DecodeUnicodeEscapes(t.Text);
            const QString second = DecodeUnicodeEscapes(next.left(6).toString());
            // The decoded ends compare as UTF-16 strings.
            smaller = second < first;
            t.Text += QChar(u'-') + next.left(6).toString();
            t.Description = QStringLiteral("Unicode字符范围（") + first + QChar(u'-') + second + QStringLiteral("）");
            consumed = std::min<qsizetype>(7, a.size() - i);
            fault = QStringLiteral("Unicode字符范围出错，后者小于前者");
        } else {
            // next is not empty, because the caller checked that a character follows the "-".
            if (kRangeRefused.contains(next[0]))
                return QStringLiteral("普通字符范围出错，后者格式不对");
            const qsizetype len = (next[0].isHighSurrogate() && next.size() > 1 && next[1].isLowSurrogate()) ? 2 : 1;
            const QStringView second = next.left(len);
            const QStringView firstText = t.Text;
            const qsizetype firstLen = (firstText.size() >= 2 && firstText.back().isLowSurrogate() &&
                                        firstText[firstText.size() - 2].isHighSurrogate())
                                           ? 2
                                           : 1;
            // The second end is compared by code point with the last character of the first
            // token's text, so "a-z" passes and "z-a" answers the fault.
            smaller = second.toUcs4().value(0) < firstText.right(firstLen).toUcs4().value(0);
            t.Text += QChar(u'-') + second.toString();
            t.Description = QStringLiteral("普通字符范围");
            consumed = 1 + len;
            fault = QStringLiteral("普通字符范围出错，后者小于前者");
        }
        t.EndPos = t.StartPos + qint32(t.Text.size());
        t.QuantifierEndPos = t.EndPos;
        i += consumed;
        // The token keeps its range text even when the fault is answered.
        return smaller ? fault : QString();
    }
};

} // namespace

QString AnalyseRegExp(const QString& Pattern, std::vector<RegExpToken>& Tokens) {
    Tokens.clear();
    // The tables cover the whole pattern once, and each reader indexes them with its alternative's
    // offset.
    const std::vector<char> escaped = escapedFlags(Pattern);
    const std::vector<qint32> captures = capturesBefore(Pattern);
    const auto alternatives = splitAlternatives(Pattern, escaped);
    for (size_t n = 0; n < alternatives.size(); ++n) {
        // Each alternative gets a header token at Level 0 and Kind 0, numbered from 1, with no
        // text and zero offsets.
        const QString header = QStringLiteral("第") + QString::number(n + 1) + QStringLiteral("组条件");
        RegExpToken h;
        h.Description = header;
        Tokens.push_back(h);
        const auto [start, length] = alternatives[n];
        // "a||b" or a trailing bar gives an empty alternative; its header stays in Tokens.
        if (length == 0)
            return header + QStringLiteral("未设置！");
        const QStringView alternative = QStringView(Pattern).mid(start, length);
        // The pair check runs on each alternative before it is read; QuantifierAt relies on every
        // "{" having its "}".
        const QString pairs = CheckRegExpPairs(alternative.toString());
        if (!pairs.isEmpty())
            return pairs;
        // The first fault ends the analysis: later alternatives are neither read nor given a
        // header.
        const QString fault = AlternativeReader(alternative, start, escaped, captures, Tokens).Read();
        if (!fault.isEmpty())
            return fault;
    }
    return {};
}

} // namespace qv::B_RegExp
