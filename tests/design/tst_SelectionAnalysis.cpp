/*
 * Checks what the design controller derives from the node selected in the part tree: the action
 * mask, the stage number and flags, the selected part's data, and which component buttons are
 * enabled. Each test fills the part lists of a fixture's rocket, mirrors them as tree nodes, and
 * then hands a node to analyseSelection or makes it the current item. The parts must be complete
 * before the nodes are built, because the nodes mirror the lists as they stand at that moment.
 * Nodes are looked up by name, so names within a design have to differ.
 */
#include "DesignFixture.h"
#include "common/TestMain.h"
#include "components/CFinSet.h"
#include "design/CRocketPartNode.h"
#include "model/CBodyTube.h"
#include "model/CRocketPartClasses.h"

#include <QTest>
#include <QTreeWidget>

namespace {

// The action bits, written out as the selection table gives them.
constexpr int32_t kPartNode = 0x300060;    // edit, delete, clipboard
// Not expected for the first part of a stage, nor for a tube right below the nose cone. The first
// part inside another part, such as "mmt", does have it.
constexpr int32_t kMoveUp = 0x80;
// Expected even for the last or only part of a list; the nose cone under the stage is the one part
// in these tables without it.
constexpr int32_t kMoveDown = 0x100;
constexpr int32_t kStageNode = 0x40006;    // body tube, transition, sub-assembly
constexpr int32_t kNoseCone = 0x1;
// These groups share bits, so they are joined with | and must not be added: 0x2000000 is kPod and
// also sits in kOnNoseCone, kOnOutsideTube and kOnTransition, and 0x40000 of kStageNode also sits
// in kOnTube.
constexpr int32_t kOnNoseCone = 0x2044206;
constexpr int32_t kOnTube = 0x7fe00;
constexpr int32_t kOnInsideTube = 0x80000;
constexpr int32_t kOnOutsideTube = 0x200001e;
constexpr int32_t kOnTransition = 0x204420e;
constexpr int32_t kPod = 0x2000000;
constexpr int32_t kSplit = 0x4000000;
constexpr int32_t kShowHide = 0x8000000;
// Equal to kShowHide plus the four lowest bits, kNoseCone among them.
constexpr int32_t kOnPod = 0x800000f;

// Returns the new part so that callers can fill its attachedParts() or set fields of its own
// class. The type must have an entry in the class table, as the lookup result is dereferenced at
// once.
CRocketPart *addPart(CRocket &rocket, CRocketPartList &list, int32_t type, const QString &name)
{
    // Pods are made by the class table: the rocket itself makes none.
    CRocketPart *part = rocketPartClassOfType(type)->create(&rocket);
    part->setRocket(&rocket);
    rocket.assignSerialNumbers(part);
    part->setName(name);
    list.append(part);
    return part;
}

// Part nodes of the list under the parent, as the tree shows them.
void addNodes(QTreeWidgetItem *parent, const CRocketPartList &list)
{
    // Each new node becomes the parent for the part's own attached parts; an empty list ends the
    // recursion.
    for (CRocketPart *part : list)
        addNodes(new CRocketPartNode(parent, part, part->name()), part->attachedParts());
}

CRocketPartNode *nodeNamed(QTreeWidget &tree, const QString &name)
{
    // Without MatchRecursive only the top-level stage nodes would be searched.
    const QList<QTreeWidgetItem *> found = tree.findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    // The first match wins. The cast relies on the items being the CRocketPartNode objects that
    // buildNodes and addNodes create.
    return found.isEmpty() ? nullptr : static_cast<CRocketPartNode *>(found.first());
}

} // namespace

