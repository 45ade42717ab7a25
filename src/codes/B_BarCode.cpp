#include "codes/B_BarCode.h"

#include "automation/draw/HostError.h"
#include "codes/BarCodeTables.h"
#include "codes/CodeCurve.h"
#include "common/Rnd.h"

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

constexpr qint32 StartValue[4] = {103, 104, 105, 105};
constexpr qint32 FNC1 = 102;
constexpr qint32 Stop = 106;

// Special symbols by name, per set (C and GS1-128 share theirs).
struct NamedValue {
    const char16_t* name;
    qint32 value;
};
constexpr NamedValue NamesA[] = {{u"FNC3", 96},    {u"FNC2", 97},    {u"SHIFT", 98},   {u"CODEC", 99},
                                 {u"CODEB", 100},  {u"FNC4", 101},   {u"FNC1", 102},   {u"STARTA", 103},
                                 {u"STARTB", 104}, {u"STARTC", 105}, {u"STOP", 106}};
constexpr NamedValue NamesB[] = {{u"FNC3", 96},    {u"FNC2", 97},    {u"SHIFT", 98},   {u"CODEC", 99},
                                 {u"FNC4", 100},   {u"CODEA", 101},  {u"FNC1", 102},   {u"STARTA", 103},
                                 {u"STARTB", 104}, {u"STARTC", 105}, {u"STOP", 106}};
constexpr NamedValue NamesC[] = {{u"CODEB", 100},  {u"CODEA", 101},  {u"FNC1", 102}, {u"STARTA", 103},
                                 {u"STARTB", 104}, {u"STARTC", 105}, {u"STOP", 106}};

template <size_t N> qint32 named(const NamedValue (&names)[N], const QString& upper) {
    for (const NamedValue& n : names)
        if (upper == QStringView(n.name)) return n.value;
    return -1;
}

// Value of one character in set A (already upper-cased) or B; −1 when the set lacks it.
qint32 charValue(char16_t ch, qint32 set) {
    if (set == Code128SetA) {
        if (ch >= 32 && ch <= 95) return ch - 32;
        if (ch < 32) return ch + 64;
        return -1;
    }
    if (ch >= 32 && ch <= 127) return ch - 32;
    return -1;
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Codabar's start and stop letters: a reader takes one inside the data for the end.
bool isCodabarGuard(char16_t upper) { return upper >= u'A' && upper <= u'D'; }

// Runs of "1" become bars 10 units high, one unit per module.
std::vector<CodeQuad> barsOf(const QString& modules) {
    std::vector<CodeQuad> quads;
    const qsizetype n = modules.size();
    for (qsizetype x = 0; x < n;) {
        if (modules[x] != u'1') {
            ++x;
            continue;
        }
        qsizetype end = x;
        while (end < n && modules[end] == u'1') ++end;
        quads.push_back({double(x), 0.0, double(end), 10.0});
        x = end;
    }
    return quads;
}

} // namespace

qint32 Code128SetOf(const QString& codeType) {
    if (codeType == u"Code128B"_s) return Code128SetB;
    if (codeType == u"Code128C"_s) return Code128SetC;
    if (codeType == u"EAN128"_s) return Code128SetGS1;
    return Code128SetA;
}

QString GetCode128Pattern(qint32 value) {
    const auto& table = Code128Modules();
    return (value >= 0 && value <= 106) ? table[size_t(value)] : QString();
}

qint32 GetCode128Value(const QString& token, qint32 set, QString* pattern) {
    qint32 value = -1;
    const bool pairs = set == Code128SetC || set == Code128SetGS1;
    if (pairs && token.size() == 2 && isDigit(token[0].unicode()) && isDigit(token[1].unicode()))
        value = (token[0].unicode() - u'0') * 10 + (token[1].unicode() - u'0');
    else if (!pairs && token.size() == 1)
        value = charValue(token[0].unicode(), set);
    else if (token.size() > 1) {
        const QString upper = token.toUpper();
        value = set == Code128SetA ? named(NamesA, upper) : set == Code128SetB ? named(NamesB, upper) : named(NamesC, upper);
    }
    if (pattern) *pattern = GetCode128Pattern(value);
    return value;
}

