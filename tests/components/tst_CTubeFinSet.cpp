/*
 * Tests a set of tubes placed round a body tube as fins: where they sit and how many fit, their
 * mass and surfaces, the equivalent flat fins used for the centre of pressure, and their XML and
 * parts database records. Many tests build a FinnedRocket, which attaches the tubes to a 40 mm
 * body and recalculates, since the radial location and the tube limit come from that pass.
 * Expected values are worked out in the tests or by the Barrowman reference. Two tests compare the
 * debug log and have to put the logging rules back afterwards.
 */
#include "common/BarrowmanReference.h"
#include "common/ElementNumber.h"
#include "common/NumericCheck.h"
#include "common/ObjectXml.h"
#include "common/TestMain.h"
#include "components/CNoseCone.h"
#include "components/CTubeFinSet.h"
#include "model/CBodyTube.h"
#include "model/CDesignSettings.h"
#include "model/CRocket.h"
#include "motors/CPartsDatabase.h"

#include <QFile>
#include <QRegularExpression>
#include <QLoggingCategory>
#include <QTest>

#include <cmath>

namespace {

// Global because a Qt message handler is a plain function that can carry no state. A test clears
// it before installing recordMessage.
QStringList g_messages;

// Takes in messages of any level and prints none of them, so it should be installed only around
// the call under test and the previous handler put back.
void recordMessage(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_messages.append(text);
}

constexpr double kPi = 3.14159265358979323846;

CBodyTube *bodyTube(double od, double len)
{
    auto *tube = new CBodyTube;
    tube->setOD(od);
    tube->setID(od - 1);
    tube->setLen(len);
    return tube;
}

// The caller takes over the new part: it goes into a rocket or into a unique_ptr, not both.
CTubeFinSet *tubeFins(int count, double od, double id, double len)
{
    auto *tubes = new CTubeFinSet;
    tubes->setTubeCount(count);
    tubes->setOD(od);
    tubes->setID(id);
    tubes->setLen(len);
    return tubes;
}

// A rocket of a conical nose (length 100, base 40) and a 40 x 300 tube whose base carries the
// tube fins; the rocket has recalculated.
struct FinnedRocket
{
    CRocket rocket;
    CNoseCone *nose = new CNoseCone;
    CBodyTube *tube = bodyTube(40, 300);
    CTubeFinSet *tubes;

    // The fins join the tube, so the caller must not delete them and may use the pointer only
    // while the design lives. With withNose false the nose is deleted here, and the nose member
    // must not be used afterwards.
    explicit FinnedRocket(CTubeFinSet *fins, bool withNose = true) : tubes(fins)
    {
        nose->setLen(100);
        nose->setBaseDia(40);
        if (withNose)
            rocket.stage3Parts() << nose;
        else
            delete nose;
        rocket.stage3Parts() << tube;
        // Measured from the base with offset 0, the tubes end flush with the body: with the nose,
        // 60 mm tubes begin at 100 + 300 - 60 = 340.
        tubes->setLocationMode(LocationMode::FromParentBase);
        tube->attachedParts() << tubes;
        // The owner pass comes first, as the recalculation places the tubes from the body they are
        // attached to.
        rocket.updateParts(UpdateStep::AssignOwner);
        rocket.updateParts(UpdateStep::Recalculate);
    }
};

QStringList messagesOf(const CRocketPart &part)
{
    QStringList messages;
    for (const CDataChecker::Entry &entry : part.validationErrors().entries())
        messages << entry.elementName + ": " + entry.message;
    return messages;
}

} // namespace

class TestCTubeFinSet : public QObject
{
    Q_OBJECT
private slots:
    void newTubeFinSet()
    {
        CRocket rocket;
        CTubeFinSet part(&rocket);
        QCOMPARE(part.rocket(), &rocket);
        QCOMPARE(part.name(), QString("Tube fins"));
        QCOMPARE(part.tubeCount(), 3);
        // Stays 0 until a recalculation has placed the tubes; before that, validation rejects even
        // the default three.
        QCOMPARE(part.maxTubesAllowed(), 0);
        const struct
        {
            const char *name;
            int type;
        } own[] = {{"OD", QzanValueType::Length},        {"ID", QzanValueType::Length},
                   {"Len", QzanValueType::Length},       {"FinishCode", QzanValueType::Integer},
                   {"TubeCount", QzanValueType::Integer}, {"MinTubeAngle", QzanValueType::Angle},
                   {"MaxTubesAllowed", QzanValueType::Integer}};
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(part.elementName(51 + i), own[i].name);
            QCOMPARE(part.elementKind(51 + i), int(QzanElementKind::Element));
            QCOMPARE(part.elementType(51 + i), own[i].type);
        }

