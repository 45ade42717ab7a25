// clsCalc::Evaluate: the expression evaluator.
//
// The evaluator is defined by rewriting: parenthesised groups are replaced by their values
// from the left, and what remains is split at the first operator ("+", then "-", "/",
// "*", "^"), each side being evaluated by a call of Evaluate that hands back its value as
// text. Taken literally that recursion goes as deep as the text has operators, and a
// pasted column of numbers joined by "+" ends the program. Here a chain of one operator is
// worked in a loop, from the right as the recursion does, and every value that the
// recursion would have passed back as text is rounded the same way
// (RoundToWrittenDigits), so the answers are the same. Only the nesting of parentheses
// still costs stack, and it is bounded.
//
// The work is kept near that of a plain evaluator: the texts are views of the one
// prepared text (a group's inside is already upper case, without blanks and balanced),
// each text is scanned once for the operator it splits at, the sides' values go on one
// shared stack, the right side of a subtraction is summed where its signs are rather
// than written out inverted, and group values are written into one buffer per depth.
// A group's value goes into that buffer as a mark that stands for the number (a
// noncharacter and the value's index), not as its digits: wherever the digits would be
// read back whole the mark reads as the same value (the digits read back as the value
// rounded to 15 digits, which is what is kept), and nothing else looks inside them: a
// value always stands between operators, "!", "%", "K" or the text's ends, except right
// after an exponent's sign, where the digits are written. A text that holds the
// noncharacter itself gets the digits everywhere.
#include "common/DoubleText.h"
#include "common/Rnd.h"
#include "text/clsCalc.h"
#include "text/clsCalc_Scan.h"
#include "text/clsCalc_Functions.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <vector>

namespace qv {

using calc::FollowsNumberExponent;
using calc::IsOperatorChar;

namespace {

constexpr int kSyntax = 1;
constexpr int kDivisionByZero = 2;

bool isMulDivPow(QChar c) {
    return c == u'*' || c == u'/' || c == u'^';
}

// What an operation gives when its result cannot be formed: 0.
double orZero(double x) {
    return std::isfinite(x) ? RoundToWrittenDigits(x) : 0.0;
}

// A minus at k that splits a text without "+": not the sign of an exponent, and not the
// sign of a factor (right after "*", "/" or "^").
bool splitsAsMinus(QStringView t, qsizetype k) {
    return t[k] == u'-' && !FollowsNumberExponent(t, k) && !(k > 0 && isMulDivPow(t[k - 1]));
}

// The mark of a group's value: U+FDD0 (a noncharacter, for a program's own use) and the
// value's index in two characters of the private use area.
constexpr char16_t kMark = 0xFDD0;
constexpr char16_t kIndexBase = 0xE000;
constexpr quint32 kIndexRadix = 6400;

class Evaluator {
public:
    explicit Evaluator(const clsCalc& calc) : m_calc(calc) {}

