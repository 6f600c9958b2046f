/*
 * Turns a run's wind settings into a base wind speed that can be asked for at any time and a set
 * of thermals whose samples are written in advance. Settings arrive through configure or the
 * single setters; prepare then draws the phase, forms the thermals and fills their samples. Random
 * values pass through uniform, so adding or reordering draws changes what a given generator state
 * produces.
 */
#include "simulation/WindModel.h"

#include "foundation/NumericHelpers.h"
#include "foundation/QzanRandom.h"
#include "foundation/UnitConversion.h"
#include "simulation/CSimulationPresets.h"
#include "simulation/SimulationDefinition.h"
#include "simulation/Thermal.h"

#include <algorithm>
#include <cmath>

namespace {

double fromMilesPerHour(double speedMph)
{
    return convertVelocity(speedMph, VelocityUnit::MilePerHour, VelocityUnit::MeterPerSecond, -1);
}

} // namespace

// The range members are computed from the two speeds, so the speeds must stay declared before them
// in the class: 2 and 5 mph give about 0.89 and 2.24 m/s, hence a range of 1.34.
WindModel::WindModel()
    : m_lowSpeedMs(fromMilesPerHour(2)),
      m_highSpeedMs(fromMilesPerHour(5)),
      m_speedRangeMs(m_highSpeedMs - m_lowSpeedMs),
      m_halfRangeMs(m_speedRangeMs / 2)
{
}

WindModel::~WindModel()
{
    deleteThermals();
}

void WindModel::configure(const SimulationDefinition &definition)
{
    if (definition.launchWindPreset == PresetId::NoWind)
        setWindOff();
    else
        setWindRange(definition.launchWindLowSpeedMs, definition.launchWindHighSpeedMs, definition.windStartAltitudeM);
    if (definition.launchWindTurbulencePreset == PresetId::ConstantSpeed)
        setTurbulenceOff();
    else
        setTurbulence(definition.launchWindFrequency, definition.launchWindDeltaFrequency);
    if (definition.launchCloudCoverPreset == PresetId::NoThermals) {
        setThermalsOff();
        return;
    }
    setThermals(definition.launchCCLow, definition.launchCCHigh, definition.launchThermalDiaM,
                definition.launchThermalHeightM, definition.launchThermalSpeedMs, definition.launchThermalPosM,
                definition.launchThermalPosPreset != PresetId::RandomPosition);
    if (definition.launchMultipleThermals)
        setMultipleThermals(definition.launchInterThermalDistanceM, definition.launchMaxThermals);
}

void WindModel::setWindRange(double a, double b, double startAltitudeM)
{
    m_lowSpeedMs = std::min(a, b);
    m_highSpeedMs = std::max(a, b);
    m_startAltitudeM = startAltitudeM;
    m_windOn = true;
    m_speedRangeMs = m_highSpeedMs - m_lowSpeedMs;
    m_halfRangeMs = m_speedRangeMs / 2;
}

void WindModel::setTurbulence(double frequencyRadS, double delta)
{
    m_turbulenceFrequencyRadS = frequencyRadS;
    m_turbulenceDelta = delta;
    m_turbulenceOn = true;
}

void WindModel::setThermals(double cloudCoverLow, double cloudCoverHigh, double diameterM, double heightM,
                            double riseSpeedMs, double positionM, bool fixedPosition)
{
    m_cloudCoverLow = cloudCoverLow;
    m_cloudCoverHigh = cloudCoverHigh;
    m_thermalDiameterM = diameterM;
    m_thermalHeightM = heightM;
    m_thermalRiseSpeedMs = riseSpeedMs;
    m_thermalPositionM = positionM;
    m_fixedPosition = fixedPosition;
    m_thermalsOn = heightM > 0 && riseSpeedMs > 0;
}

void WindModel::setMultipleThermals(double interThermalDistanceM, int maxThermals)
{
    m_interThermalDistanceM = interThermalDistanceM;
    m_maxThermals = maxThermals;
    m_multipleThermals = true;
}

