#include "common/TestMain.h"
#include "model/CCoefficientServer.h"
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
        registerSimulationClasses();
        const std::unique_ptr<CCoefficientServer> server = CCoefficientServer::create();
        QVERIFY(dynamic_cast<CSimulationAeroServer *>(server.get()));
    }
};

ORVEX_TEST(TestSimulationClasses)
#include "tst_SimulationClasses.moc"
