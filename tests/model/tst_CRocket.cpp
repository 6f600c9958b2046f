/*
 * Checks how a rocket keeps its parts by stage and what it answers about them: the parent of a
 * part, the selection flags it matches, the motor mounts of a stage and the folder of the design.
 * The tree tests hang parts into the stage lists and then into one another's attached lists, and
 * query the result. The stage count decides how far the parent and motor mount searches look, so
 * it has to be set before they are asked. The selection test works differently, with a part that
 * sits in no rocket.
 */
#include "TestPart.h"
#include "common/TestMain.h"
#include "model/CRocket.h"

#include <QTest>

namespace {

TestPart *addPart(CRocketPartList &list, int32_t type, const QString &name = QString())
{
    // The part gets length 0 because nothing in these tests measures it. It is not deleted here;
    // the returned pointer only lets the caller hang further parts on it or set its fields.
    auto *part = new TestPart(type, 0, name);
    list.append(part);
    return part;
}

} // namespace

class TestCRocket : public QObject
{
    Q_OBJECT
private slots:
    void stageListsByNumberAndIndex()
    {
        // Numbers count from the top and indexes from the bottom, so with three stages the index
        // is 3 minus the number: number 1 is index 2. Outside the range the two fall back to
        // opposite ends: numbers 0 and 7 give the bottom stage, index -1 gives the sustainer.
        CRocket rocket;
        addPart(rocket.stagePartsByNumber(1), PartType::NoseCone, "sustainer");
        addPart(rocket.stagePartsByNumber(2), PartType::BodyTube, "middle");
        addPart(rocket.stagePartsByNumber(3), PartType::BodyTube, "bottom");
        // value(0) gives a null pointer for an empty list, so a list must have its part before
        // nameOf is used on it.
        const auto nameOf = [](const CRocketPartList &list) { return list.value(0)->name(); };
        QCOMPARE(nameOf(rocket.stagePartsByNumber(0)), QString("bottom"));
        QCOMPARE(nameOf(rocket.stagePartsByNumber(7)), QString("bottom"));
        QCOMPARE(nameOf(rocket.stagePartsByIndex(0)), QString("bottom"));
        QCOMPARE(nameOf(rocket.stagePartsByIndex(1)), QString("middle"));
        QCOMPARE(nameOf(rocket.stagePartsByIndex(2)), QString("sustainer"));
        QCOMPARE(nameOf(rocket.stagePartsByIndex(-1)), QString("sustainer"));
    }

    void parentsThroughSubAssemblies()
    {
        CRocket rocket;
        // The parent search looks only into counted stages, so stage 2 has to count before the
        // booster's ring can be found.
        rocket.setStageCount(2);
        TestPart *tube = addPart(rocket.stagePartsByNumber(1), PartType::BodyTube);
        TestPart *group = addPart(tube->attachedParts(), PartType::SubAssembly);
        TestPart *inGroup = addPart(group->attachedParts(), PartType::Ring);
        TestPart *innerTube = addPart(group->attachedParts(), PartType::BodyTube);
        TestPart *fin = addPart(innerTube->attachedParts(), PartType::FinSet);
        TestPart *booster = addPart(rocket.stagePartsByNumber(2), PartType::BodyTube);
        TestPart *boosterRing = addPart(booster->attachedParts(), PartType::Ring);

        QCOMPARE(rocket.parentOf(fin, true), innerTube);
        QCOMPARE(rocket.parentOf(fin, false), innerTube);
        // With true the search climbs past sub-assemblies: the ring lies in the group, and the
        // group lies in the tube, so the tube is the answer. With false the group itself is.
        QCOMPARE(rocket.parentOf(inGroup, true), tube);
        QCOMPARE(rocket.parentOf(inGroup, false), group);
        QCOMPARE(rocket.parentOf(innerTube, true), tube);
        QCOMPARE(rocket.parentOf(tube, true), nullptr);
        QCOMPARE(rocket.parentOf(boosterRing, true), booster);
        // The booster and its ring stay in their list. Lowering the count alone is enough to hide
        // them from the search.
        rocket.setStageCount(1);
        QCOMPARE(rocket.parentOf(boosterRing, true), nullptr);

        // parentPart goes through the rocket the part was given, so it obeys the same stage count.
        // A part without a rocket, as in the last check, has no parent.
        boosterRing->setRocket(&rocket);
        QCOMPARE(boosterRing->parentPart(true), nullptr);
        fin->setRocket(&rocket);
        QCOMPARE(fin->parentPart(true), innerTube);
        QCOMPARE(TestPart(PartType::Ring).parentPart(true), nullptr);
    }

    void selection_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("matches");

