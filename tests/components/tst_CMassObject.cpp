/*
 * Exercises the mass object part, whose mass is either entered by hand or, for a shock cord,
 * worked out as linear density times length. Type code 0 is a general mass and 1 a shock cord, and
 * the useKnownCG switch decides whether the entered or the calculated mass counts. Values are
 * preset to recognisable numbers before a call, so the checks show what the call changed and what
 * it left alone. XML goes through two helpers: one writes a part to bytes, the other accepts a
 * single root element and reads it into an existing part.
 */
#include "common/NumericCheck.h"
#include "model/CDesignSettings.h"
#include "common/TestMain.h"
#include "components/CMassObject.h"
#include "foundation/QzanErrors.h"
#include "foundation/QzanXml_ParseManager_Base.h"
#include "model/CRocket.h"

#include <QFile>
#include <QTest>

namespace {

// Reads one "MassObject" element into the part.
class MassObject_ParseManager : public QzanXml_ParseManager_Base
{
public:
    // Keeps the raw pointer without taking ownership, so the part has to outlive the manager and
    // the reading done through it.
    explicit MassObject_ParseManager(CMassObject *part) : m_part(part) {}
    std::unique_ptr<QzanXml_ParseState_Base> createRootState(const QString &elementName) override
    {
        // Returning null refuses any root element other than the mass object's own name.
        if (elementName != QLatin1String(CMassObject::kXmlName))
            return nullptr;
        return std::make_unique<CMassObject_ParseState>(elementName, m_part, this);
    }

private:
    // Not owned; the part that receives the values read.
    CMassObject *m_part;
};

// Takes the base type, so writeXmlB() is reached through the same interface for whichever part is
// passed.
QByteArray written(const CRocketPart &part)
{
    QByteArray bytes;
    QzanXmlStream stream(&bytes, QIODevice::WriteOnly);
    part.writeXmlB(stream);
    return bytes;
}

} // namespace

class TestCMassObject : public QObject
{
    Q_OBJECT
private slots:
    void newMassObject()
    {
        CRocket rocket;
        CMassObject part(&rocket);
        // Passing the rocket to the constructor does not set rocket(); a test that needs the link
        // has to call setRocket() itself.
        QCOMPARE(part.rocket(), nullptr);
        QCOMPARE(part.name(), QString("Mass object"));
        QVERIFY(part.useKnownCG());
        QCOMPARE(part.typeCode(), 0);
        QCOMPARE(part.len(), 0.0);

        // ORVEX_TEST_DATA is a string literal joined to the path at compile time. The comparison
        // below is byte for byte, so a change in element order, number format or white space in
        // the output needs a new reference file.
        QFile golden(QStringLiteral(ORVEX_TEST_DATA "/components/new_mass_object.xml"));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        QCOMPARE(written(part), golden.readAll());
    }

    void elementTableFollowsTheCommonElements()
    {
        CMassObject part;
        QCOMPARE(part.elementIndex("Name"), 4);
        // The common elements end at index 50, so the two elements of the mass object itself
        // follow at 51 and 52. A new common element would shift both.
        QCOMPARE(part.elementIndex("DBSelectOnNew"), 50);
        QCOMPARE(part.elementIndex("TypeCode"), 51);
        QCOMPARE(part.elementIndex("Len"), 52);
        // Lookup is case-sensitive, and a name that is not found gives -1.
        QCOMPARE(part.elementIndex("len"), -1);
        QCOMPARE(part.elementName(51), "TypeCode");
        QCOMPARE(part.elementKind(52), int(QzanElementKind::Element));
        QCOMPARE(part.elementType(51), int(QzanValueType::Integer));
        QCOMPARE(part.elementType(52), int(QzanValueType::Length));
        QCOMPARE(part.elementType(1), int(QzanValueType::Mass));

        QCOMPARE(part.setElementTextAt(52, "304.8"), QzanResult::Ok);
        // 304.8 mm is one foot, but the rounded factor yields about 1.0000000015. That is too far
        // from 1.0 for QCOMPARE on doubles, so the expected value repeats the multiplication.
        QCOMPARE(part.len(LengthUnit::Foot), 304.8 * 0.0032808399);
        // Text that is not a number is still answered with Ok, and the earlier value stays.
        // Callers cannot detect bad input from the result code. The integer element behaves the
        // same way below.
        QCOMPARE(part.setElementTextAt(52, "long"), QzanResult::Ok);
        QCOMPARE(part.len(), 304.8);
        QCOMPARE(part.setElementTextByName("TypeCode", "1"), QzanResult::Ok);
        QCOMPARE(part.setElementTextByName("TypeCode", "shock"), QzanResult::Ok);
        QCOMPARE(part.typeCode(), 1);
        // elementAddress() gives an untyped pointer to the field itself, so the cast must match
        // the element's type: double for a length, int32_t for an integer.
        QCOMPARE(*static_cast<double *>(part.elementAddress(52)), 304.8);
        QCOMPARE(*static_cast<int32_t *>(part.elementAddress(51)), 1);
        QString text;
        QVERIFY(part.elementTextAt(52, text));
        QCOMPARE(text, QString("304.8"));
        QVERIFY(part.elementTextByName("Name", text));
        QCOMPARE(text, QString("Mass object"));
    }

