// CRocketDesignController: what the selection of the component tree allows.

#include "design/CRocketDesignController.h"

#include "design/CRocketPartNode.h"
#include "model/COrvexDoc.h"
#include "model/CRocket.h"

#include <QDebug>

namespace {

using namespace SelectionAction;

// A stage node: body tube, transition, sub-assembly.
constexpr int32_t kStageNodeMask = AddBodyTube | AddTransition | AddSubAssembly;
// Any part node: edit, delete and two of the clipboard bits.
constexpr int32_t kPartNodeMask = Edit | Delete | 0x300000;
// Every part that goes inside a body tube, and a sub-assembly.
constexpr int32_t kInternalParts = AddInsideTube | AddCenteringRing | AddBulkhead | AddEngineBlock | AddSleeve
                                   | AddMassObject | AddParachute | AddStreamer | AddTubeCoupler | AddSubAssembly;

// What may be attached to a part of a type, beyond the part node's own actions; kinds whose mask
// depends on the part's values are worked out in maskOfType.
struct TypeActions
{
    // Compared before the switch in maskOfType, so a type listed here never reaches its case
    // there.
    int32_t type;
    int32_t actions;
};

const TypeActions kTypeActions[] = {
    {PartType::NoseCone,
     AddBodyTube | AddTransition | AddInsideTube | AddMassObject | AddSubAssembly | AddExternalPod},
    {PartType::Transition,
     AddBodyTube | AddTransition | AddFins | AddInsideTube | AddMassObject | AddSubAssembly | AddExternalPod},
    {PartType::RingTail, AddExternalPod},
    {PartType::MassObject, ShowHide},
    {PartType::ExternalPod, AddNoseCone | AddBodyTube | AddTransition | AddFins | ShowHide},
};

} // namespace

bool CRocketDesignController::sustainerAcceptsNoseCone() const
{
    const CRocket *design = rocket();
    if (!design)
        return false;
    // The diameter that is returned is not needed. The call is made for its second argument, which
    // tells whether the list starts with a nose cone, and a second one is not allowed.
    bool isNoseCone = false;
    design->frontDiameterOfList(design->stage3Parts(), isNoseCone, LengthUnit::Millimeter);
    return !isNoseCone;
}

// Exactly one flag is set for a stage value from 1 to 3. A value of 2 gives secondStage alone,
// with stageNumber 2.
void CRocketDesignController::setStageOfNode(SelectionInfo &info, CRocketPartNode *node) const
{
    const int stage = node->stageNode()->stageValue();
    info.sustainer = stage == 1;
    info.secondStage = stage == 2;
    info.firstStage = stage == 3;
    info.stageNumber = stage;
}

// Returns only the bits to add to the caller's mask, and may also set multiFinSelection in info.
int32_t CRocketDesignController::maskOfType(SelectionInfo &info, int32_t type) const
{
    for (const TypeActions &row : kTypeActions) {
        if (row.type == type)
            return row.actions;
    }
    const CRocketPart *part = info.part;
    // For a sub-assembly the type passed in is that of its holder, so the values must be read from
    // the holder as well and not from the sub-assembly.
    if (info.partType == PartType::SubAssembly && rocket())
        part = rocket()->parentOf(info.part, false);
    switch (type) {
    case PartType::BodyTube:
        // Both kinds of tube take the internal parts. Only an outer tube takes parts that follow
        // it or sit on its surface, and only an inside tube offers the cluster wizard.
        return kInternalParts
               | (part->isInsideTube() ? ClusterWizard
                                       : AddBodyTube | AddTransition | AddFins | AddLaunchLug | AddExternalPod);
    case PartType::FinSet:
    case PartType::CustomFinSet:
        // A set of four fins can be split and sets multiFinSelection; a single fin allows only the
        // external pod.
        if (part->finCount() > 1) {
            info.multiFinSelection = true;
            return AddExternalPod | Split;
        }
        return AddExternalPod;
    default:
        return 0;
    }
}

void CRocketDesignController::analyseSelection(SelectionInfo &info, CRocketPartNode *node)
{
    info.node = node;
    info.part = node ? node->part() : nullptr;
    info.rocket = rocket();
    // The flags are cleared before any return, so none is left over from the previous selection.
    info.sustainer = info.secondStage = info.firstStage = false;
    info.partSelected = false;
    info.multiFinSelection = false;
    if (!node)
        return;

    if (node->isStageNode()) {
        info.partType = 0;
        info.actionMask = kStageNodeMask;
        setStageOfNode(info, node);
        if (info.sustainer && sustainerAcceptsNoseCone())
            info.actionMask |= AddNoseCone;
        return;
    }

    CRocketPart *part = info.part;
    info.partSelected = true;
    info.actionMask = kPartNodeMask;
    info.partType = part ? part->partType() : 0;
    info.m_nSelectedSerialNo = part ? part->serialNo() : -1;
    qDebug() << "SelInfo.m_nSelectedSerialNo: " << info.m_nSelectedSerialNo;
    qDebug() << "p->m_pCRocketPart->GetObjectID()" << info.partType;

    auto *parentNode = static_cast<CRocketPartNode *>(node->parent());
    // Parts directly under a stage follow one another along the rocket, so their place is
    // restricted; deeper parts get both move bits.
    if (parentNode && parentNode->isStageNode()) {
        if (info.partType != PartType::NoseCone) {
            info.actionMask |= MoveDown;
            // The node above at the same level: none for the first part of the list.
            const int index = parentNode->indexOfChild(node);
            // In a stage of nose cone, tube A and tube B, the nose cone gets no move bit, A only
            // MoveDown, since it may not pass the nose cone, and B gets both.
            const auto *above = index > 0 ? static_cast<CRocketPartNode *>(parentNode->child(index - 1)) : nullptr;
            if (above && !(above->part() && above->part()->partType() == PartType::NoseCone))
                info.actionMask |= MoveUp;
        }
    } else {
        info.actionMask |= MoveUp | MoveDown;
    }
    setStageOfNode(info, node);
    if (!part)
        return;

    // A sub-assembly accepts what its holder accepts, so one inside a body tube is judged as that
    // tube.
    int32_t judgedType = info.partType;
    if (info.partType == PartType::SubAssembly) {
        const CRocketPart *holder = rocket() ? rocket()->parentOf(part, false) : nullptr;
        // Without a holder the sub-assembly lies directly in a stage and is offered much the same
        // parts as the stage node.
        if (!holder) {
            info.actionMask |= AddBodyTube | AddTransition;
            if (info.sustainer && sustainerAcceptsNoseCone())
                info.actionMask |= AddNoseCone;
            return;
        }
        judgedType = holder->partType();
    }
    info.actionMask |= maskOfType(info, judgedType);
}
