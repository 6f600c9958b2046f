/*
 * Holds one motor: its identity, dimensions, masses, ejection delays and thrust curve, together
 * with the figures derived from that curve. Edits to a point's time or thrust pass through
 * sortPoints or recompute, so burn time, peak, impulse, average thrust, specific impulse and mass
 * fraction follow the curve; truncate, setPoints, appendPoint and the plain setters leave them as
 * they were until recompute is called. thrustAt, massAt and impulseBetween read the curve by
 * linear interpolation, the mass also depending on the ignited flag and the empty mass. The engine
 * owns its points through raw pointers, so copying clones them and the destructor deletes them.
 * Reading, writing, copying and comparing go through an indexed element table, with type, delays
 * and points handled apart. Values are stored in mm, g and N, and the unit accessors convert on
 * the way in and out.
 */
#include "motors/CEngine.h"

#include "foundation/QzanElementSpecTable.h"
#include "foundation/QzanErrors.h"
#include "motors/MotorBounds.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

// The rows stand in the order of the cases in ownMember. Type and delays carry no value type,
// because elementTextAt and setElementTextAt convert them by hand.
const QzanElementSpec kEngineElements[] = {
    {"mfg", QzanElementKind::Attribute, QzanValueType::Text},
    {"code", QzanElementKind::Attribute, QzanValueType::Text},
    {"Type", QzanElementKind::Attribute, QzanValueType::None},
    {"dia", QzanElementKind::Attribute, QzanValueType::Length},
    {"len", QzanElementKind::Attribute, QzanValueType::Length},
    {"initWt", QzanElementKind::Attribute, QzanValueType::Mass},
    {"propWt", QzanElementKind::Attribute, QzanValueType::Mass},
    {"delays", QzanElementKind::Attribute, QzanValueType::None},
    {"auto-calc-mass", QzanElementKind::Attribute, QzanValueType::None},
    {"auto-calc-cg", QzanElementKind::Attribute, QzanValueType::None},
    {"avgThrust", QzanElementKind::Attribute, QzanValueType::Force},
    {"peakThrust", QzanElementKind::Attribute, QzanValueType::Force},
    {"throatDia", QzanElementKind::Attribute, QzanValueType::Length},
    {"exitDia", QzanElementKind::Attribute, QzanValueType::Length},
    {"Itot", QzanElementKind::Attribute, QzanValueType::Force},
    {"burn-time", QzanElementKind::Attribute, QzanValueType::MotorTime},
    {"massFrac", QzanElementKind::Attribute, QzanValueType::Number},
    {"Isp", QzanElementKind::Attribute, QzanValueType::MotorTime},
    {"tDiv", QzanElementKind::Attribute, QzanValueType::Integer},
    {"tStep", QzanElementKind::Attribute, QzanValueType::Number},
    {"tFix", QzanElementKind::Attribute, QzanValueType::None},
    {"FDiv", QzanElementKind::Attribute, QzanValueType::Integer},
    {"FStep", QzanElementKind::Attribute, QzanValueType::Number},
    {"FFix", QzanElementKind::Attribute, QzanValueType::None},
    {"mDiv", QzanElementKind::Attribute, QzanValueType::Integer},
    {"mStep", QzanElementKind::Attribute, QzanValueType::Number},
    {"mFix", QzanElementKind::Attribute, QzanValueType::None},
    {"cgDiv", QzanElementKind::Attribute, QzanValueType::Integer},
    {"cgStep", QzanElementKind::Attribute, QzanValueType::Number},
    {"cgFix", QzanElementKind::Attribute, QzanValueType::None},
    {"data", QzanElementKind::ChildList, QzanValueType::None},
    {"comments", QzanElementKind::Element, QzanValueType::Text},
    {"ignited", QzanElementKind::RuntimeOnly, QzanValueType::None},
    {"TempBurnTime", QzanElementKind::RuntimeOnly, QzanValueType::Number},
    {"TempPeakThrust", QzanElementKind::RuntimeOnly, QzanValueType::Force},
    {"ewt", QzanElementKind::RuntimeOnly, QzanValueType::Mass},
    {"fileSpec", QzanElementKind::RuntimeOnly, QzanValueType::Text},
};

struct MakerName
{
    const char *code;
    const char *name;
};