        QTest::newRow("motor mount") << int(PartType::BodyTube) << "IsMotorMount" << 0x1 << true;
        QTest::newRow("plain tube is no motor mount") << int(PartType::BodyTube) << "" << 0x1 << false;
        QTest::newRow("outer tube is aerodynamic") << int(PartType::BodyTube) << "" << 0x20 << true;
        QTest::newRow("inner tube is not aerodynamic") << int(PartType::BodyTube) << "IsInsideTube" << 0x20 << false;
        QTest::newRow("inner tube is not outer") << int(PartType::BodyTube) << "IsInsideTube" << 0x10 << false;
        QTest::newRow("inner tube is a body tube") << int(PartType::BodyTube) << "IsInsideTube" << 0x80 << true;
        QTest::newRow("launch lug is outer") << int(PartType::LaunchLug) << "" << 0x10 << true;
        QTest::newRow("launch lug is not aerodynamic") << int(PartType::LaunchLug) << "" << 0x20 << false;
        QTest::newRow("custom fins are aerodynamic") << int(PartType::CustomFinSet) << "" << 0x20 << true;
        QTest::newRow("custom fins are not outer") << int(PartType::CustomFinSet) << "" << 0x10 << false;
        QTest::newRow("centering ring") << int(PartType::Ring) << "" << 0x8 << true;
        QTest::newRow("bulkhead is no centering ring") << int(PartType::Ring) << "UsageCode=1" << 0x8 << false;
        QTest::newRow("bulkhead is structural") << int(PartType::Ring) << "UsageCode=1" << 0x40 << true;
        QTest::newRow("sleeve is not structural") << int(PartType::Ring) << "UsageCode=3" << 0x40 << false;
        QTest::newRow("sleeve is a ring") << int(PartType::Ring) << "UsageCode=3" << 0x2 << true;
        QTest::newRow("streamer recovers") << int(PartType::Streamer) << "" << 0x4 << true;
        QTest::newRow("ring tail is a fin set") << int(PartType::RingTail) << "" << 0x100 << true;
        QTest::newRow("pod") << int(PartType::ExternalPod) << "" << 0x400 << true;
        // 0x5ff holds the bits from 0x1 to 0x400 without 0x200, and a mass object is in none of
        // those sets. The value -1 still selects it, since it means every part and not a union of
        // the sets.
        QTest::newRow("mass object in no set") << int(PartType::MassObject) << "" << 0x5ff << false;
        QTest::newRow("every part") << int(PartType::MassObject) << "" << -1 << true;
        // 0x220 joins 0x20, the aerodynamic set, with 0x200, which leaves removed parts out. The
        // 0x200 bit can only take parts away, so alone it selects nothing.
        QTest::newRow("removed part left out") << int(PartType::NoseCone) << "Removed" << 0x220 << false;
        QTest::newRow("removed part without the exclusion") << int(PartType::NoseCone) << "Removed" << 0x20 << true;
        QTest::newRow("exclusion alone selects nothing") << int(PartType::NoseCone) << "" << 0x200 << false;
    }
    void selection()
    {
        QFETCH(int, type);
        QFETCH(QString, value);
        QFETCH(int, flags);
        QFETCH(bool, matches);
        TestPart part(type);
        // "UsageCode=1" gives the element name and its value. A bare name such as "Removed" has no
        // second piece, so value(1, "1") switches it on with "1".
        const QStringList assignment = value.split('=');
        if (!value.isEmpty())
            QCOMPARE(part.setElementTextByName(assignment[0].toLatin1(), assignment.value(1, "1")), 0);
        // The rocket is a fresh temporary that does not hold the part, so the answer must come
        // from the part and the flags alone. A null part is refused even by -1.
        QCOMPARE(CRocket().partMatches(&part, flags), matches);
        QVERIFY(!CRocket().partMatches(nullptr, -1));
    }

    void motorMountsOfEveryStage()
    {
        CRocket rocket;
        rocket.setStageCount(3);
        TestPart *sustainer = addPart(rocket.stagePartsByNumber(1), PartType::BodyTube);
        TestPart *mount = addPart(sustainer->attachedParts(), PartType::BodyTube);
        mount->motorMount = true;
        addPart(sustainer->attachedParts(), PartType::BodyTube)->motorMount = true;
        addPart(rocket.stagePartsByNumber(2), PartType::BodyTube)->motorMount = true;
        TestPart *bottom = addPart(rocket.stagePartsByNumber(3), PartType::BodyTube);

        // One stage without a mount is enough for a no. The two mounts attached to the sustainer
        // make stage 1 count 2, so the count reaches below the top level of the list.
        QVERIFY(!rocket.everyStageHasMotorMount());
        QCOMPARE(rocket.motorMountCount(1), 2);
        QCOMPARE(rocket.motorMountCount(2), 1);
        QCOMPARE(rocket.motorMountCount(3), 0);
        bottom->motorMount = true;
        QVERIFY(rocket.everyStageHasMotorMount());
        QCOMPARE(rocket.motorMountCount(3), 1);
        // With one counted stage the bare bottom tube no longer matters, and stage 2 counts 0
        // although its tube is still a mount.
        rocket.setStageCount(1);
        bottom->motorMount = false;
        QVERIFY(rocket.everyStageHasMotorMount());
        QCOMPARE(rocket.motorMountCount(2), 0);
        QCOMPARE(rocket.motorMountCount(4), 0);

        // The sustainer tube and its two attached tubes make 3, as attached parts are counted
        // along with the list itself.
        int count = 0;
        rocket.countParts(rocket.stagePartsByNumber(1), count, PartSelection::BodyTubes);
        QCOMPARE(count, 3);
    }

    void designFolder_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("folder");
        // The folder comes back without its closing slash. When the name has no folder part, the
        // caller's text must stay as it was, so it starts as "before" to show any change.
        QTest::newRow("path") << "/home/u/designs/alpha.rkt" << "/home/u/designs";
        QTest::newRow("no folder leaves the text") << "alpha.rkt" << "before";
        QTest::newRow("unsaved leaves the text") << "" << "before";
    }
    void designFolder()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, folder);
        CRocket rocket;
        rocket.setFileName(fileName);
        QString text = QStringLiteral("before");
        rocket.designFolder(text);
        QCOMPARE(text, folder);
    }
};

// A Q_OBJECT class defined in a .cpp file needs its moc output included after the class, or its
// meta-object code is missing at link time.
ORVEX_TEST(TestCRocket)
#include "tst_CRocket.moc"
