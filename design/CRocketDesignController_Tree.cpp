// CRocketDesignController: the component tree, its rebuild and its commands.

#include "design/CRocketDesignController.h"

#include "appstate/COrvexGlobal.h"
#include "components/CFinSet.h"
#include "design/CClusterWizardController.h"
#include "design/CRocketDesignHost.h"
#include "design/CRocketPartNode.h"
#include "design/CRocketPartTree.h"
#include "design/PartTreeSync.h"
#include "foundation/QzanPromptService.h"
#include "model/COrvexDoc.h"
#include "model/CRocket.h"

#include <QCursor>
#include <QDebug>
#include <QKeySequence>
#include <QMenu>
#include <QSignalBlocker>

namespace {

// Must use the same context name as the stage texts marked below, or their translations are not
// found.
QString translated(const char *text)
{
    return QCoreApplication::translate("CRocketDesignController", text);
}

// The stage nodes' texts by the number of stages: the sustainer, then the boosters from the top.
const char *const kStageTexts[3][3] = {
    {QT_TRANSLATE_NOOP("CRocketDesignController", "Sustainer"), nullptr, nullptr},
    {QT_TRANSLATE_NOOP("CRocketDesignController", "Sustainer"), QT_TRANSLATE_NOOP("CRocketDesignController", "Booster"),
     nullptr},
    {QT_TRANSLATE_NOOP("CRocketDesignController", "Sustainer"),
     QT_TRANSLATE_NOOP("CRocketDesignController", "Booster 2"),
     QT_TRANSLATE_NOOP("CRocketDesignController", "Booster 1")},
};

// Bit in a part's own display flags that records whether its node is open; stage nodes use the
// rocket's flags instead.
constexpr int32_t kExpandedPart = 0x1;
// A full turn in radians, which splitFinSet divides by the fin count.
constexpr double kTwoPi = 6.2831853071796;

// Accepts null and answers false, so callers may pass the selected part unchecked.
bool isFinSet(const CRocketPart *part)
{
    return part && (part->partType() == PartType::FinSet || part->partType() == PartType::CustomFinSet);
}

} // namespace

// Each stage node has its own bit, so flags of 0x5 mean that nodes 1 and 3 are open and node 2 is
// closed. Any other stage value gives 0, which leaves the flags unchanged both when it is set and
// when it is cleared.
int32_t CRocketDesignController::stageExpansionBit(int stageValue)
{
    return stageValue == 1 ? 0x1 : stageValue == 2 ? 0x2 : stageValue == 3 ? 0x4 : 0;
}

// Returns the design's own list, so changes made through the reference change the rocket. A rocket
// must exist; the caller checks that. A selection with neither the sustainer nor the second stage
// flag falls through to the lowest booster.
CRocketPartList &CRocketDesignController::stageListOf(const SelectionInfo &info)
{
    CRocket *design = rocket();
    if (info.sustainer)
        return design->stage3Parts();
    if (info.secondStage)
        return design->stage2Parts();
    return design->stage1Parts();
}

