#include "common/TestMain.h"
#include "tests/sim6dof/DesignFlight.h"

#include <QTest>

#include <cmath>

using namespace designflight;

// Three stages with the design's own aerodynamics, the middle one carrying a pod whose motor burns
// beside the axis: the pod's thrust turns the middle stage over, and the sustainer lights at the
// middle stage's burnout while the stack tumbles, so the roll sets where every thrust points. The
// stack tops out some 60 m up; the sustainer, lit pointing down, drives it into the ground. The
// apogee at the adaptive step and at every usual fixed step lies within 1 % of the one at 10,000
// samples a second.
namespace {

double apogeeAt(double samplesPerSecond)
{
    DesignFlight flight(QStringLiteral("three_stage_pod_ring_tail.rkt"),
                        {{"Bottom mount", "OX-D6", 0},
                         {"Middle mount", "OX-D6", 0},
                         {"Pod tube", "OX-E11", 0},
                         {"Sustainer mount", "OX-E11", 5}},
                        [](CRocket &rocket) {
                            addMountInside(rocket, QStringLiteral("Middle tube"), QStringLiteral("Middle mount"));
                        });
    if (!flight.loaded)
        return qQNaN();
    CRocket &rocket = flight.document.rocket();
    rocket.setProCalculateCD(true);
    rocket.setProCalculateCN(true);
    rocket.setRecalculate(true);
    rocket.RecalculateData();
    setSamplesPerSecond(flight.simulation->definition(), samplesPerSecond);
    if (flight.run() != 0 || flight.recorder->flights.isEmpty())
        return qQNaN();
    return flight.recorder->flights.front().results.apogeeAltitudeM;
}

} // namespace

class TestOffAxisPodFlight : public QObject
{
    Q_OBJECT

    double m_convergedM = 0;

private slots:
    void initTestCase()
    {
        m_convergedM = apogeeAt(10000);
        QVERIFY2(m_convergedM > 50, qPrintable(QString::number(m_convergedM)));
    }

    void theTumblingStackFliesAsAtAFineStep_data()
    {
        QTest::addColumn<double>("samplesPerSecond");
        QTest::newRow("adaptive") << 0.0;
        for (double rate : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0})
            QTest::newRow(qPrintable(QStringLiteral("%1/s").arg(rate))) << rate;
    }
    void theTumblingStackFliesAsAtAFineStep()
    {
        QFETCH(double, samplesPerSecond);
        const double apogeeM = apogeeAt(samplesPerSecond);
        QVERIFY2(std::fabs(apogeeM - m_convergedM) <= 0.01 * m_convergedM,
                 qPrintable(QStringLiteral("%1 m against %2 m").arg(apogeeM, 0, 'f', 4).arg(m_convergedM, 0, 'f', 4)));
    }
};

ORVEX_TEST(TestOffAxisPodFlight)
#include "tst_OffAxisPodFlight.moc"
