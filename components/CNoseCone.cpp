#include "components/CNoseCone.h"

#include "components/MassSums.h"
#include "foundation/KeywordNames.h"
#include "foundation/NoseShapeProfiles.h"
#include "foundation/NumericHelpers.h"
#include "foundation/PolygonGeometry.h"
#include "foundation/QzanElementSpecTable.h"
#include "foundation/QzanErrors.h"
#include "foundation/SolidGeometry.h"
#include "foundation/UnitFormat.h"
#include "model/CRocket.h"
#include "motors/CPartsDatabase.h"
#include "svg/QzanGroup.h"
#include "svg/QzanPath.h"
#include "svg/QzanSvg.h"

#include <cmath>
#include <cstring>
#include <iterator>

namespace {

const QzanElementSpec kElements[] = {
    {"Len", QzanElementKind::Element, QzanValueType::Length},
    {"BaseDia", QzanElementKind::Element, QzanValueType::Length},
    {"FinishCode", QzanElementKind::Element, QzanValueType::Integer},
    {"ShapeCode", QzanElementKind::Element, QzanValueType::Integer},
    {"ConstructionType", QzanElementKind::Element, QzanValueType::Integer},
    {"ShoulderLen", QzanElementKind::Element, QzanValueType::Length},
    {"WallThickness", QzanElementKind::Element, QzanValueType::Length},
    {"ShapeParameter", QzanElementKind::Element, QzanValueType::Number},
    {"ShoulderOD", QzanElementKind::Element, QzanValueType::Length},
    {"PointList", QzanElementKind::Element, QzanValueType::None},
    {"BaseExtensionLen", QzanElementKind::Element, QzanValueType::Length},
    {"CoreDia", QzanElementKind::Element, QzanValueType::Length},
    {"CoreLen", QzanElementKind::Element, QzanValueType::Length},
};

constexpr int kPointListElement = 9;

// Profile radius and solid volume of a shape, D, L, x and the parameter S in one length unit.
using ProfileFunction = double (*)(double D, double L, double S, double x);
using VolumeFunction = double (*)(double D, double L, double S);

const ProfileFunction kProfiles[] = {
    [](double D, double L, double, double x) { return halfRatio(D, L, x); },
    [](double D, double L, double, double x) { return ogiveRadiusAt(D, L, x); },
    [](double D, double L, double, double x) { return parabolaRadiusAt(D, L, x); },
    [](double D, double L, double, double x) { return ellipticalRadiusAt(D, L, x); },
    [](double D, double L, double S, double x) { return powerSeriesRadiusAt(D, L, S, x); },
    [](double D, double L, double S, double x) { return parabolicSeriesRadiusAt(D, L, S, x); },
    [](double D, double L, double S, double x) { return haackRadiusAt(D, L, S, x); },
    [](double D, double L, double S, double x) { return secantOgiveRadiusAt(D, L, S, x); },
};
static_assert(std::size(kProfiles) == NoseShape::Count, "one profile per shape code");

const VolumeFunction kVolumes[] = {
    [](double D, double L, double) { return coneVolume(D, L); },
    [](double D, double L, double) { return ogiveVolume(D, L); },
    [](double D, double L, double) { return paraboloidVolume(D, L); },
    [](double D, double L, double) { return halfEllipsoidVolume(D, L); },
    &powerSeriesVolume,
    &parabolicSeriesVolume,
    &haackSeriesVolume,
    &secantOgiveVolume,
};
static_assert(std::size(kVolumes) == NoseShape::Count, "one volume per shape code");

const char *const kShapeNames[] = {
    QT_TRANSLATE_NOOP("CNoseCone", "Conical"),          QT_TRANSLATE_NOOP("CNoseCone", "Ogive"),
    QT_TRANSLATE_NOOP("CNoseCone", "Parabolic"),        QT_TRANSLATE_NOOP("CNoseCone", "Elliptical"),
    QT_TRANSLATE_NOOP("CNoseCone", "Power series"),     QT_TRANSLATE_NOOP("CNoseCone", "Parabolic series"),
    QT_TRANSLATE_NOOP("CNoseCone", "Sears-Haack series"), QT_TRANSLATE_NOOP("CNoseCone", "Secant ogive"),
};
static_assert(std::size(kShapeNames) == NoseShape::Count, "one name per shape code");

// Shape keywords of a parts-database record. The secant ogive has no keyword and is written as its
// code, which the record reader takes unchanged.
const char *const kShapeKeywords[] = {
    "cone", "ogive", "parabolic", "elliptical", "power-series", "parabolic-series", "sears-haack", "7",
};
static_assert(std::size(kShapeKeywords) == NoseShape::Count, "one keyword per shape code");

const char *const kConstructionKeywords[] = {"solid", "hollow"};

const char *const kDatabaseKey = "NoseConeDatabase";
constexpr int kPartsDatabaseKind = 11;

// Fields of a nose cone record after the manufacturer, part number and description.
enum RecordField : int {
    LengthUnitField = 3,
    LengthField = 4,
    BaseDiaField = 5,
    ShapeParameterField = 6,
    ShoulderLengthField = 7,
    ShoulderODField = 8,
    WallThicknessField = 9,
    ShapeField = 10,
    ConstructionField = 11,
    MaterialField = 12,
    KnownCGField = 13,
    MassUnitField = 14,
    KnownMassField = 15,
    BaseExtensionField = 16,
};
constexpr int kWriteDecimals = 4;
constexpr int kReadDecimals = 3;
constexpr int kMassReadDecimals = 4;
const CRocketPart::KnownMassFields kKnownMassFields = {LengthUnitField, KnownCGField, MassUnitField, KnownMassField};

constexpr int kBodySlices = 1000;
constexpr int kTemplateSteps = 200;
// The Barrowman centres of a cone and of a parabolic nose, as fractions of the length.
constexpr double kConeCPFraction = 0.666;
constexpr double kParabolicCPFraction = 0.5;
constexpr double kNoseCNa = 2;
// The cut-out profile: about nine steps along the length, at most this many polygon points.
constexpr int kCutoutSteps = 9;
constexpr int kCutoutPoints = 30;

const char *const kPlanGroupId = "NosePlanPoints";
const char *const kPlanPathId = "Nose plan points";
constexpr double kPlanStrokeOpacity = 0.1;

bool isShape(int32_t code)
{
    return code >= 0 && code < NoseShape::Count;
}

} // namespace

