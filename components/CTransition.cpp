/*
 * Models the tapered body section between two diameters: its outline, mass, surface, normal force,
 * drawing templates and database record. The outline is treated as a piece cut from a longer nose
 * cone, whose length and cut-off offset are found by search and stored. radiusAt reads them, so
 * findEquivalentNose has to run before mass, normal force and a curved side view are worked out;
 * calculateMass does this first, then sums slices and shoulders. Lengths are held in mm, while the
 * calculations take a unit and measure either from the body's front or from the front shoulder's
 * tip.
 */
#include "components/CTransition.h"

#include "components/CNoseCone.h"
#include "components/MassSums.h"
#include "foundation/KeywordNames.h"
#include "foundation/NoseShapeProfiles.h"
#include "foundation/NumericHelpers.h"
#include "foundation/PlaneGeometry.h"
#include "foundation/PolygonGeometry.h"
#include "foundation/QzanElementSpecTable.h"
#include "foundation/SolidGeometry.h"
#include "foundation/UnitFormat.h"
#include "model/CRocket.h"
#include "motors/CPartsDatabase.h"
#include "svg/QzanGroup.h"
#include "svg/QzanPath.h"
#include "svg/QzanSvg.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Row order has to match the member list in ownMember, where the assertion compares the counts but
// not the order.
const QzanElementSpec kElements[] = {
    {"FrontDia", QzanElementKind::Element, QzanValueType::Length},
    {"RearDia", QzanElementKind::Element, QzanValueType::Length},
    {"Len", QzanElementKind::Element, QzanValueType::Length},
    {"FinishCode", QzanElementKind::Element, QzanValueType::Integer},
    {"FrontShoulderLen", QzanElementKind::Element, QzanValueType::Length},
    {"RearShoulderLen", QzanElementKind::Element, QzanValueType::Length},
    {"ConstructionType", QzanElementKind::Element, QzanValueType::Integer},
    {"WallThickness", QzanElementKind::Element, QzanValueType::Length},
    {"FrontShoulderDia", QzanElementKind::Element, QzanValueType::Length},
    {"RearShoulderDia", QzanElementKind::Element, QzanValueType::Length},
    {"CoreDia", QzanElementKind::Element, QzanValueType::Length},
    {"ShapeCode", QzanElementKind::Element, QzanValueType::Integer},
    {"ShapeParameter", QzanElementKind::Element, QzanValueType::Number},
    {"EquivNoseLen", QzanElementKind::Element, QzanValueType::Length},
    {"EquivNoseOffset", QzanElementKind::Element, QzanValueType::Length},
};

const char *const kDatabaseKey = "TransitionDatabase";
constexpr int kPartsDatabaseKind = 14;

// Fields of a transition record after the manufacturer, part number and description.
enum RecordField : int {
    LengthUnitField = 3,
    FrontShoulderLengthField = 4,
    FrontShoulderDiaField = 5,
    FrontDiaField = 6,
    LengthField = 7,
    RearDiaField = 8,
    CoreDiaField = 9,
    RearShoulderLengthField = 10,
    RearShoulderDiaField = 11,
    WallThicknessField = 12,
    ConstructionField = 13,
    MaterialField = 14,
    KnownCGField = 15,
    MassUnitField = 16,
    KnownMassField = 17,
    ShapeField = 18,
    ShapeParameterField = 19,
};
constexpr int kWriteDecimals = 4;
constexpr int kReadDecimals = 3;
constexpr int kMassReadDecimals = 4;
const CRocketPart::KnownMassFields kKnownMassFields = {LengthUnitField, KnownCGField, MassUnitField, KnownMassField};

// The equivalent-nose search: it ends when the small end's radius is this close to the target, or
// when its step has shrunk to this size (mm); it gives up after this many steps.
constexpr double kRadiusTolerance = 0.001;
// A step this small ends the search as a success even when the radius tolerance has not been met.
constexpr double kStepTolerance = 0.001;
constexpr int kMaxSearchSteps = 100000;

// Used for mass and normal force alike; a body of 40 mm is cut into slices of 0.04 mm.
constexpr int kBodySlices = 1000;
// A last Barrowman slice is added when the slices end further than this from the rear end.
constexpr double kRestTolerance = 1e-5;
constexpr int kSideViewSteps = 200;
constexpr int kShroudSteps = 200;

const char *const kPlanGroupId = "TransitionPlanPoints";
const char *const kSideViewPathId = "TransSideView";
const char *const kAxisPathId = "axismarker";
const char *const kShroudPathId = "shroud";
const char *const kConstructionGroupId = "DebugGroup";
const char *const kConstructionPathId = "center";

// Points as consecutive x, y.
void addPoint(std::vector<double> &points, double x, double y)
{
    points.push_back(x);
    points.push_back(y);
}

// One closed sub-path through the points [from, to) of the flat list.
void addClosedRun(QzanPath &path, const std::vector<double> &points, std::size_t from, std::size_t to)
{
    if (from >= to)
        return;
    path.moveTo(points[from], points[from + 1], true);
    for (std::size_t i = from + 2; i < to; i += 2)
        path.lineTo(points[i], points[i + 1], true);
    path.closePath();
}

