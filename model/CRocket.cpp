/*
 * Holds a rocket design of up to three stages: its settings, coefficient tables, part trees, event
 * list and dimension markers, with copying, comparison, writing and part searches over them. An
 * element index leads to storage through ownMember or, for groups of numbers, through fourValues,
 * and the generic text, copy and reset code is built on those two. The rocket owns the objects in
 * its lists. Searches walk the stage trees; ParentIndexScope and StationPass are scope objects
 * that keep parent links and tube places reusable while they live, and both may be nested.
 */
#include "model/CRocket.h"

#include "foundation/NumericHelpers.h"
#include "foundation/QzanElementSpecTable.h"
#include "foundation/QzanErrors.h"
#include "foundation/QzanNumberText.h"
#include "foundation/QzanTextLists.h"
#include "model/CDesignSettings.h"
#include "model/PartTreeWalk.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <iterator>
#include <vector>

namespace {

// Order matters: an entry's position is its element index, so this table, the RocketElement values
// and the array in ownMember have to change together. The names of the child lists are also the
// names writeChildLists writes.
const QzanElementSpec kRocketElements[] = {
    {"Name", QzanElementKind::Element, QzanValueType::Text},
    {"CalculateCD", QzanElementKind::Element, QzanValueType::None},
    {"ProCalculateCD", QzanElementKind::Element, QzanValueType::None},
    {"ProCalculateCN", QzanElementKind::Element, QzanValueType::None},
    {"FixedCd", QzanElementKind::Element, QzanValueType::Number},
    {"FixedCd2", QzanElementKind::Element, QzanValueType::Number},
    {"FixedCd3", QzanElementKind::Element, QzanValueType::Number},
    {"FixedCd2Alone", QzanElementKind::Element, QzanValueType::Number},
    {"FixedCd3Alone", QzanElementKind::Element, QzanValueType::Number},
    {"Cd3", QzanElementKind::ChildList, QzanValueType::None},
    {"Cd32", QzanElementKind::ChildList, QzanValueType::None},
    {"Cd321", QzanElementKind::ChildList, QzanValueType::None},
    {"Cb3", QzanElementKind::ChildList, QzanValueType::None},
    {"Cb32", QzanElementKind::ChildList, QzanValueType::None},
    {"Cb321", QzanElementKind::ChildList, QzanValueType::None},
    {"CNa3", QzanElementKind::ChildList, QzanValueType::None},
    {"CNa32", QzanElementKind::ChildList, QzanValueType::None},
    {"CNa321", QzanElementKind::ChildList, QzanValueType::None},
    {"CP3", QzanElementKind::ChildList, QzanValueType::None},
    {"CP32", QzanElementKind::ChildList, QzanValueType::None},
    {"CP321", QzanElementKind::ChildList, QzanValueType::None},
    {"StageCount", QzanElementKind::Element, QzanValueType::Integer},
    {"Stage3Mass", QzanElementKind::Element, QzanValueType::Mass},
    {"Stage2Mass", QzanElementKind::Element, QzanValueType::Mass},
    {"Stage1Mass", QzanElementKind::Element, QzanValueType::Mass},
    {"Stage321CG", QzanElementKind::Element, QzanValueType::Length},
    {"Stage32CG", QzanElementKind::Element, QzanValueType::Length},
    {"Stage3CG", QzanElementKind::Element, QzanValueType::Length},
    {"Stage2CGAlone", QzanElementKind::Element, QzanValueType::Length},
    {"Stage1CGAlone", QzanElementKind::Element, QzanValueType::Length},
    {"CPCalcFlags", QzanElementKind::Element, QzanValueType::Integer},
    {"LaunchGuideLength", QzanElementKind::Element, QzanValueType::Length},
    {"UseKnownMass", QzanElementKind::Element, QzanValueType::None},
    {"DefaultFinish", QzanElementKind::Element, QzanValueType::Integer},
    {"FinishMedium", QzanElementKind::Element, QzanValueType::Integer},
    {"FinishCoatCount", QzanElementKind::Element, QzanValueType::Integer},
    {"GlueType", QzanElementKind::Element, QzanValueType::Integer},
    {"Comments", QzanElementKind::Element, QzanValueType::Text},
    {"Designer", QzanElementKind::Element, QzanValueType::Text},
    {"Revisions", QzanElementKind::Element, QzanValueType::Text},
    {"CPSimFlags", QzanElementKind::Element, QzanValueType::Integer},
    {"LastSerialNumber", QzanElementKind::Element, QzanValueType::Integer},
    {"SimulationEventList", QzanElementKind::ChildList, QzanValueType::None},
    {"DisplayFlags", QzanElementKind::Element, QzanValueType::Integer},
    {"MetricsFlags", QzanElementKind::Element, QzanValueType::Integer},
    {"CameraState", QzanElementKind::Element, QzanValueType::Text},
    {"Stage3Parts", QzanElementKind::ChildList, QzanValueType::None},
    {"Stage2Parts", QzanElementKind::ChildList, QzanValueType::None},
    {"Stage1Parts", QzanElementKind::ChildList, QzanValueType::None},
    {"BarromanXN", QzanElementKind::Element, QzanValueType::Number},
    {"BarrowmanCNa", QzanElementKind::Element, QzanValueType::Number},
    {"OrvexXN", QzanElementKind::Element, QzanValueType::Number},
    {"OrvexCNa", QzanElementKind::Element, QzanValueType::Number},
    {"OrvexCNa90", QzanElementKind::Element, QzanValueType::Number},
    {"OrvexXN90", QzanElementKind::Element, QzanValueType::Number},
    {"ViewType", QzanElementKind::Element, QzanValueType::Integer},
    {"ViewStageCount", QzanElementKind::Element, QzanValueType::Integer},
    {"ViewTypeEdit", QzanElementKind::Element, QzanValueType::Integer},
    {"ViewStageCountEdit", QzanElementKind::Element, QzanValueType::Integer},
    {"ZoomFactor", QzanElementKind::Element, QzanValueType::Number},
    {"ZoomFactorEdit", QzanElementKind::Element, QzanValueType::Number},
    {"ScrollPosX", QzanElementKind::Element, QzanValueType::Integer},
    {"ScrollPosY", QzanElementKind::Element, QzanValueType::Integer},
    {"ScrollPosXEdit", QzanElementKind::Element, QzanValueType::Integer},
    {"ScrollPosYEdit", QzanElementKind::Element, QzanValueType::Integer},
    {"ThreeDFlags", QzanElementKind::Element, QzanValueType::Integer},
    {"ThreeDFlagsEdit", QzanElementKind::Element, QzanValueType::Integer},
    {"UseModelSprite", QzanElementKind::Element, QzanValueType::None},
    {"SpritePath", QzanElementKind::Element, QzanValueType::Text},
    {"SpritePrefix", QzanElementKind::Element, QzanValueType::Text},
    {"StaticMarginRef", QzanElementKind::Element, QzanValueType::Integer},
    {"UserRefDiameter", QzanElementKind::Element, QzanValueType::Length},
    {"SideMarkerHeight", QzanElementKind::Element, QzanValueType::Length},
    {"SideDimensionHeight", QzanElementKind::Element, QzanValueType::Length},
    {"BaseMarkerHeight", QzanElementKind::Element, QzanValueType::Length},
    {"BaseDimensionHeight", QzanElementKind::Element, QzanValueType::Length},
    {"ShowGlideCP", QzanElementKind::Element, QzanValueType::None},
    {"ShowGridTypeSide", QzanElementKind::Element, QzanValueType::Integer},
    {"ShowGridTypeBase", QzanElementKind::Element, QzanValueType::Integer},
    {"GridSpacing", QzanElementKind::Element, QzanValueType::Length},
    {"GridOpacity", QzanElementKind::Element, QzanValueType::Number},
    {"GridColor", QzanElementKind::Element, QzanValueType::None},
    {"MaxDiaWithFins", QzanElementKind::Element, QzanValueType::Length},
    {"MaxDiaWithoutFins", QzanElementKind::Element, QzanValueType::Length},
    {"MaxLenWithFins", QzanElementKind::Element, QzanValueType::Length},
    {"MaxLenWithoutFins", QzanElementKind::Element, QzanValueType::Length},
    {"MinXExtent", QzanElementKind::Element, QzanValueType::Length},
    {"MaxXExtent", QzanElementKind::Element, QzanValueType::Length},
    {"CalculatedMaxStageDia", QzanElementKind::Element, QzanValueType::Number},
    {"CalculatedStageLen", QzanElementKind::Element, QzanValueType::Number},
    {"SideViewDims", QzanElementKind::ChildList, QzanValueType::None},
    {"BaseViewDims", QzanElementKind::ChildList, QzanValueType::None},
    {"VertViewDims", QzanElementKind::ChildList, QzanValueType::None},
    {"CalculatedMass", QzanElementKind::RuntimeOnly, QzanValueType::Number},
    {"CalculatedCG", QzanElementKind::RuntimeOnly, QzanValueType::Number},
    {"CutoutCPLoc", QzanElementKind::RuntimeOnly, QzanValueType::Number},
    {"CutoutCPForce", QzanElementKind::RuntimeOnly, QzanValueType::Number},
    {"Recalculate", QzanElementKind::RuntimeOnly, QzanValueType::None},
    {"FileName", QzanElementKind::RuntimeOnly, QzanValueType::Text},
};

constexpr int kElementCount = static_cast<int>(std::size(kRocketElements));
constexpr int kFirstTable = RocketElement::Cd3;
// Twelve tables, four quantities with three entries each. The subtraction relies on Cd3 to CP321
// being consecutive, as does the indexing of m_tables by element minus kFirstTable.
constexpr int kTableCount = RocketElement::CP321 - RocketElement::Cd3 + 1;
constexpr double kRocketEqualTolerance = 0.000001;

// Conditions on a part's own values that some selection rows add to its type.
enum class Condition { Always, MotorMount, NotInsideTube, CenteringRing, CenteringRingOrBulkhead };

// One rule of partMatches: a part fits when the caller's flags include flag, its type is among the
// bits of partTypes and the condition holds.
struct SelectionRow
{
    int flag;
    int32_t partTypes;
    Condition condition;
};

// Rows sharing a flag are alternatives, so one matching row is enough. AerodynamicParts, for
// example, takes a nose cone unconditionally through one row, but a body tube through another row
// that demands it is not inside a tube.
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

// Evaluated after the type test in partMatches, so each condition is asked just of part types its
// row names.
bool conditionHolds(const CRocketPart *part, Condition condition)
{
    switch (condition) {
    case Condition::Always:
        return true;
    case Condition::MotorMount:
        return part->isMotorMount();
    case Condition::NotInsideTube:
        return !part->isInsideTube();
    case Condition::CenteringRing:
        return part->usageCode() == 0;
    // Usage code 0 is the centering ring accepted by the case above; this case also lets code 1
    // through.
    case Condition::CenteringRingOrBulkhead: {
        const int32_t usage = part->usageCode();
        return usage == 0 || usage == 1;
    }
    }
    // Reached just for a value outside the enumeration, since each listed case returns.
    return false;
}

// Deletes the objects of the owned list that the given list does not hold, then takes over the
// given list.
template <typename T> void takeOver(QList<T *> &owned, const QList<T *> &given)
{
    // The copy keeps the old pointers reachable after the assignment. It also makes it harmless to
    // pass the owned list itself, because then every object is found in the given list and none is
    // deleted.
    const QList<T *> previous = owned;
    owned = given;
    // Objects in both lists survive: with A, B owned and B, C given, A alone is deleted and the
    // rocket now owns B and C.
    for (T *object : previous) {
        if (!given.contains(object))
            delete object;
    }
}

template <typename T> void deleteAll(QList<T *> &list)
{
    qDeleteAll(list);
    list.clear();
}

// The target list's objects deleted, then a copy of each object of the source.
template <typename T> void cloneList(const QList<T *> &source, QList<T *> &target)
{
    // Empties the target before reading the source, so the two must be different lists; otherwise
    // the objects to copy would be gone.
    deleteAll(target);
    for (const T *object : source)
        target.append(object->clone());
}

// Passing both end iterators makes lists of different length unequal instead of reading past the
// shorter one. Order counts: the same objects in another sequence compare as different.
template <typename T, typename Equal> bool sameLists(const QList<T *> &a, const QList<T *> &b, Equal equal)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [equal](const T *x, const T *y) { return equal(*x, *y); });
}

} // namespace

