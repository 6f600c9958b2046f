/*
 * Writes the nominal flight's records: write() appends a record for each body that is due, then,
 * on a final call, closes the open files. A file is opened when its first record is due, and the
 * started flag of its set decides whether that opening creates the file or continues it. The flag
 * survives a pod drop, and is cleared by beginSeries() and by a final write that is not a drop.
 * Failures travel back as a result code, while failure() leaves the reason in the simulation.
 */
#include "sim6dof/FlightSampleFiles.h"

#include "model/CRocket.h"
#include "sim6dof/FlightSampleRecord.h"
#include "sim6dof/ox6dof_Controller.h"
#include "simulation/CSimulation.h"

#include <QDebug>

FlightSampleFiles::FlightSampleFiles() = default;

void FlightSampleFiles::beginSeries()
{
    for (FileSet *files : {&m_main, &m_stages[0], &m_stages[1], &m_stages[2]}) {
        files->samples.close();
        files->text.close();
        files->started = false;
    }
}

int FlightSampleFiles::write(ox6dof_Controller &engine, const LaunchConditions &conditions, bool final, bool drop)
{
    // A drop skips the records, and closes files just when final is set too: with final false the
    // call returns below with the files still open.
    int result = drop ? ox6dof_Controller::Success : writeRecords(engine, conditions);
    if (!final)
        return result;
    // The files are closed even after a failed record, but the error of the record is the one
    // returned.
    const int closed = closeAll(engine);
    if (result == ox6dof_Controller::Success)
        result = closed;
    // Leaving here keeps the started flags set, so the next write continues the files instead of
    // emptying them; it also skips the motor restore, which belongs to the flight's real end.
    if (drop) {
        // The pod's flight reads what this flight has written so far.
        if (closed == ox6dof_Controller::Success && engine.simulation())
            engine.simulation()->outputFiles().nominalSamples.setFlightDataComplete(true);
        return result;
    }
    m_main.started = false;
    for (FileSet &files : m_stages)
        files.started = false;
    if (CRocket *rocket = engine.rocket())
        engine.writeIntoModel([rocket] { rocket->restoreMotorsAndRecalculate(); });
    return result;
}

int FlightSampleFiles::writeRecords(ox6dof_Controller &engine, const LaunchConditions &conditions)
{
    CSimulation *simulation = engine.simulation();
    if (!simulation)
        return ox6dof_Controller::Success;
    SimulationOutputFiles &names = simulation->outputFiles();
    // A failed opening leaves the file closed, so this test makes the next call try again.
    if (!m_main.samples.isOpen()) {
        const int opened = open(engine, m_main, names.nominalSamples.fileName(), names.nominalSamples.textFileName(), true);
        if (opened != ox6dof_Controller::Success)
            return opened;
    }
    int result = ox6dof_Controller::Success;
    for (int k = 0; k < engine.bodyCount(); ++k) {
        StageBody &stage = engine.body(k);
        if (!stage.active || stage.stepCount <= 0 || stage.outputClosed)
            continue;
        // The stage file is opened at the body's first record even while the body is still
        // attached and its records go to the main file.
        FileSet &own = m_stages[k];
        if (!own.samples.isOpen()) {
            const int opened =
                open(engine, own, names.stageSamples[k].fileName(), names.stageSamples[k].textFileName(), false);
            if (opened != ox6dof_Controller::Success)
                return opened;
        }
        // The record at the landing is the body's last, at the moment it met the ground.
        const bool landed = stage.body.state.landed;
        // Set after the opening has succeeded: an opening that fails returns earlier, and the next
        // call can still write the landing record.
        if (landed)
            stage.outputClosed = true;
        fillFlightSample(stage, conditions, engine.geodesy(), landed ? stage.touchdownTimeS : engine.flightTime(),
                         m_sample);
        // One body's failure does not keep the others from being recorded; the first error is the
        // one returned.
        const int appended = appendRecord(engine, stage.body.state.separated ? own : m_main);
        if (result == ox6dof_Controller::Success)
            result = appended;
    }
    return result;
}

int FlightSampleFiles::open(ox6dof_Controller &engine, FileSet &files, const QString &sampleName,
                            const QString &textName, bool mainFile)
{
    const FlightRunSettings &settings = engine.binding().settings;
    // Create applies to the first opening of a series that continues no other flight. After a
    // drop, started is true and the same file is continued.
    const bool fresh = !files.started && !settings.continuedFlight;
    if (!(fresh ? files.samples.create(sampleName) : files.samples.openToContinue(sampleName)))
        return failure(engine, files.samples.errorString());
    if (settings.textOutput) {
        if (mainFile)
            qDebug("Output text file: %s for text output", qPrintable(textName));
        // The sample file is closed again when its text twin fails. Otherwise isOpen() would hold
        // at the next call, the opening would be skipped and the text would stay missing.
        if (!(fresh ? files.text.create(textName) : files.text.open(textName))) {
            files.samples.close();
            return failure(engine, files.text.errorString());
        }
    }
    files.started = true;
    return ox6dof_Controller::Success;
}

int FlightSampleFiles::appendRecord(ox6dof_Controller &engine, FileSet &files)
{
    if (!files.samples.append(m_sample))
        return failure(engine, files.samples.errorString());
    if (files.text.isOpen() && !files.text.append(m_sample))
        return failure(engine, files.text.errorString());
    return ox6dof_Controller::Success;
}

int FlightSampleFiles::closeAll(ox6dof_Controller &engine)
{
    int result = ox6dof_Controller::Success;
    // The close has already run when this is called, so one failure does not stop the remaining
    // closes; the first reason is kept.
    const auto note = [&engine, &result](const SimulationFileWriter &writer, bool closed) {
        if (!closed && result == ox6dof_Controller::Success)
            result = failure(engine, writer.errorString());
    };
    for (FileSet *files : {&m_stages[0], &m_stages[1], &m_stages[2], &m_main}) {
        if (files->samples.isOpen())
            note(files->samples, files->samples.close());
        if (files->text.isOpen())
            note(files->text, files->text.close());
    }
    return result;
}

int FlightSampleFiles::failure(ox6dof_Controller &engine, const QString &reason)
{
    if (CSimulation *simulation = engine.simulation())
        engine.writeIntoModel([simulation, reason] { simulation->setErrorDetail(reason); });
    return ox6dof_Controller::OutputFilesFailed;
}
