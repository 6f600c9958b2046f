/*
 * Checks the geometry that a CRocket derives from its part lists: stations along the axis, stage
 * lengths and extents, diameters, the body beneath an attached part, radial offsets and wetted
 * surface. Designs are assembled in memory from light test parts, with round dimensions so that
 * the expected figures can be added up by hand. Two larger designs serve several tests, and a hash
 * of names leads back to single parts in them. Values stored in the parts or the rocket need
 * RecalculateData() or a chosen set of updateParts() steps first, while several functions that
 * take a list work on it directly.
 */
#include "DesignParts.h"
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "model/CRocket.h"

#include <QTest>

#include <cmath>

namespace {

// Parts of a design by name.
using Named = QHash<QString, CRocketPart *>;

// Hands back the same pointer with its own type, so a call can sit inside add() and still yield a
// CBodyTube or TestPart. Names must differ within one hash: a second insert under the same name
// replaces the first entry, and lookups would then reach the wrong part.
template <class Part> Part *named(Named &parts, Part *part, const QString &name)
{
    part->setName(name);
    parts.insert(name, part);
    return part;
}

TestPart *piece(int32_t type, double lenMm)
{
    return new TestPart(type, lenMm);
}

// Remembers the station it had when it was asked to recalculate.
class StationProbe : public TestPart
{
public:
    // The 10 mm length enters the expected station in partsRecalculateWithTheirStations().
    StationProbe() : TestPart(PartType::MassObject, 10) {}
    bool calculateMass(bool alsoInertia) override
    {
        // Read before the base class runs, so this is the station in force on entry. A later
        // recalculation overwrites it.
        stationSeenMm = station();
        return TestPart::calculateMass(alsoInertia);
    }
    // Stays at -1 if calculateMass() was never called, a value no expected station has.
    double stationSeenMm = -1;
};

// Three stages of nose cone, tubes, transitions, inner parts in every location mode, and
// sub-assemblies, all with lengths that make the stations easy to follow.
void buildStationDesign(CRocket &rocket, Named &parts)
{
    // The lists are numbered from the rear: stage3Parts() is the sustainer in front and
    // stage1Parts() the last booster. Functions that take a stage number count the other way, with
    // 1 for the sustainer.
    rocket.setStageCount(3);
    CRocketPartList &sustainer = rocket.stage3Parts();
    add(sustainer, named(parts, noseCone(100, 41.6), "nose"));
    CBodyTube *tubeA = add(sustainer, named(parts, bodyTube(41.6, 40.5, 300), "tube A"));
    CRocketPartList &onA = tubeA->attachedParts();
    // Measured between the two rear ends: tube A ends at 400, so a 50 mm part held 10 mm off the
    // base starts at 400 - 10 - 50 = 340.
    add(onA, named(parts, placed(piece(PartType::MassObject, 50), LocationMode::FromParentBase, 10), "base 2"));
    add(onA, named(parts, placed(piece(PartType::MassObject, 20), LocationMode::FromParentFront, 20), "front 0"));
    add(onA, named(parts, placed(piece(PartType::MassObject, 10), LocationMode::FromNoseTip, 77), "tip 1"));
    CBodyTube *inner =
        add(onA, named(parts, placed(bodyTube(24.8, 24.1, 100), LocationMode::FromParentBase, 5), "inner"));
    add(inner->attachedParts(),
        named(parts, placed(piece(PartType::Ring, 10), LocationMode::FromParentFront, 3), "in inner"));
    add(inner->attachedParts(),
        named(parts, placed(piece(PartType::Ring, 10), LocationMode::FromParentBase, 0), "inner base"));
    // The group's own 30 mm must not reach its children. The ring inside it is expected 7 mm
    // behind the front of tube A, at 107 and not at 137.
    TestPart *group = add(onA, named(parts, placed(piece(PartType::SubAssembly, 0), LocationMode::FromParentFront, 30),
                                     "group"));
    add(group->attachedParts(),
        named(parts, placed(piece(PartType::Ring, 5), LocationMode::FromParentFront, 7), "in group"));
    // Placed at 200 from the tip whatever tube it hangs in. Its child is then measured from that
    // place: the holder ends at 240, so the ring starts at 240 - 1 - 5 = 234.
    CBodyTube *tipHolder =
        add(onA, named(parts, placed(bodyTube(20, 19, 40), LocationMode::FromNoseTip, 200), "tip holder"));
    add(tipHolder->attachedParts(),
        named(parts, placed(piece(PartType::Ring, 5), LocationMode::FromParentBase, 1), "on tip holder"));
    add(sustainer, named(parts, transition(60, 41.6, 50), "transition"));
    // The location mode and the 999 are there to be ignored: a part directly in a stage's list
    // follows the one before it, here at 460.
    CBodyTube *tubeB = add(sustainer, named(parts, placed(bodyTube(50, 49, 150), LocationMode::FromNoseTip, 999),
                                            "tube B"));
    add(tubeB->attachedParts(),
        named(parts, placed(piece(PartType::Ring, 5), LocationMode::FromParentFront, 15), "on tube B"));

    // The 40 mm offset has to be ignored as well, this time for the first part of a booster.
    CBodyTube *tubeC = add(rocket.stage2Parts(), named(parts, placed(bodyTube(50, 49, 200), 0, 40), "tube C"));
    add(tubeC->attachedParts(),
        named(parts, placed(piece(PartType::MassObject, 50), LocationMode::FromParentBase, 0), "C base"));

    // The sub-assembly has length 0 itself, so tube E lands at 910 only if the 100 mm of tube D
    // inside it are counted.
    TestPart *boosterGroup = add(rocket.stage1Parts(), named(parts, piece(PartType::SubAssembly, 0), "booster group"));
    CBodyTube *tubeD = add(boosterGroup->attachedParts(), named(parts, bodyTube(50, 49, 100), "tube D"));
    // The nose tip means that of the whole rocket, so this ring is expected at 5 although its tube
    // begins at 810.
    add(tubeD->attachedParts(),
        named(parts, placed(piece(PartType::Ring, 5), LocationMode::FromNoseTip, 5), "D tip"));
    add(tubeD->attachedParts(),
        named(parts, placed(piece(PartType::Ring, 5), LocationMode::FromParentFront, 12), "D front"));
    add(rocket.stage1Parts(), named(parts, bodyTube(50, 49, 80), "tube E"));
}

// A three-stage design: nose cone and finned tube; transition and finned tube; finned tube and
// boattail. Dimensions in mm.
struct ThreeStages
{
    // Chosen so that the fins decide some results. The first fins have an outline of 90 on a chord
    // of 80 and so pass their tube's end by 10. The last ones reach 140 - 100 = 40 behind their
    // tube, 10 more than the 30 mm tail. The tests rely on both margins, so change these numbers
    // together.
    static constexpr double noseLen = 120, noseDia = 41.6, shoulder = 30;
    static constexpr double tube1Len = 380, fins1Span = 50, fins1Chord = 80, fins1XMax = 90;
    static constexpr double trans2Len = 40, trans2Rear = 50;
    static constexpr double tube2Len = 300, fins2Span = 60, fins2Chord = 100;
    static constexpr double tube3Len = 250, fins3Span = 70, fins3Chord = 100, fins3XMax = 140;
    static constexpr double tailLen = 30, tailRear = 40;

