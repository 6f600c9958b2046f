/*
 * Models the packed parachutes of a rocket: their mass, packed size, drag area and steady descent,
 * and the record fields exchanged with the parts database. Lengths are held in millimetres and
 * masses in grams; the accessors convert to the unit asked for, and the physics runs in metres and
 * kilograms. calculateMass works from the dimensions and the canopy material, while the descent
 * methods ask the rocket for the carried mass and combine it with Cd and area. m_descentRate is
 * both result and input: calculateDescentRate overwrites it, and calculateDiameterForDescentRate
 * reads it to set the diameter.
 */
#include "components/CParachute.h"

#include "components/RecoveryDescent.h"
#include "foundation/NumericHelpers.h"
#include "foundation/PolygonGeometry.h"
#include "foundation/QzanElementSpecTable.h"
#include "foundation/QzanPromptService.h"
#include "foundation/SolidGeometry.h"
#include "foundation/UnitFormat.h"
#include "model/CBodyTube.h"
#include "model/CDesignSettings.h"
#include "model/CRocket.h"
#include "motors/CPartsDatabase.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The order must match the member list in ownMember, which finds a member by its index here.
const QzanElementSpec kElements[] = {
    {"Dia", QzanElementKind::Element, QzanValueType::Length},
    {"SpillHoleDia", QzanElementKind::Element, QzanValueType::Length},
    {"SideCount", QzanElementKind::Element, QzanValueType::Integer},
    {"ShroudLineCount", QzanElementKind::Element, QzanValueType::Integer},
    {"Thickness", QzanElementKind::Element, QzanValueType::Length},
    {"ShroudLineLen", QzanElementKind::Element, QzanValueType::Length},
    {"ChuteCount", QzanElementKind::Element, QzanValueType::Integer},
    {"ShroudLineMassPerMM", QzanElementKind::Element, QzanValueType::Number},
    {"ShroudLineMaterial", QzanElementKind::Element, QzanValueType::Text},
    {"DragCoefficient", QzanElementKind::Element, QzanValueType::Number},
    {"DescentRate", QzanElementKind::RuntimeOnly, QzanValueType::Velocity},
    {"CalcDescentMass", QzanElementKind::RuntimeOnly, QzanValueType::Mass},
};

const char *const kDatabaseKey = "ParachuteDatabase";
constexpr int kPartsDatabaseKind = 12;

// Fields of a parachute record after the manufacturer, part number and description.
enum RecordField : int {
    // The numbers are positions in a stored record, shared by reading and writing, so renumbering
    // one breaks existing databases. The length unit at 3 applies to the dimensions and the CG,
    // the mass unit at 12 to the mass.
    LengthUnitField = 3,
    SideCountField = 4,
    DiaField = 5,
    SpillHoleDiaField = 6,
    ShroudLineCountField = 7,
    ShroudLineLenField = 8,
    ShroudLineMaterialField = 9,
    ThicknessField = 10,
    MaterialField = 11,
    MassUnitField = 12,
    MassField = 13,
    CGField = 14,
    DragCoefficientField = 15,
};
constexpr int kDimensionDecimals = 3;
constexpr int kFineDecimals = 4;
constexpr int kDragCoefficientDecimals = 2;
constexpr int kUnrounded = -1;
// A record's Cd of 0 or below stands for this one.
constexpr double kRecordDefaultCd = 0.8;

// Words of a record's side count that mean a round canopy, compared exactly.
const char *const kRoundCanopyWords[] = {"round", "r", "circle", "circular"};

constexpr double kDefaultCd = 0.75;
constexpr int32_t kDefaultSideCount = 6;
constexpr int32_t kDefaultShroudLineCount = 6;
constexpr double kSlowestRate = 0.01;        // m/s
// Floor of a computed diameter. With no carried mass and no spill hole the needed area is 0, and
// without this floor the diameter would become 0, which validate refuses.
constexpr double kSmallestCanopyM = 0.001;   // 1 mm
constexpr double kLargestCanopyInches = 60;
constexpr double kPackedLengthRatio = 6;     // packed length = Dia / 6
constexpr double kPackingFactor = 30;        // packed cross-section = 30 · Thickness · Dia / 2
constexpr double kPackedShareOfHolder = 0.8; // the packed canopy fills 0.8 of its holder's diameter
const char *const kMessageTitle = "Orvex";

