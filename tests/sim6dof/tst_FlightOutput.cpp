/*
 * Flies bound simulations through the flight engine with an output recorder, then reads back the
 * binary sample files, their text twins and the landing-point databases. A test typically builds a
 * FlightBinding, hands it to an OutputFlight, which gives it a temporary folder, a generator, a
 * simulation and an engine, and checks the files after run(). A series is one nominal flight
 * followed by nsims perturbed ones, so the site and pattern databases hold nsims + 2 lines: titles
 * at index 0, the nominal flight at 1, perturbed flights from 2. Other tests set the files against
 * independent sums, repeated seeds, other thread counts, failing disks and flights that never
 * land.
 */
#include "common/FileSizeLimit.h"
#include "common/NumericCheck.h"
#include "common/SampleFileBytes.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "foundation/QzanRandom.h"
#include "sim6dof/FlightOutputRecorder.h"
#include "sim6dof/ox6dof_Controller.h"
#include "simulation/CSimulation.h"
#include "tests/sim6dof/DesignFlight.h"
#include "tests/sim6dof/FlightFixtures.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>

#include <sched.h>
#include <sys/stat.h>

using namespace flightfixture;

namespace {

// Times the distance from the earth's axis, this gives the speed a rocket at rest on the pad has
// in a frame that does not turn: at the equator 7.292115e-5 × 6,378,000 m is about 465 m/s.
constexpr double kEarthRotationRadS = 7.292115e-5;
// Comes back as the first part of the motor cell of a pattern record, where a test expects the
// literal "3|0|0|0|0|0|0"; change both together.
constexpr int kMountSerial = 3;
// Comes back at the head of the parachute cell of a pattern record, expected literally as
// "11|0|0".
constexpr int kParachuteSerial = 11;

// The position of a title is the index of its value in a binary record: 0 is the time, 6 the
// height above ground, 28 the mass, 30 the thrust, 32 the state mask. The line ends without a
// comma, unlike the data lines under it, so it splits into 44 cells and they into 45.
const char kLongNames[] =
    "Time,Longitude,Latitude,Alt ASL,Distance,Direction,Alt AGL,Body azimuth,Body elevation,Roll angle,"
    "Absolute velocity,Relative velocity,Air velocity,Yaw rate,Pitch rate,Roll rate,Gamma,Heading,Mach,AOA,Cd,Cn,"
    "Cp,CG,Stability margin,Q,Drag,Normal,Mass,Mdot,Total thrust,Propellant mass,State mask,x Acceleration,"
    "y Acceleration,z Acceleration,x Position,y Position,z Position,Wind direction,Wind speed,Cross wind x,"
    "Cross wind y,Cross wind z";

// A single-stage rocket on an E motor, flown with a coarse fixed step in a light westerly breeze;
// with a parachute it opens at the apogee.
FlightBinding singleStage(const ThrustCurve &curve, bool parachute, double stepS = 0.01)
{
    return singleStageInBreeze(curve, parachute, stepS, kMountSerial, kParachuteSerial);
}

// Two stages, flown with a coarse fixed step; the sustainer comes down under its parachute.
FlightBinding twoStages(const ThrustCurve &booster, const ThrustCurve &sustainer)
{
    FlightBinding binding = twoStageBinding(booster, sustainer);
    // Body 1 is the sustainer and alone gets a canopy; the spent stage, body 0 after separation,
    // therefore falls unbraked and lands long before it.
    addApogeeParachute(binding.bodies[1], 0, 0.6, kParachuteSerial);
    binding.settings.sampleIntervalS = 0.01;
    // Assigned rather than or-ed in, so that whatever flags the fixture set are dropped and
    // sampling is the one calculation asked for.
    binding.settings.calculationFlags = FlightCalculation::RecordSamples;
    return binding;
}

// A bound simulation flown by an engine with the output recorder, its files in a folder of its own.
struct OutputFlight
{
    // The third argument seeds the generator handed to the recorder, so two OutputFlights with the
    // same binding, count and seed can be compared byte for byte even though each writes to its
    // own folder.
    OutputFlight(const FlightBinding &binding, int nsims, uint32_t seed = 1, const QString &subfolder = QString())
        : random(seed)
    {
        // The subfolder is only named here, never created. A test passes one to get a path whose
        // folder does not exist, which makes the output files fail to open.
        folder = dir.path() + QLatin1Char('/') + (subfolder.isEmpty() ? QString() : subfolder + QLatin1Char('/'));
        simulation.outputFiles().buildNames(folder, QStringLiteral("Dispersion.rkt"), QStringLiteral("{t}"), false);
        simulation.definition().nsims = nsims;
        simulation.setSimulationName(QStringLiteral("E motor loadout"));
        auto owned = std::make_unique<FlightOutputRecorder>(random);
        engine.setRecorder(std::move(owned));
        engine.bind(&simulation, binding);
    }

    // The nominal flight is not part of nsims, hence the one added: 12 perturbed flights make a
    // run of 13. Returns the engine's result code, 0 when nothing failed.
    int run() { return engine.run(simulation.definition().nsims + 1); }

    QString mainFile() { return simulation.outputFiles().nominalSamples.fileName(); }
    QString mainText() { return simulation.outputFiles().nominalSamples.textFileName(); }
    // Here k counts as the bodies of the binding do: in a two-stage flight 0 is the booster's file
    // and 1 the sustainer's.
    QString stageFile(int k) { return simulation.outputFiles().stageSamples[k].fileName(); }
    QString stageText(int k) { return simulation.outputFiles().stageSamples[k].textFileName(); }
    QString siteFile() { return simulation.outputFiles().splashSite.fileName(); }
    QString patternFile(int k) { return simulation.outputFiles().splashPattern[k].fileName(); }
    QString headerFile() { return simulation.outputFiles().splashHeader.fileName(); }

