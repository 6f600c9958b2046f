#include "common/SampleFileBytes.h"
#include "common/TestMain.h"
#include "foundation/QzanRandom.h"
#include "sim6dof/FlightOutputRecorder.h"
#include "sim6dof/ox6dof_Controller.h"
#include "simulation/CSimulation.h"
#include "tests/sim6dof/FlightFixtures.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

using namespace flightfixture;

namespace {

constexpr int kMountSerial = 3;
constexpr int kParachuteSerial = 11;
// The series the killed program flies: the nominal flight and four perturbed ones.
constexpr int kPerturbedFlights = 4;
constexpr uint32_t kSeed = 1;

const char kFolderVariable[] = "ORVEX_TEST_KILLED_SERIES_FOLDER";
const char kPointVariable[] = "ORVEX_TEST_KILLED_SERIES_POINT";
const char kCountVariable[] = "ORVEX_TEST_KILLED_SERIES_COUNT";

// Where the program dies: when its series has begun, at its nth sample write, or once it has
// recorded its nth flight.
enum class KillPoint { SeriesBegun, SampleWrite, FlightRecorded };

// A rocket on an E motor under a parachute in a light breeze, flown at a fixed step, with spreads
// that move every perturbed flight's landing.
FlightBinding seriesBinding(const ThrustCurve &curve, double stepS)
{
    FlightBinding binding = singleStageInBreeze(curve, true, stepS, kMountSerial, kParachuteSerial);
    binding.uncertainties.massPercent = 5;
    binding.uncertainties.cdPercent = 10;
    binding.uncertainties.windVelocityMs = 1;
    binding.uncertainties.windDirectionDeg = 10;
    return binding;
}

// The output recorder, stopped dead at the kill point.
class KillingRecorder : public FlightOutputRecorder
{
public:
    KillingRecorder(QzanRandom &random, KillPoint point, int count)
        : FlightOutputRecorder(random), m_point(point), m_count(count)
    {
    }
    int beginSeries(ox6dof_Controller &engine) override
    {
        const int result = FlightOutputRecorder::beginSeries(engine);
        dieAt(KillPoint::SeriesBegun, m_count);
        return result;
    }
    int writeSamples(ox6dof_Controller &engine, const LaunchConditions &conditions, bool final, bool drop) override
    {
        const int result = FlightOutputRecorder::writeSamples(engine, conditions, final, drop);
        dieAt(KillPoint::SampleWrite, ++m_sampleWrites);
        return result;
    }
    int recordFlight(ox6dof_Controller &engine) override
    {
        const int result = FlightOutputRecorder::recordFlight(engine);
        dieAt(KillPoint::FlightRecorded, ++m_flights);
        return result;
    }

private:
    void dieAt(KillPoint point, int count)
    {
        if (point == m_point && count == m_count)
            ::raise(SIGKILL);
    }

    KillPoint m_point;
    int m_count;
    int m_sampleWrites = 0;
    int m_flights = 0;
};

// A series flown by an engine on one thread, its files in the folder.
struct Series
{
    Series(const QString &folder, int perturbedFlights, uint32_t seed, double stepS,
           std::unique_ptr<FlightRecorder> recorder = nullptr)
        : random(seed), curve(motorE().curve())
    {
        simulation.outputFiles().buildNames(folder + QLatin1Char('/'), QStringLiteral("Killed.rkt"),
                                            QStringLiteral("{k}"), false);
        simulation.definition().nsims = perturbedFlights;
        simulation.setSimulationName(QStringLiteral("E motor loadout"));
        engine.setRecorder(recorder ? std::move(recorder) : std::make_unique<FlightOutputRecorder>(random));
        engine.setFlightThreads(1);
        engine.bind(&simulation, seriesBinding(curve, stepS));
    }

    int run() { return engine.run(simulation.definition().nsims + 1); }

