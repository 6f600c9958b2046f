#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "sim6dof/KernelAerodynamics.h"
#include "sim6dof/KernelIntegrator.h"
#include "sim6dof/KernelStepLength.h"
#include "tests/sim6dof/KernelFixtures.h"

#include <QTest>

#include <cmath>

using namespace kernelfixture;

// The parts a fixed step is flown in, on bodies whose motion is known in closed form: a canopy that
// opens where the body hardly moves, a weathercock oscillation far faster than the step; and the
// energy no step may give a body that its forces cannot.
namespace {

constexpr double kImposedGravityMs2 = 9.8;

// A body of 0.1 kg hanging under a canopy of drag area cdAM2 in air of a constant density, pulled
// down by a constant weight: the forces at each stage of a step follow its velocity; its drag
// coefficient (over its reference area) is written as the engine's drag writes it.
class CanopyForces : public StageForces
{
public:
    explicit CanopyForces(double cdAM2)
        : m_cdAM2(cdAM2)
    {
    }
    Airflow evaluate(FlightBody &body, const LaunchConditions &conditions, double) const override
    {
        FlightBodyState &s = body.state;
        s.gravityForceN = vectorNormalised(localUp(s.positionM)) * (-kImposedGravityMs2 * s.massKg);
        s.dragForceN = s.velocityMs * (-0.5 * s.airDensityKgM3 * m_cdAM2 * vectorLength(s.velocityMs));
        s.lastDragCoefficient = m_cdAM2 / body.referenceAreaM2;
        return airflowAt(body, conditions);
    }

private:
    double m_cdAM2;
};

// The same body falling through a wind that blows east at windMs: the drag follows its velocity
// through the air, and where the wind pushes it along the drag gives it energy.
class WindyCanopyForces : public StageForces
{
public:
    WindyCanopyForces(double cdAM2, const Vector3 &windMs)
        : m_cdAM2(cdAM2)
        , m_windMs(windMs)
    {
    }
    Airflow evaluate(FlightBody &body, const LaunchConditions &conditions, double) const override
    {
        FlightBodyState &s = body.state;
        const Vector3 airMs = s.velocityMs - m_windMs;
        s.gravityForceN = vectorNormalised(localUp(s.positionM)) * (-kImposedGravityMs2 * s.massKg);
        s.dragForceN = airMs * (-0.5 * s.airDensityKgM3 * m_cdAM2 * vectorLength(airMs));
        s.lastDragCoefficient = m_cdAM2 / body.referenceAreaM2;
        return airflowAt(body, conditions);
    }

private:
    double m_cdAM2;
    Vector3 m_windMs;
};

FlightBody bodyUnderCanopy()
{
    FlightBody body = uprightBody();
    body.state.massKg = 0.1;
    body.state.recoveryDeployed = true;
    return body;
}

// A body of 1 kg flying at 200 m/s, 0.05 rad off its axis, with no weight and no drag: a normal
// force of slope 10 per radian acting 4 calibers behind its centre of gravity turns it back into
// the air at ω0 = √(10·q·A·0.2 m / 0.1 kg·m²), some 31 rad/s, and the cross-flow of its body damps
// the swing.
struct Weathercock
{
    static constexpr double speedMs = 200;
    static constexpr double angleRad = 0.05;

