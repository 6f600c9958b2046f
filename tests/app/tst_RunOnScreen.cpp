#include "SimulationFixture.h"

#include "common/EventWaits.h"
#include "common/SampleFileBytes.h"
#include "foundation/QzanRandom.h"
#include "motors/COXDatabase.h"
#include "sim6dof/ox6dof_Controller.h"
#include "simsetup/CSimulationProgressController.h"
#include "simsetup/csimulationprogressdlg.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QFile>

#include <atomic>

namespace {

// Distinct colours of the picture; a frame that was never drawn has one or two.
int colourCount(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

// The window as the screen shows it on the X server; the widget's own picture elsewhere.
QImage screenPicture(QWidget &window)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage();
    return window.grab().toImage();
}

// Notes when a probe event posted to the main window is handled, and what the run showed then.
class ProbeFilter : public QObject
{
public:
    static QEvent::Type probeType() { return static_cast<QEvent::Type>(QEvent::User + 51); }
    std::function<void()> onProbe;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == probeType() && onProbe)
            onProbe();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// A long series run from the Simulation menu while the window goes on living: the progress window
// counts the perturbed flights on screen, the main window answers events, Cancel ends the series
// with complete files and a stopped simulation.
class TestRunOnScreen : public QObject
{
    Q_OBJECT
private slots:
    void aLongRunKeepsTheWindowAliveAndCancels()
    {
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        f.window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window()));
        CSimulation *simulation = f.addSimulation(QStringLiteral("Three hundred perturbed"), 300);
        QVERIFY(simulation);
        f.table().selectSimulation(simulation);
        auto *engine = qobject_cast<ox6dof_Controller *>(simulation->ensureSixDofController());
        QVERIFY(engine);
        // One flight thread keeps the series long on any machine, so that Cancel comes before its end.
        engine->setFlightThreads(1);
        std::atomic<int> flown{0};
        std::atomic<int> flownElsewhere{0};
        QThread *const guiThread = QThread::currentThread();
        QObject::connect(engine, &CFlightEngine::simProgressRunsCompleted, engine,
                         [&, guiThread](int) {
                             ++flown;
                             flownElsewhere += QThread::currentThread() != guiThread;
                         },
                         Qt::DirectConnection);
        const auto rowText = [&f] {
            QStringList cells;
            for (int column = 0; column < f.table().columnCount(); ++column) {
                const QTableWidgetItem *cell = f.table().item(0, column);
                cells.append(cell ? cell->text() : QString());
            }
            return cells;
        };
        const QStringList rowBefore = rowText();

