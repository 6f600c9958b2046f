#pragma once

#include "simulation/oxsitesDatabase.h"

#include <QString>

class LocationDataServer;

// Makes location data servers by name. Holds the launch-site database named by the settings; no
// server is looked up in it.
class LocationDataServerFactory
{
public:
    explicit LocationDataServerFactory(const QString &locationDatabaseName);
    ~LocationDataServerFactory();

    LocationDataServerFactory(const LocationDataServerFactory &) = delete;
    LocationDataServerFactory &operator=(const LocationDataServerFactory &) = delete;

    // A new server owned by the caller: an Earth for "earth" in any letter case. Every other name
    // also gives an Earth, after a log line that names it, so that a flight never meets air
    // without density.
    LocationDataServer *create(const QString &serverName) const;

    const oxsitesDatabase &database() const { return m_database; }

private:
    oxsitesDatabase m_database;
};