QString EncodeCode128(const QString& text, qint32 set) {
    if (set < Code128SetA || set > Code128SetGS1) set = Code128SetA;
    const auto& table = Code128Modules();
    const bool pairs = set == Code128SetC || set == Code128SetGS1;
    const QString source = set == Code128SetA ? text.toUpper() : text;
    if (pairs && source.size() % 2) return {};

    QString out;
    out.reserve(11 * (source.size() + 4) + 2);
    qint32 sum = StartValue[set]; // kept below 103 from here on: a long text must not overflow it
    qint32 weight = 1;
    out += table[size_t(StartValue[set])];
    if (set == Code128SetGS1) {
        out += table[FNC1];
        sum = (sum + FNC1) % 103;
        weight = 2;
    }
    const char16_t* s = reinterpret_cast<const char16_t*>(source.constData());
    const qsizetype n = source.size();
    for (qsizetype i = 0; i < n; i += pairs ? 2 : 1, ++weight) {
        qint32 value;
        if (pairs) {
            if (!isDigit(s[i]) || !isDigit(s[i + 1])) return {};
            value = (s[i] - u'0') * 10 + (s[i + 1] - u'0');
        } else {
            value = charValue(s[i], set);
            if (value < 0) return {};
        }
        out += table[size_t(value)];
        sum = qint32((sum + qint64(weight % 103) * value) % 103);
    }
    out += table[size_t(sum % 103)];
    out += table[Stop];
    return out;
}

draw::Shape MakeCode128(const QString& text, const QString& codeType, const QString& colour, const double& width,
                        const double& height) {
    const QString modules = EncodeCode128(text, Code128SetOf(codeType));
    if (modules.isEmpty()) throw draw::HostError(u"条形码中有该码制不能表示的字符"_s);
    return PlaceCodeCurve(barsOf(modules), CodeColour(colour), width, height);
}

draw::Shape MakeCode39(const QString& text, const QString& codeType, const QString& colour, const double& width,
                       const double& height) {
    Q_UNUSED(codeType);
    if (text.isEmpty()) return {};
    QString s = text.toUpper();
    if (!s.startsWith(u'*')) s.prepend(u'*');
    if (!s.endsWith(u'*')) s.append(u'*');

    std::vector<CodeQuad> quads;
    quads.reserve(size_t(s.size()) * 5);
    // Narrow bars and spaces share one width and wide ones another, three times it (the
    // widest ratio the standard allows): a reader classes every element of a character
    // against the same two widths, and narrow spaces wider than the narrow bars read as wide
    // at many sizes. Characters are one narrow space apart.
    constexpr double Narrow = 11, Wide = 33;
    double x = 0;
    for (QChar ch : s) {
        const char* flags = Code39BarsFirst(ch.unicode());
        if (!flags) return {};
        for (int k = 0; k < 5; ++k) {
            const double bar = flags[k] == '1' ? Wide : Narrow;
            quads.push_back({x, 0.0, x + bar, 10.0});
            x += bar;
            if (k < 4) x += flags[5 + k] == '1' ? Wide : Narrow;
        }
        x += Narrow;
    }
    return PlaceCodeCurve(quads, CodeColour(colour), width, height);
}

QString EncodeCodabar(const QString& text, QChar start, QChar stop) {
    // Start and stop alone would scan as a symbol of no data.
    if (text.isEmpty()) return {};
    // Checked before anything is built, so that a long text is refused at its first
    // character the code cannot carry.
    for (QChar ch : text) {
        const char16_t u = ch.toUpper().unicode();
        if (!CodabarFlags(u) || isCodabarGuard(u)) return {};
    }
    QString out;
    out.reserve((text.size() + 2) * 12);
    auto add = [&](QChar ch) {
        const char* flags = CodabarFlags(ch.toUpper().unicode());
        if (!flags) return;
        for (int k = 0; k < 7; ++k) {
            const bool bar = k % 2 == 0;
            out += QString(flags[k] == '1' ? 3 : 1, bar ? u'1' : u'0');
        }
        out += u'0';
    };
    add(start);
    for (QChar ch : text) add(ch);
    add(stop);
    return out;
}

draw::Shape MakeCodabar(QString& text, const QString& colour, const double& width, const double& height) {
    if (text.isEmpty()) return {};
    auto guard = [](QChar c) {
        const char16_t u = c.toUpper().unicode();
        return u == u'A' || u == u'B' || u == u'C' || u == u'D' || u == u'|';
    };
    if (guard(text.front())) text.remove(0, 1);
    if (!text.isEmpty() && guard(text.back())) text.chop(1);
    static constexpr char16_t letters[] = u"ABCD";
    auto randomLetter = [] { return QChar(letters[qBound(0, int(Rnd() * 4), 3)]); };
    const QChar start = randomLetter();
    const QChar stop = randomLetter();
    const QString modules = EncodeCodabar(text, start, stop);
    if (modules.isEmpty()) return {};
    return PlaceCodeCurve(barsOf(modules), CodeColour(colour), width, height);
}

} // namespace qv
