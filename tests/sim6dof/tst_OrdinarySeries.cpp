#include "common/TestMain.h"
#include "tests/sim6dof/ReferenceSeries.h"

#include <QTest>

using namespace referenceseries;

// A dispersion series of an ordinary small rocket flies every one of its perturbed flights: a
// cardboard rocket on a C motor with a sharp thrust spike, with the flight benchmark's spreads.
class TestOrdinarySeries : public QObject
{
    Q_OBJECT

private slots:
    void aSmallCardboardRocketsSeriesFliesEveryRun_data()
    {
        QTest::addColumn<int>("perturbed");
        QTest::addColumn<uint>("seed");
        QTest::addColumn<int>("threads");
        QTest::newRow("101 flights, the benchmark's seed, one thread") << 100 << 20240611u << 1;
        QTest::newRow("251 flights, another seed") << 250 << 1u << 4;
        QTest::newRow("251 flights, a third seed") << 250 << 2718281u << 4;
        QTest::newRow("251 flights, a fourth seed") << 250 << 31415926u << 4;
        QTest::newRow("251 flights, a fifth seed") << 250 << 4242u << 4;
    }
    void aSmallCardboardRocketsSeriesFliesEveryRun()
    {
        QFETCH(int, perturbed);
        QFETCH(uint, seed);
        QFETCH(int, threads);
        ReferenceSeries series(Reference::CardboardC);
        QVERIFY(series.loaded);
        const Series flown = series.fly(perturbed, threads, seed);
        QVERIFY2(flown.result == 0 && flown.failedCount == 0, qPrintable(flown.failures));
        QCOMPARE(flown.site.count('\n'), perturbed + 2);
    }
};

ORVEX_TEST(TestOrdinarySeries)
#include "tst_OrdinarySeries.moc"