    // Members are destroyed in reverse order, so the folder, being first, is removed last, after
    // the simulation and the engine that work on its files are gone.
    QTemporaryDir dir;
    QString folder;
    QzanRandom random;
    CSimulation simulation;
    // Declared after the generator and the simulation because it owns a recorder built on the one
    // and is bound to a pointer to the other; both must outlive it.
    ox6dof_Controller engine;
};

// The file's inode number; 0 for a file that does not exist. A file replaced by a new one gets another.
ino_t inodeOf(const QString &path)
{
    // Inode 0 stands for "no such file", so a caller comparing two results has to rule out 0
    // first, or two absent files would count as the same one.
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// A file that cannot be opened reads like an empty one. A test that compares two files needs a
// check of size or line count beside the comparison, or two missing files would pass as equal.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One trailing newline is taken off before the split, so "a\nb\n" gives two lines and not a third,
// empty one. An empty or unreadable file gives an empty list, where a plain split would give a
// list of one empty string.
QStringList textLines(const QString &path)
{
    QString text = QString::fromUtf8(fileBytes(path));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// Population standard deviation.
double standardDeviation(const QVector<double> &values)
{
    // Mean of the squares less the square of the mean, divided by n and not n − 1. For {1, 3}: sum
    // 4, squares 10, mean 2, so the root of 5 − 4 is 1. An empty vector divides zero by zero and
    // gives NaN.
    double sum = 0;
    double squares = 0;
    for (double v : values) {
        sum += v;
        squares += v * v;
    }
    const double mean = sum / values.size();
    return std::sqrt(squares / values.size() - mean * mean);
}

// Builds the expected value of a run of equal cells, to be compared with a slice of a record taken
// by mid(); an empty text stands for cells left blank.
QStringList repeated(int count, const QString &text)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(text);
    return list;
}

using numericcheck::withinAbsolute;

// Spreads of every kind that moves a landing point, none of the failures.
LaunchUncertainties everyContinuousSpread()
{
    // Fields not named here keep their defaults. The ignition failure is left out on purpose: a
    // rocket that stays on the pad would put its landing point at the site instead of scattering
    // it.
    LaunchUncertainties spreads;
    spreads.massPercent = 5;
    spreads.moiPercent = 5;
    spreads.cgCal = 0.2;
    spreads.cdPercent = 10;
    spreads.totalImpulsePercent = 3;
    spreads.propellantPercent = 3;
    spreads.thrustAxisDeg = 1;
    spreads.guideAzimuthDeg = 2;
    spreads.guideElevationDeg = 2;
    spreads.windVelocityMs = 1;
    spreads.windDirectionDeg = 10;
    return spreads;
}

// Captures the main sample file at each pod drop, as the pod's flight would find it.
class DropWatchingRecorder : public FlightOutputRecorder
{
public:
    // Takes the same generator reference as the class it extends, so it can take the place of the
    // ordinary recorder without changing what is written.
    explicit DropWatchingRecorder(QzanRandom &random) : FlightOutputRecorder(random) {}
    int writeSamples(ox6dof_Controller &engine, const LaunchConditions &conditions, bool final, bool drop) override
    {
        // The base class must write first: the state worth capturing is that of the files once the
        // recorder has dealt with the drop, not before.
        const int result = FlightOutputRecorder::writeSamples(engine, conditions, final, drop);
        if (drop) {
            // The file is read back from disk through its name, not from the recorder's memory, so
            // records still waiting in a buffer would be missed. A second drop would overwrite
            // what the first captured.
            const SIM_DATA_File &main = engine.simulation()->outputFiles().nominalSamples;
            completeAtDrop = main.flightDataComplete();
            atDrop = samplefile::readFile(main.fileName());
            textLinesAtDrop = textLines(main.textFileName()).size();
        }
        return result;
    }

    bool completeAtDrop = false;
    samplefile::Contents atDrop;
    int textLinesAtDrop = 0;
};

// A point mass of 100 g shot straight up from the site at 300 m/s without drag; at its top a canopy
// of 2.2 m (Cd 0.8) opens, under which it sinks for an hour. Its height above the site (m) at a
// time, by fourth-order Runge-Kutta: gravity the central attraction, the air the standard
// atmosphere.
constexpr double kSlowSinkMassKg = 0.1;
// Used both for the launch conditions and for the reference integration, so the two cannot drift
// apart. Without drag it carries the mass to about 300² / (2 × 9.81) = 4590 m, which is why the
// test expects an apogee above 4000 m.
constexpr double kSlowSinkStartMs = 300;
// A diameter: the circle has 3.8 m², times Cd 0.8 a drag area of 3.04 m². With 0.1 kg under it the
// sink settles near sqrt(2 × 0.981 / (1.225 × 3.04)) = 0.73 m/s at sea-level density, and faster
// in thinner air, slow enough to outlast the hour.
constexpr double kSlowSinkCanopyM = 2.2;

// Works without the engine, to give its result something independent to be held against. The
// integration starts on the ground at full speed, runs in steps of 5 ms and switches from free
// flight to canopy once, at the top.
double slowSinkHeightAt(double untilS)
{
    const double dragAreaM2 = 0.8 * circleArea(kSlowSinkCanopyM);
    // A latch: once set it stays set. The rates read it by reference, so setting it between steps
    // changes the forces from the next step on.
    bool open = false;
    const auto rates = [&](double, const VerticalState &x) {
        double a = -centralGravityMs2(x.heightM);
        // Speed times its own absolute value keeps the sign of the motion. Sinking at −1 m/s gives
        // −1, and subtracting it pushes the acceleration upward, against the fall; a plain square
        // would pull the body down.
        if (open)
            a -= 0.5 * standardDensityKgM3(kSiteAltitudeM + x.heightM) * x.speedMs * std::fabs(x.speedMs) * dragAreaM2
                 / x.massKg;
        // The last member is the rate of change of the mass, zero because nothing burns.
        return VerticalState{x.speedMs, a, 0};
    };
    VerticalState x{0, kSlowSinkStartMs, kSlowSinkMassKg};
    const double dt = 0.005;
    // The last step is cut to what is left, so the result belongs to untilS itself and not to the
    // nearest multiple of dt. The margin of 1e-9 keeps the rounding left from adding 0.005 some
    // 720,000 times from causing one more, vanishing step.
    for (double t = 0; t < untilS - 1e-9;) {
        const double h = std::min(dt, untilS - t);
        x = rungeKuttaStep(rates, t, x, h);
        t += h;
        // Judged after the step, so the canopy opens at most one step, 5 ms, after the top. The
        // starting speed is positive, which keeps it shut on the pad.
        open = open || x.speedMs <= 0;
    }
    return x.heightM;
}

} // namespace

// Qt Test runs the private slots that take nothing and return nothing, and feeds a slot the rows
// of its namesake ending in _data. handlesOn stands among them but takes a parameter and returns a
// count, so it is not run as a test. A failed check returns from the slot at once; anything that
// must be undone has to be undone before the checks.
class TestFlightOutput : public QObject
{
    Q_OBJECT
private slots:
    // The other tests install a recorder by hand. This one looks at an engine as the factory makes
    // it, and so covers the default: both casts give null if the factory returns another engine or
    // another recorder.
    void theEnginesOfSimulationsWriteTheirOutput()
    {
        const std::unique_ptr<CFlightEngine> engine(CFlightEngine::create());
        const auto *controller = qobject_cast<ox6dof_Controller *>(engine.get());
        QVERIFY(controller);
        QVERIFY(dynamic_cast<FlightOutputRecorder *>(controller->recorder()));
    }

    // Each perturbed flight draws from a generator of its own, seeded from the series seed and its
    // number: the same seed gives the same landing-point files whether the flights fly on one
    // thread or on four, and a flight does not depend on how many follow it.
    void theSameSeedGivesTheSameFilesOnOneThreadAndOnFour()
    {
        const ThrustCurve curve = motorE().curve();
        FlightBinding binding = singleStage(curve, true);
        binding.uncertainties.massPercent = 5;
        binding.uncertainties.cdPercent = 5;
        binding.uncertainties.windVelocityMs = 1;
        binding.uncertainties.guideAzimuthDeg = 3;
        // Row 0 is the reference. Four threads fly twice, since an order that depends on
        // scheduling may come out right once by luck; the last row is a shorter series with the
        // same seed.
        struct Series
        {
            int flights;
            int threads;
            QByteArray site;
            QByteArray pattern;
        } series[] = {{12, 1, {}, {}}, {12, 4, {}, {}}, {12, 4, {}, {}}, {6, 1, {}, {}}};
        for (Series &one : series) {
            // A row counts all flights, the constructor only the perturbed ones, hence one less.
            // Twelve flights then leave twelve records and the titles: 13 newlines.
            OutputFlight flight(binding, one.flights - 1, 42);
            flight.engine.setFlightThreads(one.threads);
            QCOMPARE(flight.run(), 0);
            one.site = fileBytes(flight.siteFile());
            one.pattern = fileBytes(flight.patternFile(0));
        }
        QCOMPARE(series[0].pattern.count('\n'), 13);
        for (int i = 1; i <= 2; ++i) {
            QCOMPARE(series[i].site, series[0].site);
            QCOMPARE(series[i].pattern, series[0].pattern);
        }
        // The perturbed flights differ from one another.
        const QList<QByteArray> records = series[0].pattern.split('\n');
        QVERIFY(records[2] != records[3]);
        // The shorter series holds the first flights of the longer one.
        QVERIFY(series[0].pattern.startsWith(series[3].pattern));
        // A prefix comparison works because a record's bytes depend neither on the length of the
        // series nor on anything written after it.
        QVERIFY(series[0].site.startsWith(series[3].site));
    }

