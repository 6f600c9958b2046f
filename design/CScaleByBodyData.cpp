/*
 * Holds one tube size of a design. The constructor reads it from the first part, sameSize()
 * decides whether another part's size belongs with it, and setReplacement() records a chosen tube
 * with its scale.
 */
#include "design/CScaleByBodyData.h"

#include "components/CRingTail.h"
#include "components/CTubeFinSet.h"
#include "foundation/NumericHelpers.h"
#include "model/CBodyTube.h"

#include <QCoreApplication>

namespace {

constexpr double kSameDiameterMm = 0.01;

} // namespace

CScaleByBodyData::CScaleByBodyData(CRocketPart *part)
    : parts{part}
{
    switch (part ? part->partType() : 0) {
    case PartType::BodyTube: {
        const auto *tube = static_cast<const CBodyTube *>(part);
        mfg = tube->partMfg();
        partNo = tube->partNo();
        id = tube->id();
        od = tube->od();
        break;
    }
    case PartType::TubeFinSet: {
        const auto *fins = static_cast<const CTubeFinSet *>(part);
        id = fins->id();
        od = fins->od();
        break;
    }
    case PartType::RingTail: {
        const auto *ring = static_cast<const CRingTail *>(part);
        id = ring->id();
        od = ring->od();
        break;
    }
    default:
        break;
    }
}

CScaleByBodyData::~CScaleByBodyData() = default;

bool CScaleByBodyData::hasCatalogueId() const
{
    // The comparison uses "Custom" in the current language, so a name stored in another language
    // counts as a catalogue maker.
    return !mfg.isEmpty() && mfg != QCoreApplication::translate("CScaleByBodyData", "Custom");
}

bool CScaleByBodyData::sameSize(const CScaleByBodyData &other) const
{
    if (hasCatalogueId() && other.hasCatalogueId())
        return mfg == other.mfg && partNo == other.partNo;
    // Reached when either side lacks a catalogue id, so a catalogue tube and a ring tail of equal
    // diameters match.
    return nearlyEqual(id, other.id, kSameDiameterMm) && nearlyEqual(od, other.od, kSameDiameterMm);
}

void CScaleByBodyData::setReplacement(const QString &mfgText, const QString &partNoText, double idMm, double odMm)
{
    newMfg = mfgText;
    newPartNo = partNoText;
    newId = idMm;
    newOd = odMm;
    // An OD of 24.8 replaced by 49.6 gives 2.
    scale = od > 0 ? newOd / od : 0;
}
