// The calculator (clsCalc::Evaluate) on expressions of about 100,000 characters, each
// beside a plain recursive-descent evaluator of the same grammar written here (numbers
// with E notation, "+ - * / ^", a leading minus, the postfix "! % K", the functions,
// "SR(a,b)", parentheses and the implicit "*" before and after a group), which works in
// doubles and keeps no text between its steps:
// - groups: groups of two to five terms, some nested, joined by the four operators;
// - flat: one chain of the four operators and "^" without parentheses;
// - functions: function calls (SIN, SQR, ABS, LOG, LN, SR) with group arguments.
#include "text/clsCalc.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstring>
#include <cmath>
#include "support/FreshProcess.h"

using namespace qv;

namespace {

// The reference: a plain recursive-descent evaluator over the text as written (upper or
// lower case, blanks passed over). Answers 0 and sets `code` 1 (syntax) or 2 (division
// by zero, root of a negative number) like the calculator.
class PlainEvaluator {
public:
    explicit PlainEvaluator(QStringView text) : t(text) {}

    double run(int& code) {
        double v = expression();
        skip();
        if (!error && i != t.size())
            error = 1;
        code = error;
        return error ? 0 : v;
    }

private:
    QStringView t;
    qsizetype i = 0;
    int error = 0;

    void skip() {
        while (i < t.size() && t[i] == u' ')
            ++i;
    }
    QChar peek() {
        skip();
        return i < t.size() ? t[i] : QChar();
    }
    bool startsValue(QChar c) const { return c.isDigit() || c == u'.' || c == u'(' || c.isLetter(); }

    double expression() {
        double v = term();
        for (QChar c = peek(); !error && (c == u'+' || c == u'-'); c = peek()) {
            ++i;
            const double r = term();
            v = c == u'+' ? v + r : v - r;
        }
        return v;
    }

    double term() {
        double v = unary();
        for (QChar c = peek(); !error && (c == u'*' || c == u'/'); c = peek()) {
            ++i;
            const double r = unary();
            if (c == u'/' && r == 0) {
                error = 2;
                return 0;
            }
            v = c == u'*' ? v * r : v / r;
        }
        return v;
    }

    double unary() {
        const QChar c = peek();
        if (c == u'-') {
            ++i;
            return -unary();
        }
        if (c == u'+') {
            ++i;
            return unary();
        }
        return power();
    }

    double power() {
        double v = postfix();
        // Implicit "*": a value right after a group, or a group right after a value.
        while (!error && startsValue(peek()) && (t[i] == u'(' || t[i].isLetter() || (i > 0 && t[i - 1] == u')')))
            v *= postfix();
        if (!error && peek() == u'^') {
            ++i;
            v = std::pow(v, unary());
        }
        return v;
    }

    double postfix() {
        double v = primary();
        for (QChar c = peek(); !error && (c == u'!' || c == u'%' || c == u'K' || c == u'k'); c = peek()) {
            ++i;
            if (c == u'!') {
                double f = 1;
                for (int k = 2; k <= int(std::nearbyint(v)) && k <= 170; ++k)
                    f *= k;
                v = f;
            } else if (c == u'%') {
                v /= 100;
            } else {
                v = -v;
            }
        }
        return v;
    }

    double group() {
        if (peek() != u'(') {
            error = 1;
            return 0;
        }
        ++i;
        const double v = expression();
        if (peek() != u')') {
            error = 1;
            return 0;
        }
        ++i;
        return v;
    }