    CRocket rocket;
    // Holds plain pointers and deletes nothing. Parts added without named(), such as the second
    // and third fin sets, cannot be looked up here.
    Named parts;

    ThreeStages()
    {
        rocket.setStageCount(3);
        TestPart *nose = add(rocket.stage3Parts(), named(parts, noseCone(noseLen, noseDia), "nose"));
        // The shoulder counts toward a list's length only when fins are asked for, see
        // shouldersAndFinOutlinesCountWithFins().
        nose->numbers.insert("ShoulderLen", shoulder);
        CBodyTube *tube1 = add(rocket.stage3Parts(), named(parts, bodyTube(noseDia, 40.5, tube1Len), "tube 1"));
        TestPart *fins1 = add(tube1->attachedParts(), named(parts, finSet(3, fins1Span, fins1Chord), "fins 1"));
        fins1->numbers.insert("XMax", fins1XMax);
        // An inner tube, there to show that it adds nothing to the stage lengths.
        add(tube1->attachedParts(), placed(bodyTube(24.8, 24.1, 70), LocationMode::FromParentBase, 0));

        add(rocket.stage2Parts(), named(parts, transition(trans2Len, noseDia, trans2Rear), "transition 2"));
        CBodyTube *tube2 = add(rocket.stage2Parts(), named(parts, bodyTube(trans2Rear, 49, tube2Len), "tube 2"));
        add(tube2->attachedParts(), finSet(4, fins2Span, fins2Chord));

        CBodyTube *tube3 = add(rocket.stage1Parts(), named(parts, bodyTube(trans2Rear, 49, tube3Len), "tube 3"));
        TestPart *fins3 = add(tube3->attachedParts(), finSet(4, fins3Span, fins3Chord));
        fins3->numbers.insert("XMax", fins3XMax);
        add(rocket.stage1Parts(), named(parts, transition(tailLen, trans2Rear, tailRear), "tail"));
        // A hash has no fixed iteration order, so which part gets which number is open. Tests must
        // ask the part for its serialNo() and not assume a value. The seven named parts take 1 to
        // 7, which leaves 999 free as an unknown number.
        int serialNo = 0;
        for (CRocketPart *part : parts)
            part->setSerialNo(++serialNo);
    }
};

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with the one of the same name ending in
// _data, once per row. Each test builds its own rocket, so none depends on the order they run in.
class TestRocketGeometry : public QObject
{
    Q_OBJECT
private slots:
    // Expected values are written as parent station plus offset, so a failing row shows which term
    // went wrong. For "inner base" the inner tube starts at 295 and the 10 mm ring ends flush with
    // it: 295 + 100 - 10 = 385.
    void stations_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<double>("station");

