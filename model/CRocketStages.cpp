// CRocket: stage lists, part selection and searches, creation and numbering of parts, bulk
// update steps and small services of the design.

#include "model/CRocket.h"

#include "model/CBodyTube.h"
#include "model/CDesignSettings.h"
#include "model/CRocketPartClasses.h"
#include "model/PartTreeWalk.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

// Names of the surface finishes; the code is the position.
const char *const kFinishNames[] = {"Polished", "Gloss paint", "Matt finish", "Unfinished"};

// Two bits, 0x08 and 0x10, taken away together: from single parts in updatePart, and from the
// rocket's own flags in updateParts.
constexpr int32_t kDisplayFlagsCleared = 0x18;

// A part of the trees other than the given one holds the serial number.
bool holdsOtherSerial(const CRocketPartList &list, const CRocketPart *part, int32_t serialNo)
{
    // The part itself is left out by its address, so a part that already sits in the trees does
    // not count as its own duplicate.
    return parttree::find(list, [part, serialNo](const CRocketPart *candidate) {
        return candidate != part && candidate->serialNo() == serialNo;
    });
}

// Lets a walk go into the attached parts of whatever it meets; for searches that must also reach
// parts marked as removed.
const auto kEveryTree = [](const CRocketPart *) { return true; };

} // namespace

const CRocketPartList &CRocket::stageList(int stageNumber) const
{
    // The cast lets const searches share the one lookup by number; the result is const again, so
    // callers cannot change the list through it.
    return const_cast<CRocket *>(this)->stagePartsByNumber(stageNumber);
}

int CRocket::presentStages() const
{
    // Bounds the count to the three stage lists: 5 gives 3 and -1 gives 0, so a loop counting down
    // to stage 1 simply does nothing when there are no stages.
    return std::max<int32_t>(0, std::min<int32_t>(m_stageCount, 3));
}

bool CRocket::isSkipped(const CRocketPart *part) const
{
    return m_skipRemovedParts && part->removed();
}

const CRocketPartArray *CRocket::combinationParts(int combination) const
{
    // Combinations count from 1, and the number is used as the index without a shift. 0, negative
    // numbers and CombinationCount itself give null, so callers must test the result.
    return combination >= 1 && combination < CombinationCount ? &m_combinationParts[combination] : nullptr;
}

const CRocketCPData *CRocket::combinationCPData(int combination) const
{
    return combination >= 1 && combination < CombinationCount ? &m_combinationCPData[combination] : nullptr;
}

const CRocketCPData *CRocket::fullCPData(int combination) const
{
    return combination >= 1 && combination < CombinationCount ? &m_fullCPData[combination] : nullptr;
}

void CRocket::motorMountsOfStage(int stageNumber, CRocketPartList &mounts)
{
    collectStagePartsToList(stageNumber, mounts, PartSelection::MotorMounts, true);
}

// One walk serves both kinds of container. It goes through parttree::find with a visitor instead
// of a predicate, because the visitor can collect as it passes and a second function can decide
// which trees to enter.
template <typename Parts> void CRocket::collectInto(const CRocketPartList &list, Parts &parts, int flags) const
{
    // Every part (-1) holds the exclusion bit too; there only skipRemovedParts leaves trees out.
    const bool leaveOutRemoved =
        m_skipRemovedParts || (flags != PartSelection::All && (flags & PartSelection::ExcludeRemoved));
    // partMatches judges each part on its own, so it needs the bit as well; leaveOutRemoved below
    // only governs whether the walk goes into a part's tree.
    if (m_skipRemovedParts)
        flags |= PartSelection::ExcludeRemoved;
    parttree::find(
        list, nullptr,
        [this, &parts, flags](CRocketPart *part, CRocketPart *) {
            // Counted before the match, so the counter shows how many parts were visited and not
            // how many were collected.
            ++m_partsCollected;
            if (partMatches(part, flags))
                parts.append(part);
            // A true result would end the search at this part; false keeps the walk going to the
            // end of the list.
            return false;
        },
        [leaveOutRemoved](const CRocketPart *part) { return !(leaveOutRemoved && part->removed()); });
}

