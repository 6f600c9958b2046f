/*
 * Loads a motor file and a design from the test data, fits the motors, flies the design once and
 * hands it to the scene, all inside the constructor. The steps form a chain: loaded carries the
 * result from one to the next, and the first failure up to the creation of the simulation ends the
 * constructor early. After such an early return simulation is null and scene has no rocket, so a
 * test has to check loaded before it uses either.
 */
#pragma once

#include "appstate/COrvexGlobal.h"
#include "components/CParachute.h"
#include "foundation/QzanErrors.h"
#include "model/CBodyTube.h"
#include "model/COrvexDoc.h"
#include "model/PartTreeWalk.h"
#include "motors/CEngineDatabase.h"
#include "motors/CEngineSet.h"
#include "sim6dof/RegisterFlightEngine.h"
#include "simulation/CSimulation.h"
#include "simulation/SimulationVariables.h"
#include "view3d/RktConsRender.h"

#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// A design of tests/data/designs with motors of reference_motors.eng, flown once by the flight
// engine with its sample files, and its 3-D scene built without a renderer.
struct FlownDesign
{
    // mount is the name of a body tube in the design and motor an engine code in the database;
    // both must match exactly.
    struct MountLoadout
    {
        const char *mount;
        const char *motor;
        double ejectionDelayS;
    };

    // alter changes the design before its motors are set.
    FlownDesign(const QString &fileName, const QList<MountLoadout> &loadouts,
                const std::function<void(CRocket &)> &alter = {})
    {
        registerFlightEngine();
        buildSimulationVariableTable();
        global.resolvePaths();
        // The export settings as a fresh settings file gives them.
        global.exportDelimiter = ',';
        global.exportSampleCount = 2000;
        QDir().mkpath(global.userDataFolder + QStringLiteral("sim_output"));
        const QString designs = QStringLiteral(ORVEX_TEST_DATA "/designs/");
        global.setEngineDatabase(std::make_unique<CEngineDatabase>());
        global.engineDatabase()->setFileName(designs + QStringLiteral("reference_motors.eng"));
        QString errorText;
        loaded = global.engineDatabase()->load(false)
                 && document.openFile(designs + fileName, errorText) == QzanResult::Ok;
        if (!loaded)
            return;
        CRocket &design = rocket();
        // An empty alter tests false here; calling it would throw std::bad_function_call.
        if (alter)
            alter(design);
        // After the first loadout that fails, the && keeps the rest from being applied. An empty
        // list leaves loaded true.
        for (const MountLoadout &loadout : loadouts)
            loaded = loaded && applyLoadout(loadout);
        if (!loaded)
            return;
        // alter and the loadouts have changed the design, so its data are recalculated before the
        // simulation is created from it.
        design.setRecalculate(true);
        design.RecalculateData();
        simulation.reset(createSimulationForRocket(design));
        loaded = simulation != nullptr;
        if (!loaded)
            return;
        simulation->setDesignRocket(&design);
        SimulationDefinition &d = simulation->definition();
        d.nsims = 0;
        d.calculationFlags = SimulationDefinition::RecordSamples;
        d.launchLatitudeDeg = 41.5;
        d.launchLongitudeDeg = -104.2;
        d.launchAltitudeM = 1200;
        d.launchLandingAltitudeM = 1200;
        d.launchGuideLenMm = 914.4;
        d.windTable.clear();
        d.windTable.setCount(1);
        d.windTable.altitudeM[0] = 0;
        d.windTable.directionDeg[0] = 250;
        d.windTable.speedMs[0] = 2.5;
        for (CSimulationEvent *staging : {&simulation->booster1Staging(), &simulation->booster2Staging()}) {
            staging->clearTests();
            staging->setTestType(0, EventTest::Separation);
        }
        // A result of 0 means success. The scene gets its rocket even when the flight fails.
        loaded = simulation->run({simulation.get(), &design, global.engineDatabase()}) == 0;
        scene.setRocket(&design);
    }

    bool applyLoadout(const MountLoadout &loadout)
    {
        CRocket &design = rocket();
        CBodyTube *mount = nullptr;
        // The stages are searched in the order 3, 2, 1 and the first tube found is kept, so a name
        // used in two stages means the one in stage 3.
        for (const CRocketPartList *list : {&design.stage3Parts(), &design.stage2Parts(), &design.stage1Parts()})
            mount = mount ? mount : parttree::findNamed<CBodyTube>(*list, QLatin1String(loadout.mount));
        const CEngine *motor = nullptr;
        // The loop does not stop at a match: of several entries with the same code the last one is
        // used.
        for (const CEngine *entry : global.engineDatabase()->engines())
            motor = entry->code() == QLatin1String(loadout.motor) ? entry : motor;
        if (!mount || !motor)
            return false;
        CEngineSet set;
        set.setEngineCode(motor->code());
        set.setEngineManufacturer(motor->manufacturer());
        set.setOverhang(mount->engineOverhang());
        set.setEjectionDelay(loadout.ejectionDelayS);
        mount->applyLoadout(set);
        return true;
    }

    CRocket &rocket() { return document.rocket(); }

    // Members are destroyed in reverse order, so scene and simulation, which were given pointers
    // to the design, go before the document that holds it.
    COrvexGlobal global;
    COrvexDoc document;
    std::unique_ptr<CSimulation> simulation;
    RktConsRender scene;
    QTemporaryDir folder;
    bool loaded = false;
};
