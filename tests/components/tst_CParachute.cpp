/*
 * Checks the parachute part against results computed here independently: fall rate, canopy
 * diameter for a wanted rate, packed mass, size and gyration radii, and also its XML elements,
 * validation, copying and texts. Small helpers give canopy areas and the closed-form fall rate.
 * The Descent fixture puts a chute and a known load into a one-tube rocket and recalculates it,
 * because descent mass and body diameter come from there. Tests that look up materials first write
 * a small CSV file and point the live CDesignSettings at it.
 */
#include "common/NumericCheck.h"
#include "model/CDesignSettings.h"
#include "common/ObjectXml.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "components/CMassObject.h"
#include "components/CParachute.h"
#include "model/CBodyTube.h"
#include "model/CRocket.h"

#include <QFile>
#include <QTest>

#include <cmath>

namespace {

// Sea-level air and standard gravity of the independent descent computations.
constexpr double kRho = 1.225;
constexpr double kG = 9.80665;

// The result is in the square of the unit passed in: the fall rates use metres, while packedMass
// passes 60 cm to get cm².
double circle(double dM)
{
    return M_PI * dM * dM / 4;
}

// A regular hexagon of circumscribed diameter d: six equilateral triangles of side d/2.
double hexagon(double dM)
{
    return 3 * std::sqrt(3.0) / 2 * (dM / 2) * (dM / 2);
}

// A count other than 0 is taken as a hexagon, so rows that go through this helper are limited to 0
// and 6 sides.
double canopy(int sides, double dM)
{
    return sides == 0 ? circle(dM) : hexagon(dM);
}

// v = sqrt(2 m g / (rho Cd A)).
double closedFormRate(double massG, double cd, double areaM2)
{
    return std::sqrt(2 * massG / 1000 * kG / (kRho * cd * areaM2));
}

// A one-stage rocket: a body tube of the given OD holding the parachute and a mass of massG.
// The recalculation stores the upper stage's largest diameter, which the drag area reads.
struct Descent
{
    CRocket rocket;
    CBodyTube *tube = new CBodyTube;
    CParachute *chute = new CParachute;

    // The parts have to be in the tree before updateParts, which assigns owners and recalculates.
    // Neither tube nor chute is given a density, so the load alone makes up the descent mass and
    // the tests can expect it to equal massG.
    Descent(double massG, double bodyOdMm)
    {
        tube->setOD(bodyOdMm);
        tube->setID(bodyOdMm - 1);
        tube->setLen(300);
        auto *load = new CMassObject;
        load->setKnownMass(massG);
        tube->attachedParts() << load << chute;
        rocket.stage3Parts() << tube;
        rocket.updateParts(UpdateStep::AssignOwner | UpdateStep::Recalculate);
    }
};

void writeMaterials(CDesignSettings &global)
{
    const QString path = orvextest::scratchDir("parachute-materials") + "/MATERIAL.CSV";
    QFile file(path);
    // On failure QVERIFY returns from this helper alone; the calling test is marked as failed but
    // goes on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Name, unit and density followed by 27 commas make 30 columns, the last 27 empty, as in the
    // header line.
    const auto line = [](const char *name, const char *unit, const char *density) {
        return QByteArray(name) + ',' + unit + ',' + density + QByteArray(27, ',') + '\n';
    };
    file.write("Name,Units,Density" + QByteArray(27, ',') + "\n");
    // The unit decides the kind of density: g/cm2 makes a surface material, g/cm a line and kg/m3
    // a bulk one. The tests need one of each.
    file.write(line("Ripstop", "g/cm2", "0.0035"));
    file.write(line("Nylon line", "g/cm", "0.02"));
    file.write(line("Hemp", "kg/m3", "1440"));
    file.close();
    global.materialDatabase.close();
    global.materialDatabase.setFileName(path);
}

} // namespace

