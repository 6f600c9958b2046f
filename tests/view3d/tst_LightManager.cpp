/*
 * Drives the light manager dialog and the editors for a light and a studio light through their
 * real widgets and checks what is left in the data. A test builds a light set or kit on the stack,
 * creates a ModalDriver with a callback, then calls run() on a controller; the callback works on
 * the open dialog, and the checks after run() compare the result and the model. The driver has to
 * exist before the call or click that opens its dialog, so drivers for editors opened from the
 * manager are created inside the outer callback. Lights, kits and callback results live in locals
 * captured by reference, which works because run() returns within the same scope.
 */
#include "LightFixtures.h"
#include "common/ModalDriver.h"
#include "common/NumberFields.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "foundation/UnitConversion.h"

#include "view3d/QzanLightDialogs.h"
#include "view3d/QzanLightEditController.h"
#include "view3d/QzanLightKitEditController.h"
#include "view3d/QzanLightManagerController.h"
#include "view3d/QzanLightTree.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using SetAction = std::function<void(QzanLightSet &)>;
using FormAction = std::function<void(QDialog &)>;

// The lookup goes by object name and by type T together and gives null when no child matches both.
// Most callers use the pointer directly, so the name passed must exist in the dialog with that
// type.
template <typename T>
T *child(QDialog &dialog, const char *name)
{
    return dialog.findChild<T *>(QLatin1String(name));
}

// When the button opens a modal editor, this returns after that editor has ended, so the caller
// can read the manager's updated state on the next line.
void click(QDialog &dialog, const char *button)
{
    QAbstractButton *found = child<QAbstractButton>(dialog, button);
    // QVERIFY2 leaves just this function on failure: the missing button's name is recorded as the
    // message, but the calling callback runs on.
    QVERIFY2(found, button);
    QTest::mouseClick(found, Qt::LeftButton);
}

// Selects the tree row of the light.
void selectLight(QDialog &dialog, const QzanLight *light)
{
    // The item is found by the light's pointer, not by its name or position, so equal names cannot
    // select the wrong row. The selection decides what the add, edit, remove and switch buttons
    // act on.
    auto *tree = child<QzanLightTree>(dialog, "lightTree");
    tree->setCurrentItem(tree->findItem(light));
}

