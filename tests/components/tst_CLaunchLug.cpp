/*
 * Exercises the launch lug part from construction to text output: element table, XML round trip,
 * copying, scaling, validation, mass and surface figures, and radial seating on a parent. Sizes go
 * in as millimetres, while surfaces and gyration radii are compared in metres, so the expected
 * values are converted first. A slot ending in _data fills a table, and Qt Test runs the slot of
 * the same name without that ending once per row. The test slots build their own parts, so none
 * depends on another having run before it.
 */
#include "common/NumericCheck.h"
#include "model/CDesignSettings.h"
#include "common/ObjectXml.h"
#include "common/TestMain.h"
#include "components/CLaunchLug.h"
#include "components/CNoseCone.h"
#include "components/CTransition.h"
#include "model/CBodyTube.h"
#include "model/CRocket.h"

#include <QTest>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Returns a heap object that the caller must take over: the tests either wrap it in a unique_ptr
// or put the raw pointer into another part's attachedParts().
CLaunchLug *lug(double od, double id, double len)
{
    auto *part = new CLaunchLug;
    part->setOD(od);
    part->setID(id);
    part->setLen(len);
    return part;
}

// A sub-assembly: a plain part of that type holding other parts.
class Group : public CRocketPart
{
public:
    Group() { setPartType(PartType::SubAssembly); }
};

} // namespace

class TestCLaunchLug : public QObject
{
    Q_OBJECT
private slots:
    void newLaunchLug()
    {
        CRocket rocket;
        // The rocket is declared before the part, so it is destroyed after it and the pointer
        // passed here stays valid throughout.
        CLaunchLug part(&rocket);
        QCOMPARE(part.name(), QString("Launch lug"));
        const char *const names[] = {"OD", "ID", "Len", "FinishCode"};
        for (int i = 0; i < 4; ++i) {
            // The lug's own elements start at index 51, in the order of the names array. For
            // example i = 2 gives index 53, "Len", which is why 53 is checked as a length and 54,
            // "FinishCode", as an integer below.
            QCOMPARE(part.elementName(51 + i), names[i]);
            QCOMPARE(part.elementKind(51 + i), int(QzanElementKind::Element));
        }
        QCOMPARE(part.elementType(53), int(QzanValueType::Length));
        QCOMPARE(part.elementType(54), int(QzanValueType::Integer));
    }

    void writesReadsCopiesAndCompares()
    {
        std::unique_ptr<CLaunchLug> part(lug(5.5, 4.8, 50));
        part->setFinishCode(2);
        part->setRadialAngle(1.25);
        const QByteArray bytes = writtenBytes(*part);
        QVERIFY(bytes.contains("<OD>5.5</OD>"));
        QVERIFY(bytes.contains("<FinishCode>2</FinishCode>"));
        CLaunchLug read;
        QStringList errors;
        // The result code and the error list are checked separately, so a problem that is only
        // recorded in the list also fails the test.
        QCOMPARE(readObject<CLaunchLug_ParseState>(bytes, "LaunchLug", &read, &errors), QzanResult::Ok);
        QCOMPARE(errors, QStringList());
        QVERIFY(read.isEqual(*part));
        // Compared directly as well, so the finish code is proven to survive the round trip
        // without relying on isEqual().
        QCOMPARE(read.finishCode(), 2);

        // clone() without an argument returns a new object through the base type. The cast shows
        // that the copy is a real launch lug and not just a plain part with the shared fields.
        std::unique_ptr<CRocketPart> copy(part->clone());
        QVERIFY(dynamic_cast<CLaunchLug *>(copy.get()));
        QVERIFY(copy->isEqual(*part));
        // Comparison allows a small tolerance in length: a difference of 0.0000009 mm still counts
        // as equal, while 0.001 mm does not.
        read.setLen(50.0000009);
        QVERIFY(read.isEqual(*part));
        read.setLen(50.001);
        QVERIFY(!read.isEqual(*part));
        // The length goes back to 50 so that the finish code is the only remaining difference when
        // the next comparison is expected to fail.
        read.setLen(50);
        read.setFinishCode(1);
        QVERIFY(!read.isEqual(*part));
    }

    void scaleAndReset()
    {
        std::unique_ptr<CLaunchLug> part(lug(5.5, 4.8, 50));
        part->setPartMfg(QStringLiteral("Maker"));
        part->setXb(20);
        // Scaling covers the position as well as the three sizes: with factor 2, xb goes from 20
        // to 40 along with od from 5.5 to 11. The part must count as custom afterwards.
        QVERIFY(part->scaleBy(2));
        QCOMPARE(part->od(), 11.0);
        QCOMPARE(part->id(), 9.6);
        QCOMPARE(part->len(), 100.0);
        QCOMPARE(part->xb(), 40.0);
        QVERIFY(part->isCustom());
        part->setFinishCode(3);
        // Passing false resets the lug's sizes and finish code but leaves the position alone, so
        // xb keeps the scaled value of 40.
        part->resetToDefaults(false);
        QCOMPARE(part->od(), 0.0);
        QCOMPARE(part->finishCode(), 0);
        QCOMPARE(part->xb(), 40.0);
    }

