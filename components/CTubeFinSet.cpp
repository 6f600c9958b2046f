/*
 * Models a ring of equal tubes around the body as one rocket part, from its stored elements to its
 * mass, placement and centre of pressure. Element texts, setters and parts-database records fill
 * the members, which hold lengths in mm and angles in rad. calculateMass then derives the radial
 * location, the angle per tube and the number of tubes that fit; validate and tubeCentres rely on
 * those results, so it has to run before them. barrowmanCP works from the sizes and the rocket's
 * diameters, logs a second correlation for comparison and stores its own result in the part.
 */
#include "components/CTubeFinSet.h"

#include "foundation/NumericHelpers.h"
#include "foundation/PlaneGeometry.h"
#include "foundation/QzanElementSpecTable.h"
#include "foundation/SolidGeometry.h"
#include "foundation/UnitNames.h"
#include "model/CRocket.h"
#include "motors/CPartsDatabase.h"

#include <QDebug>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The tube-fin correlation of every CP computation, off unless the user enables the category's
// debug messages (QT_LOGGING_RULES="orvex.components.tubefins.debug=true").
Q_LOGGING_CATEGORY(lcTubeFins, "orvex.components.tubefins", QtInfoMsg)

const QzanElementSpec kElements[] = {
    {"OD", QzanElementKind::Element, QzanValueType::Length},
    {"ID", QzanElementKind::Element, QzanValueType::Length},
    {"Len", QzanElementKind::Element, QzanValueType::Length},
    {"FinishCode", QzanElementKind::Element, QzanValueType::Integer},
    {"TubeCount", QzanElementKind::Element, QzanValueType::Integer},
    {"MinTubeAngle", QzanElementKind::Element, QzanValueType::Angle},
    {"MaxTubesAllowed", QzanElementKind::Element, QzanValueType::Integer},
};

const char *const kDatabaseKey = "TubeFinDatabase";
constexpr int kPartsDatabaseKind = 7;

// Fields of a tube-fin record after the manufacturer, part number and description.
enum RecordField : int {
    // The inner diameter comes before the outer one here, the reverse of kElements. Reading and
    // writing share these positions, so a change affects both directions.
    LengthUnitField = 3,
    IDField = 4,
    ODField = 5,
    LengthField = 6,
    MaterialField = 7,
};
constexpr int kWriteDecimals = 4;
constexpr int kReadDecimals = 3;

constexpr int32_t kDefaultTubeCount = 3;
// More tubes than this never fit, whatever the angle one tube takes up.
// Own elements read as counts.
constexpr int kTubeCountElement = 4;
// Both element constants are zero-based positions in kElements: OD is 0, TubeCount 4,
// MaxTubesAllowed 6. Inserting or moving a row there means changing them too.
constexpr int kMaxTubesAllowedElement = 6;
constexpr double kDegreesPerRadian = 57.295779;
// The equivalent fin's semi-span per tube OD.
constexpr double kEquivalentSpanPerOD = 1.18;
// Without a nose cone the correlation takes a nose of normal-force slope 2 with its CP at 0.666
// of 6 inches.
constexpr double kDefaultNoseCNa = 2;
constexpr double kDefaultNoseCPInches = 0.666 * 6;
// A stage of no length makes the tube's length ratio this large.
constexpr double kNoStageLengthRatio = 1000000;

// a / b, or 0 when b is 0.
double ratioOrZero(double a, double b)
{
    return b != 0 ? a / b : 0;
}

} // namespace

const char *const CTubeFinSet::kXmlName = "TubeFinSet";

const QzanElementSpecTable &CTubeFinSet::specTable()
{
    // Built on the first call and chained to the base class's table, whose elements come first in
    // the combined numbering.
    static const QzanElementSpecTable table(kElements, &CRocketPart::specTable());
    return table;
}

CTubeFinSet::CTubeFinSet()
{
    initTubeFinSet();
}

CTubeFinSet::CTubeFinSet(CRocket *rocket) : CRocketPartOf(rocket)
{
    initTubeFinSet();
    // The reset empties the rocket reference; the new part keeps its owner.
    setRocket(rocket);
}

// As a virtual function called from the constructors, it runs in this class's version there, even
// while a derived object is being built. Type and name follow the reset so that the base part of
// it cannot overwrite them.
void CTubeFinSet::initTubeFinSet()
{
    resetToDefaults(true);
    setPartType(PartType::TubeFinSet);
    setName(tr("Tube fins"));
}