// Brings the top-level nodes in line with the design, reusing those that exist, and returns true
// when nodes were added or removed at stage level or when the part sync reports a new shape.
bool CRocketDesignController::syncStageNodes(CRocketPartTree &tree, CRocket &design)
{
    // The text table covers one to three stages, so the count is held to that range before it is
    // used as an index.
    const int stages = qBound(1, int(design.stageCount()), 3);
    bool shapeChanged = false;
    // Deleting a top-level item also takes it out of the tree, which lowers the count and ends the
    // loop. Working from the end keeps the sustainer and the upper booster in place.
    while (tree.topLevelItemCount() > stages) {
        delete tree.topLevelItem(tree.topLevelItemCount() - 1);
        shapeChanged = true;
    }
    PartTreeSync sync(tree);
    for (int stage = 1; stage <= stages; ++stage) {
        // Rows follow the stage count and columns the node: node 2 reads "Booster" in a two stage
        // rocket and "Booster 2" in a three stage one.
        const QString text = translated(kStageTexts[stages - 1][stage - 1]);
        auto *node = static_cast<CRocketPartNode *>(tree.topLevelItem(stage - 1));
        // topLevelItem returns null past the last node. Stages are walked upward from 1, so
        // missing nodes are created in stage order.
        if (!node) {
            node = new CRocketPartNode(&tree, stage, text);
            shapeChanged = true;
        }
        // A reused node needs its text set again, because the same booster is named differently
        // when the stage count changes.
        node->setText(0, text);
        CRocketPartList &list = design.stagePartsByNumber(stage);
        // Set on every pass, so that a reused node refers to the list of the design passed in.
        node->setStageList(&list);
        sync.syncList(node, list);
        // The stored flag decides, as nodeExpanded and nodeCollapsed left it; the node is touched
        // only when it differs.
        const bool expanded = design.displayFlags() & stageExpansionBit(stage);
        if (node->isExpanded() != expanded)
            node->setExpanded(expanded);
    }
    return shapeChanged || sync.shapeChanged();
}

// Clears the recorded selection, syncs the nodes with the tree's signals blocked, then chooses the
// node to make current: the tree's own if the shape is unchanged, else the selected part's, the
// selection's stage, or the sustainer.
void CRocketDesignController::refreshComponentTree()
{
    CRocketPartTree *tree = partTree();
    CRocket *design = rocket();
    // The sync may delete the node held here. The serial number and stage number are left alone,
    // since they are what finds the selection again below.
    SelInfo.node = nullptr;
    SelInfo.part = nullptr;
    SelInfo.actionMask = 0;
    refreshUIFeedback();
    if (!tree || !design)
        return;
    // Used only for a comparison of addresses; the sync may delete this node, so it must not be
    // dereferenced afterwards.
    QTreeWidgetItem *currentBefore = tree->currentItem();
    bool shapeChanged = false;
    {
        // Nodes of parts that are gone go unseen: no selection signal reports them.
        const QSignalBlocker quiet(tree);
        shapeChanged = syncStageNodes(*tree, *design);
        if (shapeChanged)
            tree->forgetCurrentNode();
    }
    // Sent before the current node is read, so a node that a listener makes current here is the
    // one taken up below.
    emit componentTreeChanged();
    const bool empty =
        design->stage3Parts().isEmpty() && design->stage2Parts().isEmpty() && design->stage1Parts().isEmpty();
    // A tree of the same shape keeps the node current (the user's, or the part's to select); one of
    // another shape makes the selected part's node current again.
    QTreeWidgetItem *target = shapeChanged ? nullptr : tree->currentItem();
    if (!target && !empty)
        target = tree->findPartItem(design->findBySerialNo(SelInfo.m_nSelectedSerialNo));
    // No part selected (the last part of a stage deleted): the node of the selection's stage.
    if (!target && SelInfo.m_nSelectedSerialNo == -1)
        target = tree->topLevelItem(SelInfo.stageNumber - 1);
    // Also catches a stage that is gone: stage number 3 asks for index 2, which is null in a two
    // stage tree, so the sustainer node is taken.
    if (!target)
        target = tree->topLevelItem(0);
    // With signals no longer blocked, this can report the selection and fill SelInfo.node, which
    // the test below relies on to avoid reporting it twice.
    if (target != tree->currentItem())
        tree->setCurrentItem(target);
    // Nothing reported the selection since the tree changed: a tree of another shape reports it as
    // a new one, the same tree lets only the buttons follow what the edit changed.
    if (!SelInfo.node && (shapeChanged || target != currentBefore))
        tree->trackSelectionChange();
    else if (!SelInfo.node)
        stateChanged();
}

