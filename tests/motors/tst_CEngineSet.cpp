/*
 * Checks how a motor loadout behaves: its elements, the motor record it holds, thrust and mass
 * over flight time, copying, equality, description and XML. Loadouts mostly come from loadout(),
 * which names a motor without filling it; a test then fills it by findEngine from a collection or
 * by copying in triangleMotor. written() and read() turn a loadout into XML bytes and back, read()
 * going through EngineSetReader. Thrust and mass are asked for at a flight time, which ignition
 * delay and jitter shift to motor time. Misfire and jitter belong to one run and stay out of the
 * saved XML.
 */
#include "DatabaseTestSupport.h"
#include "MotorTestSupport.h"
#include "common/NumericCheck.h"
#include "foundation/QzanElementSpecTable.h"
#include "foundation/QzanErrors.h"
#include "foundation/QzanRandom.h"
#include "foundation/QzanXml_ParseManager_Base.h"
#include "foundation/QzanXmlStream.h"
#include "motors/CEngineDatabase.h"
#include "motors/CEngineSet.h"

#include <QTest>

#include <cmath>

using motortest::fillMotor;

namespace {

// Reads one "EngineSet" element as a design file's parent element would.
class EngineSetReader : public QzanXml_ParseManager_Base
{
public:
    // The reader keeps a bare pointer and does not own the loadout, so the loadout has to outlive
    // it; read() meets this by building the reader on its own stack around its caller's object.
    explicit EngineSetReader(CEngineSet *engineSet) : m_engineSet(engineSet) {}

