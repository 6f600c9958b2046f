/*
 * Keeps a tube's dimensions, motor-mount settings and motor results in millimetres and grams, and
 * converts them to the caller's unit in the accessors. calculateMass does the tube's own work only
 * while the recalculate flag is set, and then hands over to the base class. For a mount that holds
 * a motor it goes through computeMotorValues, which refreshes the motor, places it in the tube and
 * fills the engine values and the loadout text. applyLoadout, unloadMotor and restoreMotorLoadout
 * set the flag themselves and recalculate at once, so the results follow the new motor when they
 * return.
 */
#include "model/CBodyTube.h"

#include "foundation/QzanElementSpecTable.h"
#include "foundation/QzanMemberTable.h"
#include "foundation/SolidGeometry.h"
#include "model/CDesignSettings.h"
#include "model/CRocket.h"
#include "motors/CEngineDatabase.h"
#include "motors/CPartsDatabase.h"
#include "motors/PartRecordLayouts.h"

#include <iterator>

namespace {

// Each row describes the member at the same position in Members::table, so a row added, removed or
// moved here needs the same change there.
const QzanElementSpec kElements[] = {
    {"OD", QzanElementKind::Element, QzanValueType::Length},
    {"ID", QzanElementKind::Element, QzanValueType::Length},
    {"Len", QzanElementKind::Element, QzanValueType::Length},
    {"FinishCode", QzanElementKind::Element, QzanValueType::Integer},
    {"IsMotorMount", QzanElementKind::Element, QzanValueType::None},
    {"MotorDia", QzanElementKind::Element, QzanValueType::Length},
    {"EngineOverhang", QzanElementKind::Element, QzanValueType::Length},
    {"FrontExtension", QzanElementKind::Element, QzanValueType::Length},
    {"RearExtension", QzanElementKind::Element, QzanValueType::Length},
    {"IsInsideTube", QzanElementKind::Element, QzanValueType::None},
    {"isStrapOnTube", QzanElementKind::Element, QzanValueType::None},
    {"EngineCG", QzanElementKind::RuntimeOnly, QzanValueType::Length},
    {"EngineMass", QzanElementKind::RuntimeOnly, QzanValueType::Mass},
    {"EmptyEngineCG", QzanElementKind::RuntimeOnly, QzanValueType::Length},
    {"EmptyEngineMass", QzanElementKind::RuntimeOnly, QzanValueType::Mass},
    {"Loadout", QzanElementKind::RuntimeOnly, QzanValueType::Text},
    {"EngineSet", QzanElementKind::RuntimeOnly, QzanValueType::None},
    {"CachedEngineSet", QzanElementKind::RuntimeOnly, QzanValueType::None},
    {"LastKnownID", QzanElementKind::RuntimeOnly, QzanValueType::Length},
};

const char *const kDatabaseKey = "BodyTubeDatabase";
constexpr int kPartsDatabaseKind = 7;
constexpr double kDefaultOverhangMm = 0.5;

constexpr int kWriteDecimals = 4;
constexpr int kReadDecimals = 3;

// Motor diameters are listed in tenths of a millimetre; a listed diameter fits up to this much
// above the inner diameter.
constexpr double kFitAllowanceMm = 0.2;
// Taken off the listed diameter before the comparison, so it adds to the allowance: with an inner
// diameter of 18.0 mm, a listed 18.2 mm motor still fits despite rounding in the floating-point
// values.
constexpr double kFitToleranceMm = 0.02;

} // namespace

const char *const CBodyTube::kXmlName = "BodyTube";

const QzanElementSpecTable &CBodyTube::specTable()
{
    // Built on the first call, which also obtains the base class's table at that moment, so
    // neither depends on the order in which static objects are initialized.
    static const QzanElementSpecTable table(kElements, &CRocketPart::specTable());
    return table;
}

CBodyTube::CBodyTube()
{
    initBodyTube();
}

CBodyTube::CBodyTube(CRocket *rocket) : CRocketPartOf(rocket)
{
    // Called from a constructor, the virtual call reaches this class's version even when a derived
    // object is being built.
    initBodyTube();
}

CBodyTube::~CBodyTube() = default;

void CBodyTube::initBodyTube()
{
    setPartType(PartType::BodyTube);
    resetToDefaults(true);
    setName(tr("Body tube"));
    m_loadout.clear();
    m_engineCG = 0;
    m_engineMass = 0;
    m_emptyEngineCG = 0;
    m_emptyEngineMass = 0;
}

