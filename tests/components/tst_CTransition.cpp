/*
 * Tests a transition, the conical or curved piece that joins two diameters: its elements, copying,
 * scaling, checks, description and above all its equivalent nose. That is the full nose shape
 * whose base is the larger diameter and which, cut at an offset from its tip, leaves the
 * transition. findEquivalentNose searches for its length and stores length and offset, and
 * radiusAt then follows the outline they give. makeTransition sets the inputs of that search, in
 * millimetres. A search that fails returns false and leaves the stored pair as it was.
 */
#include "common/NoseProfiles.h"
#include "common/NumericCheck.h"
#include "common/ObjectXml.h"
#include "common/TestMain.h"
#include "components/CTransition.h"
#include "model/CDesignSettings.h"
#include "model/CRocket.h"

#include <QTest>

namespace {

// The sizes in millimetres all differ, so a field that is swapped or dropped on the way through a
// file or a copy shows up. The nose values fit together: 150.25 less the length 60 is the offset
// 90.25.
void fillTransition(CTransition &transition)
{
    transition.setName(QStringLiteral("Boattail"));
    transition.setFrontDia(41.6);
    transition.setRearDia(24.8);
    transition.setLen(60);
    transition.setFinishCode(1);
    transition.setFrontShoulderLen(20);
    transition.setRearShoulderLen(15);
    transition.setConstructionType(1);
    transition.setWallThickness(1.2);
    transition.setFrontShoulderDia(40.5);
    transition.setRearShoulderDia(24.1);
    transition.setCoreDia(5);
    transition.setShapeCode(5);
    transition.setShapeParameter(0.75);
    transition.setEquivNoseLen(150.25);
    transition.setEquivNoseOffset(90.25);
}

// Sets only what shapes the outline; density, material, shoulders and wall keep their values, and
// a test that needs mass or a valid part sets them itself.
CTransition *makeTransition(CTransition &transition, int shape, double parameter, double front, double rear,
                            double len)
{
    transition.setShapeCode(shape);
    transition.setShapeParameter(parameter);
    transition.setFrontDia(front);
    transition.setRearDia(rear);
    transition.setLen(len);
    return &transition;
}

} // namespace

class TestCTransition : public QObject
{
    Q_OBJECT
private slots:
    void newTransition()
    {
        CRocket rocket;
        CTransition transition(&rocket);
        // The transition reports no rocket although one was passed to its constructor, unlike a
        // tube fin set built in the same way.
        QCOMPARE(transition.rocket(), nullptr);
        QCOMPARE(transition.name(), QString("Transition"));
        // The order is fixed, as the element numbers from 51 follow it: FrontDia is 51, Len 53,
        // ShapeCode 62 and ShapeParameter 63.
        const char *const names[] = {"FrontDia",         "RearDia",         "Len",          "FinishCode",
                                     "FrontShoulderLen", "RearShoulderLen", "ConstructionType", "WallThickness",
                                     "FrontShoulderDia", "RearShoulderDia", "CoreDia",      "ShapeCode",
                                     "ShapeParameter",   "EquivNoseLen",    "EquivNoseOffset"};
        for (int i = 0; i < 15; ++i) {
            QCOMPARE(transition.elementName(51 + i), names[i]);
            QCOMPARE(transition.elementKind(51 + i), int(QzanElementKind::Element));
        }
        QCOMPARE(transition.elementType(53), int(QzanValueType::Length));
        QCOMPARE(transition.elementType(62), int(QzanValueType::Integer));
        QCOMPARE(transition.elementType(63), int(QzanValueType::Number));
        // A new transition computes without NaN.
        transition.setDensity(700);
        // The flag asks for a fresh calculation. With all sizes 0 there is no volume to divide by,
        // and since NaN never equals 0, each comparison below would catch one.
        transition.setRecalculate(true);
        transition.calculateMass(true);
        QCOMPARE(transition.calcMass(), 0.0);
        QCOMPARE(transition.calcCG(), 0.0);
        QCOMPARE(transition.transverseGyrationRadius(), 0.0);
        QCOMPARE(transition.axialGyrationRadius(), 0.0);
    }

