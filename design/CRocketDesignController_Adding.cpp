// CRocketDesignController: adding parts where the selection implies, and which parts may go where.

#include "design/CRocketDesignController.h"

#include "appstate/OrvexRefresh.h"

#include "components/CRing.h"
#include "design/CFinSelectorDlg.h"
#include "design/CRocketDesignHost.h"
#include "design/CRocketPartDefaults.h"
#include "design/CRocketPartNode.h"
#include "design/CRocketPartTree.h"
#include "foundation/QzanPromptService.h"
#include "model/CBodyTube.h"
#include "model/COrvexDoc.h"
#include "model/CRocket.h"
#include "model/CRocketPartClasses.h"
#include "model/DesignBounds.h"

#include <QAbstractButton>
#include <QCoreApplication>

#include <iterator>

namespace {

using namespace SelectionAction;

// The context has to be the same "CRocketDesignController" that QT_TRANSLATE_NOOP gives the tables
// below, or their texts would not be found in a translation.
QString translated(const char *text)
{
    return QCoreApplication::translate("CRocketDesignController", text);
}

// The name of a new part by its type; none for a sub-assembly and for rings (named by usage).
struct PartName
{
    int32_t type;
    // Holds the untranslated source text; createPart passes it through translated() when a part is
    // made, so the static table does not depend on a translator being installed early.
    const char *name;
};

// A type without a row keeps the name its class gave it. The body tube row is a first choice that
// createPart overwrites with "Inside tube" for a tube attached to the selection.
const PartName kPartNames[] = {
    {PartType::NoseCone, QT_TRANSLATE_NOOP("CRocketDesignController", "Nose cone")},
    {PartType::BodyTube, QT_TRANSLATE_NOOP("CRocketDesignController", "Body tube")},
    {PartType::Transition, QT_TRANSLATE_NOOP("CRocketDesignController", "Transition")},
    {PartType::FinSet, QT_TRANSLATE_NOOP("CRocketDesignController", "Fin set")},
    {PartType::LaunchLug, QT_TRANSLATE_NOOP("CRocketDesignController", "Launch lug")},
    {PartType::Parachute, QT_TRANSLATE_NOOP("CRocketDesignController", "Parachute")},
    {PartType::Streamer, QT_TRANSLATE_NOOP("CRocketDesignController", "Streamer")},
    {PartType::MassObject, QT_TRANSLATE_NOOP("CRocketDesignController", "Mass")},
    {PartType::CustomFinSet, QT_TRANSLATE_NOOP("CRocketDesignController", "Fin set")},
    {PartType::TubeFinSet, QT_TRANSLATE_NOOP("CRocketDesignController", "Tube fins")},
    {PartType::RingTail, QT_TRANSLATE_NOOP("CRocketDesignController", "Ringtail")},
    {PartType::ExternalPod, QT_TRANSLATE_NOOP("CRocketDesignController", "Pod")},
};

// By usage code: centering ring, bulkhead, engine block, sleeve, tube coupler.
const char *const kRingNames[] = {QT_TRANSLATE_NOOP("CRocketDesignController", "Centering ring"),
                                  QT_TRANSLATE_NOOP("CRocketDesignController", "Bulkhead"),
                                  QT_TRANSLATE_NOOP("CRocketDesignController", "Engine block"),
                                  QT_TRANSLATE_NOOP("CRocketDesignController", "Sleeve"),
                                  QT_TRANSLATE_NOOP("CRocketDesignController", "Tube coupler")};
// The action bit of a ring's usage code.
const int32_t kRingActions[] = {AddCenteringRing, AddBulkhead, AddEngineBlock, AddSleeve, AddTubeCoupler};

// The action bit that lets a part of the type go to a selection; kinds worked out in
// canInsertPart have none here.
struct TypeAction
{
    int32_t type;
    int32_t action;
};

// Body tubes, rings and sub-assemblies have no row because canInsertPart decides them in branches
// of their own. A further type that gets neither a branch nor a row is let through there, so a new
// restricted kind needs one of the two.
const TypeAction kTypeActions[] = {
    {PartType::NoseCone, AddNoseCone},
    {PartType::Transition, AddTransition},
    {PartType::FinSet, AddFins},
    {PartType::CustomFinSet, AddFins},
    {PartType::TubeFinSet, AddFins},
    {PartType::RingTail, AddFins},
    {PartType::LaunchLug, AddLaunchLug},
    {PartType::Parachute, AddParachute},
    {PartType::Streamer, AddStreamer},
    {PartType::MassObject, AddMassObject},
    {PartType::ExternalPod, AddExternalPod},
};

// A button of the components page and the slot its click runs.
struct ButtonSlot
{
    // Object name of the button in the window. widget() keys its cache by this pointer and not by
    // the characters, so the name must be a literal or otherwise outlive the controller.
    const char *button;
    void (CRocketDesignController::*slot)();
};

// connectButtons walks this table, so a new button needs a row with its object name and a slot
// without parameters; the checked state that clicked sends is dropped.
const ButtonSlot kButtonSlots[] = {
    {"comp_edit", &CRocketDesignController::editSelected},
    {"comp_engineblock", &CRocketDesignController::addEngineBlock},
    {"comp_moveup", &CRocketDesignController::moveUp},
    {"comp_movedown", &CRocketDesignController::moveDown},
    {"comp_split", &CRocketDesignController::splitComponent},
    {"comp_clusterwizard", &CRocketDesignController::clusterWizard},
    {"comp_finset", &CRocketDesignController::addFinSet},
    {"comp_customfinset", &CRocketDesignController::addCustomFinSet},
    {"comp_ringtail", &CRocketDesignController::addRingTail},
    {"comp_tubefinset", &CRocketDesignController::addTubeFinSet},
    {"comp_bodytube", &CRocketDesignController::addBodyTube},
    {"comp_bulkhead", &CRocketDesignController::addBulkhead},
    {"comp_centeringring", &CRocketDesignController::addCenteringRing},
    {"comp_delete", &CRocketDesignController::delSelected},
    {"comp_insidetube", &CRocketDesignController::addInsideTube},
    {"comp_externalpod", &CRocketDesignController::addExternalPod},
    {"comp_launchlug", &CRocketDesignController::addLaunchLug},
    {"comp_massobject", &CRocketDesignController::addMassObject},
    {"comp_nosecone", &CRocketDesignController::addNoseCone},
    {"comp_parachute", &CRocketDesignController::addParachute},
    {"comp_sleeve", &CRocketDesignController::addSleeve},
    {"comp_streamer", &CRocketDesignController::addStreamer},
    {"comp_subassembly", &CRocketDesignController::addSubassembly},
    {"comp_transition", &CRocketDesignController::addTransition},
    {"comp_tubecoupler", &CRocketDesignController::addTubeCoupler},
};

// A nose cone, a transition or an outside body tube: a part of the outer body.
bool isOuterBody(const CRocketPart *part)
{
    // Sub-assemblies and external pods do not count, though both can hold outer body parts;
    // targetListFor treats them separately.
    const int32_t type = part->partType();
    return type == PartType::NoseCone || type == PartType::Transition
           || (type == PartType::BodyTube && !part->isInsideTube());
}

// The index right after the list's part that is, or holds at any depth, the part; 0 when none.
int indexAfterHolder(const CRocket &design, const CRocketPartList &list, const CRocketPart *part)
{
    // With the list nose cone, tube, transition and a fin set attached to the tube, the search for
    // the fin set stops at index 1 and gives 2, the place between tube and transition.
    for (int index = 0; index < list.size(); ++index) {
        if (list[index] == part || design.listContainsPart(list[index]->attachedParts(), part))
            return index + 1;
    }
    // As an insert position this is the front of the list, so a caller need not treat "not found"
    // separately.
    return 0;
}

} // namespace

