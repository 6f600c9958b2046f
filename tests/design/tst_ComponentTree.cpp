/*
 * Exercises the tree that shows a rocket's stages and parts, through a real form, controller and
 * tree held by a DesignFixture. A test fills the fixture's rocket, acts through the controller,
 * the tree or a form button, and then reads back node texts, tips, selection, recorded prompts and
 * the refreshes the host was asked for. Answers to prompts are queued before the action that asks.
 * How little a sync touches is measured with model signals and the tree's own counters, and
 * whether its result is right by clearing the tree, building it again from the design and
 * comparing the two.
 */
#include "DesignBuilder.h"
#include "DesignFixture.h"
#include "EditorActions.h"
#include "common/TestMain.h"
#include "common/TreeAsSeen.h"
#include "design/CRocketPartNode.h"
#include "model/PartTreeWalk.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QSet>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

QStringList topTexts(QTreeWidget &tree)
{
    QStringList texts;
    for (int top = 0; top < tree.topLevelItemCount(); ++top)
        texts << tree.topLevelItem(top)->text(0);
    return texts;
}

// Separators become "-", so an expected list fixes where they stand as well as which actions there
// are.
QStringList menuEntries(QMenu &menu)
{
    QStringList entries;
    for (QAction *action : menu.actions())
        entries << (action->isSeparator() ? QString("-") : action->text());
    return entries;
}

// Sections in the sustainer, each an airframe holding fins of three, a motor tube with a ring and
// a parachute; each airframe and motor tube shows its parts, and so does the sustainer. Masses shown
// in grams; every part's mass is set.
void buildSections(CRocket &rocket, int sections)
{
    addPart(rocket, rocket.stage3Parts(), PartType::NoseCone, "nose");
    // Numbering starts at 1 and goes into the names, which is how the tests find a part again, as
    // in partNamed(rocket, "mmt 3"). One section makes five parts, so with the nose 6 sections
    // give 31 parts and 20 give 101.
    for (int n = 1; n <= sections; ++n) {
        CBodyTube *airframe = addTube(rocket, rocket.stage3Parts(), QStringLiteral("airframe %1").arg(n));
        addFins(rocket, airframe->attachedParts(), QStringLiteral("fins %1").arg(n), 3);
        CBodyTube *mount = addTube(rocket, airframe->attachedParts(), QStringLiteral("mmt %1").arg(n), true);
        addPart(rocket, mount->attachedParts(), PartType::Ring, QStringLiteral("ring %1").arg(n));
        addPart(rocket, airframe->attachedParts(), PartType::Parachute, QStringLiteral("chute %1").arg(n));
        for (CRocketPart *part : {static_cast<CRocketPart *>(airframe), static_cast<CRocketPart *>(mount)})
            part->setDisplayFlag(0x1, true);
    }
    // Bit 0x1 on the rocket belongs to the first top-level node, while on a part the same bit is
    // that part's own expansion. This call sets the whole value, so the other stages' bits are
    // off.
    rocket.setDisplayFlags(0x1);
    // The running value is captured by reference and carries on over the three stages, so no two
    // parts share a mass and a text put on the wrong node would show. The first part gets 11.25,
    // the next 12.5; with 31 parts the last gets 48.75, which leaves 100 free as a value that is
    // surely a change.
    double grams = 10;
    for (int stage = 1; stage <= 3; ++stage) {
        parttree::forEach(rocket.stagePartsByNumber(stage), [&grams](CRocketPart *part) {
            part->setUseKnownCG(true);
            part->setKnownMass(grams += 1.25);
        });
    }
    rocket.updateParts(UpdateStep::AssignOwner);
}