const char *const CNoseCone::kXmlName = "NoseCone";

const QzanElementSpecTable &CNoseCone::specTable()
{
    static const QzanElementSpecTable table(kElements, &CRocketPart::specTable());
    return table;
}

CNoseCone::CNoseCone()
{
    initNew();
}

CNoseCone::CNoseCone(CRocket *rocket) : CRocketPartOf(rocket)
{
    initNew();
}

CNoseCone::~CNoseCone()
{
    deletePoints();
}

void CNoseCone::initNew()
{
    resetToDefaults(true);
    setPartType(PartType::NoseCone);
    setName(tr("Nose cone"));
}

QzanElementMember CNoseCone::ownMember(int index) const
{
    auto *self = const_cast<CNoseCone *>(this);
    const QzanElementMember members[] = {
        &self->m_len,
        &self->m_baseDia,
        &self->m_finishCode,
        &self->m_shapeCode,
        &self->m_constructionType,
        &self->m_shoulderLen,
        &self->m_wallThickness,
        &self->m_shapeParameter,
        &self->m_shoulderOD,
        std::monostate{},
        &self->m_baseExtensionLen,
        &self->m_coreDia,
        &self->m_coreLen,
    };
    static_assert(std::size(members) == std::size(kElements), "one member per nose cone element");
    return ownEntry(members, index);
}

void CNoseCone::deletePoints()
{
    qDeleteAll(m_pointList);
    m_pointList.clear();
}

bool CNoseCone::isHollow() const
{
    return m_constructionType != SolidHollow::Solid;
}

double CNoseCone::bodyWall(int unit) const
{
    return isHollow() ? wallThickness(unit) : 0;
}

bool CNoseCone::hasBody() const
{
    return m_baseDia > 0 && m_len > 0 && (m_constructionType != SolidHollow::Hollow || m_wallThickness > 0);
}

void CNoseCone::nameSuffix(QString &text) const
{
    text = QLatin1String(kXmlName);
}