// Meant to run once: a second run would connect the same buttons again, and one click would then
// add two parts.
void CRocketDesignController::connectButtons()
{
    // A button the window does not have is skipped without a message.
    for (const ButtonSlot &row : kButtonSlots) {
        if (auto *button = widget<QAbstractButton>(row.button))
            connect(button, &QAbstractButton::clicked, this, row.slot);
    }
}

void CRocketDesignController::addPartFromSelection(int type, int code, int insertMode)
{
    // Works on a copy, so the insert mode and node set here do not stay in the controller's
    // selection, and the refreshes and the reselection during createEditor cannot change the
    // target halfway through.
    SelectionInfo info = SelInfo;
    CRocketPartTree *tree = partTree();
    // The cast is unchecked: the tree's items must all be CRocketPartNode. Without a tree or a
    // current item the node is null, and the part goes to the list of the stage that the copied
    // flags name.
    info.node = tree ? static_cast<CRocketPartNode *>(tree->currentItem()) : nullptr;
    info.insertMode = insertMode;
    // The result is dropped because createEditor has already told the user about a refusal.
    createEditor(type, code, info);
}

void CRocketDesignController::addNoseCone() { addPartFromSelection(PartType::NoseCone, 0, InsertMode::NextToSelection); }
// Outside and inside tubes are the same part type; the insert mode alone tells createPart which
// one to make, here an outside tube beside the selection.
void CRocketDesignController::addBodyTube() { addPartFromSelection(PartType::BodyTube, 0, InsertMode::NextToSelection); }
void CRocketDesignController::addInsideTube() { addPartFromSelection(PartType::BodyTube, 0, InsertMode::AttachToSelection); }
void CRocketDesignController::addTransition() { addPartFromSelection(PartType::Transition, 0, InsertMode::NextToSelection); }
void CRocketDesignController::addFinSet() { addPartFromSelection(PartType::FinSet, 0, InsertMode::AttachToSelection); }
void CRocketDesignController::addCustomFinSet() { addPartFromSelection(PartType::CustomFinSet, 0, InsertMode::AttachToSelection); }
void CRocketDesignController::addRingTail() { addPartFromSelection(PartType::RingTail, 0, InsertMode::AttachToSelection); }
void CRocketDesignController::addTubeFinSet() { addPartFromSelection(PartType::TubeFinSet, 0, InsertMode::AttachToSelection); }
void CRocketDesignController::addLaunchLug() { addPartFromSelection(PartType::LaunchLug, 0, InsertMode::AttachToSelection); }
// The second argument of the five ring slots, 0 to 4, is the usage code. It indexes both
// kRingNames and kRingActions, so the slots and the two arrays must keep the same order.
void CRocketDesignController::addCenteringRing() { addPartFromSelection(PartType::Ring, 0, InsertMode::AttachToSelection); }
void CRocketDesignController::addBulkhead() { addPartFromSelection(PartType::Ring, 1, InsertMode::AttachToSelection); }
void CRocketDesignController::addEngineBlock() { addPartFromSelection(PartType::Ring, 2, InsertMode::AttachToSelection); }
void CRocketDesignController::addSleeve() { addPartFromSelection(PartType::Ring, 3, InsertMode::AttachToSelection); }
void CRocketDesignController::addTubeCoupler() { addPartFromSelection(PartType::Ring, 4, InsertMode::AttachToSelection); }
void CRocketDesignController::addMassObject() { addPartFromSelection(PartType::MassObject, 0, InsertMode::AttachToSelection); }
void CRocketDesignController::addParachute() { addPartFromSelection(PartType::Parachute, 0, InsertMode::AttachToSelection); }
void CRocketDesignController::addStreamer() { addPartFromSelection(PartType::Streamer, 0, InsertMode::AttachToSelection); }