    std::unique_ptr<QzanXml_ParseState_Base> createRootState(const QString &elementName) override
    {
        if (elementName != QLatin1String(CEngineSet::kXmlName))
            return nullptr;
        // The state works on the target loadout itself rather than on a temporary, so elements
        // parsed before an error stay in it, as unknownChildIsReported expects.
        return std::make_unique<CEngineSet_ParseState>(elementName, m_engineSet, this);
    }

private:
    CEngineSet *m_engineSet;
};

QByteArray written(const CEngineSet &engineSet)
{
    QByteArray bytes;
    QzanXmlStream stream(&bytes, QIODevice::WriteOnly);
    // A failed write gives a marker instead of partial bytes, so a test that looks for an expected
    // element in the result fails visibly.
    if (engineSet.writeXmlB(stream) != 0)
        return QByteArray("<write failed>");
    return bytes;
}

// Returns the stream's result code, 0 on success, and replaces errors in either case. It does not
// clear engineSet itself, so the tests hand it a newly built loadout.
int32_t read(const QByteArray &bytes, CEngineSet &engineSet, QString &errors)
{
    // The stream takes a pointer to a byte array it may change, so it gets a local copy and the
    // caller's const bytes stay as they are.
    QByteArray source = bytes;
    QzanXmlStream stream(&source, QIODevice::ReadOnly);
    EngineSetReader reader(&engineSet);
    const int32_t result = stream.readDocument(reader, 1 << 20);
    errors = stream.errorString();
    return result;
}

// A triangle motor: 10 N at 1 s, out at 2 s; 10 g propellant, 20 g loaded, 10 g empty.
CEngine triangleMotor()
{
    CEngine motor;
    // The area under the curve is 2 s x 10 N / 2 = 10 N s, and loaded less propellant mass, 20 -
    // 10 g, is the 10 g set as empty mass below. Expected figures throughout the tests are derived
    // from these numbers, so a change here means working them out again.
    fillMotor(motor, {{0, 0}, {1, 10}, {2, 0}}, 10, 20);
    motor.setEmptyMass(10);
    motor.setCode("TW-C6R");
    motor.setManufacturer("TLW");
    motor.setExitDiameter(5);
    return motor;
}

// Names a motor but loads no curve or masses: the motor record stays empty until a test calls
// findEngine or copies a record into engine().
CEngineSet loadout(const QString &code, double ejectionDelay)
{
    CEngineSet engineSet;
    engineSet.setEngineCode(code);
    engineSet.setEngineManufacturer("TLW");
    engineSet.setEjectionDelay(ejectionDelay);
    return engineSet;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot named with the suffix _data
// supplies the rows for the slot without it, which then runs once per row. QFETCH finds a column
// by its name and type, so both must agree with addColumn. Q_OBJECT in a source file needs the
// .moc include after the class.
class TestCEngineSet : public QObject
{
    Q_OBJECT

private slots:
    void elementTableAndDefaults()
    {
        QCOMPARE(CEngineSet::specTable().count(), 12);
        QCOMPARE(QByteArray(CEngineSet::specTable().name(9)), QByteArray("RotateEngineAxisAboutX"));
        QCOMPARE(CEngineSet::specTable().kind(10), int(QzanElementKind::RuntimeOnly));
        CEngineSet engineSet;
        QCOMPARE(engineSet.engineCount(), 1);
        QCOMPARE(engineSet.overhangIn(), 12.7);
        // A new loadout starts with mount serial number -1, yet clear() below sets it to 0, so the
        // two states must not be taken for the same.
        QCOMPARE(engineSet.mountSerialNo(), -1);
        QVERIFY(engineSet.isEmpty());
        QVERIFY(!engineSet.misfires());
        engineSet.setMountDescription("29 mm");
        engineSet.clear();
        QCOMPARE(engineSet.mountSerialNo(), 0);
        QVERIFY(engineSet.mountDescription().isEmpty());
        QCOMPARE(engineSet.setElementTextByName("Bogus", "1"), int32_t(QzanResult::UnknownElement));
        // The default overhang survives clear(): 12.7 mm / 25.4 = 0.5 in.
        QVERIFY_ABSOLUTE(engineSet.overhangIn(LengthUnit::Inch), 0.5, 1e-6);
    }

    void emptyLoadout()
    {
        CEngineSet engineSet;
        QVERIFY(!engineSet.hasEngine());
        const QByteArray xml = written(engineSet);
        QVERIFY(!xml.contains("EngineCode"));
        QVERIFY(!xml.contains("EngineMfg"));
        CEngineDatabase collection;
        // An empty loadout asks for no motor, so its look-up counts as successful even in a
        // collection without motors.
        QVERIFY(engineSet.findEngine(collection));
        QCOMPARE(engineSet.exitAreaMm2(), 0.0);
        QCOMPARE(engineSet.propellantMassKg(), 0.0);
        // describe() appends to the text it is given, so the prefix has to survive in front of the
        // word for an empty loadout.
        QString text = QStringLiteral("Mount: ");
        engineSet.describe(text, true);
        QCOMPARE(text, QStringLiteral("Mount: empty"));
    }

    void anEmptiedLoadoutHoldsNoMotor_data()
    {
        // The number selects a case in the test's switch; row 3 takes the default branch.
        QTest::addColumn<int>("how");
        QTest::newRow("cleared") << 0;
        QTest::newRow("code and maker emptied, as Clear selected does") << 1;
        QTest::newRow("code emptied through its element") << 2;
        QTest::newRow("an empty loadout cloned into it") << 3;
    }

    // A loadout that held a motor and was emptied holds none, whichever way it was emptied: no
    // curve, mass, burn time or size through either of its motor's accessors, none in a copy or in
    // a loadout that copies it, and none after its motor is looked up again.
    void anEmptiedLoadoutHoldsNoMotor()
    {
        QFETCH(int, how);
        CEngineDatabase collection;
        collection.addEngineCopy(triangleMotor());
        CEngineSet engineSet = loadout("TW-C6R", 5);
        QVERIFY(engineSet.findEngine(collection));
        engineSet.engine().ignite();
        QVERIFY(!engineSet.engine().points().isEmpty());
        switch (how) {
        case 0:
            engineSet.clear();
            break;
        case 1:
            engineSet.setEngineManufacturer(QString());
            engineSet.setEngineCode(QString());
            break;
        case 2:
            engineSet.setElementTextByName("EngineCode", QString());
            break;
        default:
            // This form of clone() writes into an existing object, so it has to take away the
            // motor the target held, not just its names.
            CEngineSet().clone(&engineSet);
            break;
        }
        QVERIFY(engineSet.isEmpty());
        // Curve, mass, burn time, length and diameter are checked separately, because a motor
        // cleared in part could lose one and still report another.
        const auto holdsNoMotor = [](const CEngine &motor) {
            return motor.points().isEmpty() && motor.initialMassIn(MassUnit::Kilogram) == 0 && motor.burnTime() == 0
                   && motor.lengthIn(LengthUnit::Millimeter) == 0 && motor.diameterIn(LengthUnit::Millimeter) == 0;
        };
        // The const reference selects the const overload of engine(). It is checked before the
        // non-const one is called again, so its result cannot be owed to something the non-const
        // accessor does.
        const CEngineSet &constLoadout = engineSet;
        QVERIFY(holdsNoMotor(constLoadout.engine()));
        QVERIFY(holdsNoMotor(engineSet.engine()));
        QCOMPARE(engineSet.thrustAt(1), 0.0);
        QCOMPARE(engineSet.massAt(1), 0.0);
        QCOMPARE(engineSet.massAt(0), 0.0);
        const CEngineSet copy(engineSet);
        QVERIFY(holdsNoMotor(copy.engine()));
        // The taker holds a motor of its own, so copying from an empty loadout has to erase that
        // motor rather than leave it in place.
        CEngineSet taker = loadout("TW-C6R", 5);
        taker.engine().copyFrom(triangleMotor());
        taker.copyFrom(engineSet);
        QVERIFY(holdsNoMotor(taker.engine()));
        // The collection still has the TW-C6R, but the loadout no longer names it: the look-up
        // succeeds and must load nothing.
        QVERIFY(engineSet.findEngine(collection));
        QVERIFY(holdsNoMotor(constLoadout.engine()));
        QCOMPARE(engineSet.propellantMassKg(), 0.0);
    }

    void everyReaderForgetsAnEmptiedLoadoutsMotor_data()
    {
        // Rows 0 and 5 empty the loadout by the very call they test; the others have its code and
        // maker emptied first and then pass it on in their own way.
        QTest::addColumn<int>("reader");
        QTest::newRow("cleared") << 0;
        QTest::newRow("copied") << 1;
        QTest::newRow("taken over by another loadout") << 2;
        QTest::newRow("looked up") << 3;
        QTest::newRow("its motor asked for to change it") << 4;
        QTest::newRow("unloaded") << 5;
    }
    // The motor a loadout held stays out of sight while the loadout is empty, so that each way of
    // passing an emptied loadout on must leave its motor behind: once the result is given a new
    // code as a design file gives it (through its element, with no look-up yet), it holds no motor
    // at all, not the TW-C6R of before.
    void everyReaderForgetsAnEmptiedLoadoutsMotor()
    {
        QFETCH(int, reader);
        CEngineDatabase collection;
        collection.addEngineCopy(triangleMotor());
        CEngineSet held = loadout("TW-C6R", 5);
        QVERIFY(held.findEngine(collection));
        // Proves that there is a motor to forget; without it the later checks would also pass for
        // a look-up that loaded nothing.
        QVERIFY(!held.engine().points().isEmpty());
        // Emptied as the set-up's older code did: code and maker only.
        if (reader != 0 && reader != 5) {
            held.setEngineManufacturer(QString());
            held.setEngineCode(QString());
        }
        CEngineSet result;
        switch (reader) {
        case 0:
            held.clear();
            break;
        case 5:
            held.unload();
            break;
        case 3:
            QVERIFY(held.findEngine(collection));
            break;
        case 4:
            // What matters is the non-const engine() call, not the ignition: asking for the motor
            // while the loadout is empty must not keep the old record for later.
            held.engine().ignite();
            break;
        default:
            break;
        }
        // Made after the switch so that it copies the loadout in its emptied state; only row 1
        // goes on to use it.
        CEngineSet copied(held);
        if (reader == 2)
            result.copyFrom(held);
        CEngineSet &given = reader == 1 ? copied : reader == 2 ? result : held;
        QCOMPARE(given.setElementTextByName("EngineCode", "TW-D12R"), int32_t(QzanResult::Ok));
        QCOMPARE(given.setElementTextByName("EngineMfg", "TLW"), int32_t(QzanResult::Ok));
        // With a code the loadout shows its motor again, so a record that was merely hidden, not
        // removed, would appear in the checks below.
        QVERIFY(given.hasEngine());
        QVERIFY2(given.engine().points().isEmpty(), "the emptied loadout's motor came back");
        QCOMPARE(given.engine().initialMassIn(MassUnit::Kilogram), 0.0);
        QCOMPARE(given.thrustAt(1), 0.0);
        QCOMPARE(given.massAt(0), 0.0);
    }

    void findsItsMotorInTheCollection()
    {
        CEngineDatabase collection;
        collection.addEngineCopy(triangleMotor());
        // The code is in lower case while the collection holds TW-C6R, so the look-up must ignore
        // case.
        CEngineSet engineSet = loadout("tw-c6r", 5);
        QVERIFY(engineSet.findEngine(collection));
        QVERIFY(engineSet.engine().equals(triangleMotor()));
        // Exit area of a 5 mm nozzle: pi x 2.5²
        QVERIFY_ABSOLUTE(engineSet.exitAreaMm2(), 19.634954, 1e-6);
        QCOMPARE(engineSet.propellantMassKg(), 0.01);

        // The code still matches; changing the maker alone makes the look-up fail, and the exit
        // area and propellant mass found before must fall back to 0.
        engineSet.setEngineManufacturer("Q");
        QVERIFY(!engineSet.findEngine(collection));
        QCOMPARE(engineSet.exitAreaMm2(), 0.0);
        QCOMPARE(engineSet.propellantMassKg(), 0.0);
    }

    void aFailedLookUpKeepsNoOtherMotor_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("maker");
        QTest::addColumn<bool>("recordBrought");
        QTest::newRow("a code the collection lacks") << "QX-H40W" << "TLW" << false;
        QTest::newRow("a maker the collection lacks") << "TW-C6R" << "Quenby" << false;
        QTest::newRow("the record brought with the loadout") << "QX-H40W" << "TLW" << true;
    }
    // A loadout that held the collection's TW-C6R, its code or maker then changed to one the
    // collection lacks: the look-up fails and the loadout holds no motor, no mass and no
    // propellant, unless the loadout brought a record of that very motor, which it keeps.
    void aFailedLookUpKeepsNoOtherMotor()
    {
        QFETCH(QString, code);
        QFETCH(QString, maker);
        QFETCH(bool, recordBrought);
        CEngineDatabase collection;
        collection.addEngineCopy(triangleMotor());
        CEngineSet engineSet = loadout("TW-C6R", 5);
        QVERIFY(engineSet.findEngine(collection));
        QCOMPARE(engineSet.engine().initialMassIn(MassUnit::Gram), 20.0);
        engineSet.setEngineCode(code);
        engineSet.setEngineManufacturer(maker);
        CEngine brought;
        fillMotor(brought, {{0, 0}, {0.5, 80}, {1, 0}}, 30, 70);
        brought.setCode(code);
        brought.setManufacturer(maker);
        // The record is copied in after the loadout's names are changed, so it carries the same
        // code and maker as the loadout when the look-up runs. That agreement separates a record
        // to keep from a left-over one.
        if (recordBrought)
            engineSet.engine().copyFrom(brought);
        QVERIFY(!engineSet.findEngine(collection));
        const double expectedG = recordBrought ? 70 : 0;
        QCOMPARE(engineSet.engine().initialMassIn(MassUnit::Gram), expectedG);
        QCOMPARE(engineSet.massAt(0), expectedG / 1000);
        QCOMPARE(engineSet.engine().points().isEmpty(), !recordBrought);
        // Propellant mass is 0 after a failed look-up even where the brought record is kept, so it
        // must not be expected to follow massAt, which gives 0.07 kg there.
        QCOMPARE(engineSet.propellantMassKg(), 0.0);
    }

    void flightClock_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<bool>("misfire");
        QTest::addColumn<double>("thrust");
        QTest::addColumn<double>("massKg");
        // Ignition delay 1.5 s, motor ignited: thrust and mass of the triangle 1.5 s later.
        QTest::newRow("before ignition") << 1.0 << false << 0.0 << 0.020;
        QTest::newRow("at ignition") << 1.5 << false << 0.0 << 0.020;
        // Motor time is 2.0 - 1.5 = 0.5 s, where the rising edge gives 5 N. A quarter of the 2 s
        // burn has passed and 2.5 of the 10 g of propellant are gone, leaving 17.5 g. Mass taken
        // from the impulse spent, 1.25 of 10 N s, would be 18.75 g instead.
        QTest::newRow("half a second in") << 2.0 << false << 5.0 << 0.010 + 0.0075;
        QTest::newRow("at peak") << 2.5 << false << 10.0 << 0.015;
        QTest::newRow("burnt out") << 4.0 << false << 0.0 << 0.010;
        // A misfire takes away the thrust only: the expected mass is the same 0.015 kg as for the
        // burning motor at that time.
        QTest::newRow("misfire at peak") << 2.5 << true << 0.0 << 0.015;
    }
    void flightClock()
    {
        QFETCH(double, t);
        QFETCH(bool, misfire);
        QFETCH(double, thrust);
        QFETCH(double, massKg);
        CEngineSet engineSet = loadout("TW-C6R", 5);
        engineSet.engine().copyFrom(triangleMotor());
        engineSet.engine().ignite();
        engineSet.setIgnitionDelay(1.5);
        engineSet.setMisfires(misfire);
        QVERIFY_ABSOLUTE(engineSet.thrustAt(t), thrust, 1e-12);
        QVERIFY_ABSOLUTE(engineSet.massAt(t), massKg, 1e-12);
    }

