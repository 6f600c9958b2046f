#pragma once

#include <QString>

// The addresses of the outside services, from the settings. Their defaults lie under the reserved
// top-level domains "invalid" and "example", which name no service: while a setting holds such an
// address no service is configured, and nothing offers or runs an exchange with it unasked.
namespace ServiceAddress {

// True when the URL names a host outside the reserved domains.
bool isSet(const QString &url);
// The online motor database's address: the setting "OnlineMotorDatabaseURL" (scheme and host).
bool onlineMotorDatabaseSet();
// The update server's address: the setting "UpdateDownloadURL" (host and port).
bool updateServerSet();
// What tells the user that the service has no address, and which setting names it.
QString onlineMotorDatabaseUnsetText();
QString updateServerUnsetText();

} // namespace ServiceAddress