        // Stage 3: nose 0-100, tube A 100-400, transition 400-460, tube B 460-610; stage 2:
        // tube C 610-810; stage 1: tube D 810-910 (inside a sub-assembly), tube E 910-990.
        QTest::newRow("nose cone") << "nose" << 0.0;
        QTest::newRow("second top-level part") << "tube A" << 100.0;
        QTest::newRow("from the parent's base") << "base 2" << 100.0 + (300 - 50 - 10);
        QTest::newRow("from the parent's front") << "front 0" << 100.0 + 20;
        QTest::newRow("from the nose tip ignores the parents") << "tip 1" << 77.0;
        QTest::newRow("inner tube from its parent's base") << "inner" << 100.0 + (300 - 100 - 5);
        QTest::newRow("two levels down, front") << "in inner" << 100.0 + (300 - 100 - 5) + 3;
        QTest::newRow("two levels down, base") << "inner base" << 100.0 + (300 - 100 - 5) + (100 - 10);
        QTest::newRow("sub-assembly inside a tube: from the tube") << "in group" << 100.0 + 7;
        QTest::newRow("below a parent placed from the nose tip") << "on tip holder" << 200.0 + (40 - 5 - 1);
        QTest::newRow("transition") << "transition" << 400.0;
        QTest::newRow("top-level Xb and mode move nothing") << "tube B" << 460.0;
        QTest::newRow("nor the children of that part") << "on tube B" << 460.0 + 15;
        QTest::newRow("booster from the nose tip") << "tube C" << 610.0;
        QTest::newRow("booster child") << "C base" << 610.0 + (200 - 50);
        QTest::newRow("inside a top-level sub-assembly") << "tube D" << 810.0;
        QTest::newRow("nose-tip placement in a booster") << "D tip" << 5.0;
        QTest::newRow("booster child below a sub-assembly") << "D front" << 810.0 + 12;
        QTest::newRow("after a top-level sub-assembly") << "tube E" << 910.0;
    }
    void stations()
    {
        QFETCH(QString, part);
        QFETCH(double, station);
        CRocket rocket;
        Named parts;
        buildStationDesign(rocket, parts);
        // Overwrites the station first, so that a part the recalculation passes over fails, even
        // the nose, whose right answer is 0.
        parts.value(part)->setStation(-1);
        rocket.RecalculateData();
        QCOMPARE(parts.value(part)->station(), station);
        QCOMPARE(parts.value(part)->station(LengthUnit::Centimeter), station / 10);
    }

    // updateParts() is expected to walk only the stages that are flown, while computeStation()
    // works out a single part's place in any stage. The count drops to 1 after all three lists are
    // filled, so tube C still exists and its station follows from the sustainer's lengths: 100 +
    // 300 + 60 + 150 = 610.
    void stationsOfStagesThatAreNotFlown()
    {
        CRocket rocket;
        Named parts;
        buildStationDesign(rocket, parts);
        rocket.setStageCount(1);
        parts.value("tube C")->setStation(-1);
        rocket.updateParts(UpdateStep::Stations);
        QCOMPARE(parts.value("tube C")->station(), -1.0);
        rocket.computeStation(parts.value("tube C"));
        QCOMPARE(parts.value("tube C")->station(), 610.0);
    }

    // A design just read has no stations; parts that size themselves from their neighbours
    // already see them while they recalculate.
    void partsRecalculateWithTheirStations()
    {
        CRocket rocket;
        rocket.setStageCount(1);
        add(rocket.stage3Parts(), noseCone(100, 41.6));
        CBodyTube *tube = add(rocket.stage3Parts(), bodyTube(41.6, 40.5, 300));
        auto *probe = add(tube->attachedParts(), placed(new StationProbe, LocationMode::FromParentBase, 10));
        // Owners are assigned first, and no Stations step is requested. The recalculation itself
        // has to provide the station before it calls calculateMass() on the probe.
        rocket.updateParts(UpdateStep::AssignOwner);
        rocket.updateParts(UpdateStep::Recalculate);
        // The tube ends at 400; less the 10 mm gap and the probe's own 10 mm, that gives 380.
        QCOMPARE(probe->stationSeenMm, 100.0 + 300 - 10 - 10);
    }

