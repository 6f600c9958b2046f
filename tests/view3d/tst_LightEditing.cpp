/*
 * Exercises the editing of a set of nested lights, first on the set itself and then through the
 * tree widget that shows it. Ids come from a counter of the set that keeps rising, so expected ids
 * depend on how many were handed out before. The three-level set of the fixture has light 1 with
 * children 2 and 4, light 3 below 2, light 5 below 4, and light 6 beside 1. Copy, cut and paste
 * start from the tree's current row and pass a light with its subtree through the clipboard as XML
 * text.
 */
#include "LightFixtures.h"
#include "common/TestMain.h"

#include "foundation/QzanErrors.h"
#include "view3d/QzanLightSet_File.h"
#include "view3d/QzanLightTree.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using StatusCase = std::function<QzanLight *(QzanLightSet &)>;

// Ids of the lights depth first.
QList<int> idsDepthFirst(const QList<QzanLight *> &lights)
{
    // A light comes before its children, and a child's subtree before the next child. The
    // three-level set gives 1, 2, 3, 4, 5, 6.
    QList<int> ids;
    for (const QzanLight *light : lights) {
        ids << light->id();
        ids << idsDepthFirst(light->children());
    }
    return ids;
}

// Rendering at one fixed size makes two icons comparable pixel by pixel. The caller still has to
// bring the expected picture to the same format.
QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(34, 34).toImage();
}

// Each light's row as the tree finds it: showing the light and its name, below its parent light's
// row (or at the top). The first light whose row is wrong, named; empty when every row is right.
QString misplacedRow(const QzanLightTree &tree, const QList<QzanLight *> &lights, QTreeWidgetItem *parentRow)
{
    // Each recursion passes the row of the current light as the expected parent; a top-level row
    // has a null parent in Qt, hence the nullptr of the callers. Surplus rows go unnoticed here,
    // which is why some tests compare rowCount with lightCount too.
    for (QzanLight *light : lights) {
        const QzanLightTreeNode *row = tree.findItem(light);
        if (!row || row->light() != light || row->text(0) != light->name() || row->parent() != parentRow)
            return QStringLiteral("light %1 \"%2\"").arg(light->id()).arg(light->name());
        const QString below = misplacedRow(tree, light->children(), tree.findItem(light));
        if (!below.isEmpty())
            return below;
    }
    return QString();
}

int rowCount(const QTreeWidgetItem *row)
{
    // The row itself counts, so callers that pass the invisible root subtract 1.
    int count = 1;
    for (int i = 0; i < row->childCount(); ++i)
        count += rowCount(row->child(i));
    return count;
}

int lightCount(const QList<QzanLight *> &lights)
{
    // Unlike rowCount this starts from a list, so there is no root to subtract: the three-level
    // set has 2 top lights and 4 below them, 6 in all.
    int count = lights.size();
    for (const QzanLight *light : lights)
        count += lightCount(light->children());
    return count;
}

} // namespace

class TestLightEditing : public QObject
{
    Q_OBJECT
private slots:
    void addLightNumbersAndAttaches()
    {
        QzanLightSet set;
        QzanLight *first = set.addLight(nullptr);
        QzanLight *second = set.addLight(nullptr);
        QCOMPARE(first->id(), 1);
        QCOMPARE(second->id(), 2);
        QzanLight *earlier = set.addLight(second);
        QzanLight *below = set.addLight(second);
        // The counter belongs to the set, not to the parent: the first child of light 2 gets 3 and
        // its sibling 4.
        QCOMPARE(below->id(), 4);
        QCOMPARE(second->children(), (QList<QzanLight *>{earlier, below}));
        QCOMPARE(below->parentLight(), second);
        QCOMPARE(set.lights(), (QList<QzanLight *>{first, second}));
    }

