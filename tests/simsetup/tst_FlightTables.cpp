/*
 * Checks the two tables in which a flight's wind entries and deployment events are edited. A test
 * fills a SimulationDefinition and hands it to a table with setDefinition(), which builds the
 * cells and, for the definition's values, adds binders to a list that the test must delete. Edits
 * then reach the definition through typed keys, through the table's own slots or through
 * guiToValueAll(), and the test compares the stored values with the shown ones. Units and the
 * simplified view are taken from the fixture's global object, so they are set before the table is
 * bound.
 */
#include "FormContract.h"
#include "MotorFixture.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "foundation/QzanConfigFile.h"
#include "model/CSimulationEvent.h"
#include "simsetup/CSimulationEventTable.h"
#include "simsetup/CWindTable.h"
#include "simulation/SimulationDefinition.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// A definition with events the test owns.
struct EventDefinition
{
    SimulationDefinition definition;
    // Owns the events, while the definition's list holds plain pointers to them. Each event is
    // allocated separately, so those pointers stay valid when the vector grows.
    std::vector<std::unique_ptr<CSimulationEvent>> owned;

    // The order of the calls fixes the order of the events in the table. The returned event stays
    // owned here, so the caller only sets its conditions.
    CSimulationEvent *add(const QString &stage, const QString &device)
    {
        owned.push_back(std::make_unique<CSimulationEvent>());
        CSimulationEvent *event = owned.back().get();
        event->setStageRef(stage);
        event->setPartDesc(device);
        definition.simulationEvents.append(event);
        return event;
    }
};

// Gives null when the cell holds no widget or one that is not a line edit.
QLineEdit *cellEdit(QTableWidget &table, int row, int col)
{
    return qobject_cast<QLineEdit *>(table.cellWidget(row, col));
}

// A shown wind table of a definition, active, so that its cells take the focus.
struct ShownWindTable
{
    CWindTable table;
    UIDataMapList binders;

    // The table and the binders go on writing to this definition, so it has to outlive the object.
    explicit ShownWindTable(SimulationDefinition &definition)
    {
        table.setDefinition(&definition, binders);
        table.resize(400, 600);
        table.show();
        QApplication::setActiveWindow(&table);
    }
    // The destructor body runs before the members are destroyed, so the binders go while the table
    // and its cells still exist.
    ~ShownWindTable() { qDeleteAll(binders); }

    // A mouse click at the left end of the cell, then the typed text and Enter.
    QLineEdit *type(int row, int col, const QString &text)
    {
        QLineEdit *edit = cellEdit(table, row, col);
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(2, edit->height() / 2));
        // Lets events posted by the click run before the first key arrives, so the cell is in the
        // state a user would type into.
        QTest::qWait(0);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        return edit;
    }
};

// Gives null when the row has no combo box in the kind column. An event's box sits in the first
// row of its block.
QComboBox *kindBox(CSimulationEventTable &table, int row)
{
    return qobject_cast<QComboBox *>(table.cellWidget(row, CSimulationEventTable::KindCol));
}

} // namespace

