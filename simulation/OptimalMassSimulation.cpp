/*
 * Flies one design again and again with different sustainer masses and keeps the mass with the
 * highest apogee, either in fixed steps (runMassSweep) or by bracketing and minimising (run). Both
 * begin with start, which prepares the stage blocks, and end with finish, even on failure. In
 * between, setMass loads a mass, flyOnce flies it and appendResult records it; the minimiser
 * reaches these through evaluate. stopSearch clears the shared m_running, which is checked before
 * a further flight.
 */
#include "simulation/OptimalMassSimulation.h"

#include "model/CRocket.h"
#include "motors/CEngineSet.h"
#include "simulation/CFlightEngine.h"
#include "simulation/LocationDataServer.h"
#include "simulation/SimulationDefaults.h"
#include "simulation/SimulationDisplayUnits.h"

#include <QDebug>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Flights of the search end at apogee and deploy nothing.
constexpr int32_t kSearchFlightFlags = SimulationDefinition::EndAtApogee | SimulationDefinition::NoDeployment;
// The block used for any stage count. By the test stages < 3 - block, block 1 needs two stages and
// block 0 three.
constexpr int kUpperBlock = 2;
constexpr double kBracketStartFactor = 3;
constexpr int kRoundedDecimals = 2;
constexpr int kConvertedDecimals = 3;
// The objective of a mass not flown.
constexpr double kNotFlown = std::numeric_limits<double>::infinity();

} // namespace

OptimalMassSimulation::OptimalMassSimulation(CSimulation &source)
{
    definition().copySettingsFrom(source.definition());
    for (int stageIndex = 0; stageIndex < 3; ++stageIndex) {
        for (const CEngineSet *loadout : source.stageEngineSets(stageIndex))
            addEngineSet(stageIndex, *loadout);
    }
    definition().calculationFlags &= ~SimulationDefinition::RecordSamples;
    setSimulationName(source.simulationName());
}

OptimalMassSimulation::~OptimalMassSimulation() = default;

void OptimalMassSimulation::setSearchMode(int a, int b)
{
    m_searchMode1 = a;
    m_searchMode2 = b;
}

// Clearing m_running prevents the next flight and cancelling the engine cuts the present one; both
// are needed, as a stop can also arrive between two flights.
void OptimalMassSimulation::stopSearch()
{
    m_running = false;
    stopRequested = true;
    if (CFlightEngine *engine = flightEngine())
        engine->setCancelled(true);
}

// Subtracts in place, so it belongs once after each prepare: a second call would take the mass out
// again. With a sustainer of 0.5 kg, a lower stack of 1.2 kg structure keeps 0.7 kg.
void OptimalMassSimulation::setStartMass(double massKg)
{
    const int stages = runContext().rocket ? runContext().rocket->stageCount() : 1;
    for (int block : {0, 1}) {
        if (stages < 3 - block)
            continue;
        SimulationStage &stage = stageBlock(block);
        stage.structureMass -= massKg;
        stage.liftoffMass = stage.stackMotorMass + stage.structureMass;
    }
    SimulationStage &upper = stageBlock(kUpperBlock);
    upper.structureMass = 0;
    upper.liftoffMass = upper.stackMotorMass;
}

// Leaves structureMass alone and rebuilds liftoffMass from it, so masses set one after another do
// not add up. A stack with 0.7 kg of structure and 0.3 kg of motors lifts off at 1.4 kg for a mass
// of 0.4 kg.
void OptimalMassSimulation::setMass(double massKg)
{
    m_currentMass = massKg;
    const int stages = runContext().rocket ? runContext().rocket->stageCount() : 1;
    for (int block : {0, 1, kUpperBlock}) {
        if (stages < 3 - block)
            continue;
        SimulationStage &stage = stageBlock(block);
        stage.liftoffMass = stage.structureMass + stage.stackMotorMass + massKg;
    }
}

void OptimalMassSimulation::convertResultUnits()
{
    SIM_DATA_File &file = outputFiles().nominalSamples;
    SimulationSample *records = file.records();
    if (!records)
        return;
    const SimulationDisplayUnits units = currentSimulationDisplayUnits();
    // The smaller count bounds the loop, as the flights recorded and the records loaded can
    // differ.
    const int converted = std::min(m_count, int(file.count()));
    for (int k = 0; k < converted; ++k) {
        records[k].slot[1] = convertLength(records[k].slot[1], LengthUnit::Meter, units.altitude, kConvertedDecimals);
        records[k].slot[0] = convertMass(records[k].slot[0], MassUnit::Kilogram, units.mass, kConvertedDecimals);
    }
}

