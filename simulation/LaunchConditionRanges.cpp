#include "simulation/LaunchConditionRanges.h"

#include "foundation/FlightStepBounds.h"
#include "foundation/LayeredAtmosphere.h"
#include "foundation/UnitKind.h"
#include "simulation/SimulationDefinition.h"

#include <QCoreApplication>
#include <QStringList>

#include <cmath>

namespace {

// A full turn, the range of the angle uncertainties held in radians.
constexpr double kFullTurnRad = 6.283185305467071;
// The heights of the air a flight is computed in: the lowest the standard atmosphere tabulates, and
// the top of its layers.
constexpr double kLowestAltitudeM = -5000;
// The longest launch guide the recommended-motor search flies (25 m), the bound of every guide.
constexpr double kLongestGuideMm = 25000;
constexpr double kBigValue = 1000000;
// The horizon's angle from the vertical: a guide beyond it points into the ground.
constexpr double kHorizonDeg = 90;
// The perturbed runs of a dispersion series: each flies a whole flight and adds a record to each
// landing-point file.
constexpr double kMostPerturbedRuns = 10000;

#define TR(text) QT_TRANSLATE_NOOP("LaunchConditionRanges", text)
#define VALUE(expression) [](const SimulationDefinition &d) { return (expression); }
#define UNCERTAINTY(index) VALUE(d.uncertainties.values[UncertaintySet::index])

std::vector<LaunchConditionRange> makeRanges()
{
    const double highestM = std::floor(LayeredAtmosphere::altitudeM(LayeredAtmosphere::kTopKm));
    using namespace UnitKind;
    return {
        // A fixed step no shorter than the engine's shortest; 0 is the calculated step.
        {"SamplesPerSecond", TR("Simulation resolution (samples per second)"), PlainNumber, 0, 0,
         StepLength::mostStepsPerSecond, VALUE(d.samplesPerSecond)},
        {"LaunchStartVelocity", TR("Starting velocity"), Velocity, VelocityUnit::MeterPerSecond, 0, kBigValue,
         VALUE(d.launchStartVelocityMs)},
        {"LaunchStartRoll", TR("Starting roll rate (per second)"), Angle, AngleUnit::Degree, -kBigValue, kBigValue,
         VALUE(d.launchStartRollRateDegS)},
        {"LaunchGuideLen", TR("Launch guide length"), Length, LengthUnit::Millimeter, 0, kLongestGuideMm,
         VALUE(d.launchGuideLenMm)},
        // A guide that points at or above the horizon, leaning either way.
        {"LaunchEl", TR("Launch guide angle from vertical"), Angle, AngleUnit::Degree, -kHorizonDeg, kHorizonDeg,
         VALUE(d.launchGuideElevationDeg)},
        {"LaunchAz", TR("Launch guide azimuth angle"), Angle, AngleUnit::Degree, -180, 180.999,
         VALUE(d.launchGuideAzimuthDeg)},
        {"LaunchAltitude", TR("Altitude"), Distance, LengthUnit::Meter, kLowestAltitudeM, highestM,
         VALUE(d.launchAltitudeM)},
        {"LaunchLandingAlt", TR("Landing zone altitude"), Distance, LengthUnit::Meter, kLowestAltitudeM, highestM,
         VALUE(d.launchLandingAltitudeM)},
        {"LaunchRH", TR("Relative humidity (%)"), PlainNumber, 0, 0, 100, VALUE(d.launchHumidityPercent)},
        {"LaunchTemp", TR("Temperature"), Temperature, TemperatureUnit::Celsius, -40, 100,
         VALUE(d.launchTemperatureC)},
        {"LaunchBarometer", TR("Barometric pressure"), Pressure, PressureUnit::MillimeterHg, 0, kBigValue,
         VALUE(d.launchBarometerMmHg)},
        {"LaunchLatitude", TR("Latitude"), Angle, AngleUnit::Degree, -90, 90, VALUE(d.launchLatitudeDeg)},
        {"LaunchLongitude", TR("Longitude"), Angle, AngleUnit::Degree, -180, 180, VALUE(d.launchLongitudeDeg)},
        {"NS", TR("Number of uncertainty simulations"), PlainNumber, 0, 0, kMostPerturbedRuns, VALUE(double(d.nsims))},
        {"uncfc", TR("Fin cant uncertainty"), Angle, AngleUnit::Radian, 0, kFullTurnRad, UNCERTAINTY(FinCantRad)},
        {"unta", TR("Thrust axis uncertainty"), Angle, AngleUnit::Radian, 0, kFullTurnRad,
         UNCERTAINTY(ThrustAxisRad)},
        {"uncwv", TR("Wind velocity uncertainty"), Velocity, VelocityUnit::MeterPerSecond, 0, kBigValue,
         UNCERTAINTY(WindVelocityMs)},
        {"unwd", TR("Wind direction uncertainty"), Angle, AngleUnit::Degree, -180, 180,
         UNCERTAINTY(WindDirectionDeg)},
        {"unraile", TR("Launch guide azimuth uncertainty"), Angle, AngleUnit::Degree, -180, 180,
         UNCERTAINTY(LaunchGuideAzimuthDeg)},
        {"unraila", TR("Launch guide elevation uncertainty"), Angle, AngleUnit::Degree, -180, 180,
         UNCERTAINTY(LaunchGuideElevationDeg)},
    };
}

#undef UNCERTAINTY
#undef VALUE
#undef TR

int defaultDisplayUnit(const LaunchConditionRange &range)
{
    return range.kind == UnitKind::Angle ? AngleUnit::Degree : range.storedUnit;
}

// A number as typed: up to ten significant digits, no trailing zeros.
QString numberText(double value)
{
    return QString::number(value, 'g', 10);
}

// The value converted from the stored unit; the number itself for a number without units.
double shownValue(const LaunchConditionRange &range, double value, int unit)
{
    const UnitKindInfo *info = unitKindInfo(range.kind);
    return info && info->convert ? info->convert(value, range.storedUnit, unit, -1) : value;
}

// " " and the unit's short name, or nothing for a number without units.
QString unitSuffix(const LaunchConditionRange &range, int unit)
{
    const UnitKindInfo *info = unitKindInfo(range.kind);
    QString name;
    if (info && info->convert && info->unitName)
        info->unitName(name, unit, false);
    return name.isEmpty() ? QString() : QLatin1Char(' ') + name;
}

} // namespace

