// The calculator's evaluator as it was before its work was made cheaper, kept word for
// word (the function lookup aside) so that tests can compare the two on generated
// expressions: same answers, same codes.
#include "common/DoubleText.h"
#include "common/Rnd.h"
#include "text/clsCalc.h"
#include "text/clsCalc_Scan.h"
#include "text/clsCalc_Functions.h"
#include "clsCalc_EarlierEvaluate.h"

#include <cmath>
#include <limits>
#include <vector>

namespace qv {

using calc::FollowsNumberExponent;
using calc::IsNumber;
using calc::IsOperatorChar;

namespace {

constexpr int kSyntax = 1;
constexpr int kDivisionByZero = 2;

bool isAnyOf(QChar c, QStringView set) {
    return set.contains(c);
}

// What an operation gives when its result cannot be formed: 0.
double orZero(double x) {
    return std::isfinite(x) ? RoundToWrittenDigits(x) : 0.0;
}

double readNumber(QStringView t) {
    double v = 0;
    TextToDouble(t, v);
    return v;
}

class Evaluator {
public:
    explicit Evaluator(const clsCalc& calc) : m_calc(calc) {}

    // Evaluate proper: preparation, groups, operators.
    int evaluate(QStringView formula, int depth, double& value) {
        QString text = m_calc.RemoveSpace(formula.toString().toUpper());
        static const char16_t* const pairs[][2] = {
            {u"..", u"."}, {u"++", u"+"}, {u"+-", u"-"}, {u"--", u"-"}, {u"-+", u"-"}, {u"**", u"*"},
            {u"*+", u"*"}, {u"//", u"/"}, {u"/+", u"/"}, {u"^^", u"^"}, {u"^+", u"^"},
        };
        if (calc::HasAdjacentPair(text, calc::AsciiSet(".+-*/^")))
            for (const auto& pair : pairs)
                text = m_calc.ResolveStringCC(text, {QString::fromUtf16(pair[0]), QString::fromUtf16(pair[1])});
        if (text.count(u'(') != text.count(u')'))
            return kSyntax;
        // Deeper nesting than the evaluator takes is refused before any work, so that a
        // text of thousands of "(" costs one pass.
        if (depth == 0 && nestingDepth(text) > clsCalc::kMaxNestingDepth)
            return kSyntax;
        if (text.contains(u'(')) {
            QString flatText;
            if (const int code = resolveGroups(text, depth, flatText))
                return code;
            text = flatText;
        }
        return flat(text, value);
    }

private:
    const clsCalc& m_calc;

