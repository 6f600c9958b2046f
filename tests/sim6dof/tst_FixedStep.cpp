#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "tests/sim6dof/DesignFlight.h"

#include <QMap>
#include <QTest>

#include <cmath>

using namespace designflight;

// A fixed step ("Calculate the simulation resolution" unticked) is cut into parts wherever a time
// scale of the body is shorter than it: canopies of 0.3 m to 30 m opening at the top of the arc,
// at burnout and after a drogue opened at speed, on the 82 g rocket of the one-stage reference
// design on OX-D6 and on the high-power example on its J motor, flown at 10 to 1,000 samples a
// second, come down as the adaptive step brings them down; the rotation in powered flight at 10
// samples a second follows the weathercock oscillation; no flight is reported with a speed that its
// motor and its weight cannot give. Steps of seconds, and steps longer than the flight (the set-up
// takes any rate above zero), find the top, the openings and the touchdown on the part of the step
// where they happen, as the adaptive step finds them.
namespace {

enum class Rocket { Small, HighPower, TwoStage };

enum class Opening {
    AtApogee,
    AtBurnout,
    FiveSecondsAfterBurnout,
    MainAfterDrogue, // a 0.3 m drogue opens at burnout, the canopy low on the way down
};

struct Case
{
    Rocket rocket = Rocket::Small;
    Opening opening = Opening::AtApogee;
    double canopyM = 0;
    double windMs = 0;
};

const char *const kHighPowerMotor = "QF-J500N";

QString motorFileOf(Rocket rocket)
{
    return rocket == Rocket::HighPower ? QStringLiteral(ORVEX_TEST_SOURCE "/../../data/Quillfeather.oxe") : QString();
}

QString designOf(Rocket rocket)
{
    switch (rocket) {
    case Rocket::Small:
        return QStringLiteral("single_stage_three_fins.rkt");
    case Rocket::HighPower:
        return exampleDesign("dual_deploy_high_power.rkt");
    case Rocket::TwoStage:
        break;
    }
    return exampleDesign("two_stage.rkt");
}

// The shipped two-stage design separates as the booster's OX-D6 burns out, and its sustainer lights.
QList<MountLoadout> loadoutsOf(Rocket rocket)
{
    switch (rocket) {
    case Rocket::Small:
        return {{"Motor mount", "OX-D6", 5}};
    case Rocket::HighPower:
        return {{"Motor mount", kHighPowerMotor, 5}};
    case Rocket::TwoStage:
        break;
    }
    return {{"Booster mount", "OX-D6", 0}, {"Sustainer mount", "OX-C5", 5}};
}

double burnoutS(Rocket rocket)
{
    // OX-D6 of the reference motors burns 2.0 s, the example's J motor 2.5 s.
    return rocket == Rocket::Small ? 2.0 : 2.5;
}

// A 0.3 m drogue on the body tube of the one-stage reference design (the high-power example has
// its own).
void addDrogue(CRocket &rocket)
{
    CBodyTube *body = tubeNamed(rocket.stage3Parts(), QStringLiteral("Body tube"));
    auto *drogue = static_cast<CParachute *>(rocket.createPart(PartType::Parachute, true));
    drogue->setName(QStringLiteral("Drogue parachute"));
    body->attachedParts().append(drogue);
    rocket.assignSerialNumbers(drogue);
    rocket.updateParts(UpdateStep::AssignOwner);
    rocket.updateParts(UpdateStep::InsideTubes);
    rocket.updateParts(UpdateStep::Recalculate);
}

bool isDrogue(const CParachute &parachute)
{
    return parachute.name().contains(QLatin1String("Drogue"));
}

// The recovery event's tests for the opening: the drogue at burnout (or never), the canopy as the
// case says; "main after drogue" opens the canopy on the way down below a third of the small
// rocket's apogee, or 300 m on the high-power rocket.
void setOpening(CSimulationEvent &event, bool drogue, const Case &c)
{
    event.clearTests();
    const auto openAfter = [&event](double timeS) {
        event.setTestType(0, EventTest::Time);
        event.setTestCondition(0, EventCondition::Greater);
        event.setTestValueTime(0, timeS);
    };
    if (drogue) {
        if (c.opening == Opening::MainAfterDrogue)
            openAfter(burnoutS(c.rocket));
        else
            event.setTestType(0, EventTest::NeverDeploy);
        return;
    }
    switch (c.opening) {
    case Opening::AtApogee:
        event.setTestType(0, EventTest::Apogee);
        break;
    case Opening::AtBurnout:
        openAfter(burnoutS(c.rocket));
        break;
    case Opening::FiveSecondsAfterBurnout:
        openAfter(burnoutS(c.rocket) + 5);
        break;
    case Opening::MainAfterDrogue:
        event.setTestType(0, EventTest::Apogee);
        event.setTestType(1, EventTest::Altitude);
        event.setTestCondition(1, EventCondition::Less);
        event.setTestValueAltitude(1, c.rocket == Rocket::Small ? 100 : 300);
        break;
    }
}

struct Flown
{
    int result = -1;
    QVector<FailedFlight> failures;
    double apogeeM = 0;
    double apogeeS = 0;
    bool landed = false;
    double landingS = 0;
    double landingMs = 0;
    double altitudeAtTimeLimitM = 0;
    double maxSpeedMs = 0;
    // The speed the motor can give the rocket at most: its total impulse over the rocket's burnt-out
    // mass.
    double motorSpeedMs = 0;
    double burntOutKg = 0;  // of a one-stage rocket
    double canopyCd = 0;    // of the canopy the case sizes
};

// The case flown at samplesPerSecond, 0 for the adaptive step.
Flown fly(const Case &c, double samplesPerSecond)
{
    const bool small = c.rocket == Rocket::Small;
    const bool drogue = c.opening == Opening::MainAfterDrogue;
    const QList<MountLoadout> loadouts = loadoutsOf(c.rocket);
    DesignFlight flight(designOf(c.rocket), loadouts,
                        small && drogue ? std::function<void(CRocket &)>(addDrogue) : nullptr, motorFileOf(c.rocket));
    Flown flown;
    if (!flight.loaded)
        return flown;
    CRocket &rocket = flight.document.rocket();
    CRocketPartList devices;
    rocket.collectPartsToList(rocket.stage3Parts(), devices, PartSelection::RecoveryDevices);
    for (CRocketPart *device : qAsConst(devices)) {
        auto *parachute = dynamic_cast<CParachute *>(device);
        if (!parachute)
            continue;
        parachute->setDia(isDrogue(*parachute) ? 300 : c.canopyM * 1000);
        if (!isDrogue(*parachute))
            flown.canopyCd = parachute->dragCoefficient();
        for (CSimulationEvent *event : flight.simulation->simulationEvents())
            if (event->partSerialNo() == parachute->serialNo())
                setOpening(*event, isDrogue(*parachute), c);
    }
    SimulationDefinition &d = flight.simulation->definition();
    d.windTable.speedMs[0] = c.windMs;
    setSamplesPerSecond(d, samplesPerSecond);
    flown.result = flight.run();
    const CSimulation &s = *flight.simulation;
    flown.failures = flight.engine->failedFlights();
    flown.apogeeM = s.altitudeAtApogee();
    flown.apogeeS = s.timeToApogee();
    flown.landed = s.finalState() != FlightFinalState::TimeLimit;
    flown.landingS = s.timeToLanding();
    flown.landingMs = s.velocityAtLanding();
    flown.altitudeAtTimeLimitM = s.altitudeAtTimeLimit();
    flown.maxSpeedMs = s.maxVelocity();
    if (c.rocket == Rocket::TwoStage) {
        // Both motors' impulse given to the spent sustainer alone: more than it can reach.
        const SimulationStage &sustainer = s.stageBlock(2);
        double impulseNs = 0;
        for (const CEngine *motor : flight.design.engineDatabase()->engines())
            for (const MountLoadout &loadout : loadouts)
                if (motor->code() == QLatin1String(loadout.motor))
                    impulseNs += motor->totalImpulseIn(ForceUnit::Newton);
        flown.motorSpeedMs = impulseNs / (sustainer.structureMass + sustainer.burntMotorMass);
        return flown;
    }
    for (const CEngine *motor : flight.design.engineDatabase()->engines()) {
        if (motor->code() != QLatin1String(small ? "OX-D6" : kHighPowerMotor))
            continue;
        const double burntOutKg = s.mass0(MassUnit::Kilogram) - motor->propellantMassIn(MassUnit::Kilogram);
        flown.motorSpeedMs = motor->totalImpulseIn(ForceUnit::Newton) / burntOutKg;
        flown.burntOutKg = burntOutKg;
    }
    return flown;
}

QString caseKey(const Case &c)
{
    return QStringLiteral("%1 %2 %3 %4").arg(int(c.rocket)).arg(int(c.opening)).arg(c.canopyM).arg(c.windMs);
}

// The adaptive step's flight of each case, flown once for all the rows that need it.
const Flown &adaptiveFlight(const Case &c)
{
    static QMap<QString, Flown> flights;
    const QString key = caseKey(c);
    if (!flights.contains(key))
        flights.insert(key, fly(c, 0));
    return flights[key];
}

const char *openingName(Opening opening)
{
    switch (opening) {
    case Opening::AtApogee:
        return "at apogee";
    case Opening::AtBurnout:
        return "at burnout";
    case Opening::FiveSecondsAfterBurnout:
        return "5 s after burnout";
    case Opening::MainAfterDrogue:
        return "low, after a drogue";
    }
    return "";
}

void addColumns()
{
    QTest::addColumn<int>("rocket");
    QTest::addColumn<int>("opening");
    QTest::addColumn<double>("canopyM");
    QTest::addColumn<double>("windMs");
    QTest::addColumn<double>("samplesPerSecond");
}

const char *rocketName(Rocket rocket)
{
    switch (rocket) {
    case Rocket::Small:
        return "82 g";
    case Rocket::HighPower:
        return "high power";
    case Rocket::TwoStage:
        break;
    }
    return "two stages";
}

void addRow(Rocket rocket, Opening opening, double canopyM, double samplesPerSecond, double windMs = 0)
{
    QTest::addRow("%s, %g m canopy %s, %g samples/s%s", rocketName(rocket), canopyM, openingName(opening),
                  samplesPerSecond, windMs > 0 ? ", breeze" : "")
        << int(rocket) << int(opening) << canopyM << windMs << samplesPerSecond;
}

// Rows of the rocket, every opening, each canopy and each rate, in still air: the canopy opening
// at the top of the arc meets no air at all.
void addCanopyRows(Rocket rocket, const QList<double> &canopiesM, const QList<double> &rates)
{
    addColumns();
    for (Opening opening : {Opening::AtApogee, Opening::AtBurnout, Opening::MainAfterDrogue})
        for (double canopyM : canopiesM)
            for (double rate : rates)
                addRow(rocket, opening, canopyM, rate);
}

// The flight at the fixed step lands where, when and as fast as the adaptive step's (or is still
// in the air at the same height when the flight's time runs out), within 2 %, and is never faster
// than the adaptive step's nor than its motor and a fall from its apogee allow.
void verifyFliesAsTheAdaptiveStep()
{
    QFETCH(int, rocket);
    QFETCH(int, opening);
    QFETCH(double, canopyM);
    QFETCH(double, windMs);
    QFETCH(double, samplesPerSecond);
    const Case c{Rocket(rocket), Opening(opening), canopyM, windMs};
    const Flown &adaptive = adaptiveFlight(c);
    QCOMPARE(adaptive.result, 0);
    const Flown fixed = fly(c, samplesPerSecond);
    const QString told = QStringLiteral("apogee %1 m at %2 s, %3 at %4 s at %5 m/s, top speed %6 m/s; adaptive step "
                                        "%7 m at %8 s, %9 at %10 s at %11 m/s, top speed %12 m/s")
                             .arg(fixed.apogeeM, 0, 'f', 3)
                             .arg(fixed.apogeeS, 0, 'f', 3)
                             .arg(fixed.landed ? "landing" : "in the air")
                             .arg(fixed.landingS, 0, 'f', 3)
                             .arg(fixed.landingMs, 0, 'g', 6)
                             .arg(fixed.maxSpeedMs, 0, 'g', 6)
                             .arg(adaptive.apogeeM, 0, 'f', 3)
                             .arg(adaptive.apogeeS, 0, 'f', 3)
                             .arg(adaptive.landed ? "landing" : "in the air")
                             .arg(adaptive.landingS, 0, 'f', 3)
                             .arg(adaptive.landingMs, 0, 'g', 6)
                             .arg(adaptive.maxSpeedMs, 0, 'g', 6);
    QVERIFY2(fixed.result == 0 && fixed.failures.isEmpty(),
             qPrintable(QStringLiteral("run result %1, %2 failed flights")
                            .arg(fixed.result)
                            .arg(fixed.failures.size())));
    const auto within = [](double value, double reference) {
        return std::fabs(value - reference) <= 0.02 * std::fabs(reference);
    };
    QVERIFY2(within(fixed.apogeeM, adaptive.apogeeM), qPrintable(told));
    QVERIFY2(within(fixed.apogeeS, adaptive.apogeeS), qPrintable(told));
    QCOMPARE(fixed.landed, adaptive.landed);
    if (adaptive.landed) {
        QVERIFY2(within(fixed.landingS, adaptive.landingS), qPrintable(told));
        QVERIFY2(within(fixed.landingMs, adaptive.landingMs), qPrintable(told));
    } else {
        QVERIFY2(within(fixed.altitudeAtTimeLimitM, adaptive.altitudeAtTimeLimitM),
                 qPrintable(told + QStringLiteral("; %1 m, adaptive step %2 m at the time limit")
                                       .arg(fixed.altitudeAtTimeLimitM)
                                       .arg(adaptive.altitudeAtTimeLimitM)));
    }
    QVERIFY2(fixed.maxSpeedMs <= 1.02 * adaptive.maxSpeedMs, qPrintable(told));
    // The drag only slows: no faster than the motor's impulse and the fall from the apogee make it,
    // carried by the wind.
    QVERIFY(fixed.motorSpeedMs > 10);
    const double possibleMs = fixed.motorSpeedMs + std::sqrt(2 * kStandardGravity * adaptive.apogeeM) + windMs;
    QVERIFY2(fixed.maxSpeedMs < possibleMs,
             qPrintable(QStringLiteral("top speed %1 m/s, %2 m/s at most").arg(fixed.maxSpeedMs).arg(possibleMs)));
}

} // namespace