void CRocketDesignController::addSubassembly()
{
    // The mode does not choose the list for a sub-assembly: targetListFor goes by the selected
    // part and, for an outer body part, by the user's answer.
    addPartFromSelection(PartType::SubAssembly, 0,
                         SelInfo.partSelected ? InsertMode::AttachToSelection : InsertMode::NextToSelection);
}

void CRocketDesignController::addExternalPod()
{
    // A pod hangs on one fin, so a set of several has to be split first. Any answer but Yes leaves
    // the design as it was.
    if (SelInfo.multiFinSelection) {
        const QzanPromptService::Button answer = QzanPromptService::current()->question(
            m_host ? m_host->mainWindow() : m_mainWindow, translated("Orvex"),
            translated("External pods can't be attached to fin sets that specify more than one fin.\nYou can split "
                       "the selected fin set into an equivalent set of single fins\nand then attach pods to the "
                       "single fins.\nWould you like to split up the fin set and add the pod to the first fin ?"),
            QzanPromptService::Yes | QzanPromptService::No, QzanPromptService::No);
        if (answer != QzanPromptService::Yes)
            return;
        // Read before the split, which may change the selection. The code relies on the selected
        // part object living on as the first of the single fins.
        CRocketPart *firstFin = SelInfo.part;
        if (!splitFinSet())
            return;
        // Makes the first fin the tree's current item, which is where addPartFromSelection looks
        // for its target.
        if (CRocketPartTree *tree = partTree())
            tree->selectNode(0, firstFin);
    }
    addPartFromSelection(PartType::ExternalPod, 0, InsertMode::AttachToSelection);
}

