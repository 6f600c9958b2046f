/*
 * Checks each binder that ties one widget to one caller-owned variable, in both directions.
 * Value_to_GUI carries the variable into the widget and GUI_to_Value carries it back; their bool
 * results, the valueChanged count and the variable itself are what the tests compare. A test
 * builds the widget first, then the binder on the widget and the variable's address, and drives it
 * with key presses, clicks or direct calls. Much of the checking concerns what must not happen: no
 * write after refused text, no rounding written back, no signal without a change.
 */
#include "FormDriver.h"
#include "common/NumericCheck.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "foundation/UnitKind.h"
#include "foundation/widgets/NumberEntry.h"
#include "foundation/widgets/QzanTable.h"
#include "foundation/widgets/QzanToggleButton.h"
#include "foundation/widgets/UICheckBoxValue.h"
#include "foundation/widgets/UIComboBoxValue.h"
#include "foundation/widgets/UIEditValue.h"
#include "foundation/widgets/UIStyleButton.h"
#include "foundation/widgets/UITextEditValue.h"
#include "foundation/widgets/UIValueWithUnits.h"
#include "foundation/widgets/UITableEditValue.h"
#include "foundation/widgets/UIToggleButtonValue.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include <algorithm>

using formdriver::chooseByKeys;
using formdriver::typeInto;

// Qt Test runs each private slot as a test of its own. A slot whose name ends in _data supplies
// the rows for the slot of the same name without that ending, which then runs once per row and
// reads the columns with QFETCH. The names and types in addColumn and QFETCH therefore have to
// agree.
class TestUIWidgetBinders : public QObject
{
    Q_OBJECT
private slots:
    // --- combo box ---

    void comboShowsTheEntryOfAnInt_data()
    {
        // An empty values list means the entries carry no value and the index stands for it. The
        // column selected is the expected result of Value_to_GUI, and entry is the index the box
        // must end on.
        QTest::addColumn<bool>("bitMask");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<int>("variable");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("entry");
        const QList<int> tens{10, 20, 30};
        const QList<int> masks{1, 2, 0};
        QTest::newRow("value 20") << false << tens << 20 << true << 1;
        // No entry holds 25, so the call reports false and the box stays on entry 0, where the
        // test put it.
        QTest::newRow("value 25 matches none") << false << tens << 25 << false << 0;
        QTest::newRow("mask: 6 shares bit 2") << true << masks << 6 << true << 1;
        QTest::newRow("mask: 5 shares bit 1") << true << masks << 5 << true << 0;
        // 8 shares no bit with mask 1 or mask 2 (8 & 1 = 0, 8 & 2 = 0), so the entry with mask 0
        // stands for "none of the others".
        QTest::newRow("mask: 8 falls to mask 0") << true << masks << 8 << true << 2;
        QTest::newRow("no values: index 2") << false << QList<int>() << 2 << true << 2;
        QTest::newRow("no values: index 3 absent") << false << QList<int>() << 3 << false << 0;
    }
    void comboShowsTheEntryOfAnInt()
    {
        QFETCH(bool, bitMask);
        QFETCH(QList<int>, values);
        QFETCH(int, variable);
        QFETCH(bool, selected);
        QFETCH(int, entry);
        QComboBox box;
        UIComboBoxValue binder(nullptr, "c", &box, &variable, bitMask);
        // addIntItem gives the binder a value along with the text. Adding to the box directly
        // bypasses the binder, which leaves it without values and makes it use the index.
        for (int i = 0; i < 3; ++i) {
            if (values.isEmpty())
                box.addItem(QString("entry %1").arg(i));
            else
                binder.addIntItem(QString("entry %1").arg(i), values[i]);
        }
        // A fixed starting entry makes a failed lookup visible: rows that match nothing expect the
        // box still at 0.
        box.setCurrentIndex(0);
        QCOMPARE(binder.Value_to_GUI(), selected);
        QCOMPARE(box.currentIndex(), entry);
    }

    void comboChoiceWritesTheIntAndReports_data()
    {
        // Here variable is the value before the choice, chosen the entry picked with the keyboard
        // and written the value expected afterwards.
        QTest::addColumn<bool>("bitMask");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<int>("variable");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("written");
        QTest::newRow("value") << false << QList<int>{10, 20, 30} << 20 << 2 << 30;
        // Mask 1 set, mask 2 cleared, bit 4 untouched.
        QTest::newRow("mask") << true << QList<int>{1, 2, 0} << 6 << 0 << 5;
        // 7 is 4 + 2 + 1. The entry with mask 0 clears the bits of the other entries, 1 and 2, and
        // leaves 4, which belongs to no entry.
        QTest::newRow("mask 0 clears the others") << true << QList<int>{1, 2, 0} << 7 << 2 << 4;
        QTest::newRow("index") << false << QList<int>() << 2 << 1 << 1;
    }
    void comboChoiceWritesTheIntAndReports()
    {
        QFETCH(bool, bitMask);
        QFETCH(QList<int>, values);
        QFETCH(int, variable);
        QFETCH(int, chosen);
        QFETCH(int, written);
        QComboBox box;
        UIComboBoxValue binder(nullptr, "c", &box, &variable, bitMask);
        // addItem with an int value stands in for addIntItem here, so the general overload is
        // covered as well.
        for (int i = 0; i < 3; ++i) {
            if (values.isEmpty())
                box.addItem(QString::number(i));
            else
                binder.addItem(QString::number(i), values[i]);
        }
        // The box has to show the variable before the steps are counted, since the distance is
        // measured from the entry shown.
        binder.Value_to_GUI();
        // One valueChanged is expected for each entry passed, not one for the whole choice. With 7
        // and masks 1, 2, 0 the box starts on entry 0, so reaching entry 2 takes two steps: 7
        // becomes 6, then 4. The distance must be taken before the keys move the box.
        const int steps = qAbs(chosen - box.currentIndex());
        QSignalSpy changed(&binder, &UIDataMapBase::valueChanged);
        chooseByKeys(&box, chosen);
        QCOMPARE(variable, written);
        QCOMPARE(changed.count(), steps);
        QCOMPARE(binder.widget(), &box);
    }