bool CNoseCone::validate()
{
    CRocketPart::validate();
    const QString shoulderOD = QStringLiteral("ShoulderOD");
    const QString shoulderLen = QStringLiteral("ShoulderLen");
    const QString coreDia = QStringLiteral("CoreDia");
    const QString coreLen = QStringLiteral("CoreLen");
    if (m_shoulderLen != 0)
        checkCondition(m_shoulderOD > 0, shoulderOD, tr("The body shoulder Dia. must be greater than zero."), 0);
    if (m_shoulderOD != 0)
        checkCondition(m_shoulderLen > 0, shoulderLen, tr("The body shoulder length must be greater than zero."), 0);
    checkCondition(m_len > 0, QStringLiteral("Len"), tr("The length must be greater than zero."), 0);
    checkCondition(m_baseDia > 0, QStringLiteral("BaseDia"), tr("The diameter must be greater than zero."), 0);
    // Shorter than its radius, a tangent ogive's arc ends before its axis: it has no point.
    if (m_shapeCode == NoseShape::Ogive && m_len > 0 && m_baseDia > 0)
        checkCondition(m_len >= m_baseDia / 2, QStringLiteral("Len"),
                       tr("A tangent ogive must be at least as long as its radius."), 0);
    if (m_constructionType == SolidHollow::Hollow)
        checkCondition(m_wallThickness > 0, QStringLiteral("WallThickness"),
                       tr("The thickness must be greater than zero."), 0);
    if (m_constructionType != SolidHollow::Solid)
        return !hasValidationErrors();
    if (m_coreDia != 0)
        checkCondition(m_coreLen > 0, coreLen, tr("If Core diameter is non zero, you must specify Core length."), 0);
    if (m_coreLen != 0)
        checkCondition(m_coreDia > 0, coreDia, tr("If Core length is non zero, you must specify Core diameter."), 0);
    if (m_coreDia != 0 && m_coreLen != 0) {
        const bool shoulderIsNarrower = m_shoulderLen != 0 && m_shoulderOD != 0 && m_baseDia > m_shoulderOD;
        const double limit = shoulderIsNarrower ? m_shoulderOD : m_baseDia;
        checkCondition(limit > m_coreDia, coreDia, tr("The Core diameter cannot exceed the nose cone diameter."), 0);
        checkCondition(m_baseExtensionLen + m_len + m_shoulderLen > m_coreLen, coreLen,
                       tr("The Core length cannot exceed the length of the nose cone and shoulder."), 0);
    }
    return !hasValidationErrors();
}

std::unique_ptr<QzanSvg> CNoseCone::createTemplateSvg()
{
    std::unique_ptr<QzanSvg> page = CRocketPart::createTemplateSvg();
    if (!page)
        return page;
    const int unit = oxTemplateUnits();
    const double L = len(unit);
    const double D = baseDia(unit);
    const double R = D / 2;
    const double E = baseExtensionLen(unit);
    const double SL = shoulderLen(unit);
    const double SR = shoulderOD(unit) / 2;
    const double step = L / kTemplateSteps;
    const double T = L + E + SL;
    const auto r = [&](double x) { return profileRadius(D, L, x, unit); };

    std::vector<double> points{0, 0, T, 0, 0, r(0)};
    const auto add = [&points](double x, double y) {
        points.push_back(x);
        points.push_back(y);
    };
    const int steps = L > 0 ? kTemplateSteps : 0;
    for (int i = 1; i < steps; ++i)
        add(i * step, r(i * step));
    add(L, r(L));
    if (E > 0)
        add(L + E, R);
    add(E > 0 ? L + E : L, -R);
    if (E > 0)
        add(L, -R);
    for (int i = steps - 1; i > 0; --i)
        add(i * step, -r(i * step));
    const std::size_t outlineEnd = points.size();
    if (SR > 0 && SL > 0) {
        add(L + E, SR);
        add(T, SR);
        add(T, -SR);
        add(L + E, -SR);
    }

    QzanGroup *group = fitTemplatePage(*page, points, QLatin1String(kPlanGroupId));
    QzanRangedNumber opacity;
    opacity.setValue(kPlanStrokeOpacity);
    group->setStrokeOpacity(opacity);
    group->getStrokeWidth().setValueSet(false);
    QzanPath *path = group->createNamedPath(QLatin1String(kPlanPathId));
    path->moveTo(points[0], points[1], true);
    path->lineTo(points[2], points[3], true);
    const auto closedRun = [path, &points](std::size_t from, std::size_t to) {
        path->moveTo(points[from], points[from + 1], true);
        for (std::size_t i = from + 2; i < to; i += 2)
            path->lineTo(points[i], points[i + 1], true);
        path->closePath();
    };
    closedRun(4, outlineEnd);
    if (points.size() > outlineEnd)
        closedRun(outlineEnd, points.size());
    return page;
}