class TestSelectionAnalysis : public QObject
{
    Q_OBJECT
private:
    // A three-stage design: the sustainer has a nose cone holding a sub-assembly, an outside tube
    // holding a motor tube, fins of 3 and of 1, a ring tail, a mass object and a pod, then a
    // transition and a sub-assembly; the booster lists each hold one tube.
    void buildDesign(CRocket &rocket)
    {
        rocket.setStageCount(3);
        // The list names count the other way from the nodes' stage numbers: stage3Parts() is stage
        // 1, the sustainer, and stage1Parts() is stage 3, the lowest booster.
        CRocketPartList &sustainer = rocket.stage3Parts();
        CRocketPart *nose = addPart(rocket, sustainer, PartType::NoseCone, "nose");
        addPart(rocket, nose->attachedParts(), PartType::SubAssembly, "nose group");
        CRocketPart *tube = addPart(rocket, sustainer, PartType::BodyTube, "airframe");
        auto *motorTube = static_cast<CBodyTube *>(addPart(rocket, tube->attachedParts(), PartType::BodyTube, "mmt"));
        motorTube->setIsInsideTube(true);
        static_cast<CFinSet *>(addPart(rocket, tube->attachedParts(), PartType::FinSet, "fins3"))->setFinCount(3);
        // One fin against three: the count alone separates this set from "fins3", which gains
        // kSplit and the multi-fin flag.
        static_cast<CFinSet *>(addPart(rocket, tube->attachedParts(), PartType::FinSet, "fins1"))->setFinCount(1);
        static_cast<CFinSet *>(addPart(rocket, tube->attachedParts(), PartType::CustomFinSet, "custom3"))
            ->setFinCount(3);
        addPart(rocket, tube->attachedParts(), PartType::RingTail, "ring tail");
        addPart(rocket, tube->attachedParts(), PartType::MassObject, "payload");
        addPart(rocket, tube->attachedParts(), PartType::ExternalPod, "pod");
        addPart(rocket, sustainer, PartType::Transition, "boat tail");
        addPart(rocket, sustainer, PartType::SubAssembly, "stage group");
        addPart(rocket, rocket.stage2Parts(), PartType::BodyTube, "booster 2 tube");
        addPart(rocket, rocket.stage1Parts(), PartType::BodyTube, "booster 1 tube");
    }

    void buildNodes(CRocket &rocket, QTreeWidget &tree)
    {
        const QString stageNames[] = {"Sustainer", "Booster 2", "Booster 1"};
        // Stage 1 goes in first, which makes the sustainer top-level item 0 in an empty tree.
        for (int stage = 1; stage <= 3; ++stage)
            addNodes(new CRocketPartNode(&tree, stage, stageNames[stage - 1]), rocket.stagePartsByNumber(stage));
    }

private slots:
    void theMaskOfEachKindOfNode_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("stageNumber");
        QTest::addColumn<bool>("multiFin");