    void comboOfADouble()
    {
        // The third entry goes in through addItem with a double and must behave like the two added
        // by addDoubleItem.
        double variable = 0.5;
        QComboBox box;
        UIComboBoxValue binder(nullptr, "d", &box, &variable);
        binder.addDoubleItem("half", 0.5);
        binder.addDoubleItem("one", 1.0);
        binder.addItem("two", 2.0);
        QVERIFY(binder.Value_to_GUI());
        QCOMPARE(box.currentIndex(), 0);
        // 0.75 lies between two entries; a double has to match an entry's value, and the nearest
        // one is not taken instead.
        variable = 0.75;
        QVERIFY(!binder.Value_to_GUI());
        chooseByKeys(&box, 2);
        QCOMPARE(variable, 2.0);
        // A value picked from the list does not count as free text, unlike a typed number.
        QVERIFY(!binder.isFreeText());
    }

    void editableDoubleComboTakesATypedNumber()
    {
        // The box is made editable before the binder is built, because a combo box has a line
        // edit, and so a place for a validator, only while it is editable. The binder's
        // constructor is what installs the validator checked here.
        double variable = 1.0;
        QComboBox box;
        box.setEditable(true);
        // With NoInsert the combo box does not add typed text by itself, so a third entry can come
        // only from the binder.
        box.setInsertPolicy(QComboBox::NoInsert);
        UIComboBoxValue binder(nullptr, "d", &box, &variable);
        QVERIFY(box.validator());
        binder.addDoubleItem("1", 1.0);
        binder.addDoubleItem("2", 2.0);
        box.setEditText("3.5");
        QVERIFY(binder.GUI_to_Value());
        QCOMPARE(variable, 3.5);
        QVERIFY(binder.isFreeText());
        // The typed number is appended after the two listed ones and becomes entry 2, under the
        // text as typed.
        QCOMPARE(box.count(), 3);
        QCOMPARE(box.itemText(2), QString("3.5"));
        // Found by its text; it has no value of its own, so its text is read again.
        variable = 0;
        box.setCurrentIndex(2);
        QVERIFY(binder.GUI_to_Value());
        QCOMPARE(variable, 3.5);
        QVERIFY(binder.isFreeText());
        // Reading the same text a second time must reuse its entry; without that lookup the list
        // would grow with each read.
        QCOMPARE(box.count(), 3);
        // And shown again by that text.
        box.setCurrentIndex(0);
        // This relies on setCurrentIndex(0) leaving the variable at 3.5. If the binder wrote on
        // that change, the variable would be 1 and entry 0 would be shown.
        QVERIFY(binder.Value_to_GUI());
        QCOMPARE(box.currentIndex(), 2);
    }

    void editableDoubleComboRefusesText()
    {
        // Text that is no number makes GUI_to_Value return false, and neither the variable nor the
        // list of entries may change. setEditText puts the text in directly, so the binder's own
        // check is what is tested.
        double variable = 1.0;
        QComboBox box;
        box.setEditable(true);
        box.setInsertPolicy(QComboBox::NoInsert);
        UIComboBoxValue binder(nullptr, "d", &box, &variable);
        binder.addDoubleItem("1", 1.0);
        box.setEditText("abc");
        QVERIFY(!binder.GUI_to_Value());
        QCOMPARE(variable, 1.0);
        QCOMPARE(box.count(), 1);
    }

    void comboOfAString_data()
    {
        // For a box that is not editable, a string matching no entry still has to be shown: entry
        // 0 then reads as that string and is selected. This is why Value_to_GUI succeeds in all
        // three rows, unlike the int and double cases.
        QTest::addColumn<bool>("withValues");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("entryText");
        QTest::newRow("value found") << true << "imp" << 1 << "Imperial";
        QTest::newRow("no values: becomes entry 0") << false << "abc" << 0 << "abc";
        QTest::newRow("value absent: becomes entry 0") << true << "other" << 0 << "other";
    }
    void comboOfAString()
    {
        QFETCH(bool, withValues);
        QFETCH(QString, variable);
        QFETCH(int, entry);
        QFETCH(QString, entryText);
        QComboBox box;
        UIComboBoxValue binder(nullptr, "s", &box, &variable);
        if (withValues) {
            binder.addStringItem("Metric", "met");
            binder.addStringItem("Imperial", "imp");
        } else {
            box.addItems({"first", "second"});
        }
        // Starting on entry 1 means the rows that expect entry 0 pass only if the binder moves the
        // box.
        box.setCurrentIndex(1);
        QVERIFY(binder.Value_to_GUI());
        QCOMPARE(box.currentIndex(), entry);
        QCOMPARE(box.itemText(entry), entryText);
    }