class TestCParachute : public QObject
{
    Q_OBJECT
private slots:
    void newParachute()
    {
        CRocket rocket;
        CParachute part(&rocket);
        QCOMPARE(part.name(), QString("Parachute"));
        QCOMPARE(part.sideCount(), 6);
        QCOMPARE(part.shroudLineCount(), 6);
        QCOMPARE(part.chuteCount(), 1);
        QCOMPARE(part.dragCoefficient(), 0.75);
        QCOMPARE(part.dia(), 0.0);
        QCOMPARE(part.cna(), 0.0);
        QCOMPARE(part.elementIndex("Dia"), 51);
        QCOMPARE(part.elementIndex("DragCoefficient"), 60);
        QCOMPARE(part.elementIndex("CalcDescentMass"), 62);
        QCOMPARE(part.elementKind(61), int(QzanElementKind::RuntimeOnly));
        QCOMPARE(part.elementType(61), int(QzanValueType::Velocity));
        QCOMPARE(part.elementType(62), int(QzanValueType::Mass));
        QCOMPARE(part.elementType(58), int(QzanValueType::Number));

        // Runtime values and an empty shroud line material are not written.
        part.setDescentRate(4.5);
        const QByteArray bytes = writtenBytes(part);
        QVERIFY(bytes.contains("  <SideCount>6</SideCount>\n  <ShroudLineCount>6</ShroudLineCount>\n"));
        QVERIFY(bytes.contains("  <DragCoefficient>0.75</DragCoefficient>\n"));
        QVERIFY(!bytes.contains("DescentRate"));
        QVERIFY(!bytes.contains("CalcDescentMass"));
        QVERIFY(!bytes.contains("ShroudLineMaterial"));
    }

    void valuesReadOnlyWhenTheTextParses()
    {
        CParachute part;
        QCOMPARE(part.setElementTextByName("Dia", "457.2"), QzanResult::Ok);
        QCOMPARE(part.setElementTextByName("Dia", "wide"), QzanResult::Ok);
        QCOMPARE(part.dia(), 457.2);
        QCOMPARE(part.setElementTextByName("SideCount", "8"), QzanResult::Ok);
        QCOMPARE(part.setElementTextByName("SideCount", "eight"), QzanResult::Ok);
        QCOMPARE(part.sideCount(), 8);
        // Text is stored as given, with the outer blanks kept and the ampersand plain, since this
        // call does not go through XML.
        QCOMPARE(part.setElementTextByName("ShroudLineMaterial", "  Hemp & nylon "), QzanResult::Ok);
        QCOMPARE(part.shroudLineMaterial(), QString("  Hemp & nylon "));
        QString text;
        QVERIFY(part.elementTextByName("ShroudLineMaterial", text));
        QCOMPARE(text, QString("  Hemp & nylon "));
    }

    void readsItsElements()
    {
        CParachute part;
        QStringList errors;
        // SideCount 0 must replace the default of 6. DescentRate is accepted on reading, although
        // newParachute shows that it is not written.
        const QByteArray bytes = "<Parachute><Dia>457.2</Dia><SideCount>0</SideCount>"
                                 "<ShroudLineMaterial>Nylon</ShroudLineMaterial><DescentRate>4.5</DescentRate>"
                                 "</Parachute>";
        QCOMPARE(readObject<CParachute_ParseState>(bytes, CParachute::kXmlName, &part, &errors), QzanResult::Ok);
        QCOMPARE(errors, QStringList());
        QCOMPARE(part.dia(), 457.2);
        QCOMPARE(part.sideCount(), 0);
        QCOMPARE(part.shroudLineMaterial(), QString("Nylon"));
        QCOMPARE(part.descentRate(), 4.5);
    }