    // Evaluate proper: preparation, groups, operators. `mayHoldPairs` false: the text is
    // part of one that holds no doubled operators.
    int evaluate(QStringView formula, int depth, double& value, bool mayHoldPairs = true, bool mayHoldGroups = true) {
        // A group's inside is part of the text prepared at depth 0: already upper case,
        // without blanks and with its brackets balanced. Only the doubled operators may
        // be there again, as the replacements in their order leave some ("*+*" gives "**").
        QString own;
        QStringView text = formula;
        if (depth == 0) {
            own = m_calc.RemoveSpace(formula.toString().toUpper());
            text = own;
            m_marks = !text.contains(QChar(kMark));
        }
        static const char16_t* const pairs[][2] = {
            {u"..", u"."}, {u"++", u"+"}, {u"+-", u"-"}, {u"--", u"-"}, {u"-+", u"-"}, {u"**", u"*"},
            {u"*+", u"*"}, {u"//", u"/"}, {u"/+", u"/"}, {u"^^", u"^"}, {u"^+", u"^"},
        };
        static constexpr calc::AsciiSet doubled(".+-*/^");
        // At depth 0 one pass looks for doubled operators and counts the brackets; the
        // count is taken again only when replacements changed the text.
        Brackets brackets;
        bool doubledFound = false;
        if (depth == 0)
            doubledFound = countBrackets(text, doubled, brackets);
        else if (mayHoldPairs)
            doubledFound = calc::HasAdjacentPair(text, doubled);
        bool pairsLeft = false;
        if (doubledFound) {
            QString collapsed = text.toString();
            for (const auto& pair : pairs)
                collapsed = m_calc.ResolveStringCC(collapsed, {QString::fromUtf16(pair[0]), QString::fromUtf16(pair[1])});
            own = std::move(collapsed);
            text = own;
            pairsLeft = depth == 0 ? countBrackets(text, doubled, brackets) : calc::HasAdjacentPair(text, doubled);
        }
        // Unequal counts of "(" and ")", and deeper nesting than the evaluator takes, are
        // refused before any work, so that a text of thousands of "(" costs one pass.
        if (depth == 0 && (brackets.level != 0 || brackets.deepest > clsCalc::kMaxNestingDepth))
            return kSyntax;
        if (!mayHoldGroups || !text.contains(u'('))
            return flat(text, value);
        while (m_groupTexts.size() <= size_t(depth))
            m_groupTexts.emplace_back();
        QString& flatText = m_groupTexts[size_t(depth)]; // a deque: deeper levels keep it in place
        if (const int code = resolveGroups(text, depth, pairsLeft, flatText))
            return code;
        return flat(flatText, value);
    }

private:
    struct Brackets {
        qsizetype level = 0;   // "(" less ")"
        qsizetype deepest = 0; // the deepest nesting
    };

    // The brackets of t, and whether two characters of `set` stand next to each other.
    // Without a branch on a character's kind: they come in no pattern a processor could
    // predict.
    static bool countBrackets(QStringView t, const calc::AsciiSet& set, Brackets& b) {
        qsizetype level = 0, deepest = 0;
        unsigned previous = 0, found = 0;
        for (const QChar c : t) {
            const unsigned u = c.unicode();
            level += qsizetype(u == u'(') - qsizetype(u == u')');
            deepest = std::max(deepest, level);
            const unsigned in = u < 128 ? unsigned(set.member[u]) : 0u;
            found |= in & previous;
            previous = in;
        }
        b = Brackets{level, deepest};
        return found != 0;
    }

    // One operator of a text at which it may be cut: its place and character.
    struct Cut {
        qsizetype at;
        QChar op;
    };

    const clsCalc& m_calc;
    std::deque<QString> m_groupTexts;  // per depth, the text with its groups replaced
    std::vector<double> m_values;      // the sides being worked, innermost last
    std::vector<QChar> m_operators;    // the "*" and "/" between the factors being worked
    std::vector<std::pair<size_t, size_t>> m_runs; // runs of factors of one quotient
    std::vector<Cut> m_cuts;           // the places the texts being worked may be cut at
    std::vector<double> m_groupValues; // the values the marks stand for
    bool m_marks = true;               // false: group values are written as digits

    // A group's value into the text: its mark, or its digits. After an "E" and a sign the
    // digits become the exponent of the number before them ("1E+(20)" is 1E+20): there
    // they are written out.
    void writeValue(QString& out, double value, bool rounded) {
        const size_t index = m_groupValues.size();
        const qsizetype n = out.size();
        const bool exponent = n >= 2 && (out[n - 1] == u'+' || out[n - 1] == u'-') && (out[n - 2] == u'E' || out[n - 2] == u'e');
        if (!m_marks || exponent || index >= size_t(kIndexRadix) * kIndexRadix) {
            AppendDoubleText(out, value);
            return;
        }
        m_groupValues.push_back(rounded ? value : RoundToWrittenDigits(value));
        const char16_t mark[3] = {kMark, char16_t(kIndexBase + index / kIndexRadix),
                                  char16_t(kIndexBase + index % kIndexRadix)};
        out.append(reinterpret_cast<const QChar*>(mark), 3);
    }

