/*
 * Works out drag, normal force and centre of pressure for a rocket design at one flight state
 * (velocity, angle of attack and stage combination), and fills coefficient tables over a fixed
 * Mach grid. A design has to be attached through setRocket() first; without one the calculations
 * return early. A change of velocity, angle or stage leads to recalculate(), which takes drag from
 * the simulation, then normal force and centre of pressure from the design's own tables, and
 * stores them in members that the getters read. The table fillers drive this same state and do not
 * restore the caller's velocity afterwards.
 */
#include "simulation/CSimulationAeroServer.h"

#include "foundation/NumericHelpers.h"
#include "model/CRocket.h"
#include "simulation/LocationDataServer.h"
#include "simulation/SimulationDefaults.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Ascending, with 0.05 steps from Mach 0.8 to 1.1. A fill visits the points in this order, so the
// last entry is the speed at which it ends. Adding or removing a point means changing GridSize
// too.
constexpr double kMachGrid[] = {0.01, 0.2, 0.5, 0.6, 0.8, 0.85, 0.9, 0.95, 1.0, 1.05,
                                1.1,  1.2, 2.0, 2.05, 2.1, 2.15, 3.0, 4.0, 100.0};
static_assert(std::size(kMachGrid) == CSimulationAeroServer::GridSize, "one table row per grid point");

// A normal force below this has no centre of pressure of its own; the limit towards it is taken.
constexpr double kVanishingNormalForce = 1e-6;

// Calibres to the nearest thousandth.
double roundToThousandth(double value)
{
    // Uses floor rather than truncation so that negative values also go to the nearest step:
    // -1.2346 becomes floor(-1234.6 + 0.5) = -1235, hence -1.235.
    return std::floor(value / 0.001 + 0.5) * 0.001;
}

// The value, or 0 after a log line when it is not finite.
double finiteOrZero(double value, const char *what)
{
    // Stops NaN and both infinities here, before they can spread into sums such as the total
    // normal-force slope.
    if (std::isfinite(value))
        return value;
    qWarning("Coefficient server: %s is not finite; 0 is used.", what);
    return 0;
}

} // namespace

CSimulationAeroServer::CSimulationAeroServer()
{
    for (double mach : kMachGrid)
        m_machGrid.append(mach);
}

// attach() clears the stage lists only when it replaces a design, so those of the last design are
// cleared here.
CSimulationAeroServer::~CSimulationAeroServer()
{
    m_simulation.clearStageLists();
}

bool CSimulationAeroServer::hasRocket(const char *operation) const
{
    if (!m_rocket)
        qWarning("Coefficient server: %s without a design; every coefficient is 0.", operation);
    return m_rocket != nullptr;
}

void CSimulationAeroServer::setRocket(CRocket *rocket)
{
    m_simulation.applyDefaultLaunchDefinition();
    attach(rocket);
}

void CSimulationAeroServer::setRocket(CRocket *rocket, const SimulationDefinition &launchSite)
{
    m_simulation.definition().copySettingsFrom(launchSite);
    attach(rocket);
}

// Resets velocity and Mach to 0 but keeps the angle, and computes no coefficients. Because
// moveTo() skips an unchanged velocity, setVelocity(0) straight after this does nothing;
// recalculate(), setStage() or a different velocity is needed to get values for the new design.
void CSimulationAeroServer::attach(CRocket *rocket)
{
    m_simulation.createLocationDataServer();
    LocationDataServer *air = m_simulation.locationDataServer();
    if (air)
        air->computeAtHeight(0);
    m_speedOfSound = air ? air->speedOfSound() : 0;
    m_velocity = 0;
    m_mach = 0;
    // Must run before m_rocket is overwritten, since the old pointer is what tells whether an
    // earlier design was attached.
    if (m_rocket)
        m_simulation.clearStageLists();
    m_rocket = rocket;
    SimulationRunContext context;
    context.simulation = &m_simulation;
    context.rocket = rocket;
    m_simulation.setRunContext(context);
    if (!rocket)
        return;
    m_simulation.buildStageDragData();
    // Starts with the full stack. A two-stage design gives combination 1 and block 3 - 2 = 1, the
    // same pairing that setStage() makes with 2 - combo.
    const int stages = std::clamp<int>(rocket->stageCount(), 1, 3);
    m_stageCombo = stages - 1;
    m_simulation.setCurStage(3 - stages);
    m_simulation.setMinCdVelocity(convertVelocity(SimulationDefaults::currentSettings().minCdVelocityMps,
                                                  VelocityUnit::MeterPerSecond, VelocityUnit::FootPerSecond, -1));
    m_refLength = rocket->staticMarginReferenceDiameter(LengthUnit::Millimeter);
}