    void editableStringComboKeepsAValueThatIsNoEntry()
    {
        // An editable box can show an unlisted string in its edit field, so entry 0 must keep its
        // own text, in contrast to the box that cannot be edited. Each step goes out and back, so
        // showing a value and reading it again must not alter it.
        QString variable = "Maker Z";
        QComboBox box;
        box.setEditable(true);
        UIComboBoxValue binder(nullptr, "s", &box, &variable);
        binder.addStringItem("Maker X", "X");
        binder.addStringItem("Maker Y", "Y");
        QVERIFY(binder.Value_to_GUI());
        QCOMPARE(box.currentText(), QString("Maker Z"));
        QCOMPARE(box.itemText(0), QString("Maker X"));
        QVERIFY(binder.GUI_to_Value());
        QCOMPARE(variable, QString("Maker Z"));
        // A listed value appears as its entry's text but is read back as the value: "Y" shows
        // "Maker Y" and returns "Y", not the text.
        variable = "Y";
        QVERIFY(binder.Value_to_GUI());
        QCOMPARE(box.currentText(), QString("Maker Y"));
        QVERIFY(binder.GUI_to_Value());
        QCOMPARE(variable, QString("Y"));
        // An empty string is a value like any other: it must clear the field rather than leave
        // "Maker Y" standing, and read back empty.
        variable.clear();
        QVERIFY(binder.Value_to_GUI());
        QCOMPARE(box.currentText(), QString());
        QVERIFY(binder.GUI_to_Value());
        QCOMPARE(variable, QString());
    }

    void stringComboWritesValueOrText()
    {
        // An entry with a value of its own writes that value; an entry that has only text writes
        // the text.
        QString variable = "met";
        QComboBox box;
        UIComboBoxValue binder(nullptr, "s", &box, &variable);
        binder.addStringItem("Metric", "met");
        binder.addStringItem("Imperial", "imp");
        binder.Value_to_GUI();
        chooseByKeys(&box, 1);
        QCOMPARE(variable, QString("imp"));

        QString text = "first";
        QComboBox plain;
        // Adding the first entry to an empty box that is not editable makes it current, so this
        // box stands on "first" without a Value_to_GUI call.
        plain.addItems({"first", "second"});
        UIComboBoxValue plainBinder(nullptr, "s", &plain, &text);
        chooseByKeys(&plain, 1);
        QCOMPARE(text, QString("second"));
    }

    void clearItemsEmptiesBoxAndValues()
    {
        // The variable is 1 on purpose. If the old values 10 and 20 outlived clearItems, 1 would
        // match none of them; as an index it selects the second new entry.
        int variable = 1;
        QComboBox box;
        UIComboBoxValue binder(nullptr, "c", &box, &variable);
        binder.addIntItem("a", 10);
        binder.addIntItem("b", 20);
        binder.clearItems();
        QCOMPARE(box.count(), 0);
        // Without values the entry index is the value again.
        box.addItems({"x", "y"});
        QVERIFY(binder.Value_to_GUI());
        QCOMPARE(box.currentIndex(), 1);
    }

    // --- check box ---

    void checkBoxShowsItsVariable_data()
    {
        QTest::addColumn<int>("mode"); // 0 int, 1 bit of mask 4, 2 bool
        QTest::addColumn<int>("variable");
        QTest::addColumn<bool>("checked");
        // An int without a mask counts as checked for any value other than 0, so 2 is enough.
        QTest::newRow("int 2") << 0 << 2 << true;
        QTest::newRow("int 0") << 0 << 0 << false;
        // 5 & 4 is 4, so the bit is set; in the next row 3 & 4 is 0.
        QTest::newRow("mask 4 of 5") << 1 << 5 << true;
        QTest::newRow("mask 4 of 3") << 1 << 3 << false;
        QTest::newRow("bool true") << 2 << 1 << true;
        QTest::newRow("bool false") << 2 << 0 << false;
    }
    void checkBoxShowsItsVariable()
    {
        QFETCH(int, mode);
        QFETCH(int, variable);
        QFETCH(bool, checked);
        QCheckBox box;
        // The box starts in the opposite state, before any binder listens, so the first
        // Value_to_GUI has to change it.
        box.setChecked(!checked);
        bool flag = variable != 0;
        // Declared after the box and the variables, the binder is destroyed before the things it
        // points to.
        std::unique_ptr<UICheckBoxValue> binder;
        if (mode == 0)
            binder = std::make_unique<UICheckBoxValue>(nullptr, "c", &box, &variable);
        else if (mode == 1)
            binder = std::make_unique<UICheckBoxValue>(nullptr, "c", &box, &variable, 4);
        else
            binder = std::make_unique<UICheckBoxValue>(nullptr, "c", &box, &flag);
        QSignalSpy changed(binder.get(), &UIDataMapBase::valueChanged);
        QVERIFY(binder->Value_to_GUI());
        QCOMPARE(box.isChecked(), checked);
        // A second call must leave the box as it is; a binder that flipped the state instead of
        // setting it would fail here. Showing a value is also no edit, so the signal count stays 0
        // through both calls.
        QVERIFY(binder->Value_to_GUI());
        QCOMPARE(box.isChecked(), checked);
        QCOMPARE(changed.count(), 0);
    }

