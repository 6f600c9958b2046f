/*
 * Tests the export of recorded simulation samples to delimited text, and the dialog that sets its
 * options. A test body makes an ExportFixture, changes options in its COrvexGlobal, writes sample
 * files and calls exportData, then compares the bytes written or the reason reported. The exporter
 * is not handed the options object, yet follows the values set there, so they must be set before
 * exportData. Dialog tests create a ModalDriver before showDialog, which blocks; the driver's
 * function clicks through the form and has to close it for the test to go on.
 */
#include "appstate/COrvexGlobal.h"
#include "common/ModalDriver.h"
#include "common/OutsideTools.h"
#include "common/SampleFileBytes.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "common/WriteFailure.h"
#include "drawing/CExportSimulationDataController.h"
#include "drawing/CExportSimulationDataDlg.h"
#include "model/CRocket.h"
#include "render2d/CExportSimulationData.h"
#include "simulation/CSimulation.h"
#include "simulation/SimulationVariables.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using samplefile::Record;

// A record whose time and altitude (slot 3) are given, every other slot 0.
Record record(double time, double altitude)
{
    Record r{};
    r[0] = time;
    r[3] = altitude;
    return r;
}

// The application's options and a simulation whose sample files the test writes.
struct ExportFixture
{
    // Members are destroyed in reverse order: the exporter goes before the simulation whose
    // address it was given, and the folder goes last, after the objects that were told file names
    // in it.
    QTemporaryDir dir;
    COrvexGlobal global;
    CSimulation simulation;
    CExportSimulationData exporter;
    ScriptedPrompts prompts;

    ExportFixture()
    {
        buildSimulationVariableTable();
        // With metres chosen the altitudes come out as the records hold them, so 12.5 in slot 3 is
        // written as 12.500000 and the expected texts need no conversion.
        global.altitudeUnit = LengthUnit::Meter;
        global.exportSelectedColumnsOnly = 1;
        // Out of order and with a repeat on purpose: the export keeps both, giving altitude, time,
        // altitude. Tests that look at other columns overwrite this.
        global.exportSelectedData = QStringLiteral("3|0|3");
        global.exportDelimiter = ',';
        // Above the sample counts of the tests that are not about thinning (400 at most), so those
        // get a line for each sample.
        global.exportSampleCount = 2000;
        // Code 0 at both ends takes the whole recording, whatever the value fields hold;
        // windowFollowsTheConditions shows this with values that would otherwise cut it.
        global.exportStartAtCode = 0;
        global.exportEndAtCode = 0;
        exporter.setSimulation(&simulation);
        exporter.setOutputName(dir.filePath(QStringLiteral("flight.csv")));
    }

    // Names the chosen sample file (flags 4 and 8: the boosters') and writes the records into it.
    bool sampleFile(const std::vector<Record> &records, int flags = 0)
    {
        // The flags are part of the name, so files for flags 0, 4 and 8 stand side by side in one
        // test (samples0.dat, samples4.dat, samples8.dat).
        const QString path = dir.filePath(QStringLiteral("samples%1.dat").arg(flags));
        simulation.outputFiles().sampleFile(flags).setNames(path, path + QStringLiteral(".txt"));
        // The result has to be checked by the caller with QVERIFY: a write that failed here would
        // otherwise show up later as a puzzling export error.
        return samplefile::writeBytes(path, samplefile::fileBytes(int32_t(records.size()), records));
    }

    // Record k has the time k * 0.5 s, which the tests use to tell from a written time which
    // sample a line came from: 100 samples end at 49.5.
    bool numberedSamples(int count, int flags = 0)
    {
        std::vector<Record> records;
        for (int k = 0; k < count; ++k)
            records.push_back(samplefile::numberedRecord(k));
        return sampleFile(records, flags);
    }

    // Reads the file anew on each call. Without a file the result is the text "<missing>", not an
    // empty array, so a missing file and an empty one can be told apart.
    QByteArray written() { return orvextest::fileBytes(exporter.exportFileName(false)); }

