/*
 * Collects what was drawn and measured for one flight in m_current, then turns it into database
 * records. beginSeries comes first: it draws the series seed and creates the databases. During a
 * flight the perturb calls fill m_current, and recordFlight completes it from the engine, then
 * either writes it through writeLog or, in a twin, keeps it. The recorder that made the twin later
 * fetches kept flights by run index with takeFlightFrom. A database failure is held in m_result
 * until the next beginSeries, and endSeries closes the databases and returns it.
 */
#include "sim6dof/FlightOutputRecorder.h"

#include "foundation/QzanRandom.h"
#include "model/CRocket.h"
#include "sim6dof/ox6dof_Controller.h"
#include "simulation/CSimulation.h"

#include <QDateTime>

namespace {

// Numbers of the landing-point records, unrounded; never "-0".
void setNumber(COXDatabase &database, int field, double value)
{
    // Adding 0.0 turns -0.0 into +0.0 and leaves other values as they are.
    database.setFieldDouble(field, value + 0.0, -1);
}

} // namespace

// m_perturbation holds a reference to the generator behind m_flightRandom, so that generator must
// be built first; the order of the members in the class ensures it.
FlightOutputRecorder::FlightOutputRecorder(QzanRandom &random)
    : m_seriesRandom(random)
    , m_flightRandom(std::make_unique<QzanRandom>())
    , m_perturbation(*m_flightRandom)
{
}

// The seed fills the upper 32 bits and the run index the lower: series seed 1 and run 2 start as
// 0x0000000100000002. The cast to uint32_t keeps a negative index from spreading its sign over the
// seed's half.
uint32_t FlightOutputRecorder::flightSeed(uint32_t seriesSeed, int runIndex)
{
    // SplitMix64's finaliser over the pair: neighbouring flights get unrelated seeds.
    uint64_t z = (uint64_t(seriesSeed) << 32 | uint32_t(runIndex)) + 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return uint32_t(z ^ (z >> 31));
}

// Both perturb calls come through here, and the first one of a flight seeds the generator. Later
// calls of that flight carry on the same sequence; reseeding each time would give every body the
// same draws.
void FlightOutputRecorder::seedFlight(int runIndex)
{
    if (runIndex == m_seededRun)
        return;
    // Seeded in place, not replaced, because m_perturbation refers to this very object.
    m_flightRandom->seed(flightSeed(m_seriesSeed, runIndex));
    m_seededRun = runIndex;
}

FlightOutputRecorder::FlightOutputRecorder()
    : FlightOutputRecorder(QzanRandom::shared())
{
}

FlightOutputRecorder::~FlightOutputRecorder() = default;

// Must run before the first flight and before a twin is made, since twins copy the seed drawn
// here. Without a simulation the logs stay unusable and flights are recorded without any database
// being touched.
int FlightOutputRecorder::beginSeries(ox6dof_Controller &engine)
{
    m_result = ox6dof_Controller::Success;
    m_seriesSeed = uint32_t(m_seriesRandom.next());
    // Forces a reseed even when the new series first perturbs the run index that the last one
    // ended with.
    m_seededRun = -1;
    m_current = FlightLog();
    m_samples.beginSeries();
    m_perturbation.prepare(&engine.body(0), engine.bodyCount());

    m_header = Log();
    m_site = Log();
    // Slots beyond this rocket's body count must not keep a database of an earlier series.
    for (Log &log : m_patterns)
        log = Log();
    CSimulation *simulation = engine.simulation();
    if (!simulation)
        return m_result;
    SimulationOutputFiles &files = simulation->outputFiles();
    createLog(m_header, files.splashHeader);
    createLog(m_site, files.splashSite);
    for (int k = 0; k < engine.bodyCount(); ++k)
        createLog(m_patterns[k], files.splashPattern[k]);
    return m_result;
}

// Expects the bodies in rising index order, since the mass carried by this one is read from the
// body above before that one changes.
void FlightOutputRecorder::perturbBody(ox6dof_Controller &engine, int bodyIndex, StageBody &body)
{
    if (bodyIndex < 0 || bodyIndex >= kMaxFlightBodies)
        return;
    seedFlight(engine.runIndex());
    // The bodies above are not perturbed yet: the body carries them at their bound mass, and the
    // bodies below, which carry it, change with it.
    const double carriedKg = bodyIndex + 1 < engine.bodyCount() ? engine.body(bodyIndex + 1).body.state.massKg : 0;
    // Read before the call below changes it; the difference is what the bodies underneath gain or
    // lose. If body 1 goes from 10 kg to 10.5 kg, body 0, which carries it, gains 0.5 kg.
    const double boundKg = body.body.state.massKg;
    m_current.bodies[bodyIndex] =
        m_perturbation.perturbBody(bodyIndex, body, engine.binding().uncertainties, carriedKg);
    m_current.perturbed[bodyIndex] = true;
    for (int k = 0; k < bodyIndex; ++k)
        engine.body(k).body.state.massKg += body.body.state.massKg - boundKg;
}

