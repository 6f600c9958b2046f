/*
 * Wraps a 32-bit Mersenne Twister and scales its draws to a range of doubles. randomInRange draws
 * from shared(), so a reseed there restarts the sequence for every other user of that generator.
 */
#include "foundation/QzanRandom.h"

#include <QDateTime>

QzanRandom::QzanRandom(uint32_t seed) : m_engine(seed)
{
}

QzanRandom::~QzanRandom() = default;

void QzanRandom::seed(uint32_t seed)
{
    m_engine.seed(seed);
}

void QzanRandom::seedFromClock()
{
    seed(static_cast<uint32_t>(QDateTime::currentMSecsSinceEpoch()));
}

int QzanRandom::next()
{
    // The top 15 of the engine's 32 bits.
    return static_cast<int>(m_engine() >> 17);
}

QzanRandom &QzanRandom::shared()
{
    static QzanRandom generator;
    return generator;
}

double randomInRange(double low, double high, int seed)
{
    static bool seeded = false;
    QzanRandom &generator = QzanRandom::shared();
    if (!seeded || seed != 0) {
        if (seed != 0)
            generator.seed(static_cast<uint32_t>(seed));
        else
            generator.seedFromClock();
        seeded = true;
    }
    // A draw of 0 gives low and 32767 gives high; between 2 and 4, a draw of 16384 gives about
    // 3.00003.
    return generator.next() / double(QzanRandom::maxValue) * (high - low) + low;
}