bool CNoseCone::scaleBy(double factor)
{
    CRocketPart::scaleBy(factor);
    m_baseExtensionLen *= factor;
    m_coreDia *= factor;
    m_coreLen *= factor;
    m_baseDia *= factor;
    m_shoulderLen *= factor;
    m_shoulderOD *= factor;
    m_len *= factor;
    m_wallThickness *= factor;
    return true;
}

bool CNoseCone::elementTextAt(int index, QString &text) const
{
    if (index - CRocketPart::elementCount() != kPointListElement)
        return ElementTable::elementTextAt(index, text);
    if (m_pointList.isEmpty())
        return false;
    text.clear();
    for (const GPoint *point : m_pointList)
        text += point->toString() + QLatin1Char('|');
    return true;
}

int32_t CNoseCone::setElementTextAt(int index, const QString &text)
{
    if (index - CRocketPart::elementCount() != kPointListElement)
        return ElementTable::setElementTextAt(index, text);
    deletePoints();
    for (const QString &piece : text.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        auto *point = new GPoint;
        point->fromString(piece);
        m_pointList.append(point);
    }
    return QzanResult::Ok;
}

void *CNoseCone::elementAddress(int index)
{
    if (index - CRocketPart::elementCount() == kPointListElement)
        return &m_pointList;
    return ElementTable::elementAddress(index);
}

void CNoseCone::resetToDefaults(bool includeBase)
{
    if (includeBase)
        CRocketPart::resetToDefaults(true);
    m_len = 0;
    m_baseDia = 0;
    m_finishCode = 0;
    m_shapeCode = NoseShape::Conical;
    m_constructionType = SolidHollow::Solid;
    m_shoulderLen = 0;
    m_wallThickness = 0;
    m_shapeParameter = 0;
    m_shoulderOD = 0;
    deletePoints();
    m_baseExtensionLen = 0;
    m_coreDia = 0;
    m_coreLen = 0;
}

CRocketPart *CNoseCone::clone(CRocketPart *target) const
{
    target = CRocketPartOf::clone(target);
    if (auto *nose = dynamic_cast<CNoseCone *>(target); nose && nose != this) {
        nose->deletePoints();
        for (const GPoint *point : m_pointList)
            nose->m_pointList.append(point->clone());
    }
    return target;
}

bool CNoseCone::isEqual(const CRocketPart &other) const
{
    if (!CRocketPartOf::isEqual(other))
        return false;
    const auto *nose = static_cast<const CNoseCone *>(&other);
    if (m_pointList.size() != nose->m_pointList.size())
        return false;
    for (int i = 0; i < m_pointList.size(); ++i) {
        if (!(*m_pointList[i] == *nose->m_pointList[i]))
            return false;
    }
    return true;
}

int CNoseCone::partsDatabaseKind() const
{
    return kPartsDatabaseKind;
}

bool CNoseCone::readDatabaseRecord(CPartsDatabase &database, bool useCurrentRecord)
{
    if (!CRocketPart::readDatabaseRecord(database, useCurrentRecord))
        return false;
    QString text;
    if (database.fieldText(MaterialField, text))
        changeMaterial(text, true);
    const int mm = LengthUnit::Millimeter;
    database.dimensionValue(LengthUnitField, BaseDiaField, m_baseDia, kReadDecimals, mm);
    database.dimensionValue(LengthUnitField, LengthField, m_len, kReadDecimals, mm);
    database.dimensionValue(LengthUnitField, ShoulderLengthField, m_shoulderLen, kReadDecimals, mm);
    database.dimensionValue(LengthUnitField, ShoulderODField, m_shoulderOD, kReadDecimals, mm);
    database.dimensionValue(LengthUnitField, WallThicknessField, m_wallThickness, kReadDecimals, mm);
    database.dimensionValue(LengthUnitField, BaseExtensionField, m_baseExtensionLen, kReadDecimals, mm);
    database.fieldDouble(ShapeParameterField, m_shapeParameter);
    readKnownMass(database, kKnownMassFields, kReadDecimals, kMassReadDecimals);
    if (database.fieldText(ShapeField, text))
        m_shapeCode = parseNoseShape(text.trimmed());
    if (database.fieldText(ConstructionField, text))
        m_constructionType = parseSolidHollow(text.trimmed());
    return true;
}