    // The data lines of the written file.
    QList<QByteArray> rows()
    {
        // The file ends with a line end, so the split leaves an empty last piece to drop; the
        // first two lines are the headings and units. "Time\r\nSec.\r\n 0.000000\r\n" gives four
        // pieces and one row, " 0.000000\r". The carriage return stays on each row, so expected
        // rows end in it too.
        QList<QByteArray> lines = written().split('\n');
        lines.removeLast();
        return lines.mid(2);
    }
};

} // namespace

class TestSimulationDataExport : public QObject
{
    Q_OBJECT

private slots:
    void goldenFiles_data()
    {
        // The delimiter is kept as an int like the option it sets, which is why the characters
        // below are cast: a char would not match the column's type.
        QTest::addColumn<int>("delimiter");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<int>("onlySelected");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("comma, repeated column") << int(',') << "3|0|3" << 1
                                                << QByteArray("Alt ASL,Time,Alt ASL\r\nMeters,Sec.,Meters\r\n"
                                                              "12.500000, 0.000000,12.500000\r\n"
                                                              "-1.500000, 0.500000,-1.500000\r\n"
                                                              "1234.500000, 1.000000,1234.500000\r\n");
        QTest::newRow("tab") << int('\t') << "0|3" << 1
                             << QByteArray("Time\tAlt ASL\r\nSec.\tMeters\r\n"
                                           " 0.000000\t12.500000\r\n 0.500000\t-1.500000\r\n 1.000000\t1234.500000\r\n");
        QTest::newRow("pipe") << int('|') << "0|3" << 1
                              << QByteArray("Time|Alt ASL\r\nSec.|Meters\r\n"
                                            " 0.000000|12.500000\r\n 0.500000|-1.500000\r\n 1.000000|1234.500000\r\n");
        // Only 0 and 3 name columns here. The text, the empty part, the number past the last
        // variable and the negative one are dropped. In particular "x" and the empty part must not
        // be read as 0, or Time would appear more than once.
        QTest::newRow("skipped parts") << int(',') << "0|x||3|99|-1" << 1
                                       << QByteArray("Time,Alt ASL\r\nSec.,Meters\r\n"
                                                     " 0.000000,12.500000\r\n 0.500000,-1.500000\r\n 1.000000,1234.500000\r\n");
    }

    void goldenFiles()
    {
        QFETCH(int, delimiter);
        QFETCH(QString, columns);
        QFETCH(int, onlySelected);
        QFETCH(QByteArray, expected);
        ExportFixture f;
        f.global.exportDelimiter = delimiter;
        f.global.exportSelectedData = columns;
        f.global.exportSelectedColumnsOnly = onlySelected;
        // These values are exact in binary, so the expected digits do not hang on rounding. 1234.5
        // is also wider than the nine characters a field is padded to, which shows that a long
        // value is not cut.
        QVERIFY(f.sampleFile({record(0, 12.5), record(0.5, -1.5), record(1, 1234.5)}));
        // Flags 3 read the file that sampleFile sets up under its default flags 0;
        // boosterFlagsTakeTheBoosterFiles covers the other values.
        QVERIFY(f.exporter.exportData(false, 3));
        QCOMPARE(f.written(), expected);
    }

    // Only the chosen columns, and none chosen (or none the list has): nothing is written and the
    // export says why.
    void noColumnChosenWritesNothing_data()
    {
        QTest::addColumn<QString>("columns");
        QTest::newRow("none") << "";
        // Each part is dropped as in the "skipped parts" case of goldenFiles, which leaves no
        // column at all.
        QTest::newRow("none the list has") << "x|99|-1";
    }

