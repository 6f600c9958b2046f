/*
 * Checks a body tube both as a part with sizes and as the holder of a motor. The tests set values,
 * ask for a recalculation where derived ones are wanted, and compare with figures worked out here
 * or by hand. A local CDesignSettings supplies units, motor sizes and the motor collection without
 * being passed to the tube, so it has to exist while the tube is used. Database tests work on a
 * file written anew for the test, and the part list test goes through XML and back.
 */
#include "DesignParts.h"
#include "PartListXml.h"
#include "TestPart.h"
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "common/WriteFailure.h"
#include "foundation/QzanErrors.h"
#include "model/CBodyTube.h"
#include "model/CDesignSettings.h"
#include "model/CRocket.h"
#include "motors/CEngineDatabase.h"
#include "motors/CPartsDatabase.h"

#include <QFile>
#include <QTest>

#include <cmath>

namespace {

// Mass (g) of a tube of bulk density rho (kg/m³) with dimensions in mm.
double tubeMassG(double odMm, double idMm, double lenMm, double rho)
{
    // Diameters in mm become radii in m by dividing by 2000, and the last factor turns kg into g.
    // A tube of 24.8 and 24.1 mm, 457 mm long at 1000 kg/m³, has a wall section of 26.88 mm² and
    // weighs 12.286 g.
    const double outer = odMm / 2000;
    const double inner = idMm / 2000;
    return rho * M_PI * (outer * outer - inner * inner) * (lenMm / 1000) * 1000;
}

CBodyTube *tube(double odMm, double idMm, double lenMm)
{
    auto *part = new CBodyTube;
    part->setOD(odMm);
    part->setID(idMm);
    part->setLen(lenMm);
    return part;
}

// calculateMass() does nothing unless the flag is set, and it clears the flag, so each new
// calculation has to set it again.
void recalculate(CRocketPart &part, bool alsoInertia = false)
{
    part.setRecalculate(true);
    part.calculateMass(alsoInertia);
}

// Fixes the column order; the record lines in the tests below follow it, with ID before OD.
const QByteArray kRecordHeader = "Mfg,PartNo,Desc,Units,ID,OD,Length,Material,MassUnits,Mass\n";

QString freshDatabase(const QByteArray &content)
{
    // The data row is part of the folder name, so rows of one test do not share a file; without a
    // data row the tag is empty.
    const QString tag = QString(QTest::currentDataTag()).replace(' ', '_');
    const QString folder = orvextest::scratchDir(
        QStringLiteral("tube-records/%1/%2").arg(QLatin1String(QTest::currentTestFunction()), tag));
    const QString path = folder + "/BTDATA.CSV";
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(content);
    // The local QFile closes on return, so the content is on disk before the caller opens the
    // path.
    return path;
}

// A mount given the TW-D12R (44 g loaded) that the motor collection of the settings holds, the
// loadout bringing only its code.
struct MountOfTheCollection
{
    // Declared before the mount so that the settings are there first and go away last.
    CDesignSettings global;
    CBodyTube mount;

    MountOfTheCollection()
    {
        global.setEngineDatabase(std::make_unique<CEngineDatabase>());
        const CEngineSet inCollection = motorLoadout("TW-D12R", 70, 44, 21);
        global.engineDatabase()->setEngines({new CEngine(inCollection.engine())});
        mount.setLen(70);
        mount.setIsMotorMount(true);
        // The loadout brings a mass of 1 g and no propellant on purpose: a mount that reports 44 g
        // must have taken the motor from the collection.
        mount.applyLoadout(motorLoadout("TW-D12R", 70, 1, 0));
    }
};

} // namespace

class TestCBodyTube : public QObject
{
    Q_OBJECT
private slots:
    // The 51 common elements have the indexes 0 to 50, and the tube's own begin with OD at 51.
    // Those from 62 on are derived or motor values marked RuntimeOnly; inserting an element shifts
    // the indexes expected here.
    void elementTableFollowsTheCommonElements()
    {
        CBodyTube part;
        QCOMPARE(part.elementIndex("OD"), 51);
        QCOMPARE(part.elementIndex("isStrapOnTube"), 61);
        QCOMPARE(part.elementIndex("EngineCG"), 62);
        QCOMPARE(part.elementIndex("EngineSet"), 67);
        QCOMPARE(part.elementIndex("LastKnownID"), 69);
        for (int index = 51; index <= 61; ++index)
            QCOMPARE(part.elementKind(index), int(QzanElementKind::Element));
        for (int index = 62; index <= 69; ++index)
            QCOMPARE(part.elementKind(index), int(QzanElementKind::RuntimeOnly));
        QCOMPARE(part.elementType(54), int(QzanValueType::Integer));
        QCOMPARE(part.elementType(63), int(QzanValueType::Mass));
        QCOMPARE(part.elementType(66), int(QzanValueType::Text));

        QCOMPARE(part.setElementTextByName("OD", "41.6"), QzanResult::Ok);
        QCOMPARE(part.od(LengthUnit::Centimeter), 4.16);
        QString text;
        QVERIFY(part.elementTextByName("EngineSet", text));
        // EngineSet accepts text of any kind without an error, which lets a file that contains the
        // element still be read.
        QCOMPARE(part.setElementTextByName("EngineSet", "anything"), QzanResult::Ok);
    }