    void writesReadsCopiesAndCompares()
    {
        CTransition transition;
        fillTransition(transition);
        const QByteArray bytes = writtenBytes(transition);
        QVERIFY(bytes.contains("<EquivNoseOffset>90.25</EquivNoseOffset>"));
        CTransition read;
        QStringList errors;
        QCOMPARE(readObject<CTransition_ParseState>(bytes, "Transition", &read, &errors), QzanResult::Ok);
        QCOMPARE(errors, QStringList());
        QVERIFY(read.isEqual(transition));

        std::unique_ptr<CRocketPart> copy(transition.clone());
        QVERIFY(dynamic_cast<CTransition *>(copy.get()));
        QVERIFY(copy->isEqual(transition));
        read.setShapeCode(4);
        QVERIFY(!read.isEqual(transition));
        // Copies into the existing object, which undoes the changed shape code before the
        // tolerance is tried.
        transition.clone(&read);
        // A difference of 9e-7 counts as equal and one of 0.001 does not, so the comparison's
        // tolerance lies between the two.
        read.setEquivNoseLen(150.2500009);
        QVERIFY(read.isEqual(transition));
        read.setEquivNoseLen(150.251);
        QVERIFY(!read.isEqual(transition));

        // Text that is no number is accepted with Ok yet changes nothing, so the result code
        // cannot tell a caller that the value was taken.
        QCOMPARE(transition.setElementTextByName("RearDia", "narrow"), QzanResult::Ok);
        QCOMPARE(transition.rearDia(), 24.8);
    }

    void scaleAndReset()
    {
        CTransition transition;
        fillTransition(transition);
        // Scaling takes in the lengths and diameters, core and wall included. The shape parameter
        // and the stored equivalent nose are left alone, so the nose values describe the old size
        // until findEquivalentNose runs again.
        QVERIFY(transition.scaleBy(0.5));
        QCOMPARE(transition.frontDia(), 20.8);
        QCOMPARE(transition.rearDia(), 12.4);
        QCOMPARE(transition.len(), 30.0);
        QCOMPARE(transition.frontShoulderLen(), 10.0);
        QCOMPARE(transition.frontShoulderDia(), 20.25);
        QCOMPARE(transition.rearShoulderLen(), 7.5);
        QCOMPARE(transition.rearShoulderDia(), 12.05);
        QCOMPARE(transition.wallThickness(), 0.6);
        QCOMPARE(transition.coreDia(), 2.5);
        QCOMPARE(transition.shapeParameter(), 0.75);
        QCOMPARE(transition.equivNoseLen(), 150.25);
        QCOMPARE(transition.equivNoseOffset(), 90.25);
        QCOMPARE(transition.axialLength(LengthUnit::Millimeter), 30.0);
        transition.resetToDefaults(true);
        transition.setName(QStringLiteral("Transition"));
        QVERIFY(transition.isEqual(CTransition()));
    }

