/*
 * Models a thermal as a rising column inside a sinking ring and records its growth as samples. The
 * constructor fixes sizes and speeds, allocateSamples makes room and rewinds the state for one
 * time step, and each writeSample stores the current state before advancing it by that step.
 */
#include "simulation/Thermal.h"

#include "foundation/NumericHelpers.h"
#include "foundation/SolidGeometry.h"

#include <cmath>
#include <new>

namespace {

// The sinking ring carries the rising air's volume back down over its larger area, plus a fifth
// of the rise speed.
double sinkSpeedOf(double diameterM, double outerDiameterM, double riseSpeedMs)
{
    // The constructor passes an outer diameter of pi times the inner, so the share is 1 / (pi² -
    // 1), about 0.113, and a 5 m/s rise gives a sink of about 1.56 m/s.
    const double area = circleArea(diameterM);
    const double ringArea = circleArea(outerDiameterM) - area;
    const double share = ringArea > 0 ? area / ringArea : 0;
    return (share + 0.2) * riseSpeedMs;
}

} // namespace

// The sink speed is computed from m_outerDiameterM, which therefore has to be declared before
// m_sinkSpeedMs.
Thermal::Thermal(double positionM, double diameterM, double heightM, double riseSpeedMs)
    : m_positionM(positionM),
      m_diameterM(diameterM),
      m_heightM(heightM),
      m_riseSpeedMs(riseSpeedMs),
      m_outerDiameterM(diameterM * QzanConst::pi),
      m_sinkSpeedMs(sinkSpeedOf(diameterM, m_outerDiameterM, riseSpeedMs))
{
}

Thermal::~Thermal() = default;

double Thermal::sampleRiseSpeed(int index) const
{
    const Sample *written = sample(index);
    return written ? written->riseSpeedMs : 0;
}

double Thermal::sampleCountFor(double heightM, double riseSpeedMs, double timeStepS)
{
    // Written as a negated test so that NaN also gives 0.
    if (!(heightM > 0 && riseSpeedMs > 0 && timeStepS > 0))
        return 0;
    // The added 1 counts the sample at height 0: 1000 m at 2 m/s in 10 s steps gives 51.
    const double count = std::floor(heightM / riseSpeedMs / timeStepS + 1);
    return std::isfinite(count) ? count : 0;
}

bool Thermal::allocateSamples(double timeStepS)
{
    m_timeStepS = timeStepS;
    m_samples.clear();
    m_sampleCount = 0;
    m_samplesWritten = 0;
    m_currentWindMs = 0;
    m_currentTopM = 0;
    m_currentPositionM = m_positionM;
    const double count = sampleCountFor(m_heightM, m_riseSpeedMs, timeStepS);
    // Compared as a double, before the cast to int could overflow.
    if (count > kMaxSamples)
        return false;
    try {
        m_samples.resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc &) {
        return false;
    }
    m_sampleCount = static_cast<int>(count);
    return true;
}

void Thermal::writeSample(double windSpeedMs)
{
    if (!hasRoom())
        return;
    m_samples[static_cast<std::size_t>(m_samplesWritten)] = {m_currentTopM, m_currentPositionM, m_diameterM,
                                                             m_riseSpeedMs};
    ++m_samplesWritten;
    m_currentWindMs = windSpeedMs;
    // The column drifts at a quarter of the wind speed: 4 m/s over 10 s moves it 10 m.
    m_currentPositionM += windSpeedMs * 0.25 * m_timeStepS;
    m_currentTopM += m_timeStepS * m_riseSpeedMs;
}

const Thermal::Sample *Thermal::sample(int index) const
{
    return index >= 0 && index < m_samplesWritten ? &m_samples[static_cast<std::size_t>(index)] : nullptr;
}
