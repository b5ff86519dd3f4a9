/*
 * One Mersenne Twister behind every random draw, reseeded from the clock or, for tests, from a
 * fixed seed.
 */
#include "settings/random_numbers.h"

#include <QDateTime>

#include <random>

namespace {
bool clockSeedFixed = false;
uint32_t fixedClockSeed = 0;

std::mt19937& Generator()
{
    // 5489 is mt19937's standard default seed, used until a seed is set.
    static std::mt19937 generator(5489u);
    return generator;
}
}  // namespace

void SeedRandom(uint32_t seed)
{
    Generator().seed(seed);
}

int RandomInt(int low, int high)
{
    if (high < low)
        return low;
    return std::uniform_int_distribution<int>(low, high)(Generator());
}

double RandomReal(double high)
{
    if (high <= 0)
        return 0;
    return std::uniform_real_distribution<double>(0, high)(Generator());
}

void SeedRandomFromClock()
{
    // The millisecond clock is cut to its low 32 bits.
    SeedRandom(clockSeedFixed ? fixedClockSeed : uint32_t(QDateTime::currentMSecsSinceEpoch()));
}

void FixClockSeed(bool fixed, uint32_t seed)
{
    clockSeedFixed = fixed;
    fixedClockSeed = seed;
}