class TestFixedStep : public QObject
{
    Q_OBJECT
private slots:
    // The 82 g rocket at 10 and 20 samples a second: each step of its powered flight holds several
    // of its weathercock oscillations, a canopy of 10 m opening at the top of the arc took out
    // speed it did not have and flung it up to millions of metres a second.
    void theSmallRocketAtCoarseSteps_data() { addCanopyRows(Rocket::Small, {0.3, 3, 10}, {10, 20}); }
    void theSmallRocketAtCoarseSteps() { verifyFliesAsTheAdaptiveStep(); }

    void theSmallRocketAtFinerSteps_data() { addCanopyRows(Rocket::Small, {0.3, 3, 10}, {50, 100}); }
    void theSmallRocketAtFinerSteps() { verifyFliesAsTheAdaptiveStep(); }

    // At 1 ms the canopies whose descents take no more than a few hundred thousand steps.
    void theSmallRocketAtAMillisecond_data() { addCanopyRows(Rocket::Small, {0.3, 1}, {1000}); }
    void theSmallRocketAtAMillisecond() { verifyFliesAsTheAdaptiveStep(); }

    // A 30 m canopy on 82 g sinks at 5 cm/s: opened at the top of the arc it is still in the air
    // when the flight's time runs out. It had landed at the apogee's time at 534 million metres a
    // second at 10 samples a second, and topped 700 million at 20.
    void aThirtyMetreCanopyAtTheTopOfTheArc_data()
    {
        addColumns();
        addRow(Rocket::Small, Opening::AtApogee, 30, 10);
    }
    void aThirtyMetreCanopyAtTheTopOfTheArc() { verifyFliesAsTheAdaptiveStep(); }

