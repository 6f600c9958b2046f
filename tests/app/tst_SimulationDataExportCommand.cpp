#include "SimulationFixture.h"

#include "common/ModalDriver.h"
#include "common/WriteFailure.h"
#include "drawing/CExportSimulationDataDlg.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

void triggerExportAction(OrvexMainWindow &window, const char *action)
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


// The data rows of an exported file of the time and the given columns, as numbers.
QVector<QVector<double>> exportedRows(const QString &path)
{
    QVector<QVector<double>> rows;
    const QList<QByteArray> lines = orvextest::fileBytes(path).split('\n');
    for (int i = 2; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        QVector<double> row;
        for (const QByteArray &field : lines[i].split(','))
            row << field.trimmed().toDouble();
        rows << row;
    }
    return rows;
}

// The speed of a row (its second column), or the size of its acceleration (its last three).
double peakValue(const QVector<double> &row, int code)
{
    return code == 3 ? row[1] : std::sqrt(row[2] * row[2] + row[3] * row[3] + row[4] * row[4]);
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
        triggerExportAction(f.window(), "exportSimulationData");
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

    // An export set to start when the rocket reaches its peak velocity (acceleration) starts at the
    // sample of the flight that holds the highest speed (acceleration), not at the launch.
    void exportStartsAtThePeak_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("peak velocity") << 3;
        QTest::newRow("peak acceleration") << 4;
    }
    void exportStartsAtThePeak()
    {
        QFETCH(int, code);
        SimulationFixture f;
        QVERIFY(flownSimulation(f));
        QTemporaryDir dir;
        f.global->exportSelectedColumnsOnly = 1;
        f.global->exportSelectedData = QStringLiteral("0|11|33|34|35"); // time, speed, acceleration
        f.global->exportDelimiter = ',';
        f.global->exportSampleCount = 100000;
        f.global->exportEndAtCode = 0;
        const auto exportFrom = [&](int startCode, const QString &name) {
            f.global->exportFilename = dir.filePath(name);
            f.global->exportStartAtCode = startCode;
            bool shown = false;
            ModalDriver exportDialog = acceptExportDialog(shown);
            triggerExportAction(f.window(), "exportSimulationData");
            return shown ? exportedRows(f.global->exportFilename) : QVector<QVector<double>>();
        };
        const QVector<QVector<double>> whole = exportFrom(0, QStringLiteral("whole.csv"));
        const QVector<QVector<double>> fromPeak = exportFrom(code, QStringLiteral("peak.csv"));
        QVERIFY(whole.size() > 10 && !fromPeak.isEmpty());
        int peak = 0;
        for (int i = 1; i < whole.size(); ++i)
            if (peakValue(whole[i], code) > peakValue(whole[peak], code))
                peak = i;
        QVERIFY(whole[peak][0] > 0);
        // The flight finds its peak at every step, the file holds samples: the export starts at the
        // peak's sample or at the one beside it.
        const double firstS = fromPeak.first()[0];
        const double spacingS = std::max(whole[std::min(peak + 1, whole.size() - 1)][0] - whole[peak][0],
                                         whole[peak][0] - whole[std::max(peak - 1, 0)][0]);
        QVERIFY2(std::fabs(firstS - whole[peak][0]) <= spacingS + 1e-6,
                 qPrintable(QStringLiteral("starts at %1 s, the peak sample is at %2 s")
                                .arg(firstS)
                                .arg(whole[peak][0])));
        QCOMPARE(fromPeak.last()[0], whole.last()[0]);
    }

    void unwritableTargetShowsTheError_data()
    {
        orvextest::addWriteFailureRows();
    }

    void unwritableTargetShowsTheError()
    {
        QFETCH(orvextest::WriteFailure, failure);
        orvextest::FailingFolder folder(failure);
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        SimulationFixture f;
        QVERIFY(flownSimulation(f));
        f.global->exportFilename = folder.fileHolding(QStringLiteral("flight.csv"), "earlier flight");
        f.global->exportSelectedColumnsOnly = 0;
        f.global->exportSampleCount = 2000;
        bool shown = false;
        ModalDriver exportDialog = acceptExportDialog(shown);
        // The earlier export's file is replaced once the user says so.
        f.prompts.answer(int(QzanPromptService::Yes));
        folder.whileFailing([&] {
            triggerExportAction(f.window(), "exportSimulationData");
            return true;
        });
        QVERIFY(shown);
        QCOMPARE(f.prompts.texts("question"), QStringList{"Replace file:\n" + f.global->exportFilename});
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
        triggerExportAction(f.window(), "exportSimulationData");
        QCOMPARE(f.prompts.calls().size(), calls);
        QVERIFY(!QFile::exists(path));
    }
};

ORVEX_TEST(TestSimulationDataExportCommand)
#include "tst_SimulationDataExportCommand.moc"