    static FlightBody body()
    {
        FlightBody body = uprightBody();
        setConstantTable(body.normalForceTable, 0, 10);
        setConstantTable(body.centerOfPressureTable, 16);
        FlightBodyState &s = body.state;
        s.velocityMs = rotateAboutAxis(s.axisDirection, s.lateralAxis, angleRad) * speedMs;
        return body;
    }
    static double frequencyRadS(const FlightBody &body)
    {
        const double q = 0.5 * body.state.airDensityKgM3 * speedMs * speedMs;
        return std::sqrt(10 * q * body.referenceAreaM2 * 4 * body.referenceDiameterM / body.inertiaYYKgM2);
    }
};

class WeathercockForces : public StageForces
{
public:
    Airflow evaluate(FlightBody &body, const LaunchConditions &conditions, double) const override
    {
        const Airflow flow = airflowAt(body, conditions);
        computeNormalForce(body, flow, kFlying);
        gateNormalForce(body, kFlying);
        vectorZero(body.state.gravityForceN);
        vectorZero(body.state.dragForceN);
        return flow;
    }
};

// A body thrown straight up in a vacuum under a constant weight.
class WeightOnly : public StageForces
{
public:
    Airflow evaluate(FlightBody &body, const LaunchConditions &conditions, double) const override
    {
        FlightBodyState &s = body.state;
        s.gravityForceN = vectorNormalised(localUp(s.positionM)) * (-kImposedGravityMs2 * s.massKg);
        vectorZero(s.dragForceN);
        return airflowAt(body, conditions);
    }
};

// The top of the throw: the upward speed turns within the part.
class TopWatch : public PartWatch
{
public:
    bool eventWithin(FlightBody &body, const FlightBodyState &partStart, double) const override
    {
        ++m_parts;
        return upwardMs(partStart) > 0 && upwardMs(body.state) <= 0;
    }
    static double upwardMs(const FlightBodyState &s)
    {
        return vectorDot(s.velocityMs, vectorNormalised(localUp(s.positionM)));
    }
    int parts() const { return m_parts; }

private:
    mutable int m_parts = 0;
};

// The rates at the start of a step of the body as the engine takes them: its forces, its rotation,
// its accelerations.
RotationRates startStep(FlightBody &body, const StageForces &forces, const LaunchConditions &conditions,
                        MotionRates &rates)
{
    const Airflow flow = forces.evaluate(body, conditions, 0);
    const RotationRates rotation = rotationRatesOf(body, flow, kFlying);
    rates = motionRatesOf(body, flow, rotation.rollDampingPerS);
    body.state.accelerationMs2 = rates.accelerationMs2;
    body.state.angularAccelerationRadS2 = rates.angularAccelerationRadS2;
    return rotation;
}

} // namespace

class TestKernelStepParts : public QObject
{
    Q_OBJECT
private slots:
    // A canopy of 10 m² on 0.1 kg opening at rest in the air, where its drag is nothing: the steps
    // of 0.1 s are cut for the speed the fall reaches, and the body sinks along the closed form
    // v(t) = v_t·tanh(g·t/v_t) of the fall from rest under quadratic drag.
    void aCanopyOpeningAtRestSinksAsTheClosedFormSays()
    {
        constexpr double cdAM2 = 10;
        constexpr double stepS = 0.1;
        FlightBody body = bodyUnderCanopy();
        const CanopyForces forces(cdAM2);
        const LaunchConditions still;
        const Vector3 up = vectorNormalised(localUp(body.state.positionM));
        const double terminalMs =
            std::sqrt(2 * body.state.massKg * kImposedGravityMs2 / (body.state.airDensityKgM3 * cdAM2));
        for (int i = 1; i <= 20; ++i) {
            MotionRates rates;
            const RotationRates rotation = startStep(body, forces, still, rates);
            StepFailure failure = StepFailure::None;
            QVERIFY(integrateStep(body, still, stepS, forces, &rates, &failure, FixedStepParts(kFlying, rotation)));
            const double t = i * stepS;
            const double expectedMs = terminalMs * std::tanh(kImposedGravityMs2 * t / terminalMs);
            const double sinkingMs = -vectorDot(body.state.velocityMs, up);
            QVERIFY2(std::fabs(sinkingMs - expectedMs) < (i < 5 ? 0.03 : 1e-3) * expectedMs,
                     qPrintable(QStringLiteral("%1 m/s at %2 s, %3 m/s expected")
                                    .arg(sinkingMs)
                                    .arg(t)
                                    .arg(expectedMs)));
        }
    }

