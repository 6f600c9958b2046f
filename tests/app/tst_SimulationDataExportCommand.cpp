#include "SimulationFixture.h"

#include "common/ModalDriver.h"
#include "common/WriteFailure.h"
#include "drawing/CExportSimulationDataDlg.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTest>

namespace {

void trigger(OrvexMainWindow &window, const char *action)
{
    window.findChild<QAction *>(QLatin1String(action))->trigger();
}

// Accepts the export dialog the next command opens; false in shown when none opened.
ModalDriver acceptExportDialog(bool &shown)
{
    shown = false;
    return ModalDriver([&shown](QDialog &dialog) {
        auto *form = qobject_cast<CExportSimulationDataDlg *>(&dialog);
        if (!form)
            return;
        shown = true;
        form->buttonOk->click();
    });
}

// A flown flight of the one-stage reference design, selected in the simulation list.
CSimulation *flownSimulation(SimulationFixture &f)
{
    // The variable table, whose names head the columns, comes with the start-up.
    f.controller->startupProcess();
    if (!f.openSingleStage())
        return nullptr;
    CSimulation *simulation = f.addSimulation(QStringLiteral("Export flight"));
    if (!simulation || f.controller->runSimulations({simulation}, nullptr, QString()) != 0)
        return nullptr;
    f.table().selectSimulation(simulation);
    return simulation;
}

} // namespace

class TestSimulationDataExportCommand : public QObject
{
    Q_OBJECT
private slots:
    void exportWritesTheFlightAndReportsCompletion()
    {
        SimulationFixture f;
        CSimulation *simulation = flownSimulation(f);
        QVERIFY(simulation);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("flight.csv"));
        f.global->exportFilename = path;
        f.global->exportSelectedColumnsOnly = 1;
        f.global->exportSelectedData = QStringLiteral("0|6");
        f.global->exportDelimiter = ',';
        f.global->exportSampleCount = 2000;
        f.global->exportStartAtCode = 0;
        f.global->exportEndAtCode = 6;
        const int calls = f.prompts.calls().size();
        bool shown = false;
        ModalDriver exportDialog = acceptExportDialog(shown);
        trigger(f.window(), "exportSimulationData");
        QVERIFY(shown);
        QCOMPARE(f.prompts.calls().size(), calls + 1);
        QCOMPARE(f.prompts.calls().last().title, QStringLiteral("Orvex export simulation data"));
        QCOMPARE(f.prompts.calls().last().text, QStringLiteral("Export completed.\nFile: %1").arg(path));
        const QList<QByteArray> lines = orvextest::fileBytes(path).split('\n');
        QCOMPARE(lines[0], QByteArray("Time,Alt AGL\r"));
        QVERIFY(lines.size() > 10);
        // The last row is the apogee: the highest altitude of the file, at the apogee time.
        const QList<QByteArray> last = lines[lines.size() - 2].split(',');
        QVERIFY(std::fabs(last[0].toDouble() - simulation->eventTime(6, 0)) < 0.1);
        double highest = 0;
        for (int i = 2; i + 1 < lines.size(); ++i)
            highest = std::max(highest, lines[i].split(',')[1].toDouble());
        QCOMPARE(last[1].trimmed().toDouble(), highest);
    }

    void unwritableTargetShowsTheError_data()
    {
        orvextest::addWriteFailureRows();
    }

    void unwritableTargetShowsTheError()
    {
        QFETCH(orvextest::WriteFailure, failure);
        orvextest::FailingFolder folder(failure);
        if (!folder.isAvailable())
            QSKIP(qPrintable(folder.whyUnavailable()));
        SimulationFixture f;
        QVERIFY(flownSimulation(f));
        f.global->exportFilename = folder.fileHolding(QStringLiteral("flight.csv"), "earlier flight");
        f.global->exportSelectedColumnsOnly = 0;
        f.global->exportSampleCount = 2000;
        bool shown = false;
        ModalDriver exportDialog = acceptExportDialog(shown);
        folder.whileFailing([&] {
            trigger(f.window(), "exportSimulationData");
            return true;
        });
        QVERIFY(shown);
        const ScriptedPrompts::Call &report = f.prompts.calls().last();
        QCOMPARE(report.title, QStringLiteral("Orvex export simulation data"));
        QVERIFY2(!report.text.startsWith(QStringLiteral("Export completed.")), qPrintable(report.text));
        QVERIFY2(report.text.contains(orvextest::systemReason(failure)), qPrintable(report.text));
        QCOMPARE(folder.changesToTheFile(), QString());
    }

    void cancelWritesNothing()
    {
        SimulationFixture f;
        QVERIFY(flownSimulation(f));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("flight.csv"));
        f.global->exportFilename = path;
        const int calls = f.prompts.calls().size();
        ModalDriver driver([](QDialog &dialog) { qobject_cast<CExportSimulationDataDlg *>(&dialog)->buttonCancel->click(); });
        trigger(f.window(), "exportSimulationData");
        QCOMPARE(f.prompts.calls().size(), calls);
        QVERIFY(!QFile::exists(path));
    }
};

ORVEX_TEST(TestSimulationDataExportCommand)
#include "tst_SimulationDataExportCommand.moc"