// Updates the one node of the part being edited without a rebuild, so selection and expansion are
// not disturbed. Without an open editor there is nothing to update.
void CRocketDesignController::refreshComponentName()
{
    CRocketPartTree *tree = partTree();
    if (!tree || !m_editor || !m_editor->part())
        return;
    // The node's text as the tree shows it, with the part's mass and its hidden mark.
    if (CRocketPartNode *node = tree->findPartItem(m_editor->part()))
        node->setPartText(PartTreeSync(*tree).partText(*m_editor->part()));
}

// Stores the open state in the model, where syncStageNodes finds the stage bits at the next
// rebuild.
void CRocketDesignController::nodeExpanded(QTreeWidgetItem *pItem)
{
    auto *node = static_cast<CRocketPartNode *>(pItem);
    if (!node || !rocket())
        return;
    if (node->isStageNode())
        rocket()->setDisplayFlags(rocket()->displayFlags() | stageExpansionBit(node->stageValue()));
    else if (node->part())
        node->part()->setDisplayFlag(kExpandedPart, true);
}

void CRocketDesignController::nodeCollapsed(QTreeWidgetItem *pItem)
{
    auto *node = static_cast<CRocketPartNode *>(pItem);
    if (!node || !rocket())
        return;
    // Clears this stage's bit and keeps the others: 0x7 becomes 0x5 when node 2 closes.
    if (node->isStageNode())
        rocket()->setDisplayFlags(rocket()->displayFlags() & ~stageExpansionBit(node->stageValue()));
    else if (node->part())
        node->part()->setDisplayFlag(kExpandedPart, false);
}

// The clicked node only decides whether an editor may open; the part edited is the one in SelInfo,
// so the selection must already have followed the click. Stage nodes have no editor.
void CRocketDesignController::nodeDoubleClicked(QTreeWidgetItem *pItem, int)
{
    auto *node = static_cast<CRocketPartNode *>(pItem);
    if (!node || node->isStageNode() || !node->part() || !SelInfo.part)
        return;
    if (createEditor(SelInfo.part, SelInfo))
        startEditor(EditorOpening::ExistingPart);
}

// Offers only what the selection allows, so the menu can come back empty. The caller has to delete
// it.
QMenu *CRocketDesignController::buildContextMenu()
{
    auto *menu = new QMenu(m_mainWindow);
    CRocketPartTree *tree = partTree();
    if (SelInfo.allows(SelectionAction::Clipboard) && tree) {
        menu->addAction(translated("Cut"), tree, &CRocketPartTree::cut, QKeySequence::Cut);
        menu->addAction(translated("Copy"), tree, &CRocketPartTree::copy, QKeySequence::Copy);
        menu->addAction(translated("Paste"), tree, &CRocketPartTree::paste, QKeySequence::Paste);
        menu->addSeparator();
    }
    if (SelInfo.allows(SelectionAction::Delete)) {
        menu->addAction(translated("Delete"), this, &CRocketDesignController::delSelected,
                        QKeySequence(Qt::Key_Delete));
        menu->addSeparator();
    }
    if (SelInfo.allows(SelectionAction::ShowHide)) {
        menu->addAction(translated("Show/hide"), this, &CRocketDesignController::showhideComponent);
        menu->addSeparator();
    }
    return menu;
}

void CRocketDesignController::nodeContextMenu()
{
    const CRocketPartTree *tree = partTree();
    if (tree)
        qDebug().noquote() << QString::asprintf("nodeContextMenu recquested Pos (%d, %d) , Col %d",
                                                tree->contextPosition().x(), tree->contextPosition().y(),
                                                tree->contextColumn());
    QMenu *menu = buildContextMenu();
    menu->exec(QCursor::pos());
    // The main window is the menu's parent and would otherwise keep each opened menu until it is
    // destroyed itself. exec returns only after the menu has closed.
    delete menu;
}