    // Whether t is a number by itself, a mark with or without a sign included, and its value.
    bool readNumber(QStringView t, double& v) const {
        const qsizetype signs = !t.isEmpty() && (t[0] == u'-' || t[0] == u'+') ? 1 : 0;
        if (m_marks && t.size() == signs + 3 && t[signs] == QChar(kMark)) {
            const double value = m_groupValues[(t[signs + 1].unicode() - kIndexBase) * kIndexRadix +
                                               (t[signs + 2].unicode() - kIndexBase)];
            v = signs && t[0] == u'-' ? -value : value;
            return true;
        }
        return TextToDouble(t, v);
    }
    bool isNumber(QStringView t) const {
        double ignored = 0;
        return readNumber(t, ignored);
    }

    // Leaves a stack as it found it, on every way out.
    template <class T>
    struct Restore {
        std::vector<T>& stack;
        size_t size;
        explicit Restore(std::vector<T>& s) : stack(s), size(s.size()) {}
        ~Restore() { stack.resize(size); }
        Restore(const Restore&) = delete;
        Restore& operator=(const Restore&) = delete;
    };

    // Replaces every parenthesised group, from the left, by its value. The text before
    // the current group holds no "(" any more, so one pass from the left finds the groups
    // in the order in which a fresh search from the left would.
    int resolveGroups(QStringView t, int depth, bool pairsLeft, QString& out) {
        const qsizetype n = t.size();
        out.truncate(0);
        out.reserve(n);
        qsizetype i = 0;
        while (i < n) {
            const qsizetype open = t.indexOf(u'(', i);
            out += t.mid(i, (open < 0 ? n : open) - i);
            if (open < 0)
                break;
            i = open;
            qsizetype j = i;
            int deepest = 0; // 1: the inside holds no group
            for (int level = 0; j < n; ++j) {
                if (t[j] == u'(')
                    deepest = std::max(deepest, ++level);
                else if (t[j] == u')' && --level == 0)
                    break;
            }
            const bool nested = deepest > 1;
            if (j >= n || depth >= clsCalc::kMaxNestingDepth)
                return kSyntax;
            const QStringView inside = t.mid(i + 1, j - i - 1);

            qsizetype nameLength = 0;
            const calc::Function* function = calc::FunctionAtEnd(out, nameLength);
            out.chop(nameLength);
            if (!out.isEmpty() && !IsOperatorChar(out.back()))
                out += u'*';
            const bool starAfter = j + 1 < n && (t[j + 1] == u'(' || !(IsOperatorChar(t[j + 1]) || t[j + 1] == u'!' || t[j + 1] == u'%'));

            double value = 0;
            bool rounded = false; // the value is what its digits would read back as
            if (function && function->kind == calc::FunctionKind::Sr) {
                qsizetype comma = -1;
                for (qsizetype k = 0, level = 0; k < inside.size() && comma < 0; ++k) {
                    if (inside[k] == u'(')
                        ++level;
                    else if (inside[k] == u')')
                        --level;
                    else if (inside[k] == u',' && level == 0)
                        comma = k;
                }
                if (comma < 0)
                    return kSyntax;
                double a = 0, b = 0;
                if (const int code = evaluate(inside.left(comma), depth + 1, a, pairsLeft, nested))
                    return code;
                if (const int code = evaluate(inside.mid(comma + 1), depth + 1, b, pairsLeft, nested))
                    return code;
                value = m_calc.GetRoot(RoundToWrittenDigits(a), RoundToWrittenDigits(b));
            } else {
                if (const int code = evaluate(inside, depth + 1, value, pairsLeft, nested))
                    return code;
                value = RoundToWrittenDigits(value);
                rounded = !function;
                if (function) {
                    if (function->kind == calc::FunctionKind::Sqr && value < 0)
                        return kDivisionByZero;
                    value = calc::ApplyFunction(m_calc, function->kind, value);
                }
            }

            const QChar next = starAfter ? QChar(u'*') : (j + 1 < n ? t[j + 1] : QChar());
            if (!out.isEmpty() && out.back() == u'-' && value < 0) {
                value = -value;
                // "2*-(-3)": the minus belongs to the factor; turned into "+" it would
                // leave "2*+3", which splits at the "+".
                if (out.size() >= 2 && isMulDivPow(out[out.size() - 2]))
                    out.chop(1);
                else
                    out.back() = u'+';
                writeValue(out, value, rounded);
            } else if (value < 0 && (next == u'+' || next == u'-' || isMulDivPow(next) || next == u'!' || next == u'%')) {
                writeValue(out, -value, rounded);
                out += u'K';
            } else {
                writeValue(out, value, rounded);
            }
            if (starAfter)
                out += u'*';
            i = j + 1;
        }
        return 0;
    }