    QzanRandom random;
    ThrustCurve curve;
    CSimulation simulation;
    ox6dof_Controller engine;
};

// The files a series leaves, by their names in its folder.
struct SeriesFiles
{
    explicit SeriesFiles(CSimulation &simulation)
    {
        SimulationOutputFiles &files = simulation.outputFiles();
        samples = QStringList{files.nominalSamples.fileName(), files.stageSamples[0].fileName()};
        tables = QStringList{files.splashSite.fileName(), files.splashPattern[0].fileName()};
        header = files.splashHeader.fileName();
    }
    QStringList samples;
    QStringList tables;
    QString header;
};

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArrayList linesOf(const QByteArray &bytes)
{
    QByteArrayList lines = bytes.split('\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// A program killed at any point of a series leaves every sample file and landing-point table whole:
// a sample file reads as empty or holds the whole flight, a table holds its title line and the whole
// records of the flights recorded so far, as the series flown to its end writes them. The folder
// held a longer series of other flights before, whose files the killed series replaces.
class TestKilledSeries : public QObject
{
    Q_OBJECT
private slots:
    void aKilledSeriesLeavesEveryFileWhole_data()
    {
        QTest::addColumn<int>("point");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("recordedFlights");
        QTest::newRow("series begun") << int(KillPoint::SeriesBegun) << 0 << 0;
        QTest::newRow("nominal flight begun") << int(KillPoint::SampleWrite) << 20 << 0;
        QTest::newRow("nominal flight part-way") << int(KillPoint::SampleWrite) << 150 << 0;
        QTest::newRow("nominal flight recorded") << int(KillPoint::FlightRecorded) << 1 << 1;
        QTest::newRow("series part-way") << int(KillPoint::FlightRecorded) << 3 << 3;
        QTest::newRow("last flight recorded") << int(KillPoint::FlightRecorded) << kPerturbedFlights + 1
                                              << kPerturbedFlights + 1;
    }

    void aKilledSeriesLeavesEveryFileWhole()
    {
        QFETCH(int, point);
        QFETCH(int, count);
        QFETCH(int, recordedFlights);
        QTemporaryDir whole;
        QTemporaryDir killed;
        Series reference(whole.path(), kPerturbedFlights, kSeed, 0.05);
        QCOMPARE(reference.run(), 0);
        QVERIFY(samplefile::readFile(reference.simulation.outputFiles().nominalSamples.fileName()).count > 200);
        // Kept to the end: a simulation removes its sample files when it goes.
        Series earlier(killed.path(), 2 * kPerturbedFlights, kSeed + 1, 0.01);
        QCOMPARE(earlier.run(), 0);
        QByteArrayList earlierSamples;
        for (const QString &path : SeriesFiles(earlier.simulation).samples) {
            earlierSamples.append(bytesOf(path));
            QVERIFY(samplefile::readFile(path).count > 0 || path.contains("STAGE"));
        }

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kFolderVariable, killed.path());
        environment.insert(kPointVariable, QString::number(point));
        environment.insert(kCountVariable, QString::number(count));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QCoreApplication::applicationFilePath(), {"--class", "KilledSeriesProbe", "flyAndDie"});
        QVERIFY(program.waitForFinished(-1));
        QVERIFY2(program.exitStatus() == QProcess::CrashExit, program.readAll().constData());

        const SeriesFiles left(reference.simulation);
        for (int i = 0; i < left.samples.size(); ++i) {
            const QString path = QString(left.samples[i]).replace(whole.path(), killed.path());
            const samplefile::Contents contents = samplefile::readFile(path);
            QVERIFY2(contents.readable, qPrintable(path));
            // A flight cut short leaves no count (or the earlier file, before its first record); a
            // whole one leaves its file as the series writes it.
            if (recordedFlights > 0)
                QVERIFY2(bytesOf(path) == bytesOf(left.samples[i]), qPrintable(path));
            else
                QVERIFY2(contents.count == 0 || bytesOf(path) == earlierSamples[i],
                         qPrintable(QStringLiteral("%1: %2").arg(path).arg(contents.count)));
        }
        for (const QString &table : left.tables) {
            const QString path = QString(table).replace(whole.path(), killed.path());
            const QByteArrayList lines = linesOf(bytesOf(path));
            const QByteArrayList expected = linesOf(bytesOf(table)).mid(0, 1 + recordedFlights);
            QCOMPARE(lines, expected);
            QVERIFY(bytesOf(path).endsWith('\n'));
        }
        const QString header = QString(left.header).replace(whole.path(), killed.path());
        const QByteArrayList headerLines = linesOf(bytesOf(header));
        const QByteArrayList expectedHeader = linesOf(bytesOf(left.header));
        // The header record goes with the first perturbed flight.
        QCOMPARE(headerLines.size(), recordedFlights > 1 ? 2 : 1);
        QCOMPARE(headerLines.first(), expectedHeader.first());
        for (const QByteArray &line : headerLines)
            QCOMPARE(line.count(','), expectedHeader.first().count(','));
    }
};

// The series of the test, flown in the folder it names until the kill point it names.
class KilledSeriesProbe : public QObject
{
    Q_OBJECT
private slots:
    void flyAndDie()
    {
        QzanRandom random(kSeed);
        auto recorder = std::make_unique<KillingRecorder>(random, KillPoint(qEnvironmentVariableIntValue(kPointVariable)),
                                                          qEnvironmentVariableIntValue(kCountVariable));
        Series series(qEnvironmentVariable(kFolderVariable), kPerturbedFlights, kSeed, 0.05, std::move(recorder));
        series.run();
        QFAIL("The series was not killed.");
    }
};

ORVEX_TEST(TestKilledSeries)
ORVEX_TEST_PROBE(KilledSeriesProbe)
#include "tst_KilledSeries.moc"
