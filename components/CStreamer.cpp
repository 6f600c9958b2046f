/*
 * Works out the weight, balance point, drag and steady descent speed of flat strips that are
 * carried as a roll, and moves their data to and from the parts database. Lengths are held in mm
 * and masses in grams; the accessors convert. calculateMass drives the rest: it derives the mass,
 * then the drag coefficient, then the descent rate, which depends on that coefficient and on the
 * mass the rocket reports as carried. The element table and ownMember describe the same fields and
 * have to stay in the same order.
 */
#include "components/CStreamer.h"

#include "components/RecoveryDescent.h"
#include "foundation/NumericHelpers.h"
#include "foundation/QzanElementSpecTable.h"
#include "foundation/SolidGeometry.h"
#include "foundation/UnitFormat.h"
#include "model/CRocket.h"
#include "motors/CPartsDatabase.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// ownMember pairs these rows with members by position, so a new row needs its member at the same
// place there.
const QzanElementSpec kElements[] = {
    {"Len", QzanElementKind::Element, QzanValueType::Length},
    {"Width", QzanElementKind::Element, QzanValueType::Length},
    {"Thickness", QzanElementKind::Element, QzanValueType::Length},
    {"StreamerCount", QzanElementKind::Element, QzanValueType::Integer},
    {"DragCoefficient", QzanElementKind::Element, QzanValueType::Number},
    {"IsFolded", QzanElementKind::Element, QzanValueType::None},
    {"AutoCalcCd", QzanElementKind::Element, QzanValueType::None},
    {"DescentRate", QzanElementKind::RuntimeOnly, QzanValueType::Velocity},
    {"CalcDescentMass", QzanElementKind::RuntimeOnly, QzanValueType::Mass},
};

// Drag coefficient of a strip by its length-to-width ratio, interpolated linearly.
const double kCdRatios[] = {0, 10, 18, 40, 1e12};
// A ratio of 14 lies halfway between 10 and 18 and gives (0.145 + 0.109) / 2 = 0.127. The last
// ratio is so large that realistic values above 40 stay practically at 0.084, as does the one used
// for zero width.
const double kCdValues[] = {0.1, 0.145, 0.109, 0.084, 0.08};
static_assert(std::size(kCdRatios) == std::size(kCdValues), "one Cd per ratio");

// The ratio that stands for a strip without width.
constexpr double kRatioWithoutWidth = 1000000;
constexpr double kFoldedCdFactor = 3;
constexpr double kDefaultCd = 0.6;
constexpr double kSlowestRate = 0.001; // m/s

const char *const kDatabaseKey = "StreamerDatabase";
constexpr int kPartsDatabaseKind = 13;

// Fields of a streamer record after the manufacturer, part number and description.
enum RecordField : int {
    // These numbers are positions in stored records; changing one would read existing records
    // wrongly.
    LengthUnitField = 3,
    LenField = 4,
    WidthField = 5,
    ThicknessField = 6,
    CountField = 7,
    MaterialField = 8,
    CGField = 9,
    MassUnitField = 10,
    MassField = 11,
};
constexpr int kWriteDecimals = 4;
constexpr int kReadDecimals = 3;

} // namespace

const char *const CStreamer::kXmlName = "Streamer";

const QzanElementSpecTable &CStreamer::specTable()
{
    static const QzanElementSpecTable table(kElements, &CRocketPart::specTable());
    return table;
}

CStreamer::CStreamer()
{
    // During construction this virtual call reaches this class's initialise, not an override in a
    // derived class.
    initialise();
}

CStreamer::CStreamer(CRocket *rocket) : CRocketPartOf(rocket)
{
    initialise();
}

void CStreamer::initialise()
{
    resetToDefaults(true);
    setPartType(PartType::Streamer);
    setName(tr("Streamer"));
}

QzanElementMember CStreamer::ownMember(int index) const
{
    // The cast yields writable member pointers from a const method. The assertion below catches a
    // missing entry but not two entries in the wrong order.
    auto *self = const_cast<CStreamer *>(this);
    const QzanElementMember members[] = {
        &self->m_len,
        &self->m_width,
        &self->m_thickness,
        &self->m_streamerCount,
        &self->m_dragCoefficient,
        &self->m_isFolded,
        &self->m_autoCalcCd,
        &self->m_descentRate,
        &self->m_calcDescentMass,
    };
    static_assert(std::size(members) == std::size(kElements), "one member per streamer element");
    return ownEntry(members, index);
}

void CStreamer::nameSuffix(QString &text) const
{
    text = QLatin1String(kXmlName);
}

