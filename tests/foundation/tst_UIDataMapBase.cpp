/*
 * Tests the base class that ties a variable of the program to a form through a type number and a
 * pointer. AnyBinder makes the base class usable without a real input widget; the tests bind it to
 * local variables, change these directly or through the binder, and check saving, restoring, text
 * conversion, flags and validators. Because the binder works on the variable itself, a plain
 * assignment after saveOriginalValue() is what isModified() has to notice. The last tests run the
 * functions that act on a whole list of binders.
 */
#include "common/TestMain.h"
#include "foundation/widgets/UIDataMapBase.h"

#include <QDoubleValidator>
#include <QIntValidator>
#include <QTest>

#include <functional>

namespace {

// A binder of any type, whose display hook can be set by the test.
class AnyBinder : public UIDataMapBase
{
public:
    explicit AnyBinder(QWidget *parent = nullptr)
        : UIDataMapBase(parent, "any")
    {
    }
    // This wrapper does not check that T fits the type number, so each caller has to pair them
    // correctly, for example TypeInt with an int. The variable has to stay alive while the binder
    // is used.
    template<class T>
    void bind(int type, T *value)
    {
        bindValue(type, value);
    }
    bool Value_to_GUI() override
    {
        // Counted before the hook runs, so a hook already sees its own call included.
        ++shown;
        if (onShow)
            onShow();
        return true;
    }

    int shown = 0;
    // Empty unless a test sets it; calling an empty std::function throws, which is why
    // Value_to_GUI() tests it first.
    std::function<void()> onShow;
};

template<class T>
bool same(const T &a, const T &b)
{
    return a == b;
}
// Overload resolution prefers this plain function to the template above. It has to stand before
// checkSavedOnceAndRestored(), whose call would otherwise not find it and would fall back to the
// version using ==.
bool same(const QzanColor &a, const QzanColor &b)
{
    return a.equalsColor(b);
}
bool same(const QzanCoordinate &a, const QzanCoordinate &b)
{
    return a.equalsCoordinate(b);
}

// Save twice with a change between, change again, restore: the value from before the first save
// comes back, and restoring again (a second Cancel) keeps it.
template<class T>
void checkSavedOnceAndRestored(int type, const T &original, const T &between, const T &changed)
{
    T value = original;
    AnyBinder binder;
    binder.bind(type, &value);
    QVERIFY(!binder.isModified());
    binder.saveOriginalValue();
    QVERIFY(binder.hasOriginalValue());
    value = between;
    // This second save must not replace the first copy. With 7, 8 and -9 as the three values, the
    // restore below has to bring back 7, not 8.
    binder.saveOriginalValue();
    value = changed;
    QVERIFY(binder.isModified());
    binder.restoreOriginalValue();
    QVERIFY(same(value, original));
    QVERIFY(!binder.isModified());
    value = changed;
    // Works only if the first restore kept the saved copy instead of using it up.
    binder.restoreOriginalValue();
    QVERIFY(same(value, original));
}

// As with fontSpecOf() below, the outcome of parse() goes unchecked, so the callers have to pass
// well-formed text.
QzanColor colorOf(const QString &text)
{
    QzanColor color;
    color.parse(text);
    return color;
}

QzanFontSpec fontSpecOf(const QString &text)
{
    QzanFontSpec spec;
    spec.parse(text);
    return spec;
}

} // namespace

