/*
 * Tests the simulation set-up dialog through its controller. Each case builds a PrepDesign, sets
 * the units and the definition, and hands runSetUp an action that works the open dialog. The
 * controller's exec() returns once the dialog has closed, so what has to be seen while it is open
 * is copied into locals and compared afterwards, next to the result (1 accepted, 0 cancelled), the
 * definition, the serialised simulation and the recorded prompts. Answers to file prompts are
 * queued before the run, and a driver for a nested dialog is created before the click that opens
 * it.
 */
#include "FormContract.h"
#include "PrepControllerFixture.h"
#include "common/MarkupTexts.h"
#include "common/PixelBoxes.h"
#include "dbtools/OXDatabaseSelect.h"
#include "foundation/QzanConfigFile.h"
#include "foundation/widgets/UIValueWithUnits.h"
#include "render2d/CRender.h"
#include "simsetup/C6DOFPrepController.h"
#include "simsetup/C6DOFPrepDlg.h"
#include "simsetup/CEngineSetTable.h"
#include "simsetup/CSimulationEventTable.h"
#include "simsetup/CSimulationRecDlg.h"
#include "simsetup/CWindTable.h"
#include "simulation/SimulationDefinition.h"
#include "svg/widgets/QzanView.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <QSet>

#include <algorithm>
#include <functional>
#include <iterator>

namespace {

// Both texts are compared whole with the recorded prompts, line breaks included, so new wording in
// the controller has to be repeated here.
constexpr char kNoMotor[] = "You must select one or more engines before a simulation can be run.";
constexpr char kBoosterDelay[] = "You have no ejection delays specified for the booster engines,\nthis will prevent "
                                 "staging during the flight simulation.\nPlease specify ejection delays on the booster engines.";

// Runs the set-up on the design's simulation with the action inside the dialog; a dialog the action
// left open is cancelled.
int runSetUp(C6DOFPrepController &controller, PrepDesign &design, const std::function<void(C6DOFPrepDlg &)> &action)
{
    // The driver is created before exec(), which blocks until the dialog is closed. The action
    // gets the controller's own dialog, so it can reach the typed widgets, which a plain QDialog
    // does not offer.
    ModalDriver driver([&controller, action](QDialog &) {
        C6DOFPrepDlg *dialog = controller.setUpDialog();
        action(*dialog);
        // The controller is asked first: once the action has closed the dialog, the local pointer
        // may be stale, and the && then keeps it from being used. A refused exit ends here too:
        // launch without a motor leaves the dialog open, it is rejected, and exec() returns 0. The
        // same happens when a failed QVERIFY leaves the action early, so a test does not hang in
        // an open dialog.
        if (controller.setUpDialog() && dialog->isVisible())
            dialog->reject();
    });
    return controller.exec(&design.simulation.definition(), design.simulation.comments());
}

void typeInto(QLineEdit *edit, const QString &text)
{
    // setText() does not emit editingFinished, so the signal is sent by hand, as Enter or leaving
    // the field would. This needs no focus and works on pages that are not shown. Nor does
    // setText() emit textEdited; cases that depend on real typing use key clicks instead.
    edit->setText(text);
    emit edit->editingFinished();
}

QString writeKml(const QString &name, const QString &text)
{
    // The QFile is closed when the function returns, so the text is on disk before the dialog is
    // given the path.
    const QString path = orvextest::scratchDir("kml") + "/" + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text.toUtf8());
    return path;
}

// Picks the first preset in the selection dialog the next call opens over the set-up dialog.
ModalDriver pickFirstPreset()
{
    // Create the driver first and click afterwards: the click comes back when the selection dialog
    // has closed. Callers save a preset just before and expect row 0 to be it, so the row count is
    // checked before item(0, 0) is used.
    return ModalDriver::on<OXDatabaseSelect>([](OXDatabaseSelect &select) {
        QVERIFY(select.table->rowCount() > 0);
        // An item view takes its mouse events on the viewport, and visualItemRect() is in viewport
        // coordinates, so the click goes there and not to the table itself.
        QTest::mouseClick(select.table->viewport(), Qt::LeftButton, {},
                          select.table->visualItemRect(select.table->item(0, 0)).center());
        QTest::mouseClick(select.okButton, Qt::LeftButton);
    });
}

// Gives the parts and the parts attached to them the colour.
void paintParts(const CRocketPartList &parts, const QzanColor &color)
{
    // Colours the whole tree depth first; a part with nothing attached ends the recursion.
    for (CRocketPart *part : parts) {
        part->setColor(color);
        paintParts(part->attachedParts(), color);
    }
}

// KML writes longitude, latitude and altitude in that order: -105.1 is the longitude, 39.7 the
// latitude. The absolute altitude mode makes the 1600 count as metres above sea level, which the
// import takes over; the clamped case has no such mode.
const char kFieldA[] = "<?xml version=\"1.0\"?><kml><Document><Placemark><name>Field A</name><Point>"
                       "<altitudeMode>absolute</altitudeMode><coordinates>-105.1,39.7,1600</coordinates>"
                       "</Point></Placemark></Document></kml>";


// The widgets the keyboard meets from the focused one by Tab (or Shift+Tab), until it comes back to
// where it started; a widget kept by several presses (a table walking its cells) counts once.
QWidgetList keyboardWalk(bool forward, int maxPresses)
{
    // The caller must have set the focus already; with no focused widget the loop does not run and
    // the list is empty. The starting widget itself is not listed.
    QWidget *start = QApplication::focusWidget();
    QWidgetList stops;
    for (int press = 0; press < maxPresses && start; ++press) {
        // The key goes to the widget focused now, not to the start, since every press may have
        // moved the focus. The limit on presses ends the walk when a widget keeps the focus for
        // good or the chain does not lead back.
        QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab);
        QWidget *focus = QApplication::focusWidget();
        if (!focus || focus == start)
            break;
        // Repeats are dropped only when they follow each other. A widget met again later is listed
        // twice, and the page walk test finds that by comparing the list with a set.
        if (stops.isEmpty() || stops.last() != focus)
            stops.append(focus);
    }
    return stops;
}

// The widgets of the window a keyboard user may reach: shown, enabled, taking focus by Tab and not
// handing it to another.
QWidgetList keyboardStops(QWidget &window)
{
    // isVisibleTo() leaves out the pages of the tab widget that are not current, so the result
    // depends on the page shown at the time of the call. The comparison of window() leaves out the
    // contents of child dialogs, which findChildren() also returns.
    QWidgetList stops;
    for (QWidget *widget : window.findChildren<QWidget *>())
        if ((widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() && widget->isVisibleTo(&window)
            && widget->isEnabled() && widget->window() == &window)
            stops.append(widget);
    return stops;
}

// Used for failure messages and to compare two walks, so that a mismatch prints names and not
// pointers. A widget without an object name reads as its class alone, such as "(QLineEdit)".
QString describe(const QWidgetList &widgets)
{
    QStringList names;
    for (const QWidget *widget : widgets)
        names << QStringLiteral("%1(%2)").arg(widget->objectName(), widget->metaObject()->className());
    return names.join(QLatin1Char(' '));
}

} // namespace