    void validation_data()
    {
        QTest::addColumn<double>("front");
        QTest::addColumn<double>("rear");
        QTest::addColumn<double>("len");
        QTest::addColumn<double>("frontShoulderLen");
        QTest::addColumn<double>("frontShoulderDia");
        QTest::addColumn<double>("rearShoulderLen");
        QTest::addColumn<double>("rearShoulderDia");
        QTest::addColumn<int>("construction");
        QTest::addColumn<double>("wall");
        QTest::addColumn<int>("shape");
        QTest::addColumn<double>("parameter");
        // The messages are compared in order, so a row also fixes the sequence of the checks.
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("complete") << 40.0 << 25.0 << 50.0 << 10.0 << 38.0 << 10.0 << 23.0 << 1 << 1.0 << 0 << 0.0
                                  << QStringList();
        // A shoulder needs both its length and its diameter or neither: 10 with 0 reports the
        // diameter, 0 with 23 reports the length, and 0 with 0 in later rows reports nothing.
        QTest::newRow("shoulders half given")
            << 40.0 << 25.0 << 50.0 << 10.0 << 0.0 << 0.0 << 23.0 << 0 << 0.0 << 0 << 0.0
            << QStringList{"FrontShoulderDia: The front body shoulder Dia. must be greater than zero.",
                           "RearShoulderLen: The rear body shoulder Len. must be greater than zero."};
        QTest::newRow("other halves")
            << 40.0 << 25.0 << 50.0 << 0.0 << 38.0 << 10.0 << 0.0 << 0 << 0.0 << 0 << 0.0
            << QStringList{"FrontShoulderLen: The front body shoulder length must be greater than zero.",
                           "RearShoulderDia: The rear body shoulder Dia. must be greater than zero."};
        // Zero sizes also set off the check for different diameters, as 0 equals 0, but not the
        // shape check, although no nose can be found for length 0.
        QTest::newRow("no sizes") << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0 << 0.0 << 0 << 0.0
                                  << QStringList{"FrontDia: The front diameter must be greater than zero.",
                                                 "RearDia: The rear diameter must be greater than zero.",
                                                 "FrontDia: The front and rear diameters must be different.",
                                                 "Len: The length must be greater than zero."};
        QTest::newRow("equal diameters") << 40.0 << 40.0 << 50.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0 << 0.0 << 0
                                         << 0.0
                                         << QStringList{"FrontDia: The front and rear diameters must be different."};
        // Construction 1 is hollow and needs a wall; the rows with construction 0 have wall 0 and
        // get no such message.
        QTest::newRow("hollow without wall") << 40.0 << 25.0 << 50.0 << 0.0 << 0.0 << 0.0 << 0.0 << 1 << 0.0 << 0
                                             << 0.0
                                             << QStringList{"WallThickness: The thickness must be greater than zero."};
        // Shape 7 takes its parameter as the radius of the arc, so 0 cannot join 40 and 25, while
        // 300 in the last row can.
        QTest::newRow("secant ogive without radius")
            << 40.0 << 25.0 << 50.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0 << 0.0 << 7 << 0.0
            << QStringList{"ShapeCode: The shape cannot join the front and rear diameters."};
        QTest::newRow("unknown shape") << 40.0 << 25.0 << 50.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0 << 0.0 << 9 << 0.0
                                       << QStringList{"ShapeCode: The shape cannot join the front and rear diameters."};
        QTest::newRow("secant ogive with radius") << 40.0 << 25.0 << 50.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0 << 0.0
                                                  << 7 << 300.0 << QStringList();
    }
    void validation()
    {
        QFETCH(double, front);
        QFETCH(double, rear);
        QFETCH(double, len);
        QFETCH(double, frontShoulderLen);
        QFETCH(double, frontShoulderDia);
        QFETCH(double, rearShoulderLen);
        QFETCH(double, rearShoulderDia);
        QFETCH(int, construction);
        QFETCH(double, wall);
        QFETCH(int, shape);
        QFETCH(double, parameter);
        QFETCH(QStringList, messages);
        CTransition transition;
        makeTransition(transition, shape, parameter, front, rear, len);
        // Set so that a lack of material adds no message of its own to the lists.
        transition.setMaterial(QStringLiteral("Balsa"));
        transition.setFrontShoulderLen(frontShoulderLen);
        transition.setFrontShoulderDia(frontShoulderDia);
        transition.setRearShoulderLen(rearShoulderLen);
        transition.setRearShoulderDia(rearShoulderDia);
        transition.setConstructionType(construction);
        transition.setWallThickness(wall);
        QCOMPARE(transition.validate(), messages.isEmpty());
        QStringList actual;
        for (const CDataChecker::Entry &entry : transition.validationErrors().entries())
            actual << entry.elementName + ": " + entry.message;
        QCOMPARE(actual, messages);
    }