    // With events flowing the perturbed flights fly on a worker while this thread's event loop runs:
    // the files are the same bytes as those of the series flown on this thread, the flights'
    // announcements come from the worker, and the simulation gets the last flight's time here.
    void aSeriesOnAWorkerWritesTheSameFilesWhileEventsFlow_data()
    {
        QTest::addColumn<int>("threads");
        QTest::newRow("one flight thread") << 1;
        QTest::newRow("four flight threads") << 4;
    }
    void aSeriesOnAWorkerWritesTheSameFilesWhileEventsFlow()
    {
        QFETCH(int, threads);
        const ThrustCurve curve = motorE().curve();
        FlightBinding binding = singleStage(curve, true);
        binding.uncertainties = everyContinuousSpread();
        // The first index is the bool of the loop: 0 holds what the series flown on this thread
        // gave, 1 what the worker gave.
        QByteArray files[2][3];
        int timerTicks[2] = {0, 0};
        int announcedElsewhere[2] = {0, 0};
        for (const bool flowing : {false, true}) {
            OutputFlight flight(binding, 12, 42);
            flight.engine.setFlightThreads(threads);
            flight.engine.setEventsFlowWhileFlying(flowing);
            QThread *const here = QThread::currentThread();
            // With a direct connection the lambda runs on the thread that emits, which is what it
            // is there to find out. A queued one would be delivered on this thread, and the count
            // would stay zero whoever flew.
            QObject::connect(&flight.engine, &CFlightEngine::simProgressRunsCompleted, &flight.engine,
                             [&](int) { announcedElsewhere[flowing] += QThread::currentThread() != here; },
                             Qt::DirectConnection);
            QTimer ticker;
            // A timer of zero interval fires whenever the event loop gets a turn. It therefore
            // tells whether events were served during run(): no tick when the flights hold this
            // thread, at least one when a worker flies them.
            QObject::connect(&ticker, &QTimer::timeout, [&] { ++timerTicks[flowing]; });
            ticker.start(0);
            // A value no run can yield, so that a time of zero or more afterwards shows that this
            // run stored it.
            flight.simulation.setExecutionTime(-1);
            QCOMPARE(flight.run(), 0);
            ticker.stop();
            files[flowing][0] = fileBytes(flight.mainFile());
            files[flowing][1] = fileBytes(flight.siteFile());
            files[flowing][2] = fileBytes(flight.patternFile(0));
            QVERIFY(flight.simulation.executionTime() >= 0);
            QVERIFY(!flight.simulation.haveLanded());
        }
        // The titles and a record for each of the 13 flights.
        QCOMPARE(files[1][2].count('\n'), 14);
        QVERIFY(files[1][0].size() > 1000);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(files[1][i], files[0][i]);
        QCOMPARE(timerTicks[0], 0);
        QVERIFY(timerTicks[1] > 0);
        QCOMPARE(announcedElsewhere[0], 0);
        QVERIFY(announcedElsewhere[1] >= 1);
    }

    // A run of the nominal flight alone flies it on the worker too: while it flies, the simulation
    // still holds what it held before (its results wait for the end of the flight, so this thread
    // may read it), and afterwards it holds the same results and the same file as a flight on this
    // thread.
    void aNominalFlightOnAWorkerStoresItsResultsOnceItHasLanded()
    {
        const ThrustCurve curve = motorE().curve();
        const FlightBinding binding = singleStage(curve, true);
        QByteArray file[2];
        // Five results for each way of flying: apogee, highest speed, landing time, final state
        // and whether there are samples. The last two are turned into doubles to fit one array.
        double results[2][5] = {};
        int ticks[2] = {0, 0};
        int ticksWithResults[2] = {0, 0};
        int countersElsewhere[2] = {0, 0};
        for (const bool flowing : {false, true}) {
            OutputFlight flight(binding, 0);
            flight.engine.setEventsFlowWhileFlying(flowing);
            QThread *const here = QThread::currentThread();
            QObject::connect(&flight.engine, &CFlightEngine::simProgressCounters, &flight.engine,
                             [&] { countersElsewhere[flowing] += QThread::currentThread() != here; },
                             Qt::DirectConnection);
            QTimer ticker;
            // Runs on this thread in the middle of the flight and counts the ticks that see a
            // result already there. None may, so ticksWithResults has to stay zero while ticks
            // does not; without the second check a loop that never ran would pass.
            QObject::connect(&ticker, &QTimer::timeout, [&] {
                ++ticks[flowing];
                ticksWithResults[flowing] += flight.simulation.altitudeAtApogee() != 0
                                             || flight.simulation.maxVelocity() != 0;
            });
            ticker.start(0);
            QCOMPARE(flight.run(), 0);
            ticker.stop();
            file[flowing] = fileBytes(flight.mainFile());
            const CSimulation &s = flight.simulation;
            const double values[5] = {s.altitudeAtApogee(), s.maxVelocity(), s.timeToLanding(),
                                      double(s.finalState()), double(s.hasNominalSampleData())};
            std::copy(values, values + 5, results[flowing]);
        }
        QCOMPARE(ticks[0], 0);
        QVERIFY(ticks[1] > 0);
        QCOMPARE(ticksWithResults[1], 0);
        QCOMPARE(countersElsewhere[0], 0);
        QVERIFY(countersElsewhere[1] > 0);
        // Guards the comparison that follows: two flights that both stored nothing would agree as
        // well.
        QVERIFY(results[0][0] > 50);
        QCOMPARE(results[0][4], 1.0);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(results[1][i], results[0][i]);
        QVERIFY(file[0].size() > 1000);
        QCOMPARE(file[1], file[0]);
    }

    // On four threads every flight is announced once and in order; a cancel lets the flights in the
    // air land and leaves a record for each flight flown.
    void aSeriesOnFourThreadsAnnouncesItsFlightsInOrderAndCancels()
    {
        const ThrustCurve curve = motorE().curve();
        FlightBinding binding = singleStage(curve, true);
        binding.uncertainties.massPercent = 5;
        for (const bool cancel : {false, true}) {
            OutputFlight flight(binding, 39, 7);
            flight.engine.setFlightThreads(4);
            QSignalSpy runs(&flight.engine, &CFlightEngine::simProgressRunsCompleted);
            int countersInSeries = 0;
            QObject::connect(&flight.engine, &CFlightEngine::simProgressCounters, &flight.engine, [&]() {
                // The nominal flight has run index 0 and is let through. The counter makes the
                // cancel happen once, at the first progress signal of the perturbed flights,
                // however many more signals arrive.
                if (cancel && flight.engine.runIndex() > 0 && ++countersInSeries == 1)
                    flight.engine.setCancelled(true);
            });
            QCOMPARE(flight.run(), 0);
            const int flown = runs.size();
            for (int i = 0; i < flown; ++i)
                QCOMPARE(runs.at(i).at(0).toInt(), i);
            // 39 perturbed flights and the nominal one make 40. All must be flown without a cancel
            // and fewer with one; the run returns 0 in both cases, as a cancel is not a failure.
            QCOMPARE(flown < 40, cancel);
            QVERIFY(flown > 1);
            const QVector<QStringList> patterns = databaseLines(flight.patternFile(0));
            QCOMPARE(patterns.size(), flown + 1);
            for (const QStringList &record : patterns)
                QCOMPARE(record.size(), patterns[0].size());
        }
    }

    // A series on every processor flies on those the process may run on, not on every core of the
    // machine: here fewer than it may use, two where it may use three or more, else one.
    void aSeriesOnEveryProcessorKeepsToTheAllowedOnes()
    {
        cpu_set_t before;
        QCOMPARE(sched_getaffinity(0, sizeof(before), &before), 0);
        // With 8 processors allowed this gives 2, with 2 it gives 1, and with one it gives 0,
        // where nothing could be left out and the test is skipped.
        const int allowed = std::min(2, CPU_COUNT(&before) - 1);
        if (allowed < 1)
            QSKIP("a single processor: none to leave out");
        cpu_set_t chosen;
        CPU_ZERO(&chosen);
        // Picks from the processors the process already has, lowest first, since asking for one
        // outside that set could be refused.
        for (int cpu = 0, count = 0; cpu < CPU_SETSIZE && count < allowed; ++cpu)
            if (CPU_ISSET(cpu, &before)) {
                CPU_SET(cpu, &chosen);
                ++count;
            }
        const ThrustCurve curve = motorE().curve();
        FlightBinding binding = singleStage(curve, true);
        binding.uncertainties.massPercent = 5;
        OutputFlight flight(binding, 40);
        // Zero asks for one thread per processor the process may use; seriesThreads() then tells
        // how many that came to.
        flight.engine.setFlightThreads(0);
        // Set just before the run, because threads started later inherit the mask of the thread
        // that starts them.
        QCOMPARE(sched_setaffinity(0, sizeof(chosen), &chosen), 0);
        const int result = flight.run();
        // Restored before any result is checked: a failed check leaves the slot at once and would
        // otherwise keep the narrow mask for the tests that follow.
        sched_setaffinity(0, sizeof(before), &before);
        QCOMPARE(result, 0);
        QCOMPARE(flight.engine.seriesThreads(), allowed);
        QCOMPARE(databaseLines(flight.patternFile(0)).size(), 42);
    }

