/*
 * Checks the committed example designs in two ways: against what the builder makes, and by flying
 * them from the Simulation menu. The expected apogee is worked out here, apart from the
 * simulation: a motor's points become a Curve, a Curve with a mass and a drag table becomes a
 * Phase, and pointMassApogeeM() integrates the phases. The flight engine is registered once before
 * the tests. Each test then hands the shipped motors to the global object before it builds or
 * opens a design.
 */
#include "ControllerFixture.h"
#include "ExampleDesigns.h"

#include "model/CBodyTube.h"
#include "model/CPolynomialData.h"
#include "model/CSimulationEvent.h"
#include "motors/CEngine.h"
#include "motors/CEngineDatabase.h"
#include "motors/CEngineSet.h"
#include "sim6dof/RegisterFlightEngine.h"
#include "simulation/CSimulation.h"
#include "simulation/CSimulationAeroServer.h"

#include <QAction>
#include <QComboBox>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>

using namespace exampledesigns;

namespace {

// Built from the source directory fixed at compile time; the trailing slash lets callers append a
// relative path directly.
QString exampleSourceData()
{
    return QStringLiteral(ORVEX_TEST_SOURCE "/../../data/");
}

// Loads the folder anew on each call and gives the database to the caller, so a test can hand one
// to the global object and keep another for itself.
std::unique_ptr<CEngineDatabase> shippedMotors()
{
    auto motors = std::make_unique<CEngineDatabase>();
    motors->loadFolder(exampleSourceData(), nullptr);
    return motors;
}

// Null for an unknown name. The tests dereference the result at once, so their names have to come
// from examples().
const Example *exampleNamed(const QString &fileName)
{
    for (const Example &example : examples())
        if (fileName == QLatin1String(example.fileName))
            return &example;
    return nullptr;
}

// Thrust of a curve at t by straight lines from (0, 0) through its points, 0 after the last.
struct Curve
{
    QList<QPair<double, double>> points;
    double impulseNs = 0;
    double propellantKg = 0;
    double loadedKg = 0;

