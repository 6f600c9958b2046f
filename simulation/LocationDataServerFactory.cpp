/*
 * Makes the air model for a flight; the requested name decides only whether a warning is logged.
 */
#include "simulation/LocationDataServerFactory.h"

#include "simulation/Earth.h"

#include <QtGlobal>

LocationDataServerFactory::LocationDataServerFactory(const QString &locationDatabaseName)
{
    m_database.setFileName(locationDatabaseName);
}

LocationDataServerFactory::~LocationDataServerFactory() = default;

LocationDataServer *LocationDataServerFactory::create(const QString &serverName) const
{
    if (serverName.toLower() != QLatin1String("earth")) {
        qWarning("Unknown location data server \"%s\": the standard earth atmosphere is used instead.",
                 qUtf8Printable(serverName));
    }
    LocationDataServer *server = new Earth;
    // Called after construction, so that the virtual call reaches an override in Earth.
    server->initializeServer();
    return server;
}