int32_t CTubeFinSet::setElementTextAt(int index, const QString &text)
{
    // The index counts the base elements first, so subtracting their number gives the row in
    // kElements; a base element yields a negative value and falls through to the general path. The
    // two counts are taken out here to be held within their limit, and return Ok whatever the text
    // was.
    const int own = index - CRocketPart::specTable().count();
    if (own == kTubeCountElement)
        m_tubeCount = boundedCount(text, m_tubeCount, MaxTubeCount, "tubes");
    else if (own == kMaxTubesAllowedElement)
        m_maxTubesAllowed = boundedCount(text, m_maxTubesAllowed, MaxTubeCount, "tubes allowed");
    else
        return ElementTable::setElementTextAt(index, text);
    return QzanResult::Ok;
}

QzanElementMember CTubeFinSet::ownMember(int index) const
{
    // One const function serves reading and writing alike, so the constness is cast away to hand
    // out writable pointers. The order must match kElements: the assertion below compares the
    // sizes alone, and swapping two members of the same type, such as m_od and m_id, would still
    // compile.
    auto *self = const_cast<CTubeFinSet *>(this);
    const QzanElementMember members[] = {
        &self->m_od,
        &self->m_id,
        &self->m_len,
        &self->m_finishCode,
        &self->m_tubeCount,
        &self->m_minTubeAngle,
        &self->m_maxTubesAllowed,
    };
    static_assert(std::size(members) == std::size(kElements), "one member per tube fin element");
    return ownEntry(members, index);
}

void CTubeFinSet::nameSuffix(QString &text) const
{
    text = QLatin1String(kXmlName);
}

bool CTubeFinSet::validate()
{
    // The base result is not used directly; every check runs and the verdict comes from the
    // collected errors. The tube limit is the one calculateMass last derived or an element or
    // setter supplied. Straight after a reset it is 0, so the default 3 tubes do not meet 3 <= 0
    // until it has been worked out.
    CRocketPart::validate();
    checkTubeSize(m_od, m_id, m_len);
    checkCondition(m_tubeCount <= m_maxTubesAllowed, QStringLiteral("TubeCount"),
                   tr("The number of tubes that you have specified will not fit the current design. Reduce the "
                      "number of tubes."),
                   0);
    return !hasValidationErrors();
}

bool CTubeFinSet::scaleBy(double factor)
{
    // The count, finish code and tube angle are not lengths and stay as they are. The angle
    // depends on the ratio of tube radius to radial location, which is unchanged when the body
    // scales by the same factor.
    CRocketPart::scaleBy(factor);
    m_id *= factor;
    m_od *= factor;
    m_len *= factor;
    return true;
}

void CTubeFinSet::resetToDefaults(bool includeBase)
{
    if (includeBase)
        CRocketPart::resetToDefaults(true);
    m_od = 0;
    m_id = 0;
    m_len = 0;
    m_finishCode = 0;
    m_tubeCount = kDefaultTubeCount;
    m_minTubeAngle = 0;
    m_maxTubesAllowed = 0;
}

int CTubeFinSet::partsDatabaseKind() const
{
    return kPartsDatabaseKind;
}

bool CTubeFinSet::readDatabaseRecord(CPartsDatabase &database, bool useCurrentRecord)
{
    // The base class goes first, and its failure returns before any member of this class is
    // changed.
    if (!CRocketPart::readDatabaseRecord(database, useCurrentRecord))
        return false;
    QString text;
    // Without a material text the part keeps the material it has.
    if (database.fieldText(MaterialField, text))
        changeMaterial(text, true);
    const int mm = LengthUnit::Millimeter;
    database.dimensionValue(LengthUnitField, IDField, m_id, kReadDecimals, mm);
    database.dimensionValue(LengthUnitField, ODField, m_od, kReadDecimals, mm);
    database.dimensionValue(LengthUnitField, LengthField, m_len, kReadDecimals, mm);
    return true;
}

bool CTubeFinSet::writeDatabaseRecord(CPartsDatabase &database) const
{
    if (!CRocketPart::writeDatabaseRecord(database))
        return false;
    database.setFieldText(MaterialField, material());
    // The record is marked as millimetres because the members below are written as stored, without
    // conversion. savePart comes last, once all fields are set.
    database.setLengthUnits(LengthUnitField, LengthUnit::Millimeter);
    database.setFieldDouble(IDField, m_id, kWriteDecimals);
    database.setFieldDouble(ODField, m_od, kWriteDecimals);
    database.setFieldDouble(LengthField, m_len, kWriteDecimals);
    return database.savePart();
}

void CTubeFinSet::databaseFileName(QString &text) const
{
    text = programDatabaseName(kDatabaseKey);
}

void CTubeFinSet::orvexCP(double &xn, double &cna, double, int unit)
{
    // The angle parameter is unnamed because it plays no part in this call.
    orvexCPFromBarrowman(xn, cna, unit);
}

