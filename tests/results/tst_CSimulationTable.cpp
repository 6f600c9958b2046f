/*
 * Exercises the simulation table through a fixture that holds the rocket, the list of simulations,
 * the global options and scripted prompts. A test sets the display lists, adds simulations,
 * refreshes, and reads the cells back by column name; options changed later show only after
 * another refresh. A row number and a position in the simulation list are different things, since
 * two pages share one list and the table can be sorted, and the hidden index column links them.
 * Answers to menus and file dialogs are arranged before the call that opens them, because that
 * call blocks.
 */
#include "TableFixture.h"

#include "common/EventWaits.h"
#include "common/OutsideTools.h"
#include "common/TestMain.h"
#include "common/WriteFailure.h"
#include "foundation/QzanConfigFile.h"
#include "simulation/CSimListColumn.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using Entries = QList<CSimulationTable::MenuEntry>;

// Joins each menu entry's text and code, such as "Delete ...=7", so that one list comparison
// covers order, wording and codes. An entry without text and with code 0 becomes "=0".
QStringList entryTexts(const Entries &entries)
{
    QStringList texts;
    for (const auto &entry : entries)
        texts << QStringLiteral("%1=%2").arg(entry.text).arg(entry.code);
    return texts;
}

// A reader of RFC 4180 records: quoted fields may hold commas, doubled quotes and line breaks.
QList<QStringList> readCsv(const QString &text)
{
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Inside quotes a quote is ambiguous until the next character is seen: followed by
            // another it stands for one literal quote, otherwise it closes the field. The length
            // check keeps the look-ahead inside the text.
            if (c == '"' && i + 1 < text.size() && text.at(i + 1) == '"') {
                field += '"';
                // Skips the second quote of the pair, which would otherwise be taken for the
                // closing one.
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                // Commas and line breaks land here while the field is quoted, so they stay part of
                // the cell.
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            record << field;
            field.clear();
        } else if (c == '\n') {
            // The last field has no comma of its own, so the line break stores it. A line that
            // ends with a comma therefore gives one more, empty field, which the CSV test counts.
            record << field;
            records << record;
            record.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    // A record is complete only at its line break; characters after the last one are not returned.
    return records;
}

// A file that cannot be opened reads as empty, so a caller that compares it with the expected text
// fails there without a check of its own.
QByteArray fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Compares pixels, since the label's pixmap and the one loaded here are separate objects. A label
// without a picture never matches, not even when the resource itself fails to load.
bool samePicture(const QPixmap &shown, const char *resource)
{
    return !shown.isNull() && shown.toImage() == QPixmap(QLatin1String(resource)).toImage();
}

// Runs the action of that text in the next popup menu and closes it.
void chooseInNextMenu(const QString &text)
{
    // Must be called before the menu opens: the timer fires inside the menu's own event loop,
    // while the opening call is still blocked. The text is captured by value because this function
    // has returned by then.
    QTimer::singleShot(0, [text] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // With no popup open there is nothing to press, and the caller's own checks on the signal
        // then show that no entry was chosen.
        if (!menu)
            return;
        for (QAction *action : menu->actions())
            if (action->text() == text)
                menu->setActiveAction(action);
        // Return triggers the highlighted action and closes the menu, which lets the blocked call
        // go on.
        QTest::keyClick(menu, Qt::Key_Return);
    });
}

} // namespace

// The simulation tables: rows, lookups through the hidden index, refreshes, menus, CSV, summary,
// moved columns and stored widths.
class TestCSimulationTable : public QObject
{
    Q_OBJECT
private slots:
    // The simulation in the middle belongs to the other page, so list positions and rows part:
    // [C6R-5] is in row 1 and carries the number 1, but its place in the list is 2.
    void eachPageListsItsOwnSimulations()
    {
        TableFixture simulations;
        simulations.add("[A8R-3]");
        simulations.add("[B6R-4]", 0, true);
        simulations.add("[C6R-5]");
        simulations.refresh();
        QCOMPARE(simulations.table->rowCount(), 2);
        QCOMPARE(simulations.column("SimulationName"), QStringList({"[A8R-3]", "[C6R-5]"}));
        QCOMPARE(simulations.column("*SIMNUMBER"), QStringList({"0", "1"}));
        const int hidden = simulations.table->columnCount() - 1;
        QVERIFY(simulations.table->isColumnHidden(hidden));
        QCOMPARE(simulations.table->horizontalHeaderItem(hidden)->text(), QString("CSimulation index"));
        // The hidden cell holds the place in the whole list, not the row; the lookups of the other
        // tests depend on that.
        QCOMPARE(simulations.table->item(1, hidden)->text(), QString("2"));
        QCOMPARE(simulations.table->rowHeight(0), 27);
        QCOMPARE(simulations.table->iconSize(), QSize(32, 25));
        // Goes through the whole list, so the simulation that this page does not show must have
        // been given its rocket too.
        for (const auto &simulation : simulations.simulations)
            QCOMPARE(simulation->designRocket(), &simulations.rocket);
    }