    void validation_data()
    {
        QTest::addColumn<double>("od");
        QTest::addColumn<double>("id");
        QTest::addColumn<double>("len");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("sound") << 5.5 << 4.8 << 50.0 << QStringList();
        // With both diameters at 0 the comparison of OD with ID fails too, since 0 is not greater
        // than 0, so four messages appear instead of three. Their order here is the order in which
        // they must be reported.
        QTest::newRow("all zero") << 0.0 << 0.0 << 0.0
                                  << QStringList{"OD: The OD must be greater than zero.",
                                                 "ID: The ID must be greater than zero.",
                                                 "OD: The OD must be greater than the ID.",
                                                 "Len: The length must be greater than zero."};
        // Equal diameters are refused: the OD has to be strictly greater than the ID. Both are
        // above zero, so no other message joins this one.
        QTest::newRow("bore too wide") << 5.0 << 5.0 << 30.0
                                       << QStringList{"OD: The OD must be greater than the ID."};
    }
    void validation()
    {
        QFETCH(double, od);
        QFETCH(double, id);
        QFETCH(double, len);
        QFETCH(QStringList, messages);
        std::unique_ptr<CLaunchLug> part(lug(od, id, len));
        // A material is set so that the rows deal with nothing but sizes.
        part->setMaterial(QStringLiteral("Paper"));
        QCOMPARE(part->validate(), messages.isEmpty());
        QStringList actual;
        // Flattens the entries to "element: message" in their stored order, so the comparison
        // checks the sequence as well as the texts.
        for (const CDataChecker::Entry &entry : part->validationErrors().entries())
            actual << entry.elementName + ": " + entry.message;
        QCOMPARE(actual, messages);
    }

    void massAndSurfaces_data()
    {
        QTest::addColumn<int>("densityType");
        QTest::addColumn<double>("density");
        QTest::addColumn<double>("od");
        QTest::addColumn<double>("id");
        QTest::addColumn<double>("len");
        QTest::addColumn<double>("massG");
        // Bulk: ρ·π(R² − r²)·L; sheet: g/cm² over the outer wall; linear: g/mm along the lug.
        const double ringM2 = kPi * (std::pow(0.00275, 2) - std::pow(0.0024, 2));
        // Radii are in metres: the ring is π(0.00275² − 0.0024²) ≈ 5.663e-6 m². Times 0.05 m and
        // 800 kg/m³ that is about 0.000227 kg, and the final factor of 1000 turns it into 0.227 g.
        QTest::newRow("paper tube") << 0 << 800.0 << 5.5 << 4.8 << 50.0 << 800 * ringM2 * 0.05 * 1000;
        QTest::newRow("no density") << 0 << 0.0 << 5.5 << 4.8 << 50.0 << 0.0;
        QTest::newRow("no size") << 0 << 800.0 << 0.0 << 0.0 << 0.0 << 0.0;
        // The outer wall is unrolled in centimetres: π · 0.55 · 5.0 ≈ 8.64 cm², which at 0.02
        // g/cm² gives about 0.173 g. The inner wall adds nothing.
        QTest::newRow("sheet") << 1 << 0.02 << 5.5 << 4.8 << 50.0 << 0.02 * kPi * 0.55 * 5.0;
        QTest::newRow("per length") << 2 << 0.01 << 5.5 << 4.8 << 50.0 << 0.5;
    }
    void massAndSurfaces()
    {
        QFETCH(int, densityType);
        QFETCH(double, density);
        QFETCH(double, od);
        QFETCH(double, id);
        QFETCH(double, len);
        QFETCH(double, massG);
        std::unique_ptr<CLaunchLug> part(lug(od, id, len));
        part->setDensityType(densityType);
        part->setDensity(density);
        // The flag is raised by hand because calculateMass() must be seen to clear it, which is
        // checked right after the call.
        part->setRecalculate(true);
        part->calculateMass(true);
        QVERIFY(!part->recalculate());
        QVERIFY_ABSOLUTE(part->calcMass(), massG, 1e-9);
        QCOMPARE(part->calcCG(), len / 2);
        // Dividing a diameter in millimetres by 2000 halves it and converts it to metres in one
        // go: 5.5 becomes a radius of 0.00275.
        const double R = od / 2000;
        const double r = id / 2000;
        const double L = len / 1000;
        // Paint covers the outer wall only, without the bore or the ends.
        QVERIFY_ABSOLUTE(part->paintedSurface(), 2 * kPi * R * L, 1e-12);
        // Outer and inner wall and one end annulus.
        QVERIFY_ABSOLUTE(part->wettedSurface(), (2 * kPi * (R + r) * L + kPi * (R * R - r * r)), 1e-12);
        // A thick-walled tube's radii of gyration, within the rounding of the 0.289 and 0.707 factors.
        const double transverse = std::sqrt((3 * (R * R + r * r) + L * L) / 12);
        const double axial = std::sqrt((R * R + r * r) / 2);
        // Guards the row with no size, where a formula dividing by a zero mass or area would give
        // NaN.
        QVERIFY(std::isfinite(part->transverseGyrationRadius()));
        // The tolerance has to cover the rounded factor: 0.289 differs from 1/√12 ≈ 0.288675 by
        // about 0.11 %, which fits within 0.2 %.
        QVERIFY_RELATIVE(part->transverseGyrationRadius(), transverse, 2e-3);
        QVERIFY_RELATIVE(part->axialGyrationRadius(), axial, 2e-3);
    }

