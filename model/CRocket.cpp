#include "model/CRocket.h"

#include "app/global/COrvexGlobal.h"

#include <algorithm>
#include <iterator>

namespace {

// Conditions on a part's own values that some selection rows add to its type.
enum class Condition { Always, MotorMount, NotInsideTube, CenteringRing, CenteringRingOrBulkhead };

struct SelectionRow
{
    int flag;
    int32_t partTypes;
    Condition condition;
};

const SelectionRow kSelectionRows[] = {
    {PartSelection::MotorMounts, PartType::BodyTube, Condition::MotorMount},
    {PartSelection::Rings, PartType::Ring, Condition::Always},
    {PartSelection::RecoveryDevices, PartType::Parachute | PartType::Streamer, Condition::Always},
    {PartSelection::CenteringRings, PartType::Ring, Condition::CenteringRing},
    {PartSelection::OuterParts,
     PartType::NoseCone | PartType::Transition | PartType::FinSet | PartType::TubeFinSet | PartType::RingTail
         | PartType::LaunchLug | PartType::ExternalPod,
     Condition::Always},
    {PartSelection::OuterParts, PartType::BodyTube, Condition::NotInsideTube},
    {PartSelection::AerodynamicParts,
     PartType::NoseCone | PartType::Transition | PartType::FinSet | PartType::CustomFinSet | PartType::TubeFinSet
         | PartType::RingTail | PartType::ExternalPod,
     Condition::Always},
    {PartSelection::AerodynamicParts, PartType::BodyTube, Condition::NotInsideTube},
    {PartSelection::StructuralParts,
     PartType::NoseCone | PartType::BodyTube | PartType::Transition | PartType::FinSet | PartType::CustomFinSet
         | PartType::RingTail,
     Condition::Always},
    {PartSelection::StructuralParts, PartType::Ring, Condition::CenteringRingOrBulkhead},
    {PartSelection::BodyTubes, PartType::BodyTube, Condition::Always},
    {PartSelection::FinSets, PartType::FinSet | PartType::CustomFinSet | PartType::RingTail, Condition::Always},
    {PartSelection::ExternalPods, PartType::ExternalPod, Condition::Always},
};

// An integer or flag element of the part's own table (a body tube's or ring's), 0 when it has none.
int32_t elementValue(const CRocketPart *part, const char *name)
{
    QString text;
    return part->elementTextByName(name, text) ? text.toInt() : 0;
}

bool conditionHolds(const CRocketPart *part, Condition condition)
{
    switch (condition) {
    case Condition::Always:
        return true;
    case Condition::MotorMount:
        return elementValue(part, "IsMotorMount") != 0;
    case Condition::NotInsideTube:
        return elementValue(part, "IsInsideTube") == 0;
    case Condition::CenteringRing:
        return elementValue(part, "UsageCode") == 0;
    case Condition::CenteringRingOrBulkhead: {
        const int32_t usage = elementValue(part, "UsageCode");
        return usage == 0 || usage == 1;
    }
    }
    return false;
}

} // namespace

CRocket::CRocket() = default;

CRocket::~CRocket()
{
    for (CRocketPartList *list : {&m_stage3Parts, &m_stage2Parts, &m_stage1Parts})
        qDeleteAll(*list);
}

CRocketPartList &CRocket::stagePartsByNumber(int stageNumber)
{
    switch (stageNumber) {
    case 1:
        return m_stage3Parts;
    case 2:
        return m_stage2Parts;
    default:
        return m_stage1Parts;
    }
}

CRocketPartList &CRocket::stagePartsByIndex(int stageIndex)
{
    switch (stageIndex) {
    case 0:
        return m_stage1Parts;
    case 1:
        return m_stage2Parts;
    default:
        return m_stage3Parts;
    }
}

QList<const CRocketPartList *> CRocket::activeStageLists() const
{
    QList<const CRocketPartList *> lists{&m_stage3Parts};
    if (m_stageCount >= 2)
        lists.append(&m_stage2Parts);
    if (m_stageCount >= 3)
        lists.append(&m_stage1Parts);
    return lists;
}

bool CRocket::partMatches(const CRocketPart *part, int flags) const
{
    if (!part)
        return false;
    if (flags == PartSelection::All)
        return true;
    if ((flags & PartSelection::ExcludeRemoved) && part->removed())
        return false;
    return std::any_of(std::begin(kSelectionRows), std::end(kSelectionRows), [part, flags](const SelectionRow &row) {
        return (flags & row.flag) && (part->partType() & row.partTypes) && conditionHolds(part, row.condition);
    });
}

void CRocket::countParts(const CRocketPartList &list, int &count, int flags) const
{
    for (const CRocketPart *part : list) {
        if (partMatches(part, flags))
            ++count;
        countParts(part->attachedParts(), count, flags);
    }
}

CRocketPart *CRocket::parentInList(const CRocketPartList &list, const CRocketPart *part) const
{
    for (CRocketPart *candidate : list) {
        const CRocketPartList &attached = candidate->attachedParts();
        if (std::find(attached.begin(), attached.end(), part) != attached.end())
            return candidate;
        if (CRocketPart *parent = parentInList(candidate->attachedParts(), part))
            return parent;
    }
    return nullptr;
}

CRocketPart *CRocket::parentOf(const CRocketPart *part, bool skipSubAssemblies) const
{
    for (const CRocketPartList *list : activeStageLists()) {
        CRocketPart *parent = parentInList(*list, part);
        if (!parent)
            continue;
        if (skipSubAssemblies && parent->partType() == PartType::SubAssembly)
            return parentOf(parent, true);
        return parent;
    }
    return nullptr;
}

bool CRocket::lookUpMaterial(const QString &material, int32_t &densityType, double &density) const
{
    if (material.isEmpty() || !theOrvexGlobal)
        return false;
    int kind = 0;
    double value = 0;
    if (!theOrvexGlobal->materialDatabase.densityOf(material, kind, value))
        return false;
    densityType = kind;
    density = value;
    return true;
}

void CRocket::designFolder(QString &text) const
{
    const int slash = m_fileName.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0)
        text = m_fileName.left(slash);
}

bool CRocket::everyStageHasMotorMount()
{
    std::fill(std::begin(m_motorMountCounts), std::end(m_motorMountCounts), 0);
    bool everyStage = true;
    for (int stageNumber = 1; stageNumber <= std::min<int32_t>(m_stageCount, 3); ++stageNumber) {
        int &count = m_motorMountCounts[stageNumber - 1];
        countParts(stagePartsByNumber(stageNumber), count, PartSelection::MotorMounts);
        everyStage = everyStage && count > 0;
    }
    return everyStage;
}

int CRocket::motorMountCount(int stageNumber) const
{
    return stageNumber >= 1 && stageNumber <= 3 ? m_motorMountCounts[stageNumber - 1] : 0;
}
