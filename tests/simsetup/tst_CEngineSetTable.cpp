/*
 * Checks the table that lists the loadouts of all stages and lets the user edit, copy, clear and
 * choose their motors. Most tests take the same path: Loadouts builds the engine sets,
 * setDefinition() fills the rows, a user action is imitated, and then the loadout, the cell and
 * the engineSetChanged signals are compared. The signal carries a mount's serial number, or -1
 * after the actions on the whole table. MotorFixture holds the settings the table works with and
 * is renewed for each test and data row. Calls that open a modal dialog return only once it
 * closes, so a ModalDriver is set up beforehand to operate it.
 */
#include "FormContract.h"
#include "MotorFixture.h"
#include "common/LanguageSetting.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "foundation/QzanConfigFile.h"
#include "foundation/QzanXmlStream.h"
#include "foundation/widgets/UIEditValue.h"
#include "model/COrvexDoc.h"
#include "model/CRocket.h"
#include "simsetup/CEngineSetTable.h"
#include "simsetup/CEngineTable.h"
#include "simsetup/CSimulationDelayDlg.h"
#include "simsetup/engineSelectionDlg.h"
#include "simulation/SimulationDefinition.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <vector>

namespace {

// A definition whose loadouts the test owns.
struct Loadouts
{
    SimulationDefinition definition;
    // The definition lists plain pointers to these loadouts, so a Loadouts object is declared
    // before the table that shows it and outlives it. The index here is the order of the add()
    // calls, which need not be the row order.
    std::vector<std::unique_ptr<CEngineSet>> owned;