QString LaunchConditionRange::name() const
{
    return QCoreApplication::translate("LaunchConditionRanges", label);
}

bool LaunchConditionRange::holds(double number) const
{
    return number >= minimum && number <= maximum;
}

const std::vector<LaunchConditionRange> &launchConditionRanges()
{
    static const std::vector<LaunchConditionRange> ranges = makeRanges();
    return ranges;
}

const LaunchConditionRange *launchConditionRange(const QString &key)
{
    for (const LaunchConditionRange &range : launchConditionRanges())
        if (key == QLatin1String(range.key))
            return &range;
    return nullptr;
}

std::vector<LaunchConditionRefusal> launchConditionRefusals(const SimulationDefinition &definition)
{
    std::vector<LaunchConditionRefusal> refusals;
    for (const LaunchConditionRange &range : launchConditionRanges()) {
        const double value = range.value(definition);
        if (!range.holds(value))
            refusals.push_back({&range, value});
    }
    return refusals;
}

QString launchConditionRefusalText(const std::vector<LaunchConditionRefusal> &refusals, const RefusalDisplayFor &display)
{
    QStringList lines;
    for (const LaunchConditionRefusal &refusal : refusals) {
        const LaunchConditionRange &range = *refusal.range;
        const RefusalDisplay shown = display ? display(range) : RefusalDisplay();
        const int unit = shown.unit >= 0 ? shown.unit : defaultDisplayUnit(range);
        const QString suffix = unitSuffix(range, unit);
        const double value = shown.shownValue ? *shown.shownValue : shownValue(range, refusal.value, unit);
        lines << QCoreApplication::translate("LaunchConditionRanges", "%1: %2 is outside its range, %3 to %4")
                     .arg(range.name(), numberText(value) + suffix, numberText(shownValue(range, range.minimum, unit)),
                          numberText(shownValue(range, range.maximum, unit)) + suffix);
    }
    return lines.join(QLatin1Char('\n'));
}

QString launchConditionRefusalText(const SimulationDefinition &definition, const RefusalDisplayFor &display)
{
    return launchConditionRefusalText(launchConditionRefusals(definition), display);
}