    // Adds up the impulse by trapezoids, starting from zero thrust at time zero. Points (0.1 s, 20
    // N) and (1.1 s, 10 N) give 20 * 0.1 / 2 = 1 Ns, then 30 * 1 / 2 = 15 Ns, 16 Ns in all.
    explicit Curve(const CEngine &engine)
    {
        double t0 = 0;
        double f0 = 0;
        double t = 0;
        double f = 0;
        for (int i = 0; engine.pointTimeThrust(i, t, f); ++i) {
            points.append({t, f});
            impulseNs += (f0 + f) * (t - t0) / 2;
            t0 = t;
            f0 = f;
        }
        propellantKg = engine.propellantMassIn(MassUnit::Kilogram);
        loadedKg = engine.initialMassIn(MassUnit::Kilogram);
    }
    double burnTime() const { return points.isEmpty() ? 0 : points.last().first; }
    double thrustAt(double t) const
    {
        double t0 = 0;
        double f0 = 0;
        for (const auto &[t1, f1] : points) {
            // The first point at or after t closes the segment that holds t. With points (0.1, 20)
            // and (1.1, 10), t = 0.6 gives 20 - 10 * 0.5 = 15 N.
            if (t <= t1)
                return f0 + (f1 - f0) * (t - t0) / (t1 - t0);
            t0 = t1;
            f0 = f1;
        }
        return 0;
    }
    // The impulse delivered by time t, by the same straight lines.
    double impulseTo(double t) const
    {
        double sum = 0;
        double t0 = 0;
        double f0 = 0;
        for (const auto &[t1, f1] : points) {
            // Cuts the last segment at t, so only its burnt part counts. With points (0.1, 20) and
            // (1.1, 10), t = 0.6 gives 1 + (20 + 15) * 0.5 / 2 = 9.75 Ns. Past the last point the
            // sum equals impulseNs.
            const double end = std::min(t, t1);
            if (end <= t0)
                break;
            const double fEnd = f0 + (f1 - f0) * (end - t0) / (t1 - t0);
            sum += (f0 + fEnd) * (end - t0) / 2;
            t0 = t1;
            f0 = f1;
        }
        return sum;
    }
};

// Drag coefficient by Mach number: straight lines between the rows of a table.
double coefficientAt(const CPolynomialData &table, double mach)
{
    double x0 = 0;
    double a0 = 0;
    double b = 0;
    double c = 0;
    // Row 0 is the lower end of the first segment. Only the first two values of a row are used
    // here; b and c just fill the call's signature.
    table.row(0, x0, a0, b, c);
    for (int row = 1; row < table.count(); ++row) {
        double x1 = 0;
        double a1 = 0;
        table.row(row, x1, a1, b, c);
        // A Mach number below the first row extends the first segment's line, and one above the
        // last row keeps the last coefficient. Between rows (0, 0.5) and (1, 0.7), Mach 0.5 gives
        // 0.6.
        if (mach <= x1)
            return a0 + (a1 - a0) * (mach - x0) / (x1 - x0);
        x0 = x1;
        a0 = a1;
    }
    return a0;
}

// One phase of a vertical point-mass flight: a mass that loses the motor's propellant in step with
// its impulse, the motor's thrust, and drag.
struct Phase
{
    // Flight time at which this phase takes over; it is also the zero of its motor's curve.
    double startS;
    // Mass at the start of the phase, with the motor's propellant still unburnt.
    double massKg;
    // Not owned: the Curve has to outlive the phase and stay where it is in memory.
    const Curve *motor;
    CPolynomialData drag;
};

// Apogee above the site of a vertical flight through the phases, by fourth-order Runge-Kutta over
// a standard lapse-rate atmosphere based on the site's temperature and pressure.
double pointMassApogeeM(const QList<Phase> &phases, double areaM2, double siteTemperatureC, double siteMmHg)
{
    const double g = 9.80665;
    const double gasConstant = 287.05;
    // Picks the last phase whose start has been reached, so the phases must be listed in order of
    // startS and the list must not be empty.
    const auto phaseAt = [&phases](double t) {
        const Phase *current = &phases.first();
        for (const Phase &phase : phases)
            current = t >= phase.startS ? &phase : current;
        return current;
    };
    const auto acceleration = [&](double t, double h, double v) {
        const Phase &phase = *phaseAt(t);
        const double local = t - phase.startS;
        // Propellant leaves in proportion to the impulse delivered: with 0.1 kg aboard and half
        // the impulse spent, the mass is down by 0.05 kg. After burnout the ratio stays at 1.
        const double mass = phase.massKg - phase.motor->propellantKg * phase.motor->impulseTo(local)
                                               / phase.motor->impulseNs;
        // The air cools by 6.5 K per kilometre: a site at 15 °C gives 281.65 K at 1000 m.
        const double kelvin = siteTemperatureC + 273.15 - 0.0065 * h;
        // 133.322 turns mmHg into pascals, and the exponent 5.2559 is g / (gasConstant * 0.0065),
        // which keeps the pressure consistent with the lapse rate above.
        const double pressure = siteMmHg * 133.322 * std::pow(kelvin / (siteTemperatureC + 273.15), 5.2559);
        const double density = pressure / (gasConstant * kelvin);
        const double mach = std::fabs(v) / std::sqrt(1.4 * gasConstant * kelvin);
        // v * |v| instead of v squared keeps the sign, so drag opposes the motion in either
        // direction.
        const double drag = 0.5 * density * v * std::fabs(v) * coefficientAt(phase.drag, mach) * areaM2;
        return (phase.motor->thrustAt(local) - drag) / mass - g;
    };
    double t = 0;
    double h = 0;
    double v = 0;
    const double dt = 0.002;
    const double burnoutS = phases.last().startS + phases.last().motor->burnTime();
    // The first condition keeps the loop going while a motor may still burn, since v starts at 0
    // and would end it at once. After the last burnout the flight goes on until it stops climbing.
    while (t < burnoutS || v > 0) {
        // The k..v values are accelerations and the k..h values are speeds. Both are advanced
        // together, because drag depends on height as well as speed.
        const double k1v = acceleration(t, h, v);
        const double k1h = v;
        const double k2v = acceleration(t + dt / 2, h + k1h * dt / 2, v + k1v * dt / 2);
        const double k2h = v + k1v * dt / 2;
        const double k3v = acceleration(t + dt / 2, h + k2h * dt / 2, v + k2v * dt / 2);
        const double k3h = v + k2v * dt / 2;
        const double k4v = acceleration(t + dt, h + k3h * dt, v + k3v * dt);
        const double k4h = v + k3v * dt;
        // The floor at 0 keeps the rocket from sinking below the site while thrust is still less
        // than weight.
        h = std::max(0.0, h + dt / 6 * (k1h + 2 * k2h + 2 * k3h + k4h));
        v += dt / 6 * (k1v + 2 * k2v + 2 * k3v + k4v);
        t += dt;
    }
    return h;
}

// Code and manufacturer must both match, as a code alone need not name a single motor. The result
// points into the database and is valid only as long as that lives; null if nothing matches.
const CEngine *motorOf(const CEngineDatabase &motors, const Loadout &loadout)
{
    for (const CEngine *engine : motors.engines())
        if (engine->code() == QLatin1String(loadout.motor) && engine->manufacturer() == QLatin1String(loadout.maker))
            return engine;
    return nullptr;
}

} // namespace