// The Barrowman normal-force slope of a conical slice between diameters d0 and d1 (against the
// reference diameter) and its centre from the slice's front; a slice of equal diameters adds nothing.
struct BarrowmanSlice
{
    double cna = 0;
    // For a slice of width 30 that starts at diameter 0 this is 30 / 3 × (1 + 1) = 20, the known
    // two thirds of a cone's height from its tip.
    double centre = 0;

    BarrowmanSlice(double d0, double d1, double width, double referenceDia)
    {
        // Leaving here also avoids 0/0 in the centre when both diameters are 0.
        if (d0 == d1)
            return;
        // Negative where the diameter shrinks: from 50 to 25 against a reference of 50 it is 2 ×
        // (0.25 − 1) = −1.5.
        cna = 2 * (square(d1 / referenceDia) - square(d0 / referenceDia));
        // (1 - d0/d1) / (1 - (d0/d1)²), written so that an end of diameter 0 stays finite.
        centre = width / 3 * (1 + d1 / (d0 + d1));
    }
};

} // namespace

const char *const CTransition::kXmlName = "Transition";

const QzanElementSpecTable &CTransition::specTable()
{
    static const QzanElementSpecTable table(kElements, &CRocketPart::specTable());
    return table;
}

CTransition::CTransition()
{
    initNew();
}

CTransition::CTransition(CRocket *rocket) : CRocketPartOf(rocket)
{
    initNew();
}

void CTransition::initNew()
{
    resetToDefaults(true);
    setPartType(PartType::Transition);
    setName(tr("Transition"));
}

QzanElementMember CTransition::ownMember(int index) const
{
    auto *self = const_cast<CTransition *>(this);
    const QzanElementMember members[] = {
        &self->m_frontDia,
        &self->m_rearDia,
        &self->m_len,
        &self->m_finishCode,
        &self->m_frontShoulderLen,
        &self->m_rearShoulderLen,
        &self->m_constructionType,
        &self->m_wallThickness,
        &self->m_frontShoulderDia,
        &self->m_rearShoulderDia,
        &self->m_coreDia,
        &self->m_shapeCode,
        &self->m_shapeParameter,
        &self->m_equivNoseLen,
        &self->m_equivNoseOffset,
    };
    static_assert(std::size(members) == std::size(kElements), "one member per transition element");
    return ownEntry(members, index);
}

bool CTransition::isHollow() const
{
    // Every code other than Solid counts as hollow in the volume and gyration calculations.
    return m_constructionType != SolidHollow::Solid;
}

void CTransition::nameSuffix(QString &text) const
{
    text = QLatin1String(kXmlName);
}

bool CTransition::validate()
{
    CRocketPart::validate();
    const QString frontDia = QStringLiteral("FrontDia");
    // Length and diameter of a shoulder belong together: both 0 means no shoulder, while a length
    // of 20 with a diameter of 0 is reported against the diameter.
    if (m_frontShoulderLen != 0)
        checkCondition(m_frontShoulderDia > 0, QStringLiteral("FrontShoulderDia"),
                       tr("The front body shoulder Dia. must be greater than zero."), 0);
    if (m_frontShoulderDia != 0)
        checkCondition(m_frontShoulderLen > 0, QStringLiteral("FrontShoulderLen"),
                       tr("The front body shoulder length must be greater than zero."), 0);
    if (m_rearShoulderLen != 0)
        checkCondition(m_rearShoulderDia > 0, QStringLiteral("RearShoulderDia"),
                       tr("The rear body shoulder Dia. must be greater than zero."), 0);
    if (m_rearShoulderDia != 0)
        checkCondition(m_rearShoulderLen > 0, QStringLiteral("RearShoulderLen"),
                       tr("The rear body shoulder Len. must be greater than zero."), 0);
    checkCondition(m_frontDia > 0, frontDia, tr("The front diameter must be greater than zero."), 0);
    checkCondition(m_rearDia > 0, QStringLiteral("RearDia"), tr("The rear diameter must be greater than zero."), 0);
    // With equal ends there is no small end to fit and no cone apex for the shroud pattern.
    checkCondition(m_frontDia != m_rearDia, frontDia, tr("The front and rear diameters must be different."), 0);
    checkCondition(m_len > 0, QStringLiteral("Len"), tr("The length must be greater than zero."), 0);
    if (m_constructionType == SolidHollow::Hollow)
        checkCondition(m_wallThickness > 0, QStringLiteral("WallThickness"),
                       tr("The thickness must be greater than zero."), 0);
    // The search writes to locals, so validating leaves the stored equivalent nose alone. It
    // succeeds at once for a length of 0, which the length check above has already reported.
    double noseLen = 0;
    double offset = 0;
    checkCondition(searchEquivalentNose(noseLen, offset), QStringLiteral("ShapeCode"),
                   tr("The shape cannot join the front and rear diameters."), 0);
    return !hasValidationErrors();
}

bool CTransition::printsShroud() const
{
    // A flat sheet can be rolled into a plain cone frustum, so the pattern needs a conical, hollow
    // body without shoulders. The ends must differ because the pattern's radii divide by their
    // difference.
    return m_frontShoulderLen <= 0 && m_rearShoulderLen <= 0 && m_constructionType == SolidHollow::Hollow
        && m_shapeCode == NoseShape::Conical && m_frontDia != m_rearDia;
}

