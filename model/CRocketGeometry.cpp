// CRocket: stations, axial extents, lengths, diameters, radial offsets and wetted surfaces.

#include "model/CRocket.h"

#include "foundation/NumericHelpers.h"
#include "model/PartTreeWalk.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMm = LengthUnit::Millimeter;
// Start value for the minimum searches; it is also what they return when there is no body part to
// measure.
constexpr double kNoDiameter = 1e10;

bool isType(const CRocketPart *part, int32_t types)
{
    // The mask may combine several types. Null gives false, so the result of a parent or end-part
    // lookup can be passed in unchecked.
    return part && (part->partType() & types);
}

// The axial offset (mm) of a part's front from its parent's front.
double offsetInParent(const CRocketPart *part, const CRocketPart *parent)
{
    // From the parent's base, xb counts forwards: a parent of 500 mm, a part of 80 mm and an xb of
    // 10 put the front at 410 mm.
    if (part->locationMode() == LocationMode::FromParentBase)
        return parent->axialLength(kMm) - part->axialLength(kMm) - part->xb();
    return part->xb();
}

} // namespace

// Climbs from the part to its top-level ancestor, adding the offset at each step, then adds the
// body lengths ahead of that ancestor. Offsets of 50 and 120 mm behind 300 mm of body give a
// station of 470 mm.
void CRocket::computeStation(CRocketPart *part)
{
    // A station pass computed every part's station already; a search here would cost a walk of the
    // stage list for each part.
    if (stationsFresh())
        return;
    const CRocketPart *parent = parentOf(part, true);
    if (parent && part->locationMode() == LocationMode::FromNoseTip) {
        part->setStation(part->xb());
        return;
    }
    double station = 0;
    const CRocketPart *top = part;
    if (parent) {
        station = offsetInParent(part, parent);
        top = parent;
        for (const CRocketPart *above = parentOf(top, true); above; top = above, above = parentOf(top, true)) {
            // An ancestor placed from the nose tip already has an absolute position, so the climb
            // ends there and nothing above it or in front of it is added.
            if (top->locationMode() == LocationMode::FromNoseTip) {
                part->setStation(station + top->xb());
                return;
            }
            station += offsetInParent(top, above);
        }
    }
    // The top-level part stands behind the body parts in front of it, whatever its own Xb.
    for (const CRocketPartList *list : activeStageLists()) {
        // When a list does not hold the top part, its full body length stays in station, which is
        // how the stages ahead get counted before the next list is searched.
        if (addStagePositionBefore(*list, station, top, kMm))
            break;
    }
    part->setStation(station);
}

void CRocket::computeStations()
{
    // One position runs through all the stages, so each stage starts where the one before it
    // ended.
    double position = 0;
    for (const CRocketPartList *list : activeStageLists())
        computeListStations(*list, nullptr, position);
}

// A null parent marks the top level, where parts stand end to end at position. Below it a part is
// placed from its parent's station, so that station has to be set before the recursion goes down.
void CRocket::computeListStations(const CRocketPartList &list, const CRocketPart *parent, double &position)
{
    for (CRocketPart *part : list) {
        const bool group = isType(part, PartType::SubAssembly);
        if (!parent)
            part->setStation(position);
        else if (part->locationMode() == LocationMode::FromNoseTip)
            part->setStation(part->xb());
        else
            part->setStation(parent->station(kMm) + offsetInParent(part, parent));
        if (group) {
            // Its parts stand where it stands: in its parent, or end to end at the top.
            computeListStations(part->attachedParts(), parent, position);
            continue;
        }
        // A throwaway counter: parts with a parent neither read nor advance it.
        double inside = 0;
        computeListStations(part->attachedParts(), part, inside);
        // Only body parts move the position on. A nose cone of 200 mm and a tube of 500 mm stand
        // at 0 and 200, and the next part at 700.
        if (!parent && isType(part, PartType::NoseCone | PartType::BodyTube | PartType::Transition))
            position += part->axialLength(kMm);
    }
}

