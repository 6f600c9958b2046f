/*
 * Runs CRocket's operations on trees of parts: collecting, counting, searching, numbering,
 * updating and scaling them, plus a few settings of the rocket itself. Many tests start from a new
 * Forest, a small design with known names and serial numbers, and compare the names or pointers a
 * call gives back with that layout. Each test makes its own rocket, so tree changes do not reach
 * the next test. What a call covers can depend on state set beforehand: the stage count, the
 * skipping of removed parts, or a ParentIndexScope that is still alive.
 */
#include "DesignParts.h"
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "model/CDesignSettings.h"
#include "model/CRocket.h"
#include "model/PartTreeWalk.h"

#include <QTest>

#include <vector>

#include <cmath>

namespace {

// Names keep the order of the list, so a comparison checks the order of a walk and any repeated
// part as well as which parts were found.
QStringList namesOf(const CRocketPartList &parts)
{
    QStringList names;
    for (const CRocketPart *part : parts)
        names << part->name();
    return names;
}

// The same for the array type, which is read by index, so that results of both kinds of collector
// can be compared with one expected list.
QStringList namesOf(const CRocketPartArray &parts)
{
    QStringList names;
    for (int i = 0; i < parts.count(); ++i)
        names << parts.at(i)->name();
    return names;
}

// Returns a bare pointer that the caller must place: either in a part list of a tree or in a
// unique_ptr, as the test of pasted parts does. Without a serial number the part gets 0.
TestPart *part(int32_t type, const QString &name, int32_t serialNo = 0)
{
    auto *made = new TestPart(type, 10, name);
    made->setSerialNo(serialNo);
    return made;
}

// Stage 3: nose; tube holding fins, a removed tube (holding a ring), a sub-assembly (holding a
// parachute and a bulkhead) and a mount. Stage 2: tube holding a pod holding a streamer.
// Stage 1: tube. Serial numbers 1 to 13 in depth-first order.
struct Forest
{
    // The pointers below lead to parts the constructor hangs in this rocket's trees, so tests can
    // compare results by identity. They own nothing and are of use only while the rocket holds the
    // parts.
    CRocket rocket;
    CBodyTube *tube = bodyTube(41.6, 40.5, 300, "tube");
    CBodyTube *removed = bodyTube(30, 29, 100, "removed");
    TestPart *group = part(PartType::SubAssembly, "group", 6);
    TestPart *chute = part(PartType::Parachute, "chute", 7);
    TestPart *pod = part(PartType::ExternalPod, "pod", 11);
    TestPart *streamer = part(PartType::Streamer, "streamer", 12);
    CBodyTube *mount = bodyTube(24.8, 24.1, 70, "mount");

    Forest()
    {
        // Needed for searches of the whole design: with a count of 1 they no longer see the parts
        // in stage2Parts.
        rocket.setStageCount(3);
        // Calls that take a stage number count from this list: 1 means stage3Parts and 2 means
        // stage2Parts.
        rocket.stage3Parts() << part(PartType::NoseCone, "nose", 1) << tube;
        tube->setSerialNo(2);
        TestPart *fins = part(PartType::FinSet, "fins", 3);
        removed->setSerialNo(4);
        // The flag is set on the tube alone. The ring inside it is not flagged, so a walk can miss
        // the ring only by leaving out the whole tree of a removed part.
        removed->setRemoved(true);
        removed->attachedParts() << part(PartType::Ring, "ring", 5);
        group->attachedParts() << chute << part(PartType::Ring, "bulkhead", 8);
        // Index 1 is the bulkhead, after the parachute. It has the same part type as the ring, and
        // this usage value is what sets the two apart when centering rings are collected. The cast
        // holds because part() makes a TestPart.
        static_cast<TestPart *>(group->attachedParts()[1])->ringUsage = 1;
        mount->setSerialNo(9);
        mount->setIsMotorMount(true);
        mount->setIsInsideTube(true);
        tube->attachedParts() << fins << removed << group << mount;
        CBodyTube *booster = bodyTube(41.6, 40.5, 200, "booster");
        booster->setSerialNo(10);
        pod->attachedParts() << streamer;
        booster->attachedParts() << pod;
        rocket.stage2Parts() << booster;
        CBodyTube *lowest = bodyTube(41.6, 40.5, 200, "lowest");
        lowest->setSerialNo(13);
        rocket.stage1Parts() << lowest;
        // The highest number in use, so the next one handed out is 14.
        rocket.setLastSerialNumber(13);
    }
};

} // namespace