void CSimulationAeroServer::recalculate()
{
    if (!hasRocket("recalculate"))
        return;
    computeDrag();
    evaluateStageCoefficientTables();
}

// Dereferences the design without a check of its own, so callers test hasRocket() first, as
// recalculate() does.
void CSimulationAeroServer::computeDrag()
{
    const int block = m_simulation.curStage();
    // Only this branch yields the separate body, base, fin and lug terms. It runs when the
    // breakdown is switched on here or when the design itself asks for a calculated coefficient.
    if (m_forceBuildUp || m_rocket->proCalculateCD()) {
        const double velocityFtS =
            convertVelocity(m_velocity, VelocityUnit::MeterPerSecond, VelocityUnit::FootPerSecond, -1);
        m_cd = m_simulation.totalDragCoefficient(block, velocityFtS, m_angle, &m_bodyTerm, &m_baseTerm, &m_finsTerm,
                                                 &m_lugsTerm);
    } else {
        m_cd = m_simulation.dragCoefficient(block, m_velocity, m_angle);
        // Cleared so that the getters don't go on returning terms from an earlier build-up next to
        // a total that did not come from them.
        m_bodyTerm = 0;
        m_baseTerm = 0;
        m_finsTerm = 0;
        m_lugsTerm = 0;
    }
    m_cd = finiteOrZero(m_cd, "the drag coefficient");
}

// Takes effect at the next recalculation; the stored terms stay as they are until then.
void CSimulationAeroServer::setDragBreakdown(bool on)
{
    m_forceBuildUp = on;
}

// Combination 0 is stage 3 alone, 1 is stages 3 and 2, and 2 is all three. An index the design has
// no stages for is ignored, leaving the previous combination and its coefficients in place.
void CSimulationAeroServer::setStage(int combo)
{
    if (!hasRocket("setStage"))
        return;
    if (combo < 0 || combo > 2 || combo >= m_rocket->stageCount())
        return;
    m_stageCombo = combo;
    // Simulation blocks count the other way from combinations: combination 0 uses block 2, and
    // combination 2 uses block 0.
    m_simulation.setCurStage(2 - combo);
    recalculate();
}

double CSimulationAeroServer::bodyDragTerm() const
{
    return m_bodyTerm;
}

double CSimulationAeroServer::lugDragTerm() const
{
    return m_lugsTerm;
}

double CSimulationAeroServer::finDragTerm() const
{
    return m_finsTerm;
}

double CSimulationAeroServer::baseDragTerm() const
{
    return m_baseTerm;
}

// When drag was computed without the build-up, indices 0 to 3 give 0 while 4 still gives the
// total.
double CSimulationAeroServer::dragTerm(int which) const
{
    switch (which) {
    case 0:
        return bodyDragTerm();
    case 1:
        return lugDragTerm();
    case 2:
        return finDragTerm();
    case 3:
        return baseDragTerm();
    case 4:
        return currentDragCoefficient();
    default:
        return 0;
    }
}

double CSimulationAeroServer::currentDragCoefficient() const
{
    return m_cd;
}

double CSimulationAeroServer::speedOfSound() const
{
    return m_speedOfSound;
}

double CSimulationAeroServer::normalForcePart1() const
{
    return m_normalForcePart1;
}