// The rows a signal of the tree's model named, from its first to its last.
int rowsOf(const QSignalSpy &spy)
{
    int rows = 0;
    // Both row signals carry the parent, the first and the last row, and the range includes both
    // ends, hence the + 1: first 2 and last 4 count as 3 rows. No signal at all gives 0.
    for (const QList<QVariant> &arguments : spy)
        rows += arguments.at(2).toInt() - arguments.at(1).toInt() + 1;
    return rows;
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the table for the test of
// the same name, which then runs once per row. Each test builds its own DesignFixture, so no
// design, prompt answer or refresh carries over from one row or test to the next.
class TestComponentTree : public QObject
{
    Q_OBJECT
private slots:
    void theStageNodes_data()
    {
        QTest::addColumn<int>("stages");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("one") << 1 << QStringList{"Sustainer"};
        QTest::newRow("two") << 2 << QStringList{"Sustainer", "Booster"};
        // With two stages the lower one is plain "Booster"; with three the boosters are numbered
        // from the bottom up, so 2 stands above 1.
        QTest::newRow("three") << 3 << QStringList{"Sustainer", "Booster 2", "Booster 1"};
    }
    void theStageNodes()
    {
        QFETCH(int, stages);
        QFETCH(QStringList, texts);
        DesignFixture f;
        f.rocket().setStageCount(stages);
        f.controller->refreshComponentTree();
        QCOMPARE(topTexts(f.tree()), texts);
        // An empty design selects the sustainer.
        QCOMPARE(f.tree().currentItem(), f.tree().topLevelItem(0));
        QCOMPARE(f.controller->selection().stageNumber, 1);
        // Stage values count from 1 at the top: the node at index 0 has value 1. The cast is
        // unchecked and relies on the top-level items being CRocketPartNode.
        for (int top = 0; top < stages; ++top)
            QCOMPARE(static_cast<CRocketPartNode *>(f.tree().topLevelItem(top))->stageValue(), top + 1);
    }

    // With masses shown in grams: two decimals, rounded up from 0.4444445 of the last one.
    void theNodeTextsAndTips_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<double>("grams");
        QTest::addColumn<QString>("text");
        QTest::newRow("grams") << int(MassUnit::Gram) << true << 12.345 << "Body tube [12.35 Grams]";
        QTest::newRow("grams rounded down") << int(MassUnit::Gram) << true << 12.344 << "Body tube [12.34 Grams]";
        // 12.3445 g is 1234.45 hundredths. The fraction 0.45 lies above the 0.4444445 threshold
        // and goes up to 12.35, where ordinary rounding would give 12.34; the row before has the
        // fraction 0.4 and goes down.
        QTest::newRow("grams, the bias") << int(MassUnit::Gram) << true << 12.3445 << "Body tube [12.35 Grams]";
        // 1234.5 g is 1.2345 kg. Kilograms show three decimals where grams show two, and the last
        // one is rounded up.
        QTest::newRow("kilograms") << int(MassUnit::Kilogram) << true << 1234.5 << "Body tube [1.235 Kilograms]";
        // The mass is exactly one ounce in grams. The expected "1" shows that trailing zeros are
        // dropped.
        QTest::newRow("ounces") << int(MassUnit::Ounce) << true << 28.349523125 << "Body tube [1 Ounces]";
        // Without the option the text is the bare name, but the tip is still expected, since the
        // test checks the same tip for every row.
        QTest::newRow("not shown") << int(MassUnit::Gram) << false << 12.345 << "Body tube";
    }
    void theNodeTextsAndTips()
    {
        QFETCH(int, unit);
        QFETCH(bool, shown);
        QFETCH(double, grams);
        QFETCH(QString, text);
        DesignFixture f;
        // Unit and option have to be set before the refresh, because that is when the texts are
        // made.
        f.global->massUnit = unit;
        f.global->showMassesInCompTree = shown;
        CRocket &rocket = f.rocket();
        CBodyTube *tube = addTube(rocket, rocket.stage3Parts(), "Body tube");
        tube->setUseKnownCG(true);
        tube->setKnownMass(grams);
        f.controller->refreshComponentTree();
        CRocketPartNode *node = f.tree().findPartItem(tube);
        QCOMPARE(node->text(0), text);
        QCOMPARE(node->toolTip(0), QString("Mass override is ON."));
    }

    // A part with attached parts adds the total of its assembly to the tip.
    void theAssemblyTotal()
    {
        DesignFixture f;
        f.global->massUnit = MassUnit::Gram;
        CRocket &rocket = f.rocket();
        CBodyTube *tube = addTube(rocket, rocket.stage3Parts(), "airframe");
        CBodyTube *inner = addTube(rocket, tube->attachedParts(), "mmt", true);
        CRocketPart *ring = addPart(rocket, inner->attachedParts(), PartType::Ring, "ring");
        // Only the first entry spells out the pair type; the list's element type is deduced from
        // it and the other two entries convert to it. A new entry put in front has to name the
        // type too.
        for (auto [part, grams] : {std::pair<CRocketPart *, double>{tube, 40.25}, {inner, 10.5}, {ring, 2.004}}) {
            part->setUseKnownCG(true);
            part->setKnownMass(grams);
        }
        // The tube goes over to its calculated mass so that one tip reads OFF while the others
        // read ON. Its share stays 40.25.
        tube->setUseKnownCG(false);
        tube->setCalcMass(40.25);
        f.controller->refreshComponentTree();
        // 40.25 + 10.5 + 2.004 is 52.754, shown as 52.75. The total runs down through all levels,
        // as the ring sits in the inner tube and not in the airframe itself.
        QCOMPARE(f.tree().findPartItem(tube)->toolTip(0),
                 QString("Mass override is OFF.\nTotal mass of Assembly (including this part): 52.75 Grams"));
        // 10.5 + 2.004 is 12.504, which rounds to 12.50 and is shown as 12.5.
        QCOMPARE(f.tree().findPartItem(inner)->toolTip(0),
                 QString("Mass override is ON.\nTotal mass of Assembly (including this part): 12.5 Grams"));
        // The ring holds nothing, so its tip has no line for an assembly.
        QCOMPARE(f.tree().findPartItem(ring)->toolTip(0), QString("Mass override is ON."));
    }

    // Holder and held part are each marked hidden by their own flag. The mark follows the name
    // without a space, and the hidden payload is also drawn in gray.
    void aHiddenPartSaysSo()
    {
        DesignFixture f;
        CRocket &rocket = f.rocket();
        addTube(rocket, rocket.stage3Parts(), "first")->setRemoved(true);
        CRocketPart *mass = addPart(rocket, rocket.stage3Parts()[0]->attachedParts(), PartType::MassObject, "payload");
        mass->setRemoved(true);
        f.controller->refreshComponentTree();
        QCOMPARE(f.tree().findPartItem(rocket.stage3Parts()[0])->text(0), QString("first(Hidden)"));
        QCOMPARE(f.tree().findPartItem(mass)->text(0), QString("payload(Hidden)"));
        QCOMPARE(f.tree().findPartItem(mass)->foreground(0).color(), QColor(Qt::gray));
    }

    // Expanded and collapsed nodes stay so across a rebuild and a save and reload of the design.
    void expansionIsRemembered()
    {
        DesignFixture f;
        CRocket &rocket = f.rocket();
        rocket.setStageCount(3);
        CBodyTube *tube = addTube(rocket, rocket.stage3Parts(), "airframe");
        addTube(rocket, tube->attachedParts(), "mmt", true);
        addTube(rocket, rocket.stage2Parts(), "upper booster");
        addTube(rocket, rocket.stage1Parts(), "lower booster");
        f.controller->refreshComponentTree();
        // Every stage is expanded first and the middle one collapsed afterwards, so that the
        // collapse has a set bit to clear rather than one that was never set.
        for (int top = 0; top < 3; ++top)
            f.tree().topLevelItem(top)->setExpanded(true);
        f.tree().topLevelItem(1)->setExpanded(false);
        f.tree().findPartItem(tube)->setExpanded(true);
        // Bit n of the rocket's flags stands for top-level node n. Nodes 0 and 2 are expanded,
        // giving 0x1 | 0x4, and node 1 has lost its 0x2. A part keeps its own expansion in its bit
        // 0x1.
        QCOMPARE(rocket.displayFlags(), 0x1 | 0x4);
        QCOMPARE(tube->displayFlags() & 0x1, 0x1);

        f.controller->refreshComponentTree();
        QVERIFY(f.tree().topLevelItem(0)->isExpanded());
        QVERIFY(!f.tree().topLevelItem(1)->isExpanded());
        QVERIFY(f.tree().topLevelItem(2)->isExpanded());
        QVERIFY(f.tree().findPartItem(tube)->isExpanded());

        QTemporaryDir dir;
        QString error;
        QCOMPARE(f.document.saveFile(dir.filePath("expanded.rkt"), error), 0);
        // The design is reset and the tree refreshed before loading, so the expansion found
        // afterwards can only have come from the saved file.
        f.document.rocket().resetToDefaults();
        f.controller->refreshComponentTree();
        QCOMPARE(f.document.loadFile(dir.filePath("expanded.rkt"), error), 0);
        f.controller->refreshComponentTree();
        QVERIFY(f.tree().topLevelItem(0)->isExpanded());
        QVERIFY(!f.tree().topLevelItem(1)->isExpanded());
        QVERIFY(f.tree().topLevelItem(2)->isExpanded());
        // The part is looked up by name in the loaded design; the pointer taken before the reset
        // must not be used here.
        QVERIFY(f.tree().findPartItem(partNamed(f.rocket(), "airframe"))->isExpanded());
    }

    // The selected part stays selected across a rebuild.
    void theSelectionSurvivesARebuild()
    {
        DesignFixture f;
        CRocket &rocket = f.rocket();
        addTube(rocket, rocket.stage3Parts(), "airframe");
        // The selected part is the second of two, so falling back to the stage or to the first
        // part after the rebuild would be noticed.
        CBodyTube *second = addTube(rocket, rocket.stage3Parts(), "second");
        f.select(second);
        f.controller->refreshComponentTree();
        QCOMPARE(f.controller->selection().part, second);
        QCOMPARE(static_cast<CRocketPartNode *>(f.tree().currentItem())->part(), second);
    }

    // A fin set of four at angle 0 splits into four single fins spread evenly; the copies and the
    // parts on them get new serial numbers.
    void splittingAFinSet()
    {
        DesignFixture f;
        CRocket &rocket = f.rocket();
        CBodyTube *tube = addTube(rocket, rocket.stage3Parts(), "airframe");
        CFinSet *fins = addFins(rocket, tube->attachedParts(), "Fin set", 4);
        // The pod gives the fin set something to copy along, so that every single fin must end up
        // with a pod of its own.
        addPart(rocket, fins->attachedParts(), PartType::ExternalPod, "pod");
        // The motor tube stands behind the fin set, which makes it visible where the split puts
        // the copies.
        addTube(rocket, tube->attachedParts(), "mmt", true);
        f.select(fins);
        // The answer is queued before the click because the split asks its question while the
        // click is being handled.
        f.prompts.answer(QzanPromptService::Yes);
        f.form->findChild<QAbstractButton *>("comp_split")->click();
        QCOMPARE(f.prompts.calls().first().title, QString("Orvex"));
        QCOMPARE(f.prompts.calls().first().parent, f.form.get());

        const CRocketPartList &attached = tube->attachedParts();
        QCOMPARE(attached.size(), 5);
        QCOMPARE(attached[0], fins);
        // The original keeps place 0 and becomes "Fin set-1". The motor tube stays at 1 and the
        // three copies follow it at 2, 3 and 4, so the list holds five parts.
        const QList<int> order = {0, 2, 3, 4};
        for (int k = 0; k < 4; ++k) {
            CRocketPart *single = attached[order[k]];
            QCOMPARE(single->name(), QString("Fin set-%1").arg(k + 1));
            QCOMPARE(single->finCount(), 1);
            // Four fins are a quarter turn apart, k * pi / 2: 0, 1.571, 3.142 and 4.712 radians.
            // The tolerance covers floating-point error.
            QVERIFY(std::abs(single->radialAngle() - k * M_PI / 2) < 1e-9);
            QCOMPARE(single->attachedParts().size(), 1);
            QCOMPARE(single->rocket(), &rocket);
            // A copy's own parts need their owner set as well as the copy itself; checking the fin
            // alone would miss a pod left without a rocket.
            QCOMPARE(single->attachedParts().first()->rocket(), &rocket);
        }
        QList<int> serials;
        collectSerials(rocket.stage3Parts(), serials);
        // A set drops duplicates, so equal sizes mean that no serial number occurs twice among the
        // sustainer's parts and the parts on them.
        QCOMPARE(QSet<int>(serials.begin(), serials.end()).size(), serials.size());
        // The whole split leads to a single refresh request, not to one for each fin made.
        QCOMPARE(f.host.refreshes, QList<int>{-1});
    }

    // Answering No must leave the fin count and the holder's list as they were, and the host must
    // not be asked for a refresh.
    void splittingAsksFirst()
    {
        DesignFixture f;
        CRocket &rocket = f.rocket();
        CBodyTube *tube = addTube(rocket, rocket.stage3Parts(), "airframe");
        CFinSet *fins = addFins(rocket, tube->attachedParts(), "Fin set", 3);
        f.select(fins);
        f.prompts.answer(QzanPromptService::No);
        f.controller->splitComponent();
        QCOMPARE(tube->attachedParts().size(), 1);
        QCOMPARE(fins->finCount(), 3);
        QVERIFY(f.host.refreshes.isEmpty());
    }

    // Moving the first part up or the last down changes nothing; other moves swap neighbours.
    void movingParts_data()
    {
        QTest::addColumn<QString>("moved");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("first up") << "a" << true << QStringList{"a", "b", "c"};
        QTest::newRow("last down") << "c" << false << QStringList{"a", "b", "c"};
        QTest::newRow("middle up") << "b" << true << QStringList{"b", "a", "c"};
        QTest::newRow("middle down") << "b" << false << QStringList{"a", "c", "b"};
        // The ring moves among the parts of "a", so the order of the top parts stays the same. The
        // test checks the ring's new place separately.
        QTest::newRow("attached part down") << "ring 1" << false << QStringList{"a", "b", "c"};
    }
    void movingParts()
    {
        QFETCH(QString, moved);
        QFETCH(bool, up);
        QFETCH(QStringList, order);
        DesignFixture f;
        CRocket &rocket = f.rocket();
        for (const char *name : {"a", "b", "c"})
            addTube(rocket, rocket.stage3Parts(), name);
        addPart(rocket, rocket.stage3Parts()[0]->attachedParts(), PartType::Ring, "ring 1");
        addPart(rocket, rocket.stage3Parts()[0]->attachedParts(), PartType::Ring, "ring 2");
        f.select(partNamed(rocket, moved));
        if (up)
            f.controller->moveUp();
        else
            f.controller->moveDown();
        QStringList names;
        for (CRocketPart *part : rocket.stage3Parts())
            names << part->name();
        QCOMPARE(names, order);
        // Only the "b" rows and the ring row really swap something. For the first part up and the
        // last part down the host must receive no refresh request at all, not merely a harmless
        // one.
        const bool movedSomething = (moved == "b") || moved.startsWith("ring");
        QCOMPARE(f.host.refreshes, movedSomething ? QList<int>{-1} : QList<int>());
        // "ring 1" starts at index 0 and has one neighbour below it, so after the move it is at
        // index 1.
        if (moved.startsWith("ring"))
            QCOMPARE(rocket.stage3Parts()[0]->attachedParts()[1]->name(), moved);
        // The selection follows the part and not the row, so repeated moves go on with the same
        // part.
        if (movedSomething)
            QCOMPARE(f.controller->selection().part, partNamed(rocket, moved));
    }

    // Delete asks first when the preference says so; the parent's node becomes current.
    void deleting_data()
    {
        QTest::addColumn<bool>("prompt");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("deleted");
        // NoButton here means that no answer is queued, as with the preference off no question may
        // come up.
        QTest::newRow("no question") << false << int(QzanPromptService::NoButton) << true;
        QTest::newRow("yes") << true << int(QzanPromptService::Yes) << true;
        QTest::newRow("no") << true << int(QzanPromptService::No) << false;
        QTest::newRow("cancel") << true << int(QzanPromptService::Cancel) << false;
    }
    void deleting()
    {
        QFETCH(bool, prompt);
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        DesignFixture f;
        f.global->setOption(OrvexOption::PromptOnDelete, prompt);
        CRocket &rocket = f.rocket();
        CBodyTube *tube = addTube(rocket, rocket.stage3Parts(), "airframe");
        CBodyTube *inner = addTube(rocket, tube->attachedParts(), "mmt", true);
        addPart(rocket, inner->attachedParts(), PartType::Ring, "ring");
        f.select(inner);
        // An answer is queued only where a question is expected. In the row without one, the check
        // further down that no prompt was recorded covers the rest.
        if (answer != QzanPromptService::NoButton)
            f.prompts.answer(answer);
        f.form->findChild<QAbstractButton *>("comp_delete")->click();
        if (prompt) {
            QCOMPARE(f.prompts.texts("question"), QStringList{"Really delete this component ?"});
            QCOMPARE(f.prompts.calls().first().title, QString("Orvex - Confirm delete"));
        } else {
            QVERIFY(f.prompts.calls().isEmpty());
        }
        // The motor tube is the airframe's only part, so an empty list means it was deleted. Its
        // ring goes with it.
        QCOMPARE(tube->attachedParts().isEmpty(), deleted);
        QCOMPARE(f.host.refreshes, deleted ? QList<int>{-1} : QList<int>());
        // After a deletion the selection moves to the holder; after No or Cancel it stays on the
        // part. The motor tube's pointer must not be followed once the part is deleted.
        QCOMPARE(f.controller->selection().part, deleted ? static_cast<CRocketPart *>(tube) : inner);
    }

    void showAndHide()
    {
        DesignFixture f;
        CRocket &rocket = f.rocket();
        CBodyTube *tube = addTube(rocket, rocket.stage3Parts(), "airframe");
        CRocketPart *mass = addPart(rocket, tube->attachedParts(), PartType::MassObject, "payload");
        f.select(mass);
        f.controller->showhideComponent();
        QVERIFY(mass->removed());
        // Hiding a part requests a refresh with 0x0FFFFFFF, whereas splitting, moving and deleting
        // request one with -1.
        QCOMPARE(f.host.refreshes, QList<int>{0x0FFFFFFF});
        // Nothing here refreshes the tree by hand, so the new text shows that the call itself
        // brings the node up to date.
        QCOMPARE(f.tree().findPartItem(mass)->text(0), QString("payload(Hidden)"));
        f.controller->showhideComponent();
        QVERIFY(!mass->removed());
    }

    // The context menu offers what the selection's mask allows.
    void theContextMenu_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("entries");
        // An empty name makes the test select no part, and the menu then has no entries, not even
        // a separator.
        QTest::newRow("stage node") << "" << QStringList{};
        QTest::newRow("tube") << "airframe" << QStringList{"Cut", "Copy", "Paste", "-", "Delete", "-"};
        // Of the two parts only the mass object is offered "Show/hide"; the tube's menu ends after
        // Delete.
        QTest::newRow("mass object") << "payload"
                                     << QStringList{"Cut", "Copy", "Paste", "-", "Delete", "-", "Show/hide", "-"};
    }
    void theContextMenu()
    {
        QFETCH(QString, selected);
        QFETCH(QStringList, entries);
        DesignFixture f;
        CRocket &rocket = f.rocket();
        CBodyTube *tube = addTube(rocket, rocket.stage3Parts(), "airframe");
        addPart(rocket, tube->attachedParts(), PartType::MassObject, "payload");
        f.select(selected.isEmpty() ? nullptr : partNamed(rocket, selected));
        // The menu is also a child of the form. The unique_ptr is declared after the fixture and
        // so deletes the menu first, which takes it out of the form's children; it is not deleted
        // a second time.
        std::unique_ptr<QMenu> menu(f.controller->buildContextMenu());
        QCOMPARE(menuEntries(*menu), entries);
        QCOMPARE(menu->parent(), f.form.get());
        if (!entries.isEmpty()) {
            QCOMPARE(menu->actions()[0]->shortcut(), QKeySequence(QKeySequence::Cut));
            // Delete is at index 4 because the separator after Paste takes up index 3.
            QCOMPARE(menu->actions()[4]->shortcut(), QKeySequence(Qt::Key_Delete));
        }
    }

    // An edit's OK shows what the edit changed and nothing else: no node is made or deleted, and
    // only the nodes of the edited part and of the part holding it (its assembly's total) change.
    // The selection and the buttons stay. A tree rebuilt per edit would make every node anew.
    void anEditChangesOnlyItsNodes()
    {
        DesignFixture f;
        f.global->massUnit = MassUnit::Gram;
        f.global->showMassesInCompTree = true;
        CRocket &rocket = f.rocket();
        buildSections(rocket, 6);
        CRocketPart *mount = partNamed(rocket, "mmt 3");
        f.select(mount);
        f.controller->editSelected();
        QVERIFY(f.controller->isEditingComponent());
        // The snapshot is taken and the spies are attached after the editor has opened, so
        // whatever opening it does to the tree does not count as part of the edit.
        const QStringList before = treeAsSeen(f.tree());
        QAbstractItemModel *model = f.tree().model();
        QSignalSpy made(model, &QAbstractItemModel::rowsInserted);
        QSignalSpy deleted(model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);

        // The mass is set on the part directly, not typed into a field; OK then has to bring the
        // tree in line with the part.
        mount->setKnownMass(100);
        f.controller->editor()->okButtonClicked();

        QCOMPARE(rowsOf(made), 0);
        QCOMPARE(rowsOf(deleted), 0);
        QCOMPARE(reset.count(), 0);
        // A set is used because one node may signal more than once, for example for its text and
        // for its tip.
        QSet<QString> changedNodes;
        for (const QList<QVariant> &arguments : changed) {
            const QModelIndex first = arguments.at(0).toModelIndex();
            const QModelIndex last = arguments.at(1).toModelIndex();
            // Each signal must name a single node. One spanning several rows would hide nodes that
            // had no reason to change.
            QCOMPARE(first, last);
            // The first two words are the node's name: "mmt 3 [100 Grams]" gives "mmt 3". This
            // works because every name made by buildSections with a number has exactly two words.
            changedNodes << first.data().toString().section(QLatin1Char(' '), 0, 1);
        }
        QCOMPARE(changedNodes, (QSet<QString>{"mmt 3", "airframe 3"}));
        const QStringList after = treeAsSeen(f.tree());
        // The sizes are compared first because the loop below indexes both lists by the same row;
        // a failed QCOMPARE leaves the test before that.
        QCOMPARE(after.size(), before.size());
        int differing = 0;
        for (int row = 0; row < after.size(); ++row)
            differing += after[row] != before[row];
        // The two rows are "mmt 3", whose own mass changed, and "airframe 3", whose tip carries
        // the total that includes it.
        QCOMPARE(differing, 2);
        QVERIFY(f.tree().findPartItem(mount)->text(0).startsWith("mmt 3 [100 Grams]"));
        QCOMPARE(f.controller->selection().part, mount);
        QVERIFY(f.form->findChild<QAbstractButton *>("comp_clusterwizard")->isEnabled());
        QCOMPARE(f.tree().currentItem(), f.tree().findPartItem(mount));
    }

    // A sync makes the text and tip only of the nodes whose part shows otherwise: after an edit of
    // one part's mass, that part's and its holder's; after no change, none; the tree is the one
    // built anew.
    void anEditMakesOnlyTheRowsItChanged()
    {
        DesignFixture f;
        f.global->massUnit = MassUnit::Gram;
        f.global->showMassesInCompTree = true;
        CRocket &rocket = f.rocket();
        buildSections(rocket, 6);
        f.controller->refreshComponentTree();
        // The counter only runs on, so each step takes the difference between two readings. The
        // first refresh has built the tree, and a second one with nothing changed must add 0.
        const int madeBefore = f.tree().madeRowCount();
        f.controller->refreshComponentTree();
        QCOMPARE(f.tree().madeRowCount() - madeBefore, 0);

        CRocketPart *mount = partNamed(rocket, "mmt 3");
        f.select(mount);
        f.controller->editSelected();
        QVERIFY(f.controller->isEditingComponent());
        // Read again once the part is selected and its editor open, so that only the work done by
        // OK is counted.
        const int madeBeforeEdit = f.tree().madeRowCount();
        mount->setKnownMass(100);
        f.controller->editor()->okButtonClicked();
        // One row for "mmt 3" and one for its holder "airframe 3", out of the 31 parts of the
        // design.
        QCOMPARE(f.tree().madeRowCount() - madeBeforeEdit, 2);

        const QStringList kept = treeAsSeen(f.tree());
        // Clearing leaves the refresh nothing to keep, so it must make every node from the design.
        // If the sync had skipped a row it should have made, the two snapshots would differ.
        f.tree().clear();
        f.controller->refreshComponentTree();
        QCOMPARE(kept, treeAsSeen(f.tree()));
    }

    // After any change the tree looks as a tree built anew from the design: the same nodes, texts,
    // tips, pictures, colours, expansion and current node.
    void theTreeAfterAChangeIsTheTreeBuiltAnew_data()
    {
        QTest::addColumn<QString>("change");
        // The texts serve as row names and also choose the branch in the test, so they must match
        // there letter for letter. A text without a branch of its own falls into the last else and
        // runs the cut and paste of "a part moved to another part".
        for (const char *change : {"a tube added", "a part deleted", "a section deleted", "a part moved up",
                                   "a part moved down", "a section pasted", "fins split", "a part hidden",
                                   "a part renamed", "a name typed and discarded", "three stages made two",
                                   "masses in kilograms", "a part moved to another part", "a mass overridden"})
            QTest::newRow(change) << QString(change);
    }
    void theTreeAfterAChangeIsTheTreeBuiltAnew()
    {
        QFETCH(QString, change);
        DesignFixture f;
        // The rows that delete queue no answer, so the question has to be turned off.
        f.global->setOption(OrvexOption::PromptOnDelete, false);
        f.global->massUnit = MassUnit::Gram;
        f.global->showMassesInCompTree = true;
        CRocket &rocket = f.rocket();
        rocket.setStageCount(3);
        rocket.setViewStageCount(3);
        rocket.setViewStageCountEdit(3);
        buildSections(rocket, 4);
        addPart(rocket, rocket.stage2Parts(), PartType::BodyTube, "upper booster");
        addPart(rocket, rocket.stage1Parts(), PartType::BodyTube, "lower booster");
        addPart(rocket, partNamed(rocket, "airframe 2")->attachedParts(), PartType::MassObject, "payload");
        f.controller->refreshBoundValues();
        // The window shows the tree on its page, tall enough for every node.
        auto *tabs = f.form->findChild<QTabWidget *>("mainTabForm");
        tabs->setCurrentWidget(f.form->findChild<QWidget *>("components"));
        f.tree().setHeaderLabel(QStringLiteral("Components"));
        // The pictures compared below hold only what is visible, so a node outside the window
        // would go unchecked there.
        f.form->resize(1280, 1400);
        f.form->show();
        // Rows that select nothing else act on "airframe 2". It has neighbours on both sides, so
        // it can move up as well as down.
        f.select(partNamed(rocket, "airframe 2"));
        if (change == "a tube added") {
            f.controller->addBodyTube();
            f.saveEditor();
        } else if (change == "a part deleted") {
            f.select(partNamed(rocket, "fins 2"));
            f.controller->delSelected();
        } else if (change == "a section deleted") {
            f.controller->delSelected();
        } else if (change == "a part moved up") {
            f.controller->moveUp();
        } else if (change == "a part moved down") {
            f.controller->moveDown();
        } else if (change == "a section pasted") {
            // Copying leaves "airframe 2" in place, so the design ends up with a second section of
            // the same names. Nothing after this branch looks up a part by name.
            f.tree().copy();
            f.select(partNamed(rocket, "airframe 3"));
            f.tree().paste();
        } else if (change == "fins split") {
            f.select(partNamed(rocket, "fins 2"));
            f.prompts.answer(QzanPromptService::Yes);
            f.controller->splitComponent();
        } else if (change == "a part hidden") {
            f.select(partNamed(rocket, "payload"));
            f.controller->showhideComponent();
        } else if (change == "a part renamed") {
            f.controller->editSelected();
            partNamed(rocket, "airframe 2")->setName("renamed");
            f.controller->editor()->okButtonClicked();
        } else if (change == "a name typed and discarded") {
            // The tree shows the name as it is typed, as the editor's name field has it shown; Cancel
            // gives the part its name back and ends the editor.
            CRocketPart *airframe = partNamed(rocket, "airframe 2");
            f.controller->editSelected();
            airframe->setName("typed");
            // Setting the name on the part bypasses the editor's name field, so the signal that
            // field would lead to is emitted by hand.
            emit f.controller->editor()->refreshName();
            QVERIFY(f.tree().findPartItem(airframe)->text(0).startsWith("typed ["));
            airframe->setName("airframe 2");
            f.controller->editor()->cancelButtonClicked();
            QVERIFY(!f.controller->isEditingComponent());
        } else if (change == "three stages made two") {
            f.prompts.answer(QzanPromptService::Yes);
            f.controller->stageCountChanged(1);
        } else if (change == "masses in kilograms") {
            // No part changes here, yet every text and total does; the sync must notice a
            // difference that comes from the settings alone.
            f.global->massUnit = MassUnit::Kilogram;
            f.controller->refreshComponentTree();
        } else if (change == "a mass overridden") {
            // The payload's text and the tip of the airframe holding it change, the payload's tip too.
            CRocketPart *payload = partNamed(rocket, "payload");
            f.select(payload);
            f.controller->editSelected();
            payload->setUseKnownCG(true);
            payload->setKnownMass(321);
            f.controller->editor()->okButtonClicked();
        } else {
            // Cut from one airframe, pasted into another.
            f.select(partNamed(rocket, "chute 1"));
            f.tree().cut();
            f.select(partNamed(rocket, "airframe 4"));
            f.tree().paste();
        }
        // The nodes, the selected part and the action mask are all recorded before the tree is
        // cleared, as the rebuild replaces them.
        const QStringList changed = treeAsSeen(f.tree());
        const int mask = f.controller->selection().actionMask;
        CRocketPart *selected = f.controller->selection().part;
        QVERIFY(!changed.isEmpty());
        // The tree lays its nodes out in an event of its own.
        QCoreApplication::processEvents();
        const QImage changedPicture = f.tree().grab().toImage();
        // Spaces become hyphens for the file name: "a tube added" is saved as
        // "component-tree-a-tube-added", and the rebuilt tree's picture gets "-built-anew" added.
        // Both are saved before the comparison, so they are there to look at when it fails.
        const QString name = QStringLiteral("component-tree-%1").arg(change).replace(QLatin1Char(' '), QLatin1Char('-'));
        QVERIFY(changedPicture.save(screenshotPath(name)));

        f.tree().clear();
        f.controller->refreshComponentTree();
        QCOMPARE(changed, treeAsSeen(f.tree()));
        QCOMPARE(f.controller->selection().actionMask, mask);
        // The design itself is not touched by clearing the tree, so the same part object must be
        // selected again, with the same mask of allowed actions.
        QCOMPARE(f.controller->selection().part, selected);
        // The rebuilt tree needs its layout event too, or its picture would be taken before the
        // nodes are in place.
        QCoreApplication::processEvents();
        const QImage builtPicture = f.tree().grab().toImage();
        QVERIFY(builtPicture.save(screenshotPath(name + QStringLiteral("-built-anew"))));
        // Compares pixel by pixel, so a difference in drawing counts even where the recorded rows
        // agree.
        QVERIFY(changedPicture == builtPicture);
    }

    // The expansion the user gave the nodes survives the changes that make, delete and move nodes, and
    // one the design's flags give again after the user changed it; a sync asks the view for the
    // expansion only of the nodes a change made, moved or gave other children, and of those whose
    // part's expansion changed: none for an edit of a value, not one per node of the design.
    void expansionSurvivesChangesAndIsLookedUpWhereTheyAre_data()
    {
        QTest::addColumn<QString>("change");
        // The numbers are upper limits, not exact counts; fewer lookups also pass.
        QTest::addColumn<int>("mostLookups");
        QTest::newRow("a value edited") << "a value edited" << 0;
        QTest::newRow("a tube added") << "a tube added" << 2;
        QTest::newRow("a part deleted") << "a part deleted" << 1;
        // A section has five nodes (airframe, fins, motor tube, ring and parachute), so ten is the
        // number of nodes in the two sections that change places.
        QTest::newRow("a section moved up") << "a section moved up" << 10;
        QTest::newRow("a part cut and pasted back") << "a part cut and pasted back" << 3;
        QTest::newRow("a node the user collapsed expanded by the design")
            << "a node the user collapsed expanded by the design" << 1;
    }
    void expansionSurvivesChangesAndIsLookedUpWhereTheyAre()
    {
        QFETCH(QString, change);
        QFETCH(int, mostLookups);
        DesignFixture f;
        f.global->setOption(OrvexOption::PromptOnDelete, false);
        CRocket &rocket = f.rocket();
        // Twenty sections make 101 parts, so one lookup per node would go far beyond the largest
        // limit of 10.
        buildSections(rocket, 20);
        f.controller->refreshBoundValues();
        auto *tabs = f.form->findChild<QTabWidget *>("mainTabForm");
        tabs->setCurrentWidget(f.form->findChild<QWidget *>("components"));
        f.form->resize(1280, 1000);
        f.form->show();
        f.controller->refreshComponentTree();
        QVERIFY(f.tree().findPartItem(partNamed(rocket, "airframe 2"))->isExpanded());
        // The user collapses one section and one mount; the others stay expanded.
        f.tree().collapseItem(f.tree().findPartItem(partNamed(rocket, "airframe 2")));
        f.tree().collapseItem(f.tree().findPartItem(partNamed(rocket, "mmt 4")));
        // Collapsing a node in the view must clear the bit on the part, because a sync and a
        // rebuild take the expansion from there.
        QVERIFY(!(partNamed(rocket, "airframe 2")->displayFlags() & 0x1));
        f.select(partNamed(rocket, "airframe 3"));
        // Read after the collapses and the selection, so that the preparation is not counted.
        // Selections made inside the branches below do count towards the limit.
        const int lookupsBefore = f.tree().expansionLookupCount();
        if (change == "a value edited") {
            f.controller->editSelected();
            partNamed(rocket, "airframe 3")->setKnownMass(321);
            f.controller->editor()->okButtonClicked();
        } else if (change == "a tube added") {
            f.controller->addBodyTube();
            f.saveEditor();
        } else if (change == "a part deleted") {
            // Beside the collapsed mount (a part under a collapsed node, made current, shows itself).
            f.select(partNamed(rocket, "fins 4"));
            f.controller->delSelected();
        } else if (change == "a section moved up") {
            f.controller->moveUp();
        } else if (change == "a part cut and pasted back") {
            f.select(partNamed(rocket, "chute 4"));
            f.tree().cut();
            f.select(partNamed(rocket, "airframe 4"));
            f.tree().paste();
            // The pasted part must be found under its old name. Since the cut took the first one
            // out, this shows that the paste put one back.
            QVERIFY(partNamed(rocket, "chute 4"));
        } else {
            f.tree().collapseItem(f.tree().findPartItem(partNamed(rocket, "airframe 3")));
            QVERIFY(!(partNamed(rocket, "airframe 3")->displayFlags() & 0x1));
            // The user's collapse has cleared the bit; setting it on the part leaves the view
            // unaware until the refresh, which must then expand this one node.
            partNamed(rocket, "airframe 3")->setDisplayFlag(0x1, true);
            f.controller->refreshComponentTree();
        }
        const int lookups = f.tree().expansionLookupCount() - lookupsBefore;
        // The message carries the actual count, which a plain QVERIFY would not show.
        QVERIFY2(lookups <= mostLookups, qPrintable(QString::number(lookups)));
        QVERIFY(!f.tree().findPartItem(partNamed(rocket, "airframe 2"))->isExpanded());
        QVERIFY(!f.tree().findPartItem(partNamed(rocket, "mmt 4"))->isExpanded());
        // "airframe 3" is the part most rows act on and the others lie around it or far off, so an
        // expansion lost at the change or elsewhere is noticed. The name is the failure message.
        for (const char *expanded : {"airframe 1", "airframe 3", "mmt 2", "mmt 3", "airframe 20"})
            QVERIFY2(f.tree().findPartItem(partNamed(rocket, expanded))->isExpanded(), expanded);

        const QStringList changed = treeAsSeen(f.tree());
        // The rebuild has only the design's flags to go by, so equal snapshots show that view and
        // flags agree for the collapsed nodes as well.
        f.tree().clear();
        f.controller->refreshComponentTree();
        QCOMPARE(changed, treeAsSeen(f.tree()));
    }

    // A change of the design that moves no node (a value, a mass) leaves the node the user made current
    // where it is, a stage node chosen after a part included; the part's text shows the change.
    void aChangeThatMovesNoNodeKeepsTheCurrentNode()
    {
        DesignFixture f;
        f.global->massUnit = MassUnit::Gram;
        f.global->showMassesInCompTree = true;
        CRocket &rocket = f.rocket();
        rocket.setStageCount(2);
        CBodyTube *tube = addTube(rocket, rocket.stage3Parts(), "airframe");
        tube->setUseKnownCG(true);
        tube->setKnownMass(10);
        addTube(rocket, rocket.stage2Parts(), "booster");
        f.controller->refreshBoundValues();
        f.select(tube);
        // selectNode takes the stage number, so 2 is the top-level node at index 1. The tube was
        // selected just before, and a sync that went back to the last selected part would move the
        // current node away from the stage.
        QVERIFY(f.tree().selectNode(2));
        // The tube is no longer current when its mass changes, so its text has to be brought up to
        // date without selecting it.
        tube->setKnownMass(12.5);
        f.controller->rocketDesignChanged();
        QCOMPARE(f.tree().currentItem(), f.tree().topLevelItem(1));
        QCOMPARE(f.controller->selection().stageNumber, 2);
        QCOMPARE(f.tree().findPartItem(tube)->text(0), QString("airframe [12.5 Grams]"));
    }

    // A part picked in a drawing becomes current; with the editor flag its editor opens.
    void aPartPickedInADrawing()
    {
        DesignFixture f;
        CRocket &rocket = f.rocket();
        addTube(rocket, rocket.stage3Parts(), "airframe");
        CBodyTube *second = addTube(rocket, rocket.stage3Parts(), "second");
        // The nodes must exist before the pick, which here names a part and not a node.
        f.controller->refreshComponentTree();
        f.tree().renderPartSelected(second, true);
        QCOMPARE(f.controller->selection().part, second);
        QVERIFY(f.controller->isEditingComponent());
        // The editor must hold the picked part, not the one that was current before.
        QCOMPARE(f.controller->editor()->part(), second);
    }
};

// The .moc include has to stay below the class: Q_OBJECT in a .cpp file needs the generated
// meta-object code compiled into that same file, where the class is already known.
ORVEX_TEST(TestComponentTree)
#include "tst_ComponentTree.moc"