    void aSingleStageFlightWritesEveryRecordToTheMainFile()
    {
        const ThrustCurve curve = motorE().curve();
        FlightBinding binding = singleStage(curve, true);
        binding.settings.textOutput = true;
        OutputFlight flight(binding, 0);
        QCOMPARE(flight.run(), 0);

        const samplefile::Contents main = samplefile::readFile(flight.mainFile());
        QVERIFY(main.readable);
        QVERIFY(main.count > 30);
        // The sustainer's own stage file is opened but holds no record.
        const samplefile::Contents stage = samplefile::readFile(flight.stageFile(0));
        QVERIFY(stage.readable);
        QCOMPARE(stage.count, 0);

        const MotorCurve motor = motorE();
        bool deployed = false;
        for (int k = 0; k < main.count; ++k) {
            const samplefile::Record &r = main.records[size_t(k)];
            // A binary record is longer than the 44 titled values; the places from 44 to 67 must
            // be written as zeros.
            for (int j = 44; j < 68; ++j)
                QCOMPARE(r[size_t(j)], 0.0);
            if (k > 0)
                QVERIFY(r[0] > main.records[size_t(k - 1)][0]);
            const double t = r[0];
            // The thrust of the curve at the record's time and the mass flow it burns.
            const double thrustN = motor.thrustAt(t);
            QVERIFY2(withinAbsolute(r[30], thrustN, 1e-9), qPrintable(QString::number(t)));
            // Mass flow is thrust / (Isp × g0), so it falls to zero together with the thrust when
            // the motor is spent.
            QVERIFY(withinAbsolute(r[29], thrustN / (motor.specificImpulseS() * kStandardGravity), 1e-12));
            QCOMPARE(r[23], 8 * kDiameterM);
            const int mask = int(r[32]);
            // Latched, so that the parachute bit, once seen, is demanded of every later record: a
            // canopy that opened does not close again.
            deployed = deployed || (mask & 0x20);
            // 0x01 marks the sustainer, 0x48 the two bits that go with thrust, 0x20 the open
            // parachute. Burning without a canopy gives 0x49, coasting 0x01, sinking under the
            // canopy 0x21.
            const int expectedMask = 0x01 | (thrustN > 0 ? 0x48 : 0) | (deployed ? 0x20 : 0);
            QCOMPARE(mask, expectedMask);
        }
        QVERIFY(deployed);
        const samplefile::Record &first = main.records.front();
        QCOMPARE(first[0], 0.0);
        QCOMPARE(first[28], 0.116);
        QVERIFY(withinAbsolute(first[1], kLongitudeDeg, 1e-6));
        QVERIFY(withinAbsolute(first[2], kLatitudeDeg, 1e-6));
        QVERIFY(withinAbsolute(first[11], 0, 1e-12));
        // Standing on the pad, the rocket turns with the earth: ω times its distance from the axis.
        QVERIFY(withinAbsolute(first[10], kEarthRotationRadS * std::hypot(first[36], first[37]), 1e-6));
        // The record at the landing is the last: the body is on the ground.
        QVERIFY(std::fabs(main.records.back()[6]) < 0.5);

        const QStringList lines = textLines(flight.mainText());
        QCOMPARE(lines.size(), main.count + 1);
        QCOMPARE(lines.first(), QString::fromLatin1(kLongNames));
        QCOMPARE(lines.first().split(QLatin1Char(',')).size(), 44);
        for (int k = 0; k < main.count; ++k) {
            const QStringList cells = lines.at(k + 1).split(QLatin1Char(','));
            // Each data line ends with a comma, so the split yields an empty cell after the 44
            // values.
            QCOMPARE(cells.size(), 45);
            QVERIFY(cells.last().isEmpty());
            const samplefile::Record &r = main.records[size_t(k)];
            // A sample of columns rather than all. The tolerance is 1e-9 absolute for values up to
            // 1 and relative above, which matters for positions of millions of metres.
            for (int j : {0, 3, 28, 30, 36})
                QVERIFY(withinAbsolute(cells.at(j).toDouble(), r[size_t(j)],
                                       1e-9 * std::max(1.0, std::fabs(r[size_t(j)]))));
        }
        // At time zero the thrust curve still gives nothing, so the first record shows the stage
        // alone; the burn marks appear from the second record on.
        QCOMPARE(lines.at(1).split(QLatin1Char(',')).at(32), QStringLiteral("S|"));
        QCOMPARE(lines.at(2).split(QLatin1Char(',')).at(32), QStringLiteral("S|F|Smk"));
        QVERIFY(lines.last().split(QLatin1Char(',')).at(32) == QStringLiteral("S|Par|"));
    }

    void aSpentStageWritesToItsOwnFile()
    {
        const ThrustCurve booster = motorE().curve();
        const ThrustCurve sustainer = motorD().curve();
        OutputFlight flight(twoStages(booster, sustainer), 0);
        QCOMPARE(flight.run(), 0);
        const samplefile::Contents main = samplefile::readFile(flight.mainFile());
        const samplefile::Contents spent = samplefile::readFile(flight.stageFile(0));
        const samplefile::Contents sustainerFile = samplefile::readFile(flight.stageFile(1));
        QVERIFY(main.readable && spent.readable && sustainerFile.readable);
        QVERIFY(spent.count > 10);
        // Empty because the rocket flying on is recorded in the main file, even after the
        // separation; its stage file is opened all the same.
        QCOMPARE(sustainerFile.count, 0);

        QVector<double> mainTimes;
        for (const samplefile::Record &r : main.records) {
            mainTimes.append(r[0]);
            // The stack, then the sustainer alone.
            const int stages = int(r[32]) & 0x07;
            // The low three bits tell which stages a record covers: 0x03 while booster and
            // sustainer fly as one, 0x01 once they part at 1.8 s. The spent stage carries 0x02 in
            // its own file.
            QCOMPARE(stages, r[0] < 1.8 ? 0x03 : 0x01);
        }
        for (const samplefile::Record &r : spent.records) {
            QVERIFY(r[0] >= 1.8);
            QCOMPARE(int(r[32]) & 0x07, 0x02);
            // The spent stage's records fall at output steps of the sustainer's as long as both fly,
            // but for the last, which is the moment it met the ground.
            if (r[0] < mainTimes.last() && &r != &spent.records.back())
                QVERIFY2(mainTimes.contains(r[0]), qPrintable(QString::number(r[0])));
        }
        // It came down hard, within a step's fall of the ground, long before the sustainer.
        QVERIFY(std::fabs(spent.records.back()[6]) < 1);
        QVERIFY(spent.records.back()[0] < main.records.back()[0]);
    }

    void aNewSeriesStartsItsFilesEmpty()
    {
        const ThrustCurve booster = motorE().curve();
        const ThrustCurve sustainer = motorD().curve();
        FlightBinding binding = twoStages(booster, sustainer);
        binding.settings.textOutput = true;
        OutputFlight flight(binding, 0);
        QCOMPARE(flight.run(), 0);
        const QByteArray main = fileBytes(flight.mainFile());
        const QByteArray spent = fileBytes(flight.stageFile(0));
        const QByteArray spentText = fileBytes(flight.stageText(0));
        // The same object flies again onto the same names. Records appended to the old ones, or a
        // leftover tail of the first run, would make the files differ.
        QCOMPARE(flight.run(), 0);
        QCOMPARE(fileBytes(flight.mainFile()), main);
        QCOMPARE(fileBytes(flight.stageFile(0)), spent);
        QCOMPARE(fileBytes(flight.stageText(0)), spentText);
    }

