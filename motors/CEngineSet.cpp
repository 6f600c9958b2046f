/*
 * Keeps a mount's motor choice as elements described by a table, next to a held copy of the motor
 * and the values of a flight. The table and ownMember share one index order, by which elements are
 * found, copied and compared. findEngine turns code and maker into the held motor, its exit area
 * and its propellant mass. thrustAt and massAt then read that motor on a clock that starts at the
 * ignition delay plus the run's jitter. Misfire and jitter stay set until clearRunConditions,
 * which belongs between two runs.
 */
#include "motors/CEngineSet.h"

#include "foundation/QzanElementSpecTable.h"
#include "foundation/QzanRandom.h"
#include "foundation/SolidGeometry.h"
#include "motors/CEngineDatabase.h"

#include <QCoreApplication>

#include <cmath>

namespace {

// The rows stand in the order of the Element enum, and ownMember switches on the same index. A row
// added or moved in one place only would tie a name to the wrong member or value type.
const QzanElementSpec kEngineSetElements[] = {
    {"EngineCount", QzanElementKind::Element, QzanValueType::Integer},
    {"EngineCode", QzanElementKind::Element, QzanValueType::Text},
    {"IgnitionDelay", QzanElementKind::Element, QzanValueType::Number},
    {"EngineMfg", QzanElementKind::Element, QzanValueType::Text},
    {"EngineOverhang", QzanElementKind::Element, QzanValueType::Length},
    {"CasingCG", QzanElementKind::Element, QzanValueType::Length},
    {"MountSerialNo", QzanElementKind::Element, QzanValueType::Integer},
    {"EjectionDelay", QzanElementKind::Element, QzanValueType::Number},
    {"RotateXaboutY", QzanElementKind::Element, QzanValueType::Angle},
    {"RotateEngineAxisAboutX", QzanElementKind::Element, QzanValueType::Angle},
    {"MountDescription", QzanElementKind::RuntimeOnly, QzanValueType::Text},
    {"EngineDia", QzanElementKind::RuntimeOnly, QzanValueType::Length},
};

constexpr double kDefaultOverhangMm = 12.7;
// Misfires are drawn from this lower bound up to 1, so a probability of 0 never misfires.
constexpr double kLowestMisfireDraw = 0.01;

// Whole seconds without decimals, others with two.
QString delayText(double seconds)
{
    // 5 gives "5", 2.5 gives "2.50".
    return QString::number(seconds, 'f', seconds == std::floor(seconds) ? 0 : 2);
}

double draw(double low, double high, QzanRandom &random)
{
    // The product is already a double before the division, so no fraction is lost. From 0.01 to 1,
    // a random number at half of maxValue gives 0.01 + 0.99 * 0.5 = 0.505.
    return low + (high - low) * random.next() / double(QzanRandom::maxValue);
}

} // namespace

const char *const CEngineSet::kXmlName = "EngineSet";

const QzanElementSpecTable &CEngineSet::specTable()
{
    static const QzanElementSpecTable table(kEngineSetElements);
    return table;
}

CEngineSet::CEngineSet()
{
    // Replaces some of the member initialisers: the mount becomes -1 instead of 0 and the overhang
    // 12.7 mm instead of 0.
    resetAll();
}

// The members are listed by hand, so a new one must be added here or a copy gets its default. The
// motor is taken through engine(), not from the member: an empty loadout then passes on no motor,
// even if it still holds one from before its code was emptied.
CEngineSet::CEngineSet(const CEngineSet &other)
    : QzanElementTableOf(other),
      m_engineCount(other.m_engineCount),
      m_engineCode(other.m_engineCode),
      m_ignitionDelay(other.m_ignitionDelay),
      m_engineMfg(other.m_engineMfg),
      m_engineOverhang(other.m_engineOverhang),
      m_casingCG(other.m_casingCG),
      m_mountSerialNo(other.m_mountSerialNo),
      m_ejectionDelay(other.m_ejectionDelay),
      m_rotateXaboutY(other.m_rotateXaboutY),
      m_rotateEngineAxisAboutX(other.m_rotateEngineAxisAboutX),
      m_mountDescription(other.m_mountDescription),
      m_engineDia(other.m_engineDia),
      m_lookedUpMotor(other.engine()),
      m_engineLengthM(other.m_engineLengthM),
      m_engineCGStationM(other.m_engineCGStationM),
      m_engineOffsetMm(other.m_engineOffsetMm),
      m_flagWord(other.m_flagWord),
      m_inDetachablePod(other.m_inDetachablePod),
      m_exitAreaMm2(other.m_exitAreaMm2),
      m_propellantMassKg(other.m_propellantMassKg),
      m_ignitionJitter(other.m_ignitionJitter)
{
}

CEngineSet::~CEngineSet() = default;