// The members of the body tube's own elements, in table order.
struct CBodyTube::Members
{
    static constexpr auto table = qzanMemberTable<CBodyTube>(
        &CBodyTube::m_od,
        &CBodyTube::m_id,
        &CBodyTube::m_len,
        &CBodyTube::m_finishCode,
        &CBodyTube::m_isMotorMount,
        &CBodyTube::m_motorDia,
        &CBodyTube::m_engineOverhang,
        &CBodyTube::m_frontExtension,
        &CBodyTube::m_rearExtension,
        &CBodyTube::m_isInsideTube,
        &CBodyTube::m_isStrapOnTube,
        &CBodyTube::m_engineCG,
        &CBodyTube::m_engineMass,
        &CBodyTube::m_emptyEngineCG,
        &CBodyTube::m_emptyEngineMass,
        &CBodyTube::m_loadout,
        QzanReferencePointer{&CBodyTube::m_engineSet},
        QzanReferencePointer{&CBodyTube::m_cachedEngineSet},
        &CBodyTube::m_lastKnownID);
    // Only the number of entries is compared. Two members of the same type in swapped places would
    // still compile and be tied to each other's element.
    static_assert(table.kSize == std::size(kElements), "one member per body tube element");
};

QzanElementMember CBodyTube::ownMember(int index) const
{
    return ownEntry(Members::table, index);
}

void CBodyTube::nameSuffix(QString &text) const
{
    text = QLatin1String(kXmlName) + QLatin1String(m_isInsideTube ? "-Inside" : "-Outside");
}

bool CBodyTube::validate()
{
    CRocketPart::validate();
    checkTubeSize(m_od, m_id, m_len);
    return !hasValidationErrors();
}

bool CBodyTube::scaleBy(double factor)
{
    // The motor diameter, overhang, extensions and loadouts keep their size, since a motor does
    // not scale with the tube. A mount whose inner diameter changes here gets its motor diameter
    // fitted again at the next calculation, because m_lastKnownID still holds the old one.
    CRocketPart::scaleBy(factor);
    m_id *= factor;
    m_od *= factor;
    m_len *= factor;
    return true;
}

void CBodyTube::resetToDefaults(bool includeBase)
{
    if (includeBase)
        CRocketPart::resetToDefaults(true);
    m_od = 0;
    m_id = 0;
    m_len = 0;
    m_finishCode = 0;
    m_isMotorMount = false;
    m_motorDia = 0;
    m_engineOverhang = kDefaultOverhangMm;
    m_frontExtension = 0;
    m_rearExtension = 0;
    m_isInsideTube = false;
    m_isStrapOnTube = false;
    m_engineCG = 0;
    m_engineMass = 0;
    m_emptyEngineCG = 0;
    m_emptyEngineMass = 0;
    m_loadout.clear();
    m_engineSet.clear();
    m_cachedEngineSet.clear();
    // No real inner diameter is negative, so the first calculation of a mount always finds a
    // difference and fits the motor diameter, even for a tube whose inner diameter is 0.
    m_lastKnownID = -1;
}

CRocketPart *CBodyTube::clone(CRocketPart *target) const
{
    target = CRocketPartOf::clone(target);
    // The cast gives null for a null target or a part of another class; the loadouts are then
    // skipped and the target is returned as the base left it.
    if (auto *tube = dynamic_cast<CBodyTube *>(target)) {
        m_engineSet.clone(&tube->m_engineSet);
        m_cachedEngineSet.clone(&tube->m_cachedEngineSet);
    }
    return target;
}

bool CBodyTube::isEqual(const CRocketPart &other) const
{
    if (!CRocketPartOf::isEqual(other))
        return false;
    // The static cast relies on the base comparison having already returned false for a part of
    // another class.
    const auto *tube = static_cast<const CBodyTube *>(&other);
    return m_engineSet.equals(tube->m_engineSet) && m_cachedEngineSet.equals(tube->m_cachedEngineSet);
}

int CBodyTube::partsDatabaseKind() const
{
    return kPartsDatabaseKind;
}

