#include "common/TestMain.h"
#include "components/CFinSet.h"
#include "sim6dof/KernelMoments.h"
#include "sim6dof/KernelWind.h"
#include "tests/sim6dof/DesignFlight.h"
#include "tests/sim6dof/RollRecorder.h"

#include <QTest>

#include <cmath>
#include <memory>

using namespace designflight;

// The fins' damping takes the fin table's coefficient on the reference area, as their normal force
// and their cant forcing do: a pitching rocket is damped by the normal force its fins give at the
// angle the rotation makes, and a canted fin set spins at the rate strip theory gives.
namespace {

// The fin set of the one-stage reference design (70/30 mm chords, 50 mm span on a 41.6 mm body).
CFinSet *finsOf(CRocket &rocket)
{
    CRocketPartList parts;
    rocket.collectPartsToList(rocket.stage3Parts(), parts, PartSelection::AerodynamicParts);
    for (CRocketPart *part : qAsConst(parts))
        if (auto *fins = dynamic_cast<CFinSet *>(part))
            return fins;
    return nullptr;
}

// A trapezoidal fin from the body's surface at radius r outward over its span, its chord falling
// linearly from root to tip: ∫c·yⁿ dy about the body's axis, by the midpoint rule.
double chordMoment(double radiusMm, double spanMm, double rootMm, double tipMm, int n)
{
    const int strips = 100000;
    const double dy = spanMm / strips;
    double sum = 0;
    for (int i = 0; i < strips; ++i) {
        const double along = (i + 0.5) * dy;
        const double chord = rootMm + (tipMm - rootMm) * along / spanMm;
        sum += chord * std::pow(radiusMm + along, n) * dy;
    }
    return sum;
}

} // namespace

class TestTailFinDamping : public QObject
{
    Q_OBJECT

private slots:
    // Four fins pitching at ω at the airspeed V: the fins' moment against the rotation is the
    // normal force the set gives (its own-method slope on the reference area) at the angle ω·L/V
    // its fins meet the air at, times their arm L behind the centre of gravity.
    void theFinsDampThePitchWithTheirNormalForce()
    {
        const auto fourFins = [](CRocket &rocket) {
            finsOf(rocket)->setFinCount(4);
            rocket.updateParts(UpdateStep::Recalculate);
        };
        DesignFlight flight(QStringLiteral("single_stage_three_fins.rkt"), {{"Motor mount", "OX-D6", 5}}, fourFins);
        QVERIFY(flight.loaded);
        CRocket &rocket = flight.document.rocket();
        rocket.setProCalculateCD(true);
        rocket.setProCalculateCN(true);
        const BoundSimulation bound = flight.bind();
        QCOMPARE(bound.prepared, 0);
        FlightBody body = bound.binding->bodies[0].body;
        const CFinSet *fins = finsOf(rocket);
        // The set's slope at 0 degrees is that of two of its fins, the two across the flow.
        QVERIFY(std::fabs(fins->orvexCNa() - 2 * fins->orvexCNaPerFin()) <= 1e-12 * fins->orvexCNa());

        const double rho = 1.2;
        const double speedMs = 50;
        const double omegaRadS = 0.1;
        FlightBodyState &s = body.state;
        s.axisDirection = {1, 0, 0};
        s.lateralAxis = {0, 1, 0};
        s.normalAxis = {0, 0, 1};
        s.airDensityKgM3 = rho;
        s.speedOfSoundMs = 340;
        s.velocityMs = s.axisDirection * speedMs;
        s.angularVelocityRadS = s.lateralAxis * omegaRadS;
        Airflow flow;
        flow.airVelocityMs = s.velocityMs;
        Vector3 withFins;
        dampingMomentsAt(body, flow, &s.angularVelocityRadS, &withFins, 1);
        FlightBody bare = body;
        for (FinSet &set : bare.finSets)
            set.finCount = 0;
        Vector3 bodyOnly;
        dampingMomentsAt(bare, flow, &s.angularVelocityRadS, &bodyOnly, 1);
        const double finMomentNm = vectorDot(withFins - bodyOnly, s.lateralAxis);

        const double armM = fins->orvexXN() - rocket.calculatedCG(1, LengthUnit::Meter);
        const double referenceAreaM2 = M_PI / 4 * std::pow(rocket.staticMarginReferenceDiameter(LengthUnit::Meter), 2);
        const double normalForceN =
            fins->orvexCNa() * 0.5 * rho * speedMs * speedMs * referenceAreaM2 * (omegaRadS * armM / speedMs);
        QVERIFY2(std::fabs(finMomentNm + normalForceN * armM) <= 1e-3 * normalForceN * armM,
                 qPrintable(QStringLiteral("%1 N·m against %2 N·m").arg(finMomentNm).arg(-normalForceN * armM)));
    }

    // In the coast a canted fin set spins at the rate strip theory over the fin's span gives,
    // δ·V·∫c·y dy / ∫c·y² dy: its outer strips damp the spin more than its centroid's radius says.
    void aCantedFinSetSpinsAtTheRateOfItsCant_data()
    {
        QTest::addColumn<double>("cantDeg");
        QTest::newRow("1 degree") << 1.0;
        QTest::newRow("3 degrees") << 3.0;
    }
    void aCantedFinSetSpinsAtTheRateOfItsCant()
    {
        QFETCH(double, cantDeg);
        DesignFlight flight(QStringLiteral("single_stage_three_fins.rkt"), {{"Motor mount", "OX-D6", 5}});
        QVERIFY(flight.loaded);
        auto owned = std::make_unique<RollRecorder>();
        const RollRecorder *recorder = owned.get();
        flight.engine->setRecorder(std::move(owned));
        CRocket &rocket = flight.document.rocket();
        rocket.setProCalculateCD(true);
        rocket.setProCalculateCN(true);
        CFinSet *fins = finsOf(rocket);
        fins->setCantAngle(cantDeg, AngleUnit::Degree);
        SimulationDefinition &d = flight.simulation->definition();
        d.windTable.speedMs[0] = 0;
        setSamplesPerSecond(d, 1000);
        QCOMPARE(flight.run(), 0);

        const double cantRad = cantDeg * M_PI / 180;
        const double radiusMm = 41.6 / 2;
        const double spanMm = fins->semiSpan();
        const double rootMm = fins->rootChord();
        const double tipMm = fins->tipChord();
        double moments[3];
        for (int n = 0; n < 3; ++n)
            moments[n] = chordMoment(radiusMm, spanMm, rootMm, tipMm, n);
        // Strip theory: each strip of the fin meets the air at δ − p·y/V, and the spin settles where
        // their moments about the axis cancel.
        const double stripPerM = cantRad * moments[1] / moments[2] * 1000;
        // The coast from the OX-D6's burnout (2 s) while the rocket flies faster than 40 m/s: the
        // spin follows the falling airspeed within hundredths of a second.
        int samples = 0;
        for (const RollRecorder::Roll &roll : recorder->rolls) {
            if (roll.timeS < 2.05 || roll.speedMs < 40)
                continue;
            ++samples;
            const double perM = roll.rollDegS * M_PI / 180 / roll.speedMs;
            const QString told = QStringLiteral("at %1 s: %2 rad/s per m/s, strip theory %3")
                                     .arg(roll.timeS)
                                     .arg(perM)
                                     .arg(stripPerM);
            QVERIFY2(std::fabs(perM - stripPerM) <= 0.01 * stripPerM, qPrintable(told));
        }
        QVERIFY(samples >= 5);
    }
};

ORVEX_TEST(TestTailFinDamping)
#include "tst_TailFinDamping.moc"