    void readsItsValuesAndAttachedParts()
    {
        CMassObject part;
        MassObject_ParseManager manager(&part);
        // Covers a number in exponent form and a mass object nested in the attached parts of
        // another one.
        QByteArray bytes("<MassObject><TypeCode>1</TypeCode><Len>1e-05</Len>"
                         "<AttachedParts><MassObject><Len>2</Len></MassObject></AttachedParts></MassObject>");
        QzanXmlStream stream(&bytes, QIODevice::ReadOnly);
        QCOMPARE(stream.readDocument(manager, 1 << 20), QzanResult::Ok);
        QCOMPARE(manager.errors(), QStringList());
        QCOMPARE(part.typeCode(), 1);
        QCOMPARE(part.len(), 1e-05);
        QCOMPARE(part.attachedParts().size(), 1);
        // The size check above returns from the test on failure, so index 0 exists here. The
        // unchecked cast relies on the nested element being a MassObject.
        QCOMPARE(static_cast<CMassObject *>(part.attachedParts()[0])->len(), 2.0);
    }

    void validation_data()
    {
        QTest::addColumn<int>("typeCode");
        QTest::addColumn<bool>("useKnownCG");
        QTest::addColumn<double>("knownMass");
        QTest::addColumn<QString>("material");
        QTest::addColumn<int>("densityType");
        QTest::addColumn<QString>("text");

        // The report starts with this heading even when there is nothing to list, so a valid part
        // gives the heading alone.
        const QString ok = "Errors detected:\n";
        // A new part uses the entered mass, which starts at 0, so it is invalid until a mass is
        // given or the override is switched off.
        QTest::newRow("new mass object") << 0 << true << 0.0 << "" << 0
                                         << ok + "The mass override must be greater than zero.\n";
        QTest::newRow("entered mass") << 0 << true << 12.0 << "" << 0 << ok;
        // Without the override the mass must come from a material, so its absence is now the
        // complaint and the zero mass is not.
        QTest::newRow("no override, no material") << 0 << false << 0.0 << "" << 0
                                                  << ok + "The material must be specified.\n";
        QTest::newRow("general mass with a material") << 0 << false << 0.0 << "Lead" << 0 << ok;
        QTest::newRow("shock cord of a linear material") << 1 << false << 0.0 << "Hemp" << 2 << ok;
        // Only density type 2, linear, suits a cord, because its mass is derived from its length.
        // Types 0 and 1 are both rejected.
        QTest::newRow("shock cord of a bulk material")
            << 1 << false << 0.0 << "Hemp" << 0 << ok + "A shock cord needs a material with a linear density.\n";
        QTest::newRow("shock cord of a surface material")
            << 1 << false << 0.0 << "Nylon" << 1 << ok + "A shock cord needs a material with a linear density.\n";
        // An entered mass makes the density irrelevant, so the same bulk material that fails above
        // is accepted here.
        QTest::newRow("entered shock cord mass") << 1 << true << 8.0 << "Hemp" << 0 << ok;
    }
    void validation()
    {
        QFETCH(int, typeCode);
        QFETCH(bool, useKnownCG);
        QFETCH(double, knownMass);
        QFETCH(QString, material);
        QFETCH(int, densityType);
        QFETCH(QString, text);
        CMassObject part;
        part.setTypeCode(typeCode);
        part.setUseKnownCG(useKnownCG);
        part.setKnownMass(knownMass);
        part.setMaterial(material);
        part.setDensityType(densityType);
        part.setDensity(0.5);
        QCOMPARE(part.validate(), text == QLatin1String("Errors detected:\n"));
        QString report;
        part.validationErrorText(report);
        QCOMPARE(report, text);
        // Validation must only report: a density type it rejects is left as it was, not corrected.
        QCOMPARE(part.densityType(), densityType);
        QCOMPARE(part.density(), 0.5);
    }

