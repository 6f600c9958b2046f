/*
 * Models a tube carried around the body on struts, where the struts are the fins of the base
 * class. The tube's size and material live here, with lengths in millimetres, and the strut chords
 * and span are derived from them and the body radius. The mass calculation therefore derives the
 * struts first, lets the fin code work on them, then adds the tube and stores the combined
 * figures. The pressure centre instead comes from an interpolated table and needs the nose cone's
 * stored slope and position, so the nose has to be calculated earlier.
 */
#include "components/CRingTail.h"

#include "foundation/NumericHelpers.h"
#include "foundation/PlaneGeometry.h"
#include "foundation/QzanElementSpecTable.h"
#include "foundation/SolidGeometry.h"
#include "model/CRocket.h"
#include "motors/CPartsDatabase.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The order must match the member list in ownMember, which is picked by index. The assertion there
// compares only the counts, so two swapped entries would compile and exchange their values.
const QzanElementSpec kElements[] = {
    {"OD", QzanElementKind::Element, QzanValueType::Length},
    {"ID", QzanElementKind::Element, QzanValueType::Length},
    {"Len", QzanElementKind::Element, QzanValueType::Length},
    {"TubeDensity", QzanElementKind::Element, QzanValueType::Density},
    {"TubeDensityType", QzanElementKind::Element, QzanValueType::Integer},
    {"TubeMaterial", QzanElementKind::Element, QzanValueType::Text},
};

const char *const kDatabaseKey = "RingTailDatabase";
constexpr int kPartsDatabaseKind = 7;

// Fields of a ring-tail record after the manufacturer, part number and description.
enum RecordField : int {
    LengthUnitField = 3,
    IDField = 4,
    ODField = 5,
    LengthField = 6,
    TubeMaterialField = 7,
    ThicknessField = 8,
    MaterialField = 9,
    FinCountField = 10,
    KnownCGField = 11,
    MassUnitField = 12,
    KnownMassField = 13,
};
constexpr int kWriteDecimals = 4;
constexpr int kReadDecimals = 3;
const CRocketPart::KnownMassFields kKnownMassFields = {LengthUnitField, KnownCGField, MassUnitField, KnownMassField};

// The ring-tail model: four rows over the ratio of ring diameter to reference diameter.
constexpr int kRatioCount = 5;
// The columns of the four rows below belong to these ratios, so a ratio of 2.93 takes the second
// entry of each row. The clamp limits lie inside the first and last column, which keeps every
// lookup within the table.
constexpr double kRatios[kRatioCount] = {1.0, 2.93, 4.08, 4.77, 10.0};
constexpr double kRowA[kRatioCount] = {0.0, 0.639859, 1.219973, 1.137153, 0.5};
constexpr double kRowB[kRatioCount] = {1.0, 0.172234, -0.276811, -0.178476, 0.7};
constexpr double kRowC[kRatioCount] = {150.0, -1.021229, -86.783769, -101.05531, -150.0};
constexpr double kRowD[kRatioCount] = {-96.5, 12.67139, 104.14604, 123.546993, 250.0};
// The model holds for ratios from 1.5 to 8; a rocket without reference diameter takes 10.
constexpr double kSmallestRatio = 1.5;
constexpr double kLargestRatio = 8;
constexpr double kNoReferenceRatio = 10;
// The ring tail's normal-force slope is at least this.
constexpr double kSmallestCNa = 1.0;

double rowAt(const double (&row)[kRatioCount], double ratio)
{
    double value = 0;
    interpolateTable(kRatios, row, kRatioCount, ratio, &value);
    return value;
}

} // namespace

const char *const CRingTail::kXmlName = "RingTail";

const QzanElementSpecTable &CRingTail::specTable()
{
    // Built once, on the first call, and chained to the fin set's table so that the inherited
    // elements stay reachable.
    static const QzanElementSpecTable table(kElements, &CFinSet::specTable());
    return table;
}

CRingTail::CRingTail()
{
    initialise();
}

CRingTail::CRingTail(CRocket *rocket) : CRocketPartOf(rocket)
{
    initialise();
    // The reset empties the rocket reference; the new part keeps its owner.
    setRocket(rocket);
}

void CRingTail::initialise()
{
    resetToDefaults(true);
    setPartType(PartType::RingTail);
}

QzanElementMember CRingTail::ownMember(int index) const
{
    // The cast lets one const function hand out writable member pointers.
    auto *self = const_cast<CRingTail *>(this);
    const QzanElementMember members[] = {
        &self->m_od, &self->m_id, &self->m_len, &self->m_tubeDensity, &self->m_tubeDensityType, &self->m_tubeMaterial,
    };
    static_assert(std::size(members) == std::size(kElements), "one member per ring tail element");
    return ownEntry(members, index);
}

void CRingTail::nameSuffix(QString &text) const
{
    text = QLatin1String(kXmlName);
}

bool CRingTail::validate()
{
    // The results of both checks are read back through hasValidationErrors, so a failure in the
    // fin part also makes the ring tail invalid.
    CFinSet::validate();
    checkTubeSize(m_od, m_id, m_len);
    return !hasValidationErrors();
}

