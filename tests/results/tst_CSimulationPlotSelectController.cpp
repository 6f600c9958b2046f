/*
 * Drives the plot selection form through real modal runs and checks what reaches the curve style
 * table, the plot options and the graph file. Each test builds a PlotFixture, prepares rows,
 * options or file lines, then runs the controller with a lambda that works in the open form. The
 * style table is reached through graphCurveStyles() and is shared by fixture, controller and
 * assertions, so rows are set up before the controller runs. Scripted prompt answers must also be
 * queued beforehand, because the run blocks until the form closes.
 */
#include "common/ModalDriver.h"
#include "common/NumberFields.h"
#include "common/TestMain.h"
#include "PlotFixture.h"
#include "PlotTestData.h"
#include "motors/COXDatabase.h"
#include "results/CSimulationPlotSelectController.h"
#include "results/CSimulationPlotSelectDlg.h"
#include "results/SimulationPlotCommand.h"
#include "simulation/CSimulation.h"

#include <QtTest>

#include <functional>

namespace {

// The column order fixes the indexes used on records below: 0 is the name, 1 the X variable, 3 to
// 5 the first Y variable with colour and style, 15 to 17 are unnamed, 18 to 21 hold the stretch
// and 22 the grid flag. That makes 23 fields.
const char kHeader[] = "Graph name,X axis,X color,Y 1,Y 1 color,Y 1 style,Y 2,Y 2 color,Y 2 style,Y 3,Y 3 color,"
                       "Y 3 style,Y 4,Y 4 color,Y 4 style,,,,Start code,Start time,End code,End time,Single grid";

// Chooses the item of a combo whose text is given, as a user would.
void choose(QComboBox *combo, const QString &text)
{
    // findText gives -1 for an unknown text. The failing check then leaves only this helper, so
    // the calling lambda goes on.
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user.
    // Without this line, handlers connected to that signal would not run.
    emit combo->activated(index);
}

// The long name is also the text the axis combos show, so one helper serves both for choosing an
// item and for checking it.
QString variableName(int i)
{
    return simulationVariable(i).longName;
}

// Runs the selection; act works in the shown form. The form is closed with Cancel unless act closed it.
int runSelection(CSimulationPlotSelectController &controller, const std::function<void(CSimulationPlotSelectDlg &)> &act)
{
    // The driver must exist before exec, since exec blocks in the modal loop and act can only run
    // from inside it. A failed check in act returns from the lambda alone; the test function
    // continues after the form has closed.
    ModalDriver driver([act](QDialog &dialog) {
        auto *form = qobject_cast<CSimulationPlotSelectDlg *>(&dialog);
        QVERIFY(form);
        act(*form);
    });
    // The result is 1 when Plot graph accepted the form and 0 when it was cancelled, including the
    // Cancel that ends a run whose act left the form open.
    return controller.exec(nullptr);
}

// A plain split without any quoting rules. It fits this file format because a comma inside a graph
// name is replaced before the record is written.
QStringList fields(const QString &line)
{
    return line.split(QLatin1Char(','));
}

// The styles of the table as their text and flags, to compare before and after.
QStringList tableState()
{
    // Strings are copied out, so the snapshot stays as it was while the form changes the live
    // table.
    QStringList state;
    for (const GraphCurveStyle &style : graphCurveStyles())
        state << QStringLiteral("%1/%2/%3").arg(style.toString()).arg(style.shown).arg(style.xAxis);
    return state;
}

} // namespace