// Qt Test runs each private slot as a case; a slot ending in _data supplies the rows for the slot
// of the same name. The class has no members: every case builds its own PrepDesign, so edits made
// in one are not carried to the next through the fixture.
class TestC6DOFPrepController : public QObject
{
    Q_OBJECT
private slots:
    // Edits in every area, then Cancel: the simulation serialises as before and the mounts hold
    // their loadouts again.
    void cancelPutsEverythingBack()
    {
        PrepDesign design(QStringLiteral("two_stage_boattail.rkt"));
        const QList<CBodyTube *> sustainer = design.mounts(1);
        QVERIFY(!sustainer.isEmpty());
        design.load(sustainer.first(), QStringLiteral("C6R"), 5);
        design.simulation.definition().windTable.setCount(2);
        design.simulation.definition().windTable.speedMs[1] = 3.6;
        // Taken after the motor and the second wind row are in place, so Cancel has to bring back
        // a prepared definition and not just an untouched one.
        const QByteArray before = design.serialised();
        QVERIFY(!before.isEmpty());
        // The mount exactly as it was, its kept copy too.
        const CEngineSet mountBefore(*sustainer.first()->engineSet());
        // Copies, not pointers: the loadouts on the mount change while the dialog is open, and a
        // pointer would show the new state instead of the one to compare with.
        const CEngineSet keptBefore(*sustainer.first()->cachedEngineSet());
        // Queued before the dialog opens, because the file prompt comes up inside the click on
        // readKMLButton further down.
        design.prompts.answer(writeKml(QStringLiteral("field.kml"), QString::fromLatin1(kFieldA)));
        C6DOFPrepController controller(design.host.get());
        const int result = runSetUp(controller, design, [&](C6DOFPrepDlg &dialog) {
            typeInto(dialog.launchAltitudeEdit, QStringLiteral("1234"));
            typeInto(dialog.massUncEdit, QStringLiteral("0.25"));
            typeInto(dialog.simulationCommentsEdit, QStringLiteral("changed"));
            // The loadout starts at a delay of 5, so choosing 3 is a real change.
            // setCurrentIndex() does not emit activated, which Qt sends for a user's choice, so
            // the signal is emitted by hand.
            QComboBox *delay = dialog.engineSetTable->delayBox(0);
            const int three = delay->findText(QStringLiteral("3"));
            QVERIFY2(three >= 0, qPrintable(delay->itemText(0)));
            delay->setCurrentIndex(three);
            emit delay->activated(three);
            QCOMPARE(design.loadoutOf(sustainer.first())->ejectionDelay(), 3.0);
            // The table gets another row before the preset is saved, and the preset is then picked
            // again, so Cancel has to undo the loading of a preset as well as typed values.
            typeInto(dialog.windPresetEdit, QStringLiteral("Gusty"));
            dialog.windTable->appendNewWindEntry();
            dialog.saveWindPresetButton->click();
            ModalDriver pick = pickFirstPreset();
            dialog.chooseWindPresetButton->click();
            QCOMPARE(dialog.windPresetEdit->text(), QString("Gusty"));
            // load() changes the loadout in the definition; the mount has its own in engineSet(),
            // which takes over the D12R when engineSetChanged() is given the serial number. Cancel
            // has to restore both, and the mount is checked apart from the serialised simulation
            // at the end.
            design.load(sustainer.first(), QStringLiteral("D12R"), 7);
            controller.engineSetChanged(sustainer.first()->serialNo());
            QCOMPARE(sustainer.first()->engineSet()->engineCode(), QString("D12R"));
            dialog.windTable->appendNewWindEntry();
            // The removal acts on the current row, so a cell of the row has to be made current
            // first.
            dialog.windTable->setCurrentCell(0, 0);
            dialog.windTable->removeCurrentWindEntry();
            // The last kind in the list is chosen, whatever it is, to change an event; a table
            // without rows skips the step.
            if (dialog.simulationEventTable->rowCount() > 0) {
                auto *kind = qobject_cast<QComboBox *>(dialog.simulationEventTable->cellWidget(0, 3));
                kind->setCurrentIndex(kind->count() - 1);
                emit kind->activated(kind->count() - 1);
            }
            dialog.readKMLButton->click();
            QCOMPARE(dialog.launchSitePresetEdit->text(), QString("Field A"));
            // The fields are written to their bound values once more as the last step, so the
            // Cancel that runSetUp sends next has as much as possible to undo.
            guiToValueAll(controller.binderList());
        });
        // The action closes nothing, so runSetUp rejects the dialog and the result is 0.
        QCOMPARE(result, 0);
        QCOMPARE(design.serialised(), before);
        // The pointer is fetched again, as the mount may hold another object now. Code, maker and
        // delay are compared one by one before equals(), so that a failure names the value that
        // differs.
        const CEngineSet *after = sustainer.first()->engineSet();
        QCOMPARE(after->engineCode(), mountBefore.engineCode());
        QCOMPARE(after->engineManufacturer(), mountBefore.engineManufacturer());
        QCOMPARE(after->ejectionDelay(), mountBefore.ejectionDelay());
        QVERIFY(after->equals(mountBefore));
        QVERIFY(sustainer.first()->cachedEngineSet()->equals(keptBefore));
    }

    // A wind preset refreshes the cells in place: the binders stay those of the list.
    void windPresetLoadRefreshesTheCells()
    {
        PrepDesign design(QStringLiteral("single_stage_three_fins.rkt"));
        // Set before the controller is built, so that the 250 m stored below is shown as "250" and
        // not in another unit.
        design.motors.global->altitudeUnit = LengthUnit::Meter;
        // A reference into the definition, so wind.count() follows what the dialog does to the
        // table.
        WindTable &wind = design.simulation.definition().windTable;
        wind.setCount(2);
        wind.altitudeM[1] = 250;
        C6DOFPrepController controller(design.host.get());
        runSetUp(controller, design, [&](C6DOFPrepDlg &dialog) {
            // The number of binders and the address of one cell are noted before anything changes;
            // the preset must leave both the same.
            const int binderCount = controller.binderList().size();
            QWidget *cell = dialog.windTable->cellWidget(1, 0);
            typeInto(dialog.windPresetEdit, QStringLiteral("Two rows"));
            dialog.saveWindPresetButton->click();
            dialog.windTable->setCurrentCell(1, 0);
            dialog.windTable->removeCurrentWindEntry();
            // Removing row 1 takes the count from 2 to 1 but leaves its cell widget in place,
            // greyed. Loading the two-row preset enables the same widget again, so a binder that
            // refers to it stays valid. Deleting and rebuilding the cells would break the pointer
            // comparison below.
            QCOMPARE(wind.count(), 1);
            QVERIFY(!cell->isEnabled());
            ModalDriver pick = pickFirstPreset();
            dialog.chooseWindPresetButton->click();
            QCOMPARE(wind.count(), 2);
            QCOMPARE(dialog.windTable->cellWidget(1, 0), cell);
            QVERIFY(cell->isEnabled());
            QCOMPARE(qobject_cast<QLineEdit *>(cell)->text(), QString("250"));
            QCOMPARE(controller.binderList().size(), binderCount);
            dialog.okButton->click();
        });
        // After OK the loaded rows stay: the second one was removed in the dialog and has come
        // back from the preset with its 250 m.
        QCOMPARE(wind.count(), 2);
        QCOMPARE(wind.altitudeM[1], 250.0);
    }

    // Opening the dialog fills the fields and tables from the definition, and OK stores them
    // again. This round trip must give the same bytes when nothing was edited, so a loss on the
    // way in or out shows up here.
    void okWithoutEditsChangesNoEvent()
    {
        PrepDesign design(QStringLiteral("single_stage_three_fins.rkt"));
        // Two bits are set at once, 1 | 2 = 3, so a set-up that brought back just one of them
        // would fail. The flags are also compared on their own at the end.
        design.simulation.definition().calculationFlags = 1 | 2;
        // The tests are written straight into the events and not through the table, which
        // therefore has to show and give back settings it did not make itself.
        for (CSimulationEvent *event : design.simulation.definition().simulationEvents) {
            event->setTestType(0, 4);
            event->setTestType(1, 23);
            event->setTestValueTime(1, 3);
            event->setTestCondition(0, 0);
        }
        const QByteArray before = design.serialised();
        C6DOFPrepController controller(design.host.get());
        // The result 1 is checked first: a dialog that refused to close would be cancelled by
        // runSetUp, and the comparison of bytes would then pass without OK having stored anything.
        QCOMPARE(runSetUp(controller, design, [](C6DOFPrepDlg &dialog) { dialog.okButton->click(); }), 1);
        QCOMPARE(design.serialised(), before);
        QCOMPARE(design.simulation.definition().calculationFlags, 1 | 2);
    }