bool CRingTail::scaleBy(double factor)
{
    // Calls the general part's scaling, not the fin set's. Chords and span need no scaling here
    // because deriveStruts recomputes them from the tube; the strut thickness has no such source
    // and is scaled by hand.
    CRocketPart::scaleBy(factor);
    setThickness(thickness() * factor);
    m_od *= factor;
    m_id *= factor;
    m_len *= factor;
    return true;
}

void CRingTail::resetToDefaults(bool includeBase)
{
    if (includeBase)
        CFinSet::resetToDefaults(true);
    m_od = 0;
    m_id = 0;
    m_len = 0;
    m_tubeDensity = 0;
    m_tubeDensityType = 0;
    m_tubeMaterial.clear();
}

int CRingTail::partsDatabaseKind() const
{
    return kPartsDatabaseKind;
}

bool CRingTail::readDatabaseRecord(CPartsDatabase &database, bool useCurrentRecord)
{
    if (!CRocketPart::readDatabaseRecord(database, useCurrentRecord))
        return false;
    const int mm = LengthUnit::Millimeter;
    database.dimensionValue(LengthUnitField, IDField, m_id, kReadDecimals, mm);
    database.dimensionValue(LengthUnitField, ODField, m_od, kReadDecimals, mm);
    database.dimensionValue(LengthUnitField, LengthField, m_len, kReadDecimals, mm);
    // Has to follow the three dimensions, since the strut chords come from the length and the span
    // from the outer diameter just read.
    deriveStruts();
    QString text;
    if (database.fieldText(TubeMaterialField, text))
        changeTubeMaterial(text, true);
    double thicknessMm = 0;
    if (database.dimensionValue(LengthUnitField, ThicknessField, thicknessMm, kReadDecimals, mm))
        setThickness(thicknessMm);
    if (database.fieldText(MaterialField, text))
        changeMaterial(text, true);
    int count = 0;
    if (database.fieldInt(FinCountField, count))
        setFinCount(count);
    readKnownMass(database, kKnownMassFields, kReadDecimals, kReadDecimals);
    return true;
}

bool CRingTail::writeDatabaseRecord(CPartsDatabase &database) const
{
    if (!CRocketPart::writeDatabaseRecord(database))
        return false;
    // Declares the record's length unit, which is why the members, already in millimetres, are
    // written without conversion.
    database.setLengthUnits(LengthUnitField, LengthUnit::Millimeter);
    database.setFieldDouble(IDField, m_id, kWriteDecimals);
    database.setFieldDouble(ODField, m_od, kWriteDecimals);
    database.setFieldDouble(LengthField, m_len, kWriteDecimals);
    database.setFieldText(TubeMaterialField, m_tubeMaterial);
    database.setFieldDouble(ThicknessField, thickness(), -1);
    database.setFieldText(MaterialField, material());
    database.setFieldInt(FinCountField, finCount());
    writeKnownMass(database, kKnownMassFields, kWriteDecimals);
    return database.savePart();
}

void CRingTail::databaseFileName(QString &text) const
{
    text = programDatabaseName(kDatabaseKey);
}

void CRingTail::lateralArea(double &centroid, double &area, int)
{
    centroid = 0;
    area = 0;
}

void CRingTail::orvexCP(double &xn, double &cna, double, int unit)
{
    // The unnamed argument has no influence; only the unit is passed on.
    orvexCPFromBarrowman(xn, cna, unit);
}

void CRingTail::barrowmanCP(double &xn, double &cna, int unit)
{
    xn = 0;
    cna = 0;
    const CRocketPart *nose = rocket() ? rocket()->findNoseCone() : nullptr;
    if (!nose)
        return;
    const double dRef = rocket()->frontDiameter(unit);
    const double Lb = rocket()->calculatedStageLength(rocket()->stagePositionOfPart(this), unit);
    const double Xs = station(unit);
    // The length is capped at the stage length, so f below stays between 0.5 and 1 for positive
    // lengths. A stage of 950 with a ring of 50 gives 0.95; a ring longer than its stage gives
    // 0.5.
    const double L = std::min(len(unit), Lb);
    // Before the rocket has measured the stage there is nothing to scale the model by.
    if (!(L + Lb > 0))
        return;
    // The clamp is applied last, so the fallback of 10 enters the table as 8, and a ring of 60 on
    // a reference of 50 (1.2) enters as 1.5.
    const double ratio = std::clamp(dRef != 0 ? od(unit) / dRef : kNoReferenceRatio, kSmallestRatio, kLargestRatio);
    const double noseCNa = nose->barrowmanCNa();
    const double noseXN = convertLength(nose->barrowmanXN(), LengthUnit::Meter, unit, -1);
    const double f = Lb / (L + Lb);
    const double P = f * rowAt(kRowA, ratio) + rowAt(kRowB, ratio);
    const double Q = f * rowAt(kRowC, ratio) + rowAt(kRowD, ratio);
    // Q includes the nose's share, which is taken off here. At ratio 2.93 and f = 0.95, Q is about
    // 11.70, and a nose slope of 2 leaves 9.70. A Q of 2.5 would leave 0.5 and is raised to 1,
    // which also keeps the division below away from zero.
    cna = std::max(Q - noseCNa, kSmallestCNa);
    // The moment is divided by the slope the rocket sums, so that the two stay consistent.
    xn = Xs + (Q * P - noseXN * noseCNa) / cna;
    setBarrowmanCNa(cna);
    // Stored in metres whatever unit the caller chose, matching how the nose's position is read
    // above.
    setBarrowmanXN(convertLength(xn, unit, LengthUnit::Meter, -1));
}