std::unique_ptr<QzanSvg> CTransition::createTemplateSvg()
{
    if (printsShroud())
        return createShroudTemplateSvg();
    std::unique_ptr<QzanSvg> page = CRocketPart::createTemplateSvg();
    if (!page)
        return page;
    const int unit = oxTemplateUnits();
    const double FSL = frontShoulderLen(unit);
    const double FSD = frontShoulderDia(unit);
    const double RSL = rearShoulderLen(unit);
    const double RSD = rearShoulderDia(unit);
    const double F = frontDia(unit);
    const double R = rearDia(unit);
    const double L = len(unit);
    // Distances here start at the body's front, not at the shoulder's. The radius relies on the
    // stored equivalent nose.
    const auto r = [&](double x) { return radiusAt(x, unit); };

    std::vector<double> points;
    // Ends of the sub-paths as indexes into the flat list of doubles: two shoulders and a conical
    // body with four corners each give 8, 16 and 24.
    std::vector<std::size_t> blockEnds;
    if (FSL != 0 && FSD != 0) {
        addPoint(points, 0, FSD / 2);
        addPoint(points, FSL, FSD / 2);
        addPoint(points, FSL, -FSD / 2);
        addPoint(points, 0, -FSD / 2);
        blockEnds.push_back(points.size());
    }
    // Straight sides need just their corners, so the equivalent nose is not involved.
    if (m_shapeCode == NoseShape::Conical) {
        addPoint(points, FSL, F / 2);
        addPoint(points, FSL + L, R / 2);
        addPoint(points, FSL + L, -R / 2);
        addPoint(points, FSL, -F / 2);
    } else {
        const double step = L / kSideViewSteps;
        // Without a length the loops below add nothing and the four corner points remain.
        // Otherwise each side gets 201 points.
        const int steps = L > 0 ? kSideViewSteps : 0;
        addPoint(points, FSL, r(0));
        for (int i = 1; i < steps; ++i)
            addPoint(points, FSL + i * step, r(i * step));
        addPoint(points, FSL + L, r(L));
        addPoint(points, FSL + L, -r(L));
        // Runs from rear to front along the lower side, so that the outline goes round without
        // crossing itself.
        for (int i = steps - 1; i > 0; --i)
            addPoint(points, FSL + i * step, -r(i * step));
        addPoint(points, FSL, -r(0));
    }
    blockEnds.push_back(points.size());
    if (RSL != 0 && RSD != 0) {
        const double e = FSL + L;
        addPoint(points, e, RSD / 2);
        addPoint(points, e + RSL, RSD / 2);
        addPoint(points, e + RSL, -RSD / 2);
        addPoint(points, e, -RSD / 2);
        blockEnds.push_back(points.size());
    }

    QzanGroup *group = fitTemplatePage(*page, points, QLatin1String(kPlanGroupId));
    QzanPath *outline = group->createNamedPath(QLatin1String(kSideViewPathId));
    std::size_t from = 0;
    for (std::size_t end : blockEnds) {
        addClosedRun(*outline, points, from, end);
        from = end;
    }
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    // Read after the page has been fitted, so the axis spans its final width at half its height.
    page->getViewbox(&x, &y, &width, &height);
    QzanPath *axis = group->createNamedPath(QLatin1String(kAxisPathId));
    axis->setFill(QzanColor(QStringLiteral("none")));
    axis->moveTo(0, height / 2, true);
    axis->lineTo(width, height / 2, true);
    return page;
}