    void massActsAtThePartsPosition()
    {
        CMassObject part;
        part.setKnownMass(40);
        part.setKnownCG(25);
        part.setCalcCG(60);
        // The centre of gravity is 0 relative to the part in whichever unit is asked for, although
        // 25 and 60 were entered as known and calculated values.
        QCOMPARE(part.cg(LengthUnit::Millimeter), 0.0);
        QCOMPARE(part.cg(LengthUnit::Inch), 0.0);
        // Neither -1 is a possible result here, so the checks prove that both output arguments
        // were written.
        double cgMm = -1, massG = -1;
        part.massAndCG(cgMm, massG);
        QCOMPARE(cgMm, 0.0);
        QCOMPARE(massG, 40.0);
        // Switching the override off changes the source of the mass from the entered 40 to the
        // calculated 7, while the position stays 0.
        part.setUseKnownCG(false);
        part.setCalcMass(7);
        part.massAndCG(cgMm, massG);
        QCOMPARE(massG, 7.0);
        QCOMPARE(cgMm, 0.0);
    }

    void massCalculation_data()
    {
        QTest::addColumn<int>("typeCode");
        QTest::addColumn<int>("densityType");
        QTest::addColumn<double>("density");
        QTest::addColumn<double>("lenMm");
        QTest::addColumn<bool>("recalculate");
        QTest::addColumn<double>("calcMass");

        // Mass of a cord = mass per length × length.
        QTest::newRow("shock cord, 0.02 g/mm × 1000 mm") << 1 << 2 << 0.02 << 1000.0 << true << 0.02 * 1000;
        // 0.5 g/cm is 0.05 g/mm and 3 ft is 914.4 mm, so the cord weighs 45.72 g.
        QTest::newRow("shock cord, 0.5 g/cm as 0.05 g/mm × 3 ft")
            << 1 << 2 << 0.05 << 914.4 << true << 0.05 * 914.4;
        // A bulk or surface density cannot be turned into a mass from a length alone, so the
        // calculated mass becomes 0 instead of keeping the preset 7.
        QTest::newRow("shock cord with a bulk density has no derived mass") << 1 << 0 << 1440.0 << 1000.0 << true
                                                                            << 0.0;
        QTest::newRow("shock cord with a surface density has no derived mass") << 1 << 1 << 0.01 << 1000.0 << true
                                                                               << 0.0;
        // A general mass has no formula: even with the flag set and a linear density present, the
        // preset 7 stays.
        QTest::newRow("general mass keeps its mass") << 0 << 2 << 0.02 << 1000.0 << true << 7.0;
        QTest::newRow("nothing without the recalculate flag") << 1 << 2 << 0.02 << 1000.0 << false << 7.0;
    }
    void massCalculation()
    {
        QFETCH(int, typeCode);
        QFETCH(int, densityType);
        QFETCH(double, density);
        QFETCH(double, lenMm);
        QFETCH(bool, recalculate);
        QFETCH(double, calcMass);
        CMassObject part;
        part.setTypeCode(typeCode);
        part.setDensityType(densityType);
        part.setDensity(density);
        part.setLen(lenMm);
        part.setKnownMass(55);
        // These presets are the values that survive when nothing is calculated: mass 7, CG 3 and
        // gyration radii 0.2 and 0.1.
        part.setCalcMass(7);
        part.setCalcCG(3);
        part.setTransverseGyrationRadius(0.2);
        part.setAxialGyrationRadius(0.1);
        part.setRecalculate(recalculate);

        // The return value tells whether the calculation was carried out, which depends on the
        // flag. The flag is down afterwards in both cases.
        QCOMPARE(part.calculateMass(true), recalculate);
        QVERIFY(!part.recalculate());
        QVERIFY_ABSOLUTE(part.calcMass(), calcMass, 1e-12);
        // Only a recalculated shock cord has its CG set to 0; a general mass keeps 3 even when the
        // flag was set.
        QCOMPARE(part.calcCG(), recalculate && typeCode == 1 ? 0.0 : 3.0);
        // The gyration radii are cleared for both type codes once the flag is set. Their sum
        // checks both at once: 0.2 + 0.1 = 0.3 if untouched.
        QCOMPARE(part.transverseGyrationRadius() + part.axialGyrationRadius(), recalculate ? 0.0 : 0.3);
        // The entered 55 g counts as long as the override is on, whatever was calculated; the
        // calculated mass shows only after it is switched off.
        QCOMPARE(part.mass(MassUnit::Gram), 55.0);
        part.setUseKnownCG(false);
        QVERIFY_ABSOLUTE(part.mass(MassUnit::Gram), calcMass, 1e-12);
    }