    // The drag area is the larger of two: the canopies less their spill holes, and the body's
    // frontal area. The rows cover both cases. With no drag the formula would divide by zero and
    // with no mass it would give zero, so there the rate is held to 300 and 0.01 m/s.
    void descentRate_data()
    {
        QTest::addColumn<double>("massG");
        QTest::addColumn<double>("diaMm");
        QTest::addColumn<int>("sides");
        QTest::addColumn<double>("spillMm");
        QTest::addColumn<int>("chutes");
        QTest::addColumn<double>("cd");
        QTest::addColumn<double>("bodyOdMm");
        QTest::addColumn<double>("expected");

        QTest::newRow("100 g under a 12 in round canopy")
            << 100.0 << 304.8 << 0 << 0.0 << 1 << 0.75 << 24.8 << closedFormRate(100, 0.75, circle(0.3048));
        QTest::newRow("hexagonal canopy") << 250.0 << 600.0 << 6 << 0.0 << 1 << 0.8 << 41.6
                                          << closedFormRate(250, 0.8, hexagon(0.6));
        // The spill hole is taken off a canopy before doubling: 2 * (0.6362 - 0.0177) = 1.237 m².
        QTest::newRow("two canopies with spill holes")
            << 1500.0 << 900.0 << 0 << 150.0 << 2 << 1.5 << 66.0
            << closedFormRate(1500, 1.5, 2 * (circle(0.9) - circle(0.15)));
        // The 20 mm canopy has 0.00031 m² and the 41.6 mm body 0.00136 m², so the body decides.
        QTest::newRow("canopy smaller than the body falls with the body's frontal area")
            << 50.0 << 20.0 << 0 << 0.0 << 1 << 0.75 << 41.6 << closedFormRate(50, 0.75, circle(0.0416));
        QTest::newRow("no drag: the upper limit") << 100.0 << 304.8 << 0 << 0.0 << 1 << 0.0 << 24.8 << 300.0;
        QTest::newRow("no mass: the lower limit") << 0.0 << 304.8 << 0 << 0.0 << 1 << 0.75 << 24.8 << 0.01;
    }
    void descentRate()
    {
        QFETCH(double, massG);
        QFETCH(double, diaMm);
        QFETCH(int, sides);
        QFETCH(double, spillMm);
        QFETCH(int, chutes);
        QFETCH(double, cd);
        QFETCH(double, bodyOdMm);
        QFETCH(double, expected);
        Descent descent(massG, bodyOdMm);
        CParachute *chute = descent.chute;
        chute->setDia(diaMm);
        chute->setSideCount(sides);
        chute->setSpillHoleDia(spillMm);
        chute->setChuteCount(chutes);
        chute->setDragCoefficient(cd);

        const double canopyM2 = chutes * (canopy(sides, diaMm / 1000) - circle(spillMm / 1000));
        // The area is plain geometry and checked to 1e-12. The rate below is allowed 2e-5, which
        // leaves room for a numeric method and slightly different constants.
        QVERIFY_RELATIVE(chute->dragArea(), std::max(canopyM2, circle(bodyOdMm / 1000)), 1e-12);
        QVERIFY(chute->calculateDescentRate());
        QVERIFY_RELATIVE(chute->descentRate(), expected, 2e-5);
        QCOMPARE(chute->calcDescentMass(), massG);
        QCOMPARE(chute->calcDescentMass(MassUnit::Kilogram), massG / 1000);
    }

    // Worked through: 2 * 0.1 * 9.80665 / (1.225 * 0.75 * 0.07297) = 29.26, whose root is 5.409
    // m/s. The fixed number guards against an error shared by closedFormRate and the part.
    void theTwelveInchCanopyFallsAt5409()
    {
        Descent descent(100, 24.8);
        descent.chute->setDia(304.8);
        descent.chute->setSideCount(0);
        descent.chute->calculateDescentRate();
        QCOMPARE(std::round(descent.chute->descentRate() * 1000) / 1000, 5.409);
    }