void CRocket::collectParts(const CRocketPartList &list, CRocketPartArray &parts, int flags) const
{
    collectInto(list, parts, flags);
}

void CRocket::collectPartsToList(const CRocketPartList &list, CRocketPartList &parts, int flags) const
{
    collectInto(list, parts, flags);
}

void CRocket::collectStageParts(int stageNumber, CRocketPartArray &parts, int flags, bool clearFirst) const
{
    // Without clearFirst the parts are appended, which lets recalculatePartMasses gather several
    // stages in one array.
    if (clearFirst)
        parts.clear();
    collectParts(stageList(stageNumber), parts, flags);
}

void CRocket::collectStagePartsToList(int stageNumber, CRocketPartList &parts, int flags, bool clearFirst) const
{
    if (clearFirst)
        parts.clear();
    collectPartsToList(stageList(stageNumber), parts, flags);
}

void CRocket::collectStagePartLists(int stageNumber, CRocketPartList &aerodynamic, CRocketPartList &all) const
{
    collectStagePartsToList(stageNumber, aerodynamic, PartSelection::AerodynamicParts, true);
    collectStagePartsToList(stageNumber, all, PartSelection::All, true);
}

void CRocket::collectRecoveryDevices(const CRocketPartList &list, CRocketPartList &devices) const
{
    collectPartsToList(list, devices, PartSelection::RecoveryDevices);
}

void CRocket::collectAttachedOfSerial(const CRocketPartList &list, CRocketPartArray &parts, int32_t serialNo) const
{
    // Only the list's own entries are compared with the serial number; a match deeper in a tree is
    // not looked for. The matching part itself is not collected, just the aerodynamic parts below
    // it.
    for (const CRocketPart *part : list) {
        if (part->serialNo() == serialNo)
            collectParts(part->attachedParts(), parts, PartSelection::AerodynamicParts);
    }
}

bool CRocket::containsPartType(int32_t type, int32_t ringUsage) const
{
    const QList<const CRocketPartList *> lists = activeStageLists();
    return std::any_of(lists.begin(), lists.end(), [this, type, ringUsage](const CRocketPartList *list) {
        return listContainsPartType(*list, type, ringUsage);
    });
}

bool CRocket::listContainsPartType(const CRocketPartList &list, int32_t type, int32_t ringUsage) const
{
    return parttree::find(list, [type, ringUsage](const CRocketPart *part) {
        // The usage narrows the search for rings alone, and -1 accepts any ring. For another type
        // the usage is ignored: asking for a parachute with usage 2 finds any parachute.
        const bool usageMatches = type != PartType::Ring || ringUsage == -1 || part->usageCode() == ringUsage;
        return part->partType() == type && usageMatches;
    });
}

CRocketPart *CRocket::externalPodOf(const CRocketPart *part, bool skipSubAssemblies) const
{
    // The climb starts at the parent, so a pod is not reported as lying in itself. It ends with
    // null once a part without a parent is reached.
    for (CRocketPart *ancestor = parentOf(part, skipSubAssemblies); ancestor;
         ancestor = parentOf(ancestor, skipSubAssemblies)) {
        if (ancestor->partType() == PartType::ExternalPod)
            return ancestor;
    }
    return nullptr;
}

CRocketPart *CRocket::findBySerialNoInList(const CRocketPartList &list, int32_t serialNo) const
{
    return parttree::find(list, [serialNo](const CRocketPart *part) { return part->serialNo() == serialNo; });
}

CRocketPart *CRocket::findBySerialNo(int32_t serialNo) const
{
    // Reaches active stages only. Should two parts share a number, the first one met in list order
    // is returned, which is why renumberIfDuplicate matters.
    for (const CRocketPartList *list : activeStageLists()) {
        if (CRocketPart *found = findBySerialNoInList(*list, serialNo))
            return found;
    }
    return nullptr;
}

CBodyTube *CRocket::bodyTubeHoldingInList(const CRocketPartList &list, const CRocketPart *part) const
{
    // The cast gives null both when there is no parent and when the parent is some other kind of
    // part.
    return dynamic_cast<CBodyTube *>(parentInList(list, part));
}