    void scaling()
    {
        CMassObject part;
        part.setTypeCode(1);
        part.setLen(500);
        part.setXb(30);
        part.setKnownMass(10);
        part.setPartMfg(QStringLiteral("Sellwick"));
        QVERIFY(part.scaleBy(2));
        QCOMPARE(part.len(), 1000.0);
        QCOMPARE(part.xb(), 60.0);
        QCOMPARE(part.typeCode(), 1);
        // Scaling doubles the length and the position but not the entered mass, which stays at 10
        // g.
        QCOMPARE(part.knownMass(), 10.0);
        QVERIFY(part.isCustom());
    }

    void copyAndComparison()
    {
        CMassObject source;
        source.setTypeCode(1);
        source.setLen(123.456);
        source.setName(QStringLiteral("cord"));
        CMassObject target;
        // Given a target, clone() copies into it and returns that same pointer instead of making a
        // new object.
        QCOMPARE(source.clone(&target), &target);
        QCOMPARE(target.typeCode(), 1);
        QCOMPARE(target.len(), 123.456);
        QVERIFY(target.isEqual(source));
        // A difference of 5e-7 mm is within the comparison's tolerance; 123.457 is 0.001 mm off
        // and is not.
        target.setLen(123.456 + 5e-7);
        QVERIFY(target.isEqual(source));
        target.setLen(123.457);
        QVERIFY(!target.isEqual(source));
        target.setLen(123.456);
        target.setTypeCode(0);
        QVERIFY(!target.isEqual(source));

        // Copying into a plain part carries over the shared fields such as the name, yet the two
        // do not compare equal, because the target is no mass object.
        CRocketPart base;
        source.clone(&base);
        QCOMPARE(base.name(), QString("cord"));
        QVERIFY(!source.isEqual(base));

        // With false the part's own values are reset and the name is kept; the call without an
        // argument clears the name as well.
        source.resetToDefaults(false);
        QCOMPARE(source.typeCode(), 0);
        QCOMPARE(source.name(), QString("cord"));
        source.resetToDefaults();
        QCOMPARE(source.name(), QString());
    }

    void databaseFileFromTheSettings()
    {
        CMassObject part;
        QString name = QStringLiteral("before");
        // No settings object exists yet, so the name passed in is replaced with an empty string.
        // This check therefore has to come before the settings are created.
        part.databaseFileName(name);
        QCOMPARE(name, QString());
        // From here on the settings exist and supply the default file name, without being handed
        // to the part.
        CDesignSettings global;
        part.databaseFileName(name);
        QCOMPARE(name, QString("MODATA.CSV"));
        // An entry under this key takes precedence over the default name.
        global.databaseNames.insert(QStringLiteral("MassObjectDatabase"), QStringLiteral("mine.csv"));
        part.databaseFileName(name);
        QCOMPARE(name, QString("mine.csv"));
    }
};

ORVEX_TEST(TestCMassObject)
#include "tst_CMassObject.moc"