    // Editing a simulation, OK starts greyed (nothing to keep yet) and is offered by the first edit;
    // pressed, it keeps what was edited.
    void editingOffersOkOnceSomethingIsEdited_data()
    {
        // The word picks the branch of the test that makes the edit; "wind" is the one that falls
        // to the final else.
        QTest::addColumn<QString>("edit");
        QTest::newRow("a field typed into") << "field";
        QTest::newRow("a choice made") << "choice";
        QTest::newRow("a box ticked") << "tick";
        QTest::newRow("a wind cell typed into") << "wind";
        QTest::newRow("the motors cleared") << "motors";
    }
    void editingOffersOkOnceSomethingIsEdited()
    {
        QFETCH(QString, edit);
        PrepDesign design(QStringLiteral("single_stage_three_fins.rkt"));
        design.load(design.mounts(1).first(), QStringLiteral("C6R"), 5);
        SimulationDefinition &definition = design.simulation.definition();
        // Starts the choice from a known value, so that the Down key has something to move away
        // from.
        definition.calculationFlags = 0;
        const QByteArray before = design.serialised();
        C6DOFPrepController controller(design.host.get());
        // Has to be set before exec(): it decides whether OK starts greyed. exitButtons checks
        // both settings.
        controller.editingExisting = true;
        bool greyedAtFirst = false;
        bool offeredAfterTheEdit = false;
        const int result = runSetUp(controller, design, [&](C6DOFPrepDlg &dialog) {
            dialog.show();
            // Qt gives the keyboard focus to a widget while its window is the active one, so
            // without this the setFocus() calls below would have no immediate effect.
            QApplication::setActiveWindow(&dialog);
            greyedAtFirst = !dialog.okButton->isEnabled();
            if (edit == "field") {
                // The page is made current first, because a widget on a hidden page cannot take
                // the focus yet. Keys are used instead of typeInto, so the field reports the
                // change as a user's edit. selectAll() makes 1.25 replace the old value rather
                // than extend it.
                dialog.tabWidget->setCurrentWidget(dialog.simulationControlsTab);
                dialog.cdMultiplierEdit->setFocus();
                dialog.cdMultiplierEdit->selectAll();
                QTest::keyClicks(dialog.cdMultiplierEdit, QStringLiteral("1.25"));
            } else if (edit == "choice") {
                dialog.tabWidget->setCurrentWidget(dialog.simulationControlsTab);
                dialog.calcFlagsCombo->setFocus();
                QTest::keyClick(dialog.calcFlagsCombo, Qt::Key_Down);
            } else if (edit == "tick") {
                dialog.tabWidget->setCurrentWidget(dialog.simulationControlsTab);
                // The click lands 6 pixels in from the lower left corner, on the left part of the
                // check box. In a box 20 pixels high that is the point (6, 13). The middle of a
                // wide check box may lie outside the area that reacts to clicks.
                QTest::mouseClick(dialog.outputSimDataAsCSVCheck, Qt::LeftButton, {},
                                  dialog.outputSimDataAsCSVCheck->rect().bottomLeft() + QPoint(6, -6));
            } else if (edit == "motors") {
                dialog.tabWidget->setCurrentIndex(0);
                QTest::mouseClick(dialog.engineClearAll, Qt::LeftButton);
            } else {
                dialog.tabWidget->setCurrentWidget(dialog.windTab);
                // Column 2 holds the wind speed, as windTableKeysKeepTheDialogOpen shows with
                // speedMs. Row 0 is there without being added by the test.
                auto *cell = qobject_cast<QLineEdit *>(dialog.windTable->cellWidget(0, 2));
                QVERIFY(cell);
                cell->setFocus();
                QTest::keyClicks(cell, QStringLiteral("3"));
            }
            // Read before the click, which may close the dialog. A greyed button ignores the
            // mouse, so the result 1 also confirms that OK was really offered.
            offeredAfterTheEdit = dialog.okButton->isEnabled();
            QTest::mouseClick(dialog.okButton, Qt::LeftButton);
        });
        QVERIFY(greyedAtFirst);
        QVERIFY(offeredAfterTheEdit);
        QCOMPARE(result, 1);
        // It is enough that the bytes differ: each row makes one edit, and the loadout, the flags
        // and the other settings were in place when the first copy was taken.
        QVERIFY(design.serialised() != before);
    }

    void exitButtons_data()
    {
        QTest::addColumn<QString>("designFile");
        QTest::addColumn<bool>("sustainerLoaded");
        QTest::addColumn<double>("boosterDelay"); // NaN: the booster is empty
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("launch");
        QTest::addColumn<bool>("profile");
        // NaN can mark "no motor" because 0 and -1 are both delays that the rows below need. It
        // has to be asked for with qIsNaN(), as NaN does not compare equal even to itself.
        const double empty = qQNaN();
        // The same empty rocket is refused by launch but accepted by OK in the next row: a
        // simulation may be kept without a motor, though not flown.
        QTest::newRow("launch without motor") << "single_stage_three_fins.rkt" << false << empty << false << "launch"
                                              << kNoMotor << 0 << false << false;
        QTest::newRow("ok without motor") << "single_stage_three_fins.rkt" << false << empty << false << "ok" << ""
                                          << 1 << false << false;
        QTest::newRow("launch") << "single_stage_three_fins.rkt" << true << empty << false << "launch" << "" << 1
                                << true << false;
        QTest::newRow("profile while editing") << "single_stage_three_fins.rkt" << true << empty << true
                                               << "profile" << "" << 1 << false << true;
        // The delay is the one difference that decides. With -1 launch and profile are refused,
        // with 0 launch goes ahead, so the limit lies between them; OK accepts the -1 as well.
        QTest::newRow("booster plugged, launch") << "two_stage_boattail.rkt" << true << -1.0 << false << "launch"
                                                 << kBoosterDelay << 0 << false << false;
        QTest::newRow("booster plugged, profile") << "two_stage_boattail.rkt" << true << -1.0 << false << "profile"
                                                  << kBoosterDelay << 0 << false << false;
        QTest::newRow("booster delay 0") << "two_stage_boattail.rkt" << true << 0.0 << false << "launch" << "" << 1
                                         << true << false;
        QTest::newRow("booster plugged, ok") << "two_stage_boattail.rkt" << true << -1.0 << false << "ok" << "" << 1
                                             << false << false;
    }

    // Loads the stages as the row says, leaves through one button and compares the message, the
    // result and the two request flags of the controller. In a refused row the dialog stays open
    // and runSetUp cancels it, which gives the result 0.
    void exitButtons()
    {
        QFETCH(QString, designFile);
        QFETCH(bool, sustainerLoaded);
        QFETCH(double, boosterDelay);
        QFETCH(bool, editing);
        QFETCH(QString, button);
        QFETCH(QString, message);
        PrepDesign design(designFile);
        if (sustainerLoaded)
            design.load(design.mounts(1).first(), QStringLiteral("C6R"), 5);
        // Every mount of the booster gets the motor and the same delay, so a cluster is not left
        // partly filled.
        if (!qIsNaN(boosterDelay))
            for (CBodyTube *mount : design.mounts(2))
                design.load(mount, QStringLiteral("D12R"), boosterDelay);
        C6DOFPrepController controller(design.host.get());
        controller.editingExisting = editing;
        bool okEnabled = true;
        const int result = runSetUp(controller, design, [&](C6DOFPrepDlg &dialog) {
            okEnabled = dialog.okButton->isEnabled();
            // The cast gives the branches of the conditional a common type, the base class of the
            // buttons.
            QAbstractButton *pressed = button == "ok"       ? static_cast<QAbstractButton *>(dialog.okButton)
                                       : button == "launch" ? dialog.launchButton
                                                            : dialog.flightProfileButton;
            // OK goes through the controller's slot, so these rows do not depend on the button
            // being enabled; click() does nothing on a greyed button.
            if (button == "ok")
                controller.okClicked();
            else
                pressed->click();
        });
        QCOMPARE(okEnabled, !editing);
        // A row without a message expects that no message at all was shown, not that an empty one
        // was. QTEST then compares each value with the column named in its second argument.
        QCOMPARE(design.prompts.texts("message"), message.isEmpty() ? QStringList() : QStringList{message});
        QTEST(result, "result");
        QTEST(controller.launchRequested, "launch");
        QTEST(controller.flightProfileRequested, "profile");
    }

    // Each unit differs from the one its value is worked out from, so a conversion left out would
    // show. The conditions are read from the recommendation dialog, the temperature from its
    // field, and one length is typed and read back from the definition.
    void unitsOfTheFields()
    {
        PrepDesign design(QStringLiteral("single_stage_three_fins.rkt"));
        design.motors.global->lengthUnit = LengthUnit::Foot;
        design.motors.global->altitudeUnit = LengthUnit::Meter;
        design.motors.global->velocityUnit = VelocityUnit::MeterPerSecond;
        design.motors.global->barometerUnit = PressureUnit::MillimeterHg;
        design.motors.global->temperatureUnit = TemperatureUnit::Celsius;
        SimulationDefinition &definition = design.simulation.definition();
        definition.launchTemperatureC = 15;
        C6DOFPrepController controller(design.host.get());
        QString restrictions;
        QString shownTemperature;
        runSetUp(controller, design, [&](C6DOFPrepDlg &dialog) {
            // The text is copied while the dialogs exist; only the copy is used after the run.
            restrictions = controller.recommendationDialog()->restrictionsText->toPlainText();
            shownTemperature = dialog.launchTemperatureEdit->text();
            typeInto(dialog.launchGuideLengthEdit, QStringLiteral("10"));
            dialog.okButton->click();
        });
        // The length unit is the foot: 10 x 304.8 mm = 3048 mm.
        QCOMPARE(definition.launchGuideLenMm, 3048.0);
        // 700 ft = 213.36 m, 8 mph = 3.57632 m/s, 101,300 Pa in mm Hg, 59 F = 15 C.
        for (const char *text : {"213.36 m", "3.57632 m/s", "759.813 mm Hg", "15 Deg. C"})
            QVERIFY2(restrictions.contains(QLatin1String(text)), qPrintable(restrictions));
        // Compared as a number, so that the count of decimals in the field does not matter.
        QCOMPARE(shownTemperature.toDouble(), 15.0);
    }