const char *const CRocket::kXmlName = "RocketDesign";

// The table is built on the first call and shared by all rockets afterwards.
const QzanElementSpecTable &CRocket::specTable()
{
    static const QzanElementSpecTable table(kRocketElements);
    return table;
}

// Starting values come from resetToDefaults, so a new setting needs its default there to be the
// same in a fresh and in a reset rocket.
CRocket::CRocket()
{
    resetToDefaults();
}

CRocket::~CRocket()
{
    deleteListContents();
}

// Frees the owned objects and leaves the seven lists empty, which lets the destructor and
// resetToDefaults share it and makes a second call harmless.
void CRocket::deleteListContents()
{
    deleteAll(m_simulationEventList);
    for (CRocketPartList *list : {&m_stage3Parts, &m_stage2Parts, &m_stage1Parts})
        deleteAll(*list);
    for (CRocketDimensionMarkerList *list : {&m_sideViewDims, &m_baseViewDims, &m_vertViewDims})
        deleteAll(*list);
}

// Builds an array of member references in element order and picks one by index. An entry in the
// wrong place would connect a name to another member's storage, so insert new ones at the same
// position as in kRocketElements.
QzanElementMember CRocket::ownMember(int index) const
{
    // The same lookup serves reading and writing, hence the cast. Const callers must only read
    // through the result.
    auto *self = const_cast<CRocket *>(this);
    // Maps a table element to its slot in m_tables: Cd3 gives slot 0 and CP321 slot 11.
    const auto table = [self](int element) { return QzanChildListMember{&self->m_tables[element - kFirstTable]}; };
    // Placeholder for groups of numbers, which have no single member. It keeps later entries at
    // the right position, while fourValues supplies the actual storage.
    const std::monostate fourValues;
    const QzanElementMember members[] = {
        &self->m_name,
        &self->m_calculateCD,
        &self->m_proCalculateCD,
        &self->m_proCalculateCN,
        &self->m_fixedCd,
        &self->m_fixedCd2,
        &self->m_fixedCd3,
        &self->m_fixedCd2Alone,
        &self->m_fixedCd3Alone,
        table(RocketElement::Cd3),
        table(RocketElement::Cd32),
        table(RocketElement::Cd321),
        table(RocketElement::Cb3),
        table(RocketElement::Cb32),
        table(RocketElement::Cb321),
        table(RocketElement::CNa3),
        table(RocketElement::CNa32),
        table(RocketElement::CNa321),
        table(RocketElement::CP3),
        table(RocketElement::CP32),
        table(RocketElement::CP321),
        &self->m_stageCount,
        &self->m_stage3Mass,
        &self->m_stage2Mass,
        &self->m_stage1Mass,
        &self->m_stage321CG,
        &self->m_stage32CG,
        &self->m_stage3CG,
        &self->m_stage2CGAlone,
        &self->m_stage1CGAlone,
        &self->m_cpCalcFlags,
        &self->m_launchGuideLength,
        &self->m_useKnownMass,
        &self->m_defaultFinish,
        &self->m_finishMedium,
        &self->m_finishCoatCount,
        &self->m_glueType,
        &self->m_comments,
        &self->m_designer,
        &self->m_revisions,
        &self->m_cpSimFlags,
        &self->m_lastSerialNumber,
        QzanChildListMember{&self->m_simulationEventList},
        &self->m_displayFlags,
        &self->m_metricsFlags,
        &self->m_cameraState,
        QzanChildListMember{&self->m_stage3Parts},
        QzanChildListMember{&self->m_stage2Parts},
        QzanChildListMember{&self->m_stage1Parts},
        fourValues, // BarromanXN
        fourValues, // BarrowmanCNa
        fourValues, // OrvexXN
        fourValues, // OrvexCNa
        fourValues, // OrvexCNa90
        fourValues, // OrvexXN90
        &self->m_viewType,
        &self->m_viewStageCount,
        &self->m_viewTypeEdit,
        &self->m_viewStageCountEdit,
        &self->m_zoomFactor,
        &self->m_zoomFactorEdit,
        &self->m_scrollPosX,
        &self->m_scrollPosY,
        &self->m_scrollPosXEdit,
        &self->m_scrollPosYEdit,
        &self->m_threeDFlags,
        &self->m_threeDFlagsEdit,
        &self->m_useModelSprite,
        &self->m_spritePath,
        &self->m_spritePrefix,
        &self->m_staticMarginRef,
        &self->m_userRefDiameter,
        &self->m_sideMarkerHeight,
        &self->m_sideDimensionHeight,
        &self->m_baseMarkerHeight,
        &self->m_baseDimensionHeight,
        &self->m_showGlideCP,
        &self->m_showGridTypeSide,
        &self->m_showGridTypeBase,
        &self->m_gridSpacing,
        &self->m_gridOpacity,
        &self->m_gridColor,
        &self->m_maxDiaWithFins,
        &self->m_maxDiaWithoutFins,
        &self->m_maxLenWithFins,
        &self->m_maxLenWithoutFins,
        &self->m_minXExtent,
        &self->m_maxXExtent,
        fourValues, // CalculatedMaxStageDia
        fourValues, // CalculatedStageLen
        QzanChildListMember{&self->m_sideViewDims},
        QzanChildListMember{&self->m_baseViewDims},
        QzanChildListMember{&self->m_vertViewDims},
        fourValues, // CalculatedMass
        fourValues, // CalculatedCG
        fourValues, // CutoutCPLoc
        fourValues, // CutoutCPForce
        &self->m_recalculate,
        &self->m_fileName,
    };
    // Catches a missing or surplus entry at build time. It compares sizes alone, so two swapped
    // entries would still compile.
    static_assert(std::size(members) == std::size(kRocketElements), "one member per rocket element");
    return ownEntry(members, index);
}