void CTubeFinSet::logTubeCorrelation(int unit) const
{
    const double L = len(unit);
    const double Lb = rocket() ? rocket()->calculatedStageLength(rocket()->stagePositionOfPart(this), unit) : 0;
    const double Xs = station(unit);
    // The large finite ratio matters for a stage of no length: d4 multiplies by Lb, and an
    // infinite ratio times 0 would give NaN instead of 0.
    const double r = Lb != 0 ? L / Lb : kNoStageLengthRatio;
    const double d4 = (0.802286 - (0.385122 * r * r + 0.233723 * r)) * Lb;
    // With Lb = 900 and L = 100 the fraction is 0.9 and c1 = 7.220335 - 5.536193, about 1.684 per
    // tube; three tubes then give cN of about 5.05.
    const double c1 = Lb + L != 0 ? 7.220335 - 6.151326 * Lb / (Lb + L) : 0;
    const double cN = c1 * m_tubeCount;
    double noseCNa = kDefaultNoseCNa;
    double noseXN = convertLength(kDefaultNoseCPInches, LengthUnit::Inch, unit, -1);
    if (CRocketPart *nose = rocket() ? rocket()->findNoseCone() : nullptr)
        nose->barrowmanCP(noseXN, noseCNa, unit);
    const double Xf = Xs + L / 4;
    // X4 is the mean of tube and nose positions weighted by their normal-force slopes, for a set
    // of four tubes; Xn is the same for the actual count. Their ratio carries d4 over to that
    // count, so with four tubes cpLocation equals d4.
    const double X4 = ratioOrZero(4 * c1 * Xf + noseCNa * noseXN, 4 * c1 + noseCNa);
    const double Xn = ratioOrZero(cN * Xf + noseCNa * noseXN, cN + noseCNa);
    const double cpLocation = ratioOrZero(Xn, X4) * d4;

    QString unitName;
    lengthUnitName(unitName, unit, false);
    // Each arg fills the lowest-numbered marker still left, so the arguments must stay in marker
    // order. With the category off this formatting is skipped, but the values above are still
    // computed.
    qCDebug(lcTubeFins).noquote() << QStringLiteral("%1 Tube fins (%2) lTube=%3, dLbody=%4, dXCP_4fin=%5, dXCP_fin=%6, "
                                         "dXCP_4=%7, dXCP_N=%8, dXCP_Nfins=%9, dCPLoc=%10")
                              .arg(m_tubeCount)
                              .arg(unitName)
                              .arg(L)
                              .arg(Lb)
                              .arg(d4)
                              .arg(Xf)
                              .arg(X4)
                              .arg(Xn)
                              .arg(cpLocation)
                              .arg(cpLocation);
    qCDebug(lcTubeFins).noquote() << QStringLiteral("dCN_afin=%1, dCN_nfins=%2").arg(c1).arg(cN);
}

void CTubeFinSet::barrowmanCP(double &xn, double &cna, int unit)
{
    logTubeCorrelation(unit);

    const double L = len(unit);
    const double S = kEquivalentSpanPerOD * od(unit);
    const double R = rocket() ? rocket()->bodyRadiusAtPart(this, unit) : 0;
    const double dRef = rocket() ? rocket()->frontDiameter(unit) : 0;
    xn = 0;
    cna = 0;
    // dRef is a divisor below and is 0 without a rocket. In that case, or for a tube of no length,
    // both results stay 0 and are stored as such.
    if (L > 0 && dRef > 0) {
        // Root and tip chord L, the tip swept forward by the span.
        const double Cr = L;
        const double Ct = L;
        const double Xt = -S;
        // K is 1 without a body, 1.25 when the body radius equals the span, and approaches 1.5 for
        // a very wide body.
        const double K = 1 + ratioOrZero(R, 2 * (R + S));
        // With equal chords this reduces to station + L / 4 - S / 2. A tube of length 100 and OD
        // 50 has S = 59, which gives station + 25 - 29.5, a point 4.5 ahead of the tube's station.
        xn = station(unit) + Xt / 3 * (Cr + 2 * Ct) / (Cr + Ct) + ((Cr + Ct) - Cr * Ct / (Cr + Ct)) / 6;
        // For three such tubes on a body of radius 25 with dRef = 50: 12 * 1.3924 / 2.161 * 1.149,
        // about 8.88.
        cna = 4 * m_tubeCount * square(S / dRef) / (1 + std::sqrt(1 + square(2 * S / (Cr + Ct)))) * K;
    }
    setBarrowmanCNa(cna);
    // The caller gets xn in its own unit, whereas the part keeps it in metres. The slope has no
    // length unit and is stored unchanged.
    setBarrowmanXN(convertLength(xn, unit, LengthUnit::Meter, -1));

    QString unitName;
    lengthUnitName(unitName, unit, false);
    qCDebug(lcTubeFins).noquote() << QStringLiteral("Fin set equivalent: (%1) CNa=%2, XN=%3").arg(unitName).arg(cna).arg(xn);
}