CBodyTube *CRocket::bodyTubeHolding(const CRocketPart *part) const
{
    // Looks at the direct parent alone: for a part mounted on a ring inside a tube the result is
    // null, not the tube.
    return dynamic_cast<CBodyTube *>(parentOf(part, false));
}

CRocketPartList *CRocket::listContaining(const CRocketPart *part, CRocketPartList *list)
{
    // A null list means all three stage lists, whatever the stage count. Each is searched by a
    // call of this same method with the list given.
    if (!list) {
        for (CRocketPartList *stage : {&m_stage3Parts, &m_stage2Parts, &m_stage1Parts}) {
            if (CRocketPartList *found = listContaining(part, stage))
                return found;
        }
        return nullptr;
    }
    CRocketPartList *found = nullptr;
    // The walk returns the part, but the list is wanted, so the visitor notes it in found. The
    // result points into the parent or the stage, which keeps ownership of it.
    parttree::find(
        *list, nullptr,
        [part, list, &found](const CRocketPart *candidate, CRocketPart *parent) {
            if (candidate != part)
                return false;
            // A null parent means the part lies at the top level of the searched list.
            found = parent ? &parent->attachedParts() : list;
            return true;
        },
        kEveryTree);
    return found;
}

CRocketPart *CRocket::firstPartInList(const CRocketPartList &list) const
{
    // Sub-assemblies are looked through, not returned. An empty one yields null from the inner
    // call, and the loop goes on to the next entry.
    for (CRocketPart *part : list) {
        if (part->partType() != PartType::SubAssembly)
            return part;
        if (CRocketPart *inside = firstPartInList(part->attachedParts()))
            return inside;
    }
    return nullptr;
}

CRocketPart *CRocket::siblingInList(const CRocketPartList &list, const CRocketPart *part, bool forward) const
{
    // The cast is there because the list holds non-const pointers; the part is only compared.
    const int index = list.indexOf(const_cast<CRocketPart *>(part));
    if (index < 0)
        return nullptr;
    // At either end the index falls outside the list and value() gives null: the first part at
    // index 0 asks for -1 when going backward.
    return list.value(forward ? index + 1 : index - 1, nullptr);
}

CRocketPart *CRocket::siblingOf(const CRocketPart *part, bool forward) const
{
    // Within a pass over the parts the part's place is known: no search of its list while the part is
    // still in that place.
    if (m_parentIndexStamp != 0 && part->indexStamp() == m_parentIndexStamp) {
        const CRocketPart *parent = part->indexedParent();
        // A sub-assembly's own parts have no sibling, as the search below finds none for them.
        if (parent && parent->partType() == PartType::SubAssembly)
            return nullptr;
        const int row = part->indexedRow();
        const int next = forward ? row + 1 : row - 1;
        // The remembered row is trusted only if the list still has this part there. After a move
        // or deletion the test fails and the slower search below takes over.
        if (parent && parent->attachedParts().value(row) == part)
            return parent->attachedParts().value(next, nullptr);
        // The row does not tell which stage a top-level part belongs to, so each active list is
        // tried at that row until one holds this very part.
        for (const CRocketPartList *list : activeStageLists()) {
            if (!parent && list->value(row) == part)
                return list->value(next, nullptr);
        }
    }
    // Null from siblingInList means either that the part is not in the list or that it has no
    // neighbour on that side. Both cases go on searching, and for a top-level part end in null.
    for (const CRocketPartList *list : activeStageLists()) {
        if (CRocketPart *sibling = siblingInList(*list, part, forward))
            return sibling;
    }
    // For a part inside a sub-assembly this is the holder of the sub-assembly, whose own list does
    // not contain the part, so the result is null.
    if (const CRocketPart *parent = parentOf(part, true))
        return siblingInList(parent->attachedParts(), part, forward);
    return nullptr;
}