// Gives the first of CombinationCount numbers, or null for an element that is not such a group.
// Loops over all element indexes use the null to skip the rest, so a group added here is at once
// reset, cloned, moved and compared.
double *CRocket::fourValues(int index) const
{
    auto *self = const_cast<CRocket *>(this);
    switch (index) {
    case RocketElement::BarromanXN:
        return self->m_barromanXN;
    case RocketElement::BarrowmanCNa:
        return self->m_barrowmanCNa;
    case RocketElement::OrvexXN:
        return self->m_orvexXN;
    case RocketElement::OrvexCNa:
        return self->m_orvexCNa;
    case RocketElement::OrvexCNa90:
        return self->m_orvexCNa90;
    case RocketElement::OrvexXN90:
        return self->m_orvexXN90;
    case RocketElement::CalculatedMaxStageDia:
        return self->m_calculatedMaxStageDia;
    case RocketElement::CalculatedStageLen:
        return self->m_calculatedStageLen;
    case RocketElement::CalculatedMass:
        return self->m_calculatedMass;
    case RocketElement::CalculatedCG:
        return self->m_calculatedCG;
    case RocketElement::CutoutCPLoc:
        return self->m_cutoutCPLoc;
    case RocketElement::CutoutCPForce:
        return self->m_cutoutCPForce;
    default:
        return nullptr;
    }
}