    // First row: 2 * 0.5 * 9.80665 / (1.225 * 0.75 * 5²) = 0.427 m², a round canopy of 737 mm. The
    // 10 mm body used by the test is too small to decide the drag area.
    void diameterForARate_data()
    {
        QTest::addColumn<double>("massG");
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("sides");
        QTest::addColumn<double>("spillMm");
        QTest::addColumn<int>("chutes");
        QTest::addColumn<double>("cd");

        QTest::newRow("round canopy for 5 m/s") << 500.0 << 5.0 << 0 << 0.0 << 1 << 0.75;
        QTest::newRow("hexagon with a spill hole for 6 m/s") << 800.0 << 6.0 << 6 << 80.0 << 1 << 0.8;
        QTest::newRow("two canopies share the area") << 2000.0 << 5.0 << 0 << 0.0 << 2 << 0.75;
    }
    void diameterForARate()
    {
        QFETCH(double, massG);
        QFETCH(double, rate);
        QFETCH(int, sides);
        QFETCH(double, spillMm);
        QFETCH(int, chutes);
        QFETCH(double, cd);
        // Created first so that it captures what the calculation would show; a successful one must
        // show nothing.
        ScriptedPrompts prompts;
        Descent descent(massG, 10);
        CParachute *chute = descent.chute;
        chute->setSideCount(sides);
        chute->setSpillHoleDia(spillMm);
        chute->setChuteCount(chutes);
        chute->setDragCoefficient(cd);
        chute->setDescentRate(rate);
        QVERIFY(chute->calculateDiameterForDescentRate());
        QVERIFY(prompts.calls().isEmpty());

        // Each canopy's area: its share of 2 m g / (rho Cd v²), plus the spill hole.
        const double areaM2 = 2 * massG / 1000 * kG / (kRho * cd * rate * rate) / chutes + circle(spillMm / 1000);
        // Inverts circle() and hexagon(): a round canopy has d = sqrt(4 A / pi), and for the
        // hexagon sqrt(A / 2.598) is the side, half the diameter.
        const double expectedM = sides == 0 ? std::sqrt(4 * areaM2 / M_PI)
                                            : 2 * std::sqrt(areaM2 / (3 * std::sqrt(3.0) / 2));
        QVERIFY_RELATIVE(chute->dia(LengthUnit::Meter), expectedM, 1e-5);
        QCOMPARE(chute->calcDescentMass(), massG);

        // The rate of that diameter is the wanted one.
        chute->setDescentRate(0);
        chute->calculateDescentRate();
        // The two calculations must agree with each other to 1e-9, much tighter than the 1e-5
        // allowed against the formulas here, so a changed constant or area rule has to reach both.
        QVERIFY_RELATIVE(chute->descentRate(), rate, 1e-9);
    }

    void diameterLimits_data()
    {
        QTest::addColumn<double>("massG");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("cd");
        QTest::addColumn<int>("chutes");
        QTest::addColumn<int>("sides");
        QTest::addColumn<bool>("found");
        QTest::addColumn<double>("diaMm");
        QTest::addColumn<QString>("message");

        const double before = 304.8;
        // Having nothing to carry counts as success: the result is the lower limit of 1 mm,
        // without a message.
        QTest::newRow("nothing to carry: the smallest canopy") << 0.0 << 5.0 << 0.75 << 1 << 0 << true << 1.0 << "";
        // 20 kg at 3 m/s needs about 47.4 m², a canopy of 7.8 m, far above the 1524 mm limit. As
        // in the other failing rows, the old diameter of 304.8 mm must survive.
        QTest::newRow("heavy rocket: no canopy up to 60 in")
            << 20000.0 << 3.0 << 0.75 << 1 << 0 << false << before << "No canopy of up to 1524.00 mm brings 20000";
        // A zero rate, drag coefficient or canopy count would put a zero in the divisor, and two
        // sides enclose no area, so these inputs are refused with a message of their own.
        QTest::newRow("no rate") << 500.0 << 0.0 << 0.75 << 1 << 0 << false << before
                                 << "The descent rate must be greater than zero.";
        QTest::newRow("no drag") << 500.0 << 5.0 << 0.0 << 1 << 0 << false << before
                                 << "The drag coefficient (Cd) must be greater than zero.";
        QTest::newRow("no canopy") << 500.0 << 5.0 << 0.75 << 0 << 0 << false << before
                                   << "The number of parachutes must be greater than zero.";
        QTest::newRow("two-sided canopy") << 500.0 << 5.0 << 0.75 << 1 << 2 << false << before
                                          << "A canopy is round (0 sides) or has at least three sides.";
    }
    void diameterLimits()
    {
        QFETCH(double, massG);
        QFETCH(double, rate);
        QFETCH(double, cd);
        QFETCH(int, chutes);
        QFETCH(int, sides);
        QFETCH(bool, found);
        QFETCH(double, diaMm);
        QFETCH(QString, message);
        ScriptedPrompts prompts;
        Descent descent(massG, 10);
        CParachute *chute = descent.chute;
        chute->setDia(304.8);
        chute->setDescentRate(rate);
        chute->setDragCoefficient(cd);
        chute->setChuteCount(chutes);
        chute->setSideCount(sides);
        QCOMPARE(chute->calculateDiameterForDescentRate(), found);
        QCOMPARE(chute->dia(), diaMm);
        QVERIFY(!std::isnan(chute->dia()));
        const QStringList shown = prompts.texts("message");
        if (message.isEmpty()) {
            QVERIFY(shown.isEmpty());
        } else {
            QCOMPARE(shown.size(), 1);
            // Compared by its start, since the heavy rocket's row gives just the first part of the
            // message.
            QVERIFY2(shown[0].startsWith(message), qPrintable(shown[0]));
            QCOMPARE(prompts.calls()[0].title, QString("Orvex"));
        }
    }