class TestFlightTables : public QObject
{
    Q_OBJECT
private slots:
    // The tables read their units and view mode from the fixture's global object, so each test and
    // data row starts from a new one.
    void init() { m_fixture = std::make_unique<MotorFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // Removing an entry closes the gap and clears the slot that falls free: 100, 200, 300 without
    // the middle one becomes 100, 300, 0. Metres are chosen so that the cell texts equal the
    // stored numbers.
    void windRemoveKeepsOrder()
    {
        m_fixture->global->altitudeUnit = LengthUnit::Meter;
        SimulationDefinition definition;
        WindTable &wind = definition.windTable;
        wind.setCount(3);
        const double altitudes[] = {100, 200, 300};
        for (int i = 0; i < 3; ++i)
            wind.altitudeM[i] = altitudes[i];
        CWindTable table;
        UIDataMapList binders;
        table.setDefinition(&definition, binders);
        // The cells are built for the full 24 rows whatever the count is, with one binder for each
        // of the three columns: 24 * 3 = 72.
        QCOMPARE(binders.size(), 72);
        QCOMPARE(table.rowCount(), 24);
        // Only rows below the count can be edited. With three entries, row 2 is enabled and row 3
        // is not.
        QVERIFY(table.cellWidget(2, 0)->isEnabled());
        QVERIFY(!table.cellWidget(3, 0)->isEnabled());
        table.setCurrentCell(1, 0);
        table.removeCurrentWindEntry();
        QCOMPARE(wind.count(), 2);
        QCOMPARE(wind.altitudeM[0], 100.0);
        QCOMPARE(wind.altitudeM[1], 300.0);
        QCOMPARE(wind.altitudeM[2], 0.0);
        QVERIFY(!table.cellWidget(2, 0)->isEnabled());
        QCOMPARE(table.currentRow(), 1);
        QCOMPARE(cellEdit(table, 1, 0)->text(), QString("300"));
        // Now the last entry goes. Nothing moves up into its place, so the current row has to step
        // back to 0, the entry that remains.
        table.setCurrentCell(1, 0);
        table.removeCurrentWindEntry();
        QCOMPARE(wind.count(), 1);
        QCOMPARE(wind.altitudeM[1], 0.0);
        QCOMPARE(table.currentRow(), 0);
        qDeleteAll(binders);
    }

    // Thirty calls are more than the 24 rows can take. The surplus ones must leave the count at
    // 24.
    void windAppendStopsAt24()
    {
        SimulationDefinition definition;
        CWindTable table;
        UIDataMapList binders;
        table.setDefinition(&definition, binders);
        // The first row is open although the count is still 0, so that a first entry can be typed
        // into an empty table.
        QVERIFY(table.cellWidget(0, 0)->isEnabled());
        for (int i = 0; i < 30; ++i)
            table.appendNewWindEntry();
        QCOMPARE(definition.windTable.count(), 24);
        QVERIFY(table.cellWidget(23, 2)->isEnabled());
        qDeleteAll(binders);
    }

    void windHeadersAndUnits()
    {
        m_fixture->global->altitudeUnit = LengthUnit::Foot;
        m_fixture->global->windSpeedUnit = VelocityUnit::MilePerHour;
        SimulationDefinition definition;
        definition.windTable.setCount(1);
        // A foot is 0.3048 m, so 304.8 m has to read 1000.
        definition.windTable.altitudeM[0] = 304.8;
        CWindTable table;
        UIDataMapList binders;
        table.setDefinition(&definition, binders);
        QVERIFY(table.horizontalHeaderItem(0)->text().endsWith("Ft."));
        QVERIFY(table.horizontalHeaderItem(2)->text().endsWith("MPH"));
        QCOMPARE(cellEdit(table, 0, 0)->text(), QString("1000"));
        qDeleteAll(binders);
    }

    // A shown value is rounded; only an edited cell writes back.
    void windKeepsUneditedValues()
    {
        m_fixture->global->windSpeedUnit = VelocityUnit::MeterPerSecond;
        SimulationDefinition definition;
        definition.windTable.setCount(1);
        definition.windTable.speedMs[0] = 3.6;
        CWindTable table;
        UIDataMapList binders;
        table.setDefinition(&definition, binders);
        QCOMPARE(cellEdit(table, 0, 2)->text(), QString("4"));
        // Nothing was edited, so 3.6 must survive although the cell reads "4". Otherwise
        // confirming the form untouched would change the stored speed.
        guiToValueAll(binders);
        QCOMPARE(definition.windTable.speedMs[0], 3.6);
        // setText() does not emit textEdited(), so the change must be noticed without that signal.
        cellEdit(table, 0, 2)->setText("5");
        guiToValueAll(binders);
        QCOMPARE(definition.windTable.speedMs[0], 5.0);
        qDeleteAll(binders);
    }

    // What is typed into the first row of an empty table becomes its first entry.
    void windTypedIntoTheFirstRowOfAnEmptyTableIsAnEntry()
    {
        m_fixture->global->windSpeedUnit = VelocityUnit::MeterPerSecond;
        SimulationDefinition definition;
        ShownWindTable shown(definition);
        QCOMPARE(definition.windTable.count(), 0);
        shown.type(0, 2, QStringLiteral("7"));
        QCOMPARE(definition.windTable.count(), 1);
        QCOMPARE(definition.windTable.speedMs[0], 7.0);
        // Typing makes row 0 a real entry but does not open the next row.
        QVERIFY(cellEdit(shown.table, 0, 0)->isEnabled() && !cellEdit(shown.table, 1, 0)->isEnabled());
    }

    // A click into a cell selects its text: what is typed replaces the shown value.
    void windTypingReplacesTheShownValue()
    {
        SimulationDefinition definition;
        definition.windTable.setCount(1);
        ShownWindTable shown(definition);
        QCOMPARE(cellEdit(shown.table, 0, 1)->text(), QStringLiteral("0"));
        // The click lands left of the shown "0". If the text were not selected, the typed digits
        // would go in front of it and give 2700 instead of 270.
        shown.type(0, 1, QStringLiteral("270"));
        QCOMPARE(definition.windTable.directionDeg[0], 270.0);
    }

    // Directions outside 0 to 360 degrees and negative speeds are refused with a message; the cell
    // shows the stored value again.
    void windValuesOutOfRangeAreRefused_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("direction past 360") << 1 << "361" << "A wind direction lies between 0 and 360 degrees.";
        QTest::newRow("negative direction") << 1 << "-10" << "A wind direction lies between 0 and 360 degrees.";
        QTest::newRow("negative speed") << 2 << "-3" << "A wind speed cannot be negative.";
    }
    void windValuesOutOfRangeAreRefused()
    {
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        m_fixture->global->windSpeedUnit = VelocityUnit::MeterPerSecond;
        // Has to exist before anything is typed, since it collects the message that the refused
        // value brings up.
        ScriptedPrompts prompts;
        SimulationDefinition definition;
        definition.windTable.setCount(1);
        definition.windTable.directionDeg[0] = 90;
        definition.windTable.speedMs[0] = 5;
        ShownWindTable shown(definition);
        QLineEdit *edit = shown.type(0, col, typed);
        // The whole list is compared, so a second message for the same value would fail as well.
        QCOMPARE(prompts.texts(QStringLiteral("message")), QStringList{message});
        QCOMPARE(definition.windTable.directionDeg[0], 90.0);
        QCOMPARE(definition.windTable.speedMs[0], 5.0);
        QCOMPARE(edit->text(), QString::number(col == 1 ? 90 : 5));
        // Taking the values of every cell, as OK does, keeps the stored ones too.
        edit->setText(typed);
        // The refused text is back in the cell without Enter having been pressed, so the range has
        // to be checked on this path too.
        guiToValueAll(shown.binders);
        QCOMPARE(definition.windTable.directionDeg[0], 90.0);
        QCOMPARE(definition.windTable.speedMs[0], 5.0);
    }

