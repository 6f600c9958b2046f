/*
 * Checks how a substitution turns one value of a design into display text. substitute() fills it
 * in through its setters, while scriptCall() sends the arguments through a script engine; both end
 * in resolve(), whose text is compared. Two settings lie outside the substitution: the display
 * units, chosen by a FixedUnits object that stays alive during the test, and the format defaults,
 * which a new substitution copies when it is constructed.
 */
#include "app/COrvexSubstitution.h"
#include "common/FixedUnits.h"
#include "common/TestMain.h"
#include "foundation/UnitConversion.h"
#include "model/CBodyTube.h"
#include "model/CRocket.h"
#include "simulation/CSimulation.h"

#include <QScriptEngine>
#include <QTest>

namespace {

SimulationDisplayUnits imperialUnits()
{
    SimulationDisplayUnits units;
    units.length = LengthUnit::Inch;
    units.altitude = LengthUnit::Foot;
    units.velocity = VelocityUnit::MilePerHour;
    // Acceleration uses the same unit type as lengths, so Gee is a LengthUnit value.
    units.acceleration = LengthUnit::Gee;
    units.mass = MassUnit::Ounce;
    return units;
}

// The design objects the substitutions read: a two-stage rocket named "Alpha" whose sustainer weighs
// 7.5 g, a body tube turned by 0.5 rad, and a simulation with known results.
struct Design
{
    // The texts are in stored units (g, mm, rad, m, m/s), whichever display units are in force:
    // 254 is millimetres even when a test has chosen inches.
    Design()
    {
        rocket.setElementTextByName("Name", QStringLiteral("Alpha"));
        rocket.setElementTextByName("StageCount", QStringLiteral("2"));
        rocket.setElementTextByName("Stage3Mass", QStringLiteral("7.5"));
        rocket.setElementTextByName("Stage3CG", QStringLiteral("254"));
        tube.setElementTextByName("RadialAngle", QStringLiteral("0.5"));
        simulation.setElementTextByName("MaxAltitude", QStringLiteral("304.8"));
        simulation.setElementTextByName("MaxVelocity", QStringLiteral("44.704"));
        simulation.setElementTextByName("MaxAcceleration", QStringLiteral("98.0665"));
    }
    CRocket rocket;
    CBodyTube tube;
    CSimulation simulation;
};

// A substitution of the design with format, precision and flags as given.
QString substitute(Design &design, const QString &source, const QString &item, const QString &format, int precision,
                   bool convert = true, bool value = true, bool units = true)
{
    COrvexSubstitution substitution;
    // The substitution works on the design passed by pointer, so the design has to outlive it.
    substitution.setObjects(&design.rocket, &design.tube, &design.simulation);
    substitution.setSource(source);
    substitution.setItem(item);
    substitution.setFormat(format);
    substitution.setPrecision(precision);
    substitution.setConvertUnits(convert);
    substitution.setReturnValue(value);
    substitution.setReturnUnits(units);
    // Filled beforehand so that a resolve() that appended to the text, or left it alone, would be
    // noticed. The row with neither value nor units expects it to become empty.
    QString output = QStringLiteral("old text");
    substitution.resolve(output);
    return output;
}

// The output of a script call of formatValue's kind with these arguments.
QString scriptCall(Design &design, const QString &arguments, bool &parsed)
{
    QScriptEngine engine;
    QString output;
    // The arguments are collected by a function the engine calls; the substitution parses them there.
    struct Capture
    {
        // newFunction() takes a plain function pointer that can capture nothing, so the
        // substitution is handed over through a property of the engine's global object.
        static QScriptValue call(QScriptContext *context, QScriptEngine *engine)
        {
            // A void pointer carries no type, so this cast must name exactly the type that was
            // stored under "target".
            auto *substitution = static_cast<COrvexSubstitution *>(
                engine->globalObject().property(QStringLiteral("target")).toVariant().value<void *>());
            return QScriptValue(substitution->parseScriptArguments(context));
        }
    };
    COrvexSubstitution substitution;
    substitution.setObjects(&design.rocket, &design.tube, &design.simulation);
    engine.globalObject().setProperty(QStringLiteral("target"),
                                      engine.newVariant(QVariant::fromValue<void *>(&substitution)));
    engine.globalObject().setProperty(QStringLiteral("parse"), engine.newFunction(Capture::call));
    // The argument text is pasted in as script source: 'rocket', 'Stage3Mass' runs as
    // parse('rocket', 'Stage3Mass'), and an empty text as parse() without arguments.
    parsed = engine.evaluate(QStringLiteral("parse(%1)").arg(arguments)).toBool();
    // Resolved even when parsing returned false, so a test can see which settings were taken over
    // before the failure.
    substitution.resolve(output);
    return output;
}

} // namespace