// Swaps the part with its neighbour. A part missing from the list, or already at the end it should
// move towards, leaves the list unchanged and gives false; in a list of three, index 2 can move up
// to 1 but not down.
bool CRocketDesignController::movePartInList(CRocketPartList &list, CRocketPart *part, bool up)
{
    const int index = list.indexOf(part);
    if (list.size() < 2 || index < 0)
        return false;
    if ((up && index == 0) || (!up && index == list.size() - 1))
        return false;
    list.swapItemsAt(index, up ? index - 1 : index + 1);
    return true;
}

// Moves a part among its siblings only; it never changes parent or stage.
bool CRocketDesignController::movePart(SelectionInfo &info, bool up)
{
    CRocket *design = rocket();
    if (!info.partSelected || !info.part || !design)
        return false;
    // Without a parent part, the part sits directly in the list of its stage.
    CRocketPart *parent = design->parentOf(info.part, false);
    CRocketPartList &list = parent ? parent->attachedParts() : stageListOf(info);
    if (!movePartInList(list, info.part, up))
        return false;
    // Recorded before the signal, so that handlers of the tree change can already see which part
    // to select.
    m_partToSelect = info.part;
    emit componentTreeChanged();
    if (m_host)
        m_host->forceRefresh(-1);
    return true;
}

void CRocketDesignController::moveUp()
{
    movePart(SelInfo, true);
}

void CRocketDesignController::moveDown()
{
    movePart(SelInfo, false);
}

void CRocketDesignController::delSelected()
{
    CRocket *design = rocket();
    if (!design)
        return;
    if (theOrvexGlobal && theOrvexGlobal->option(OrvexOption::PromptOnDelete)) {
        const QzanPromptService::Button answer = QzanPromptService::current()->question(
            nullptr, translated("Orvex - Confirm delete"), translated("Really delete this component ?"),
            QzanPromptService::Yes | QzanPromptService::No | QzanPromptService::Cancel, QzanPromptService::Yes);
        if (answer != QzanPromptService::Yes)
            return;
    }
    // A selected stage node leaves part null, and a part that no list of the design contains
    // leaves list null; in both cases nothing is deleted.
    CRocketPart *part = SelInfo.partSelected ? SelInfo.part : nullptr;
    CRocketPartList *list = part ? design->listContaining(part) : nullptr;
    if (!list)
        return;
    // Nothing keeps pointing at the part: the selection and its nodes go first.
    CRocketPart *parent = design->parentOf(part, false);
    // forgetPart alters the selection, so the stage flags are copied first and put back
    // afterwards; selectPartOrStage can then fall back to the right stage when there is no parent.
    const SelectionInfo before = SelInfo;
    forgetPart(part);
    // Taken out of the list before the delete, so the design does not hold a pointer to a
    // destroyed part.
    list->removeOne(part);
    delete part;
    SelInfo.sustainer = before.sustainer;
    SelInfo.secondStage = before.secondStage;
    SelInfo.firstStage = before.firstStage;
    // The part that held it is the selection now, or none (its stage node): not the node the tree
    // passed while the part's nodes went.
    SelInfo.m_nSelectedSerialNo = parent ? parent->serialNo() : -1;
    selectPartOrStage(parent);
    if (m_host) {
        // What names the part elsewhere is dropped before the refresh makes the views read the
        // design again.
        m_host->partDeleted();
        m_host->forceRefresh(-1);
    }
}

// Only flips the flag; the part stays in its list, so a second call brings it back.
void CRocketDesignController::showhideComponent()
{
    if (!SelInfo.part)
        return;
    SelInfo.part->setRemoved(!SelInfo.part->removed());
    if (m_host)
        m_host->forceRefresh(0x0FFFFFFF);
}

