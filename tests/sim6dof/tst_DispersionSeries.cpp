#include "common/ExampleSeries.h"
#include "common/TestMain.h"
#include "motors/CSplashPatternDatabase.h"

#include <QTest>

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
        series.spreads().values[UncertaintySet::Mass] = massPercent;
        series.spreads().values[UncertaintySet::TotImpulse] = 3;
        const int result = series.run(nsims, 1791075007u);
        QString text;
        series.simulation->errorText(result, text);
        QVERIFY2(result == 0, qPrintable(text));
        // Both stages came down in every run: a landing record with its position for each.
        for (int k = 0; k < 2; ++k) {
            COXDatabase &landings = series.simulation->outputFiles().splashPattern[k];
            QVERIFY(landings.open(true));
            QCOMPARE(landings.recordCount(), nsims + 2);
            CSplashPatternDatabase::LandingPoint point;
            for (int record = 1; record < landings.recordCount(); ++record)
                QVERIFY2(landings.ReadRecord(record, true) && CSplashPatternDatabase::landingPointOf(landings, point),
                         qPrintable(QStringLiteral("stage %1, record %2").arg(k).arg(record)));
            landings.close();
        }
    }
};

ORVEX_TEST(TestDispersionSeries)

#include "tst_DispersionSeries.moc"