    void packedMass_data()
    {
        QTest::addColumn<int>("densityType");
        QTest::addColumn<double>("density");
        QTest::addColumn<int>("sides");
        QTest::addColumn<double>("spillMm");
        QTest::addColumn<int>("chutes");
        QTest::addColumn<double>("expectedG");

        // Canopy of 600 mm, 0.05 mm thick; six lines of 600 mm at 0.002 g/mm per canopy.
        const double lines = 6 * 600 * 0.002;
        const double t = 0.05e-3;
        // 1100 kg/m³ * 0.2827 m² * 0.00005 m = 0.01555 kg. The factor 1000 makes that 15.55 g, and
        // 7.2 g of lines bring the total to 22.75 g.
        QTest::newRow("bulk, round") << 0 << 1100.0 << 0 << 0.0 << 1 << 1100 * circle(0.6) * t * 1000 + lines;
        QTest::newRow("bulk, hexagons with spill holes")
            << 0 << 1100.0 << 6 << 100.0 << 2 << 2 * 1100 * (hexagon(0.6) - circle(0.1)) * t * 1000 + 2 * lines;
        // g/cm² over the area in cm².
        QTest::newRow("surface, one round canopy") << 1 << 0.0035 << 0 << 0.0 << 1 << 0.0035 * circle(60) + lines;
        // The count multiplies fabric and lines alike: 2 * (9.896 + 7.2) = 34.19 g. The thickness
        // plays no part with a surface density.
        QTest::newRow("surface, two round canopies weigh twice one")
            << 1 << 0.0035 << 0 << 0.0 << 2 << 2 * (0.0035 * circle(60) + lines);
    }
    void packedMass()
    {
        QFETCH(int, densityType);
        QFETCH(double, density);
        QFETCH(int, sides);
        QFETCH(double, spillMm);
        QFETCH(int, chutes);
        QFETCH(double, expectedG);
        CParachute part;
        part.setDensityType(densityType);
        part.setDensity(density);
        part.setDia(600);
        part.setThickness(0.05);
        part.setSideCount(sides);
        part.setSpillHoleDia(spillMm);
        part.setChuteCount(chutes);
        part.setShroudLineMassPerMM(0.002);
        part.setShroudLineLen(600);
        part.setShroudLineCount(6);

        // calculateMass depends on the recalculate flag: without it the call returns false and the
        // mass stays 0; with it the mass is computed and the flag cleared.
        part.setRecalculate(false);
        QVERIFY(!part.calculateMass(false));
        QCOMPARE(part.calcMass(), 0.0);
        part.setRecalculate(true);
        QVERIFY(part.calculateMass(false));
        QVERIFY(!part.recalculate());
        QVERIFY_RELATIVE(part.calcMass(), expectedG, 1e-9);
        // Half the packed length, Dia / 6.
        QCOMPARE(part.calcCG(), 50.0);
        QCOMPARE(part.packedLength(LengthUnit::Millimeter), 100.0);
    }