// Manufacturer codes with a known maker name, compared exactly.
const MakerName kMakerNames[] = {
    {"E", "Elmvane"},
    {"F", "Fernhollow"},
    {"A", "Arlowe"},
    {"A-WL", "Arlowe"},
    {"A-M", "Arlowe"},
    {"A-MWL", "Arlowe"},
    {"V", "Vostrel"},
    {"V-TR2", "Vostrel"},
    {"P", "Ambrix"},
    {"EM", "Elderfen Mountain"},
    {"Q", "Quillby"},
    {"QU", "Quillby"},
};

// Columns of a curve point, in the order of its elements.
enum Column : int { TimeColumn = 0, ThrustColumn = 1, MassColumn = 2, CGColumn = 3 };

// With 23 stages the last one alone samples 2^21 = 2097152 midpoints, which bounds the work of
// impulseBetween on a curve that does not settle.
constexpr int kMaxTrapezoidStages = 23;
constexpr double kImpulseTolerance = 0.001;
// The most points a curve may have and still count as plain in hasExtendedData.
constexpr int kSimpleCurvePoints = 64;
// matchesDiameter lets a motor of the first diameter pass for a mount of the second, both in mm.
constexpr double kSmallMotorDiameter = 13.0;
constexpr double kSmallMountDiameter = 14.0;

// Any column other than time, thrust and mass reads as the centre of gravity, so CGColumn is
// served by the default case.
double columnValue(const CEngineDataPoint &point, int column)
{
    switch (column) {
    case TimeColumn:
        return point.time();
    case ThrustColumn:
        return point.thrust();
    case MassColumn:
        return point.mass();
    default:
        return point.cg();
    }
}

// Translates at run time a text marked with QT_TRANSLATE_NOOP. The context here has to stay the
// same "CEngine" as in those marks, or the lookup finds no translation and returns the source
// text.
QString engineText(const char *text)
{
    return QCoreApplication::translate("CEngine", text);
}

} // namespace

const char *const CEngine::kXmlName = "engine";

// The table is built on the first call and shared by every engine.
const QzanElementSpecTable &CEngine::specTable()
{
    static const QzanElementSpecTable table(kEngineElements);
    return table;
}

CEngine::CEngine()
{
    m_type.setDefaultFlag(true);
    reset();
}

// Delegates to the default constructor first, so that the members copyFrom replaces, the point
// list among them, are already initialized.
CEngine::CEngine(const CEngine &other) : CEngine()
{
    copyFrom(other);
}

CEngine &CEngine::operator=(const CEngine &other)
{
    copyFrom(other);
    return *this;
}

CEngine::~CEngine()
{
    deletePoints();
}

void CEngine::deletePoints()
{
    qDeleteAll(m_points);
    m_points.clear();
}

// Compares without regard to case. An empty text matches only an engine whose code is blank.
bool CEngine::codeMatches(const QString &text) const
{
    if (text.isEmpty())
        return m_code.isEmpty();
    return text.toUpper() == m_code.toUpper();
}

// The flow is the average over the burn, not one that follows the thrust: 60 g burnt in 2 s give
// 0.03 kg/s at any time up to burnout. It is zero before ignition, after burnout and without a
// burn time, which also keeps the division valid.
double CEngine::massFlowAt(double t) const
{
    if (!m_ignited || t > m_burnTime || m_burnTime <= 0)
        return 0;
    return propellantMassIn(MassUnit::Kilogram) / m_burnTime;
}