bool CBodyTube::readDatabaseRecord(CPartsDatabase &database, bool useCurrentRecord)
{
    // When the base cannot read the record, the tube's dimensions and material stay as they were.
    // Dimensions are requested in millimetres because the members are stored in that unit.
    if (!CRocketPart::readDatabaseRecord(database, useCurrentRecord))
        return false;
    using namespace BodyTubeRecord;
    database.dimensionValue(LengthUnits, InnerDiameter, m_id, kReadDecimals, LengthUnit::Millimeter);
    database.dimensionValue(LengthUnits, OuterDiameter, m_od, kReadDecimals, LengthUnit::Millimeter);
    database.dimensionValue(LengthUnits, Length, m_len, kReadDecimals, LengthUnit::Millimeter);
    QString text;
    // A record without material text leaves the present material in place.
    if (database.fieldText(Material, text))
        changeMaterial(text, true);
    return true;
}

bool CBodyTube::writeDatabaseRecord(CPartsDatabase &database) const
{
    if (!CRocketPart::writeDatabaseRecord(database))
        return false;
    using namespace BodyTubeRecord;
    // The unit field has to say millimetres, because the three dimensions below are written
    // straight from the members without conversion.
    database.setLengthUnits(LengthUnits, LengthUnit::Millimeter);
    database.setFieldDouble(InnerDiameter, m_id, kWriteDecimals);
    database.setFieldDouble(OuterDiameter, m_od, kWriteDecimals);
    database.setFieldDouble(Length, m_len, kWriteDecimals);
    database.setFieldText(Material, material());
    // Fixed values, never read: the reserved field, grams and no mass.
    database.setFieldInt(Reserved, 0);
    database.setFieldInt(MassUnits, MassUnit::Gram);
    database.setFieldDouble(Mass, 0, -1);
    return database.savePart();
}

void CBodyTube::databaseFileName(QString &text) const
{
    text = programDatabaseName(kDatabaseKey);
}

void CBodyTube::lateralArea(double &centroid, double &area, int unit)
{
    centroid = len(unit) / 2;
    area = od(unit) * len(unit);
}

double CBodyTube::axialLength(int unit) const
{
    return len(unit);
}

int CBodyTube::appendDescription(QString &text) const
{
    return appendTubeDescription(text, m_od, m_id, m_len);
}

bool CBodyTube::calculateMass(bool alsoInertia)
{
    // With the flag clear nothing is computed here, not even the radii of gyration when
    // alsoInertia is set; only the base call at the end runs.
    if (recalculate()) {
        const double odM = od(LengthUnit::Meter);
        const double idM = id(LengthUnit::Meter);
        const double lenM = len(LengthUnit::Meter);
        const double massKg =
            materialMassKg(tubeVolume(odM, idM, lenM), tubeLateralArea(odM, idM, lenM), lenM);
        // Cleared before the motor test, so that a tube which is no longer a mount, or has lost
        // its motor, does not go on reporting the old motor's mass, CG and code.
        m_engineCG = 0;
        m_engineMass = 0;
        m_emptyEngineCG = 0;
        m_emptyEngineMass = 0;
        m_loadout.clear();
        if (m_isMotorMount && hasMotor())
            computeMotorValues();
        // Fitted only when the inner diameter differs from the last one fitted. A diameter given
        // through setMotorDia therefore survives recalculation until the inner diameter changes.
        if (m_isMotorMount && m_lastKnownID != m_id) {
            m_motorDia = fittingMotorDiameter();
            m_lastKnownID = m_id;
        }
        // A tube held by another body tube lies inside it, so it adds neither painted nor wetted
        // surface.
        const bool heldByTube = rocket() && rocket()->bodyTubeHolding(this);
        const double surface = heldByTube ? 0 : tubeLateralArea(odM, idM, lenM);
        setPaintedSurface(surface);
        setWettedSurface(surface);
        setCalcCG(m_len / 2);
        setCalcMass(massKg, MassUnit::Kilogram);
        if (alsoInertia) {
            setTransverseGyrationRadius(tubeTransverseGyration(odM, idM, lenM));
            setAxialGyrationRadius(tubeAxialGyration(odM, idM));
        }
    }
    // Runs on every call, whatever the flag. It is passed false because the tube's radii of
    // gyration have been set above from its own geometry.
    return CRocketPart::calculateMass(false);
}

void CBodyTube::lookUpMotor()
{
    // Without design settings or an engine database the loadout keeps the motor data it already
    // has, and the calculation goes on with that.
    if (CEngineDatabase *engines = theDesignSettings ? theDesignSettings->engineDatabase() : nullptr)
        m_engineSet.findEngine(*engines);
}

