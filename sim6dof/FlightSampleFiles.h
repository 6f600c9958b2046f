#pragma once

#include "sim6dof/FlightInputs.h"
#include "simulation/SimulationSample.h"
#include "simulation/SimulationSampleWriter.h"
#include "simulation/SimulationTextWriter.h"

class ox6dof_Controller;

// The nominal flight's sample files: the main file holds the records of the body that carries the
// sustainer, stage file k those of body k once it has separated; with text output each file has its
// comma-separated twin. Every file of a flown body is opened at its first record and stays open to
// the flight's final write, which writes the counts and closes them. A pod drop closes them too, so
// that the pod's flight can read them, and the next write continues each at its end. A series
// starts its files empty, unless its flight continues another one's.
class FlightSampleFiles
{
public:
    FlightSampleFiles();

    // Closes files left open and starts the next flight's files anew.
    void beginSeries();
    // The records of the flying bodies, then, when final, the close (see above). Returns a run
    // result: 0, or 2 when a file failed to open, write or close (the simulation gets the reason);
    // the next call tries again.
    int write(ox6dof_Controller &engine, const LaunchConditions &conditions, bool final, bool drop);

private:
    struct FileSet
    {
        SimulationSampleWriter samples;
        SimulationTextWriter text;
        bool started = false; // opened in this series: later openings continue it
    };

    int writeRecords(ox6dof_Controller &engine, const LaunchConditions &conditions);
    int open(ox6dof_Controller &engine, FileSet &files, const QString &sampleName, const QString &textName,
             bool mainFile);
    int closeAll(ox6dof_Controller &engine);
    int appendRecord(ox6dof_Controller &engine, FileSet &files);
    static int failure(ox6dof_Controller &engine, const QString &reason);

    FileSet m_main;
    FileSet m_stages[kMaxFlightBodies];
    SimulationSample m_sample; // the record being written
};