    // The kinds of cut a part holds, as bits.
    enum : unsigned { kPlus = 1, kMinus = 2, kProducts = 4, kPowers = 8 };
    static unsigned kindOf(QChar op) {
        switch (op.unicode()) {
        case u'+': return kPlus;
        case u'-': return kMinus;
        case u'^': return kPowers;
        default: return kProducts;
        }
    }

    // A part of a flat text (the text scanned by flat): its characters, where it starts
    // in the scanned text, the kept cuts that lie in it, m_cuts[first, last), and their
    // kinds. `leadingMinus`: a "-" at its start splits it, though in the scanned text it
    // follows "*", "/" or "^" and was no cut there (a factor's sign: 2*-3^2 is
    // 2 × (0 - 3^2)).
    struct Part {
        QStringView text;
        qsizetype origin = 0;
        size_t first = 0;
        size_t last = 0;
        unsigned kinds = 0;
        bool leadingMinus = false;
    };

    // The part of p from `from` to `to` (places in p), holding the cuts [first, last).
    static Part subPart(const Part& p, qsizetype from, qsizetype to, size_t first, size_t last, unsigned kinds,
                        bool leadingMinus) {
        return Part{p.text.mid(from, to - from), p.origin + from, first, last, kinds, leadingMinus};
    }

    // A text without parentheses, scanned once for every place where it may be cut: the
    // parts it is split into find their own cuts among these, so no text is searched twice.
    int flat(QStringView t, double& v) {
        if (readNumber(t, v))
            return 0;
        bool rounded = false;
        return scanned(t, v, rounded);
    }

    int scanned(QStringView t, double& v, bool& rounded) {
        Restore<Cut> keep(m_cuts);
        unsigned kinds = 0;
        for (qsizetype k = 0; k < t.size(); ++k) {
            const QChar c = t[k];
            switch (c.unicode()) {
            case u')':
                return kSyntax;
            case u'-':
                if (splitsAsMinus(t, k)) {
                    m_cuts.push_back({k, c});
                    kinds |= kMinus;
                }
                break;
            case u'+':
            case u'*':
            case u'/':
            case u'^':
                if (!FollowsNumberExponent(t, k)) {
                    m_cuts.push_back({k, c});
                    kinds |= kindOf(c);
                }
                break;
            default:
                break;
            }
        }
        return operators(Part{t, 0, keep.size, m_cuts.size(), kinds, false}, v, rounded);
    }

    // A side of an operator: read when it is a number by itself, else evaluated and
    // passed back as the text of its value.
    int side(const Part& p, double& v) {
        // A cut after the first character is an operator no number has there.
        const bool cutInside = p.last > p.first + 1 || (p.last == p.first + 1 && m_cuts[p.first].at != p.origin);
        if (!cutInside && readNumber(p.text, v))
            return 0;
        if (p.text.isEmpty()) {
            v = 0;
            return 0;
        }
        bool rounded = false;
        const int code = operators(p, v, rounded);
        if (!rounded)
            v = RoundToWrittenDigits(v);
        return code;
    }

