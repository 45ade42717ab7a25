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

    // Evaluate proper: preparation, groups, operators.
    int evaluate(QStringView formula, int depth, double& value) {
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
        if (calc::HasAdjacentPair(text, doubled)) {
            QString collapsed = text.toString();
            for (const auto& pair : pairs)
                collapsed = m_calc.ResolveStringCC(collapsed, {QString::fromUtf16(pair[0]), QString::fromUtf16(pair[1])});
            own = std::move(collapsed);
            text = own;
        }
        if (depth == 0) {
            if (text.count(u'(') != text.count(u')'))
                return kSyntax;
            // Deeper nesting than the evaluator takes is refused before any work, so that
            // a text of thousands of "(" costs one pass.
            if (nestingDepth(text) > clsCalc::kMaxNestingDepth)
                return kSyntax;
        }
        if (!text.contains(u'('))
            return flat(text, value);
        while (m_groupTexts.size() <= size_t(depth))
            m_groupTexts.emplace_back();
        QString& flatText = m_groupTexts[size_t(depth)]; // a deque: deeper levels keep it in place
        if (const int code = resolveGroups(text, depth, flatText))
            return code;
        return flat(flatText, value);
    }

private:
    const clsCalc& m_calc;
    std::deque<QString> m_groupTexts;  // per depth, the text with its groups replaced
    std::vector<double> m_values;      // the sides being worked, innermost last
    std::vector<QChar> m_operators;    // the "*" and "/" between the factors being worked
    std::vector<std::pair<size_t, size_t>> m_runs; // runs of factors of one quotient
    std::vector<double> m_groupValues; // the values the marks stand for
    bool m_marks = true;               // false: group values are written as digits

    // A group's value into the text: its mark, or its digits. After an "E" and a sign the
    // digits become the exponent of the number before them ("1E+(20)" is 1E+20): there
    // they are written out.
    void writeValue(QString& out, double value) {
        const size_t index = m_groupValues.size();
        const qsizetype n = out.size();
        const bool exponent = n >= 2 && (out[n - 1] == u'+' || out[n - 1] == u'-') && (out[n - 2] == u'E' || out[n - 2] == u'e');
        if (!m_marks || exponent || index >= size_t(kIndexRadix) * kIndexRadix) {
            AppendDoubleText(out, value);
            return;
        }
        m_groupValues.push_back(RoundToWrittenDigits(value));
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

    static int nestingDepth(QStringView t) {
        int level = 0, deepest = 0;
        for (QChar c : t) {
            if (c == u'(')
                deepest = qMax(deepest, ++level);
            else if (c == u')')
                --level;
        }
        return deepest;
    }

    // Replaces every parenthesised group, from the left, by its value. The text before
    // the current group holds no "(" any more, so one pass from the left finds the groups
    // in the order in which a fresh search from the left would.
    int resolveGroups(QStringView t, int depth, QString& out) {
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
            for (int level = 0; j < n; ++j) {
                if (t[j] == u'(')
                    ++level;
                else if (t[j] == u')' && --level == 0)
                    break;
            }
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
                if (const int code = evaluate(inside.left(comma), depth + 1, a))
                    return code;
                if (const int code = evaluate(inside.mid(comma + 1), depth + 1, b))
                    return code;
                value = m_calc.GetRoot(RoundToWrittenDigits(a), RoundToWrittenDigits(b));
            } else {
                if (const int code = evaluate(inside, depth + 1, value))
                    return code;
                value = RoundToWrittenDigits(value);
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
                writeValue(out, value);
            } else if (value < 0 && (next == u'+' || next == u'-' || isMulDivPow(next) || next == u'!' || next == u'%')) {
                writeValue(out, -value);
                out += u'K';
            } else {
                writeValue(out, value);
            }
            if (starAfter)
                out += u'*';
            i = j + 1;
        }
        return 0;
    }

    // A side of an operator: read when it is a number by itself, else evaluated and
    // passed back as the text of its value.
    int side(QStringView t, double& v) {
        if (readNumber(t, v))
            return 0;
        if (t.isEmpty()) {
            v = 0;
            return 0;
        }
        const int code = operators(t, v);
        v = RoundToWrittenDigits(v);
        return code;
    }

    // A text without parentheses.
    int flat(QStringView t, double& v) {
        if (readNumber(t, v))
            return 0;
        return operators(t, v);
    }

    // A text without parentheses that is no number by itself, split at its first kind of
    // operator: "+", else the first minus that splits, "*" and "/", "^", the postfix.
    int operators(QStringView t, double& v) {
        bool plus = false, products = false, powers = false;
        qsizetype minus = -1;
        for (qsizetype k = 0; k < t.size(); ++k) {
            switch (t[k].unicode()) {
            case u')':
                return kSyntax;
            case u'+':
                plus = plus || !FollowsNumberExponent(t, k);
                break;
            case u'-':
                if (minus < 0 && splitsAsMinus(t, k))
                    minus = k;
                break;
            case u'*':
            case u'/':
                products = products || !FollowsNumberExponent(t, k);
                break;
            case u'^':
                powers = powers || !FollowsNumberExponent(t, k);
                break;
            default:
                break;
            }
        }
        if (plus)
            return sum(t, [t](qsizetype k) { return t[k] == u'+' && !FollowsNumberExponent(t, k); }, v);
        if (minus >= 0)
            return difference(t, minus, v);
        if (products)
            return productsAndQuotients(t, v);
        if (powers) {
            Restore<double> keep(m_values);
            if (const int code = pieces(t, [t](qsizetype k) { return t[k] == u'^' && !FollowsNumberExponent(t, k); }))
                return code;
            v = fromTheRight(keep.size, m_values.size() - 1, [](double a, double b) { return std::pow(a, b); });
            return 0;
        }
        return postfix(t, v);
    }

    // The values of the pieces of t between the places where cut(k) holds, pushed on the
    // value stack left to right; stops at the first piece that fails.
    template <class Cut>
    int pieces(QStringView t, Cut cut) {
        qsizetype from = 0;
        for (qsizetype k = 0; k <= t.size(); ++k) {
            if (k < t.size() && !cut(k))
                continue;
            double x = 0;
            if (const int code = side(t.mid(from, k - from), x))
                return code;
            m_values.push_back(x);
            from = k + 1;
        }
        return 0;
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

    // The sum of the pieces between the cuts, added from the right.
    template <class Cut>
    int sum(QStringView t, Cut cut, double& v) {
        Restore<double> keep(m_values);
        if (const int code = pieces(t, cut))
            return code;
        v = fromTheRight(keep.size, m_values.size() - 1, [](double a, double b) { return a + b; });
        return 0;
    }

    // t cut at its first splitting minus k: the left side less the right side with its
    // signs inverted (a - (b + c - d) is a - b - c + d). In the inverted right side every
    // minus that would split it is a "+" and nothing else changes, so it is the sum of
    // the pieces between those minuses; only a sign right at its start (the inversion
    // always turns it) is written out inverted.
    int difference(QStringView t, qsizetype k, double& v) {
        double left = 0, right = 0;
        if (const int code = side(t.left(k), left))
            return code;
        const QStringView rest = t.mid(k + 1);
        int code = 0;
        if (!rest.isEmpty() && (rest[0] == u'+' || rest[0] == u'-')) {
            code = side(m_calc.OppositePlus(rest.toString()), right);
        } else {
            bool splits = false;
            for (qsizetype i = 1; i < rest.size() && !splits; ++i)
                splits = splitsAsMinus(rest, i);
            if (splits)
                code = sum(rest, [rest](qsizetype i) { return i > 0 && splitsAsMinus(rest, i); }, right);
            else
                code = side(rest, right);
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
    int productsAndQuotients(QStringView t, double& v) {
        Restore<double> keepValues(m_values);
        Restore<QChar> keepOperators(m_operators);
        const auto cut = [this, t](qsizetype k) {
            if ((t[k] != u'*' && t[k] != u'/') || FollowsNumberExponent(t, k))
                return false;
            m_operators.push_back(t[k]);
            return true;
        };
        if (const int code = pieces(t, cut))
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