        // The rocket creates tube fins and reads them by their element values.
        std::unique_ptr<CRocketPart> created(rocket.createPart(PartType::TubeFinSet, false));
        QVERIFY(dynamic_cast<CTubeFinSet *>(created.get()));
        part.setTubeCount(5);
        QCOMPARE(elementNumber(part, "TubeCount"), 5.0);
    }

    void placementAroundTheBody_data()
    {
        QTest::addColumn<double>("tubeOD");
        QTest::addColumn<double>("radialLoc");
        // Traced for the 20 mm tubes: the centre is at 20 + 10 = 30, the angle 2 asin(10 / 30) =
        // 38.94 degrees is cut to 38, and 360 / 38 = 9.47 gives 9. For 0.8 mm the angle 2.25
        // becomes 2, which gives 180 and is capped at 128.
        QTest::addColumn<int>("maxTubes");
        // On a 40 mm tube (radius 20). A tube of angle a fits 360 / floor(a in degrees) times.
        QTest::newRow("20 mm tubes: 2 asin(1/3), 38 degrees") << 20.0 << 30.0 << 9;
        QTest::newRow("10 mm tubes: 2 asin(1/5), 23 degrees") << 10.0 << 25.0 << 15;
        QTest::newRow("3 degrees") << 1.2 << 20.6 << 120;
        QTest::newRow("2 degrees: 180, capped") << 0.8 << 20.4 << 128;
        QTest::newRow("1 degree: 360, capped") << 0.53 << 20.265 << 128;
        // An angle of 0.57 degrees is cut to 0, which cannot divide 360, so the limit set
        // beforehand is kept.
        QTest::newRow("below a degree: the count stays") << 0.2 << 20.1 << 7;
    }
    void placementAroundTheBody()
    {
        QFETCH(double, tubeOD);
        QFETCH(double, radialLoc);
        QFETCH(int, maxTubes);
        CTubeFinSet *tubes = tubeFins(3, tubeOD, tubeOD * 0.9, 50);
        // Marker values: the 99 has to be overwritten in each row, the 7 in all but the last.
        tubes->setMaxTubesAllowed(7);
        tubes->setRadialLoc(99);
        FinnedRocket design(tubes);
        QVERIFY_ABSOLUTE(tubes->radialLoc(), radialLoc, 1e-9);
        // Seen from the rocket axis a tube of radius r at distance D takes up 2 asin(r / D).
        const double angle = 2 * std::asin(tubeOD / 2 / radialLoc);
        QVERIFY_ABSOLUTE(tubes->minTubeAngle(), angle, 1e-12);
        QVERIFY_ABSOLUTE(tubes->minTubeAngle(AngleUnit::Degree), angle * 180 / kPi, 1e-6);
        QCOMPARE(tubes->maxTubesAllowed(), maxTubes);
    }

    void twentyMillimetreTubesAroundAFortyMillimetreBody()
    {
        FinnedRocket design(tubeFins(3, 20, 18, 50));
        design.tubes->setMaterial(QStringLiteral("Paper"));
        // 2 asin(1/3) = 38.94 degrees.
        QVERIFY_ABSOLUTE(design.tubes->minTubeAngle(AngleUnit::Degree), 38.942, 1e-3);
        // The limit of 9 was stored when the design was built, so validate can judge a changed
        // count without another recalculation.
        design.tubes->setTubeCount(9);
        QVERIFY(design.tubes->validate());
        design.tubes->setTubeCount(10);
        QVERIFY(!design.tubes->validate());
        // The rocket reads the tube size by its element: the tubes stand out from the body.
        QCOMPARE(design.rocket.updateMaxDiameter(true), 40.0 + 2 * 20);
    }

    void validation_data()
    {
        QTest::addColumn<double>("od");
        QTest::addColumn<double>("id");
        QTest::addColumn<double>("len");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("recalculated");
        QTest::addColumn<QStringList>("messages");
        const QString tooMany = "TubeCount: The number of tubes that you have specified will not fit the current "
                                "design. Reduce the number of tubes.";
        QTest::newRow("nine fit") << 20.0 << 18.0 << 50.0 << 9 << true << QStringList();
        QTest::newRow("ten do not") << 20.0 << 18.0 << 50.0 << 10 << true << QStringList{tooMany};
        QTest::newRow("never placed: none fits") << 20.0 << 18.0 << 50.0 << 3 << false << QStringList{tooMany};
        // Tubes of no size take up no angle: the count of tubes that fit stays 0.
        QTest::newRow("no size") << 0.0 << 0.0 << 0.0 << 3 << true
                                 << QStringList{"OD: The OD must be greater than zero.",
                                                "OD: The OD must be greater than the ID.",
                                                "Len: The length must be greater than zero.", tooMany};
        // The bore must be strictly smaller: 20 against 20 is refused, and in the row above 0
        // against 0 as well.
        QTest::newRow("bore as wide as the tube")
            << 20.0 << 20.0 << 50.0 << 3 << true << QStringList{"OD: The OD must be greater than the ID."};
    }
    void validation()
    {
        QFETCH(double, od);
        QFETCH(double, id);
        QFETCH(double, len);
        QFETCH(int, count);
        QFETCH(bool, recalculated);
        QFETCH(QStringList, messages);
        CTubeFinSet *tubes = tubeFins(count, od, id, len);
        tubes->setMaterial(QStringLiteral("Paper"));
        if (recalculated) {
            FinnedRocket design(tubes);
            QCOMPARE(tubes->validate(), messages.isEmpty());
            QCOMPARE(messagesOf(*tubes), messages);
        } else {
            std::unique_ptr<CTubeFinSet> alone(tubes);
            QCOMPARE(alone->validate(), messages.isEmpty());
            QCOMPARE(messagesOf(*alone), messages);
        }
    }

    void tubeCentres_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("firstAngle");
        QTest::addColumn<double>("parentOffset");
        QTest::newRow("three on the rocket axis") << 3 << 0.0 << 0.0;
        QTest::newRow("four turned by a quarter") << 4 << kPi / 4 << 0.0;
        QTest::newRow("three on an off-axis tube") << 3 << 0.0 << 25.0;
    }
    void tubeCentres()
    {
        QFETCH(int, count);
        QFETCH(double, firstAngle);
        QFETCH(double, parentOffset);
        // A 100 mm tube holding a 40 mm inner tube whose axis lies parentOffset off the rocket axis
        // at a quarter turn, i.e. at (parentOffset, 0) in the cross-section.
        CRocket rocket;
        CBodyTube *outer = bodyTube(100, 400);
        CBodyTube *inner = bodyTube(40, 300);
        inner->setRadialLoc(parentOffset);
        inner->setRadialAngle(kPi / 2);
        CTubeFinSet *tubes = tubeFins(count, 20, 18, 50);
        tubes->setRadialAngle(firstAngle);
        rocket.stage3Parts() << outer;
        outer->attachedParts() << inner;
        inner->attachedParts() << tubes;
        rocket.updateParts(UpdateStep::AssignOwner);
        rocket.updateParts(UpdateStep::Recalculate);
        // 20 for the inner tube's radius plus 10 for the fin tube's, measured from the inner
        // tube's axis and therefore the same when that axis is moved by 25.
        QCOMPARE(tubes->radialLoc(), 30.0);

        QVector<QPointF> centres;
        QCOMPARE(tubes->tubeCentres(centres, LengthUnit::Millimeter), count);
        QCOMPARE(centres.size(), count);
        // The polar form rounds its sine and cosine to 5 decimals: 30 mm x 1e-5.
        constexpr double tolerance = 4e-4;
        for (int i = 0; i < count; ++i) {
            // The tubes are spread evenly from the first angle, which counts from the x axis. The
            // inner tube's own angle is counted differently: its quarter turn lies on the x axis.
            const double angle = firstAngle + i * 2 * kPi / count;
            QVERIFY_ABSOLUTE(centres[i].x(), (parentOffset + 30 * std::cos(angle)), tolerance, QString::number(i));
            QVERIFY_ABSOLUTE(centres[i].y(), 30 * std::sin(angle), tolerance, QString::number(i));
        }
        // Reuses the filled vector: the first entry must now be the value in centimetres, 3
        // instead of 30 from the inner tube's axis, so the call replaces what was there.
        tubes->tubeCentres(centres, LengthUnit::Centimeter);
        QVERIFY_ABSOLUTE(centres[0].x(), (parentOffset + 30 * std::cos(firstAngle)) / 10, tolerance / 10);
    }

    void massAndSurfaces_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("densityType");
        QTest::addColumn<double>("density");
        QTest::addColumn<double>("massG");
        // Tubes of OD 20, ID 18 and length 50 mm.
        const double ringM2 = kPi * (0.010 * 0.010 - 0.009 * 0.009);
        // Type 0 is a density in kg/m³ of the tube wall: the ring of 5.969e-5 m² by 0.05 m is
        // 2.985e-6 m³, which at 700 weighs about 2.089 g, and three tubes give 6.267 g.
        QTest::newRow("three paper tubes") << 3 << 0 << 700.0 << 3 * 700 * ringM2 * 0.05 * 1000;
        QTest::newRow("six paper tubes") << 6 << 0 << 700.0 << 6 * 700 * ringM2 * 0.05 * 1000;
        QTest::newRow("no density") << 3 << 0 << 0.0 << 0.0;
        // Type 1 uses the outer wall alone: π · 2 cm · 5 cm = 31.42 cm² at 0.05 g/cm² is 1.571 g a
        // tube, 4.712 g for three. Type 2 in the next row needs only the length, 0.02 · 50 = 1 g a
        // tube.
        QTest::newRow("sheet: g/cm2 over the outer wall") << 3 << 1 << 0.05 << 3 * 0.05 * kPi * 2.0 * 5.0;
        QTest::newRow("per length: g/mm") << 4 << 2 << 0.02 << 4 * 0.02 * 50;
        QTest::newRow("no tubes") << 0 << 0 << 700.0 << 0.0;
    }
    void massAndSurfaces()
    {
        QFETCH(int, count);
        QFETCH(int, densityType);
        QFETCH(double, density);
        QFETCH(double, massG);
        std::unique_ptr<CTubeFinSet> tubes(tubeFins(count, 20, 18, 50));
        tubes->setDensityType(densityType);
        tubes->setDensity(density);
        tubes->setRecalculate(true);
        QVERIFY(tubes->calculateMass(true));
        QVERIFY(!tubes->recalculate());
        QVERIFY_ABSOLUTE(tubes->calcMass(), massG, 1e-9);
        // Half the length, 50 / 2, also in the rows with no density or no tubes, where a division
        // by the total mass would give NaN.
        QCOMPARE(tubes->calcCG(), 25.0);
        // Each tube: outer and inner wall and one end ring.
        const double R = 0.010;
        const double r = 0.009;
        const double L = 0.05;
        const double surface = count * (2 * kPi * (R + r) * L + kPi * (R * R - r * r));
        QVERIFY_ABSOLUTE(tubes->paintedSurface(), surface, 1e-12);
        QVERIFY_ABSOLUTE(tubes->wettedSurface(), surface, 1e-12);
        // One tube's radii of gyration, within the rounding of the 0.289 and 0.707 factors.
        const double transverse = std::sqrt((3 * (R * R + r * r) + L * L) / 12);
        const double axial = std::sqrt((R * R + r * r) / 2);
        // The factor 0.289 stands for 1/√12 = 0.28868 and 0.707 for 1/√2. The first is about 0.11
        // percent high, which the relative tolerance of 0.2 percent allows for.
        QVERIFY_RELATIVE(tubes->transverseGyrationRadius(), transverse, 2e-3);
        QVERIFY_RELATIVE(tubes->axialGyrationRadius(), axial, 2e-3);
        // Without a rocket the tubes stand on the axis itself.
        QCOMPARE(tubes->radialLoc(), 10.0);
    }

    void equivalentFinSet_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("od");
        QTest::addColumn<double>("len");
        QTest::newRow("three 20 mm tubes") << 3 << 20.0 << 60.0;
        QTest::newRow("eight 12 mm tubes") << 8 << 12.0 << 45.0;
    }
    void equivalentFinSet()
    {
        QFETCH(int, count);
        QFETCH(double, od);
        QFETCH(double, len);
        FinnedRocket design(tubeFins(count, od, od - 1, len));
        // Barrowman's fin equations for count trapezoidal fins of root and tip chord len, span
        // S = 1.18 od swept forward by S, on a body of radius 20 against the 40 mm nose; the
        // chord term of the equivalent fin is its span.
        const double S = 1.18 * od;
        const barrowman::Trapezoid fin{len, len, S, -S};
        const double R = 20;
        const double d = 40;
        const double station = 100 + 300 - len;
        const double cna = barrowman::interference(R, S, 0.5) * barrowman::finsCNa(count, fin, S, d);
        const double xn = station + barrowman::finXN(fin);
        // Checks the reference against a formula done by hand before the part is compared with it:
        // 340 - 11.8 + 15 = 343.2 mm for the first row.
        QVERIFY_ABSOLUTE(xn, (station - S / 2 + len / 4), 1e-9);

        double partXN = 0;
        double partCNa = 0;
        // The centre of pressure comes back in the unit asked for, while the part stores it in
        // metres, hence the 1000 below. CNa has no length in it and stays the same in centimetres.
        design.tubes->barrowmanCP(partXN, partCNa, LengthUnit::Millimeter);
        QVERIFY_ABSOLUTE(partCNa, cna, 1e-9);
        QVERIFY_ABSOLUTE(partXN, xn, 1e-9);
        // The part keeps the values the rocket sums.
        QVERIFY_ABSOLUTE(design.tubes->barrowmanCNa(), cna, 1e-9);
        QVERIFY_ABSOLUTE(design.tubes->barrowmanXN(), xn / 1000, 1e-12);
        design.tubes->barrowmanCP(partXN, partCNa, LengthUnit::Centimeter);
        QVERIFY_ABSOLUTE(partXN, xn / 10, 1e-9);
        QVERIFY_ABSOLUTE(partCNa, cna, 1e-9);

        double orvexXN = 0;
        double orvexCNa = 0;
        // orvexCP keeps a pair of its own in the part, but for these tube fins it has to match the
        // Barrowman pair.
        design.tubes->orvexCP(orvexXN, orvexCNa, 0.7, LengthUnit::Millimeter);
        QVERIFY_ABSOLUTE(orvexCNa, cna, 1e-9);
        QVERIFY_ABSOLUTE(design.tubes->orvexXN(), xn / 1000, 1e-12);
        QVERIFY_ABSOLUTE(design.tubes->orvexCNa(), cna, 1e-9);

        // The rocket adds the cone's 2 at 2/3 of its length (the part's 0.666).
        const double noseXN = 0.666 * 100;
        QVERIFY_ABSOLUTE(design.rocket.barrowmanCNa(1), (2 + cna), 1e-9);
        QVERIFY_ABSOLUTE(design.rocket.barrowmanXN(1), (2 * noseXN + cna * xn) / (2 + cna), 1e-9);
    }

    void noEquivalentFinSet_data()
    {
        QTest::addColumn<double>("len");
        QTest::addColumn<double>("frontDia");
        QTest::newRow("no length") << 0.0 << 40.0;
        QTest::newRow("no reference diameter") << 60.0 << 0.0;
    }
    void noEquivalentFinSet()
    {
        QFETCH(double, len);
        QFETCH(double, frontDia);
        FinnedRocket design(tubeFins(3, 20, 18, len), false);
        // Changed after the recalculation: barrowmanCP has to look at the diameter when it is
        // called, not at a value kept from before.
        design.tube->setOD(frontDia);
        // Non-zero values here and in xn and cna show that the zeros afterwards are written and
        // not just left over.
        design.tubes->setBarrowmanCNa(5);
        double xn = 1;
        double cna = 1;
        design.tubes->barrowmanCP(xn, cna, LengthUnit::Millimeter);
        QCOMPARE(xn, 0.0);
        QCOMPARE(cna, 0.0);
        QCOMPARE(design.tubes->barrowmanCNa(), 0.0);
        QCOMPARE(design.tubes->barrowmanXN(), 0.0);
    }

    void logsTheTubeCorrelation()
    {
        // Without a nose cone and before the rocket measured its stage (length 0): the nose is taken
        // as CNa 2 and one tube's normal-force slope as 7.220335.
        std::unique_ptr<CTubeFinSet> tubes(tubeFins(3, 20, 18, 60));
        CRocket rocket;
        tubes->setRocket(&rocket);
        double xn = 0;
        double cna = 0;
        // Off unless the user asks for it: a recalculation writes nothing.
        g_messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
        tubes->barrowmanCP(xn, cna, LengthUnit::Millimeter);
        // Put back before the check, because a failing QVERIFY2 returns at once and would leave
        // the recorder installed.
        qInstallMessageHandler(previous);
        QVERIFY2(g_messages.isEmpty(), qPrintable(g_messages.join('\n')));

        QLoggingCategory::setFilterRules(QStringLiteral("orvex.components.tubefins.debug=true"));
        // Expected messages are announced before the call that logs them, and Qt Test fails the
        // test if one of them never comes. The optional minus lets a negative zero pass.
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression("^3 Tube fins \\(mm\\) lTube=60, dLbody=0, dXCP_4fin=-?0, .*"));
        // Six significant digits: 7.220335 prints as 7.22034, and 3 · 7.220335 = 21.661005 as
        // 21.661.
        QTest::ignoreMessage(QtDebugMsg, "dCN_afin=7.22034, dCN_nfins=21.661");
        QTest::ignoreMessage(QtDebugMsg, "Fin set equivalent: (mm) CNa=0, XN=0");
        tubes->barrowmanCP(xn, cna, LengthUnit::Millimeter);
        // The rules apply to the whole process; left on, they would make the following tests log
        // as well.
        QLoggingCategory::setFilterRules(QString());
    }

    void logsTheCorrelationOverTheStage()
    {
        // Three 20 mm tubes of 60 mm at the base of a 400 mm stage whose cone (2 at 0.666 of its
        // 100 mm) leads: r = 60 / 400, the four-fin CP d4 = (0.802286 - 0.385122 r² - 0.233723 r) Lb,
        // one tube's slope c1 = 7.220335 - 6.151326 Lb / (Lb + L), the fins' own CP at 340 + 60 / 4.
        FinnedRocket design(tubeFins(3, 20, 18, 60));
        // The rocket measures its stage when it recalculates.
        design.rocket.setRecalculate(true);
        design.rocket.RecalculateData();
        QCOMPARE(design.rocket.calculatedStageLength(1, LengthUnit::Millimeter), 400.0);
        const double L = 60;
        const double Lb = 400;
        const double r = L / Lb;
        const double d4 = (0.802286 - (0.385122 * r * r + 0.233723 * r)) * Lb;
        // With Lb / (Lb + L) = 400 / 460 the slope c1 is about 1.871 a tube, so cN is 5.614. X4
        // comes to about 294.19 and Xn to 279.25; their ratio 0.9492 times d4 = 303.42 puts
        // cpLocation near 288.0.
        const double c1 = 7.220335 - 6.151326 * Lb / (Lb + L);
        const double cN = 3 * c1;
        const double Xf = 340 + L / 4;
        const double noseXN = 0.666 * 100;
        const double X4 = (4 * c1 * Xf + 2 * noseXN) / (4 * c1 + 2);
        const double Xn = (cN * Xf + 2 * noseXN) / (cN + 2);
        const double cpLocation = Xn / X4 * d4;
        // %5 stands twice and QString::arg fills both places with the same number: the log shows
        // one value under dXCP_Nfins and dCPLoc.
        QTest::ignoreMessage(QtDebugMsg, qPrintable(QString("3 Tube fins (mm) lTube=60, dLbody=400, dXCP_4fin=%1, "
                                                            "dXCP_fin=%2, dXCP_4=%3, dXCP_N=%4, dXCP_Nfins=%5, "
                                                            "dCPLoc=%5")
                                                        .arg(d4)
                                                        .arg(Xf)
                                                        .arg(X4)
                                                        .arg(Xn)
                                                        .arg(cpLocation)));
        QTest::ignoreMessage(QtDebugMsg, qPrintable(QString("dCN_afin=%1, dCN_nfins=%2").arg(c1).arg(cN)));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Fin set equivalent: \\(mm\\) CNa=.*"));
        double xn = 0;
        double cna = 0;
        QLoggingCategory::setFilterRules(QStringLiteral("orvex.components.tubefins.debug=true"));
        design.tubes->barrowmanCP(xn, cna, LengthUnit::Millimeter);
        QLoggingCategory::setFilterRules(QString());
        // Pins the formula to a plain number, as d4 above only repeats it: r = 0.15 gives
        // (0.802286 - 0.043724) · 400.
        QVERIFY_ABSOLUTE(d4, 303.424922, 1e-6);
    }

    void writesReadsCopiesAndCompares()
    {
        std::unique_ptr<CTubeFinSet> tubes(tubeFins(6, 20, 18.5, 60));
        tubes->setFinishCode(2);
        tubes->setMinTubeAngle(0.68);
        tubes->setMaxTubesAllowed(9);
        tubes->setRadialLoc(30);
        const QByteArray bytes = writtenBytes(*tubes);
        // Whole numbers in length fields are written with a bare point, 20. and not 20.0, so the
        // byte comparison depends on that form.
        for (const char *element : {"<OD>20.</OD>", "<ID>18.5</ID>", "<Len>60.</Len>", "<FinishCode>2</FinishCode>",
                                    "<TubeCount>6</TubeCount>", "<MinTubeAngle>0.68</MinTubeAngle>",
                                    "<MaxTubesAllowed>9</MaxTubesAllowed>"})
            QVERIFY2(bytes.contains(element), element);
        CTubeFinSet read;
        QStringList errors;
        QCOMPARE(readObject<CTubeFinSet_ParseState>(bytes, "TubeFinSet", &read, &errors), QzanResult::Ok);
        QCOMPARE(errors, QStringList());
        QVERIFY(read.isEqual(*tubes));
        QCOMPARE(read.finishCode(), 2);

        std::unique_ptr<CRocketPart> copy(tubes->clone());
        QVERIFY(dynamic_cast<CTubeFinSet *>(copy.get()));
        QCOMPARE(copy->name(), QString("Tube fins"));
        QVERIFY(copy->isEqual(*tubes));
        // 9e-7 off is equal, 0.001 off is not; the angle is then put back so that the tube count
        // alone makes the last difference.
        read.setMinTubeAngle(0.6800009);
        QVERIFY(read.isEqual(*tubes));
        read.setMinTubeAngle(0.681);
        QVERIFY(!read.isEqual(*tubes));
        read.setMinTubeAngle(0.68);
        read.setTubeCount(5);
        QVERIFY(!read.isEqual(*tubes));

        // A count that does not parse leaves the count as it was.
        QCOMPARE(readObject<CTubeFinSet_ParseState>("<TubeFinSet><TubeCount>x</TubeCount></TubeFinSet>",
                                                    "TubeFinSet", &read),
                 QzanResult::Ok);
        QCOMPARE(read.tubeCount(), 5);
    }

    void scaleAndReset()
    {
        std::unique_ptr<CTubeFinSet> tubes(tubeFins(6, 20, 18, 60));
        tubes->setXb(10);
        tubes->setMaxTubesAllowed(9);
        QVERIFY(tubes->scaleBy(1.5));
        QCOMPARE(tubes->od(), 30.0);
        QCOMPARE(tubes->id(), 27.0);
        QCOMPARE(tubes->len(), 90.0);
        QCOMPARE(tubes->xb(), 15.0);
        QCOMPARE(tubes->tubeCount(), 6);
        // With false the reset returns the tube fields checked here to those of a new set but
        // leaves the offset, still 15 from the scaling.
        tubes->resetToDefaults(false);
        QCOMPARE(tubes->od(), 0.0);
        QCOMPARE(tubes->tubeCount(), 3);
        QCOMPARE(tubes->maxTubesAllowed(), 0);
        QCOMPARE(tubes->xb(), 15.0);
    }

    void description()
    {
        CDesignSettings global;
        global.lengthUnit = LengthUnit::Millimeter;
        FinnedRocket design(tubeFins(6, 20, 18, 60));
        // The location line names the part the tubes sit on, so the body needs a name. The
        // returned length is that of the whole string, prefix included.
        design.tube->setName(QStringLiteral("Main tube"));
        QString text = QStringLiteral("> ");
        const int length = design.tubes->appendDescription(text);
        QCOMPARE(text, QString("> N Tubes: 6 , OD: 20.00 mm , ID: 18.00 mm , Len: 60.00 mm\r\n"
                               "Location: 0.00 mm From the base of Main tube\r\n\r\n"));
        QCOMPARE(length, text.size());
    }

    void databaseRecord()
    {
        const QByteArray header = "Mfg,PartNo,Desc,Units,ID,OD,Len,Material\n";
        const QString path = orvextest::scratchDir(QStringLiteral("tube-fin-record")) + "/TFDATA.CSV";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(header);
        file.close();

        // The diameter has more decimals than the record keeps: it is stored as 20.1235, padded to
        // six places, and reading rounds to three, so 20.124 comes back. A set that passes through
        // the database does not keep its exact diameter.
        std::unique_ptr<CTubeFinSet> tubes(tubeFins(6, 20.12345, 18.5, 60));
        tubes->setPartMfg(QStringLiteral("Maker"));
        tubes->setPartNo(QStringLiteral("TF-20"));
        tubes->setPartDesc(QStringLiteral("Tube fin stock"));
        tubes->setMaterial(QStringLiteral("Paper"));
        {
            // The block destroys the database before the file is opened again, so the record is
            // read only after the database is done with it.
            CPartsDatabase database(path);
            QVERIFY(tubes->writeDatabaseRecord(database));
        }
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().mid(header.size()),
                 QByteArray("Maker,TF-20,Tube fin stock,mm,18.500000,20.123500,60.000000,Paper\n"));
        file.close();

        CTubeFinSet read;
        read.setPartMfg(QStringLiteral("Maker"));
        read.setPartNo(QStringLiteral("TF-20"));
        CPartsDatabase database(path);
        QVERIFY(read.readDatabaseRecord(database, false));
        QCOMPARE(read.partDesc(), QString("Tube fin stock"));
        QCOMPARE(read.id(), 18.5);
        QCOMPARE(read.od(), 20.124);
        QCOMPARE(read.len(), 60.0);
        QCOMPARE(read.material(), QString("Paper"));
        // The tube count is not part of the record.
        QCOMPARE(read.tubeCount(), 3);
    }

    // Catalogue values no tube has: the recalculation stays defined and keeps the tube limit it had
    // where the tube angle is no number.
    void hostileCatalogueValues_data()
    {
        QTest::addColumn<QByteArray>("units");
        QTest::addColumn<QByteArray>("od");
        // A new set has a limit of 0, so 0 in a row means the recalculation left it alone.
        QTest::addColumn<int>("maxTubes");
        // Beyond the doubles once converted to millimetres.
        QTest::newRow("1e308 ft") << QByteArray("ft") << QByteArray("1e308") << 0;
        // 1e306 m is 1e309 mm, above the largest double of about 1.8e308, so the diameter is
        // infinite. Radius over distance is then infinity by infinity, a NaN, and no limit can be
        // drawn from it.
        QTest::newRow("1e306 m") << QByteArray("m") << QByteArray("1e306") << 0;
        // Not numbers: the diameter stays 0.
        QTest::newRow("2e308 mm") << QByteArray("mm") << QByteArray("2e308") << 0;
        QTest::newRow("NaN mm") << QByteArray("mm") << QByteArray("nan") << 0;
        // Half a turn per tube: two fit.
        QTest::newRow("1e308 mm") << QByteArray("mm") << QByteArray("1e308") << 2;
    }

    void hostileCatalogueValues()
    {
        QFETCH(QByteArray, units);
        QFETCH(QByteArray, od);
        const QString path = orvextest::scratchDir(QStringLiteral("tube-fin-hostile")) + "/TFDATA.CSV";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("Mfg,PartNo,Desc,Units,ID,OD,Len,Material\nMaker,TF-X,Tube fin stock," + units + ",0," + od
                   + ",1,Paper\n");
        file.close();
        auto *tubes = new CTubeFinSet;
        tubes->setPartMfg(QStringLiteral("Maker"));
        tubes->setPartNo(QStringLiteral("TF-X"));
        CPartsDatabase database(path);
        QVERIFY(tubes->readDatabaseRecord(database, false));
        // For 1e308 mm the body's 20 mm vanish in rounding: radius and distance are both 5e307,
        // the ratio is 1 and 2 asin(1) is 180 degrees, so 360 / 180 = 2.
        FinnedRocket finned(tubes);
        QTEST(finned.tubes->maxTubesAllowed(), "maxTubes");
    }
};

ORVEX_TEST(TestCTubeFinSet)
#include "tst_CTubeFinSet.moc"