    // The editor nests no deeper than a file may: no light below the deepest level, no paste of a
    // subtree that would reach past it.
    void editingStaysWithinTheNesting()
    {
        QzanLightSet set;
        QzanLight *deepest = set.addLight(nullptr);
        // The light made before the loop is level 1, so counting from 2 ends exactly at the
        // deepest level allowed.
        for (int level = 2; level <= QzanLightSet::MaxNesting; ++level)
            deepest = set.addLight(deepest);
        QCOMPARE(deepest->nestingLevel(), QzanLightSet::MaxNesting);
        QVERIFY(!set.addLight(deepest));
        QVERIFY(deepest->children().isEmpty());

        QzanLightTree tree;
        tree.fill(&set);
        // This light sits one level above the deepest, so its copy spans two levels. Pasted below
        // itself, the copy would end one level too deep and is refused; pasted below the parent,
        // it ends exactly at the limit.
        QzanLight *above = deepest->parentLight();
        tree.setCurrentItem(tree.findItem(above));
        tree.copy();
        // The copy of a light and its child fits beside the light and at the top, not below it.
        tree.setCurrentItem(tree.findItem(above));
        tree.paste();
        QCOMPARE(above->children().size(), 1);
        tree.setCurrentItem(tree.findItem(above->parentLight()));
        tree.paste();
        QCOMPARE(above->parentLight()->children().size(), 2);
        // Clearing the current row makes the top level the target of the paste.
        tree.setCurrentItem(nullptr);
        tree.paste();
        QCOMPARE(set.lights().size(), 2);
        QCOMPARE(set.lights().last()->subtreeLevels(), 2);
    }

    void renumberIsDepthFirst()
    {
        QzanLightSet set;
        lightfixture::fillThreeLevelSet(set);
        // Renumbering never hands out an old id again. The five lights below the counter value 6
        // become 7 to 11, and renumbering the whole set afterwards goes on with 12 to 17.
        const int32_t last = set.lastId();
        QzanLight *bench = set.lights()[0];
        set.renumberLight(bench);
        // The light first, then each child followed by its own subtree.
        QCOMPARE(idsDepthFirst({bench}), (QList<int>{last + 1, last + 2, last + 3, last + 4, last + 5}));
        QCOMPARE(bench->children()[1]->id(), last + 4);
        set.renumberLights(set.lights());
        QCOMPARE(idsDepthFirst(set.lights()), (QList<int>{last + 6, last + 7, last + 8, last + 9, last + 10, last + 11}));
    }

    void prepareRelinksAndRenumbers()
    {
        QzanLightSet source;
        lightfixture::fillThreeLevelSet(source);
        QzanLightSet set;
        // Until prepare runs, the children of this clone point to a parent in the source set. The
        // source is declared first and therefore still exists when this set is destroyed.
        set.setLights({source.lights()[0]->clone()});
        QzanLight *bench = set.lights()[0];
        // Clones keep the links of what they were copied from.
        QCOMPARE(bench->children()[0]->parentLight(), source.lights()[0]);
        set.addLight(nullptr); // the counter goes on from here
        set.prepare();
        QVERIFY(!bench->parentLight());
        QCOMPARE(bench->children()[0]->parentLight(), bench);
        QCOMPARE(bench->children()[0]->children()[0]->parentLight(), bench->children()[0]);
        // The light added above took id 1, so prepare numbers the five cloned lights and that one
        // from 2 to 7.
        QCOMPARE(idsDepthFirst(set.lights()), (QList<int>{2, 3, 4, 5, 6, 7}));
    }

    void findLightTakesTheFirstDepthFirst()
    {
        QzanLightSet set;
        QzanLight *top = set.addLight(nullptr);
        QzanLight *child = set.addLight(top);
        QzanLight *second = set.addLight(nullptr);
        // Setting ids by hand creates a duplicate on purpose. The child wins because the search
        // enters the subtree of the first top light before it looks at the second.
        child->setId(9);
        second->setId(9);
        QCOMPARE(set.findLight(9), child);
        QCOMPARE(set.findLight(1), top);
        QCOMPARE(set.findLight(42), nullptr);
    }