// Copies the row texts while the dialog is open, so they can be compared after run() has returned.
QStringList listTexts(QDialog &dialog)
{
    QStringList texts;
    auto *list = child<QListWidget>(dialog, "studioLightList");
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Ends a dialog the way the row names: "Cancel", "Escape" or "close" (the window's close button).
void endWithout(QDialog &dialog, const QString &ending)
{
    // Escape is sent to the dialog itself, not to a field. A row text other than the two named
    // here falls through to close(), so a misspelt ending would silently test the close path.
    if (ending == "Cancel")
        click(dialog, "buttonCancel");
    else if (ending == "Escape")
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else
        dialog.close();
}

// A sub-light whose every element differs from a new light's, under a top-level light.
QzanLight *editedSubLight(QzanLightSet &set)
{
    // The set keeps both lights, and the returned pointer is for use while the set lives. The
    // sub-light's parent is set.lights().first(), which the restore test relies on.
    QzanLight *top = set.addLight(nullptr);
    QzanLight *sub = set.addLight(top);
    sub->setName(QStringLiteral("Rim"));
    sub->setFx(10, 1);
    sub->setPy(-20, 1);
    // With this switch on, the editor's fy field follows the parent and is disabled. The tests for
    // number fields count on that: it takes fy out of the fields that can be typed into.
    sub->setUseParentFy(true);
    sub->setIntensity(0.4);
    sub->setTypeValue(QzanLight_type::Scene);
    return sub;
}

// Lets the edit's binder take its text, as leaving the field does.
void leave(QLineEdit *edit)
{
    // setText() moves no focus, so a test that wants the typed text to reach the light while the
    // dialog is still open has to send this event itself. sendEvent() delivers at once and does
    // not take ownership, so the event can live on the stack and the binder has run on return.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(edit, &out);
}

} // namespace

// Makes the std::function type usable as a column in a test data table, as exclusionRule_data()
// needs. The macro specializes a global template and so has to stand outside the namespace above.
Q_DECLARE_METATYPE(FormAction)

// The lighting manager and its two editors, driven headless with nested modal dialogs.
class TestLightManager : public QObject
{
    Q_OBJECT
private slots:
    // With no light and no studio light there is nothing to edit, remove or switch, so just the
    // add buttons and the dialog's own buttons may be enabled.
    void emptySetEnablesOnlyTheAddButtons()
    {
        QzanLightSet set;
        QStringList enabled;
        ModalDriver driver([&](QDialog &dialog) {
            for (QAbstractButton *button : dialog.findChildren<QAbstractButton *>()) {
                if (button->isEnabled())
                    enabled << button->objectName();
            }
            QCOMPARE(child<QzanLightTree>(dialog, "lightTree")->topLevelItemCount(), 0);
            QCOMPARE(child<QListWidget>(dialog, "studioLightList")->count(), 0);
            click(dialog, "buttonCancel");
        });
        QzanLightManagerController manager;
        QCOMPARE(manager.run(nullptr, &set), 0);
        // findChildren() returns the buttons in the order of the object tree. Sorting makes the
        // comparison independent of how the dialog was built; the expected list must therefore be
        // kept sorted too.
        enabled.sort();
        QCOMPARE(enabled, (QStringList{"addLightBtn", "addStudioLightBtn", "buttonCancel", "buttonHelp", "buttonOk",
                                       "buttonWhatsThis"}));
    }

    // Together with the Cancel case above, which expects 0, this fixes the result codes callers of
    // run() get.
    void okReturnsOne()
    {
        QzanLightSet set;
        ModalDriver driver([](QDialog &dialog) { click(dialog, "buttonOk"); });
        QzanLightManagerController manager;
        QCOMPARE(manager.run(nullptr, &set), 1);
    }

    // The new light is in the set while its editor is open, so cancelling the editor has to take
    // it out of both the set and the tree. A light that existed before must survive.
    void addedLightCancelledInItsEditorGoesAgain()
    {
        QzanLightSet set;
        QzanLight *existing = set.addLight(nullptr);
        int rowsAfter = -1;
        ModalDriver driver([&](QDialog &dialog) {
            selectLight(dialog, existing);
            // The inner driver must be alive before the click, since the click itself opens the
            // editor and waits for it.
            ModalDriver inner([](QDialog &editor) { click(editor, "buttonCancel"); });
            click(dialog, "addLightBtn");
            rowsAfter = child<QzanLightTree>(dialog, "lightTree")->topLevelItemCount();
        });
        QzanLightManagerController manager;
        manager.run(nullptr, &set);
        QCOMPARE(set.lights(), QList<QzanLight *>{existing});
        QCOMPARE(rowsAfter, 1);
    }

    // Starts with one child so that the order shows: the old child stays first and the new one
    // comes last, with the selected light as its parent.
    void addLightBelowAppendsAChild()
    {
        QzanLightSet set;
        QzanLight *top = set.addLight(nullptr);
        QzanLight *first = set.addLight(top);
        ModalDriver driver([&](QDialog &dialog) {
            selectLight(dialog, top);
            ModalDriver inner([](QDialog &editor) { click(editor, "buttonOk"); });
            click(dialog, "addLightBelowbtn");
            click(dialog, "buttonOk");
        });
        QzanLightManagerController manager;
        manager.run(nullptr, &set);
        QCOMPARE(top->children().size(), 2);
        QCOMPARE(top->children().first(), first);
        QCOMPARE(top->children().last()->parentLight(), top);
    }

    // The limit is checked from both sides: the button is disabled on a light at the deepest level
    // and enabled on its parent one level up.
    void noLightBelowTheDeepestLevel()
    {
        QzanLightSet set;
        QzanLight *deepest = set.addLight(nullptr);
        // The top-level light is level 1, so counting starts at 2. With a limit of 3, for example,
        // the loop adds two lights and ends on level 3.
        for (int level = 2; level <= QzanLightSet::MaxNesting; ++level)
            deepest = set.addLight(deepest);
        // Both flags start at the opposite of the expected value, so the test fails if the
        // callback never runs.
        bool belowEnabled = true;
        bool belowEnabledAbove = false;
        ModalDriver driver([&](QDialog &dialog) {
            selectLight(dialog, deepest);
            belowEnabled = child<QAbstractButton>(dialog, "addLightBelowbtn")->isEnabled();
            selectLight(dialog, deepest->parentLight());
            belowEnabledAbove = child<QAbstractButton>(dialog, "addLightBelowbtn")->isEnabled();
            click(dialog, "buttonOk");
        });
        QzanLightManagerController manager;
        manager.run(nullptr, &set);
        QVERIFY(!belowEnabled);
        QVERIFY(belowEnabledAbove);
    }

    // In an empty set the first studio light gets number 1 and is switched on, and the list row
    // joins name and state as "Studio light 1 - On".
    void firstStudioLightIsListedOn()
    {
        QzanLightSet set;
        QStringList listed;
        ModalDriver driver([&](QDialog &dialog) {
            ModalDriver inner([](QDialog &editor) { click(editor, "buttonOk"); });
            click(dialog, "addStudioLightBtn");
            listed = listTexts(dialog);
        });
        QzanLightManagerController manager;
        manager.run(nullptr, &set);
        QCOMPARE(listed, QStringList{"Studio light 1 - On"});
        QCOMPARE(set.lightKits().size(), 1);
    }

    // The offered number is the count of kits plus one, not a search for a free name. With two
    // kits the editor offers "Studio light 3" although the first kit already bears that name.
    void nextStudioLightCountsTheKits()
    {
        QzanLightSet set;
        auto *first = new QzanLightKit;
        first->setName(QStringLiteral("Studio light 3"));
        set.setLightKits({first, new QzanLightKit});
        QString offered;
        ModalDriver driver([&](QDialog &dialog) {
            ModalDriver inner([&](QDialog &editor) {
                offered = child<QLineEdit>(editor, "nameEdit")->text();
                click(editor, "buttonCancel");
            });
            click(dialog, "addStudioLightBtn");
        });
        QzanLightManagerController manager;
        manager.run(nullptr, &set);
        QCOMPARE(offered, QString("Studio light 3"));
        // Cancelling the editor must leave the two kits that were there, without the new one.
        QCOMPARE(set.lightKits().size(), 2);
    }

    // Removing a top-level light takes its whole subtree along. In the fixture, ids 1 to 5 are the
    // first light and the lights under it; light 6 is the other top-level one.
    void removingALightRemovesItsSubLights()
    {
        QzanLightSet set;
        lightfixture::fillThreeLevelSet(set);
        QzanLight *bench = set.lights().first();
        QzanLight *other = set.lights().last();
        ModalDriver driver([&](QDialog &dialog) {
            selectLight(dialog, bench);
            click(dialog, "removeLightBtn");
            QCOMPARE(child<QzanLightTree>(dialog, "lightTree")->topLevelItemCount(), 1);
        });
        QzanLightManagerController manager;
        manager.run(nullptr, &set);
        QCOMPARE(set.lights(), QList<QzanLight *>{other});
        // Looks the lights up by id instead of through the bench pointer, which must not be used
        // once the light has been removed.
        for (int id = 1; id <= 5; ++id)
            QVERIFY(!set.findLight(id));
    }

    // Lights on and off after an action in the manager, on the fixture set (lights 1 and 6 on top,
    // studio light 1 on, 2 off).
    void exclusionRule_data()
    {
        QTest::addColumn<FormAction>("action");
        QTest::addColumn<QList<bool>>("topLevelOn");
        QTest::addColumn<QList<bool>>("kitsOn");
        // Captured by value in the rows below: the actions are stored in the table and run after
        // this function has returned, when a reference to this local would dangle.
        const auto selectKit = [](QDialog &dialog, int row) {
            child<QListWidget>(dialog, "studioLightList")->setCurrentRow(row);
        };
        // The second top-level light is on already, yet pressing the button still switches studio
        // light 1 off. The FormAction cast gives the value the column's type, which a bare lambda
        // does not have.
        QTest::newRow("standard light on: studio lights off") << FormAction([](QDialog &dialog) {
            auto *tree = child<QzanLightTree>(dialog, "lightTree");
            tree->setCurrentItem(tree->topLevelItem(1));
            click(dialog, "lightsOnBtn");
        }) << QList<bool>{true, true} << QList<bool>{false, false};
        // Row 1 is studio light 2. Switching it on turns studio light 1 off as well, so at most
        // one studio light is on afterwards.
        QTest::newRow("studio light on: top-level lights and other kits off")
            << FormAction([selectKit](QDialog &dialog) {
                   selectKit(dialog, 1);
                   click(dialog, "studioLightsOnBtn");
               })
            << QList<bool>{false, false} << QList<bool>{false, true};
        // The editor is accepted without a change. The accepted light being on is enough to switch
        // the studio lights off.
        QTest::newRow("accepted edit of a light that is on: studio lights off") << FormAction([](QDialog &dialog) {
            auto *tree = child<QzanLightTree>(dialog, "lightTree");
            tree->setCurrentItem(tree->topLevelItem(1));
            ModalDriver inner([](QDialog &editor) { click(editor, "buttonOk"); });
            click(dialog, "editLightBtn");
        }) << QList<bool>{true, true} << QList<bool>{false, false};
        // The light is switched off inside the editor, so after OK it no longer competes with the
        // studio lights and studio light 1 stays on.
        QTest::newRow("accepted edit of a light that is off: studio lights stay")
            << FormAction([](QDialog &dialog) {
                   auto *tree = child<QzanLightTree>(dialog, "lightTree");
                   tree->setCurrentItem(tree->topLevelItem(1));
                   ModalDriver inner([](QDialog &editor) {
                       child<QCheckBox>(editor, "switchCheck")->setChecked(false);
                       click(editor, "buttonOk");
                   });
                   click(dialog, "editLightBtn");
               })
            << QList<bool>{true, false} << QList<bool>{true, false};
        // Exclusion works one way: switching a studio light off does not bring other lights on or
        // off, so the set may end up with no studio light on.
        QTest::newRow("studio light off: nothing else changes") << FormAction([selectKit](QDialog &dialog) {
            selectKit(dialog, 0);
            click(dialog, "studioLightsOffBtn");
        }) << QList<bool>{true, true} << QList<bool>{false, false};
    }

    void exclusionRule()
    {
        QFETCH(FormAction, action);
        QFETCH(QList<bool>, topLevelOn);
        QFETCH(QList<bool>, kitsOn);
        QzanLightSet set;
        lightfixture::fillThreeLevelSet(set);
        ModalDriver driver([&](QDialog &dialog) {
            action(dialog);
            // The action has to leave the manager open, because OK is pressed here for each row.
            click(dialog, "buttonOk");
        });
        QzanLightManagerController manager;
        manager.run(nullptr, &set);
        QList<bool> lights, kits;
        for (const QzanLight *light : set.lights())
            lights << light->isSwitchedOn();
        for (const QzanLightKit *kit : set.lightKits())
            kits << kit->isSwitchedOn();
        QCOMPARE(lights, topLevelOn);
        QCOMPARE(kits, kitsOn);
        // Sub-lights keep their own switches.
        QVERIFY(!set.findLight(3)->isSwitchedOn());
    }

    // --- The light editor

    void useParentBoxDisablesItsValue_data()
    {
        // Each row pairs a "use parent" box with the widget holding the value it replaces; the
        // box's name also serves as the row name.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        const char *const pairs[12][2] = {
            {"useParentSwitchCheck", "switchCheck"}, {"useParentFxCheck", "fxEdit"},
            {"useParentFyCheck", "fyEdit"},          {"useParentFzCheck", "fzEdit"},
            {"useParentPxCheck", "pxEdit"},          {"useParentPyCheck", "pyEdit"},
            {"useParentPzCheck", "pzEdit"},          {"useParentConeAngleCheck", "coneAngleEdit"},
            {"useParentColorCheck", "colorButton"},  {"useParentIntensityCheck", "intensityEdit"},
            {"useParentPositionalCheck", "positionalCombo"}, {"useParentLightTypeCheck", "typeCombo"},
        };
        for (const auto &pair : pairs)
            QTest::newRow(pair[0]) << QString(pair[0]) << QString(pair[1]);
    }

    void useParentBoxDisablesItsValue()
    {
        QFETCH(QString, box);
        QFETCH(QString, value);
        QzanLightSet set;
        // The light must have a parent, since the editor hides these boxes for a top-level light.
        QzanLight *sub = set.addLight(set.addLight(nullptr));
        QList<bool> states;
        ModalDriver driver([&](QDialog &dialog) {
            auto *check = dialog.findChild<QCheckBox *>(box);
            QWidget *field = dialog.findChild<QWidget *>(value);
            QVERIFY(check && field);
            QVERIFY(!check->isHidden());
            states << field->isEnabled();
            // Two clicks lead through on and back to off, so the recorded states are enabled,
            // disabled, enabled. This shows that the field follows the box at once and is not
            // locked for good.
            QTest::mouseClick(check, Qt::LeftButton);
            states << field->isEnabled();
            QTest::mouseClick(check, Qt::LeftButton);
            states << field->isEnabled();
            click(dialog, "buttonOk");
        });
        QzanLightEditController editor;
        QCOMPARE(editor.run(nullptr, sub), 1);
        QCOMPARE(states, (QList<bool>{true, false, true}));
    }

    // The light is told to use its parent's fx though it has none. The box that would undo this is
    // hidden, but the field still obeys the stored flag and is disabled.
    void topLevelLightShowsNoUseParentBox()
    {
        QzanLightSet set;
        QzanLight *top = set.addLight(nullptr);
        top->setUseParentFx(true);
        QStringList shown;
        bool fxEnabled = true;
        ModalDriver driver([&](QDialog &dialog) {
            for (QCheckBox *box : dialog.findChildren<QCheckBox *>()) {
                // isHidden() tells whether the box itself was hidden explicitly, whereas
                // isVisible() would also depend on its parents being shown.
                if (box->objectName().startsWith("useParent") && !box->isHidden())
                    shown << box->objectName();
            }
            fxEnabled = child<QLineEdit>(dialog, "fxEdit")->isEnabled();
        });
        QzanLightEditController editor;
        editor.run(nullptr, top);
        QCOMPARE(shown, QStringList());
        QVERIFY(!fxEnabled);
    }

    void typeComboAndConeAngle()
    {
        QzanLightSet set;
        QzanLight *light = set.addLight(nullptr);
        light->setTypeValue(QzanLight_type::Head);
        // The cone angle is held in radians and shown in degrees: 0.52 * 180 / pi is about
        // 29.7938.
        light->setConeAngle(0.52, 1);
        QStringList types;
        QList<int> values;
        QString current, cone;
        ModalDriver driver([&](QDialog &dialog) {
            auto *combo = child<QComboBox>(dialog, "typeCombo");
            for (int i = 0; i < combo->count(); ++i)
                types << combo->itemText(i);
            current = combo->currentText();
            cone = child<QLineEdit>(dialog, "coneAngleEdit")->text();
            // Index 2 is "Scene", so OK must turn the list position into the matching type value.
            combo->setCurrentIndex(2);
            click(dialog, "buttonOk");
        });
        QzanLightEditController editor;
        editor.run(nullptr, light);
        QCOMPARE(types, (QStringList{"Camera tracking", "Camera mounted", "Scene"}));
        QCOMPARE(current, QString("Camera mounted"));
        // The expected value is rounded to as many decimals as the field shows, so the test does
        // not depend on the field's precision. Shown as 29.794 it compares with 29.794, shown as
        // 29.79 with 29.79; the check on the start of the text demands at least two decimals.
        const int decimals = cone.section('.', 1).size();
        QCOMPARE(cone.toDouble(), std::round(0.52 * 180 / M_PI * std::pow(10, decimals)) / std::pow(10, decimals));
        QVERIFY(cone.startsWith("29.79"));
        QCOMPARE(light->type(), int(QzanLight_type::Scene));
    }

    void lightEditorRestoresOnEveryOtherEnding_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("Cancel") << "Cancel";
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("close") << "close";
    }

    // Fields of different kinds are changed before the dialog is left without OK: texts, boxes and
    // lists. The light must then equal the copy taken before and still hang under its parent.
    void lightEditorRestoresOnEveryOtherEnding()
    {
        QFETCH(QString, ending);
        QzanLightSet set;
        QzanLight *sub = editedSubLight(set);
        // clone() returns a new light that belongs to the caller, hence the unique_ptr.
        const std::unique_ptr<QzanLight> before(sub->clone());
        ModalDriver driver([&](QDialog &dialog) {
            child<QLineEdit>(dialog, "nameEdit")->setText("Changed");
            child<QLineEdit>(dialog, "fxEdit")->setText("7");
            child<QLineEdit>(dialog, "intensityEdit")->setText("0.9");
            // The fixture light follows its parent's fy, so this click clears a flag, while the
            // next one sets the colour's flag. Restoring is thus tested in both directions.
            QTest::mouseClick(child<QCheckBox>(dialog, "useParentFyCheck"), Qt::LeftButton);
            QTest::mouseClick(child<QCheckBox>(dialog, "useParentColorCheck"), Qt::LeftButton);
            QTest::mouseClick(child<QCheckBox>(dialog, "controlPointCheck"), Qt::LeftButton);
            child<QComboBox>(dialog, "typeCombo")->setCurrentIndex(0);
            child<QComboBox>(dialog, "positionalCombo")->setCurrentIndex(0);
            leave(child<QLineEdit>(dialog, "fxEdit"));
            // Proves that edits reach the light while the dialog is open. Without this, a dialog
            // that wrote nothing before OK would pass and the undoing would go untested.
            QVERIFY(sub->useParentColor());
            endWithout(dialog, ending);
        });
        QzanLightEditController editor;
        QCOMPARE(editor.run(nullptr, sub), 0);
        QVERIFY(sub->isEqual(*before));
        QCOMPARE(sub->parentLight(), set.lights().first());
    }

    // No focus-out is sent here, so OK itself has to see to it that typed texts are taken. The fx
    // field works in inches and fx(1) reads millimetres: 2 * 25.4 = 50.8.
    void lightEditorOkKeepsTypedValues()
    {
        QzanLightSet set;
        QzanLight *sub = editedSubLight(set);
        ModalDriver driver([&](QDialog &dialog) {
            child<QLineEdit>(dialog, "nameEdit")->setText("Changed");
            child<QLineEdit>(dialog, "fxEdit")->setText("2");
            child<QLineEdit>(dialog, "intensityEdit")->setText("0.9");
            click(dialog, "buttonOk");
        });
        QzanLightEditController editor;
        QCOMPARE(editor.run(nullptr, sub), 1);
        QCOMPARE(sub->name(), QString("Changed"));
        QCOMPARE(sub->fx(1), 50.8);
        QCOMPARE(sub->intensity(), 0.9);
    }

    // The list is compared with its order and exact spelling, so adding, renaming or moving a
    // binder means changing the names here. The binders are read after run(), so they have to
    // outlive the dialog.
    void lightEditorBindsEveryElement()
    {
        QzanLightSet set;
        QzanLight *light = set.addLight(nullptr);
        ModalDriver driver([](QDialog &dialog) { click(dialog, "buttonCancel"); });
        QzanLightEditController editor;
        editor.run(nullptr, light);
        QStringList names;
        for (const UIDataMapBase *binder : editor.binders())
            names << binder->objectName();
        QCOMPARE(names, (QStringList{"ctlpt", "name", "sw", "swp", "fx", "fxp", "fy", "fyp", "fz", "fzp", "px", "pxp",
                                     "py", "pyp", "pz", "pzp", "type", "typep", "pos", "posp", "ca", "cp", "rgb",
                                     "rgpp", "inten", "intenp"}));
    }

    // --- The studio light editor

    void studioEditorRestoresOnEveryOtherEnding_data() { lightEditorRestoresOnEveryOtherEnding_data(); }

    // Qt Test finds a test's rows by its name plus "_data", so the forwarding function above lets
    // this test use the same three endings as the light editor.
    void studioEditorRestoresOnEveryOtherEnding()
    {
        QFETCH(QString, ending);
        QzanLightKit kit;
        kit.setName(QStringLiteral("Bench kit"));
        QzanLightKit before;
        // A kit's clone() fills the kit it is given, unlike a light's, which returns a new object.
        kit.clone(&before);
        ModalDriver driver([&](QDialog &dialog) {
            child<QLineEdit>(dialog, "nameEdit")->setText("Changed");
            QTest::mouseClick(child<QCheckBox>(dialog, "switchCheck"), Qt::LeftButton);
            child<QLineEdit>(dialog, "keyIntensityEdit")->setText("0.1");
            child<QLineEdit>(dialog, "backAzimuthEdit")->setText("12");
            // Pushes the typed intensity into the kit before the ending, so that there is a stored
            // change to undo.
            leave(child<QLineEdit>(dialog, "keyIntensityEdit"));
            endWithout(dialog, ending);
        });
        QzanLightKitEditController editor;
        QCOMPARE(editor.run(nullptr, &kit), 0);
        QVERIFY(kit.isEqual(before));
    }

    // The values are taken without clamping or wrapping: a ratio of -2 stays negative and an
    // azimuth of 270 does not become -90.
    void studioEditorOkStoresAsTyped()
    {
        QzanLightKit kit;
        ModalDriver driver([&](QDialog &dialog) {
            child<QLineEdit>(dialog, "keyIntensityEdit")->setText("1.5");
            child<QLineEdit>(dialog, "keyToFillEdit")->setText("-2");
            child<QLineEdit>(dialog, "keyAzimuthEdit")->setText("270");
            child<QLineEdit>(dialog, "headWarmthEdit")->setText("0.25");
            click(dialog, "buttonOk");
        });
        QzanLightKitEditController editor;
        QCOMPARE(editor.run(nullptr, &kit), 1);
        QCOMPARE(kit.keyIntensity(), 1.5);
        QCOMPARE(kit.keyToFillRatio(), -2.0);
        QCOMPARE(kit.keyAzimuth(), 270.0);
        QCOMPARE(kit.headWarmth(), 0.25);
    }

    // OK of both light editors refuses a text that is no number in any of their number fields,
    // naming the field: the editor stays open and the light keeps its values. A number typed as a
    // user may type it is taken.
    void editorsRefuseTextsThatAreNoNumbers_data() { addDialogTextRows({"light editor", "studio light editor"}); }
    // One body serves both editors. A row whose number is NaN expects refusal, and a row with a
    // real number expects the typed text to be accepted with that value.
    void editorsRefuseTextsThatAreNoNumbers()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, typed);
        QFETCH(double, number);
        const bool studio = dialog == "studio light editor";
        ScriptedPrompts prompts;
        QzanLightSet set;
        QzanLight *light = editedSubLight(set);
        const std::unique_ptr<QzanLight> lightBefore(light->clone());
        QzanLightKit kit;
        QzanLightKit kitBefore;
        kit.clone(&kitBefore);
        // Compares at the moment of the call, so the same function can be asked again after each
        // refused OK as well as after run().
        const auto stored = [&] {
            return QByteArray(studio ? (kit.isEqual(kitBefore) ? "kit as before" : "kit changed")
                                     : (light->isEqual(*lightBefore) ? "light as before" : "light changed"));
        };
        int checked = 0;
        int fields = 0;
        ModalDriver driver([&](QDialog &editor) {
            // Of the light editor's eight number fields (fx, fy, fz, px, py, pz, cone angle,
            // intensity) the sub-light leaves seven, because its fy follows the parent.
            fields = numberFields(&editor).size();
            QLineEdit *taking = child<QLineEdit>(editor, studio ? "keyAzimuthEdit" : "fxEdit");
            const OpenDialog open{&editor, child<QPushButton>(editor, "buttonOk"), stored, taking};
            if (qIsNaN(number)) {
                const QString picture = studio ? "studio-light-editor-refused" : "light-editor-refused";
                // The picture name is passed for the text "abc" alone, so the other refused texts
                // do not write the same picture again.
                checkEveryNumberFieldRefuses(open, typed, prompts, checked, typed == "abc" ? picture : QString());
                // The refused OKs leave the editor open, so Cancel has to end it; that is why
                // these rows expect the result 0.
                click(editor, "buttonCancel");
                return;
            }
            typeKeys(taking, typed);
            click(editor, "buttonOk");
        });
        QzanLightEditController lightEditor;
        QzanLightKitEditController studioEditor;
        const int result = studio ? studioEditor.run(nullptr, &kit) : lightEditor.run(nullptr, light);
        if (qIsNaN(number)) {
            QCOMPARE(result, 0);
            // Every field but the sub-light's that follows its parent (fy), every field of a studio light.
            QCOMPARE(fields, studio ? 14 : 7);
            // Guards against a check that stops early: the number of fields tried must match the
            // number found.
            QCOMPARE(checked, fields);
            QCOMPARE(stored(), QByteArray(studio ? "kit as before" : "light as before"));
            return;
        }
        QCOMPARE(result, 1);
        QVERIFY2(prompts.texts("message").isEmpty(), qPrintable(prompts.texts("message").join(" | ")));
        // The position shows inches.
        const double taken = studio ? kit.keyAzimuth() : light->fx(LengthUnit::Inch);
        // The tolerance is relative, for example 0.000012 for 12. It requires a positive number in
        // the row, since zero or a negative one would leave no room for a match.
        QVERIFY2(qAbs(taken - number) < 1e-6 * number, qPrintable(QString::number(taken, 'g', 17)));
    }

    void ratioHelpTextsNameTheirLight_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("word");
        QTest::newRow("fill") << "keyToFillEdit" << "Fill";
        QTest::newRow("back") << "keyToBackEdit" << "Back";
        QTest::newRow("head") << "keyToHeadEdit" << "Head";
    }

    // The three ratio fields share the pattern of their help text. The light's word must appear
    // exactly four times, counted with its capital letter, and no "%1" may be left unfilled.
    void ratioHelpTextsNameTheirLight()
    {
        QFETCH(QString, edit);
        QFETCH(QString, word);
        QzanLightKit kit;
        QString help;
        ModalDriver driver([&](QDialog &dialog) { help = dialog.findChild<QLineEdit *>(edit)->whatsThis(); });
        QzanLightKitEditController editor;
        editor.run(nullptr, &kit);
        QCOMPARE(help.count(word), 4);
        QVERIFY(!help.contains("%1"));
    }

    // Every row's name shows whole beside its status, however deep the light, also after an edit
    // gives it a longer name.
    void namesShowWhole_data()
    {
        QTest::addColumn<QString>("newName");
        QTest::newRow("three levels") << QString();
        QTest::newRow("renamed in place") << "Grandchild under the bench, with a longer name";
    }
    void namesShowWhole()
    {
        QFETCH(QString, newName);
        QzanLightSet set;
        lightfixture::fillThreeLevelSet(set);
        QStringList cut;
        int bothWidths = 0;
        int viewWidth = 0;
        ModalDriver driver([&](QDialog &dialog) {
            // The widths are measured from the real layout, so the window has to be on screen
            // first.
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            auto *tree = child<QzanLightTree>(dialog, "lightTree");
            if (!newName.isEmpty()) {
                QzanLight *grandchild = set.findLight(3);
                grandchild->setName(newName);
                // Changing the name in the light does not touch the row; the tree is told to
                // update it. Activating the dialog's layout then applies any new size before the
                // rows are measured.
                tree->updateLight(grandchild);
                dialog.layout()->activate();
            }
            // The rows as laid out now, not at the view's next idle moment.
            tree->doItemsLayout();
            // A name's cell holds its icon and its whole text, with a few pixels of margin.
            const QFontMetrics metrics(tree->font());
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                // The name's cell runs from the row's indentation to the end of the first column.
                const int cell = tree->header()->sectionSize(0) - tree->visualItemRect(*it).x();
                const int text = metrics.horizontalAdvance((*it)->text(0)) + tree->iconSize().width() + 8;
                // With a first column of 200 px and a row starting at 40, the cell has 160 px. A
                // 120 px text with a 16 px icon needs 144 and fits; a 140 px text needs 164 and is
                // reported.
                if (text > cell)
                    cut << QString("%1: %2 of %3 px").arg((*it)->text(0)).arg(cell).arg(text);
            }
            bothWidths = tree->header()->length();
            viewWidth = tree->viewport()->width();
            if (!newName.isEmpty())
                QVERIFY(dialog.grab().save(lightfixture::screenshotFolder() + "/light-manager-long-name.png"));
        });
        QzanLightManagerController manager;
        manager.run(nullptr, &set);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
        // Widening the name column must not push the status out of sight: the two columns together
        // have to fit the view without sideways scrolling.
        QVERIFY2(bothWidths <= viewWidth, qPrintable(QString("%1 in %2 px").arg(bothWidths).arg(viewWidth)));
    }

    // Saves pictures of the three dialogs for viewing and compares no pixels, so it fails when a
    // picture cannot be written. The manager is grabbed first, before the editors are opened from
    // it.
    void screenshots()
    {
        QzanLightSet set;
        lightfixture::fillThreeLevelSet(set);
        ModalDriver driver([&](QDialog &dialog) {
            QVERIFY(dialog.grab().save(lightfixture::screenshotFolder() + "/light-manager.png"));
            selectLight(dialog, set.findLight(2));
            ModalDriver lightEditor([](QDialog &editor) {
                QVERIFY(editor.grab().save(lightfixture::screenshotFolder() + "/light-editor.png"));
            });
            click(dialog, "editLightBtn");
            child<QListWidget>(dialog, "studioLightList")->setCurrentRow(0);
            // Created after the light editor has ended and before the click that opens the studio
            // light editor, so that each editor meets its own callback.
            ModalDriver studioLightEditor([](QDialog &editor) {
                QVERIFY(editor.grab().save(lightfixture::screenshotFolder() + "/studio-light-editor.png"));
            });
            click(dialog, "editStudioLightBtn");
        });
        QzanLightManagerController manager;
        manager.run(nullptr, &set);
    }
};

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included below, where the full class is known.
ORVEX_TEST(TestLightManager)
#include "tst_LightManager.moc"
