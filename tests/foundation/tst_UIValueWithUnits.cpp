/*
 * Exercises the binder that ties a stored number to an edit, a units box and an optional slider or
 * dial. A typical test declares the variables, builds a UnitsRow, binds the variables with a
 * range, acts as the user through typeInto(), chooseByKeys() or key clicks, and compares the
 * variables, the widgets and the signal counts. The number stays in its storage unit (millimetres,
 * radians, m/s and so on) while the edit shows it converted to the chosen display unit. The
 * variables are declared before the row, so the row and its binder are destroyed first and the
 * binder's pointers stay valid throughout.
 */
#include "FormDriver.h"
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "foundation/widgets/UIEditValue.h"
#include "foundation/widgets/UIValueWithUnits.h"

#include <QDial>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>

using formdriver::chooseByKeys;
using formdriver::typeInto;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Expected values are worked out from these constants, independently of the binder's own
// conversion factors. 12 * 25.4 = 304.8 ties the two together.
constexpr double kMillimetresPerInch = 25.4;
constexpr double kMmPerFoot = 304.8;

// A form row: label, edit, units box and a slider or dial, as the forms build them.
struct UnitsRow
{
    // The name decides which control is built: one containing "dial" in any case gives a QDial,
    // any other non-empty name a QSlider, and an empty name leaves control null. A name such as
    // "knob" therefore still builds a QSlider.
    explicit UnitsRow(const QString &controlName = QString())
    {
        label = new QLabel("Length", &form);
        edit = new QLineEdit(&form);
        units = new QComboBox(&form);
        if (controlName.contains("dial", Qt::CaseInsensitive))
            control = new QDial(&form);
        else if (!controlName.isEmpty())
            control = new QSlider(Qt::Horizontal, &form);
        // The name has to be set before setWidgets(), because the binder tells a slider from a
        // dial by the object name, as setWidgetsTellsSliderFromDial() shows.
        if (control)
            control->setObjectName(controlName);
        binder = new UIValueWithUnits(&form, "value");
        binder->setWidgets(label, edit, units, control);
    }

    // The form is the Qt parent of the label, edit, units box and control and deletes them, so the
    // pointers below own nothing. Since the form is a plain member, the struct must not be copied.
    QWidget form;
    QLabel *label = nullptr;
    QLineEdit *edit = nullptr;
    QComboBox *units = nullptr;
    // Stays null in a row built without a control name; tests that touch it must pass a name.
    QAbstractSlider *control = nullptr;
    UIValueWithUnits *binder = nullptr;
};

// Entry of the units box that offers the unit.
int entryOf(const UIValueWithUnits &binder, int unit)
{
    // The index found here serves as the index in the units box, since the box lists the units in
    // the order of offeredUnits(). A unit that is not offered gives the size of the list, one past
    // the last entry, so callers must pass an offered unit.
    const auto &offered = binder.offeredUnits();
    return static_cast<int>(std::find(offered.begin(), offered.end(), unit) - offered.begin());
}

} // namespace

// Qt Test runs the private slots as test functions. A slot named like a test with _data added
// fills a table first, and that test then runs once per row, reading the columns by name with
// QFETCH. No state is kept in the class, so the tests do not depend on their order.
class TestUIValueWithUnits : public QObject
{
    Q_OBJECT
private slots:
    void setWidgetsTellsSliderFromDial()
    {
        UnitsRow sliderRow("bodyLengthSlider");
        QCOMPARE(sliderRow.binder->slider(), sliderRow.control);
        QVERIFY(!sliderRow.binder->dial());
        // StrongFocus accepts focus by Tab and by click but not by the mouse wheel.
        QCOMPARE(sliderRow.control->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(sliderRow.binder->label(), sliderRow.label);

        // Mixed case in the name must not matter to the binder either.
        UnitsRow dialRow("sweepDIAL");
        QCOMPARE(dialRow.binder->dial(), dialRow.control);
        QVERIFY(!dialRow.binder->slider());

        // The control here is a QSlider by class, yet the binder reports neither kind: the object
        // name counts, not the widget's type.
        UnitsRow otherRow("knob");
        QVERIFY(!otherRow.binder->slider());
        QVERIFY(!otherRow.binder->dial());
    }

    void lengthIsShownInEveryUnit_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("shown");
        // 25.4 mm = 1 in = 1/12 ft = 2.54 cm, with 4, 2, 5 and 3 decimals.
        QTest::newRow("in") << int(LengthUnit::Inch) << "1.0000";
        QTest::newRow("mm") << int(LengthUnit::Millimeter) << "25.40";
        // 25.4 / 304.8 = 0.083333..., shown with five decimals as 0.08333.
        QTest::newRow("ft") << int(LengthUnit::Foot) << QString::number(kMillimetresPerInch / kMmPerFoot, 'f', 5);
        QTest::newRow("cm") << int(LengthUnit::Centimeter) << "2.540";
    }
    void lengthIsShownInEveryUnit()
    {
        QFETCH(int, unit);
        QFETCH(QString, shown);
        double mm = 25.4;
        int displayUnit = LengthUnit::Inch;
        // The row opens in inches whatever unit the data row names, so entry 0 is current before
        // the choice. In the inch row the choice changes nothing and no signal is expected.
        UnitsRow row;
        QVERIFY(row.binder->bindLength(&mm, 0, 1000, &displayUnit));
        QCOMPARE(row.edit->text(), QString("1.0000"));
        QCOMPARE(row.units->count(), 4);
        QCOMPARE(row.units->currentText(), QString("In."));
        QSignalSpy unitsChanged(row.binder, &UIValueWithUnits::unitsChanged);
        QSignalSpy valueChanged(row.binder, &UIDataMapBase::valueChanged);
        chooseByKeys(row.units, entryOf(*row.binder, unit));
        QCOMPARE(row.edit->text(), shown);
        QCOMPARE(displayUnit, unit);
        // Choosing by keys walks through the entries one at a time from entry 0, and each step
        // reports a unit change. The number of signals therefore equals the index reached:
        // centimetres at index 3 give three.
        QCOMPARE(unitsChanged.count(), row.units->currentIndex());
        // A new unit changes only how the number is shown, so it must not be reported as a change
        // of value.
        QCOMPARE(valueChanged.count(), 0);
        QCOMPARE(mm, 25.4);
        // Back to inches: the exact value is shown again, not a rounded one converted twice.
        chooseByKeys(row.units, 0);
        QCOMPARE(row.edit->text(), QString("1.0000"));
        // Taking the edit's text back after the unit changes must leave the stored number as it
        // was.
        QVERIFY(row.binder->GUI_to_Value());
        QCOMPARE(mm, 25.4);
    }

