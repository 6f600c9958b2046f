#pragma once

#include <vector>

// A column of rising air at some distance downwind of the launch, with a ring of sinking air
// around it, and the samples that follow it as it rises and drifts with the wind.
class Thermal
{
public:
    // One step of the thermal's life.
    struct Sample
    {
        double topM;
        double positionM; // centre along the downwind axis
        double diameterM;
        double riseSpeedMs;
    };

    // More samples than this count as memory that cannot be had.
    static constexpr int kMaxSamples = 10000000;

    Thermal(double positionM, double diameterM, double heightM, double riseSpeedMs);
    virtual ~Thermal();

    Thermal(const Thermal &) = delete;
    Thermal &operator=(const Thermal &) = delete;

    // The rise speed stored in sample index; 0 outside the written samples.
    virtual double sampleRiseSpeed(int index) const;

    // Samples of a thermal of this height rising at this speed, one per time step from the ground
    // to the top: the integer part of height / rise speed / step + 1; 0 when one of them is not
    // positive or the count is not finite.
    static double sampleCountFor(double heightM, double riseSpeedMs, double timeStepS);
    // Makes room for the samples at this step and starts at the ground, at the thermal's position.
    // False, with no samples, when the room cannot be had.
    bool allocateSamples(double timeStepS);
    bool hasRoom() const { return m_samplesWritten < m_sampleCount; }
    // Writes the current state as the next sample, then rises one step and drifts a quarter of
    // the wind speed times the step downwind.
    void writeSample(double windSpeedMs);

    double position() const { return m_positionM; }
    double diameter() const { return m_diameterM; }
    double height() const { return m_heightM; }
    double riseSpeed() const { return m_riseSpeedMs; }
    double currentWind() const { return m_currentWindMs; }
    double currentPosition() const { return m_currentPositionM; }
    double currentTop() const { return m_currentTopM; }
    double timeStep() const { return m_timeStepS; }
    // Outer edge of the ring of sinking air.
    double outerDiameter() const { return m_outerDiameterM; }
    double sinkSpeed() const { return m_sinkSpeedMs; }
    int sampleCount() const { return m_sampleCount; }
    int samplesWritten() const { return m_samplesWritten; }
    // Null for an index outside the written samples.
    const Sample *sample(int index) const;

private:
    double m_positionM;
    double m_diameterM;
    double m_heightM;
    double m_riseSpeedMs;
    double m_currentWindMs = 0;
    double m_currentPositionM = 0;
    double m_currentTopM = 0;
    double m_timeStepS = 0;
    double m_outerDiameterM;
    double m_sinkSpeedMs;
    int m_sampleCount = 0;
    int m_samplesWritten = 0;
    std::vector<Sample> m_samples;
};