// Continues the generator where the bodies' draws left it, so the values depend on how many draws
// came before.
void FlightOutputRecorder::perturbConditions(ox6dof_Controller &engine, LaunchConditions &conditions)
{
    seedFlight(engine.runIndex());
    m_current.conditions = m_perturbation.perturbConditions(conditions, engine.binding().uncertainties);
    m_current.conditionsPerturbed = true;
}

void FlightOutputRecorder::writeHeader(ox6dof_Controller &engine)
{
    CSimulation *simulation = engine.simulation();
    if (!simulation)
        return;
    CSplashHeaderDatabase &header = simulation->outputFiles().splashHeader;
    // When the database could not be created the record is skipped, but the close below still
    // runs.
    if (m_header.usable) {
        header.setFieldText(CSplashHeaderDatabase::LocalDateField, QDateTime::currentDateTime().toString());
        header.setFieldText(CSplashHeaderDatabase::UtcField, QDateTime::currentDateTimeUtc().toString());
        header.setFieldText(CSplashHeaderDatabase::EngineLoadoutField, simulation->simulationName());
        header.setFieldInt(CSplashHeaderDatabase::RunCountField, simulation->definition().nsims);
        header.setFieldText(CSplashHeaderDatabase::DesignFileField,
                            engine.rocket() ? engine.rocket()->fileName() : QString());
        appendTo(m_header);
    }
    header.close();
}

// The result of the sample files goes straight to the caller and is not merged into m_result.
int FlightOutputRecorder::writeSamples(ox6dof_Controller &engine, const LaunchConditions &conditions, bool final,
                                       bool drop)
{
    return m_samples.write(engine, conditions, final, drop);
}

int FlightOutputRecorder::recordFlight(ox6dof_Controller &engine)
{
    FlightLog &flight = m_current;
    flight.runIndex = engine.runIndex();
    flight.bodyCount = engine.bodyCount();
    flight.results = engine.flightResults();
    // All slots are read, not just those of the bodies in use; writeLog stops at bodyCount.
    for (int k = 0; k < kMaxFlightBodies; ++k)
        flight.landings[k] = engine.landingPoint(k);
    if (m_keepsFlights)
        m_kept.push_back(flight);
    else
        writeLog(engine, flight);
    // Only after the log was copied or written, as flight refers to m_current. Clearing it resets
    // the perturbed flags, so an unperturbed flight does not log the draws of the one before.
    m_current = FlightLog();
    return m_result;
}

// The twin never goes through beginSeries: it takes over the seed without drawing from the series
// generator, so flight i gets the same perturbations as here. Its logs stay unusable, and its
// flights wait in m_kept.
std::unique_ptr<FlightRecorder> FlightOutputRecorder::twinForThread(ox6dof_Controller &engine)
{
    auto twin = std::make_unique<FlightOutputRecorder>(m_seriesRandom);
    twin->m_seriesSeed = m_seriesSeed;
    twin->m_keepsFlights = true;
    twin->m_perturbation.prepare(&engine.body(0), engine.bodyCount());
    return twin;
}

// Records are appended in the order of these calls, so the caller sets the order of the runs in
// the databases. The flight stays in the twin's list; each run is to be taken once. A recorder of
// another type yields nothing.
int FlightOutputRecorder::takeFlightFrom(FlightRecorder &twin, ox6dof_Controller &engine, int runIndex)
{
    auto *other = dynamic_cast<FlightOutputRecorder *>(&twin);
    if (!other)
        return m_result;
    for (const FlightLog &flight : other->m_kept)
        if (flight.runIndex == runIndex)
            writeLog(engine, flight);
    return m_result;
}