// Adds to station the lengths of the body parts in front of the part and returns true once it is
// found. On false, station has grown by the whole list. A subassembly has no length of its own
// here but is searched in place; parts attached to body parts are not searched.
bool CRocket::addStagePositionBefore(const CRocketPartList &list, double &station, const CRocketPart *part,
                                     int unit) const
{
    for (const CRocketPart *candidate : list) {
        if (candidate == part)
            return true;
        if (isType(candidate, PartType::NoseCone | PartType::BodyTube | PartType::Transition))
            station += candidate->axialLength(unit);
        else if (isType(candidate, PartType::SubAssembly)
                 && addStagePositionBefore(candidate->attachedParts(), station, part, unit))
            return true;
    }
    return false;
}

bool CRocket::partExtent(const CRocketPart *part, double &front, double &rear, int unit) const
{
    front = part->station(unit);
    rear = front + part->axialLength(unit);
    return true;
}

void CRocket::outlineExtent(const CRocketPart *part, double &front, double &rear, bool withFins) const
{
    partExtent(part, front, rear, kMm);
    if (withFins)
        part->extendToOutline(front, rear);
}

// minX and maxX are widened, never reset, so the caller sets the start values and can run several
// lists into one interval.
void CRocket::xExtentOfList(const CRocketPartList &list, double &minX, double &maxX, bool withFins) const
{
    for (const CRocketPart *part : list) {
        double front = 0;
        double rear = 0;
        outlineExtent(part, front, rear, withFins);
        minX = std::min(minX, front);
        maxX = std::max(maxX, rear);
        xExtentOfList(part->attachedParts(), minX, maxX, withFins);
    }
}

double CRocket::lengthOfList(const CRocketPartList &list, double runningLength, bool withFins) const
{
    // Starting from 0 keeps the nose tip in the interval: a list reaching from 700 to 1000 mm
    // measures 1000, not 300.
    double minX = 0;
    double maxX = 0;
    xExtentOfList(list, minX, maxX, withFins);
    return runningLength + std::fabs(maxX - minX);
}

double CRocket::spanOfLists(const QList<const CRocketPartList *> &lists, bool withFins) const
{
    double minX = 0;
    double maxX = 0;
    // The lists share one interval, so the result is the overall span and not the sum of the
    // separate lengths.
    for (const CRocketPartList *list : lists)
        xExtentOfList(*list, minX, maxX, withFins);
    return maxX - minX;
}

void CRocket::updateXExtents(bool withFins)
{
    double minX = 0;
    double maxX = 0;
    for (const CRocketPartList *list : activeStageLists())
        xExtentOfList(*list, minX, maxX, withFins);
    m_minXExtent = minX;
    m_maxXExtent = maxX;
}

double CRocket::updateMaxLength(bool withFins)
{
    const double length = spanOfLists(activeStageLists(), withFins);
    (withFins ? m_maxLenWithFins : m_maxLenWithoutFins) = length;
    return length;
}

double CRocket::updateStageLength(int combination)
{
    QList<const CRocketPartList *> lists = activeStageLists();
    // At least one and at most all active lists are taken: combination 2 of three stages measures
    // the first two. A combination outside 1 to 3 still returns a length but stores none.
    lists = lists.mid(0, std::max(1, std::min(combination, static_cast<int>(lists.size()))));
    const double length = spanOfLists(lists, false);
    if (combination >= 1 && combination < CombinationCount)
        m_calculatedStageLen[combination] = length;
    return length;
}

// The parts in m_stage3Parts start at 0, and each later stage starts at the stored length of the
// combination ahead of it. updateStageLength has to have filled those lengths, and an unknown
// serial number gives 0.
double CRocket::stageOffset(int32_t serialNo, int unit) const
{
    double offsetMm = 0;
    if (findBySerialNoInList(m_stage3Parts, serialNo))
        offsetMm = 0;
    else if (m_stageCount >= 2 && findBySerialNoInList(m_stage2Parts, serialNo))
        offsetMm = m_calculatedStageLen[1];
    else if (m_stageCount >= 3 && findBySerialNoInList(m_stage1Parts, serialNo))
        offsetMm = m_calculatedStageLen[2];
    return fromMm(offsetMm, unit);
}