// Expects the points in time order, since the last one gives the burn time. For the points (0 s, 0
// N), (1 s, 10 N), (2 s, 0 N) the burn time is 2, the peak 10, the impulse 0 + 5 + 5 = 10 N·s and
// the average thrust 10 / 2 = 5 N. Without points the stored impulse is kept, while burn time,
// peak and average become 0.
void CEngine::computeDerivedValues()
{
    const double propellantG = propellantMassIn(MassUnit::Gram);
    const double propellantKg = propellantMassIn(MassUnit::Kilogram);
    const double initialG = initialMassIn(MassUnit::Gram);

    if (!m_points.isEmpty()) {
        m_burnTime = m_points.last()->time();
        m_peakThrust = 0;
        for (const CEngineDataPoint *point : qAsConst(m_points))
            m_peakThrust = std::max(m_peakThrust, point->thrust());
        // The curve rises from the origin (ignition) to the first point, as thrustAt and
        // impulseBetween see it; the running impulse of each point is what ignition to it gave.
        m_itot = 0;
        // The shares of propellant spent need the total impulse, so the running sums are kept
        // until the loop has finished and the masses are set in a second pass.
        QVector<double> runningImpulse;
        double previousT = 0;
        double previousF = 0;
        for (int i = 0; i < m_points.size(); ++i) {
            const CEngineDataPoint *point = m_points.at(i);
            // Area of the trapezoid between two neighbouring points; two points at the same time
            // add nothing.
            m_itot += (previousF + point->thrust()) * (point->time() - previousT) * 0.5;
            runningImpulse.append(m_itot);
            previousT = point->time();
            previousF = point->thrust();
        }
        if (m_autoCalcMass) {
            for (int i = 0; i < m_points.size(); ++i) {
                // Without impulse no propellant is spent.
                const double spent = m_itot != 0 ? runningImpulse.at(i) / m_itot : 0;
                // A point's mass is the propellant still left, in grams. With 60 g of propellant
                // and running impulses of 0, 5 and 10, the points get 60, 30 and 0 g.
                m_points.at(i)->setMass(propellantG - spent * propellantG);
            }
        }
    } else {
        m_burnTime = 0;
        m_peakThrust = 0;
    }
    m_avgThrust = m_burnTime > 0 ? m_itot / m_burnTime : 0;
    // With automatic CG each point gets the middle of the motor's length, so a new length reaches
    // the points only at the next recompute.
    if (m_autoCalcCG) {
        for (CEngineDataPoint *point : qAsConst(m_points))
            point->setCG(m_len * 0.5);
    }
    // Impulse in N·s over propellant mass in kg and standard gravity gives seconds: 10 N·s from
    // 0.06 kg is about 17 s. The mass fraction below is a percentage of the initial mass. Both
    // fall back to 0 rather than divide by zero.
    m_isp = propellantKg != 0 ? m_itot / propellantKg / UnitConstant::standardGravity : 0;
    m_massFrac = initialG != 0 ? propellantG / initialG * 100 : 0;
}

// Leaves the output arguments untouched when the index is out of range, as pointTimeThrust does.
bool CEngine::pointValues(int index, double &t, double &f, double &m, double &cg) const
{
    const CEngineDataPoint *point = pointAt(index);
    if (!point)
        return false;
    t = point->time();
    f = point->thrust();
    m = point->mass();
    cg = point->cg();
    return true;
}

bool CEngine::pointTimeThrust(int index, double &t, double &f) const
{
    const CEngineDataPoint *point = pointAt(index);
    if (!point)
        return false;
    t = point->time();
    f = point->thrust();
    return true;
}

// Returns null for an index out of range; the point setters and removePoint rely on this as their
// range check. The point still belongs to the engine.
CEngineDataPoint *CEngine::pointAt(int index) const
{
    return index >= 0 && index < m_points.size() ? m_points.at(index) : nullptr;
}

// Builds a triangle from the origin over the peak to zero thrust at tEnd, just the three points
// validate asks for. The zero masses and CGs passed here are replaced by the recompute in addPoint
// while automatic calculation is on. An existing curve is refused, not replaced.
bool CEngine::createSimpleCurve(double tPeak, double fPeak, double tEnd)
{
    if (!m_points.isEmpty())
        return false;
    return addPoint(0, 0, 0, 0) && addPoint(tPeak, fPeak, 0, 0) && addPoint(tEnd, 0, 0, 0);
}

bool CEngine::addPoint(double t, double f, double m, double cg)
{
    appendPoint(t, f, m, cg);
    return sortPoints(true);
}

// Neither sorts nor recomputes, so a caller that adds many points this way has to call
// sortPoints(true) afterwards. The returned pointer belongs to the engine, and after a sort it may
// hold the values of another point.
CEngineDataPoint *CEngine::appendPoint(double t, double f, double m, double cg)
{
    auto *point = new CEngineDataPoint(t, f, m, cg);
    m_points.append(point);
    return point;
}

bool CEngine::removePoint(int index)
{
    if (!pointAt(index))
        return false;
    delete m_points.takeAt(index);
    sortPoints(true);
    return recompute();
}

// Ends the curve at t without recomputing, so burn time and impulse keep their former values until
// recompute is called. False means there is no curve to cut.
bool CEngine::truncate(double t)
{
    if (m_points.isEmpty())
        return false;
    // At or past the end, the last point is moved to t and keeps its thrust, which stretches the
    // curve instead of cutting it.
    if (t >= m_points.last()->time()) {
        m_points.last()->setTime(t);
        return true;
    }
    // The last point lies after t here, so the search finds one. That point becomes the new end:
    // with points at 0, 1 and 2 s and t = 0.5, the point at 1 s moves to 0.5 s with zero thrust
    // and the one at 2 s is deleted.
    const auto after = std::find_if(m_points.begin(), m_points.end(),
                                    [t](const CEngineDataPoint *point) { return point->time() > t; });
    (*after)->setTime(t);
    (*after)->setThrust(0);
    // Counted before the deletions, because taking points off the list may invalidate the
    // iterator.
    const int keep = int(after - m_points.begin()) + 1;
    while (m_points.size() > keep)
        delete m_points.takeLast();
    return true;
}

