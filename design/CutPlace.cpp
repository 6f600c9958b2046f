/*
 * Remembers where a cut part stood and what its motor mounts held, so that a paste can return to
 * the same slot. The parent is kept by serial number and looked up again when needed, not held by
 * pointer. take must run while the part is still in the design, and giveBack ends by clearing the
 * record, so it serves one paste.
 */
#include "design/CutPlace.h"

#include "model/CRocket.h"
#include "model/PartTreeWalk.h"

void CutPlace::take(CRocket &design, const CRocketPart &part, const QString &clipboardText)
{
    clear();
    CRocketPartList *list = design.listContaining(&part);
    if (!list)
        return;
    if (const CRocketPart *parent = design.parentOf(&part, false)) {
        m_parentSerialNo = parent->serialNo();
    } else {
        // A part without a parent lies directly in a stage, which is recognised by being the very
        // same list object.
        for (int stage = 1; stage <= 3 && !m_stageNumber; ++stage)
            m_stageNumber = &design.stagePartsByNumber(stage) == list ? stage : 0;
        if (!m_stageNumber)
            return;
    }
    m_index = list->indexOf(const_cast<CRocketPart *>(&part));
    m_text = clipboardText;
    const CRocketPartList tree{const_cast<CRocketPart *>(&part)};
    parttree::forEach(tree, [this](const CRocketPart *each) {
        if (const auto *mount = dynamic_cast<const CBodyTube *>(each))
            m_mounts.push_back({mount->serialNo(), mount->motorLoadout()});
    });
}

void CutPlace::clear()
{
    m_text.clear();
    m_parentSerialNo = -1;
    m_stageNumber = 0;
    m_index = -1;
    m_mounts.clear();
}

CRocketPartList *CutPlace::heldIn(CRocket &design) const
{
    if (m_parentSerialNo < 0)
        return m_stageNumber ? &design.stagePartsByNumber(m_stageNumber) : nullptr;
    CRocketPart *parent = design.findBySerialNo(m_parentSerialNo);
    return parent ? &parent->attachedParts() : nullptr;
}

void CutPlace::giveBack(CRocket &design, CRocketPart &pasted)
{
    CRocketPartList *list = design.listContaining(&pasted);
    // A part pasted into another list stays there. Having cut index 2 of three parts, the list has
    // three again after the paste, so 2 is in range and the part moves back to the end.
    if (list && list == heldIn(design) && m_index >= 0 && m_index < list->size()) {
        list->removeOne(&pasted);
        list->insert(m_index, &pasted);
    }
    const CRocketPartList tree{&pasted};
    parttree::forEach(tree, [this](CRocketPart *each) {
        auto *mount = dynamic_cast<CBodyTube *>(each);
        for (const Mount &cut : m_mounts) {
            // Loadouts go back to tubes whose serial number matches a cut one; other tubes keep
            // theirs.
            if (mount && mount->serialNo() == cut.serialNo)
                mount->restoreMotorLoadout(cut.motors);
        }
    });
    clear();
}