    void aContinuedFlightAppendsToItsMainFile()
    {
        const ThrustCurve curve = motorE().curve();
        FlightBinding binding = singleStage(curve, false, 0.05);
        binding.settings.continuedFlight = true;
        binding.settings.textOutput = true;
        OutputFlight flight(binding, 0);
        // Stands in for the earlier part of the flight: three records of known content that can be
        // recognised bit for bit after the run.
        QVERIFY(samplefile::writeNumberedFile(flight.mainFile(), 3, 3));
        QFile text(flight.mainText());
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write(QByteArray(kLongNames) + "\nearlier line\n");
        text.close();

        QCOMPARE(flight.run(), 0);
        const samplefile::Contents main = samplefile::readFile(flight.mainFile());
        QVERIFY(main.readable);
        QVERIFY(main.count > 3);
        for (int k = 0; k < 3; ++k)
            QVERIFY(samplefile::sameBits(main.records[size_t(k)].data(), samplefile::numberedRecord(k).data()));
        const QStringList lines = textLines(flight.mainText());
        // The titles, the earlier line and one line for each new record. The text file never held
        // the three numbered records, so they are taken off: 100 records in the main file would
        // mean 2 + 100 − 3 = 99 lines.
        QCOMPARE(lines.size(), 2 + main.count - 3);
        QCOMPARE(lines.filter(QStringLiteral("Time,")).size(), 1);
        QCOMPARE(lines.at(1), QStringLiteral("earlier line"));
    }

    void aPodDropClosesTheFilesAndTheNextStepContinuesThem()
    {
        const ThrustCurve curve = motorE().curve();
        FlightBinding binding = singleStage(curve, true);
        binding.settings.textOutput = true;
        // The increment both picks the free place and makes the engine count it; a drop filled in
        // without raising podDropCount would not be part of the list.
        PodDrop &drop = binding.bodies[0].podDrops[binding.bodies[0].podDropCount++];
        drop.podSerial = 77;
        drop.scheduledBodyTimeS = 1.0;
        drop.massKg = 0.01;
        OutputFlight flight(binding, 0);
        QzanRandom random;
        auto owned = std::make_unique<DropWatchingRecorder>(random);
        // The raw pointer is taken before the ownership moves to the engine, and stays good for as
        // long as the engine keeps this recorder.
        DropWatchingRecorder *recorder = owned.get();
        flight.engine.setRecorder(std::move(owned));
        QCOMPARE(flight.run(), 0);

        // At the drop the main file holds its records with their count, marked complete.
        QVERIFY(recorder->completeAtDrop);
        QVERIFY(recorder->atDrop.readable);
        QVERIFY(recorder->atDrop.count > 5);
        QVERIFY(recorder->atDrop.records.back()[0] < 1.0 + 1e-9);
        // The text file has to be just as complete at the drop: its titles and a line for each
        // record the binary file then holds.
        QCOMPARE(recorder->textLinesAtDrop, recorder->atDrop.count + 1);

        // The flight went on in the same files.
        const samplefile::Contents main = samplefile::readFile(flight.mainFile());
        QVERIFY(main.readable);
        QVERIFY(main.count > recorder->atDrop.count);
        // Closing and reopening must leave the earlier records bit for bit as they were, and the
        // next loop shows that no sample was repeated where the file was taken up again.
        for (int k = 0; k < recorder->atDrop.count; ++k)
            QVERIFY(samplefile::sameBits(main.records[size_t(k)].data(), recorder->atDrop.records[size_t(k)].data()));
        for (int k = 1; k < main.count; ++k)
            QVERIFY(main.records[size_t(k)][0] > main.records[size_t(k - 1)][0]);
        const QStringList lines = textLines(flight.mainText());
        QCOMPARE(lines.size(), main.count + 1);
        QCOMPARE(lines.filter(QStringLiteral("Time,")).size(), 1);
        QVERIFY(flight.simulation.outputFiles().nominalSamples.flightDataComplete());
    }

    void anExtremeValueNeitherOverflowsNorStopsTheFlight()
    {
        const ThrustCurve curve = motorE().curve();
        FlightBinding binding = singleStage(curve, false, 0.05);
        binding.settings.textOutput = true;
        binding.conditions.windDirectionTable.clear();
        binding.conditions.windSpeedTable.clear();
        // Together with a wind speed of zero this direction has no effect on the flight, yet it
        // has to pass through the text output, where 1e300 written out without an exponent takes
        // 301 digits.
        binding.conditions.windDirectionTable.appendPoint(0, 1e300);
        binding.conditions.windSpeedTable.appendPoint(0, 0);
        OutputFlight flight(binding, 0);
        QCOMPARE(flight.run(), 0);
        QVERIFY(flight.engine.landingPoint(0).landed);
        const samplefile::Contents main = samplefile::readFile(flight.mainFile());
        const QStringList lines = textLines(flight.mainText());
        QCOMPARE(lines.size(), main.count + 1);
        for (int k = 1; k < lines.size(); ++k) {
            const QStringList cells = lines.at(k).split(QLatin1Char(','));
            QCOMPARE(cells.size(), 45);
            QCOMPARE(cells.at(39).trimmed().toDouble(), 1e300);
            QVERIFY(withinAbsolute(cells.at(0).toDouble(), main.records[size_t(k - 1)][0], 1e-12));
        }
    }

    void outputFilesThatCannotBeOpenedFailTheRunNotTheFlight()
    {
        ScriptedPrompts prompts;
        const ThrustCurve curve = motorE().curve();
        // The folder "missing" is never made, so every file of this run fails to open. Two flights
        // are flown, to show that messages are not repeated with each flight.
        OutputFlight flight(singleStage(curve, false, 0.05), 1, 1, QStringLiteral("missing"));
        QCOMPARE(flight.run(), int(ox6dof_Controller::OutputFilesFailed));
        QVERIFY2(flight.simulation.errorDetail().contains(QStringLiteral("Cannot open simulation data file")),
                 qPrintable(flight.simulation.errorDetail()));
        // The result code reports the files alone: the flight itself was computed to its end, and
        // its summary and landing point can still be used.
        QVERIFY(flight.engine.summary().reachedApogee);
        QVERIFY(flight.engine.landingPoint(0).landed);
        // Each database that failed says so once, not at every flight.
        QVERIFY(prompts.texts(QStringLiteral("message")).size() <= 4);
    }

    void aWriteFailureFailsTheRun()
    {
        ScriptedPrompts prompts;
        const ThrustCurve curve = motorE().curve();
        FlightBinding binding = singleStage(curve, true);
        binding.settings.textOutput = true;
        OutputFlight flight(binding, 0);
        int result = 0;
        {
            // The limit lasts until the closing brace, so only the run works under it; whatever
            // the checks below print is not cut short.
            const FileSizeLimit limit(8000);
            QVERIFY(limit.active());
            result = flight.run();
        }
        QCOMPARE(result, int(ox6dof_Controller::OutputFilesFailed));
        QVERIFY(!flight.simulation.errorDetail().isEmpty());
        QVERIFY(flight.engine.landingPoint(0).landed);
    }

    void theSameSeedGivesTheSameFiles()
    {
        const ThrustCurve curve = motorE().curve();
        FlightBinding binding = singleStage(curve, false, 0.02);
        binding.uncertainties = everyContinuousSpread();
        OutputFlight first(binding, 4, 11);
        OutputFlight second(binding, 4, 11);
        OutputFlight other(binding, 4, 12);
        QCOMPARE(first.run(), 0);
        QCOMPARE(second.run(), 0);
        QCOMPARE(other.run(), 0);
        // Pointers to member functions let the loop ask each OutputFlight for its own path of the
        // same file; the folders differ, so only contents can be compared.
        for (const auto &file : {&OutputFlight::siteFile, &OutputFlight::mainFile}) {
            const QByteArray bytes = fileBytes((first.*file)());
            QVERIFY(!bytes.isEmpty());
            QCOMPARE(fileBytes((second.*file)()), bytes);
        }
        const QByteArray pattern = fileBytes(first.patternFile(0));
        QCOMPARE(databaseLines(first.patternFile(0)).size(), 6);
        QCOMPARE(fileBytes(second.patternFile(0)), pattern);
        QVERIFY(fileBytes(other.patternFile(0)) != pattern);
        // The landing points scatter.
        const QVector<QStringList> lines = databaseLines(first.patternFile(0));
        // Lines[1] is the nominal flight. The first four cells describe the landing point, and
        // with all spreads active no perturbed flight may repeat the nominal one.
        for (int k = 2; k < lines.size(); ++k)
            QVERIFY(lines[k].mid(0, 4) != lines[1].mid(0, 4));
    }