// A group is written as one comma-separated text in array order; the base class handles the other
// elements.
bool CRocket::elementTextAt(int index, QString &text) const
{
    const double *values = fourValues(index);
    if (!values)
        return ElementTable::elementTextAt(index, text);
    QStringList parts;
    std::transform(values, values + CombinationCount, std::back_inserter(parts), formatNumberText);
    text = parts.join(QLatin1Char(','));
    return true;
}

// Reads what elementTextAt writes and also accepts spaces as separators. Surplus numbers are
// ignored, and positions the text does not reach keep their values: "5" changes the first number
// alone.
int32_t CRocket::setElementTextAt(int index, const QString &text)
{
    double *values = fourValues(index);
    if (!values)
        return ElementTable::setElementTextAt(index, text);
    QStringList parts;
    splitStringList(parts, text, QStringLiteral("[ ,]"));
    for (int i = 0; i < std::min<int>(CombinationCount, parts.size()); ++i) {
        // Zero replaces the old number before the conversion, so it remains if the conversion
        // stores nothing.
        values[i] = 0;
        QzanElementText::toDouble(parts[i], values[i]);
    }
    return QzanResult::Ok;
}

// For a group this is the address of its first number, so a caller has to treat it as an array of
// CombinationCount doubles.
void *CRocket::elementAddress(int index)
{
    if (double *values = fourValues(index))
        return values;
    return ElementTable::elementAddress(index);
}

int32_t CRocket::writeChildren(QzanXmlFile &file) const
{
    return writeChildLists(file);
}

int32_t CRocket::writeChildrenB(QzanXmlStream &stream) const
{
    return writeChildLists(stream);
}

// Shared by both writers so that they produce the same sequence: tables, events, parts of stages
// 3, 2 and 1, then the markers. The first result other than Ok ends the writing and is returned.
template <typename Writer> int32_t CRocket::writeChildLists(Writer &writer) const
{
    for (int k = 0; k < kTableCount; ++k) {
        // Wraps the single table in a one-element array, so that it can go through the same
        // list-writing call as the real lists.
        const std::array<const CPolynomialData *, 1> table{&m_tables[k]};
        if (const int32_t result = writeChildList(writer, QLatin1String(elementName(kFirstTable + k)), table))
            return result;
    }
    const auto listName = [this](int element) { return QLatin1String(elementName(element)); };
    // From here each list is written only if the previous one succeeded, which keeps the first
    // error as the result.
    int32_t result = writeChildList(writer, listName(RocketElement::SimulationEventList), m_simulationEventList);
    if (result == QzanResult::Ok)
        result = writeChildList(writer, listName(RocketElement::Stage3Parts), m_stage3Parts);
    if (result == QzanResult::Ok)
        result = writeChildList(writer, listName(RocketElement::Stage2Parts), m_stage2Parts);
    if (result == QzanResult::Ok)
        result = writeChildList(writer, listName(RocketElement::Stage1Parts), m_stage1Parts);
    if (result == QzanResult::Ok)
        result = writeChildList(writer, listName(RocketElement::SideViewDims), m_sideViewDims);
    if (result == QzanResult::Ok)
        result = writeChildList(writer, listName(RocketElement::BaseViewDims), m_baseViewDims);
    if (result == QzanResult::Ok)
        result = writeChildList(writer, listName(RocketElement::VertViewDims), m_vertViewDims);
    return result;
}

// Deletes the parts, events and markers as well as restoring settings, so pointers to those
// objects are invalid afterwards. The int argument is not used.
void CRocket::resetToDefaults(int)
{
    m_name.clear();
    m_calculateCD = true;
    m_proCalculateCD = true;
    m_proCalculateCN = true;
    m_fixedCd = 0.75;
    m_fixedCd2 = 0.8;
    m_fixedCd3 = 0.81;
    m_fixedCd2Alone = 0.95;
    m_fixedCd3Alone = 0.95;
    for (CPolynomialData &table : m_tables)
        table.reset();
    m_stageCount = 1;
    m_stage3Mass = 0;
    m_stage2Mass = 0;
    m_stage1Mass = 0;
    m_stage321CG = 0;
    m_stage32CG = 0;
    m_stage3CG = 0;
    m_stage2CGAlone = 0;
    m_stage1CGAlone = 0;
    // Exactly one method is set, as repairLoadedValues requires.
    m_cpCalcFlags = CPMethod::Orvex;
    m_launchGuideLength = 914.4;
    m_useKnownMass = false;
    m_defaultFinish = 0;
    m_finishMedium = 0;
    m_finishCoatCount = 1;
    m_glueType = 0;
    m_comments.clear();
    m_designer.clear();
    m_revisions.clear();
    m_cpSimFlags = CPMethod::Orvex;
    m_lastSerialNumber = 0;
    m_displayFlags = 0;
    m_metricsFlags = 0;
    m_cameraState.clear();
    deleteListContents();
    // Visits all elements and zeroes those that fourValues recognises, so no separate list of the
    // groups has to be kept here.
    for (int index = 0; index < kElementCount; ++index) {
        if (double *values = fourValues(index))
            std::fill(values, values + CombinationCount, 0.0);
    }
    m_viewType = 0;
    // The view counts start at 1, the lowest value repairLoadedValues accepts.
    m_viewStageCount = 1;
    m_viewTypeEdit = 0;
    m_viewStageCountEdit = 1;
    m_zoomFactor = 0;
    m_zoomFactorEdit = 0;
    m_scrollPosX = 0;
    m_scrollPosY = 0;
    m_scrollPosXEdit = 0;
    m_scrollPosYEdit = 0;
    m_threeDFlags = 0;
    m_threeDFlagsEdit = 0;
    m_useModelSprite = false;
    m_spritePath.clear();
    m_spritePrefix.clear();
    m_staticMarginRef = 0;
    m_userRefDiameter = 0;
    m_sideMarkerHeight = 10;
    m_sideDimensionHeight = 10;
    m_baseMarkerHeight = 10;
    m_baseDimensionHeight = 10;
    m_showGlideCP = false;
    m_showGridTypeSide = 0;
    m_showGridTypeBase = 0;
    m_gridSpacing = 10;
    m_gridOpacity = 0.15;
    m_gridColor = QzanColor(QStringLiteral("black"));
    m_maxDiaWithFins = 0;
    m_maxDiaWithoutFins = 0;
    m_maxLenWithFins = 0;
    m_maxLenWithoutFins = 0;
    m_minXExtent = 0;
    m_maxXExtent = 0;
    m_recalculate = true;
    m_fileName.clear();
}