    // A part that is no number by itself, split at its first kind of operator: "+", else
    // the first minus that splits, "*" and "/", "^", the postfix. `rounded`: the value is
    // already what its text would read back as.
    int operators(const Part& p, double& v, bool& rounded) {
        const unsigned kinds = p.kinds | (p.leadingMinus ? unsigned(kMinus) : 0u);
        rounded = true;
        if (kinds & kPlus)
            return sum(p, 0, p.first, u'+', v);
        if (kinds & kMinus)
            return difference(p, v);
        if (kinds & kProducts)
            return productsAndQuotients(p, v);
        if (kinds & kPowers) {
            Restore<double> values(m_values);
            if (const int code = pieces(p, 0, p.first, u'^', u'^'))
                return code;
            v = fromTheRight(values.size, m_values.size() - 1, [](double a, double b) { return std::pow(a, b); });
            return 0;
        }
        rounded = false;
        return postfix(p.text, v);
    }

    // The values of the pieces of p from `from` on, between its cuts (from index `first`
    // on) whose operator is op1 or op2, pushed on the value stack left to right (the
    // factors' operators on the operator stack); stops at the first piece that fails.
    int pieces(const Part& p, qsizetype from, size_t first, QChar op1, QChar op2) {
        const bool factors = op1 != u'+' && op1 != u'-';
        bool afterCut = false;
        for (size_t c = first;; ++c) {
            unsigned kinds = 0;
            for (; c < p.last && m_cuts[c].op != op1 && m_cuts[c].op != op2; ++c)
                kinds |= kindOf(m_cuts[c].op);
            const qsizetype to = c < p.last ? m_cuts[c].at - p.origin : p.text.size();
            const QStringView text = p.text.mid(from, to - from);
            double x = 0;
            const bool leadingMinus = factors && afterCut && !text.isEmpty() && text[0] == u'-';
            if (const int code = side(subPart(p, from, to, first, c, kinds, leadingMinus), x))
                return code;
            m_values.push_back(x);
            if (c >= p.last)
                return 0;
            if (op1 == u'*')
                m_operators.push_back(m_cuts[c].op);
            from = to + 1;
            first = c + 1;
            afterCut = true;
        }
    }

    // m_values[first] op (m_values[first + 1] op (... op m_values[last])), each step
    // passed on as the text of its value.
    template <class Op>
    double fromTheRight(size_t first, size_t last, Op op) const {
        double acc = m_values[last];
        for (size_t k = last; k-- > first;)
            acc = orZero(op(m_values[k], acc));
        return acc;
    }

    // The sum of the pieces of p from `from` on between its cuts `op`, added from the right.
    int sum(const Part& p, qsizetype from, size_t first, QChar op, double& v) {
        Restore<double> keep(m_values);
        if (const int code = pieces(p, from, first, op, op))
            return code;
        v = fromTheRight(keep.size, m_values.size() - 1, [](double a, double b) { return a + b; });
        return 0;
    }

    // p cut at its first splitting minus: the left side less the right side with its
    // signs inverted (a - (b + c - d) is a - b - c + d). In the inverted right side every
    // minus that would split it is a "+" and nothing else changes, so it is the sum of
    // the pieces between those minuses (p's cuts "-" after the first); only a sign right
    // at its start (the inversion always turns it) is written out inverted.
    int difference(const Part& p, double& v) {
        // A leading minus of a factor is no cut of the scanned text: it is at 0, and the
        // right side's cuts begin with the part's first.
        qsizetype k = 0;
        size_t c = p.first;
        unsigned leftKinds = 0;
        if (!p.leadingMinus) {
            for (; m_cuts[c].op != u'-'; ++c)
                leftKinds |= kindOf(m_cuts[c].op);
            k = m_cuts[c].at - p.origin;
        }
        double left = 0, right = 0;
        if (const int code = side(subPart(p, 0, k, p.first, c, leftKinds, false), left))
            return code;
        const size_t afterMinus = p.leadingMinus ? c : c + 1;
        int code = 0;
        if (k + 1 < p.text.size() && (p.text[k + 1] == u'+' || p.text[k + 1] == u'-')) {
            const QString inverted = m_calc.OppositePlus(p.text.mid(k + 1).toString());
            if (!readNumber(inverted, right)) {
                bool rounded = false;
                code = scanned(inverted, right, rounded);
                if (!rounded)
                    right = RoundToWrittenDigits(right);
            }
        } else {
            unsigned restKinds = 0;
            for (size_t d = afterMinus; d < p.last; ++d)
                restKinds |= kindOf(m_cuts[d].op);
            if (restKinds & kMinus)
                code = sum(p, k + 1, afterMinus, u'-', right);
            else
                code = side(subPart(p, k + 1, p.text.size(), afterMinus, p.last, restKinds, false), right);
        }
        if (code)
            return code;
        v = orZero(left - right);
        return 0;
    }