// 60 in is 1.524 m, the limit that calculateDiameterForDescentRate tests in metres.
double largestCanopyM()
{
    return convertLength(kLargestCanopyInches, LengthUnit::Inch, LengthUnit::Meter, -1);
}

// Gives the side count of a record, 0 for a round canopy, or -1 when the field has no text to
// read. The words are tried before the number, so "round" gives 0 and "8" gives 8.
int32_t sideCountFromRecord(const CPartsDatabase &database)
{
    QString text;
    if (!database.fieldText(SideCountField, text))
        return -1;
    for (const char *word : kRoundCanopyWords) {
        if (text == QLatin1String(word))
            return 0;
    }
    int count = 0;
    database.fieldInt(SideCountField, count);
    // A stored -1 also means round. Other negative numbers are returned unchanged, and
    // readDatabaseRecord drops them just as it drops the -1 of a missing field.
    return count == -1 ? 0 : count;
}

} // namespace

const char *const CParachute::kXmlName = "Parachute";

// The table is built on the first call and kept for the rest of the run, chained to the table of
// the base part.
const QzanElementSpecTable &CParachute::specTable()
{
    static const QzanElementSpecTable table(kElements, &CRocketPart::specTable());
    return table;
}

CParachute::CParachute()
{
    initialise();
}

CParachute::CParachute(CRocket *rocket) : CRocketPartOf(rocket)
{
    initialise();
}

void CParachute::initialise()
{
    // The full reset comes first, so that base defaults cannot replace the type and name set next.
    // Called from a constructor, this runs CParachute's own version even when a derived class
    // overrides it.
    resetToDefaults(true);
    setPartType(PartType::Parachute);
    setName(tr("Parachute"));
}

// Hands out writable pointers from a const method, hence the const_cast; a caller can change the
// part through what it gets.
QzanElementMember CParachute::ownMember(int index) const
{
    auto *self = const_cast<CParachute *>(this);
    const QzanElementMember members[] = {
        &self->m_dia,
        &self->m_spillHoleDia,
        &self->m_sideCount,
        &self->m_shroudLineCount,
        &self->m_thickness,
        &self->m_shroudLineLen,
        &self->m_chuteCount,
        &self->m_shroudLineMassPerMM,
        &self->m_shroudLineMaterial,
        &self->m_dragCoefficient,
        &self->m_descentRate,
        &self->m_calcDescentMass,
    };
    // This catches a missing or extra entry but not two swapped ones: with m_dia and
    // m_spillHoleDia exchanged the code would still compile, and each element would reach the
    // wrong member.
    static_assert(std::size(members) == std::size(kElements), "one member per parachute element");
    return ownEntry(members, index);
}

void CParachute::nameSuffix(QString &text) const
{
    text = QLatin1String(kXmlName);
}

// The checks run one after another without an early exit, so a single pass covers them all. The
// result is asked for at the end, after the base part's checks and these.
bool CParachute::validate()
{
    CRocketPart::validate();
    // The comparison is strict: a 300 mm canopy with a 300 mm hole has no cloth and fails. A new
    // parachute, with both at 0, fails here as well as in the diameter check below.
    checkCondition(m_dia > m_spillHoleDia, QStringLiteral("SpillHoleDia"),
                   tr("The spill hole diameter must be less than the canopy diameter."), 0);
    checkCondition(m_shroudLineCount > 0, QStringLiteral("ShroudLineCount"),
                   tr("The shroud line count must be greater than zero."), 0);
    checkCondition(m_dia > 0, QStringLiteral("Dia"), tr("The diameter must be greater than zero."), 0);
    // Thickness matters for a bulk density alone, where calculateMass multiplies the area by it. A
    // surface density is multiplied by the area directly.
    if (densityType() == DensityType::Bulk)
        checkCondition(m_thickness > 0, QStringLiteral("Thickness"), tr("The thickness must be greater than zero.."),
                       0);
    // The line material serves the computed mass, so it is not demanded when a known mass and CG
    // are used instead.
    if (!useKnownCG())
        checkCondition(!m_shroudLineMaterial.isEmpty(), QStringLiteral("ShroudLineMaterial"),
                       tr("The shroud line material must be specified."), 0);
    checkCondition(m_dragCoefficient > 0, QStringLiteral("DragCoefficient"),
                   tr("The drag coefficient (Cd) must be greater than zero."), 0);
    return !hasValidationErrors();
}

