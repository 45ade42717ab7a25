#pragma once
// The functions of clsCalc::Evaluate (not part of its interface): their names and their
// computation.
#include <QStringView>

namespace qv {
class clsCalc;
}

namespace qv::calc {

enum class FunctionKind {
    Ln, Sr, Sqr, Abs, Sgn, Opp, Exp, Log, Rnd,
    Sin, Cos, Tan, Sec, Csc, Cot,
    HSin, HCos, HTan, HSec, HCsc, HCot,
    ISin, ICos, ITan, ISec, ICsc, ICot,
    IHSin, IHCos, IHTan, IHSec, IHCsc, IHCot,
};

struct Function {
    const char16_t* name; // upper case
    qsizetype length;
    FunctionKind kind;
};

// The function whose name ends the text (the longest of them: "IHSIN" before "HSIN" and
// "SIN"), its name's length in nameLength; null and 0 when none does.
const Function* FunctionAtEnd(QStringView text, qsizetype& nameLength);

// The function's value at x, with the degree conversions when calc.bpRadianWay is False.
// When the value cannot be formed (a logarithm of a number that is not positive, a
// division by zero or an overflow inside the formula) x itself is the answer. "SR" and
// the "SQR" of a negative number are the caller's.
double ApplyFunction(const clsCalc& calc, FunctionKind kind, double x);

} // namespace qv::calc