// The add slots run inside exec(), on the click itself, so its result is not needed. The
// connections end with the chooser when the method returns.
void CRocketDesignController::selectFinType()
{
    CFinSelectorDlg chooser;
    connect(chooser.comp_finset, &QAbstractButton::clicked, this, &CRocketDesignController::addFinSet);
    connect(chooser.comp_customfinset, &QAbstractButton::clicked, this, &CRocketDesignController::addCustomFinSet);
    connect(chooser.comp_ringtail, &QAbstractButton::clicked, this, &CRocketDesignController::addRingTail);
    connect(chooser.comp_tubefins, &QAbstractButton::clicked, this, &CRocketDesignController::addTubeFinSet);
    chooser.exec();
}

void CRocketDesignController::editSelected()
{
    // A stage node has no part, so nothing happens for it. The part is already in the design, so
    // the bound check and the insertion that a new part goes through are not needed.
    if (!SelInfo.part || !createEditor(SelInfo.part, SelInfo))
        return;
    if (m_partDefaults)
        m_partDefaults->applyDBSelectOnNew(SelInfo.part);
    startEditor(EditorOpening::ExistingPart);
}

// Adds a part in a fixed order: checks, part, editor, insertion, tree refresh, defaults,
// selection, and the dialog last. Whatever can be refused comes before the insertion, so a failure
// leaves the design's lists untouched.
bool CRocketDesignController::createEditor(int type, int code, SelectionInfo &info)
{
    QzanPromptService *prompts = QzanPromptService::current();
    if (isEditingComponent()) {
        prompts->message(nullptr, QzanPromptService::Warning, translated("Orvex"),
                         translated("You are only allowed to edit one component at a time. Please close the active "
                                    "editor."));
        return false;
    }
    // A parachute or streamer counts twice, as a part and as a device: it asks for room for 1 and
    // 1, a body tube for 1 and 0.
    const bool device = type == PartType::Parachute || type == PartType::Streamer;
    if (!admitsParts(1, device ? 1 : 0))
        return false;
    CRocketPart *part = createPart(type, code, info);
    if (!part || !createEditor(part, info)) {
        // The part is in no list yet, so this method still owns it and must delete it; deleting
        // null is harmless when createPart failed. The serial number it took is not given back.
        delete part;
        prompts->message(nullptr, QzanPromptService::Warning, translated("Orvex - Debug"),
                         translated("CRocketDesignController::createEditor - failed to create editor!"));
        return false;
    }
    m_editor->setNewComponent(true);
    // Lives until the method returns, so the insertion, the defaults, the start of the editor and
    // both refreshes fall within it.
    const DesignCommand adding(m_host);
    insertNewPart(part, info);
    expandInsertTarget(info);
    // The tree needs a node for the new part before selectNode below can find it. The refresh also
    // follows expandInsertTarget, so the tree is built with the target's expansion flag already
    // set.
    if (m_host)
        m_host->forceRefresh(0x80);
    if (m_partDefaults)
        m_partDefaults->applyDefaults(part);
    if (CRocketPartTree *tree = partTree())
        tree->selectNode(0, part);
    // Cleared right before the opening so that the 0x80 refresh above does not count. The test
    // below wants the whole Refresh_RocketChanged mask; having received some of its bits does not
    // spare the refresh.
    m_refreshedWith = 0;
    startEditor(EditorOpening::NewPart);
    // The editor is open: the views show the new part, unless they did as it opened or a part taken
    // from the catalogue refreshed them for its values.
    if (m_host && (m_refreshedWith & OX::Refresh_RocketChanged) != OX::Refresh_RocketChanged)
        m_host->forceRefresh(OX::Refresh_RocketChanged);
    return true;
}