    void removeLightTakesTheSubtree()
    {
        QzanLightSet set;
        lightfixture::fillThreeLevelSet(set);
        QzanLight *bench = set.lights()[0];
        QzanLight *junction = bench->children()[1];
        // Removal only unlinks: the light and its subtree stay alive and belong to the caller, who
        // deletes them below.
        QVERIFY(set.removeLight(junction));
        QCOMPARE(bench->children().size(), 1);
        QVERIFY(!set.findLight(5));
        // The parent link survives the removal, so it does not prove that a light is still in the
        // set. The second removal fails because the light is no longer among the lights of the
        // set.
        QCOMPARE(junction->parentLight(), bench);
        QVERIFY(!set.removeLight(junction));
        delete junction;
        QVERIFY(set.removeLight(bench));
        QCOMPARE(set.lights().size(), 1);
        delete bench;
    }

    void switchOwnerWalksInheritingLights()
    {
        QzanLightSet set;
        QzanLight *top = set.addLight(nullptr);
        QzanLight *middle = set.addLight(top);
        QzanLight *bottom = set.addLight(middle);
        middle->setUseParentSwitch(true);
        bottom->setUseParentSwitch(true);
        // The walk goes up from the bottom light as long as a light uses its parent's switch, and
        // ends at the first with a switch of its own. Just that one changes: middle and bottom
        // keep their own switches on, yet bottom is effectively off.
        QCOMPARE(bottom->switchOffOwner(), top);
        QVERIFY(!top->isSwitchedOn());
        QVERIFY(middle->isSwitchedOn());
        QVERIFY(bottom->isSwitchedOn());
        QVERIFY(!bottom->effectiveSwitch());
        QCOMPARE(middle->switchOnOwner(), top);
        QVERIFY(top->isSwitchedOn());

        // A top-level light that uses its parent's switch has no owner.
        QzanLight *orphan = set.addLight(nullptr);
        // The walk finds no parent to ask, so it returns null and leaves the light's own switch
        // untouched.
        orphan->setUseParentSwitch(true);
        orphan->setSwitch(true);
        QCOMPARE(orphan->switchOffOwner(), nullptr);
        QVERIFY(orphan->isSwitchedOn());
    }

    void statusText_data()
    {
        // The column holds a function rather than a light, because a light has to live in a set
        // and the set is made only when the row runs.
        QTest::addColumn<StatusCase>("light");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("on");

        QTest::newRow("own switch on") << StatusCase([](QzanLightSet &set) { return set.addLight(nullptr); })
                                       << "On" << true;
        QTest::newRow("own switch off") << StatusCase([](QzanLightSet &set) {
            QzanLight *light = set.addLight(nullptr);
            light->setSwitch(false);
            return light;
        }) << "Off" << false;
        QTest::newRow("inherits a switched-off parent") << StatusCase([](QzanLightSet &set) {
            QzanLight *parent = set.addLight(nullptr);
            parent->setSwitch(false);
            QzanLight *child = set.addLight(parent);
            child->setUseParentSwitch(true);
            return child;
        }) << "Off" << false;
        // No parent means no switch to show, hence the dash. The light counts as on although its
        // own switch is off, because it was told not to use that one.
        QTest::newRow("top-level light using its parent's switch") << StatusCase([](QzanLightSet &set) {
            QzanLight *light = set.addLight(nullptr);
            light->setUseParentSwitch(true);
            light->setSwitch(false);
            return light;
        }) << "-" << true;
        // A control point shows a dash in place of its switch state, but the returned value still
        // follows the switch.
        QTest::newRow("control point with its own switch off") << StatusCase([](QzanLightSet &set) {
            QzanLight *light = set.addLight(nullptr);
            light->setControlPoint(true);
            light->setSwitch(false);
            return light;
        }) << "-" << false;
        QTest::newRow("light below a switched-off control point") << StatusCase([](QzanLightSet &set) {
            QzanLight *junction = set.addLight(nullptr);
            junction->setControlPoint(true);
            junction->setSwitch(false);
            QzanLight *child = set.addLight(junction);
            child->setUseParentSwitch(true);
            return child;
        }) << "Off" << false;
    }

    void statusText()
    {
        QFETCH(StatusCase, light);
        QFETCH(QString, text);
        QFETCH(bool, on);
        QzanLightSet set;
        QString status;
        // The function runs twice, here and below, and each call adds a fresh light of the same
        // kind to the set. The second call shows that the text pointer may be null.
        QCOMPARE(light(set)->statusText(&status), on);
        QCOMPARE(status, text);
        QCOMPARE(light(set)->statusText(nullptr), on);
    }