// Counts, Cd and the line mass per mm stay as they are. A factor of 2 makes the canopy area 4
// times and its volume 8 times as large, so a bulk canopy weighs 8 times as much, while the lines,
// merely longer, weigh twice as much.
bool CParachute::scaleBy(double factor)
{
    CRocketPart::scaleBy(factor);
    m_spillHoleDia *= factor;
    m_dia *= factor;
    m_shroudLineLen *= factor;
    m_thickness *= factor;
    return true;
}

// With includeBase false the base part keeps its values. The same defaults appear as member
// initialisers in the header, so a change here must be made there too.
void CParachute::resetToDefaults(bool includeBase)
{
    if (includeBase)
        CRocketPart::resetToDefaults(true);
    m_dia = 0;
    m_spillHoleDia = 0;
    m_sideCount = kDefaultSideCount;
    m_shroudLineCount = kDefaultShroudLineCount;
    m_thickness = 0;
    m_shroudLineLen = 0;
    m_chuteCount = 1;
    m_shroudLineMassPerMM = 0;
    m_shroudLineMaterial.clear();
    m_dragCoefficient = kDefaultCd;
    m_descentRate = 0;
    m_calcDescentMass = 0;
}

// The thickness is taken from knownDim() after the base lookup has succeeded; a failed lookup
// leaves m_thickness as it was.
bool CParachute::lookUpMaterialDimension()
{
    if (!CRocketPart::lookUpMaterialDimension())
        return false;
    m_thickness = knownDim();
    return true;
}

int CParachute::partsDatabaseKind() const
{
    return kPartsDatabaseKind;
}

void CParachute::databaseFileName(QString &text) const
{
    text = programDatabaseName(kDatabaseKey);
}

// The base reads first, and if it fails no member of this class is touched. A missing side count,
// material or Cd field leaves the present value in place.
bool CParachute::readDatabaseRecord(CPartsDatabase &database, bool useCurrentRecord)
{
    if (!CRocketPart::readDatabaseRecord(database, useCurrentRecord))
        return false;
    QString text;
    // The canopy material first, so that the record's own thickness read below wins.
    if (database.fieldText(MaterialField, text))
        changeMaterial(text, true);
    const int32_t sides = sideCountFromRecord(database);
    if (sides >= 0)
        m_sideCount = sides;
    // Each dimension is read with the record's own length unit and converted to the millimetres
    // the members hold: a diameter of 24 in a record in inches becomes 609.6.
    database.dimensionValue(LengthUnitField, DiaField, m_dia, kDimensionDecimals, LengthUnit::Millimeter);
    database.dimensionValue(LengthUnitField, SpillHoleDiaField, m_spillHoleDia, kDimensionDecimals,
                            LengthUnit::Millimeter);
    database.fieldInt(ShroudLineCountField, m_shroudLineCount);
    database.dimensionValue(LengthUnitField, ThicknessField, m_thickness, kFineDecimals, LengthUnit::Millimeter);
    database.dimensionValue(LengthUnitField, ShroudLineLenField, m_shroudLineLen, kFineDecimals,
                            LengthUnit::Millimeter);
    // The name is taken over even when the lookup finds no such material; the line mass per mm
    // then keeps its earlier value.
    if (database.fieldText(ShroudLineMaterialField, text)) {
        m_shroudLineMaterial = text;
        lookUpShroudLineMaterial();
    }
    double cd = 0;
    if (database.fieldDouble(DragCoefficientField, cd))
        m_dragCoefficient = cd > 0 ? cd : kRecordDefaultCd;
    double cgMm = knownCG();
    if (database.dimensionValue(LengthUnitField, CGField, cgMm, kDimensionDecimals, LengthUnit::Millimeter))
        setKnownCG(cgMm);
    double massG = knownMass();
    if (database.massValue(MassUnitField, MassField, massG, kDimensionDecimals, MassUnit::Gram))
        setKnownMass(massG);
    // Either value being non-zero switches the known mass and CG on. writeDatabaseRecord stores 0
    // for both when they are off, so reading such a record switches them off again.
    setUseKnownCG(knownMass() != 0 || knownCG() != 0);
    return true;
}

