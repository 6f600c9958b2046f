// CRocketDesignController: the one open component editor, from its creation to its end.

#include "design/CRocketDesignController.h"

#include "appstate/OrvexRefresh.h"
#include "design/CBodyTubeController.h"
#include "design/CComponentEditor.h"
#include "design/CCustomFinSetController.h"
#include "design/CExternalPodController.h"
#include "design/CFinSetController.h"
#include "design/CInsideTubeController.h"
#include "design/CLaunchLugController.h"
#include "design/CNoseConeController.h"
#include "design/CRingController.h"
#include "design/CMassObjectController.h"
#include "design/CParachuteController.h"
#include "design/CRingTailController.h"
#include "design/CSubAssemblyController.h"
#include "design/CStreamerController.h"
#include "design/CTransitionController.h"
#include "design/CTubeFinSetController.h"
#include "design/CRocketDesignHost.h"
#include "design/CRocketPartDefaults.h"
#include "design/CRocketPartNode.h"
#include "design/CRocketPartTree.h"
#include "foundation/QzanPromptService.h"
#include "components/CCustomFinSet.h"
#include "components/CExternalPod.h"
#include "components/CFinSet.h"
#include "components/CLaunchLug.h"
#include "components/CNoseCone.h"
#include "components/CRing.h"
#include "components/CMassObject.h"
#include "components/CParachute.h"
#include "components/CRingTail.h"
#include "components/CSubAssembly.h"
#include "components/CStreamer.h"
#include "components/CTransition.h"
#include "components/CTubeFinSet.h"
#include "model/COrvexDoc.h"
#include "model/CBodyTube.h"
#include "model/CRocket.h"

#include "appstate/COrvexGlobal.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QDialog>
#include <QSignalBlocker>

namespace {

// Takes one component editor at a time from its creation to its end and keeps the tree and the
// stored part pointers in step with it. createEditor makes the editor that fits the part and
// remembers the selected part; startEditor then builds the dialog and connects the editor's
// signals. The editor ends through changesSaved, changesDiscarded or closeEditorOfGoingDesign,
// each of which emits stopEditor before releaseEditor cuts the connections. forgetPart must run
// before a part is deleted, because SelInfo, m_partToSelect, m_partBeforeEditor and the tree may
// still point to it or to a part inside it.
QString editorsTranslated(const char *text)
{
    return QCoreApplication::translate("CRocketDesignController", text);
}

// The root itself counts as inside. The part is only compared by address and never read, but the
// root must not be null.
bool isInTree(const CRocketPart *root, const CRocketPart *part)
{
    if (root == part)
        return true;
    for (const CRocketPart *attached : root->attachedParts()) {
        if (isInTree(attached, part))
            return true;
    }
    return false;
}

// A new part asks for a record of its class database when the user wants that and the database
// exists (an empty chooser would only be in the way).
bool offersDatabaseOnOpening(const CComponentEditor *editor)
{
    const CRocketPart *part = editor->part();
    if (!editor->isNewComponent() || !part || !part->dbSelectOnNew())
        return false;
    // These two types never open with the chooser, whatever their own setting says.
    if (part->partType() == PartType::SubAssembly || part->partType() == PartType::ExternalPod)
        return false;
    QString name;
    part->databaseFileName(name);
    // The empty name is tested first, because a path made from it would say nothing about a
    // database file.
    return !name.isEmpty() && theOrvexGlobal && QFileInfo::exists(theOrvexGlobal->dataFilePath(name));
}

// The tree's current node leaves the node and the nodes below it, as the tree moves it when they go
// (to the next node beside it, else the one before, else the node above), but before they go: no
// selection is analysed while a node is half deleted.
void moveCurrentOff(QTreeWidget &tree, QTreeWidgetItem *node)
{
    // Climbs from the current item towards the top. It stops at the node if the current item is
    // the node or lies below it, and otherwise ends at null, in which case the selection can stay.
    QTreeWidgetItem *current = tree.currentItem();
    while (current && current != node)
        current = current->parent();
    QTreeWidgetItem *holder = node->parent();
    if (!current || !holder)
        return;
    // Of three children, removing index 1 selects index 2, and removing index 2 selects index 1.
    // An only child gives way to its parent.
    const int index = holder->indexOfChild(node);
    QTreeWidgetItem *next = index + 1 < holder->childCount() ? holder->child(index + 1)
        : index > 0                                          ? holder->child(index - 1)
                                                             : holder;
    tree.setCurrentItem(next);
}

} // namespace