    // The same step cut only for the drag at the speed the body has (as an adaptive step, which has
    // bounded its length before, is cut): the one step overshoots the drag of speeds it reaches and
    // throws the body up. It gains energy that no force on it gives, so it is not flown, and says why.
    void aStepThatGainsEnergyItsForcesCannotGiveIsNotFlown()
    {
        FlightBody body = bodyUnderCanopy();
        const CanopyForces forces(10);
        const LaunchConditions still;
        MotionRates rates;
        startStep(body, forces, still, rates);
        const FlightBodyState before = body.state;
        StepFailure failure = StepFailure::None;
        QVERIFY(!integrateStep(body, still, 0.1, forces, &rates, &failure, DragParts()));
        QCOMPARE(failure, StepFailure::EnergyGained);
        QVERIFY(vectorLength(body.state.positionM - before.positionM) == 0);
        QVERIFY(vectorLength(body.state.velocityMs - before.velocityMs) == 0);
        QCOMPARE(advanceBody(body, still, kFlying, 0.1, forces, &rates, DragParts()).outcome,
                 StepOutcome::EnergyGained);
    }

    // A body of 0.1 kg falling at 9.9 m/s and drifting east at 10.5 m/s under a drag area of
    // 0.0259 m², in a wind of 19.8 m/s that pushes it along: one part of 0.454 s, within the time its
    // drag takes (2/λ, 0.463 s), gains a little more kinetic energy than the quadrature of its
    // weight's power and of the drag's where it pushes gives (the part's RK4 truncation), and ends
    // where the same part in 1,000 pieces ends. It is flown.
    void aPartThatAFinerStepFliesAlikeIsNotRefused()
    {
        constexpr double cdAM2 = 0.0259;
        constexpr double partS = 0.4538;
        const LocalFrame frame = localFrame(35, -106);
        const WindyCanopyForces forces(cdAM2, frame.east * 19.8);
        const LaunchConditions still;
        FlightBody start = bodyUnderCanopy();
        start.state.velocityMs = frame.east * 10.5 - frame.up * 9.94;
        const auto flyIn = [&](int pieces, FlightBody &body) {
            for (int i = 0; i < pieces; ++i) {
                MotionRates rates;
                startStep(body, forces, still, rates);
                StepFailure failure = StepFailure::None;
                if (!integrateStep(body, still, partS / pieces, forces, &rates, &failure, DragParts()))
                    return failure;
            }
            return StepFailure::None;
        };
        FlightBody fine = start;
        QCOMPARE(flyIn(1000, fine), StepFailure::None);
        FlightBody whole = start;
        QCOMPARE(flyIn(1, whole), StepFailure::None);
        QVERIFY2(vectorLength(whole.state.velocityMs - fine.state.velocityMs) < 0.02 * vectorLength(fine.state.velocityMs),
                 qPrintable(QStringLiteral("%1 m/s, %2 m/s in pieces")
                                .arg(vectorLength(whole.state.velocityMs))
                                .arg(vectorLength(fine.state.velocityMs))));
    }

    // Steps of 0.1 s, three times 1/ω0 of the swing: in parts, the angle of attack swings as
    // cos(ω0·t), its side at the end of each step that of the closed form, and never grows past its
    // start; in one part per step, the swing grows without bound.
    void aWeathercockOscillationFasterThanTheStepIsFollowedInParts()
    {
        const LaunchConditions still;
        const WeathercockForces forces;
        double largestRad[2] = {0, 0};
        bool swingsAtItsFrequency = true;
        // The angle of attack, signed about the lateral axis, the plane of the swing.
        const auto angleOfAttackRad = [](const FlightBodyState &s) {
            return std::atan2(vectorDot(vectorCross(s.axisDirection, s.velocityMs), s.lateralAxis),
                              vectorDot(s.axisDirection, s.velocityMs));
        };
        for (const bool inParts : {true, false}) {
            FlightBody body = Weathercock::body();
            QVERIFY(Weathercock::frequencyRadS(body) * 0.1 > 2.8);
            const double startRad = angleOfAttackRad(body.state);
            QVERIFY(std::fabs(std::fabs(startRad) - Weathercock::angleRad) < 1e-9);
            for (int i = 0; i < 10; ++i) {
                MotionRates rates;
                const RotationRates rotation = startStep(body, forces, still, rates);
                const FixedStepParts parts(kFlying, rotation);
                const DragParts whole;
                const bool flown = integrateStep(body, still, 0.1, forces, &rates, nullptr,
                                                 inParts ? static_cast<const StepParts &>(parts) : whole);
                QVERIFY(flown || !inParts);
                if (!flown)
                    break;
                const double angleRad = angleOfAttackRad(body.state);
                largestRad[inParts ? 0 : 1] = std::max(largestRad[inParts ? 0 : 1], std::fabs(angleRad));
                const double swing = std::cos(Weathercock::frequencyRadS(Weathercock::body()) * 0.1 * (i + 1));
                swingsAtItsFrequency = swingsAtItsFrequency && (!inParts || angleRad * startRad * swing > 0);
            }
        }
        QVERIFY(swingsAtItsFrequency);
        QVERIFY2(largestRad[0] <= Weathercock::angleRad * 1.001, qPrintable(QString::number(largestRad[0])));
        QVERIFY2(largestRad[1] > 2 * Weathercock::angleRad, qPrintable(QString::number(largestRad[1])));
    }