std::unique_ptr<QzanSvg> CTransition::createShroudTemplateSvg()
{
    // Equal diameters would divide by zero below: the cone's apex would be infinitely far away.
    if (m_frontDia == m_rearDia)
        return nullptr;
    std::unique_ptr<QzanSvg> page = CRocketPart::createTemplateSvg();
    if (!page)
        return page;
    const int unit = oxTemplateUnits();
    // Sorting the ends makes a widening and a narrowing transition share one pattern.
    const double Db = std::max(frontDia(unit), rearDia(unit));
    const double Ds = std::min(frontDia(unit), rearDia(unit));
    const double L = len(unit);
    // The cone's apex lies these distances before its two ends; the pattern's radii are the slant
    // lengths and its angle lays the large end's circumference along the outer arc.
    const double apexToLarge = L * Db / (Db - Ds);
    // For diameters 50 and 30 and a length of 40, the apex distances are 40 × 50 / 20 = 100 and 40
    // × 30 / 20 = 60.
    const double apexToSmall = L * Ds / (Db - Ds);
    // In the same example the slant lengths are √(60² + 15²) ≈ 61.8 and √(100² + 25²) ≈ 103.1.
    const double innerRadius = std::hypot(apexToSmall, Ds / 2);
    const double outerRadius = std::hypot(apexToLarge, Db / 2);
    // Here π × 50 / 103.1 ≈ 1.52 radians. The inner arc then measures about 94, which equals π ×
    // 30, so the small end's circumference fits as well.
    const double theta = QzanConst::pi * Db / outerRadius;
    const double step = theta / kShroudSteps;

    // The outline starts at the inner arc's far end, follows the outer arc down to angle 0, steps
    // in to the inner radius and returns along the inner arc; closing the path adds the last
    // chord.
    std::vector<double> points(2);
    polarToPoint(innerRadius, theta, &points[0], &points[1]);
    for (int i = 0; i < kShroudSteps; ++i)
        addPoint(points, outerRadius * std::cos(theta - i * step), outerRadius * std::sin(theta - i * step));
    addPoint(points, outerRadius, 0);
    addPoint(points, innerRadius, 0);
    // Index of the inner arc's point at angle 0, kept because a construction line ends there.
    const std::size_t innerStart = points.size() - 2;
    for (int i = 1; i < kShroudSteps; ++i)
        addPoint(points, innerRadius * std::cos(i * step), innerRadius * std::sin(i * step));
    const std::size_t outlineEnd = points.size();
    // The apex joins the list after outlineEnd: it goes through the page fitting with the other
    // points but stays out of the cut outline.
    addPoint(points, 0, 0);

    QzanGroup *group = fitTemplatePage(*page, points, QLatin1String(kPlanGroupId));
    addClosedRun(*group->createNamedPath(QLatin1String(kShroudPathId)), points, 0, outlineEnd);
    // A separate group on the page, with the pattern's stroke copied, keeps these helper lines
    // apart from the cut line.
    QzanGroup *construction = page->createNamedGroup(QLatin1String(kConstructionGroupId));
    construction->setStroke(group->getStroke());
    QzanPath *lines = construction->createNamedPath(QLatin1String(kConstructionPathId));
    const double apexX = points[outlineEnd];
    const double apexY = points[outlineEnd + 1];
    lines->moveTo(apexX, apexY, true);
    lines->lineTo(points[0], points[1], true);
    lines->moveTo(apexX, apexY, true);
    lines->lineTo(points[innerStart], points[innerStart + 1], true);
    return page;
}

bool CTransition::scaleBy(double factor)
{
    // The equivalent nose is not scaled, since findEquivalentNose derives it from the new sizes at
    // the next recalculation. The shape parameter is a plain number without a length unit.
    CRocketPart::scaleBy(factor);
    m_coreDia *= factor;
    m_frontDia *= factor;
    m_rearDia *= factor;
    m_frontShoulderLen *= factor;
    m_frontShoulderDia *= factor;
    m_rearShoulderLen *= factor;
    m_rearShoulderDia *= factor;
    m_len *= factor;
    m_wallThickness *= factor;
    return true;
}

void CTransition::resetToDefaults(bool includeBase)
{
    if (includeBase)
        CRocketPart::resetToDefaults(true);
    m_frontDia = 0;
    m_rearDia = 0;
    m_len = 0;
    m_finishCode = 0;
    m_frontShoulderLen = 0;
    m_rearShoulderLen = 0;
    m_constructionType = SolidHollow::Solid;
    m_wallThickness = 0;
    m_frontShoulderDia = 0;
    m_rearShoulderDia = 0;
    m_coreDia = 0;
    m_shapeCode = NoseShape::Conical;
    m_shapeParameter = 0;
    m_equivNoseLen = 0;
    m_equivNoseOffset = 0;
}

int CTransition::partsDatabaseKind() const
{
    return kPartsDatabaseKind;
}

bool CTransition::readDatabaseRecord(CPartsDatabase &database, bool useCurrentRecord)
{
    if (!CRocketPart::readDatabaseRecord(database, useCurrentRecord))
        return false;
    QString text;
    if (database.fieldText(MaterialField, text))
        changeMaterial(text, true);
    const struct
    {
        int field;
        double *valueMm;
    } lengths[] = {
        {FrontShoulderLengthField, &m_frontShoulderLen},
        {FrontShoulderDiaField, &m_frontShoulderDia},
        {FrontDiaField, &m_frontDia},
        {LengthField, &m_len},
        {RearDiaField, &m_rearDia},
        {CoreDiaField, &m_coreDia},
        {RearShoulderLengthField, &m_rearShoulderLen},
        {RearShoulderDiaField, &m_rearShoulderDia},
        {WallThicknessField, &m_wallThickness},
    };
    for (const auto &length : lengths)
        database.dimensionValue(LengthUnitField, length.field, *length.valueMm, kReadDecimals, LengthUnit::Millimeter);
    // writeDatabaseRecord puts numeric codes into this field and the construction field, so both
    // parsers have to take numbers as text.
    if (database.fieldText(ShapeField, text))
        m_shapeCode = parseNoseShape(text.trimmed());
    database.fieldDouble(ShapeParameterField, m_shapeParameter);
    if (database.fieldText(ConstructionField, text))
        m_constructionType = parseSolidHollow(text.trimmed());
    readKnownMass(database, kKnownMassFields, kReadDecimals, kMassReadDecimals);
    return true;
}

