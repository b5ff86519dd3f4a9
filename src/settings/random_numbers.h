#pragma once
// The program's one random generator, seeded from the millisecond clock at start-up.
#include <cstdint>

void SeedRandom(uint32_t seed);
// Both bounds included.
int RandomInt(int low, int high);
// In [0, high).
double RandomReal(double high);

// Seeds from the millisecond clock, or with the seed that tests fixed (FixClockSeed).
void SeedRandomFromClock();
// Tests: every later SeedRandomFromClock seeds with `seed` while `fixed` is true.
void FixClockSeed(bool fixed, uint32_t seed = 0);