void CBodyTube::computeMotorValues()
{
    // The lookup comes before the reference is taken, so that mass, length and code are read from
    // the refreshed motor.
    lookUpMotor();
    const CEngine &motor = m_engineSet.engine();
    const double loadedKg = motor.initialMassIn(MassUnit::Kilogram);
    const double lengthM = motor.lengthIn(LengthUnit::Meter);
    const double propellantKg = motor.propellantMassIn(MassUnit::Kilogram);
    // The motor reaches the overhang beyond the tube's rear end.
    const double frontM = len(LengthUnit::Meter) - motorLengthInside(lengthM);
    m_engineSet.setEngineOffsetMm(frontM * 1000);
    const double cgM = frontM + lengthM * 0.5;
    m_loadout = QLatin1Char('[') + motor.code() + QLatin1Char(']');
    // A pair without mass stays as summed (kg·m and kg); the rocket leaves it out.
    const auto store = [cgM](double massKg, double &cgMm, double &massG) {
        const bool hasMass = massKg > 0;
        cgMm = hasMass ? cgM * 1000 : cgM * massKg;
        massG = hasMass ? massKg * 1000 : massKg;
    };
    store(loadedKg, m_engineCG, m_engineMass);
    // The burnt-out motor is the loaded one less its propellant. Its CG stays at the same
    // midpoint, so burning changes the mass but not the position.
    store(loadedKg - propellantKg, m_emptyEngineCG, m_emptyEngineMass);
}

void CBodyTube::setEngineSet(const CEngineSet &loadout)
{
    // Takes the loadout alone: unlike applyLoadout, it leaves the mount serial number, the
    // overhang and the cached loadout untouched and does not recalculate here.
    m_engineSet.copyFrom(loadout);
    markChanged();
}

void CBodyTube::setCachedEngineSet(const CEngineSet &loadout)
{
    m_cachedEngineSet.copyFrom(loadout);
}

void CBodyTube::restoreMotorLoadout(const MotorLoadout &motors)
{
    // The overhang is compared exactly, which works because MotorLoadout carries an unconverted
    // copy of the member.
    if (m_engineSet.equals(motors.loadout) && m_cachedEngineSet.equals(motors.kept)
        && m_engineOverhang == motors.overhangMm)
        return;
    m_engineSet.copyFrom(motors.loadout);
    m_cachedEngineSet.copyFrom(motors.kept);
    m_engineOverhang = motors.overhangMm;
    // Without the flag, calculateMass would skip the motor and leave the values of the previous
    // loadout.
    setRecalculate(true);
    calculateMass(false);
}

void CBodyTube::unloadMotor(bool forget)
{
    markChanged();
    if (forget)
        m_cachedEngineSet.resetAll();
    else
        m_cachedEngineSet.copyFrom(m_engineSet);
    m_engineSet.resetAll();
    setRecalculate(true);
    calculateMass(false);
}

QString CBodyTube::mountDescription() const
{
    if (!m_isMotorMount)
        return QString();
    // A diameter of 18 gives "18.0 mm - ", to which the loadout's description is added.
    QString text = QString::asprintf("%4.1f mm - ", m_motorDia);
    m_engineSet.describe(text, false);
    return text;
}

bool CBodyTube::restoreCachedLoadout()
{
    // Passes a temporary copy, because applyLoadout writes to the cached loadout and would
    // otherwise be copying that object onto itself.
    return applyLoadout(CEngineSet(m_cachedEngineSet));
}

bool CBodyTube::applyLoadout(const CEngineSet &loadout)
{
    markChanged();
    m_engineSet.copyFrom(loadout);
    m_engineSet.setMountSerialNo(serialNo());
    // The overhang must be in place before calculateMass runs, since the motor's position is
    // worked out from it.
    m_engineOverhang = loadout.overhangIn(LengthUnit::Millimeter);
    m_cachedEngineSet.copyFrom(loadout);
    setRecalculate(true);
    calculateMass(false);
    return true;
}

double CBodyTube::motorLength(int unit)
{
    if (!m_isMotorMount || !hasMotor())
        return 0;
    // Refreshing the loadout's motor changes the loadout, which is why this query is not const.
    lookUpMotor();
    return m_engineSet.engine().lengthIn(unit);
}

int CBodyTube::finishCode() const
{
    return m_finishCode;
}

double CBodyTube::radiusAt(double, int unit) const
{
    return od(unit) / 2;
}

double CBodyTube::od(int unit) const
{
    return fromMm(m_od, unit);
}

double CBodyTube::frontDiameter(int unit) const
{
    return od(unit);
}

