/*
 * Keeps one lazily created Mersenne Twister shared by Rnd and Randomize; reseeding it makes the
 * following Rnd draws repeat.
 */
#include "common/Rnd.h"

#include <chrono>
#include <random>

namespace qv {

namespace {
std::mt19937& engine() {
    static std::mt19937 e(static_cast<std::mt19937::result_type>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^ std::random_device{}()));
    return e;
}
} // namespace

double Rnd() {
    return std::generate_canonical<double, 53>(engine());
}

void Randomize(quint32 seed) {
    engine().seed(seed);
}

} // namespace qv
