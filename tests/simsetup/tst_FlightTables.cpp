#include "FormContract.h"
#include "MotorFixture.h"
#include "common/TestMain.h"
#include "foundation/QzanConfigFile.h"
#include "model/CSimulationEvent.h"
#include "simsetup/CSimulationEventTable.h"
#include "simsetup/CWindTable.h"
#include "simulation/SimulationDefinition.h"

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
    std::vector<std::unique_ptr<CSimulationEvent>> owned;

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

QLineEdit *cellEdit(QTableWidget &table, int row, int col)
{
    return qobject_cast<QLineEdit *>(table.cellWidget(row, col));
}

QComboBox *kindBox(CSimulationEventTable &table, int row)
{
    return qobject_cast<QComboBox *>(table.cellWidget(row, CSimulationEventTable::KindCol));
}

} // namespace

class TestFlightTables : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_fixture = std::make_unique<MotorFixture>(); }
    void cleanup() { m_fixture.reset(); }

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
        QCOMPARE(binders.size(), 72);
        QCOMPARE(table.rowCount(), 24);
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
        table.setCurrentCell(1, 0);
        table.removeCurrentWindEntry();
        QCOMPARE(wind.count(), 1);
        QCOMPARE(wind.altitudeM[1], 0.0);
        QCOMPARE(table.currentRow(), 0);
        qDeleteAll(binders);
    }

    void windAppendStopsAt24()
    {
        SimulationDefinition definition;
        CWindTable table;
        UIDataMapList binders;
        table.setDefinition(&definition, binders);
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
        guiToValueAll(binders);
        QCOMPARE(definition.windTable.speedMs[0], 3.6);
        cellEdit(table, 0, 2)->setText("5");
        guiToValueAll(binders);
        QCOMPARE(definition.windTable.speedMs[0], 5.0);
        qDeleteAll(binders);
    }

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
            events.definition.booster1Staging.setStageRef(QStringLiteral("Booster 1"));
            events.definition.booster2Staging.setStageRef(QStringLiteral("Booster 2"));
            for (const char *stage : {"Sustainer", "Booster 1", "Booster 2"})
                events.add(stage, "Streamer");
        }
        CSimulationEventTable table;
        UIDataMapList binders;
        table.setDefinition(&events.definition, binders);
        QTEST(table.rowCount(), "rows");
        qDeleteAll(binders);
    }

    void simplifiedViewAndReading()
    {
        m_fixture->global->useSimplifiedFlightEvents = true;
        EventDefinition events;
        events.definition.booster2Staging.setStageRef(QStringLiteral("Booster"));
        CSimulationEvent *main = events.add("Sustainer", "Main");
        main->setTestType(0, 4);
        main->setTestType(1, 23);
        main->setTestValueTime(1, 3);
        CSimulationEvent *atSeparation = events.add("Booster", "Booster chute");
        atSeparation->setTestType(0, 24);
        atSeparation->setTestType(1, 28);
        CSimulationEvent *later = events.add("Booster", "Second chute");
        later->setTestType(0, 24);
        later->setTestType(1, 28);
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
        emit box->activated(box->currentIndex());
        QCOMPARE(main->testType(0), 3u);
        QCOMPARE(main->testType(1), 28u);
        QCOMPARE(main->testValueTime(0), 3.0);
        qDeleteAll(binders);
    }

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
        chute->setTestType(1, 22);
        table.clicked(1, 8);
        QVERIFY(table.isRowHidden(1));
        QCOMPARE(chute->testType(1), 28u);
        QCOMPARE(chute->testType(2), 28u);
        qDeleteAll(binders);
    }

    void columnWidthsRoundTrip()
    {
        QzanConfigFile *settings = m_fixture->global->settings();
        {
            CSimulationEventTable table;
            table.setColumnWidth(3, 211);
            table.saveSettings(settings);
        }
        int stored = 0;
        settings->getInt("CSimulationEventTable", "Col3Width", -1, stored);
        QCOMPARE(stored, 211);
        CSimulationEventTable table;
        QCOMPARE(table.columnWidth(3), 211);
    }

private:
    std::unique_ptr<MotorFixture> m_fixture;
};

ORVEX_TEST(TestFlightTables)
#include "tst_FlightTables.moc"