    void newAndResetTubesAreOuterTubesWithoutMotor()
    {
        CBodyTube part;
        QCOMPARE(part.name(), QString("Body tube"));
        QCOMPARE(part.engineOverhang(), 0.5);
        QCOMPARE(part.lastKnownID(), -1.0);
        QVERIFY(!part.isMotorMount());
        QVERIFY(!part.isInsideTube());
        QCOMPARE(part.rocket(), nullptr);

        part.setOD(24.8);
        part.setEngineOverhang(10);
        part.setLastKnownID(18);
        part.setLoadout(QStringLiteral("[TW-C6R]"));
        part.setIsInsideTube(true);
        // Some values are moved off their defaults first, so the comparison below shows that the
        // reset puts them back.
        part.resetToDefaults(true);
        QCOMPARE(part.name(), QString());
        // The reset leaves the name empty while a new tube is called "Body tube", so the name is
        // put back before the two are compared.
        part.setName(QStringLiteral("Body tube"));
        QVERIFY(part.isEqual(CBodyTube()));
    }

    void massAndCG_data()
    {
        QTest::addColumn<double>("od");
        QTest::addColumn<double>("id");
        QTest::addColumn<double>("len");
        QTest::addColumn<double>("density");

        QTest::newRow("paper tube") << 24.8 << 24.1 << 457.0 << 1000.0;
        QTest::newRow("no density") << 24.8 << 24.1 << 457.0 << 0.0;
        QTest::newRow("thick fibreglass") << 66.0 << 60.0 << 610.0 << 1850.0;
        // All sizes are 0 in this row; mass and CG must come out as 0 and stay finite.
        QTest::newRow("new tube") << 0.0 << 0.0 << 0.0 << 0.0;
    }
    void massAndCG()
    {
        QFETCH(double, od);
        QFETCH(double, id);
        QFETCH(double, len);
        QFETCH(double, density);
        CBodyTube part;
        part.setOD(od);
        part.setID(id);
        part.setLen(len);
        part.setDensity(density);
        recalculate(part, true);

        QVERIFY_ABSOLUTE(part.calcMass(), tubeMassG(od, id, len, density), 1e-9);
        QCOMPARE(part.calcCG(), len / 2);
        // The calculation clears the flag itself, which is why recalculate() above sets it on each
        // call.
        QVERIFY(!part.recalculate());
        // Radii of gyration of a thick-walled tube: k² = (3(R² + r²) + L²) / 12 across the axis,
        // (R² + r²) / 2 about it; the stored ones use 0.289 and 0.707 for 1/√12 and 1/√2 (0.12 %).
        const double rr = std::pow(od / 2000, 2) + std::pow(id / 2000, 2);
        const double transverse = std::sqrt((3 * rr + std::pow(len / 1000, 2)) / 12);
        const double axial = std::sqrt(rr / 2);
        QVERIFY_RELATIVE(part.transverseGyrationRadius(), transverse, 2e-3);
        QVERIFY_RELATIVE(part.axialGyrationRadius(), axial, 2e-3);
        QVERIFY(std::isfinite(part.calcMass()) && std::isfinite(part.calcCG()));
    }

    void workedExampleOfAPaperTube()
    {
        CBodyTube part;
        part.setOD(24.8);
        part.setID(24.1);
        part.setLen(457);
        part.setDensity(1000);
        recalculate(part);
        // Rounded to a thousandth of a gram so that the figure can be compared with one worked out
        // by hand.
        QCOMPARE(std::round(part.calcMass() * 1000) / 1000, 12.286);
        QCOMPARE(part.calcCG(), 228.5);
        QCOMPARE(part.calcMass(), part.mass(MassUnit::Gram));
    }

    // A material looked up as a sheet (g/cm²) or a line (g/mm) weighs its area or its length.
    void massFollowsTheDensityType_data()
    {
        QTest::addColumn<int>("densityType");
        QTest::addColumn<double>("density");
        QTest::addColumn<double>("massG");
        // A sheet material is weighed by the outer surface alone: 3.1416 × 2.48 cm × 45.7 cm is
        // about 356.1 cm², which gives 7.12 g at 0.02 g/cm². The ID plays no part in it.
        const double outerAreaCm2 = M_PI * 2.48 * 45.7;
        // The factor 1e-6 turns kg/m³ times mm³ into g.
        QTest::newRow("bulk kg/m3") << int(DensityType::Bulk) << 1000.0
                                    << 1000.0 * M_PI / 4 * (24.8 * 24.8 - 24.1 * 24.1) * 457 * 1e-6;
        QTest::newRow("surface g/cm2") << int(DensityType::Surface) << 0.02 << 0.02 * outerAreaCm2;
        QTest::newRow("linear g/mm") << int(DensityType::Linear) << 0.03 << 0.03 * 457;
    }
    void massFollowsTheDensityType()
    {
        QFETCH(int, densityType);
        QFETCH(double, density);
        QFETCH(double, massG);
        CBodyTube part;
        part.setOD(24.8);
        part.setID(24.1);
        part.setLen(457);
        part.setDensityType(densityType);
        part.setDensity(density);
        recalculate(part);
        QVERIFY_RELATIVE(part.calcMass(), massG, 1e-6);
    }