    void treeShowsNamesIconsAndStatus()
    {
        QzanLightSet set;
        lightfixture::fillThreeLevelSet(set);
        // Gives light 6 a name the table of expected rows can rely on.
        set.lights()[1]->setName("Fill");
        QzanLightTree tree;
        tree.fill(&set);
        QCOMPARE(tree.headerItem()->text(0), QString("Light"));
        QCOMPARE(tree.headerItem()->text(1), QString("Status"));
        QCOMPARE(tree.topLevelItemCount(), 2);

        const struct
        {
            int id;
            const char *name;
            const char *status;
            const char *icon;
        } rows[] = {
            {1, "Bench \"A\" & <main>", "On", ":/images/light_spot.png"},
            {2, "Child inherits", "On", ":/images/light_bulb.png"},
            {3, "Grandchild", "Off", ":/images/light_bulb.png"},
            {4, "Junction", "-", ":/images/light_junction.png"},
            {5, "Spot", "On", ":/images/light_spot.png"},
            {6, "Fill", "On", ":/images/light_bulb.png"},
        };
        for (const auto &row : rows) {
            QzanLightTreeNode *node = tree.findItem(set.findLight(row.id));
            QVERIFY2(node, row.name);
            QCOMPARE(node->text(0), QString(row.name));
            QCOMPARE(node->text(1), QString(row.status));
            // Images of different formats compare as unequal even with the same pixels, so the
            // expected picture is converted to the format of the rendered icon.
            QCOMPARE(iconImage(node->icon(0)), QImage(row.icon).convertToFormat(iconImage(node->icon(0)).format()));
        }
        QzanLight *junction = set.findLight(4);
        // With its own switch the junction gets the icon of a switch that is off, instead of the
        // plain junction icon.
        junction->setUseParentSwitch(false);
        junction->setSwitch(false);
        junction->setName("Switch box");
        tree.updateLight(junction);
        QzanLightTreeNode *node = tree.findItem(junction);
        QCOMPARE(node->text(0), QString("Switch box"));
        QCOMPARE(iconImage(node->icon(0)), QImage(":/images/light_switch_bw.png").convertToFormat(iconImage(node->icon(0)).format()));
        // Only the junction was passed to updateLight. The spot below it inherits the switch, so
        // its row has to be refreshed along with it.
        QCOMPARE(tree.findItem(set.findLight(5))->text(1), QString("Off"));
        // Puts the junction back as it was, so that the saved picture shows the state listed in
        // the table.
        junction->setSwitch(true);
        junction->setUseParentSwitch(true);
        junction->setName("Junction");
        tree.updateLight(junction);

        tree.resize(420, 300);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        QVERIFY(tree.grab().save(lightfixture::screenshotFolder() + "/light-tree.png"));
    }