    void noColumnChosenWritesNothing()
    {
        QFETCH(QString, columns);
        ExportFixture f;
        // The fixture's exportSelectedColumnsOnly of 1 matters here: with 0 the selection is
        // ignored and all the variables are exported.
        f.global.exportSelectedData = columns;
        QVERIFY(f.sampleFile({record(0, 12.5), record(0.5, -1.5)}));
        QVERIFY(!f.exporter.exportData(false, 3));
        // Not even a file with headings may be left, so the refusal has to come before the output
        // is created.
        QVERIFY(!QFileInfo::exists(f.exporter.exportFileName(false)));
        QCOMPARE(f.exporter.reportCompleted(), QStringLiteral("No column is chosen: the export would hold no data."));
    }

    // OK with only the chosen columns to export and none chosen keeps the dialog open and says so.
    void okWithoutAChosenColumnSaysSo()
    {
        ExportFixture f;
        CRocket rocket;
        f.global.exportSelectedData.clear();
        CExportSimulationDataController controller;
        bool stillOpen = false;
        // The function runs while showDialog is waiting, so the driver must exist before that
        // call. The dialog is fetched inside it, since the controller has its dialog only once
        // showDialog has made it.
        ModalDriver driver([&](QDialog &) {
            CExportSimulationDataDlg *dialog = controller.dialog();
            dialog->buttonOk->click();
            // Kept for a check after showDialog returns: there a failure ends the test, while in
            // here it would end only the lambda.
            stillOpen = dialog->isVisible();
            QVERIFY(orvextest::saveScreenshot(dialog->grab().toImage(),
                                              QStringLiteral("export-simulation-data-no-column.png")));
            // OK has left the dialog open, so Cancel is what ends showDialog, and it makes the
            // result 0.
            dialog->buttonCancel->click();
        });
        QCOMPARE(controller.showDialog(nullptr, &rocket, f.dir.filePath("flight.rkt"), &f.simulation), 0);
        QVERIFY(stillOpen);
        QCOMPARE(f.prompts.texts("message"),
                 QStringList{"No column is chosen. Choose the columns to export in the list, or export all simulation "
                             "data."});
    }

    // Zero and 12.5 in the two-column line of 19 characters before its line end.
    void aLineOfTwoValues()
    {
        ExportFixture f;
        f.global.exportSelectedData = QStringLiteral("0|3");
        QVERIFY(f.sampleFile({record(0, 12.5)}));
        QVERIFY(f.exporter.exportData(false, 3));
        QCOMPARE(f.rows(), QList<QByteArray>{" 0.000000,12.500000\r"});
        // Two fields of nine characters and one comma make 19; the 1 is the carriage return that
        // rows() leaves on the line.
        QCOMPARE(f.rows().first().size(), 19 + 1);
    }

    void allVariablesWhenNotOnlySelected()
    {
        ExportFixture f;
        f.global.exportSelectedColumnsOnly = 0;
        QVERIFY(f.numberedSamples(3));
        QVERIFY(f.exporter.exportData(false, 3));
        const QList<QByteArray> lines = f.written().split('\n');
        QCOMPARE(lines[0].split(',').size(), 44);
        QVERIFY(lines[0].startsWith("Time,Longitude,Latitude,Alt ASL,"));
        // Record 2: slot 1 holds 2001.25 (no unit to convert).
        QVERIFY(lines[4].startsWith(" 1.000000,2001.250000,2002.250000,"));
    }

