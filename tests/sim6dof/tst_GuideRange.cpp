/*
 * Flies one single-stage design with its guide tilted to different angles and checks which of them
 * the run accepts. Each row writes its angle into the loaded simulation's definition before the
 * run. An accepted flight must return 0 and leave its guide; a refused one must return the
 * launch-conditions code, show no lift-off and name the offending angle.
 */
#include "common/TestMain.h"
#include "tests/sim6dof/DesignFlight.h"

#include <QTest>

using namespace designflight;

// A guide pointing at or below the horizon would slide the rocket along or into the ground: the run
// refuses it, naming the guide's range; any guide above the horizon flies.
class TestGuideRange : public QObject
{
    Q_OBJECT

private slots:
    void aGuidePointingBelowTheHorizonIsRefused_data()
    {
        QTest::addColumn<double>("fromVerticalDeg");
        QTest::addColumn<bool>("flies");
        QTest::newRow("85 degrees from vertical") << 85.0 << true;
        // The sign gives the side of the tilt, so both sides of the vertical are covered; no row
        // stands at exactly 90.
        QTest::newRow("-85 degrees from vertical") << -85.0 << true;
        QTest::newRow("95 degrees from vertical") << 95.0 << false;
        QTest::newRow("135 degrees from vertical") << 135.0 << false;
        QTest::newRow("180 degrees from vertical") << 180.0 << false;
        QTest::newRow("-120 degrees from vertical") << -120.0 << false;
    }
    void aGuidePointingBelowTheHorizonIsRefused()
    {
        QFETCH(double, fromVerticalDeg);
        QFETCH(bool, flies);
        DesignFlight flight(QStringLiteral("single_stage_three_fins.rkt"), {{"Motor mount", "OX-D6", 5}});
        QVERIFY(flight.loaded);
        flight.simulation->definition().launchGuideElevationDeg = fromVerticalDeg;
        const int result = flight.run();
        if (flies) {
            QCOMPARE(result, 0);
            QVERIFY(flight.simulation->offLaunchGuide());
            return;
        }
        QCOMPARE(result, int(CSimulation::RefusedLaunchConditions));
        QVERIFY(!flight.simulation->haveLiftoff());
        const QString message = flight.resultText(result);
        // The angle is formatted in its shortest form, so -120.0 is looked for as -120.
        const QString expected = QStringLiteral("Launch guide angle from vertical: %1 Deg. is outside its range, -90 to 90 Deg.")
                                     .arg(fromVerticalDeg);
        QVERIFY2(message.contains(expected), qPrintable(message));
    }
};

ORVEX_TEST(TestGuideRange)
#include "tst_GuideRange.moc"
