#pragma once

#include <climits>
#include <cstdint>

// One output step of a flight: 68 double slots, slot 0 the flight time in seconds, slots 0..43 the
// variables of the simulation variable table, slots 44..67 unused. Sample files hold an int32 record
// count followed by these records, all little-endian.
struct SimulationSample
{
    static constexpr int SlotCount = 68;
    double slot[SlotCount];
};

static_assert(sizeof(SimulationSample) == 544, "a sample record is 68 doubles without padding");

// Bytes of one record in a sample file: 544.
int simulationSampleSize();

// Size of the record count that heads a sample file.
constexpr int kSampleFileHeaderSize = 4;
// The largest sample file that is read: the records its count can number. Readers take records of it
// by the count, thinned to the samples asked for, never the whole file.
constexpr int64_t kMostSampleFileBytes =
    kSampleFileHeaderSize + int64_t(INT32_MAX) * int64_t(sizeof(SimulationSample));

// Converts count records between the little-endian order of the file and the host order, in place
// (both ways: the conversion is its own inverse; nothing to do on a little-endian host).
void convertSampleByteOrder(SimulationSample *samples, int64_t count);