class TestUIDataMapBase : public QObject
{
    Q_OBJECT
private slots:
    void savedCopyIsTakenOnceAndRestored_data()
    {
        QTest::addColumn<int>("type");
        // Relies on the type numbers being consecutive from TypeString to TypeCoordinate. A new
        // type in this range gets its row by itself but also needs a case in the switch of the
        // test, which has no default.
        for (int type = UIDataMapBase::TypeString; type <= UIDataMapBase::TypeCoordinate; ++type)
            QTest::newRow(qPrintable(QString("type %1").arg(type))) << type;
    }
    void savedCopyIsTakenOnceAndRestored()
    {
        QFETCH(int, type);
        switch (type) {
        case UIDataMapBase::TypeString:
            checkSavedOnceAndRestored<QString>(type, "first", "second", "third");
            break;
        case UIDataMapBase::TypeDouble:
            checkSavedOnceAndRestored<double>(type, 1.25, 2.5, 3.75);
            break;
        case UIDataMapBase::TypeInt:
            checkSavedOnceAndRestored<int>(type, 7, 8, -9);
            break;
        case UIDataMapBase::TypeLong:
            // TypeLong is bound to a 32-bit variable here; 2000000000 still fits below its limit
            // of 2147483647.
            checkSavedOnceAndRestored<qint32>(type, 2000000000, -5, 6);
            break;
        case UIDataMapBase::TypeBool:
            // A bool has only two values, so between and changed are both false. A second save
            // that took effect would then be caught by isModified() returning false.
            checkSavedOnceAndRestored<bool>(type, true, false, false);
            break;
        case UIDataMapBase::TypeQColor:
            checkSavedOnceAndRestored<QColor>(type, QColor(1, 2, 3), QColor(4, 5, 6), QColor(7, 8, 9));
            break;
        case UIDataMapBase::TypeQFont:
            checkSavedOnceAndRestored<QFont>(type, QFont("Serif", 10), QFont("Sans", 11), QFont("Mono", 12));
            break;
        case UIDataMapBase::TypeQzanColor:
            checkSavedOnceAndRestored<QzanColor>(type, colorOf("red"), colorOf("#00FF00"), colorOf("none"));
            break;
        case UIDataMapBase::TypeFontSpec:
            checkSavedOnceAndRestored<QzanFontSpec>(type, fontSpecOf("Serif,12pt,-,-,italic,-,bold"),
                                                    fontSpecOf("Sans,10pt"), fontSpecOf("Mono,8pt"));
            break;
        case UIDataMapBase::TypeCoordinate: {
            QzanCoordinate original(12.5, QzanCoordinate::UnitMm);
            // The number equals the original's and only the unit differs, so isModified() has to
            // compare units as well.
            QzanCoordinate sameNumberOtherUnit(12.5, QzanCoordinate::UnitIn);
            checkSavedOnceAndRestored<QzanCoordinate>(type, original, QzanCoordinate(3), sameNumberOtherUnit);
            break;
        }
        }
    }

    void doubleModifiedBeyondOneMillionth_data()
    {
        QTest::addColumn<double>("change");
        QTest::addColumn<bool>("modified");
        // The rows lie on both sides of 1e-6 and in both directions. The limit is absolute:
        // relative to the value of 100 used below, one millionth would be 1e-4, and a change of
        // 2e-6 would go unnoticed.
        QTest::newRow("none") << 0.0 << false;
        QTest::newRow("5e-7") << 5e-7 << false;
        QTest::newRow("-5e-7") << -5e-7 << false;
        QTest::newRow("2e-6") << 2e-6 << true;
        QTest::newRow("-2e-6") << -2e-6 << true;
    }
    void doubleModifiedBeyondOneMillionth()
    {
        QFETCH(double, change);
        QFETCH(bool, modified);
        double value = 100.0;
        AnyBinder binder;
        binder.bindDouble(&value);
        binder.saveOriginalValue();
        value += change;
        QCOMPARE(binder.isModified(), modified);
    }

    void nothingIsModifiedOrRestoredWithoutASavedCopy()
    {
        int value = 3;
        AnyBinder binder;
        binder.bind(UIDataMapBase::TypeInt, &value);
        value = 4;
        QVERIFY(!binder.isModified());
        // With no copy saved there is nothing to go back to, so the variable keeps 4 and is not
        // reset to some default.
        binder.restoreOriginalValue();
        QCOMPARE(value, 4);
    }

    void copyOfAnotherTypeIsNeverRestored()
    {
        double number = 1.5;
        int whole = 10;
        AnyBinder binder;
        binder.bindDouble(&number);
        binder.saveOriginalValue();
        // The binder now points at an int while its saved copy is still the double 1.5. The copy
        // no longer matches the type, so the change from 10 to 11 counts as unmodified and the
        // restore writes nothing.
        binder.bind(UIDataMapBase::TypeInt, &whole);
        whole = 11;
        QVERIFY(!binder.isModified());
        binder.restoreOriginalValue();
        QCOMPARE(whole, 11);
    }

