#include "model/CRocketPart.h"

#include "foundation/NumericHelpers.h"
#include "foundation/PolygonGeometry.h"
#include "foundation/QzanElementSpecTable.h"
#include "foundation/QzanMemberTable.h"
#include "foundation/UnitFormat.h"
#include "model/CDesignSettings.h"
#include "model/CRocket.h"
#include "motors/CPartsDatabase.h"
#include "svg/QzanGroup.h"
#include "svg/QzanSvg.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

const QzanElementSpec kElements[] = {
    {"PartMfg", QzanElementKind::Element, QzanValueType::Text},
    {"KnownMass", QzanElementKind::Element, QzanValueType::Mass},
    {"Density", QzanElementKind::Element, QzanValueType::Density},
    {"Material", QzanElementKind::Element, QzanValueType::Text},
    {"Name", QzanElementKind::Element, QzanValueType::Text},
    {"Group", QzanElementKind::Element, QzanValueType::Text},
    {"KnownCG", QzanElementKind::Element, QzanValueType::Length},
    {"UseKnownCG", QzanElementKind::Element, QzanValueType::None},
    {"Xb", QzanElementKind::Element, QzanValueType::Length},
    {"CalcMass", QzanElementKind::Element, QzanValueType::Mass},
    {"CalcCG", QzanElementKind::Element, QzanValueType::Length},
    {"WettedSurface", QzanElementKind::Element, QzanValueType::Number},
    {"PaintedSurface", QzanElementKind::Element, QzanValueType::Number},
    {"GlueJointLength", QzanElementKind::Element, QzanValueType::Length},
    {"DensityType", QzanElementKind::Element, QzanValueType::Integer},
    {"PartNo", QzanElementKind::Element, QzanValueType::Text},
    {"PartDesc", QzanElementKind::Element, QzanValueType::Text},
    {"RadialLoc", QzanElementKind::Element, QzanValueType::Length},
    {"RadialAngle", QzanElementKind::Element, QzanValueType::Angle},
    {"Texture", QzanElementKind::Element, QzanValueType::None},
    {"Opacity", QzanElementKind::Element, QzanValueType::Number},
    {"Specular", QzanElementKind::Element, QzanValueType::Number},
    {"SpecularPower", QzanElementKind::Element, QzanValueType::Number},
    {"Ambient", QzanElementKind::Element, QzanValueType::Number},
    {"Diffuse", QzanElementKind::Element, QzanValueType::Number},
    {"AbientColor", QzanElementKind::Element, QzanValueType::None},
    {"DiffuseColor", QzanElementKind::Element, QzanValueType::None},
    {"SpecularColor", QzanElementKind::Element, QzanValueType::None},
    {"UseSingleColor", QzanElementKind::Element, QzanValueType::None},
    {"SerialNo", QzanElementKind::Element, QzanValueType::Integer},
    {"DisplayFlags", QzanElementKind::Element, QzanValueType::Integer},
    {"MetricsFlags", QzanElementKind::Element, QzanValueType::Integer},
    {"LocationMode", QzanElementKind::Element, QzanValueType::Integer},
    {"Color", QzanElementKind::Element, QzanValueType::None},
    {"BarrowmanCNa", QzanElementKind::Element, QzanValueType::Number},
    {"BarrowmanXN", QzanElementKind::Element, QzanValueType::Number},
    {"OrvexCNa", QzanElementKind::Element, QzanValueType::Number},
    {"OrvexXN", QzanElementKind::Element, QzanValueType::Number},
    {"AttachedParts", QzanElementKind::ChildList, QzanValueType::None},
    {"SimpleColorModel", QzanElementKind::Element, QzanValueType::None},
    {"ProduceTemplate", QzanElementKind::Element, QzanValueType::None},
    {"TemplateUnits", QzanElementKind::Element, QzanValueType::Integer},
    {"Removed", QzanElementKind::Element, QzanValueType::None},
    {"Station", QzanElementKind::RuntimeOnly, QzanValueType::Length},
    {"Rocket", QzanElementKind::RuntimeOnly, QzanValueType::None},
    {"Recalculate", QzanElementKind::RuntimeOnly, QzanValueType::None},
    {"TemplateUnitMultiplier", QzanElementKind::RuntimeOnly, QzanValueType::Number},
    {"OXTemplateUnits", QzanElementKind::RuntimeOnly, QzanValueType::Integer},
    {"KnownDimType", QzanElementKind::RuntimeOnly, QzanValueType::Integer},
    {"KnownDim", QzanElementKind::RuntimeOnly, QzanValueType::Length},
    {"DBSelectOnNew", QzanElementKind::RuntimeOnly, QzanValueType::None},
};