CComponentEditor *CRocketDesignController::makeEditor(CRocketPart *part)
{
    // Inside tubes and body tubes share one class, so the object tells them apart rather than its
    // type number. This must come before the switch, which has no case for a body tube and would
    // return null.
    if (auto *tube = dynamic_cast<CBodyTube *>(part)) {
        if (tube->isInsideTube())
            return new CInsideTubeController(tube);
        return new CBodyTubeController(tube);
    }
    // The static casts below rely on partType() agreeing with the real class of the object. A new
    // case must keep that pairing.
    switch (part->partType()) {
    case PartType::Transition:
        return new CTransitionController(static_cast<CTransition *>(part));
    case PartType::LaunchLug:
        return new CLaunchLugController(static_cast<CLaunchLug *>(part));
    case PartType::RingTail:
        return new CRingTailController(static_cast<CRingTail *>(part));
    case PartType::TubeFinSet:
        return new CTubeFinSetController(static_cast<CTubeFinSet *>(part));
    case PartType::CustomFinSet:
        return new CCustomFinSetController(static_cast<CCustomFinSet *>(part));
    case PartType::ExternalPod:
        return new CExternalPodController(static_cast<CExternalPod *>(part));
    case PartType::NoseCone:
        return new CNoseConeController(static_cast<CNoseCone *>(part));
    case PartType::Ring:
        return new CRingController(static_cast<CRing *>(part));
    case PartType::FinSet:
        return new CFinSetController(static_cast<CFinSet *>(part));
    case PartType::Parachute:
        return new CParachuteController(static_cast<CParachute *>(part));
    case PartType::Streamer:
        return new CStreamerController(static_cast<CStreamer *>(part));
    case PartType::MassObject:
        return new CMassObjectController(static_cast<CMassObject *>(part));
    case PartType::SubAssembly:
        return new CSubAssemblyController(static_cast<CSubAssembly *>(part));
    default:
        return nullptr;
    }
}

bool CRocketDesignController::createEditor(CRocketPart *part, SelectionInfo &)
{
    // makeEditor reads the part at once, so a null part is caught here and ends in the same
    // message as an unknown type.
    CComponentEditor *made = part ? makeEditor(part) : nullptr;
    if (!made) {
        QzanPromptService::current()->message(nullptr, QzanPromptService::Warning, editorsTranslated("Orvex - Debug"),
                                              editorsTranslated("CRocketDesingController::createEditor - unknown "
                                                         "RKT_OBJ_XXX ID!!!!"));
        return false;
    }
    // The previous editor goes only once the new one exists, so a failed call leaves it in place.
    delete m_editor;
    m_editor = made;
    m_editor->setHost(m_host);
    m_editor->setDocument(m_document);
    // changesDiscarded goes back to this part when the edit is given up.
    m_partBeforeEditor = SelInfo.part;
    return true;
}

void CRocketDesignController::startEditor(EditorOpening kind)
{
    CComponentEditor *editor = m_editor;
    if (!editor)
        return;
    if (m_host)
        m_host->leave3DViewForEditor();
    // OK and Cancel that arrive while the editor opens wait for the opening.
    const CComponentEditor::Operation opening(*editor);
    editor->findOwningPod();
    if (!editor->buildDialog(m_mainWindow) || !editor->dialog()) {
        // Nothing to show: the editor ends as if discarded.
        changesDiscarded();
        // The editor has been released by now, so nothing below may use it. The object itself
        // still exists while this scope unwinds, as deleteLater waits for the event loop.
        return;
    }
    editor->restoreScreenMetrics();
    connect(editor, &CComponentEditor::changesSaved, this, &CRocketDesignController::changesSaved);
    connect(editor, &CComponentEditor::changesDiscarded, this, &CRocketDesignController::changesDiscarded);
    connect(editor, &CComponentEditor::refreshName, this, &CRocketDesignController::refreshComponentName);
    // The number sent with stopEditor becomes the result of the dialog: 1 is QDialog::Accepted and
    // 0 is QDialog::Rejected.
    connect(this, &CRocketDesignController::stopEditor, editor->dialog(), &QDialog::done);
    // The original values are kept before the controls are loaded, and the opening snapshot comes
    // last, after loading and feedback have run.
    editor->saveOriginalValues();
    editor->loadValues();
    editor->setUIFeedback();
    editor->takeOpeningSnapshot();
    const bool choosing = offersDatabaseOnOpening(editor);
    // The views show a new part before its editor shows, so that the editor composes its drawing
    // once, as it shows; a part taken from the catalogue refreshes them for its values instead.
    if (kind == EditorOpening::NewPart && !choosing && m_host)
        m_host->forceRefresh(OX::Refresh_RocketChanged);
    // show() does not wait for the user, so this method returns with the editor open and the end
    // arrives later through the connected signals.
    editor->dialog()->show();
    if (choosing)
        editor->chooseFromDatabase();
}

void CRocketDesignController::releaseEditor()
{
    CComponentEditor *editor = m_editor;
    // Cleared first, so that a call arriving from here on finds no editor and cannot end it twice.
    m_editor = nullptr;
    if (!editor)
        return;
    editor->disconnect(this);
    // Drops every receiver of stopEditor. The old dialog may live a little longer, and would
    // otherwise be closed again by the end of the next editor.
    disconnect(this, &CRocketDesignController::stopEditor, nullptr, nullptr);
    // The editor may still be on the stack that signalled its end.
    editor->deleteLater();
}