CRocketPart *CRocket::createPart(int32_t type, bool numberIt)
{
    // Null for an unknown type and for a class not marked as created by the rocket, so callers
    // must check. A new part is put in no list here; that is left to the caller.
    const CRocketPartClass *partClass = rocketPartClassOfType(type);
    if (!partClass || !partClass->createdByRocket)
        return nullptr;
    CRocketPart *part = partClass->create(this);
    // A component's constructor resets its rocket reference; the new part belongs to this rocket.
    part->setRocket(this);
    // Counts up before use: with 12 as the last number the part gets 13, and 13 is then the last.
    // With numberIt false the counter does not move.
    if (numberIt)
        part->setSerialNo(++m_lastSerialNumber);
    return part;
}

void CRocket::assignSerialNumbers(CRocketPart *part)
{
    // The part comes first, then its tree in walk order: after 40, a part with two attached parts
    // gets 41, 42 and 43. The numbers are new only as long as the counter is not below any number
    // in use.
    part->setSerialNo(++m_lastSerialNumber);
    parttree::forEach(std::as_const(*part).attachedParts(),
                      [this](CRocketPart *attached) { attached->setSerialNo(++m_lastSerialNumber); });
}

void CRocket::renumberIfDuplicate(CRocketPart *part)
{
    // The part may already be in the trees or still be outside them. All three stage lists are
    // searched, not just the active ones, so a number in an unused stage counts as taken too.
    const int32_t serialNo = part->serialNo();
    const bool duplicate = holdsOtherSerial(m_stage3Parts, part, serialNo)
        || holdsOtherSerial(m_stage2Parts, part, serialNo) || holdsOtherSerial(m_stage1Parts, part, serialNo);
    if (duplicate)
        assignSerialNumbers(part);
    renumberDuplicates(std::as_const(*part).attachedParts());
}

void CRocket::renumberDuplicates(const CRocketPartList &list)
{
    // A renumbered part's tree is numbered anew before the walk reaches its attached parts.
    parttree::forEach(list, [this](CRocketPart *part) {
        // Read when the walk arrives, not beforehand, since an earlier step of the same walk may
        // have changed it. Each part costs up to three tree searches, so large designs make this
        // slow.
        const int32_t serialNo = part->serialNo();
        if (holdsOtherSerial(m_stage3Parts, part, serialNo) || holdsOtherSerial(m_stage2Parts, part, serialNo)
            || holdsOtherSerial(m_stage1Parts, part, serialNo))
            assignSerialNumbers(part);
    });
}

// The steps run in the order written here, whatever the combination of flags. Later steps build on
// earlier ones, so moving a block changes the result.
void CRocket::updatePart(CRocketPart *part, int flags)
{
    // The owner first, so that the part's own computations below reach the rocket.
    if (flags & UpdateStep::AssignOwner)
        part->setRocket(this);
    if (flags & UpdateStep::Stations)
        computeStation(part);
    // Must come before Recalculate, so that the mass is computed from the scaled part.
    if (flags & UpdateStep::Scale)
        part->scaleBy(m_scaleFactor);
    if (flags & UpdateStep::Recalculate) {
        const bool withInertia = flags & UpdateStep::WithInertia;
        part->setRecalculate(true);
        part->calculateMass(withInertia);
        ++m_partMassComputations;
        if (withInertia)
            part->setStationMetres(part->station(LengthUnit::Meter));
    }
    // The cast to a body tube is made only when a motor step is requested; other updates skip both
    // motor blocks through the null mount.
    const bool motorStep = flags & (UpdateStep::UnloadMotors | UpdateStep::RestoreMotors);
    auto *mount = motorStep ? dynamic_cast<CBodyTube *>(part) : nullptr;
    if (mount && !mount->isMotorMount())
        mount = nullptr;
    // If both motor flags are set, the unloading comes first and the restoring last.
    if (mount && (flags & UpdateStep::UnloadMotors))
        mount->unloadMotor(false);
    if (mount && (flags & UpdateStep::RestoreMotors))
        mount->restoreCachedLoadout();
    if (flags & UpdateStep::ClearDisplayFlags)
        part->setDisplayFlag(kDisplayFlagsCleared, false);
    if (flags & UpdateStep::InsideTubes) {
        // Any direct parent makes the flag true, whatever its type; a tube at the top level of a
        // stage gets false.
        if (auto *tube = dynamic_cast<CBodyTube *>(part))
            tube->setIsInsideTube(parentOf(tube, false) != nullptr);
    }
}