double CRocket::partDiameter(const CRocketPart *part, bool withFins) const
{
    // The distance from the axis, looked up through the parents only for the types that use it.
    const auto offset = [this, part] {
        double y = 0;
        double z = 0;
        radialOffsetOf(part, y, z, kMm);
        return std::sqrt(y * y + z * z);
    };
    // Doubled because the offset is a radius, while the results here are diameters.
    const auto offsetWidth = [&offset] { return 2 * offset(); };
    // Adds the height to the parent's body diameter: fins of 40 mm semi-span on a 50 mm tube give
    // 130 mm. Other parents, or none, leave the height alone.
    const auto onParent = [this, part](double height) {
        const CRocketPart *parent = parentOf(part, true);
        if (isType(parent, PartType::BodyTube | PartType::Transition))
            return parent->bodyDiameter() + height;
        return height;
    };
    switch (part->partType()) {
    case PartType::NoseCone:
    case PartType::BodyTube:
    case PartType::Transition: {
        const double fromAxis = offset();
        // Off the axis this is the circle around the rocket's axis that encloses the body: a 50 mm
        // body offset by 30 mm gives 110 mm.
        return fromAxis != 0 ? (part->bodyDiameter() * 0.5 + fromAxis) * 2 : part->bodyDiameter();
    }
    case PartType::FinSet:
        return withFins ? onParent(2 * part->semiSpan() + offsetWidth()) : 0;
    case PartType::CustomFinSet:
        return withFins ? onParent(2 * part->effectiveSpan() + offsetWidth()) : 0;
    case PartType::TubeFinSet:
        return onParent(2 * part->od());
    case PartType::RingTail:
        return withFins ? part->od() + offsetWidth() : 0;
    default:
        return 0;
    }
}

double CRocket::maxDiameterOfList(const CRocketPartList &list, bool withFins) const
{
    double largest = 0;
    for (const CRocketPart *part : list) {
        double diameter = partDiameter(part, withFins);
        // Attached parts are visited only when fins count; otherwise just the list's own entries
        // are measured.
        if (withFins)
            diameter = std::max(diameter, maxDiameterOfList(part->attachedParts(), true));
        largest = std::max(largest, diameter);
    }
    return largest;
}

// The value without fins is the one staticMarginReferenceDiameter reads for reference 1, so it has
// to be refreshed after a change of body parts.
double CRocket::updateMaxDiameter(bool withFins)
{
    double largest = 0;
    for (const CRocketPartList *list : activeStageLists())
        largest = std::max(largest, maxDiameterOfList(*list, withFins));
    (withFins ? m_maxDiaWithFins : m_maxDiaWithoutFins) = largest;
    return largest;
}

double CRocket::stageMaxDiameter(int combination) const
{
    // The list m_stage3Parts counts for every combination; 2 adds m_stage2Parts, and 3 adds
    // m_stage1Parts as well.
    double largest = maxDiameterOfList(m_stage3Parts, false);
    if (combination == 2 || combination == 3)
        largest = std::max(largest, maxDiameterOfList(m_stage2Parts, false));
    if (combination == 3)
        largest = std::max(largest, maxDiameterOfList(m_stage1Parts, false));
    return largest;
}

double CRocket::updateStageMaxDiameter(int combination)
{
    const double largest = stageMaxDiameter(combination);
    if (combination >= 1 && combination < CombinationCount)
        m_calculatedMaxStageDia[combination] = largest;
    return largest;
}

double CRocket::referenceArea(int combination, int unit) const
{
    // Converting the diameter before squaring gives the area in the square of the unit: 50 mm
    // gives about 1963.5 mm².
    const double diameter = fromMm(stageMaxDiameter(combination), unit);
    return QzanConst::pi * (diameter / 2) * (diameter / 2);
}

double CRocket::minDiameterOfList(const CRocketPartList &list) const
{
    double smallest = kNoDiameter;
    for (const CRocketPart *part : list) {
        if (isType(part, PartType::NoseCone | PartType::BodyTube | PartType::Transition))
            smallest = std::min(smallest, part->bodyDiameter());
    }
    return smallest;
}

