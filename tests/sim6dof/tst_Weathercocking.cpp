#include "common/TestMain.h"
#include "components/CMassObject.h"
#include "sim6dof/KernelAerodynamics.h"
#include "tests/sim6dof/DesignFlight.h"

#include <QTest>

#include <cmath>
#include <memory>

using namespace designflight;

// A stable rocket meeting the air at an angle: its centre of pressure moves from the own-method CP
// at 0 degrees to the side profile's centroid at 90, and off a short guide into a crosswind it turns
// its nose into the wind and tops out upwind.
namespace {

constexpr double kHalfPi = 1.5707963267948966;

// The two-stage reference design on OX-D6 in both stages, its booster's tail weighted by 20 g (a
// static margin near 1.8 calibres), flown on its own aerodynamics from the 914.4 mm guide: it
// leaves the guide at some 11 m/s.
std::unique_ptr<DesignFlight> weightedTwoStage(double windMs)
{
    const auto weightTheTail = [](CRocket &rocket) {
        CBodyTube *booster = tubeNamed(rocket.stage2Parts(), QStringLiteral("Booster tube"));
        auto *weight = static_cast<CMassObject *>(rocket.createPart(PartType::MassObject, true));
        weight->setName(QStringLiteral("Tail weight"));
        weight->setKnownMass(20);
        weight->setXb(230);
        booster->attachedParts().append(weight);
        rocket.assignSerialNumbers(weight);
        rocket.updateParts(UpdateStep::AssignOwner);
        rocket.updateParts(UpdateStep::InsideTubes);
        rocket.updateParts(UpdateStep::Recalculate);
    };
    auto flight = std::make_unique<DesignFlight>(
        QStringLiteral("two_stage_boattail.rkt"),
        QList<MountLoadout>{{"Sustainer mount", "OX-D6", 5}, {"Booster mount", "OX-D6", 0}}, weightTheTail);
    if (!flight->loaded)
        return flight;
    CRocket &rocket = flight->document.rocket();
    rocket.setProCalculateCD(true);
    rocket.setProCalculateCN(true);
    rocket.setRecalculate(true);
    rocket.RecalculateData();
    flight->simulation->definition().windTable.speedMs[0] = windMs;
    return flight;
}

// Area and first moment (about the nose tip) of a side profile.
struct Profile
{
    double areaMm2 = 0;
    double momentMm3 = 0;
    void add(double areaMm2Of, double centroidMm)
    {
        areaMm2 += areaMm2Of;
        momentMm3 += areaMm2Of * centroidMm;
    }
    double centroidMm() const { return momentMm3 / areaMm2; }
};

// The side profile of a tangent ogive nose of base diameter d and length l, by the midpoint rule.
Profile ogiveNose(double d, double l)
{
    const double r = d / 2;
    const double rho = (r * r + l * l) / (2 * r);
    const int strips = 20000;
    const double dx = l / strips;
    Profile nose;
    for (int i = 0; i < strips; ++i) {
        const double x = (i + 0.5) * dx;
        const double radius = std::sqrt(rho * rho - (l - x) * (l - x)) + r - rho;
        nose.add(2 * radius * dx, x);
    }
    return nose;
}

// The side-profile centroid (mm from the nose tip) of the design's body: a 120 mm tangent ogive of
// 41.6 mm, the 300 mm sustainer tube and, with the booster, its 250 mm tube and the 40 mm boattail
// from 41.6 to 30 mm.
double sideProfileCentroidMm(bool withBooster)
{
    const double d = 41.6;
    Profile body = ogiveNose(d, 120);
    body.add(d * 300, 120 + 150);
    if (withBooster) {
        body.add(d * 250, 420 + 125);
        const double rear = 30;
        const double length = 40;
        body.add((d + rear) / 2 * length, 670 + length * (d + 2 * rear) / (3 * (d + rear)));
    }
    return body.centroidMm();
}

// Where a flight tops out: its height and its offset from the pad, east and north (m).
struct WindFlight
{
    int result = -1;
    double apogeeM = 0;
    double eastM = 0;
    double northM = 0;
    double guideExitMs = 0;
    double marginCal = 0;
};

WindFlight flyWeightedTwoStage(double windMs)
{
    WindFlight top;
    const std::unique_ptr<DesignFlight> flight = weightedTwoStage(windMs);
    if (!flight->loaded)
        return top;
    CRocket &rocket = flight->document.rocket();
    top.marginCal = (rocket.orvexXN(2) - rocket.calculatedCG(2, LengthUnit::Millimeter))
                    / rocket.staticMarginReferenceDiameter(LengthUnit::Millimeter);
    top.result = flight->run();
    const QVector<Step> &steps = flight->recorder->steps;
    if (steps.isEmpty())
        return top;
    const Vector3 pad = steps.front().positionM;
    const Vector3 up = vectorNormalised(localUp(pad));
    const Vector3 east = vectorNormalised(vectorCross({0, 0, 1}, pad));
    const Vector3 north = vectorCross(up, east);
    const Step *highest = &steps.front();
    for (const Step &step : steps)
        highest = step.altitudeM > highest->altitudeM ? &step : highest;
    top.apogeeM = flight->simulation->altitudeAtApogee();
    top.eastM = vectorDot(highest->positionM - pad, east);
    top.northM = vectorDot(highest->positionM - pad, north);
    top.guideExitMs = flight->simulation->velocityAtLaunchGuideEnd();
    return top;
}

} // namespace

