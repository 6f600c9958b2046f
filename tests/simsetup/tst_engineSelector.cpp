/*
 * Runs engineSelector through its real modal dialogs and checks what the loadout holds afterwards.
 * chooseEngine and selectForMount block while the chooser is open, so each test first creates a
 * ModalDriver, whose lambda then clicks and types inside the dialog and has to close it. What the
 * lambda sees is mostly copied into locals and checked after the call returns. The custom delay
 * opens a second modal dialog, for which a nested driver is created just before the step that
 * opens it. The filters and settings live in the global object of a MotorFixture that is made anew
 * for each test.
 */
#include "FormContract.h"
#include "MotorFixture.h"
#include "common/ModalDriver.h"
#include "common/NumberFields.h"
#include "common/TestMain.h"
#include "foundation/QzanConfigFile.h"
#include "model/CBodyTube.h"
#include "simsetup/CEngineTable.h"
#include "simsetup/CSimulationDelayDlg.h"
#include "simsetup/engineSelectionDlg.h"
#include "simsetup/engineSelector.h"

#include <QSignalSpy>
#include <QTest>

// With this and the registration in initTestCase, QSignalSpy can store such a pointer as a signal
// argument in a QVariant.
Q_DECLARE_METATYPE(CEngineSet *)

namespace {

// Returns the first row whose code is exactly the given one, or -1 when the filters leave no such
// row. Each row must have an item in the code column, as the item is used without a null check.
int rowOf(const CEngineTable *table, const QString &code)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, CEngineTable::CodeColumn)->text() == code)
            return row;
    }
    return -1;
}

void clickRow(CEngineTable *table, const QString &code, bool twice)
{
    const int row = rowOf(table, code);
    // A failed QVERIFY returns from this helper only. The calling lambda goes on, so it still gets
    // to the steps that close the dialog.
    QVERIFY(row >= 0);
    QVERIFY(QTest::qWaitForWindowExposed(table->window()));
    // Scrolled first, because visualItemRect is in viewport coordinates: the centre of a row out
    // of sight would lie outside the viewport and the click would miss it. The click goes to the
    // viewport, which is the widget that receives the mouse in an item view.
    table->scrollToItem(table->item(row, 1));
    const QPoint at = table->visualItemRect(table->item(row, 1)).center();
    // A double click is a click followed by the double-click press.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    if (twice)
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
}

// setCurrentIndex alone does not emit activated, which Qt sends only when the user picks an item.
// It is emitted by hand so that the chooser reacts as to a real choice. For index 1 of the delay
// box, "Custom", the call returns only when the custom delay dialog is closed.
void chooseIndex(QComboBox *box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Returns a copy of the texts, so a test can compare the state at one moment after the box has
// been filled again.
QStringList itemsOf(const QComboBox *box)
{
    QStringList items;
    for (int index = 0; index < box->count(); ++index)
        items << box->itemText(index);
    return items;
}

} // namespace