    // The same four motors with the option off and on; the verdicts must stay with their motors
    // when rows are left out.
    void theRecommendedPageHidesNotRecommendedMotors_data()
    {
        QTest::addColumn<bool>("hide");
        QTest::addColumn<QStringList>("motors");
        QTest::addColumn<QStringList>("verdicts");
        QTest::newRow("all shown") << false << QStringList({"[A8R]", "[B6R]", "[C6R]", "[D12R]"})
                                   << QStringList({"Recommended", "Not Recommended", "Recommended", "Not Recommended"});
        QTest::newRow("not recommended hidden")
            << true << QStringList({"[A8R]", "[C6R]"}) << QStringList({"Recommended", "Recommended"});
    }
    void theRecommendedPageHidesNotRecommendedMotors()
    {
        QFETCH(bool, hide);
        QFETCH(QStringList, motors);
        QFETCH(QStringList, verdicts);
        TableFixture f(QStringLiteral("recommended_motors"));
        f.global.hideRecommended = hide;
        f.global.recMotorsDisplayList = QStringLiteral("0|3|15");
        // The counter gives the verdicts in turn: the motors at 0 and 2 are recommended, those at
        // 1 and 3 are not.
        int n = 0;
        for (const char *name : {"[A8R]", "[B6R]", "[C6R]", "[D12R]"})
            f.add(QLatin1String(name), 0, true)->setNinetyDegDanger(n++ % 2 == 0); // the overall verdict
        f.add(QStringLiteral("[E9N]")); // of the simulations page
        f.refresh();
        QCOMPARE(f.column("SimulationName"), motors);
        QCOMPARE(f.column("RecommendedMotorChecked"), verdicts);
        // The numbers must run on without a gap: with [B6R] hidden, [C6R] is number 1 and not 2.
        QStringList numbers;
        for (int row = 0; row < motors.size(); ++row)
            numbers << QString::number(row);
        QCOMPARE(f.column("*SIMNUMBER"), numbers);
    }

    // The flag is set to the good verdict on purpose, so the empty cell comes from the page and
    // not from missing data.
    void theVerdictCellIsEmptyOnTheSimulationsPage()
    {
        TableFixture f;
        f.global.simDisplayList = QStringLiteral("3|15");
        f.add("[A8R]")->setNinetyDegDanger(true);
        f.refresh();
        QCOMPARE(f.column("RecommendedMotorChecked"), QStringList{""});
    }