    // Checks the way from the field to the stored unit. The temperature needs an offset as well as
    // a factor: (59 - 32) x 5 / 9 = 15 degrees C.
    void fahrenheitAndBarsConvert()
    {
        PrepDesign design(QStringLiteral("single_stage_three_fins.rkt"));
        design.motors.global->temperatureUnit = TemperatureUnit::Fahrenheit;
        design.motors.global->barometerUnit = PressureUnit::Bar;
        C6DOFPrepController controller(design.host.get());
        runSetUp(controller, design, [&](C6DOFPrepDlg &dialog) {
            typeInto(dialog.launchTemperatureEdit, QStringLiteral("59"));
            typeInto(dialog.launchBarometerEdit, QStringLiteral("1"));
            dialog.okButton->click();
        });
        QVERIFY(qAbs(design.simulation.definition().launchTemperatureC - 15.0) < 1e-9);
        // 1 bar is 100,000 Pa and 1 mm Hg about 133.322 Pa, which gives 750.0617. That figure is
        // itself rounded, so the tolerance is wider than for the temperature.
        QVERIFY(qAbs(design.simulation.definition().launchBarometerMmHg - 750.0617) < 1e-3);
    }

    // Units travel as int, the form in which the test assigns them to the global. The column
    // "length" is compared twice: with the controller's default and with the slider's minimum.
    void defaultGuideLength_data()
    {
        QTest::addColumn<int>("lengthUnit");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("metres");
        QTest::newRow("inches: feet, at least 3") << int(LengthUnit::Inch) << 3 << false;
        QTest::newRow("centimetres: metres, at least 1") << int(LengthUnit::Centimeter) << 1 << true;
    }

    // A rocket of 850 mm: 2.79 ft is raised to 3, 0.85 m to 1.
    void defaultGuideLength()
    {
        QFETCH(int, lengthUnit);
        PrepDesign design(QStringLiteral("single_stage_three_fins.rkt"));
        // The default is worked out from the length of the rocket, so the length is set before the
        // controller is built.
        design.rocket().setMaxLenWithFins(850);
        design.motors.global->lengthUnit = lengthUnit;
        C6DOFPrepController controller(design.host.get());
        int slider = 0;
        // Nothing is edited; the dialog is opened so that the slider is set up, and runSetUp
        // cancels it afterwards. The minimum is read inside, while the recommendation dialog is
        // there.
        runSetUp(controller, design, [&](C6DOFPrepDlg &) {
            slider = controller.recommendationDialog()->launchGuideSlider->minimum();
        });
        QTEST(controller.defaultGuideLength(), "length");
        QTEST(slider, "length");
        QTEST(controller.guideLengthInMetres(), "metres");
    }

    // Imports a site with an absolute altitude and keeps it with OK. The name goes to the preset
    // field while the dialog is open; the coordinates are checked in the definition afterwards.
    void kmlImport()
    {
        PrepDesign design(QStringLiteral("single_stage_three_fins.rkt"));
        SimulationDefinition &definition = design.simulation.definition();
        const QString path = writeKml(QStringLiteral("site.kml"), QString::fromLatin1(kFieldA));
        design.prompts.answer(path);
        C6DOFPrepController controller(design.host.get());
        runSetUp(controller, design, [&](C6DOFPrepDlg &dialog) {
            dialog.readKMLButton->click();
            QCOMPARE(dialog.launchSitePresetEdit->text(), QString("Field A"));
            dialog.okButton->click();
        });
        QCOMPARE(definition.launchLongitudeDeg, -105.1);
        QCOMPARE(definition.launchLatitudeDeg, 39.7);
        // The one altitude of the point, 1600, becomes both the launch and the landing altitude.
        QCOMPARE(definition.launchAltitudeM, 1600.0);
        QCOMPARE(definition.launchLandingAltitudeM, 1600.0);
        QString folder;
        // The folder of the file, without its name, is remembered in the settings for the next
        // file prompt.
        design.motors.global->settings()->getString("UI", "LastKMLOpenPath", QString(), folder);
        QCOMPARE(folder, QFileInfo(path).path());
    }

    // The elements are left open, so the text is not well-formed XML. OK is pressed afterwards on
    // purpose: the values checked are then those the fields held, where Cancel would have restored
    // the old ones and hidden a change.
    void malformedKmlChangesNothing()
    {
        PrepDesign design(QStringLiteral("single_stage_three_fins.rkt"));
        SimulationDefinition &definition = design.simulation.definition();
        definition.launchAltitudeM = 300;
        definition.launchLongitudeDeg = 7;
        const QString path = writeKml(QStringLiteral("broken.kml"), QStringLiteral("<kml><Document>"));
        design.prompts.answer(path);
        C6DOFPrepController controller(design.host.get());
        runSetUp(controller, design, [&](C6DOFPrepDlg &dialog) {
            dialog.readKMLButton->click();
            dialog.okButton->click();
        });
        // Two prompts in this order: the choice of the file, then the message about it.
        QCOMPARE(design.prompts.titles(), QStringList({"Select a KML file to open.", "Orvex KML import"}));
        // Only the beginning is compared, so the text after the path is free to vary.
        QVERIFY(design.prompts.texts("message").first().startsWith("Unable to parse KML file: " + path));
        QCOMPARE(definition.launchAltitudeM, 300.0);
        QCOMPARE(definition.launchLongitudeDeg, 7.0);
        QString folder;
        design.motors.global->settings()->getString("UI", "LastKMLOpenPath", QString(), folder);
        // The folder is remembered although the file could not be read.
        QCOMPARE(folder, QFileInfo(path).path());
    }

    // A ground-clamped point moves the site but keeps both altitudes, and says so.
    void clampedKmlKeepsAltitudes()
    {
        PrepDesign design(QStringLiteral("single_stage_three_fins.rkt"));
        SimulationDefinition &definition = design.simulation.definition();
        // The two altitudes differ from each other and from the 0 in the file, so a swap or an
        // overwrite would be noticed. Without an altitude mode KML clamps a point to the ground,
        // and its altitude does not count.
        definition.launchAltitudeM = 1400;
        definition.launchLandingAltitudeM = 1390;
        design.prompts.answer(writeKml(QStringLiteral("clamped.kml"),
                                       "<kml><Document><Placemark><name>Ridge</name><Point><coordinates>8.5,47.25,0"
                                       "</coordinates></Point></Placemark></Document></kml>"));
        C6DOFPrepController controller(design.host.get());
        runSetUp(controller, design, [&](C6DOFPrepDlg &dialog) {
            dialog.readKMLButton->click();
            dialog.okButton->click();
        });
        QCOMPARE(definition.launchLongitudeDeg, 8.5);
        QCOMPARE(definition.launchAltitudeM, 1400.0);
        QCOMPARE(definition.launchLandingAltitudeM, 1390.0);
        // Exactly one message is expected: the user is told once that the altitudes were kept.
        QCOMPARE(design.prompts.texts("message").size(), 1);
    }

