/*
 * Converts sample records in place, slot by slot, between the file's little-endian order and the
 * host's.
 */
#include "simulation/SimulationSample.h"

#include <QtEndian>

#include <cstring>

int simulationSampleSize()
{
    return static_cast<int>(sizeof(SimulationSample));
}

void convertSampleByteOrder(SimulationSample *samples, int64_t count)
{
    if (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
        return;
    for (int64_t k = 0; k < count; ++k) {
        for (double &value : samples[k].slot) {
            quint64 bits;
            // Swapped as an integer, since loading swapped bytes as a double could alter a NaN
            // pattern.
            std::memcpy(&bits, &value, sizeof bits);
            bits = qFromLittleEndian(bits);
            std::memcpy(&value, &bits, sizeof bits);
        }
    }
}
