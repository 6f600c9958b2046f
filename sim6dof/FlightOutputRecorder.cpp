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
    database.setFieldDouble(field, value + 0.0, -1);
}

} // namespace

FlightOutputRecorder::FlightOutputRecorder(QzanRandom &random)
    : m_perturbation(random)
{
}

FlightOutputRecorder::FlightOutputRecorder()
    : FlightOutputRecorder(QzanRandom::shared())
{
}

FlightOutputRecorder::~FlightOutputRecorder() = default;

int FlightOutputRecorder::beginSeries(ox6dof_Controller &engine)
{
    m_result = ox6dof_Controller::Success;
    m_samples.beginSeries();
    m_perturbation.prepare(&engine.body(0), engine.bodyCount());

    m_site = Log();
    for (Log &log : m_patterns)
        log = Log();
    CSimulation *simulation = engine.simulation();
    if (!simulation)
        return m_result;
    SimulationOutputFiles &files = simulation->outputFiles();
    Log header;
    createLog(header, files.splashHeader);
    files.splashHeader.close();
    createLog(m_site, files.splashSite);
    for (int k = 0; k < engine.bodyCount(); ++k)
        createLog(m_patterns[k], files.splashPattern[k]);
    return m_result;
}

void FlightOutputRecorder::perturbBody(ox6dof_Controller &engine, int bodyIndex, StageBody &body)
{
    if (bodyIndex < 0 || bodyIndex >= kMaxFlightBodies)
        return;
    const BodyPerturbation drawn = m_perturbation.perturbBody(bodyIndex, body, engine.binding().uncertainties);
    Log &log = m_patterns[bodyIndex];
    if (!log.usable)
        return;
    COXDatabase &pattern = *log.database;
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

void FlightOutputRecorder::perturbConditions(ox6dof_Controller &engine, LaunchConditions &conditions)
{
    const ConditionsPerturbation drawn = m_perturbation.perturbConditions(conditions, engine.binding().uncertainties);
    if (engine.runIndex() == 1)
        writeHeader(engine);
    if (!m_site.usable)
        return;
    COXDatabase &site = *m_site.database;
    setNumber(site, CSplashPatternSiteDatabase::AzimuthErrorField, drawn.azimuthChangeDeg);
    setNumber(site, CSplashPatternSiteDatabase::ElevationErrorField, drawn.elevationChangeDeg);
    site.setFieldText(CSplashPatternSiteDatabase::WindErrorField, drawn.windText);
}

void FlightOutputRecorder::writeHeader(ox6dof_Controller &engine)
{
    CSimulation *simulation = engine.simulation();
    if (!simulation)
        return;
    CSplashHeaderDatabase &header = simulation->outputFiles().splashHeader;
    Log log;
    createLog(log, header);
    if (log.usable) {
        header.setFieldText(CSplashHeaderDatabase::LocalDateField, QDateTime::currentDateTime().toString());
        header.setFieldText(CSplashHeaderDatabase::UtcField, QDateTime::currentDateTimeUtc().toString());
        header.setFieldText(CSplashHeaderDatabase::EngineLoadoutField, simulation->simulationName());
        header.setFieldInt(CSplashHeaderDatabase::RunCountField, simulation->definition().nsims);
        header.setFieldText(CSplashHeaderDatabase::DesignFileField,
                            engine.rocket() ? engine.rocket()->fileName() : QString());
        appendTo(log);
    }
    header.close();
}

int FlightOutputRecorder::writeSamples(ox6dof_Controller &engine, const LaunchConditions &conditions, bool final,
                                       bool drop)
{
    return m_samples.write(engine, conditions, final, drop);
}

int FlightOutputRecorder::recordFlight(ox6dof_Controller &engine)
{
    if (m_site.usable) {
        COXDatabase &site = *m_site.database;
        const FlightResults &results = engine.flightResults();
        setNumber(site, CSplashPatternSiteDatabase::ApogeeField, results.apogeeAltitudeM);
        setNumber(site, CSplashPatternSiteDatabase::TimeToApogeeField, results.timeToApogeeS);
        setNumber(site, CSplashPatternSiteDatabase::LandingVelocityField, results.landingVelocityMs);
        setNumber(site, CSplashPatternSiteDatabase::MaxVelocityField, results.maxVelocityMs);
        setNumber(site, CSplashPatternSiteDatabase::MaxAccelerationField, results.maxAccelerationMs2);
        appendTo(m_site);
    }
    for (int k = 0; k < engine.bodyCount(); ++k) {
        Log &log = m_patterns[k];
        if (!log.usable)
            continue;
        COXDatabase &pattern = *log.database;
        const LandingPoint &landing = engine.landingPoint(k);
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
    return m_result;
}

int FlightOutputRecorder::endSeries(ox6dof_Controller &)
{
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
    log.database = &database;
    log.usable = database.create();
    if (!log.usable)
        noteFailure();
}

void FlightOutputRecorder::appendTo(Log &log)
{
    if (log.usable && !log.database->appendRecord()) {
        log.usable = false;
        noteFailure();
    }
}

void FlightOutputRecorder::noteFailure()
{
    m_result = ox6dof_Controller::OutputFilesFailed;
}