    // With no density of its own, the canopy takes the value and its type from the named material.
    // The settings and their file have to be in place before calculateMass.
    void canopyWithoutDensityTakesItsMaterials()
    {
        CDesignSettings global;
        writeMaterials(global);
        CRocket rocket;
        CParachute part(&rocket);
        part.setRocket(&rocket);
        part.setMaterial(QStringLiteral("Ripstop"));
        part.setDia(600);
        part.setSideCount(0);
        part.setRecalculate(true);
        part.calculateMass(false);
        // The material's density is a surface one, 0.0035 g/cm².
        QCOMPARE(part.densityType(), int(DensityType::Surface));
        // Fabric alone, 0.0035 * 2827 cm² = 9.9 g: no line mass has been set, so the lines add
        // nothing.
        QVERIFY_RELATIVE(part.calcMass(), 0.0035 * circle(60), 1e-9);
    }

    void packedSize()
    {
        CRocket rocket;
        auto *tube = new CBodyTube;
        tube->setOD(24.8);
        tube->setID(24.1);
        auto *chute = new CParachute;
        chute->setDia(600);
        chute->setThickness(0.05);
        tube->attachedParts() << chute;
        rocket.stage3Parts() << tube;
        // Loose, the canopy packs to a roll of cross-section 30 t D/2.
        const double looseMm = 2 * std::sqrt(30 * 0.05 * 300 / M_PI);
        // Before AssignOwner the chute does not know its tube and packs loose: 30 * 0.05 * 300 =
        // 450 mm² of cross-section, a diameter of 23.9 mm. Afterwards the diameter is held to 0.8
        // of the tube's OD, 19.84 mm.
        QVERIFY_RELATIVE(chute->packedDiameter(LengthUnit::Millimeter), looseMm, 1e-12);
        rocket.updateParts(UpdateStep::AssignOwner);
        QVERIFY(looseMm > 0.8 * 24.8);
        QVERIFY_RELATIVE(chute->packedDiameter(LengthUnit::Millimeter), 0.8 * 24.8, 1e-12);
        QVERIFY_RELATIVE(chute->packedDiameter(LengthUnit::Inch), 0.8 * 24.8 / 25.4, 1e-6);

        // Without a positive thickness the diameter is 0; a negative one must not reach the square
        // root, which would give NaN.
        chute->setThickness(0);
        QCOMPARE(chute->packedDiameter(LengthUnit::Millimeter), 0.0);
        chute->setThickness(-1);
        QCOMPARE(chute->packedDiameter(LengthUnit::Millimeter), 0.0);
    }

    void radiiOfGyrationOfThePackedCylinder()
    {
        CRocket rocket;
        auto *tube = new CBodyTube;
        tube->setOD(41.6);
        tube->setID(40);
        tube->setLen(300);
        auto *chute = new CParachute;
        chute->setDia(600);
        tube->attachedParts() << chute;
        rocket.stage3Parts() << tube;
        rocket.updateParts(UpdateStep::AssignOwner);
        chute->setRecalculate(true);
        chute->calculateMass(true);
        // A solid cylinder of 0.8 × the tube's ID, Dia / 6 long: k² = (3 r² + L²) / 12 and r² / 2.
        const double r = 0.8 * 0.040 / 2;
        const double length = 0.1;
        // In metres, r = 0.016 and the length is 0.1, giving 0.02996 across and 0.01131 about the
        // axis. The radius follows the 40 mm ID here, not the 41.6 mm OD, and the tolerance of
        // 2e-3 is tight enough to tell them apart.
        QVERIFY_RELATIVE(chute->transverseGyrationRadius(), std::sqrt((3 * r * r + length * length) / 12), 2e-3);
        QVERIFY_RELATIVE(chute->axialGyrationRadius(), r / std::sqrt(2.0), 2e-3);
    }