    void description_data()
    {
        QTest::addColumn<int>("construction");
        QTest::addColumn<QString>("text");
        QTest::newRow("hollow") << 1
                                << "Hollow transition: Fwd. Dia: 41.60 mm, Len: 60.00 mm, Rear Dia: 24.80 mm\r\n"
                                   "Font body insert: Len: 20.00 mm, OD: 40.50 mm, \r\n"
                                   "Rear body insert: Len: 15.00 mm, OD: 24.10 mm, \r\n";
        QTest::newRow("solid") << 0
                               << "Solid transition: Fwd. Dia: 41.60 mm, Len: 60.00 mm, Rear Dia: 24.80 mm\r\n"
                                  "Font body insert: Len: 20.00 mm, OD: 40.50 mm, \r\n"
                                  "Rear body insert: Len: 15.00 mm, OD: 24.10 mm, \r\n";
    }
    void description()
    {
        QFETCH(int, construction);
        QFETCH(QString, text);
        CDesignSettings global;
        global.lengthUnit = LengthUnit::Millimeter;
        CTransition transition;
        fillTransition(transition);
        transition.setConstructionType(construction);
        // The prefix shows that the text is appended; the returned length counts the whole string
        // with the prefix, not just the added part.
        QString actual = QStringLiteral("> ");
        const int length = transition.appendDescription(actual);
        QCOMPARE(actual, "> " + text);
        QCOMPARE(length, actual.size());
    }

    void conicalEquivalentNoseIsTheConeThroughBothEnds_data()
    {
        QTest::addColumn<double>("front");
        QTest::addColumn<double>("rear");
        QTest::newRow("narrowing") << 40.0 << 25.0;
        QTest::newRow("widening") << 25.0 << 40.0;
    }
    void conicalEquivalentNoseIsTheConeThroughBothEnds()
    {
        QFETCH(double, front);
        QFETCH(double, rear);
        CTransition transition;
        makeTransition(transition, 0, 0, front, rear, 50);
        // The nose has the larger diameter as its base whichever end that is, so narrowing and
        // widening give the same length of 133.33 mm and offset of 83.33 mm. At the offset the
        // cone's radius is 20 · 83.33 / 133.33 = 12.5, the small end.
        QVERIFY(transition.findEquivalentNose());
        // Similar triangles: the cone of base 40 through diameter 25 is 50 · 40 / 15 long.
        const double noseLen = 50 * 40.0 / 15;
        // The search stops within 0.001 mm of the small radius, about 0.02 mm in length.
        QVERIFY_ABSOLUTE(transition.equivNoseLen(), noseLen, 0.02);
        QVERIFY_ABSOLUTE(transition.equivNoseOffset(), noseLen - 50, 0.02);
        QVERIFY_ABSOLUTE(transition.radiusAt(0, LengthUnit::Millimeter), front / 2, 0.001);
        QVERIFY_ABSOLUTE(transition.radiusAt(50, LengthUnit::Millimeter), rear / 2, 0.001);
        // Halfway along a cone the diameter is the mean, 32.5 mm. The tolerance is twice that of
        // the radius because a diameter doubles its error.
        QVERIFY_ABSOLUTE(transition.outerDiameterAt(25, LengthUnit::Millimeter), (front + rear) / 2, 0.002);
    }