    // Every k-th sample from the first, k the smallest from 2 that brings the count to the maximum.
    void rowsAreThinnedToTheMaximum_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("step");
        // Step 2 would leave 2500 lines, still too many, so the step is 3. The count is 5000 / 3
        // rounded down, 1666: the last line is sample 4995, and sample 4998 is not written
        // although it is a multiple of 3.
        QTest::newRow("5000 to 2000") << 5000 << 2000 << 1666 << 3;
        // 4000 / 2 is just the maximum, which is allowed; the step does not go on to 3.
        QTest::newRow("4000 to 2000") << 4000 << 2000 << 2000 << 2;
        QTest::newRow("2000 to 2000") << 2000 << 2000 << 2000 << 1;
        QTest::newRow("1500 to 2000") << 1500 << 2000 << 1500 << 1;
        // A maximum of 0 is no error: the export succeeds and writes the two heading lines without
        // data. The step is not used, since no line is compared.
        QTest::newRow("maximum 0") << 100 << 0 << 0 << 1;
    }

    void rowsAreThinnedToTheMaximum()
    {
        QFETCH(int, samples);
        QFETCH(int, maximum);
        QFETCH(int, rows);
        QFETCH(int, step);
        ExportFixture f;
        f.global.exportSampleCount = maximum;
        f.global.exportSelectedData = QStringLiteral("0");
        QVERIFY(f.numberedSamples(samples));
        QVERIFY(f.exporter.exportData(false, 3));
        const QList<QByteArray> lines = f.rows();
        QCOMPARE(lines.size(), rows);
        QVERIFY(f.written().startsWith("Time\r\nSec.\r\n"));
        for (int i = 0; i < rows; i += 97)
            QCOMPARE(lines[i], QString::asprintf("%9.6f\r", i * step * 0.5).toLatin1());
    }

    // Times 0, 0.5, ... 49.5: the window from 10 s to 20 s, or the whole recording.
    void windowFollowsTheConditions_data()
    {
        QTest::addColumn<int>("startCode");
        QTest::addColumn<double>("start");
        QTest::addColumn<int>("endCode");
        QTest::addColumn<double>("end");
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("last");
        // Both ends belong to the window: samples 20 to 40, which is 21 lines.
        QTest::newRow("10 to 20 s") << 1 << 10.0 << 1 << 20.0 << 10.0 << 20.0;
        // The start value 30 lies past the end, but code 0 ignores it; were it used, this would be
        // a start after the end.
        QTest::newRow("from 0 to 20 s") << 0 << 30.0 << 1 << 20.0 << 0.0 << 20.0;
        QTest::newRow("10 s to the end") << 1 << 10.0 << 0 << 5.0 << 10.0 << 49.5;
        QTest::newRow("start after end") << 1 << 20.0 << 1 << 10.0 << 0.0 << 49.5;
        // An empty or reversed window falls back to the whole recording. Start equal to end counts
        // as empty, so all 100 lines come out and not the single sample at 20 s.
        QTest::newRow("start at end") << 1 << 20.0 << 1 << 20.0 << 0.0 << 49.5;
    }

    void windowFollowsTheConditions()
    {
        QFETCH(int, startCode);
        QFETCH(double, start);
        QFETCH(int, endCode);
        QFETCH(double, end);
        QFETCH(double, first);
        QFETCH(double, last);
        ExportFixture f;
        f.global.exportSelectedData = QStringLiteral("0");
        f.global.exportStartAtCode = startCode;
        f.global.exportStartAtValue = start;
        f.global.exportEndAtCode = endCode;
        f.global.exportEndAtValue = end;
        QVERIFY(f.numberedSamples(100));
        QVERIFY(f.exporter.exportData(false, 3));
        const QList<QByteArray> lines = f.rows();
        QCOMPARE(lines.first(), QString::asprintf("%9.6f\r", first).toLatin1());
        QCOMPARE(lines.last(), QString::asprintf("%9.6f\r", last).toLatin1());
        // Samples are 0.5 s apart and both ends count: (20 - 10) / 0.5 + 1 = 21, and 49.5 / 0.5 +
        // 1 = 100 for the whole recording.
        QCOMPARE(lines.size(), int((last - first) / 0.5) + 1);
    }

    void boosterFlagsTakeTheBoosterFiles_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<double>("altitude");
        QTest::newRow("sustainer") << 3 << 100.0;
        QTest::newRow("first booster") << 4 << 200.0;
        QTest::newRow("second booster") << 8 << 300.0;
    }

    // All three files exist in each case, so a wrong choice yields wrong data and not a failed
    // export. The files differ in altitude and in length, so either tells which one was read.
    void boosterFlagsTakeTheBoosterFiles()
    {
        QFETCH(int, flags);
        QFETCH(double, altitude);
        ExportFixture f;
        f.global.exportSelectedData = QStringLiteral("3");
        QVERIFY(f.sampleFile({record(0, 100)}, 0));
        QVERIFY(f.sampleFile({record(0, 200), record(1, 200)}, 4));
        QVERIFY(f.sampleFile({record(0, 300), record(1, 300), record(2, 300)}, 8));
        QVERIFY(f.exporter.exportData(false, flags));
        const QList<QByteArray> lines = f.rows();
        // The file with altitude 100 has one record, 200 two and 300 three, so the altitude also
        // gives the number of lines.
        QCOMPARE(lines.size(), int(altitude / 100));
        QCOMPARE(lines.first(), QString::asprintf("%9.6f\r", altitude).toLatin1());
    }

    // A simulation without a recording is a failure with a reason, and no file.
    void noRecordsIsAnError()
    {
        // No call to sampleFile here: the simulation's sample file has been given no name by the
        // fixture.
        ExportFixture f;
        QVERIFY(!f.exporter.exportData(false, 3));
        QVERIFY(f.exporter.hasError());
        QVERIFY(f.exporter.reportCompleted() != QStringLiteral("Export completed.\nFile: %1").arg(f.exporter.exportFileName(false)));
        QCOMPARE(f.written(), QByteArray("<missing>"));
    }

    void failedWriteKeepsTheOldFile_data()
    {
        orvextest::addWriteFailureRows();
    }

    void failedWriteKeepsTheOldFile()
    {
        QFETCH(orvextest::WriteFailure, failure);
        orvextest::FailingFolder folder(failure);
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        ExportFixture f;
        QVERIFY(f.numberedSamples(400));
        // The export aims at a file that already has content, so the last check can tell whether a
        // failed export touched it.
        f.exporter.setOutputName(folder.fileHolding(QStringLiteral("flight.csv"), "old flight"));
        // Only the export runs under the failure. The samples are written before it and the report
        // is read after it, so neither can be the cause of the result.
        QVERIFY(!folder.whileFailing([&] { return f.exporter.exportData(false, 3); }));
        QVERIFY2(f.exporter.reportCompleted().contains(orvextest::systemReason(failure)),
                 qPrintable(f.exporter.reportCompleted()));
        QCOMPARE(folder.changesToTheFile(), QString());
    }

    void unopenableFileNamesTheReason()
    {
        ExportFixture f;
        QVERIFY(f.numberedSamples(3));
        // The folder "missing" is not created, and the export has to report that and not make the
        // folder itself.
        f.exporter.setOutputName(f.dir.filePath(QStringLiteral("missing/flight.csv")));
        QVERIFY(!f.exporter.exportData(false, 3));
        // Compares the beginning only, since the reason that follows is the system's own text and
        // differs between platforms.
        QVERIFY(f.exporter.reportCompleted().startsWith(
            QStringLiteral("Cannot open export data file: %1\nReason for failure: ").arg(f.dir.filePath("missing/flight.csv"))));
    }

    // The dialog selects the rows the stored selection names, and OK stores the rows selected.
    void selectionRoundTrip_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QString>("collected");
        QTest::newRow("0|3|7") << "0|3|7" << QList<int>{0, 3, 7} << "0|3|7";
        QTest::newRow("0|x|7") << "0|x|7" << QList<int>{0, 7} << "0|7";
        // A list row is selected or not, so the repeat is lost, and OK collects from the top down:
        // "3|0|3" comes back as "0|3". The exporter, given the stored text directly, keeps order
        // and repeat.
        QTest::newRow("repeated") << "3|0|3" << QList<int>{0, 3} << "0|3";
        // The list has 44 rows, numbered 0 to 43, so 44 is the first number outside it.
        QTest::newRow("beyond the list") << "2|44|100" << QList<int>{2} << "2";
        QTest::newRow("empty") << "" << QList<int>{} << "";
    }

    void selectionRoundTrip()
    {
        QFETCH(QString, stored);
        QFETCH(QList<int>, rows);
        QFETCH(QString, collected);
        ExportFixture f;
        CRocket rocket;
        f.global.exportSelectedData = stored;
        // All data exported: an empty selection is taken too.
        f.global.exportSelectedColumnsOnly = 0;
        CExportSimulationDataController controller;
        QList<int> shown;
        ModalDriver driver([&](QDialog &) {
            CExportSimulationDataDlg *dialog = controller.dialog();
            QCOMPARE(dialog->simChannelsList->count(), 44);
            for (int i = 0; i < dialog->simChannelsList->count(); ++i)
                if (dialog->simChannelsList->item(i)->isSelected())
                    shown << i;
            dialog->buttonOk->click();
        });
        QCOMPARE(controller.showDialog(nullptr, &rocket, f.dir.filePath("flight.rkt"), &f.simulation), 1);
        QCOMPARE(shown, rows);
        QCOMPARE(f.global.exportSelectedData, collected);
    }

    void selectionButtons()
    {
        ExportFixture f;
        CRocket rocket;
        f.global.exportSelectedData = QStringLiteral("1|2");
        CExportSimulationDataController controller;
        ModalDriver driver([&](QDialog &) {
            CExportSimulationDataDlg *d = controller.dialog();
            d->invertSelection->click();
            QVERIFY(!d->simChannelsList->item(1)->isSelected());
            QVERIFY(d->simChannelsList->item(0)->isSelected());
            // Two of the 44 rows were selected, so inverting leaves 42.
            QCOMPARE(d->simChannelsList->selectedItems().size(), 42);
            d->selectNone->click();
            QCOMPARE(d->simChannelsList->selectedItems().size(), 0);
            d->selectAll->click();
            QCOMPARE(d->simChannelsList->selectedItems().size(), 44);
            d->buttonOk->click();
        });
        QCOMPARE(controller.showDialog(nullptr, &rocket, QStringLiteral("a.rkt"), &f.simulation), 1);
        QCOMPARE(f.global.exportSelectedData.split('|').size(), 44);
    }

    // Cancel puts back every setting the form changed, and the file chosen with Browse.
    void cancelRestoresEverySetting()
    {
        ExportFixture f;
        CRocket rocket;
        // Each value set here differs from what the form is given below, so a setting that Cancel
        // failed to put back would show.
        f.global.exportFilename = f.dir.filePath(QStringLiteral("before.csv"));
        f.global.exportSelectedData = QStringLiteral("0|3");
        f.global.exportSampleCount = 500;
        f.global.exportDelimiter = 9;
        f.global.exportStartAtCode = 2;
        f.global.exportStartAtValue = 1.5;
        f.global.exportEndAtCode = 6;
        f.global.exportEndAtValue = 7.5;
        f.global.exportSelectedColumnsOnly = 1;
        const QString chosen = f.dir.filePath(QStringLiteral("chosen.csv"));
        // The answer for the file dialog, path and filter, has to be in place before Browse is
        // clicked in the driver's function.
        f.prompts.answer(QStringList{chosen, QStringLiteral("Text CSV (*.csv)")});
        CExportSimulationDataController controller;
        ModalDriver driver([&](QDialog &) {
            CExportSimulationDataDlg *d = controller.dialog();
            QCOMPARE(d->fileNameEdit->text(), f.dir.filePath(QStringLiteral("before.csv")));
            QCOMPARE(d->delimiterCombo->currentText(), QStringLiteral("<tab>"));
            QCOMPARE(d->exportStartAtCodeCombo->currentText(), QStringLiteral("When the rocket clears the launch guide"));
            QCOMPARE(d->exportEndAtCodeCombo->currentText(), QStringLiteral("When the rocket reaches apogee"));
            d->browseButton->click();
            // Browse stores the chosen name at once, without waiting for OK. That is why Cancel
            // has to restore the file name as well as the form's fields.
            QCOMPARE(f.global.exportFilename, chosen);
            QCOMPARE(d->fileNameEdit->text(), chosen);
            d->nExportSampleCount->setText(QStringLiteral("12"));
            d->delimiterCombo->setCurrentIndex(2);
            d->exportStartAtCodeCombo->setCurrentIndex(5);
            d->exportStartAtValueEdit->setText(QStringLiteral("3"));
            d->exportEndAtCodeCombo->setCurrentIndex(0);
            d->exportEndAtValueEdit->setText(QStringLiteral("4"));
            d->exportOnlySelectedCombo->setCurrentIndex(0);
            d->selectAll->click();
            orvextest::saveScreenshot(d->grab().toImage(), QStringLiteral("export-simulation-data.png"));
            d->buttonCancel->click();
        });
        QCOMPARE(controller.showDialog(nullptr, &rocket, f.dir.filePath("flight.rkt"), &f.simulation), 0);
        QCOMPARE(f.global.exportFilename, f.dir.filePath(QStringLiteral("before.csv")));
        QCOMPARE(f.global.exportSelectedData, QStringLiteral("0|3"));
        QCOMPARE(f.global.exportSampleCount, 500);
        QCOMPARE(f.global.exportDelimiter, 9);
        QCOMPARE(f.global.exportStartAtCode, 2);
        QCOMPARE(f.global.exportStartAtValue, 1.5);
        QCOMPARE(f.global.exportEndAtCode, 6);
        QCOMPARE(f.global.exportEndAtValue, 7.5);
        QCOMPARE(f.global.exportSelectedColumnsOnly, 1);
        // The controller's exporter must have the old name again too, or a later export would go
        // to the file given up with Cancel.
        QCOMPARE(controller.exporter().exportFileName(false), f.dir.filePath(QStringLiteral("before.csv")));
    }

    void okStoresTheForm()
    {
        ExportFixture f;
        CRocket rocket;
        f.global.exportFilename.clear();
        CExportSimulationDataController controller;
        const QString typed = f.dir.filePath(QStringLiteral("typed.csv"));
        ModalDriver driver([&](QDialog &) {
            CExportSimulationDataDlg *d = controller.dialog();
            // Without a stored name the output is named after the design.
            QCOMPARE(d->fileNameEdit->text(), f.dir.filePath(QStringLiteral("flight.csv")));
            d->fileNameEdit->setText(typed);
            d->nExportSampleCount->setText(QStringLiteral("12"));
            d->delimiterCombo->setCurrentIndex(2);
            d->exportEndAtCodeCombo->setCurrentIndex(1);
            d->exportEndAtValueEdit->setText(QStringLiteral("4.25"));
            d->buttonOk->click();
        });
        QCOMPARE(controller.showDialog(nullptr, &rocket, f.dir.filePath("flight.rkt"), &f.simulation), 1);
        QCOMPARE(f.global.exportSampleCount, 12);
        // 124 is the character code of '|', the third entry of the delimiter list. The option
        // holds the code, not the index 2.
        QCOMPARE(f.global.exportDelimiter, 124);
        QCOMPARE(f.global.exportEndAtCode, 1);
        QCOMPARE(f.global.exportEndAtValue, 4.25);
        QCOMPARE(controller.exporter().exportFileName(false), typed);
        // A typed name is used for this export and not remembered.
        QVERIFY(f.global.exportFilename.isEmpty());
    }

    void noRocketShowsNoDialog()
    {
        ExportFixture f;
        CExportSimulationDataController controller;
        // No ModalDriver is needed, as the call returns before making a dialog; one that did open
        // would block the test here.
        QCOMPARE(controller.showDialog(nullptr, nullptr, QStringLiteral("a.rkt"), &f.simulation), 0);
        QVERIFY(!controller.dialog());
    }
};

// Has to follow the class, as does the moc include after it, which supplies the meta-object code
// for a Q_OBJECT class defined in a .cpp file.
ORVEX_TEST(TestSimulationDataExport)
#include "tst_SimulationDataExport.moc"