    void checkBoxBitFollowsClicks()
    {
        // 5 is 4 + 1. Unchecking removes only the bound bit and leaves 1, and checking adds it
        // again for 5, so the other bit survives both clicks.
        int variable = 5;
        QCheckBox box;
        UICheckBoxValue binder(nullptr, "c", &box, &variable, 4);
        binder.Value_to_GUI();
        QVERIFY(box.isChecked());
        QSignalSpy changed(&binder, &UIDataMapBase::valueChanged);
        QTest::keyClick(&box, Qt::Key_Space);
        QCOMPARE(variable, 1);
        QCOMPARE(changed.count(), 1);
        QTest::keyClick(&box, Qt::Key_Space);
        QCOMPARE(variable, 5);
        QCOMPARE(changed.count(), 2);
        // A toggle that does not change the bit reports nothing.
        variable = 1;
        // The second click left the box checked, so this really toggles it. Bit 4 is already clear
        // in 1, so there is nothing to write.
        box.setChecked(false);
        QCOMPARE(variable, 1);
        QCOMPARE(changed.count(), 2);
    }

    void checkBoxGuiToValue()
    {
        // Without a mask the whole int is replaced: 7 becomes 1 and does not keep its other bits.
        int number = 7;
        bool flag = false;
        QCheckBox intBox;
        QCheckBox boolBox;
        UICheckBoxValue intBinder(nullptr, "i", &intBox, &number);
        UICheckBoxValue boolBinder(nullptr, "b", &boolBox, &flag);
        {
            // With the signals blocked, the boxes change without the binders hearing of it. The
            // values checked below can therefore come only from the explicit GUI_to_Value calls.
            const QSignalBlocker blockInt(intBox);
            const QSignalBlocker blockBool(boolBox);
            intBox.setChecked(true);
            boolBox.setChecked(true);
        }
        QVERIFY(intBinder.GUI_to_Value());
        QVERIFY(boolBinder.GUI_to_Value());
        QCOMPARE(number, 1);
        QVERIFY(flag);
    }

    // --- line edit ---

    // A text that is no whole number is not read as 0 when the edit is left: the variable keeps its
    // value and the field is marked; a number then is taken.
    void editOfAnIntKeepsItsValueForText()
    {
        int variable = 5;
        QLineEdit edit;
        UIEditValue binder(nullptr, "i", &edit, &variable);
        QVERIFY(edit.validator());
        QVERIFY(binder.Value_to_GUI());
        QCOMPARE(edit.text(), QString("5"));
        QSignalSpy changed(&binder, &UIDataMapBase::valueChanged);
        // setText is not held back by the validator, so the bad text does reach the field and the
        // binder has to refuse it itself.
        edit.setText("12a");
        binder.editLostFocus();
        QCOMPARE(variable, 5);
        QCOMPARE(changed.count(), 0);
        QVERIFY(isMarkedRefused(&edit));
        // The refused text stays in the field so that the user can correct it; the old value 5 is
        // not put back over it.
        QCOMPARE(edit.text(), QString("12a"));
        edit.setText("12");
        binder.editLostFocus();
        QCOMPARE(variable, 12);
        QCOMPARE(changed.count(), 1);
        QVERIFY(!isMarkedRefused(&edit));
        QCOMPARE(binder.lastText(), QString("12"));
    }

    // A number field keeps every key typed; a text that is not a number in the form 1250.5 leaves
    // the variable, is named for OK to refuse and marks the field, until a number replaces it.
    void editOfANumberRefusesOtherTexts_data()
    {
        // Here whole selects the int binder over the double one, and refused is the outcome
        // expected for the typed text.
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        // These texts use a comma or a space as decimal or thousands separator. Each is tried on
        // both number types, because neither may guess a reading: "1,250" could mean 1.25 or 1250.
        for (const char *text : {"25,4", "1,250", "12,5", "1.250,5", "1 250"}) {
            QTest::addRow("double %s", text) << false << QString::fromLatin1(text) << true;
            QTest::addRow("int %s", text) << true << QString::fromLatin1(text) << true;
        }
        QTest::newRow("double 9.5") << false << "9.5" << false;
        QTest::newRow("int 9.5") << true << "9.5" << true;
        QTest::newRow("int 12") << true << "12" << false;
        // 3000000000 is a whole number but exceeds 2147483647, the largest 32-bit int, so it is
        // refused instead of being cut down.
        QTest::newRow("int beyond the int range") << true << "3000000000" << true;
    }
    void editOfANumberRefusesOtherTexts()
    {
        QFETCH(bool, whole);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        double number = 7;
        int count = 7;
        // The form owns the line edit and the label. The binder is declared later and so goes
        // first, while its line edit still exists.
        QWidget form;
        auto &edit = *new QLineEdit(&form);
        // The object name differs from the label on purpose: the refusal below must begin with
        // "Count", taken from the buddy label without its "&", and not with "countEdit".
        edit.setObjectName(QStringLiteral("countEdit"));
        (new QLabel(QStringLiteral("&Count:"), &form))->setBuddy(&edit);
        std::unique_ptr<UIEditValue> binder(whole ? new UIEditValue(nullptr, "i", &edit, &count)
                                                  : new UIEditValue(nullptr, "d", &edit, &number));
        binder->Value_to_GUI();
        // Selecting everything makes the first key replace the "7" shown; otherwise the typed text
        // would be added to it.
        edit.selectAll();
        QTest::keyClicks(&edit, typed);
        // No key may be swallowed. If the validator dropped the comma, "25,4" would turn into 254
        // and be accepted as a different number.
        QCOMPARE(edit.text(), typed);
        QCOMPARE(binder->GUI_to_Value(), !refused);
        if (!refused) {
            QCOMPARE(whole ? double(count) : number, typed.toDouble());
            QCOMPARE(textRefusals({binder.get()}), QStringList{});
            return;
        }
        QCOMPARE(number, 7.0);
        QCOMPARE(count, 7);
        const QString refusal = QStringLiteral("Count: \"%1\" is not a number (numbers are written as 1250.5, with a "
                                               "point and without thousands separators).").arg(typed);
        // textRefusals returns one sentence per refused binder, and the same sentence is the
        // field's tooltip.
        QCOMPARE(textRefusals({binder.get()}), QStringList{refusal});
        QCOMPARE(edit.toolTip(), refusal);
        // An accepted number has to undo both traces of the refusal, the entry in the list and the
        // tooltip.
        edit.selectAll();
        QTest::keyClicks(&edit, QStringLiteral("3"));
        QVERIFY(binder->GUI_to_Value());
        QCOMPARE(whole ? double(count) : number, 3.0);
        QCOMPARE(textRefusals({binder.get()}), QStringList{});
        QCOMPARE(edit.toolTip(), QString());
    }