// The members are already in millimetres, so naming that unit in the record is enough and no
// dimension is converted. The fields are filled first, and savePart then decides the result.
bool CParachute::writeDatabaseRecord(CPartsDatabase &database) const
{
    if (!CRocketPart::writeDatabaseRecord(database))
        return false;
    const bool massOverride = useKnownCG();
    database.setLengthUnits(LengthUnitField, LengthUnit::Millimeter);
    database.setFieldInt(SideCountField, m_sideCount);
    database.setFieldDouble(DiaField, m_dia, kDimensionDecimals);
    database.setFieldDouble(SpillHoleDiaField, m_spillHoleDia, kDimensionDecimals);
    database.setFieldInt(ShroudLineCountField, m_shroudLineCount);
    database.setFieldDouble(ShroudLineLenField, m_shroudLineLen, kDimensionDecimals);
    database.setFieldText(ShroudLineMaterialField, m_shroudLineMaterial);
    database.setFieldDouble(ThicknessField, m_thickness, kDimensionDecimals);
    database.setFieldText(MaterialField, material());
    database.setMassUnits(MassUnitField, MassUnit::Gram);
    database.setFieldDouble(MassField, massOverride ? knownMass() : 0, kDimensionDecimals);
    database.setFieldDouble(CGField, massOverride ? knownCG() : 0, kUnrounded);
    database.setFieldDouble(DragCoefficientField, m_dragCoefficient, kDragCoefficientDecimals);
    return database.savePart();
}

// Appends to the caller's text and returns the length of the whole text, not of the part added.
int CParachute::appendDescription(QString &text) const
{
    const QString word = tr("parachute") + QLatin1String(m_chuteCount > 1 ? "s" : "");
    text += QStringLiteral("%1 %2").arg(m_chuteCount).arg(word) + tr(", Shape: ");
    text += m_sideCount == 0 ? tr("Round") : tr("%1 sided").arg(m_sideCount);
    text += QLatin1String("\r\n");
    const int unit = displayLengthUnit();
    QString field;
    formatLength(field, m_dia, LengthUnit::Millimeter, unit, tr("Dia"), true);
    text += field + QLatin1String(", ");
    formatLength(field, m_spillHoleDia, LengthUnit::Millimeter, unit, tr("Spill hole"), true);
    text += field + QLatin1String("\r\n");
    return text.size();
}

// Both density types end in kilograms: a bulk density is multiplied by m³, a surface one in g/cm²
// by cm² and divided by 1000. The sum is then turned into grams to join the shroud lines. Without
// Recalculate the stored values stand and just the base method runs.
bool CParachute::calculateMass(bool alsoInertia)
{
    if (recalculate()) {
        // Without a density of its own the canopy takes its material's, which may be a surface one.
        if (densityType() == DensityType::Bulk && density() == 0)
            lookUpMaterial();
        double canopyKg = 0;
        // Tested afresh, because lookUpMaterial above may have switched the density type.
        if (densityType() == DensityType::Bulk) {
            const double thicknessM = thickness(LengthUnit::Meter);
            double volumeM3 = canopyArea(dia(LengthUnit::Meter)) * thicknessM;
            if (m_spillHoleDia != 0)
                volumeM3 -= circleArea(spillHoleDia(LengthUnit::Meter)) * thicknessM;
            if (m_chuteCount > 1)
                volumeM3 *= m_chuteCount;
            canopyKg = density() * volumeM3;
        } else {
            // g/cm² over the canopy area in cm².
            const double areaCm2 =
                canopyArea(dia(LengthUnit::Centimeter)) - circleArea(spillHoleDia(LengthUnit::Centimeter));
            // A round canopy of 100 cm has 7854 cm², so at 0.004 g/cm² one canopy weighs 31.4 g,
            // or 0.0314 kg.
            canopyKg = density() * areaCm2 * m_chuteCount / 1000;
        }
        // g/mm times mm gives grams: 0.002 g/mm over 500 mm is 1 g a line, so 6 lines on one
        // canopy add 6 g.
        const double linesG = m_shroudLineMassPerMM * m_shroudLineLen * m_shroudLineCount * m_chuteCount;
        setCalcCG(packedLength(LengthUnit::Millimeter) / 2);
        setCalcMass(canopyKg * 1000 + linesG);
        if (alsoInertia) {
            // The inertia treats the bundle as a solid cylinder sized by its holder, 40 mm in a
            // tube of 50 mm ID. packedDiameter, which goes by the cloth's thickness, plays no part
            // here. Without a rocket the diameter is 0.
            const double packedM = kPackedShareOfHolder * holderDiameter(LengthUnit::Meter);
            setTransverseGyrationRadius(cylinderTransverseGyration(packedM, packedLength(LengthUnit::Meter)));
            setAxialGyrationRadius(cylinderAxialGyration(packedM));
        }
    }
    return CRocketPart::calculateMass(false);
}