void CEngine::clearPoints()
{
    deletePoints();
}

// Repeats the steps of the default constructor, which leaves the engine as if newly made.
void CEngine::clear()
{
    m_type.setDefaultFlag(true);
    reset();
}

// The match is exact but for one case: a 14 mm mount also takes a 13 mm motor. The reverse does
// not hold, so a 14 mm motor fails for 13 mm.
bool CEngine::matchesDiameter(double diameterMm) const
{
    return diameterMm == m_dia || (diameterMm == kSmallMountDiameter && m_dia == kSmallMotorDiameter);
}

bool CEngine::recompute()
{
    computeDerivedValues();
    return true;
}

// The checked way to change a point: NaN and negative values are refused here, while
// setPointTimeThrust takes them as they come.
bool CEngine::setPoint(int index, double t, double f)
{
    if (!pointAt(index) || std::isnan(t) || std::isnan(f) || t < 0 || f < 0)
        return false;
    return setPointTimeThrust(index, t, f) && sortPoints(true);
}

// Exchanges the contents of the points, not the pointers, so a pointer obtained earlier keeps its
// position in the list but may then hold another point's values. Points of equal time are not
// swapped with each other directly, yet may change their order when an earlier point is moved
// between them.
bool CEngine::sortPoints(bool recomputeAfter)
{
    for (int i = 0; i + 1 < m_points.size(); ++i) {
        for (int j = i + 1; j < m_points.size(); ++j) {
            if (m_points.at(i)->time() > m_points.at(j)->time())
                std::swap(*m_points[i], *m_points[j]);
        }
    }
    if (recomputeAfter)
        recompute();
    return true;
}

// One refinement step of the trapezoid rule. Stages must be run as n = 1, 2, 3 and so on with the
// same sum, because each later stage averages the previous estimate with the midpoints it adds:
// one at n = 2, two at n = 3, four at n = 4.
void CEngine::trapezoidStage(double t1, double t2, double &sum, int n) const
{
    const double span = t2 - t1;
    if (n == 1) {
        sum = (thrustAt(t1) + thrustAt(t2)) * span * 0.5;
        return;
    }
    const long long count = 1LL << (n - 2);
    const double h = span / double(count);
    double thrustSum = 0;
    double t = t1 + h * 0.5;
    for (long long k = 0; k < count; ++k, t += h)
        thrustSum += thrustAt(t);
    sum = (sum + span * thrustSum / double(count)) * 0.5;
}

// Refines until two successive estimates differ by less than the tolerance, or returns the last
// one after the final stage. For a triangle of 10 N at 1 s between 0 and 2 s, the stages give 0,
// then (0 + 2 * 10) / 2 = 10, then 10 again, and the loop stops.
double CEngine::impulseBetween(double t1, double t2) const
{
    // Far from any real impulse, so that the first stage cannot pass for a converged one.
    double previous = -1e30;
    double current = 0;
    for (int n = 1; n <= kMaxTrapezoidStages; ++n) {
        trapezoidStage(t1, t2, current, n);
        if (std::fabs(current - previous) < kImpulseTolerance || (current == 0 && previous == 0 && n > 6))
            break;
        previous = current;
    }
    return current;
}

// Finds the first point later than t and interpolates between it and its predecessor. From the
// time of the last point on, each column reads 0, even if that point has thrust.
double CEngine::interpolate(double t, int column) const
{
    for (int i = 0; i < m_points.size(); ++i) {
        const CEngineDataPoint &after = *m_points.at(i);
        if (after.time() <= t)
            continue;
        if (i == 0) {
            // Before a first point that lies after ignition: thrust rises from 0 at ignition, the
            // other columns hold the first point's value.
            if (column != ThrustColumn)
                return columnValue(after, column);
            // With a first point of 20 N at 0.1 s, the thrust at 0.05 s is 10 N.
            return t > 0 ? after.thrust() * t / after.time() : 0;
        }
        const CEngineDataPoint &before = *m_points.at(i - 1);
        const double v0 = columnValue(before, column);
        const double v1 = columnValue(after, column);
        // The point before was passed over because its time is not after t, and this one lies
        // after t, so the divisor is above zero even when points share a time.
        return v0 + (v1 - v0) * (t - before.time()) / (after.time() - before.time());
    }
    return 0;
}

