#pragma once

#include <QString>

// The files a simulation writes into the output folder: its sample files with their text twins,
// its landing-point databases and the names of its landing-point reports.
struct SimulationOutputNames
{
    QString nominalSample;
    QString nominalText;
    QString stageSample[3]; // flight bodies 1, 2, 3
    QString stageText[3];
    QString splashHeader;
    QString splashSite;
    QString splashPattern[3];
    QString gpxReport;
    QString kmlReport;
};

// The output folder before resolution: "./sim_output/" (a "./" start means the user data folder).
QString simulationOutputFolderPath();

// The names of a simulation's files in folder (a resolved folder path ending in "/"). design is the
// design's file name (folders and the last suffix are dropped; empty without a design), identity the
// simulation's GUID text (empty before its first run) and pod marks the simulation of a released
// pod. Every name carries the identity, so two simulations of one design never share a file.
SimulationOutputNames simulationOutputNames(const QString &folder, const QString &design, const QString &identity,
                                            bool pod);

// Deletes the sample files and text twins and landing-point databases left in the output folder:
// the plain files whose suffix is "tmp", "TMP", "csv" or "CSV".
void cleanSimOutputFolder(const QString &folder);