class TestWeathercocking : public QObject
{
    Q_OBJECT

private slots:
    // The centre of pressure the flight takes at an angle of attack, against the straight line from
    // the own-method CP at 0 to the side profile's centroid at 90 degrees, for the stack and for the
    // sustainer flying alone.
    void theCentreOfPressureMovesToTheSideProfilesCentroid_data()
    {
        QTest::addColumn<int>("stageIndex");
        QTest::addColumn<double>("angleDeg");
        for (const double angleDeg : {0.0, 25.0, 90.0}) {
            QTest::addRow("stack, %g degrees", angleDeg) << 1 << angleDeg;
            QTest::addRow("sustainer, %g degrees", angleDeg) << 2 << angleDeg;
        }
    }
    void theCentreOfPressureMovesToTheSideProfilesCentroid()
    {
        QFETCH(int, stageIndex);
        QFETCH(double, angleDeg);
        const std::unique_ptr<DesignFlight> flight = weightedTwoStage(0);
        QVERIFY(flight->loaded);
        const BoundSimulation bound = flight->bind();
        QCOMPARE(bound.prepared, 0);
        const FlightBody *body = nullptr;
        for (int k = 0; k < bound.binding->bodyCount; ++k)
            body = bound.binding->bodies[k].stageIndex == stageIndex ? &bound.binding->bodies[k].body : body;
        QVERIFY(body);

        const int stages = stageIndex == 1 ? 2 : 1;
        const double ownMm = flight->document.rocket().orvexXN(stages);
        const double centroidMm = sideProfileCentroidMm(stages == 2);
        const double angleRad = angleDeg * M_PI / 180;
        const double expectedMm = ownMm + (centroidMm - ownMm) * angleRad / kHalfPi;
        const int flying = FlightStateBit::LiftedOff | FlightStateBit::GuideCleared;
        const double cpMm = aeroCoefficients(*body, 0.1, angleRad, flying).centerOfPressureCal
                            * body->referenceDiameterM * 1000;
        // Half a millimetre: the table's rounding to 0.001 calibre and the profile's integration.
        QVERIFY2(std::fabs(cpMm - expectedMm) <= 0.5,
                 qPrintable(QStringLiteral("CP %1 mm, expected %2 mm (own %3, centroid %4)")
                                .arg(cpMm)
                                .arg(expectedMm)
                                .arg(ownMm)
                                .arg(centroidMm)));
    }

    // Leaving the guide slowly into a wind from the west (270 degrees), the rocket meets the air at
    // 24-35 degrees; stable, it turns its nose west into the wind and tops out west of the pad, with
    // most of its still-air height.
    void aStableRocketTopsOutUpwind_data()
    {
        QTest::addColumn<double>("windMs");
        QTest::newRow("5 m/s") << 5.0;
        QTest::newRow("8 m/s") << 8.0;
    }
    void aStableRocketTopsOutUpwind()
    {
        QFETCH(double, windMs);
        static const WindFlight stillAir = flyWeightedTwoStage(0);
        QCOMPARE(stillAir.result, 0);
        const WindFlight top = flyWeightedTwoStage(windMs);
        QCOMPARE(top.result, 0);
        // The case: a margin of 1.5-2.5 calibres, 10-12 m/s off the guide.
        QVERIFY2(top.marginCal >= 1.5 && top.marginCal <= 2.5, qPrintable(QString::number(top.marginCal)));
        QVERIFY2(top.guideExitMs >= 10 && top.guideExitMs <= 12, qPrintable(QString::number(top.guideExitMs)));

        const QString told = QStringLiteral("apogee %1 m (still air %2 m), %3 m east and %4 m north of the pad")
                                 .arg(top.apogeeM)
                                 .arg(stillAir.apogeeM)
                                 .arg(top.eastM)
                                 .arg(top.northM);
        qDebug("%s", qPrintable(told));
        // West, within 45 degrees of the bearing the wind comes from.
        QVERIFY2(top.eastM < 0 && std::fabs(top.northM) < -top.eastM, qPrintable(told));
        QVERIFY2(top.apogeeM >= 0.8 * stillAir.apogeeM, qPrintable(told));
    }
};

ORVEX_TEST(TestWeathercocking)
#include "tst_Weathercocking.moc"
