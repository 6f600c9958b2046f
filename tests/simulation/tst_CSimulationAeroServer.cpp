/*
 * Exercises the simulation's coefficient server from two sides. Constant polynomial tables are
 * handed to it whose closed form the test computes itself, and tables it fills from reference
 * designs are compared with the results of the rocket in the same document. Control runs from
 * setRocket through setStage and setConditions to the evaluated slope, centre of pressure and
 * margins. The server is given a pointer to the document's rocket, so the document is declared
 * first and outlives the server.
 */
#include "ReferenceDesignFiles.h"
#include "common/TestMain.h"
#include "common/NumericCheck.h"
#include "foundation/QzanErrors.h"
#include "model/COrvexDoc.h"
#include "simulation/CSimulationAeroServer.h"

#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// π/2 in double precision. It is also the angle at which folding to π − angle changes nothing.
constexpr double kHalfPi = 1.5707963267948966;

// The expected Mach grid, written out here so that a changed point in the server fails the tests.
// The last point, 100, is the Mach number a server is left with after a fill.
const double kGrid[] = {0.01, 0.2, 0.5, 0.6, 0.8, 0.85, 0.9, 0.95, 1.0, 1.05,
                        1.1,  1.2, 2.0, 2.05, 2.1, 2.15, 3.0, 4.0, 100.0};

std::unique_ptr<COrvexDoc> openDesign(const char *fileName)
{
    return openReferenceDesign(QLatin1String(fileName));
}

// Rounds to three decimals with halves going away from zero, as std::round does: −0.0625 becomes
// −62.5, then −63, then −0.063. The expected table values have to be rounded this way before they
// match the server's.
double thousandth(double calibres)
{
    return std::round(calibres * 1000) / 1000;
}

// Counts the recalculations.
class CountingServer : public CSimulationAeroServer
{
public:
    int recalculations = 0;
    // Virtual, so calls made from inside the base class are counted too. Forwarding to the base
    // keeps the server's results real while they are being counted.
    void recalculate() override
    {
        ++recalculations;
        CSimulationAeroServer::recalculate();
    }
};

// One row, so that the value holds at every Mach number.
CPolynomialData constantTable(double a, double b, double c)
{
    CPolynomialData table;
    table.setRow(0, 0.5, a, b, c);
    table.setCount(1);
    return table;
}

// Gives all rows nonzero values, also those past the count, so that a test can tell a row set to
// zero from one left alone. Row 0 gets 7, 8, 9, 10 and row 1 gets 8, 9, 10, 11.
void junkRows(CPolynomialData &table)
{
    for (int row = 0; row < CPolynomialData::RowCount; ++row)
        table.setRow(row, 7 + row, 8 + row, 9 + row, 10 + row);
    // Differs from the 19 rows a fill leaves, so an unchanged count shows.
    table.setCount(3);
}

} // namespace

// Qt Test runs the private slots as separate cases; a slot ending in _data supplies the rows for
// the slot of the same name without the suffix. The cases share no state, since each builds its
// own server.
class TestCSimulationAeroServer : public QObject
{
    Q_OBJECT
private slots:
    void freshServerHasItsGridAndNoCondition()
    {
        const CSimulationAeroServer server;
        QCOMPARE(server.velocity(), -1000000.0);
        QCOMPARE(server.machGrid().size(), 19);
        for (int i = 0; i < 19; ++i)
            QCOMPARE(server.machGrid()[i], kGrid[i]);
        // QCOMPARE on doubles is a relative comparison, so against 0.0 it passes for an exact zero
        // alone.
        QCOMPARE(server.normalForceSlope(), 0.0);
        QCOMPARE(server.currentDragCoefficient(), 0.0);
    }

