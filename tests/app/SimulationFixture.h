#pragma once

#include "ControllerFixture.h"

#include "model/CBodyTube.h"
#include "model/PartTreeWalk.h"
#include "motors/CEngineDatabase.h"
#include "motors/CEngineSet.h"
#include "results/CSimulationTable.h"
#include "sim6dof/RegisterFlightEngine.h"
#include "simulation/CSimulation.h"
#include "simulation/SimulationVariables.h"

#include <memory>

// A started controller with the flight engine, the reference motors and a reference design whose
// motor mount holds a motor; simulations of it join the design and its table.
struct SimulationFixture : ControllerFixture
{
    SimulationFixture()
    {
        registerFlightEngine();
        // The exports' columns, as the start-up makes them; also when this test runs alone.
        buildSimulationVariableTable();
        QDir().mkpath(global->userDataFolder + QStringLiteral("sim_output"));
        start();
    }

    bool loadMotors()
    {
        auto motors = std::make_unique<CEngineDatabase>();
        motors->setFileName(design(QStringLiteral("reference_motors.eng")));
        if (!motors->load(false))
            return false;
        global->setEngineDatabase(std::move(motors));
        return true;
    }

    static CBodyTube *tubeNamed(const CRocketPartList &parts, const QString &name)
    {
        return parttree::findNamed<CBodyTube>(parts, name);
    }

    // The design with the motor in its mount.
    bool openDesign(const QString &fileName, const QString &mount, const QString &motorCode)
    {
        if (!loadMotors())
            return false;
        controller->fileRead(design(fileName));
        if (controller->lastFileResult() != 0)
            return false;
        CBodyTube *tube = nullptr;
        for (const CRocketPartList *list : {&rocket().stage3Parts(), &rocket().stage2Parts(), &rocket().stage1Parts()})
            tube = tube ? tube : tubeNamed(*list, mount);
        const CEngine *motor = nullptr;
        for (const CEngine *entry : global->engineDatabase()->engines())
            motor = entry->code() == motorCode ? entry : motor;
        if (!tube || !motor)
            return false;
        CEngineSet set;
        set.setEngineCode(motor->code());
        set.setEngineManufacturer(motor->manufacturer());
        set.setOverhang(tube->engineOverhang());
        set.setEjectionDelay(5);
        tube->applyLoadout(set);
        rocket().setRecalculate(true);
        rocket().RecalculateData();
        return true;
    }

    bool openSingleStage() { return openDesign(QStringLiteral("single_stage_three_fins.rkt"), "Motor mount", "OX-D6"); }

    // A simulation of the loaded motors, shown in the simulation list; the document owns it.
    CSimulation *addSimulation(const QString &name, int uncertaintyRuns = 0)
    {
        CSimulation *simulation = createSimulationForRocket(rocket());
        if (!simulation)
            return nullptr;
        simulation->setSimulationName(name);
        simulation->definition().nsims = uncertaintyRuns;
        controller->document()->addSimulation(simulation);
        controller->forceRefresh(0x20);
        return simulation;
    }

    // A simulation that is only a row of the table.
    CSimulation *addRow(const QString &name)
    {
        auto *simulation = new CSimulation;
        simulation->setSimulationName(name);
        controller->document()->addSimulation(simulation);
        controller->forceRefresh(0x20);
        return simulation;
    }

    CSimulationTable &table() { return *window().simulation_list; }
};