// The plot selection: its axes from and to the curve style table, the data source, the time edits,
// the event-marker widgets, and graph definitions saved, loaded and removed in the graph database.
class TestCSimulationPlotSelectController : public QObject
{
    Q_OBJECT
private slots:
    // Rows are taken in ascending index order until the Y axes are used up: 3, 10, 18, 20 and 21
    // get axes 1 to 5, while 24 and 26 find no place.
    void sevenShownVariablesFillTheFiveYAxesInVariableOrder()
    {
        PlotFixture f;
        PlotFixture::show(0, true);
        for (int i : {3, 10, 18, 20, 21, 24, 26})
            PlotFixture::show(i);
        CSimulationPlotSelectController controller(f.host);
        const int result = runSelection(controller, [](CSimulationPlotSelectDlg &form) {
            QCOMPARE(form.axis0DataCombo->currentText(), variableName(0));
            QCOMPARE(form.axis1DataCombo->currentText(), variableName(3));
            QCOMPARE(form.axis2DataCombo->currentText(), variableName(10));
            QCOMPARE(form.axis3DataCombo->currentText(), variableName(18));
            QCOMPARE(form.axis4DataCombo->currentText(), variableName(20));
            form.grab().save(plotScreenshotPath(QStringLiteral("CSimulationPlotSelectDlg")));
            form.plotGraph->click();
        });
        QCOMPARE(result, 1);
        // The fifth Y axis is read from the controller rather than from a combo of the form.
        QCOMPARE(controller.axis(5).channel, 21);
        QList<int> shown;
        for (int i = 0; i < simulationVariableCount(); ++i)
            if (graphCurveStyles()[size_t(i)].shown)
                shown << i;
        // Plot graph writes the axes back to the table, so a row without an axis loses its shown
        // flag. Rows 24 and 26, shown before the run, are therefore gone from the list.
        QCOMPARE(shown, (QList<int>{0, 3, 10, 18, 20, 21}));
        QVERIFY(graphCurveStyles()[0].xAxis);
        QVERIFY(!graphCurveStyles()[3].xAxis);
    }

    // A table row describes one variable and has a single xAxis flag. With variable 0 chosen for
    // both X and Y 1, the row ends up as a Y curve and no row is left as X axis.
    void theSameVariableForXAndY1LeavesNoXAxisAndThePlotCommandWarns()
    {
        PlotFixture f;
        PlotFixture::show(0, true);
        PlotFixture::show(3);
        CSimulation simulation;
        // Two drivers are set up before the command starts, one for each opening of the form. The
        // first makes the bad choice, the second sees the state after the warning.
        ModalDriver first([&](QDialog &dialog) {
            auto &form = static_cast<CSimulationPlotSelectDlg &>(dialog);
            choose(form.axis1DataCombo, variableName(0));
            form.plotGraph->click();
        });
        // The selection opens again after the warning.
        ModalDriver again([&](QDialog &dialog) {
            QCOMPARE(f.prompts.texts(QStringLiteral("message")),
                     QStringList{"Please choose a variable for the X axis and at least one for a Y axis."});
            QCOMPARE(f.prompts.titles(), QStringList{"Orvex graph"});
            QVERIFY(!graphCurveStyles()[0].xAxis);
            dialog.reject();
        });
        // The whole command is run here instead of the controller alone, because the warning and
        // the second opening belong to the command.
        runSimulationPlotCommand(f.host, nullptr, &simulation);
        // Proves that the second form really appeared; otherwise the checks inside its lambda
        // could be skipped without notice.
        QVERIFY(again.waitForDialog());
        QVERIFY(!graphSelectionIsPlottable());
    }