    // The test starts with 0.5 g/mm, so a row expecting 0.5 says that the stored value was not
    // touched.
    void shroudLineMaterial_data()
    {
        QTest::addColumn<QString>("material");
        QTest::addColumn<bool>("found");
        QTest::addColumn<double>("massPerMm");

        // 0.02 g/cm = 0.002 g/mm.
        QTest::newRow("a line material, any case") << "NYLON LINE" << true << 0.002;
        // Found does not mean usable: Hemp is in the file and gives true, but its density yields
        // no mass per length.
        QTest::newRow("a bulk material has no mass per length") << "Hemp" << true << 0.5;
        QTest::newRow("unknown material") << "Spider silk" << false << 0.5;
        QTest::newRow("no material") << "" << false << 0.5;
    }
    void shroudLineMaterial()
    {
        QFETCH(QString, material);
        QFETCH(bool, found);
        QFETCH(double, massPerMm);
        CDesignSettings global;
        writeMaterials(global);
        CParachute part;
        part.setShroudLineMassPerMM(0.5);
        part.setShroudLineMaterial(material);
        QCOMPARE(part.lookUpShroudLineMaterial(), found);
        QVERIFY_RELATIVE(part.shroudLineMassPerMM(), massPerMm, 1e-12);
    }

    void validation_data()
    {
        QTest::addColumn<double>("diaMm");
        QTest::addColumn<double>("spillMm");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("densityType");
        QTest::addColumn<double>("thicknessMm");
        QTest::addColumn<QString>("lineMaterial");
        QTest::addColumn<double>("cd");
        QTest::addColumn<QStringList>("messages");

        QTest::newRow("complete") << 600.0 << 60.0 << 6 << 0 << 0.05 << "Nylon" << 0.75 << QStringList();
        QTest::newRow("spill hole as large as the canopy")
            << 600.0 << 600.0 << 6 << 0 << 0.05 << "Nylon" << 0.75
            << QStringList{"The spill hole diameter must be less than the canopy diameter."};
        // Zero canopy and zero spill hole also break the first rule, as 0 is not less than 0.
        // Messages are compared in order and to the letter, including the two full stops after
        // thickness.
        QTest::newRow("everything missing")
            << 0.0 << 0.0 << 0 << 0 << 0.0 << "" << 0.0
            << QStringList{"The spill hole diameter must be less than the canopy diameter.",
                           "The shroud line count must be greater than zero.",
                           "The diameter must be greater than zero.",
                           "The thickness must be greater than zero..", "The shroud line material must be specified.",
                           "The drag coefficient (Cd) must be greater than zero."};
        QTest::newRow("a surface density needs no thickness")
            << 600.0 << 0.0 << 6 << 1 << 0.0 << "Nylon" << 0.75 << QStringList();
    }
    void validation()
    {
        QFETCH(double, diaMm);
        QFETCH(double, spillMm);
        QFETCH(int, lines);
        QFETCH(int, densityType);
        QFETCH(double, thicknessMm);
        QFETCH(QString, lineMaterial);
        QFETCH(double, cd);
        QFETCH(QStringList, messages);
        CParachute part;
        part.setMaterial(QStringLiteral("Ripstop"));
        part.setDia(diaMm);
        part.setSpillHoleDia(spillMm);
        part.setShroudLineCount(lines);
        part.setDensityType(densityType);
        part.setThickness(thicknessMm);
        part.setShroudLineMaterial(lineMaterial);
        part.setDragCoefficient(cd);
        QCOMPARE(part.validate(), messages.isEmpty());
        QString text;
        part.validationErrorText(text);
        QCOMPARE(text, messages.isEmpty() ? QString("Errors detected:\n")
                                          : "Errors detected:\n" + messages.join('\n') + '\n');

        // With the mass entered the shroud line material is not needed.
        part.setUseKnownCG(true);
        part.setKnownMass(30);
        part.validate();
        // The string still holds the first report, which in the row without a line material names
        // it. The check below therefore also needs this call to replace the text and not append to
        // it.
        part.validationErrorText(text);
        QVERIFY(!text.contains("shroud line material"));
    }