void CRocketDesignController::closeEditorOfGoingDesign()
{
    // The cut record goes even when no editor is open, hence its place before the test.
    m_cut.clear();
    if (!m_editor)
        return;
    // The design is going as a whole, so no part is saved, restored or deleted here, unlike in the
    // two regular endings.
    m_editor->abandon();
    emit stopEditor(0);
    m_partBeforeEditor = nullptr;
    releaseEditor();
    if (m_host)
        m_host->restore3DViewAfterEditor();
}

// A null part stands for all parts: every stored pointer is cleared and the tree is emptied.
// Otherwise only pointers to the part or to something attached below it are cleared.
void CRocketDesignController::forgetPart(CRocketPart *part)
{
    if (!part || (SelInfo.part && isInTree(part, SelInfo.part))) {
        SelInfo.node = nullptr;
        SelInfo.part = nullptr;
        SelInfo.actionMask = 0;
    }
    if (m_partToSelect && (!part || isInTree(part, m_partToSelect)))
        m_partToSelect = nullptr;
    if (m_partBeforeEditor && (!part || isInTree(part, m_partBeforeEditor)))
        m_partBeforeEditor = nullptr;
    CRocketPartTree *tree = partTree();
    if (!tree)
        return;
    if (!part) {
        // Signals are blocked while the whole tree is cleared, so no listener is told of a current
        // node that is being destroyed.
        const QSignalBlocker quiet(tree);
        tree->forgetCurrentNode();
        tree->clear();
    } else if (CRocketPartNode *node = tree->findPartItem(part)) {
        moveCurrentOff(*tree, node);
        // Deleting a tree item also takes it out of the tree and deletes the items below it, so
        // the attached parts need no step of their own.
        delete node;
    }
}

// Falls back to the stage node when the part is null or has no node. The numbers 1, 2 and 3 match
// the flags as setStageOfNode sets them.
void CRocketDesignController::selectPartOrStage(CRocketPart *part)
{
    CRocketPartTree *tree = partTree();
    if (!tree || (part && tree->selectNode(0, part)))
        return;
    if (SelInfo.sustainer)
        tree->selectNode(1);
    else if (SelInfo.secondStage)
        tree->selectNode(2);
    else if (SelInfo.firstStage)
        tree->selectNode(3);
}

void CRocketDesignController::changesSaved()
{
    if (!m_editor) {
        if (m_host)
            m_host->restore3DViewAfterEditor();
        return;
    }
    // Read now, because releaseEditor clears m_editor and the part is still needed for the
    // selection afterwards.
    CRocketPart *part = m_editor->part();
    if (m_partDefaults)
        m_partDefaults->saveDefaults(part);
    // Must come before releaseEditor, which cuts the connection that closes the dialog.
    emit stopEditor(1);
    releaseEditor();
    if (CRocketPartTree *tree = partTree())
        tree->selectNode(0, part);
    if (m_host)
        m_host->restore3DViewAfterEditor();
}

void CRocketDesignController::changesDiscarded()
{
    if (!m_editor) {
        if (m_host)
            m_host->restore3DViewAfterEditor();
        return;
    }
    CRocketPart *part = m_editor->part();
    if (m_partDefaults)
        m_partDefaults->saveDefaults(part);
    emit stopEditor(0);
    CRocketPart *show = m_partBeforeEditor;
    CRocket *design = rocket();
    // A new component was put into the design only for this edit, so discarding it removes it. A
    // part that was there before stays and has its mass worked out again.
    if (m_editor->isNewComponent() && design) {
        // The parent is looked up while the part is still in the design; after the removal it
        // could no longer be found.
        if (CRocketPart *parent = design->parentOf(part, false))
            show = parent;
        // Pointers and tree node go first, then the list entry, then the object, so nothing in the
        // controller refers to the part when it is deleted.
        forgetPart(part);
        if (CRocketPartList *list = design->listContaining(part))
            list->removeOne(part);
        delete part;
    } else if (part) {
        part->setRecalculate(true);
        part->calculateMass(false);
    }
    if (m_host)
        m_host->forceRefresh(-1);
    releaseEditor();
    // Selecting comes after the release, so whatever the new selection sets off finds m_editor
    // already null.
    selectPartOrStage(show);
    if (m_host)
        m_host->restore3DViewAfterEditor();
}

void CRocketDesignController::postDropProcess()
{
    if (!m_partToSelect)
        return;
    if (CRocketPartTree *tree = partTree())
        tree->selectNode(0, m_partToSelect);
    // insertPart sets this pointer for one selection only. It is cleared even when there is no
    // tree, so a later drop does not select an old part.
    m_partToSelect = nullptr;
}