const char *const kAttachedPartsName = "AttachedParts";
const char *const kCustomMfg = QT_TRANSLATE_NOOP("CRocketPart", "Custom");

// Xb in another location mode, so that the part keeps its place: x is Xb, L the part's length,
// Lp and Sp the parent's length and station, S the part's station (mm).
struct Placement
{
    double x;
    double L;
    double Lp;
    double Sp;
    double S;
};
using Conversion = double (*)(const Placement &);

// Indexed by current mode and new mode: front of parent, nose tip, base of parent.
const Conversion kLocationConversions[3][3] = {
    {nullptr, [](const Placement &p) { return p.Sp + p.x; }, [](const Placement &p) { return p.Lp - (p.L + p.x); }},
    {[](const Placement &p) { return p.S - p.Sp; }, nullptr,
     [](const Placement &p) { return p.Lp - ((p.S - p.Sp) + p.L); }},
    {[](const Placement &p) { return p.Lp - p.x - p.L; }, [](const Placement &p) { return p.Sp + p.Lp - p.x - p.L; },
     nullptr},
};

QString gText(double value)
{
    return QString::number(value, 'g', 6);
}

// A template unit: the SVG length unit of the page, the drawing units per template unit and the
// program's length unit of the same size.
struct TemplateUnit
{
    int32_t svgUnit;
    double multiplier;
    int32_t lengthUnit;
};

// The last row is taken for any other TemplateUnits value.
const TemplateUnit kTemplateUnits[] = {
    {QzanCoordinate::UnitCm, 500, LengthUnit::Centimeter},
    {QzanCoordinate::UnitMm, 100, LengthUnit::Millimeter},
    {QzanCoordinate::UnitIn, 1000, LengthUnit::Inch},
};

} // namespace

const char *const CRocketPart::kXmlName = "RocketPart";

const QzanElementSpecTable &CRocketPart::specTable()
{
    static const QzanElementSpecTable table(kElements);
    return table;
}

CRocketPart::CRocketPart()
{
    resetToDefaults();
}

CRocketPart::CRocketPart(CRocket *rocket) : CRocketPart()
{
    m_rocket = rocket;
}

CRocketPart::~CRocketPart()
{
    deleteAttachedParts();
}

void CRocketPart::deleteAttachedParts()
{
    // Each part is emptied before it is deleted, so a deep tree goes without recursion.
    std::vector<CRocketPart *> pending(m_attachedParts.begin(), m_attachedParts.end());
    m_attachedParts.clear();
    while (!pending.empty()) {
        CRocketPart *part = pending.back();
        pending.pop_back();
        pending.insert(pending.end(), part->m_attachedParts.begin(), part->m_attachedParts.end());
        part->m_attachedParts.clear();
        delete part;
    }
}