bool CNoseCone::writeDatabaseRecord(CPartsDatabase &database) const
{
    if (!CRocketPart::writeDatabaseRecord(database))
        return false;
    database.setLengthUnits(LengthUnitField, LengthUnit::Millimeter);
    database.setFieldDouble(LengthField, m_len, kWriteDecimals);
    database.setFieldDouble(BaseDiaField, m_baseDia, kWriteDecimals);
    database.setFieldDouble(ShapeParameterField, m_shapeParameter, -1);
    database.setFieldDouble(ShoulderLengthField, m_shoulderLen, kWriteDecimals);
    database.setFieldDouble(ShoulderODField, m_shoulderOD, kWriteDecimals);
    database.setFieldDouble(WallThicknessField, m_wallThickness, kWriteDecimals);
    database.setFieldText(ShapeField, QLatin1String(kShapeKeywords[isShape(m_shapeCode) ? m_shapeCode : 0]));
    database.setFieldText(ConstructionField,
                          QLatin1String(kConstructionKeywords[m_constructionType == SolidHollow::Hollow]));
    database.setFieldText(MaterialField, material());
    writeKnownMass(database, kKnownMassFields, kWriteDecimals);
    database.setFieldDouble(BaseExtensionField, m_baseExtensionLen, kWriteDecimals);
    return database.savePart();
}

void CNoseCone::databaseFileName(QString &text) const
{
    text = programDatabaseName(kDatabaseKey);
}

void CNoseCone::lateralArea(double &centroid, double &area, int unit)
{
    centroid = 0;
    area = 0;
    const double L = len(unit);
    const double D = baseDia(unit);
    if (L <= 0 || D <= 0)
        return;
    const double R = D / 2;
    double profileArea = 0;
    double profileCentroid = 0;
    if (m_shapeCode == NoseShape::Conical) {
        const double triangle[] = {L, R, 0, 0, L, -R};
        double point[2] = {0, 0};
        profileCentroid = polygonCentroid(triangle, 3, point, &profileArea);
    } else if (m_shapeCode == NoseShape::Elliptical && D == 2 * L) {
        profileArea = QzanConst::pi * R * R / 2;
        profileCentroid = L - 4 * R / (3 * QzanConst::pi);
    } else if (isShape(m_shapeCode)) {
        const double step = roundToDecimals(L / kCutoutSteps, 0);
        if (step == 0)
            return;
        std::vector<double> polygon;
        const auto add = [&polygon](double x, double y) {
            if (polygon.size() < 2 * kCutoutPoints) {
                polygon.push_back(x);
                polygon.push_back(y);
            }
        };
        for (double x = L; x > 0; x = roundToDecimals(x - step, 4))
            add(x, profileRadius(D, L, x, unit));
        add(0, 0);
        for (double x = step; x < L; x = roundToDecimals(x + step, 4))
            add(x, -profileRadius(D, L, x, unit));
        add(L, -profileRadius(D, L, L, unit));
        double point[2] = {0, 0};
        profileCentroid = polygonCentroid(polygon.data(), static_cast<int>(polygon.size() / 2), point, &profileArea);
    }
    const double E = baseExtensionLen(unit);
    if (E <= 0) {
        area = profileArea;
        centroid = profileCentroid;
        return;
    }
    const double extensionArea = E * D;
    area = extensionArea + profileArea;
    if (area != 0)
        centroid = ((L + E / 2) * extensionArea + profileCentroid * profileArea) / area;
}

void CNoseCone::orvexCP(double &xn, double &cna, double, int unit)
{
    orvexCPFromBarrowman(xn, cna, unit);
}

void CNoseCone::barrowmanCP(double &xn, double &cna, int unit)
{
    const double L = len(unit);
    const double D = baseDia(unit);
    xn = 0;
    cna = 0;
    if (isShape(m_shapeCode)) {
        cna = kNoseCNa;
        if (m_shapeCode == NoseShape::Conical) {
            xn = kConeCPFraction * L;
        } else if (m_shapeCode == NoseShape::Parabolic) {
            xn = kParabolicCPFraction * L;
        } else {
            const double baseArea = circleArea(D);
            xn = baseArea > 0 ? L - solidVolume(D, L, unit) / baseArea : L;
        }
    }
    xn += station(unit);
    setBarrowmanCNa(cna);
    setBarrowmanXN(convertLength(xn, unit, LengthUnit::Meter, -1));
}