    void copiesHoldOneMotorOrAll()
    {
        CEngineSet engineSet = loadout("TW-C6R", 5);
        engineSet.setEngineCount(3);
        engineSet.engine().copyFrom(triangleMotor());
        engineSet.setEngineLengthM(0.07);
        engineSet.setMisfires(true);

        CEngineSet copied;
        // copyFrom takes the motor and its length but not the number of motors or the misfire: the
        // count stays 1 although the source has 3.
        copied.copyFrom(engineSet);
        QCOMPARE(copied.engineCount(), 1);
        QVERIFY(copied.engine().equals(triangleMotor()));
        QCOMPARE(copied.engineLengthM(), 0.07);
        QVERIFY(!copied.misfires());
        copied.setEngineCount(3);
        // Once the counts agree the two are equal, although one misfires and the other does not,
        // so the run's state has no part in equals().
        QVERIFY(copied.equals(engineSet));

        // Unlike copyFrom, the copy constructor keeps both the count and the misfire.
        const CEngineSet constructed(engineSet);
        QCOMPARE(constructed.engineCount(), 3);
        QVERIFY(constructed.misfires());
        // clone() without an argument returns an object the caller must delete, hence the
        // unique_ptr. It keeps the count but leaves the motor and its length behind, and still
        // compares equal.
        std::unique_ptr<CEngineSet> cloned(engineSet.clone());
        QCOMPARE(cloned->engineCount(), 3);
        QVERIFY(cloned->engine().points().isEmpty());
        QVERIFY(cloned->equals(engineSet));
        QCOMPARE(cloned->engineLengthM(), 0.0);
    }