    // Tab out of the last entry moves on and adds no entry.
    void windTabAddsNoEntry()
    {
        SimulationDefinition definition;
        definition.windTable.setCount(2);
        ShownWindTable shown(definition);
        // Column 2 of row 1 is the last cell of the last entry, the place where a Tab could be
        // taken as a request for a new row.
        QLineEdit *last = cellEdit(shown.table, 1, 2);
        QTest::mouseClick(last, Qt::LeftButton);
        QTest::keyClick(last, Qt::Key_Tab);
        // The first Tab has moved the focus, so the second goes to whichever widget holds it now.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(definition.windTable.count(), 2);
    }

    // Each record takes four rows. Two chutes on one stage need 2 * 4 = 8. With three stages, two
    // booster staging records join the three devices, which gives 5 * 4 = 20.
    void eventRowCounts_data()
    {
        QTest::addColumn<int>("stages");
        QTest::addColumn<int>("rows");
        QTest::newRow("one stage, two chutes") << 1 << 8;
        QTest::newRow("three stages, a device each") << 3 << 20;
    }

    void eventRowCounts()
    {
        QFETCH(int, stages);
        EventDefinition events;
        if (stages == 1) {
            events.add("Sustainer", "Chute A");
            events.add("Sustainer", "Chute B");
        } else {
            // A staging record gets rows once its stage is named. In the single-stage case neither
            // booster is named, so only the events count.
            events.definition.booster1Staging.setStageRef(QStringLiteral("Booster 1"));
            events.definition.booster2Staging.setStageRef(QStringLiteral("Booster 2"));
            for (const char *stage : {"Sustainer", "Booster 1", "Booster 2"})
                events.add(stage, "Streamer");
        }
        CSimulationEventTable table;
        UIDataMapList binders;
        table.setDefinition(&events.definition, binders);
        // QTEST compares with the "rows" column of the current data row directly, so that value
        // needs no QFETCH.
        QTEST(table.rowCount(), "rows");
        qDeleteAll(binders);
    }