void CRocket::updatePartList(const CRocketPartList &list, int flags)
{
    // updateParts already holds such a scope when it calls this method; the second one keeps the
    // walk covered when a single list is updated on its own.
    const ParentIndexScope parents(*this);
    parttree::forEach(list, [this, flags](CRocketPart *part) { updatePart(part, flags); });
}

void CRocket::partChanged()
{
    // While updateParts or recalculatePartMasses runs, reports from parts are dropped, since the
    // pass itself causes them. A counter, not a flag, so that nested passes do not lift the block
    // too early.
    if (m_updating > 0)
        return;
    m_partsChanged = true;
    m_recalculate = true;
}

void CRocket::updateParts(int flags)
{
    const ParentIndexScope parents(*this);
    ++m_updating;
    // Compared with equality, not as a bit: the rocket's own flags are cleared only when this is
    // the sole step requested.
    if (flags == UpdateStep::ClearDisplayFlags)
        m_displayFlags &= ~kDisplayFlagsCleared;
    if (flags & UpdateStep::AssignOwner) {
        // A pass of its own over all stage lists, including inactive ones, so that every part
        // knows its rocket before any later step on another part asks for it.
        for (const CRocketPartList *list : {&m_stage3Parts, &m_stage2Parts, &m_stage1Parts})
            updatePartList(*list, UpdateStep::AssignOwner);
        // Taken out so the walk below does not repeat it. If it was the only step, flags is now 0
        // and that walk is left out.
        flags &= ~UpdateStep::AssignOwner;
    }
    // Stations in one walk, when no other step changes the lengths they add up.
    if ((flags & UpdateStep::Stations) && !(flags & (UpdateStep::Scale | UpdateStep::Recalculate))) {
        // For Stations with InsideTubes, for example, the stations are done here and the walk
        // below handles InsideTubes alone.
        computeStations();
        flags &= ~UpdateStep::Stations;
    }
    // Parts that size themselves from their neighbours read stations while they recalculate.
    std::optional<StationPass> stations;
    if (flags & UpdateStep::Recalculate)
        stations.emplace(*this, true);
    // No step left for the parts: no walk over them.
    if (flags != 0) {
        for (const CRocketPartList *list : activeStageLists())
            updatePartList(*list, flags);
    }
    // Ended by hand, because otherwise the pass would last until the method returns and still be
    // open during RecalculateData.
    stations.reset();
    --m_updating;
    if (flags & UpdateStep::Recalculate) {
        // The parts have just been computed, so they are not marked for another round;
        // m_recalculate still makes RecalculateData do its work.
        m_partsChanged = false;
        m_recalculate = true;
        RecalculateData();
    }
}

CRocket *CRocket::cloneAndUpdate(int flags, CRocket *target) const
{
    // This rocket stays as it is; the steps run on the copy. A null copy is passed on without an
    // update.
    CRocket *copy = clone(target);
    if (copy)
        copy->updateParts(flags);
    return copy;
}

void CRocket::scaleDesign(double factor)
{
    // Zero, negative factors and 1 leave the design untouched and request no recalculation.
    if (factor <= 0 || factor == 1)
        return;
    // updatePart receives flags only, so the factor reaches it through this member and must be set
    // before the update.
    m_scaleFactor = factor;
    updateParts(UpdateStep::Scale);
    // Every part changed: the next recalculation computes each part once, from the parts all scaled.
    m_partsChanged = true;
    m_recalculate = true;
}

void CRocket::removeMotorsAndRecalculate()
{
    updateParts(UpdateStep::UnloadMotors);
    // Needed by hand: partChanged ignores the parts during updateParts, and the motor steps alone
    // do not start a recalculation there.
    m_recalculate = true;
    RecalculateData();
}

void CRocket::restoreMotorsAndRecalculate()
{
    updateParts(UpdateStep::RestoreMotors);
    m_recalculate = true;
    RecalculateData();
}

