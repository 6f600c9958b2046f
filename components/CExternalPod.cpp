/*
 * Places a pod's attached parts in a row along its axis and seats the pod on its parent. Control
 * enters at calculateMass, which clears the Recalculate flag and calls layoutContents; that sets
 * the parts' positions first, then the pod's radial distance and last its angle. A change of angle
 * passes through rotateContents to rotateParts, which walks down the tree of parts and makes the
 * fin sets it turns recompute themselves. Lengths are worked out in mm, and the two AutoCalc flags
 * decide how much of the seating is done.
 */
#include "components/CExternalPod.h"

#include "foundation/QzanElementSpecTable.h"
#include "model/CRocket.h"

#include <algorithm>
#include <iterator>

namespace {

// The rows pair by position with the members listed in ownMember. The static_assert there compares
// only the counts, so swapping two rows compiles and exchanges their values.
const QzanElementSpec kElements[] = {
    {"Detachable", QzanElementKind::Element, QzanValueType::None},
    {"AutoCalcRadialDistance", QzanElementKind::Element, QzanValueType::None},
    {"AutoCalcRadialAngle", QzanElementKind::Element, QzanValueType::None},
};

bool isFinSet(const CRocketPart *part)
{
    // A custom fin set carries a part type of its own, so both types have to be tested. The part
    // must not be null.
    return part->partType() == PartType::FinSet || part->partType() == PartType::CustomFinSet;
}

} // namespace

const char *const CExternalPod::kXmlName = "ExternalPod";

const QzanElementSpecTable &CExternalPod::specTable()
{
    static const QzanElementSpecTable table(kElements, &CRocketPart::specTable());
    return table;
}

CExternalPod::CExternalPod()
{
    // A virtual call made in a constructor runs this class's version, even while an object of a
    // derived class is being built.
    initExternalPod();
}

void CExternalPod::initExternalPod()
{
    setPartType(PartType::ExternalPod);
    resetToDefaults(false);
}

QzanElementMember CExternalPod::ownMember(int index) const
{
    auto *self = const_cast<CExternalPod *>(this);
    const QzanElementMember members[] = {
        &self->m_detachable,
        &self->m_autoCalcRadialDistance,
        &self->m_autoCalcRadialAngle,
    };
    static_assert(std::size(members) == std::size(kElements), "one member per pod element");
    return ownEntry(members, index);
}

bool CExternalPod::scaleBy(double factor)
{
    CRocketPart::scaleBy(factor);
    return true;
}

void CExternalPod::resetToDefaults(bool includeBase)
{
    if (includeBase)
        CRocketPart::resetToDefaults(true);
    m_detachable = true;
    m_autoCalcRadialDistance = true;
    m_autoCalcRadialAngle = true;
}

void CExternalPod::databaseFileName(QString &text) const
{
    text.clear();
}

double CExternalPod::axialLength(int unit) const
{
    double length = 0;
    for (const CRocketPart *part : attachedParts())
        length += part->axialLength(unit);
    return length;
}

bool CExternalPod::calculateMass(bool)
{
    const bool wasRecalculating = recalculate();
    // The layout runs even when the flag was already clear; the earlier flag only decides the
    // result.
    setRecalculate(false);
    layoutContents();
    return wasRecalculating;
}

double CExternalPod::maxContentDiameter(int unit) const
{
    double largestMm = 0;
    for (const CRocketPart *part : attachedParts())
        largestMm = std::max(largestMm, part->bodyDiameter());
    return fromMm(largestMm, unit);
}

double CExternalPod::seatRadius(const CRocketPart *parent) const
{
    if (!parent)
        return 0;
    const double halfContent = maxContentDiameter(LengthUnit::Millimeter) / 2;
    switch (parent->partType()) {
    case PartType::BodyTube:
    case PartType::NoseCone:
    case PartType::Transition:
        // On a tube of 50 mm with contents up to 30 mm wide this gives 25 + 15 = 40 mm, so the two
        // surfaces just touch.
        return parent->bodyDiameter() / 2 + halfContent;
    case PartType::RingTail:
        return parent->od() / 2 + halfContent;
    case PartType::FinSet:
    case PartType::CustomFinSet: {
        // The pod hangs at the fin tips.
        const double bodyRadius = rocket() ? rocket()->bodyRadiusAtPart(parent, LengthUnit::Millimeter) : 0;
        return bodyRadius + parent->semiSpan() + halfContent;
    }
    default:
        return 0;
    }
}

void CExternalPod::layoutContents()
{
    double positionMm = 0;
    for (CRocketPart *part : attachedParts()) {
        const double lengthMm = part->axialLength(LengthUnit::Millimeter);
        part->setLocationMode(LocationMode::FromParentFront);
        // Parts 80, 300 and 120 mm long get Xb 0, 80 and 380. A fin set in the list takes up its
        // axial length as well.
        part->setXb(positionMm);
        positionMm += lengthMm;
        // Fin sets keep their angle and radial location; other parts are put back on the axis at
        // every layout.
        if (!isFinSet(part)) {
            part->setRadialAngle(0);
            part->setRadialLoc(0);
        }
    }
    // The contents moved: where stations are read during a recalculation, theirs are computed again.
    if (CRocket *owner = rocket())
        owner->keepStationsFresh(*this);
    if (!m_autoCalcRadialDistance && !m_autoCalcRadialAngle)
        return;
    const CRocketPart *parent = parentPart(true);
    const double radiusMm = seatRadius(parent);
    if (m_autoCalcRadialDistance)
        setRadialLoc(radiusMm);
    if (parent && isFinSet(parent) && m_autoCalcRadialAngle) {
        const double finAngle = parent->radialAngle();
        // The difference must be taken before setRadialAngle overwrites the old angle. With the
        // fins at 1.5 rad and the pod at 0.5 the contents turn by 1.0; the next layout finds 0 and
        // turns nothing.
        rotateContents(finAngle - radialAngle());
        setRadialAngle(finAngle);
    }
}

bool CExternalPod::rotateContents(double angle)
{
    if (angle == 0)
        return false;
    return rotateParts(attachedParts(), angle, 1);
}

bool CExternalPod::rotateParts(const CRocketPartList &parts, double angle, int depth)
{
    bool turned = false;
    for (CRocketPart *part : parts) {
        const bool finSet = isFinSet(part);
        // Body parts of the pod's own list lie on its axis.
        if (depth == 1 && m_autoCalcRadialAngle && !finSet)
            continue;
        part->setRadialAngle(part->radialAngle() + angle);
        turned = true;
        if (finSet) {
            // The flag is set first because a custom fin set computes only while Recalculate is
            // set. The walk stops here and does not go on to parts attached to the fin set.
            part->setRecalculate(true);
            part->calculateMass(false);
        } else {
            rotateParts(part->attachedParts(), angle, depth + 1);
        }
    }
    return turned;
}