    // Loading writes to the live plot options while the form is still open, so Cancel has to bring
    // back the earlier values and not merely skip a final store.
    void cancelAfterLoadingASavedGraphRestoresAxesAndOptions()
    {
        PlotFixture f;
        f.writeGraphLines({kHeader, "Climb,0,0|0|1,3,1|0|0,2,10,0|1|0,3,-1,none,1,-1,none,1,,,,5,2.5,1,7.25,0"});
        PlotFixture::show(0, true);
        PlotFixture::show(18, false, 4);
        PlotOptions &options = f.global.plotOptions;
        options.graphStartAtCode = 2;
        options.graphEndAtCode = 6;
        options.useSingleGrid = true;
        // Taken after the rows are set up and before the form opens, which is the state Cancel
        // must return to.
        const QStringList before = tableState();
        // Stands for the user's pick in the saved graph list. Records count from 1 and the header
        // is not counted, so 1 is the Climb line.
        f.host.chosenRecord = 1;
        CSimulationPlotSelectController controller(f.host);
        const int result = runSelection(controller, [&](CSimulationPlotSelectDlg &form) {
            form.chooseSavedGraphBtn->click();
            QCOMPARE(form.graphNameEdit->text(), QStringLiteral("Climb"));
            QCOMPARE(form.axis1DataCombo->currentText(), variableName(3));
            QCOMPARE(form.axis2DataCombo->currentText(), variableName(10));
            // The start code goes from 2 to 5 at once on loading, before Plot graph or Cancel is
            // pressed. This shows that there is something to restore.
            QCOMPARE(options.graphStartAtCode, 5);
            QVERIFY(!options.useSingleGrid);
            form.cancelGraph->click();
        });
        QCOMPARE(result, 0);
        QCOMPARE(tableState(), before);
        QCOMPARE(options.graphStartAtCode, 2);
        // The record carries a start time of 2.5, so a 0 here shows that the time is restored
        // along with its code.
        QCOMPARE(options.graphStartAtValue, 0.0);
        QCOMPARE(options.graphEndAtCode, 6);
        QVERIFY(options.useSingleGrid);
        QCOMPARE(f.graphLines().size(), 2); // the saved graph stays
    }

    // Here the loaded graph is accepted with Plot graph, so the values of the record must arrive
    // in the table and stay in the options. A variable of -1 in the record marks an unused Y axis.
    void loadingASavedGraphSetsChannelsColoursStylesAndTheStretch()
    {
        PlotFixture f;
        f.writeGraphLines({kHeader, "Climb,0,0|0|1,3,1|0|0.5,2,10,0|1|0,3,-1,none,1,-1,none,1,,,,5,2.5,1,7.25,0"});
        f.host.chosenRecord = 1;
        CSimulationPlotSelectController controller(f.host);
        QCOMPARE(runSelection(controller, [](CSimulationPlotSelectDlg &form) {
                     form.chooseSavedGraphBtn->click();
                     form.plotGraph->click();
                 }),
                 1);
        const GraphCurveStyle &x = graphCurveStyles()[0];
        const GraphCurveStyle &y1 = graphCurveStyles()[3];
        const GraphCurveStyle &y2 = graphCurveStyles()[10];
        QVERIFY(x.shown && x.xAxis);
        QVERIFY(y1.shown && !y1.xAxis);
        QVERIFY(y2.shown);
        // The text begins with the shown and xAxis flags, then the three colour parts and the
        // style. The record's 1|0|0.5 with style 2 thus becomes 1,0 then 1,0,0.5 then 2.
        QCOMPARE(y1.toString(), QStringLiteral("1,0,1,0,0.5,2,6,-1"));
        QCOMPARE(y2.toString(), QStringLiteral("1,0,0,1,0,3,6,-1"));
        // The record has a colour for the X axis but no style column; the colour 0|0|1 arrives and
        // the style reads 1.
        QCOMPARE(x.toString(), QStringLiteral("1,1,0,0,1,1,6,-1"));
        const PlotOptions &options = f.global.plotOptions;
        QCOMPARE(options.graphStartAtCode, 5);
        QCOMPARE(options.graphStartAtValue, 2.5);
        QCOMPARE(options.graphEndAtCode, 1);
        QCOMPARE(options.graphEndAtValue, 7.25);
        QVERIFY(!options.useSingleGrid);
    }