    void sitsOnItsBodyTube_data()
    {
        QTest::addColumn<int>("parentType");
        QTest::addColumn<bool>("inGroup");
        QTest::addColumn<double>("radialLoc");
        // On a body tube the lug touches the outer wall, so its centre lies at the sum of both
        // radii: (41.6 + 5.5) / 2 = 23.55 mm from the axis.
        QTest::newRow("body tube") << int(PartType::BodyTube) << false << (41.6 + 5.5) / 2;
        QTest::newRow("body tube through a sub-assembly") << int(PartType::BodyTube) << true << (41.6 + 5.5) / 2;
        // On a nose cone or transition the lug is not seated automatically; 7.0 is simply the
        // value the test enters beforehand.
        QTest::newRow("nose cone") << int(PartType::NoseCone) << false << 7.0;
        QTest::newRow("transition") << int(PartType::Transition) << false << 7.0;
    }
    void sitsOnItsBodyTube()
    {
        QFETCH(int, parentType);
        QFETCH(bool, inGroup);
        QFETCH(double, radialLoc);
        CRocket rocket;
        CRocketPart *parent = nullptr;
        if (parentType == PartType::BodyTube) {
            auto *tube = new CBodyTube;
            tube->setOD(41.6);
            tube->setID(40.5);
            tube->setLen(300);
            parent = tube;
        } else if (parentType == PartType::NoseCone) {
            auto *nose = new CNoseCone;
            nose->setLen(120);
            nose->setBaseDia(41.6);
            parent = nose;
        } else {
            auto *transition = new CTransition;
            transition->setFrontDia(41.6);
            transition->setRearDia(24.8);
            transition->setLen(50);
            parent = transition;
        }
        rocket.stage3Parts() << parent;
        CLaunchLug *part = lug(5.5, 4.8, 50);
        // A starting value that differs from 23.55, so the result tells whether the update
        // replaced the location or left it alone.
        part->setRadialLoc(7);
        part->setRadialAngle(0.5);
        // With a sub-assembly in between, the lug's direct owner is the group, and the seating has
        // to look further up to reach the tube.
        if (inGroup) {
            auto *group = new Group;
            group->attachedParts() << part;
            parent->attachedParts() << group;
        } else {
            parent->attachedParts() << part;
        }
        // Nothing before this has given the parts their owners, which the seating needs to find
        // the tube, so both steps are requested together.
        rocket.updateParts(UpdateStep::AssignOwner | UpdateStep::Recalculate);
        QCOMPARE(part->radialLoc(), radialLoc);
        QCOMPARE(part->radialAngle(), 0.5);
    }

    void description()
    {
        // The settings are not passed to any call; having the object alive is what makes its
        // length unit available to the description.
        CDesignSettings global;
        global.lengthUnit = LengthUnit::Millimeter;
        std::unique_ptr<CLaunchLug> part(lug(5.5, 4.8, 50));
        part->setXb(120);
        QString text = QStringLiteral("> ");
        // The text is appended behind what is already there, and the return value is the length of
        // the whole string, including the "> " prefix.
        const int length = part->appendDescription(text);
        QCOMPARE(text, QString("> OD: 5.50 mm, ID: 4.80 mm, Len: 50.00 mm, Loc: 120.00 mm\r\n"));
        QCOMPARE(length, text.size());
    }
};

// The test class uses Q_OBJECT inside a .cpp file, so the moc output has to be included at the end
// for its slots to be known to Qt.
ORVEX_TEST(TestCLaunchLug)
#include "tst_CLaunchLug.moc"