    void stageLengthsCountEveryPartOnce()
    {
        ThreeStages design;
        CRocket &rocket = design.rocket;
        using D = ThreeStages;
        // The ends add up from the nose tip: 500, 840 and 1120. The last fins end at 840 + 250 -
        // 100 + 140 = 1130, so the length with fins exceeds the one without by 10.
        const double stage3End = D::noseLen + D::tube1Len;
        const double stage2End = stage3End + D::trans2Len + D::tube2Len;
        const double stage1End = stage2End + D::tube3Len + D::tailLen;
        const double fins3End = stage2End + D::tube3Len - D::fins3Chord + D::fins3XMax;

        // Stage lengths are stored results and read 0 until the first recalculation.
        QCOMPARE(rocket.calculatedStageLength(1), 0.0);
        rocket.RecalculateData();
        QCOMPARE(rocket.calculatedStageLength(1), stage3End);
        // The length for stage n covers everything from the tip to the end of that stage, not the
        // stage alone.
        QCOMPARE(rocket.calculatedStageLength(2), stage2End);
        QCOMPARE(rocket.calculatedStageLength(3), stage1End);
        QCOMPARE(rocket.calculatedStageLength(3, LengthUnit::Meter), stage1End / 1000);
        QCOMPARE(rocket.maxLenWithoutFins(), stage1End);
        QCOMPARE(rocket.maxLenWithFins(), std::max(stage1End, fins3End));
        QCOMPARE(rocket.minXExtent(), 0.0);
        QCOMPARE(rocket.maxXExtent(), std::max(stage1End, fins3End));

        // Boosters sit behind the stages above them.
        QCOMPARE(rocket.stageOffset(design.parts.value("tube 2")->serialNo(), LengthUnit::Millimeter), stage3End);
        QCOMPARE(rocket.stageOffset(design.parts.value("tube 3")->serialNo(), LengthUnit::Millimeter), stage2End);
        QCOMPARE(rocket.stageOffset(design.parts.value("nose")->serialNo(), LengthUnit::Millimeter), 0.0);
        // An unknown serial number yields 0, the same answer as a part of the sustainer, so a
        // caller cannot tell the two apart by the result.
        QCOMPARE(rocket.stageOffset(999, LengthUnit::Millimeter), 0.0);

        // With the last booster left out, the overall figures shrink to 840, but the stored length
        // of stage 3 keeps its earlier 1120. updateStageLength(3) works it out anew for the stages
        // now flown and returns 840. Do not read the stored value for a stage that is not flown.
        rocket.setStageCount(2);
        rocket.setRecalculate(true);
        rocket.RecalculateData();
        QCOMPARE(rocket.maxLenWithoutFins(), stage2End);
        QCOMPARE(rocket.maxXExtent(), stage2End);
        QCOMPARE(rocket.calculatedStageLength(3), stage1End);
        QCOMPARE(rocket.updateStageLength(3), stage2End);
    }

    void shouldersAndFinOutlinesCountWithFins()
    {
        ThreeStages design;
        CRocket &rocket = design.rocket;
        rocket.RecalculateData();
        // A list put together by hand will do, as the function looks at the parts in it and not at
        // the stage they came from.
        CRocketPartList noseOnly{design.parts.value("nose")};
        QCOMPARE(rocket.lengthOfList(noseOnly, 0, false), ThreeStages::noseLen);
        QCOMPARE(rocket.lengthOfList(noseOnly, 0, true), ThreeStages::noseLen + ThreeStages::shoulder);
        // The second argument is where the list starts, and the result is an end position: 25 +
        // 120 = 145.
        QCOMPARE(rocket.lengthOfList(noseOnly, 25, false), 25 + ThreeStages::noseLen);
        // The first fins reach 10 mm beyond their tube.
        const double stage3End = ThreeStages::noseLen + ThreeStages::tube1Len;
        // The fins start at 500 - 80 = 420, and their outline of 90 carries them to 510.
        QCOMPARE(rocket.lengthOfList(rocket.stage3Parts(), 0, true), stage3End + 10);
        double minX = 0;
        double maxX = 0;
        // The stage spans 500 to 840, yet minX stays at the 0 passed in. Set both variables before
        // the call, as this test does.
        rocket.xExtentOfList(rocket.stage2Parts(), minX, maxX, false);
        QCOMPARE(minX, 0.0);
        QCOMPARE(maxX, stage3End + ThreeStages::trans2Len + ThreeStages::tube2Len);
    }