// The members of the common elements, in table order.
struct CRocketPart::Members
{
    static constexpr auto table = qzanMemberTable<CRocketPart>(
        &CRocketPart::m_partMfg,
        &CRocketPart::m_knownMass,
        &CRocketPart::m_density,
        &CRocketPart::m_material,
        &CRocketPart::m_name,
        &CRocketPart::m_group,
        &CRocketPart::m_knownCG,
        &CRocketPart::m_useKnownCG,
        &CRocketPart::m_xb,
        &CRocketPart::m_calcMass,
        &CRocketPart::m_calcCG,
        &CRocketPart::m_wettedSurface,
        &CRocketPart::m_paintedSurface,
        &CRocketPart::m_glueJointLength,
        &CRocketPart::m_densityType,
        &CRocketPart::m_partNo,
        &CRocketPart::m_partDesc,
        &CRocketPart::m_radialLoc,
        &CRocketPart::m_radialAngle,
        &CRocketPart::m_texture,
        &CRocketPart::m_opacity,
        &CRocketPart::m_specular,
        &CRocketPart::m_specularPower,
        &CRocketPart::m_ambient,
        &CRocketPart::m_diffuse,
        &CRocketPart::m_ambientColor,
        &CRocketPart::m_diffuseColor,
        &CRocketPart::m_specularColor,
        &CRocketPart::m_useSingleColor,
        &CRocketPart::m_serialNo,
        &CRocketPart::m_displayFlags,
        &CRocketPart::m_metricsFlags,
        &CRocketPart::m_locationMode,
        &CRocketPart::m_color,
        &CRocketPart::m_barrowmanCNa,
        &CRocketPart::m_barrowmanXN,
        &CRocketPart::m_orvexCNa,
        &CRocketPart::m_orvexXN,
        QzanChildListPointer{&CRocketPart::m_attachedParts},
        &CRocketPart::m_simpleColorModel,
        &CRocketPart::m_produceTemplate,
        &CRocketPart::m_templateUnits,
        &CRocketPart::m_removed,
        &CRocketPart::m_station,
        QzanReferencePointer{&CRocketPart::m_rocket},
        &CRocketPart::m_recalculate,
        &CRocketPart::m_templateUnitMultiplier,
        &CRocketPart::m_oxTemplateUnits,
        &CRocketPart::m_knownDimType,
        &CRocketPart::m_knownDim,
        &CRocketPart::m_dbSelectOnNew);
    static_assert(table.kSize == std::size(kElements), "one member per common element");
};

QzanElementMember CRocketPart::ownMember(int index) const
{
    return ownEntry(Members::table, index);
}

std::array<QzanElementMember, 51> CRocketPart::ownMembers() const
{
    // Writable addresses, as ownEntry gives them.
    return Members::table.all(const_cast<CRocketPart &>(*this));
}

void CRocketPart::nameSuffix(QString &text) const
{
    text.clear();
}

bool CRocketPart::validate()
{
    clearValidationErrors();
    const bool needsNoMaterial = m_partType == PartType::SubAssembly || m_partType == PartType::ExternalPod;
    if (!m_useKnownCG) {
        if (!needsNoMaterial)
            checkCondition(!m_material.isEmpty(), QStringLiteral("Material"), tr("The material must be specified."), 0);
    } else {
        checkCondition(m_knownMass > 0, QStringLiteral("KnownMass"), tr("The mass override must be greater than zero."),
                       0);
    }
    return !hasValidationErrors();
}

void CRocketPart::clearValidationErrors()
{
    m_validation.clear();
}

void CRocketPart::checkCondition(bool condition, const QString &elementName, const QString &message, int32_t code)
{
    if (!condition)
        m_validation.add(elementName, message, code);
}

bool CRocketPart::hasValidationErrors() const
{
    return m_validation.count() != 0;
}

int CRocketPart::validationErrorText(QString &text) const
{
    return m_validation.text(text);
}

void CRocketPart::setMaterial(const char *material)
{
    m_material = QString::fromLocal8Bit(material);
    markChanged();
}

void CRocketPart::setMaterial(const QString &material)
{
    m_material = material;
    markChanged();
}

void CRocketPart::setLocationMode(int32_t mode)
{
    m_locationMode = mode;
    markChanged();
}

double CRocketPart::cna() const
{
    return m_orvexCNa;
}

bool CRocketPart::scaleBy(double factor)
{
    m_partMfg = tr(kCustomMfg);
    m_partNo.clear();
    m_partDesc.clear();
    m_radialLoc *= factor;
    m_xb *= factor;
    return true;
}

int32_t CRocketPart::writeChildren(QzanXmlFile &file) const
{
    return writeChildList(file, QLatin1String(kAttachedPartsName), m_attachedParts);
}

int32_t CRocketPart::writeChildrenB(QzanXmlStream &stream) const
{
    return writeChildList(stream, QLatin1String(kAttachedPartsName), m_attachedParts);
}

