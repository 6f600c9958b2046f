#include "common/TestMain.h"
#include "foundation/QzanErrors.h"
#include "model/COrvexDoc.h"
#include "motors/CEngineDatabase.h"
#include "motors/CSplashPatternDatabase.h"
#include "sim6dof/ox6dof_Controller.h"
#include "simulation/CSimulation.h"
#include "simulation/SimulationDefaults.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QString exampleFolder()
{
    return QStringLiteral(ORVEX_TEST_SOURCE "/../../data/");
}

// A shipped example design with the shipped motors, its first simulation set to fly a series.
struct ExampleSeries
{
    explicit ExampleSeries(const QString &fileName)
    {
        defaults.settings.outputFolder = folder.path() + QLatin1Char('/');
        motors.loadFolder(exampleFolder());
        QString errorText;
        loaded = document.openFile(exampleFolder() + QStringLiteral("examples/") + fileName, errorText)
                 == QzanResult::Ok;
        if (loaded && !document.simulations().isEmpty())
            simulation = dynamic_cast<CSimulation *>(document.simulations().first());
        loaded = loaded && simulation;
    }

    int run(int nsims, uint32_t seed)
    {
        simulation->definition().nsims = nsims;
        simulation->setCompRandSeed(int32_t(seed));
        simulation->setReplayRandomConditions(true);
        return simulation->run({simulation, &document.rocket(), &motors});
    }

    QTemporaryDir folder;
    SimulationDefaults defaults;
    CEngineDatabase motors;
    COrvexDoc document;
    CSimulation *simulation = nullptr;
    bool loaded = false;
};

} // namespace

class TestDispersionSeries : public QObject
{
    Q_OBJECT
private slots:
    void theTwoStageExampleFliesEveryRunOfItsSeries_data()
    {
        QTest::addColumn<double>("massPercent");
        QTest::addColumn<int>("nsims");
        QTest::newRow("5 % mass, 1000 runs") << 5.0 << 1000;
        QTest::newRow("20 % mass, 300 runs") << 20.0 << 300;
    }

    // The stack and the sustainer are drawn independently; the booster that falls away at the
    // separation keeps a mass of its own in every run.
    void theTwoStageExampleFliesEveryRunOfItsSeries()
    {
        QFETCH(double, massPercent);
        QFETCH(int, nsims);
        ExampleSeries series(QStringLiteral("two_stage.rkt"));
        QVERIFY(series.loaded);
        UncertaintySet &spreads = series.simulation->definition().uncertainties;
        spreads.values[UncertaintySet::Mass] = massPercent;
        spreads.values[UncertaintySet::TotImpulse] = 3;
        const int result = series.run(nsims, 1791075007u);
        QString text;
        series.simulation->errorText(result, text);
        QVERIFY2(result == 0, qPrintable(text));
        // Both stages came down in every run: a landing record with its position for each.
        for (int k = 0; k < 2; ++k) {
            COXDatabase &landings = series.simulation->outputFiles().splashPattern[k];
            QVERIFY(landings.open(true));
            QCOMPARE(landings.recordCount(), nsims + 2);
            for (int record = 1; record < landings.recordCount(); ++record) {
                QVERIFY(landings.ReadRecord(record, true));
                QString longitude;
                landings.fieldText(CSplashPatternDatabase::LongitudeField, longitude);
                bool number = false;
                longitude.toDouble(&number);
                QVERIFY2(number, qPrintable(QStringLiteral("stage %1, record %2").arg(k).arg(record)));
            }
            landings.close();
        }
    }
};
ORVEX_TEST(TestDispersionSeries)

#include "tst_DispersionSeries.moc"