    // t cut at "*" and "/". The first "/" divides the factors before it by the value of
    // everything after it with "*" and "/" exchanged; that value is again split at its
    // first "/" (a "*" of t), and so on. Each level's dividend is a product worked from the
    // right; the quotients are formed from the innermost outwards.
    int productsAndQuotients(const Part& p, double& v) {
        Restore<double> keepValues(m_values);
        Restore<QChar> keepOperators(m_operators);
        if (const int code = pieces(p, 0, p.first, u'*', u'/'))
            return code;
        const size_t first = keepValues.size;
        const size_t last = m_values.size() - 1;
        // Runs of factors joined by a "*" of their own level (the exchange flips at each
        // "/" of a level). Nothing below recurses, so the one list serves every call.
        m_runs.clear();
        size_t runStart = first;
        bool exchanged = false;
        for (size_t k = 0; k < last - first; ++k) {
            const bool divides = (m_operators[keepOperators.size + k] == u'/') != exchanged;
            if (divides) {
                m_runs.emplace_back(runStart, first + k);
                runStart = first + k + 1;
                exchanged = !exchanged;
            }
        }
        m_runs.emplace_back(runStart, last);
        const auto product = [this](std::pair<size_t, size_t> run) {
            return fromTheRight(run.first, run.second, [](double a, double b) { return a * b; });
        };
        double acc = product(m_runs.back());
        for (size_t r = m_runs.size() - 1; r-- > 0;) {
            if (acc == 0)
                return kDivisionByZero;
            acc = orZero(product(m_runs[r]) / acc);
        }
        v = acc;
        return 0;
    }

    // No operator left: the postfix "!", "%" and "K", innermost first.
    int postfix(QStringView t, double& v) {
        QStringView rest = t;
        while (!rest.isEmpty() && !isNumber(rest) && (rest.back() == u'!' || rest.back() == u'%' || rest.back() == u'K'))
            rest.chop(1);
        if (t.isEmpty()) {
            v = 0;
            return 0;
        }
        if (rest.size() == t.size())
            return kSyntax;
        double value = 0;
        if (!readNumber(rest, value) && !rest.isEmpty())
            return kSyntax;
        for (const QChar op : t.mid(rest.size())) {
            if (op == u'!')
                value = factorial(value);
            else if (op == u'%')
                value = orZero(value / 100);
            else
                value = -value;
        }
        v = value;
        return 0;
    }

    // A factorial that cannot be formed (beyond the range of a double) leaves the value.
    double factorial(double x) const {
        const double n = std::nearbyint(x); // halves to even
        if (!(std::fabs(n) <= std::numeric_limits<qint32>::max()))
            return x;
        const qint32 whole = qint32(n);
        const QString text = whole < 0 ? m_calc.GetFactorialNegative(whole) : m_calc.GetFactorial(whole);
        double value = 0;
        return TextToDouble(text, value) ? value : x;
    }
};

} // namespace

QString clsCalc::Evaluate(const QString& strFormula, qint32& lpReturn) const {
    Evaluator evaluator(*this);
    double value = 0;
    lpReturn = evaluator.evaluate(strFormula, 0, value);
    return lpReturn == 0 ? DoubleToText(value) : QString();
}

} // namespace qv