    // QtTest runs dataSource once for each row added here. The buttons are given by object name so
    // that the test can look them up with findChild.
    void dataSource_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("checkedAtStart");
        QTest::addColumn<QString>("pick");
        QTest::addColumn<int>("expected");
        QTest::newRow("second booster, then sustainer") << 2 << "booster2Data" << "sustainerData" << 3;
        QTest::newRow("first booster, then second") << 1 << "booster1Data" << "booster2Data" << 2;
        QTest::newRow("sustainer, then first booster") << 3 << "sustainerData" << "booster1Data" << 1;
        // A stored value that matches no button falls back to the first booster instead of leaving
        // the group unchecked.
        QTest::newRow("unknown value") << 7 << "booster1Data" << "sustainerData" << 3;
    }
    void dataSource()
    {
        QFETCH(int, stored);
        QFETCH(QString, checkedAtStart);
        QFETCH(QString, pick);
        QFETCH(int, expected);
        PlotFixture f;
        f.global.plotOptions.dataSource = stored;
        CSimulationPlotSelectController controller(f.host);
        runSelection(controller, [&](CSimulationPlotSelectDlg &form) {
            auto *start = form.findChild<QRadioButton *>(checkedAtStart);
            // The pointer is tested first because findChild returns null for an unknown object
            // name, which would make isChecked crash.
            QVERIFY(start && start->isChecked());
            QVERIFY(!start->icon().isNull());
            form.findChild<QRadioButton *>(pick)->click();
            form.plotGraph->click();
        });
        QCOMPARE(f.global.plotOptions.dataSource, expected);
    }

    // Plot graph refuses a text that is no number in any number field, naming it: the form stays
    // open and nothing is stored. A time typed as a user may type it is taken.
    void plotGraphRefusesTextsThatAreNoNumbers_data() { addDialogTextRows({"plot selection"}); }
    void plotGraphRefusesTextsThatAreNoNumbers()
    {
        // A row whose number is NaN holds a text that must be refused; any other number is the
        // value the typed text has to give.
        QFETCH(QString, typed);
        QFETCH(double, number);
        PlotFixture f;
        const PlotOptions &options = f.global.plotOptions;
        // Collects what Plot graph would store, the table and both times, so that the helper can
        // compare it around a refused click.
        const auto stored = [&options] {
            return (tableState().join(' ') + QStringLiteral(" %1 %2").arg(options.graphStartAtValue).arg(
                                                 options.graphEndAtValue))
                .toUtf8();
        };
        CSimulationPlotSelectController controller(f.host);
        int checked = 0;
        const int result = runSelection(controller, [&](CSimulationPlotSelectDlg &form) {
            // The time edits are enabled only while this item is chosen. Both combos are set so
            // that both times take part in the check.
            choose(form.graphStartAtCodeCombo, QStringLiteral("At the following flight time:"));
            choose(form.graphEndAtCodeCombo, QStringLiteral("At the following flight time:"));
            if (qIsNaN(number)) {
                checkEveryNumberFieldRefuses({&form, form.plotGraph, stored, form.graphStartAtValueEdit}, typed,
                                             f.prompts, checked,
                                             typed == "abc" ? "CSimulationPlotSelectDlg-refused" : QString());
                return;
            }
            typeKeys(form.graphStartAtValueEdit, typed);
            QTest::mouseClick(form.plotGraph, Qt::LeftButton);
        });
        // The refused form stays open and is closed with Cancel, hence 0. The count guards against
        // a run in which the helper tried too few fields and still passed.
        if (qIsNaN(number)) {
            QCOMPARE(result, 0);
            // The symbol sizes of the four y axes and the two times.
            QCOMPARE(checked, 6);
            return;
        }
        QCOMPARE(result, 1);
        QVERIFY2(f.prompts.texts("message").isEmpty(), qPrintable(f.prompts.texts("message").join(" | ")));
        QCOMPARE(options.graphStartAtValue, number);
    }

    // The edit must follow the combo while the form is open, in both directions: enabled by the
    // flight time item and disabled again by the apogee item.
    void theFlightTimeItemEnablesTheTimeEditAtOnce()
    {
        PlotFixture f;
        CSimulationPlotSelectController controller(f.host);
        runSelection(controller, [](CSimulationPlotSelectDlg &form) {
            QVERIFY(!form.graphStartAtValueEdit->isEnabled());
            choose(form.graphStartAtCodeCombo, QStringLiteral("At the following flight time:"));
            QVERIFY(form.graphStartAtValueEdit->isEnabled());
            choose(form.graphStartAtCodeCombo, QStringLiteral("When the rocket reaches apogee"));
            QVERIFY(!form.graphStartAtValueEdit->isEnabled());
            QCOMPARE(form.graphEndAtCodeCombo->itemText(0), QStringLiteral("At the end of the data"));
            choose(form.graphEndAtCodeCombo, QStringLiteral("At the following flight time:"));
            QVERIFY(form.graphEndAtValueEdit->isEnabled());
        });
    }

    // The marker widgets depend on the X variable being variable 0. The test moves away to
    // variable 3 and back, so hiding must be reversible within the same run.
    void anXVariableOtherThanTimeHidesTheMarkerWidgets()
    {
        PlotFixture f;
        PlotFixture::show(0, true);
        PlotFixture::show(3);
        f.global.plotOptions.showXMarkers = 1;
        CSimulationPlotSelectController controller(f.host);
        runSelection(controller, [](CSimulationPlotSelectDlg &form) {
            const QList<QWidget *> markers{form.rgbApogee, form.rgbBurnout, form.rgbEjection,
                                           form.graphShowApogeeMarker, form.graphShowBurnoutMarker,
                                           form.graphShowEjectionMarker};
            // isVisible is true only if the parents are visible as well, so these checks work only
            // inside the open form.
            QVERIFY(form.graphUseLineMarkers->isVisible());
            for (QWidget *widget : markers)
                QVERIFY(widget->isVisible());
            QCOMPARE(form.graphShowEjectionMarker->text(), QStringLiteral("Recovery device\ndeployment"));
            choose(form.axis0DataCombo, variableName(3));
            QVERIFY(!form.graphUseLineMarkers->isVisible());
            for (QWidget *widget : markers)
                QVERIFY(!widget->isVisible());
            choose(form.axis0DataCombo, variableName(0));
            QVERIFY(form.graphUseLineMarkers->isVisible());
            for (QWidget *widget : markers)
                QVERIFY(widget->isVisible());
        });
    }

    void saveInsertsANewNameAsRecordOne()
    {
        PlotFixture f;
        f.writeGraphLines({kHeader, "Alpha,0,0|0|0,3,0|0|0,1,-1,0|0|0,1,-1,0|0|0,1,-1,0|0|0,1,,,,0,0,0,0,1"});
        PlotFixture::show(0, true);
        PlotFixture::show(18, false, 2);
        graphCurveStyles()[18].color.setRgbF(1.0, 0.0, 0.5);
        f.global.plotOptions.graphStartAtCode = 1;
        f.global.plotOptions.graphStartAtValue = 1.5;
        f.global.plotOptions.useSingleGrid = false;
        CSimulationPlotSelectController controller(f.host);
        runSelection(controller, [](CSimulationPlotSelectDlg &form) {
            // The comma would split the name into two fields and shift the columns after it, so it
            // is stored as a space.
            form.graphNameEdit->setText(QStringLiteral("My,Graph"));
            form.saveThisGraphBtn->click();
        });
        const QStringList lines = f.graphLines();
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0), QString::fromLatin1(kHeader));
        QVERIFY(lines.at(2).startsWith(QStringLiteral("Alpha,")));
        const QStringList record = fields(lines.at(1));
        QCOMPARE(record.value(0), QStringLiteral("My Graph"));
        QCOMPARE(record.value(1), QStringLiteral("0"));
        QCOMPARE(record.value(3), QStringLiteral("18"));
        // QColor keeps each part as a 16-bit number, so 0.5 comes back as roughly 0.5000076. The
        // expected text therefore depends on rounding when the record is written.
        QCOMPARE(record.value(4), QStringLiteral("1|0|0.5"));
        QCOMPARE(record.value(5), QStringLiteral("2"));
        QCOMPARE(record.value(6), QStringLiteral("-1"));
        QCOMPARE(record.mid(15, 3), (QStringList{"", "", ""}));
        QCOMPARE(record.value(18), QStringLiteral("1"));
        QCOMPARE(record.value(19).toDouble(), 1.5);
        QCOMPARE(record.value(20), QStringLiteral("0"));
        QCOMPARE(record.value(22), QStringLiteral("0"));
        QVERIFY(f.prompts.calls().isEmpty());
    }

    void saveOverANameOfOtherCaseAsksAndReplacesIt()
    {
        PlotFixture f;
        f.writeGraphLines({kHeader, "Alpha,0,0|0|0,3,0|0|0,1,,,,,,,,,,,,,0,0,0,0,1",
                           "mygraph,0,0|0|0,3,0|0|0,1,,,,,,,,,,,,,0,0,0,0,1"});
        PlotFixture::show(0, true);
        PlotFixture::show(20);
        // Queued before the run, because the question is asked from within the modal form.
        f.prompts.answer(int(QzanPromptService::Yes));
        CSimulationPlotSelectController controller(f.host);
        runSelection(controller, [](CSimulationPlotSelectDlg &form) {
            form.graphNameEdit->setText(QStringLiteral("MyGraph"));
            form.saveThisGraphBtn->click();
        });
        QCOMPARE(f.prompts.texts(QStringLiteral("question")), QStringList{"Do you wish to replace the graph:\n\"MyGraph\""});
        const QStringList lines = f.graphLines();
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(1).startsWith(QStringLiteral("Alpha,")));
        QCOMPARE(fields(lines.at(2)).value(0), QStringLiteral("MyGraph"));
        QCOMPARE(fields(lines.at(2)).value(3), QStringLiteral("20"));
    }

    // The replace question is open while another window deletes the graph before: the graph replaces
    // its own record in the file as it is then, after the changed-file question.
    void aGraphIsReplacedByNameAfterAnotherWindowChangedTheFile()
    {
        PlotFixture f;
        f.writeGraphLines({kHeader, "Alpha,0,0|0|0,3,0|0|0,1,,,,,,,,,,,,,0,0,0,0,1",
                           "mygraph,0,0|0|0,3,0|0|0,1,,,,,,,,,,,,,0,0,0,0,1"});
        PlotFixture::show(0, true);
        PlotFixture::show(20);
        // Deleting record 1 while the question is open moves mygraph from record 2 to record 1. A
        // record number remembered from before the question would now be wrong, so the name has to
        // be looked up again.
        f.prompts.whileAsking([&f] {
            COXDatabase other(f.graphFile());
            QVERIFY(other.open(true));
            QVERIFY(other.deleteRecord(1));
        });
        // The answers are used in the order in which the prompts come: Yes for the replacement,
        // then 1 for the choice about the changed file.
        f.prompts.answer(int(QzanPromptService::Yes));
        f.prompts.answer(1);
        CSimulationPlotSelectController controller(f.host);
        runSelection(controller, [](CSimulationPlotSelectDlg &form) {
            form.graphNameEdit->setText(QStringLiteral("MyGraph"));
            form.saveThisGraphBtn->click();
        });
        QCOMPARE(f.prompts.texts(QStringLiteral("choice")).size(), 1);
        const QStringList lines = f.graphLines();
        // The header and one record remain: Alpha stays deleted and MyGraph is not added a second
        // time.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(fields(lines.at(1)).value(0), QStringLiteral("MyGraph"));
        QCOMPARE(fields(lines.at(1)).value(3), QStringLiteral("20"));
    }

    // The typed name differs from the stored one only in case, so a comparison of the whole file
    // also shows that the old spelling survives a No.
    void refusingTheReplacementWritesNothing()
    {
        PlotFixture f;
        const QStringList original{kHeader, "mygraph,0,0|0|0,3,0|0|0,1,,,,,,,,,,,,,0,0,0,0,1"};
        f.writeGraphLines(original);
        f.prompts.answer(int(QzanPromptService::No));
        CSimulationPlotSelectController controller(f.host);
        runSelection(controller, [](CSimulationPlotSelectDlg &form) {
            form.graphNameEdit->setText(QStringLiteral("MYGRAPH"));
            form.saveThisGraphBtn->click();
        });
        QCOMPARE(f.graphLines(), original);
    }

    // No graph file is written beforehand, so saving has to create the header line as well. Its 23
    // fields match the columns of kHeader.
    void savingIntoAMissingFileCreatesItWithItsHeader()
    {
        PlotFixture f;
        PlotFixture::show(0, true);
        PlotFixture::show(3);
        CSimulationPlotSelectController controller(f.host);
        runSelection(controller, [](CSimulationPlotSelectDlg &form) {
            form.graphNameEdit->setText(QStringLiteral("First"));
            form.saveThisGraphBtn->click();
        });
        const QStringList lines = f.graphLines();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(fields(lines.at(0)).size(), 23);
        QCOMPARE(fields(lines.at(1)).value(0), QStringLiteral("First"));
    }

    // The name is checked before the file is touched: a refused save must not leave a new file
    // behind.
    void savingWithoutANameTellsTheUser()
    {
        PlotFixture f;
        CSimulationPlotSelectController controller(f.host);
        runSelection(controller, [](CSimulationPlotSelectDlg &form) { form.saveThisGraphBtn->click(); });
        QCOMPARE(f.prompts.texts(QStringLiteral("message")),
                 QStringList{"You must specify a graph name in order to save the graph parameters."});
        QVERIFY(!QFile::exists(f.graphFile()));
    }

    // Removal ignores case too, so alpha deletes Alpha. Success clears the name edit, which is why
    // a new name is set before the second click.
    void removeDeletesTheRecordOrSaysItIsNotThere()
    {
        PlotFixture f;
        f.writeGraphLines({kHeader, "Alpha,0,0|0|0,3,0|0|0,1,,,,,,,,,,,,,0,0,0,0,1",
                           "Bravo,0,0|0|0,3,0|0|0,1,,,,,,,,,,,,,0,0,0,0,1"});
        CSimulationPlotSelectController controller(f.host);
        runSelection(controller, [](CSimulationPlotSelectDlg &form) {
            form.graphNameEdit->setText(QStringLiteral("alpha"));
            form.removeThisGraphBtn->click();
            QVERIFY(form.graphNameEdit->text().isEmpty());
            form.graphNameEdit->setText(QStringLiteral("Charlie"));
            form.removeThisGraphBtn->click();
        });
        const QStringList lines = f.graphLines();
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.at(1).startsWith(QStringLiteral("Bravo,")));
        // The list holds exactly one text, so the successful removal of alpha gave no message of
        // its own.
        QCOMPARE(f.prompts.texts(QStringLiteral("message")),
                 QStringList{"The graph named:\n\"Charlie\"\nis not in the database."});
    }

    // The host records the requested page, and the name is compared letter by letter as the
    // controller passes it.
    void helpShowsTheGraphSelectionPage()
    {
        PlotFixture f;
        CSimulationPlotSelectController controller(f.host);
        runSelection(controller, [](CSimulationPlotSelectDlg &form) { form.showHelpBtn->click(); });
        QCOMPARE(f.host.pages, QStringList{"Simulation_GraphSelectionScree"});
    }
};

// Because the Q_OBJECT class is defined in a .cpp file, the generated moc file has to be included
// after it; without that the slots have no meta-object code.
ORVEX_TEST(TestCSimulationPlotSelectController)
#include "tst_CSimulationPlotSelectController.moc"
