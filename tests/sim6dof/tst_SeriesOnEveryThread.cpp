#include "common/TestMain.h"
#include "tests/sim6dof/ReferenceSeries.h"

#include <QTest>

using namespace referenceseries;

// A dispersion series of a reference design flies each of its flights the same, step for step, on
// one thread and on several, and refuses none of them: the series of the flight benchmark (the
// nominal flight and 100 perturbed ones with its spreads, at the default step) of the one-stage
// reference design, of a small C-class rocket and of the high-power example.
class TestSeriesOnEveryThread : public QObject
{
    Q_OBJECT

private slots:
    void aSeriesFliesTheSameFlightsOnOneThreadAndOnSeveral_data()
    {
        QTest::addColumn<int>("reference");
        QTest::addColumn<int>("perturbed");
        QTest::newRow("the one-stage reference design, 101 flights") << int(Reference::OneStage) << 100;
        QTest::newRow("a small C-class rocket, 101 flights") << int(Reference::SmallC) << 100;
        QTest::newRow("the high-power example, 101 flights") << int(Reference::HighPower) << 100;
    }
    void aSeriesFliesTheSameFlightsOnOneThreadAndOnSeveral()
    {
        QFETCH(int, reference);
        QFETCH(int, perturbed);
        checkSameFlights(Reference(reference), perturbed);
    }
    // A small C-class rocket's series of 1,001 flights, in a function of its own to stay short alone.
    void aLongSeriesFliesTheSameFlightsOnOneThreadAndOnSeveral() { checkSameFlights(Reference::SmallC, 1000); }

private:
    static void checkSameFlights(Reference reference, int perturbed)
    {
        ReferenceSeries series{reference};
        QVERIFY(series.loaded);
        constexpr uint32_t seed = 20240611;
        const Series one = series.fly(perturbed, 1, seed);
        QCOMPARE(series.engine->seriesThreads(), 1);
        const Series several = series.fly(perturbed, 4, seed);
        QCOMPARE(series.engine->seriesThreads(), 4);
        QVERIFY2(one.result == 0, qPrintable(one.failures));
        QVERIFY2(several.result == 0, qPrintable(several.failures));
        QCOMPARE(one.steps.size(), perturbed + 1);
        QCOMPARE(several.steps.size(), perturbed + 1);
        for (int i = 0; i <= perturbed; ++i)
            QVERIFY2(one.steps.value(i) == several.steps.value(i),
                     qPrintable(QStringLiteral("flight %1: %2 steps on one thread, %3 on several")
                                    .arg(i)
                                    .arg(one.steps.value(i))
                                    .arg(several.steps.value(i))));
        // Apogees, maxima and landing points, to the last digit written.
        QCOMPARE(several.site, one.site);
        QCOMPARE(several.patterns, one.patterns);
        QCOMPARE(one.site.count('\n'), perturbed + 2);
    }
};

ORVEX_TEST(TestSeriesOnEveryThread)
#include "tst_SeriesOnEveryThread.moc"