    void withoutADesignEverythingIsZero()
    {
        CSimulationAeroServer server;
        const QRegularExpression logLine(QStringLiteral("without a design"));
        // One ignoreMessage covers one warning and must come before the call that logs it. A
        // warning that does not arrive fails the test, so all four calls below are required to
        // log.
        QTest::ignoreMessage(QtWarningMsg, logLine);
        server.setStage(0);
        QTest::ignoreMessage(QtWarningMsg, logLine);
        server.setConditions(0.5, 0.1);
        CPolynomialData table;
        junkRows(table);
        // Copied after the junk was written: the comparison below proves that the two fills leave
        // the table as it was rather than clearing it.
        const CPolynomialData before = table;
        QTest::ignoreMessage(QtWarningMsg, logLine);
        server.fillDragTable(0, &table);
        QTest::ignoreMessage(QtWarningMsg, logLine);
        server.fillNormalForceTable(0, &table, true);
        QVERIFY(table.isEqual(before));
        QCOMPARE(server.normalForceSlope(), 0.0);
        QCOMPARE(server.centerOfPressure(LengthUnit::Millimeter), 0.0);
        QCOMPARE(server.dragTerm(4), 0.0);
    }

    void coefficientTablesByAngle_data()
    {
        QTest::addColumn<double>("angle");
        QTest::addColumn<double>("evaluatedAt");
        QTest::newRow("0.3 rad") << 0.3 << 0.3;
        // Folding leaves the sine unchanged but not the linear terms: with A = 2, A α is 4 at 2.0
        // rad and about 2.283 at π − 2.0.
        QTest::newRow("2.0 rad folds to pi - 2.0") << 2.0 << M_PI - 2.0;
        QTest::newRow("90 degrees") << kHalfPi << kHalfPi;
    }
    void coefficientTablesByAngle()
    {
        QFETCH(double, angle);
        QFETCH(double, evaluatedAt);
        const std::unique_ptr<COrvexDoc> document = openDesign("single_stage_three_fins.rkt");
        QVERIFY(document);
        CSimulationAeroServer server;
        server.setRocket(&document->rocket());
        server.setConditions(0.5, angle);
        const CPolynomialData normal = constantTable(2, 3, 0.5);
        const CPolynomialData centre = constantTable(10, 12, 4);
        server.evaluateCoefficientTables(&normal, &centre);
        // CNa = A α + B sin²α + C α; CP = C' sin²α + (A' n1 + B' n2) / CNa.
        const double s = std::pow(std::sin(evaluatedAt), 2);
        // The two parts of the normal force act at different centres: the A and B terms at A', the
        // C term at B'. At 0.3 rad s is about 0.0873, so n1 is about 0.862 and n2 is 0.15; the
        // centre is then 0.349 + 10.42 / 1.012, about 10.65.
        const double n1 = 2 * evaluatedAt + 3 * s;
        const double n2 = 0.5 * evaluatedAt;
        QVERIFY_RELATIVE(server.normalForcePart1(), n1, 1e-9);
        QVERIFY_RELATIVE(server.normalForcePart2(), n2, 1e-9);
        QVERIFY_RELATIVE(server.normalForceSlope(), n1 + n2, 1e-9);
        QCOMPARE(server.pressureCenterPart1(LengthUnit::Millimeter), 10.0);
        QCOMPARE(server.pressureCenterPart2(LengthUnit::Millimeter), 12.0);
        QVERIFY_RELATIVE(server.centerOfPressure(LengthUnit::Millimeter), 4 * s + (10 * n1 + 12 * n2) / (n1 + n2),
                         1e-9);
    }

    // With A, B and C all 0 there is no force to divide by at any angle. The centre is then
    // expected to be 0 as a whole: the C' term, 4 sin²(0.4) or about 0.607, is not added either.
    void noNormalForceGivesTheUndividedCentre()
    {
        const std::unique_ptr<COrvexDoc> document = openDesign("single_stage_three_fins.rkt");
        QVERIFY(document);
        CSimulationAeroServer server;
        server.setRocket(&document->rocket());
        server.setConditions(0.5, 0.4);
        const CPolynomialData normal = constantTable(0, 0, 0);
        const CPolynomialData centre = constantTable(10, 12, 4);
        server.evaluateCoefficientTables(&normal, &centre);
        QCOMPARE(server.normalForceSlope(), 0.0);
        QCOMPARE(server.centerOfPressure(LengthUnit::Millimeter), 0.0);
    }