    // Only what follows the motor code is cut, inside each motor of each bracket:
    // "OX-C5-Plugged-1.5" loses both the delay and the ignition delay, while the dash within
    // "OX-C5" or "TW-A8R" stays. The space at the end of the name is kept as well.
    void theDelayIsCutFromTheCellOnly_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("motors");
        QTest::addColumn<QString>("shown");
        QTest::newRow("recommended") << "recommended_motors" << "[C6R-5]" << "[C6R]";
        QTest::newRow("simulations") << "simulations" << "[C6R-5]" << "[C6R-5]";
        QTest::newRow("no delay") << "recommended_motors" << "[D12R]" << "[D12R]";
        QTest::newRow("a code with a dash") << "recommended_motors" << "[TW-A8R-3]" << "[TW-A8R]";
        QTest::newRow("a code with a dash, no delay") << "recommended_motors" << "[TW-A8R]" << "[TW-A8R]";
        QTest::newRow("two motors and an ignition delay")
            << "recommended_motors" << "[OX-C5-0, OX-C5-Plugged-1.5] [E9N-6] " << "[OX-C5, OX-C5] [E9N] ";
    }
    void theDelayIsCutFromTheCellOnly()
    {
        QFETCH(QString, page);
        QFETCH(QString, motors);
        QFETCH(QString, shown);
        TableFixture f(page);
        // Both pages get the name column alone, so the rows of the test differ only by page and
        // motor.
        f.global.recMotorsDisplayList = QStringLiteral("3");
        f.global.simDisplayList = QStringLiteral("3");
        CSimulation *simulation = f.add(motors, 0, page == "recommended_motors");
        f.refresh();
        QCOMPARE(f.column("SimulationName"), QStringList{shown});
        // The shortening is for display; the simulation must keep its full name.
        QCOMPARE(simulation->simulationName(), motors);
    }

    // After sorting, a row no longer equals a place in the list, so each lookup has to go through
    // the hidden index, which moves along with its row.
    void aSortedTableStillFindsItsSimulations()
    {
        TableFixture f;
        f.global.simDisplayList = QStringLiteral("3|4");
        CSimulation *low = f.add("[A8R]", 100);
        CSimulation *high = f.add("[C6R]", 900);
        CSimulation *middle = f.add("[B6R]", 400);
        f.refresh();
        const int altitude = f.columnOf("MaxAltitude");
        f.table->sortItems(altitude, Qt::DescendingOrder);
        QCOMPARE(f.column("SimulationName"), QStringList({"[C6R]", "[B6R]", "[A8R]"}));
        // Altitudes 900, 400 and 100 from the top. They were added as low, high, middle, so the
        // rows hold the list places 1, 2 and 0.
        const QList<CSimulation *> byRow{high, middle, low};
        const QList<int> listIndex{1, 2, 0};
        QSignalSpy clicks(f.table, &CSimulationTable::doubleClickSimIndex);
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(f.table->simulationAtRow(row), byRow.at(row));
            QCOMPARE(f.table->rowOfSimulation(byRow.at(row)), row);
            // Emits the table's own signal in place of a mouse double click. The signal that
            // follows must carry the list place, which differs from the row in each of the three
            // rows.
            emit f.table->cellDoubleClicked(row, 0);
            // Taking the entry out leaves the spy empty, so every pass reads the signal of its own
            // row.
            QCOMPARE(clicks.takeFirst().at(0).toInt(), listIndex.at(row));
        }
        QList<CSimulation *> all;
        // Returns the count and fills the list in the order of the rows shown, not of the list.
        QCOMPARE(f.table->allSimulations(all), 3);
        QCOMPARE(all, byRow);
        // First-selection order, each once.
        f.table->selectionModel()->select(f.table->model()->index(2, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The second selection names another column, yet the Rows flag takes in the whole row. Row
        // 2 was selected before row 0, so the result is low, then high, and the several selected
        // cells of a row give one simulation.
        f.table->selectionModel()->select(f.table->model()->index(0, 1),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QList<CSimulation *> selected;
        QCOMPARE(f.table->selectedSimulations(selected), 2);
        QCOMPARE(selected, (QList<CSimulation *>{low, high}));
    }

    // A row that does not exist and a row whose simulation has gone must both give a null pointer
    // instead of reading past the end of the list.
    void rowsOutsideTheTableAndStaleIndicesGiveNoSimulation()
    {
        TableFixture f;
        f.add("[A8R]");
        f.add("[B6R]");
        f.refresh();
        QVERIFY(!f.table->simulationAtRow(-1));
        QVERIFY(!f.table->simulationAtRow(2));
        // Row 1 still stores the list place 1, but the list now has a single element, so the
        // stored index lies just past its end.
        f.simulations.pop_back(); // the document lost it; the table was not refreshed yet
        QVERIFY(!f.table->simulationAtRow(1));
        QCOMPARE(f.table->simulationAtRow(0), f.simulations.front().get());
    }

    // New simulations must appear even when the column set sees nothing to do, since rows and
    // columns change independently.
    void unchangedColumnsStillRebuildTheRows()
    {
        TableFixture f;
        // With equal lists the column set reports no change after its first refresh.
        f.global.simDisplayList = f.global.recMotorsDisplayList = QStringLiteral("3|4");
        f.add("[A8R]");
        f.refresh();
        // A width set by hand serves as a trace: it survives only if the later refresh leaves the
        // columns alone.
        f.table->setColumnWidth(0, 211);
        // Starts as true so that the false checked below can only have been written by the call.
        bool changed = true;
        f.table->columns().refresh(&changed);
        QVERIFY(!changed);
        f.add("[B6R]");
        f.refresh();
        QCOMPARE(f.column("SimulationName"), QStringList({"[A8R]", "[B6R]"}));
        QCOMPARE(f.table->columnWidth(0), 211);
    }

    // A refresh of the columns that finds the same columns under the same headers keeps the table as
    // it is, its rows with it; a list changed since rebuilds the columns.
    void theSameColumnsKeepTheTableAsItIs()
    {
        TableFixture f;
        // Different lists: the column set reports a change at every refresh.
        f.global.simDisplayList = QStringLiteral("3|4");
        f.global.recMotorsDisplayList = QStringLiteral("6");
        f.add("[A8R]");
        f.refresh();
        QCOMPARE(f.column("SimulationName"), QStringList({"[A8R]"}));
        // Removed columns are the sign of a rebuild. Comparing the cells alone would not show one,
        // because a rebuilt table can hold the same text.
        QSignalSpy removed(f.table->model(), &QAbstractItemModel::columnsRemoved);
        f.table->handleRefresh(0x10);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(f.column("SimulationName"), QStringList({"[A8R]"}));

        // The same two columns in another order count as a change. One removal signal is expected
        // in all, and the rows must be there again afterwards.
        f.global.simDisplayList = QStringLiteral("4|3");
        f.refresh();
        QCOMPARE(removed.count(), 1);
        QCOMPARE(f.table->shownColumns(), QVector<int>({4, 3}));
        QCOMPARE(f.column("SimulationName"), QStringList({"[A8R]"}));
    }

    // The same columns under other headers, after the altitude's unit or the names' length was
    // changed, show the headers chosen.
    void theSameColumnsTakeTheHeadersChosen()
    {
        TableFixture f;
        f.global.useLongColumnNames = false;
        f.global.altitudeUnit = LengthUnit::Meter;
        f.global.simDisplayList = QStringLiteral("0|4");
        f.add("[A8R]", 304.8);
        f.refresh();
        // Headers may be broken over several lines, so line breaks are turned into spaces before
        // the comparison.
        const auto header = [&f](int j) { return f.table->horizontalHeaderItem(j)->text().replace('\n', ' '); };
        QCOMPARE(header(0), QString("Sim."));
        // The metre header must differ from the foot header first; otherwise the check after the
        // unit change would prove nothing.
        QVERIFY(header(1) != QString("Alt. Ft."));

        f.global.altitudeUnit = LengthUnit::Foot;
        // The display list has not changed here, so comparing column numbers alone would miss the
        // new unit.
        f.refresh();
        QCOMPARE(header(0), QString("Sim."));
        QCOMPARE(header(1), QString("Alt. Ft."));

        f.global.useLongColumnNames = true;
        f.refresh();
        QCOMPARE(header(0), QString("Simulation"));
        QVERIFY(header(1).startsWith("Max. altitude"));
    }

    void aRefreshAskedForDuringARefreshIsDropped()
    {
        TableFixture f;
        f.add("[A8R]");
        f.refresh();
        // Set to zero after the first refresh, so the counter covers only the two refreshes that
        // follow.
        f.rocketRequests = 0;
        // Posted before the refresh; delivered while the refresh processes events.
        QMetaObject::invokeMethod(f.table, "handleRefresh", Qt::QueuedConnection, Q_ARG(int, 0x20));
        // While this refresh processes events the posted call arrives nested inside it. Carrying
        // out that call would rebuild the rows in the middle of a rebuild, so it has to be dropped
        // and not postponed.
        f.table->handleRefresh(0x20);
        // Delivers a call that might still be waiting, so that a late second refresh is counted as
        // well.
        QCoreApplication::processEvents();
        QCOMPARE(f.rocketRequests, 1);
        // The state is asked of the class and not of one table; left set, it would also block
        // refreshes in the tests that follow.
        QVERIFY(!CSimulationTable::isRefreshing());
    }

    // Updates a single row after a new run, with no refresh of the table.
    void aRerunShowsItsNewFinalState()
    {
        TableFixture f;
        f.global.simDisplayList = QStringLiteral("0|2|3");
        // Moves the tested simulation to list place 1 while it stays in row 0, so that mistaking
        // one for the other would update the wrong row or none.
        f.add("[B6R]", 0, true); // on the other page: list index 0
        CSimulation *simulation = f.add("[A8R]");
        QCOMPARE(simulation->finalState(), 5);
        f.refresh();
        const int state = f.columnOf("FinalState");
        // The state is shown by a label placed in the cell, and the cell has no item, as checked
        // below; reading it as text would find nothing.
        auto *label = qobject_cast<QLabel *>(f.table->cellWidget(0, state));
        QVERIFY(label);
        QVERIFY(samePicture(label->pixmap(Qt::ReturnByValue), ":/images/SimUnknown.png"));
        QVERIFY(!f.table->item(0, state));
        simulation->setFinalState(1);
        simulation->setSimulationName("[A8R-3]");
        f.table->updateSimulationRow(simulation);
        // Reads the label fetched before the update, so the picture must be changed in place; a
        // new label in the cell would leave this one stale.
        QVERIFY(samePicture(label->pixmap(Qt::ReturnByValue), ":/images/SimDeployAt.png"));
        // The number must still be the row and not the list place, which is 1 here.
        QCOMPARE(f.column("*SIMNUMBER"), QStringList{"0"});
        QCOMPARE(f.column("SimulationName"), QStringList{"[A8R-3]"});
    }

    void everyFinalStateHasItsPicture_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("picture");
        // The position in this array is the state code, so the order must follow the codes 0 to 8.
        const char *const pictures[] = {"SimDeployBefore", "SimDeployAt", "SimDeployAfter",
                                        "SimNoLiftoff",    "SimPrang",    "SimUnknown",
                                        "SimDQ",           "SimEndApogee", "SimTimeLimit"};
        for (int code = 0; code < 9; ++code)
            QTest::addRow("%d", code) << code << QString(":/images/%1.png").arg(pictures[code]);
        // The first code past the known ones: its cell still has a label, but with a null picture.
        QTest::newRow("9") << 9 << QString();
    }
    void everyFinalStateHasItsPicture()
    {
        QFETCH(int, code);
        QFETCH(QString, picture);
        TableFixture f;
        f.global.simDisplayList = QStringLiteral("2");
        f.add("[A8R]")->setFinalState(code);
        f.refresh();
        auto *label = qobject_cast<QLabel *>(f.table->cellWidget(0, 0));
        QVERIFY(label);
        if (picture.isEmpty())
            QVERIFY(label->pixmap(Qt::ReturnByValue).isNull());
        else
            QVERIFY(samePicture(label->pixmap(Qt::ReturnByValue), picture.toLatin1().constData()));
    }

    // A flight still in the air when its time ran out: its picture says so, its tool tip tells the
    // rocket's altitude then, and its flight time is more than the limit, not a landing at 0.
    void aFlightThatRanOutOfTimeSaysSo()
    {
        TableFixture f;
        f.global.altitudeUnit = LengthUnit::Foot;
        f.global.simDisplayList = QStringLiteral("0|2|3|4|19");
        CSimulation *landed = f.add("[A8R-5]", 120);
        // An ordinary landing beside the unfinished flight, so that the special texts are shown to
        // belong to one row only.
        landed->setFinalState(2);
        landed->setTimeToLanding(123.4);
        CSimulation *aloft = f.add("[OX-M200-0]", 16000);
        aloft->setFinalState(8);
        // The altitude is given in metres and shown in feet: 619 / 0.3048 is about 2030.84.
        aloft->setAltitudeAtTimeLimit(619);
        auto *layout = new QVBoxLayout(&f.page);
        layout->addWidget(f.table);
        f.page.resize(900, 160);
        f.page.show();
        f.refresh();
        // The picture saved below needs the page on screen and laid out, so the test waits until
        // the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&f.page));
        QCOMPARE(f.column("TimeToLanding"), QStringList({"  123.40", "> 3600.00"}));
        const int state = f.columnOf("FinalState");
        auto *shownLanded = qobject_cast<QLabel *>(f.table->cellWidget(0, state));
        auto *shownAloft = qobject_cast<QLabel *>(f.table->cellWidget(1, state));
        QVERIFY(shownLanded && shownAloft);
        QVERIFY(samePicture(shownAloft->pixmap(Qt::ReturnByValue), ":/images/SimTimeLimit.png"));
        QCOMPARE(shownAloft->toolTip(), QString("The flight reached its time limit before the rocket landed.\n"
                                                "Time limit: 3600.000 Sec.\n"
                                                "Altitude at the time limit: "
                                                    + QString::number(619 / 0.3048, 'f', 5) + " Ft."));
        // A flight that landed has no tool tip, since there is nothing to explain.
        QCOMPARE(shownLanded->toolTip(), QString());
        const QString folder = QCoreApplication::applicationDirPath() + "/screenshots";
        // The folder is created first because saving the picture does not create missing folders.
        QDir().mkpath(folder);
        f.page.grab().save(folder + "/CSimulationTable-time-limit.png");

        // Flown again, it landed: the row says so.
        aloft->setFinalState(0);
        aloft->setTimeToLanding(3412.5);
        // The row update must also take things away: the same label loses its tool tip, and the
        // time goes back from "> 3600.00" to a plain number.
        f.table->updateSimulationRow(aloft);
        QVERIFY(samePicture(shownAloft->pixmap(Qt::ReturnByValue), ":/images/SimDeployBefore.png"));
        QCOMPARE(shownAloft->toolTip(), QString());
        QCOMPARE(f.column("TimeToLanding").value(1), QString(" 3412.50"));
    }

    void theCsvFileHoldsEveryShownCell()
    {
        TableFixture f;
        f.global.useLongColumnNames = false;
        f.global.altitudeUnit = LengthUnit::Foot;
        f.global.simDisplayList = QStringLiteral("0|2|17|4");
        // This comment holds a comma and quotes, the next one a line break; each would tear the
        // table apart if the cell were not quoted. The first is to be written as "a,""b""".
        f.add("[A8R]", 304.8)->setComments(QStringLiteral("a,\"b\""));
        f.add("[B6R]", 30.48)->setComments(QStringLiteral("first line\nsecond line"));
        f.refresh();
        const QString file = f.folder.path() + "/table.csv";
        f.prompts.answer(file);
        QString text;
        f.table->exportCsv(text);
        // Examines what the user was offered: the title, the suggested path in the user's data
        // folder and the file filter.
        const ScriptedPrompts::Call call = f.prompts.calls().first();
        QCOMPARE(call.title, QString("Save File"));
        QCOMPARE(call.text, f.global.userDataFolder + "table.csv");
        QCOMPARE(call.initial.toString(), QString("csv(*csv)"));
        const QString written = QString::fromUtf8(fileText(file));
        // The text handed back and the content of the file must be the same, so it is enough to
        // examine one of them below.
        QCOMPARE(written, text);
        const QList<QStringList> records = readCsv(written);
        QCOMPARE(records.size(), 3);
        // The fifth, empty field comes from the comma at the end of the line.
        QCOMPARE(records.at(0), QStringList({"Sim.", "Res.", "Com.", "Alt. Ft.", ""}));
        // The result column shows a picture and has no text, so its field is empty but keeps its
        // place between the commas.
        QCOMPARE(records.at(1).mid(0, 3), QStringList({"0", "", "a,\"b\""}));
        QCOMPARE(records.at(2).mid(0, 3), QStringList({"1", "", "first line\nsecond line"}));
        // 304.8 m are 1000 feet. The cell is padded with spaces, hence the trimming.
        QVERIFY(records.at(1).at(3).trimmed().startsWith("1000.00"));
        QCOMPARE(records.at(1).size(), 5); // every line ends with ","
        QCOMPARE(records.at(2).last(), QString());
        QVERIFY(written.startsWith("Sim.,Res.,Com.,Alt. Ft.,\n"));
    }

    // Cancelling affects the file only: the caller still gets the table's text, nothing is written
    // and no message appears.
    void aCancelledCsvDialogWritesNothing()
    {
        TableFixture f;
        f.add("[A8R]");
        f.refresh();
        f.prompts.cancel();
        QString text;
        f.table->exportCsv(text);
        QVERIFY(!text.isEmpty());
        QCOMPARE(QDir(f.folder.path()).entryList(QDir::Files), QStringList());
        // The suggested path lies in the user's data folder, so a file written there in spite of
        // the cancelling would escape the check above.
        QCOMPARE(QDir(f.global.userDataFolder).entryList({"*.csv"}, QDir::Files), QStringList());
        QCOMPARE(f.prompts.texts("message"), QStringList());
    }

    void anUnwritableCsvPathIsReported()
    {
        TableFixture f;
        f.add("[A8R]");
        f.refresh();
        // The folder "missing" does not exist, so opening the file for writing fails.
        const QString file = f.folder.path() + "/missing/table.csv";
        f.prompts.answer(file);
        QString text;
        f.table->exportCsv(text);
        QCOMPARE(f.prompts.texts("message"), QStringList{"Cannot write the file:\n" + file});
    }

    void theCellMenuOffersTheCommandsOfItsPage_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("entries");
        // Both pages share these entries and codes. Edit exists on the simulations page only, and
        // Export Table has code 9 there but 10 on the recommended page, so a receiver can tell the
        // pages apart by the code.
        const QStringList common{"Load engines=2",          "Plot graph ...=3", "Display details ...=4",
                                 "3D Flight profile ...=5", "Predict optimal mass ...=6", "=0",
                                 "Delete ...=7",            "=0",               "Rerun ...=8"};
        QTest::newRow("simulations") << "simulations"
                                     << (QStringList{"Edit ...=1"} + common
                                         + QStringList{"Export Table ...=9", "Organize Columns ...=11"});
        QTest::newRow("recommended") << "recommended_motors"
                                     << (common + QStringList{"Export Table ...=10", "Organize Columns ...=11"});
    }
    void theCellMenuOffersTheCommandsOfItsPage()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, entries);
        TableFixture f(page);
        QCOMPARE(entryTexts(f.table->contextMenuEntries()), entries);
        QCOMPARE(entryTexts(f.table->headerMenuEntries()),
                 page == "simulations" ? QStringList{"Organize Columns ...=1"}
                                       : QStringList({"Organize Columns ...=1", "Show Only Recommended Motors=2"}));
    }

    void theChosenCellMenuEntrySendsItsCode()
    {
        TableFixture f;
        f.add("[A8R]");
        f.refresh();
        QSignalSpy chosen(f.table, &CSimulationTable::contextMenuSelection);
        f.table->setCurrentCell(0, 0);
        // Arranged before the menu is opened on the next line, which returns only after an entry
        // was chosen.
        chooseInNextMenu("Export Table ...");
        f.table->displayContextMenu(QPoint(5, 5));
        QCOMPARE(chosen.size(), 1);
        // Code 9 is Export Table on the simulations page, as listed in the test above.
        QCOMPARE(chosen.first().at(0).toInt(), 9);
    }

    void anEmptyTableOpensNoMenu()
    {
        TableFixture f;
        f.refresh();
        QSignalSpy chosen(f.table, &CSimulationTable::contextMenuSelection);
        bool opened = false;
        // Also guards against a hanging test: a menu that did open would block the call below, and
        // this timer would close it from within the menu's event loop.
        QTimer::singleShot(0, [&opened] {
            if (QWidget *menu = QApplication::activePopupWidget()) {
                opened = true;
                menu->close();
            }
        });
        f.table->displayContextMenu(QPoint(5, 5));
        // If no menu ran an event loop, the timer is still pending. It has to fire here, before
        // the flag is read and while the variable it refers to still exists.
        QCoreApplication::processEvents();
        QVERIFY(!opened);
        QCOMPARE(chosen.size(), 0);
    }

    // Opens the header's menu with a real event, chooses its last entry and expects both the
    // option and the rows to follow at once.
    void theHeaderMenuTogglesTheRecommendedOnlyRows()
    {
        TableFixture f(QStringLiteral("recommended_motors"));
        f.global.recMotorsDisplayList = QStringLiteral("3");
        f.add("[A8R]", 0, true)->setNinetyDegDanger(true);
        f.add("[B6R]", 0, true)->setNinetyDegDanger(false);
        f.refresh();
        QCOMPARE(f.table->rowCount(), 2);
        QStringList offered;
        QTimer::singleShot(0, [&offered] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // Records text and check mark before anything is chosen, so the list shows the state
            // the user was offered.
            for (QAction *action : menu->actions())
                offered << action->text() + (action->isCheckable() ? (action->isChecked() ? " [x]" : " [ ]") : "");
            menu->setActiveAction(menu->actions().last());
            QTest::keyClick(menu, Qt::Key_Return);
        });
        // The event goes to the horizontal header and not to the table, since the two have
        // different menus. Sending it is synchronous, so the menu has closed by the next check.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
        QApplication::sendEvent(f.table->horizontalHeader(), &event);
        QCOMPARE(offered, QStringList({"Organize Columns ...", "Show Only Recommended Motors [ ]"}));
        QVERIFY(f.global.hideRecommended);
        QCOMPARE(f.column("SimulationName"), QStringList{"[A8R]"});
    }

    void aMovedColumnMovesItsDisplayListEntry()
    {
        TableFixture f;
        f.global.simDisplayList = QStringLiteral("0|1|2|13|3");
        f.add("[A8R]");
        f.refresh();
        // The arguments are those of QHeaderView::sectionMoved: the section, its old place and its
        // new one. Entry 1 leaves place 1 for place 3, so 0|1|2|13|3 becomes 0|2|13|1|3.
        f.table->saveHeaders(1, 1, 3);
        QCOMPARE(f.global.simDisplayList, QString("0|2|13|1|3"));
        QCOMPARE(f.table->shownColumns(), QVector<int>({0, 2, 13, 1, 3}));
        // The new order has become the order of the columns themselves. A section still displaced
        // in the header would apply the move a second time.
        QCOMPARE(f.table->horizontalHeader()->visualIndex(3), 3);
    }

    void aDraggedHeaderSectionIsSaved()
    {
        TableFixture f;
        f.global.simDisplayList = QStringLiteral("0|1|2|13|3");
        f.add("[A8R]");
        f.refresh();
        // Drags column 0 to place 2, which gives 1|2|0|13|3. The comparison below waits, since the
        // list need not be saved before this call returns.
        f.table->horizontalHeader()->moveSection(0, 2);
        QTRY_COMPARE_WITH_TIMEOUT(f.global.simDisplayList, QString("1|2|0|13|3"), orvextest::kEventWaitMs);
        QCOMPARE(f.table->shownColumns(), QVector<int>({1, 2, 0, 13, 3}));
    }

    void columnWidthsAreStoredPerColumnOfTheFullList()
    {
        QzanConfigFile *settings = nullptr;
        {
            TableFixture f;
            f.global.simDisplayList = QStringLiteral("3|4");
            f.add("[A8R]");
            f.refresh();
            // The second shown column is number 4 of the full list, so its width must be stored as
            // Col4Width and not under its place, 1.
            f.table->setColumnWidth(1, 177);
            f.table->columnClicked(1);
            settings = f.global.settings();
            f.table->saveSettings(settings);
            int width = 0;
            QVERIFY(settings->getInt("CSimulationTable", "Col4Width", 0, width));
            QCOMPARE(width, 177);
            QVERIFY(settings->getInt("CSimulationTable", "Col28Width", 0, width));
            // Column 28 is not shown and has no width to store; -1 marks that, and the default of
            // 0 passed here shows that the value was really written.
            QCOMPARE(width, -1);
            QString sort;
            QVERIFY(settings->getString("CSimulationTable", "SortCol", QString(), sort));
            // The sort column is stored by its number in the full list as well, so it stays right
            // when the columns are reordered.
            QCOMPARE(sort, QString("4"));
            // A new table of the same settings shows the stored width; columns without one fit
            // their header.
            auto *again = new CSimulationTable(&f.page);
            // The second table takes everything from the settings saved above; it shares the page
            // but no state with the first one.
            again->handleRefresh(0x30);
            QCOMPARE(again->columnWidth(1), 177);
            QVERIFY(again->columnWidth(0) > 0);
            // Column 0 was never resized, so it must have exactly the width its header asks for.
            QCOMPARE(again->columnWidth(0), again->horizontalHeader()->sectionSizeHint(0));
        }
    }

    void theSummaryEmbedsOnePicturePerRow()
    {
        REQUIRE_TOOL(xmllint, "xmllint");
        TableFixture f;
        f.global.tableFontSize = QStringLiteral("large");
        f.global.simDisplayList = QStringLiteral("0|2|3");
        // The angle brackets must come out as &lt; and &gt;, or the browser would take part of the
        // name for a tag.
        f.rocket.setName(QStringLiteral("Kestrel <Nine>"));
        // States 1 and 4 both have a picture, so each of the two rows must embed one.
        f.add("[A8R]")->setFinalState(1);
        f.add("[B6R]")->setFinalState(4);
        f.refresh();
        QString html;
        f.table->summaryHtml(html);
        QVERIFY(html.contains("<h1>Kestrel &lt;Nine&gt; - Simulation summary</h1>\n<br><table bg=\"#FFFFFF\" "
                              "width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"0\" "
                              "style='font-size: large;'><tr><th>Simulation</th>"));
        QCOMPARE(html.count("<img src=\"data:image/png;base64, "), 2);
        QCOMPARE(html.count("height=\"30\" width=\"30\""), 2);
        // One header row and two simulations.
        QCOMPARE(html.count("<tr>"), 3);
        QVERIFY(html.endsWith("</table></body>\n</html>\n"));
        const QString file = f.folder.path() + "/summary.html";
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(html.toUtf8());
        // Closed before xmllint starts, so the whole text has left the buffer and is on disk.
        out.close();
        QString complaint;
        QVERIFY2(orvextest::runTool(xmllint, {"--html", "--noout", file}, complaint), qPrintable(complaint));
        // With --noout the tool prints nothing but its complaints, so any output at all means that
        // the page is malformed, even if the run counts as successful.
        QCOMPARE(complaint, QString());
    }
};

// The test class has Q_OBJECT in a source file, so the moc file included below must follow the
// class definition.
ORVEX_TEST(TestCSimulationTable)
#include "tst_CSimulationTable.moc"