// Before ignition the mass is the initial mass whatever t is, after burnout the empty mass. During
// the burn it is the empty mass plus the remaining propellant. The empty mass is not derived in
// computeDerivedValues, so it has to be set before an ignited motor is asked.
double CEngine::massAt(double t) const
{
    if (!m_ignited)
        return initialMassIn(MassUnit::Kilogram);
    if (t > m_burnTime)
        return emptyMassIn(MassUnit::Kilogram);
    // A first point with a mass means the curve carries masses, and these are used. Otherwise the
    // propellant shrinks evenly: 60 g over 2 s leave 45 g at 0.5 s. Without a burn time either, it
    // stays whole.
    double remainingG = m_propWt;
    if (!m_points.isEmpty() && m_points.first()->mass() != 0)
        remainingG = interpolate(t, MassColumn);
    else if (m_burnTime > 0)
        remainingG = m_propWt - t / m_burnTime * m_propWt;
    return convertMass(m_ewt + remainingG, MassUnit::Gram, MassUnit::Kilogram, -1);
}

double CEngine::thrustAt(double t) const
{
    return interpolate(t, ThrustColumn);
}

// The name is filled in either way: for a code that is not in the table it is the code itself, and
// the result is false.
bool CEngine::manufacturerName(QString &name) const
{
    name = m_mfg;
    for (const MakerName &maker : kMakerNames) {
        if (m_mfg == QLatin1String(maker.code)) {
            name = QLatin1String(maker.name);
            return true;
        }
    }
    return false;
}

// Marks each delay as not plugged, which keeps the two lists the same length.
void CEngine::setDelays(const QVector<int32_t> &delays)
{
    m_delays = delays;
    m_pluggedDelays.fill(false, delays.size());
}

// A plugged delay is stored as 0 with its flag set, so the flag alone tells it from a real delay
// of 0. Where the flag list is shorter, the remaining delays count as not plugged.
void CEngine::setDelays(const QVector<int32_t> &delays, const QVector<bool> &plugged)
{
    setDelays(delays);
    for (int i = 0; i < m_delays.size(); ++i) {
        m_pluggedDelays[i] = plugged.value(i, false);
        if (m_pluggedDelays.at(i))
            m_delays[i] = 0;
    }
}

// Starts from ignition at time 0, so the first point is tested too. Returns the index of the first
// point that may not follow its predecessor, or -1 when the order holds.
int CEngine::firstPointOutOfTime() const
{
    double previous = 0;
    for (int i = 0; i < m_points.size(); ++i) {
        if (!timeMayFollow(previous, m_points.at(i)->time()))
            return i;
        previous = m_points.at(i)->time();
    }
    return -1;
}

QStringList CEngine::delayTexts(const QString &pluggedText) const
{
    QStringList texts;
    for (int i = 0; i < m_delays.size(); ++i)
        texts.append(isDelayPlugged(i) ? pluggedText : QString::number(m_delays.at(i)));
    return texts;
}

// Derived values are copied, not recomputed. Type, delays and points have no entry in ownMember
// and are therefore copied one by one.
void CEngine::copyFrom(const CEngine &other)
{
    // Needed because deletePoints would otherwise destroy the very points to be cloned.
    if (&other == this)
        return;
    other.copyOwnElements(*this);
    m_type = other.m_type;
    m_delays = other.m_delays;
    m_pluggedDelays = other.m_pluggedDelays;
    deletePoints();
    for (const CEngineDataPoint *point : other.m_points)
        m_points.append(point->clone());
}