void FlightOutputRecorder::writeLog(ox6dof_Controller &engine, const FlightLog &flight)
{
    if (flight.runIndex == 1)
        writeHeader(engine);
    if (m_site.usable) {
        COXDatabase &site = *m_site.database;
        // For an unperturbed flight the error fields are not set at all.
        if (flight.conditionsPerturbed) {
            setNumber(site, CSplashPatternSiteDatabase::AzimuthErrorField, flight.conditions.azimuthChangeDeg);
            setNumber(site, CSplashPatternSiteDatabase::ElevationErrorField, flight.conditions.elevationChangeDeg);
            site.setFieldText(CSplashPatternSiteDatabase::WindErrorField, flight.conditions.windText);
        }
        const FlightResults &results = flight.results;
        setNumber(site, CSplashPatternSiteDatabase::ApogeeField, results.apogeeAltitudeM);
        setNumber(site, CSplashPatternSiteDatabase::TimeToApogeeField, results.timeToApogeeS);
        // A rocket that did not come down has no landing velocity.
        if (results.rocketLanded)
            setNumber(site, CSplashPatternSiteDatabase::LandingVelocityField, results.landingVelocityMs);
        else
            site.setFieldText(CSplashPatternSiteDatabase::LandingVelocityField, QString());
        setNumber(site, CSplashPatternSiteDatabase::MaxVelocityField, results.maxVelocityMs);
        setNumber(site, CSplashPatternSiteDatabase::MaxAccelerationField, results.maxAccelerationMs2);
        appendTo(m_site);
    }
    for (int k = 0; k < flight.bodyCount; ++k) {
        Log &log = m_patterns[k];
        // One body's failed database does not keep the other bodies from being logged.
        if (!log.usable)
            continue;
        COXDatabase &pattern = *log.database;
        if (flight.perturbed[k]) {
            const BodyPerturbation &drawn = flight.bodies[k];
            setNumber(pattern, CSplashPatternDatabase::MassErrorField, drawn.massChange);
            // The products of inertia are not perturbed.
            setNumber(pattern, CSplashPatternDatabase::IxyErrorField, 0);
            setNumber(pattern, CSplashPatternDatabase::IyyErrorField, drawn.inertiaYYChange);
            setNumber(pattern, CSplashPatternDatabase::IxxErrorField, drawn.inertiaXXChange);
            setNumber(pattern, CSplashPatternDatabase::CgOffsetField, drawn.cgChangeCal);
            setNumber(pattern, CSplashPatternDatabase::CaErrorField, drawn.dragChange);
            setNumber(pattern, CSplashPatternDatabase::CnErrorField, drawn.normalForceChange);
            setNumber(pattern, CSplashPatternDatabase::CpOffsetField, drawn.cpChangeCal);
            pattern.setFieldText(CSplashPatternDatabase::EnginesField, drawn.motorText);
            pattern.setFieldText(CSplashPatternDatabase::FinsField, drawn.finText);
            pattern.setFieldText(CSplashPatternDatabase::RecoveryField, drawn.recoveryText);
        }
        const LandingPoint &landing = flight.landings[k];
        // Fields and values are paired by position, so both lists must keep the same order.
        const int fields[] = {CSplashPatternDatabase::LongitudeField, CSplashPatternDatabase::LatitudeField,
                              CSplashPatternDatabase::DistanceField, CSplashPatternDatabase::HeadingField};
        const double values[] = {landing.longitudeDeg, landing.latitudeDeg, landing.distanceM, landing.bearingDeg};
        for (int i = 0; i < 4; ++i) {
            // A body that did not come down has no landing point.
            if (landing.landed)
                setNumber(pattern, fields[i], values[i]);
            else
                pattern.setFieldText(fields[i], QString());
        }
        appendTo(log);
    }
}

// Closes by pointer, not by usable, so a database that failed midway is closed too. The logs are
// then emptied so that no pointer into the simulation's output files outlives the series.
int FlightOutputRecorder::endSeries(ox6dof_Controller &)
{
    if (m_header.database)
        m_header.database->close();
    m_header = Log();
    if (m_site.database)
        m_site.database->close();
    for (Log &log : m_patterns)
        if (log.database)
            log.database->close();
    m_site = Log();
    for (Log &log : m_patterns)
        log = Log();
    return m_result;
}

void FlightOutputRecorder::createLog(Log &log, COXDatabase &database)
{
    // Only the address is kept: the simulation's output files must stay in place until endSeries.
    log.database = &database;
    log.usable = database.createToAppend();
    if (!log.usable)
        noteFailure();
}

void FlightOutputRecorder::appendTo(Log &log)
{
    // An empty log has usable false, so its null pointer is never followed. After a failed write
    // the log takes no more records in this series.
    if (log.usable && !log.database->appendRecord()) {
        log.usable = false;
        noteFailure();
    }
}

void FlightOutputRecorder::noteFailure()
{
    // Nothing but beginSeries sets this back to success, so one failure marks the whole series
    // even if later writes work.
    m_result = ox6dof_Controller::OutputFilesFailed;
}
