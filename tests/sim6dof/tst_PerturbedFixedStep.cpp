#include "common/TestMain.h"
#include "tests/sim6dof/ReferenceSeries.h"

#include <QTest>

using namespace referenceseries;

// The flights of a dispersion series at a fixed step of 1, 10 and 100 samples a second: the series of
// the flight benchmark (200 flights with its spreads) of each reference design, whose flights the
// adaptive step flies every one, refuses none of them. The energy check of a step refuses only a
// gain that no finer step would give.
namespace {

constexpr int kPerturbed = 199;
constexpr uint32_t kSeed = 1311;

} // namespace

class TestPerturbedFixedStep : public QObject
{
    Q_OBJECT

private slots:
    // The adaptive step flies each reference's series whole: the fixed steps below are held to it.
    // One function a reference design and a rate, so that each stays short alone.
    void theAdaptiveStepFliesTheOneStageReference() { checkAdaptive(Reference::OneStage); }
    void noFlightOfTheOneStageReferenceIsRefusedAtOneSampleASecond() { checkFixedStep(Reference::OneStage, 1); }
    void noFlightOfTheOneStageReferenceIsRefusedAtTenSamplesASecond() { checkFixedStep(Reference::OneStage, 10); }
    void noFlightOfTheOneStageReferenceIsRefusedAtAHundredSamplesASecond()
    {
        checkFixedStep(Reference::OneStage, 100);
    }
    void theAdaptiveStepFliesASmallCRocket() { checkAdaptive(Reference::SmallC); }
    void noFlightOfASmallCRocketIsRefusedAtOneSampleASecond() { checkFixedStep(Reference::SmallC, 1); }
    void noFlightOfASmallCRocketIsRefusedAtTenSamplesASecond() { checkFixedStep(Reference::SmallC, 10); }
    void noFlightOfASmallCRocketIsRefusedAtAHundredSamplesASecond() { checkFixedStep(Reference::SmallC, 100); }
    void theAdaptiveStepFliesTheHighPowerExample() { checkAdaptive(Reference::HighPower); }
    void noFlightOfTheHighPowerExampleIsRefusedAtOneSampleASecond() { checkFixedStep(Reference::HighPower, 1); }
    void noFlightOfTheHighPowerExampleIsRefusedAtTenSamplesASecond() { checkFixedStep(Reference::HighPower, 10); }
    void noFlightOfTheHighPowerExampleIsRefusedAtAHundredSamplesASecond()
    {
        checkFixedStep(Reference::HighPower, 100);
    }

private:
    static void checkAdaptive(Reference reference)
    {
        ReferenceSeries series{reference};
        QVERIFY(series.loaded);
        const Series adaptive = series.fly(kPerturbed, 4, kSeed);
        QVERIFY2(adaptive.result == 0 && adaptive.failedCount == 0, qPrintable(adaptive.failures));
    }

    static void checkFixedStep(Reference reference, double samplesPerSecond)
    {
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