// Not a silent query: a refusal shows its message here, so callers just stop. Without a document
// there is no bound to pass and the answer is true.
bool CRocketDesignController::admitsParts(int parts, int devices) const
{
    return admitted(m_document ? DesignBounds::partsProblem(*m_document, parts, devices) : QString());
}

bool CRocketDesignController::admitsParts(const CRocketPartList &parts) const
{
    return admitted(m_document ? DesignBounds::partsProblem(*m_document, parts) : QString());
}

// The text is set into "the design would then hold %1", so it has to read as the object of that
// sentence.
bool CRocketDesignController::admitted(const QString &boundProblem) const
{
    if (boundProblem.isEmpty())
        return true;
    QzanPromptService::current()->message(
        m_host ? m_host->mainWindow() : m_mainWindow, QzanPromptService::Warning, translated("Orvex"),
        translated("Nothing is added: the design would then hold %1.").arg(boundProblem));
    return false;
}

// The caller owns the result until it is put into a list. Null, after a message, means there is no
// open rocket or the type has no part class.
CRocketPart *CRocketDesignController::createPart(int type, int code, SelectionInfo &info)
{
    CRocket *design = rocket();
    const CRocketPartClass *partClass = rocketPartClassOfType(type);
    if (!design || !partClass) {
        QzanPromptService::current()->message(
            nullptr, QzanPromptService::Warning, translated("Orvex - Debug"),
            translated("CRocketDesingController::createPart - unknown RKT_OBJ_XXX ID. No part created."));
        return nullptr;
    }
    CRocketPart *part = partClass->create(design);
    part->setRocket(design);
    // The translated text becomes the part's own name, so it stays in the language in use when the
    // part was made.
    for (const PartName &row : kPartNames) {
        if (row.type == type)
            part->setName(translated(row.name));
    }
    // Attaching a tube means putting it inside the selected part; with the other modes it is an
    // outside tube. This must be settled before insertNewPart, since isOuterBody and the placement
    // rules read the flag.
    if (type == PartType::BodyTube && info.insertMode == InsertMode::AttachToSelection) {
        static_cast<CBodyTube *>(part)->setIsInsideTube(true);
        part->setName(translated("Inside tube"));
    } else if (type == PartType::BodyTube) {
        static_cast<CBodyTube *>(part)->setIsInsideTube(false);
    }
    if (type == PartType::Ring) {
        // The code is stored even outside 0 to 4, but then the ring keeps the name its class gave
        // it. Code 4 gives "Tube coupler".
        static_cast<CRing *>(part)->setUsageCode(code);
        if (code >= 0 && code < int(std::size(kRingNames)))
            part->setName(translated(kRingNames[code]));
    }
    // The rocket's counter moves first and the part takes the new value: after 41 both hold 42, so
    // the next part gets 43.
    design->setLastSerialNumber(design->lastSerialNumber() + 1);
    part->setSerialNo(design->lastSerialNumber());
    return part;
}