    double primary() {
        const QChar c = peek();
        if (c == u'(')
            return group();
        if (c.isLetter()) {
            char name[8] = {};
            int n = 0;
            while (i < t.size() && t[i].isLetter() && n < 7)
                name[n++] = char(t[i++].toUpper().unicode());
            if (std::strcmp(name, "SR") == 0) {
                if (peek() != u'(') {
                    error = 1;
                    return 0;
                }
                ++i;
                const double a = expression();
                if (peek() != u',') {
                    error = 1;
                    return 0;
                }
                ++i;
                const double b = expression();
                if (peek() != u')') {
                    error = 1;
                    return 0;
                }
                ++i;
                return b == 0 ? 0 : std::pow(a, 1 / b);
            }
            const double x = group();
            if (std::strcmp(name, "SIN") == 0) return std::sin(x);
            if (std::strcmp(name, "COS") == 0) return std::cos(x);
            if (std::strcmp(name, "ABS") == 0) return std::fabs(x);
            if (std::strcmp(name, "LOG") == 0) return x > 0 ? std::log10(x) : x;
            if (std::strcmp(name, "LN") == 0) return x > 0 ? std::log(x) : x;
            if (std::strcmp(name, "HCOS") == 0) return std::cosh(x);
            if (std::strcmp(name, "SQR") == 0) {
                if (x < 0)
                    error = 2;
                return std::sqrt(x);
            }
            error = 1;
            return 0;
        }
        // A number: digits, point, exponent.
        char buffer[64];
        int n = 0;
        while (i < t.size() && n < 62) {
            const QChar d = t[i];
            const bool exponentSign = (d == u'+' || d == u'-') && n > 0 && (buffer[n - 1] == 'E' || buffer[n - 1] == 'e');
            if (!(d.isDigit() || d == u'.' || d == u'E' || d == u'e' || exponentSign))
                break;
            buffer[n++] = char(d.unicode());
            ++i;
        }
        double v = 0;
        if (n == 0 || std::from_chars(buffer, buffer + n, v).ptr != buffer + n)
            error = 1;
        return v;
    }
};

// Terms are numbers of one to three digits, a fifth with two decimals.
QString number(QRandomGenerator& rng) {
    QString n = QString::number(1 + rng.bounded(999));
    if (rng.bounded(5) == 0)
        n += u'.' + QString::number(10 + rng.bounded(90));
    return n;
}

QString groupsExpression(qsizetype length) {
    QRandomGenerator rng(5);
    const QString ops = QStringLiteral("+-*/");
    QString text;
    while (text.size() < length) {
        if (!text.isEmpty())
            text += ops.at(rng.bounded(4));
        const int inGroup = 2 + rng.bounded(4);
        const bool nested = rng.bounded(3) == 0;
        text += nested ? u"((" : u"(";
        for (int k = 0; k < inGroup; ++k) {
            if (nested && k == 2)
                text += u')';
            if (k)
                text += ops.at(rng.bounded(4));
            text += number(rng);
        }
        text += u')';
        if (nested && inGroup <= 2)
            text += u')';
    }
    return text;
}

QString flatExpression(qsizetype length) {
    QRandomGenerator rng(6);
    const QString ops = QStringLiteral("+-*/+-*/^");
    QString text = number(rng);
    while (text.size() < length) {
        const QChar op = ops.at(rng.bounded(int(ops.size())));
        text += op;
        text += op == u'^' ? QString::number(1 + rng.bounded(2)) : number(rng);
    }
    return text;
}

QString functionsExpression(qsizetype length) {
    QRandomGenerator rng(8);
    const QStringList functions{QStringLiteral("SIN"), QStringLiteral("SQR"), QStringLiteral("ABS"),
                                QStringLiteral("LOG"), QStringLiteral("LN"), QStringLiteral("SR")};
    const QString ops = QStringLiteral("+-*/");
    QString text;
    while (text.size() < length) {
        if (!text.isEmpty())
            text += ops.at(rng.bounded(4));
        const QString& f = functions.at(rng.bounded(int(functions.size())));
        text += f + u'(' + number(rng) + u'+' + number(rng);
        if (f == u"SR")
            text += u',' + QString::number(2 + rng.bounded(2));
        text += u')';
    }
    return text;
}

QString expressionOf(int64_t kind) {
    constexpr qsizetype kLength = 100'000;
    switch (kind) {
    case 0: return groupsExpression(kLength);
    case 1: return flatExpression(kLength);
    default: return functionsExpression(kLength);
    }
}

void kinds(benchmark::internal::Benchmark* b) {
    b->ArgName("groups0_flat1_functions2")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
}

void BM_Calc_Evaluate(benchmark::State& state) {
    const QString expression = expressionOf(state.range(0));
    const clsCalc calc;
    qint32 code = 0;
    QString value;
    for (auto _ : state) {
        value = calc.Evaluate(expression, code);
        benchmark::DoNotOptimize(value);
    }
    state.counters["code"] = code;
    state.counters["chars"] = double(expression.size());
    state.SetLabel(value.toStdString());
}
BENCHMARK(BM_Calc_Evaluate)->Apply(kinds);

void BM_Calc_PlainRecursiveDescent(benchmark::State& state) {
    const QString expression = expressionOf(state.range(0));
    int code = 0;
    double value = 0;
    for (auto _ : state) {
        value = PlainEvaluator(expression).run(code);
        benchmark::DoNotOptimize(value);
    }
    state.counters["code"] = code;
    state.counters["chars"] = double(expression.size());
    state.SetLabel(std::to_string(value));
}
BENCHMARK(BM_Calc_PlainRecursiveDescent)->Apply(kinds);

} // namespace

QV_BENCHMARK_MAIN()