    // A point off the earth is refused with its number and moves nothing.
    void kmlSiteOffTheEarthIsRefused()
    {
        PrepDesign design(QStringLiteral("single_stage_three_fins.rkt"));
        SimulationDefinition &definition = design.simulation.definition();
        // All three values in the file, 720, -95 and 1e9, lie far from these, so taking over even
        // one of them would be seen after OK.
        definition.launchLatitudeDeg = 40;
        definition.launchLongitudeDeg = 7;
        definition.launchAltitudeM = 300;
        const QString path = writeKml(QStringLiteral("far.kml"),
                                      "<kml><Document><Placemark><name>Far</name><Point><coordinates>720,-95,1e9"
                                      "</coordinates><altitudeMode>absolute</altitudeMode></Point></Placemark>"
                                      "</Document></kml>");
        design.prompts.answer(path);
        C6DOFPrepController controller(design.host.get());
        runSetUp(controller, design, [&](C6DOFPrepDlg &dialog) {
            dialog.readKMLButton->click();
            dialog.okButton->click();
        });
        QCOMPARE(design.prompts.titles(), QStringList({"Select a KML file to open.", "Orvex KML import"}));
        // The message speaks of the latitude alone, though the longitude of 720 is out of range
        // too. Here the altitude mode comes after the coordinates, so the reader cannot rely on
        // their order.
        QCOMPARE(design.prompts.texts("message"),
                 QStringList{"The latitude -95 of KML file: " + path + "\nis not between -90 and 90 degrees."});
        QCOMPARE(definition.launchLatitudeDeg, 40.0);
        QCOMPARE(definition.launchLongitudeDeg, 7.0);
        QCOMPARE(definition.launchAltitudeM, 300.0);
    }

    // A value outside its field's range keeps the dialog open on every exit, naming the field and the
    // value in the unit the field shows, and shows the field; Cancel then leaves the definition as it
    // was. The user's units: Kelvin, bar, metres.
    void outOfRangeValuesKeepTheDialogOpen_data()
    {
        // The column "edit" is the object name of a field, and "line" is the beginning of the line
        // the message must show for it. The text is compared by its start, so the pressure row can
        // stop at 1333.22, before the unit.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("line");
        const struct
        {
            const char *tag;
            const char *edit;
            const char *typed;
            QString line;
        } values[] = {
            {"longitude 400", "launchLongitudeEdit", "400", "Longitude: 400 Deg. is outside its range, -180 to 180 Deg."},
            // Within a turn of 0 too: a longitude is taken as typed or refused, never moved.
            {"longitude 200", "launchLongitudeEdit", "200", "Longitude: 200 Deg. is outside its range, -180 to 180 Deg."},
            {"longitude -200", "launchLongitudeEdit", "-200",
             "Longitude: -200 Deg. is outside its range, -180 to 180 Deg."},
            {"longitude 1e308", "launchLongitudeEdit", "1e308",
             "Longitude: 1e+308 Deg. is outside its range, -180 to 180 Deg."},
            {"latitude -91", "launchLatitudeEdit", "-91", "Latitude: -91 Deg. is outside its range, -90 to 90 Deg."},
            // -40 to 100 degrees C are 233.15 to 373.15 K.
            {"20 K", "launchTemperatureEdit", "20", "Temperature: 20 Deg. K is outside its range, 233.15 to 373.15 Deg. K"},
            // 1,000,000 mm Hg at 133.322 Pa each are 1333.22 bar.
            {"101,325 bar", "launchBarometerEdit", "101325",
             "Barometric pressure: 101325 Bar is outside its range, 0 to 1333.22"},
            {"150 % humidity", "launchHumidityEdit", "150", "Relative humidity (%): 150 is outside its range, 0 to 100"},
            {"a 30 m guide", "launchGuideLengthEdit", "30", "Launch guide length: 30 m is outside its range, 0 to 25 m"},
            // A fixed step of 10 µs is the engine's shortest; a negative rate was flown as its magnitude.
            {"a rate of 1e9", "simSamplesPerSecondEdit", "1e9",
             "Simulation resolution (samples per second): 1000000000 is outside its range, 0 to 100000"},
            {"a rate of -5", "simSamplesPerSecondEdit", "-5",
             "Simulation resolution (samples per second): -5 is outside its range, 0 to 100000"},
            {"a rate of 100000.5", "simSamplesPerSecondEdit", "100000.5",
             "Simulation resolution (samples per second): 100000.5 is outside its range, 0 to 100000"},
            {"-1 runs", "numberOfSimulationsEdit", "-1",
             "Number of uncertainty simulations: -1 is outside its range, 0 to 10000"},
            {"10,001 runs", "numberOfSimulationsEdit", "10001",
             "Number of uncertainty simulations: 10001 is outside its range, 0 to 10000"},
        };
        // Each of the 14 values is tried with each of the 3 buttons, which gives 42 rows. The tag
        // joins value and button, as in "longitude 400, launch"; the test looks for that very tag
        // to take its screenshot, so the two must be changed together.
        for (const char *button : {"ok", "launch", "profile"})
            for (const auto &value : values)
                QTest::addRow("%s, %s", value.tag, button) << button << value.edit << value.typed << value.line;
    }