    void equalityIgnoresTheMotor()
    {
        CEngineSet a = loadout("TW-C6R", 5);
        CEngineSet b = loadout("TW-C6R", 5);
        a.engine().copyFrom(triangleMotor());
        QVERIFY(a.equals(b));
        // Angles are compared with a tolerance: a difference of 0.0000005 counts as equal,
        // 0.000002 does not.
        b.setRotateXaboutY(0.0000005);
        QVERIFY(a.equals(b));
        b.setRotateXaboutY(0.000002);
        QVERIFY(!a.equals(b));
        // The angle goes back to 0 so that the diameter alone can make the next comparison fail.
        b.setRotateXaboutY(0);
        b.setEngineDiameter(18);
        QVERIFY(!a.equals(b));
    }

    void describe_data()
    {
        QTest::addColumn<double>("ejectionDelay");
        QTest::addColumn<double>("ignitionDelay");
        QTest::addColumn<bool>("withMaker");
        QTest::addColumn<QString>("text");
        QTest::newRow("maker and delay") << 5.0 << 0.0 << true << "TLW TW-C6R-5";
        QTest::newRow("without maker") << 5.0 << 0.0 << false << "TW-C6R-5";
        // Negative ejection delays are codes, not times: -1 prints as * and -2 as Plugged.
        QTest::newRow("every delay") << -1.0 << 0.0 << true << "TLW TW-C6R-*";
        QTest::newRow("plugged") << -2.0 << 0.0 << true << "TLW TW-C6R-Plugged";
        QTest::newRow("quarter seconds") << 4.25 << 0.0 << true << "TLW TW-C6R-4.25";
        // A delay with a fraction is printed with two decimals, so 2.5 becomes 2.50, while whole
        // seconds such as 6.0 have none.
        QTest::newRow("half second") << 2.5 << 0.0 << true << "TLW TW-C6R-2.50";
        QTest::newRow("whole") << 6.0 << 0.0 << true << "TLW TW-C6R-6";
        // An ignition delay adds a further part after the ejection delay; at 0, as in the rows
        // above, it is left out.
        QTest::newRow("ignition delay") << 5.0 << 1.5 << false << "TW-C6R-5-1.50";
    }
    void describe()
    {
        QFETCH(double, ejectionDelay);
        QFETCH(double, ignitionDelay);
        QFETCH(bool, withMaker);
        QFETCH(QString, text);
        CEngineSet engineSet = loadout("TW-C6R", ejectionDelay);
        engineSet.setIgnitionDelay(ignitionDelay);
        QString got;
        engineSet.describe(got, withMaker);
        QCOMPARE(got, text);
    }

