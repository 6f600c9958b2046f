#pragma once

#include "motors/CSplashHeaderDatabase.h"
#include "motors/CSplashPatternDatabase.h"
#include "motors/CSplashPatternSiteDatabase.h"
#include "simulation/SIM_DATA_File.h"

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

// The braced 8-4-4-4-12 hexadecimal form of a GUID, "{0b5b9a2e-5d1c-4f7e-9a61-6c1d2e3f4a5b}", in
// either letter case.
bool isBracedGuid(const QString &text);

// The names of a simulation's files in folder (a resolved folder path ending in "/"). design is the
// design's file name (folders and the last suffix are dropped; empty without a design), identity the
// simulation's GUID text (empty before its first run) and pod marks the simulation of a released
// pod. Every name carries the identity, so two simulations of one design never share a file.
SimulationOutputNames simulationOutputNames(const QString &folder, const QString &design, const QString &identity,
                                            bool pod);

// Deletes the sample files and text twins and landing-point databases left in the output folder:
// the plain files whose suffix is "tmp", "TMP", "csv" or "CSV".
void cleanSimOutputFolder(const QString &folder);

// The files of one simulation, owned by it: the nominal sample file and the sample files of flight
// bodies 1, 2 and 3, the landing-point databases of the perturbed runs and the report names.
class SimulationOutputFiles
{
public:
    // Flags of the sample reads that choose the file (the others are SIM_DATA_File's).
    enum Flag { StageFile1 = 4, StageFile2 = 8 };

    SimulationOutputFiles();
    ~SimulationOutputFiles();

    SimulationOutputFiles(const SimulationOutputFiles &) = delete;
    SimulationOutputFiles &operator=(const SimulationOutputFiles &) = delete;

    // Names every file from simulationOutputNames when the nominal sample file is not named yet;
    // names once built stay until the sample files are released with removal. True: named. Names of
    // which one would not lie directly in the folder are not taken: false, with that name in
    // outsideName.
    bool buildNames(const QString &folder, const QString &design, const QString &identity, bool pod,
                    QString *outsideName = nullptr);
    // closeRemove(remove) on the nominal sample file, then stage sample files 1, 2, 3.
    void releaseDataFiles(bool remove);
    // Deletes the landing-point databases (header, site, patterns 1..3) and the GPX and KML
    // reports of named paths. The sample files are not touched.
    void removeLandingFiles();

    // The sample file the flags choose: StageFile1, else StageFile2, else the nominal one.
    SIM_DATA_File &sampleFile(int flags);
    // The chosen file's allSamples and samplesBetween; null (after an internal-error message)
    // when it has no data.
    const SimulationSample *allSamples(int &countOut, int maxSamples, int flags);
    const SimulationSample *samplesBetween(double t0, double t1, int maxSamples, int flags);

    SIM_DATA_File nominalSamples;
    SIM_DATA_File stageSamples[3];
    CSplashHeaderDatabase splashHeader;
    CSplashPatternSiteDatabase splashSite;
    CSplashPatternDatabase splashPattern[3];
    QString gpxReport;
    QString kmlReport;
};