    // Setting sizes does not compute anything by itself: without the flag, mass and CG stay at 0
    // even when calculateMass() is called.
    void nothingIsComputedWithoutRecalculate()
    {
        CBodyTube part;
        part.setOD(24.8);
        part.setLen(100);
        part.setDensity(1000);
        part.calculateMass(true);
        QCOMPARE(part.calcMass(), 0.0);
        QCOMPARE(part.calcCG(), 0.0);
    }

    void surfaces_data()
    {
        QTest::addColumn<int>("holder");
        QTest::addColumn<bool>("withRocket");
        QTest::addColumn<bool>("exposed");

        // A holder of 0 puts the tube straight into the stage's list.
        QTest::newRow("airframe tube") << 0 << true << true;
        QTest::newRow("inside a body tube") << int(PartType::BodyTube) << true << false;
        QTest::newRow("inside a sub-assembly") << int(PartType::SubAssembly) << true << true;
        // The tube is attached to another one, but owners have not been assigned, so it cannot
        // tell that it is covered and counts as exposed.
        QTest::newRow("inside a body tube, no rocket yet") << int(PartType::BodyTube) << false << true;
    }
    void surfaces()
    {
        QFETCH(int, holder);
        QFETCH(bool, withRocket);
        QFETCH(bool, exposed);
        CRocket rocket;
        CBodyTube *part = tube(24.8, 24.1, 70);
        if (holder == PartType::BodyTube) {
            CBodyTube *airframe = tube(41.6, 40.5, 300);
            rocket.stage3Parts().append(airframe);
            airframe->attachedParts().append(part);
        } else if (holder == PartType::SubAssembly) {
            // A sub-assembly only groups parts, so a tube in it is still part of the outside.
            auto *group = new TestPart(PartType::SubAssembly);
            rocket.stage3Parts().append(group);
            group->attachedParts().append(part);
        } else {
            rocket.stage3Parts().append(part);
        }
        if (withRocket)
            rocket.updateParts(UpdateStep::AssignOwner);
        recalculate(*part);
        // The outer cylinder wall in m², without the end faces: 3.1416 × 0.0248 × 0.070 is about
        // 0.00545.
        const double lateral = exposed ? M_PI * 0.0248 * 0.070 : 0;
        QVERIFY_ABSOLUTE(part->wettedSurface(), lateral, 1e-12);
        QVERIFY_ABSOLUTE(part->paintedSurface(), lateral, 1e-12);
    }

    void fittingMotorDiameter_data()
    {
        QTest::addColumn<QList<int>>("listed");
        QTest::addColumn<double>("id");
        QTest::addColumn<double>("fitting");

        // Motor diameters are listed in tenths of a millimetre, so 180 stands for an 18 mm motor,
        // while the result is in mm.
        const QList<int> common{130, 180, 240, 290};
        QTest::newRow("exact size") << common << 18.0 << 18.0;
        // A motor may be slightly larger than the ID: 17.79 still takes an 18 mm motor, 17.7 does
        // not, so the limit lies between 0.21 and 0.3 mm.
        QTest::newRow("a little too small for 18") << common << 17.7 << 13.0;
        QTest::newRow("within the allowance") << common << 17.79 << 18.0;
        QTest::newRow("larger than every motor") << common << 50.0 << 29.0;
        // With no motor small enough, the smallest listed one is returned; 0 is kept for an empty
        // list.
        QTest::newRow("smaller than every motor") << common << 10.0 << 13.0;
        QTest::newRow("no motors loaded") << QList<int>() << 18.0 << 0.0;
    }
    void fittingMotorDiameter()
    {
        QFETCH(QList<int>, listed);
        QFETCH(double, id);
        QFETCH(double, fitting);
        // The tube finds these settings by itself, so the object only has to exist while the
        // diameter is asked for.
        CDesignSettings global;
        global.motorDiameters = listed;
        CBodyTube part;
        part.setID(id);
        QCOMPARE(part.fittingMotorDiameter(), fitting);
    }