    void description()
    {
        CParachute part;
        part.setChuteCount(2);
        part.setDia(600);
        part.setSpillHoleDia(60);
        QString text = QStringLiteral("> ");
        const int length = part.appendDescription(text);
        QCOMPARE(length, text.size());
        QCOMPARE(text, QString("> 2 parachutes, Shape: 6 sided\r\nDia: 600.00 mm, Spill hole: 60.00 mm\r\n"));
        part.setChuteCount(1);
        part.setSideCount(0);
        // Cleared because appendDescription adds to what is there, as the prefix in the first half
        // shows.
        text.clear();
        part.appendDescription(text);
        QVERIFY(text.startsWith("1 parachute, Shape: Round\r\n"));
    }

    // Scaling touches the lengths, down to the fabric thickness, and leaves the side count and
    // drag coefficient as they are.
    void scalingCopiesAndComparison()
    {
        CParachute part;
        part.setDia(600);
        part.setSpillHoleDia(60);
        part.setShroudLineLen(700);
        part.setThickness(0.05);
        part.setSideCount(8);
        part.setDragCoefficient(0.9);
        part.setShroudLineMaterial(QStringLiteral("Nylon"));
        QVERIFY(part.scaleBy(2));
        QCOMPARE(part.dia(), 1200.0);
        QCOMPARE(part.spillHoleDia(), 120.0);
        QCOMPARE(part.shroudLineLen(), 1400.0);
        QCOMPARE(part.thickness(), 0.1);
        QCOMPARE(part.sideCount(), 8);
        QCOMPARE(part.dragCoefficient(), 0.9);

        std::unique_ptr<CRocketPart> copy(part.clone());
        QVERIFY(dynamic_cast<CParachute *>(copy.get()));
        QVERIFY(copy->isEqual(part));
        auto *chute = static_cast<CParachute *>(copy.get());
        // A difference of 5e-7 mm lies within the tolerance of isEqual.
        chute->setDia(1200 + 5e-7);
        QVERIFY(copy->isEqual(part));
        // Equality is case sensitive, although the lookup in the material file accepts a name in
        // other case.
        chute->setShroudLineMaterial(QStringLiteral("nylon"));
        QVERIFY(!copy->isEqual(part));
        chute->setShroudLineMaterial(QStringLiteral("Nylon"));
        chute->setChuteCount(2);
        QVERIFY(!copy->isEqual(part));
        QVERIFY(!part.isEqual(CRocketPart()));

        // The defaults are those of a new parachute, so the side count returns to 6 and the drag
        // coefficient to 0.75 rather than to zero.
        part.resetToDefaults(false);
        QCOMPARE(part.dia(), 0.0);
        QCOMPARE(part.sideCount(), 6);
        QCOMPARE(part.dragCoefficient(), 0.75);
        QVERIFY(part.shroudLineMaterial().isEmpty());
    }

    // Has to start with no CDesignSettings alive: the name is then set to empty, replacing what
    // the caller had. Constructing the object, without passing it on, is enough for the second
    // call to find the default file name.
    void databaseFileFromTheSettings()
    {
        CParachute part;
        QString name = QStringLiteral("before");
        part.databaseFileName(name);
        QCOMPARE(name, QString());
        CDesignSettings global;
        part.databaseFileName(name);
        QCOMPARE(name, QString("PCDATA.CSV"));
    }
};

ORVEX_TEST(TestCParachute)
#include "tst_CParachute.moc"
