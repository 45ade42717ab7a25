// The expression evaluator: the calculator on the input as a formula, in radians and in
// degrees, its E-notation reader, and the text tools' expression line (numerals, words
// and blanks made into a formula first).
#include "FuzzSupport.h"
#include "text/C_StringWork.h"
#include "text/clsCalc.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString input = qv::fuzz::text(data, size);
    qv::clsCalc calc;
    qint32 code = 0;
    const QString value = calc.Evaluate(input, code);
    // An error gives no value.
    if (code < 0 || code > 2 || (code != 0 && !value.isEmpty()))
        std::abort();
    calc.bpRadianWay = false;
    calc.lpLogBase = 2;
    calc.Evaluate(input, code);
    calc.ConvertEPtoNormal(input);
    double line = 0;
    qv::EvaluateLine(input, line);
    return 0;
}