    // A step of 10 s in a vacuum is flown in parts of at most a second, the longest adaptive step. A
    // throw at 30 m/s tops out at 30/g = 3.06 s, in the fourth part: the watched step ends where
    // that part begins, at 3 s, 0.6 m/s below the top (v = 30 − g·t). A throw at 5 m/s tops out at
    // 0.51 s, in the first part, and the step ends with that part, 1 s long, past the top.
    void aWatchedStepEndsWhereThePartThatHoldsTheEventBegins_data()
    {
        QTest::addColumn<double>("throwMs");
        QTest::addColumn<double>("endS");
        QTest::addColumn<int>("parts");
        QTest::newRow("top in the fourth part") << 30.0 << 3.0 << 4;
        QTest::newRow("top in the first part") << 5.0 << 1.0 << 1;
    }
    void aWatchedStepEndsWhereThePartThatHoldsTheEventBegins()
    {
        QFETCH(double, throwMs);
        QFETCH(double, endS);
        QFETCH(int, parts);
        FlightBody body = uprightBody();
        const Vector3 up = vectorNormalised(localUp(body.state.positionM));
        body.state.velocityMs = up * throwMs;
        const Vector3 startM = body.state.positionM;
        const WeightOnly forces;
        const LaunchConditions still;
        MotionRates rates;
        const RotationRates rotation = startStep(body, forces, still, rates);
        const TopWatch watch;
        double flownS = 0;
        QVERIFY(integrateStep(body, still, 10, forces, &rates, nullptr, FixedStepParts(kFlying, rotation), &watch,
                              &flownS));
        QCOMPARE(watch.parts(), parts);
        QVERIFY_ABSOLUTE(flownS, endS, 1e-12);
        QVERIFY_ABSOLUTE(TopWatch::upwardMs(body.state), throwMs - kImposedGravityMs2 * endS, 1e-9);
        QVERIFY_ABSOLUTE(vectorDot(body.state.positionM - startM, up),
                         throwMs * endS - kImposedGravityMs2 * endS * endS / 2, 1e-6);
    }

    // A step of 100 s needs some 2,600 parts of the swing, more than a step is ever cut into: it is
    // not flown, and says why.
    void aStepTheRotationCannotBeFlownInFailsAndSaysWhy()
    {
        FlightBody body = Weathercock::body();
        const WeathercockForces forces;
        const LaunchConditions still;
        MotionRates rates;
        const RotationRates rotation = startStep(body, forces, still, rates);
        const FlightBodyState before = body.state;
        StepFailure failure = StepFailure::None;
        QVERIFY(!integrateStep(body, still, 100, forces, &rates, &failure, FixedStepParts(kFlying, rotation)));
        QCOMPARE(failure, StepFailure::RotationOutpacesStep);
        QVERIFY(vectorLength(body.state.positionM - before.positionM) == 0);
        QVERIFY(vectorLength(body.state.angularVelocityRadS - before.angularVelocityRadS) == 0);
        QCOMPARE(advanceBody(body, still, kFlying, 100, forces, &rates, FixedStepParts(kFlying, rotation)).outcome,
                 StepOutcome::RotationOutpacesStep);
    }
};

ORVEX_TEST(TestKernelStepParts)
#include "tst_KernelStepParts.moc"