bool CNoseCone::calculateMass(bool alsoInertia)
{
    if (recalculate()) {
        const int m = LengthUnit::Meter;
        const Integrals &sums = integrals(alsoInertia);
        setCalcMass(materialMassKg(sums.volumeM3, sums.surfaceM2, len(m)), MassUnit::Kilogram);
        setCalcCG(sums.cgM, m);
        setWettedSurface(sums.surfaceM2);
        setPaintedSurface(sums.surfaceM2);
        if (alsoInertia) {
            setTransverseGyrationRadius(sums.transverseGyrationM);
            setAxialGyrationRadius(sums.axialGyrationM);
        }
    }
    return CRocketPart::calculateMass(false);
}

CNoseCone::Dimensions CNoseCone::dimensions() const
{
    return {m_len,
            m_baseDia,
            m_wallThickness,
            m_shoulderLen,
            m_shoulderOD,
            m_shapeParameter,
            m_baseExtensionLen,
            m_coreDia,
            m_coreLen,
            double(m_shapeCode),
            double(m_constructionType)};
}

const CNoseCone::Integrals &CNoseCone::integrals(bool withInertia)
{
    const Dimensions now = dimensions();
    // Compared bit for bit: equal dimensions give the same sums to the last bit.
    const bool same = m_integrals.formed && std::memcmp(now.data(), m_integrals.dimensions.data(), sizeof now) == 0;
    if (same && (m_integrals.withInertia || !withInertia))
        return m_integrals;
    const int m = LengthUnit::Meter;
    const double L = len(m);
    const double D = baseDia(m);
    const double t = wallThickness(m);
    const double E = baseExtensionLen(m);
    const double SOD = shoulderOD(m);
    const double SL = shoulderLen(m);
    MassSums sums;
    double surface = 0;
    if (hasBody()) {
        double bodyCG = 0;
        double bodyVolume = 0;
        integrateBody(bodyCG, bodyVolume, surface, m);
        sums.add(bodyVolume, bodyCG);
    }
    if (SOD > 0 && SL > 0) {
        if (isHollow()) {
            sums.add(tubeVolume(SOD, SOD - 2 * t, SL - t), L + E + (SL - t) / 2);
            sums.add(cylinderVolume(SOD, t), L + E + SL - t / 2);
        } else {
            sums.add(cylinderVolume(SOD, SL), L + E + SL / 2);
        }
    }
    if (E > 0)
        sums.add(isHollow() ? tubeVolume(D, D - 2 * t, E) : cylinderVolume(D, E), L + E / 2);
    const double CD = coreDia(m);
    const double CL = coreLen(m);
    if (!isHollow() && CD > 0 && CL > 0)
        sums.subtract(cylinderVolume(CD, CL), SL + L + E - CL / 2);
    Integrals &formed = m_integrals;
    formed.formed = true;
    formed.withInertia = withInertia;
    formed.dimensions = now;
    formed.volumeM3 = sums.volume;
    formed.cgM = sums.volume > 0 ? sums.moment / sums.volume : sums.moment;
    formed.surfaceM2 = surface;
    if (withInertia) {
        calculateGyrationRadii(formed.cgM, formed.volumeM3);
        formed.transverseGyrationM = transverseGyrationRadius();
        formed.axialGyrationM = axialGyrationRadius();
    }
    return formed;
}

double CNoseCone::axialLength(int unit) const
{
    return len(unit) + baseExtensionLen(unit);
}

int CNoseCone::appendDescription(QString &text) const
{
    const int unit = displayLengthUnit();
    const int mm = LengthUnit::Millimeter;
    QString field;
    text += tr("Nose shape: ") + (isHollow() ? tr("Hollow ") : tr("Solid "));
    appendShapeName(text);
    text += QLatin1String(", ");
    formatLength(field, m_len, mm, unit, tr("Len"), true);
    text += field + QLatin1String(", ");
    formatLength(field, m_baseDia, mm, unit, tr("Dia"), true);
    text += field + QLatin1String("\r\n");
    if (m_constructionType == SolidHollow::Hollow) {
        formatLength(field, m_wallThickness, mm, unit, tr("Wall thickness"), true);
        text += field + QLatin1String("\r\n");
    }
    text += tr("Body insert: ");
    formatLength(field, m_shoulderOD, mm, unit, tr("OD"), true);
    text += field + QLatin1String(", ");
    formatLength(field, m_shoulderLen, mm, unit, tr("Len"), true);
    text += field + QLatin1String("\r\n");
    return text.size();
}