void CRocketPart::resetToDefaults(bool)
{
    m_partMfg = QLatin1String(kCustomMfg);
    m_knownMass = 0;
    m_density = 0;
    m_material.clear();
    m_name.clear();
    m_group.clear();
    m_useKnownCG = false;
    m_knownCG = 0;
    m_xb = 0;
    m_calcMass = 0;
    m_calcCG = 0;
    m_wettedSurface = 0;
    m_paintedSurface = 0;
    m_glueJointLength = 0;
    m_densityType = DensityType::Bulk;
    m_partNo.clear();
    m_partDesc.clear();
    m_radialLoc = 0;
    m_radialAngle = 0;
    m_texture.reset();
    m_opacity = 1.0;
    m_specular = 0;
    m_specularPower = 1.0;
    m_ambient = 0;
    m_diffuse = 1.0;
    // Read once: every part made or cloned resets.
    static const QzanColor kBlue(QStringLiteral("blue"));
    static const QzanColor kWhite(QStringLiteral("white"));
    m_ambientColor = kBlue;
    m_diffuseColor = kBlue;
    m_specularColor = kWhite;
    m_useSingleColor = true;
    m_serialNo = 0;
    m_displayFlags = 0;
    m_metricsFlags = 0;
    m_locationMode = LocationMode::FromParentFront;
    m_color = kBlue;
    m_barrowmanCNa = 0;
    m_barrowmanXN = 0;
    m_orvexCNa = 0;
    m_orvexXN = 0;
    deleteAttachedParts();
    m_simpleColorModel = true;
    m_produceTemplate = false;
    m_templateUnits = 8;
    m_removed = false;
    m_station = 0;
    m_rocket = nullptr;
    m_recalculate = false;
    m_templateUnitMultiplier = 1.0;
    m_oxTemplateUnits = 0;
    m_knownDimType = KnownDimType::None;
    m_knownDim = 0;
    m_dbSelectOnNew = true;
}

CRocketPart *CRocketPart::clone(CRocketPart *target) const
{
    if (!target)
        target = new CRocketPart;
    if (target == this)
        return target;
    copyOwnElements(*target);
    target->deleteAttachedParts();
    for (const CRocketPart *part : m_attachedParts)
        target->m_attachedParts.append(part->clone());
    return target;
}

bool CRocketPart::isEqual(const CRocketPart &other) const
{
    if (!ownElementsEqual(other) || m_attachedParts.size() != other.m_attachedParts.size())
        return false;
    for (int i = 0; i < m_attachedParts.size(); ++i) {
        if (!m_attachedParts[i]->isEqual(*other.m_attachedParts[i]))
            return false;
    }
    return true;
}

QString CRocketPart::tr(const char *text)
{
    return QCoreApplication::translate("CRocketPart", text);
}

int CRocketPart::displayLengthUnit()
{
    return theDesignSettings ? theDesignSettings->lengthUnit : LengthUnit::Millimeter;
}

int CRocketPart::displayMassUnit()
{
    return theDesignSettings ? theDesignSettings->massUnit : MassUnit::Gram;
}

QString CRocketPart::programDatabaseName(const char *key)
{
    return theDesignSettings ? theDesignSettings->databaseName(QLatin1String(key)) : QString();
}

double CRocketPart::knownMass(int unit) const
{
    return fromGram(m_knownMass, unit);
}

void CRocketPart::setKnownMass(double value, int unit)
{
    m_knownMass = toGram(value, unit);
    markChanged();
}

double CRocketPart::knownCG(int unit) const
{
    return fromMm(m_knownCG, unit);
}

void CRocketPart::setKnownCG(double value, int unit)
{
    m_knownCG = toMm(value, unit);
    markChanged();
}

double CRocketPart::xb(int unit) const
{
    return fromMm(m_xb, unit);
}

void CRocketPart::setXb(double value, int unit)
{
    m_xb = toMm(value, unit);
    markChanged();
}

double CRocketPart::calcMass(int unit) const
{
    return fromGram(m_calcMass, unit);
}

void CRocketPart::setCalcMass(double value, int unit)
{
    m_calcMass = toGram(value, unit);
}

double CRocketPart::materialMassKg(double volumeM3, double sheetAreaM2, double lengthM) const
{
    return materialMassKg(m_densityType, m_density, volumeM3, sheetAreaM2, lengthM);
}

double CRocketPart::materialMassKg(int32_t densityType, double density, double volumeM3, double sheetAreaM2,
                                   double lengthM)
{
    constexpr double kgPerGram = 0.001;
    constexpr double cm2PerM2 = 1e4;
    constexpr double mmPerM = 1000;
    switch (densityType) {
    case DensityType::Surface:
        return density * sheetAreaM2 * cm2PerM2 * kgPerGram;
    case DensityType::Linear:
        return density * lengthM * mmPerM * kgPerGram;
    default:
        return density * volumeM3;
    }
}