    void aThirtyMetreCanopyAtTheTopOfTheArcAtTwentySamples_data()
    {
        addColumns();
        addRow(Rocket::Small, Opening::AtApogee, 30, 20);
    }
    void aThirtyMetreCanopyAtTheTopOfTheArcAtTwentySamples() { verifyFliesAsTheAdaptiveStep(); }

    // Opened at burnout it had reached 165 m/s at 50 samples a second, and landed 860 s late at 100.
    void aThirtyMetreCanopyAtBurnout_data()
    {
        addColumns();
        addRow(Rocket::Small, Opening::AtBurnout, 30, 50);
        addRow(Rocket::Small, Opening::AtBurnout, 30, 100);
    }
    void aThirtyMetreCanopyAtBurnout() { verifyFliesAsTheAdaptiveStep(); }

    void theHighPowerRocketAtCoarseSteps_data() { addCanopyRows(Rocket::HighPower, {0.3, 3, 10, 30}, {10, 20}); }
    void theHighPowerRocketAtCoarseSteps() { verifyFliesAsTheAdaptiveStep(); }

    void theHighPowerRocketAtFinerSteps_data() { addCanopyRows(Rocket::HighPower, {0.3, 3, 10}, {50, 100}); }
    void theHighPowerRocketAtFinerSteps() { verifyFliesAsTheAdaptiveStep(); }

