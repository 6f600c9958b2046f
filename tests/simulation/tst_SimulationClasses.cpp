/*
 * Checks that registering the simulation classes makes the model's create calls hand out this
 * library's coefficient server and simulation. Each test sets its factory to null first, because
 * the factories are static and outlast a test.
 */
#include "common/TestMain.h"
#include "model/CCoefficientServer.h"
#include "model/CSimulationXml.h"
#include "simulation/CSimulation.h"
#include "simulation/CSimulationAeroServer.h"
#include "simulation/SimulationClasses.h"

#include <QTest>

class TestSimulationClasses : public QObject
{
    Q_OBJECT
private slots:
    void theModelAsksTheSimulationForCoefficients()
    {
        CCoefficientServer::setFactory(nullptr);
        QVERIFY(!CCoefficientServer::create());
        registerSimulationClasses();
        // A second registration must be harmless and leave the same kind of server behind
        // create().
        registerSimulationClasses();
        const std::unique_ptr<CCoefficientServer> server = CCoefficientServer::create();
        QVERIFY(dynamic_cast<CSimulationAeroServer *>(server.get()));
    }

    void designsHoldSimulationsOfThisLibrary()
    {
        CDesignSimulation::setFactory(nullptr);
        QVERIFY(dynamic_cast<CSimulationXml *>(CDesignSimulation::create().get()));
        registerSimulationClasses();
        QVERIFY(dynamic_cast<CSimulation *>(CDesignSimulation::create().get()));
    }
};

ORVEX_TEST(TestSimulationClasses)
#include "tst_SimulationClasses.moc"