// Expects the new part to have its type and inside flag already. It may ask the user, so call it
// once per insertion and keep the pointer, which refers to a list owned by the design or one of
// its parts.
CRocketPartList *CRocketDesignController::targetListFor(SelectionInfo &info, CRocketPart *newPart)
{
    CRocket *design = rocket();
    CRocketPart *sel = info.node ? info.node->part() : nullptr;
    const int32_t type = newPart->partType();
    QzanPromptService *prompts = QzanPromptService::current();
    const auto kindName = [](int32_t kind) {
        return translated(kind == PartType::NoseCone ? "Nose cone" : kind == PartType::Transition ? "Transition"
                                                                                                   : "Body tube");
    };
    if (isOuterBody(newPart)) {
        // An outer part normally becomes a neighbour of the selected part and not its child. A pod
        // is the exception: it falls through to the code below and takes the part into its own
        // list.
        if (sel && sel->partType() != PartType::ExternalPod) {
            if (sel->partType() == PartType::SubAssembly) {
                const QzanPromptService::Button answer = prompts->question(
                    nullptr, translated("Orvex - Add component"),
                    translated("Is the new %1 component to be part of the selected subassembly?").arg(kindName(type)),
                    QzanPromptService::Yes | QzanPromptService::No, QzanPromptService::Yes);
                if (answer == QzanPromptService::Yes)
                    return &sel->attachedParts();
                return &stageListOf(info);
            }
            // With a holder, such as a sub-assembly around the selected tube, the new part stays
            // in the holder's list; without one it goes to the stage. insertNewPart then looks for
            // the selected part in that list to place the new one behind it.
            CRocketPart *holder = design->parentOf(sel, false);
            return holder ? &holder->attachedParts() : &stageListOf(info);
        }
        if (!sel)
            return &stageListOf(info);
    }
    // Reached by parts that hang on others, such as fins, rings and inside tubes, by outer parts
    // for a selected pod, and by sub-assemblies.
    if (sel) {
        if (type != PartType::SubAssembly)
            return &sel->attachedParts();
        // The user is asked just for an outer body part. With a fin set or another sub-assembly
        // selected, the new one goes to the stage list without a question.
        if (isOuterBody(sel)) {
            const QString selected = QStringLiteral("%1 (%2)").arg(kindName(sel->partType()), sel->name());
            const QzanPromptService::Button answer = prompts->question(
                nullptr, translated("Orvex - Add subassembly"),
                translated("Is the new subassembly to be owned by the selected %1?").arg(selected),
                QzanPromptService::Yes | QzanPromptService::No, QzanPromptService::Yes);
            if (answer == QzanPromptService::Yes)
                return &sel->attachedParts();
        }
    }
    return &stageListOf(info);
}