// Makes a deep copy: the target gets its own clones of the parts, events and markers, and the
// objects it held before are deleted. With a null target the caller receives a new rocket to own.
CRocket *CRocket::clone(CRocket *target) const
{
    if (!target)
        target = new CRocket;
    // Needed because cloneList empties the target first, which would destroy the objects about to
    // be copied.
    if (target == this)
        return target;
    copyOwnElements(*target);
    // The groups are copied separately, since ownMember has no member to offer for them. Both
    // rockets use the same index, so a non-null source means a non-null target.
    for (int index = 0; index < kElementCount; ++index) {
        if (const double *values = fourValues(index))
            std::copy(values, values + CombinationCount, target->fourValues(index));
    }
    for (int k = 0; k < kTableCount; ++k)
        m_tables[k].clone(&target->m_tables[k]);
    cloneList(m_simulationEventList, target->m_simulationEventList);
    cloneList(m_stage3Parts, target->m_stage3Parts);
    cloneList(m_stage2Parts, target->m_stage2Parts);
    cloneList(m_stage1Parts, target->m_stage1Parts);
    cloneList(m_sideViewDims, target->m_sideViewDims);
    cloneList(m_baseViewDims, target->m_baseViewDims);
    cloneList(m_vertViewDims, target->m_vertViewDims);
    return target;
}

// Takes over the source's list objects without cloning them. Settings, number groups and tables
// are copied, so the source keeps those but ends with seven empty lists.
void CRocket::moveFrom(CRocket &source)
{
    // Without this exit the lists would be emptied by deleteAll before being swapped with
    // themselves.
    if (&source == this)
        return;
    source.copyOwnElements(*this);
    for (int index = 0; index < kElementCount; ++index) {
        if (const double *values = source.fourValues(index))
            std::copy(values, values + CombinationCount, fourValues(index));
    }
    for (int k = 0; k < kTableCount; ++k)
        source.m_tables[k].clone(&m_tables[k]);
    // The old objects go first, so the swap hands the source an empty list and each moved object
    // has a single owner.
    const auto move = [](auto &from, auto &to) {
        deleteAll(to);
        to.swap(from);
    };
    move(source.m_simulationEventList, m_simulationEventList);
    move(source.m_stage3Parts, m_stage3Parts);
    move(source.m_stage2Parts, m_stage2Parts);
    move(source.m_stage1Parts, m_stage1Parts);
    move(source.m_sideViewDims, m_sideViewDims);
    move(source.m_baseViewDims, m_baseViewDims);
    move(source.m_vertViewDims, m_vertViewDims);
    // The moved parts, at every depth of the trees, must refer to this rocket now, so this runs
    // after the lists have changed hands.
    for (const CRocketPartList *list : {&m_stage3Parts, &m_stage2Parts, &m_stage1Parts})
        parttree::forEach(*list, [this](CRocketPart *part) { part->setRocket(this); });
}

// Goes from plain settings through number groups and tables to the lists, and stops at the first
// difference, so the deep comparison of part trees comes into play just when everything before it
// agrees.
bool CRocket::isEqual(const CRocket &other) const
{
    if (!ownElementsEqual(other))
        return false;
    for (int index = 0; index < kElementCount; ++index) {
        const double *values = fourValues(index);
        // The null test skips elements that are not groups. The numbers may differ within the
        // tolerance, so values that changed slightly through rounding still count as equal.
        if (values && !std::equal(values, values + CombinationCount, other.fourValues(index),
                                  [](double a, double b) { return nearlyEqual(a, b, kRocketEqualTolerance); }))
            return false;
    }
    for (int k = 0; k < kTableCount; ++k) {
        if (!m_tables[k].isEqual(other.m_tables[k]))
            return false;
    }
    const auto sameEvents = [](const CSimulationEvent &a, const CSimulationEvent &b) { return a.equals(b); };
    const auto sameParts = [](const CRocketPart &a, const CRocketPart &b) { return a.isEqual(b); };
    const auto sameMarkers = [](const CRocketDimensionMarker &a, const CRocketDimensionMarker &b) {
        return a.isEqual(b);
    };
    // Lists are compared by content, not by pointer, so a clone can equal its original.
    return sameLists(m_simulationEventList, other.m_simulationEventList, sameEvents)
        && sameLists(m_stage3Parts, other.m_stage3Parts, sameParts)
        && sameLists(m_stage2Parts, other.m_stage2Parts, sameParts)
        && sameLists(m_stage1Parts, other.m_stage1Parts, sameParts)
        && sameLists(m_sideViewDims, other.m_sideViewDims, sameMarkers)
        && sameLists(m_baseViewDims, other.m_baseViewDims, sameMarkers)
        && sameLists(m_vertViewDims, other.m_vertViewDims, sameMarkers);
}

// The argument is a number of stages, and any value other than 1 or 2 selects the third
// coefficient. setFixedCd uses the same mapping, so a value set can be read back with the same
// argument.
double CRocket::fixedCd(int stages) const
{
    switch (stages) {
    case 1:
        return m_fixedCd;
    case 2:
        return m_fixedCd2;
    default:
        return m_fixedCd3;
    }
}

void CRocket::setFixedCd(double cd, int stages)
{
    switch (stages) {
    case 1:
        m_fixedCd = cd;
        break;
    case 2:
        m_fixedCd2 = cd;
        break;
    default:
        m_fixedCd3 = cd;
        break;
    }
}

// Positions count from the stage 3 list: a part there gives 1, one in the stage 2 list 2 and, with
// three stages, one in the stage 1 list 3. Attached parts are found too. The result is also 1 for
// a part in none of the searched lists, so it does not prove that the part belongs to the rocket.
int CRocket::stagePositionOfPart(const CRocketPart *part) const
{
    if (m_stageCount < 2 || listContainsPart(m_stage3Parts, part))
        return 1;
    if (listContainsPart(m_stage2Parts, part))
        return 2;
    if (m_stageCount == 3 && listContainsPart(m_stage1Parts, part))
        return 3;
    return 1;
}