    void curvedEquivalentNoseReachesTheSmallEnd_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<double>("parameter");
        QTest::newRow("ogive") << 1 << 0.0;
        QTest::newRow("parabolic") << 2 << 0.0;
        QTest::newRow("elliptical") << 3 << 0.0;
        QTest::newRow("power series") << 4 << 0.5;
        QTest::newRow("parabolic series") << 5 << 0.75;
        QTest::newRow("Haack") << 6 << 0.0;
        QTest::newRow("secant ogive") << 7 << 200.0;
    }
    void curvedEquivalentNoseReachesTheSmallEnd()
    {
        QFETCH(int, shape);
        QFETCH(double, parameter);
        CTransition narrowing;
        makeTransition(narrowing, shape, parameter, 60, 30, 40);
        QVERIFY(narrowing.findEquivalentNose());
        CTransition widening;
        makeTransition(widening, shape, parameter, 30, 60, 40);
        QVERIFY(widening.findEquivalentNose());
        QCOMPARE(widening.equivNoseLen(), narrowing.equivNoseLen());
        QCOMPARE(widening.equivNoseOffset(), narrowing.equivNoseOffset());
        const double N = narrowing.equivNoseLen();
        const double O = narrowing.equivNoseOffset();
        // The large end is the base of the nose, so the small end lies one transition length
        // before it, at N - 40 from the tip.
        QVERIFY_ABSOLUTE(O, N - 40, 1e-9);
        // The published profile of the equivalent nose gives the small radius at the offset.
        QVERIFY_ABSOLUTE(noseref::profile(shape, 30, N, parameter, O), 15, 0.001);
        // x counts from the front of the transition, the profile from the tip of the nose. A
        // widening part has the tip side in front, so the distance is x + O. A narrowing one is
        // mirrored: x = 0 gives 40 + O = N, the base with radius 30, and x = 40 gives O, with
        // radius 15.
        for (double x : {0.0, 10.0, 25.0, 40.0}) {
            QVERIFY_ABSOLUTE(widening.radiusAt(x, LengthUnit::Millimeter),
                             noseref::profile(shape, 30, N, parameter, x + O), 1e-9);
            QVERIFY_ABSOLUTE(narrowing.radiusAt(x, LengthUnit::Millimeter),
                             noseref::profile(shape, 30, N, parameter, 40 - x + O), 1e-9);
        }
    }

    void equalDiametersStopTheSearchAtOnce_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<double>("parameter");
        QTest::newRow("conical") << 0 << 0.0;
        QTest::newRow("ogive") << 1 << 0.0;
        QTest::newRow("elliptical") << 3 << 0.0;
        QTest::newRow("Haack") << 6 << 1.0 / 3.0;
        QTest::newRow("secant ogive") << 7 << 200.0;
    }
    void equalDiametersStopTheSearchAtOnce()
    {
        QFETCH(int, shape);
        QFETCH(double, parameter);
        CTransition transition;
        // The expected length 50 is that of the transition itself, and the offset 50 - 50 is 0.
        // Validation rejects equal diameters, but the search still has to return and report
        // success.
        makeTransition(transition, shape, parameter, 40, 40, 50);
        QVERIFY(transition.findEquivalentNose());
        QCOMPARE(transition.equivNoseLen(), 50.0);
        QCOMPARE(transition.equivNoseOffset(), 0.0);
    }

    void theSearchEndsWhenTheShapeNeverReachesTheSmallEnd_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<double>("parameter");
        QTest::newRow("secant ogive without radius") << 7 << 0.0;
        // An arc of radius 5 spans at most 10 mm, but from the tip to the base edge of a nose with
        // radius 20 and length 50 it is already about 53.9 mm, so no longer nose can work either.
        QTest::newRow("secant ogive radius too small") << 7 << 5.0;
        QTest::newRow("shape code 9") << 9 << 0.0;
    }
    void theSearchEndsWhenTheShapeNeverReachesTheSmallEnd()
    {
        QFETCH(int, shape);
        QFETCH(double, parameter);
        CTransition transition;
        makeTransition(transition, shape, parameter, 40, 25, 50);
        // Marker values: finding them afterwards shows that a failed search does not store a
        // half-way result.
        transition.setEquivNoseLen(77);
        transition.setEquivNoseOffset(27);
        QVERIFY(!transition.findEquivalentNose());
        QCOMPARE(transition.equivNoseLen(), 77.0);
        QCOMPARE(transition.equivNoseOffset(), 27.0);
        // The mass recalculation goes on with the values kept, and validation tells why.
        transition.setDensity(700);
        transition.setRecalculate(true);
        transition.calculateMass(true);
        QVERIFY(std::isfinite(transition.calcMass()));
        QVERIFY(!transition.validate());
    }

    void aTransitionWithoutLengthKeepsItsEquivalentNose()
    {
        CTransition transition;
        // With length 0 there is no distance between the two diameters to fit a nose to, so the
        // search gives up and keeps the earlier pair.
        makeTransition(transition, 1, 0, 40, 25, 0);
        transition.setEquivNoseLen(133);
        transition.setEquivNoseOffset(83);
        QVERIFY(!transition.findEquivalentNose());
        QCOMPARE(transition.equivNoseLen(), 133.0);
        QCOMPARE(transition.equivNoseOffset(), 83.0);
    }
};

ORVEX_TEST(TestCTransition)
#include "tst_CTransition.moc"