// The example designs: made from the shipped catalogue and motors, each with one simulation that
// the Simulation menu flies at once.
class TestExampleDesigns : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before the other tests, so the engine is registered before a menu action
    // flies a simulation.
    void initTestCase() { registerFlightEngine(); }

    // Shared by the _data slots of the tests that run once per example. The file name is also the
    // row's name, so a failure tells which example it was.
    void examples_data()
    {
        QTest::addColumn<QString>("fileName");
        for (const Example &example : examples())
            QTest::newRow(example.fileName) << QString::fromLatin1(example.fileName);
    }

    // The committed files are what the builder makes; with ORVEX_WRITE_EXAMPLE_DESIGNS set it
    // writes them anew into data/examples and checks nothing.
    void theCommittedExampleHoldsTheBuildersDesign_data() { examples_data(); }
    // Compares names, stage counts and motors rather than bytes, so other differences between the
    // file and the builder's design do not show here.
    void theCommittedExampleHoldsTheBuildersDesign()
    {
        QFETCH(QString, fileName);
        ControllerFixture f;
        // Set before buildExample(), so the shipped motors are in place when the design is built.
        f.global->setEngineDatabase(shippedMotors());
        COrvexDoc built;
        QVERIFY(buildExample(*exampleNamed(fileName), built));
        QString errorText;
        const QString committed = exampleSourceData() + "examples/" + fileName;
        if (qEnvironmentVariableIsSet("ORVEX_WRITE_EXAMPLE_DESIGNS")) {
            QDir().mkpath(exampleSourceData() + "examples");
            QCOMPARE(built.saveFile(committed, errorText), QzanResult::Ok);
            QSKIP("written anew");
        }
        COrvexDoc document;
        QCOMPARE(document.openFile(committed, errorText), QzanResult::Ok);
        QCOMPARE(document.rocket().name(), built.rocket().name());
        QCOMPARE(document.rocket().stageCount(), built.rocket().stageCount());
        // Every stage is drawn when the example opens.
        QCOMPARE(document.rocket().viewStageCount(), document.rocket().stageCount());
        QCOMPARE(document.simulations().size(), 1);
        auto *simulation = dynamic_cast<CSimulation *>(document.simulations().first());
        QVERIFY(simulation);
        QStringList motors;
        // Gathers the motors of stage indices 0 to 2; a motor set at a higher index would not be
        // seen.
        for (int stage = 0; stage < 3; ++stage)
            for (const CEngineSet *set : simulation->definition().engineSetsOfStage(stage))
                motors.append(set->engineManufacturer() + " " + set->engineCode());
        QStringList expected;
        for (const Loadout &loadout : exampleNamed(fileName)->loadouts)
            expected.append(QLatin1String(loadout.maker) + " " + QLatin1String(loadout.motor));
        // Both lists are sorted because motors are gathered by stage while loadouts have an order
        // of their own. Duplicates still count, so two equal motors need two equal loadouts.
        motors.sort();
        expected.sort();
        QCOMPARE(motors, expected);
    }

    // Opened, the two-stage example draws its whole stack, as its text describes it.
    void theTwoStageExampleOpensWithBothStagesShown()
    {
        ControllerFixture f;
        COrvexController &controller = f.start();
        f.global->setEngineDatabase(shippedMotors());
        controller.fileRead(exampleSourceData() + "examples/two_stage.rkt");
        QCOMPARE(controller.lastFileResult(), 0);
        f.window().resize(1280, 800);
        f.window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window()));
        auto *stages = f.window().findChild<QComboBox *>(QStringLiteral("stageViewSelectionCombo"));
        QVERIFY(stages);
        // The selected entry's data is the number of stages drawn, here both.
        QCOMPARE(stages->currentData().toInt(), 2);
        QVERIFY(f.window().grab().save(QCoreApplication::applicationDirPath() + "/two-stage-example.png"));
        f.prompts.answer(QzanPromptService::No);
        controller.fileExit();
    }

    // Open, Simulation > Rerun all: the rocket leaves the guide, reaches the apogee of a point mass
    // flown here within 10 %, and lands under its canopies.
    void eachExampleFliesFromTheMenu_data() { examples_data(); }
    void eachExampleFliesFromTheMenu()
    {
        QFETCH(QString, fileName);
        ControllerFixture f;
        QDir().mkpath(f.global->userDataFolder + QStringLiteral("sim_output"));
        f.start();
        f.global->setEngineDatabase(shippedMotors());
        // Stops here if the motor folder did not load, before a missing motor can show up as a
        // failed flight.
        QVERIFY(f.global->engineDatabase()->engineCount() >= 60);
        f.controller->fileRead(exampleSourceData() + "examples/" + fileName);
        QCOMPARE(f.controller->lastFileResult(), 0);
        QCOMPARE(f.controller->document()->simulations().size(), 1);
        auto *simulation = dynamic_cast<CSimulation *>(f.controller->document()->simulations().first());
        QVERIFY(simulation);

        // The results are read as soon as trigger() returns, so the checks below rely on the runs
        // being finished by then.
        f.window().findChild<QAction *>(QStringLiteral("simulationRerun_all_simulationsAction"))->trigger();

        for (const ScriptedPrompts::Call &call : f.prompts.calls())
            QVERIFY2(call.initial.toInt() != QzanPromptService::Critical, qPrintable(call.text));
        QVERIFY(simulation->haveLiftoff());
        QVERIFY(simulation->offLaunchGuide());
        QVERIFY(simulation->reachedApogee());
        QVERIFY(simulation->timeToLanding() > simulation->timeToApogee());
        QVERIFY2(simulation->velocityAtLanding() > 0 && simulation->velocityAtLanding() < 9,
                 qPrintable(QString::number(simulation->velocityAtLanding())));

        // The same rocket as a point mass: each stack's mass and drag table, each motor's curve.
        CRocket &rocket = f.controller->document()->rocket();
        const Example &example = *exampleNamed(fileName);
        const std::unique_ptr<CEngineDatabase> motors = shippedMotors();
        CSimulationAeroServer aero;
        aero.setRocket(&rocket, simulation->definition());
        // Filled completely before any phase is made, because the phases keep pointers to its
        // elements and a later append could move them.
        QList<Curve> curves;
        for (const Loadout &loadout : example.loadouts) {
            const CEngine *engine = motorOf(*motors, loadout);
            QVERIFY(engine);
            curves.append(Curve(*engine));
        }
        // The design's masses without the motors its mounts show: each stack carries its loaded motors.
        rocket.removeMotorsAndRecalculate();
        // loadedKg is added by hand below, so the motors have to be out of the design by now or
        // they would be counted twice.
        QList<Phase> phases;
        if (rocket.stageCount() == 1) {
            phases.append({0, rocket.calculatedMass(1, MassUnit::Kilogram) + curves[0].loadedKg, &curves[0], {}});
            aero.fillDragTable(0, &phases.last().drag);
        } else {
            // The booster's motor (the second loadout), then the sustainer's from the separation.
            const double sustainerKg = rocket.calculatedMass(1, MassUnit::Kilogram) + curves[0].loadedKg;
            // While the booster burns, the stack carries both motors loaded: curves[1] supplies
            // the thrust and curves[0] is only weight.
            phases.append({0, rocket.calculatedMass(2, MassUnit::Kilogram) + curves[1].loadedKg + curves[0].loadedKg,
                           &curves[1], {}});
            // Filled before the next append, which may move the phases and leave a pointer to this
            // table dangling.
            aero.fillDragTable(1, &phases.last().drag);
            // Starts at the booster's burnout without a coast, and its mass is that of the
            // sustainer alone, so the spent booster drops off in one step.
            phases.append({curves[1].burnTime(), sustainerKg, &curves[0], {}});
            aero.fillDragTable(0, &phases.last().drag);
        }
        // The starting masses must agree within a gram, so that a difference in apogee comes from
        // the flight and not from the weighing.
        QVERIFY(std::fabs(phases.first().massKg - simulation->mass0(MassUnit::Kilogram)) < 1e-3);
        const double diameterM = rocket.staticMarginReferenceDiameter(LengthUnit::Meter);
        const double expectedM = pointMassApogeeM(phases, M_PI / 4 * diameterM * diameterM, kSiteTemperatureC,
                                                  kSiteBarometerMmHg);
        const double apogeeM = simulation->altitudeAtApogee();
        // The tolerance is a tenth of the point-mass height: for 300 m expected, an apogee between
        // 270 m and 330 m passes.
        QVERIFY2(std::fabs(apogeeM - expectedM) < 0.1 * expectedM,
                 qPrintable(QString("apogee %1 m, point mass %2 m").arg(apogeeM).arg(expectedM)));
    }

    // Open the high-power example, Simulation > Rerun all: the main, set to open at 150 m on the
    // way down, opens there (within a centimetre), not at the end of the step that passed it.
    void theDualDeployMainOpensAtItsAltitude()
    {
        ControllerFixture f;
        QDir().mkpath(f.global->userDataFolder + QStringLiteral("sim_output"));
        f.start();
        f.global->setEngineDatabase(shippedMotors());
        f.controller->fileRead(exampleSourceData() + "examples/dual_deploy_high_power.rkt");
        QCOMPARE(f.controller->lastFileResult(), 0);
        auto *simulation = dynamic_cast<CSimulation *>(f.controller->document()->simulations().first());
        QVERIFY(simulation);

        f.window().findChild<QAction *>(QStringLiteral("simulationRerun_all_simulationsAction"))->trigger();

        QVERIFY(simulation->timeToLanding() > simulation->timeToApogee());
        // Keeps the last event whose first test is an altitude, and stays null if there is none.
        const CSimulationEvent *main = nullptr;
        for (const CSimulationEvent *event : simulation->simulationEvents())
            main = event->testType(1) == EventTest::Altitude ? event : main;
        QVERIFY(main);
        QCOMPARE(main->testValueAltitude(1), 150.0);
        QVERIFY(main->hasDeployed());
        // The climb passes 150 m too, so the altitude alone would not show that the canopy opened
        // on the way down.
        QVERIFY(main->deployedAtTime() > simulation->timeToApogee());
        // A fall of 20 m/s covers 0.2 m in a step of 0.01 s, so an opening put at the end of such
        // a step could miss this bound.
        QVERIFY2(std::fabs(main->deployedAtAltitude() - 150) < 0.01,
                 qPrintable(QStringLiteral("opened at %1 m").arg(main->deployedAtAltitude(), 0, 'f', 3)));
    }
};

ORVEX_TEST(TestExampleDesigns)
#include "tst_ExampleDesigns.moc"