bool CStreamer::validate()
{
    // Failures are collected rather than returned at once, so the later checks still run and
    // hasValidationErrors gives the combined answer.
    CRocketPart::validate();
    checkCondition(m_len > 0, QStringLiteral("Len"), tr("The length must be greater than zero."), 0);
    checkCondition(m_width > 0, QStringLiteral("Width"), tr("The width must be greater than zero."), 0);
    checkCondition(m_streamerCount > 0, QStringLiteral("StreamerCount"),
                   tr("The number of streamers must be greater than zero."), 0);
    // Other density types weigh the strips by area, so their mass does not need a thickness.
    if (densityType() == DensityType::Bulk)
        checkCondition(m_thickness > 0, QStringLiteral("Thickness"), tr("The thickness must be greater than zero."),
                       0);
    return !hasValidationErrors();
}

bool CStreamer::scaleBy(double factor)
{
    // Count and drag coefficient stay as they are: scaling both length and width leaves their
    // ratio, and so the coefficient, unchanged.
    CRocketPart::scaleBy(factor);
    m_len *= factor;
    m_width *= factor;
    m_thickness *= factor;
    return true;
}

void CStreamer::resetToDefaults(bool includeBase)
{
    if (includeBase)
        CRocketPart::resetToDefaults(true);
    m_len = 0;
    m_width = 0;
    m_thickness = 0;
    m_streamerCount = 1;
    m_dragCoefficient = kDefaultCd;
    m_isFolded = false;
    m_autoCalcCd = true;
    m_descentRate = 0;
    m_calcDescentMass = 0;
}

bool CStreamer::lookUpMaterialDimension()
{
    if (!CRocketPart::lookUpMaterialDimension())
        return false;
    // Taken over as mm, without conversion, once the base lookup has succeeded.
    m_thickness = knownDim();
    return true;
}

int CStreamer::partsDatabaseKind() const
{
    return kPartsDatabaseKind;
}

void CStreamer::databaseFileName(QString &text) const
{
    text = programDatabaseName(kDatabaseKey);
}

bool CStreamer::readDatabaseRecord(CPartsDatabase &database, bool useCurrentRecord)
{
    if (!CRocketPart::readDatabaseRecord(database, useCurrentRecord))
        return false;
    QString text;
    // The material first, so that the record's own thickness read below wins.
    if (database.fieldText(MaterialField, text))
        changeMaterial(text, true);
    database.dimensionValue(LengthUnitField, LenField, m_len, kReadDecimals, LengthUnit::Millimeter);
    database.dimensionValue(LengthUnitField, WidthField, m_width, kReadDecimals, LengthUnit::Millimeter);
    database.dimensionValue(LengthUnitField, ThicknessField, m_thickness, kReadDecimals, LengthUnit::Millimeter);
    database.fieldInt(CountField, m_streamerCount);
    double cgMm = knownCG();
    if (database.dimensionValue(LengthUnitField, CGField, cgMm, kReadDecimals, LengthUnit::Millimeter))
        setKnownCG(cgMm);
    double massG = knownMass();
    if (database.massValue(MassUnitField, MassField, massG, kReadDecimals, MassUnit::Gram))
        setKnownMass(massG);
    // writeDatabaseRecord stores 0 for both values when no override is in use, so two zeros switch
    // the override off; a mass of 12 g with a CG of 0 switches it on.
    setUseKnownCG(knownMass() != 0 || knownCG() != 0);
    return true;
}

bool CStreamer::writeDatabaseRecord(CPartsDatabase &database) const
{
    if (!CRocketPart::writeDatabaseRecord(database))
        return false;
    const bool massOverride = useKnownCG();
    database.setLengthUnits(LengthUnitField, LengthUnit::Millimeter);
    database.setFieldDouble(LenField, m_len, kWriteDecimals);
    database.setFieldDouble(WidthField, m_width, kWriteDecimals);
    database.setFieldDouble(ThicknessField, m_thickness, kWriteDecimals);
    database.setFieldInt(CountField, m_streamerCount);
    database.setFieldText(MaterialField, material());
    database.setFieldDouble(CGField, massOverride ? knownCG() : 0, kWriteDecimals);
    database.setMassUnits(MassUnitField, MassUnit::Gram);
    database.setFieldDouble(MassField, massOverride ? knownMass() : 0, kWriteDecimals);
    return database.savePart();
}

int CStreamer::appendDescription(QString &text) const
{
    text += tr("%1 streamers: ").arg(m_streamerCount);
    const int unit = displayLengthUnit();
    const struct
    {
        double valueMm;
        QString label;
    } fields[] = {{m_len, tr("Len")}, {m_width, tr("Width")}, {m_thickness, tr("Thickness")}};
    QString field;
    for (const auto &entry : fields) {
        formatLength(field, entry.valueMm, LengthUnit::Millimeter, unit, entry.label, true);
        text += field + QLatin1String(", ");
    }
    text += QLatin1String("\r\n");
    // The length of the whole text, including what the caller had in it before.
    return text.size();
}