    void motorDiameterFollowsTheInnerDiameter()
    {
        CDesignSettings global;
        global.motorDiameters = {130, 180, 240, 290};
        CBodyTube part;
        part.setID(18);
        part.setMotorDia(7);
        recalculate(part);
        // A tube that is no motor mount keeps whatever motor diameter it was given.
        QCOMPARE(part.motorDia(), 7.0);

        part.setIsMotorMount(true);
        recalculate(part);
        QCOMPARE(part.motorDia(), 18.0);
        // The ID used for the fit is remembered. It starts at -1, so the first calculation as a
        // mount counts as a change and replaces the 7 by 18.
        QCOMPARE(part.lastKnownID(), 18.0);

        // The ID has not changed since the last fit, so a diameter chosen by hand survives the
        // recalculation; the new ID of 24.1 further down triggers a new fit and replaces it.
        part.setMotorDia(13);
        recalculate(part);
        QCOMPARE(part.motorDia(), 13.0);

        part.setID(24.1);
        recalculate(part);
        QCOMPARE(part.motorDia(), 24.0);
    }

    void motorInTheMount_data()
    {
        QTest::addColumn<double>("mountLen");
        QTest::addColumn<double>("overhang");
        QTest::addColumn<double>("motorLen");
        QTest::addColumn<double>("loadedG");
        QTest::addColumn<double>("propellantG");

        // The motor's front is at 70 + 10 - 70 = 10 mm from the mount's front and its middle at 45
        // mm.
        QTest::newRow("worked example") << 70.0 << 10.0 << 70.0 << 24.0 << 11.0;
        // The front comes out negative, 70 + 12.7 - 95 = -12.3 mm: the motor sticks out at the
        // front of the mount as well, and its CG is at 35.2 mm.
        QTest::newRow("longer motor than mount") << 70.0 << 12.7 << 95.0 << 40.0 << 21.0;
        // A negative overhang puts the motor's rear end inside the tube: 150 - 20 - 70 = 60 mm to
        // its front, 95 mm to its CG.
        QTest::newRow("motor deep inside") << 150.0 << -20.0 << 70.0 << 24.0 << 11.0;
    }
    void motorInTheMount()
    {
        QFETCH(double, mountLen);
        QFETCH(double, overhang);
        QFETCH(double, motorLen);
        QFETCH(double, loadedG);
        QFETCH(double, propellantG);
        CBodyTube mount;
        mount.setLen(mountLen);
        mount.setIsMotorMount(true);
        mount.setSerialNo(12);
        // applyLoadout() computes the motor's place and masses itself, so no recalculation is
        // asked for. Length, mount flag and serial number are set before it because the results
        // depend on them.
        QVERIFY(mount.applyLoadout(motorLoadout("TW-C6R", motorLen, loadedG, propellantG, overhang)));

        // The motor's rear end stands the overhang behind the mount's rear end.
        const double front = mountLen + overhang - motorLen;
        QCOMPARE(mount.engineSet()->engineOffsetMm(), front);
        QCOMPARE(mount.engineCG(), front + motorLen / 2);
        QCOMPARE(mount.engineMass(), loadedG);
        // Burning the propellant changes the mass but not the CG, which stays in the middle of the
        // motor.
        QCOMPARE(mount.emptyEngineCG(), front + motorLen / 2);
        QCOMPARE(mount.emptyEngineMass(), loadedG - propellantG);
        QCOMPARE(mount.loadout(), QString("[TW-C6R]"));
        QCOMPARE(mount.engineOverhang(), overhang);
        QCOMPARE(mount.engineSet()->mountSerialNo(), 12);
        // The loadout is also kept in a second set, from which it can be restored after the motor
        // is taken out.
        QCOMPARE(mount.cachedEngineSet()->engineCode(), QString("TW-C6R"));
        QCOMPARE(mount.motorLength(LengthUnit::Centimeter), motorLen / 10);
        QVERIFY(mount.hasMotor());
    }

    void workedExampleOfAMotorMount()
    {
        CBodyTube mount;
        mount.setLen(70);
        mount.setIsMotorMount(true);
        mount.applyLoadout(motorLoadout("TW-C6R", 70, 24, 11, 10));
        QCOMPARE(mount.engineSet()->engineOffsetMm(), 10.0);
        double cg = 0;
        double mass = 0;
        mount.engineCGAndMass(cg, mass);
        QCOMPARE(cg, 45.0);
        QCOMPARE(mass, 24.0);
        mount.emptyEngineCGAndMass(cg, mass);
        QCOMPARE(cg, 45.0);
        QCOMPARE(mass, 13.0);
        // The motor is not part of the tube's own mass and CG: without a density the tube weighs 0
        // g, and its CG stays at half its length of 70 mm.
        QCOMPARE(mount.calcMass(), 0.0);
        QCOMPARE(mount.calcCG(), 35.0);
        // The offset is worked out by the mount, but both ways of copying a loadout carry it
        // along.
        CEngineSet copy;
        copy.copyFrom(*mount.engineSet());
        QCOMPARE(copy.engineOffsetMm(), 10.0);
        QCOMPARE(CEngineSet(copy).engineOffsetMm(), 10.0);
        // Taking the motor out also clears its offset.
        mount.unloadMotor(false);
        QCOMPARE(mount.engineSet()->engineOffsetMm(), 0.0);
    }