        QTest::newRow("sustainer with a nose cone") << "Sustainer" << kStageNode << 1 << false;
        // The booster stages are not offered kNoseCone, although their lists begin with a tube;
        // for the sustainer that same start would add the bit.
        QTest::newRow("second stage") << "Booster 2" << kStageNode << 2 << false;
        QTest::newRow("first stage") << "Booster 1" << kStageNode << 3 << false;
        QTest::newRow("nose cone under the stage") << "nose" << (kPartNode | kOnNoseCone) << 1 << false;
        // Worked out: 0x300060 | 0x100 | 0x7fe00 | 0x200001e = 0x237ff7e.
        QTest::newRow("tube right below the nose cone")
            << "airframe" << (kPartNode | kMoveDown | kOnTube | kOnOutsideTube) << 1 << false;
        QTest::newRow("inside tube") << "mmt" << (kPartNode | kMoveUp | kMoveDown | kOnTube | kOnInsideTube) << 1
                                     << false;
        QTest::newRow("transition") << "boat tail" << (kPartNode | kMoveUp | kMoveDown | kOnTransition) << 1 << false;
        QTest::newRow("fin set of 3") << "fins3" << (kPartNode | kMoveUp | kMoveDown | kPod | kSplit) << 1 << true;
        QTest::newRow("fin set of 1") << "fins1" << (kPartNode | kMoveUp | kMoveDown | kPod) << 1 << false;
        QTest::newRow("custom fin set of 3")
            << "custom3" << (kPartNode | kMoveUp | kMoveDown | kPod | kSplit) << 1 << true;
        QTest::newRow("ring tail") << "ring tail" << (kPartNode | kMoveUp | kMoveDown | kPod) << 1 << false;
        QTest::newRow("mass object") << "payload" << (kPartNode | kMoveUp | kMoveDown | kShowHide) << 1 << false;
        QTest::newRow("pod") << "pod" << (kPartNode | kMoveUp | kMoveDown | kOnPod) << 1 << false;
        // 0x6 is the low part of kStageNode. Bit 0x1 is missing because this stage already begins
        // with a nose cone; the next table shows the same kind of group with 0x7.
        QTest::newRow("sub-assembly in the stage")
            << "stage group" << (kPartNode | kMoveUp | kMoveDown | 0x6) << 1 << false;
        // A sub-assembly takes over what its parent offers, here the nose cone's bits, instead of
        // the 0x6 it gets directly in the stage.
        QTest::newRow("sub-assembly on the nose cone")
            << "nose group" << (kPartNode | kMoveUp | kMoveDown | kOnNoseCone) << 1 << false;
        QTest::newRow("first part of a booster")
            << "booster 2 tube" << (kPartNode | kMoveDown | kOnTube | kOnOutsideTube) << 2 << false;
        QTest::newRow("first part of the lowest booster")
            << "booster 1 tube" << (kPartNode | kMoveDown | kOnTube | kOnOutsideTube) << 3 << false;
    }
    void theMaskOfEachKindOfNode()
    {
        QFETCH(QString, node);
        QFETCH(int, mask);
        QFETCH(int, stageNumber);
        QFETCH(bool, multiFin);

        DesignFixture f;
        buildDesign(f.rocket());
        // Declared after the fixture so that it is destroyed first, while the parts its nodes
        // point to still exist.
        QTreeWidget tree;
        buildNodes(f.rocket(), tree);
        CRocketPartNode *selected = nodeNamed(tree, node);
        QVERIFY(selected);

        SelectionInfo info;
        // Set beforehand so that the last check can show that the analysis leaves this field
        // alone.
        info.insertMode = InsertMode::Paste;
        f.controller->analyseSelection(info, selected);
        // Compared as hex text so that a failure prints masks that can be read against the
        // constants above.
        QCOMPARE(QString::number(info.actionMask, 16), QString::number(mask, 16));
        QCOMPARE(info.stageNumber, stageNumber);
        QCOMPARE(info.sustainer, stageNumber == 1);
        QCOMPARE(info.secondStage, stageNumber == 2);
        QCOMPARE(info.firstStage, stageNumber == 3);
        QCOMPARE(info.multiFinSelection, multiFin);
        QCOMPARE(info.partSelected, !selected->isStageNode());
        QCOMPARE(info.part, selected->part());
        QCOMPARE(info.node, selected);
        // A stage node has no part; its type is then expected to be 0, and the serial number is
        // not checked.
        QCOMPARE(info.partType, selected->part() ? selected->part()->partType() : 0);
        if (selected->part())
            QCOMPARE(info.m_nSelectedSerialNo, selected->part()->serialNo());
        QCOMPARE(info.insertMode, int(InsertMode::Paste)); // left as it was
    }

    // The sustainer's node offers a nose cone while its list does not begin with one, also when a
    // sub-assembly leads the list.
    void theSustainerOffersANoseConeUntilItHasOne_data()
    {
        QTest::addColumn<QList<int>>("leading");
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("stageGroupMask");

        // With no parts there is no group either, so the final 0 is not compared with anything.
        QTest::newRow("empty") << QList<int>{} << (kStageNode | kNoseCone) << 0;
        QTest::newRow("nose cone first") << QList<int>{PartType::NoseCone, PartType::BodyTube} << kStageNode
                                         << (kPartNode | kMoveUp | kMoveDown | 0x6);
        QTest::newRow("body tube first") << QList<int>{PartType::BodyTube} << (kStageNode | kNoseCone)
                                         << (kPartNode | kMoveUp | kMoveDown | 0x7);
        // The group is first in the stage and so lacks kMoveUp. The nose cone inside it counts as
        // the stage's own, which removes kNoseCone from the stage node and bit 0x1 from the group.
        QTest::newRow("sub-assembly holding a nose cone")
            << QList<int>{PartType::SubAssembly, PartType::NoseCone} << kStageNode
            << (kPartNode | kMoveDown | 0x6);
        QTest::newRow("sub-assembly holding a tube")
            << QList<int>{PartType::SubAssembly, PartType::BodyTube} << (kStageNode | kNoseCone)
            << (kPartNode | kMoveDown | 0x7);
    }
    void theSustainerOffersANoseConeUntilItHasOne()
    {
        QFETCH(QList<int>, leading);
        QFETCH(int, mask);
        QFETCH(int, stageGroupMask);

        DesignFixture f;
        CRocket &rocket = f.rocket();
        // A pointer, because the target list moves into the group once one has been added.
        CRocketPartList *list = &rocket.stage3Parts();
        CRocketPart *group = nullptr;
        for (int type : leading) {
            CRocketPart *part = addPart(rocket, *list, type, QString::number(type));
            if (type == PartType::SubAssembly) {
                group = part;
                list = &part->attachedParts();
            }
        }
        // Rows without a group get one at the end, so that its mask can be checked behind the
        // leading parts too.
        if (!group && !leading.isEmpty())
            group = addPart(rocket, rocket.stage3Parts(), PartType::SubAssembly, "last group");
        QTreeWidget tree;
        buildNodes(rocket, tree);

        SelectionInfo info;
        f.controller->analyseSelection(info, static_cast<CRocketPartNode *>(tree.topLevelItem(0)));
        QCOMPARE(QString::number(info.actionMask, 16), QString::number(mask, 16));
        if (group) {
            // The same info is used again, so the analysis must replace the old mask: the stage
            // node's 0x40000 is not part of the group's expected value.
            f.controller->analyseSelection(info, nodeNamed(tree, group->name()));
            QCOMPARE(QString::number(info.actionMask, 16), QString::number(stageGroupMask, 16));
        }
    }

    // The buttons of the components page follow the mask of the tree's current node.
    void theButtonsFollowTheSelection()
    {
        DesignFixture f;
        buildDesign(f.rocket());
        auto *tree = f.form->findChild<QTreeWidget *>("rocket_comp_tree");
        buildNodes(f.rocket(), *tree);
        // The name must belong to a widget of the form, since the result of findChild is
        // dereferenced directly.
        const auto enabled = [&f](const char *name) {
            return f.form->findChild<QWidget *>(name)->isEnabled();
        };
        // With nothing selected yet, these buttons have to start disabled.
        QVERIFY(!enabled("comp_nosecone"));
        QVERIFY(!enabled("comp_edit"));

        // Changing the current item is enough; the test makes no call to analyseSelection here.
        tree->setCurrentItem(nodeNamed(*tree, "mmt"));
        QCOMPARE(f.controller->selection().part->name(), QString("mmt"));
        for (const char *name : {"comp_centeringring", "comp_clusterwizard", "comp_edit", "comp_delete",
                                 "comp_moveup", "comp_parachute", "comp_subassembly"})
            QVERIFY2(enabled(name), name);
        // An inside tube has kOnTube but not the outside tube's bits, so body tubes, fins, pods
        // and the like stay closed to it.
        for (const char *name : {"comp_bodytube", "comp_transition", "comp_finset", "comp_customfinset",
                                 "comp_ringtail", "comp_tubefinset", "comp_launchlug", "comp_split",
                                 "comp_externalpod", "comp_nosecone"})
            QVERIFY2(!enabled(name), name);

        // Moving on from "mmt" must work both ways: splitting and pods open up, and the centering
        // ring, enabled a moment ago, closes again.
        tree->setCurrentItem(nodeNamed(*tree, "fins3"));
        QVERIFY(enabled("comp_split"));
        QVERIFY(enabled("comp_externalpod"));
        QVERIFY(!enabled("comp_centeringring"));
    }
};

ORVEX_TEST(TestSelectionAnalysis)
#include "tst_SelectionAnalysis.moc"
