#pragma once
// The calculator's evaluator as it was before its work was made cheaper (tests only).
#include "text/clsCalc.h"

namespace qv::test {

QString EarlierEvaluate(const clsCalc& calc, const QString& strFormula, qint32& lpReturn);

} // namespace qv::test