    void aBurntOutMotorWithoutMassStaysAsSummed()
    {
        CBodyTube mount;
        mount.setLen(70);
        mount.setIsMotorMount(true);
        // Loaded and propellant mass are equal, so the empty motor weighs 24 - 24 = 0 g; this 0 is
        // kept and not replaced by the loaded mass.
        mount.applyLoadout(motorLoadout("X1", 70, 24, 24, 10));
        QCOMPARE(mount.emptyEngineMass(), 0.0);
        QCOMPARE(mount.engineMass(), 24.0);
    }

    // Either condition is enough: a motor is ignored in a tube that is no mount, and a mount
    // ignores a loadout without a code. The CG then stays at 0 too, not at the place the motor
    // would have had.
    void tubesThatHoldNoMotor_data()
    {
        QTest::addColumn<bool>("isMount");
        QTest::addColumn<QString>("code");

        QTest::newRow("no mount") << false << "TW-C6R";
        QTest::newRow("empty loadout") << true << "";
    }
    void tubesThatHoldNoMotor()
    {
        QFETCH(bool, isMount);
        QFETCH(QString, code);
        CBodyTube tube;
        tube.setLen(70);
        tube.setIsMotorMount(isMount);
        tube.applyLoadout(motorLoadout(code, 70, 24, 11));
        QCOMPARE(tube.engineMass(), 0.0);
        QCOMPARE(tube.emptyEngineMass(), 0.0);
        QCOMPARE(tube.engineCG(), 0.0);
        QCOMPARE(tube.loadout(), QString());
        QCOMPARE(tube.motorLength(), 0.0);
    }

    void motorsAreLookedUpInTheCollection()
    {
        MountOfTheCollection collection;
        CBodyTube &mount = collection.mount;
        // Both masses are those of the collection's record: 44 g loaded and 44 - 21 = 23 g empty,
        // not the 1 g of the loadout.
        QCOMPARE(mount.engineMass(), 44.0);
        QCOMPARE(mount.emptyEngineMass(), 23.0);
        // A motor the collection does not hold keeps the record the loadout brought.
        mount.applyLoadout(motorLoadout("EH-E9N", 95, 57, 36));
        QCOMPARE(mount.engineMass(), 57.0);
        QCOMPARE(mount.motorLength(), 95.0);
    }

    // A mount whose motor the collection gave, its code then changed to one the collection lacks
    // (and no record of it brought): the mount weighs no motor, not the one of before.
    void aCodeTheCollectionLacksWeighsNoMotor()
    {
        MountOfTheCollection collection;
        CBodyTube &mount = collection.mount;
        QCOMPARE(mount.engineMass(), 44.0);
        mount.engineSet()->setEngineCode(QStringLiteral("QX-H40W"));
        // Changing the code inside the engine set does not tell the mount, so the recalculation
        // has to be asked for.
        mount.setRecalculate(true);
        mount.calculateMass(false);
        // A code is enough for hasMotor(), so it stays true while masses and length are 0; do not
        // take it as a sign that a motor record was found.
        QVERIFY(mount.hasMotor());
        QCOMPARE(mount.engineMass(), 0.0);
        QCOMPARE(mount.emptyEngineMass(), 0.0);
        QCOMPARE(mount.motorLength(), 0.0);
    }

    void motorsAreTakenOutAndPutBack()
    {
        CBodyTube mount;
        mount.setLen(70);
        mount.setIsMotorMount(true);
        mount.applyLoadout(motorLoadout("TW-C6R", 70, 24, 11, 10));
        // With false, only the loaded motor goes; the cached loadout stays and
        // restoreCachedLoadout() brings back the same mass and CG.
        mount.unloadMotor(false);
        QVERIFY(!mount.hasMotor());
        QCOMPARE(mount.engineMass(), 0.0);
        QCOMPARE(mount.loadout(), QString());
        QCOMPARE(mount.engineSet()->mountSerialNo(), -1);
        QCOMPARE(mount.cachedEngineSet()->engineCode(), QString("TW-C6R"));
        QVERIFY(mount.restoreCachedLoadout());
        QCOMPARE(mount.engineMass(), 24.0);
        QCOMPARE(mount.engineCG(), 45.0);
        // With true, the cached loadout is emptied as well, so the restore that follows finds
        // nothing to put back.
        mount.unloadMotor(true);
        QVERIFY(mount.cachedEngineSet()->isEmpty());
        mount.restoreCachedLoadout();
        QVERIFY(!mount.hasMotor());
    }