    // Stages are counted from 1 here and from 0 in the definition. The returned pointer stays
    // valid over later calls, because a growing vector moves the unique_ptrs and not the loadouts
    // they point to. A delay of -2 stands for plugged and -1 for not set.
    CEngineSet *add(int stage, int serialNo, double diameterMm, const QString &maker, const QString &code,
                    double delay)
    {
        owned.push_back(fixtureLoadout(serialNo, diameterMm, maker, code, delay));
        CEngineSet *loadout = owned.back().get();
        definition.engineSetsOfStage(stage - 1).append(loadout);
        return loadout;
    }
};

// Keeps the order of the entries, so comparisons with the result also check where an added delay
// is placed.
QStringList itemsOf(const QComboBox *box)
{
    QStringList items;
    for (int index = 0; index < box->count(); ++index)
        items << box->itemText(index);
    return items;
}

// The first row replaces the selection and becomes current; the others are added through the
// selection model, since making each one current the same way would drop the rows before it. The
// order of the list matters: unloading() relies on {2, 1} being reported in that order.
void selectRows(CEngineSetTable &table, std::initializer_list<int> rows)
{
    table.clearSelection();
    bool first = true;
    for (int row : rows) {
        if (first)
            table.setCurrentCell(row, CEngineSetTable::NameColumn, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        else
            table.selectionModel()->select(table.model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        first = false;
    }
}

// Takes the first argument of each emission, in the order of the signals, so a test can check who
// was announced, how often and in which sequence.
QList<int> serialsOf(const QSignalSpy &spy)
{
    QList<int> serials;
    for (const QList<QVariant> &call : spy)
        serials << call.value(0).toInt();
    return serials;
}

} // namespace

class TestCEngineSetTable : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_fixture = std::make_unique<MotorFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // Rows in stage order 3, 2, 1 with the stage pictures, the mount names and the diameters.
    void theRowsOfTheThreeStages()
    {
        COrvexDoc document;
        QString error;
        // openFile() returns 0 on success; nothing after this line makes sense without the
        // rocket's mounts.
        QCOMPARE(document.openFile(QStringLiteral(ORVEX_TEST_DATA "/designs/three_stage_pod_ring_tail.rkt"), error), 0);
        CRocket &rocket = document.rocket();
        CRocketPartList sustainerMounts;
        // The two numberings run in opposite directions: the sustainer's mounts are asked for as
        // stage 1 of the rocket, while its loadout is added to stage 3 below and appears in the
        // top row.
        rocket.motorMountsOfStage(1, sustainerMounts);
        QVERIFY(!sustainerMounts.isEmpty());
        Loadouts loadouts;
        // The serial numbers 901 and 902 are made up, so the lookup of a mount name has a case
        // without a match; row 2 must then read "Unknown". Only the stage 3 loadout gets the
        // serial number of a real mount.
        loadouts.add(1, 901, 24, "Korvo", "D12R", 5);
        loadouts.add(2, 902, 18, "Korvo", "C6R", 3);
        loadouts.add(3, sustainerMounts.first()->serialNo(), 13, "Korvo", "A10R", 3);
        // Set before the table is made, so that both the overhang heading and the value in the
        // cell come out in inches.
        m_fixture->global->lengthUnit = LengthUnit::Inch;
        CEngineSetTable table;
        table.setRocket(&rocket);
        UIDataMapList binders;
        table.setDefinition(&loadouts.definition, binders);
        QCOMPARE(table.rowCount(), 3);
        // setDefinition() also fills the caller's list, with six binders for each row and so 18
        // for three rows.
        QCOMPARE(binders.size(), 3 * 6);
        QCOMPARE(table.headerLabels(), QStringList({"Stage", "Name", "Engine\nMfg.", "Engine\ncode",
                                                    "Ejection\ndelay Sec.", "Ignition\ndelay Sec.",
                                                    "Overhang\nInches", "Axis error 1\nDeg.",
                                                    "Axis error 2\nDeg."}));
        // The loadouts were added for stages 1, 2 and 3, and the rows run the other way, so
        // owned[2] is in row 0 and owned[0] in row 2. Rows outside the table give null.
        QCOMPARE(table.engineSetAtRow(0), loadouts.owned[2].get());
        QCOMPARE(table.engineSetAtRow(2), loadouts.owned[0].get());
        QVERIFY(!table.engineSetAtRow(3));
        QVERIFY(!table.engineSetAtRow(-1));
        QCOMPARE(table.rowOfEngineSet(loadouts.owned[1].get()), 1);
        QCOMPARE(table.item(0, CEngineSetTable::NameColumn)->text(), sustainerMounts.first()->name());
        QCOMPARE(table.item(2, CEngineSetTable::NameColumn)->text(), QString("Unknown"));
        const char *pictures[] = {":/images/sustainer.png", ":/images/booster2.png", ":/images/booster1.png"};
        for (int row = 0; row < 3; ++row) {
            const QImage shown = table.item(row, 0)->icon().pixmap(32, 32).toImage();
            QCOMPARE(shown, QIcon(pictures[row]).pixmap(32, 32).toImage());
        }
        // Motor diameters stay in millimetres in the row headings even though the length unit is
        // now inches.
        QCOMPARE(table.verticalHeaderItem(0)->text(), QString("13 mm"));
        QCOMPARE(table.verticalHeaderItem(2)->text(), QString("24 mm"));
        auto *code = qobject_cast<QLineEdit *>(table.cellWidget(1, CEngineSetTable::CodeColumn));
        QCOMPARE(code->text(), QString("C6R"));
        // The editor carries its own position as properties, which must agree with the cell it
        // sits in.
        QCOMPARE(code->property("row").toInt(), 1);
        QCOMPARE(code->property("col").toInt(), int(CEngineSetTable::CodeColumn));
        // Overhang 12.7 mm shown in inches: 0.5.
        auto *overhang = qobject_cast<QLineEdit *>(table.cellWidget(0, CEngineSetTable::OverhangColumn));
        bool number = false;
        QCOMPARE(overhang->text().toDouble(&number), 12.7 / 25.4);
        QVERIFY(number);
        QVERIFY(table.binderAt(0, CEngineSetTable::Axis2Column));
        QCOMPARE(table.binderAt(0, CEngineSetTable::Axis2Column)->objectName(), QString("UI"));

        table.resize(1100, 420);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QVERIFY(table.grab().save(screenshotFolder() + "/CEngineSetTable.png"));
    }

    // The delay box of a row for a motor and a loadout delay.
    void theDelayBox_data()
    {
        QTest::addColumn<QString>("maker");
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("delay");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a listed delay") << "Korvo" << "C6R" << 5.0 << QStringList({"Custom", "Plugged", "3", "5", "7"})
                                        << "5";
        // 6 is not among the delays of this motor, so it is appended after 7 instead of being
        // sorted in between 5 and 7.
        QTest::newRow("another delay") << "Korvo" << "C6R" << 6.0
                                       << QStringList({"Custom", "Plugged", "3", "5", "7", "6"}) << "6";
        // Without a motor even the loadout's own delay of 5 is not offered, and the box shows
        // "Plugged".
        QTest::newRow("no motor") << "" << "" << 5.0 << QStringList({"Custom", "Plugged"}) << "Plugged";
        QTest::newRow("1000 s never") << "Lindel" << "T2" << 2.0 << QStringList({"Custom", "Plugged", "2"}) << "2";
        QTest::newRow("plugged") << "Korvo" << "C6R" << -2.0 << QStringList({"Custom", "Plugged", "3", "5", "7"})
                                 << "Plugged";
        // "Not set" (-1) looks the same as "plugged" (-2) in the box; only the value in the
        // loadout tells them apart.
        QTest::newRow("not set") << "Korvo" << "C6R" << -1.0 << QStringList({"Custom", "Plugged", "3", "5", "7"})
                                 << "Plugged";
        // A motor that is named but not found has no delays to list, yet the loadout's 4 is still
        // offered. That differs from the row without a motor.
        QTest::newRow("an unknown motor") << "Korvo" << "Z9" << 4.0 << QStringList({"Custom", "Plugged", "4"}) << "4";
    }
    void theDelayBox()
    {
        QFETCH(QString, maker);
        QFETCH(QString, code);
        QFETCH(double, delay);
        QFETCH(QStringList, items);
        QFETCH(QString, shown);
        Loadouts loadouts;
        CEngineSet *loadout = loadouts.add(3, 1, 18, maker, code, delay);
        CEngineSetTable table;
        UIDataMapList binders;
        table.setDefinition(&loadouts.definition, binders);
        QComboBox *box = table.delayBox(0);
        QCOMPARE(itemsOf(box), items);
        QCOMPARE(box->currentText(), shown);
        // Filling the box must not write back. Where the box shows "Plugged" for 5 or for -1, the
        // loadout still keeps its number.
        QCOMPARE(loadout->ejectionDelay(), delay);
    }

    // Passing through a delay box changes nothing; applying it does. "Not set" becomes "plugged"
    // only when the user applies the box.
    void aDelayBoxIsAppliedOnlyWhenUsed()
    {
        Loadouts loadouts;
        CEngineSet *loadout = loadouts.add(3, 11, 18, "Korvo", "C6R", -1);
        CEngineSetTable table;
        UIDataMapList binders;
        table.setDefinition(&loadouts.definition, binders);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // Connected after the table is filled, so only signals caused by the steps below are
        // counted.
        QSignalSpy changed(&table, &CEngineSetTable::engineSetChanged);
        QComboBox *box = table.delayBox(0);
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &in);
        QApplication::sendEvent(box, &out);
        // The line edit of an editable combo box is a widget of its own with its own focus events,
        // so losing the focus is tried on both.
        QApplication::sendEvent(box->lineEdit(), &out);
        QCOMPARE(loadout->ejectionDelay(), -1.0);
        QCOMPARE(changed.count(), 0);
        // Selecting an entry in code does not emit activated(), which Qt reserves for the user's
        // choice, so the test emits it itself. Index 1 is "Plugged", which turns -1 into -2 and
        // announces mount 11 once.
        box->setCurrentIndex(1);
        emit box->activated(1);
        QCOMPARE(loadout->ejectionDelay(), -2.0);
        QCOMPARE(serialsOf(changed), QList<int>({11}));
    }