QzanElementMember CEngineSet::ownMember(int index) const
{
    // One switch serves reading and writing: the pointers allow changes although the method is
    // const. An index outside the table gives an empty member.
    auto *self = const_cast<CEngineSet *>(this);
    switch (index) {
    case EngineCount:
        return &self->m_engineCount;
    case EngineCode:
        return &self->m_engineCode;
    case IgnitionDelay:
        return &self->m_ignitionDelay;
    case EngineMfg:
        return &self->m_engineMfg;
    case EngineOverhang:
        return &self->m_engineOverhang;
    case CasingCG:
        return &self->m_casingCG;
    case MountSerialNo:
        return &self->m_mountSerialNo;
    case EjectionDelay:
        return &self->m_ejectionDelay;
    case RotateXaboutY:
        return &self->m_rotateXaboutY;
    case RotateEngineAxisAboutX:
        return &self->m_rotateEngineAxisAboutX;
    case MountDescription:
        return &self->m_mountDescription;
    case EngineDia:
        return &self->m_engineDia;
    default:
        return {};
    }
}

const CEngine &CEngineSet::noEngine()
{
    // One shared motor for all empty loadouts, so that engine() can return a reference that stays
    // valid.
    static const CEngine none;
    return none;
}

CEngine &CEngineSet::engine()
{
    // setEngineCode with an empty text leaves the old motor in place; it is dropped here, before a
    // caller can change it.
    if (isEmpty())
        m_lookedUpMotor.reset();
    return m_lookedUpMotor;
}

// Differs from resetAll in the mount number, 0 here and -1 there, and in emptying the mount
// description, the motor diameter and the motor as well.
void CEngineSet::clear(int)
{
    m_lookedUpMotor.reset();
    m_engineCount = 1;
    m_engineCode.clear();
    m_ignitionDelay = 0;
    m_engineMfg.clear();
    m_engineOverhang = kDefaultOverhangMm;
    m_casingCG = 0;
    m_mountSerialNo = 0;
    m_ejectionDelay = 0;
    m_rotateXaboutY = 0;
    m_rotateEngineAxisAboutX = 0;
    m_mountDescription.clear();
    m_engineDia = 0;
}

void CEngineSet::unload()
{
    m_lookedUpMotor.reset();
    m_engineCode.clear();
    m_engineMfg.clear();
    m_ejectionDelay = 0;
    // Both values were derived from the motor, so they go with it.
    m_exitAreaMm2 = 0;
    m_propellantMassKg = 0;
}

CEngineSet *CEngineSet::clone(CEngineSet *target) const
{
    // A loadout made here belongs to the caller. A given target keeps everything but its elements.
    if (!target)
        target = new CEngineSet;
    copyOwnElements(*target);
    return target;
}

bool CEngineSet::equals(const CEngineSet &other) const
{
    return ownElementsEqual(other);
}

// Lengths are held in millimetres and converted on the way in and out; the member itself has no
// unit choice.
double CEngineSet::overhangIn(int unit) const
{
    return convertLength(m_engineOverhang, LengthUnit::Millimeter, unit, -1);
}

void CEngineSet::setOverhang(double value, int unit)
{
    m_engineOverhang = convertLength(value, unit, LengthUnit::Millimeter, -1);
}

double CEngineSet::casingCGIn(int unit) const
{
    return convertLength(m_casingCG, LengthUnit::Millimeter, unit, -1);
}

void CEngineSet::setCasingCG(double value, int unit)
{
    m_casingCG = convertLength(value, unit, LengthUnit::Millimeter, -1);
}

// Angles are held in radians and converted in the same way as the lengths.
double CEngineSet::rotateXaboutYIn(int unit) const
{
    return convertAngle(m_rotateXaboutY, AngleUnit::Radian, unit, -1);
}

void CEngineSet::setRotateXaboutY(double value, int unit)
{
    m_rotateXaboutY = convertAngle(value, unit, AngleUnit::Radian, -1);
}

double CEngineSet::rotateEngineAxisAboutXIn(int unit) const
{
    return convertAngle(m_rotateEngineAxisAboutX, AngleUnit::Radian, unit, -1);
}

void CEngineSet::setRotateEngineAxisAboutX(double value, int unit)
{
    m_rotateEngineAxisAboutX = convertAngle(value, unit, AngleUnit::Radian, -1);
}

double CEngineSet::engineDiameterIn(int unit) const
{
    return convertLength(m_engineDia, LengthUnit::Millimeter, unit, -1);
}

void CEngineSet::setEngineDiameter(double value, int unit)
{
    m_engineDia = convertLength(value, unit, LengthUnit::Millimeter, -1);
}

void CEngineSet::resetAll()
{
    m_engineCount = 1;
    m_engineCode.clear();
    m_ignitionDelay = 0;
    m_engineMfg.clear();
    m_engineOverhang = kDefaultOverhangMm;
    m_casingCG = 0;
    m_mountSerialNo = -1;
    m_ejectionDelay = 0;
    m_rotateXaboutY = 0;
    m_rotateEngineAxisAboutX = 0;
    m_engineLengthM = 0;
    m_engineCGStationM = 0;
    m_engineOffsetMm = 0;
    m_inDetachablePod = false;
    clearRunConditions();
}