    // Rows 0 to 3 belong to the staging record, and the three events start at rows 4, 8 and 12,
    // which makes 16. The simplified view hides the staging record and shows one row for each
    // event, so three remain visible. The sentence in each row is worked out from the event's
    // stored conditions.
    void simplifiedViewAndReading()
    {
        m_fixture->global->useSimplifiedFlightEvents = true;
        EventDefinition events;
        events.definition.booster2Staging.setStageRef(QStringLiteral("Booster"));
        CSimulationEvent *main = events.add("Sustainer", "Main");
        main->setTestType(0, 4);
        main->setTestType(1, 23);
        // The time is stored with the second condition here, yet the simplified row must show it
        // as the event's single value of 3.
        main->setTestValueTime(1, 3);
        CSimulationEvent *atSeparation = events.add("Booster", "Booster chute");
        atSeparation->setTestType(0, 24);
        atSeparation->setTestType(1, 28);
        CSimulationEvent *later = events.add("Booster", "Second chute");
        later->setTestType(0, 24);
        later->setTestType(1, 28);
        // This event differs from the one before only in its time of 2, which turns "at stage
        // separation" into "Time after stage separation".
        later->setTestValueTime(0, 2);
        CSimulationEventTable table;
        UIDataMapList binders;
        table.setDefinition(&events.definition, binders);
        QCOMPARE(table.rowCount(), 16);
        for (int col : {4, 7, 8})
            QVERIFY(table.isColumnHidden(col));
        int visible = 0;
        for (int row = 0; row < table.rowCount(); ++row)
            visible += table.isRowHidden(row) ? 0 : 1;
        QCOMPARE(visible, 3);
        QVERIFY(table.isRowHidden(0)); // the staging record
        QCOMPARE(kindBox(table, 4)->currentText(), QString("Deploy at Time after apogee."));
        QCOMPARE(cellEdit(table, 4, 5)->text().toDouble(), 3.0);
        QCOMPARE(kindBox(table, 8)->currentText(), QString("Deploy at stage separation"));
        QCOMPARE(kindBox(table, 12)->currentText(), QString("Deploy at Time after stage separation."));
        // Reading wrote nothing.
        QCOMPARE(main->testType(0), 4u);
        QCOMPARE(main->testType(1), 23u);
        QCOMPARE(main->testCondition(0), 0u);
        // The user's choice stores the plain rule.
        QComboBox *box = kindBox(table, 4);
        // Emitted by hand because activated() stands for a choice by the user and
        // setCurrentIndex() does not send it. The pair 4 and 23 is then rewritten as 3 and 28, and
        // the time of 3 moves from the second condition to the first.
        emit box->activated(box->currentIndex());
        QCOMPARE(main->testType(0), 3u);
        QCOMPARE(main->testType(1), 28u);
        QCOMPARE(main->testValueTime(0), 3.0);
        qDeleteAll(binders);
    }

    // With this kind the time is calculated, so the value cell is locked. There is no staging
    // record here, so the event's block starts at row 0. A click in column 7 opens the next
    // condition row, and one in column 8 closes its own row again.
    void fullViewMaxEjectionDelay()
    {
        m_fixture->global->useSimplifiedFlightEvents = false;
        EventDefinition events;
        CSimulationEvent *chute = events.add("Sustainer", "Chute");
        chute->setTestType(0, 1);
        CSimulationEventTable table;
        UIDataMapList binders;
        table.setDefinition(&events.definition, binders);
        QVERIFY(!table.isColumnHidden(4));
        QCOMPARE(kindBox(table, 0)->currentText(), QString("Max ejection delay   "));
        QCOMPARE(table.item(0, 6)->text(), QString("Calculated Sec."));
        QVERIFY(!cellEdit(table, 0, 5)->isEnabled());
        QVERIFY(table.isRowHidden(1));
        table.clicked(0, 7);
        QVERIFY(!table.isRowHidden(1));
        // Gives the second condition a type of its own, so that the reset to 28 when its row is
        // closed can be seen.
        chute->setTestType(1, 22);
        table.clicked(1, 8);
        QVERIFY(table.isRowHidden(1));
        QCOMPARE(chute->testType(1), 28u);
        QCOMPARE(chute->testType(2), 28u);
        qDeleteAll(binders);
    }

    void columnWidthsRoundTrip()
    {
        // The inner scope ends the first table before the second is built, so the width can only
        // come from the settings.
        QzanConfigFile *settings = m_fixture->global->settings();
        {
            CSimulationEventTable table;
            table.setColumnWidth(3, 211);
            table.saveSettings(settings);
        }
        int stored = 0;
        // The default of -1 cannot be mistaken for a stored width, so a missing key would show up
        // in the comparison.
        settings->getInt("CSimulationEventTable", "Col3Width", -1, stored);
        QCOMPARE(stored, 211);
        // The constructor restores the widths by itself, without a separate call to load them.
        CSimulationEventTable table;
        QCOMPARE(table.columnWidth(3), 211);
    }

private:
    std::unique_ptr<MotorFixture> m_fixture;
};

ORVEX_TEST(TestFlightTables)
#include "tst_FlightTables.moc"