int CNoseCone::finishCode() const
{
    return m_finishCode;
}

double CNoseCone::radiusAt(double distance, int unit) const
{
    return profileRadius(baseDia(unit), len(unit), distance, unit);
}

double CNoseCone::len(int unit) const
{
    return fromMm(m_len, unit);
}

void CNoseCone::setLen(double value, int unit)
{
    m_len = toMm(value, unit);
    markChanged();
}

double CNoseCone::baseDia(int unit) const
{
    return fromMm(m_baseDia, unit);
}

double CNoseCone::rearDiameter(int unit) const
{
    return baseDia(unit);
}

void CNoseCone::extendToOutline(double &frontMm, double &rearMm) const
{
    rearMm = frontMm + m_len + m_baseExtensionLen + m_shoulderLen;
}

void CNoseCone::setBaseDia(double value, int unit)
{
    m_baseDia = toMm(value, unit);
    markChanged();
}

double CNoseCone::shoulderLen(int unit) const
{
    return fromMm(m_shoulderLen, unit);
}

void CNoseCone::setShoulderLen(double value, int unit)
{
    m_shoulderLen = toMm(value, unit);
    markChanged();
}

double CNoseCone::wallThickness(int unit) const
{
    return fromMm(m_wallThickness, unit);
}

void CNoseCone::setWallThickness(double value, int unit)
{
    m_wallThickness = toMm(value, unit);
    markChanged();
}

double CNoseCone::shoulderOD(int unit) const
{
    return fromMm(m_shoulderOD, unit);
}

void CNoseCone::setShoulderOD(double value, int unit)
{
    m_shoulderOD = toMm(value, unit);
    markChanged();
}

void CNoseCone::setPointList(const QList<GPoint *> &points)
{
    if (&points == &m_pointList)
        return;
    deletePoints();
    m_pointList = points;
    markChanged();
}

double CNoseCone::baseExtensionLen(int unit) const
{
    return fromMm(m_baseExtensionLen, unit);
}

void CNoseCone::setBaseExtensionLen(double value, int unit)
{
    m_baseExtensionLen = toMm(value, unit);
    markChanged();
}

double CNoseCone::coreDia(int unit) const
{
    return fromMm(m_coreDia, unit);
}

void CNoseCone::setCoreDia(double value, int unit)
{
    m_coreDia = toMm(value, unit);
    markChanged();
}

double CNoseCone::coreLen(int unit) const
{
    return fromMm(m_coreLen, unit);
}

void CNoseCone::setCoreLen(double value, int unit)
{
    m_coreLen = toMm(value, unit);
    markChanged();
}

void CNoseCone::calculateGyrationRadii(double refM, double volumeM3)
{
    const int m = LengthUnit::Meter;
    const double L = len(m);
    const double D = baseDia(m);
    const double t = wallThickness(m);
    const double wall = bodyWall(m);
    const double E = baseExtensionLen(m);
    const double SOD = shoulderOD(m);
    const double SL = shoulderLen(m);
    MassSums sums;
    if (hasBody()) {
        const double dx = L / kBodySlices;
        double r0 = profileRadius(D, L, 0, m);
        for (int i = 1; i < kBodySlices; ++i) {
            const double x = i * dx;
            const double r1 = profileRadius(D, L, x, m);
            if (wall != 0)
                sums.add(hollowFrustumVolume(r0, r1, dx, wall), x - trapezoidCentroid(r0, r1, dx),
                         trapezoidGyration(r0, r1, dx), diagonalAt45(r0, r1), refM);
            else
                sums.add(frustumVolume(r0, r1, dx), x - frustumCG(r0, r1, dx), frustumMassProperties(r0, r1, dx),
                         frustumGyration(r0, r1, dx), refM);
            r0 = r1;
        }
    }
    if (E > 0) {
        if (isHollow())
            sums.add(tubeVolume(D, D - 2 * t, E), L + E / 2, tubeTransverseGyration(D, D - 2 * t, E),
                     tubeAxialGyration(D, D - 2 * t), refM);
        else
            sums.add(cylinderVolume(D, E), L + E / 2, cylinderTransverseGyration(D, E), cylinderAxialGyration(D),
                     refM);
    }
    if (SOD > 0 && SL > 0) {
        if (isHollow()) {
            const double tubeLen = SL - t;
            sums.add(tubeVolume(SOD, SOD - 2 * t, tubeLen), L + E + tubeLen / 2,
                     tubeTransverseGyration(SOD, SOD - 2 * t, tubeLen), tubeAxialGyration(SOD, SOD - 2 * t), refM);
            sums.add(cylinderVolume(SOD, t), L + E + SL - t / 2, cylinderTransverseGyration(SOD, t),
                     cylinderAxialGyration(SOD), refM);
        } else {
            sums.add(cylinderVolume(SOD, SL), L + E + SL / 2, cylinderTransverseGyration(SOD, SL),
                     cylinderAxialGyration(SOD), refM);
        }
    }
    const double CD = coreDia(m);
    const double CL = coreLen(m);
    if (!isHollow() && CD > 0 && CL > 0)
        sums.subtract(cylinderVolume(CD, CL), SL + L + E - CL / 2, cylinderTransverseGyration(CD, CL),
                      cylinderAxialGyration(CD), refM);
    setTransverseGyrationRadius(MassSums::gyrationRadius(sums.transverse, volumeM3));
    setAxialGyrationRadius(MassSums::gyrationRadius(sums.axial, volumeM3));
}