    void diametersOfTheStages()
    {
        ThreeStages design;
        CRocket &rocket = design.rocket;
        using D = ThreeStages;
        // A diameter no part of this design has, so the last two margin references below can only
        // have got it from here.
        rocket.setUserRefDiameter(45);
        rocket.RecalculateData();
        QCOMPARE(rocket.maxDiaWithoutFins(), D::trans2Rear);
        // The span counts on both sides: 50 + 2 * 70 = 190.
        QCOMPARE(rocket.maxDiaWithFins(), D::trans2Rear + 2 * D::fins3Span);
        QCOMPARE(rocket.updateStageMaxDiameter(1), D::noseDia);
        QCOMPARE(rocket.updateStageMaxDiameter(2), D::trans2Rear);
        QCOMPARE(rocket.updateStageMaxDiameter(3), D::trans2Rear);
        QVERIFY_ABSOLUTE(rocket.referenceArea(1, LengthUnit::Millimeter), M_PI * 20.8 * 20.8, 1e-9);
        QVERIFY_ABSOLUTE(rocket.referenceArea(2, LengthUnit::Centimeter), M_PI * 2.5 * 2.5, 1e-12);

        // Starts out false and is true after the first call, so the second call must actively
        // clear it when the stage begins with a transition.
        bool isNose = false;
        QCOMPARE(rocket.frontDiameterOfList(rocket.stage3Parts(), isNose, LengthUnit::Millimeter), D::noseDia);
        QVERIFY(isNose);
        QCOMPARE(rocket.frontDiameterOfList(rocket.stage2Parts(), isNose, LengthUnit::Centimeter), 4.16);
        QVERIFY(!isNose);
        // Indexed by the reference code: 0 gives the front diameter 41.6, 1 the largest diameter
        // 50, and both 2 and 3 the user's 45.
        const double references[] = {D::noseDia, D::trans2Rear, 45, 45};
        for (int reference = 0; reference < 4; ++reference) {
            rocket.setStaticMarginRef(reference);
            QCOMPARE(rocket.staticMarginReferenceDiameter(LengthUnit::Millimeter), references[reference]);
        }

        // Set to -1 so that an output left unwritten shows up.
        double front = -1;
        double rear = -1;
        double length = -1;
        // The sustainer ends in a tube, so there is no tail and the result is false. The rear
        // diameter is still reported, as that of the tube, and the front one is set to 0. A false
        // result therefore does not mean that the outputs are meaningless.
        QVERIFY(!rocket.stageTail(1, front, rear, length, LengthUnit::Millimeter));
        QCOMPARE(rear, D::noseDia);
        QCOMPARE(front, 0.0);
        QVERIFY(rocket.stageTail(3, front, rear, length, LengthUnit::Millimeter));
        QCOMPARE(front, D::trans2Rear);
        QCOMPARE(rear, D::tailRear);
        QCOMPARE(length, D::tailLen);
        // There is no fourth stage: again false, but with a rear diameter of 0.
        QVERIFY(!rocket.stageTail(4, front, rear, length, LengthUnit::Millimeter));
        QCOMPARE(rear, 0.0);
        // Neither the 40 mm rear of the tail nor the 24.8 mm inner tube lowers the result.
        QCOMPARE(rocket.minDiameter(), D::noseDia);
    }

    void diameterOfAList_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("offsetMm");
        QTest::addColumn<bool>("withFins");
        QTest::addColumn<double>("diameter");

