/*
 * Builds the surroundings a set-up test runs in: a design read from the test data, a simulation
 * prepared for it and a host that answers the controller without an application behind it.
 * PrepDesign's constructor opens the document, fits loadouts and events to it and then creates the
 * RecordingPrepHost on the same rocket. Tests read back what the host recorded, the loadouts and
 * the serialised simulation.
 */
#pragma once

#include "MotorFixture.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "foundation/QzanXmlStream.h"
#include "model/CBodyTube.h"
#include "model/COrvexDoc.h"
#include "model/CRocket.h"
#include "motors/CEngineSet.h"
#include "simsetup/CSimulationPrepHost.h"
#include "simulation/CSimulation.h"

#include <QStringList>

#include <functional>

// Records what the set-up asks of the application.
class RecordingPrepHost : public CSimulationPrepHost
{
public:
    explicit RecordingPrepHost(CRocket *design)
        : m_rocket(design)
    {
    }

    QWidget *mainWindow() override { return nullptr; }
    CRocket *rocket() override { return m_rocket; }
    void forceRefresh(int mask) override { refreshes.append(mask); }
    void showHelpPage(const QString &topic) override { helpTopics.append(topic); }
    COrvexDoc *document() override { return m_document; }
    // Fills each simulation's results from onRun instead of flying it.
    int runSimulations(const QList<CSimulation *> &simulations, QWidget *parent, const QString &title) override
    {
        runs.append({title, simulations, parent ? parent->objectName() : QString()});
        // The run is recorded above before onRun changes a simulation. An empty std::function
        // throws when called, so without a callback the simulations stay as they are.
        for (CSimulation *simulation : simulations)
            if (onRun)
                onRun(*simulation);
        return 0;
    }
    void showRecommendedMotors(const QList<CSimulation *> &simulations) override { shownRecommended = simulations; }

    struct Run
    {
        QString title;
        QList<CSimulation *> simulations;
        QString parentName;
    };
    QList<int> refreshes;
    QStringList helpTopics;
    QList<Run> runs;
    QList<CSimulation *> shownRecommended;
    std::function<void(CSimulation &)> onRun;
    COrvexDoc *m_document = nullptr;

private:
    CRocket *m_rocket;
};

// A design of the test data with a simulation whose definition holds a loadout per motor mount and
// an event per recovery device.
struct PrepDesign
{
    // Members are built in this order and destroyed in reverse: the global with its motors exists
    // before the document is opened and outlives it, and the host goes before the document it
    // points to.
    MotorFixture motors;
    ScriptedPrompts prompts;
    COrvexDoc document;
    CSimulation simulation;
    std::unique_ptr<RecordingPrepHost> host;

    explicit PrepDesign(const QString &designFile)
    {
        QString error;
        const int read = document.openFile(QStringLiteral(ORVEX_TEST_DATA "/designs/") + designFile, error);
        QVERIFY2(read == 0, qPrintable(error));
        CRocket &design = document.rocket();
        design.everyStageHasMotorMount();
        simulation.definition().updateMountEngineSets(design);
        design.reconcileDesignEvents();
        // The simulation gets clones, so edits made in the set-up do not reach the design's own
        // events.
        CSimulationEventList events;
        for (const CSimulationEvent *event : design.simulationEventList())
            events.append(event->clone());
        simulation.setSimulationEvents(events);
        host = std::make_unique<RecordingPrepHost>(&design);
        host->m_document = &document;
    }

    CRocket &rocket() { return document.rocket(); }

    // The mounts of a rocket stage (1 the sustainer).
    QList<CBodyTube *> mounts(int stage)
    {
        CRocketPartList parts;
        rocket().motorMountsOfStage(stage, parts);
        QList<CBodyTube *> tubes;
        for (CRocketPart *part : parts)
            if (auto *tube = dynamic_cast<CBodyTube *>(part))
                tubes.append(tube);
        return tubes;
    }

    // The definition's loadout of a mount.
    CEngineSet *loadoutOf(const CBodyTube *mount)
    {
        // Stages count from 0 here but from 1 in mounts(). The serial number ties a loadout to its
        // mount; null means that the definition holds none for it.
        for (int stage = 0; stage < 3; ++stage)
            for (CEngineSet *loadout : simulation.definition().engineSetsOfStage(stage))
                if (loadout->mountSerialNo() == mount->serialNo())
                    return loadout;
        return nullptr;
    }

    void load(const CBodyTube *mount, const QString &code, double delay)
    {
        CEngineSet *loadout = loadoutOf(mount);
        QVERIFY(loadout);
        // An empty code clears the maker too. Any other code goes in as a Korvo motor, so pass one
        // of that maker's: C6R, D12R or A10R.
        loadout->setEngineManufacturer(code.isEmpty() ? QString() : QStringLiteral("Korvo"));
        loadout->setEngineCode(code);
        loadout->setEjectionDelay(delay);
    }

    // The simulation's elements as the design file holds them, written into memory.
    QByteArray serialised()
    {
        QByteArray bytes;
        QzanXmlStream stream(&bytes, QIODevice::WriteOnly);
        // An empty array tells the caller that the write failed.
        if (simulation.writeXmlB(stream) != QzanResult::Ok)
            return QByteArray();
        return bytes;
    }
};
