/*
 * Checks that a part takes its density and fixed dimension from the record of its material in a
 * CSV database. writeMaterials puts five records into a scratch file and points the material
 * database of the test's own CDesignSettings at it, so the settings must be filled before a part
 * looks anything up. A part on a rocket finds the records; one without a rocket only stores the
 * name. The last test follows the density on into the mass and validity of a mass object of type
 * 1.
 */
#include "TestPart.h"
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "components/CMassObject.h"
#include "model/CDesignSettings.h"
#include "model/CRocket.h"

#include <QFile>
#include <QTest>

namespace {

// A material record: name, density unit and value, and the fixed dimension in fields 27 to 29.
QByteArray materialLine(const QString &name, const QString &unit, const QString &density,
                        const QString &fixed = "None", const QString &fixedUnit = "mm", const QString &fixedValue = "0")
{
    // The record is padded to 30 fields, as many as the header has columns (two commas in its text
    // plus 27 more), so that indices 27 to 29 exist.
    QStringList fields;
    for (int i = 0; i < 30; ++i)
        fields << QString();
    fields[0] = name;
    fields[1] = unit;
    fields[2] = density;
    fields[27] = fixed;
    fields[28] = fixedUnit;
    fields[29] = fixedValue;
    return fields.join(',').toUtf8() + '\n';
}

void writeMaterials(CDesignSettings &global)
{
    const QString path = orvextest::scratchDir("materials") + "/MATERIAL.CSV";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("Name,Units,Density" + QByteArray(27, ',') + "\n");
    file.write(materialLine("Balsa", "g/cm3", "0.16", "Thickness", "in", "0.125"));
    file.write(materialLine("Hemp cord", "g/cm", "0.5"));
    file.write(materialLine("Polyester", "g/cm2", "0.0035"));
    file.write(materialLine("Dowel", "kg/m3", "600", "Diameter", "mm", "6.35"));
    file.write(materialLine("Odd dowel", "kg/m3", "600", "Diameter", "", "6.35"));
    file.close();
    // Closed before the name changes, so that the next look-up reads the new file and not one
    // still open.
    global.materialDatabase.close();
    global.materialDatabase.setFileName(path);
}

} // namespace

class TestMaterialLookUp : public QObject
{
    Q_OBJECT
private slots:
    void partsTakeTheMaterialsDensity_data()
    {
        QTest::addColumn<QString>("material");
        QTest::addColumn<bool>("found");
        // Density types in the rows: 0 per volume, 1 per area, 2 per length. Dimension types: 0
        // none, 1 thickness, 2 diameter.
        QTest::addColumn<int>("densityType");
        QTest::addColumn<double>("density");
        QTest::addColumn<int>("knownDimType");
        QTest::addColumn<double>("knownDim");

        // 1 g/cm3 = 1000 kg/m3, 1 g/cm = 0.1 g/mm, 1 in = 25.4 mm.
        QTest::newRow("bulk with a thickness, any case") << "BALSA" << true << 0 << 160.0 << 1 << 3.175;
        QTest::newRow("linear") << "Hemp Cord" << true << 2 << 0.05 << 0 << 0.0;
        QTest::newRow("surface") << "polyester" << true << 1 << 0.0035 << 0 << 0.0;
        QTest::newRow("bulk with a diameter") << "Dowel" << true << 0 << 600.0 << 2 << 6.35;
        // A blank unit drops the dimension to type 0 and value 0, not back to the start values 2
        // and 4; the density is still taken.
        QTest::newRow("a diameter without its unit") << "Odd dowel" << true << 0 << 600.0 << 0 << 0.0;
        // A failed look-up must leave the four start values set in the test body: 1, 9, 2 and 4.
        QTest::newRow("unknown material changes nothing") << "Unobtainium" << false << 1 << 9.0 << 2 << 4.0;
        QTest::newRow("no material changes nothing") << "" << false << 1 << 9.0 << 2 << 4.0;
    }
    void partsTakeTheMaterialsDensity()
    {
        QFETCH(QString, material);
        QFETCH(bool, found);
        QFETCH(int, densityType);
        QFETCH(double, density);
        QFETCH(int, knownDimType);
        QFETCH(double, knownDim);
        CDesignSettings global;
        writeMaterials(global);
        CRocket rocket;
        CRocketPart part(&rocket);
        part.setDensityType(1);
        part.setDensity(9);
        part.setKnownDimType(2);
        part.setKnownDim(4);
        part.setMaterial(material);

        QCOMPARE(part.lookUpMaterial(), found);
        QCOMPARE(part.densityType(), densityType);
        QVERIFY_RELATIVE(part.density(), density, 1e-9);
        QCOMPARE(part.knownDimType(), knownDimType);
        // Compared absolutely because several rows expect 0, where a relative error has no
        // meaning.
        QVERIFY_ABSOLUTE(part.knownDim(), knownDim, 1e-6);
    }

    void noRocketNoMaterial()
    {
        CDesignSettings global;
        writeMaterials(global);
        CRocketPart part;
        part.changeMaterial(QStringLiteral("Balsa"), true);
        QCOMPARE(part.material(), QString("Balsa"));
        QCOMPARE(part.density(), 0.0);
        QVERIFY(!part.lookUpMaterial());
    }

    void shockCordMassFollowsTheLookedUpDensity()
    {
        CDesignSettings global;
        writeMaterials(global);
        CRocket rocket;
        CMassObject cord;
        cord.setRocket(&rocket);
        cord.setTypeCode(1);
        cord.setUseKnownCG(false);
        cord.setLen(1000);

        cord.changeMaterial(QStringLiteral("Hemp cord"), true);
        cord.setRecalculate(true);
        cord.calculateMass(false);
        // 0.5 g/cm over 100 cm.
        QVERIFY_ABSOLUTE(cord.mass(MassUnit::Gram), 50, 1e-9);
        QVERIFY(cord.validate());

        // The Dowel's density is per volume, which gives this cord no mass: the 50 g from the
        // first material must give way to 0, and validate then rejects the cord.
        cord.changeMaterial(QStringLiteral("Dowel"), true);
        cord.setRecalculate(true);
        cord.calculateMass(false);
        QCOMPARE(cord.mass(MassUnit::Gram), 0.0);
        QVERIFY(!cord.validate());
    }
};

ORVEX_TEST(TestMaterialLookUp)
#include "tst_MaterialLookUp.moc"