double CBodyTube::rearDiameter(int unit) const
{
    return od(unit);
}

void CBodyTube::setOD(double value, int unit)
{
    m_od = toMm(value, unit);
    markChanged();
}

double CBodyTube::id(int unit) const
{
    return fromMm(m_id, unit);
}

void CBodyTube::setID(double value, int unit)
{
    m_id = toMm(value, unit);
    markChanged();
}

double CBodyTube::len(int unit) const
{
    return fromMm(m_len, unit);
}

void CBodyTube::setLen(double value, int unit)
{
    m_len = toMm(value, unit);
    markChanged();
}

double CBodyTube::motorDia(int unit) const
{
    return fromMm(m_motorDia, unit);
}

void CBodyTube::setMotorDia(double value, int unit)
{
    m_motorDia = toMm(value, unit);
    markChanged();
}

double CBodyTube::engineOverhang(int unit) const
{
    return fromMm(m_engineOverhang, unit);
}

void CBodyTube::setEngineOverhang(double value, int unit)
{
    m_engineOverhang = toMm(value, unit);
    markChanged();
}

double CBodyTube::frontExtension(int unit) const
{
    return fromMm(m_frontExtension, unit);
}

void CBodyTube::setFrontExtension(double value, int unit)
{
    m_frontExtension = toMm(value, unit);
    markChanged();
}

double CBodyTube::rearExtension(int unit) const
{
    return fromMm(m_rearExtension, unit);
}

void CBodyTube::setRearExtension(double value, int unit)
{
    m_rearExtension = toMm(value, unit);
    markChanged();
}

void CBodyTube::engineCGAndMass(double &cgMm, double &massG) const
{
    cgMm = m_engineCG;
    massG = m_engineMass;
}

double CBodyTube::engineCG(int unit) const
{
    return fromMm(m_engineCG, unit);
}

void CBodyTube::setEngineCG(double value, int unit)
{
    // The engine setters store a result without marking the part as changed; the next calculation
    // with the flag set replaces it.
    m_engineCG = toMm(value, unit);
}

double CBodyTube::engineMass(int unit) const
{
    return fromGram(m_engineMass, unit);
}

void CBodyTube::setEngineMass(double value, int unit)
{
    m_engineMass = toGram(value, unit);
}

void CBodyTube::emptyEngineCGAndMass(double &cgMm, double &massG) const
{
    cgMm = m_emptyEngineCG;
    massG = m_emptyEngineMass;
}

double CBodyTube::emptyEngineCG(int unit) const
{
    return fromMm(m_emptyEngineCG, unit);
}

void CBodyTube::setEmptyEngineCG(double value, int unit)
{
    m_emptyEngineCG = toMm(value, unit);
}

double CBodyTube::emptyEngineMass(int unit) const
{
    return fromGram(m_emptyEngineMass, unit);
}

void CBodyTube::setEmptyEngineMass(double value, int unit)
{
    m_emptyEngineMass = toGram(value, unit);
}

double CBodyTube::lastKnownID(int unit) const
{
    return fromMm(m_lastKnownID, unit);
}

void CBodyTube::setLastKnownID(double value, int unit)
{
    // Giving the present inner diameter here keeps the next calculation from fitting the motor
    // diameter again; a different value makes a mount fit it.
    m_lastKnownID = toMm(value, unit);
}

double CBodyTube::fittingMotorDiameter() const
{
    if (!theDesignSettings || theDesignSettings->motorDiameters.isEmpty())
        return 0;
    const QList<int> &diameters = theDesignSettings->motorDiameters;
    const double largestFitting = m_id + kFitAllowanceMm;
    double fitting = diameters.first() / 10.0;
    // The list must be in ascending order, as the search stops at the first diameter that is too
    // large. With an inner diameter of 18.2 mm the limit is 18.4 mm: 180 (18.0 mm) is taken, 240
    // (24.0 mm) ends the loop, and 18.0 is returned. If even the first is too large, it is
    // returned all the same.
    for (int tenths : diameters) {
        const double diameter = tenths / 10.0;
        if (diameter - kFitToleranceMm > largestFitting)
            break;
        fitting = diameter;
    }
    return fitting;
}

double CBodyTube::motorLengthInside(double motorLengthM) const
{
    // Negative when the overhang exceeds the motor's length, which places the motor's front behind
    // the tube's rear end.
    return motorLengthM - engineOverhang(LengthUnit::Meter);
}