    void valueFromText_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("int abc") << int(UIDataMapBase::TypeInt) << "abc" << QVariant(0);
        QTest::newRow("int 12") << int(UIDataMapBase::TypeInt) << "12" << QVariant(12);
        // Text that is not a number as a whole gives 0; the leading 12 is not used, nor is the old
        // value kept.
        QTest::newRow("int 12a") << int(UIDataMapBase::TypeInt) << "12a" << QVariant(0);
        QTest::newRow("int spaced") << int(UIDataMapBase::TypeInt) << " -7 " << QVariant(-7);
        QTest::newRow("int is base 10") << int(UIDataMapBase::TypeInt) << "010" << QVariant(10);
        QTest::newRow("long") << int(UIDataMapBase::TypeLong) << "-2147483648" << QVariant(INT_MIN);
        QTest::newRow("bool 2") << int(UIDataMapBase::TypeBool) << "2" << QVariant(true);
        QTest::newRow("bool 0") << int(UIDataMapBase::TypeBool) << "0" << QVariant(false);
        // A bool is read as a number, nonzero meaning true, so a word such as this one gives
        // false.
        QTest::newRow("bool text") << int(UIDataMapBase::TypeBool) << "yes" << QVariant(false);
        QTest::newRow("double") << int(UIDataMapBase::TypeDouble) << "2.5" << QVariant(2.5);
        QTest::newRow("double exponent") << int(UIDataMapBase::TypeDouble) << "1e-05" << QVariant(1e-05);
        QTest::newRow("double abc") << int(UIDataMapBase::TypeDouble) << "abc" << QVariant(0.0);
        QTest::newRow("double nan refused") << int(UIDataMapBase::TypeDouble) << "nan" << QVariant(0.0);
        QTest::newRow("double inf refused") << int(UIDataMapBase::TypeDouble) << "inf" << QVariant(0.0);
        QTest::newRow("string") << int(UIDataMapBase::TypeString) << "abc" << QVariant("abc");
    }
    void valueFromText()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QVariant, expected);
        // The starting values differ from what the rows expect (no row expects 9, and the flag
        // starts as the opposite), so a binder that writes nothing fails the comparison.
        QString string = "old";
        double number = 9;
        int whole = 9;
        bool flag = !expected.toBool();
        AnyBinder binder;
        switch (type) {
        case UIDataMapBase::TypeString:
            binder.bind(type, &string);
            binder.setValueFromText(text);
            QCOMPARE(string, expected.toString());
            break;
        case UIDataMapBase::TypeDouble:
            binder.bind(type, &number);
            binder.setValueFromText(text);
            QCOMPARE(number, expected.toDouble());
            break;
        case UIDataMapBase::TypeBool:
            binder.bind(type, &flag);
            binder.setValueFromText(text);
            QCOMPARE(flag, expected.toBool());
            break;
        // Serves both TypeInt and TypeLong, which are bound to the same int variable.
        default:
            binder.bind(type, &whole);
            binder.setValueFromText(text);
            QCOMPARE(whole, expected.toInt());
            break;
        }
    }

    void valueText_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("double 3 decimals") << int(UIDataMapBase::TypeDouble) << 3 << "1.500";
        // The -1 means that setDecimals() is not called, so 1.5 is written with the binder's
        // initial two decimals. In the rows after this one the column has no effect.
        QTest::newRow("double default decimals") << int(UIDataMapBase::TypeDouble) << -1 << "1.50";
        QTest::newRow("int") << int(UIDataMapBase::TypeInt) << -1 << "-4";
        QTest::newRow("bool") << int(UIDataMapBase::TypeBool) << -1 << "1";
        QTest::newRow("string") << int(UIDataMapBase::TypeString) << -1 << "text";
        // A colour has no text form in the binder, so the result is empty.
        QTest::newRow("colour") << int(UIDataMapBase::TypeQColor) << -1 << "";
    }
    void valueText()
    {
        QFETCH(int, type);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        double number = 1.5;
        int whole = -4;
        bool flag = true;
        QString string = "text";
        QColor color(1, 2, 3);
        AnyBinder binder;
        if (decimals >= 0)
            binder.setDecimals(decimals);
        switch (type) {
        case UIDataMapBase::TypeDouble:
            binder.bind(type, &number);
            break;
        case UIDataMapBase::TypeInt:
            binder.bind(type, &whole);
            break;
        case UIDataMapBase::TypeBool:
            binder.bind(type, &flag);
            break;
        case UIDataMapBase::TypeString:
            binder.bind(type, &string);
            break;
        default:
            binder.bind(type, &color);
            break;
        }
        QCOMPARE(binder.valueText(), text);
    }

    void typedSettersWriteOnlyTheirOwnType()
    {
        double number = 1.5;
        AnyBinder doubleBinder;
        doubleBinder.bindDouble(&number);
        doubleBinder.setInt(7);
        doubleBinder.setLong(7);
        doubleBinder.setBool(true);
        doubleBinder.setColor(Qt::red);
        // The four setters above belong to other types and must leave the double untouched; there
        // is no conversion of 7 to 7.0.
        QCOMPARE(number, 1.5);
        doubleBinder.setDouble(2.5);
        QCOMPARE(number, 2.5);

        int whole = 3;
        AnyBinder intBinder;
        intBinder.bind(UIDataMapBase::TypeInt, &whole);
        intBinder.setDouble(9.5);
        // Even setLong() is refused by a TypeInt binder, although both types are stored in an int
        // elsewhere in these tests.
        intBinder.setLong(9);
        QCOMPARE(whole, 3);
        // Reading is just as strict: the mismatched getter gives 0.0 and not 3.0.
        QCOMPARE(intBinder.doubleValue(), 0.0);
        QCOMPARE(intBinder.intValue(), 3);

        QzanColor color = colorOf("red");
        AnyBinder colorBinder;
        colorBinder.bind(UIDataMapBase::TypeQzanColor, &color);
        colorBinder.setFontSpec(fontSpecOf("Sans,10pt"));
        QVERIFY(color.equalsColor(colorOf("red")));
        QCOMPARE(colorBinder.fontSpecValue(), QzanFontSpec());
        colorBinder.setQzanColor(colorOf("blue"));
        QCOMPARE(colorBinder.qzanColorValue().toString(QzanColor::StyleHex), QString("#0000FF"));

        AnyBinder unbound;
        // Without a bound variable the value has nowhere to go, and reading afterwards gives 0.0.
        unbound.setDouble(1);
        QCOMPARE(unbound.doubleValue(), 0.0);
    }

    void coordinateTakesTheNumberAndKeepsItsUnit()
    {
        QzanCoordinate coordinate(12, QzanCoordinate::UnitMm);
        AnyBinder binder;
        binder.bind(UIDataMapBase::TypeCoordinate, &coordinate);
        // A plain number replaces only the number, so 12mm becomes 3.5mm, whereas setCoordinate()
        // below replaces the unit too and gives 2in.
        binder.setDouble(3.5);
        QCOMPARE(coordinate.toString(), QString("3.5mm"));
        QCOMPARE(binder.doubleValue(), 3.5);
        binder.setCoordinate(QzanCoordinate(2, QzanCoordinate::UnitIn));
        QCOMPARE(coordinate.toString(), QString("2in"));
    }

    void flagSettersChangeOnlyTheirBit()
    {
        using Setter = void (UIDataMapBase::*)(bool);
        using Getter = bool (UIDataMapBase::*)() const;
        // Ties each bit to its setter and getter through member pointers, so one loop can test
        // them all; a new flag needs one more row.
        const struct {
            int bit;
            Setter set;
            Getter get;
        } flags[] = {
            {1, &UIDataMapBase::setBlankWhenZero, &UIDataMapBase::isBlankWhenZero},
            {2, &UIDataMapBase::setBlankWhenReadOnly, &UIDataMapBase::isBlankWhenReadOnly},
            {4, &UIDataMapBase::setReadOnly, &UIDataMapBase::isReadOnly},
            {8, &UIDataMapBase::setHasOriginalValue, &UIDataMapBase::hasOriginalValue},
            {16, &UIDataMapBase::setIntegerDisplay, &UIDataMapBase::isIntegerDisplay},
            {256, &UIDataMapBase::setFixedDecimals, &UIDataMapBase::isFixedDecimals},
        };
        AnyBinder binder;
        for (const auto &flag : flags) {
            // 0x8000 is outside the bits in the table and stands for unrelated flags. With
            // setReadOnly() the value has to go to 0x8004 and back to 0x8000, which a setter that
            // overwrites the whole field would fail.
            binder.setFlags(0x8000);
            (binder.*flag.set)(true);
            QCOMPARE(binder.flags(), 0x8000 | flag.bit);
            QVERIFY((binder.*flag.get)());
            (binder.*flag.set)(false);
            QCOMPARE(binder.flags(), 0x8000);
            QVERIFY(!(binder.*flag.get)());
        }
        binder.setFlags(0);
        // Sets 17; removing 1 has to leave the 16.
        binder.addFlags(1 | 16);
        binder.clearFlags(1);
        QCOMPARE(binder.flags(), 16);
    }

    void setDecimalsMakesThemFixed()
    {
        AnyBinder binder;
        QCOMPARE(binder.decimals(), 2);
        QVERIFY(!binder.isFixedDecimals());
        binder.setDecimals(4);
        QCOMPARE(binder.decimals(), 4);
        QVERIFY(binder.isFixedDecimals());
    }

    void validatorFollowsTheType()
    {
        double number = 0;
        int whole = 0;
        QString text;
        AnyBinder binder;
        binder.bindDouble(&number);
        QVERIFY(qobject_cast<QDoubleValidator *>(binder.createValidator()));
        // validate() takes its text and cursor position by non-const reference, so both need to be
        // variables.
        QString typed = "1.5";
        int position = 0;
        QCOMPARE(binder.validator()->validate(typed, position), QValidator::Acceptable);
        binder.bind(UIDataMapBase::TypeInt, &whole);
        QVERIFY(qobject_cast<QIntValidator *>(binder.createValidator()));
        binder.bind(UIDataMapBase::TypeString, &text);
        QVERIFY(!binder.createValidator());
        // Creating a validator for a string gives none and must also drop the one from the int
        // binding, or text would still be checked as a number.
        QVERIFY(!binder.validator());
    }

    void binderStaysHiddenInAShownForm()
    {
        QWidget form;
        AnyBinder binder(&form);
        form.show();
        // A child of a form that is not shown is invisible anyway, so the check means something
        // only once the form is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(!binder.isVisible());
        // The "any" that AnyBinder hands to the base class does not end up as the object name.
        QVERIFY(binder.objectName().isEmpty());
    }

    void listsOfNoBinders()
    {
        const UIDataMapList none;
        // An empty list has nothing modified, while the functions that act on each binder report
        // success.
        QVERIFY(!anyValueModified(none));
        QVERIFY(guiToValueAll(none));
        QVERIFY(valueToGuiAll(none));
        QVERIFY(saveOriginalValuesAll(none));
        QVERIFY(restoreOriginalValuesAll(none));
    }

    void listRunsOverTheBindersPresentAtTheCall()
    {
        UIDataMapList binders;
        AnyBinder first;
        AnyBinder second;
        AnyBinder appended;
        // The hook lengthens the list while valueToGuiAll() is still running over it. The run must
        // cope with that and cover only the two binders present at the start, so the third one is
        // in the list afterwards but was not shown.
        first.onShow = [&]() { binders.append(&appended); };
        binders << &first << &second;
        QVERIFY(valueToGuiAll(binders));
        QCOMPARE(first.shown, 1);
        QCOMPARE(second.shown, 1);
        QCOMPARE(appended.shown, 0);
        QCOMPARE(binders.size(), 3);
    }

    void anyValueModifiedStopsAtTheFirstChange()
    {
        int a = 1;
        QString b = "b";
        AnyBinder first;
        AnyBinder second;
        first.bind(UIDataMapBase::TypeInt, &a);
        second.bind(UIDataMapBase::TypeString, &b);
        const UIDataMapList binders{&first, &second};
        saveOriginalValuesAll(binders);
        QVERIFY(!anyValueModified(binders));
        // Only the second binder's variable changes, so the search has to go on past an unmodified
        // first binder.
        b = "changed";
        QVERIFY(anyValueModified(binders));
        restoreOriginalValuesAll(binders);
        QCOMPARE(b, QString("b"));
        QVERIFY(!anyValueModified(binders));
    }
};

ORVEX_TEST(TestUIDataMapBase)
#include "tst_UIDataMapBase.moc"