    // Types one bad value, presses one exit and checks that the dialog is still open at the field.
    // runSetUp then cancels it, which is where the result 0 and the unchanged bytes come from.
    void outOfRangeValuesKeepTheDialogOpen()
    {
        QFETCH(QString, button);
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(QString, line);
        PrepDesign design(QStringLiteral("single_stage_three_fins.rkt"));
        // With a motor in place, launch and profile cannot stop at the message about having no
        // engines, and the range check is what holds the dialog open.
        design.load(design.mounts(1).first(), QStringLiteral("C6R"), 5);
        // The expected lines are written in these units, so the controller has to turn its limits
        // into them: -40 degrees C + 273.15 = 233.15 K.
        design.motors.global->temperatureUnit = TemperatureUnit::Kelvin;
        design.motors.global->barometerUnit = PressureUnit::Bar;
        design.motors.global->lengthUnit = LengthUnit::Meter;
        const QByteArray before = design.serialised();
        C6DOFPrepController controller(design.host.get());
        bool stayedOpen = false;
        bool fieldShown = false;
        const int result = runSetUp(controller, design, [&](C6DOFPrepDlg &dialog) {
            dialog.show();
            // Looked up by object name, so renaming a field in the form breaks its row here.
            auto *field = dialog.findChild<QLineEdit *>(edit);
            QVERIFY(field);
            typeInto(field, typed);
            QAbstractButton *pressed = button == "ok"       ? static_cast<QAbstractButton *>(dialog.okButton)
                                       : button == "launch" ? dialog.launchButton
                                                            : dialog.flightProfileButton;
            pressed->click();
            // Both are read straight after the click, before runSetUp closes the dialog.
            stayedOpen = dialog.isVisible() && controller.setUpDialog();
            // The field counts as shown when its page is the current one and it has the focus
            // within the dialog. The dialog's focusWidget() answers this without the window being
            // active, which QApplication's would not.
            fieldShown = dialog.tabWidget->currentWidget()->isAncestorOf(field) && dialog.focusWidget() == field;
            // One row is enough for the picture; the others would repeat it with another value.
            if (QTest::currentDataTag() == QLatin1String("longitude 400, launch"))
                QVERIFY(dialog.grab().save(screenshotFolder() + "/C6DOFPrepController-refused-longitude.png"));
        });
        QVERIFY(stayedOpen);
        QVERIFY(fieldShown);
        QCOMPARE(result, 0);
        const QStringList messages = design.prompts.texts("message");
        // One bad value gives one message. The count is checked before first() is used on the
        // list.
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().startsWith("These values are outside their ranges; the simulation is kept and flown "
                                             "only when they are mended:\n\n" + line),
                 qPrintable(messages.first()));
        QVERIFY(!controller.launchRequested);
        QVERIFY(!controller.flightProfileRequested);
        QCOMPARE(design.serialised(), before);
    }

    // The rate of a fixed step and the count of runs are taken at their ends and inside: the dialog
    // closes through each exit with the values stored.
    void valuesInsideTheRangesAreTaken_data()
    {
        // The stored values have their own columns because the fields take text: "0.001" is typed
        // and 0.001 expected. The rows cover both ends, 0 and 100000 for the rate and 0 and 10000
        // for the runs, so with the refused 100000.5 and 10001 the limits themselves are known to
        // be allowed.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("runs");
        QTest::addColumn<double>("storedRate");
        QTest::addColumn<int>("storedRuns");
        for (const char *button : {"ok", "launch", "profile"}) {
            QTest::addRow("the calculated step, no perturbed run, %s", button) << button << "0" << "0" << 0.0 << 0;
            QTest::addRow("the shortest step, the most runs, %s", button)
                << button << "100000" << "10000" << 100000.0 << 10000;
            QTest::addRow("a thousandth of a sample per second, %s", button)
                << button << "0.001" << "1" << 0.001 << 1;
            QTest::addRow("400 samples per second, 50 runs, %s", button) << button << "400" << "50" << 400.0 << 50;
        }
    }

    void valuesInsideTheRangesAreTaken()
    {
        QFETCH(QString, button);
        QFETCH(QString, rate);
        QFETCH(QString, runs);
        QFETCH(double, storedRate);
        QFETCH(int, storedRuns);
        PrepDesign design(QStringLiteral("single_stage_three_fins.rkt"));
        design.load(design.mounts(1).first(), QStringLiteral("C6R"), 5);
        C6DOFPrepController controller(design.host.get());
        const int result = runSetUp(controller, design, [&](C6DOFPrepDlg &dialog) {
            // Switched off so that the typed rate is the one in force; the flag calcResolution is
            // checked below for the same reason.
            dialog.simCalcResolution->setChecked(false);
            typeInto(dialog.simSamplesPerSecondEdit, rate);
            typeInto(dialog.numberOfSimulationsEdit, runs);
            QAbstractButton *pressed = button == "ok"       ? static_cast<QAbstractButton *>(dialog.okButton)
                                       : button == "launch" ? dialog.launchButton
                                                            : dialog.flightProfileButton;
            pressed->click();
        });
        QCOMPARE(result, 1);
        // No message at all: a value at its limit must be taken without a remark.
        QCOMPARE(design.prompts.texts("message"), QStringList());
        const SimulationDefinition &d = design.simulation.definition();
        QVERIFY(!d.calcResolution);
        QCOMPARE(d.samplesPerSecond, storedRate);
        QCOMPARE(d.nsims, storedRuns);
    }

    // The refusal of a rate past the shortest step, as the user sees it over the dialog.
    void theRefusedRateAsShown()
    {
        PrepDesign design(QStringLiteral("single_stage_three_fins.rkt"));
        design.load(design.mounts(1).first(), QStringLiteral("C6R"), 5);
        C6DOFPrepController controller(design.host.get());
        // Created before the run, so that it is in place when the box opens. Here the title and
        // the full text are compared, where the rows above check the beginning.
        markuptexts::ShownBoxes shown(QStringLiteral("C6DOFPrepController-refused-rate"));
        bool stayedOpen = false;
        runSetUp(controller, design, [&](C6DOFPrepDlg &dialog) {
            dialog.show();
            // Waits until the window is on the screen, so that box and dialog appear as a user
            // would see them.
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            // The rate is typed after the calculated step is switched off, in the order a user
            // would do it.
            dialog.simCalcResolution->setChecked(false);
            typeInto(dialog.simSamplesPerSecondEdit, QStringLiteral("1e9"));
            dialog.launchButton->click();
            stayedOpen = dialog.isVisible() && controller.setUpDialog();
            QVERIFY(dialog.grab().save(screenshotFolder() + "/C6DOFPrepController-refused-rate-dialog.png"));
        });
        QVERIFY(stayedOpen);
        // Checked first, since first() on an empty list is not allowed.
        QCOMPARE(shown.boxes.size(), 1);
        QCOMPARE(shown.boxes.first().title, QStringLiteral("Simulation"));
        QCOMPARE(shown.boxes.first().text,
                 QStringLiteral("These values are outside their ranges; the simulation is kept and flown only when they "
                                "are mended:\n\nSimulation resolution (samples per second): 1000000000 is outside its "
                                "range, 0 to 100000"));
        QVERIFY(!controller.launchRequested);
    }

    // A launch-site preset holding a latitude past the pole is named when it is loaded, and OK then
    // refuses it like a typed one.
    void aPresetOutsideTheRangesIsNamed()
    {
        PrepDesign design(QStringLiteral("single_stage_three_fins.rkt"));
        C6DOFPrepController controller(design.host.get());
        // Neither 0 nor 1, so the value cannot be mistaken for an exit of the dialog.
        int result = -1;
        QStringList messages;
        result = runSetUp(controller, design, [&](C6DOFPrepDlg &dialog) {
            // The preset is saved with 95, then 45 is typed over it. The 95 that OK refuses can
            // therefore only come from loading the preset.
            typeInto(dialog.launchSitePresetEdit, QStringLiteral("Beyond the pole"));
            typeInto(dialog.launchLatitudeEdit, QStringLiteral("95"));
            dialog.saveLaunchSitePresetButton->click();
            typeInto(dialog.launchLatitudeEdit, QStringLiteral("45"));
            ModalDriver pick = pickFirstPreset();
            dialog.chooseLaunchSitePresetButton->click();
            // Copied before OK adds its own message: one after loading, two at the end. The first
            // comes from the load, so the user learns of the bad value before trying to leave.
            messages = design.prompts.texts("message");
            dialog.okButton->click();
        });
        // OK is refused, the dialog stays open, and runSetUp cancels it.
        QCOMPARE(result, 0);
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().startsWith("The preset holds values outside their ranges; the simulation is kept and "
                                             "flown only when they are mended:\n\nLatitude: 95 Deg. is outside its "
                                             "range, -90 to 90 Deg."),
                 qPrintable(messages.first()));
        QCOMPARE(design.prompts.texts("message").size(), 2);
    }

    // Goes through the parts of the dialog that depend on the number of stages and on the page
    // shown. With two stages the first two rear views are visible and the third is hidden.
    void rearViewsAndHelp()
    {
        PrepDesign design(QStringLiteral("two_stage_boattail.rkt"));
        C6DOFPrepController controller(design.host.get());
        bool shown[3] = {};
        runSetUp(controller, design, [&](C6DOFPrepDlg &dialog) {
            dialog.show();
            shown[0] = dialog.viewStages1->isVisible();
            shown[1] = dialog.viewStages2->isVisible();
            shown[2] = dialog.viewStages3->isVisible();
            // Page 5 is the wind table, so the help button has to ask the host for that page's
            // topic.
            dialog.tabWidget->setCurrentIndex(5);
            dialog.helpButton->click();
        });
        QVERIFY(shown[0] && shown[1] && !shown[2]);
        QCOMPARE(design.host->helpTopics, QStringList{"dofSim_WindTable"});
        // The mask is compared as a whole number; a call with just some of its bits does not
        // count.
        QVERIFY(design.host->refreshes.contains(0x41));
        // An index of -1, which is what a tab widget without a current page reports, leads to the
        // overview.
        QCOMPARE(C6DOFPrepController::helpTopic(-1), QString("dofSim_PropertiesOverview"));
    }

    // Each rear view is laid out again for its new size and draws the rocket whole, in the room
    // its stage icon (17 x 17 pixels at the top left) leaves.
    void rearViewsKeepTheRocketClearOfTheIcon_data()
    {
        // The sizes leave different rooms next to the 17 pixel icon. The narrow view has 63 pixels
        // beside it and 183 below, the low one 243 beside it and 63 below, and the square the same
        // 73 either way.
        QTest::addColumn<QSize>("size");
        // The drawing keeps a margin of 2.5 % of its room: 2 pixels at 80.
        QTest::newRow("small square") << QSize(90, 90);
        QTest::newRow("narrow") << QSize(80, 200);
        QTest::newRow("low") << QSize(260, 80);
    }
    void rearViewsKeepTheRocketClearOfTheIcon()
    {
        using namespace pixelboxes;
        QFETCH(QSize, size);
        PrepDesign design(QStringLiteral("two_stage_boattail.rkt"));
        const QzanColor green(QStringLiteral("#00c000"));
        // Green tells the rocket from the icon and the background, so its outline can be found by
        // colour in the picture. Attached parts are painted as well, as fins reach furthest out.
        for (CRocketPartList *parts : {&design.rocket().stage3Parts(), &design.rocket().stage2Parts()})
            paintParts(*parts, green);
        C6DOFPrepController controller(design.host.get());
        runSetUp(controller, design, [&](C6DOFPrepDlg &dialog) {
            // The options are changed on a copy and handed back with setOptions(); changing the
            // copy alone would not reach the preview.
            CRenderOptions options = controller.preview().options();
            options.rgbHighlight = green;
            options.rgbDrawing = green;
            controller.preview().setOptions(options);
            dialog.resize(1000, 720);
            dialog.show();
            QApplication::processEvents();
            const QRect icon(0, 0, 17, 17);
            int stage = 0;
            for (QzanView *view : {dialog.viewStages1, dialog.viewStages2}) {
                ++stage;
                view->setFixedSize(size);
                // Lets the resize be handled before the picture is taken; otherwise the drawing
                // could still be laid out for the old size.
                QApplication::processEvents();
                const QImage image = view->grab().toImage();
                // Spaces in the tag become dashes, so the first view of "small square" ends in
                // rear-view-1-small-square.png.
                image.save(QStringLiteral("%1/C6DOFPrepController-rear-view-%2-%3.png")
                               .arg(screenshotFolder())
                               .arg(stage)
                               .arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'))));
                const QRect rocketBox = boxOf(image, greenish);
                // An empty box would pass the checks for overlap without a rocket having been
                // drawn.
                QVERIFY(!rocketBox.isEmpty());
                // The icon must be there too, found as a pixel darker than 200 in its corner.
                // Without it the next check would prove nothing about keeping clear.
                QVERIFY2(!boxOf(image.copy(icon), [](QRgb c) { return qGray(c) < 200; }).isEmpty(), "no icon");
                QVERIFY2(!rocketBox.intersects(icon),
                         qPrintable(QStringLiteral("stage %1: the rocket %2 reaches under the icon").arg(stage).arg(describe(rocketBox))));
                // Whole: clear of the edges and centred across its room, below the icon or right of
                // it. The base view sits 2 mm right of the middle of its box, so its right edge may
                // touch the view's last column.
                QVERIFY2(QRect(QPoint(0, 0), size).adjusted(1, 1, 0, -1).contains(rocketBox),
                         qPrintable(QStringLiteral("stage %1: the rocket %2 cut by the view's edge").arg(stage).arg(describe(rocketBox))));
                // QRect::right() is the last column inside the box, so 1 is added to get the true
                // middle: columns 10 to 19 give (10 + 19 + 1) / 2 = 15.
                const double middle = (rocketBox.left() + rocketBox.right() + 1) / 2.0;
                // In the view 80 wide the middle beside the icon is (16 + 1 + 80) / 2 = 48.5 and
                // the one below it 40. The rocket may be in either room, so the nearer middle
                // counts, within 5 pixels.
                const double besideMiddle = (icon.right() + 1 + size.width()) / 2.0;
                const double belowMiddle = size.width() / 2.0;
                QVERIFY2(std::min(std::abs(middle - besideMiddle), std::abs(middle - belowMiddle)) <= 5,
                         qPrintable(QStringLiteral("stage %1: the rocket %2 off the middle of its room").arg(stage).arg(describe(rocketBox))));
                // Drawn at the scale of the larger room, beside or below the icon: a rocket's
                // largest span takes up at least half of that room's smaller side.
                const int room = std::max(std::min(size.width() - icon.width(), size.height()),
                                          std::min(size.width(), size.height() - icon.height()));
                // For 90 x 90 both rooms have a smaller side of 73, so the rocket must span at
                // least 37 pixels. For 80 x 200 the room below wins with 80 against 63, which asks
                // for 40. Doubling the span avoids rounding half of an odd number down.
                QVERIFY2(std::max(rocketBox.width(), rocketBox.height()) * 2 >= room,
                         qPrintable(QStringLiteral("stage %1: the rocket %2 in a room of %3").arg(stage).arg(describe(rocketBox)).arg(room)));
            }
        });
    }

    // In the wind table Enter takes the cell's value and the dialog stays open, also with the
    // focus on the table itself; Tab leaves the last entry for the next field and adds no entry.
    void windTableKeysKeepTheDialogOpen()
    {
        PrepDesign design(QStringLiteral("two_stage_boattail.rkt"));
        // The cell then shows the stored metres per second as they are, so a typed 9 is stored as
        // 9.
        design.motors.global->windSpeedUnit = VelocityUnit::MeterPerSecond;
        WindTable &wind = design.simulation.definition().windTable;
        wind.setCount(2);
        wind.speedMs[1] = 2;
        C6DOFPrepController controller(design.host.get());
        bool openAfterCellEnter = false;
        bool openAfterTableEnter = false;
        double typedMs = 0;
        int countAfterTab = -1;
        bool tabLeftTheTable = false;
        const int result = runSetUp(controller, design, [&](C6DOFPrepDlg &dialog) {
            dialog.show();
            dialog.tabWidget->setCurrentIndex(5);
            QApplication::setActiveWindow(&dialog);
            auto *speed = qobject_cast<QLineEdit *>(dialog.windTable->cellWidget(1, 2));
            QTest::mouseClick(speed, Qt::LeftButton);
            // Lets events posted by the click be handled before the typing starts. There is no
            // selectAll() here: the 9 has to replace the 2 shown in the cell because of the click
            // itself, or the stored speed would not be 9.
            QTest::qWait(0);
            QTest::keyClicks(speed, QStringLiteral("9"));
            QTest::keyClick(speed, Qt::Key_Return);
            openAfterCellEnter = dialog.isVisible();
            // Read straight after Enter and before Tab, so the value cannot have been taken by
            // leaving the cell.
            typedMs = wind.speedMs[1];
            QTest::keyClick(speed, Qt::Key_Tab);
            // The cell is in the last row, where a table that grows on Tab would now count 3.
            countAfterTab = wind.count();
            QWidget *focus = QApplication::focusWidget();
            // The focus has to be somewhere, but neither on the table nor on a cell inside it; a
            // lost focus does not pass.
            tabLeftTheTable = focus && focus != dialog.windTable && !dialog.windTable->isAncestorOf(focus);
            // Now the table itself has the focus and no field sees the key first, so the table has
            // to keep Enter from the dialog's default button.
            dialog.windTable->setFocus();
            QTest::keyClick(dialog.windTable, Qt::Key_Return);
            openAfterTableEnter = dialog.isVisible();
        });
        QVERIFY(openAfterCellEnter);
        QCOMPARE(typedMs, 9.0);
        QCOMPARE(countAfterTab, 2);
        QVERIFY(tabLeftTheTable);
        QVERIFY(openAfterTableEnter);
        // Cancelled: the table is as it was.
        QCOMPARE(result, 0);
        // The typed 9 is gone again, which also shows that Enter did not accept the dialog in
        // passing.
        QCOMPARE(wind.count(), 2);
        QCOMPARE(wind.speedMs[1], 2.0);
    }

    // In the flight events Enter takes the value typed into a cell, as in the wind table, and the
    // set-up stays open.
    void flightEventEnterKeepsTheDialogOpen()
    {
        PrepDesign design(QStringLiteral("two_stage_boattail.rkt"));
        design.motors.global->altitudeUnit = LengthUnit::Meter;
        // Set before the controller is built, so that the table is set up in this mode from the
        // start.
        design.motors.global->useSimplifiedFlightEvents = true;
        C6DOFPrepController controller(design.host.get());
        bool openAfterEnter = false;
        double typedM = 0;
        CSimulationEvent *event = nullptr;
        const int result = runSetUp(controller, design, [&](C6DOFPrepDlg &dialog) {
            dialog.show();
            dialog.tabWidget->setCurrentWidget(dialog.flightEventsTab);
            QApplication::setActiveWindow(&dialog);
            CSimulationEventTable *table = dialog.simulationEventTable;
            int row = 0;
            // Looks for the first row that is shown and has an event behind it. The bound is
            // tested first, so no row past the end is asked for; the check after the loop fails
            // when there is no such row.
            while (row < table->rowCount() && (table->isRowHidden(row) || !table->recordAt(row)))
                ++row;
            QVERIFY(row < table->rowCount());
            auto *kind = qobject_cast<QComboBox *>(table->cellWidget(row, CSimulationEventTable::KindCol));
            // The kind is found by its text, so a different order in the list does no harm, and
            // the choice is then announced as a user's.
            const int altitude = kind->findText(QStringLiteral("Deploy at Altitude."));
            QVERIFY(altitude >= 0);
            kind->setCurrentIndex(altitude);
            emit kind->activated(altitude);
            // The event and the value cell are fetched after the kind has changed, as the change
            // may have replaced them or enabled the cell.
            event = table->recordAt(row);
            auto *value = qobject_cast<QLineEdit *>(table->cellWidget(row, CSimulationEventTable::ValueCol));
            QVERIFY(value && value->isEnabled());
            QTest::mouseClick(value, Qt::LeftButton);
            QTest::qWait(0);
            value->selectAll();
            QTest::keyClicks(value, QStringLiteral("150"));
            QTest::keyClick(value, Qt::Key_Return);
            openAfterEnter = dialog.isVisible();
            // Read while the dialog is open: the run ends in Cancel, which undoes the edit. The
            // unit is the metre, so 150 typed is 150 stored.
            typedM = event->testValueAltitude(0);
        });
        // Still null when the action stopped early at one of its own checks.
        QVERIFY(event);
        QVERIFY(openAfterEnter);
        QCOMPARE(typedM, 150.0);
        // 0 means that runSetUp had to cancel. Had Enter reached OK, the result would be 1.
        QCOMPARE(result, 0);
    }

    // Under the loadout table the set-up names the stages that stay on the pad for want of a motor,
    // as the loadouts change; with motors in both stages it says nothing.
    void theLoadoutPageNamesTheStagesLeftOnThePad()
    {
        PrepDesign design(QStringLiteral("two_stage_boattail.rkt"));
        // Only the sustainer gets a motor; the empty booster is the stage that the label has to
        // name.
        design.load(design.mounts(1).first(), QStringLiteral("C6R"), 5);
        C6DOFPrepController controller(design.host.get());
        QString sustainerOnly;
        bool shownWithSustainerOnly = false;
        QString bothStages;
        // Starts as the opposite of what is expected, so an action that stops early cannot pass
        // the check.
        bool shownWithBoth = true;
        runSetUp(controller, design, [&](C6DOFPrepDlg &dialog) {
            dialog.resize(1000, 720);
            dialog.show();
            QApplication::processEvents();
            auto *label = dialog.findChild<QLabel *>(QStringLiteral("stageChoiceLabel"));
            QVERIFY(label);
            shownWithSustainerOnly = label->isVisible();
            sustainerOnly = label->text();
            QVERIFY(dialog.grab().save(screenshotFolder() + QStringLiteral("/C6DOFPrepController-stage-on-pad.png")));
            const CBodyTube *booster = design.mounts(2).first();
            // load() writes to the definition without telling the dialog, so the table's signal is
            // sent by hand. The label must then change while the dialog is open.
            design.load(booster, QStringLiteral("D12R"), 0);
            emit dialog.engineSetTable->engineSetChanged(booster->serialNo());
            shownWithBoth = label->isVisible();
            bothStages = label->text();
        });
        QVERIFY(shownWithSustainerOnly);
        QCOMPARE(sustainerOnly,
                 QString("Stages that fly: Sustainer. Stages that stay on the pad (no motor): Booster."));
        QVERIFY(!shownWithBoth);
        // The text is empty as well as hidden, so no old sentence is left behind in the label.
        QCOMPARE(bothStages, QString());
    }


    // From the tab bar Tab enters the page shown, walks every field and button of the page, then the
    // comments and the buttons below, and comes back to the tab bar; Shift+Tab walks the same back.
    void tabWalksEveryPageFromItsTabBar_data()
    {
        // The names serve as tags; the index is what picks the page, so they have to stand in the
        // order of the tabs.
        QTest::addColumn<int>("page");
        const char *const pages[] = {"engine selection",  "flight events", "starting state", "simulation controls",
                                     "launch conditions", "wind table",    "uncertainties"};
        for (int page = 0; page < int(std::size(pages)); ++page)
            QTest::newRow(pages[page]) << page;
    }
    void tabWalksEveryPageFromItsTabBar()
    {
        QFETCH(int, page);
        PrepDesign design(QStringLiteral("two_stage_boattail.rkt"));
        // A motor and two wind rows give the tables filled cells to walk through.
        design.load(design.mounts(1).first(), QStringLiteral("C6R"), 5);
        design.simulation.definition().windTable.setCount(2);
        C6DOFPrepController controller(design.host.get());
        runSetUp(controller, design, [&](C6DOFPrepDlg &dialog) {
            dialog.show();
            QApplication::setActiveWindow(&dialog);
            dialog.tabWidget->setCurrentIndex(page);
            QWidget *tabBar = dialog.tabWidget->tabBar();
            QWidget *shown = dialog.tabWidget->currentWidget();
            // The tab bar is where both walks start and end, and keyboardWalk takes its start from
            // the focus.
            tabBar->setFocus(Qt::TabFocusReason);
            QCOMPARE(QApplication::focusWidget(), tabBar);
            // Collected after the page has been chosen, because only widgets on the page shown are
            // counted.
            const QWidgetList expected = keyboardStops(dialog);
            // A table may need several presses for its cells before the focus leaves it, so four
            // presses are allowed for each stop.
            const int presses = 4 * expected.size();
            const QWidgetList forward = keyboardWalk(true, presses);
            // Proves that the walk came back by itself and did not just run out of presses.
            QCOMPARE(QApplication::focusWidget(), tabBar);
            QVERIFY2(!forward.isEmpty() && shown->isAncestorOf(forward.first()), qPrintable(describe(forward)));
            // The page's stops first, then the dialog's own, the last of them Cancel.
            int onPage = 0;
            while (onPage < forward.size() && shown->isAncestorOf(forward[onPage]))
                ++onPage;
            // Once the walk has left the page it must not return to it, so the stops of the page
            // stand together at the front.
            for (int stop = onPage; stop < forward.size(); ++stop)
                QVERIFY2(!shown->isAncestorOf(forward[stop]), qPrintable(describe(forward)));
            QCOMPARE(forward.last(), static_cast<QWidget *>(dialog.cancelButton));
            QWidgetList missed;
            // A table whose cells are fields hands the focus on to its current cell.
            const auto reached = [&forward](QWidget *widget) {
                // Either the widget was a stop itself or, for an item view, one of the widgets
                // inside it was.
                return forward.contains(widget)
                       || (qobject_cast<QAbstractItemView *>(widget)
                           && std::any_of(forward.begin(), forward.end(),
                                          [widget](QWidget *stop) { return widget->isAncestorOf(stop); }));
            };
            // The tab bar is left out because the walk does not list its own start.
            for (QWidget *widget : expected)
                if (widget != tabBar && !reached(widget))
                    missed.append(widget);
            QVERIFY2(missed.isEmpty(), qPrintable(QStringLiteral("not reached: ") + describe(missed)));
            // A set drops duplicates, so equal sizes mean that no widget was met twice on the way
            // round.
            QCOMPARE(QSet<QWidget *>(forward.begin(), forward.end()).size(), forward.size());
            // The walk back starts from the tab bar again and meets the stops from Cancel to the
            // first field; turned round, it has to read like the walk forward.
            QWidgetList backward = keyboardWalk(false, presses);
            QCOMPARE(QApplication::focusWidget(), tabBar);
            std::reverse(backward.begin(), backward.end());
            QCOMPARE(describe(backward), describe(forward));
        });
    }

    // Leaves a picture of each page for people to look at; the checks cover the saving, not what
    // is shown. The motor and the second wind row are there so that the tables are not empty.
    void screenshotsOfEveryTab()
    {
        PrepDesign design(QStringLiteral("two_stage_boattail.rkt"));
        design.load(design.mounts(1).first(), QStringLiteral("C6R"), 5);
        design.simulation.definition().windTable.setCount(2);
        design.simulation.definition().windTable.altitudeM[1] = 300;
        design.simulation.definition().windTable.speedMs[1] = 4;
        C6DOFPrepController controller(design.host.get());
        runSetUp(controller, design, [&](C6DOFPrepDlg &dialog) {
            dialog.resize(1000, 720);
            dialog.show();
            const QString folder = screenshotFolder();
            for (int index = 0; index < dialog.tabWidget->count(); ++index) {
                dialog.tabWidget->setCurrentIndex(index);
                // Lets the page lay itself out and paint before it is grabbed.
                QApplication::processEvents();
                QVERIFY(dialog.grab().save(QStringLiteral("%1/C6DOFPrepController-%2.png").arg(folder).arg(index)));
            }
            // The recommended-motor dialog with the conditions in the user's units.
            CSimulationRecDlg *recommend = controller.recommendationDialog();
            recommend->show();
            QApplication::processEvents();
            QVERIFY(recommend->grab().save(folder + QStringLiteral("/C6DOFPrepController-recommend.png")));
            // Opened with show(), which does not block, and hidden again before runSetUp cancels
            // the set-up dialog.
            recommend->hide();
        });
    }
};

// A class with Q_OBJECT that is defined in a source file needs the output of moc included after
// it, which the next line does.
ORVEX_TEST(TestC6DOFPrepController)
#include "tst_C6DOFPrepController.moc"