double CRocket::minDiameter() const
{
    double smallest = kNoDiameter;
    for (const CRocketPartList *list : activeStageLists())
        smallest = std::min(smallest, minDiameterOfList(*list));
    return smallest;
}

double CRocket::frontDiameterOfList(const CRocketPartList &list, bool &isNoseCone, int unit) const
{
    constexpr int32_t bodyParts = PartType::NoseCone | PartType::BodyTube | PartType::Transition;
    // The search goes down into subassemblies only, so a tube inside a body tube is not taken for
    // the front part.
    const CRocketPart *front = parttree::find(
        list, nullptr, [](const CRocketPart *part, const CRocketPart *) { return isType(part, bodyParts); },
        [](const CRocketPart *part) { return isType(part, PartType::SubAssembly); });
    isNoseCone = isType(front, PartType::NoseCone);
    if (!front)
        return 0;
    // A nose cone is measured at its base, since its front end is the tip.
    return isNoseCone ? front->rearDiameter(unit) : front->frontDiameter(unit);
}

double CRocket::frontDiameter(int unit) const
{
    bool isNoseCone = false;
    return frontDiameterOfList(m_stage3Parts, isNoseCone, unit);
}

double CRocket::staticMarginReferenceDiameter(int unit) const
{
    switch (m_staticMarginRef) {
    case 0:
        return frontDiameter(unit);
    case 1:
        return fromMm(m_maxDiaWithoutFins, unit);
    default:
        return fromMm(m_userRefDiameter, unit);
    }
}

double CRocket::noseLength(int unit) const
{
    double lengthMm = 0;
    // The first nose cone ends the search. Without one, each body tube overwrites the length, so
    // the last tube in the list counts.
    for (const CRocketPart *part : m_stage3Parts) {
        if (isType(part, PartType::NoseCone))
            return part->len(unit);
        if (isType(part, PartType::BodyTube))
            lengthMm = part->len();
    }
    return fromMm(lengthMm, unit);
}

void CRocket::noseShape(int32_t &shape, bool &isConical) const
{
    const CRocketPart *first = parttree::endPart(m_stage3Parts, true);
    // An empty list leaves both outputs as they were, so the caller has to give them start values.
    if (!first)
        return;
    if (isType(first, PartType::NoseCone)) {
        shape = first->shapeCode();
        isConical = shape == 0;
    } else {
        shape = 2;
        isConical = false;
    }
}

bool CRocket::stageTail(int stageNumber, double &front, double &rear, double &length, int unit) const
{
    front = 0;
    rear = 0;
    length = 0;
    if (stageNumber < 1 || stageNumber > 3)
        return false;
    return listTail(stageList(stageNumber), front, rear, length, unit);
}

bool CRocket::listTail(const CRocketPartList &list, double &front, double &rear, double &length, int unit) const
{
    front = 0;
    rear = 0;
    length = 0;
    const CRocketPart *last = parttree::endPart(list, false);
    if (isType(last, PartType::Transition)) {
        front = last->frontDiameter(unit);
        rear = last->rearDiameter(unit);
        length = last->len(unit);
        return true;
    }
    // A closing body tube has no tail, so the result is false, yet rear carries its diameter;
    // false therefore does not mean that all outputs are 0.
    if (isType(last, PartType::BodyTube))
        rear = last->od(unit);
    return false;
}

void CRocket::radialOffsetOf(const CRocketPart *part, double &y, double &z, int unit) const
{
    y = 0;
    z = 0;
    addRadialOffsets(part, y, z, unit);
}

void CRocket::addRadialOffsets(const CRocketPart *part, double &y, double &z, int unit) const
{
    // Sums the offsets of the part and all its ancestors. y and z are kept apart because opposite
    // offsets cancel: 30 and -30 mm leave the part on the axis.
    for (; part; part = parentOf(part, false)) {
        double partY = 0;
        double partZ = 0;
        part->radialOffset(partY, partZ, unit);
        y += partY;
        z += partZ;
    }
}

