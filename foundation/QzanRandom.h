#pragma once

#include <cstdint>
#include <random>

// A seedable pseudo-random generator of integers 0..32767, the range every random formula of the
// system divides by. shared() is the process-wide one used wherever one common sequence is meant.
// next() is virtual so that tests can script the values a computation draws.
class QzanRandom
{
public:
    static constexpr int maxValue = 32767;

    // A generator that is not seeded explicitly behaves as one seeded with 1.
    explicit QzanRandom(uint32_t seed = 1);
    virtual ~QzanRandom();

    void seed(uint32_t seed);
    // Seeds from the current time.
    void seedFromClock();
    // The next value, 0..maxValue.
    virtual int next();

    static QzanRandom &shared();

private:
    std::mt19937 m_engine;
};

// A value spread uniformly over [low, high] from the shared generator. The first call seeds it with
// seed, or with the time when seed is 0; later calls reseed only for a non-zero seed.
double randomInRange(double low, double high, int seed);