double CRocketPart::calcCG(int unit) const
{
    return fromMm(m_calcCG, unit);
}

void CRocketPart::setCalcCG(double value, int unit)
{
    m_calcCG = toMm(value, unit);
}

double CRocketPart::glueJointLength(int unit) const
{
    return fromMm(m_glueJointLength, unit);
}

void CRocketPart::setGlueJointLength(double value, int unit)
{
    m_glueJointLength = toMm(value, unit);
    markChanged();
}

double CRocketPart::radialLoc(int unit) const
{
    return fromMm(m_radialLoc, unit);
}

void CRocketPart::setRadialLoc(double value, int unit)
{
    m_radialLoc = toMm(value, unit);
    markChanged();
}

double CRocketPart::radialAngle(int unit) const
{
    return fromRad(m_radialAngle, unit);
}

void CRocketPart::setRadialAngle(double value, int unit)
{
    m_radialAngle = toRad(value, unit);
    markChanged();
}

void CRocketPart::setRemoved(bool on)
{
    m_removed = on;
    if (m_rocket)
        m_rocket->setRecalculate(true);
}

void CRocketPart::markChanged()
{
    if (m_rocket)
        m_rocket->partChanged();
}

int32_t CRocketPart::setElementTextByName(const QByteArray &name, const QString &text)
{
    const int32_t result = ElementTable::setElementTextByName(name, text);
    markChanged();
    return result;
}

void CRocketPart::setDisplayFlag(int32_t mask, bool on)
{
    if (on)
        m_displayFlags |= mask;
    else
        m_displayFlags &= ~mask;
}

void CRocketPart::setAttachedParts(const CRocketPartList &parts)
{
    for (CRocketPart *part : m_attachedParts) {
        if (!parts.contains(part))
            delete part;
    }
    m_attachedParts = parts;
    markChanged();
}

double CRocketPart::station(int unit) const
{
    return fromMm(m_station, unit);
}

void CRocketPart::setStation(double value, int unit)
{
    m_station = toMm(value, unit);
}

double CRocketPart::knownDim(int unit) const
{
    return fromMm(m_knownDim, unit);
}

void CRocketPart::setKnownDim(double value, int unit)
{
    m_knownDim = toMm(value, unit);
    markChanged();
}

void CRocketPart::radialOffset(double &y, double &z, int unit) const
{
    const double r = radialLoc(unit);
    // A part on the axis has no offset, whatever its angle: no trigonometry.
    if (r == 0) {
        y = 0;
        z = 0;
        return;
    }
    double d = m_radialAngle - QzanConst::halfPi;
    if (d < 0)
        d += QzanConst::twoPi;
    y = r * std::cos(d);
    z = r * std::sin(d);
}

bool CRocketPart::lookUpMaterial()
{
    int32_t type = 0;
    double value = 0;
    if (!m_rocket || !m_rocket->lookUpMaterial(m_material, type, value))
        return false;
    m_densityType = type;
    m_density = value;
    lookUpMaterialDimension();
    return true;
}

bool CRocketPart::lookUpMaterialDimension()
{
    int kind = KnownDimType::None;
    double sizeMm = 0;
    if (theDesignSettings && theDesignSettings->materialDatabase.fixedDimension(kind, sizeMm, LengthUnit::Millimeter)) {
        m_knownDimType = kind;
        m_knownDim = sizeMm;
        return true;
    }
    m_knownDimType = KnownDimType::None;
    m_knownDim = 0;
    return false;
}

bool CRocketPart::readDatabaseRecord(CPartsDatabase &database, bool useCurrentRecord)
{
    if (useCurrentRecord) {
        database.fieldText(CPartsDatabase::ManufacturerField, m_partMfg);
        database.fieldText(CPartsDatabase::PartNumberField, m_partNo);
    } else if (!database.open(true) || !database.findPart(m_partMfg, m_partNo)) {
        return false;
    }
    database.fieldText(CPartsDatabase::DescriptionField, m_partDesc);
    return true;
}

bool CRocketPart::writeDatabaseRecord(CPartsDatabase &database) const
{
    database.setFieldText(CPartsDatabase::ManufacturerField, m_partMfg);
    database.setFieldText(CPartsDatabase::PartNumberField, m_partNo);
    database.setFieldText(CPartsDatabase::DescriptionField, m_partDesc);
    return true;
}