// Gathers every failed check, one per line, so that the user sees them together. The message is
// written only on failure and is otherwise left as it was.
bool CEngine::validate(QString &message) const
{
    struct Check
    {
        bool failed;
        const char *text;
    };
    const Check checks[] = {
        {m_code.isEmpty(), QT_TRANSLATE_NOOP("CEngine", "The engine code must not be blank.")},
        // Not above zero: NaN fails too.
        {!(m_dia > 0), QT_TRANSLATE_NOOP("CEngine", "The engine diameter must be greater than zero.")},
        {!(m_len > 0), QT_TRANSLATE_NOOP("CEngine", "The engine length must be greater than zero.")},
        {m_delays.isEmpty(), QT_TRANSLATE_NOOP("CEngine", "At least one ejection delay must be specified.")},
        {!(m_propWt > 0), QT_TRANSLATE_NOOP("CEngine", "The propellant mass must be greater than zero.")},
        {!(m_initWt > 0), QT_TRANSLATE_NOOP("CEngine", "The initial engine mass must be greater than zero.")},
        {m_propWt > m_initWt, QT_TRANSLATE_NOOP("CEngine", "Prop. mass (kg) cannot exceed Init. mass (kg).")},
        {m_mfg.isEmpty(), QT_TRANSLATE_NOOP("CEngine", "The engine manufacturer must not be blank.")},
        {m_points.size() < 3, QT_TRANSLATE_NOOP("CEngine", "At least three thrust/time entries must be specified.")},
    };
    QString collected;
    for (const Check &check : checks) {
        if (check.failed)
            collected += engineText(check.text) + QLatin1Char('\n');
    }
    // Bounds add at most one line: the problem of the engine's own values, or else that of the
    // first point outside its range, time before thrust.
    QString outside = MotorBounds::engineProblem(*this);
    for (int i = 0; i < m_points.size() && outside.isEmpty(); ++i) {
        outside = MotorBounds::problem(MotorBounds::Quantity::PointTime, m_points.at(i)->time());
        if (outside.isEmpty())
            outside = MotorBounds::problem(MotorBounds::Quantity::PointThrust, m_points.at(i)->thrust());
    }
    if (!outside.isEmpty())
        collected += outside + QLatin1Char('\n');
    if (collected.isEmpty())
        return true;
    message = collected;
    return false;
}

// True as soon as one thing departs from a plain motor: a manual mass or CG, more than 64 points,
// a nozzle diameter, or a type that is specified.
bool CEngine::hasExtendedData() const
{
    const bool plain = m_autoCalcCG && m_autoCalcMass && m_points.size() <= kSimpleCurvePoints && m_throatDia == 0
        && m_exitDia == 0 && typeValue() == CEngine_type::Unspecified;
    return !plain;
}

// The sort may move the point, so the index can stand for another point afterwards.
bool CEngine::setPointTime(int index, double t)
{
    CEngineDataPoint *point = pointAt(index);
    if (!point)
        return false;
    point->setTime(t);
    return sortPoints(true);
}

bool CEngine::setPointTimeThrust(int index, double t, double f)
{
    CEngineDataPoint *point = pointAt(index);
    if (!point)
        return false;
    point->setTime(t);
    point->setThrust(f);
    return sortPoints(true);
}

// The order depends on time alone, so recomputing is enough and the index stays valid.
bool CEngine::setPointThrust(int index, double f)
{
    CEngineDataPoint *point = pointAt(index);
    if (!point)
        return false;
    point->setThrust(f);
    return recompute();
}

// Automatic masses are switched off first, or the next recompute would overwrite the value given
// here. This applies to the masses of all points. setPointCG does the same for the CG.
bool CEngine::setPointMass(int index, double massG)
{
    CEngineDataPoint *point = pointAt(index);
    if (!point)
        return false;
    m_autoCalcMass = false;
    point->setMass(massG);
    return true;
}

bool CEngine::setPointCG(int index, double cgMm)
{
    CEngineDataPoint *point = pointAt(index);
    if (!point)
        return false;
    m_autoCalcCG = false;
    point->setCG(cgMm);
    return true;
}

QzanElementMember CEngine::ownMember(int index) const
{
    // The table takes pointers to writable members even from a const engine, so constness is cast
    // away here. Type, delays and points yield an empty member and are handled by the methods that
    // follow.
    auto *self = const_cast<CEngine *>(this);
    switch (index) {
    case Mfg:
        return &self->m_mfg;
    case Code:
        return &self->m_code;
    case Dia:
        return &self->m_dia;
    case Len:
        return &self->m_len;
    case InitWt:
        return &self->m_initWt;
    case PropWt:
        return &self->m_propWt;
    case AutoCalcMass:
        return &self->m_autoCalcMass;
    case AutoCalcCG:
        return &self->m_autoCalcCG;
    case AvgThrust:
        return &self->m_avgThrust;
    case PeakThrust:
        return &self->m_peakThrust;
    case ThroatDia:
        return &self->m_throatDia;
    case ExitDia:
        return &self->m_exitDia;
    case Itot:
        return &self->m_itot;
    case BurnTime:
        return &self->m_burnTime;
    case MassFrac:
        return &self->m_massFrac;
    case Isp:
        return &self->m_isp;
    case TDiv:
        return &self->m_tDiv;
    case TStep:
        return &self->m_tStep;
    case TFix:
        return &self->m_tFix;
    case FDiv:
        return &self->m_FDiv;
    case FStep:
        return &self->m_FStep;
    case FFix:
        return &self->m_FFix;
    case MDiv:
        return &self->m_mDiv;
    case MStep:
        return &self->m_mStep;
    case MFix:
        return &self->m_mFix;
    case CgDiv:
        return &self->m_cgDiv;
    case CgStep:
        return &self->m_cgStep;
    case CgFix:
        return &self->m_cgFix;
    case Comments:
        return &self->m_comments;
    case Ignited:
        return &self->m_ignited;
    case TempBurnTime:
        return &self->m_tempBurnTime;
    case TempPeakThrust:
        return &self->m_tempPeakThrust;
    case Ewt:
        return &self->m_ewt;
    case FileSpec:
        return &self->m_fileSpec;
    default:
        return {};
    }
}