// Qt Test runs each private slot as a test; a slot whose name ends in _data supplies the rows for
// the test of the same name.
class TestRocketParts : public QObject
{
    Q_OBJECT
private slots:
    void collectingParts_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("skipRemoved");
        QTest::addColumn<QStringList>("names");

        // With all flag bits set the removed tube is still listed although skipping is on; what
        // drops out is the ring inside it. Under the body tube flag further down, skipping drops
        // the removed tube as well.
        QTest::newRow("every part, a removed part's tree left out")
            << -1 << true << QStringList{"nose", "tube", "fins", "removed", "group", "chute", "bulkhead", "mount"};
        QTest::newRow("every part") << -1 << false
                                    << QStringList{"nose", "tube", "fins", "removed", "ring", "group", "chute",
                                                   "bulkhead", "mount"};
        // The outer tube counts here, but the mount, flagged as inside a tube, does not.
        QTest::newRow("aerodynamic parts") << 0x20 << true << QStringList{"nose", "tube", "fins"};
        QTest::newRow("body tubes") << 0x80 << true << QStringList{"tube", "mount"};
        QTest::newRow("body tubes with removed ones") << 0x80 << false << QStringList{"tube", "removed", "mount"};
        QTest::newRow("rings") << 0x2 << false << QStringList{"ring", "bulkhead"};
        // The bulkhead is a ring by type and appears in the row above, but its usage keeps it out
        // of this one.
        QTest::newRow("centering rings") << 0x8 << false << QStringList{"ring"};
        QTest::newRow("recovery devices") << 0x4 << true << QStringList{"chute"};
    }
    // Three collectors must agree for each row: by list into an array, by stage into a list, and
    // by stage into an array.
    void collectingParts()
    {
        QFETCH(int, flags);
        QFETCH(bool, skipRemoved);
        QFETCH(QStringList, names);
        Forest forest;
        CRocket &rocket = forest.rocket;
        // Skipping is a setting of the rocket and not an argument, so it has to be set before the
        // first collecting call.
        rocket.setSkipRemovedParts(skipRemoved);
        CRocketPartArray array;
        rocket.collectParts(rocket.stage3Parts(), array, flags);
        QCOMPARE(namesOf(array), names);
        CRocketPartList list;
        rocket.collectStagePartsToList(1, list, flags, true);
        QCOMPARE(namesOf(list), names);
        // The last argument says whether the target is emptied first. The array still holds the
        // result of collectParts, so false appends a second set and true starts again: for the
        // three aerodynamic parts the count goes 3, 6, 3.
        rocket.collectStageParts(1, array, flags, false);
        QCOMPARE(array.count(), 2 * names.size());
        rocket.collectStageParts(1, array, flags, true);
        QCOMPARE(array.count(), names.size());
    }

    void collectingByStageAndSerialNumber()
    {
        Forest forest;
        CRocket &rocket = forest.rocket;
        // Both lists start with a part of another stage, which must be gone afterwards: the call
        // replaces their content instead of adding to it.
        CRocketPartList aerodynamic{forest.tube};
        CRocketPartList all{forest.tube};
        rocket.collectStagePartLists(2, aerodynamic, all);
        // The streamer is missing here but present in the full list, so the two results of one
        // walk differ by exactly that part.
        QCOMPARE(namesOf(aerodynamic), (QStringList{"booster", "pod"}));
        QCOMPARE(namesOf(all), (QStringList{"booster", "pod", "streamer"}));
        CRocketPartList devices;
        rocket.collectRecoveryDevices(rocket.stage2Parts(), devices);
        QCOMPARE(namesOf(devices), QStringList{"streamer"});
        // The list still holds the streamer from the call before; finding the mount alone shows
        // that this call empties it too.
        rocket.motorMountsOfStage(1, devices);
        QCOMPARE(namesOf(devices), QStringList{"mount"});
        CRocketPartArray attached;
        rocket.collectAttachedOfSerial(rocket.stage3Parts(), attached, 2);
        // Tube 2 also holds the removed tube, the sub-assembly and the mount, yet the fins are the
        // one part collected.
        QCOMPARE(namesOf(attached), QStringList{"fins"});
        // The fins have nothing attached, so nothing is added, and the count of 1 is the entry
        // left from the call before.
        rocket.collectAttachedOfSerial(rocket.stage3Parts(), attached, 3);
        QCOMPARE(attached.count(), 1);
    }

    void countingCountsRemovedPartsUnlessAsked()
    {
        Forest forest;
        int count = 0;
        forest.rocket.countParts(forest.rocket.stage3Parts(), count, PartSelection::BodyTubes);
        // The three are tube, removed and mount. ExcludeRemoved below takes the removed one out of
        // the count.
        QCOMPARE(count, 3);
        count = 0;
        forest.rocket.countParts(forest.rocket.stage3Parts(), count,
                                 PartSelection::BodyTubes | PartSelection::ExcludeRemoved);
        QCOMPARE(count, 2);
    }

    void partTypesOfTheDesign()
    {
        Forest forest;
        CRocket &rocket = forest.rocket;
        // A stage of -1 asks about all the stages the rocket currently counts.
        QVERIFY(rocket.containsPartType(PartType::Ring, -1));
        QVERIFY(rocket.containsPartType(PartType::Ring, 1));
        QVERIFY(!rocket.containsPartType(PartType::Ring, 3));
        QVERIFY(rocket.containsPartType(PartType::Streamer, -1));
        // The parts in stage2Parts stay where they are; lowering the count just takes them out of
        // the search. Asking their list directly still finds the streamer.
        rocket.setStageCount(1);
        QVERIFY(!rocket.containsPartType(PartType::Streamer, -1));
        QVERIFY(rocket.listContainsPartType(rocket.stage2Parts(), PartType::Streamer, -1));
        QVERIFY(!rocket.listContainsPartType(CRocketPartList(), PartType::BodyTube, -1));
    }

    void searches()
    {
        Forest forest;
        CRocket &rocket = forest.rocket;
        QCOMPARE(rocket.externalPodOf(forest.streamer, true), forest.pod);
        // The parachute's holders are a sub-assembly and a tube, so there is no pod to find, and
        // null is the answer.
        QCOMPARE(rocket.externalPodOf(forest.chute, true), nullptr);
        QCOMPARE(rocket.findBySerialNo(12), forest.streamer);
        QCOMPARE(rocket.findBySerialNo(99), nullptr);
        QCOMPARE(rocket.findBySerialNoInList(rocket.stage3Parts(), 8)->name(), QString("bulkhead"));
        QCOMPARE(rocket.bodyTubeHolding(forest.mount), forest.tube);
        // The parachute hangs in the sub-assembly, which hangs in the tube. A tube further up does
        // not count as holding it, while the mount, attached directly to the tube, gets that tube.
        QCOMPARE(rocket.bodyTubeHolding(forest.chute), nullptr);
        QCOMPARE(rocket.bodyTubeHolding(forest.tube), nullptr);
        QCOMPARE(rocket.bodyTubeHoldingInList(rocket.stage2Parts(), forest.pod)->name(), QString("booster"));
        // From here findBySerialNo and bodyTubeHolding stop at the first stage, but listContaining
        // still reaches the streamer in stage2Parts.
        rocket.setStageCount(1);
        QCOMPARE(rocket.findBySerialNo(12), nullptr);
        QCOMPARE(rocket.bodyTubeHolding(forest.pod), nullptr);
        // The result is the address of the list that directly holds the part, not a copy, so
        // pointers are compared.
        QCOMPARE(rocket.listContaining(forest.streamer), &forest.pod->attachedParts());
        QCOMPARE(rocket.listContaining(forest.tube), &rocket.stage3Parts());
        // A start list limits the search to its own tree: the parachute is found from stage3Parts
        // and not from stage2Parts.
        QCOMPARE(rocket.listContaining(forest.chute, &rocket.stage3Parts()), &forest.group->attachedParts());
        QCOMPARE(rocket.listContaining(forest.chute, &rocket.stage2Parts()), nullptr);
        QVERIFY(rocket.listContainsPart(rocket.stage3Parts(), forest.chute));
    }

    void deepTreesAreSearchedWithoutRecursion()
    {
        // Deeper than the call stack could follow one call per part.
        constexpr int depth = 50000;
        CRocket rocket;
        std::vector<CRocketPart *> chain;
        // Points at the list that takes the next part. Each part goes into the list of the part
        // before it, which makes one chain without branches.
        CRocketPartList *list = &rocket.stage3Parts();
        for (int i = 1; i <= depth; ++i) {
            auto *part = new TestPart(PartType::MassObject);
            part->setSerialNo(i);
            list->append(part);
            chain.push_back(part);
            list = &part->attachedParts();
        }
        CRocketPart *deepest = chain.back();
        // Entry i of the chain has serial number i + 1, so the deepest part, number 50000, is at
        // index 49999 and its parent at depth - 2, which is 49998.
        QCOMPARE(rocket.parentOf(deepest, false), chain[depth - 2]);
        // A part directly in a stage list has no parent part.
        QCOMPARE(rocket.parentOf(chain.front(), false), nullptr);
        QVERIFY(rocket.listContainsPart(rocket.stage3Parts(), deepest));
        QCOMPARE(rocket.findBySerialNo(depth), deepest);
        QCOMPARE(rocket.listContaining(deepest), &chain[depth - 2]->attachedParts());
        int count = 0;
        rocket.countParts(rocket.stage3Parts(), count, PartSelection::All);
        QCOMPARE(count, depth);
        rocket.updateParts(UpdateStep::AssignOwner);
        QCOMPARE(deepest->rocket(), &rocket);
        // Within a pass the parents come from the index.
        const CRocket::ParentIndexScope parents(rocket);
        QCOMPARE(rocket.parentOf(deepest, false), chain[depth - 2]);
    }

    void firstPartLooksIntoSubAssemblies()
    {
        CRocket rocket;
        CRocketPartList &list = rocket.stage3Parts();
        QCOMPARE(rocket.firstPartInList(list), nullptr);
        // The empty sub-assembly stands first, so the search has to pass over it, go into the next
        // one and return the nose: neither a sub-assembly nor the tube behind them.
        TestPart *empty = add(list, part(PartType::SubAssembly, "empty"));
        TestPart *group = add(list, part(PartType::SubAssembly, "group"));
        add(group->attachedParts(), part(PartType::NoseCone, "nose"));
        add(list, part(PartType::BodyTube, "tube"));
        QCOMPARE(rocket.firstPartInList(list)->name(), QString("nose"));
        QCOMPARE(rocket.firstPartInList(empty->attachedParts()), nullptr);
    }

    void siblings()
    {
        Forest forest;
        CRocket &rocket = forest.rocket;
        // True asks for the part after, false for the part before; at either end of a list the
        // answer is null.
        QCOMPARE(rocket.siblingOf(forest.tube, true), nullptr);
        QCOMPARE(rocket.siblingOf(forest.tube, false)->name(), QString("nose"));
        QCOMPARE(rocket.siblingOf(forest.removed, false)->name(), QString("fins"));
        QCOMPARE(rocket.siblingOf(forest.removed, true), forest.group);
        QCOMPARE(rocket.siblingOf(forest.mount, true), nullptr);
        // The bulkhead does follow the parachute inside the sub-assembly, but siblingOf gives null
        // there. Naming the sub-assembly's list in siblingInList finds it.
        QCOMPARE(rocket.siblingOf(forest.chute, true), nullptr);
        QCOMPARE(rocket.siblingInList(forest.group->attachedParts(), forest.chute, true)->name(), QString("bulkhead"));
        // A part that is not in the given list has no sibling in it.
        QCOMPARE(rocket.siblingInList(rocket.stage2Parts(), forest.tube, true), nullptr);
    }

    // Within a pass over the parts a sibling is read from the part's place in the index: the one a
    // search finds outside the pass, also for a part whose row a part inserted during the pass moved.
    void siblingsWithinAPass()
    {
        Forest forest;
        CRocket &rocket = forest.rocket;
        struct Siblings
        {
            CRocketPart *part;
            CRocketPart *before;
            CRocketPart *after;
        };
        // These answers must be gathered before the scope below exists, because inside it
        // siblingOf reads the index and the test would compare the index with itself.
        std::vector<Siblings> searched;
        for (const CRocketPartList *list : {&rocket.stage3Parts(), &rocket.stage2Parts(), &rocket.stage1Parts()}) {
            parttree::forEach(*list, [&](CRocketPart *part) {
                searched.push_back({part, rocket.siblingOf(part, false), rocket.siblingOf(part, true)});
            });
        }
        QCOMPARE(int(searched.size()), 13);
        // Lives to the end of the test, so both insertions below happen while the index is in use.
        const CRocket::ParentIndexScope parents(rocket);
        for (const Siblings &expected : searched) {
            QCOMPARE(rocket.siblingOf(expected.part, false), expected.before);
            QCOMPARE(rocket.siblingOf(expected.part, true), expected.after);
        }
        TestPart *first = part(PartType::Ring, "first ring", 14);
        // Moves each part in the tube down one row: the fins go from 0 to 1 and the mount from 3
        // to 4. A row remembered from before would now name the wrong neighbour.
        forest.tube->attachedParts().prepend(first);
        CRocketPart *fins = forest.tube->attachedParts().at(1);
        QCOMPARE(rocket.siblingOf(fins, false), first);
        QCOMPARE(rocket.siblingOf(forest.mount, true), nullptr);
        QCOMPARE(rocket.siblingOf(forest.mount, false), forest.group);
        TestPart *top = part(PartType::NoseCone, "top", 15);
        // The same shift in a stage list, whose parts have no parent part: the nose moves to row 1
        // and the tube to row 2.
        rocket.stage3Parts().prepend(top);
        QCOMPARE(rocket.siblingOf(forest.tube, false)->name(), QString("nose"));
        QCOMPARE(rocket.siblingOf(rocket.stage3Parts().at(1), false), top);
    }

    void creatingParts()
    {
        CRocket rocket;
        rocket.setLastSerialNumber(7);
        // A created part is in no list yet, so the caller owns it and the unique_ptr deletes it.
        // The second argument asks for a serial number: 7 was the last, so the part gets 8.
        std::unique_ptr<CRocketPart> tube(rocket.createPart(PartType::BodyTube, true));
        QVERIFY(dynamic_cast<CBodyTube *>(tube.get()));
        QCOMPARE(tube->rocket(), &rocket);
        QCOMPARE(tube->serialNo(), 8);
        QCOMPARE(rocket.lastSerialNumber(), 8);
        // Without a number asked for, the part keeps 0 and the rocket's last number does not move.
        std::unique_ptr<CRocketPart> mass(rocket.createPart(PartType::MassObject, false));
        QCOMPARE(mass->partType(), int(PartType::MassObject));
        QCOMPARE(mass->serialNo(), 0);
        // Types that createPart does not make give null and use up no number, so the last one is
        // still 8 at the end.
        QCOMPARE(rocket.createPart(PartType::ExternalPod, true), nullptr);
        QCOMPARE(rocket.createPart(0x3, true), nullptr);
        QCOMPARE(rocket.lastSerialNumber(), 8);
    }

    void pastedDuplicatesAreRenumbered()
    {
        Forest forest;
        CRocket &rocket = forest.rocket;
        // A pasted copy of the tube's sub-assembly: its numbers are taken.
        std::unique_ptr<CRocketPart> pasted(forest.group->clone());
        std::unique_ptr<CRocketPart> fresh(part(PartType::MassObject, "fresh", 40));
        // The copy carries 6, 7 and 8, all taken in the design. They are replaced depth first with
        // the numbers after 13: the sub-assembly gets 14, the parachute 15 and the bulkhead 16.
        rocket.renumberIfDuplicate(pasted.get());
        QCOMPARE(pasted->serialNo(), 14);
        QCOMPARE(pasted->attachedParts()[0]->serialNo(), 15);
        QCOMPARE(pasted->attachedParts()[1]->serialNo(), 16);
        // Number 40 is free, so it stays, although it is above the last number handed out.
        rocket.renumberIfDuplicate(fresh.get());
        QCOMPARE(fresh->serialNo(), 40);
        // Parts already in the design keep numbers no other part holds.
        rocket.renumberDuplicates(rocket.stage3Parts());
        QCOMPARE(forest.chute->serialNo(), 7);
        QCOMPARE(rocket.lastSerialNumber(), 16);
        // Of two parts with one number, one takes the next number.
        CRocketPart *copy = add(forest.mount->attachedParts(), part(PartType::Ring, "copy", 8));
        CRocketPart *bulkhead = forest.group->attachedParts()[1];
        rocket.renumberDuplicates(rocket.stage3Parts());
        QCOMPARE(rocket.lastSerialNumber(), 17);
        // Either part may be the one that keeps 8, so the two numbers are compared as a set,
        // without regard to order.
        QCOMPARE(QSet<int32_t>({copy->serialNo(), bulkhead->serialNo()}), QSet<int32_t>({8, 17}));
    }

    void ownersAreAssignedInEveryStage()
    {
        Forest forest;
        CRocket &rocket = forest.rocket;
        // Unlike the searches, an update must also reach stages beyond the count: the streamer in
        // stage2Parts still gets its owner.
        rocket.setStageCount(1);
        rocket.updateParts(UpdateStep::AssignOwner | UpdateStep::InsideTubes);
        QCOMPARE(forest.streamer->rocket(), &rocket);
        QCOMPARE(forest.mount->rocket(), &rocket);
        QVERIFY(forest.mount->isInsideTube());
        QVERIFY(!forest.tube->isInsideTube());

        std::unique_ptr<CRocket> copy(rocket.cloneAndUpdate(UpdateStep::AssignOwner));
        // Read from the stage list directly, which does not depend on the stage count. The copied
        // part must point to the copy, while the original keeps its own rocket.
        CRocketPart *copiedStreamer = copy->findBySerialNoInList(copy->stage2Parts(), 12);
        QCOMPARE(copiedStreamer->rocket(), copy.get());
        QCOMPARE(forest.streamer->rocket(), &rocket);
    }

    void partsReachTheirRocketWhileTheyAreUpdated()
    {
        // Owner and mass in one update: the inner tube already knows it is held by a tube.
        CRocket rocket;
        CBodyTube *airframe = add(rocket.stage3Parts(), bodyTube(41.6, 40.5, 300));
        CBodyTube *mount = add(airframe->attachedParts(), bodyTube(24.8, 24.1, 70));
        // The mount lies inside the airframe, so it has no wetted surface, and that already has to
        // be known when this same call computes the masses. The airframe's is its outer wall in
        // square metres, pi * 0.0416 * 0.3, about 0.0392, from sizes given in millimetres.
        rocket.updateParts(UpdateStep::AssignOwner | UpdateStep::Recalculate);
        QCOMPARE(mount->wettedSurface(), 0.0);
        QVERIFY_ABSOLUTE(airframe->wettedSurface(), M_PI * 0.0416 * 0.3, 1e-12);
    }

    void displayFlagsAreCleared()
    {
        Forest forest;
        CRocket &rocket = forest.rocket;
        rocket.setDisplayFlags(0x1f);
        forest.chute->setDisplayFlags(0x1f);
        rocket.updateParts(UpdateStep::ClearDisplayFlags);
        // Of the five bits in 0x1f the lowest three stay and the upper two are cleared, on the
        // rocket and on its parts.
        QCOMPARE(rocket.displayFlags(), 0x7);
        QCOMPARE(forest.chute->displayFlags(), 0x7);
        rocket.setDisplayFlags(0x1f);
        // Combined with another step, the clearing leaves the rocket's flags as they were.
        rocket.updateParts(UpdateStep::ClearDisplayFlags | UpdateStep::Stations);
        QCOMPARE(rocket.displayFlags(), 0x1f);
    }

    void massesWithInertiaKeepTheStationInMetres()
    {
        Forest forest;
        CRocket &rocket = forest.rocket;
        forest.mount->setDensity(1000);
        rocket.updateParts(UpdateStep::AssignOwner | UpdateStep::Stations);
        // The stations come from the pass before; this one computes mass and inertia without
        // asking for them again, and the station in metres must still match the one in
        // millimetres.
        rocket.updateParts(UpdateStep::Recalculate | UpdateStep::WithInertia);
        QVERIFY(!rocket.recalculate());
        QCOMPARE(forest.mount->stationMetres(), forest.mount->station() / 1000);
        QVERIFY(forest.mount->transverseGyrationRadius() > 0);
        QVERIFY(forest.mount->calcMass() > 0);
    }

    void scalingTheDesign_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<bool>("scales");

        QTest::newRow("twice the size") << 2.0 << true;
        QTest::newRow("half the size") << 0.5 << true;
        // Factors of 1, 0 or below are refused: sizes, mass and the stored scale factor all stay
        // as they were.
        QTest::newRow("factor 1") << 1.0 << false;
        QTest::newRow("factor 0") << 0.0 << false;
        QTest::newRow("negative factor") << -2.0 << false;
    }
    void scalingTheDesign()
    {
        QFETCH(double, factor);
        QFETCH(bool, scales);
        CRocket rocket;
        CBodyTube *tube = add(rocket.stage3Parts(), bodyTube(41.6, 40.5, 300));
        CBodyTube *mount = add(tube->attachedParts(), placed(bodyTube(24.8, 24.1, 70), 0, 20));
        tube->setDensity(700);
        rocket.updateParts(UpdateStep::AssignOwner | UpdateStep::Recalculate);
        const double massBefore = rocket.calculatedMass(1);
        rocket.scaleDesign(factor);
        // A refused factor is expected to act as 1, so the same checks serve both kinds of row.
        const double f = scales ? factor : 1;
        QCOMPARE(rocket.scaleFactor(), scales ? factor : 1.0);
        QCOMPARE(tube->od(), 41.6 * f);
        QCOMPARE(mount->len(), 70 * f);
        // A figure of the design asked for recalculates it, stations included.
        const double massAfter = rocket.calculatedMass(1);
        // The mount was placed at 20, so a factor of 2 moves it to 40.
        QCOMPARE(mount->station(), 20 * f);
        // Every dimension scales, so the mass goes with the cube of the factor.
        QVERIFY_ABSOLUTE(massAfter, massBefore * f * f * f, 1e-9);
    }

    void surfaceFinishes()
    {
        CRocket rocket;
        QString name;
        int32_t code = -1;
        QStringList names;
        for (bool more = rocket.firstFinish(name, code); more; more = rocket.nextFinish(name, code)) {
            // Codes run from 0 without gaps: the code is compared with the number of names
            // gathered before its own is added.
            QCOMPARE(code, names.size());
            names << name;
        }
        QCOMPARE(names, (QStringList{"Polished", "Gloss paint", "Matt finish", "Unfinished"}));
        // The call that finds no further finish leaves name and code at the last one, and
        // firstFinish then starts again from the top.
        QCOMPARE(name, QString("Unfinished"));
        QCOMPARE(code, 3);
        QVERIFY(rocket.firstFinish(name, code));
        QCOMPARE(name, QString("Polished"));
    }

    void viewStageCountsAreLimitedToTheStages()
    {
        CRocket rocket;
        rocket.setStageCount(2);
        // With two stages a request for 3 is stored as 2. The call answers true here and false for
        // the repeated 2, which changes nothing.
        QVERIFY(rocket.setViewStageCountClamped(3));
        QCOMPARE(rocket.viewStageCount(), 2);
        QVERIFY(!rocket.setViewStageCountClamped(2));
        QVERIFY(rocket.setViewStageCountEditClamped(0));
        QCOMPARE(rocket.viewStageCountEdit(), 0);
        // The two scroll positions are kept apart: setting the edit one must not alter the other.
        rocket.setScrollPosition(10, -20);
        rocket.setScrollPositionEdit(3, 4);
        int32_t x = 0;
        int32_t y = 0;
        rocket.scrollPosition(x, y);
        QCOMPARE(QPoint(x, y), QPoint(10, -20));
        QCOMPARE(rocket.scrollPosX(), 10);
        rocket.scrollPositionEdit(x, y);
        QCOMPARE(QPoint(x, y), QPoint(3, 4));
    }

    void texturesFollowTheApplicationOption()
    {
        CRocket rocket;
        QVERIFY(!rocket.textureOptionEnabled());
        // The option is set through a separate settings object after the rocket was made, and the
        // rocket must see it without being told.
        CDesignSettings global;
        global.setOption(OrvexOption::EnableTexture, true);
        QVERIFY(rocket.textureOptionEnabled());
    }
};

ORVEX_TEST(TestRocketParts)
#include "tst_RocketParts.moc"