double CRingTail::axialLength(int unit) const
{
    return len(unit);
}

int CRingTail::appendDescription(QString &text) const
{
    return appendTubeDescription(text, m_od, m_id, m_len);
}

// Shapes each strut as an unswept rectangle as long as the tube, reaching from the body surface to
// the tube's outer radius. An outer diameter of 100 mm on a body of radius 20 mm gives a span of
// 30 mm; without a rocket the body radius counts as 0 and the span is 50 mm.
void CRingTail::deriveStruts()
{
    const double bodyRadiusMm = rocket() ? rocket()->bodyRadiusAtPart(this, LengthUnit::Millimeter) : 0;
    setSweepDistance(0);
    setRootChord(m_len);
    setTipChord(m_len);
    setSemiSpan(m_od / 2 - bodyRadiusMm);
}

bool CRingTail::calculateMass(bool alsoInertia)
{
    if (!recalculate())
        return CRocketPart::calculateMass(false);
    // Must come before the fin calculation, which would otherwise use the chords and span of an
    // earlier tube size.
    deriveStruts();
    const bool wasRecalculating = CFinSet::calculateMass(alsoInertia);

    const int m = LengthUnit::Meter;
    const double odM = od(m);
    const double idM = id(m);
    const double lenM = len(m);
    const double tubeWallM2 = tubeLateralArea(odM, idM, lenM);
    const double tubeKg =
        materialMassKg(m_tubeDensityType, m_tubeDensity, tubeVolume(odM, idM, lenM), tubeWallM2, lenM);
    const double tubeCGM = lenM / 2;
    // The strut figures are read before the totals are stored below. The base versions are named
    // explicitly because this class's own mass and cg return the calculated totals.
    const double strutsKg = CRocketPart::mass(MassUnit::Kilogram);
    const double strutsCGM = CRocketPart::cg(m);
    const double totalKg = tubeKg + strutsKg;

    setPaintedSurface(paintedSurface() + tubeWallM2);
    setWettedSurface(wettedSurface() + tubeWallM2);
    // Without mass the ring's middle stands for its CG, as for every other part.
    setCalcCG(totalKg != 0 ? (tubeCGM * tubeKg + strutsCGM * strutsKg) / totalKg : tubeCGM, m);
    setCalcMass(totalKg, MassUnit::Kilogram);

    if (alsoInertia) {
        const double tubeGyrationM = tubeTransverseGyration(odM, idM, lenM);
        const double d = pointDistance(tubeCGM, 0, singleFinCentroidX(m), singleFinCentroidY(m));
        // Squared radii are averaged by mass and the root is taken afterwards; a part without mass
        // gets 0 instead of a division by zero. The axial radius below comes from the tube alone.
        const double transverseM2 = totalKg != 0
            ? ((d * d + strutsCGM * strutsCGM) * strutsKg + tubeGyrationM * tubeGyrationM * tubeKg) / totalKg
            : 0;
        setTransverseGyrationRadius(std::sqrt(std::max(0.0, transverseM2)));
        setAxialGyrationRadius(tubeAxialGyration(odM, idM));
    }
    return wasRecalculating;
}

double CRingTail::mass(int unit) const
{
    return calcMass(unit);
}

double CRingTail::cg(int unit) const
{
    return calcCG(unit);
}

void CRingTail::changeTubeMaterial(const QString &material, bool lookUp)
{
    // The name is stored even when the lookup fails or is not wanted; type and density then keep
    // their previous values. The locals ensure that both change together or not at all.
    m_tubeMaterial = material;
    int32_t type = 0;
    double density = 0;
    if (lookUp && rocket() && rocket()->lookUpMaterial(material, type, density)) {
        m_tubeDensityType = type;
        m_tubeDensity = density;
    }
}

double CRingTail::od(int unit) const
{
    return fromMm(m_od, unit);
}

void CRingTail::setOD(double value, int unit)
{
    // Stored in millimetres whatever the unit, so 0.1 m becomes 100. The strut span follows only
    // when deriveStruts next runs.
    m_od = toMm(value, unit);
    markChanged();
}

double CRingTail::id(int unit) const
{
    return fromMm(m_id, unit);
}

void CRingTail::setID(double value, int unit)
{
    m_id = toMm(value, unit);
    markChanged();
}

double CRingTail::len(int unit) const
{
    return fromMm(m_len, unit);
}

void CRingTail::setLen(double value, int unit)
{
    // The strut chords equal this length, but they too wait for the next deriveStruts.
    m_len = toMm(value, unit);
    markChanged();
}