    void mountDescription()
    {
        CBodyTube tube;
        QCOMPARE(tube.mountDescription(), QString());
        tube.setIsMotorMount(true);
        // The diameter is set by hand, as no recalculation runs here that would fit one to the ID.
        tube.setMotorDia(18);
        QCOMPARE(tube.mountDescription(), QString("18.0 mm - empty"));
        CEngineSet loadout = motorLoadout("TW-C6R", 70, 24, 11);
        loadout.setEjectionDelay(5);
        tube.setEngineSet(loadout);
        // The ejection delay follows the motor code after a dash.
        QCOMPARE(tube.mountDescription(), QString("18.0 mm - TW-C6R-5"));
        tube.setMotorDia(9);
        // The diameter is padded to four characters, so a one-digit size starts with a space and
        // the descriptions line up.
        QVERIFY(tube.mountDescription().startsWith(" 9.0 mm - "));
    }

    void copiesTakeTheLoadoutsButNotTheirMotors()
    {
        CBodyTube mount;
        mount.setLen(70);
        mount.setIsMotorMount(true);
        mount.applyLoadout(motorLoadout("TW-C6R", 70, 24, 11, 10));
        std::unique_ptr<CRocketPart> copy(mount.clone());
        auto *tube = static_cast<CBodyTube *>(copy.get());
        QVERIFY(tube->isEqual(mount));
        QCOMPARE(tube->engineSet()->engineCode(), QString("TW-C6R"));
        // The copy knows which motor it holds by the code of its loadout, but the motor record
        // itself is left empty. isEqual() above still holds, so the comparison does not look at
        // that record.
        QCOMPARE(tube->engineSet()->engine().code(), QString());
        QCOMPARE(tube->cachedEngineSet()->engineCode(), QString("TW-C6R"));
        // The cached loadout does count in the comparison: a different code there is enough to
        // make the tubes unequal.
        tube->cachedEngineSet()->setEngineCode(QStringLiteral("TW-D12R"));
        QVERIFY(!tube->isEqual(mount));
    }

    // The suffix depends on the inside-tube flag alone; the tube needs no parent for it.
    void nameSuffixTellsInnerFromOuterTubes()
    {
        CBodyTube part;
        QString text;
        part.nameSuffix(text);
        QCOMPARE(text, QString("BodyTube-Outside"));
        part.setIsInsideTube(true);
        part.nameSuffix(text);
        QCOMPARE(text, QString("BodyTube-Inside"));
    }

    void validation_data()
    {
        QTest::addColumn<double>("od");
        QTest::addColumn<double>("id");
        QTest::addColumn<double>("len");
        QTest::addColumn<QString>("text");

        // The message text begins with this heading even when nothing is wrong, so the heading
        // alone stands for a valid tube.
        const QString start = "Errors detected:\n";
        QTest::newRow("good tube") << 24.8 << 24.1 << 457.0 << start;
        // Messages are collected and do not stop at the first: an OD of 0 is reported both for
        // itself and for not exceeding the ID.
        QTest::newRow("new tube") << 0.0 << 0.0 << 0.0
                                  << start + "The OD must be greater than zero.\nThe OD must be greater than the ID.\n"
                                         "The length must be greater than zero.\n";
        // Equal diameters are refused, as the tube would have no wall.
        QTest::newRow("ID equals OD") << 24.8 << 24.8 << 457.0 << start + "The OD must be greater than the ID.\n";
        QTest::newRow("no length") << 24.8 << 0.0 << -1.0 << start + "The length must be greater than zero.\n";
    }
    void validation()
    {
        QFETCH(double, od);
        QFETCH(double, id);
        QFETCH(double, len);
        QFETCH(QString, text);
        CBodyTube part;
        part.setMaterial(QStringLiteral("Paper"));
        part.setOD(od);
        part.setID(id);
        part.setLen(len);
        QCOMPARE(part.validate(), text == "Errors detected:\n");
        QString messages;
        part.validationErrorText(messages);
        QCOMPARE(messages, text);
    }

    // Lengths and the position double, but motor diameter and overhang stay, since motors come in
    // fixed sizes. The tube is marked as custom because its sizes no longer match the maker's
    // part.
    void scalingChangesTheTubeButNotTheMotorFit()
    {
        CBodyTube part;
        part.setOD(24.8);
        part.setID(24.1);
        part.setLen(457);
        part.setXb(10);
        part.setMotorDia(24);
        part.setEngineOverhang(12);
        part.setPartMfg(QStringLiteral("Tarnby"));
        QVERIFY(part.scaleBy(2));
        QCOMPARE(part.od(), 49.6);
        QCOMPARE(part.id(), 48.2);
        QCOMPARE(part.len(), 914.0);
        QCOMPARE(part.xb(), 20.0);
        QCOMPARE(part.motorDia(), 24.0);
        QCOMPARE(part.engineOverhang(), 12.0);
        QVERIFY(part.isCustom());
    }

    void copiesCompareEqualUntilAValueDiffers_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("equal");

