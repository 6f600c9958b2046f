// CRocketDesignController: parts pasted from the clipboard.

#include "design/CRocketDesignController.h"

#include "design/CRocketDesignHost.h"
#include "design/CRocketPartNode.h"
#include "design/CRocketStageParts.h"
#include "design/IncomingParts.h"
#include "foundation/MessageText.h"
#include "model/COrvexDoc.h"
#include "model/CRocket.h"
#include "simulation/DesignChecks.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Moves, copies or takes in the parts of a paste at the place held in SelInfo, and keeps a record
// of a cut part. The paste and copy entries both run through pasteRecord, which checks the place
// of the whole list, then the values of parts new to the design, and only then changes anything.
// Parts from elsewhere get their owner and serial numbers before insertPart places them one by
// one. SelInfo carries the copy flag and the origin to insertPart, so both must be set first. A
// cut leaves its record in m_cut, which a later paste of the same clipboard text gives back.
int32_t highestSerialNo(const CRocketPart &part)
{
    int32_t highest = part.serialNo();
    for (const CRocketPart *attached : part.attachedParts())
        highest = std::max(highest, highestSerialNo(*attached));
    return highest;
}

} // namespace

bool CRocketDesignController::canPasteParts(CRocketStageParts *parts)
{
    if (!parts)
        return false;
    // The mode is set before the check because canInsertParts receives it in SelInfo. It stays set
    // whatever the answer, while a null list returns above and leaves SelInfo as it was.
    SelInfo.insertMode = InsertMode::Paste;
    return canInsertParts(SelInfo, parts->parts());
}

void CRocketDesignController::cutSelected(const QString &clipboardText)
{
    CRocket *design = rocket();
    CRocketPart *part = SelInfo.partSelected ? SelInfo.part : nullptr;
    if (!design || !part)
        return;
    // Kept as a number because the part may be gone after delSelected. The lookup below therefore
    // never touches the old pointer.
    const int32_t serialNo = part->serialNo();
    // The record is taken while the part is still in the design, before delSelected can remove it.
    m_cut.take(*design, *part, clipboardText);
    delSelected();
    // Declined: the part stays, and a paste is a copy of it.
    if (design->findBySerialNo(serialNo))
        m_cut.clear();
}

bool CRocketDesignController::pasteParts(CRocketStageParts *parts, const QString &clipboardText)
{
    return pasteRecord(parts, false, clipboardText);
}

bool CRocketDesignController::pastePartCopies(CRocketStageParts *parts)
{
    return pasteRecord(parts, true, QString());
}

bool CRocketDesignController::pasteRecord(CRocketStageParts *parts, bool copies, const QString &clipboardText)
{
    CRocket *design = rocket();
    if (!parts || !design)
        return false;
    SelInfo.insertMode = InsertMode::Paste;
    SelInfo.insertCopies = copies;
    SelInfo.fromLocalInstance = parts->fromLocalInstance();
    // Every part is checked before any is moved or placed; copies and parts of another design are
    // new to this one.
    if (!canInsertParts(SelInfo, parts->parts()))
        return false;
    // Parts new to the design pass the checks of an open, and the design's bounds.
    if ((copies || !parts->fromLocalInstance())
        && (!pasteAdmitsValues(parts->parts()) || !admitsParts(parts->parts())))
        return false;
    if (!parts->fromLocalInstance()) {
        // The owner is assigned first, then duplicate numbers are replaced, and the highest number
        // is read last so that it includes the replacements. For example, with a last number of 12
        // and a pasted part 5 that holds a part 20, the last number becomes 20.
        design->updatePartList(parts->parts(), UpdateStep::AssignOwner);
        design->renumberDuplicates(parts->parts());
        // Numbers kept from another design stay ahead of the numbers given to new parts.
        for (const CRocketPart *part : parts->parts())
            design->setLastSerialNumber(std::max(design->lastSerialNumber(), highestSerialNo(*part)));
    }
    bool placed = false;
    // insertPart stands on the left of the || so that it runs for each part. The other way round,
    // the first success would skip the rest of the list.
    for (CRocketPart *part : parts->parts())
        placed = insertPart(SelInfo, part) || placed;
    // Only a single part that arrives from outside the design can be the cut one, and the
    // clipboard text must still be that of the cut.
    const bool givesBackCut = !copies && !parts->fromLocalInstance() && parts->parts().size() == 1;
    if (placed && givesBackCut && m_cut.isCutOf(clipboardText))
        m_cut.giveBack(*design, *parts->parts().first());
    if (placed) {
        expandInsertTarget(SelInfo);
        if (m_host)
            m_host->forceRefresh(0x0FFFFFFF);
    }
    return placed;
}

