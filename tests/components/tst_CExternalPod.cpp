/*
 * Checks how an external pod lays out its contents, seats itself on the part that carries it,
 * turns with a fin set, and is stored and compared. Small builders make the parts, strapOn
 * assembles the usual pod, and PodRocket hangs a pod in a complete rocket and runs the two update
 * passes in its constructor, so a test reads the settled values right after building it. Tests
 * that concern the pod alone skip the rocket and call the pod directly. Lengths are in millimetres
 * and angles in radians unless a call names another unit.
 */
#include "common/NumericCheck.h"
#include "common/ObjectXml.h"
#include "common/TestMain.h"
#include "components/CExternalPod.h"
#include "components/CFinSet.h"
#include "components/CMassObject.h"
#include "components/CNoseCone.h"
#include "components/CRingTail.h"
#include "components/CSubAssembly.h"
#include "components/CTransition.h"
#include "model/CBodyTube.h"
#include "model/CRocket.h"

#include <QTest>

#include <cmath>

namespace {

CNoseCone *noseCone(double len, double baseDia)
{
    auto *nose = new CNoseCone;
    nose->setLen(len);
    nose->setBaseDia(baseDia);
    return nose;
}

CBodyTube *bodyTube(double od, double len)
{
    auto *tube = new CBodyTube;
    tube->setOD(od);
    // The wall is 0.35 mm thick, so a 24.8 mm tube has a 24.1 mm bore. The mass worked out in
    // rocketCountsTheContents relies on this figure.
    tube->setID(od - 0.7);
    tube->setLen(len);
    return tube;
}

CTransition *transition(double front, double rear, double len)
{
    auto *part = new CTransition;
    part->setFrontDia(front);
    part->setRearDia(rear);
    part->setLen(len);
    return part;
}

CFinSet *finSet(double span, double angle)
{
    auto *fins = new CFinSet;
    // The root chord is the length a fin set takes up along the axis, so a loose fin set adds 50
    // mm to a pod's length.
    fins->setRootChord(50);
    fins->setTipChord(25);
    fins->setSemiSpan(span);
    fins->setThickness(2);
    fins->setRadialAngle(angle);
    return fins;
}

// A pod of a 50 mm nose cone, a 200 mm tube and a 30 mm transition, largest diameter 24.8 mm,
// the tube carrying a fin set at 0.1 rad.
CExternalPod *strapOn()
{
    // The caller takes over the pod: a test either holds it in a unique_ptr or attaches it to a
    // part of a rocket.
    auto *pod = new CExternalPod;
    CBodyTube *tube = bodyTube(24.8, 200);
    // The order counts twice: the layout places the parts front to back in list order, and the
    // tests pick the tube out by index 1.
    pod->attachedParts() << noseCone(50, 24.8) << tube << transition(24.8, 18, 30);
    tube->attachedParts() << finSet(30, 0.1);
    return pod;
}

// A rocket of a nose cone and a 41.6 x 400 tube carrying the parent part (none: the tube itself),
// which carries the pod.
struct PodRocket
{
    CRocket rocket;
    // Made before the constructor body runs, so it is ready both for the stage list and as the
    // carrier of the parent or the pod.
    CBodyTube *tube = bodyTube(41.6, 400);

    PodRocket(CRocketPart *parent, CExternalPod *pod)
    {
        rocket.stage3Parts() << noseCone(100, 41.6) << tube;
        if (parent)
            tube->attachedParts() << parent;
        (parent ? parent : tube)->attachedParts() << pod;
        // The tree is complete before either pass runs, so the recalculation finds the pod's
        // contents and its carrier in place.
        rocket.updateParts(UpdateStep::AssignOwner);
        rocket.updateParts(UpdateStep::Recalculate);
    }
};

} // namespace