    // Where the normal force vanishes the centre is its limit towards that angle, here taken by
    // evaluating the tables' closed form a little off it.
    void theCentreWhereTheNormalForceVanishesIsItsLimit_data()
    {
        QTest::addColumn<QList<double>>("normal"); // A, B, C
        QTest::addColumn<double>("angle");
        QTest::addColumn<double>("approachedFrom");
        // Small enough to stand for the limit, yet large enough to keep n1 + n2 away from zero. It
        // serves both ends, because 180 degrees folds to 0.
        const double off = 1e-5;
        // The linear terms dominate near 0, so the limit is (10 · 2 + 12 · 0.5) / 2.5 = 10.4.
        QTest::newRow("slopes at 0") << QList<double>{2, 3, 0.5} << 0.0 << off;
        QTest::newRow("slopes at 180 degrees") << QList<double>{2, 3, 0.5} << M_PI << off;
        // Without linear terms the force vanishes as the square of the angle. n2 is 0, so the
        // limit is the first centre, 10.
        QTest::newRow("sin squared alone at 0") << QList<double>{0, 3, 0} << 0.0 << off;
        QTest::newRow("sin squared alone at 180 degrees") << QList<double>{0, 3, 0} << M_PI << off;
    }
    void theCentreWhereTheNormalForceVanishesIsItsLimit()
    {
        QFETCH(QList<double>, normal);
        QFETCH(double, angle);
        QFETCH(double, approachedFrom);
        const std::unique_ptr<COrvexDoc> document = openDesign("single_stage_three_fins.rkt");
        QVERIFY(document);
        CSimulationAeroServer server;
        server.setRocket(&document->rocket());
        server.setConditions(0.5, angle);
        const CPolynomialData normalTable = constantTable(normal[0], normal[1], normal[2]);
        const CPolynomialData centreTable = constantTable(10, 12, 4);
        server.evaluateCoefficientTables(&normalTable, &centreTable);
        // A bound instead of a comparison with 0.0, which would demand an exact zero: in floating
        // point the sine of M_PI is about 1.2e-16.
        QVERIFY(std::abs(server.normalForceSlope()) < 1e-12);
        const double e = approachedFrom;
        const double s = std::pow(std::sin(e), 2);
        const double n1 = normal[0] * e + normal[1] * s;
        const double n2 = normal[2] * e;
        const double limit = 4 * s + (10 * n1 + 12 * n2) / (n1 + n2);
        // The value taken at 1e-5 is itself less than 1e-5 away from the true limit for these
        // tables, well inside the tolerance.
        QVERIFY2(std::abs(server.centerOfPressure(LengthUnit::Millimeter) - limit) < 1e-3,
                 qPrintable(QStringLiteral("%1 instead of %2").arg(server.centerOfPressure(LengthUnit::Millimeter)).arg(limit)));
    }

    void sameConditionsRecalculateOnce()
    {
        const std::unique_ptr<COrvexDoc> document = openDesign("single_stage_three_fins.rkt");
        QVERIFY(document);
        CountingServer server;
        server.setRocket(&document->rocket());
        // Setting the rocket alone recalculates nothing; the work waits until conditions are set.
        QCOMPARE(server.recalculations, 0);
        server.setConditions(0.2, 0);
        server.setConditions(0.2, 0);
        QCOMPARE(server.recalculations, 1);
        server.setConditions(0.2, 0.1);
        QCOMPARE(server.recalculations, 2);
        // Writing back the current velocity is no change and must not cost a recalculation.
        server.setVelocity(server.velocity());
        QCOMPARE(server.recalculations, 2);
    }

    // The normal-force and CP rows are one value for every Mach number: no recalculation per row.
    void fillsOfOneValueRecalculateOnceAfterTheStage_data()
    {
        QTest::addColumn<bool>("normalForce");
        QTest::newRow("normal force") << true;
        QTest::newRow("centre of pressure") << false;
    }

