#include "common/ExampleSeries.h"
#include "common/SampleFileBytes.h"
#include "common/TestMain.h"
#include "motors/CSplashPatternDatabase.h"

#include <QTest>

#include <cmath>

class TestDispersionSeries : public QObject
{
    Q_OBJECT
private slots:
    void theTwoStageExampleFliesEveryRunOfItsSeries_data()
    {
        QTest::addColumn<double>("massPercent");
        QTest::addColumn<int>("nsims");
        // Drawn as the whole stack's, the masses once failed this series at run 143 of the first, and
        // at about one run in eight of the second.
        QTest::newRow("5 % mass, 150 runs") << 5.0 << 150;
        QTest::newRow("20 % mass, 100 runs") << 20.0 << 100;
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

    // The booster that falls away comes down at its own pace: its last record is the moment its
    // fall reaches the ground, found from the two records before it.
    void theDroppedBoostersLandingRecordIsItsTouchdown()
    {
        ExampleSeries series(QStringLiteral("two_stage.rkt"));
        QVERIFY(series.loaded);
        QCOMPARE(series.run(0, 1u), 0);
        const samplefile::Contents booster =
            samplefile::readFile(series.simulation->outputFiles().stageSamples[0].fileName());
        QVERIFY(booster.readable && booster.count > 3);
        const int timeSlot = 0;
        const int heightSlot = 6;
        const samplefile::Record &landing = booster.records.back();
        const samplefile::Record &last = booster.records[size_t(booster.count - 2)];
        const samplefile::Record &before = booster.records[size_t(booster.count - 3)];
        const double fallMs = (before[heightSlot] - last[heightSlot]) / (last[timeSlot] - before[timeSlot]);
        QVERIFY2(fallMs > 5, qPrintable(QString::number(fallMs)));
        const double touchdownS = last[timeSlot] + last[heightSlot] / fallMs;
        QVERIFY2(std::fabs(landing[timeSlot] - touchdownS) < 0.01,
                 qPrintable(QStringLiteral("%1 s, the fall reaches the ground at %2 s").arg(landing[timeSlot]).arg(touchdownS)));
        QVERIFY(std::fabs(landing[heightSlot]) < 0.01);
    }
};

ORVEX_TEST(TestDispersionSeries)

#include "tst_DispersionSeries.moc"