bool CTransition::writeDatabaseRecord(CPartsDatabase &database) const
{
    if (!CRocketPart::writeDatabaseRecord(database))
        return false;
    database.setLengthUnits(LengthUnitField, LengthUnit::Millimeter);
    database.setFieldDouble(FrontShoulderLengthField, m_frontShoulderLen, kWriteDecimals);
    database.setFieldDouble(FrontShoulderDiaField, m_frontShoulderDia, kWriteDecimals);
    database.setFieldDouble(FrontDiaField, m_frontDia, kWriteDecimals);
    database.setFieldDouble(LengthField, m_len, kWriteDecimals);
    database.setFieldDouble(RearDiaField, m_rearDia, kWriteDecimals);
    database.setFieldDouble(CoreDiaField, m_coreDia, -1);
    database.setFieldDouble(RearShoulderLengthField, m_rearShoulderLen, kWriteDecimals);
    database.setFieldDouble(RearShoulderDiaField, m_rearShoulderDia, kWriteDecimals);
    database.setFieldDouble(WallThicknessField, m_wallThickness, kWriteDecimals);
    database.setFieldInt(ConstructionField, m_constructionType);
    database.setFieldText(MaterialField, material());
    writeKnownMass(database, kKnownMassFields, kWriteDecimals);
    database.setFieldInt(ShapeField, m_shapeCode);
    database.setFieldDouble(ShapeParameterField, m_shapeParameter, -1);
    return database.savePart();
}

void CTransition::databaseFileName(QString &text) const
{
    text = programDatabaseName(kDatabaseKey);
}

void CTransition::lateralArea(double &centroid, double &area, int unit)
{
    const double L = len(unit);
    const double F = frontDia(unit);
    const double R = rearDia(unit);
    // The side view as a straight-sided trapezoid with x = 0 at the body's front; curved sides and
    // shoulders are left out. Diameters 50 and 30 over a length of 40 cover 1600.
    const double trapezoid[] = {L, R / 2, 0, F / 2, 0, -F / 2, L, -R / 2};
    double point[2] = {0, 0};
    centroid = polygonCentroid(trapezoid, 4, point, &area);
}

void CTransition::orvexCP(double &xn, double &cna, double, int unit)
{
    orvexCPFromBarrowman(xn, cna, unit);
}

void CTransition::barrowmanCP(double &xn, double &cna, int unit)
{
    const double L = len(unit);
    // Without a rocket the reference is 0, the slices are skipped and the slope is 0 at the part's
    // own station.
    const double referenceDia = rocket() ? rocket()->frontDiameter(unit) : 0;
    double slope = 0;
    double moment = 0;
    if (L > 0 && referenceDia > 0) {
        // Slopes of neighbouring slices cancel except at the two ends, so their sum depends on
        // front and rear diameter alone: 50 to 25 against 50 gives −1.5 whatever the shape. The
        // outline between them shifts just the centre of pressure, through the moments.
        const auto add = [&](double front, double width, double d0, double d1) {
            const BarrowmanSlice slice(d0, d1, width, referenceDia);
            slope += slice.cna;
            moment += (front + slice.centre) * slice.cna;
        };
        const double dx = L / kBodySlices;
        double d0 = 2 * radiusAt(0, unit);
        double end = 0;
        for (int i = 1; i < kBodySlices; ++i) {
            const double d1 = 2 * radiusAt(i * dx, unit);
            add(end, dx, d0, d1);
            end = i * dx;
            d0 = d1;
        }
        // The loop stops one slice short, at 39.96 for a length of 40. This piece runs up to L
        // itself rather than relying on i * dx to land there.
        if (std::fabs(L - end) > kRestTolerance)
            add(end, L - end, d0, 2 * radiusAt(L, unit));
    }
    cna = slope;
    // The moments are measured from the body's front, so the station is added to place the result
    // on the rocket. A slope of 0 leaves the station itself instead of dividing by zero.
    xn = station(unit) + (slope != 0 ? moment / slope : 0);
    setBarrowmanCNa(cna);
    // Kept in metres whatever unit the caller asked for.
    setBarrowmanXN(convertLength(xn, unit, LengthUnit::Meter, -1));
}

bool CTransition::calculateMass(bool alsoInertia)
{
    if (recalculate()) {
        // Comes first because the slices below take their radii from the stored nose. When the
        // search fails, the earlier values stay in use.
        findEquivalentNose();
        const int m = LengthUnit::Meter;
        double cgM = 0;
        double volumeM3 = 0;
        double surfaceM2 = 0;
        massProperties(cgM, volumeM3, surfaceM2, m);
        setCalcMass(materialMassKg(volumeM3, surfaceM2, len(m)), MassUnit::Kilogram);
        // massProperties takes the surface from the body alone, so the shoulders count as neither
        // wetted nor painted.
        setWettedSurface(surfaceM2);
        setPaintedSurface(surfaceM2);
        // Measured from the front of the body, like the station.
        setCalcCG(volumeM3 != 0 ? cgM - frontShoulderLen(m) : 0, m);
        // Needs cgM from the shoulder's tip, as returned, not the shifted value stored above: with
        // a 20 mm shoulder and a CG 35 mm from its tip, the stored one is 15 mm.
        if (alsoInertia)
            calculateGyrationRadii(cgM, volumeM3);
    }
    return CRocketPart::calculateMass(false);
}

double CTransition::axialLength(int unit) const
{
    return len(unit);
}