    void xmlElementReadsBackEqual()
    {
        // The code holds an ampersand and angle brackets, so the round trip succeeds only if they
        // are escaped on writing and restored on reading.
        CEngineSet engineSet = loadout("TW-D10R & <3>", 7);
        engineSet.setEngineCount(2);
        engineSet.setMountSerialNo(42);
        engineSet.setCasingCG(35.5);
        engineSet.setRotateXaboutY(2, AngleUnit::Degree);
        engineSet.setRotateEngineAxisAboutX(-0.785398);
        engineSet.setMountDescription("not saved");
        engineSet.setEngineDiameter(24);
        const QByteArray xml = written(engineSet);
        QVERIFY2(xml.contains("<EngineOverhang>12.7</EngineOverhang>\n"), xml.constData());
        QVERIFY(xml.contains("<IgnitionDelay>0.</IgnitionDelay>\n"));
        QVERIFY(xml.contains("<MountSerialNo>42</MountSerialNo>\n"));
        QVERIFY(!xml.contains("MountDescription"));
        QVERIFY(!xml.contains("EngineDia>"));

        CEngineSet back;
        QString errors;
        QCOMPARE(read(xml, back, errors), int32_t(0));
        // Mount description and diameter are not in the XML, so they are set by hand before
        // comparing; the diameter at least would otherwise make equals() fail.
        back.setMountDescription("not saved");
        back.setEngineDiameter(24);
        QVERIFY(back.equals(engineSet));
        QCOMPARE(back.engineCode(), QStringLiteral("TW-D10R & <3>"));
        QCOMPARE(back.mountSerialNo(), 42);
    }