    void withoutSpreadsEveryFlightLandsAtTheNominalPoint()
    {
        const ThrustCurve curve = motorE().curve();
        OutputFlight flight(singleStage(curve, false, 0.02), 5);
        QCOMPARE(flight.run(), 0);
        const QVector<QStringList> pattern = databaseLines(flight.patternFile(0));
        const QVector<QStringList> site = databaseLines(flight.siteFile());
        QCOMPARE(pattern.size(), 7);
        QCOMPARE(site.size(), 7);
        // Makes sure there is a landing point at all, as blank cells would be equal to each other
        // too.
        QVERIFY(pattern[1][0].toDouble() != 0);
        for (int k = 2; k < 7; ++k) {
            QCOMPARE(pattern[k].mid(0, 4), pattern[1].mid(0, 4));
            QCOMPARE(site[k].mid(0, 5), site[1].mid(0, 5));
            // The draws still happen and log zeros.
            QCOMPARE(pattern[k].mid(4, 8), repeated(8, QStringLiteral("0.000000")));
            // Starts with the serial of the motor mount; the six values after it are the motor's
            // draws, zero without spreads.
            QCOMPARE(pattern[k][12], QStringLiteral("3|0|0|0|0|0|0"));
            QCOMPARE(site[k].mid(5, 3), QStringList({"0.000000", "0.000000", "0|0"}));
        }
    }

    void fiveHundredFlightsSpreadTheMassAsAsked()
    {
        const ThrustCurve curve = motorE().curve();
        FlightBinding binding = singleStage(curve, false, 0.05);
        binding.uncertainties.massPercent = 10;
        OutputFlight flight(binding, 500, 2024);
        QCOMPARE(flight.run(), 0);
        const QVector<QStringList> pattern = databaseLines(flight.patternFile(0));
        QCOMPARE(pattern.size(), 502);
        QCOMPARE(pattern[0][4], QStringLiteral("dMass (*)"));
        QVector<double> changes;
        for (int k = 2; k < pattern.size(); ++k)
            changes.append(pattern[k][4].toDouble());
        const double sd = standardDeviation(changes);
        // The column holds fractions, so 10 percent is 0.10. The deviation estimated from 500
        // draws itself scatters by about 0.10 / sqrt(1000) = 0.003, which the tolerance of 0.01
        // covers some three times.
        QVERIFY2(withinAbsolute(sd, 0.10, 0.01), qPrintable(QString::number(sd)));
        // A heavier rocket flies lower: the apogees follow the drawn masses.
        const QVector<QStringList> site = databaseLines(flight.siteFile());
        int agreeing = 0;
        for (int k = 2; k < site.size(); ++k) {
            const double dApogee = site[k][0].toDouble() - site[1][0].toDouble();
            agreeing += (dApogee < 0) == (changes[k - 2] > 0) ? 1 : 0;
        }
        QVERIFY2(agreeing >= 495, qPrintable(QString::number(agreeing)));
    }

    void aStackCarriesItsStagesAsEachWasDrawn()
    {
        const ThrustCurve booster = motorE().curve();
        const ThrustCurve sustainer = motorD().curve();
        FlightBinding binding = twoStages(booster, sustainer);
        binding.uncertainties.massPercent = 15;
        const double stackKg = binding.bodies[0].body.state.massKg;
        const double sustainerKg = binding.bodies[1].body.state.massKg;
        OutputFlight flight(binding, 24, 77);
        // The lambda below reads the engine's own bodies at the start of each flight; on a single
        // thread those are the bodies of the flight being announced.
        flight.engine.setFlightThreads(1);
        // The masses each flight starts with, once perturbed.
        QVector<QPair<double, double>> started;
        connect(&flight.engine, &CFlightEngine::simProgress, this, [&](int state) {
            if (state == 0)
                started.append({flight.engine.body(0).body.state.massKg, flight.engine.body(1).body.state.massKg});
        });
        QCOMPARE(flight.run(), 0);
        QCOMPARE(started.size(), 25);
        const QVector<QStringList> stack = databaseLines(flight.patternFile(0));
        const QVector<QStringList> upper = databaseLines(flight.patternFile(1));
        QCOMPARE(stack.size(), 26);
        for (int run = 1; run < 25; ++run) {
            const double stackChange = stack[run + 1][4].toDouble();
            const double sustainerChange = upper[run + 1][4].toDouble();
            const double sustainerDrawnKg = sustainerKg * (1 + sustainerChange);
            // The change logged for body 0 applies to the booster's share alone. With a stack of
            // 0.30 kg, a sustainer of 0.10 kg and draws of +0.10 and −0.05, the booster weighs
            // 0.22 kg, the sustainer 0.095 kg and the stack 0.315 kg, not the 0.33 kg that scaling
            // the whole stack would give.
            const double boosterDrawnKg = (stackKg - sustainerKg) * (1 + stackChange);
            // The flight numbered run is at started[run] but on line run + 1 of the database,
            // below the titles.
            QVERIFY2(withinAbsolute(started[run].second, sustainerDrawnKg, 1e-6), qPrintable(QString::number(run)));
            QVERIFY2(withinAbsolute(started[run].first, boosterDrawnKg + sustainerDrawnKg, 1e-6),
                     qPrintable(QString::number(run)));
        }
    }

    void failedFlightsAreNamedInFlightOrder_data()
    {
        QTest::addColumn<int>("threads");
        QTest::newRow("one thread") << 1;
        QTest::newRow("three threads") << 3;
    }

    void failedFlightsAreNamedInFlightOrder()
    {
        QFETCH(int, threads);
        // The motor burns more propellant than the rocket weighs: every flight runs out of mass.
        const ThrustCurve curve = motorE().curve();
        FlightBinding binding = singleStage(curve, false, 0.02);
        binding.bodies[0].body.state.massKg = 0.01;
        OutputFlight flight(binding, 13);
        flight.engine.setFlightThreads(threads);
        QCOMPARE(flight.run(), int(ox6dof_Controller::NumericFailure));
        QCOMPARE(flight.engine.seriesThreads(), threads);
        QCOMPARE(flight.engine.failedFlightCount(), 14);
        const QVector<FailedFlight> failed = flight.engine.failedFlights();
        // The list of named flights stops at its limit while failedFlightCount() goes on to 14; on
        // several threads it must still hold the first flights by number, not those that failed
        // first.
        QCOMPARE(failed.size(), int(CFlightEngine::maxFailedFlights));
        for (int i = 0; i < failed.size(); ++i) {
            QCOMPARE(failed[i].runIndex, i);
            QCOMPARE(failed[i].stageIndex, int(kSustainerStage));
            QVERIFY(!failed[i].separated);
        }
        // The series flew on: every flight has its records.
        QCOMPARE(databaseLines(flight.siteFile()).size(), 15);
        QCOMPARE(flight.run(), int(ox6dof_Controller::NumericFailure));
        // Still 14 and not 28: the count starts afresh with each run.
        QCOMPARE(flight.engine.failedFlightCount(), 14);
    }

    // A breeze of 2 m/s with a spread of 2 m/s: about one run in six draws a speed below zero,
    // which flies as still air, never as a wind from the other side.
    void noRunFliesANegativeWindSpeed()
    {
        const ThrustCurve curve = motorE().curve();
        FlightBinding binding = singleStage(curve, false, 0.05);
        binding.conditions.windSpeedTable.values[0][0] = 2;
        binding.uncertainties.windVelocityMs = 2;
        OutputFlight flight(binding, 60, 31);
        QCOMPARE(flight.run(), 0);
        const QVector<QStringList> site = databaseLines(flight.siteFile());
        QCOMPARE(site.size(), 62);
        int still = 0;
        for (int run = 2; run < site.size(); ++run) {
            // The cell logs the change that was flown, not the raw draw. A draw of −3 on the
            // breeze of 2 m/s is logged as −2, so the sum is 0.
            const double flownMs = 2 + site[run][7].section(QLatin1Char('|'), 0, 0).toDouble();
            QVERIFY2(flownMs >= 0, qPrintable(site[run][7]));
            still += flownMs == 0 ? 1 : 0;
        }
        // A draw more than one deviation below the mean comes up in about 16 percent of cases,
        // some nine or ten of the 60 flights; three is a floor low enough for an unlucky seed.
        QVERIFY2(still >= 3, qPrintable(QString::number(still)));
    }