        // The order is tied to the bare case numbers in diameterOfAList(). Add new kinds to both
        // places, or rows will silently build another part.
        enum { Fins, CustomFins, TubeFins, RingTail, TopTubeFins, TopTube };
        // A 40 mm tube carrying the part; the part's radial offset in the second column.
        QTest::newRow("fins with fins") << int(Fins) << 0.0 << true << 40.0 + 2 * 50;
        QTest::newRow("fins without fins") << int(Fins) << 0.0 << false << 40.0;
        // A radial offset counts twice, since the result is the diameter of a circle around the
        // axis: the tip lies at 20 + 50 + 10 = 80, which gives 160.
        QTest::newRow("fins off the axis") << int(Fins) << 10.0 << true << 40.0 + 2 * 50 + 2 * 10;
        QTest::newRow("free-form fins use their outline's height") << int(CustomFins) << 0.0 << true << 40.0 + 2 * 45;
        QTest::newRow("tube fins") << int(TubeFins) << 0.0 << true << 40.0 + 2 * 20;
        QTest::newRow("ring tail") << int(RingTail) << 0.0 << true << 70.0;
        QTest::newRow("ring tail off the axis") << int(RingTail) << 5.0 << true << 80.0;
        QTest::newRow("ring tail without fins") << int(RingTail) << 0.0 << false << 40.0;
        QTest::newRow("tube fins alone count without fins too") << int(TopTubeFins) << 0.0 << false << 2 * 20.0;
        QTest::newRow("tube off the axis") << int(TopTube) << 30.0 << false << (20.0 + 30) * 2;
    }
    void diameterOfAList()
    {
        QFETCH(int, kind);
        QFETCH(double, offsetMm);
        QFETCH(bool, withFins);
        QFETCH(double, diameter);
        CRocket rocket;
        CBodyTube *tube = add(rocket.stage3Parts(), bodyTube(40, 39, 300));
        // Remains null for the last kind, where the tube itself is the thing being moved.
        TestPart *part = nullptr;
        switch (kind) {
        case 0:
            part = finSet(4, 50, 80);
            break;
        case 1:
            part = new TestPart(PartType::CustomFinSet, 80);
            part->numbers.insert("EffectiveSpan", 45);
            break;
        case 2:
        case 4:
            part = new TestPart(PartType::TubeFinSet, 80);
            part->numbers.insert("OD", 20);
            break;
        case 3:
            part = new TestPart(PartType::RingTail, 30);
            part->numbers.insert("OD", 70);
            break;
        default:
            break;
        }
        // Tube fins without a tube to sit on. The list is emptied before the tube is deleted so
        // that it never holds a dangling pointer.
        if (kind == 4) {
            rocket.stage3Parts().clear();
            delete tube;
            rocket.stage3Parts().append(part);
        } else if (part) {
            tube->attachedParts().append(part);
            part->setRadialLoc(offsetMm);
        } else {
            tube->setRadialLoc(offsetMm);
        }
        QCOMPARE(rocket.maxDiameterOfList(rocket.stage3Parts(), withFins), diameter);
        // An empty list has diameter 0, unlike the smallest diameter, which is 1e10 when nothing
        // was found.
        QCOMPARE(rocket.maxDiameterOfList(CRocketPartList(), withFins), 0.0);
    }

    void smallestDiameterOfAList()
    {
        CRocket rocket;
        CRocketPartList &list = rocket.stage3Parts();
        // The value returned when no part counts. Callers have to expect it and must not take it
        // for a real diameter.
        QCOMPARE(rocket.minDiameterOfList(list), 1e10);
        TestPart *group = add(list, new TestPart(PartType::SubAssembly));
        add(group->attachedParts(), bodyTube(10, 9, 10));
        // The 10 mm tube inside the sub-assembly is not looked at, so the result does not change.
        QCOMPARE(rocket.minDiameterOfList(list), 1e10);
        add(list, noseCone(100, 41.6));
        CBodyTube *tube = add(list, bodyTube(24.8, 24.1, 100));
        add(tube->attachedParts(), bodyTube(18, 17, 70));
        add(list, transition(30, 18, 24));
        // Attached tubes are passed over, hence not 18. The transition from 18 to 24 counts with
        // its wider end, which is just below the 24.8 of the tube.
        QCOMPARE(rocket.minDiameterOfList(list), 24.0);
    }

    void noseOfTheSustainer()
    {
        CRocket rocket;
        int32_t shape = 99;
        bool conical = true;
        // With no parts the outputs are left as they were, so a caller must fill them in
        // beforehand.
        rocket.noseShape(shape, conical);
        QCOMPARE(shape, 99);
        QVERIFY(conical);
        QCOMPARE(rocket.noseLength(LengthUnit::Millimeter), 0.0);

        add(rocket.stage3Parts(), bodyTube(41.6, 40.5, 200));
        add(rocket.stage3Parts(), bodyTube(41.6, 40.5, 300));
        // Without a nose cone a tube's length is returned, and not that of the first tube, which
        // is 200.
        QCOMPARE(rocket.noseLength(LengthUnit::Millimeter), 300.0);
        rocket.noseShape(shape, conical);
        // Shape 2, not conical, is the answer when the stage begins with something other than a
        // nose cone.
        QCOMPARE(shape, 2);
        QVERIFY(!conical);

        TestPart *nose = noseCone(120, 41.6);
        rocket.stage3Parts().prepend(nose);
        QCOMPARE(rocket.noseLength(LengthUnit::Centimeter), 12.0);
        rocket.noseShape(shape, conical);
        QCOMPARE(shape, 0);
        QVERIFY(conical);
        // The shape follows the part's code, and the conical flag, true for code 0, goes false
        // with 3.
        nose->numbers.insert("ShapeCode", 3);
        rocket.noseShape(shape, conical);
        QCOMPARE(shape, 3);
        QVERIFY(!conical);
    }

    // A sub-assembly that holds nothing is passed over at either end of a stage's list, and one that
    // holds no nose cone, tube or transition in the search for the front diameter: neither is the
    // front or the tail of the stage (they had given a front diameter of 0 and no tail).
    void subAssembliesWithoutABodyPartAreNoEndOfTheStage()
    {
        CRocket rocket;
        CRocketPartList &list = rocket.stage3Parts();
        TestPart *empty = add(list, new TestPart(PartType::SubAssembly));
        // A sub-assembly that holds nothing but an empty sub-assembly has to count as empty too.
        add(empty->attachedParts(), new TestPart(PartType::SubAssembly));
        TestPart *lugs = add(list, new TestPart(PartType::SubAssembly));
        add(lugs->attachedParts(), new TestPart(PartType::LaunchLug, 50));
        TestPart *nose = add(list, noseCone(100, 41.6));
        add(list, bodyTube(41.6, 40.5, 300));
        add(list, transition(30, 41.6, 24));
        // Placed behind the transition, so the search for the tail has to step over it.
        add(list, new TestPart(PartType::SubAssembly));
        bool isNose = false;
        QCOMPARE(rocket.frontDiameterOfList(list, isNose, LengthUnit::Millimeter), 41.6);
        QVERIFY(isNose);
        double front = 0;
        double rear = 0;
        double length = 0;
        QVERIFY(rocket.stageTail(1, front, rear, length, LengthUnit::Millimeter));
        QCOMPARE(rear, 24.0);
        QCOMPARE(length, 30.0);
        // The nose's shape: the first part but empty sub-assemblies, a sub-assembly that holds a part
        // being no nose.
        list.removeOne(lugs);
        // Deleted after it has left the list, so that the calls below do not meet a freed part.
        delete lugs;
        int32_t shape = 99;
        bool conical = false;
        rocket.noseShape(shape, conical);
        QCOMPARE(shape, 0);
        QVERIFY(conical);
        list.removeOne(nose);
        TestPart *group = add(list, new TestPart(PartType::SubAssembly));
        // Moves the group from the end to just behind the empty sub-assembly, which makes it the
        // first part that holds anything.
        list.move(list.size() - 1, 1);
        add(group->attachedParts(), nose);
        rocket.noseShape(shape, conical);
        QCOMPARE(shape, 2);
        QVERIFY(!conical);
        // The two searches differ here: noseShape() does not look inside the group, while the
        // front diameter is taken from the nose within it.
        QCOMPARE(rocket.frontDiameterOfList(list, isNose, LengthUnit::Millimeter), 41.6);
        QVERIFY(isNose);
    }

    void bodyUnderAPart_data()
    {
        QTest::addColumn<double>("xb");
        QTest::addColumn<QString>("under");
        QTest::addColumn<double>("radius");

        // Nose cone body 0-120 (conical, base 40) with a 30 mm shoulder, tube 150-450 of OD 40.
        QTest::newRow("on the tube") << 10.0 << "tube" << 20.0;
        QTest::newRow("reaching forward over the nose") << -50.0 << "nose" << 20.0 * 100 / 120;
        QTest::newRow("over the nose beyond its body") << -20.0 << "nose" << 20.0;
        QTest::newRow("in front of everything") << -200.0 << "tube" << 20.0;
    }
    void bodyUnderAPart()
    {
        QFETCH(double, xb);
        QFETCH(QString, under);
        QFETCH(double, radius);
        CRocket rocket;
        TestPart *nose = add(rocket.stage3Parts(), noseCone(120, 40, "nose"));
        // The overall length now includes the shoulder, which moves the tube's front to 150, while
        // the profile still describes a body of 120.
        nose->lengthMm = 150;
        nose->profileRadius = [](double x) { return 20 * x / 120; };
        CBodyTube *tube = add(rocket.stage3Parts(), bodyTube(40, 39, 300, "tube"));
        TestPart *lug = add(tube->attachedParts(), placed(new TestPart(PartType::LaunchLug, 30), 0, xb));
        rocket.RecalculateData();
        QCOMPARE(rocket.partUnderFront(lug)->name(), under);
        QVERIFY_ABSOLUTE(rocket.bodyRadiusAtPart(lug, LengthUnit::Millimeter), radius, 1e-12);
        QVERIFY_ABSOLUTE(rocket.bodyRadiusAtPart(lug, LengthUnit::Centimeter), radius / 10, 1e-12);
        // A part directly in a stage's list lies on no other body, so the answers are null and 0.
        QCOMPARE(rocket.partUnderFront(tube), nullptr);
        QCOMPARE(rocket.bodyRadiusAtPart(tube, LengthUnit::Millimeter), 0.0);
    }

    void bodyRadiusOnTransitionsAndEmptyNoses()
    {
        CRocket rocket;
        TestPart *nose = add(rocket.stage3Parts(), noseCone(100, 0));
        // Returns a radius that must not come through: the nose has a base diameter of 0, and the
        // result is expected to be 0 as well.
        nose->profileRadius = [](double) { return 7.0; };
        TestPart *shroud = add(rocket.stage3Parts(), transition(100, 40, 60));
        shroud->profileRadius = [](double x) { return 20 + 10 * x / 100; };
        TestPart *onShroud = add(shroud->attachedParts(), placed(new TestPart(PartType::LaunchLug, 20), 0, 50));
        TestPart *onNose = add(nose->attachedParts(), placed(new TestPart(PartType::LaunchLug, 20), 0, 50));
        rocket.RecalculateData();
        // Halfway along the transition: 20 + 10 * 50 / 100 = 25.
        QCOMPARE(rocket.bodyRadiusAtPart(onShroud, LengthUnit::Millimeter), 25.0);
        QCOMPARE(rocket.bodyRadiusAtPart(onNose, LengthUnit::Millimeter), 0.0);
    }

    void radialOffsetsAddUpThroughTheParents()
    {
        CRocket rocket;
        CBodyTube *tube = add(rocket.stage3Parts(), bodyTube(40, 39, 300));
        auto *pod = add(tube->attachedParts(), new TestPart(PartType::ExternalPod, 100));
        pod->setRadialLoc(30);
        // A level without an offset of its own, which must neither stop the walk up to the pod nor
        // change the sum.
        auto *group = add(pod->attachedParts(), new TestPart(PartType::SubAssembly));
        auto *inPod = add(group->attachedParts(), bodyTube(20, 19, 100));
        inPod->setRadialLoc(10);
        inPod->setRadialAngle(M_PI / 2);
        // y = r sin(angle), z = -r cos(angle) for each level.
        double y = 0;
        double z = 0;
        // The pod gives (0, -30) and the tube at a right angle (10, 0), together (10, -30). The
        // call replaces what y and z held, so the repeat in centimetres gives 1 and not a running
        // total.
        rocket.radialOffsetOf(inPod, y, z, LengthUnit::Millimeter);
        QVERIFY_ABSOLUTE(y, 10, 1e-9);
        QVERIFY_ABSOLUTE(z, -30, 1e-9);
        rocket.radialOffsetOf(inPod, y, z, LengthUnit::Centimeter);
        QVERIFY_ABSOLUTE(y, 1, 1e-9);
        y = 5;
        z = 5;
        // Unlike radialOffsetOf(), this adds to the values passed in: 5 - 30 = -25. A null part
        // adds nothing.
        rocket.addRadialOffsets(pod, y, z, LengthUnit::Millimeter);
        QVERIFY_ABSOLUTE(y, 5, 1e-9);
        QVERIFY_ABSOLUTE(z, -25, 1e-9);
        rocket.addRadialOffsets(nullptr, y, z, LengthUnit::Millimeter);
        QVERIFY_ABSOLUTE(z, -25, 1e-9);
    }

    void wettedSurfaceOfTheOuterBody()
    {
        CRocket rocket;
        rocket.setStageCount(2);
        TestPart *nose = add(rocket.stage3Parts(), noseCone(100, 41.6));
        nose->setWettedSurface(0.01);
        CBodyTube *tube = add(rocket.stage3Parts(), bodyTube(41.6, 40.5, 300));
        tube->setFinishCode(2);
        // An inner tube with the highest finish code in the design; neither its surface nor its
        // code may show in the results.
        add(tube->attachedParts(), bodyTube(24.8, 24.1, 70))->setFinishCode(5);
        CBodyTube *booster = add(rocket.stage2Parts(), bodyTube(41.6, 40.5, 200));
        booster->setFinishCode(3);
        CBodyTube *removed = add(rocket.stage2Parts(), bodyTube(41.6, 40.5, 100));
        removed->setRemoved(true);
        removed->setFinishCode(4);
        // The steps are combined as flags. Stations are left out because surfaces do not depend on
        // them.
        rocket.updateParts(UpdateStep::AssignOwner | UpdateStep::InsideTubes | UpdateStep::Recalculate);

        const double tubeSurface = M_PI * 0.0416 * 0.300;
        const double boosterSurface = M_PI * 0.0416 * 0.200;
        int finish = -1;
        QVERIFY_ABSOLUTE(rocket.wettedSurface(1, finish, LengthUnit::Meter), (0.01 + tubeSurface), 1e-12);
        QCOMPARE(finish, 2);
        const double both = 0.01 + tubeSurface + boosterSurface;
        // Areas scale with the square of the unit, hence the factor 1e6 from square metres to
        // square millimetres, and a wider tolerance to match.
        QVERIFY_ABSOLUTE(rocket.wettedSurface(2, finish, LengthUnit::Millimeter), both * 1e6, 1e-6);
        QCOMPARE(finish, 3);
        // Takes effect without another update: the removed tube's surface joins the sum at once
        // and its finish code is the one reported. Asking for stage 3 of a two-stage rocket adds
        // nothing further.
        rocket.setSkipRemovedParts(false);
        const double withRemoved = both + M_PI * 0.0416 * 0.100;
        QVERIFY_ABSOLUTE(rocket.wettedSurface(3, finish, LengthUnit::Meter), withRemoved, 1e-12);
        QCOMPARE(finish, 4);
    }
};

// The .moc include that follows is needed because a class with Q_OBJECT is defined in this source
// file and not in a header.
ORVEX_TEST(TestRocketGeometry)
#include "tst_RocketGeometry.moc"
