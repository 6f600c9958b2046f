#pragma once

#include <QObject>
#include <QString>

#include <cstdint>

class CReportGen;
class CSimulation;
class CSplashPatternDatabase;

// The HTML description of one perturbed run: what the flight engine drew for it, read from the
// current record of a stage's landing-point database and of the simulation's site database.
class CUncertaintyReporter : public QObject
{
    Q_OBJECT
public:
    CUncertaintyReporter();

    // Keeps both (not owned); an index other than -1 reads that record of the site database and of
    // the landing-point database first.
    void setSource(CSimulation *simulation, CSplashPatternDatabase *landingPoints, int record = -1);
    // Builds the description into text (emptied first); returns its length.
    int describe(QString &text);

    // "Engine: <code>" of the first loadout in the mount, or the unknown-mount text.
    void engineText(int32_t mountSerialNo, QString &text) const;
    // The name of the design's part, or the unknown text.
    void partText(int32_t serialNo, QString &text) const;
    // The name of the recovery device of the simulation's event for the serial number.
    void recoveryDeviceText(int32_t serialNo, QString &text) const;

    void describeMass(CReportGen &report) const;
    void describeAerodynamics(CReportGen &report) const;
    void describeFins(CReportGen &report) const;
    void describePropulsion(CReportGen &report) const;
    void describeWind(CReportGen &report) const;
    void describeLaunchGuide(CReportGen &report) const;
    void describeRecovery(CReportGen &report) const;

private:
    double patternNumber(int field) const;
    QString patternText(int field) const;
    double siteNumber(int field) const;
    QString siteText(int field) const;

    CSimulation *m_simulation = nullptr;
    CSplashPatternDatabase *m_landingPoints = nullptr;
};
