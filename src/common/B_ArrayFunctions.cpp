/*
 * Picks an index from a weighted list by comparing a value, normally in [0, 1), with each index's
 * running share of the total weight.
 */
#include "common/B_ArrayFunctions.h"

#include <limits>

namespace qv {

qint16 GetWeightedIndex(double Value, const QList<double>& Weights) {
    double total = 0;
    for (double w : Weights)
        total += w;
    if (total == 0)
        throw std::domain_error("GetWeightedIndex：权重之和为0");
    double running = 0;
    for (qsizetype i = 0; i < Weights.size(); ++i) {
        running += Weights[i];
        // With weights 1, 3 and Value 0.5, the running shares are 0.25 and then 1.0, so the answer
        // is index 1.
        if (Value < running / total) {
            if (i > std::numeric_limits<qint16>::max())
                throw std::overflow_error("GetWeightedIndex：序号超出16位范围");
            return static_cast<qint16>(i);
        }
    }
    return 0;
}

} // namespace qv