    void fillsOfOneValueRecalculateOnceAfterTheStage()
    {
        QFETCH(bool, normalForce);
        const std::unique_ptr<COrvexDoc> document = openDesign("single_stage_three_fins.rkt");
        QVERIFY(document);
        CountingServer server;
        server.setRocket(&document->rocket());
        server.setConditions(0.2, 0);
        // Taken after setConditions, so that the difference below counts the fill alone.
        const int before = server.recalculations;
        CPolynomialData table;
        if (normalForce)
            server.fillNormalForceTable(0, &table, false);
        else
            server.fillCenterOfPressureTable(0, &table);
        // One for the stage, one for the last grid point.
        QCOMPARE(server.recalculations - before, 2);
        // The server ends at the last grid point even though the points before it were passed
        // without recalculating.
        QCOMPARE(server.mach(), 100.0);
        QCOMPARE(table.count(), 19);
    }

    // Stage numbers are zero-based combinations: 0 is the sustainer alone. On a one-stage design a
    // higher number is not taken over and triggers no recalculation, and a fill asked for
    // combination 2 gives the sustainer's table.
    void oneStageDesignKeepsItsCombination()
    {
        const std::unique_ptr<COrvexDoc> document = openDesign("single_stage_three_fins.rkt");
        QVERIFY(document);
        CountingServer server;
        server.setRocket(&document->rocket());
        server.setStage(1);
        server.setStage(2);
        server.setStage(7);
        QCOMPARE(server.stage(), 0);
        QCOMPARE(server.recalculations, 0);
        CPolynomialData sustainer;
        CPolynomialData threeStages;
        server.fillNormalForceTable(0, &sustainer, false);
        server.fillNormalForceTable(2, &threeStages, false);
        QVERIFY(threeStages.isEqual(sustainer));
    }

    void normalForceFillWritesTheGridAndZerosBelow()
    {
        const std::unique_ptr<COrvexDoc> document = openDesign("two_stage_boattail.rkt");
        QVERIFY(document);
        CRocket &rocket = document->rocket();
        CSimulationAeroServer server;
        server.setRocket(&rocket);
        CPolynomialData table;
        junkRows(table);
        // Combination 1 means two stages here, while orvexCNa counts stages from 1, hence the 2 in
        // the expected value.
        server.fillNormalForceTable(1, &table, false);
        QCOMPARE(server.stage(), 1);
        QCOMPARE(table.count(), 19);
        // Runs past the 19 grid rows up to RowCount, because the fill must also clear the junk in
        // the rows below the grid.
        for (int row = 0; row < CPolynomialData::RowCount; ++row) {
            double x = -1;
            double a = -1;
            double b = -1;
            double c = -1;
            QVERIFY(table.row(row, x, a, b, c));
            QCOMPARE(x, row < 19 ? kGrid[row] : 0.0);
            QCOMPARE(a, 0.0);
            // The whole CNa goes into B, the factor of sin²α, so at 90 degrees the normal force
            // equals CNa.
            QCOMPARE(b, row < 19 ? rocket.orvexCNa(2) : 0.0);
            QCOMPARE(c, 0.0);
        }
        // The server keeps the last grid point's state.
        QCOMPARE(server.mach(), 100.0);
    }