int CTransition::appendDescription(QString &text) const
{
    const int unit = displayLengthUnit();
    const int mm = LengthUnit::Millimeter;
    QString field;
    text += (m_constructionType == SolidHollow::Hollow ? tr("Hollow") : tr("Solid")) + tr(" transition: ");
    formatLength(field, m_frontDia, mm, unit, tr("Fwd. Dia"), true);
    text += field + QLatin1String(", ");
    formatLength(field, m_len, mm, unit, tr("Len"), true);
    text += field + QLatin1String(", ");
    formatLength(field, m_rearDia, mm, unit, tr("Rear Dia"), true);
    text += field + QLatin1String("\r\n");
    const auto shoulderLine = [&](const QString &title, double lengthMm, double diameterMm) {
        text += title;
        formatLength(field, lengthMm, mm, unit, tr("Len"), true);
        text += field + QLatin1String(", ");
        formatLength(field, diameterMm, mm, unit, tr("OD"), true);
        text += field + QLatin1String(", \r\n");
    };
    shoulderLine(tr("Font body insert: "), m_frontShoulderLen, m_frontShoulderDia);
    shoulderLine(tr("Rear body insert: "), m_rearShoulderLen, m_rearShoulderDia);
    return text.size();
}

int CTransition::finishCode() const
{
    return m_finishCode;
}

double CTransition::radiusAt(double distance, int unit) const
{
    // distance runs from the body's front. Until findEquivalentNose has succeeded, the nose values
    // are whatever was last stored, which is 0 after a reset.
    return profileRadius(frontDia(unit), rearDia(unit), len(unit), equivNoseLen(unit), equivNoseOffset(unit), distance,
                         unit);
}

double CTransition::frontDia(int unit) const
{
    return fromMm(m_frontDia, unit);
}

void CTransition::setFrontDia(double value, int unit)
{
    m_frontDia = toMm(value, unit);
    markChanged();
}

double CTransition::rearDia(int unit) const
{
    return fromMm(m_rearDia, unit);
}

double CTransition::frontDiameter(int unit) const
{
    return frontDia(unit);
}

double CTransition::rearDiameter(int unit) const
{
    return rearDia(unit);
}

void CTransition::extendToOutline(double &frontMm, double &rearMm) const
{
    // The rear shoulder reaches beyond the body and counts towards the outline; frontMm is read as
    // the starting point and left unchanged.
    rearMm = frontMm + m_len + m_rearShoulderLen;
}

void CTransition::setRearDia(double value, int unit)
{
    m_rearDia = toMm(value, unit);
    markChanged();
}

double CTransition::len(int unit) const
{
    return fromMm(m_len, unit);
}

void CTransition::setLen(double value, int unit)
{
    m_len = toMm(value, unit);
    markChanged();
}

double CTransition::frontShoulderLen(int unit) const
{
    return fromMm(m_frontShoulderLen, unit);
}

void CTransition::setFrontShoulderLen(double value, int unit)
{
    m_frontShoulderLen = toMm(value, unit);
    markChanged();
}

double CTransition::rearShoulderLen(int unit) const
{
    return fromMm(m_rearShoulderLen, unit);
}

void CTransition::setRearShoulderLen(double value, int unit)
{
    m_rearShoulderLen = toMm(value, unit);
    markChanged();
}

double CTransition::wallThickness(int unit) const
{
    return fromMm(m_wallThickness, unit);
}

void CTransition::setWallThickness(double value, int unit)
{
    m_wallThickness = toMm(value, unit);
    markChanged();
}

double CTransition::frontShoulderDia(int unit) const
{
    return fromMm(m_frontShoulderDia, unit);
}

void CTransition::setFrontShoulderDia(double value, int unit)
{
    m_frontShoulderDia = toMm(value, unit);
    markChanged();
}

double CTransition::rearShoulderDia(int unit) const
{
    return fromMm(m_rearShoulderDia, unit);
}

void CTransition::setRearShoulderDia(double value, int unit)
{
    m_rearShoulderDia = toMm(value, unit);
    markChanged();
}

double CTransition::coreDia(int unit) const
{
    return fromMm(m_coreDia, unit);
}

void CTransition::setCoreDia(double value, int unit)
{
    m_coreDia = toMm(value, unit);
    markChanged();
}

double CTransition::equivNoseLen(int unit) const
{
    return fromMm(m_equivNoseLen, unit);
}

void CTransition::setEquivNoseLen(double value, int unit)
{
    // A derived value: storing it does not mark the part as changed, unlike the dimensions the
    // user enters.
    m_equivNoseLen = toMm(value, unit);
}

double CTransition::equivNoseOffset(int unit) const
{
    return fromMm(m_equivNoseOffset, unit);
}

void CTransition::setEquivNoseOffset(double value, int unit)
{
    m_equivNoseOffset = toMm(value, unit);
}

bool CTransition::findEquivalentNose()
{
    double noseLen = 0;
    double offset = 0;
    // The length is tested here because the search reports success for a length of 0 without
    // setting its outputs. Nothing is stored on failure.
    if (m_len <= 0 || !searchEquivalentNose(noseLen, offset))
        return false;
    m_equivNoseLen = noseLen;
    m_equivNoseOffset = offset;
    return true;
}