void CRocketDesignController::insertNewPart(CRocketPart *part, SelectionInfo &info)
{
    CRocket *design = rocket();
    // Fetched once and used for all the cases below, because the call may put a question to the
    // user.
    CRocketPartList *list = targetListFor(info, part);
    CRocketPart *sel = info.node ? info.node->part() : nullptr;
    const int32_t type = part->partType();
    // With the selected part at index 2 this is 3, right behind it. When the new part went into
    // another list, indexOf gives -1 and the sum is 0, the front.
    const int after = sel ? int(list->indexOf(sel)) + 1 : 0; // 0 when sel is not in the list
    // Goes to the front whatever is selected, since a nose cone leads its list.
    if (type == PartType::NoseCone) {
        list->prepend(part);
    } else if (type == PartType::BodyTube && part->isInsideTube()) {
        list->append(part);
    } else if (type == PartType::Transition || type == PartType::BodyTube) {
        // A selected sub-assembly or pod is the holder, not a neighbour, so there is no place
        // behind it to look for. The part goes to the end, also when the user kept it out of the
        // sub-assembly and the list is the stage's.
        if (sel && (sel->partType() == PartType::SubAssembly || sel->partType() == PartType::ExternalPod))
            list->append(part);
        else if (sel)
            list->insert(after, part);
        else if (info.insertMode == InsertMode::Paste)
            list->append(part);
        else
            list->prepend(part);
    } else if (type == PartType::SubAssembly) {
        // A stage list holds just the top parts, so the selected one may sit deeper; the
        // sub-assembly goes behind the top part that contains it. If the selected part itself is
        // to own it, the search finds nothing and it goes to the front.
        list->insert(sel ? indexAfterHolder(*design, *list, sel) : 0, part);
    } else {
        list->append(part);
    }
    // Follows the insertion because the station depends on where the part hangs. The mass is
    // worked out here too, before createEditor refreshes the views.
    design->computeStation(part);
    part->setRecalculate(true);
    part->calculateMass(false);
}

void CRocketDesignController::expandInsertTarget(SelectionInfo &info)
{
    CRocket *design = rocket();
    CRocketPart *sel = info.node ? info.node->part() : nullptr;
    // The expansion is kept as a flag in the design and not set on the widget, so it takes effect
    // with the next refresh of the tree.
    if (sel)
        sel->setDisplayFlag(0x1, true);
    else if (info.node && design)
        design->setDisplayFlags(design->displayFlags() | stageExpansionBit(info.node->stageValue()));
}

// Two tests in turn: the selection's action mask must allow the kind of part, and a paste must
// also fit the structure of the design. A null part is refused.
bool CRocketDesignController::canInsertPart(SelectionInfo &info, CRocketPart *part)
{
    if (!part)
        return false;
    const int32_t type = part->partType();
    bool allowed = true;
    if (type == PartType::BodyTube) {
        allowed = info.allows(part->isInsideTube() ? AddInsideTube : AddBodyTube);
    } else if (type == PartType::Ring) {
        const int usage = part->usageCode();
        // The range test comes first so that the table is not read outside its five entries; a
        // code outside them, such as -1 or 5, passes without a look at the mask. Code 2 needs
        // AddEngineBlock.
        allowed = usage < 0 || usage >= int(std::size(kRingActions)) || info.allows(kRingActions[usage]);
    } else if (type == PartType::SubAssembly) {
        // The sub-assembly and its contents must both be allowed: one holding a nose cone needs
        // AddNoseCone as well. Nested sub-assemblies are followed the same way, but parts attached
        // to a tube or other plain part are not looked at here.
        allowed = info.allows(AddSubAssembly) && canInsertParts(info, part->attachedParts());
    } else {
        for (const TypeAction &row : kTypeActions) {
            if (row.type == type)
                allowed = info.allows(row.action);
        }
    }
    if (!allowed)
        return false;
    CRocketPart *sel = info.partSelected ? info.part : nullptr;
    // Adding a new part skips this test, as such a part is not yet anywhere in the design.
    if (info.insertMode == InsertMode::Paste && sel && rocket()) {
        // Refuses a paste onto the part itself, onto something below it, which would make the part
        // contain itself, and onto the part it hangs on directly, where nothing would change.
        if (part == sel || rocket()->listContainsPart(part->attachedParts(), sel) || sel->attachedParts().contains(part))
            return false;
    }
    return true;
}

bool CRocketDesignController::canInsertParts(SelectionInfo &info, const CRocketPartList &parts)
{
    // One refused part refuses the whole list, and an empty list is allowed, so an empty
    // sub-assembly passes on its own action bit.
    for (CRocketPart *part : parts) {
        if (!canInsertPart(info, part))
            return false;
    }
    return true;
}
