// KML launch sites: the first placemark point of a file read as the simulation set-up imports it.
// A site read is on the earth, in the air of the flight.
#include "foundation/LayeredAtmosphere.h"
#include "fuzz/FuzzSupport.h"
#include "simulation/CKMLReader.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    orvexfuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CKMLReader reader;
    if (reader.readPlacemarks(orvexfuzz::inputFile(data, size, QStringLiteral("site.kml"))) != 0)
        return 0;
    const bool onTheEarth = std::fabs(reader.latitude) <= 90 && std::fabs(reader.longitude) <= 180;
    const bool inTheAir = !reader.hasAltitude
        || (reader.altitude >= -5000 && reader.altitude <= LayeredAtmosphere::altitudeM(LayeredAtmosphere::kTopKm));
    if (!onTheEarth || !inTheAir)
        std::abort();
    return 0;
}