double CParachute::dia(int unit) const
{
    return fromMm(m_dia, unit);
}

// Like the other dimension setters, converts to millimetres and marks the part changed without
// testing the range; validate judges the value later.
void CParachute::setDia(double value, int unit)
{
    m_dia = toMm(value, unit);
    markChanged();
}

double CParachute::spillHoleDia(int unit) const
{
    return fromMm(m_spillHoleDia, unit);
}

void CParachute::setSpillHoleDia(double value, int unit)
{
    m_spillHoleDia = toMm(value, unit);
    markChanged();
}

double CParachute::thickness(int unit) const
{
    return fromMm(m_thickness, unit);
}

void CParachute::setThickness(double value, int unit)
{
    m_thickness = toMm(value, unit);
    markChanged();
}

double CParachute::shroudLineLen(int unit) const
{
    return fromMm(m_shroudLineLen, unit);
}

void CParachute::setShroudLineLen(double value, int unit)
{
    m_shroudLineLen = toMm(value, unit);
    markChanged();
}

double CParachute::calcDescentMass(int unit) const
{
    return fromGram(m_calcDescentMass, unit);
}

// Does not mark the part changed, unlike the dimension setters: the carried mass does not enter
// the parachute's own mass or size. calculateDescentMass overwrites it.
void CParachute::setCalcDescentMass(double value, int unit)
{
    m_calcDescentMass = toGram(value, unit);
}

// For a fixed shape the area grows with the square of d, which calculateDiameterForDescentRate
// uses to go back from area to diameter: a round canopy of diameter 1 has 0.785, so 0.196 m² needs
// √(0.196 / 0.785) = 0.5 m.
double CParachute::canopyArea(double d) const
{
    return m_sideCount == 0 ? circleArea(d) : regularPolygonArea(d, m_sideCount);
}

double CParachute::dragArea() const
{
    double canopyM2 = canopyArea(dia(LengthUnit::Meter));
    if (m_spillHoleDia != 0)
        canopyM2 -= circleArea(spillHoleDia(LengthUnit::Meter));
    // The hole was taken off before this multiplication, so each canopy loses its own.
    canopyM2 *= m_chuteCount;
    const double bodyM2 = rocket() ? circleArea(rocket()->calculatedMaxStageDiameter(1, LengthUnit::Meter)) : 0;
    // The body's frontal area is a lower bound. Without a rocket it is 0, which still keeps a
    // spill hole larger than the canopy from giving a negative area.
    return std::max(bodyM2, canopyM2);
}

// containsValue must come before density(), which is given no name of its own. True means that the
// material was found, not that the mass changed: a bulk or surface material leaves
// m_shroudLineMassPerMM alone.
bool CParachute::lookUpShroudLineMaterial()
{
    if (m_shroudLineMaterial.isEmpty() || !theDesignSettings)
        return false;
    CMaterialDatabase &materials = theDesignSettings->materialDatabase;
    if (!materials.containsValue(CMaterialDatabase::NameField, m_shroudLineMaterial))
        return false;
    // Only a line density is a mass per length of line.
    int kind = DensityType::Bulk;
    double value = 0;
    if (materials.density(kind, value) && kind == DensityType::Linear)
        m_shroudLineMassPerMM = value;
    return true;
}

// A 600 mm canopy packs to 100 mm, which puts the CG that calculateMass sets at 50 mm.
double CParachute::packedLength(int unit) const
{
    return fromMm(m_dia / kPackedLengthRatio, unit);
}

double CParachute::packedDiameter(int unit) const
{
    // Cloth 0.05 mm thick on a 600 mm canopy gives 30 · 0.05 · 300 = 450 mm², a circle of about
    // 23.9 mm. A negative product is raised to 0 below, so the square root stays defined.
    const double crossSectionMm2 = kPackingFactor * m_thickness * (m_dia / 2);
    double diameter = fromMm(2 * std::sqrt(std::max(crossSectionMm2, 0.0) / QzanConst::pi), unit);
    if (const auto *tube = dynamic_cast<const CBodyTube *>(parentPart(true)))
        diameter = std::min(diameter, kPackedShareOfHolder * tube->od(unit));
    return diameter;
}