    // The tree finds each light's row by its light: after lights are added, cut and removed, after
    // the set is read again from its file, and after a row is deleted or taken out of the tree.
    void rowsAreFoundByTheirLights()
    {
        QzanLightSet set;
        lightfixture::fillThreeLevelSet(set);
        QzanLightTree tree;
        tree.fill(&set);
        QCOMPARE(misplacedRow(tree, set.lights(), nullptr), QString());
        QCOMPARE(rowCount(tree.invisibleRootItem()) - 1, lightCount(set.lights()));

        // The two lights added here receive ids 7 and 8, which is why the check after reloading
        // runs up to 8.
        QzanLight *below = set.addLight(set.findLight(3));
        below->setName(QStringLiteral("Below the grandchild"));
        QzanLight *top = set.addLight(nullptr);
        top->setName(QStringLiteral("On top"));
        tree.fill(&set);
        QCOMPARE(misplacedRow(tree, set.lights(), nullptr), QString());
        below->setName(QStringLiteral("Renamed"));
        tree.updateLight(below);
        QCOMPARE(tree.findItem(below)->text(0), QString("Renamed"));

        // The junction goes with the spot below it; the rest keep their rows.
        tree.setCurrentItem(tree.findItem(set.findLight(4)));
        // Cut works on the set as well as on the rows, so the rows must match the set without
        // another fill.
        tree.cut();
        QVERIFY(!set.findLight(5));
        QCOMPARE(misplacedRow(tree, set.lights(), nullptr), QString());
        QCOMPARE(rowCount(tree.invisibleRootItem()) - 1, lightCount(set.lights()));

        // The set read again: the rows are the new lights', none is the old set's.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("lights.dbs"));
        QCOMPARE(QzanLightSet_File().writeFile(path, &set), int32_t(QzanResult::Ok));
        QzanLightSet reloaded;
        QCOMPARE(QzanLightSet_File().readFile(path, &reloaded), int32_t(QzanResult::Ok));
        // Runs before fill, so that the parent links and ids are in order when the rows are made.
        reloaded.prepare();
        tree.fill(&reloaded);
        QCOMPARE(misplacedRow(tree, reloaded.lights(), nullptr), QString());
        // The old set is still alive, so its lights can be asked for. Ids 4 and 5 were cut and no
        // longer exist there, hence the first half of the condition; none of the others may still
        // lead to a row.
        for (int id = 1; id <= 8; ++id)
            QVERIFY2(!set.findLight(id) || !tree.findItem(set.findLight(id)), qPrintable(QString::number(id)));

        // A row deleted takes its rows below along; a row taken out of the tree is none of it.
        QzanLight *bench = reloaded.lights().first();
        QzanLight *grandchild = bench->children().first()->children().first();
        // Deleting a tree item takes it out of the widget and destroys its child items. The lookup
        // must forget the grandchild's row too, or it would return a dangling pointer.
        delete tree.findItem(bench->children().first());
        QVERIFY(!tree.findItem(bench->children().first()));
        QVERIFY(!tree.findItem(grandchild));
        QCOMPARE(tree.findItem(bench)->childCount(), 0);
        // takeTopLevelItem hands the row to the caller, so the smart pointer has to delete it. The
        // row still exists during the next check, yet the tree must no longer find it.
        std::unique_ptr<QTreeWidgetItem> taken(tree.takeTopLevelItem(0));
        QVERIFY(!tree.findItem(bench));
        QCOMPARE(misplacedRow(tree, reloaded.lights().mid(1), nullptr), QString());
        // The rows went but the set itself was not changed, so filling again brings back a row for
        // each light.
        tree.fill(&reloaded);
        QCOMPARE(misplacedRow(tree, reloaded.lights(), nullptr), QString());
    }

    void selectionChangeSignalsState()
    {
        QzanLightSet set;
        lightfixture::fillThreeLevelSet(set);
        QzanLightTree tree;
        tree.fill(&set);
        // Connected after fill, so that signals sent while filling do not count.
        QSignalSpy spy(&tree, &QzanLightTree::stateChanged);
        tree.setCurrentItem(tree.findItem(set.findLight(3)));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(tree.currentLight(), set.findLight(3));
    }

    void copyPutsTheLightOnTheClipboard()
    {
        QzanLightSet set;
        lightfixture::fillThreeLevelSet(set);
        QzanLightTree tree;
        tree.fill(&set);
        // The clipboard is shared with the other tests, so it is emptied first; otherwise leftover
        // text would hide that copy did nothing.
        QApplication::clipboard()->clear();
        tree.copy(); // no current row: nothing
        QVERIFY(QApplication::clipboard()->text().isEmpty());

        tree.setCurrentItem(tree.findItem(set.findLight(2)));
        tree.copy();
        const QString text = QApplication::clipboard()->text();
        QVERIFY2(text.startsWith("<Light  id=\"2\""), qPrintable(text));
        QVERIFY(!text.contains("<?xml"));
        QVERIFY(text.contains("<children>"));
        QVERIFY(text.contains("<name>Grandchild</name>"));
        // The child and its grandchild. The blank after the name keeps other elements that begin
        // with Light out of the count.
        QCOMPARE(text.count("<Light "), 2);
    }

