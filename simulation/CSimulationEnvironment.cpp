// CSimulation: the launch site's atmosphere and the wind model of a run.

#include "simulation/CSimulation.h"

#include "foundation/QzanPromptService.h"
#include "simulation/LocationDataServer.h"
#include "simulation/LocationDataServerFactory.h"
#include "simulation/SimulationDefaults.h"
#include "simulation/WindModel.h"

#include <QCoreApplication>
#include <QDebug>

#include <cmath>

namespace {

// Time step of the wind model's samples (s).
constexpr double kWindStepS = 0.1;

// Zero, negative and NaN values fail the first comparison; positive infinity passes it and is
// caught by isfinite().
bool isUsable(double value)
{
    return value > 0 && std::isfinite(value);
}

} // namespace

int CSimulation::createWindModel()
{
    // A model from an earlier run is replaced. The new one gets a pointer to m_random, so it
    // shares that generator with the motor failure draws, and it needs the generator and the
    // definition before prepare() is called.
    m_windModel = std::make_unique<WindModel>();
    m_windModel->setRandom(&m_random);
    m_windModel->configure(m_definition);
    return m_windModel->prepare(kWindStepS) ? RunSucceeded : WindModelFailed;
}

void CSimulation::appendWindModelError(QString &text) const
{
    // Without a model the text stays as it was, without even the line break.
    if (!m_windModel)
        return;
    QString detail;
    m_windModel->takeError(detail);
    text += QLatin1Char('\n') + detail;
}

bool CSimulation::createLocationDataServer()
{
    const QString database = SimulationDefaults::currentSettings().locationDatabaseName;
    const LocationDataServerFactory factory(database);
    m_locationDataServer.reset(factory.create(m_definition.locationDataServerName));
    if (!m_locationDataServer) {
        const QString text = QCoreApplication::translate("CSimulation",
                                                         "Unable to create location data server \"%1\" from database: %2")
                                 .arg(m_definition.locationDataServerName, database);
        qDebug().noquote() << text;
        QzanPromptService::current()->message(nullptr, QzanPromptService::Critical,
                                              QCoreApplication::translate("CSimulation", "Simulation"), text);
        return false;
    }
    // The server's own name replaces the requested one, so the definition records the server
    // really in use.
    m_definition.locationDataServerName = m_locationDataServer->name();
    m_definition.locationDataServerDisplayName = m_locationDataServer->name();
    // A negative or NaN reading counts as not given, just like 0, and is passed on as 0.
    const bool barometerGiven = m_definition.launchBarometerMmHg > 0;
    if (!barometerGiven)
        qDebug("Launch site without a barometric pressure: the standard atmosphere is used.");
    // The barometer reads the pressure at the site; 0 leaves the standard atmosphere, as in flight.
    m_locationDataServer->setSiteConditions(m_definition.launchLatitudeDeg, m_definition.launchAltitudeM,
                                            m_definition.launchTemperatureC,
                                            barometerGiven ? m_definition.launchBarometerMmHg : 0,
                                            m_definition.launchHumidityPercent);
    // The getters below take no height, so the air at height 0 has to be computed before they are
    // read.
    m_locationDataServer->computeAtHeight(0);
    if (!isUsable(m_locationDataServer->density()) || !isUsable(m_locationDataServer->speedOfSound())) {
        qWarning("The launch site's conditions (%g °C, %g mm Hg) give no air to fly in.",
                 m_definition.launchTemperatureC, m_definition.launchBarometerMmHg);
        // The rejected server stays in m_locationDataServer, so a caller must go by the return
        // value and not by whether a server exists.
        return false;
    }
    return true;
}

void CSimulation::setLocationDataServer(LocationDataServer *server)
{
    // Takes ownership of the server and lets go of the one held before; null leaves the simulation
    // without one.
    m_locationDataServer.reset(server);
}

double CSimulation::speedOfSoundMs() const
{
    // 0 means that there is no server, so check for it before dividing by the result.
    return m_locationDataServer ? m_locationDataServer->speedOfSound() : 0;
}