        QTest::newRow("OD") << QByteArray("OD") << "24.9" << false;
        // The difference of 0.0000005 mm is below the tolerance of the comparison, so the tubes
        // still count as equal.
        QTest::newRow("OD within a millionth") << QByteArray("OD") << "24.8000005" << true;
        QTest::newRow("finish") << QByteArray("FinishCode") << "2" << false;
        QTest::newRow("strap-on") << QByteArray("isStrapOnTube") << "1" << false;
        QTest::newRow("front extension") << QByteArray("FrontExtension") << "5" << false;
        QTest::newRow("loadout text") << QByteArray("Loadout") << "[TW-D12R]" << false;
        QTest::newRow("last known ID") << QByteArray("LastKnownID") << "24.1" << false;
        QTest::newRow("empty motor mass") << QByteArray("EmptyEngineMass") << "13" << false;
        QTest::newRow("common value") << QByteArray("Xb") << "3" << false;
    }
    void copiesCompareEqualUntilAValueDiffers()
    {
        QFETCH(QByteArray, element);
        QFETCH(QString, value);
        QFETCH(bool, equal);
        CBodyTube part;
        part.setOD(24.8);
        part.setIsMotorMount(true);
        part.setEngineMass(24);
        // The attached tube belongs to `part`; the copy has to get one of its own, which the check
        // of the two pointers below confirms.
        part.attachedParts().append(tube(18, 17, 70));
        std::unique_ptr<CRocketPart> copy(part.clone());
        QVERIFY(dynamic_cast<CBodyTube *>(copy.get()));
        QVERIFY(copy->isEqual(part));
        QVERIFY(copy->attachedParts()[0] != part.attachedParts()[0]);
        QCOMPARE(copy->setElementTextByName(element, value), QzanResult::Ok);
        // Asked from both sides, since the comparison has to give the same answer whichever tube
        // is asked.
        QCOMPARE(copy->isEqual(part), equal);
        QCOMPARE(part.isEqual(*copy), equal);
        // The part type is the same, but a part of another class is not equal to a body tube.
        QVERIFY(!part.isEqual(TestPart(PartType::BodyTube)));
    }

    void sideProfile()
    {
        CBodyTube part;
        part.setOD(41.6);
        part.setLen(300);
        double centroid = 0;
        double area = 0;
        part.lateralArea(centroid, area, LengthUnit::Millimeter);
        QCOMPARE(centroid, 150.0);
        // Seen from the side the tube is a rectangle of diameter times length, 12480 mm², with its
        // centroid at half the length.
        QCOMPARE(area, 41.6 * 300);
        part.lateralArea(centroid, area, LengthUnit::Centimeter);
        QVERIFY_ABSOLUTE(centroid, 15.0, 1e-12);
        // The area goes with the square of the unit: 12480 mm² are 124.8 cm², while the centroid
        // only drops from 150 to 15.
        QVERIFY_ABSOLUTE(area, 4.16 * 30, 1e-12);
        QCOMPARE(part.axialLength(LengthUnit::Meter), 0.3);
    }

    void noNormalForceOfItsOwn()
    {
        CBodyTube part;
        part.setOD(41.6);
        part.setLen(300);
        // Values other than 0 are planted in the part and in the variables, so the zeros below
        // show that both calls overwrite what was there.
        part.setOrvexXN(0.2);
        part.setOrvexCNa(3);
        part.setBarrowmanCNa(1);
        double xn = 1;
        double cna = 1;
        part.orvexCP(xn, cna, 0.5, LengthUnit::Millimeter);
        QCOMPARE(xn, 0.0);
        QCOMPARE(cna, 0.0);
        QCOMPARE(part.orvexXN(), 0.0);
        QCOMPARE(part.orvexCNa(), 0.0);
        xn = cna = 1;
        part.barrowmanCP(xn, cna, LengthUnit::Millimeter);
        QCOMPARE(cna, 0.0);
        QCOMPARE(part.barrowmanCNa(), 0.0);
    }

    void databaseRecordRoundTrip()
    {
        const QString path = freshDatabase(kRecordHeader);
        CBodyTube part;
        part.setPartMfg(QStringLiteral("Tarnby"));
        part.setPartNo(QStringLiteral("TB-248"));
        // The comma would split the description into two columns, so it is written as a space;
        // with the space already behind it, two stand in the expected line.
        part.setPartDesc(QStringLiteral("Body tube, 18 in"));
        part.setID(24.1);
        part.setOD(24.8);
        part.setLen(457.2);
        part.setMaterial(QStringLiteral("Paper"));
        CPartsDatabase database(path);
        QVERIFY(part.writeDatabaseRecord(database));
        // Closed before the bytes are compared and before a second database opens the same file.
        database.close();
        QCOMPARE(orvextest::fileBytes(path),
                 kRecordHeader + "Tarnby,TB-248,Body tube  18 in,mm,24.100000,24.800000,457.200000,Paper,0,2,0.000000\n");

        CBodyTube read;
        read.setPartMfg(QStringLiteral("Tarnby"));
        // Found although the file has "TB-248": the part number is matched without regard to case.
        read.setPartNo(QStringLiteral("tb-248"));
        CPartsDatabase readBase(path);
        QVERIFY(read.readDatabaseRecord(readBase, false));
        QCOMPARE(read.id(), 24.1);
        QCOMPARE(read.od(), 24.8);
        QCOMPARE(read.len(), 457.2);
        QCOMPARE(read.material(), QString("Paper"));
    }

    void recordsInInches()
    {
        const QString path = freshDatabase(kRecordHeader + "Tarnby,TB-248,Tube,in,0.95,0.976,18,Paper,0,2,0\n");
        CPartsDatabase database(path);
        QVERIFY(database.open(true));
        // The part read below has no maker or number of its own, so it relies on the record found
        // here.
        QVERIFY(database.findPart(QStringLiteral("Tarnby"), QStringLiteral("TB-248")));
        CBodyTube part;
        QVERIFY(part.readDatabaseRecord(database, true));
        // 1 in = 25.4 mm; kept to three decimals.
        QCOMPARE(part.id(), 24.13);
        // 0.976 in are 24.7904 mm, which becomes 24.79.
        QCOMPARE(part.od(), 24.79);
        QCOMPARE(part.len(), 457.2);
    }

    void descriptionLine()
    {
        CDesignSettings global;
        global.lengthUnit = LengthUnit::Millimeter;
        CRocket rocket;
        CBodyTube *airframe = tube(41.6, 40.5, 300);
        CBodyTube *mount = tube(24.8, 24.1, 70);
        airframe->attachedParts().append(mount);
        rocket.stage3Parts().append(airframe);
        rocket.updateParts(UpdateStep::AssignOwner);
        mount->setXb(5);

        QString text = QStringLiteral("> ");
        const int length = airframe->appendDescription(text);
        // The returned length is that of the whole text, including the "> " that was there before.
        QCOMPARE(length, text.size());
        QCOMPARE(text, QString("> OD: 41.60 mm , ID: 40.50 mm , Len: 300.00 mm\r\n"));
        text.clear();
        mount->appendDescription(text);
        // A tube inside another one also gets a line with its location, naming its parent; the
        // airframe tube, which has no parent part, does not.
        QCOMPARE(text, QString("OD: 24.80 mm , ID: 24.10 mm , Len: 70.00 mm\r\nLocation: 5.00 mm From the front of "
                               "Body tube\r\n\r\n"));
    }

    void readFromAPartList()
    {
        CRocketPartList parts;
        const QByteArray bytes = "<Parts><BodyTube><Name>Main</Name><OD>41.6</OD><ID>40.5</ID><Len>300.</Len>"
                                 "<IsMotorMount>1</IsMotorMount><EngineOverhang>12.7</EngineOverhang>"
                                 "<EngineSet>ignored</EngineSet><EngineMass>99</EngineMass>"
                                 "<AttachedParts><BodyTube><IsInsideTube>1</IsInsideTube></BodyTube></AttachedParts>"
                                 "</BodyTube></Parts>";
        QString report;
        QCOMPARE(readPartList(bytes, parts, &report), QzanResult::Ok);
        QCOMPARE(report, QString());
        QCOMPARE(parts.size(), 1);
        auto *read = dynamic_cast<CBodyTube *>(parts[0]);
        QVERIFY(read);
        QCOMPARE(read->name(), QString("Main"));
        QCOMPARE(read->od(), 41.6);
        QCOMPARE(read->len(), 300.0);
        QVERIFY(read->isMotorMount());
        QCOMPARE(read->engineOverhang(), 12.7);
        // A runtime value is read when the file has it, although it is not written, as the second
        // half of the test shows.
        QCOMPARE(read->engineMass(), 99.0);
        // Reading builds the parts and what is attached to them, but does not connect them to a
        // rocket.
        QCOMPARE(read->rocket(), nullptr);
        QVERIFY(dynamic_cast<CBodyTube *>(read->attachedParts().value(0)));

        CRocketPartList again;
        QByteArray written;
        QzanXmlStream stream(&written, QIODevice::WriteOnly);
        QCOMPARE(writePartList(stream, parts), QzanResult::Ok);
        QVERIFY(!written.contains("EngineMass"));
        QCOMPARE(readPartList(written, again), QzanResult::Ok);
        // The two lists differ only by the motor mass that was left out of the written text;
        // setting it to 99 again makes them equal.
        QVERIFY(again.value(0) && !again[0]->isEqual(*read));
        QCOMPARE(static_cast<CBodyTube *>(again[0])->engineMass(), 0.0);
        static_cast<CBodyTube *>(again[0])->setEngineMass(99);
        QVERIFY(again[0]->isEqual(*read));
        // The list does not delete its parts, so both sets are freed here; attached parts go with
        // their tube.
        qDeleteAll(parts);
        qDeleteAll(again);
    }
};

ORVEX_TEST(TestCBodyTube)
#include "tst_CBodyTube.moc"