// Delays are written as one comma-separated text, with the plugged marker number in place of a
// plugged delay. False means the element has no text, as for an engine without delays.
bool CEngine::elementTextAt(int index, QString &text) const
{
    switch (index) {
    case Type:
        return m_type.hasValue() && m_type.format(text) == QzanResult::Ok;
    case Delays: {
        if (m_delays.isEmpty())
            return false;
        text = delayTexts(QString::number(kPluggedDelayText)).join(QLatin1Char(','));
        return true;
    }
    default:
        return ElementTable::elementTextAt(index, text);
    }
}

int32_t CEngine::setElementTextAt(int index, const QString &text)
{
    // The outcome of parsing the type is not passed on: the result is Ok for any keyword.
    switch (index) {
    case Type:
        m_type.parse(text);
        return QzanResult::Ok;
    case Delays: {
        QVector<int32_t> delays;
        QVector<bool> plugged;
        for (const QString &part : text.split(QLatin1Char(','), Qt::KeepEmptyParts)) {
            // An entry that is not a whole number is read as 0. The marker number is recognized
            // here and becomes a flag in setDelays, which makes this the reverse of elementTextAt.
            delays.append(part.toInt(nullptr, 10));
            plugged.append(delays.last() == kPluggedDelayText);
        }
        setDelays(delays, plugged);
        return QzanResult::Ok;
    }
    default:
        return ElementTable::setElementTextAt(index, text);
    }
}

// The address is untyped, so the caller has to know from the index which type lies behind it.
void *CEngine::elementAddress(int index)
{
    switch (index) {
    case Type:
        return &m_type;
    case Delays:
        return &m_delays;
    case Data:
        return &m_points;
    default:
        return ElementTable::elementAddress(index);
    }
}

int32_t CEngine::writeChildren(QzanXmlFile &file) const
{
    return writeChildList(file, QLatin1String(elementName(Data)), m_points);
}

int32_t CEngine::writeChildrenB(QzanXmlStream &stream) const
{
    return writeChildList(stream, QLatin1String(elementName(Data)), m_points);
}

// Turns automatic mass and CG back on and deletes the points, but computes nothing: the derived
// values are simply set to 0.
void CEngine::reset(int)
{
    m_mfg.clear();
    m_code.clear();
    m_type.parse(QString());
    m_dia = m_len = m_initWt = m_propWt = 0;
    setDelays({});
    m_autoCalcMass = m_autoCalcCG = true;
    m_avgThrust = m_peakThrust = m_throatDia = m_exitDia = m_itot = m_burnTime = m_massFrac = m_isp = 0;
    m_tDiv = m_FDiv = m_mDiv = m_cgDiv = 10;
    m_tStep = m_FStep = m_mStep = m_cgStep = -1.0;
    m_tFix = m_FFix = m_mFix = m_cgFix = true;
    deletePoints();
    m_comments.clear();
    m_ignited = false;
    m_tempBurnTime = m_tempPeakThrust = m_ewt = 0;
    m_fileSpec.clear();
}

// Without a target a new engine is made, which the caller then owns; a given target is overwritten
// and returned.
CEngine *CEngine::clone(CEngine *target) const
{
    if (!target)
        target = new CEngine;
    target->copyFrom(*this);
    return target;
}

// The plugged flags are compared as well, since a plugged delay and a real delay of 0 are both
// stored as 0. Points are compared pairwise in list order.
bool CEngine::equals(const CEngine &other) const
{
    if (!ownElementsEqual(other))
        return false;
    if (typeValue() != other.typeValue() || m_delays != other.m_delays || m_pluggedDelays != other.m_pluggedDelays
        || m_points.size() != other.m_points.size())
        return false;
    for (int i = 0; i < m_points.size(); ++i) {
        if (!m_points.at(i)->equals(*other.m_points.at(i)))
            return false;
    }
    return true;
}