bool CTransition::searchEquivalentNose(double &noseLenMm, double &offsetMm) const
{
    const double L = m_len;
    if (L <= 0)
        return true;
    // The small end: the rear of a narrowing transition, else the front.
    const bool narrowing = m_frontDia > m_rearDia;
    // At this end profileRadius samples the nose at the offset itself, whichever way the
    // transition tapers.
    const double smallEnd = narrowing ? L : 0;
    const double target = (narrowing ? m_rearDia : m_frontDia) / 2;
    double step = L;
    double last = L;
    // The first guess is a nose as long as the body, with nothing cut off its tip.
    noseLenMm = L;
    offsetMm = 0;
    double r = profileRadius(m_frontDia, m_rearDia, L, noseLenMm, offsetMm, smallEnd);
    for (int steps = 0; std::fabs(r - target) > kRadiusTolerance; ++steps) {
        if (step <= kStepTolerance)
            break;
        // Guards against a shape whose small end stays too small however long the nose gets, since
        // step shrinks just after an overshoot.
        if (steps == kMaxSearchSteps)
            return false;
        // While the radius is too small the nose grows by step; after an overshoot, step is halved
        // and tried again from the last length that was too short. For a cone from 50 to 30 over
        // 40 the lengths run 40, 80, 120, 100: at 100 the offset is 60 and the radius 25 × 60 /
        // 100 = 15, the target.
        if (target > r) {
            last = noseLenMm;
        } else {
            step /= 2;
        }
        noseLenMm = last + step;
        // Keeps the large end at the nose's base: offset plus L equals the nose length.
        offsetMm = std::fabs(noseLenMm - L);
        r = profileRadius(m_frontDia, m_rearDia, L, noseLenMm, offsetMm, smallEnd);
    }
    return true;
}

void CTransition::integrateBody(double &cg, double &volume, double &surface, int unit) const
{
    const double L = len(unit);
    const double t = wallThickness(unit);
    const bool shell = isHollow();
    const double dx = L / kBodySlices;
    double moment = 0;
    volume = 0;
    surface = 0;
    // A slice from x - dx to x; its centroid measured from its narrower end.
    const auto addSlice = [&](double x, double r0, double r1) {
        // The wall thickness enters the volume for shells; a solid body's core is taken off later,
        // in massProperties.
        const double v = shell ? hollowFrustumVolume(r0, r1, dx, t) : frustumVolume(r0, r1, dx);
        const auto centroid = shell ? &trapezoidCentroid : &frustumCG;
        // Both branches pass the smaller radius first and measure the result from the wide end,
        // which is x when the slice widens and x - dx otherwise.
        const double position = r1 > r0 ? x - centroid(r0, r1, dx) : (x - dx) + centroid(r1, r0, dx);
        volume += v;
        moment += v * position;
    };
    double r0 = radiusAt(0, unit);
    for (int i = 1; i < kBodySlices; ++i) {
        const double x = i * dx;
        const double r1 = radiusAt(x, unit);
        addSlice(x, r0, r1);
        surface += frustumLateralArea(std::min(r0, r1), std::max(r0, r1), dx);
        r0 = r1;
    }
    // Placed at L itself, so that rounding in i * dx does not shift the rear end.
    addSlice(L, r0, radiusAt(L, unit));
    cg = volume != 0 ? moment / volume : 0;
}

void CTransition::massProperties(double &cg, double &volume, double &surface, int unit) const
{
    const double FSL = frontShoulderLen(unit);
    const double FSD = frontShoulderDia(unit);
    const double RSL = rearShoulderLen(unit);
    const double RSD = rearShoulderDia(unit);
    const double L = len(unit);
    const double t = wallThickness(unit);
    // All centres below count from the front shoulder's tip, so volumes and moments of shoulders,
    // body and core can be summed directly.
    MassSums sums;
    surface = 0;
    if (isHollow()) {
        // Each shoulder is a tube closed by a cap at its outer end.
        if (FSL != 0) {
            sums.add(cylinderVolume(FSD, t), t / 2);
            // With a shoulder of 20 and a wall of 2, the cap is centred at 1 and the remaining 18
            // of tube at 2 + 9 = 11.
            sums.add(tubeVolume(FSD, FSD - 2 * t, FSL - t), t + (FSL - t) / 2);
        }
        if (RSL != 0) {
            // Here the cap lies at the far end: with shoulders of 20, a body of 40 and a wall of
            // 2, the tube is centred at 69 and the cap at 79.
            sums.add(tubeVolume(RSD, RSD - 2 * t, RSL - t), FSL + L + (RSL - t) / 2);
            sums.add(cylinderVolume(RSD, t), FSL + L + RSL - t / 2);
        }
    } else {
        if (FSL != 0)
            sums.add(cylinderVolume(FSD, FSL), FSL / 2);
        if (RSL != 0)
            sums.add(cylinderVolume(RSD, RSL), FSL + L + RSL / 2);
        const double T = FSL + L + RSL;
        const double CD = coreDia(unit);
        // The core runs through both shoulders and the body, so one cylinder of the total length
        // is taken off, centred at half that length.
        if (CD > 0 && T > 0)
            sums.subtract(cylinderVolume(CD, T), T / 2);
    }
    if (L != 0) {
        double bodyCG = 0;
        double bodyVolume = 0;
        integrateBody(bodyCG, bodyVolume, surface, unit);
        // integrateBody measures from the body's front; adding the shoulder's length brings its
        // result to the common origin.
        sums.add(bodyVolume, FSL + bodyCG);
    }
    cg = sums.volume != 0 ? sums.moment / sums.volume : 0;
    volume = sums.volume;
}