void CRocketPart::readKnownMass(CPartsDatabase &database, const KnownMassFields &fields, int cgDecimals,
                                int massDecimals)
{
    double knownCGMm = 0;
    database.dimensionValue(fields.lengthUnitField, fields.knownCGField, knownCGMm, cgDecimals,
                            LengthUnit::Millimeter);
    double knownMassG = 0;
    database.massValue(fields.massUnitField, fields.knownMassField, knownMassG, massDecimals, MassUnit::Gram);
    setKnownCG(knownCGMm);
    setKnownMass(knownMassG);
    setUseKnownCG(knownCGMm != 0 || knownMassG != 0);
}

void CRocketPart::writeKnownMass(CPartsDatabase &database, const KnownMassFields &fields, int decimals) const
{
    database.setFieldDouble(fields.knownCGField, useKnownCG() ? knownCG() : 0, decimals);
    database.setMassUnits(fields.massUnitField, MassUnit::Gram);
    database.setFieldDouble(fields.knownMassField, useKnownCG() ? knownMass() : 0, decimals);
}

void CRocketPart::checkTubeSize(double odMm, double idMm, double lenMm)
{
    const QString od = QStringLiteral("OD");
    checkCondition(odMm > 0, od, tr("The OD must be greater than zero."), 0);
    checkCondition(odMm > idMm, od, tr("The OD must be greater than the ID."), 0);
    checkCondition(lenMm > 0, QStringLiteral("Len"), tr("The length must be greater than zero."), 0);
}

int CRocketPart::appendTubeDescription(QString &text, double odMm, double idMm, double lenMm) const
{
    const int unit = displayLengthUnit();
    const struct
    {
        double valueMm;
        const char *label;
    } fields[] = {
        {odMm, QT_TRANSLATE_NOOP("CRocketPart", "OD")},
        {idMm, QT_TRANSLATE_NOOP("CRocketPart", "ID")},
        {lenMm, QT_TRANSLATE_NOOP("CRocketPart", "Len")},
    };
    QStringList texts;
    for (const auto &entry : fields) {
        QString field;
        formatLength(field, entry.valueMm, LengthUnit::Millimeter, unit, tr(entry.label), true);
        texts << field;
    }
    text += texts.join(QLatin1String(" , "));
    if (m_rocket && m_rocket->bodyTubeHolding(this))
        locationText(text);
    text += QLatin1String("\r\n");
    return text.size();
}

int CRocketPart::partsDatabaseKind() const
{
    return -1;
}

void CRocketPart::databaseFileName(QString &text) const
{
    text.clear();
}

bool CRocketPart::isCustom() const
{
    return m_partMfg.isEmpty() || m_partMfg.compare(QLatin1String(kCustomMfg), Qt::CaseInsensitive) == 0;
}

void CRocketPart::lateralArea(double &centroid, double &area, int)
{
    centroid = 0;
    area = 0;
}

void CRocketPart::orvexCP(double &xn, double &cna, double, int)
{
    m_orvexXN = 0;
    m_orvexCNa = 0;
    xn = 0;
    cna = 0;
}

void CRocketPart::barrowmanCP(double &xn, double &cna, int)
{
    m_barrowmanXN = 0;
    m_barrowmanCNa = 0;
    xn = 0;
    cna = 0;
}

CRocketPart *CRocketPart::parentPart(bool skipSubAssemblies) const
{
    return m_rocket ? m_rocket->parentOf(this, skipSubAssemblies) : nullptr;
}

double CRocketPart::axialLength(int) const
{
    return 0;
}

int CRocketPart::appendDescription(QString &text) const
{
    return text.size();
}