    void unknownChildIsReported()
    {
        CEngineSet engineSet;
        QString errors;
        // The valid EngineCode stands before the unknown element: the read fails as a whole, yet
        // the code already set is not rolled back.
        const QByteArray xml = "<EngineSet><EngineCode>TW-C6R</EngineCode><Colour>red</Colour></EngineSet>";
        QCOMPARE(read(xml, engineSet, errors), int32_t(QzanResult::XmlParse));
        QCOMPARE(errors, QStringLiteral("Failed to parse the XML content:\n"
                                        "Error: 1016 Unknown element Colour for class CEngineSet.\n"));
        QCOMPARE(engineSet.engineCode(), QStringLiteral("TW-C6R"));
    }

    void textThatDoesNotConvertKeepsTheValue()
    {
        CEngineSet engineSet;
        QString errors;
        // 2.5 is no whole number and long is no number, so count and overhang keep their defaults,
        // and the read still returns 0. The text 1e1 converts to 10.
        QCOMPARE(read("<EngineSet><EngineCount>2.5</EngineCount><EngineOverhang>long</EngineOverhang>"
                      "<EjectionDelay>1e1</EjectionDelay></EngineSet>",
                      engineSet, errors),
                 int32_t(0));
        QCOMPARE(engineSet.engineCount(), 1);
        QCOMPARE(engineSet.overhangIn(), 12.7);
        QCOMPARE(engineSet.ejectionDelay(), 10.0);
    }