        QString counterOnScreen;
        int screenColours = 0;
        bool probePosted = false;
        bool probeAnsweredDuringRun = false;
        int flownAtCancel = 0;
        ProbeFilter probe;
        probe.onProbe = [&] {
            CSimulationProgressController *progress = f.controller->progressDialog();
            probeAnsweredDuringRun = progress != nullptr;
            if (!progress)
                return;
            flownAtCancel = flown;
            QTest::mouseClick(progress->dialog()->cancelSimulation, Qt::LeftButton);
        };
        f.window().installEventFilter(&probe);
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            CSimulationProgressController *progress = f.controller->progressDialog();
            if (!progress || probePosted)
                return;
            csimulationprogressdlg &dialog = *progress->dialog();
            if (dialog.uncertaintyRunEdit->text().toInt() <= 0 || !dialog.isVisible())
                return;
            const QImage picture = screenPicture(dialog);
            screenColours = colourCount(picture);
            counterOnScreen = dialog.uncertaintyRunEdit->text();
            picture.save(QStringLiteral("%1/RunProgressOnScreen-%2.png")
                             .arg(QCoreApplication::applicationDirPath(), QGuiApplication::platformName()));
            probePosted = true;
            QCoreApplication::postEvent(&f.window(), new QEvent(ProbeFilter::probeType()));
        });
        watch.start();

        f.window().findChild<QAction *>(QStringLiteral("simulationRerun_selected_simulationsAction"))->trigger();
        watch.stop();

        // The counter was drawn while the perturbed flights flew, and the main window answered meanwhile.
        QVERIFY(probePosted);
        QVERIFY(counterOnScreen.toInt() > 0);
        QVERIFY2(screenColours > 4, qPrintable(QString::number(screenColours)));
        QVERIFY(probeAnsweredDuringRun);
        // The perturbed flights flew on a worker, not inside the window's event handling.
        QVERIFY(flownElsewhere > 0);
        QVERIFY(!f.controller->progressDialog());
        // Cancel ended the series after the flights in the air.
        QVERIFY(flownAtCancel >= 1);
        QVERIFY2(flown < 301, qPrintable(QString::number(flown)));
        QVERIFY(simulation->userAbort());
        QVERIFY(rowText() != rowBefore);

        // The nominal flight's sample file is whole, and the landing log holds a record per flight flown.
        const samplefile::Contents samples =
            samplefile::readFile(simulation->outputFiles().nominalSamples.fileName());
        QVERIFY(samples.readable);
        QVERIFY(samples.count > 30);
        int count = 0;
        QVERIFY(simulation->allSamples(count, 100000, 0));
        QCOMPARE(count, int(samples.count));
        COXDatabase pattern(simulation->outputFiles().splashPattern[0].fileName());
        QVERIFY(pattern.open(true));
        QCOMPARE(pattern.recordCount() - 1, int(flown));
        QVERIFY(pattern.ReadRecord(0, true));
        const int titles = pattern.fieldCount();
        QVERIFY(titles > 4);
        for (int n = 1; n < pattern.recordCount(); ++n) {
            QVERIFY(pattern.ReadRecord(n, true));
            QCOMPARE(pattern.fieldCount(), titles);
        }
        pattern.close();
        QString stopped;
        QVERIFY(simulation->errorText(CSimulation::StoppedByUser, stopped));
        QTRY_VERIFY_WITH_TIMEOUT(f.prompts.texts("message").contains(stopped), orvextest::kEventWaitMs);
    }

    // A series run from the menu (its perturbed flights on a worker) writes the same files and
    // results as the same series flown through the simulation's run on this thread, seed for seed.
    void aRunFromTheMenuWritesWhatADirectRunWrites()
    {
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        CSimulation *menuRun = f.addSimulation(QStringLiteral("from the menu"), 24);
        CSimulation *directRun = f.addSimulation(QStringLiteral("from the menu"), 24);
        QVERIFY(menuRun && directRun);
        for (CSimulation *simulation : {menuRun, directRun}) {
            double *spreads = simulation->definition().uncertainties.values;
            spreads[UncertaintySet::Mass] = 5;
            spreads[UncertaintySet::WindVelocityMs] = 2;
            spreads[UncertaintySet::LaunchGuideAzimuthDeg] = 3;
        }
        f.table().selectSimulation(menuRun);
        QzanRandom::shared().seed(51);
        f.window().findChild<QAction *>(QStringLiteral("simulationRerun_selected_simulationsAction"))->trigger();
        QVERIFY(!f.controller->progressDialog());

        CRocket &design = f.rocket();
        design.updateParts(UpdateStep::UnloadMotors);
        design.setRecalculate(true);
        design.RecalculateData();
        directRun->releaseDataFiles(true);
        QzanRandom::shared().seed(51);
        QCOMPARE(directRun->run({directRun, &design, f.global->engineDatabase()}), 0);
        design.updateParts(UpdateStep::RestoreMotors);
        design.setRecalculate(true);
        design.RecalculateData();

        const auto bytes = [](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        SimulationOutputFiles &menuFiles = menuRun->outputFiles();
        SimulationOutputFiles &directFiles = directRun->outputFiles();
        QVERIFY(menuFiles.nominalSamples.fileName() != directFiles.nominalSamples.fileName());
        const QByteArray samples = bytes(menuFiles.nominalSamples.fileName());
        QVERIFY(samples.size() > 1000);
        QCOMPARE(samples, bytes(directFiles.nominalSamples.fileName()));
        const QByteArray site = bytes(menuFiles.splashSite.fileName());
        // The titles and a record for each of the 25 flights.
        QCOMPARE(site.count('\n'), 26);
        QCOMPARE(site, bytes(directFiles.splashSite.fileName()));
        QCOMPARE(bytes(menuFiles.splashPattern[0].fileName()), bytes(directFiles.splashPattern[0].fileName()));
        QVERIFY(menuRun->maxAltitude() > 10);
        QCOMPARE(menuRun->maxAltitude(), directRun->maxAltitude());
        QCOMPARE(menuRun->timeToLanding(), directRun->timeToLanding());
        QCOMPARE(menuRun->finalState(), directRun->finalState());
        QVERIFY(!menuRun->userAbort());
    }
};

ORVEX_TEST(TestRunOnScreen)
#include "tst_RunOnScreen.moc"