// The motors the tests rely on are C6R with delays 3, 5 and 7, A10R with 0 and 3, D12R for a 24 mm
// mount, and T2 from Lindel. "Nowhere" Z1 stands for a motor that is not in the list.
class TestEngineSelector : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { qRegisterMetaType<CEngineSet *>(); }
    void init()
    {
        m_fixture = std::make_unique<MotorFixture>();
        // Set before any chooser is made, so each test starts from the same filter.
        // theSettingsPersist relies on it being different from the 1 that it chooses.
        m_fixture->global->engineDiameterFilter = 2;
    }
    void cleanup() { m_fixture.reset(); }

    // A single run opens on the loadout's motor with OK enabled; a double click on another motor
    // accepts at once and the loadout takes it.
    void aDoubleClickChoosesAnotherMotor()
    {
        QWidget parent;
        auto loadout = fixtureLoadout(7, 18, "Korvo", "C6R", 5);
        engineSelector chooser;
        bool openedOnC6 = false;
        bool okEnabled = false;
        // Has to exist before chooseEngine is called, since that call returns only after the
        // dialog is closed. The results go into locals because a failed QVERIFY in the lambda
        // would leave just the lambda, with the dialog still open.
        ModalDriver driver([&](QDialog &) {
            engineSelectionDlg *d = chooser.dialog();
            openedOnC6 = d->table->currentRow() == rowOf(d->table, "C6R");
            okEnabled = d->okButton->isEnabled();
            clickRow(d->table, "A10R", true);
        });
        // Connected before the run, so the count covers the whole of it: one accepted choice gives
        // exactly one updateEngines, although a double click also contains a single click.
        QSignalSpy updates(&chooser, &engineSelector::updateEngines);
        QVERIFY(chooser.chooseEngine(&parent, loadout.get(), false));
        QVERIFY(openedOnC6);
        QVERIFY(okEnabled);
        QCOMPARE(loadout->engineCode(), QString("A10R"));
        QCOMPARE(loadout->engineManufacturer(), QString("Korvo"));
        QCOMPARE(updates.count(), 1);
        // A run for a single mount, with false as the last argument, copies everything without
        // asking.
        QVERIFY(chooser.copiesEngine() && chooser.copiesDelay() && chooser.copiesAxis2());
    }

    // A motor reached by the arrow keys is chosen as a click chooses it, and Return in the list takes
    // it: the loadout gets that motor, never none.
    void theKeysChooseAMotor()
    {
        QWidget parent;
        auto loadout = fixtureLoadout(8, 18, "Nowhere", "Z1", 5);
        engineSelector chooser;
        QString reached;
        // Starts as the opposite of what is expected, so the check after the run also fails if the
        // driver never ran.
        bool okEnabled = true;
        ModalDriver driver([&](QDialog &dialog) {
            engineSelectionDlg *d = chooser.dialog();
            okEnabled = d->okButton->isEnabled();
            // Key presses need the focus, and a widget has it only in the active window.
            QApplication::setActiveWindow(&dialog);
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            d->table->setFocus();
            // Ctrl+Home goes to the first cell even when no row is current, and Down then moves on
            // to the next row. This gives a known start for a list that opened without a
            // selection.
            QTest::keyClick(d->table, Qt::Key_Home, Qt::ControlModifier);
            QTest::keyClick(d->table, Qt::Key_Down);
            QVERIFY(d->table->currentRow() >= 0);
            // Read before Return, which accepts and closes the dialog; the loadout is compared
            // with this code afterwards.
            reached = d->table->codeAt(d->table->currentRow());
            QVERIFY(d->okButton->isEnabled());
            QTest::keyClick(d->table, Qt::Key_Return);
        });
        QVERIFY(chooser.chooseEngine(&parent, loadout.get(), false));
        QVERIFY(!okEnabled);
        QVERIFY(!reached.isEmpty());
        QCOMPARE(loadout->engineCode(), reached);
        QVERIFY(loadout->engineManufacturer() != QStringLiteral("Nowhere"));
    }

    // The list follows the search field as the code is typed, before Enter.
    void theSearchFiltersAsTyped()
    {
        QWidget parent;
        auto loadout = fixtureLoadout(7, 18, "Korvo", "C6R", 5);
        engineSelector chooser;
        int before = 0;
        QStringList codes;
        ModalDriver driver([&](QDialog &modal) {
            engineSelectionDlg *d = chooser.dialog();
            before = d->table->rowCount();
            // Sent key by key, as a user types, without Enter. Of the listed codes only A10R
            // matches "A1", and the count taken before proves that there were other rows to hide.
            QTest::keyClicks(d->engselSearchEngineEdit, QStringLiteral("A1"));
            for (int row = 0; row < d->table->rowCount(); ++row)
                codes << d->table->item(row, 1)->text();
            modal.grab().save(screenshotFolder() + "/engineSelector-search.png");
            d->engselSearchEngineEdit->clear();
            QTest::mouseClick(d->cancelButton, Qt::LeftButton);
        });
        chooser.chooseEngine(&parent, loadout.get(), false);
        QVERIFY(before > 1);
        QCOMPARE(codes, QStringList{"A10R"});
    }

    // OK only while a motor row is selected, also when an earlier run chose one.
    void okNeedsASelectedMotor()
    {
        QWidget parent;
        engineSelector chooser;
        auto first = fixtureLoadout(7, 18, "Korvo", "C6R", 5);
        // The first run accepts C6R with the same chooser. If the chooser kept that choice for the
        // next run, OK would be enabled there although Z1 has no row.
        ModalDriver firstChoice([&](QDialog &) { QTest::mouseClick(chooser.dialog()->okButton, Qt::LeftButton); });
        QVERIFY(chooser.chooseEngine(&parent, first.get(), false));
        auto unlisted = fixtureLoadout(8, 18, "Nowhere", "Z1", 5);
        bool okEnabled = true;
        bool okAfterClick = false;
        ModalDriver unlistedChoice([&](QDialog &) {
            okEnabled = chooser.dialog()->okButton->isEnabled();
            clickRow(chooser.dialog()->table, "T2", false);
            okAfterClick = chooser.dialog()->okButton->isEnabled();
            QTest::mouseClick(chooser.dialog()->cancelButton, Qt::LeftButton);
        });
        // Cancel after a click on T2: the run reports false and the loadout still has Z1.
        QVERIFY(!chooser.chooseEngine(&parent, unlisted.get(), false));
        QVERIFY(!okEnabled);
        QVERIFY(okAfterClick);
        QCOMPARE(unlisted->engineCode(), QString("Z1"));
    }

    // Cancel puts back the whole loadout as the run found it, and the filters.
    void cancelPutsEverythingBack()
    {
        QWidget parent;
        m_fixture->global->engineTypeFilter = 2;
        // -1 means that the delay is not set. Accepting the dialog would turn it into -2, as
        // theDelayBox shows, so finding -1 again proves that the loadout was restored and not
        // written back from the widgets.
        auto loadout = fixtureLoadout(7, 18, "Korvo", "C6R", -1);
        loadout->setMountDescription("18.0 mm - Main tube");
        loadout->setIgnitionDelay(0.5);
        engineSelector chooser;
        ModalDriver cancelled([&](QDialog &) {
            engineSelectionDlg *d = chooser.dialog();
            // Changes the type filter from 2 to 4. The global object must hold 2 again after
            // Cancel.
            chooseIndex(d->engselEngineTypeFilterCombo, 4);
            chooseIndex(d->engselDiaFilterCombo, 2);
            QTest::mouseClick(d->cancelButton, Qt::LeftButton);
        });
        QVERIFY(!chooser.chooseEngine(&parent, loadout.get(), false));
        QCOMPARE(m_fixture->global->engineTypeFilter, 2);
        QCOMPARE(loadout->engineCode(), QString("C6R"));
        QCOMPARE(loadout->ejectionDelay(), -1.0);
        QCOMPARE(loadout->mountDescription(), QString("18.0 mm - Main tube"));

        ModalDriver chosen([&](QDialog &) {
            engineSelectionDlg *d = chooser.dialog();
            // The same chooser runs again, now with a motor picked and a delay entered. The type
            // filter goes to 0, its default, first, because clickRow needs the D12R row in the
            // list.
            chooseIndex(d->engselEngineTypeFilterCombo, 0);
            clickRow(d->table, "D12R", false);
            d->engselIDelayEdit->setText("2");
            // setText does not emit editingFinished, so it is sent by hand to have the chooser
            // take the 2 as if the field had been left. Cancel must still bring back 0.5.
            emit d->engselIDelayEdit->editingFinished();
            QTest::mouseClick(d->cancelButton, Qt::LeftButton);
        });
        QVERIFY(!chooser.chooseEngine(&parent, loadout.get(), false));
        QCOMPARE(loadout->engineCode(), QString("C6R"));
        QCOMPARE(loadout->ignitionDelay(), 0.5);
    }

    void theBodyTubeKeepsItsLoadoutOnCancel()
    {
        QWidget parent;
        CBodyTube tube;
        tube.setMotorDia(24);
        CEngineSet original;
        original.setEngineManufacturer("Lindel");
        original.setEngineCode("E30N");
        original.setEjectionDelay(7);
        original.setMountDescription("before");
        // The old motor does not fit the tube on purpose: 29 against a mount of 24, with a
        // description that is not the tube's. Anything the chooser adapts while it is open would
        // show up as a difference after Cancel.
        original.setEngineDiameter(29);
        tube.setEngineSet(original);
        engineSelector chooser;
        QString shownMount;
        ModalDriver cancelled([&](QDialog &) {
            shownMount = chooser.dialog()->engselMotorMountEdit->text();
            clickRow(chooser.dialog()->table, "D12R", false);
            QTest::mouseClick(chooser.dialog()->cancelButton, Qt::LeftButton);
        });
        QVERIFY(!chooser.selectForMount(&parent, &tube));
        QVERIFY(tube.engineSet()->equals(original));
        // The chooser shows the description made by the tube, not the "before" stored in its
        // loadout.
        QCOMPARE(shownMount, tube.mountDescription());

        ModalDriver chosen([&](QDialog &) {
            clickRow(chooser.dialog()->table, "D12R", true);
        });
        QVERIFY(chooser.selectForMount(&parent, &tube));
        QCOMPARE(tube.engineSet()->engineCode(), QString("D12R"));
        // Accepting replaces the diameter along with the code: 29 becomes the 24 of D12R.
        QCOMPARE(tube.engineSet()->engineDiameterIn(), 24.0);
    }

    // "Custom", 4.5, "Use": the box lists and shows 4.5, the loadout holds it.
    void aCustomDelay()
    {
        QWidget parent;
        auto loadout = fixtureLoadout(7, 18, "Korvo", "C6R", 5);
        engineSelector chooser;
        QString shown;
        QStringList items;
        ModalDriver driver([&](QDialog &) {
            QComboBox *delays = chooser.dialog()->engselDelayCombo;
            // Created inside the outer lambda, right before chooseIndex opens the second modal
            // dialog. chooseIndex blocks until "Use" closes it, so the next lines already see the
            // new delay.
            ModalDriver inner([&](QDialog &) {
                CSimulationDelayDlg *custom = chooser.delayDialog();
                custom->doubleSpinBox->setValue(4.5);
                QTest::mouseClick(custom->useCustomDelay, Qt::LeftButton);
            });
            chooseIndex(delays, 1);
            shown = delays->currentText();
            items = itemsOf(delays);
            QTest::mouseClick(chooser.dialog()->okButton, Qt::LeftButton);
        });
        QVERIFY(chooser.chooseEngine(&parent, loadout.get(), false));
        QCOMPARE(shown, QString("4.5"));
        // The custom delay is added at the end and not sorted in: 3, 5, 7 and then 4.5.
        QCOMPARE(items, QStringList({"Plugged", "Custom", "3", "5", "7", "4.5"}));
        QCOMPARE(loadout->ejectionDelay(), 4.5);
    }

    // Cancelling the custom delay leaves the delay as it was.
    void aCancelledCustomDelayChangesNothing()
    {
        QWidget parent;
        auto loadout = fixtureLoadout(7, 18, "Korvo", "C6R", 5);
        engineSelector chooser;
        QString shown;
        ModalDriver driver([&](QDialog &) {
            QComboBox *delays = chooser.dialog()->engselDelayCombo;
            ModalDriver inner([&](QDialog &) {
                chooser.delayDialog()->doubleSpinBox->setValue(9);
                QTest::mouseClick(chooser.delayDialog()->cancelCustomDelay, Qt::LeftButton);
            });
            // "Custom" is the current item while the second dialog is open. After Cancel the box
            // must go back to "5", or OK would have no delay to take.
            chooseIndex(delays, 1);
            shown = delays->currentText();
            QTest::mouseClick(chooser.dialog()->okButton, Qt::LeftButton);
        });
        QVERIFY(chooser.chooseEngine(&parent, loadout.get(), false));
        QCOMPARE(shown, QString("5"));
        QCOMPARE(loadout->ejectionDelay(), 5.0);
    }

    // After a custom delay, a click on the same motor keeps the delay listed; a click on another
    // motor keeps it as the delay without listing it.
    void aCustomDelayStaysListedForTheSameMotorOnly()
    {
        QWidget parent;
        auto loadout = fixtureLoadout(7, 18, "Korvo", "C6R", 5);
        engineSelector chooser;
        QStringList sameMotor;
        QStringList otherMotor;
        QString otherShown;
        ModalDriver driver([&](QDialog &) {
            QComboBox *delays = chooser.dialog()->engselDelayCombo;
            ModalDriver inner([&](QDialog &) {
                chooser.delayDialog()->doubleSpinBox->setValue(4.5);
                QTest::mouseClick(chooser.delayDialog()->useCustomDelay, Qt::LeftButton);
            });
            chooseIndex(delays, 1);
            // The same motor fills the list with 3, 5, 7 and the custom 4.5. A10R then brings its
            // own 0 and 3 only, while the text of the editable box stays at 4.5, and OK takes the
            // delay from there.
            clickRow(chooser.dialog()->table, "C6R", false);
            sameMotor = itemsOf(delays);
            clickRow(chooser.dialog()->table, "A10R", false);
            otherMotor = itemsOf(delays);
            otherShown = delays->currentText();
            QTest::mouseClick(chooser.dialog()->okButton, Qt::LeftButton);
        });
        QVERIFY(chooser.chooseEngine(&parent, loadout.get(), false));
        QCOMPARE(sameMotor, QStringList({"Plugged", "Custom", "3", "5", "7", "4.5"}));
        QCOMPARE(otherMotor, QStringList({"Plugged", "Custom", "0", "3"}));
        QCOMPARE(otherShown, QString("4.5"));
        QCOMPARE(loadout->engineCode(), QString("A10R"));
        QCOMPARE(loadout->ejectionDelay(), 4.5);
    }

    // What the delay box offers and shows for a motor and a loadout delay, and the delay accepted.
    void theDelayBox_data()
    {
        // Negative delays are codes: -2 is plugged and -1 is not set. An unset delay is shown as
        // "Plugged" and OK stores it as -2, while a delay the motor does not offer, such as 6 for
        // C6R, is added to the list.
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("delay");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("accepted");
        QTest::newRow("a listed delay") << "C6R" << 5.0 << QStringList({"Plugged", "Custom", "3", "5", "7"}) << "5" << 5.0;
        QTest::newRow("another delay") << "C6R" << 6.0 << QStringList({"Plugged", "Custom", "3", "5", "7", "6"}) << "6"
                                       << 6.0;
        QTest::newRow("plugged") << "C6R" << -2.0 << QStringList({"Plugged", "Custom", "3", "5", "7"}) << "Plugged"
                                 << -2.0;
        QTest::newRow("not set becomes plugged") << "C6R" << -1.0 << QStringList({"Plugged", "Custom", "3", "5", "7"})
                                                 << "Plugged" << -2.0;
        QTest::newRow("1000 s is never listed") << "T2" << 2.0 << QStringList({"Plugged", "Custom", "2"}) << "2" << 2.0;
    }
    void theDelayBox()
    {
        QFETCH(QString, code);
        QFETCH(double, delay);
        QFETCH(QStringList, items);
        QFETCH(QString, shown);
        QFETCH(double, accepted);
        QWidget parent;
        // T2 is a Lindel motor and C6R a Korvo one. The maker has to fit the code for the
        // loadout's motor to be found in the list.
        auto loadout = fixtureLoadout(7, 18, code == "T2" ? "Lindel" : "Korvo", code, delay);
        engineSelector chooser;
        QStringList listed;
        QString current;
        ModalDriver driver([&](QDialog &) {
            listed = itemsOf(chooser.dialog()->engselDelayCombo);
            current = chooser.dialog()->engselDelayCombo->currentText();
            QTest::mouseClick(chooser.dialog()->okButton, Qt::LeftButton);
        });
        QVERIFY(chooser.chooseEngine(&parent, loadout.get(), false));
        QCOMPARE(listed, items);
        QCOMPARE(current, shown);
        QCOMPARE(loadout->ejectionDelay(), accepted);
    }

    // A typed delay that is no delay is refused; the previous one stays.
    void aTypedDelayIsChecked_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("delay");
        // The loadout starts with 5, so a result of 5 means that the text was refused. "plugged"
        // is taken although the list writes it with a capital, and gives -2.
        QTest::newRow("a number") << "6.5" << 6.5;
        QTest::newRow("letters") << "5s" << 5.0;
        QTest::newRow("negative") << "-3" << 5.0;
        QTest::newRow("plugged") << "plugged" << -2.0;
    }
    void aTypedDelayIsChecked()
    {
        QFETCH(QString, typed);
        QFETCH(double, delay);
        QWidget parent;
        auto loadout = fixtureLoadout(7, 18, "Korvo", "C6R", 5);
        engineSelector chooser;
        ModalDriver driver([&](QDialog &) {
            QLineEdit *edit = chooser.dialog()->engselDelayCombo->lineEdit();
            edit->setText(typed);
            // setText clears the modified flag that typing would set, so it is set again to make
            // the text count as typed by the user.
            edit->setModified(true);
            QTest::mouseClick(chooser.dialog()->okButton, Qt::LeftButton);
        });
        // OK closes the dialog even for a refused text, which is dropped for the previous delay.
        // The ignition delay is stricter and keeps the chooser open.
        QVERIFY(chooser.chooseEngine(&parent, loadout.get(), false));
        QCOMPARE(loadout->ejectionDelay(), delay);
    }

    // OK, or a double click on another motor, refuses an ignition delay that is no number, naming the
    // field, and the chooser stays open; a negative one is not taken.
    void anIgnitionDelayThatIsNoNumberIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<double>("seconds");
        // The loadout starts with 0.25. "1,5" is refused and becomes neither 1.5 nor 15, while
        // "-2" lets the chooser close but leaves 0.25 in place.
        QTest::newRow("a number") << "1.5" << false << false << 1.5;
        QTest::newRow("letters") << "1s" << false << true << 0.25;
        QTest::newRow("thousands separator") << "1,5" << false << true << 0.25;
        QTest::newRow("negative") << "-2" << false << false << 0.25;
        QTest::newRow("a number, double click") << "1.5" << true << false << 1.5;
        QTest::newRow("letters, double click") << "1s" << true << true << 0.25;
    }
    void anIgnitionDelayThatIsNoNumberIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(bool, doubleClick);
        QFETCH(bool, refused);
        QFETCH(double, seconds);
        QWidget parent;
        auto loadout = fixtureLoadout(7, 18, "Korvo", "C6R", 5);
        loadout->setIgnitionDelay(0.25);
        engineSelector chooser;
        // Collects the messages of the chooser, so the refusal can be read after the run.
        ScriptedPrompts prompts;
        bool stayed = false;
        ModalDriver driver([&](QDialog &dialog) {
            chooser.dialog()->engselIDelayEdit->setText(typed);
            if (doubleClick)
                clickRow(chooser.dialog()->table, "A10R", true);
            else
                QTest::mouseClick(chooser.dialog()->okButton, Qt::LeftButton);
            // Still visible after the click means that the text was refused. The dialog must then
            // be rejected here, or chooseEngine would not return.
            stayed = dialog.isVisible();
            if (stayed)
                dialog.reject();
        });
        QCOMPARE(chooser.chooseEngine(&parent, loadout.get(), false), !refused);
        QCOMPARE(stayed, refused);
        QCOMPARE(loadout->ignitionDelay(), seconds);
        // The first click of a double click already selects A10R, yet after a refusal and the
        // reject the loadout has C6R again. Only an accepted double click changes the motor.
        QCOMPARE(loadout->engineCode(), QString(doubleClick && !refused ? "A10R" : "C6R"));
        if (refused)
            QVERIFY2(prompts.texts("message").size() == 1 && refusesText(prompts.texts("message").first(), typed)
                         && prompts.texts("message").first().contains("Ignition delay in seconds: "),
                     qPrintable(prompts.texts("message").join(" | ")));
    }

    // A run for several mounts shows the copy boxes unchecked and keeps what the user ticks.
    void aMultipleRunAsksWhatToCopy()
    {
        QWidget parent;
        auto loadout = fixtureLoadout(7, 18, "Korvo", "C6R", 5);
        engineSelector chooser;
        QList<bool> checked;
        ModalDriver driver([&](QDialog &) {
            engineSelectionDlg *d = chooser.dialog();
            // Taken before anything is clicked, in the order engine, delay, ignition delay,
            // overhang and the two rotations. isVisibleTo asks about the box within the dialog and
            // does not depend on the window being on screen.
            for (QCheckBox *box : {d->tableCheck, d->engselDelayCheck, d->engselIDelayCheck, d->engselOverhangCheck,
                                   d->engselRotateXAboutYCheck, d->engselRotateEAboutXCheck})
                checked << (box->isVisibleTo(d) && box->isChecked());
            // Ticks the delay box alone, so after OK copiesDelay is true and the other copy flags
            // are false.
            QTest::mouseClick(d->engselDelayCheck, Qt::LeftButton);
            QTest::mouseClick(d->okButton, Qt::LeftButton);
        });
        QVERIFY(chooser.chooseEngine(&parent, loadout.get(), true));
        QCOMPARE(checked, QList<bool>({false, false, false, false, false, false}));
        QVERIFY(chooser.wasMultiple());
        QVERIFY(chooser.copiesDelay());
        QVERIFY(!chooser.copiesEngine() && !chooser.copiesIgnitionDelay() && !chooser.copiesOverhang());
        QVERIFY(!chooser.copiesAxis1() && !chooser.copiesAxis2());
    }

    // The filters, the list's columns and the dialog's place survive in the settings file.
    void theSettingsPersist()
    {
        COrvexGlobal &global = *m_fixture->global;
        // The defaults come first, so that the values read back later must have been stored by
        // this run.
        QCOMPARE(global.engineMfgFilter, QString("All"));
        QCOMPARE(global.engineTypeFilter, 0);
        QCOMPARE(global.engineMfgFilterExact, false);
        QWidget parent;
        auto loadout = fixtureLoadout(7, 18, "Korvo", "C6R", 5);
        engineSelector chooser;
        QRect geometry;
        ModalDriver closing([&](QDialog &) {
            engineSelectionDlg *d = chooser.dialog();
            d->setGeometry(40, 60, 700, 640);
            d->table->setColumnWidth(1, 123);
            chooseIndex(d->engselEngineTypeFilterCombo, 2);
            chooseIndex(d->engselDiaFilterCombo, 1);
            QTest::mouseClick(d->engselEngineMfgFilterExact, Qt::LeftButton);
            // pos() includes the window frame, unlike geometry(), and is what the settings file
            // holds. It is read just before OK, after the window system has had its say about the
            // place.
            geometry = QRect(d->pos(), d->size());
            QTest::mouseClick(d->okButton, Qt::LeftButton);
        });
        QVERIFY(chooser.chooseEngine(&parent, loadout.get(), false));
        QString stored;
        QVERIFY(global.settings()->getString("ApplicationScreens", "engineSelectionDlg", QString(), stored));
        QCOMPARE(stored, QString("%1,%2,%3,%4").arg(geometry.x()).arg(geometry.y()).arg(geometry.width())
                             .arg(geometry.height()));

        m_fixture->reopen();
        // Fetched from the fixture again after reopen, so the values below come from the settings
        // file and not from the object that the run changed.
        COrvexGlobal &fresh = *m_fixture->global;
        QCOMPARE(fresh.engineTypeFilter, 2);
        QCOMPARE(fresh.engineDiameterFilter, 1);
        QCOMPARE(fresh.engineMfgFilterExact, true);
        QString widths;
        QVERIFY(fresh.settings()->getString("CEngineTable", "ColWidth", QString(), widths));
        // Entry 1 of the comma-separated widths belongs to column 1, which was set to 123 above.
        QCOMPARE(widths.split(',').value(1), QString("123"));
        // The next run opens where the settings file says (as fitted to the screen).
        QPoint storedPosition;
        QSize storedSize;
        QVERIFY(fresh.settings()->getWindowGeometry("engineSelectionDlg", storedPosition, storedSize));
        QRect opened;
        QSize smallest;
        ModalDriver reopened([&](QDialog &) {
            opened = QRect(chooser.dialog()->pos(), chooser.dialog()->size());
            smallest = chooser.dialog()->minimumSizeHint();
            QTest::mouseClick(chooser.dialog()->cancelButton, Qt::LeftButton);
        });
        // Uses the chooser made before the reopening, which must still pick up the stored place
        // from the settings.
        chooser.chooseEngine(&parent, loadout.get(), false);
        QCOMPARE(opened.topLeft(), storedPosition);
        // A layout does not let the dialog be smaller than its minimum, so the stored size is
        // raised to that where needed.
        QCOMPARE(opened.size(), storedSize.expandedTo(smallest));
        // 676 by 616 is the size the form is built with. A different size proves that the stored
        // one was applied.
        QVERIFY(opened.size() != QSize(676, 616));
    }

    void screenshots()
    {
        QWidget parent;
        auto loadout = fixtureLoadout(7, 18, "Korvo", "C6R", 5);
        loadout->setMountDescription("18.0 mm - Sustainer mount");
        engineSelector chooser;
        ModalDriver driver([&](QDialog &modal) {
            QVERIFY(QTest::qWaitForWindowExposed(&modal));
            modal.grab().save(screenshotFolder() + "/engineSelector-chooser.png");
            // The inner driver saves its picture and cancels while chooseIndex is blocked, and
            // only then does the outer lambda cancel the chooser itself.
            ModalDriver inner([&](QDialog &custom) {
                chooser.delayDialog()->doubleSpinBox->setValue(4.5);
                QVERIFY(QTest::qWaitForWindowExposed(&custom));
                custom.grab().save(screenshotFolder() + "/engineSelector-customDelay.png");
                QTest::mouseClick(chooser.delayDialog()->cancelCustomDelay, Qt::LeftButton);
            });
            chooseIndex(chooser.dialog()->engselDelayCombo, 1);
            QTest::mouseClick(chooser.dialog()->cancelButton, Qt::LeftButton);
        });
        chooser.chooseEngine(&parent, loadout.get(), false);
        QVERIFY(QFile::exists(screenshotFolder() + "/engineSelector-chooser.png"));
        QVERIFY(QFile::exists(screenshotFolder() + "/engineSelector-customDelay.png"));
    }

private:
    std::unique_ptr<MotorFixture> m_fixture;
};

ORVEX_TEST(TestEngineSelector)
#include "tst_engineSelector.moc"