double CTransition::profileRadius(double F, double R, double L, double N, double O, double x, int unit) const
{
    // The nose has its tip at 0 and its base at N, so a widening body is read forwards and a
    // narrowing one from its rear. For a cone with F 50, R 30, L 40, N 100 and O 60, the front is
    // read at 100, giving radius 25, and the rear at 60, giving radius 15.
    const double position = F < R ? x + O : L - x + O;
    return CNoseCone::shapeRadius(m_shapeCode, m_shapeParameter, std::max(F, R), N, position, unit);
}

void CTransition::calculateGyrationRadii(double cgM, double volumeM3)
{
    const int m = LengthUnit::Meter;
    const double FSL = frontShoulderLen(m);
    const double FSD = frontShoulderDia(m);
    const double RSL = rearShoulderLen(m);
    const double RSD = rearShoulderDia(m);
    const double L = len(m);
    const double t = wallThickness(m);
    const double a = frontDia(m) / 2;
    const double b = rearDia(m) / 2;
    // The body counts as one straight-sided frustum here, not as slices, so curved shapes are
    // approximated.
    const double smaller = std::min(a, b);
    const double larger = std::max(a, b);
    const bool widening = a < b;
    // Each term brings its volume, centre, transverse and axial gyration values, and cgM as the
    // common reference. The centres count from the front shoulder's tip, so cgM has to as well.
    MassSums sums;
    if (isHollow()) {
        if (FSL != 0) {
            sums.add(cylinderVolume(FSD, t), t / 2, cylinderTransverseGyration(FSD, t), cylinderAxialGyration(FSD),
                     cgM);
            sums.add(tubeVolume(FSD, FSD - 2 * t, FSL - t), t + (FSL - t) / 2,
                     tubeTransverseGyration(FSD, FSD - 2 * t, FSL - t), tubeAxialGyration(FSD, FSD - 2 * t), cgM);
        }
        if (L != 0) {
            const double v = hollowFrustumVolume(smaller, larger, L, t);
            // As in integrateBody, the centroid is measured from the wide end: the rear of a
            // widening body, the front of a narrowing one.
            const double c = widening ? FSL + L - trapezoidCentroid(a, b, L) : FSL + trapezoidCentroid(b, a, L);
            sums.add(v, c, trapezoidGyration(a, b, L), diagonalAt45(a, b), cgM);
        }
        if (RSL != 0) {
            sums.add(tubeVolume(RSD, RSD - 2 * t, RSL - t), FSL + L + (RSL - t) / 2,
                     tubeTransverseGyration(RSD, RSD - 2 * t, RSL - t), tubeAxialGyration(RSD, RSD - 2 * t), cgM);
            sums.add(cylinderVolume(RSD, t), FSL + L + RSL - t / 2, cylinderTransverseGyration(RSD, t),
                     cylinderAxialGyration(RSD), cgM);
        }
    } else {
        if (FSL != 0)
            sums.add(cylinderVolume(FSD, FSL), FSL / 2, cylinderTransverseGyration(FSD, FSL),
                     cylinderAxialGyration(FSD), cgM);
        if (L != 0) {
            const double c = widening ? FSL + L - frustumCG(a, b, L) : FSL + frustumCG(b, a, L);
            // frustumMassProperties fills the transverse place and frustumGyration the axial one,
            // in the same order as in the cylinder calls.
            sums.add(frustumVolume(smaller, larger, L), c, frustumMassProperties(smaller, larger, L),
                     frustumGyration(smaller, larger, L), cgM);
        }
        if (RSL != 0)
            sums.add(cylinderVolume(RSD, RSL), FSL + L + RSL / 2, cylinderTransverseGyration(RSD, RSL),
                     cylinderAxialGyration(RSD), cgM);
        const double T = FSL + L + RSL;
        const double CD = coreDia(m);
        if (CD > 0)
            sums.subtract(cylinderVolume(CD, T), T / 2, cylinderTransverseGyration(CD, T), cylinderAxialGyration(CD),
                          cgM);
    }
    // Volumes take the place of masses: the part counts as one uniform material, so its density
    // cancels out.
    setTransverseGyrationRadius(MassSums::gyrationRadius(sums.transverse, volumeM3));
    setAxialGyrationRadius(MassSums::gyrationRadius(sums.axial, volumeM3));
}

double CTransition::innerDiameterAt(double distance, int unit) const
{
    if (m_constructionType == SolidHollow::Solid)
        return m_coreDia == 0 ? 0 : coreDia(unit);
    // The wall is taken off the radius: 15 with a wall of 2 leaves an inner diameter of 26.
    return 2 * (radiusAt(distance, unit) - wallThickness(unit));
}

double CTransition::outerDiameterAt(double distance, int unit) const
{
    return 2 * radiusAt(distance, unit);
}