// dynamic_cast turns a null holder into null, so a parachute held by nothing passes the tube test
// and ends at the rocket's front diameter. A transition from 66 to 41 mm counts as 41.
double CParachute::holderDiameter(int unit) const
{
    if (!rocket())
        return 0;
    const CRocketPart *holder = rocket()->parentOf(this, true);
    if (const auto *tube = dynamic_cast<const CBodyTube *>(holder))
        return tube->id(unit);
    if (holder && holder->partType() == PartType::Transition)
        return std::min(holder->frontDiameter(unit), holder->rearDiameter(unit));
    return rocket()->frontDiameter(unit);
}

// Stores grams but returns kilograms, the unit the descent formulas need. The CG is fetched along
// with the mass and not used.
double CParachute::calculateDescentMass()
{
    double cgMm = 0;
    double massG = 0;
    if (rocket())
        rocket()->massAndCGCarriedBy(this, cgMm, massG);
    m_calcDescentMass = massG;
    return convertMass(massG, MassUnit::Gram, MassUnit::Kilogram, -1);
}

// Replaces any wanted rate set earlier, so a caller of calculateDiameterForDescentRate must set
// the rate after this call, not before it.
bool CParachute::calculateDescentRate()
{
    const double areaM2 = dragArea();
    const double massKg = calculateDescentMass();
    m_descentRate = RecoveryDescent::steadyRate(massKg, m_dragCoefficient, areaM2, kSlowestRate);
    return true;
}

// Each test protects a divisor in calculateDiameterForDescentRate: the rate and Cd, the canopy
// count, and the area of a canopy of diameter 1. The form !(x > 0) refuses a NaN as well.
QString CParachute::diameterRefusal() const
{
    if (!(m_descentRate > 0))
        return tr("The descent rate must be greater than zero.");
    if (!(m_dragCoefficient > 0))
        return tr("The drag coefficient (Cd) must be greater than zero.");
    if (m_chuteCount <= 0)
        return tr("The number of parachutes must be greater than zero.");
    if (m_sideCount != 0 && m_sideCount < 3)
        return tr("A canopy is round (0 sides) or has at least three sides.");
    return QString();
}

bool CParachute::calculateDiameterForDescentRate()
{
    // Computed before anything is refused, so CalcDescentMass is refreshed even when the diameter
    // stays as it was.
    const double massKg = calculateDescentMass();
    QString refusal = diameterRefusal();
    double diameterM = 0;
    if (refusal.isEmpty()) {
        const double rate = m_descentRate;
        // At a steady rate drag equals weight, ½ · ρ · v² · Cd · A = m · g, so A = m · 2g / (ρ ·
        // v² · Cd). Halving the wanted rate asks for four times the area.
        const double dragPerArea = m_dragCoefficient * RecoveryDescent::airDensity * rate * rate;
        double areaM2 = massKg * RecoveryDescent::twoG / dragPerArea;
        if (m_spillHoleDia != 0)
            areaM2 += circleArea(spillHoleDia(LengthUnit::Meter));
        areaM2 /= m_chuteCount;
        // The diameter whose canopy has that area.
        diameterM = std::sqrt(std::max(areaM2, 0.0) / canopyArea(1.0));
        // Written as a negation so that a NaN diameter is refused too.
        if (!(diameterM <= largestCanopyM())) {
            QString largest;
            formatLength(largest, largestCanopyM(), LengthUnit::Meter, displayLengthUnit(), QString(), true);
            QString carried;
            formatMass(carried, m_calcDescentMass, MassUnit::Gram, displayMassUnit(), QString(), true);
            refusal = tr("No canopy of up to %1 brings %2 down at %3 m/s. The diameter is left as it was.")
                          .arg(largest, carried)
                          .arg(rate, 0, 'g', 4);
        }
    }
    // Refusals from diameterRefusal and from the size limit both end here, before setDia is
    // reached.
    if (!refusal.isEmpty()) {
        QzanPromptService::current()->message(nullptr, QzanPromptService::Warning, QLatin1String(kMessageTitle),
                                              refusal);
        return false;
    }
    // Going through setDia converts metres to the stored millimetres and marks the part changed.
    setDia(std::max(diameterM, kSmallestCanopyM), LengthUnit::Meter);
    return true;
}