    void theImpulseSpreadChangesTheFlight()
    {
        const ThrustCurve curve = motorE().curve();
        FlightBinding binding = singleStage(curve, false, 0.02);
        binding.uncertainties.totalImpulsePercent = 10;
        OutputFlight flight(binding, 6, 5);
        QCOMPARE(flight.run(), 0);
        const QVector<QStringList> site = databaseLines(flight.siteFile());
        const QVector<QStringList> pattern = databaseLines(flight.patternFile(0));
        for (int k = 2; k < site.size(); ++k) {
            // The fourth part of the motor cell, counted from zero, is the change in total
            // impulse. More impulse must mean a higher apogee than the nominal one, less a lower
            // one.
            const double impulseChange = pattern[k][12].section(QLatin1Char('|'), 3, 3).toDouble();
            const double dApogee = site[k][0].toDouble() - site[1][0].toDouble();
            QVERIFY(impulseChange != 0);
            QVERIFY2((dApogee > 0) == (impulseChange > 0), qPrintable(pattern[k][12]));
        }
    }

    void theRecordsOfTheNominalFlightAndThePerturbedOnes()
    {
        const ThrustCurve curve = motorE().curve();
        FlightBinding binding = singleStage(curve, true, 0.02);
        binding.uncertainties.massPercent = 5;
        binding.uncertainties.windDirectionDeg = 10;
        OutputFlight flight(binding, 1, 3);
        QCOMPARE(flight.run(), 0);
        const QVector<QStringList> site = databaseLines(flight.siteFile());
        const QVector<QStringList> pattern = databaseLines(flight.patternFile(0));
        QCOMPARE(site.size(), 3);
        QCOMPARE(pattern.size(), 3);
        QCOMPARE(site[0], QStringList({"Apogee (m)", "Time to apogee (s)", "Velocity at landing (m/s)",
                                       "Max velocity (m/s)", "Max acceleration (m/s^2)", "dAz (Deg.)", "dEl (Deg.)",
                                       "dWind (dV|dDir per Alt.)"}));
        // The nominal flight carries its results and its landing point, no perturbation.
        QVERIFY(site[1][0].toDouble() > 50);
        QVERIFY(site[1][1].toDouble() > 2);
        // Under its parachute it comes down at a few metres per second.
        QVERIFY(site[1][2].toDouble() > 1 && site[1][2].toDouble() < 15);
        QVERIFY(site[1][3].toDouble() > 20);
        QVERIFY(site[1][4].toDouble() > 50);
        // Blank, not zero: a zero would say that something was drawn and came out as nothing,
        // while the nominal flight draws nothing that is logged.
        QCOMPARE(site[1].mid(5), repeated(3, QString()));
        QCOMPARE(pattern[1].mid(4), repeated(11, QString()));
        QVERIFY(withinAbsolute(pattern[1][1].toDouble(), kLatitudeDeg, 0.01));
        QVERIFY(withinAbsolute(pattern[1][0].toDouble(), kLongitudeDeg, 0.01));
        // The breeze from the west carries it east.
        QVERIFY(pattern[1][0].toDouble() > kLongitudeDeg);
        // The fourth cell is the bearing from the site to the landing point; drifting with a west
        // wind it is near 90 degrees.
        QVERIFY(withinAbsolute(pattern[1][3].toDouble(), 90, 10));

        // The perturbed flight logs what was drawn: the inertia columns under their own titles.
        QCOMPARE(pattern[0].mid(4, 4), QStringList({"dMass (*)", "dIxy (*)", "dIyy (*)", "dIxx (*)"}));
        QVERIFY(pattern[2][4].toDouble() != 0);
        QCOMPARE(pattern[2].mid(5, 3), repeated(3, QStringLiteral("0.000000")));
        QCOMPARE(pattern[2][12].count(QLatin1Char('|')), 6);
        QCOMPARE(pattern[2][13], QString());
        QCOMPARE(pattern[2][14], QStringLiteral("11|0|0"));
        // One wind row: its speed change (no spread), then its direction change.
        const QStringList wind = site[2][7].split(QLatin1Char('|'));
        QCOMPARE(wind.size(), 2);
        // Written as a bare "0", unlike the six decimals of the mass and inertia columns, so the
        // texts of the two kinds cannot be compared with each other.
        QCOMPARE(wind[0], QStringLiteral("0"));
        QVERIFY(wind[1].toDouble() != 0);
    }

    // Each run's site record holds the flight's highest acceleration, taken at every step: where a
    // canopy opens on the way down and the flight ends there, the canopy's drag at the speed of the
    // fall, less the weight.
    void theSiteRecordsHoldThePeakAccelerationAtACanopysOpening()
    {
        const ThrustCurve curve = motorE().curve();
        OutputFlight flight(LateCanopy::binding(curve, 0.005), 1);
        QCOMPARE(flight.run(), 0);
        const QVector<QStringList> site = databaseLines(flight.siteFile());
        QCOMPARE(site.size(), 3);
        for (int run = 1; run <= 2; ++run)
            QVERIFY_RELATIVE(site[run][4].toDouble(), LateCanopy::openingAccelerationMs2(), 0.002);
    }

    // A flight still in the air when its time runs out ends there, at 3600 s: it has no landing,
    // neither in the simulation nor in the landing-point records, and tells the rocket's altitude
    // then.
    void aFlightCutByTheTimeLimitHasNoLanding()
    {
        FlightBinding binding = stillDayBinding();
        binding.settings.sampleIntervalS = 0; // the adaptive step
        // No flags at all: the flight is not stopped at its apogee, and no samples are asked for,
        // as the checks need only the results and the databases.
        binding.settings.calculationFlags = 0;
        binding.conditions.startVelocityMs = kSlowSinkStartMs;
        // No thrust curve and a drag coefficient of 0: the body coasts on its starting speed, and
        // air resistance comes from the canopy alone, just as in slowSinkHeightAt().
        binding.bodies[0] = pointMassBody(kSlowSinkMassKg, 0, nullptr, MotorCurve());
        addApogeeParachute(binding.bodies[0], 0, kSlowSinkCanopyM, kParachuteSerial);
        binding.bodyCount = 1;
        OutputFlight flight(binding, 0);
        QCOMPARE(flight.run(), 0);
        const CSimulation &s = flight.simulation;

        QVERIFY_ABSOLUTE(flight.engine.flightTime(), 3600, 1e-6);
        QCOMPARE(s.finalState(), int(FlightFinalState::TimeLimit));
        const double expectedM = slowSinkHeightAt(3600);
        // Checks the premise first: by the reference integration the body must still be high in
        // the air when the hour is over, or the case would not test the time limit.
        QVERIFY2(expectedM > 1000, qPrintable(QString::number(expectedM)));
        QVERIFY_RELATIVE(s.altitudeAtTimeLimit(), expectedM, 0.001);
        QVERIFY(s.maxAltitude() > 4000);
        // No landing is made up.
        QCOMPARE(s.timeToLanding(), 0.0);
        QCOMPARE(s.rangeAtLanding(), 0.0);
        QCOMPARE(s.velocityAtLanding(), 0.0);
        QVERIFY(!flight.engine.landingPoint(0).landed);
        const QVector<QStringList> site = databaseLines(flight.siteFile());
        const QVector<QStringList> pattern = databaseLines(flight.patternFile(0));
        QCOMPARE(site.size(), 2);
        QCOMPARE(pattern.size(), 2);
        // The flight did pass its top, so the apogee is recorded; only the cells that need a
        // landing stay blank.
        QVERIFY(site[1][0].toDouble() > 4000);
        QCOMPARE(site[1][2], QString());
        QCOMPARE(pattern[1].mid(0, 4), repeated(4, QString()));
    }