    static int nestingDepth(const QString& t) {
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
    int resolveGroups(const QString& t, int depth, QString& out) {
        const qsizetype n = t.size();
        out.reserve(n);
        qsizetype i = 0;
        while (i < n) {
            if (t[i] != u'(') {
                out += t[i++];
                continue;
            }
            qsizetype j = i;
            for (int level = 0; j < n; ++j) {
                if (t[j] == u'(')
                    ++level;
                else if (t[j] == u')' && --level == 0)
                    break;
            }
            if (j >= n || depth >= clsCalc::kMaxNestingDepth)
                return kSyntax;
            const QStringView inside = QStringView(t).mid(i + 1, j - i - 1);

            // Every right end of two to five letters looked up, the longest found kept.
            const calc::Function* function = nullptr;
            qsizetype nameLength = 0;
            for (qsizetype len = 2; len <= 5 && len <= out.size(); ++len) {
                qsizetype found = 0;
                if (const calc::Function* f = calc::FunctionAtEnd(QStringView(out).right(len), found); f && found == len) {
                    function = f;
                    nameLength = len;
                }
            }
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
                if (out.size() >= 2 && isAnyOf(out[out.size() - 2], u"*/^"))
                    out.chop(1);
                else
                    out.back() = u'+';
                out += DoubleToText(value);
            } else if (value < 0 && isAnyOf(next, u"+-*/^!%")) {
                out += DoubleToText(-value);
                out += u'K';
            } else {
                out += DoubleToText(value);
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
        if (TextToDouble(t, v))
            return 0;
        if (t.isEmpty()) {
            v = 0;
            return 0;
        }
        const int code = flat(t, v);
        v = RoundToWrittenDigits(v);
        return code;
    }

    // Positions of `op` outside exponent signs.
    static std::vector<qsizetype> positionsOf(QStringView t, const calc::AsciiSet& ops) {
        std::vector<qsizetype> at;
        for (qsizetype k = 0; k < t.size(); ++k)
            if (ops(t[k]) && !FollowsNumberExponent(t, k))
                at.push_back(k);
        return at;
    }

    // The values of the pieces of t cut at `cuts`, left to right.
    int pieceValues(QStringView t, const std::vector<qsizetype>& cuts, std::vector<double>& values) {
        values.resize(cuts.size() + 1);
        qsizetype from = 0;
        for (size_t k = 0; k <= cuts.size(); ++k) {
            const qsizetype to = k < cuts.size() ? cuts[k] : t.size();
            if (const int code = side(t.mid(from, to - from), values[k]))
                return code;
            from = to + 1;
        }
        return 0;
    }

    // values[first] op (values[first + 1] op (... op values[last])), each step passed on
    // as the text of its value.
    template <class Op>
    static double fromTheRight(const std::vector<double>& values, size_t first, size_t last, Op op) {
        double acc = values[last];
        for (size_t k = last; k-- > first;)
            acc = orZero(op(values[k], acc));
        return acc;
    }

    // t cut at `cuts` into the operands of one right-associative operator.
    template <class Op>
    int chain(QStringView t, const std::vector<qsizetype>& cuts, double& v, Op op) {
        std::vector<double> values;
        if (const int code = pieceValues(t, cuts, values))
            return code;
        v = fromTheRight(values, 0, values.size() - 1, op);
        return 0;
    }

    // A text without parentheses.
    int flat(QStringView t, double& v) {
        if (TextToDouble(t, v))
            return 0;
        if (t.contains(u')'))
            return kSyntax;

        std::vector<qsizetype> cuts = positionsOf(t, calc::AsciiSet("+"));
        if (!cuts.empty())
            return chain(t, cuts, v, [](double a, double b) { return a + b; });

        for (qsizetype k = 0; k < t.size(); ++k) {
            if (t[k] != u'-' || FollowsNumberExponent(t, k))
                continue;
            // A minus right after "*", "/" or "^" is the sign of the next factor; the
            // text is cut at the first minus that is not.
            if (k > 0 && isAnyOf(t[k - 1], u"*/^"))
                continue;
            double left = 0, right = 0;
            if (const int code = side(t.left(k), left))
                return code;
            const QString rest = m_calc.OppositePlus(t.mid(k + 1).toString());
            if (const int code = side(rest, right))
                return code;
            v = orZero(left - right);
            return 0;
        }

        cuts = positionsOf(t, calc::AsciiSet("*/"));
        if (!cuts.empty())
            return productsAndQuotients(t, cuts, v);

        cuts = positionsOf(t, calc::AsciiSet("^"));
        if (!cuts.empty())
            return chain(t, cuts, v, [](double a, double b) { return std::pow(a, b); });

        return postfix(t, v);
    }

    // t cut at "*" and "/". The first "/" divides the factors before it by the value of
    // everything after it with "*" and "/" exchanged; that value is again split at its
    // first "/" (a "*" of t), and so on. Each level's dividend is a product worked from the
    // right; the quotients are formed from the innermost outwards.
    int productsAndQuotients(QStringView t, const std::vector<qsizetype>& cuts, double& v) {
        std::vector<double> factors;
        if (const int code = pieceValues(t, cuts, factors))
            return code;
        // Runs of factors joined by a "*" of their own level.
        std::vector<std::pair<size_t, size_t>> runs;
        size_t first = 0;
        bool exchanged = false;
        for (size_t k = 0; k < cuts.size(); ++k) {
            const bool divides = (t[cuts[k]] == u'/') != exchanged;
            if (divides) {
                runs.emplace_back(first, k);
                first = k + 1;
                exchanged = !exchanged;
            }
        }
        runs.emplace_back(first, factors.size() - 1);
        const auto product = [&factors](std::pair<size_t, size_t> run) {
            return fromTheRight(factors, run.first, run.second, [](double a, double b) { return a * b; });
        };
        double acc = product(runs.back());
        for (size_t r = runs.size() - 1; r-- > 0;) {
            if (acc == 0)
                return kDivisionByZero;
            acc = orZero(product(runs[r]) / acc);
        }
        v = acc;
        return 0;
    }

    // No operator left: the postfix "!", "%" and "K", innermost first.
    int postfix(QStringView t, double& v) {
        std::vector<QChar> ops;
        QStringView rest = t;
        while (!rest.isEmpty() && !IsNumber(rest) && isAnyOf(rest.back(), u"!%K")) {
            ops.push_back(rest.back());
            rest.chop(1);
        }
        if (t.isEmpty()) {
            v = 0;
            return 0;
        }
        if (ops.empty())
            return kSyntax;
        double value = 0;
        if (IsNumber(rest))
            value = readNumber(rest);
        else if (!rest.isEmpty())
            return kSyntax;
        for (auto op = ops.rbegin(); op != ops.rend(); ++op) {
            if (*op == u'!')
                value = factorial(value);
            else if (*op == u'%')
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

} // namespace qv

namespace qv::test {

QString EarlierEvaluate(const clsCalc& calc, const QString& strFormula, qint32& lpReturn) {
    Evaluator evaluator(calc);
    double value = 0;
    lpReturn = evaluator.evaluate(strFormula, 0, value);
    return lpReturn == 0 ? DoubleToText(value) : QString();
}

} // namespace qv::test