// The rocket becomes the owner of the given objects, and those it held before and does not find in
// the new list are deleted. The setters for parts and markers below work the same way.
void CRocket::setSimulationEventList(const CSimulationEventList &events)
{
    takeOver(m_simulationEventList, events);
}

void CRocket::setStage3Parts(const CRocketPartList &parts)
{
    takeOver(m_stage3Parts, parts);
}

void CRocket::setStage2Parts(const CRocketPartList &parts)
{
    takeOver(m_stage2Parts, parts);
}

void CRocket::setStage1Parts(const CRocketPartList &parts)
{
    takeOver(m_stage1Parts, parts);
}

void CRocket::setSideViewDims(const CRocketDimensionMarkerList &markers)
{
    takeOver(m_sideViewDims, markers);
}

void CRocket::setBaseViewDims(const CRocketDimensionMarkerList &markers)
{
    takeOver(m_baseViewDims, markers);
}

void CRocket::setVertViewDims(const CRocketDimensionMarkerList &markers)
{
    takeOver(m_vertViewDims, markers);
}

// Lengths are stored in millimetres and converted on reading. An index outside the array gives 0,
// which a caller cannot tell from a stored 0.
double CRocket::calculatedStageLength(int index, int unit) const
{
    if (index < 0 || index >= CombinationCount)
        return 0;
    return fromMm(m_calculatedStageLen[index], unit);
}

double CRocket::calculatedMaxStageDiameter(int combination, int unit) const
{
    if (combination < 0 || combination >= CombinationCount)
        return 0;
    return fromMm(m_calculatedMaxStageDia[combination], unit);
}

CRocketPart *CRocket::findNoseCone() const
{
    return findNoseConeInList(m_stage3Parts);
}

// A nose cone directly in the list wins at once, even if a subassembly before it holds one.
// Otherwise the result comes from the last subassembly that contains one. Parts attached to
// anything but a subassembly are not searched.
CRocketPart *CRocket::findNoseConeInList(const CRocketPartList &list) const
{
    CRocketPart *candidate = nullptr;
    for (CRocketPart *part : list) {
        if (part->partType() == PartType::NoseCone)
            return part;
        if (part->partType() == PartType::SubAssembly) {
            // Remembers the find but keeps looking, since a later entry of this list may itself be
            // a nose cone.
            if (CRocketPart *inside = findNoseConeInList(part->attachedParts()))
                candidate = inside;
        }
    }
    return candidate;
}

// Also empties the per-combination part arrays, which resetToDefaults does not touch.
void CRocket::resetForLoad()
{
    resetToDefaults();
    for (CRocketPartArray &parts : m_combinationParts)
        parts.clearAndFree();
}

// Brings stage counts and the calculation method into their permitted range and tells whether
// anything had to change.
bool CRocket::repairLoadedValues()
{
    // Limits a value to 1 up to high and reports a change: with high 3, 0 becomes 1, 5 becomes 3,
    // and 2 stays.
    const auto clamp = [](int32_t &value, int32_t high) {
        const int32_t repaired = std::max<int32_t>(1, std::min(value, high));
        const bool changed = repaired != value;
        value = repaired;
        return changed;
    };
    bool changed = clamp(m_stageCount, 3);
    // The stage count has to be repaired before this, as it is the upper limit for both views. A
    // stage count of 5 and a view count of 4 both end as 3. The |= keeps each call running
    // whatever the earlier ones returned.
    changed |= clamp(m_viewStageCount, m_stageCount);
    changed |= clamp(m_viewStageCountEdit, m_stageCount);
    // Masks out other bits before checking that exactly one method is set. With none or several
    // set, the whole field becomes Orvex, which drops the other bits too.
    const int32_t methods = m_cpCalcFlags & (CPMethod::Barrowman | CPMethod::Cutout | CPMethod::Orvex);
    const bool oneMethod = methods == CPMethod::Barrowman || methods == CPMethod::Cutout || methods == CPMethod::Orvex;
    if (!oneMethod) {
        m_cpCalcFlags = CPMethod::Orvex;
        changed = true;
    }
    return changed;
}

// Numbers run opposite to the list names: 1 is the stage 3 list, which is in use in every design,
// and 3 the stage 1 list. Any other number also gives the stage 1 list.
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

// Here the index follows the list names, 0 for stage 1 and 2 for stage 3, so it is not simply the
// stage number less one. Index 0 corresponds to number 3 in stagePartsByNumber.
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

// Gives one to three lists, starting with stage 3. The pointers refer to the member lists
// themselves, so the stored result stays right when parts are added or removed and is rebuilt only
// when the number of stages changes.
QList<const CRocketPartList *> CRocket::activeStageLists() const
{
    // Each comparison adds 0 or 1, which also bounds odd stage counts: 0 gives one list and 7
    // gives three.
    const int count = 1 + (m_stageCount >= 2) + (m_stageCount >= 3);
    if (count != m_activeStageListCount) {
        const CRocketPartList *const ordered[] = {&m_stage3Parts, &m_stage2Parts, &m_stage1Parts};
        m_activeStageLists = QList<const CRocketPartList *>(ordered, ordered + count);
        m_activeStageListCount = count;
    }
    return m_activeStageLists;
}

// Combined flags widen the selection: a part matching a row of any requested flag is accepted.
// ExcludeRemoved works the other way and rejects.
bool CRocket::partMatches(const CRocketPart *part, int flags) const
{
    if (!part)
        return false;
    // Tested for equality and before the removal check, so All by itself accepts removed parts as
    // well.
    if (flags == PartSelection::All)
        return true;
    if ((flags & PartSelection::ExcludeRemoved) && part->removed())
        return false;
    return std::any_of(std::begin(kSelectionRows), std::end(kSelectionRows), [part, flags](const SelectionRow &row) {
        return (flags & row.flag) && (part->partType() & row.partTypes) && conditionHolds(part, row.condition);
    });
}

// Adds to count without clearing it, so a caller can total several lists but must set the starting
// value itself.
void CRocket::countParts(const CRocketPartList &list, int &count, int flags) const
{
    parttree::forEach(list, [this, &count, flags](const CRocketPart *part) {
        if (partMatches(part, flags))
            ++count;
    });
}

// Compares addresses, so an equal copy of the part does not count as contained.
bool CRocket::listContainsPart(const CRocketPartList &list, const CRocketPart *part) const
{
    return parttree::find(list, [part](const CRocketPart *candidate) { return candidate == part; });
}