    void theHighPowerRocketAtAMillisecond_data() { addCanopyRows(Rocket::HighPower, {0.3, 3}, {1000}); }
    void theHighPowerRocketAtAMillisecond() { verifyFliesAsTheAdaptiveStep(); }

    // The 82 g rocket in a breeze with a 10 m canopy opening 5 s after burnout, at 10 samples a
    // second: its pitch and yaw had grown past the step and the run ended as a numeric failure that
    // blamed the mass while the motor still burnt.
    void thePitchOfThePoweredFlightAtTenSamplesASecond_data()
    {
        addColumns();
        addRow(Rocket::Small, Opening::FiveSecondsAfterBurnout, 10, 10, 3);
    }
    void thePitchOfThePoweredFlightAtTenSamplesASecond() { verifyFliesAsTheAdaptiveStep(); }

    // Steps of 2 s and 20 s, and of 10,000 s, longer than any flight (the set-up takes every rate
    // above zero; a step then runs to the next point of the thrust curve, the burnout, an opening
    // due by time or the flight's time limit): the top, the openings at it and low on the way down
    // and the touchdown are found on the part of the step where they happen. At 0.05 samples a second
    // the top had been missed, the canopy never opened and the rocket came down at 52 m/s; at 0.5 a
    // two-stage flight's spent booster spun up without bound as its roll was damped at the rate of
    // the step's start.
    void theSmallRocketAtStepsOfSeconds_data()
    {
        addColumns();
        for (Opening opening : {Opening::AtApogee, Opening::AtBurnout, Opening::MainAfterDrogue}) {
            for (double rate : {0.5, 0.05})
                for (double canopyM : {0.3, 3.0})
                    addRow(Rocket::Small, opening, canopyM, rate);
            addRow(Rocket::Small, opening, 0.3, 1e-4);
        }
    }
    void theSmallRocketAtStepsOfSeconds() { verifyFliesAsTheAdaptiveStep(); }