    // Typed text that is no delay is refused: the delay stays and the cell is marked, keeping the text.
    void aTypedDelay_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("delay");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a number") << "6" << 6.0 << false << "6";
        // The number at the start does not count: "5s" is refused as a whole. The loadout's 5 is
        // its old delay and not a reading of the typed text.
        QTest::newRow("letters") << "5s" << 5.0 << true << "5s";
        QTest::newRow("negative") << "-3" << 5.0 << true << "-3";
        QTest::newRow("a comma") << "6,5" << 5.0 << true << "6,5";
        QTest::newRow("plugged") << "Plugged" << -2.0 << false << "Plugged";
    }
    void aTypedDelay()
    {
        QFETCH(QString, typed);
        QFETCH(double, delay);
        QFETCH(bool, marked);
        QFETCH(QString, shown);
        Loadouts loadouts;
        CEngineSet *loadout = loadouts.add(3, 1, 18, "Korvo", "C6R", 5);
        CEngineSetTable table;
        UIDataMapList binders;
        table.setDefinition(&loadouts.definition, binders);
        QComboBox *box = table.delayBox(0);
        box->lineEdit()->setText(typed);
        // setText() clears the modified flag that real typing would set. Raising it by hand makes
        // the text count as the user's when the focus leaves, unlike the untouched box in the test
        // above.
        box->lineEdit()->setModified(true);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box->lineEdit(), &out);
        QCOMPARE(loadout->ejectionDelay(), delay);
        QCOMPARE(table.isDelayMarked(0), marked);
        QCOMPARE(box->currentText(), shown);
    }

    void customThenCancelLeavesTheDelay()
    {
        Loadouts loadouts;
        CEngineSet *loadout = loadouts.add(3, 1, 18, "Korvo", "C6R", 5);
        CEngineSetTable table;
        UIDataMapList binders;
        table.setDefinition(&loadouts.definition, binders);
        // Must exist before activated() is emitted, because that call returns only when the delay
        // dialog has been closed.
        ModalDriver cancelled([&](QDialog &modal) {
            QCOMPARE(&modal, static_cast<QDialog *>(table.delayDialog()));
            // Enters a value before cancelling, so the test shows that the 8 is dropped and not
            // merely that nothing was entered.
            table.delayDialog()->doubleSpinBox->setValue(8);
            QTest::mouseClick(table.delayDialog()->cancelCustomDelay, Qt::LeftButton);
        });
        QComboBox *box = table.delayBox(0);
        // Index 0 is "Custom". After the cancel the box must leave that entry and show the
        // loadout's 5 again.
        box->setCurrentIndex(0);
        emit box->activated(0);
        QCOMPARE(loadout->ejectionDelay(), 5.0);
        QCOMPARE(box->currentText(), QString("5"));

        // The same steps end with Use this time. 8.25 is not a listed delay of the motor, so the
        // box has to show a value it did not offer before.
        ModalDriver chosen([&](QDialog &) {
            table.delayDialog()->doubleSpinBox->setValue(8.25);
            QTest::mouseClick(table.delayDialog()->useCustomDelay, Qt::LeftButton);
        });
        box->setCurrentIndex(0);
        emit box->activated(0);
        QCOMPARE(loadout->ejectionDelay(), 8.25);
        QCOMPARE(box->currentText(), QString("8.25"));
    }

    // A custom delay typed with a decimal comma is refused by Use: the dialog stays open and the
    // loadout keeps its delay until a number in the form 9.5 is given.
    void aCustomDelayWithADecimalCommaIsRefused()
    {
        // In German number format the comma is the decimal sign, so a spin box following the
        // locale would accept "9,5". The test is skipped where that locale cannot be set.
        SET_LANGUAGE_OR_SKIP(setting, LC_ALL, "de_DE.UTF-8");
        Loadouts loadouts;
        CEngineSet *loadout = loadouts.add(3, 1, 18, "Korvo", "C6R", 5);
        CEngineSetTable table;
        UIDataMapList binders;
        table.setDefinition(&loadouts.definition, binders);
        // Catches the message box of the refusal; the test could not go on while a real one waited
        // for an answer.
        ScriptedPrompts prompts;
        ModalDriver typed([&](QDialog &modal) {
            QDoubleSpinBox *field = table.delayDialog()->doubleSpinBox;
            field->selectAll();
            QTest::keyClicks(field, "9,5");
            QTest::mouseClick(table.delayDialog()->useCustomDelay, Qt::LeftButton);
            // Still visible after Use means that the press did not close the dialog. One message
            // has been shown, and the loadout still has its 5.
            QVERIFY(modal.isVisible());
            QCOMPARE(prompts.texts("message").size(), 1);
            QCOMPARE(loadout->ejectionDelay(), 5.0);
            field->selectAll();
            QTest::keyClicks(field, "9.5");
            // Now the number is accepted and the dialog closes, which lets the emit of activated()
            // below return.
            QTest::mouseClick(table.delayDialog()->useCustomDelay, Qt::LeftButton);
        });
        QComboBox *box = table.delayBox(0);
        box->setCurrentIndex(0);
        emit box->activated(0);
        QCOMPARE(loadout->ejectionDelay(), 9.5);
        QCOMPARE(box->currentText(), QString("9.5"));
    }

    // Copies the current 18 mm loadout to the other 18 mm mounts, the rotations excepted.
    void loadAllWithCurrent()
    {
        Loadouts loadouts;
        CEngineSet *source = loadouts.add(3, 1, 18, "Korvo", "C6R", 7);
        source->setOverhang(6.35);
        source->setIgnitionDelay(0.75);
        source->setRotateXaboutY(0.01);
        // The diameter differs from 18 by a rounding error only, so the loadout must still count
        // as the same size; an exact comparison would pass it over.
        CEngineSet *same = loadouts.add(2, 2, 18.0000001, "Lindel", "T2", 2);
        // The two rotations differ (0.01 and 0.02), so a copied one would show up in the check
        // further down.
        same->setRotateXaboutY(0.02);
        CEngineSet *larger = loadouts.add(1, 3, 24, "Korvo", "D12R", 3);
        CEngineSetTable table;
        UIDataMapList binders;
        table.setDefinition(&loadouts.definition, binders);
        QSignalSpy changed(&table, &CEngineSetTable::engineSetChanged);
        // The source is the current row, here the 18 mm loadout of stage 3 in row 0.
        table.setCurrentCell(0, CEngineSetTable::NameColumn);
        table.loadAllWithCurrent();
        // One signal with -1 stands for the whole action instead of one for each changed mount.
        QCOMPARE(serialsOf(changed), QList<int>({-1}));
        QCOMPARE(same->engineCode(), QString("C6R"));
        QCOMPARE(same->engineManufacturer(), QString("Korvo"));
        QVERIFY(std::abs(same->overhangIn() - 6.35) < 1e-6);
        QVERIFY(std::abs(same->ejectionDelay() - 7) < 1e-6);
        QVERIFY(std::abs(same->ignitionDelay() - 0.75) < 1e-6);
        QCOMPARE(same->rotateXaboutYIn(), 0.02);
        QCOMPARE(larger->engineCode(), QString("D12R"));
        QCOMPARE(larger->ejectionDelay(), 3.0);
        // The delay box of row 1 has to be refilled for its new motor, not only the loadout behind
        // it.
        QCOMPARE(table.delayBox(1)->currentText(), QString("7"));

        // Nothing of the same diameter: nothing announced.
        changed.clear();
        // Row 2 holds the only 24 mm loadout, so there is no mount to copy to and no signal is
        // due.
        table.setCurrentCell(2, CEngineSetTable::NameColumn);
        table.loadAllWithCurrent();
        QCOMPARE(changed.count(), 0);
    }

    void unloading()
    {
        Loadouts empty;
        CEngineSetTable emptyTable;
        UIDataMapList binders;
        emptyTable.setDefinition(&empty.definition, binders);
        QSignalSpy emptyChanged(&emptyTable, &CEngineSetTable::engineSetChanged);
        // Even with no rows to clear, unloadAll() emits its single -1, whereas
        // loadAllWithCurrent() stays silent when it has nothing to do.
        emptyTable.unloadAll();
        QCOMPARE(serialsOf(emptyChanged), QList<int>({-1}));

        Loadouts loadouts;
        loadouts.add(3, 21, 18, "Korvo", "C6R", 5);
        CEngineSet *second = loadouts.add(2, 22, 18, "Korvo", "C6R", 5);
        CEngineSet *third = loadouts.add(1, 23, 24, "Korvo", "D12R", 5);
        CEngineSetTable table;
        table.setDefinition(&loadouts.definition, binders);
        QSignalSpy changed(&table, &CEngineSetTable::engineSetChanged);
        // Row 2 is chosen before row 1, and both the list of selected sets and the signals keep
        // that order: 23, then 22.
        selectRows(table, {2, 1});
        QCOMPARE(table.selectedEngineSets(), QList<CEngineSet *>({third, second}));
        table.unloadSelected();
        QCOMPARE(serialsOf(changed), QList<int>({23, 22}));
        QVERIFY(third->engineCode().isEmpty() && third->engineManufacturer().isEmpty());
        // With the motor gone, its delays leave the box and just the two fixed entries remain.
        QCOMPARE(itemsOf(table.delayBox(2)), QStringList({"Custom", "Plugged"}));
        // Row 0 was not selected and keeps its motor until unloadAll() below.
        QCOMPARE(loadouts.owned[0]->engineCode(), QString("C6R"));
        changed.clear();
        table.unloadAll();
        QCOMPARE(serialsOf(changed), QList<int>({-1}));
        QVERIFY(loadouts.owned[0]->engineCode().isEmpty());
    }

    void anUnloadedMountKeepsNothingOfItsMotor_data()
    {
        // Both ways of clearing go through the same checks, so neither can leave behind something
        // that the other removes.
        QTest::addColumn<bool>("all");
        QTest::newRow("Clear selected") << false;
        QTest::newRow("Clear all") << true;
    }

    // A mount cleared in the set-up holds no motor, and its loadout saves no delay of the motor it
    // held; what belongs to the mount (its serial number, overhang, ignition delay) stays.
    void anUnloadedMountKeepsNothingOfItsMotor()
    {
        QFETCH(bool, all);
        Loadouts loadouts;
        // A second mount on the same stage, in row 0. It shows how far each way of clearing
        // reaches.
        loadouts.add(3, 21, 18, "Korvo", "C6R", 3);
        CEngineSet *central = loadouts.add(3, 22, 29, "Korvo", "F29N", 6);
        central->setIgnitionDelay(0.5);
        central->setOverhang(8);
        CEngineSetTable table;
        UIDataMapList binders;
        table.setDefinition(&loadouts.definition, binders);
        if (all) {
            table.unloadAll();
        } else {
            selectRows(table, {1});
            table.unloadSelected();
        }
        QVERIFY(central->isEmpty());
        QVERIFY(central->engineManufacturer().isEmpty());
        // The cleared delay is 0, not the -1 of "not set" or the -2 of "plugged".
        QCOMPARE(central->ejectionDelay(), 0.0);
        QCOMPARE(central->mountSerialNo(), 22);
        QCOMPARE(central->overhangIn(), 8.0);
        QCOMPARE(central->ignitionDelay(), 0.5);
        QByteArray saved;
        QzanXmlStream stream(&saved, QIODevice::WriteOnly);
        // The loadout is also written out, since what counts in the end is what the file holds.
        // writeXmlB() returns 0 on success, and the stream writes a zero as "0." with a bare
        // point.
        QCOMPARE(central->writeXmlB(stream), int32_t(0));
        QVERIFY2(saved.contains("<EjectionDelay>0.</EjectionDelay>"), saved.constData());
        // Clearing the selection touches row 1 only, so the neighbour keeps 3; clearing all sets
        // it to 0 as well.
        QCOMPARE(loadouts.owned[0]->ejectionDelay(), all ? 0.0 : 3.0);
    }

    // An edit with several rows selected changes its own row only.
    void aCellEditChangesItsOwnRow()
    {
        Loadouts loadouts;
        CEngineSet *first = loadouts.add(3, 31, 18, "Korvo", "C6R", 5);
        CEngineSet *second = loadouts.add(2, 32, 18, "Lindel", "T2", 2);
        CEngineSetTable table;
        UIDataMapList binders;
        table.setDefinition(&loadouts.definition, binders);
        // A single chooser run earlier leaves every copy flag set.
        ModalDriver driver([&](QDialog &) { QTest::mouseClick(table.chooser().dialog()->okButton, Qt::LeftButton); });
        table.selectEngine(0);
        // Confirms that the leftover flag is really there. If a cell edit consulted it, row 1
        // would take over C6R in place of its T2.
        QVERIFY(table.chooser().copiesEngine());
        selectRows(table, {0, 1});
        QSignalSpy changed(&table, &CEngineSetTable::engineSetChanged);
        auto *ignition = qobject_cast<QLineEdit *>(table.cellWidget(0, CEngineSetTable::IgnitionColumn));
        // setText() does not emit editingFinished(), so the end of the edit is signalled by hand.
        ignition->setText("1.5");
        emit ignition->editingFinished();
        QCOMPARE(first->ignitionDelay(), 1.5);
        // Row 1 was selected as well, yet it keeps its ignition delay and its motor, and only
        // mount 31 is announced.
        QCOMPARE(second->ignitionDelay(), 0.0);
        QCOMPARE(second->engineCode(), QString("T2"));
        QCOMPARE(serialsOf(changed), QList<int>({31}));
    }

    // A chooser run for several rows with only the delay box ticked copies only the delay.
    void aMultipleChooserRunCopiesWhatIsTicked()
    {
        m_fixture->global->engineDiameterFilter = 2;
        Loadouts loadouts;
        CEngineSet *first = loadouts.add(3, 41, 18, "Korvo", "C6R", 5);
        CEngineSet *second = loadouts.add(2, 42, 18, "Lindel", "T2", 2);
        second->setIgnitionDelay(0.5);
        second->setOverhang(3);
        CEngineSetTable table;
        UIDataMapList binders;
        table.setDefinition(&loadouts.definition, binders);
        selectRows(table, {0, 1});
        QSignalSpy changed(&table, &CEngineSetTable::engineSetChanged);
        ModalDriver driver([&](QDialog &) {
            engineSelectionDlg *d = table.chooser().dialog();
            // Entry 4 stands for 7 s, the delay both loadouts must have in the end. The index is
            // set and then activated() emitted, as a user's choice would do.
            d->engselDelayCombo->setCurrentIndex(4);
            emit d->engselDelayCombo->activated(4);
            // The ignition delay is changed but its box is not ticked, so the second loadout must
            // keep its 0.5.
            d->engselIDelayEdit->setText("2.5");
            emit d->engselIDelayEdit->editingFinished();
            QTest::mouseClick(d->engselDelayCheck, Qt::LeftButton);
            QTest::mouseClick(d->okButton, Qt::LeftButton);
        });
        // Without an argument the chooser works for the selected rows; with a row number, as in
        // the test above, it works for that row.
        table.selectEngine();
        QCOMPARE(first->ejectionDelay(), 7.0);
        QCOMPARE(second->ejectionDelay(), 7.0);
        QCOMPARE(second->engineCode(), QString("T2"));
        QCOMPARE(second->ignitionDelay(), 0.5);
        QCOMPARE(second->overhangIn(), 3.0);
        // Unlike the actions on the whole table, a chooser run announces each mount by its serial
        // number.
        QCOMPARE(serialsOf(changed), QList<int>({41, 42}));
        QCOMPARE(table.delayBox(1)->currentText(), QString("7"));
    }

    // A double click on the text of a delay box opens the chooser for its row.
    void doubleClickingADelayOpensTheChooser()
    {
        Loadouts loadouts;
        loadouts.add(3, 51, 18, "Korvo", "C6R", 5);
        CEngineSet *second = loadouts.add(2, 52, 24, "Korvo", "D12R", 3);
        CEngineSetTable table;
        UIDataMapList binders;
        table.setDefinition(&loadouts.definition, binders);
        QString mount;
        ModalDriver driver([&](QDialog &) {
            // Reads the code of the chooser's current row while the dialog is open. The two
            // loadouts have different motors, so the code tells which row it was opened for.
            mount = table.chooser().dialog()->table->codeAt(table.chooser().dialog()->table->currentRow());
            QTest::mouseClick(table.chooser().dialog()->cancelButton, Qt::LeftButton);
        });
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(3, 3), Qt::LeftButton, Qt::LeftButton, {});
        // No row was selected beforehand, so the row can come only from the box that was clicked.
        // sendEvent() delivers at once and returns after the driver has pressed Cancel, so the
        // code is known by the next line.
        QVERIFY(QApplication::sendEvent(table.delayBox(1)->lineEdit(), &doubleClick));
        QCOMPARE(mount, second->engineCode());
    }

    void theColumnSettingsPersist()
    {
        Loadouts loadouts;
        loadouts.add(3, 1, 18, "Korvo", "C6R", 5);
        {
            // The inner scope destroys the first table, so its widths must have been stored by the
            // time the fixture is reopened.
            CEngineSetTable table;
            UIDataMapList binders;
            table.setDefinition(&loadouts.definition, binders);
            table.setColumnWidth(CEngineSetTable::CodeColumn, 111);
        }
        // Reopening makes the second table read stored settings instead of values still held in
        // memory.
        m_fixture->reopen();
        CEngineSetTable table;
        // This table never gets a definition, so the width has to be restored by the constructor
        // alone.
        QCOMPARE(table.columnWidth(CEngineSetTable::CodeColumn), 111);
        QCOMPARE(table.restoredWidths().value(CEngineSetTable::CodeColumn), 111);
    }

private:
    // The tables are local to the tests, so they are gone before cleanup() releases the settings
    // they use.
    std::unique_ptr<MotorFixture> m_fixture;
};

ORVEX_TEST(TestCEngineSetTable)
#include "tst_CEngineSetTable.moc"