bool CStreamer::calculateMass(bool alsoInertia)
{
    if (recalculate()) {
        if (densityType() == DensityType::Bulk) {
            // Density is in kg/m³ here: a strip of 1 m × 0.05 m × 0.00005 m at 900 kg/m³ has
            // 0.0000025 m³ and weighs 0.00225 kg.
            const double volumeM3 = len(LengthUnit::Meter) * width(LengthUnit::Meter) * thickness(LengthUnit::Meter)
                * m_streamerCount;
            setCalcMass(density() * volumeM3, MassUnit::Kilogram);
        } else {
            // g/cm² over the strips' area in cm².
            setCalcMass(density() * width(LengthUnit::Centimeter) * len(LengthUnit::Centimeter) * m_streamerCount);
        }
        // The strips are rolled across their length: the roll is Width long.
        setCalcCG(m_width / 2);
        // The coefficient comes before the descent rate, which reads it. Without AutoCalcCd the
        // value already stored is used.
        if (m_autoCalcCd)
            calculateDragCoefficient();
        calculateDescentRate();
        if (alsoInertia) {
            // The roll is treated as a solid cylinder, Width long and as thick as the packed
            // strips.
            const double rollM = packedDiameter(LengthUnit::Meter);
            setTransverseGyrationRadius(cylinderTransverseGyration(rollM, width(LengthUnit::Meter)));
            setAxialGyrationRadius(cylinderAxialGyration(rollM));
        }
    }
    // The radii were set above, so the base is not asked for them.
    return CRocketPart::calculateMass(false);
}

double CStreamer::len(int unit) const
{
    return fromMm(m_len, unit);
}

void CStreamer::setLen(double value, int unit)
{
    m_len = toMm(value, unit);
    markChanged();
}

double CStreamer::width(int unit) const
{
    return fromMm(m_width, unit);
}

void CStreamer::setWidth(double value, int unit)
{
    m_width = toMm(value, unit);
    markChanged();
}

double CStreamer::thickness(int unit) const
{
    return fromMm(m_thickness, unit);
}

void CStreamer::setThickness(double value, int unit)
{
    m_thickness = toMm(value, unit);
    markChanged();
}

double CStreamer::calcDescentMass(int unit) const
{
    return fromGram(m_calcDescentMass, unit);
}

void CStreamer::setCalcDescentMass(double value, int unit)
{
    m_calcDescentMass = toGram(value, unit);
}

double CStreamer::dragArea() const
{
    const double areaM2 = len(LengthUnit::Meter) * width(LengthUnit::Meter);
    // A count of zero or less is treated as one strip.
    return m_streamerCount > 1 ? areaM2 * m_streamerCount : areaM2;
}

double CStreamer::packedDiameter(int unit) const
{
    const double count = m_streamerCount != 0 ? m_streamerCount : 1;
    // Seen from its end the roll has the strips' Len × Thickness as its area, and the diameter is
    // that of a circle of equal area. 1000 mm × 0.05 mm gives 50 mm² and 2 × √(50/π) ≈ 7.98 mm,
    // with no allowance for gaps.
    const double crossSectionMm2 = m_len * m_thickness * count;
    // Clamping at zero keeps the square root from yielding NaN for negative input.
    return fromMm(2 * std::sqrt(std::max(crossSectionMm2, 0.0) / QzanConst::pi), unit);
}

double CStreamer::calculateDragCoefficient()
{
    // 1000 mm by 50 mm has a ratio of 20, which interpolates between 18 and 40 to about 0.107, or
    // 0.32 when folded.
    const double ratio = m_width != 0 ? m_len / m_width : kRatioWithoutWidth;
    double cd = 0;
    interpolateTable(kCdRatios, kCdValues, static_cast<int>(std::size(kCdRatios)), ratio, &cd);
    if (m_isFolded)
        cd *= kFoldedCdFactor;
    // The value is returned in either case, so a caller can see it without replacing the stored
    // one.
    if (m_autoCalcCd)
        m_dragCoefficient = cd;
    return cd;
}

bool CStreamer::calculateDescentRate()
{
    // Without a rocket the mass stays 0. cgMm is needed for the call but plays no part in the
    // rate.
    double cgMm = 0;
    double massG = 0;
    if (rocket())
        rocket()->massAndCGCarriedBy(this, cgMm, massG);
    m_calcDescentMass = massG;
    const double massKg = convertMass(massG, MassUnit::Gram, MassUnit::Kilogram, -1);
    m_descentRate = RecoveryDescent::steadyRate(massKg, m_dragCoefficient, dragArea(), kSlowestRate);
    return true;
}