    void typedNumberIsStoredInMillimetres_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("mm");
        QTest::newRow("2 in") << int(LengthUnit::Inch) << "2" << 2 * kMillimetresPerInch;
        QTest::newRow("12.5 mm") << int(LengthUnit::Millimeter) << "12.5" << 12.5;
        QTest::newRow("1 ft") << int(LengthUnit::Foot) << "1" << kMmPerFoot;
        QTest::newRow("3 cm") << int(LengthUnit::Centimeter) << "3" << 30.0;
        // -0.5 in is -12.7 mm, below the stated minimum of 0. Without setWrapAround() a typed
        // number outside the range is stored as typed, not clamped.
        QTest::newRow("negative in") << int(LengthUnit::Inch) << "-0.5" << -0.5 * kMillimetresPerInch;
    }
    void typedNumberIsStoredInMillimetres()
    {
        QFETCH(int, unit);
        QFETCH(QString, typed);
        QFETCH(double, mm);
        // The starting value differs from the result of each data row; otherwise the one
        // valueChanged signal expected below would not come.
        double value = 25.4;
        int displayUnit = unit;
        UnitsRow row;
        row.binder->bindLength(&value, 0, 1000, &displayUnit);
        QSignalSpy valueChanged(row.binder, &UIDataMapBase::valueChanged);
        typeInto(row.edit, typed);
        QVERIFY_RELATIVE(value, mm, 1e-9);
        QCOMPARE(valueChanged.count(), 1);
        // Leaving the edit again without a change reports nothing.
        QTest::keyClick(row.edit, Qt::Key_Return);
        // Calls the focus handler directly, so the test needs no shown window or real focus
        // change. The text was taken when the typing ended, and neither Return nor the lost focus
        // may report it again.
        row.binder->editLostFocus();
        QCOMPARE(valueChanged.count(), 1);
    }

    void fixedDecimalsHoldInEveryUnit()
    {
        double mm = 25.4;
        int displayUnit = LengthUnit::Inch;
        UnitsRow row;
        // Set before binding, so that the first text already uses it. It replaces the decimals of
        // each unit: 1.0 instead of 1.0000 in inches, and 25.4 instead of 25.40 in millimetres.
        row.binder->setDecimals(1);
        row.binder->bindLength(&mm, 0, 1000, &displayUnit);
        QCOMPARE(row.edit->text(), QString("1.0"));
        chooseByKeys(row.units, entryOf(*row.binder, LengthUnit::Millimeter));
        QCOMPARE(row.edit->text(), QString("25.4"));
    }

    void shownNumberIsNeverWrittenBackRounded()
    {
        // 10 mm shows as 0.3937 in; 0.3937 in would be 9.99998 mm.
        double mm = 10;
        int displayUnit = LengthUnit::Inch;
        UnitsRow row;
        row.binder->bindLength(&mm, 0, 1000, &displayUnit);
        // Sets the baseline that isModified() compares with further down.
        row.binder->saveOriginalValue();
        QCOMPARE(row.edit->text(), QString("0.3937"));
        QTest::keyClick(row.edit, Qt::Key_Return);
        QVERIFY(row.binder->GUI_to_Value());
        // QCOMPARE on doubles allows a relative difference of about 1e-12, so the 9.99998 mm that
        // a rounded write would leave fails here.
        QCOMPARE(mm, 10.0);
        QVERIFY(!row.binder->isModified());
        // Typing the same digits again changes nothing; other digits are written as typed.
        typeInto(row.edit, "0.3937");
        // The typed text equals the shown one, so the stored 10 mm must survive although 0.3937 in
        // converts to slightly less.
        QCOMPARE(mm, 10.0);
        typeInto(row.edit, "0.25");
        QVERIFY_RELATIVE(mm, 0.25 * kMillimetresPerInch, 1e-9);
    }

    void textThatIsNoNumberIsRefused()
    {
        double mm = 7;
        int displayUnit = LengthUnit::Millimeter;
        UnitsRow row;
        row.binder->bindLength(&mm, 0, 1000, &displayUnit);
        QSignalSpy valueChanged(row.binder, &UIDataMapBase::valueChanged);
        // setText() changes the text without simulating keys, so nothing is taken until
        // GUI_to_Value() or editLostFocus() is called. Both must leave the number alone and send
        // no signal.
        row.edit->setText("abc");
        QVERIFY(!row.binder->GUI_to_Value());
        row.binder->editLostFocus();
        QCOMPARE(mm, 7.0);
        QCOMPARE(valueChanged.count(), 0);
        row.edit->setText("nan");
        QVERIFY(!row.binder->GUI_to_Value());
        QCOMPARE(mm, 7.0);
    }

    void valueBeyondTheRangeWidensIt()
    {
        double mm = 2000;
        int displayUnit = LengthUnit::Millimeter;
        UnitsRow row("lengthSlider");
        row.binder->bindLength(&mm, 0, 1000, &displayUnit);
        QCOMPARE(row.edit->text(), QString("2000.00"));
        // The stated maximum was 1000 mm. The range grows to take in the stored 2000 mm, instead
        // of the number being cut to fit.
        QCOMPARE(row.binder->displayMaximum(), 2000.0);
        QCOMPARE(row.binder->maximum(), 2000.0);
        // 2000 mm in slider steps of 0.5 mm.
        QCOMPARE(row.control->maximum(), 4000);
        QCOMPARE(row.control->value(), 4000);
        // A page step is five slider steps, here 5 * 0.5 mm = 2.5 mm.
        QCOMPARE(row.control->pageStep(), 5);
    }

    void valueBeyondTheRangeIsClampedWhenKeptInRange()
    {
        double mm = 2000;
        int displayUnit = LengthUnit::Millimeter;
        UnitsRow row("lengthSlider");
        // On a slider this setting keeps numbers within the range by clamping; on a dial it wraps
        // them round, as the angle tests show. It is set before binding because binding already
        // shows the value.
        row.binder->setWrapAround(true);
        row.binder->bindLength(&mm, 0, 1000, &displayUnit);
        QCOMPARE(row.edit->text(), QString("1000.00"));
        QCOMPARE(row.binder->displayMaximum(), 1000.0);
        QCOMPARE(row.control->maximum(), 2000);
        // Only the display is clamped. The variable keeps 2000 mm until the user enters something,
        // so merely opening a form does not alter the data.
        QCOMPARE(mm, 2000.0);
        // Brings the value back inside the range first, so that typing 1500, clamped to 1000, is a
        // real change from 500 and gives exactly one signal.
        mm = 500;
        row.binder->Value_to_GUI();
        QSignalSpy valueChanged(row.binder, &UIDataMapBase::valueChanged);
        typeInto(row.edit, "1500");
        QCOMPARE(row.edit->text(), QString("1000.00"));
        QCOMPARE(mm, 1000.0);
        QCOMPARE(valueChanged.count(), 1);
        typeInto(row.edit, "-3");
        QCOMPARE(row.edit->text(), QString("0.00"));
        // The lower end clamps as well: -3 mm becomes 0.
        QCOMPARE(mm, 0.0);
    }

    void angleWrapsRoundTheDial_data()
    {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<QString>("shown");
        // The range is -180 to 180 degrees, so one turn is taken off or added: 190 - 360 = -170
        // and -200 + 360 = 160.
        QTest::newRow("190") << 190.0 << "-170.000";
        QTest::newRow("-200") << -200.0 << "160.000";
        QTest::newRow("inside") << 45.0 << "45.000";
    }
    void angleWrapsRoundTheDial()
    {
        QFETCH(double, degrees);
        QFETCH(QString, shown);
        double radians = degrees * kPi / 180;
        int displayUnit = AngleUnit::Degree;
        UnitsRow row("sweepDial");
        row.binder->setWrapAround(true);
        // The value and range are in radians while the edit shows degrees.
        QVERIFY(row.binder->bindAngle(&radians, -kPi, kPi, &displayUnit));
        QCOMPARE(row.edit->text(), shown);
    }

    void typedAngleWrapsOnTheDial()
    {
        double radians = 0;
        int displayUnit = AngleUnit::Degree;
        UnitsRow row("sweepDial");
        row.binder->setWrapAround(true);
        row.binder->bindAngle(&radians, -kPi, kPi, &displayUnit);
        // 200 - 360 = -160. Unlike a value that is merely shown, a typed angle is stored in its
        // wrapped form.
        typeInto(row.edit, "200");
        QCOMPARE(row.edit->text(), QString("-160.000"));
        QVERIFY_RELATIVE(radians, -160 * kPi / 180, 1e-6);
        // On a slider the same angle is clamped instead.
        UnitsRow sliderRow("sweepSlider");
        sliderRow.binder->setWrapAround(true);
        sliderRow.binder->bindAngle(&radians, -kPi, kPi, &displayUnit);
        typeInto(sliderRow.edit, "200");
        QVERIFY_RELATIVE(radians, kPi, 1e-6);
    }

    // An angle that one turn of the dial does not bring into its range stays as typed, the value as
    // typed: OK refuses it, naming the number, never a wrapped one.
    void typedAngleBeyondATurnStaysAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("degrees");
        // One turn is not enough in either row: 1000 - 360 = 640 is still above 180, and -600 +
        // 360 = -240 is still below -180.
        QTest::newRow("1e3") << "1e3" << 1000.0;
        QTest::newRow("-600") << "-600" << -600.0;
    }
    void typedAngleBeyondATurnStaysAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(double, degrees);
        double radians = 0;
        int displayUnit = AngleUnit::Degree;
        UnitsRow row("sweepDial");
        row.binder->setWrapAround(true);
        row.binder->setRefusesOutsideRange(true);
        row.binder->bindAngle(&radians, -kPi, kPi, &displayUnit);
        typeInto(row.edit, typed);
        // The text keeps the user's own form, "1e3", while the refusal names the same number with
        // the unit's three decimals, "1000.000".
        QCOMPARE(row.edit->text(), typed);
        QVERIFY_RELATIVE(radians, degrees * kPi / 180, 1e-6);
        QVERIFY(row.binder->enteredOutsideRange());
        QVERIFY2(row.binder->rangeRefusal().contains(QString::number(degrees, 'f', 3)),
                 qPrintable(row.binder->rangeRefusal()));
        // The text has already been taken into the variable. Being out of range is a separate
        // state from having text not yet taken.
        QVERIFY(!row.binder->holdsUntakenText());
    }

    void sliderStepsInDisplayUnits()
    {
        double mm = 0;
        int displayUnit = LengthUnit::Inch;
        UnitsRow row("lengthSlider");
        row.binder->bindLength(&mm, 0, 100, &displayUnit);
        // 100 mm = 3.937 in, in steps of 0.125 in: 31.496 positions.
        QCOMPARE(row.control->maximum(), 31);
        QSignalSpy valueChanged(row.binder, &UIDataMapBase::valueChanged);
        // Eight steps of 0.125 in make exactly 1 in, and each key press reports one change.
        for (int i = 0; i < 8; ++i)
            QTest::keyClick(row.control, Qt::Key_Right);
        QCOMPARE(row.control->value(), 8);
        QCOMPARE(row.edit->text(), QString("1.0000"));
        QVERIFY_RELATIVE(mm, kMillimetresPerInch, 1e-9);
        QCOMPARE(valueChanged.count(), 8);
        // Showing a value moves the slider without reporting a change.
        mm = 2 * kMillimetresPerInch;
        row.binder->Value_to_GUI();
        QCOMPARE(row.control->value(), 16);
        QCOMPARE(valueChanged.count(), 8);
        // The tolerance is tight because moving the slider in code must not send a recalculated
        // number back to the variable.
        QVERIFY_RELATIVE(mm, 2 * kMillimetresPerInch, 1e-12);
    }

    // Every unit chosen shows the stored value in that unit, however many units came before: the
    // shown number is not converted again and again (1 ft = 0.3048 m, 1 mi = 1609.344 m,
    // 1 mph = 0.44704 m/s, 1 km/h = 1/3.6 m/s).
    void unitChoicesShowTheStoredValue_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("stored");
        QTest::addColumn<int>("opening");
        // The units to visit in turn. The test then returns to the opening unit and expects the
        // opening text again.
        QTest::addColumn<QList<int>>("path");
        QTest::newRow("1234.5 m through ft and mi")
            << int(UnitKind::Distance) << 1234.5 << int(LengthUnit::Meter)
            << QList<int>{LengthUnit::Foot, LengthUnit::Mile, LengthUnit::Meter, LengthUnit::Foot, LengthUnit::Meter};
        QTest::newRow("1000 mi through ft and m")
            << int(UnitKind::Distance) << 1000 * 1609.344 << int(LengthUnit::Mile)
            << QList<int>{LengthUnit::Meter, LengthUnit::Foot, LengthUnit::Mile, LengthUnit::Meter};
        QTest::newRow("10 km/h through the speeds")
            << int(UnitKind::Velocity) << 10 / 3.6 << int(VelocityUnit::KilometerPerHour)
            << QList<int>{VelocityUnit::FootPerSecond, VelocityUnit::MilePerHour, VelocityUnit::MeterPerSecond,
                          VelocityUnit::KilometerPerHour, VelocityUnit::FootPerSecond, VelocityUnit::KilometerPerHour};
    }
    void unitChoicesShowTheStoredValue()
    {
        QFETCH(int, kind);
        QFETCH(double, stored);
        QFETCH(int, opening);
        QFETCH(QList<int>, path);
        // Storage units per display unit, kept apart from the binder's own table so that an error
        // there is not repeated in the expected values.
        const std::map<int, double> metresPerLength{
            {LengthUnit::Foot, 0.3048}, {LengthUnit::Mile, 1609.344}, {LengthUnit::Meter, 1}};
        const std::map<int, double> metresPerSecondPerSpeed{{VelocityUnit::FootPerSecond, 0.3048},
                                                            {VelocityUnit::MilePerHour, 0.44704},
                                                            {VelocityUnit::MeterPerSecond, 1},
                                                            {VelocityUnit::KilometerPerHour, 1 / 3.6}};
        const std::map<int, double> &storedPerUnit = kind == UnitKind::Distance ? metresPerLength : metresPerSecondPerSpeed;
        double value = stored;
        int displayUnit = opening;
        UnitsRow row;
        // Distances are stored in metres, speeds in metres per second. The limit of 1e7 m leaves
        // room for the largest row, 1000 mi = 1609344 m.
        if (kind == UnitKind::Distance)
            QVERIFY(row.binder->bindDistance(&value, 0, 1e7, &displayUnit));
        else
            QVERIFY(row.binder->bindVelocity(&value, 0, 1000, &displayUnit));
        const QString openingText = row.edit->text();
        for (int unit : path) {
            chooseByKeys(row.units, entryOf(*row.binder, unit));
            QCOMPARE(displayUnit, unit);
            const QString text = row.edit->text();
            // Counts the digits after the point: "12.34" gives 5 - 2 - 1 = 2. This relies on the
            // text containing a decimal point.
            const int decimals = text.size() - text.indexOf(QLatin1Char('.')) - 1;
            // Worked out from the original number, not from the previous text, so errors piling up
            // along the path would show. For example, 1234.5 m / 0.3048 gives about 4050.197 ft.
            const double expected = stored / storedPerUnit.at(unit);
            // Half the last digit shown, or the unit table's own precision (9 digits) for a large number.
            const double tolerance = std::max(0.5 * std::pow(10.0, -decimals) * (1 + 1e-9), 1e-8 * expected);
            QVERIFY2(std::abs(text.toDouble() - expected) <= tolerance,
                     qPrintable(QStringLiteral("%1 shown for %2").arg(text).arg(expected, 0, 'f', 8)));
        }
        chooseByKeys(row.units, entryOf(*row.binder, opening));
        QCOMPARE(row.edit->text(), openingText);
        QVERIFY(row.binder->GUI_to_Value());
        // Taking the text at the end of the path must not replace the stored number with the
        // rounded one shown.
        QCOMPARE(value, stored);
    }

    // A binder that refuses numbers outside its stated range reports a number the user entered there,
    // typed (left or still in the edit) or slid; not a number the program wrote, nor one inside the
    // range, nor after Cancel put the saved value back. The slider's grown range is not the stated one.
    void enteredOutsideRange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("leaveTheEdit");
        QTest::addColumn<bool>("refused");
        QTest::newRow("past the end, left") << "70" << true << true;
        QTest::newRow("past the end, still in the edit") << "70" << false << true;
        QTest::newRow("below the start") << "-1" << true << true;
        // The ends belong to the range, so exactly 60 is accepted.
        QTest::newRow("at the end") << "60" << true << false;
        QTest::newRow("inside") << "12.5" << true << false;
    }
    void enteredOutsideRange()
    {
        QFETCH(QString, typed);
        QFETCH(bool, leaveTheEdit);
        QFETCH(bool, refused);
        // 0 to 60 in, stored in millimetres.
        double mm = 25.4;
        int displayUnit = LengthUnit::Inch;
        UnitsRow row("lengthSlider");
        // The range is passed in storage units: 60 in is 1524 mm.
        row.binder->bindLength(&mm, 0, 60 * kMillimetresPerInch, &displayUnit);
        row.binder->setRefusesOutsideRange(true);
        row.binder->saveOriginalValue();
        // typeInto() also ends the edit, so the number is taken at once. The other branch leaves
        // the text in the edit and takes it with GUI_to_Value(), without the edit being left.
        if (leaveTheEdit) {
            typeInto(row.edit, typed);
        } else {
            row.edit->setText(typed);
            QVERIFY(row.binder->GUI_to_Value());
        }
        QCOMPARE(row.binder->enteredOutsideRange(), refused);
        // The message is built from the label's text, the unit's name in the box and its decimals:
        // typing 70 gives "Length: 70.0000 In. is outside its range (0.0000 to 60.0000 In.)."
        if (refused)
            QCOMPARE(row.binder->rangeRefusal(),
                     QStringLiteral("Length: %1 In. is outside its range (0.0000 to 60.0000 In.).")
                         .arg(typed.toDouble(), 0, 'f', 4));
        // The free function gathers messages from a list of binders; one that refuses nothing adds
        // no entry.
        QCOMPARE(rangeRefusals({row.binder}).size(), refused ? 1 : 0);
        // Restoring puts back 25.4 mm and must also clear the record that the user entered a
        // number outside the range.
        row.binder->restoreOriginalValue();
        QVERIFY(!row.binder->enteredOutsideRange());
    }

    void numbersNotEnteredAreNotRefused()
    {
        double mm = 25.4;
        int displayUnit = LengthUnit::Millimeter;
        UnitsRow row("lengthSlider");
        row.binder->bindLength(&mm, 0, 100, &displayUnit);
        row.binder->setRefusesOutsideRange(true);
        // Written by the program and shown: the slider's range grows to it.
        mm = 500;
        row.binder->Value_to_GUI();
        QCOMPARE(row.binder->maximum(), 500.0);
        QVERIFY(!row.binder->enteredOutsideRange());
        // Slid within the grown range: entered, past the stated 100 mm.
        row.control->setValue(row.control->maximum() - 1);
        QVERIFY(mm > 100 && mm < 500);
        QVERIFY(row.binder->enteredOutsideRange());
        // The program writes another number over the entered one.
        mm = 600;
        QVERIFY(!row.binder->enteredOutsideRange());
        // Without the refusal switched on, nothing is refused.
        typeInto(row.edit, "700");
        QVERIFY(row.binder->enteredOutsideRange());
        row.binder->setRefusesOutsideRange(false);
        QVERIFY(!row.binder->enteredOutsideRange());
    }

    void sliderFollowsAUnitChange()
    {
        double mm = 50.8;
        int displayUnit = LengthUnit::Inch;
        UnitsRow row("lengthSlider");
        row.binder->bindLength(&mm, 0, 100, &displayUnit);
        // 50.8 mm is 2 in, and 2 / 0.125 = 16.
        QCOMPARE(row.control->value(), 16);
        chooseByKeys(row.units, entryOf(*row.binder, LengthUnit::Millimeter));
        // 0 to 100 mm in steps of 0.5 mm; 50.8 mm is position 102.
        QCOMPARE(row.control->maximum(), 200);
        // 50.8 / 0.5 = 101.6 is rounded to position 102, which stands for 51 mm. The variable must
        // keep 50.8 all the same.
        QCOMPARE(row.control->value(), 102);
        QCOMPARE(mm, 50.8);
    }

    void bindersSharingADisplayUnit()
    {
        double length = 80;
        double other = 25.4;
        int displayUnit = LengthUnit::Inch;
        UnitsRow first;
        UnitsRow second("otherSlider");
        // Keeping numbers in range makes a stale range visible: if the limits were still those for
        // inches, 90 mm would be cut to about 3.94.
        second.binder->setWrapAround(true);
        first.binder->bindLength(&length, 0, 100, &displayUnit);
        second.binder->bindLength(&other, 0, 100, &displayUnit);
        QCOMPARE(second.edit->text(), QString("1.0000"));
        chooseByKeys(first.units, entryOf(*first.binder, LengthUnit::Millimeter));
        QCOMPARE(displayUnit, int(LengthUnit::Millimeter));
        // The second binder is not told about the change of the shared variable. It keeps its old
        // text until its next Value_to_GUI(), where it picks up the new unit, its range and its
        // slider steps together.
        QCOMPARE(second.edit->text(), QString("1.0000"));
        other = 90;
        second.binder->Value_to_GUI();
        // Shown in millimetres and kept within 0 to 100 mm, not within 0 to 3.937.
        QCOMPARE(second.edit->text(), QString("90.00"));
        QCOMPARE(second.units->currentText(), QString("mm"));
        QCOMPARE(second.control->maximum(), 200);
        QCOMPARE(second.control->value(), 180);
    }

    void quantitiesShownInTheirUnits_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("stored");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("shown");
        // The number of units the box must offer for that kind.
        QTest::addColumn<int>("units");
        // Speed of sound used for Mach: 340.294 m/s.
        QTest::newRow("velocity in Mach") << int(UnitKind::Velocity) << 340.294 << int(VelocityUnit::Mach)
                                          << "1.0000" << 5;
        QTest::newRow("velocity in m/s") << int(UnitKind::Velocity) << 340.294
                                         << int(VelocityUnit::MeterPerSecond) << "340.2940" << 5;
        // Temperatures are stored in degrees Celsius and need an offset as well as a factor: 100 *
        // 9 / 5 + 32 = 212, and 0 + 273.15 = 273.15. A conversion by factor alone would show 0 K
        // for the second row.
        QTest::newRow("temperature in F") << int(UnitKind::Temperature) << 100.0 << int(TemperatureUnit::Fahrenheit)
                                          << "212.00" << 3;
        QTest::newRow("temperature in K") << int(UnitKind::Temperature) << 0.0 << int(TemperatureUnit::Kelvin)
                                          << "273.15" << 3;
        QTest::newRow("acceleration in g") << int(UnitKind::Acceleration) << 9.80665 << int(LengthUnit::Gee)
                                           << "1.000" << 7;
        // 1 lb = 453.59237 g.
        QTest::newRow("mass in lb") << int(UnitKind::Mass) << 453.59237 << int(MassUnit::Pound) << "1.000000" << 4;
        // 1 lbf = 4.4482216 N.
        QTest::newRow("force in lbf") << int(UnitKind::Force) << 4.4482216 << int(ForceUnit::PoundForce) << "1.000"
                                      << 2;
        // 760 mm Hg = 1.01325 bar.
        QTest::newRow("pressure in bar") << int(UnitKind::Pressure) << 760.0 << int(PressureUnit::Bar) << "1.013"
                                         << 5;
        QTest::newRow("distance in ft") << int(UnitKind::Distance) << 0.3048 << int(LengthUnit::Foot) << "1.00000"
                                        << 3;
        // 0.254 mm is 0.01 in. This kind shows five decimals in inches, where bindLength() shows
        // four.
        QTest::newRow("fine length in in") << int(UnitKind::FineLength) << 0.254 << int(LengthUnit::Inch)
                                           << "0.01000" << 4;
    }
    void quantitiesShownInTheirUnits()
    {
        QFETCH(int, kind);
        QFETCH(double, stored);
        QFETCH(int, unit);
        QFETCH(QString, shown);
        QFETCH(int, units);
        int displayUnit = unit;
        UnitsRow row;
        using Bind = bool (UIValueWithUnits::*)(double *, double, double, int *);
        // The bind methods share one signature, so a data row can pick its method by kind through
        // a member pointer. at() throws for a kind that has no entry here, so a new kind needs a
        // line in this map too.
        const std::map<int, Bind> binds{
            {UnitKind::Velocity, &UIValueWithUnits::bindVelocity},
            {UnitKind::Temperature, &UIValueWithUnits::bindTemperature},
            {UnitKind::Acceleration, &UIValueWithUnits::bindAcceleration},
            {UnitKind::Mass, &UIValueWithUnits::bindMass},
            {UnitKind::Force, &UIValueWithUnits::bindForce},
            {UnitKind::Pressure, &UIValueWithUnits::bindPressure},
            {UnitKind::Distance, &UIValueWithUnits::bindDistance},
            {UnitKind::FineLength, &UIValueWithUnits::bindFineLength},
        };
        // The fetched column is a local copy and can be bound directly.
        QVERIFY((row.binder->*binds.at(kind))(&stored, 0, 1000, &displayUnit));
        QCOMPARE(row.binder->kind(), kind);
        QCOMPARE(row.edit->text(), shown);
        QCOMPARE(row.units->count(), units);
        // Checks that the current entry stands for the unit asked for, and so that the box and
        // offeredUnits() share the same order.
        QCOMPARE(row.binder->offeredUnits()[row.units->currentIndex()], unit);
    }

    void velocityOffersMachLast()
    {
        double speed = 0;
        int displayUnit = VelocityUnit::MeterPerSecond;
        UnitsRow row;
        row.binder->bindVelocity(&speed, 0, 1000, &displayUnit);
        QCOMPARE(row.binder->offeredUnits().back(), int(VelocityUnit::Mach));
        QCOMPARE(row.units->itemText(4), QString("Mach"));
    }

    void rejectedKindBindsNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("2") << 2;
        QTest::newRow("15") << 15;
        QTest::newRow("25") << 25;
    }
    void rejectedKindBindsNothing()
    {
        QFETCH(int, kind);
        double value = 5;
        int displayUnit = 0;
        UnitsRow row;
        // A kind that is refused returns false and must leave the binder unbound, with no type and
        // an empty units box.
        QVERIFY(!row.binder->bindDouble(kind, &value, 0, &displayUnit));
        QCOMPARE(row.binder->type(), int(UIDataMapBase::TypeNone));
        QCOMPARE(row.units->count(), 0);
        // Writing through an unbound binder must not reach the variable offered in the failed
        // call.
        row.binder->setDouble(9);
        QCOMPARE(value, 5.0);
    }

    void displayUnitIsSavedAndRestored()
    {
        double mm = 25.4;
        int displayUnit = LengthUnit::Inch;
        UnitsRow row;
        row.binder->bindLength(&mm, 0, 1000, &displayUnit);
        // Cancel before anything was saved leaves the shared unit alone.
        displayUnit = LengthUnit::Centimeter;
        row.binder->restoreOriginalValue();
        QCOMPARE(displayUnit, int(LengthUnit::Centimeter));

        // Saves the number and the display unit together: 25.4 mm and centimetres. The later
        // restore must bring both back after the unit and the number have been changed.
        row.binder->saveOriginalValue();
        chooseByKeys(row.units, entryOf(*row.binder, LengthUnit::Millimeter));
        typeInto(row.edit, "30");
        QCOMPARE(mm, 30.0);
        QVERIFY(row.binder->isModified());
        row.binder->restoreOriginalValue();
        QCOMPARE(mm, 25.4);
        QCOMPARE(displayUnit, int(LengthUnit::Centimeter));
        QVERIFY(!row.binder->isModified());
    }

    void ownValueAndUnitWithoutVariables()
    {
        UnitsRow row;
        row.binder->setDisplayUnits(LengthUnit::Millimeter);
        // With null pointers the binder keeps the number and the unit itself, readable through
        // doubleValue() and displayUnit(). setDisplayUnits() comes first here, so that binding
        // starts in millimetres.
        QVERIFY(row.binder->bindLength(nullptr, 0, 1000, nullptr));
        QCOMPARE(row.binder->displayUnit(), int(LengthUnit::Millimeter));
        typeInto(row.edit, "12");
        QCOMPARE(row.binder->doubleValue(), 12.0);
        // Choosing a unit from code must update the box and the text just as the user's choice
        // does: 12 / 25.4 = 0.4724 in.
        row.binder->selectUnits(LengthUnit::Inch);
        QCOMPARE(row.binder->displayUnit(), int(LengthUnit::Inch));
        QCOMPARE(row.units->currentIndex(), 0);
        QCOMPARE(row.edit->text(), QString::number(12 / kMillimetresPerInch, 'f', 4));
    }

    void svgLengthTakesTheChosenUnit()
    {
        QzanCoordinate width(12, QzanCoordinate::UnitMm);
        UnitsRow row;
        // The unit is part of the coordinate itself, so no separate display unit variable is
        // passed.
        QVERIFY(row.binder->bindSvgLength(&width));
        QCOMPARE(row.units->count(), QzanCoordinate::UnitCount);
        QCOMPARE(row.units->currentText(), QString("mm"));
        QCOMPARE(row.edit->text(), QString("12.0000"));
        // The number stays; only its unit changes.
        chooseByKeys(row.units, QzanCoordinate::UnitIn);
        QCOMPARE(width.toString(), QString("12in"));
        typeInto(row.edit, "3");
        QCOMPARE(width.toString(), QString("3in"));
    }

    void shapeParameterFollowsTheShapeRange()
    {
        double parameter = 0.5;
        int shape = 4; // power series: 0.1 to 1 in steps of 0.01
        UnitsRow row("shapeSlider");
        // The units box lists shapes here instead of units, and the second variable receives the
        // chosen index.
        QVERIFY(row.binder->bindShapeParameter(&parameter, &shape));
        QCOMPARE(row.units->count(), 7);
        QCOMPARE(row.units->currentIndex(), 4);
        QCOMPARE(row.edit->text(), QString("0.500"));
        // (1 - 0.1) / 0.01 = 90 positions, with 0.1 at position 0. The number 0.5 is therefore at
        // (0.5 - 0.1) / 0.01 = 40.
        QCOMPARE(row.control->maximum(), 90);
        QCOMPARE(row.control->value(), 40);
        // The slider spans the shape's own range, ends included.
        QTest::keyClick(row.control, Qt::Key_End);
        QVERIFY_ABSOLUTE(parameter, 1.0, 1e-12);
        QTest::keyClick(row.control, Qt::Key_Home);
        QVERIFY_ABSOLUTE(parameter, 0.1, 1e-12);
        // Choosing a shape writes it and keeps the number.
        chooseByKeys(row.units, 6);
        QCOMPARE(shape, 6);
        QCOMPARE(row.edit->text(), QString("0.100"));
        QVERIFY_ABSOLUTE(parameter, 0.1, 1e-12);
    }

    void slidingOnAShapeWithoutParameterWritesNothing()
    {
        double parameter = 0.5;
        // Shape 0 has no parameter, so a key press on its slider must leave the number untouched.
        int shape = 0;
        UnitsRow row("shapeSlider");
        row.binder->bindShapeParameter(&parameter, &shape);
        QTest::keyClick(row.control, Qt::Key_Right);
        QCOMPARE(parameter, 0.5);
    }

    void plainValueAndItsSlider()
    {
        double value = 0.25;
        UnitsRow row("plainSlider");
        QVERIFY(row.binder->bindPlainValue(&value));
        QCOMPARE(row.edit->text(), QString("0.250"));
        QCOMPARE(row.units->count(), 0);
        // The box stays empty because there is no unit to choose. With 100 positions, 0.25 sits at
        // 25, a step of 0.01.
        QCOMPARE(row.control->maximum(), 100);
        QCOMPARE(row.control->value(), 25);
    }

    // A field that a second binder shows too, in its own form (a number with two decimals), holds no
    // text to take for that form of the number; for another number, or a text that is none, it does.
    void theNumberInAnotherBindersFormIsNoTextToTake()
    {
        double value = 0.25;
        UnitsRow row("plainSlider");
        QVERIFY(row.binder->bindPlainValue(&value));
        // Shares both the edit and the variable with the row's binder. Its Value_to_GUI() replaces
        // the text "0.250" with "0.25" without the first binder taking part.
        UIEditValue other(&row.form, QStringLiteral("plain"), row.edit, &value);
        QVERIFY(other.Value_to_GUI());
        QCOMPARE(row.edit->text(), QString("0.25"));
        QVERIFY(!row.binder->holdsUntakenText());
        row.edit->setText(QStringLiteral("0.3"));
        QVERIFY(row.binder->holdsUntakenText());
        row.edit->setText(QStringLiteral("a quarter"));
        QVERIFY(row.binder->holdsUntakenText());
        // Asking whether there is text to take must not take it, so the number is still the first
        // one.
        QCOMPARE(value, 0.25);
    }

    void bindingAgainOffersTheUnitsOnce()
    {
        double mm = 1;
        int displayUnit = LengthUnit::Millimeter;
        UnitsRow row;
        row.binder->bindLength(&mm, 0, 10, &displayUnit);
        // The second binding must replace the entries of the first; adding to them would give
        // eight.
        row.binder->bindLength(&mm, 0, 10, &displayUnit);
        QCOMPARE(row.units->count(), 4);
        // Entry 3 must still lead to centimetres, so the list of offered units has to be rebuilt
        // along with the box.
        chooseByKeys(row.units, 3);
        QCOMPARE(displayUnit, int(LengthUnit::Centimeter));
    }
};

// The .moc include that follows is needed because a class with Q_OBJECT is defined in a .cpp file:
// its generated meta-object code has to be compiled where the class is visible.
ORVEX_TEST(TestUIValueWithUnits)
#include "tst_UIValueWithUnits.moc"