// Callers hand a failure to finish, which clears the m_running set here and pairs
// simulationStarted with simulationTerminated.
int OptimalMassSimulation::start(const SimulationRunContext &context)
{
    m_running = true;
    emit simulationStarted();
    if (guid().isEmpty())
        setGuid(QUuid::createUuid().toString());
    setUserAbort(false);
    qDeleteAll(simulationEvents());
    simulationEvents().clear();
    if (!context.rocket)
        return MotorNotFound;
    if (checkLaunchConditions() != RunSucceeded)
        return RefusedLaunchConditions;
    if (!ensureSixDofController())
        return NoFlightEngine;
    const int prepared = prepare(context);
    if (prepared != RunSucceeded)
        return prepared;
    chooseFlyingBlock();
    // Without any motor the flying stack would be a dropped booster's block.
    if (curStage() > kUpperBlock)
        return MotorNotFound;
    if (!createLocationDataServer())
        return LocationServerFailed;
    locationDataServer()->computeAtHeight(0);

    // Read before setStartMass, which sets this block's structure to 0.
    m_startMass = stageBlock(kUpperBlock).structureMass;
    setStartMass(m_startMass);
    m_iteration = 1;
    m_count = 0;
    m_bestCoastMass = m_bestCoastTime = m_bestAltitude = m_bestMass = 0;
    // The remembered value at mass 0 belongs to the previous motors and conditions, so each run
    // flies it anew.
    m_haveZeroMassValue = false;
    m_zeroMassBand = 0;
    // Starts at infinity, so that the first whole flight with a finite apogee replaces it.
    m_bestFlownValue = kNotFlown;
    m_bestFlownMass = 0;
    m_running = true;
    for (int block = 0; block <= kUpperBlock; ++block) {
        SimulationStage &stage = stageBlock(block);
        stage.sampleCount = 0;
        stage.stepCount = 0;
        stage.sampleFileOpen = false;
    }
    return RunSucceeded;
}

int OptimalMassSimulation::finish(int result)
{
    finishRun();
    m_running = false;
    emit simulationTerminated();
    return result;
}

void OptimalMassSimulation::chooseFlyingBlock()
{
    const int stages = runContext().rocket ? std::clamp(runContext().rocket->stageCount(), 1, 3) : 1;
    setCurStage(StageChoice::firstFlyingBlock(stages, blocksWithLoadouts()));
}

// Relies on start having made sure of an engine. Only a whole flight may change the best flown
// value, which run falls back on after a stop.
bool OptimalMassSimulation::flyOnce(bool resetEngine)
{
    setMinCdVelocity(convertVelocity(SimulationDefaults::currentSettings().minCdVelocityMps,
                                     VelocityUnit::MeterPerSecond, VelocityUnit::FootPerSecond, -1));
    CFlightEngine *engine = ensureSixDofController();
    if (resetEngine)
        engine->reset();
    engine->setSimulation(this);
    engine->setEventsFlowWhileFlying(true);
    engine->run(1);
    // A stop during the flight cut it short.
    const bool whole = !engine->isCancelled();
    if (whole) {
        // Negated because the search minimises: an apogee of 300 m gives -300, which beats -250.
        const double value = -altitudeAtApogee();
        if (value < m_bestFlownValue) {
            m_bestFlownValue = value;
            m_bestFlownMass = m_currentMass;
        }
    }
    return whole;
}

// Reads the results of the last flight, so it must be called before the next one. Rounding covers
// mass and altitude only; coast time and drag are stored as they are.
void OptimalMassSimulation::appendResult(double massKg, bool rounded)
{
    const SimulationDisplayUnits units = currentSimulationDisplayUnits();
    const int decimals = rounded ? kRoundedDecimals : -1;
    SimulationSample record = {};
    record.slot[0] = convertMass(massKg, MassUnit::Kilogram, units.mass, decimals);
    record.slot[1] = convertLength(altitudeAtApogee(), LengthUnit::Meter, units.altitude, decimals);
    record.slot[2] = optimalDelay();
    record.slot[3] = maxDragForce();
    outputFiles().nominalSamples.appendRecord(record);
    if (rounded) {
        qDebug().noquote() << QString::asprintf("Mass: %f, Alt: %f, Coast time: %f, Drag: %f", record.slot[0],
                                                record.slot[1], record.slot[2], record.slot[3]);
    }
}