    void aBodyThatDoesNotComeDownHasNoLandingPoint()
    {
        const ThrustCurve curve = motorE().curve();
        FlightBinding binding = singleStage(curve, false, 0.02);
        // Added to the flags already set, so the flight is still sampled but ends at its top,
        // before the body has come down.
        binding.settings.calculationFlags |= FlightCalculation::EndAtApogee;
        OutputFlight flight(binding, 1);
        QCOMPARE(flight.run(), 0);
        const QVector<QStringList> pattern = databaseLines(flight.patternFile(0));
        QCOMPARE(pattern.size(), 3);
        for (int k = 1; k < 3; ++k)
            QCOMPARE(pattern[k].mid(0, 4), repeated(4, QString()));
    }

    // A motor that does not ignite leaves the rocket on the pad: it stands at the launch site.
    void aRocketThatNeverLeftThePadStandsAtTheSite()
    {
        const ThrustCurve curve = motorE().curve();
        FlightBinding binding = singleStage(curve, true, 0); // the adaptive step
        // At 100 percent every perturbed flight fails to ignite, while the nominal flight takes no
        // perturbation and flies, which gives the test something to compare with.
        binding.uncertainties.ignitionPercent = 100;
        OutputFlight flight(binding, 2);
        QCOMPARE(flight.run(), 0);
        const QVector<QStringList> pattern = databaseLines(flight.patternFile(0));
        QCOMPARE(pattern.size(), 4);
        // The nominal flight flew off downwind.
        QVERIFY(pattern[1][2].toDouble() > 1);
        // The bearing is left out of the checks: at a distance of zero it has no meaning.
        for (int run = 2; run < 4; ++run) {
            QVERIFY2(withinAbsolute(pattern[run][0].toDouble(), kLongitudeDeg, 1e-6),
                     qPrintable(pattern[run].join(',')));
            QVERIFY2(withinAbsolute(pattern[run][1].toDouble(), kLatitudeDeg, 1e-6),
                     qPrintable(pattern[run].join(',')));
            QVERIFY2(withinAbsolute(pattern[run][2].toDouble(), 0, 0.01), qPrintable(pattern[run].join(',')));
        }
    }

    void theHeaderRecord_data()
    {
        QTest::addColumn<int>("nsims");
        QTest::newRow("nominal flight only") << 0;
        QTest::newRow("one perturbed flight") << 1;
        QTest::newRow("three perturbed flights") << 3;
    }

    void theHeaderRecord()
    {
        QFETCH(int, nsims);
        const ThrustCurve curve = motorE().curve();
        OutputFlight flight(singleStage(curve, false, 0.05), nsims);
        // The header's date is printed in whole seconds. A run at 12:00:00.7 writes 12:00:00,
        // which would lie before a start taken at the same moment; one second back, 11:59:59.7,
        // keeps the order.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        QCOMPARE(flight.run(), 0);
        const QVector<QStringList> header = databaseLines(flight.headerFile());
        // A nominal flight alone leaves only the titles; the record describing a series is written
        // when there are perturbed flights.
        QCOMPARE(header.size(), nsims > 0 ? 2 : 1);
        QCOMPARE(header[0], QStringList({"Local date", "UTC", "Engine loadout", "Run count", "Original design file"}));
        if (nsims == 0)
            return;
        const QDateTime local = QDateTime::fromString(header[1][0]);
        QVERIFY2(local.isValid() && local >= before, qPrintable(header[1][0]));
        QVERIFY(QDateTime::fromString(header[1][1]).isValid());
        QCOMPARE(header[1][2], QStringLiteral("E motor loadout"));
        // Counts the perturbed flights, without the nominal one.
        QCOMPARE(header[1][3], QString::number(nsims));
    }

    // The landing-point databases of a series are created when it begins and then only written:
    // the files found at the start of its first flight are the ones that hold its records.
    void eachDatabaseIsCreatedOncePerSeries()
    {
        const ThrustCurve curve = motorE().curve();
        OutputFlight flight(singleStage(curve, false, 0.05), 3);
        const QStringList files{flight.headerFile(), flight.siteFile(), flight.patternFile(0)};
        QVector<ino_t> atStart;
        connect(&flight.engine, &CFlightEngine::simProgress, this, [&](int state) {
            // State 0 comes at the start of each flight; the run index limits the look to the
            // first flight, so one inode is noted for each file.
            if (state == 0 && flight.engine.runIndex() == 0)
                for (const QString &file : files)
                    atStart.append(inodeOf(file));
        });
        QCOMPARE(flight.run(), 0);
        QCOMPARE(atStart.size(), files.size());
        for (int i = 0; i < files.size(); ++i) {
            // Zero would mean the file was not there yet when the first flight began. A file
            // deleted and made again during the series would show another inode.
            QVERIFY2(atStart[i] != 0 && inodeOf(files[i]) == atStart[i], qPrintable(files[i]));
            QCOMPARE(databaseLines(files[i]).size(), i == 0 ? 2 : 5);
        }
    }

    // Counts how many open file descriptors of this process point at the given files, by following
    // the links in /proc/self/fd, which is specific to Linux. The links name resolved paths, so
    // the files are resolved too, or a temporary folder reached through a symbolic link would
    // never match.
    static int handlesOn(const QStringList &files)
    {
        QStringList paths;
        for (const QString &file : files)
            paths.append(QFileInfo(file).canonicalFilePath());
        int count = 0;
        const QDir handles(QStringLiteral("/proc/self/fd"));
        for (const QString &handle : handles.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
            count += paths.contains(QFileInfo(handles.filePath(handle)).symLinkTarget());
        return count;
    }

    // A series run again on the same files closes what the first left and starts every table anew.
    void aSecondSeriesStartsItsTablesAnew()
    {
        const ThrustCurve curve = motorE().curve();
        OutputFlight flight(singleStage(curve, false, 0.05), 3);
        const QStringList files{flight.headerFile(), flight.siteFile(), flight.patternFile(0)};
        for (int series = 0; series < 2; ++series) {
            QCOMPARE(flight.run(), 0);
            // No handle may outlast the run; the second pass then has to start from closed files.
            QCOMPARE(handlesOn(files), 0);
        }
        // Lines as after one series: 2 in the header, 3 + 2 in the others. Appending would have
        // left more.
        for (int i = 0; i < files.size(); ++i)
            QCOMPARE(databaseLines(files[i]).size(), i == 0 ? 2 : 5);
        QCOMPARE(databaseLines(flight.headerFile())[1][3], QStringLiteral("3"));
    }

    void aDesignSimulationWritesItsFiles()
    {
        // Goes the whole way from a design file: the binding comes from the loaded rocket and its
        // simulation definition, not from a fixture, so the definition's own settings are what
        // switches on text output and spreads.
        designflight::DesignFlight flight(QStringLiteral("single_stage_three_fins.rkt"),
                                          {{"Motor mount", "OX-D6", 5}});
        QVERIFY(flight.loaded);
        flight.engine->setRecorder(std::make_unique<FlightOutputRecorder>());
        SimulationDefinition &d = flight.simulation->definition();
        d.nsims = 2;
        d.saveSimAsText = true;
        d.uncertainties.values[UncertaintySet::Mass] = 5;
        QCOMPARE(flight.run(), 0);
        SimulationOutputFiles &files = flight.simulation->outputFiles();
        const samplefile::Contents main = samplefile::readFile(files.nominalSamples.fileName());
        QVERIFY(main.readable);
        QVERIFY(main.count > 10);
        QCOMPARE(textLines(files.nominalSamples.textFileName()).size(), main.count + 1);
        QCOMPARE(databaseLines(files.splashPattern[0].fileName()).size(), 4);
        QCOMPARE(databaseLines(files.splashSite.fileName()).size(), 4);
        const QVector<QStringList> header = databaseLines(files.splashHeader.fileName());
        QCOMPARE(header.size(), 2);
        // The last header cell names the design the series was flown from, as the document itself
        // gives it.
        QCOMPARE(header[1][4], flight.document.rocket().fileName());
        QVERIFY(header[1][4].endsWith(QStringLiteral("single_stage_three_fins.rkt")));
    }
};

// The .moc file included after this holds the meta-object code, which a Q_OBJECT class defined in
// a .cpp file needs in the same translation unit.
ORVEX_TEST(TestFlightOutput)

#include "tst_FlightOutput.moc"
