#pragma once

#include "sim6dof/FlightRecorder.h"
#include "sim6dof/KernelGeodesy.h"
#include "sim6dof/ox6dof_Controller.h"
#include "simulation/CSimulation.h"
#include "tests/simulation/SampleFileBytes.h"

#include <memory>
#include <vector>

// Writes a nominal flight's records into its simulation's nominal sample file, in the file's
// layout: per output step the flight time, the flying body's altitude above the landing site and
// its speed. At a pod release and at the flight's end the file is written whole with its count.
class SampleFileRecorder : public FlightRecorder
{
public:
    int writeSamples(ox6dof_Controller &engine, const LaunchConditions &conditions, bool final, bool drop) override
    {
        if (!drop)
            appendRecord(engine, conditions);
        if (drop)
            recordsAtRelease = int(records.size());
        if (final || drop) {
            const QString path = engine.simulation()->outputFiles().nominalSamples.fileName();
            samplefile::writeBytes(path, samplefile::fileBytes(int32_t(records.size()), records));
        }
        return 0;
    }

    std::vector<samplefile::Record> records;
    int recordsAtRelease = -1;

private:
    void appendRecord(ox6dof_Controller &engine, const LaunchConditions &conditions)
    {
        for (int k = 0; k < engine.bodyCount(); ++k) {
            const StageBody &stage = engine.body(k);
            if (!stage.active || stage.body.state.separated)
                continue;
            samplefile::Record record{};
            record[0] = engine.flightTime();
            record[1] = altitudeOf(stage.body.state.positionM) - conditions.landingAltitudeM;
            record[2] = vectorLength(stage.body.state.velocityMs);
            records.push_back(record);
            return;
        }
    }
};

// Makes engines with a sample file recorder the engines of new simulations.
inline void installRecordingEngines()
{
    CFlightEngine::setFactory([]() -> CFlightEngine * {
        auto *engine = new ox6dof_Controller;
        engine->setRecorder(std::make_unique<SampleFileRecorder>());
        return engine;
    });
}

inline SampleFileRecorder *sampleRecorderOf(const CSimulation &simulation)
{
    const auto *engine = dynamic_cast<const ox6dof_Controller *>(simulation.flightEngine());
    return engine ? dynamic_cast<SampleFileRecorder *>(engine->recorder()) : nullptr;
}