    void centreOfPressureFillInCalibres_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("combo");
        QTest::newRow("one stage") << "single_stage_three_fins.rkt" << 0;
        QTest::newRow("two stages") << "two_stage_boattail.rkt" << 1;
        QTest::newRow("three stages") << "three_stage_pod_ring_tail.rkt" << 2;
        // The same design as the row above with combination 0: the number picks the combination,
        // not the design's stage count.
        QTest::newRow("sustainer of three") << "three_stage_pod_ring_tail.rkt" << 0;
    }
    void centreOfPressureFillInCalibres()
    {
        QFETCH(QString, fileName);
        QFETCH(int, combo);
        const std::unique_ptr<COrvexDoc> document = openDesign(qPrintable(fileName));
        QVERIFY(document);
        CRocket &rocket = document->rocket();
        CSimulationAeroServer server;
        server.setRocket(&rocket);
        CPolynomialData table;
        junkRows(table);
        server.fillCenterOfPressureTable(combo, &table);
        // Both locations are in millimetres; dividing by this diameter turns them into calibres,
        // the unit of the table.
        const double reference = rocket.staticMarginReferenceDiameter(LengthUnit::Millimeter);
        const double own = rocket.orvexXN(combo + 1) / reference;
        const double cutout = rocket.cutoutCPLocation(combo + 1) / reference;
        // From the own-method CP at 0 to the cut-out CP at 90 degrees: negative when the cut-out
        // CP lies ahead.
        const double expectedB = thousandth((cutout - own) / kHalfPi);
        // With own at 10 and cut-out at 8 calibres, B is (8 − 10) / 1.5708, about −1.273. The
        // check needs the two locations to differ by more than the rounding removes.
        QCOMPARE(expectedB < 0, own > cutout);
        for (int row = 0; row < 19; ++row) {
            double x = 0;
            double a = 0;
            double b = 0;
            double c = -1;
            table.row(row, x, a, b, c);
            QCOMPARE(x, kGrid[row]);
            // A and B are rounded separately: B comes from the unrounded locations, not from the
            // rounded A.
            QVERIFY_ABSOLUTE(a, thousandth(own), 1e-12);
            QVERIFY_ABSOLUTE(b, expectedB, 1e-12);
            QCOMPARE(c, 0.0);
        }
    }

    void noReferenceLengthGivesAnEmptyCentreTable()
    {
        const std::unique_ptr<COrvexDoc> document = openDesign("single_stage_three_fins.rkt");
        QVERIFY(document);
        CRocket &rocket = document->rocket();
        // Reference choice 2 together with a user diameter of 0 leaves the design without a length
        // to divide by.
        rocket.setStaticMarginRef(2);
        rocket.setUserRefDiameter(0);
        CSimulationAeroServer server;
        server.setRocket(&rocket);
        CPolynomialData table;
        junkRows(table);
        QTest::ignoreMessage(QtWarningMsg, "Coefficient server: the design has no reference length; its CP table holds 0.");
        server.fillCenterOfPressureTable(0, &table);
        for (int row = 0; row < CPolynomialData::RowCount; ++row) {
            double x = 0;
            // Starting at −1 makes a row that is not read back sum to −3 instead of 0.
            double a = -1;
            double b = -1;
            double c = -1;
            table.row(row, x, a, b, c);
            QCOMPARE(a + b + c, 0.0);
        }
    }

    // The design's own method at 90 degrees: with its tables filled by the server, the slope is
    // the own-method CNa over π/2 and the CP the own-method CP in calibres, rounded to 0.001.
    void ownMethodOfTheReferenceDesigns_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("stages");
        // The stage count is part of the row name because a design appears once for each
        // combination tested.
        const auto row = [](const char *file, int stages) {
            QTest::addRow("%s, %d", file, stages) << QString::fromLatin1(file) << stages;
        };
        row("single_stage_three_fins.rkt", 1);
        row("two_stage_boattail.rkt", 1);
        row("two_stage_boattail.rkt", 2);
        row("three_stage_pod_ring_tail.rkt", 1);
        row("three_stage_pod_ring_tail.rkt", 2);
        row("three_stage_pod_ring_tail.rkt", 3);
        row("tube_fins.rkt", 1);
        row("custom_fins_tab.rkt", 1);
        row("cluster_mount.rkt", 1);
    }
    void ownMethodOfTheReferenceDesigns()
    {
        QFETCH(QString, fileName);
        QFETCH(int, stages);
        const std::unique_ptr<COrvexDoc> document = openDesign(qPrintable(fileName));
        QVERIFY(document);
        CRocket &rocket = document->rocket();
        QVERIFY(rocket.hasCPCalcFlag(CPMethod::Orvex));
        // Must run before the 90-degree values are read, which are then compared with values
        // derived here from CNa and XN.
        QVERIFY(rocket.proCalculateCN());
        const double reference = rocket.staticMarginReferenceDiameter(LengthUnit::Millimeter);
        QVERIFY(reference > 0);
        const double cna90 = rocket.orvexCNa(stages) / kHalfPi;
        // Rounded in calibres and then turned back into millimetres: an XN of 612.34 mm with a 50
        // mm reference is 12.2468, rounds to 12.247 and comes back as 612.35 mm.
        const double xn90 = reference * thousandth(rocket.orvexXN(stages) / reference);
        QVERIFY(cna90 > 0);
        QVERIFY_RELATIVE(rocket.orvexCNa90(stages), cna90, 1e-12);
        QVERIFY_RELATIVE(rocket.orvexXN90(stages), xn90, 1e-12);
        // The file holds them as saved.
        COrvexDoc saved;
        QString errorText;
        QCOMPARE(saved.loadFile(QStringLiteral(ORVEX_TEST_DATA "/designs/") + fileName, errorText), QzanResult::Ok);
        QString text;
        QVERIFY(saved.rocket().elementTextByName("OrvexCNa90", text));
        // The saved text is a comma-separated list indexed by the number of stages, so entry 0 is
        // passed over. A list that is too short gives 0, which fails because cna90 is known to be
        // positive.
        QVERIFY_RELATIVE(text.split(',').value(stages).toDouble(), cna90, 1e-12);
        QVERIFY(saved.rocket().elementTextByName("OrvexXN90", text));
        QVERIFY_RELATIVE(text.split(',').value(stages).toDouble(), xn90, 1e-12);

        // A server of its own agrees.
        CSimulationAeroServer server;
        server.setRocket(&rocket);
        server.setStage(stages - 1);
        server.setConditions(0.2, kHalfPi);
        // The server's slope is the full coefficient at the current angle; dividing by π/2 gives
        // it per radian, as the rocket stores it.
        QVERIFY_RELATIVE(server.normalForceSlope() / kHalfPi, cna90, 1e-12);
        // The server works with tables it filled in calibres here, so the value comes back in
        // calibres whatever the unit argument says, and the reference diameter turns it into
        // millimetres.
        QVERIFY_RELATIVE(reference * server.centerOfPressure(LengthUnit::Millimeter), xn90, 1e-12);
    }

    // The CG at burnout is that of the combination's stages, each alone with burnt-out motors, by
    // mass; the margins are XN − CG / reference length.
    void burnoutCGAndStaticMarginsOfTheReferenceDesigns_data() { ownMethodOfTheReferenceDesigns_data(); }
    void burnoutCGAndStaticMarginsOfTheReferenceDesigns()
    {
        QFETCH(QString, fileName);
        QFETCH(int, stages);
        const std::unique_ptr<COrvexDoc> document = openDesign(qPrintable(fileName));
        QVERIFY(document);
        CRocket &rocket = document->rocket();
        double moment = 0;
        double mass = 0;
        for (int stage = 1; stage <= stages; ++stage) {
            double cgMm = 0;
            double massG = 0;
            // Queried for one stage at a time and summed as moments: 100 g at 300 mm and 50 g at
            // 600 mm balance at 60000 / 150 = 400 mm.
            rocket.massAndCG(stage, cgMm, massG, MassFlag::BurntOut);
            moment += cgMm * massG;
            mass += massG;
        }
        QVERIFY(mass > 0);
        const double burnoutMm = moment / mass;
        CSimulationAeroServer server;
        server.setRocket(&rocket);
        server.setStage(stages - 1);
        server.setConditions(0.3, 0.1);
        QVERIFY_RELATIVE(server.cgAtBurnout(LengthUnit::Millimeter), burnoutMm, 1e-9);
        QVERIFY_RELATIVE(server.cgAtLaunch(LengthUnit::Millimeter), rocket.calculatedCG(stages), 1e-12);
        const double reference = rocket.staticMarginReferenceDiameter(LengthUnit::Millimeter);
        // Already in calibres, which is why the margins below divide the CG by the reference
        // diameter but not this value.
        const double xn = server.centerOfPressure(LengthUnit::Millimeter);
        QVERIFY_ABSOLUTE(server.staticMarginAtLaunch(), xn - rocket.calculatedCG(stages) / reference, 1e-9);
        QVERIFY_ABSOLUTE(server.staticMarginAtBurnout(), xn - burnoutMm / reference, 1e-9);
    }
};

// The moc output is included below because the Q_OBJECT class is declared in this source file;
// without it the class's meta-object would be undefined.
ORVEX_TEST(TestCSimulationAeroServer)
#include "tst_CSimulationAeroServer.moc"