    void randomConditionsBelongToOneRun()
    {
        CEngineSet engineSet = loadout("TW-C6R", 5);
        engineSet.engine().copyFrom(triangleMotor());
        engineSet.setIgnitionDelay(0.5);
        const QByteArray saved = written(engineSet);
        QzanRandom random(7);
        // Probability 1 makes the misfire certain, so the check does not hang on what this seed
        // yields.
        QVERIFY(engineSet.drawMisfire(1.0, random));
        engineSet.drawIgnitionJitter(0.8, random);
        QVERIFY(engineSet.misfires());
        QVERIFY(engineSet.ignitionJitter() >= 0 && engineSet.ignitionJitter() <= 0.8);
        // Misfire and jitter are both set by now; equal bytes show that neither reaches the saved
        // design, and the planned ignition delay stays 0.5 as well.
        QCOMPARE(written(engineSet), saved);
        QCOMPARE(engineSet.ignitionDelay(), 0.5);

        // The misfire has to go first, since it would hold the thrust at 0 whatever the jitter.
        engineSet.setMisfires(false);
        // Thrust starts at ignition delay plus jitter.
        const double start = 0.5 + engineSet.ignitionJitter();
        QCOMPARE(engineSet.thrustAt(start), 0.0);
        QVERIFY_ABSOLUTE(engineSet.thrustAt(start + 1), 10, 1e-9);
        engineSet.clearRunConditions();
        QCOMPARE(engineSet.ignitionJitter(), 0.0);
        // Without jitter the peak, 1 s into the burn, is back at 0.5 + 1 = 1.5 s.
        QVERIFY_ABSOLUTE(engineSet.thrustAt(1.5), 10, 1e-9);
    }

    void misfireDrawsFollowTheProbability_data()
    {
        QTest::addColumn<double>("probability");
        QTest::addColumn<int>("lowest");
        QTest::addColumn<int>("highest");
        QTest::newRow("never") << 0.0 << 0 << 0;
        QTest::newRow("always") << 1.0 << 1000 << 1000;
        // About 0.3 of 1000 draws from [0.01, 1] lie at or below 0.307.
        QTest::newRow("three in ten") << 0.307 << 240 << 360;
    }
    // One generator with a fixed seed serves the 1000 draws, so the count is the same on each run.
    // For 0.307 the expected share is (0.307 - 0.01) / 0.99 = 0.3, or 300 misfires; the limits of
    // 240 and 360 lie about four standard deviations of 14.5 away.
    void misfireDrawsFollowTheProbability()
    {
        QFETCH(double, probability);
        QFETCH(int, lowest);
        QFETCH(int, highest);
        QzanRandom random(12345);
        int misfires = 0;
        for (int i = 0; i < 1000; ++i) {
            // A new loadout for each draw keeps an earlier misfire from carrying over into the
            // count.
            CEngineSet engineSet;
            misfires += engineSet.drawMisfire(probability, random) ? 1 : 0;
        }
        QVERIFY2(misfires >= lowest && misfires <= highest, qPrintable(QString::number(misfires)));
    }

    void sameSeedSameConditions()
    {
        // Two generators are needed: drawing twice from one would advance it and give the second
        // loadout another number.
        QzanRandom first(99);
        QzanRandom second(99);
        CEngineSet a;
        CEngineSet b;
        a.drawIgnitionJitter(2, first);
        b.drawIgnitionJitter(2, second);
        QCOMPARE(a.ignitionJitter(), b.ignitionJitter());
        a.resetAll();
        QCOMPARE(a.ignitionJitter(), 0.0);
    }
};

ORVEX_TEST(TestCEngineSet)
#include "tst_CEngineSet.moc"
