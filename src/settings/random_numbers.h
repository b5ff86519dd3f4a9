#pragma once
// The program's one random generator, seeded from the millisecond clock at start-up.
#include <cstdint>

void SeedRandom(uint32_t seed);
// Both bounds included.
int RandomInt(int low, int high);
// In [0, high).
double RandomReal(double high);