void CEngineSet::copyFrom(const CEngineSet &other)
{
    // Without this, copying a loadout onto itself would still set its motor count to 1.
    if (&other == this)
        return;
    m_lookedUpMotor.copyFrom(other.engine());
    other.clone(this);
    // Has to follow clone, which has just copied the other count: from a loadout of three motors
    // this one takes one.
    m_engineCount = 1;
    m_engineLengthM = other.m_engineLengthM;
    m_engineCGStationM = other.m_engineCGStationM;
    m_engineOffsetMm = other.m_engineOffsetMm;
    m_inDetachablePod = other.m_inDetachablePod;
    m_exitAreaMm2 = other.m_exitAreaMm2;
    m_propellantMassKg = other.m_propellantMassKg;
}

bool CEngineSet::findEngine(CEngineDatabase &database)
{
    if (isEmpty()) {
        m_lookedUpMotor.reset();
        m_exitAreaMm2 = 0;
        m_propellantMassKg = 0;
        return true;
    }
    if (!database.findEngine(m_engineCode, m_engineMfg, m_lookedUpMotor)) {
        // A motor held for another code or maker (the one before the code changed) is not this
        // loadout's: it neither flies nor weighs.
        if (!m_lookedUpMotor.codeMatches(m_engineCode) || m_lookedUpMotor.manufacturer() != m_engineMfg)
            m_lookedUpMotor.reset();
        // Zeroed even when the held motor is kept, so after a false result these two do not
        // describe that motor.
        m_exitAreaMm2 = 0;
        m_propellantMassKg = 0;
        return false;
    }
    // Setting another code or maker does not touch these values; findEngine has to run again after
    // such a change.
    m_exitAreaMm2 = circleArea(m_lookedUpMotor.exitDiameterIn());
    m_propellantMassKg = m_lookedUpMotor.propellantMassIn(MassUnit::Kilogram);
    return true;
}

void CEngineSet::describe(QString &text, bool withManufacturer) const
{
    if (isEmpty()) {
        text += QCoreApplication::translate("CEngineSet", "empty");
        return;
    }
    if (withManufacturer)
        text += m_engineMfg + QLatin1Char(' ');
    text += m_engineCode + QLatin1Char('-');
    // The special delays are exact whole numbers, so comparing doubles with == is reliable here.
    // Code "X", ejection delay 5 and ignition delay 0.5 give "X-5-0.50"; an ignition delay of 0 is
    // not written.
    if (m_ejectionDelay == EveryDelay)
        text += QLatin1Char('*');
    else if (m_ejectionDelay == Plugged)
        text += QStringLiteral("Plugged");
    else
        text += delayText(m_ejectionDelay);
    if (m_ignitionDelay > 0)
        text += QLatin1Char('-') + delayText(m_ignitionDelay);
}

double CEngineSet::thrustAt(double t) const
{
    if (misfires())
        return 0;
    // With an ignition delay of 2 s and a jitter of 0.5 s, t = 3 reads the curve at 0.5 s, and t =
    // 2.5 still gives 0. The result is for one motor; the motor count does not enter.
    const double sinceIgnition = t - startTime();
    return sinceIgnition > 0 ? engine().thrustAt(sinceIgnition) : 0;
}

double CEngineSet::massAt(double t) const
{
    const double sinceIgnition = t - startTime();
    const CEngine &motor = engine();
    // At the very moment of ignition the initial mass still holds; the mass curve is read only
    // after it.
    return sinceIgnition > 0 ? motor.massAt(sinceIgnition) : motor.initialMassIn(MassUnit::Kilogram);
}

void CEngineSet::setMisfires(bool misfire)
{
    if (misfire)
        m_flagWord |= MisfireBit;
    else
        m_flagWord &= ~MisfireBit;
}

bool CEngineSet::drawMisfire(double probability, QzanRandom &random)
{
    const bool misfire = probability >= draw(kLowestMisfireDraw, 1, random);
    // A draw can set the misfire but not take it back: after an earlier misfire the flag stays set
    // even when this returns false. Probability 0.3 misfires on a draw of 0.25 and not on one of
    // 0.5.
    if (misfire)
        setMisfires(true);
    return misfire;
}

void CEngineSet::drawIgnitionJitter(double maximumSeconds, QzanRandom &random)
{
    // Adds to the jitter already there, so repeated calls pile up. A draw of 0.4 with a maximum of
    // 0.5 s delays ignition by a further 0.2 s.
    m_ignitionJitter += draw(0, 1, random) * maximumSeconds;
}

void CEngineSet::clearRunConditions()
{
    // Empties the whole flag word, not just the misfire bit.
    m_flagWord = 0;
    m_ignitionJitter = 0;
}

CEngineSet_ParseState::CEngineSet_ParseState(const QString &elementName, CEngineSet *engineSet,
                                             QzanXml_ParseManager_Base *manager)
    : QzanXml_ElementTable_ParseState(elementName, manager, engineSet, QLatin1String(CEngineSet::kXmlName),
                                      QStringLiteral("CEngineSet"))
{
}

bool CEngineSet_ParseState::isValueElement(const QString &)
{
    // The table holds plain values and no nested objects, so the name needs no check here.
    return true;
}
