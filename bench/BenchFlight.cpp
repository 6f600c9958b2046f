/*
 * Prepares a reference rocket flight for benchmarks and runs it. The constructor makes a temporary
 * folder, loads motors and design, fits the motor and canopy, creates the simulation and sets the
 * launch conditions, stopping at the first failure with the reason in m_problem. The other methods
 * use m_simulation without a null test, so a caller must find problem() empty before calling them.
 * Changes to the step, threads or end of flight belong before run.
 */
#include "BenchFlight.h"

#include "components/CParachute.h"
#include "foundation/QzanErrors.h"
#include "model/CBodyTube.h"
#include "model/PartTreeWalk.h"
#include "motors/CEngineDatabase.h"
#include "motors/CEngineSet.h"
#include "sim6dof/ox6dof_Controller.h"
#include "tests/common/BenchmarkSpreads.h"

namespace {

const char *const kDesignFile = "single_stage_three_fins.rkt";
const char *const kMotorFile = "reference_motors.eng";
const char *const kMountName = "Motor mount";
const char *const kMotorCode = "OX-D6";
constexpr double kEjectionDelayS = 5;
constexpr int32_t kSeriesSeed = 20240611;

QString designPath(const char *fileName)
{
    // ORVEX_DESIGN_DATA must be a string literal, as it is joined to the slash at compile time.
    return QStringLiteral(ORVEX_DESIGN_DATA "/") + QLatin1String(fileName);
}

CBodyTube *tubeNamed(const CRocketPartList &parts, const QString &name)
{
    return parttree::findNamed<CBodyTube>(parts, name);
}

} // namespace

BenchFlight::BenchFlight(int perturbedFlights, double canopyDiameterMm)
{
    if (!m_folder.isValid()) {
        m_problem = QStringLiteral("no temporary folder");
        return;
    }
    m_defaults.settings.outputFolder = m_folder.path() + QLatin1Char('/');
    if (loadDesign(canopyDiameterMm))
        setLaunch(perturbedFlights);
}

// Each early return leaves its reason in m_problem, and setLaunch is then skipped.
bool BenchFlight::loadDesign(double canopyDiameterMm)
{
    m_design.setEngineDatabase(std::make_unique<CEngineDatabase>());
    CEngineDatabase &motors = *m_design.engineDatabase();
    motors.setFileName(designPath(kMotorFile));
    if (!motors.load(false)) {
        m_problem = motors.lastError();
        return false;
    }
    if (m_document.openFile(designPath(kDesignFile), m_problem) != QzanResult::Ok)
        return false;
    CRocket &rocket = m_document.rocket();
    // The single stage of this design is kept in the stage 3 list.
    CBodyTube *mount = tubeNamed(rocket.stage3Parts(), QLatin1String(kMountName));
    const CEngine *motor = nullptr;
    // Goes through the whole list, so the last entry wins if several share the code.
    for (const CEngine *entry : motors.engines())
        motor = entry->code() == QLatin1String(kMotorCode) ? entry : motor;
    if (!mount || !motor) {
        m_problem = QStringLiteral("the design has no motor mount or the motor file no OX-D6");
        return false;
    }
    CEngineSet loadout;
    loadout.setEngineCode(motor->code());
    loadout.setEngineManufacturer(motor->manufacturer());
    // The mount's own overhang is carried over, so that applying the loadout keeps the design's
    // value.
    loadout.setOverhang(mount->engineOverhang());
    loadout.setEjectionDelay(kEjectionDelayS);
    mount->applyLoadout(loadout);
    CRocketPartList devices;
    rocket.collectPartsToList(rocket.stage3Parts(), devices, PartSelection::RecoveryDevices);
    // Recovery devices of other kinds fail the cast and keep their size. qAsConst keeps the loop
    // from detaching the list.
    for (CRocketPart *device : qAsConst(devices))
        if (auto *parachute = dynamic_cast<CParachute *>(device))
            parachute->setDia(canopyDiameterMm);
    // Recalculated after the motor and canopy are changed and before the simulation is created
    // from the rocket.
    rocket.setRecalculate(true);
    rocket.RecalculateData();
    m_simulation.reset(createSimulationForRocket(rocket));
    if (!m_simulation)
        m_problem = QStringLiteral("no simulation for the design");
    return m_simulation != nullptr;
}

void BenchFlight::setLaunch(int perturbedFlights)
{
    SimulationDefinition &d = m_simulation->definition();
    d.nsims = perturbedFlights;
    // Assigned, not added, so it clears other flags; endAtApogee takes effect because it can only
    // be called after construction.
    d.calculationFlags = SimulationDefinition::RecordSamples;
    d.launchLatitudeDeg = 35;
    d.launchLongitudeDeg = -106;
    d.launchAltitudeM = 1000;
    d.launchLandingAltitudeM = 1000;
    d.launchBarometerMmHg = 680;
    d.launchTemperatureC = 15;
    d.launchGuideLenMm = 914.4;
    d.calcResolution = true;
    // The table gets its one row before row 0 is filled in.
    d.windTable.setCount(1);
    d.windTable.altitudeM[0] = 0;
    d.windTable.directionDeg[0] = 270;
    d.windTable.speedMs[0] = 3;
    d.uncertainties = benchmarkSpreads();
    // Every run flies the same series, on one thread as on every core.
    m_simulation->setCompRandSeed(kSeriesSeed);
    m_simulation->setReplayRandomConditions(true);
}

void BenchFlight::setFlightThreads(int threads)
{
    // With another kind of engine the cast gives null and the thread count is left alone.
    if (auto *engine = qobject_cast<ox6dof_Controller *>(m_simulation->ensureSixDofController()))
        engine->setFlightThreads(threads);
}

void BenchFlight::setEventsFlowWhileFlying(bool flowing)
{
    if (CFlightEngine *engine = m_simulation->ensureSixDofController())
        engine->setEventsFlowWhileFlying(flowing);
}

void BenchFlight::endAtApogee()
{
    // Added with OR, so the samples are still recorded.
    m_simulation->definition().calculationFlags |= SimulationDefinition::EndAtApogee;
}

void BenchFlight::flyAtAFixedStep(double samplesPerSecond)
{
    // Both fields are needed: the rate sets the step, and clearing calcResolution turns the
    // adaptive one off.
    SimulationDefinition &d = m_simulation->definition();
    d.calcResolution = false;
    d.samplesPerSecond = samplesPerSecond;
}

int BenchFlight::flightSteps() const
{
    // Only looks at the present engine and creates none, unlike the setters above.
    const auto *engine = qobject_cast<const ox6dof_Controller *>(m_simulation->flightEngine());
    return engine ? engine->flightSteps() : 0;
}

int BenchFlight::run()
{
    return m_simulation->run({m_simulation.get(), &m_document.rocket(), m_design.engineDatabase()});
}