void CNoseCone::integrateBody(double &cg, double &volume, double &surface, int unit) const
{
    const double L = len(unit);
    const double D = baseDia(unit);
    const double wall = bodyWall(unit);
    const auto r = [&](double x) { return profileRadius(D, L, x, unit); };
    const auto sliceVolume = [wall](double r0, double r1, double dx) {
        return wall != 0 ? hollowFrustumVolume(r0, r1, dx, wall) : frustumVolume(r0, r1, dx);
    };
    const auto sliceCentroid = [wall](double r0, double r1, double dx) {
        return wall != 0 ? trapezoidCentroid(r0, r1, dx) : frustumCG(r0, r1, dx);
    };
    const double dx = L / kBodySlices;
    double r0 = r(0);
    double moment = 0;
    volume = 0;
    surface = 0;
    for (int i = 1; i < kBodySlices; ++i) {
        const double x = i * dx;
        const double r1 = r(x);
        const double v = sliceVolume(r0, r1, dx);
        volume += v;
        moment += v * (x - sliceCentroid(r0, r1, dx));
        surface += frustumLateralArea(r0, r1, dx);
        r0 = r1;
    }
    const double r1 = r(L);
    const double v = sliceVolume(r0, r1, dx);
    volume += v;
    moment += v * (L - sliceCentroid(r0, r1, dx));
    cg = volume != 0 ? moment / volume : 0;
}

double CNoseCone::solidVolume(double D, double L, int unit) const
{
    if (D <= 0 || L <= 0 || !isShape(m_shapeCode))
        return 0;
    const double S = m_shapeCode == NoseShape::SecantOgive ? fromMm(m_shapeParameter, unit) : m_shapeParameter;
    const double volume = kVolumes[m_shapeCode](D, L, S);
    return std::isfinite(volume) ? volume : 0;
}

double CNoseCone::profileRadius(double D, double L, double x, int unit) const
{
    return shapeRadius(m_shapeCode, m_shapeParameter, D, L, x, unit);
}

double CNoseCone::shapeRadius(int32_t shapeCode, double shapeParameter, double D, double L, double x, int unit)
{
    if (D <= 0 || L <= 0 || x < 0 || !isShape(shapeCode))
        return 0;
    if (x > L)
        return D / 2;
    const double S = shapeCode == NoseShape::SecantOgive ? fromMm(shapeParameter, unit) : shapeParameter;
    const double radius = kProfiles[shapeCode](D, L, S, x);
    return std::isfinite(radius) ? radius : 0;
}

int CNoseCone::appendShapeName(QString &text) const
{
    if (!isShape(m_shapeCode))
        return text.size();
    text += tr(kShapeNames[m_shapeCode]);
    if (m_shapeCode == NoseShape::SearsHaack) {
        if (m_shapeParameter == 0)
            text += tr(" (L-D Von Karman)");
        else if (roundToDecimals(m_shapeParameter, 3) == 0.333)
            text += tr(" (L-V)");
    }
    return text.size();
}