class TestCExternalPod : public QObject
{
    Q_OBJECT
private slots:
    void newPod()
    {
        CExternalPod pod;
        QCOMPARE(pod.name(), QString());
        QVERIFY(pod.detachable());
        QVERIFY(pod.autoCalcRadialDistance());
        QVERIFY(pod.autoCalcRadialAngle());
        const char *const names[] = {"Detachable", "AutoCalcRadialDistance", "AutoCalcRadialAngle"};
        // The 51 common elements take indices 0 to 50, so the pod's three flags sit at 51, 52 and
        // 53.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(pod.elementName(51 + i), names[i]);
            QCOMPARE(pod.elementKind(51 + i), int(QzanElementKind::Element));
            QCOMPARE(pod.elementType(51 + i), int(QzanValueType::None));
        }
        // With no contents, both measures are zero and do not fail.
        QCOMPARE(pod.axialLength(LengthUnit::Millimeter), 0.0);
        QCOMPARE(pod.maxContentDiameter(LengthUnit::Millimeter), 0.0);
        // A pod needs no material.
        QVERIFY(pod.validate());
        CRocket rocket;
        // createPart answers with a null pointer for this type, so a pod has to be constructed
        // directly, as the tests here do.
        QCOMPARE(rocket.createPart(PartType::ExternalPod, false), nullptr);
    }

    void contentsStandEndToEnd()
    {
        std::unique_ptr<CExternalPod> pod(strapOn());
        CRocketPartList &contents = pod->attachedParts();
        // Each part starts with a wrong mode, position and radial place. The checks below can only
        // pass if the layout overwrites them.
        for (CRocketPart *part : contents) {
            part->setLocationMode(LocationMode::FromParentBase);
            part->setXb(7);
            part->setRadialLoc(12);
            part->setRadialAngle(0.4);
        }
        // This fin set hangs on the pod itself and not on its tube. It joins after the loop, so it
        // is given only a radial distance, next to its own angle of 0.4.
        auto *looseFins = finSet(20, 0.4);
        looseFins->setRadialLoc(12);
        contents << looseFins;
        QCOMPARE(pod->axialLength(LengthUnit::Millimeter), 50.0 + 200 + 30 + 50);
        QCOMPARE(pod->axialLength(LengthUnit::Centimeter), 33.0);
        // The fins reach well beyond the tube, but their span does not count towards the diameter.
        QCOMPARE(pod->maxContentDiameter(LengthUnit::Millimeter), 24.8);

        // The flag is down and the call reports that nothing was calculated, yet the layout below
        // is still carried out.
        pod->setRecalculate(false);
        QVERIFY(!pod->calculateMass(false));
        // Each part starts where the one before it ends: 0, then 50 behind the nose cone, 50 + 200
        // = 250 behind the tube, and 250 + 30 = 280 behind the transition.
        const double positions[] = {0, 50, 250, 280};
        for (int i = 0; i < contents.size(); ++i) {
            QCOMPARE(contents[i]->locationMode(), int(LocationMode::FromParentFront));
            QCOMPARE(contents[i]->xb(), positions[i]);
        }
        // Body parts lie on the pod's axis; fin sets keep their place around it.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(contents[i]->radialLoc(), 0.0);
            QCOMPARE(contents[i]->radialAngle(), 0.0);
        }
        QCOMPARE(looseFins->radialLoc(), 12.0);
        QCOMPARE(looseFins->radialAngle(), 0.4);
        // The pod's own mass and CG are never computed.
        pod->setRecalculate(true);
        // With the flag raised the call reports true and lowers the flag, although mass and CG
        // stay at zero.
        QVERIFY(pod->calculateMass(true));
        QVERIFY(!pod->recalculate());
        QCOMPARE(pod->calcMass(), 0.0);
        QCOMPARE(pod->calcCG(), 0.0);
    }

    void seatOnTheParent_data()
    {
        // In the automatic rows the pod's axis lies at the parent's outer radius plus the pod's
        // own 12.4 mm. On the 41.6 mm tube that is 20.8 + 12.4 = 33.2 mm.
        QTest::addColumn<int>("parentType");
        QTest::addColumn<bool>("autoDistance");
        QTest::addColumn<double>("radialLoc");
        // Contents of largest diameter 24.8 mm.
        QTest::newRow("body tube") << int(PartType::BodyTube) << true << (41.6 + 24.8) / 2;
        QTest::newRow("body tube, distance kept") << int(PartType::BodyTube) << false << 5.0;
        // The nose cone carrying the pod has a 30 mm base, so the distance is 15 + 12.4 = 27.4 mm,
        // and the 41.6 mm tube behind it plays no part.
        QTest::newRow("nose cone") << int(PartType::NoseCone) << true << (30 + 24.8) / 2;
        QTest::newRow("transition: its larger end") << int(PartType::Transition) << true << (41.6 + 24.8) / 2;
        QTest::newRow("ring tail") << int(PartType::RingTail) << true << (90 + 24.8) / 2;
        // At the tips of 35 mm fins on the 41.6 mm tube.
        QTest::newRow("fin set") << int(PartType::FinSet) << true << 41.6 / 2 + 35 + 24.8 / 2;
        // A mass object gives no surface to sit on, so the automatic distance becomes zero and
        // replaces the 5 mm set beforehand.
        QTest::newRow("mass object") << int(PartType::MassObject) << true << 0.0;
    }
    void seatOnTheParent()
    {
        QFETCH(int, parentType);
        QFETCH(bool, autoDistance);
        QFETCH(double, radialLoc);
        CExternalPod *pod = strapOn();
        // No automatic row expects 5, so a distance that was left untouched is caught there. The
        // row with the automatic distance off expects exactly this value.
        pod->setRadialLoc(5);
        pod->setAutoCalcRadialDistance(autoDistance);
        CRocketPart *parent = nullptr;
        switch (parentType) {
        case PartType::NoseCone:
            parent = noseCone(60, 30);
            break;
        case PartType::Transition:
            parent = transition(41.6, 30, 40);
            break;
        case PartType::RingTail: {
            auto *ring = new CRingTail;
            ring->setOD(90);
            ring->setID(88);
            ring->setLen(40);
            parent = ring;
            break;
        }
        case PartType::FinSet:
            parent = finSet(35, 0);
            break;
        case PartType::MassObject:
            parent = new CMassObject;
            break;
        // For the body tube the parent stays null, and PodRocket then hangs the pod on its own
        // tube.
        default:
            break;
        }
        PodRocket design(parent, pod);
        QVERIFY_ABSOLUTE(pod->radialLoc(), radialLoc, 1e-9);
    }

    void followsTheFinSetsAngle_data()
    {
        QTest::addColumn<bool>("autoAngle");
        QTest::addColumn<double>("podAngle");
        QTest::addColumn<double>("turn");
        // The turn is the parent's angle less the pod's angle before the pass: 1.0 - 0.25 = 0.75.
        // The pod's fins at 0.1 therefore end at 0.85.
        QTest::newRow("turned to the fins") << true << 1.0 << 0.75;
        QTest::newRow("angle kept") << false << 0.25 << 0.0;
    }
    void followsTheFinSetsAngle()
    {
        QFETCH(bool, autoAngle);
        QFETCH(double, podAngle);
        QFETCH(double, turn);
        auto *pod = new CExternalPod;
        CBodyTube *podTube = bodyTube(24.8, 200);
        CFinSet *podFins = finSet(20, 0.1);
        pod->attachedParts() << noseCone(50, 24.8) << podTube << podFins;
        // This set is one level deeper, on the pod's tube, and must keep its 0.2 while the set
        // beside the tube turns.
        podTube->attachedParts() << finSet(15, 0.2);
        pod->setRadialAngle(0.25);
        pod->setAutoCalcRadialAngle(autoAngle);
        CFinSet *fins = finSet(35, 1.0);
        PodRocket design(fins, pod);
        QVERIFY_ABSOLUTE(pod->radialAngle(), podAngle, 1e-12);
        // The pod's own fin sets turn with it; its body parts stay on its axis, and what they carry
        // is not turned.
        QVERIFY_ABSOLUTE(podFins->radialAngle(), (0.1 + turn), 1e-12);
        QCOMPARE(podTube->radialAngle(), 0.0);
        QCOMPARE(podTube->attachedParts()[0]->radialAngle(), 0.2);
        // Once in place, another pass turns nothing.
        design.rocket.updateParts(UpdateStep::Recalculate);
        // The pod now stands at the parent's angle, so the difference is zero. Adding the first
        // turn again would give 0.1 + 0.75 + 0.75 = 1.6.
        QVERIFY_ABSOLUTE(podFins->radialAngle(), (0.1 + turn), 1e-12);
    }

    void neverTurnsByItselfOnABody_data()
    {
        QTest::addColumn<int>("parentType");
        QTest::newRow("nose cone") << int(PartType::NoseCone);
        QTest::newRow("transition") << int(PartType::Transition);
        QTest::newRow("body tube") << int(PartType::BodyTube);
    }
    void neverTurnsByItselfOnABody()
    {
        QFETCH(int, parentType);
        CExternalPod *pod = strapOn();
        // strapOn leaves the automatic angle on, so the kept 0.8 shows that a body as parent gives
        // the pod no angle to follow.
        pod->setRadialAngle(0.8);
        CRocketPart *parent = nullptr;
        if (parentType == PartType::NoseCone)
            parent = noseCone(60, 30);
        else if (parentType == PartType::Transition)
            parent = transition(41.6, 30, 40);
        PodRocket design(parent, pod);
        QCOMPARE(pod->radialAngle(), 0.8);
    }

    void turningTheContents()
    {
        std::unique_ptr<CExternalPod> pod(strapOn());
        CRocketPartList &contents = pod->attachedParts();
        CRocketPart *tubeFins = contents[1]->attachedParts()[0];
        auto *looseFins = finSet(20, 0.4);
        contents << looseFins;

        // A turn of zero reports false, as does a pod with nothing to turn.
        QVERIFY(!pod->rotateContents(0));
        QCOMPARE(looseFins->radialAngle(), 0.4);

        // With the angle following the parent, only the pod's own fin sets turn, and are refigured.
        looseFins->setRecalculate(false);
        // The loose set was never calculated, so its area starts at zero. The positive area
        // afterwards shows that the turn itself worked out the fin geometry, with the flag left
        // down.
        QVERIFY(pod->rotateContents(0.5));
        QCOMPARE(looseFins->radialAngle(), 0.9);
        QVERIFY(!looseFins->recalculate());
        QVERIFY(looseFins->singleFinArea() > 0);
        QCOMPARE(contents[1]->radialAngle(), 0.0);
        QCOMPARE(tubeFins->radialAngle(), 0.1);

        // Otherwise every part turns, and what body parts carry turns with them.
        pod->setAutoCalcRadialAngle(false);
        // The turn adds to what is there: the loose fins go from 0.9 to 0.65, the tube's fins from
        // 0.1 to -0.15, and the bodies from 0 to -0.25.
        QVERIFY(pod->rotateContents(-0.25));
        QCOMPARE(looseFins->radialAngle(), 0.65);
        QCOMPARE(contents[0]->radialAngle(), -0.25);
        QCOMPARE(contents[1]->radialAngle(), -0.25);
        QCOMPARE(tubeFins->radialAngle(), -0.15);

        // Nothing to turn.
        CExternalPod bodiesOnly;
        // The automatic angle is on in a new pod, so only fin sets directly in it could turn, and
        // there are none.
        bodiesOnly.attachedParts() << bodyTube(20, 100);
        QVERIFY(!bodiesOnly.rotateContents(0.5));
        QCOMPARE(bodiesOnly.attachedParts()[0]->radialAngle(), 0.0);
    }

    void podInASubAssembly()
    {
        // The sub-assembly is passed over: the pod seats on the tube that holds it.
        auto *group = new CSubAssembly;
        CExternalPod *pod = strapOn();
        group->attachedParts() << pod;
        CRocket rocket;
        CBodyTube *tube = bodyTube(41.6, 400);
        rocket.stage3Parts() << noseCone(100, 41.6) << tube;
        tube->attachedParts() << group;
        rocket.updateParts(UpdateStep::AssignOwner);
        rocket.updateParts(UpdateStep::Recalculate);
        // These are the same 33.2 mm as for a pod attached directly to the tube, so the group adds
        // no offset.
        QVERIFY_ABSOLUTE(pod->radialLoc(), (41.6 + 24.8) / 2, 1e-9);
    }

    void rocketCountsTheContents()
    {
        // The pod weighs nothing itself; its contents count where the layout put them.
        CExternalPod *pod = strapOn();
        CBodyTube *podTube = static_cast<CBodyTube *>(pod->attachedParts()[1]);
        // Only this tube is given a density, and the rocket's expected mass and CG are those of
        // this tube alone.
        podTube->setDensity(1000);
        pod->setXb(150);
        CRocket rocket;
        CBodyTube *tube = bodyTube(41.6, 400);
        rocket.stage3Parts() << tube;
        tube->attachedParts() << pod;
        rocket.updateParts(UpdateStep::AssignOwner);
        rocket.updateParts(UpdateStep::Recalculate);
        // Ring area times length in metres times density gives kilograms, and the last factor
        // turns them into grams. The radii are half of 24.8 and 24.1 mm, and the result is about
        // 5.377 g.
        const double podTubeG = 1000 * 3.1415926535898 * (0.0124 * 0.0124 - 0.01205 * 0.01205) * 0.2 * 1000;
        QVERIFY_ABSOLUTE(podTube->calcMass(), podTubeG, 1e-9);
        // The main tube is the rocket's first part, so the pod starts at 150 and its tube follows
        // the 50 mm nose cone at 200.
        QCOMPARE(podTube->station(), 150.0 + 50);
        QVERIFY_ABSOLUTE(rocket.calculatedMass(1), podTubeG, 1e-9);
        // The CG of a plain tube is at its middle, 100 mm behind its front end at 200.
        QVERIFY_ABSOLUTE(rocket.calculatedCG(1), (150 + 50 + 100), 1e-9);
    }

    void writesReadsCopiesAndCompares()
    {
        std::unique_ptr<CExternalPod> pod(strapOn());
        pod->setName(QStringLiteral("Booster pod"));
        // Two flags are moved off their default of true and one is left, so the written text shows
        // both states.
        pod->setDetachable(false);
        pod->setAutoCalcRadialAngle(false);
        const QByteArray bytes = writtenBytes(*pod);
        QVERIFY(bytes.contains("<Detachable>0</Detachable>"));
        QVERIFY(bytes.contains("<AutoCalcRadialDistance>1</AutoCalcRadialDistance>"));
        QVERIFY(bytes.contains("<AutoCalcRadialAngle>0</AutoCalcRadialAngle>"));
        QVERIFY(bytes.contains("<AttachedParts>"));
        CExternalPod read;
        QStringList errors;
        QCOMPARE(readObject<CExternalPod_ParseState>(bytes, "ExternalPod", &read, &errors), QzanResult::Ok);
        QCOMPARE(errors, QStringList());
        QVERIFY(read.isEqual(*pod));
        QCOMPARE(read.attachedParts().size(), 3);
        // The fins sit two levels down, so finding them shows that contents are read back with
        // what they carry.
        QCOMPARE(read.attachedParts()[1]->attachedParts()[0]->partType(), int(PartType::FinSet));

        std::unique_ptr<CRocketPart> copy(pod->clone());
        QVERIFY(dynamic_cast<CExternalPod *>(copy.get()));
        QVERIFY(copy->isEqual(*pod));
        read.setDetachable(true);
        QVERIFY(!read.isEqual(*pod));

        QVERIFY(pod->scaleBy(2));
        // Scaling the pod does not reach its contents: the tube is still 200 mm long.
        QCOMPARE(pod->attachedParts()[1]->axialLength(LengthUnit::Millimeter), 200.0);
        // The flags return to true, but the name is kept.
        pod->resetToDefaults(false);
        QVERIFY(pod->detachable());
        QVERIFY(pod->autoCalcRadialAngle());
        QCOMPARE(pod->name(), QString("Booster pod"));
    }
};

// The class is declared in a source file, so the moc output has to be included after it for Qt's
// meta-object code to be built.
ORVEX_TEST(TestCExternalPod)
#include "tst_CExternalPod.moc"