    void pasteInsertsACopyWithFreshIds()
    {
        QzanLightSet set;
        lightfixture::fillThreeLevelSet(set);
        QzanLightTree tree;
        tree.fill(&set);
        QzanLight *bench = set.findLight(1);
        tree.setCurrentItem(tree.findItem(bench));
        tree.copy();

        // With no row chosen the copy goes to the top level.
        tree.setCurrentItem(nullptr);
        tree.paste();
        QCOMPARE(set.lights().size(), 3);
        QzanLight *pasted = set.lights().last();
        // Ids 1 to 6 are taken, so the five lights of the copy get 7 to 11.
        QCOMPARE(idsDepthFirst({pasted}), (QList<int>{7, 8, 9, 10, 11}));
        QCOMPARE(pasted->children()[1]->children()[0]->parentLight(), pasted->children()[1]);
        // Equal to the copied light but for the ids.
        std::unique_ptr<QzanLight> renumbered(bench->clone());
        // Both subtrees are cloned into empty sets and prepared there, which numbers each from 1.
        // After that the comparison can include the ids. release passes the clone on to the set.
        QzanLightSet numbering;
        numbering.setLights({renumbered.release()});
        numbering.prepare();
        QzanLightSet pastedIds;
        pastedIds.setLights({pasted->clone()});
        pastedIds.prepare();
        QVERIFY(pastedIds.lights()[0]->isEqual(*numbering.lights()[0]));
        QCOMPARE(tree.currentLight(), pasted);
        QVERIFY(tree.findItem(pasted->children()[1]->children()[0]));

        // With a row chosen, below its light.
        QzanLight *grandchild = set.findLight(3);
        tree.setCurrentItem(tree.findItem(grandchild));
        // The same clipboard text is pasted a second time, now one level below light 3; a paste
        // does not use it up.
        tree.paste();
        QCOMPARE(grandchild->children().size(), 1);
        QCOMPARE(grandchild->children()[0]->parentLight(), grandchild);
        QCOMPARE(grandchild->children()[0]->name(), bench->name());
    }

    void pasteOfOtherTextChangesNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("plain text") << QString("Light bulb");
        // Its name starts like that of a light, so a check of the first letters alone would let it
        // through.
        QTest::newRow("a studio light") << QString("<LightKit id=\"1\"/>");
        QTest::newRow("a broken light") << QString("<Light id=\"1\"><children>");
    }

    void pasteOfOtherTextChangesNothing()
    {
        QFETCH(QString, text);
        QzanLightSet set;
        lightfixture::fillThreeLevelSet(set);
        std::unique_ptr<QzanLightSet> before(set.clone());
        QzanLightTree tree;
        tree.fill(&set);
        QApplication::clipboard()->setText(text);
        // Tried once without a current row and once with one, as the two cases insert in different
        // places. The comparison with the clone taken beforehand covers both.
        tree.paste();
        tree.setCurrentItem(tree.findItem(set.findLight(2)));
        tree.paste();
        QVERIFY(set.isEqual(*before));
        QCOMPARE(tree.topLevelItemCount(), 2);
    }

    void cutCopiesAndRemoves()
    {
        QzanLightSet set;
        lightfixture::fillThreeLevelSet(set);
        QzanLightTree tree;
        tree.fill(&set);
        QzanLight *junction = set.findLight(4);
        std::unique_ptr<QzanLight> copy(junction->clone());
        tree.setCurrentItem(tree.findItem(junction));
        QSignalSpy spy(&tree, &QzanLightTree::stateChanged);
        tree.cut();
        QVERIFY(!set.findLight(4));
        QVERIFY(!set.findLight(5));
        QCOMPARE(set.findLight(1)->children().size(), 1);
        // Asks for at least one signal, since a change of the current row sends one as well and
        // cut takes the current row away.
        QVERIFY(spy.count() >= 1);

        tree.setCurrentItem(tree.findItem(set.findLight(6)));
        tree.paste();
        // value(0) gives null for an empty list where an index would be out of range, so a failed
        // paste ends at the next check instead of in a crash.
        QzanLight *pasted = set.findLight(6)->children().value(0);
        QVERIFY(pasted);
        QCOMPARE(pasted->name(), QString("Junction"));
        QCOMPARE(pasted->children()[0]->name(), QString("Spot"));
        QVERIFY(pasted->isControlPoint());
    }
};

ORVEX_TEST(TestLightEditing)
#include "tst_LightEditing.moc"