// Walks the tree until it meets the part and notes the parent handed along with it. A null result
// does not say whether the part was missing or had no parent, which is why parentOf then tries the
// next list.
CRocketPart *CRocket::parentInList(const CRocketPartList &list, const CRocketPart *part) const
{
    CRocketPart *found = nullptr;
    parttree::find(
        list, nullptr,
        [part, &found](const CRocketPart *candidate, CRocketPart *parent) {
            if (candidate != part)
                return false;
            found = parent;
            return true;
        },
        [](const CRocketPart *) { return true; });
    return found;
}

// Records each part's parent and row once, so parentOf can answer without walking the trees. Only
// the outermost scope does the work; the lists must not change during the walk, because the levels
// hold pointers to them.
CRocket::ParentIndexScope::ParentIndexScope(const CRocket &rocket) : m_rocket(rocket)
{
    // The count rises even when a nested scope returns here, which keeps it in step with the
    // decrement in the destructor.
    if (m_rocket.m_parentIndexScopes++ > 0)
        return;
    // A stamp no part holds yet, of this rocket or any other.
    static std::atomic<quint64> lastStamp{0};
    // Incrementing before use makes 1 the first stamp, leaving 0 to mean that no index is active.
    // One counter serves all rockets, so a part arriving with another rocket's stamp cannot pass
    // for indexed here.
    const quint64 stamp = ++lastStamp;
    m_rocket.m_parentIndexStamp = stamp;
    // Every part of the lists' trees, with the part holding it and its row, without recursion: a
    // tree may be deeper than the call stack.
    struct Level
    {
        const CRocketPartList *parts;
        CRocketPart *owner;
        int next;
    };
    std::vector<Level> levels;
    for (const CRocketPartList *list : m_rocket.activeStageLists())
        levels.push_back({list, nullptr, 0});
    while (!levels.empty()) {
        // This reference becomes invalid when push_back grows the vector, so the owner and row are
        // used before the new level is added at the end of the loop.
        Level &level = levels.back();
        if (level.next >= level.parts->size()) {
            levels.pop_back();
            continue;
        }
        const int row = level.next++;
        CRocketPart *part = level.parts->at(row);
        part->setIndexedParent(level.owner, row, stamp);
        // The const access selects the read-only list. Its address is kept in the new level, so it
        // must be the part's own list and not a temporary copy.
        const CRocketPartList &attached = std::as_const(*part).attachedParts();
        if (!attached.isEmpty())
            levels.push_back({&attached, part, 0});
    }
}

// Clearing the stamp is enough to retire the index: the parts keep their old marks, but parentOf
// no longer accepts them.
CRocket::ParentIndexScope::~ParentIndexScope()
{
    if (--m_rocket.m_parentIndexScopes == 0)
        m_rocket.m_parentIndexStamp = 0;
}

// Holds a parent index for its whole life, already in place when the stations are computed. A
// nested pass relies on the stations of the outer one unless computeAlways asks for a fresh
// computation.
CRocket::StationPass::StationPass(CRocket &rocket, bool computeAlways) : m_rocket(rocket), m_parents(rocket)
{
    // The increment stands on the left of the && so that it happens in every case; the destructor
    // always takes one away.
    if (m_rocket.m_stationPasses++ > 0 && !computeAlways)
        return;
    m_rocket.computeStations();
    // Tube places found earlier were derived from the previous stations, so the next request has
    // to collect them again.
    m_rocket.m_tubePlacesFound = false;
}

// Once the last pass ends, the tube places may no longer be reused, because nothing keeps them in
// step with the stations.
CRocket::StationPass::~StationPass()
{
    if (--m_rocket.m_stationPasses == 0)
        m_rocket.m_tubePlacesFound = false;
}

// Called after a change below holder, it recomputes the stations of the attached parts instead of
// the whole rocket, and does nothing when the stations are not being kept. Stored tube places are
// corrected in position, so their indexes stay valid.
void CRocket::keepStationsFresh(const CRocketPart &holder)
{
    if (!stationsFresh())
        return;
    // A subassembly does not serve as the reference for the parts it holds; the nearest holder
    // above that is not a subassembly does.
    const CRocketPart *parent = holder.partType() == PartType::SubAssembly ? parentOf(&holder, true) : &holder;
    // No such holder means there is no part to compute relative to, so the whole rocket is done
    // and the tube places are dropped.
    if (!parent) {
        computeStations();
        m_tubePlacesFound = false;
        return;
    }
    double unused = 0;
    computeListStations(holder.attachedParts(), parent, unused);
    if (!m_tubePlacesFound)
        return;
    // Covers the full tree below holder, not just its direct children. Parts that are not indexed
    // tubes are passed over.
    parttree::forEach(holder.attachedParts(), [this](const CRocketPart *part) {
        const auto found = m_tubePlaceIndex.constFind(part);
        if (found == m_tubePlaceIndex.constEnd())
            return;
        TubePlace &kept = m_tubePlaces[size_t(found.value())];
        // The comparison below is a negated equality, so a front or back that is not a number also
        // marks the order as outdated. A change of x or y alone keeps it.
        const TubePlace place = tubePlaceOf(part);
        // The order by fronts holds while no front or back moved.
        if (!(place.front == kept.front && place.back == kept.back))
            m_tubeOrderFresh = false;
        kept = place;
    });
}

// The initial zeros remain for any value the two calls do not set. Front, back and offsets are all
// requested in millimetres, the unit tubePlacesNear searches in.
CRocket::TubePlace CRocket::tubePlaceOf(const CRocketPart *tube) const
{
    TubePlace place{tube, 0, 0, 0, 0};
    partExtent(tube, place.front, place.back, LengthUnit::Millimeter);
    radialOffsetOf(tube, place.x, place.y, LengthUnit::Millimeter);
    return place;
}

