#include "common/TestMain.h"
#include "tests/sim6dof/ReferenceSeries.h"

#include <QMap>
#include <QTest>

using namespace referenceseries;

// The flights of a dispersion series at a fixed step of 1, 10 and 100 samples a second: the series of
// the flight benchmark (200 flights with its spreads) of each reference design, whose flights the
// adaptive step flies every one, refuses none of them. The energy check of a step refuses only a
// gain that no finer step would give.
namespace {

constexpr int kPerturbed = 199;
constexpr uint32_t kSeed = 1311;

// The adaptive step's series of each reference, flown once for the rows that need it.
const Series &adaptiveSeries(Reference reference)
{
    static QMap<int, Series> series;
    if (!series.contains(int(reference))) {
        ReferenceSeries flights{reference};
        series.insert(int(reference), flights.loaded ? flights.fly(kPerturbed, 4, kSeed) : Series());
    }
    return series[int(reference)];
}

} // namespace

class TestPerturbedFixedStep : public QObject
{
    Q_OBJECT

private slots:
    // One function a reference design, each a row a rate, so that each stays short alone.
    void noFlightOfTheOneStageReferenceIsRefused_data() { addRates(); }
    void noFlightOfTheOneStageReferenceIsRefused() { checkFixedStep(Reference::OneStage); }
    void noFlightOfASmallCRocketIsRefused_data() { addRates(); }
    void noFlightOfASmallCRocketIsRefused() { checkFixedStep(Reference::SmallC); }
    void noFlightOfTheHighPowerExampleIsRefused_data() { addRates(); }
    void noFlightOfTheHighPowerExampleIsRefused() { checkFixedStep(Reference::HighPower); }

private:
    static void addRates()
    {
        QTest::addColumn<double>("samplesPerSecond");
        for (double rate : {1.0, 10.0, 100.0})
            QTest::addRow("%g samples/s", rate) << rate;
    }

    static void checkFixedStep(Reference reference)
    {
        QFETCH(double, samplesPerSecond);
        const Series &adaptive = adaptiveSeries(reference);
        QVERIFY2(adaptive.result == 0 && adaptive.failedCount == 0, qPrintable(adaptive.failures));
        ReferenceSeries series{reference};
        QVERIFY(series.loaded);
        const Series fixed = series.fly(kPerturbed, 4, kSeed, samplesPerSecond);
        QVERIFY2(fixed.result == 0 && fixed.failedCount == 0,
                 qPrintable(QStringLiteral("%1 of %2 flights refused: %3")
                                .arg(fixed.failedCount)
                                .arg(kPerturbed + 1)
                                .arg(fixed.failures)));
        QCOMPARE(fixed.site.count('\n'), kPerturbed + 2);
    }
};

ORVEX_TEST(TestPerturbedFixedStep)
#include "tst_PerturbedFixedStep.moc"