bool WindModel::prepare(double timeStepS)
{
    if (m_error != NoError)
        return false;
    m_phaseRad = uniform(0, 1) * QzanConst::twoPi;
    createThermals();
    for (Thermal *thermal : qAsConst(m_thermals)) {
        if (!thermal->allocateSamples(timeStepS)) {
            // Thermals after the failed one still have a sample count of 0, so the loop below
            // writes nothing for them.
            m_error = SampleAllocation;
            break;
        }
    }
    // The samples all drift with the wind at time 0, not with its later swing. With turbulence on
    // this speed depends on the phase, which must be drawn first.
    const double windSpeedMs = baseSpeed(0);
    for (Thermal *thermal : qAsConst(m_thermals)) {
        while (thermal->hasRoom())
            thermal->writeSample(windSpeedMs);
    }
    return m_error == NoError;
}

double WindModel::baseSpeed(double timeS) const
{
    if (!m_windOn)
        return 0;
    if (!m_turbulenceOn)
        return m_lowSpeedMs;
    // Speeds of 2 and 6 give 4 + 2 sin(...), which stays between 2 and 6.
    return m_lowSpeedMs + m_halfRangeMs + m_halfRangeMs * std::sin(m_turbulenceFrequencyRadS * timeS + m_phaseRad);
}

double WindModel::lastThermalEdge() const
{
    if (m_thermals.isEmpty())
        return 0;
    const Thermal *last = m_thermals.last();
    return last->position() + last->diameter() / 2;
}

int WindModel::takeError(QString &text)
{
    const int error = m_error;
    m_error = NoError;
    if (error != NoError)
        text.clear();
    return error;
}

double WindModel::uniform(double low, double high) const
{
    if (!m_random)
        return randomInRange(low, high, 0);
    return low + (high - low) * m_random->next() / double(QzanRandom::maxValue);
}

void WindModel::createThermals()
{
    deleteThermals();
    if (!m_thermalsOn)
        return;
    const double cloudCover = uniform(m_cloudCoverLow, m_cloudCoverHigh);
    const double diameterM = m_thermalDiameterM;
    // At a cover of 0.3 about three draws in ten form no thermal. A miss here leaves the run
    // without thermals, even with multiple thermals on.
    if (uniform(0, 1) < cloudCover)
        return;
    // The set position is the upwind edge: position 100 and diameter 1500 put the centre at 850.
    double positionM = m_thermalPositionM + diameterM / 2;
    if (!m_fixedPosition) {
        // About 29 % of the draws (29 / 99) put the centre one to three diameters upwind of the
        // launch, the others as far downwind.
        positionM = uniform(1, 100) < 30 ? uniform(-diameterM, -3 * diameterM) : uniform(diameterM, 3 * diameterM);
    }
    m_thermals.append(new Thermal(positionM, diameterM, m_thermalHeightM, m_thermalRiseSpeedMs));

    if (!m_multipleThermals || m_thermals.size() >= m_maxThermals)
        return;
    // The first thermal counts as number 1. A skipped turn is not made up, so the maximum is a
    // ceiling.
    for (int i = 2; i <= m_maxThermals; ++i) {
        if (uniform(0, 1) < cloudCover)
            continue;
        const double diameterIM = uniform(0.5, 1.5) * diameterM;
        const double heightM = uniform(0.5, 1.5) * m_thermalHeightM;
        const double riseSpeedMs = uniform(1, 10);
        // With the last edge at 1600, a distance of 500 and a diameter of 1500, the nearest centre
        // is 2850 and farM falls between 2975 and 3350, so the facing edges stay at least 500
        // apart.
        const double nearM = lastThermalEdge() + m_interThermalDistanceM + diameterIM / 2;
        const double farM = nearM + uniform(0.25, 1) * m_interThermalDistanceM;
        m_thermals.append(new Thermal(uniform(nearM, farM), diameterIM, heightM, riseSpeedMs));
    }
}

void WindModel::deleteThermals()
{
    qDeleteAll(m_thermals);
    m_thermals.clear();
}