// Needs a parent part, because the new fins are added to the parent's list, and more than one fin,
// because a single fin has nothing to split.
void CRocketDesignController::splitComponent()
{
    CRocketPart *part = SelInfo.part;
    if (!part || !rocket() || !rocket()->parentOf(part, false) || !isFinSet(part) || part->finCount() <= 1)
        return;
    const QzanPromptService::Button answer = QzanPromptService::current()->question(
        m_host ? m_host->mainWindow() : m_mainWindow, translated("Orvex"),
        translated("The Split operation will split the selected fin set into an equivalent set of single "
                   "fins.\nThis operation cannot be undone.\nWould you like to split up the selected fin set ?"),
        QzanPromptService::Yes | QzanPromptService::No, QzanPromptService::No);
    // The preselected button is No, so a stray Enter does not start a split that cannot be undone.
    if (answer == QzanPromptService::Yes)
        splitFinSet();
}

void CRocketDesignController::clusterWizard()
{
    CRocket *design = rocket();
    CRocketPart *tube = SelInfo.part;
    if (!design || !tube)
        return;
    CClusterWizardController wizard(m_host ? m_host->mainWindow() : m_mainWindow);
    if (wizard.run(tube) != 1)
        return;
    // The tube alone, as the preview showed it before a pattern was chosen: there is nothing to add.
    if (wizard.server().count() < 2) {
        QzanPromptService::current()->message(m_host ? m_host->mainWindow() : m_mainWindow,
                                              QzanPromptService::Information, translated("Orvex"),
                                              translated("Nothing is added: no cluster pattern was chosen."));
        return;
    }
    // The cluster's other tubes are copies of the tube, with what it holds.
    CRocketPartList copies;
    // The same pointer is repeated once for each tube to be added; nothing is cloned here. A
    // cluster of 4 gives 3 entries, because the original tube counts as the first.
    for (int i = 1; i < wizard.server().count(); ++i)
        copies << tube;
    // The order matters: applyCluster changes the design, so it runs only once admitsParts has
    // agreed.
    if (!admitsParts(copies) || !wizard.server().applyCluster(*design))
        return;
    if (m_host)
        m_host->forceRefresh(-1);
}

// Turns the selected set into its own first fin and adds one single-fin clone for each other fin
// beside it. Every check comes before the first change, so a false result leaves the design
// untouched.
bool CRocketDesignController::splitFinSet()
{
    CRocket *design = rocket();
    auto *fins = dynamic_cast<CFinSet *>(SelInfo.part);
    CRocketPart *parent = design && fins ? design->parentOf(fins, false) : nullptr;
    if (!parent || !isFinSet(fins))
        return false;
    const int count = fins->finCount();
    // Every fin but the first becomes a copy of the fin set, with what it holds.
    CRocketPartList copies;
    for (int k = 2; k <= count; ++k)
        copies << fins;
    if (!admitsParts(copies))
        return false;
    // Name, angle and count are all read before the original is changed. A set named "Fins" with 3
    // fins becomes "Fins-1", "Fins-2" and "Fins-3".
    const QString base = fins->name();
    const double angle = fins->radialAngle(AngleUnit::Radian);
    const double step = kTwoPi / count;
    // Has to precede the cloning, so that each clone is taken from a set that already has one fin.
    fins->setFinCount(1);
    fins->setName(QStringLiteral("%1-%2").arg(base).arg(1));
    for (int k = 2; k <= count; ++k) {
        CRocketPart *copy = fins->clone();
        // The clone and the parts attached to it are given their owner before they receive serial
        // numbers.
        design->updatePart(copy, UpdateStep::AssignOwner);
        design->updatePartList(copy->attachedParts(), UpdateStep::AssignOwner);
        // The copy and every part on it are new to the design.
        design->assignSerialNumbers(copy);
        // Spreads the fins evenly from the original's angle: with 4 fins starting at 0, copies 2,
        // 3 and 4 stand at about 1.571, 3.142 and 4.712 radians.
        copy->setRadialAngle(angle + (k - 1) * step, AngleUnit::Radian);
        copy->setName(QStringLiteral("%1-%2").arg(base).arg(k));
        parent->attachedParts().append(copy);
    }
    if (m_host)
        m_host->forceRefresh(-1);
    return true;
}