// Values of the design as display text: lookup by source and item, conversion to the display unit,
// number formats, the output flags, and the named and positional argument forms.
class TestCOrvexSubstitution : public QObject
{
    Q_OBJECT
private slots:
    // The order is format, precision, convert units, return value, return units.
    // constructionTakesTheFormatDefaults() changes these shared values, and the script rows that
    // leave out format or precision depend on f and 3.
    void cleanup() { COrvexSubstitution::formatDefaults() = {QStringLiteral("f"), 3, true, true, true}; }

    void elementsConvertToTheDisplayUnit_data()
    {
        QTest::addColumn<bool>("imperial");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("expected");
        // 7.5 g / 28.349523125 g/oz = 0.26455 oz; 254 mm = 10 in; 304.8 m = 1000 ft;
        // 44.704 m/s = 100 mph; 98.0665 m/s^2 = 10 g.
        QTest::newRow("mass, grams") << false << "rocket" << "Stage3Mass" << "7.50 g";
        QTest::newRow("mass, ounces") << true << "rocket" << "Stage3Mass" << "0.26 Oz.";
        // The source is matched without regard to case, as rocket, Rocket and ROCKET show; the
        // item is not.
        QTest::newRow("length, mm") << false << "Rocket" << "Stage3CG" << "254.00 mm";
        QTest::newRow("length, inches") << true << "ROCKET" << "Stage3CG" << "10.00 In.";
        QTest::newRow("altitude, m") << false << "simulation" << "MaxAltitude" << "304.80 m";
        QTest::newRow("altitude, feet") << true << "simulation" << "MaxAltitude" << "1000.00 Ft.";
        QTest::newRow("velocity, m/s") << false << "simulation" << "MaxVelocity" << "44.70 m/s";
        QTest::newRow("velocity, mph") << true << "simulation" << "MaxVelocity" << "100.00 MPH";
        QTest::newRow("acceleration, m/s/s") << false << "simulation" << "MaxAcceleration" << "98.07 m/s/s";
        QTest::newRow("acceleration, gees") << true << "simulation" << "MaxAcceleration" << "10.00 gee";
        QTest::newRow("angle in its stored radians") << true << "part" << "RadialAngle" << "0.50 Rad.";
        // Precision 2 adds no decimals to a whole number. The point belongs to the value and not
        // to a unit, since asking for units only gives an empty text.
        QTest::newRow("integer") << true << "rocket" << "StageCount" << "2.";
        QTest::newRow("text") << true << "rocket" << "Name" << "Alpha";
        // The message repeats source and item as they were given, joined by a point.
        QTest::newRow("item names are exact") << false << "Rocket" << "stage3mass" << "Rocket.stage3mass Not found";
        QTest::newRow("unknown source") << false << "design" << "Name" << "design.Name Not found";
    }
    void elementsConvertToTheDisplayUnit()
    {
        QFETCH(bool, imperial);
        QFETCH(QString, source);
        QFETCH(QString, item);
        QFETCH(QString, expected);
        FixedUnits units(imperial ? imperialUnits() : metricDisplayUnits());
        Design design;
        QCOMPARE(substitute(design, source, item, QStringLiteral("f"), 2), expected);
    }