double CSimulationAeroServer::pressureCenterPart1(int units) const
{
    return convertLength(m_pressureCenterPart1, LengthUnit::Millimeter, units, -1);
}

double CSimulationAeroServer::normalForcePart2() const
{
    return m_normalForcePart2;
}

double CSimulationAeroServer::pressureCenterPart2(int units) const
{
    return convertLength(m_pressureCenterPart2, LengthUnit::Millimeter, units, -1);
}

double CSimulationAeroServer::normalForceSlope() const
{
    return m_normalForceSlope;
}

double CSimulationAeroServer::centerOfPressure(int units) const
{
    return convertLength(m_centerOfPressure, LengthUnit::Millimeter, units, -1);
}

// Combines the two parts of the normal force with the centre on which each acts. The result is
// their force-weighted mean plus a term that grows with the squared sine of the angle. Nothing
// changes if either table is null.
void CSimulationAeroServer::evaluateCoefficientTables(const CPolynomialData *normalForceTable,
                                                      const CPolynomialData *pressureCenterTable)
{
    if (!normalForceTable || !pressureCenterTable)
        return;
    // Folds the angle, in radians, about 90 degrees, so the tables are read between 0 and a right
    // angle for inputs up to pi. For example, 3.0 becomes about 0.1416.
    const double angle = m_angle > QzanConst::halfPi ? QzanConst::pi - m_angle : m_angle;
    normalForceTable->evaluateAtAngle(m_mach, angle, m_normalForcePart1, m_normalForcePart2);
    m_normalForcePart1 = finiteOrZero(m_normalForcePart1, "the normal force");
    m_normalForcePart2 = finiteOrZero(m_normalForcePart2, "the normal force");
    m_normalForceSlope = m_normalForcePart1 + m_normalForcePart2;
    const double sinSquared = pressureCenterTable->interpolateCoefficients(m_mach, angle, m_pressureCenterPart1,
                                                                           m_pressureCenterPart2);
    const double sine = std::sin(angle);
    double centre = m_pressureCenterPart1 * m_normalForcePart1 + m_pressureCenterPart2 * m_normalForcePart2;
    // Dividing by a force near zero would blow up, hence the separate branch for the limit.
    if (std::abs(m_normalForceSlope) >= kVanishingNormalForce) {
        centre = sinSquared * sine * sine + centre / m_normalForceSlope;
    } else {
        // Where the normal force vanishes (0 and 180 degrees) its ratio is taken in the limit: the
        // two centres weighted by the slopes of their normal forces over the angle.
        double a = 0;
        double b = 0;
        const double c = normalForceTable->interpolateCoefficients(m_mach, angle, a, b);
        double weight1 = a + b * std::sin(2 * angle);
        double weight2 = c;
        // Reached by tables from fillNormalForceTable(), whose rows hold only b. At angle 0 both
        // weights are then 0, so weight1 becomes b and the centre comes out as the first part's
        // centre.
        if (weight1 + weight2 == 0) {
            // Both slopes vanish too: the sin² term leads.
            weight1 = b;
            weight2 = 0;
        }
        // With no weight left there is nothing to average, and the centre keeps the plain sum of
        // moments from above.
        if (weight1 + weight2 != 0)
            centre = sinSquared * sine * sine
                     + (m_pressureCenterPart1 * weight1 + m_pressureCenterPart2 * weight2) / (weight1 + weight2);
    }
    m_centerOfPressure = finiteOrZero(centre, "the centre of pressure");
}

void CSimulationAeroServer::evaluateStageCoefficientTables()
{
    if (!hasRocket("evaluateStageCoefficientTables"))
        return;
    struct Tables
    {
        CPolynomialData &(CRocket::*normalForce)();
        CPolynomialData &(CRocket::*pressureCenter)();
    };
    // Indexed by stage combination, so the order has to match the numbering in setStage().
    static constexpr Tables kTables[] = {
        {&CRocket::cna3, &CRocket::cp3}, {&CRocket::cna32, &CRocket::cp32}, {&CRocket::cna321, &CRocket::cp321}};
    if (m_stageCombo < 0 || m_stageCombo >= static_cast<int>(std::size(kTables)))
        return;
    const Tables &tables = kTables[m_stageCombo];
    evaluateCoefficientTables(&(m_rocket->*tables.normalForce)(), &(m_rocket->*tables.pressureCenter)());
}