double CTubeFinSet::axialLength(int unit) const
{
    return len(unit);
}

int CTubeFinSet::appendDescription(QString &text) const
{
    text += tr("N Tubes: %1 , ").arg(m_tubeCount);
    return appendTubeDescription(text, m_od, m_id, m_len);
}

bool CTubeFinSet::calculateMass(bool alsoInertia)
{
    if (recalculate()) {
        const double odM = od(LengthUnit::Meter);
        const double idM = id(LengthUnit::Meter);
        const double lenM = len(LengthUnit::Meter);
        const double tubeKg = materialMassKg(tubeVolume(odM, idM, lenM), tubeLateralArea(odM, idM, lenM), lenM);
        const double surfaceM2 = m_tubeCount * tubeSurfaceArea(odM, idM, lenM);
        setPaintedSurface(surfaceM2);
        setWettedSurface(surfaceM2);
        // The centre of gravity uses the stored millimetre length, unlike the metre values around
        // it.
        setCalcCG(m_len / 2);
        setCalcMass(m_tubeCount * tubeKg, MassUnit::Kilogram);

        // The tube axes lie one tube radius outside the body surface.
        const double bodyRadiusMm = rocket() ? rocket()->bodyRadiusAtPart(this, LengthUnit::Millimeter) : 0;
        setRadialLoc(bodyRadiusMm + m_od / 2);
        const double radialLocMm = radialLoc();
        // Half the angle has the sine tube radius over radial location. Body radius 25 and OD 50
        // put the axis at 50, so asin(0.5) is 30 degrees and one tube takes up 60. The clamp keeps
        // asin within its domain.
        m_minTubeAngle =
            radialLocMm != 0 ? 2 * std::asin(std::clamp(m_od / 2 / radialLocMm, -1.0, 1.0)) : 0;
        const int wholeDegrees = boundedInt(m_minTubeAngle * kDegreesPerRadian);
        // Below one whole degree the division is skipped to avoid dividing by 0, and the previous
        // limit stays. Integer division drops the part tube: 50 degrees give 7, while 1 degree
        // gives 360, cut to MaxTubeCount.
        if (wholeDegrees != 0)
            m_maxTubesAllowed = std::min(360 / wholeDegrees, MaxTubeCount);

        if (alsoInertia) {
            setTransverseGyrationRadius(tubeTransverseGyration(odM, idM, lenM));
            setAxialGyrationRadius(tubeAxialGyration(odM, idM));
        }
    }
    // The base step runs even when nothing is recalculated. It gets false because the gyration
    // radii have already been set above when they were asked for.
    return CRocketPart::calculateMass(false);
}

int CTubeFinSet::finishCode() const
{
    return m_finishCode;
}

int CTubeFinSet::tubeCentres(QVector<QPointF> &points, int unit) const
{
    points.clear();
    double px = 0;
    double py = 0;
    // Without a rocket or parent the offsets stay 0, and the ring is centred on the origin.
    if (const CRocketPart *parent = rocket() ? rocket()->parentOf(this, false) : nullptr)
        rocket()->radialOffsetOf(parent, px, py, unit);
    const double radius = radialLoc(unit);
    // Three tubes are 2π / 3 apart. A count of 0 avoids the division, skips the loop and returns
    // an empty list.
    const double step = m_tubeCount > 0 ? QzanConst::twoPi / m_tubeCount : 0;
    for (int i = 0; i < m_tubeCount; ++i) {
        double x = 0;
        double y = 0;
        polarToPoint(radius, radialAngle() + i * step, &x, &y);
        points.append(QPointF(x + px, y + py));
    }
    return points.size();
}

double CTubeFinSet::od(int unit) const
{
    return fromMm(m_od, unit);
}

void CTubeFinSet::setOD(double value, int unit)
{
    // The radial location, tube angle and tube limit that depend on this diameter are worked out
    // in calculateMass, not here.
    m_od = toMm(value, unit);
    markChanged();
}

double CTubeFinSet::id(int unit) const
{
    return fromMm(m_id, unit);
}

void CTubeFinSet::setID(double value, int unit)
{
    // The value is not compared with the OD here; validate does that, so the two diameters can be
    // set in either order.
    m_id = toMm(value, unit);
    markChanged();
}

double CTubeFinSet::len(int unit) const
{
    return fromMm(m_len, unit);
}

void CTubeFinSet::setLen(double value, int unit)
{
    m_len = toMm(value, unit);
    markChanged();
}

double CTubeFinSet::minTubeAngle(int unit) const
{
    return fromRad(m_minTubeAngle, unit);
}

void CTubeFinSet::setMinTubeAngle(double value, int unit)
{
    // A value set here lasts until calculateMass next recalculates and replaces it with the
    // derived angle.
    m_minTubeAngle = toRad(value, unit);
    markChanged();
}