    void theHighPowerRocketAtStepsOfSeconds_data()
    {
        addColumns();
        for (Opening opening : {Opening::AtApogee, Opening::AtBurnout, Opening::MainAfterDrogue}) {
            for (double rate : {0.5, 0.05})
                for (double canopyM : {0.3, 3.0})
                    addRow(Rocket::HighPower, opening, canopyM, rate);
            addRow(Rocket::HighPower, opening, 0.3, 1e-4);
        }
    }
    void theHighPowerRocketAtStepsOfSeconds() { verifyFliesAsTheAdaptiveStep(); }

    void twoStagesAtStepsOfSeconds_data()
    {
        addColumns();
        for (double rate : {0.5, 0.05, 1e-4})
            addRow(Rocket::TwoStage, Opening::AtApogee, 0.45, rate, 3);
    }
    void twoStagesAtStepsOfSeconds() { verifyFliesAsTheAdaptiveStep(); }

    // A 10 m canopy on the 82 g rocket sinks at v_t = √(2·m·g/(ρ·Cd·A)), some 16 cm/s, and its drag
    // takes out a change of that speed within v_t/g, some 17 ms: a step of 20 s needs some 1,200
    // such parts, more than a step is cut into (1,000, and one for each second of the step). The
    // flight reaches its top as the adaptive step does, opens the canopy there and ends as the
    // numeric failure that names the drag.
    void aCanopyFarSlowerThanTheStepEndsTheFlightNamingTheDrag()
    {
        const Case c{Rocket::Small, Opening::AtApogee, 10, 0};
        const Flown &adaptive = adaptiveFlight(c);
        QCOMPARE(adaptive.result, 0);
        const double stepS = 20;
        const Flown fixed = fly(c, 1 / stepS);
        QCOMPARE(fixed.result, int(ox6dof_Controller::NumericFailure));
        QCOMPARE(fixed.failures.size(), 1);
        QCOMPARE(fixed.failures.front().cause, FailedFlight::StepTooLongForDrag);
        QCOMPARE(fixed.failures.front().stageIndex, kSustainerStage);
        QVERIFY(std::fabs(fixed.apogeeM - adaptive.apogeeM) <= 0.02 * adaptive.apogeeM);
        QVERIFY(std::fabs(fixed.apogeeS - adaptive.apogeeS) <= 0.02 * adaptive.apogeeS);
        QVERIFY(!fixed.landed || fixed.landingS == 0);
        // The cause, in closed form: the burnt-out rocket under the canopy of the design's drag
        // coefficient, in the site's dry air (680 mmHg, 15 °C).
        const double airKgM3 = 680 * 133.322387 / (287.05287 * 288.15);
        const double areaM2 = M_PI * c.canopyM * c.canopyM / 4;
        const double sinkMs =
            std::sqrt(2 * fixed.burntOutKg * kStandardGravity / (airKgM3 * fixed.canopyCd * areaM2));
        QVERIFY2(stepS * kStandardGravity / sinkMs > kMostStepParts + stepS / StepLength::maximumS,
                 qPrintable(QStringLiteral("%1 m/s: %2 parts").arg(sinkMs).arg(stepS * kStandardGravity / sinkMs)));
    }
};

ORVEX_TEST(TestFixedStep)
#include "tst_FixedStep.moc"
