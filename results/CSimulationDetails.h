#pragma once

#include "foundation/CReportGen.h"

#include <QObject>
#include <QString>

#include <cstdint>

class CRocket;
class CSimulation;

// The HTML "simulation results" report of one simulation: motors, control parameters, launch
// conditions with the wind table, launch guide, weathercocking and safety verdicts, maxima, ejection
// charges, recovery devices, flight times, landing and uncertainties, in the user's display units.
// One report per object: construct, setSimulation, generateReport, delete. Generating binds the
// deployed recovery events to their parts and changes nothing else.
class CSimulationDetails : public QObject
{
    Q_OBJECT
public:
    CSimulationDetails();

    void setSimulation(CSimulation *simulation) { m_simulation = simulation; }
    // Appends the report of the simulation to the document and copies the whole document into the
    // output; its length. Without a simulation the output is empty and the result 0.
    int generateReport(CRocket *rocket, QString *output);

    // How a flight that ran out of time ended, in the user's units: it reached its time limit before
    // the rocket landed, the limit, and the rocket's altitude then when it is known.
    static QStringList timeLimitItems(const CSimulation &simulation);

private:
    // The display units of the report, read from the settings when it is built.
    struct Units
    {
        int32_t length;
        int32_t altitude;
        int32_t velocity;
        int32_t windSpeed;
        int32_t temperature;
        int32_t barometer;
        double minStableVelocityMs;
    };
    static Units currentUnits();

    // One heading (h2) and its disc list of items.
    void writeList(const QString &heading, const QStringList &items);
    void writeSimulationControl();
    void writeLaunchGuide();
    void writeSafety();
    void writeMaxima();
    void writeEjectionCharges();
    void writeRecovery();
    void writeTimes();
    void writeLaunchConditions();
    void writeWindTable();
    void writeLandingData();
    QStringList landingItems(bool crashed, double bearingDeg) const;
    QStringList zoneNotReachedItems(double bearingDeg) const;
    void writeUncertainties();

    // The formatted lines of the report.
    QString lengthLine(const QString &label, double value, int from, int to) const;
    QString velocityLine(const QString &label, double valueMs) const;
    QString minimumStableVelocityLine() const;
    QString stableVelocityReachedLine() const;
    static QString valueLine(const QString &label, double value, const QString &unit);
    QString weathercockingText() const;
    // The four landing velocities, " , " between them.
    QString landingVelocities() const;

    CSimulation *m_simulation = nullptr;
    CRocket *m_rocket = nullptr;
    Units m_units{};
    CReportGen m_report;
};