bool CRocketDesignController::pasteAdmitsValues(const CRocketPartList &parts) const
{
    // An empty text means that nothing was refused; any other text is the reason shown to the
    // user.
    const QString refused = refusedIncomingPartsText(parts);
    if (refused.isEmpty())
        return true;
    refusePaste(refused);
    return false;
}

void CRocketDesignController::refusePaste(const QString &reason) const
{
    refuseIncomingParts(m_host ? m_host->mainWindow() : m_mainWindow,
                        QCoreApplication::translate("CRocketDesignController", "Orvex"),
                        QCoreApplication::translate("CRocketDesignController", "The parts of the clipboard are not pasted."),
                        reason);
}

// Returns a sentence about the first part that may not go to the selection, or an empty string
// when all of them may.
QString CRocketDesignController::misplacedPartText(SelectionInfo &info, const CRocketPartList &parts)
{
    for (CRocketPart *part : parts) {
        if (canInsertPart(info, part))
            continue;
        // A sub-assembly that may go there is refused for one of its parts.
        if (part && part->partType() == PartType::SubAssembly && info.allows(SelectionAction::AddSubAssembly)) {
            // The attached parts are judged against the same selection. If none of them is at
            // fault, the sub-assembly itself is named below.
            const QString inner = misplacedPartText(info, part->attachedParts());
            if (!inner.isEmpty())
                return inner;
        }
        const QString named = part ? QStringLiteral("\"%1\"").arg(quotedText(part->name())) : QString();
        QString target = QCoreApplication::translate("CRocketDesignController", "where nothing is selected");
        if (info.partSelected && info.part)
            target = QCoreApplication::translate("CRocketDesignController", "to \"%1\"")
                         .arg(quotedText(info.part->name()));
        else if (info.node)
            target = QCoreApplication::translate("CRocketDesignController", "to the stage \"%1\"")
                         .arg(quotedText(info.node->text(0)));
        // The two-argument arg() replaces both marks in one pass, so a part name that itself
        // contains "%2" is left as it is.
        return QCoreApplication::translate("CRocketDesignController",
                                           "%1 may not go %2. Select a part or a stage that may hold it, and "
                                           "paste again.")
            .arg(named, target);
    }
    return QString();
}

// A copy within the design places a clone, a move first takes the part out of its present list,
// and a part from elsewhere is placed as it is.
bool CRocketDesignController::insertPart(SelectionInfo &info, CRocketPart *part)
{
    CRocket *design = rocket();
    if (!part || !design)
        return false;
    CRocketPart *placed = part;
    if (info.insertCopies && info.fromLocalInstance) {
        placed = part->clone();
        design->updatePart(placed, UpdateStep::AssignOwner);
        design->updatePartList(placed->attachedParts(), UpdateStep::AssignOwner);
        design->renumberIfDuplicate(placed);
    } else if (info.fromLocalInstance) {
        CRocketPartList *list = design->listContaining(part);
        // A part that is in no list of the design cannot be moved, and the call ends before
        // anything has changed.
        if (!list)
            return false;
        list->removeOne(part);
    }
    insertNewPart(placed, info);
    m_partToSelect = part;
    return true;
}
