#pragma once

#include <QList>
#include <QString>

class COrvexDoc;
class CRocket;

// The example designs an installation brings (data/examples): rockets built through the model's
// programming interface from parts of the shipped catalogues, each with one simulation on a
// shipped motor at a shipped launch site. Lengths in mm, densities in kg/m³, masses in g.
namespace exampledesigns {

// A motor of the shipped collection in a mount of the design, found by the mount's name.
struct Loadout
{
    const char *mountName;
    const char *maker;
    const char *motor;
    double ejectionDelayS;
};

struct Example
{
    const char *fileName;
    void (*build)(CRocket &rocket);
    QList<Loadout> loadouts;
};

const QList<Example> &examples();
// Builds the example into the document with its loadouts and its one simulation; false when a
// mount is missing.
bool buildExample(const Example &example, COrvexDoc &document);

// The launch site of every example's simulation: that of the shipped "Orrin Valley Rocketeers".
constexpr double kSiteLatitudeDeg = 40.8125;
constexpr double kSiteLongitudeDeg = -119.183;
constexpr double kSiteAltitudeM = 1190;
constexpr double kSiteTemperatureC = 24;
constexpr double kSiteBarometerMmHg = 664;
constexpr double kWindSpeedMs = 2;

} // namespace exampledesigns