int OptimalMassSimulation::runMassSweep(const SimulationRunContext &context, double startKg, double endKg,
                                        double stepKg)
{
    definition().calculationFlags = kSearchFlightFlags;
    const int started = start(context);
    if (started != RunSucceeded)
        return finish(started);
    // Negative masses are not flown, so a sweep from -0.2 kg starts at 0 and counts its steps from
    // there.
    startKg = std::max(startKg, 0.0);
    double mass = startKg;
    // The test comes last, so the start mass flies even when the end is not above it. From 0 to 1
    // kg by 0.25 kg the flights are 0, 0.25, 0.5 and 0.75; the end itself is left out.
    do {
        setMass(mass);
        if (!flyOnce(true))
            break;
        appendResult(mass, false);
        // Strictly greater, so the first, lightest mass wins among equal apogees.
        if (altitudeAtApogee() > m_bestAltitude) {
            m_bestAltitude = altitudeAtApogee();
            m_bestMass = mass;
        }
        if (optimalDelay() > m_bestCoastTime) {
            m_bestCoastTime = optimalDelay();
            m_bestCoastMass = mass;
        }
        ++m_count;
        // Counted from the start, so that rounding never adds a flight at the end.
        mass = startKg + m_count * stepKg;
        // Sent before the loop tests m_running, so a directly connected slot that calls stopSearch
        // prevents the next flight.
        emit simulationCompleted();
        ++m_iteration;
    } while (endKg > mass && stepKg > 0 && m_running && m_count < MostSweepFlights);
    return finish(RunSucceeded);
}

// Must count as runMassSweep does, including the start raised to 0. MostSweepFlights is not
// applied, so the result can exceed it.
double OptimalMassSimulation::sweepFlights(double startKg, double endKg, double stepKg)
{
    startKg = std::max(startKg, 0.0);
    // Written as negated comparisons so that a NaN also ends here with one flight.
    if (!(stepKg > 0) || !(endKg > startKg))
        return 1;
    // The masses start + k × step below end, k from 0, as the sweep counts them.
    double flights = std::ceil((endKg - startKg) / stepKg);
    // Up to 1e15 a double still holds every whole number, so the corrections by 1 below take
    // effect; larger or infinite counts return as they are.
    if (!std::isfinite(flights) || flights > 1e15)
        return flights;
    // The division can round the count to either side, so both loops check it against the same
    // product the sweep uses for its masses.
    while (flights > 1 && !(endKg > startKg + (flights - 1) * stepKg))
        flights -= 1;
    while (endKg > startKg + flights * stepKg)
        flights += 1;
    return flights;
}

int OptimalMassSimulation::run(const SimulationRunContext &context)
{
    // Comes first because it sets m_startMass, from which the bracket and the zero band are
    // derived, and resets that band to 0.
    const int started = start(context);
    if (started != RunSucceeded)
        return finish(started);
    double ax = 0;
    // With a sustainer of 0.4 kg the bracket starts from 0 and 1.2 kg.
    double bx = kBracketStartFactor * m_startMass;
    double cx = 0;
    double fa = 0;
    double fb = 0;
    double fc = 0;
    // Masses this close to 0 fly as 0: the search then settles on 0 without flying ever smaller
    // masses when the lightest sustainer flies highest.
    m_zeroMassBand = SimulationDefaults::currentSettings().optmassTolerance * m_startMass;
    bracket(ax, bx, cx, fa, fb, fc);
    double xmin = bx;
    double fmin = fb;
    if (m_running)
        fmin = minimize(ax, bx, cx, SimulationDefaults::currentSettings().optmassTolerance, xmin);
    // After a stop the search has been fed infinities for masses not flown, so its own answer is
    // not used.
    if (!m_running) {
        // Stopped: the best whole flight so far, if any.
        xmin = m_bestFlownMass;
        fmin = std::isfinite(m_bestFlownValue) ? m_bestFlownValue : 0.0;
    }
    // Reports the mass as evaluate flew it: anything within the band flew as 0.
    m_bestMass = xmin > m_zeroMassBand ? xmin : 0.0;
    m_bestAltitude = -fmin;
    return finish(RunSucceeded);
}

double OptimalMassSimulation::evaluate(double x)
{
    // With a start mass of 0.5 kg and a tolerance of 0.01 the band is 0.005 kg, so 0.003 kg and
    // -0.2 kg both fly as 0.
    const double massKg = x > m_zeroMassBand ? x : 0.0;
    // Tested before m_running, so a known value is still returned after a stop.
    if (massKg == 0 && m_haveZeroMassValue)
        return m_zeroMassValue;
    // After a stop nothing flies, and a cut flight counts as the worst.
    if (!m_running)
        return kNotFlown;
    setMass(massKg);
    chooseFlyingBlock();
    definition().calculationFlags = kSearchFlightFlags;
    if (!flyOnce(false))
        return kNotFlown;
    ++m_iteration;
    emit simulationCompleted();
    appendResult(m_currentMass, true);
    ++m_count;
    const double value = -altitudeAtApogee();
    // Reached only after a whole flight, so a cut one is never remembered as the value at 0.
    if (massKg == 0) {
        m_haveZeroMassValue = true;
        m_zeroMassValue = value;
    }
    return value;
}