// Finds the body under the part's front edge. A fin set that starts 20 mm ahead of a tube at 300
// mm has its front at 280, so a neighbour reaching from 200 to 300 mm is returned. The stations of
// the part, its parent and the neighbours must be current.
CRocketPart *CRocket::partUnderFront(const CRocketPart *part) const
{
    CRocketPart *parent = parentOf(part, true);
    if (!parent)
        return nullptr;
    double front = 0;
    double rear = 0;
    double parentFront = 0;
    partExtent(part, front, rear, kMm);
    // The rear value is not needed, so both calls write to the same variable.
    partExtent(parent, parentFront, rear, kMm);
    if (!(parentFront > front))
        return parent;
    for (CRocketPart *sibling = siblingOf(parent, false); sibling; sibling = siblingOf(sibling, false)) {
        double siblingFront = 0;
        double siblingRear = 0;
        partExtent(sibling, siblingFront, siblingRear, kMm);
        // Both ends count, so where two neighbours touch, the first one reached wins. If none
        // fits, the parent is returned.
        if (siblingFront <= front && front <= siblingRear)
            return sibling;
    }
    return parent;
}

// Refreshes the stations that partUnderFront compares: the part's own and those of the list its
// parent stands in, which includes the parent itself.
void CRocket::placeBodyAround(CRocketPart *part)
{
    computeStation(part);
    CRocketPart *parent = parentOf(part, true);
    if (!parent)
        return;
    // The list holding the parent: its own parent's attached parts, or the stage list it heads.
    const CRocketPartList *list = nullptr;
    if (const CRocketPart *above = parentOf(parent, false)) {
        list = &above->attachedParts();
    } else {
        // Keeps the first stage list that contains the parent; if none does, list stays null and
        // no neighbour is updated.
        for (const CRocketPartList *stage : {&m_stage3Parts, &m_stage2Parts, &m_stage1Parts})
            list = !list && stage->contains(parent) ? stage : list;
    }
    if (list) {
        for (CRocketPart *neighbour : *list)
            computeStation(neighbour);
    }
}

double CRocket::bodyRadiusAtPart(const CRocketPart *part, int unit) const
{
    const CRocketPart *body = partUnderFront(part);
    if (!body)
        return 0;
    const double distance = part->station() - body->station();
    double radiusMm = 0;
    switch (body->partType()) {
    case PartType::NoseCone: {
        const double baseDia = body->rearDiameter();
        const double length = body->len();
        // Behind the end of the nose cone the base radius holds: base 50 mm, length 200 mm and
        // distance 210 mm give 25 mm. A cone without diameter or length leaves the radius at 0.
        if (baseDia > 0 && length > 0)
            radiusMm = distance > length ? baseDia / 2 : body->radiusAt(distance, kMm);
        break;
    }
    case PartType::BodyTube:
    case PartType::Transition:
        radiusMm = body->radiusAt(distance, kMm);
        break;
    default:
        break;
    }
    return fromMm(radiusMm, unit);
}

double CRocket::wettedSurfaceOfList(const CRocketPartList &list, int &highestFinish) const
{
    double surface = 0;
    for (const CRocketPart *part : list) {
        if (isSkipped(part))
            continue;
        // A tube inside another tube has no surface in the airflow, so it is left out.
        const bool outerBody = isType(part, PartType::NoseCone | PartType::Transition)
            || (isType(part, PartType::BodyTube) && !part->isInsideTube());
        if (!outerBody)
            continue;
        surface += part->wettedSurface();
        // The finish code is only ever raised, so one variable can run through several lists;
        // wettedSurface sets it to 0 first.
        highestFinish = std::max(highestFinish, part->finishCode());
    }
    return surface;
}

double CRocket::wettedSurface(int combination, int &highestFinish, int unit) const
{
    highestFinish = 0;
    double surfaceM2 = wettedSurfaceOfList(m_stage3Parts, highestFinish);
    if (combination == 2 || combination == 3)
        surfaceM2 += wettedSurfaceOfList(m_stage2Parts, highestFinish);
    if (combination == 3)
        surfaceM2 += wettedSurfaceOfList(m_stage1Parts, highestFinish);
    // The sum is treated as square metres, unlike the millimetre values used elsewhere here, so it
    // is converted from metres.
    return convertArea(surfaceM2, LengthUnit::Meter, unit, -1);
}