bool CRocket::recalculatePartMasses(int flags)
{
    CRocketPartArray parts;
    // Appends from the highest present stage down to stage 1. With no stage the array stays empty
    // and the result is false.
    for (int stageNumber = presentStages(); stageNumber >= 1; --stageNumber)
        collectStageParts(stageNumber, parts, flags, false);
    const StationPass stations(*this);
    // The parts' own recalculation (a pod laying out its contents, a ring sizing itself) is no change
    // of the design that would make the next recalculation compute every part again.
    ++m_updating;
    bool changed = false;
    for (int i = 0; i < parts.count(); ++i) {
        CRocketPart *part = parts.at(i);
        const double before = part->calcMass();
        part->setRecalculate(true);
        part->calculateMass(false);
        ++m_partMassComputations;
        // Exact comparison: the smallest difference counts as a change, and so does a result that
        // is not a number. The computation stands above it, so every part is computed even once a
        // change is known.
        changed = changed || !(part->calcMass() == before);
    }
    --m_updating;
    return changed;
}

bool CRocket::applyEngineSet(const CEngineSet &loadout)
{
    // A serial number not found in the active stages and a part that is no body tube both end as
    // null here, giving false.
    auto *mount = dynamic_cast<CBodyTube *>(findBySerialNo(loadout.mountSerialNo()));
    return mount && mount->applyLoadout(loadout);
}

bool CRocket::anyMotorLoaded() const
{
    CRocketPartList mounts;
    // Includes stages beyond the current count. The collecting call appends, so one list gathers
    // the mounts of all three.
    for (const CRocketPartList *list : {&m_stage3Parts, &m_stage2Parts, &m_stage1Parts})
        collectPartsToList(*list, mounts, PartSelection::MotorMounts);
    return std::any_of(mounts.begin(), mounts.end(), [](const CRocketPart *part) {
        const auto *mount = dynamic_cast<const CBodyTube *>(part);
        return mount && mount->hasMotor();
    });
}

bool CRocket::firstFinish(QString &name, int32_t &code)
{
    // The position is kept in the rocket, so two listings cannot run interleaved; starting one
    // restarts the other.
    m_finishCursor = 0;
    return nextFinish(name, code);
}

bool CRocket::nextFinish(QString &name, int32_t &code)
{
    // At the end name and code keep their former values, so the caller must go by the result.
    if (m_finishCursor < 0 || m_finishCursor >= static_cast<int32_t>(std::size(kFinishNames)))
        return false;
    name = QLatin1String(kFinishNames[m_finishCursor]);
    // The code is the position before the step: the first call gives "Polished" with 0, the fourth
    // "Unfinished" with 3, the fifth returns false.
    code = m_finishCursor++;
    return true;
}

bool CRocket::setViewStageCountClamped(int32_t count)
{
    // Only the upper end is limited: with two stages a request for 3 stores 2. The result tells
    // whether the stored value changed, so repeating that request returns false.
    const int32_t clamped = std::min(count, m_stageCount);
    const bool changed = clamped != m_viewStageCount;
    m_viewStageCount = clamped;
    return changed;
}

bool CRocket::setViewStageCountEditClamped(int32_t count)
{
    // Same rule for a separate value; changing one leaves the other alone.
    const int32_t clamped = std::min(count, m_stageCount);
    const bool changed = clamped != m_viewStageCountEdit;
    m_viewStageCountEdit = clamped;
    return changed;
}

void CRocket::setScrollPosition(int32_t x, int32_t y)
{
    m_scrollPosX = x;
    m_scrollPosY = y;
}

void CRocket::scrollPosition(int32_t &x, int32_t &y) const
{
    x = m_scrollPosX;
    y = m_scrollPosY;
}

void CRocket::setScrollPositionEdit(int32_t x, int32_t y)
{
    m_scrollPosXEdit = x;
    m_scrollPosYEdit = y;
}

void CRocket::scrollPositionEdit(int32_t &x, int32_t &y) const
{
    x = m_scrollPosXEdit;
    y = m_scrollPosYEdit;
}

bool CRocket::textureOptionEnabled() const
{
    // Without design settings the option counts as off.
    return theDesignSettings && theDesignSettings->option(OrvexOption::EnableTexture);
}
