#pragma once

#include <QList>
#include <QString>

class QzanRandom;
class SimulationDefinition;
class Thermal;

// The wind and thermals of one run, ready for computation: a wind above a start altitude whose
// speed swings sinusoidally between a low and a high value (the turbulence), and thermals at some
// distance downwind of the launch with their samples. Configure, then prepare once.
class WindModel
{
public:
    // Error codes of takeError.
    enum Error : int { NoError = 0, SampleAllocation = 2 };

    WindModel();
    virtual ~WindModel();

    WindModel(const WindModel &) = delete;
    WindModel &operator=(const WindModel &) = delete;

    // Draws come from this generator; null (the default) means the shared one, never reseeded.
    void setRandom(QzanRandom *generator) { m_random = generator; }

    // The wind, turbulence and thermals the definition's presets and values ask for.
    void configure(const SimulationDefinition &definition);

    // Wind on between the smaller and the larger of a and b (m/s), above the start altitude.
    void setWindRange(double a, double b, double startAltitudeM);
    void setWindOff() { m_windOn = false; }
    // Turbulence on; the delta is kept but takes no part in the speed.
    void setTurbulence(double frequencyRadS, double delta);
    void setTurbulenceOff() { m_turbulenceOn = false; }
    // Thermals on, unless the height or the rise speed is not positive: such a thermal never rises.
    void setThermals(double cloudCoverLow, double cloudCoverHigh, double diameterM, double heightM,
                     double riseSpeedMs, double positionM, bool fixedPosition);
    void setThermalsOff() { m_thermalsOn = false; }
    void setMultipleThermals(double interThermalDistanceM, int maxThermals);

    // Draws the phase of the turbulence, forms the thermals and writes their samples at this time
    // step. False when an earlier error is pending or a thermal's samples cannot be had.
    bool prepare(double timeStepS);

    // The wind speed at time t: 0 with the wind off, the low speed without turbulence, otherwise
    // the middle of the range plus half the range times sin(frequency t + phase).
    double baseSpeed(double timeS) const;
    // Downwind edge of the last thermal; 0 without thermals.
    double lastThermalEdge() const;
    // The error code, then 0. A non-zero code also empties text.
    int takeError(QString &text);

    bool windOn() const { return m_windOn; }
    double startAltitude() const { return m_startAltitudeM; }
    double lowSpeed() const { return m_lowSpeedMs; }
    double highSpeed() const { return m_highSpeedMs; }
    bool turbulenceOn() const { return m_turbulenceOn; }
    double turbulenceFrequency() const { return m_turbulenceFrequencyRadS; }
    double turbulenceDelta() const { return m_turbulenceDelta; }
    double phase() const { return m_phaseRad; }
    double speedRange() const { return m_speedRangeMs; }
    double halfRange() const { return m_halfRangeMs; }
    bool thermalsOn() const { return m_thermalsOn; }
    double cloudCoverLow() const { return m_cloudCoverLow; }
    double cloudCoverHigh() const { return m_cloudCoverHigh; }
    double thermalDiameter() const { return m_thermalDiameterM; }
    double thermalHeight() const { return m_thermalHeightM; }
    double thermalRiseSpeed() const { return m_thermalRiseSpeedMs; }
    double thermalPosition() const { return m_thermalPositionM; }
    bool fixedPosition() const { return m_fixedPosition; }
    bool multipleThermals() const { return m_multipleThermals; }
    int maxThermals() const { return m_maxThermals; }
    double interThermalDistance() const { return m_interThermalDistanceM; }
    const QList<Thermal *> &thermals() const { return m_thermals; }

private:
    // A value spread uniformly over [low, high].
    double uniform(double low, double high) const;
    void createThermals();
    void deleteThermals();

    bool m_windOn = true;
    double m_startAltitudeM = 0;
    double m_lowSpeedMs;
    double m_highSpeedMs;
    bool m_turbulenceOn = true;
    double m_turbulenceFrequencyRadS = 0.04;
    double m_turbulenceDelta = 0.01;
    double m_phaseRad = 0;
    double m_speedRangeMs;
    double m_halfRangeMs;
    bool m_thermalsOn = false;
    double m_cloudCoverLow = 1;
    double m_cloudCoverHigh = 1;
    double m_thermalDiameterM = 1500;
    double m_thermalHeightM = 1500;
    double m_thermalRiseSpeedMs = 6;
    double m_thermalPositionM = 100;
    bool m_fixedPosition = true;
    bool m_multipleThermals = false;
    int m_maxThermals = 1;
    double m_interThermalDistanceM = 500;
    QList<Thermal *> m_thermals; // owned
    int m_error = NoError;
    QzanRandom *m_random = nullptr;
};