    void withoutConversionTheStoredUnitIsShown()
    {
        // Imperial units are in force, so a flag that was ignored would show as 0.26 Oz. in place
        // of 7.50 g.
        FixedUnits units(imperialUnits());
        Design design;
        QCOMPARE(substitute(design, "rocket", "Stage3Mass", "f", 2, false), QStringLiteral("7.50 g"));
        QCOMPARE(substitute(design, "simulation", "MaxAltitude", "f", 1, false), QStringLiteral("304.8 m"));
    }

    void theFlagsChooseValueUnitsOrBoth_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("value");
        QTest::addColumn<bool>("units");
        QTest::addColumn<QString>("expected");
        // The space appears only between the two parts: 7.50 alone, g alone, 7.50 g together.
        QTest::newRow("value") << "Stage3Mass" << true << false << "7.50";
        QTest::newRow("units") << "Stage3Mass" << false << true << "g";
        QTest::newRow("neither") << "Stage3Mass" << false << false << "";
        // A text has no unit, so nothing is left once the value is switched off.
        QTest::newRow("text, units only") << "Name" << false << true << "";
        QTest::newRow("integer, units only") << "StageCount" << false << true << "";
    }
    void theFlagsChooseValueUnitsOrBoth()
    {
        QFETCH(QString, item);
        QFETCH(bool, value);
        QFETCH(bool, units);
        QFETCH(QString, expected);
        FixedUnits chosen(metricDisplayUnits());
        Design design;
        QCOMPARE(substitute(design, "rocket", item, "f", 2, true, value, units), expected);
    }

    void numberFormats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("precision");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fixed") << "f" << 3 << "304.800 m";
        // For e and E the precision counts digits after the point: 304.8 is 3.048e+02, which two
        // digits round to 3.05e+02.
        QTest::newRow("exponent") << "e" << 2 << "3.05e+02 m";
        QTest::newRow("upper-case exponent") << "E" << 1 << "3.0E+02 m";
        // For g the precision counts significant digits. Two of them cannot write 304.8 without an
        // exponent, so it becomes 3.0e+02, and g drops the trailing zero.
        QTest::newRow("shorter form") << "g" << 2 << "3e+02 m";
        QTest::newRow("only the first character counts") << "fixed" << 1 << "304.8 m";
        QTest::newRow("other character: fixed") << "x" << 1 << "304.8 m";
        QTest::newRow("empty: fixed") << "" << 0 << "305 m";
    }
    void numberFormats()
    {
        QFETCH(QString, format);
        QFETCH(int, precision);
        QFETCH(QString, expected);
        FixedUnits units(metricDisplayUnits());
        Design design;
        QCOMPARE(substitute(design, "simulation", "MaxAltitude", format, precision), expected);
    }

    void withoutAnObjectEveryItemIsNotFound()
    {
        Design design;
        COrvexSubstitution substitution;
        // Only the rocket is set. A source whose object is null must give the same message as an
        // unknown item, and resolve() must return false.
        substitution.setObjects(&design.rocket, nullptr, nullptr);
        substitution.setSource(QStringLiteral("part"));
        substitution.setItem(QStringLiteral("Name"));
        QString output;
        QVERIFY(!substitution.resolve(output));
        QCOMPARE(output, QStringLiteral("part.Name Not found"));
        substitution.setSource(QStringLiteral("simulation"));
        substitution.setItem(QStringLiteral("MaxAltitude"));
        QVERIFY(!substitution.resolve(output));
        QCOMPARE(output, QStringLiteral("simulation.MaxAltitude Not found"));
    }

    void scriptArguments_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<QString>("expected");
        // The named form is a single script string holding name="value" pairs. Settings not named
        // keep the defaults, here format f and both output flags.
        QTest::newRow("named") << "'source=\"rocket\" item=\"Stage3Mass\" precision=\"1\"'" << true << "7.5 g";
        // With units switched off and no precision given, the default of 3 shows as 7.500.
        QTest::newRow("named, &rdquo; for quotes")
            << "'source=&rdquo;rocket&rdquo; item=&rdquo;Stage3Mass&rdquo; returnUnits=&rdquo;0&rdquo;'" << true
            << "7.500";
        QTest::newRow("named, flag from a non-number text clears it")
            << "'source=\"rocket\" item=\"Stage3Mass\" returnValue=\"true\"'" << true << "g";
        // The unknown name makes the call return false, yet source and item still apply, so the
        // value is found.
        QTest::newRow("named, unknown name") << "'source=\"rocket\" item=\"Name\" colour=\"red\"'" << false << "Alpha";
        // The unquoted 4 takes the next quoted text, rocket, which is no integer: neither is set.
        QTest::newRow("named, unquoted value") << "'precision=4 source=\"rocket\"'" << true << ". Not found";
        QTest::newRow("positional") << "'rocket', 'Stage3Mass', 'e', 1" << true << "7.5e+00 g";
        // Positions follow the order source, item, format, precision, convert, value, units. The
        // sixth argument is false, so only the unit is left.
        QTest::newRow("positional flags") << "'rocket', 'Stage3Mass', 'f', 0, true, false, true" << true << "g";
        // 1.9 becomes 1; rounding would give 2 and the text 7.50 g.
        QTest::newRow("positional, precision truncated") << "'rocket', 'Stage3Mass', 'f', 1.9" << true << "7.5 g";
        // A number as format, a text as precision and a number as flag are each skipped without
        // failing the call, so f, 3 and conversion remain from the defaults.
        QTest::newRow("positional, wrong types ignored") << "'rocket', 'Stage3Mass', 5, '2', 1" << true
                                                          << "7.500 g";
        // A skipped argument does not shift the others: the second one is still the item.
        QTest::newRow("positional, a number first leaves the source empty") << "3, 'Stage3Mass'" << true
                                                                             << ".Stage3Mass Not found";
        QTest::newRow("no argument") << "" << false << ". Not found";
    }
    void scriptArguments()
    {
        QFETCH(QString, arguments);
        QFETCH(bool, parsed);
        QFETCH(QString, expected);
        FixedUnits units(metricDisplayUnits());
        Design design;
        bool result = false;
        // This comparison has to come first, because scriptCall() fills in result.
        QCOMPARE(scriptCall(design, arguments, result), expected);
        QCOMPARE(result, parsed);
    }

    void constructionTakesTheFormatDefaults()
    {
        // All but the return value flag differ from what cleanup() restores, so a constructor with
        // fixed values of its own would be caught.
        COrvexSubstitution::formatDefaults() = {QStringLiteral("e"), 5, false, true, false};
        const COrvexSubstitution substitution;
        QCOMPARE(substitution.format(), QStringLiteral("e"));
        QCOMPARE(substitution.precision(), 5);
        QVERIFY(!substitution.convertUnits());
        QVERIFY(substitution.returnValue());
        QVERIFY(!substitution.returnUnits());
    }

    void resetCloneAndCompare()
    {
        COrvexSubstitution substitution;
        substitution.setSource(QStringLiteral("rocket"));
        substitution.setPrecision(7);
        substitution.setReturnUnits(false);
        // The caller owns the clone, so it is put into a unique_ptr at once.
        std::unique_ptr<COrvexSubstitution> copy(substitution.clone());
        QVERIFY(copy->isEqual(substitution));
        QCOMPARE(copy->source(), QStringLiteral("rocket"));
        copy->resetToDefaults();
        QVERIFY(!copy->isEqual(substitution));
        // resetToDefaults() goes to fixed values, g and 2, and not to formatDefaults(), which hold
        // f and 3 at this point.
        QCOMPARE(copy->format(), QStringLiteral("g"));
        QCOMPARE(copy->precision(), 2);
        QVERIFY(copy->source().isEmpty());
        QVERIFY(copy->returnUnits());
        QString text;
        // Elements are also reachable by position: the name gives the index, and the number comes
        // back as text.
        QVERIFY(copy->elementTextAt(copy->elementIndex("precision"), text));
        QCOMPARE(text, QStringLiteral("2"));
        // Seven matches the settings substitute() fills in: source, item, format, precision and
        // three flags. The design objects are not counted.
        QCOMPARE(copy->elementCount(), 7);
    }
};

ORVEX_TEST(TestCOrvexSubstitution)
#include "tst_COrvexSubstitution.moc"
