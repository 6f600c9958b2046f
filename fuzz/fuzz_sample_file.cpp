// Simulation sample files: read whole and in time windows, thinned and converted into display units,
// as the results table and the plots read them.
#include "fuzz/FuzzSupport.h"
#include "simulation/SIM_DATA_File.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    orvexfuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SIM_DATA_File file;
    file.setNames(orvexfuzz::inputFile(data, size, QStringLiteral("SIM_NOMINAL.tmp")),
                  orvexfuzz::privatePath(QStringLiteral("SIM_NOMINAL.txt")));
    int count = 0;
    const SimulationSample *samples = file.allSamples(count, 50, SIM_DATA_File::ConvertUnits);
    if (samples && count > 0) {
        const double first = samples[0].slot[0];
        const double last = samples[count - 1].slot[0];
        file.indexOfTime((first + last) / 2);
        file.samplesBetween(first, (first + last) / 2, 10, SIM_DATA_File::ReleaseFirst);
        file.readWindow(last, first, 0);
    }
    file.readAll(0, 3);
    file.closeRemove(false);
    return 0;
}