// Collects the body tubes of the active stages, including nested ones, in walking order. The
// reference and pointers into it last until the next rebuild, which clears the vector.
const std::vector<CRocket::TubePlace> &CRocket::tubePlaces()
{
    if (m_tubePlacesFound)
        return m_tubePlaces;
    m_tubePlaces.clear();
    m_tubePlaceIndex.clear();
    // Lets parentOf calls made during the walk use the index instead of searching the trees for
    // each tube.
    const ParentIndexScope parents(*this);
    for (int stageNumber = 1; stageNumber <= 3; ++stageNumber) {
        // The first stage is visited whatever the stage count says; the others need a count that
        // includes them.
        if (stageNumber > 1 && m_stageCount < stageNumber)
            break;
        parttree::forEach(stagePartsByNumber(stageNumber), [this](const CRocketPart *part) {
            if (part->partType() != PartType::BodyTube)
                return;
            // The size before the insertion is the index the new place will get, so this line has
            // to precede the push_back.
            m_tubePlaceIndex.insert(part, int(m_tubePlaces.size()));
            m_tubePlaces.push_back(tubePlaceOf(part));
        });
    }
    // The result is marked as reusable only while the stations are kept fresh. Otherwise each call
    // collects the tubes again.
    m_tubePlacesFound = stationsFresh();
    // The sorted indexes refer to the old vector and have to be rebuilt before the next range
    // search.
    m_tubeOrderFresh = false;
    return m_tubePlaces;
}

// Returns candidates, not exact hits: every tube that can meet the range is included, and some
// that end before it may be too. Callers must test the overlap themselves and must not keep the
// pointers past a rebuild of the places.
void CRocket::tubePlacesNear(double frontMm, double backMm, std::vector<const TubePlace *> &found)
{
    found.clear();
    // Has to run before the order flag is read, since a rebuild in this call clears that flag.
    const std::vector<TubePlace> &places = tubePlaces();
    if (!m_tubeOrderFresh) {
        m_tubesByFront.clear();
        m_tubesWithoutExtent.clear();
        m_longestTubeMm = 0;
        for (int i = 0; i < int(places.size()); ++i) {
            const TubePlace &place = places[size_t(i)];
            // Values that are not finite would spoil the sort order and the longest extent, so
            // such tubes go into a list of their own.
            const bool finite = std::isfinite(place.front) && std::isfinite(place.back);
            (finite ? m_tubesByFront : m_tubesWithoutExtent).push_back(i);
            if (finite)
                m_longestTubeMm = std::max(m_longestTubeMm, place.back - place.front);
        }
        std::stable_sort(m_tubesByFront.begin(), m_tubesByFront.end(),
                         [&places](int a, int b) { return places[size_t(a)].front < places[size_t(b)].front; });
        m_tubeOrderFresh = true;
    }
    // Tubes without a usable extent cannot be ruled out by position, so they are candidates for
    // every range.
    std::vector<int> near = m_tubesWithoutExtent;
    // A range without finite limits cannot be searched either, so all tubes are returned.
    if (!std::isfinite(frontMm) || !std::isfinite(backMm)) {
        near = m_tubesByFront;
        near.insert(near.end(), m_tubesWithoutExtent.begin(), m_tubesWithoutExtent.end());
    } else {
        // A place that meets the range ends after its front, so it starts at most the longest
        // extent before it.
        const auto byFront = [&places](int index, double value) { return places[size_t(index)].front < value; };
        // With a longest tube of 300 and a range of 500 to 600, the search starts at fronts of 200
        // and stops after 600. A tube from 200 to 250 is included although it ends too early.
        auto from = std::lower_bound(m_tubesByFront.begin(), m_tubesByFront.end(), frontMm - m_longestTubeMm, byFront);
        for (; from != m_tubesByFront.end() && places[size_t(*from)].front <= backMm; ++from)
            near.push_back(*from);
    }
    // Sorting the indexes restores the walking order of tubePlaces, so the result does not depend
    // on the order by fronts.
    std::sort(near.begin(), near.end());
    for (int index : near)
        found.push_back(&places[size_t(index)]);
}

// Uses the parent index when the part carries the current stamp and searches the active trees
// otherwise, so it also works outside a ParentIndexScope. Gives null for a null part or when no
// parent is found.
CRocketPart *CRocket::parentOf(const CRocketPart *part, bool skipSubAssemblies) const
{
    while (part) {
        CRocketPart *parent = nullptr;
        // For an indexed part a null parent is a final answer, meaning the top level of a stage,
        // so no search follows.
        if (m_parentIndexStamp != 0 && part->indexStamp() == m_parentIndexStamp) {
            parent = part->indexedParent();
        } else {
            for (const CRocketPartList *list : activeStageLists()) {
                parent = parentInList(*list, part);
                if (parent)
                    break;
            }
        }
        // When subassemblies are to be skipped, the loop goes on from the subassembly just found:
        // for a tube holding a subassembly that holds a ring, the ring's parent is the tube.
        if (!parent || !skipSubAssemblies || parent->partType() != PartType::SubAssembly)
            return parent;
        part = parent;
    }
    return nullptr;
}

// Looks the material up into local variables first, so both outputs keep the caller's values when
// the name is empty, the settings do not exist or the material is unknown.
bool CRocket::lookUpMaterial(const QString &material, int32_t &densityType, double &density) const
{
    if (material.isEmpty() || !theDesignSettings)
        return false;
    int kind = 0;
    double value = 0;
    if (!theDesignSettings->materialDatabase.densityOf(material, kind, value))
        return false;
    densityType = kind;
    density = value;
    return true;
}

// Cuts the file name before its last slash, so "designs/one" gives "designs". A name without a
// slash leaves the text as it was, so the caller can preset a fallback.
void CRocket::designFolder(QString &text) const
{
    const int slash = m_fileName.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0)
        text = m_fileName.left(slash);
}

// Counts the motor mounts of each stage and stores the counts for motorMountCount, which reports
// the state of the latest call here. Call it again after parts or the stage count change.
bool CRocket::everyStageHasMotorMount()
{
    // Clears all entries, since countParts adds to them and stages beyond the stage count must
    // read as 0.
    std::fill(std::begin(m_motorMountCounts), std::end(m_motorMountCounts), 0);
    bool everyStage = true;
    for (int stageNumber = 1; stageNumber <= std::min<int32_t>(m_stageCount, 3); ++stageNumber) {
        int &count = m_motorMountCounts[stageNumber - 1];
        countParts(stagePartsByNumber(stageNumber), count, PartSelection::MotorMounts);
        // The count is taken before this test and the loop does not stop at a stage without
        // mounts, so the counts of later stages are filled in too.
        everyStage = everyStage && count > 0;
    }
    return everyStage;
}

// Numbers follow stagePartsByNumber, so 1 refers to the stage 3 list. A number outside 1 to 3
// gives 0.
int CRocket::motorMountCount(int stageNumber) const
{
    return stageNumber >= 1 && stageNumber <= 3 ? m_motorMountCounts[stageNumber - 1] : 0;
}