int CRocketPart::massPropertiesText(QString &text) const
{
    QString field;
    formatLength(field, cg(LengthUnit::Millimeter), LengthUnit::Millimeter, displayLengthUnit(), tr("CG"), true);
    text += field + QLatin1String(" , ");
    formatMass(field, mass(MassUnit::Gram), MassUnit::Gram, displayMassUnit(), tr("Mass"), true);
    text += field;

    const double radiusM = m_transverseGyrationM;
    const double radiusCm = radiusM * 100;
    text += tr("\r\nRadius of gyration: %1 (m) , %2 (cm)\r\nMoment of inertia:\t %3 (kgm^2) , %4 (gcm^2)\r\n")
                .arg(gText(radiusM), gText(radiusCm), gText(radiusM * radiusM * mass(MassUnit::Kilogram)),
                     gText(radiusCm * radiusCm * mass(MassUnit::Gram)));

    if (m_rocket && m_rocket->partMatches(this, PartSelection::AerodynamicParts)) {
        formatLength(field, m_orvexXN, LengthUnit::Meter, displayLengthUnit(), tr("Orvex XN"), true);
        text += QLatin1String(", ") + field + QLatin1String(" , ") + tr("CNa: %1").arg(gText(m_orvexCNa));
    }
    text += QLatin1String("\r\n");
    return text.size();
}

int CRocketPart::summaryText(QString &text) const
{
    text += m_name;
    if (m_partMfg == QLatin1String(kCustomMfg))
        text += QLatin1String(" - ") + m_partMfg;
    else
        text += QLatin1Char(' ') + m_partMfg + QLatin1String(" - ") + m_partNo + QLatin1String(" - ") + m_partDesc;
    text += tr(", Material: ") + m_material + QLatin1String("\r\n");
    return text.size();
}

double CRocketPart::mass(int unit) const
{
    return fromGram(m_useKnownCG ? m_knownMass : m_calcMass, unit);
}

bool CRocketPart::calculateMass(bool)
{
    const bool previous = m_recalculate;
    m_recalculate = false;
    return previous;
}

bool CRocketPart::recalculateAttached()
{
    for (CRocketPart *part : m_attachedParts) {
        part->setRecalculate(true);
        part->calculateMass(false);
    }
    return !m_attachedParts.isEmpty();
}

void CRocketPart::locationText(QString &text) const
{
    QString field;
    formatLength(field, m_xb, LengthUnit::Millimeter, displayLengthUnit(), tr("Location"), true);
    text += QLatin1String("\r\n") + field;
    if (m_locationMode == LocationMode::FromNoseTip) {
        text += tr(" From the nose tip.");
    } else if (const CRocketPart *parent = parentPart(true)) {
        text += (m_locationMode == LocationMode::FromParentFront ? tr(" From the front of ") : tr(" From the base of "))
            + parent->name();
    }
    text += QLatin1String("\r\n");
}

double CRocketPart::cg(int unit) const
{
    return fromMm(m_useKnownCG ? m_knownCG : m_calcCG, unit);
}

void CRocketPart::massAndCG(double &cgMm, double &massG) const
{
    cgMm = cg(LengthUnit::Millimeter);
    massG = mass(MassUnit::Gram);
}

int CRocketPart::finishCode() const
{
    return 0;
}

double CRocketPart::radiusAt(double, int) const
{
    return 0;
}

std::unique_ptr<QzanSvg> CRocketPart::createTemplateSvg()
{
    auto page = std::make_unique<QzanSvg>();
    page->reset(true);
    page->setId(m_name);
    const TemplateUnit *unit = std::find_if(std::begin(kTemplateUnits), std::end(kTemplateUnits) - 1,
                                            [this](const TemplateUnit &row) { return row.svgUnit == m_templateUnits; });
    m_templateUnits = unit->svgUnit;
    m_templateUnitMultiplier = unit->multiplier;
    m_oxTemplateUnits = unit->lengthUnit;
    const QString designName = m_rocket ? m_rocket->name() : QString();
    page->setDesc(QStringLiteral("%1, %2").arg(tr("Design: %1").arg(designName), tr("Part: %1").arg(m_name)));
    return page;
}

void CRocketPart::orvexCPFromBarrowman(double &xn, double &cna, int unit)
{
    barrowmanCP(xn, cna, unit);
    m_orvexXN = convertLength(xn, unit, LengthUnit::Meter, -1);
    m_orvexCNa = cna;
}