    void editTypingWritesOnReturn()
    {
        // A double is shown with two decimals. Three characters are typed, yet a single
        // valueChanged is expected, because the entry is taken as a whole.
        double number = 1.0;
        QLineEdit edit;
        UIEditValue binder(nullptr, "d", &edit, &number);
        binder.Value_to_GUI();
        QCOMPARE(edit.text(), QString("1.00"));
        QSignalSpy changed(&binder, &UIDataMapBase::valueChanged);
        typeInto(&edit, "0.5");
        QCOMPARE(number, 0.5);
        QCOMPARE(changed.count(), 1);

        QString text = "a";
        QLineEdit textEdit;
        UIEditValue textBinder(nullptr, "s", &textEdit, &text);
        // A string accepts any text, so its field gets no validator, unlike the number fields.
        QVERIFY(!textEdit.validator());
        textBinder.Value_to_GUI();
        typeInto(&textEdit, "rocket");
        QCOMPARE(text, QString("rocket"));
    }

    void editNeverWritesBackARoundedNumber()
    {
        // 0.125 is shown as "0.13". If the binder read that text back without a change by the
        // user, merely visiting the field would turn the value into 0.13.
        double number = 0.125;
        QLineEdit edit;
        UIEditValue binder(nullptr, "d", &edit, &number);
        binder.Value_to_GUI();
        QCOMPARE(edit.text(), QString("0.13"));
        binder.saveOriginalValue();
        // Unchanged text counts as success without a write, both here and when the focus leaves,
        // so the value still equals the saved original and isModified is false.
        QVERIFY(binder.GUI_to_Value());
        binder.editLostFocus();
        QCOMPARE(number, 0.125);
        QVERIFY(!binder.isModified());
        // Typing the shown text back after a change writes it.
        typeInto(&edit, "2");
        QCOMPARE(number, 2.0);
        // The field showed 2 in between, so "0.13" is now a real edit and is stored as 0.13; the
        // earlier 0.125 does not come back.
        typeInto(&edit, "0.13");
        QCOMPARE(number, 0.13);
    }