double CSimulationAeroServer::currentStackLength(int units) const
{
    const double lengthFt = m_simulation.stageBlock(m_simulation.curStage()).dragData.stackLengthFt;
    return convertLength(lengthFt, LengthUnit::Foot, units, -1);
}

double CSimulationAeroServer::stackCG(int units) const
{
    if (!hasRocket("stackCG"))
        return 0;
    // The design counts stages in the stack from 1, whereas combinations start at 0.
    return m_rocket->calculatedCG(m_stageCombo + 1, units);
}

double CSimulationAeroServer::cgAtLaunch(int units) const
{
    return stackCG(units);
}

// The stages of the combination, each with burnt-out motors, weighted by their masses.
double CSimulationAeroServer::cgAtBurnout(int units) const
{
    if (!hasRocket("cgAtBurnout"))
        return 0;
    const CRocketPartList *stages[] = {&m_rocket->stage3Parts(), &m_rocket->stage2Parts(), &m_rocket->stage1Parts()};
    double moment = 0;
    double totalG = 0;
    for (int i = 0; i <= m_stageCombo && i < 3; ++i) {
        double cgMm = 0;
        double massG = 0;
        m_rocket->massAndCGOfList(*stages[i], cgMm, massG, MassFlag::BurntOut);
        moment += cgMm * massG;
        totalG += massG;
    }
    // For example, 100 g at 200 mm and 300 g at 600 mm give 200000 / 400 = 500 mm. A combination
    // without mass gives 0 instead of a division by zero.
    const double cgMm = totalG > 0 ? moment / totalG : 0;
    return convertLength(finiteOrZero(cgMm, "the burnout CG"), LengthUnit::Millimeter, units, -1);
}

double CSimulationAeroServer::staticMarginAtLaunch() const
{
    const double reference = refLength();
    return reference > 0 ? centerOfPressure(LengthUnit::Millimeter) - cgAtLaunch(LengthUnit::Millimeter) / reference : 0;
}

double CSimulationAeroServer::staticMarginAtBurnout() const
{
    const double reference = refLength();
    return reference > 0 ? centerOfPressure(LengthUnit::Millimeter) - cgAtBurnout(LengthUnit::Millimeter) / reference
                         : 0;
}

// The exact comparison saves a recalculation when the speed is unchanged. A change of stage or
// angle therefore has to trigger its own, as setStage() and setConditions() do.
void CSimulationAeroServer::moveTo(double velocityMs)
{
    if (velocityMs == m_velocity)
        return;
    m_velocity = velocityMs;
    m_mach = m_speedOfSound > 0 ? velocityMs / m_speedOfSound : 0;
    recalculate();
}

void CSimulationAeroServer::setVelocity(double velocityMs)
{
    moveTo(velocityMs);
}

// Sets speed and angle together so that a change of both costs one recalculation. With no speed of
// sound the velocity is 0 for every Mach number, and the stored Mach number is 0 as well.
void CSimulationAeroServer::setConditions(double mach, double angle)
{
    const double velocityMs = mach * m_speedOfSound;
    if (velocityMs == m_velocity && angle == m_angle)
        return;
    m_angle = angle;
    m_velocity = velocityMs;
    m_mach = m_speedOfSound > 0 ? velocityMs / m_speedOfSound : 0;
    recalculate();
}

void CSimulationAeroServer::clearStageData()
{
    m_simulation.clearStageLists();
}