void CEngine::setType(const QString &keyword)
{
    m_type.parse(keyword);
}

void CEngine::setTypeValue(int32_t value)
{
    m_type.setEnumValue(value);
}

void CEngine::setType(const CEngine_type &type)
{
    m_type = type;
}

double CEngine::diameterIn(int unit) const
{
    return convertLength(m_dia, LengthUnit::Millimeter, unit, -1);
}

void CEngine::setDiameter(double value, int unit)
{
    m_dia = convertLength(value, unit, LengthUnit::Millimeter, -1);
}

double CEngine::lengthIn(int unit) const
{
    return convertLength(m_len, LengthUnit::Millimeter, unit, -1);
}

void CEngine::setLength(double value, int unit)
{
    m_len = convertLength(value, unit, LengthUnit::Millimeter, -1);
}

double CEngine::initialMassIn(int unit) const
{
    return convertMass(m_initWt, MassUnit::Gram, unit, -1);
}

void CEngine::setInitialMass(double value, int unit)
{
    m_initWt = convertMass(value, unit, MassUnit::Gram, -1);
}

double CEngine::propellantMassIn(int unit) const
{
    return convertMass(m_propWt, MassUnit::Gram, unit, -1);
}

// Does not recompute: point masses, specific impulse and mass fraction follow the new mass only
// after recompute.
void CEngine::setPropellantMass(double value, int unit)
{
    m_propWt = convertMass(value, unit, MassUnit::Gram, -1);
}

double CEngine::averageThrustIn(int unit) const
{
    return convertForce(m_avgThrust, ForceUnit::Newton, unit, -1);
}

// Holds only until the next recompute, which derives the average anew, or sets it to 0 when there
// are no points.
void CEngine::setAverageThrust(double value, int unit)
{
    m_avgThrust = convertForce(value, unit, ForceUnit::Newton, -1);
}

double CEngine::peakThrustIn(int unit) const
{
    return convertForce(m_peakThrust, ForceUnit::Newton, unit, -1);
}

void CEngine::setPeakThrust(double value, int unit)
{
    m_peakThrust = convertForce(value, unit, ForceUnit::Newton, -1);
}

double CEngine::throatDiameterIn(int unit) const
{
    return convertLength(m_throatDia, LengthUnit::Millimeter, unit, -1);
}

void CEngine::setThroatDiameter(double value, int unit)
{
    m_throatDia = convertLength(value, unit, LengthUnit::Millimeter, -1);
}

double CEngine::exitDiameterIn(int unit) const
{
    return convertLength(m_exitDia, LengthUnit::Millimeter, unit, -1);
}

void CEngine::setExitDiameter(double value, int unit)
{
    m_exitDia = convertLength(value, unit, LengthUnit::Millimeter, -1);
}

// Impulse is stored in N·s. Only its force part changes with the unit, the seconds stay, so a
// force conversion is enough.
double CEngine::totalImpulseIn(int unit) const
{
    return convertForce(m_itot, ForceUnit::Newton, unit, -1);
}

// The value lasts through a recompute only while the engine has no points; with a curve it is
// replaced by the area under it.
void CEngine::setTotalImpulse(double value, int unit)
{
    m_itot = convertForce(value, unit, ForceUnit::Newton, -1);
}

// Takes ownership of the given points. The list may contain points the engine already has, and
// these are spared from deletion so that the new list holds no dangling pointers. Nothing is
// sorted or recomputed, so sortPoints(true) has to follow if the order or the derived values
// matter.
void CEngine::setPoints(const CEngineDataPointList &points)
{
    for (CEngineDataPoint *own : qAsConst(m_points)) {
        if (!points.contains(own))
            delete own;
    }
    m_points = points;
}

double CEngine::tempPeakThrustIn(int unit) const
{
    return convertForce(m_tempPeakThrust, ForceUnit::Newton, unit, -1);
}

void CEngine::setTempPeakThrust(double value, int unit)
{
    m_tempPeakThrust = convertForce(value, unit, ForceUnit::Newton, -1);
}

double CEngine::emptyMassIn(int unit) const
{
    return convertMass(m_ewt, MassUnit::Gram, unit, -1);
}

// massAt adds the remaining propellant to this value during the burn and returns it alone after
// burnout.
void CEngine::setEmptyMass(double value, int unit)
{
    m_ewt = convertMass(value, unit, MassUnit::Gram, -1);
}
