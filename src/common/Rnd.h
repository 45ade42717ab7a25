#pragma once
// The program's one pseudo-random generator. It is seeded once, from the clock, when first
// used; reseeding before every draw (as the older code did) made draws within one clock
// tick equal. Tests fix the sequence with Randomize.
#include <QtGlobal>

namespace qv {

// The next number r with 0 <= r < 1.
double Rnd();

// Restarts the sequence from `seed`, so that what follows is reproducible.
void Randomize(quint32 seed);

} // namespace qv