QzanGroup *CRocketPart::fitTemplatePage(QzanSvg &page, std::vector<double> &points, const QString &groupId) const
{
    const int count = static_cast<int>(points.size() / 2);
    double minX = 0;
    double maxX = 0;
    double minY = 0;
    double maxY = 0;
    pointsBoundingBox(points.data(), count, &minX, &maxX, &minY, &maxY);
    page.setX(0, m_templateUnits);
    page.setY(0, m_templateUnits);
    page.setWidth(maxX - minX, m_templateUnits);
    page.setHeight(maxY - minY, m_templateUnits);
    scalePoints(points.data(), count, m_templateUnitMultiplier, true);
    pointsBoundingBox(points.data(), count, &minX, &maxX, &minY, &maxY);
    page.setViewbox(0, 0, maxX - minX, maxY - minY);
    QzanGroup *group = page.createNamedGroup(groupId);
    group->setStroke(theDesignSettings ? theDesignSettings->templateOutlineColor : QzanColor(QStringLiteral("black")));
    group->setFill(theDesignSettings ? theDesignSettings->templateFillColor : QzanColor(QStringLiteral("gray")));
    return group;
}

double CRocketPart::bodyDiameter(int unit) const
{
    return std::max(frontDiameter(unit), rearDiameter(unit));
}

void CRocketPart::extendToOutline(double &, double &) const {}

void CRocketPart::setLocationModeKeepingPosition(int32_t mode, bool convert)
{
    const CRocketPart *parent = parentPart(true);
    if (parent && convert && mode != m_locationMode) {
        const Placement placement{m_xb, axialLength(LengthUnit::Millimeter),
                                  parent->axialLength(LengthUnit::Millimeter), parent->station(), station()};
        const bool knownMode = m_locationMode >= 0 && m_locationMode <= 2;
        if (mode < 0 || mode > 2)
            m_xb = 0;
        else if (knownMode)
            m_xb = kLocationConversions[m_locationMode][mode](placement);
    }
    m_locationMode = mode;
    markChanged();
}

void CRocketPart::changeMaterial(const QString &material, bool lookUp)
{
    m_material = material;
    if (lookUp)
        lookUpMaterial();
}

QStringList CRocketPart::textureCandidates() const
{
    if (!theDesignSettings || !theDesignSettings->option(OrvexOption::EnableTexture) || m_texture.file().isEmpty())
        return {};
    // Only the plain file name counts, looked up in the texture folders: the design's and the
    // installation's "textures" and "media". Names saved on another system may separate folders
    // with backslashes.
    QString stored = m_texture.file();
    stored.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString bareName = stored.mid(stored.lastIndexOf(QLatin1Char('/')) + 1);
    QStringList candidates;
    QString folder;
    if (m_rocket)
        m_rocket->designFolder(folder);
    if (!folder.isEmpty())
        candidates.append(folder + QLatin1Char('/') + bareName);
    for (const char *programFolder : {"./textures", "./media"}) {
        QString candidate = QLatin1String(programFolder) + QLatin1Char('/') + bareName;
        theDesignSettings->resolveRootPath(candidate);
        candidates.append(candidate);
    }
    return candidates;
}

bool CRocketPart::findTextureFile(QString &path) const
{
    // A pipe would block its reader: only a regular file is read.
    for (const QString &candidate : textureCandidates()) {
        if (QFileInfo(candidate).isFile()) {
            path = candidate;
            return true;
        }
    }
    return false;
}

bool CRocketPart::findPassedOverTexture(QString &path) const
{
    QString found;
    if (findTextureFile(found))
        return false;
    for (const QString &candidate : textureCandidates()) {
        if (QFileInfo::exists(candidate)) {
            path = candidate;
            return true;
        }
    }
    return false;
}

void CRocketPart::setCachedStations(double frontMm, double backMm)
{
    m_cachedFrontStation = frontMm;
    m_cachedBackStation = backMm;
}

int32_t CRocketPart::boundedCount(int32_t count, int32_t most, const char *noun)
{
    return boundedCount(QString::number(count), count, most, noun);
}

int32_t CRocketPart::boundedCount(const QString &text, int32_t current, int32_t most, const char *noun)
{
    bool isNumber = false;
    const double count = text.trimmed().toDouble(&isNumber);
    if (!isNumber)
        return current;
    const int32_t bounded = boundedInt(count, 0, most);
    if (bounded != count) {
        m_boundedCounts << tr("%1 has %2 %3; it is given %4.")
                               .arg(name(), text.trimmed(), QLatin1String(noun))
                               .arg(bounded);
        qWarning().noquote() << m_boundedCounts.last();
    }
    return bounded;
}