    void editFollowsAcceptableTyping()
    {
        double number = 1.0;
        QLineEdit edit;
        UIEditValue binder(nullptr, "d", &edit, &number);
        // This connection makes the binder follow each change of the text, so the value can change
        // without Return or a loss of focus. The test makes it itself.
        connect(&edit, &QLineEdit::textChanged, &binder, &UIEditValue::editValueChanged);
        binder.Value_to_GUI();
        QSignalSpy changed(&binder, &UIDataMapBase::valueChanged);
        // Ctrl+A selects the "1.00" so that the minus sign replaces it.
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&edit, Qt::Key_Minus); // "-" is not yet a number
        QCOMPARE(number, 1.0);
        QCOMPARE(changed.count(), 0);
        // The text is now "-2", the first acceptable number, and it is written at once with one
        // signal.
        QTest::keyClick(&edit, Qt::Key_2);
        QCOMPARE(number, -2.0);
        QCOMPARE(changed.count(), 1);
    }

    void editReturnPressedTakesOnlyAChange()
    {
        int number = 1;
        QLineEdit edit;
        UIEditValue binder(nullptr, "i", &edit, &number);
        binder.Value_to_GUI();
        edit.setText("4");
        QSignalSpy changed(&binder, &UIDataMapBase::valueChanged);
        // editReturnPressed prints this debug line, and ignoreMessage accounts for one occurrence,
        // so it is called again before the second call. The text must match exactly, since Qt Test
        // fails a test whose expected message does not appear.
        const char *line = "UIEditValue: editReturnPressed QT_NO_VALIDATOR NOT defined.";
        QTest::ignoreMessage(QtDebugMsg, line);
        binder.editReturnPressed();
        QCOMPARE(number, 4);
        QCOMPARE(changed.count(), 1);
        QTest::ignoreMessage(QtDebugMsg, line);
        // The text is still "4" and has been taken already, so a second Return reports nothing.
        binder.editReturnPressed();
        QCOMPARE(changed.count(), 1);
    }

    void editRecordsTheUnitKind()
    {
        // setUnitKind takes the kind, the unit the variable is stored in and the unit for display.
        // For a length it also selects the conversion function, the unit names and the display
        // table.
        double number = 25.4;
        QLineEdit edit;
        UIEditValue binder(nullptr, "d", &edit, &number);
        binder.setUnitKind(UnitKind::Length, LengthUnit::Millimeter, LengthUnit::Inch);
        QVERIFY(binder.units().conversion == &convertLength);
        QVERIFY(binder.units().unitName == &lengthUnitName);
        QCOMPARE(binder.units().displayTable, &UnitDisplayTables::length);
        // Shown as stored: this binder converts nothing.
        binder.Value_to_GUI();
        // Converted to inches, 25.4 mm would read "1.00"; "25.40" shows that the units are only
        // recorded here.
        QCOMPARE(edit.text(), QString("25.40"));
        // A kind that selects nothing records the ints only.
        binder.setUnitKind(16, 5, 6);
        QCOMPARE(binder.units().kind, 16);
        QCOMPARE(binder.units().storedUnit, 5);
        // convertLength is left over from the Length call above, since kind 16 replaces only the
        // numbers.
        QVERIFY(binder.units().conversion == &convertLength);
        // The plain-number kind has a display table and no functions.
        binder.setUnitKind(UnitKind::PlainNumber, 0, 0);
        // Unlike kind 16, this kind clears both function pointers, so nothing remains of the
        // length set before.
        QVERIFY(!binder.units().conversion);
        QVERIFY(!binder.units().unitName);
        QCOMPARE(binder.units().displayTable, &UnitDisplayTables::plainNumber);
    }

    // --- style button ---

    void styleButtonShowsAndEditsAColour()
    {
        // ScriptedPrompts supplies the result of the colour choice. It has to be given before the
        // click, because the outcome is checked as soon as the click returns.
        ScriptedPrompts prompts;
        QzanColor color;
        color.parse("#102030");
        StyledButton button;
        UIStyleButton binder(nullptr, "c", &button, &color);
        // The type of the bound variable decides the button's mode, and building the binder
        // already puts the colour on the button.
        QCOMPARE(button.mode(), StyledButton::ModeZanColor);
        QVERIFY(button.zanColor().equalsColor(color));
        binder.saveOriginalValue();
        QSignalSpy changed(&binder, &UIDataMapBase::valueChanged);
        prompts.answer(QColor(0xAA, 0xBB, 0xCC));
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(color.toString(QzanColor::StyleHex), QString("#AABBCC"));
        QVERIFY(binder.isModified());
        // A cancelled choice must neither report a change nor touch the colour, so the count stays
        // at 1.
        prompts.cancel();
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(changed.count(), 1);
        // Going back to the saved original undoes the accepted choice in the variable itself.
        binder.restoreOriginalValue();
        QCOMPARE(color.toString(QzanColor::StyleHex), QString("#102030"));
        QCOMPARE(binder.widget(), &button);
    }

    void styleButtonOfAPlainColour()
    {
        ScriptedPrompts prompts;
        // A QColor puts the button in another mode than a QzanColor does, but the chosen colour
        // takes the same way back into the variable.
        QColor color(10, 20, 30);
        StyledButton button;
        UIStyleButton binder(nullptr, "c", &button, &color);
        QCOMPARE(button.mode(), StyledButton::ModeColor);
        QCOMPARE(button.color(), QColor(10, 20, 30));
        QSignalSpy changed(&binder, &UIDataMapBase::valueChanged);
        prompts.answer(QColor(200, 100, 50));
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(color, QColor(200, 100, 50));
    }

    void styleButtonOfFonts()
    {
        ScriptedPrompts prompts;
        // Both font types show a font on the button, yet each has its own mode and its own getter,
        // so both are bound side by side and changed in turn.
        QFont font("Serif", 10);
        QzanFontSpec spec;
        spec.parse("Sans,9pt");
        StyledButton fontButton;
        StyledButton specButton;
        UIStyleButton fontBinder(nullptr, "f", &fontButton, &font);
        UIStyleButton specBinder(nullptr, "s", &specButton, &spec);
        QCOMPARE(fontButton.mode(), StyledButton::ModeFont);
        QCOMPARE(specButton.mode(), StyledButton::ModeFontSpec);
        QCOMPARE(fontButton.font().family(), QString("Serif"));
        QCOMPARE(specButton.fontSpec().family(), QString("Sans"));
        prompts.answer(QFont("Mono", 16));
        QTest::mouseClick(&fontButton, Qt::LeftButton);
        QCOMPARE(font.family(), QString("Mono"));
        QFont chosen("Mono");
        // A point size of 11 must arrive in the spec as the size 11.0, along with the new family.
        chosen.setPointSize(11);
        prompts.answer(chosen);
        QTest::mouseClick(&specButton, Qt::LeftButton);
        QCOMPARE(spec.family(), QString("Mono"));
        QCOMPARE(spec.size().doubleValue(), 11.0);
    }

    // --- text edit ---

    void textEditShowsAndTakesPlainText()
    {
        // The string holds markup characters and a Windows line end. The characters must appear
        // literally, not as bold text, and toPlainText gives the line end back as a single "\n".
        QString text = QStringLiteral("<b>bold</b> & 5 < 6\r\nsecond line");
        QTextEdit edit;
        UITextEditValue binder(nullptr, "t", &edit, &text);
        QVERIFY(binder.Value_to_GUI());
        QCOMPARE(edit.toPlainText(), QStringLiteral("<b>bold</b> & 5 < 6\nsecond line"));
        // A text as shown is not written back, so its line ends stay.
        QVERIFY(binder.GUI_to_Value());
        QCOMPARE(text, QStringLiteral("<b>bold</b> & 5 < 6\r\nsecond line"));
        // Changing the text writes nothing by itself; the variable waits for GUI_to_Value.
        edit.setPlainText(QStringLiteral("<i>typed</i>"));
        QCOMPARE(text, QStringLiteral("<b>bold</b> & 5 < 6\r\nsecond line"));
        QVERIFY(binder.GUI_to_Value());
        QCOMPARE(text, QStringLiteral("<i>typed</i>"));
        QCOMPARE(binder.widget(), &edit);
        // Without a widget both directions return false and do not crash.
        UITextEditValue unbound(nullptr, "u", nullptr, &text);
        QVERIFY(!unbound.Value_to_GUI());
        QVERIFY(!unbound.GUI_to_Value());
    }

    void unitSuffixFollowsEveryUnitName()
    {
        // The suffix is set after the force is bound, and both entries of the unit box must carry
        // it. Unit 0 selects the first, "N-S".
        double impulse = 10;
        int unit = 0;
        QLineEdit edit;
        QComboBox box;
        UIValueWithUnits binder(nullptr, "i");
        binder.setWidgets(nullptr, &edit, &box, nullptr);
        binder.bindForce(&impulse, 0, 4000, &unit);
        binder.setUnitSuffix(QStringLiteral("-S"));
        QCOMPARE(box.count(), 2);
        QCOMPARE(box.itemText(0), QStringLiteral("N-S"));
        QCOMPARE(box.itemText(1), QStringLiteral("Lbf.-S"));
        QCOMPARE(box.currentIndex(), 0);
    }

    // --- table cell ---

    void tableCellShowsAndTakesDisplayUnits_data()
    {
        // The variable holds metres while the cell works in feet: shown is the text expected
        // first, typed is entered in feet, and written is the result in metres.
        QTest::addColumn<double>("metres");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("written");
        // 1 m = 1 / 0.3048 ft = 3.2808 ft; 10 ft = 3.048 m.
        QTest::newRow("1 m") << 1.0 << "3.28" << "10" << 3.048;
        // -2 / 0.3048 = -6.5617, shown as "-6.56"; typing -1 ft stores -0.3048 m.
        QTest::newRow("negative") << -2.0 << "-6.56" << "-1" << -0.3048;
    }
    void tableCellShowsAndTakesDisplayUnits()
    {
        QFETCH(double, metres);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(double, written);
        QLineEdit edit;
        UITableEditValue binder(nullptr, &metres, nullptr, &edit);
        binder.setUnitKind(UnitKind::Distance, LengthUnit::Meter, LengthUnit::Foot);
        QVERIFY(binder.Value_to_GUI());
        QCOMPARE(edit.text(), shown);
        QSignalSpy changed(&binder, &UIDataMapBase::valueChanged);
        typeInto(&edit, typed);
        // The conversion works in floating point, so the result is compared within a relative
        // tolerance.
        QVERIFY_RELATIVE(metres, written, 1e-5);
        // A cell writes the typed value but sends no valueChanged, and its widget() is null,
        // unlike the line edit binder.
        QCOMPARE(changed.count(), 0);
        QVERIFY(!binder.widget());
    }

    void tableCellTextOptions_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("shown");
        // BlankWhenZero treats very small values as zero: 0.0000001 gives an empty cell, while
        // 0.00001 already shows "0.00". The limit lies between the two.
        QTest::newRow("blank when zero") << 0.0000001 << int(UIDataMapBase::BlankWhenZero) << "";
        QTest::newRow("zero shown") << 0.0000001 << 0 << "0.00";
        QTest::newRow("not zero enough") << 0.00001 << int(UIDataMapBase::BlankWhenZero) << "0.00";
        // Integer display rounds and does not cut off: 2.6 becomes "3".
        QTest::newRow("integer display") << 2.6 << int(UIDataMapBase::IntegerDisplay) << "3";
        QTest::newRow("read-only shown") << 1.5 << int(UIDataMapBase::ReadOnly) << "1.50";
        // ReadOnly alone still shows the value; the cell is empty only when BlankWhenReadOnly is
        // set too.
        QTest::newRow("read-only blank")
            << 1.5 << int(UIDataMapBase::ReadOnly | UIDataMapBase::BlankWhenReadOnly) << "";
    }
    void tableCellTextOptions()
    {
        QFETCH(double, value);
        QFETCH(int, flags);
        QFETCH(QString, shown);
        QLineEdit edit;
        UITableEditValue binder(nullptr, &value, nullptr, &edit);
        // The qualified name picks the binder's display flags; a cell binder also serves as a
        // table item, as the sorting test below shows.
        binder.UIDataMapBase::setFlags(flags);
        binder.Value_to_GUI();
        QCOMPARE(edit.text(), shown);
    }

    void readOnlyCellWritesNothing()
    {
        // GUI_to_Value returns true even though the typed 9 is dropped, so a read-only cell does
        // not look like a failed input to its caller.
        double value = 1.5;
        QLineEdit edit;
        UITableEditValue binder(nullptr, &value, nullptr, &edit);
        binder.setReadOnly(true);
        binder.Value_to_GUI();
        typeInto(&edit, "9");
        QVERIFY(binder.GUI_to_Value());
        QCOMPARE(value, 1.5);
    }

    void cellNeverWritesBackARoundedNumber()
    {
        // 1 m is shown as "3.28" ft, and reading that back would give 3.28 * 0.3048 = 0.999744 m.
        // Return without an edit must therefore leave the variable alone.
        double metres = 1.0;
        QLineEdit edit;
        UITableEditValue binder(nullptr, &metres, nullptr, &edit);
        binder.setUnitKind(UnitKind::Distance, LengthUnit::Meter, LengthUnit::Foot);
        binder.Value_to_GUI();
        QTest::keyClick(&edit, Qt::Key_Return);
        QVERIFY(binder.GUI_to_Value());
        QCOMPARE(metres, 1.0);
    }

    void cellSortKeysFollowTheNumbers()
    {
        // Plain text order would place "-5.00" before "-7.00" and "10" before "3.5". The sort keys
        // must order negative, zero and positive numbers by size.
        const QStringList texts{"-5.00", "10", "-7.00", "3.5", "-0.5", "0", "100", "-100"};
        // The vector gets its full size first, because the cells keep pointers to its elements and
        // growth could move them.
        std::vector<double> values(texts.size());
        std::vector<std::unique_ptr<UITableEditValue>> cells;
        QLineEdit edit;
        for (int i = 0; i < texts.size(); ++i) {
            cells.push_back(std::make_unique<UITableEditValue>(nullptr, &values[i], nullptr, &edit));
            cells.back()->setText(texts[i]);
        }
        // Only plain pointers are sorted; the unique_ptrs in cells go on owning the binders.
        std::vector<UITableEditValue *> order;
        for (auto &cell : cells)
            order.push_back(cell.get());
        std::sort(order.begin(), order.end(),
                  [](UITableEditValue *a, UITableEditValue *b) { return a->sortKey() < b->sortKey(); });
        QStringList sorted;
        for (UITableEditValue *cell : order)
            sorted << cell->text();
        QCOMPARE(sorted, QStringList({"-100", "-7.00", "-5.00", "-0.5", "0", "3.5", "10", "100"}));
    }

    void tableSortsCellBindersByValue()
    {
        QWidget form;
        QzanTable table;
        table.setColumnCount(1);
        const QList<double> numbers{-5, 12, -7, 3};
        // As above, the vector is complete before the addresses of its elements are taken.
        std::vector<double> values(numbers.begin(), numbers.end());
        table.setRowCount(numbers.size());
        for (int row = 0; row < numbers.size(); ++row) {
            auto *edit = new QLineEdit(&form);
            auto *cell = new UITableEditValue(nullptr, &values[row], &form, edit);
            cell->setText(QString::number(numbers[row], 'f', 2));
            table.setItem(row, 0, cell);
        }
        // The table must use the cells' numeric order. By text, "-5.00" would come first and
        // "12.00" would precede "3.00".
        table.sortItems(0, Qt::AscendingOrder);
        QStringList column;
        for (int row = 0; row < table.rowCount(); ++row)
            column << table.item(row, 0)->text();
        QCOMPARE(column, QStringList({"-7.00", "-5.00", "3.00", "12.00"}));
        // A binder deleted as a widget leaves the table.
        delete static_cast<UITableEditValue *>(table.item(0, 0));
        // After the sort, row 0 holds the cell of -7. Deleting it must empty its place, or the
        // table would keep a pointer to a destroyed item.
        QVERIFY(!table.item(0, 0));
    }

    // --- toggle button ---

    void toggleBinderFollowsTheButton()
    {
        // The click turns the button on and the binder copies that into the flag. Calling toggled
        // with the state the flag already has must not report a second change.
        bool flag = false;
        QzanToggleButton button;
        UIToggleButtonValue binder(nullptr, "t", &button, &flag);
        QSignalSpy changed(&binder, &UIDataMapBase::valueChanged);
        QTest::mouseClick(&button, Qt::LeftButton);
        QVERIFY(flag);
        QCOMPARE(changed.count(), 1);
        binder.toggled(true);
        QCOMPARE(changed.count(), 1);
        QVERIFY(!binder.widget());
    }

    void toggleBinderLeavesTheButtonToItsUser()
    {
        // The flag is true and the button off, so a copy in either direction would show. Both
        // calls return true yet move nothing: this binder acts only when the button is toggled,
        // and setting the button's first state is left to the code that uses it.
        bool flag = true;
        QzanToggleButton button;
        UIToggleButtonValue binder(nullptr, "t", &button, &flag);
        QVERIFY(binder.Value_to_GUI());
        QVERIFY(!button.isChecked());
        QVERIFY(binder.GUI_to_Value());
        QVERIFY(flag);
    }
};

// The class has Q_OBJECT and is defined in a .cpp, so the moc output must be included here, after
// the class, for its slots to be known to Qt.
ORVEX_TEST(TestUIWidgetBinders)
#include "tst_UIWidgetBinders.moc"