// Moves to each grid speed before calling row, so the callback can read freshly computed members
// such as m_cd. Callers run setStage() first, because moveTo() does no work if the object already
// stands at the first speed.
template <typename Row> void CSimulationAeroServer::fillTable(CPolynomialData *table, const Row &row)
{
    for (int i = 0; i < GridSize; ++i) {
        moveTo(m_machGrid[i] * m_speedOfSound);
        row(i, m_machGrid[i]);
    }
    endTable(table);
}

void CSimulationAeroServer::fillTableOfConstants(CPolynomialData *table, double a, double b, double c)
{
    for (int i = 0; i < GridSize; ++i)
        table->setRow(i, m_machGrid[i], a, b, c);
    endTable(table);
    // The rows don't depend on speed, so no grid points were visited; this leaves the object at
    // the same final speed as fillTable() does.
    moveTo(m_machGrid[GridSize - 1] * m_speedOfSound);
}

// Blanks the rows past the grid, so a table that held more rows before keeps none of the old
// values.
void CSimulationAeroServer::endTable(CPolynomialData *table)
{
    for (int i = GridSize; i < CPolynomialData::RowCount; ++i)
        table->setRow(i, 0, 0, 0, 0);
    table->setCount(GridSize);
}

// The drag values are those at the angle of attack currently set, which a fill leaves unchanged.
void CSimulationAeroServer::fillDragTable(int combo, CPolynomialData *table)
{
    if (!table || !hasRocket("fillDragTable"))
        return;
    setStage(combo);
    fillTable(table, [this, table](int i, double mach) { table->setRow(i, mach, m_cd, 2.0, 2.0); });
}

void CSimulationAeroServer::fillBaseDragTable(int combo, CPolynomialData *table)
{
    if (!table || !hasRocket("fillBaseDragTable"))
        return;
    setStage(combo);
    // Replaces only the Mach number and first coefficient of each row; the other two are read back
    // and kept. The base term is 0 throughout unless drag comes from the build-up in
    // computeDrag().
    fillTable(table, [this, table](int i, double mach) {
        double x = 0;
        double a = 0;
        double b = 0;
        double c = 0;
        table->row(i, x, a, b, c);
        table->setRow(i, mach, m_baseTerm, b, c);
    });
}

void CSimulationAeroServer::fillNormalForceTable(int combo, CPolynomialData *table, bool recalculateDesign)
{
    if (!table || !hasRocket("fillNormalForceTable"))
        return;
    setStage(combo);
    // Has to come before the slope is read below, so that the slope reflects the refreshed design.
    if (recalculateDesign) {
        m_rocket->setRecalculate(true);
        m_rocket->RecalculateData();
    }
    const double slope = finiteOrZero(m_rocket->orvexCNa(m_stageCombo + 1), "the design's normal-force slope");
    fillTableOfConstants(table, 0, slope, 0);
}

void CSimulationAeroServer::fillCenterOfPressureTable(int combo, CPolynomialData *table)
{
    if (!table || !hasRocket("fillCenterOfPressureTable"))
        return;
    setStage(combo);
    const int stages = m_stageCombo + 1;
    double own = 0;
    double slope = 0;
    if (m_refLength != 0) {
        // The slope is formed from the unrounded calibres, so rounding happens once per
        // coefficient. With 5.0 and 4.0 calibres it is -1 / 1.5708 = -0.6366, stored as -0.637.
        const double ownCalibres = m_rocket->orvexXN(stages) / m_refLength;
        const double cutoutCalibres = m_rocket->cutoutCPLocation(stages) / m_refLength;
        own = roundToThousandth(ownCalibres);
        // Per radian of angle of attack: the CP moves from the own-method CP at 0 to the side
        // profile's centroid at 90 degrees (negative when the centroid lies ahead).
        slope = roundToThousandth((cutoutCalibres - ownCalibres) / QzanConst::halfPi);
    } else {
        qWarning("Coefficient server: the design has no reference length; its CP table holds 0.");
    }
    own = finiteOrZero(own, "the design's centre of pressure");
    slope = finiteOrZero(slope, "the design's cut-out centre of pressure");
    fillTableOfConstants(table, own, slope, 0);
}
