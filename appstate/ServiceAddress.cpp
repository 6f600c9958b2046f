/*
 * Decides from the text of a setting alone whether a service is configured; no network access
 * takes place. Both service checks first make sure the global settings object exists, then pass
 * the address to isSet, which looks only at the host.
 */
#include "appstate/ServiceAddress.h"

#include "appstate/COrvexGlobal.h"

#include <QCoreApplication>
#include <QUrl>

namespace {

const char *const kReservedDomains[] = {"invalid", "example"};

QString translated(const char *text)
{
    return QCoreApplication::translate("ServiceAddress", text);
}

} // namespace

bool ServiceAddress::isSet(const QString &url)
{
    // Strict parsing leaves the host empty for malformed text, so a mistyped address counts as
    // unset.
    const QString host = QUrl(url, QUrl::StrictMode).host().toLower();
    if (host.isEmpty())
        return false;
    // Skipping empty parts ignores a trailing dot: "host.invalid." still yields "invalid".
    const QString topLevel = host.section(QLatin1Char('.'), -1, -1, QString::SectionSkipEmpty);
    for (const char *domain : kReservedDomains) {
        if (topLevel == QLatin1String(domain))
            return false;
    }
    return true;
}

bool ServiceAddress::onlineMotorDatabaseSet()
{
    return theOrvexGlobal && isSet(theOrvexGlobal->onlineMotorDatabaseURL);
}

bool ServiceAddress::updateServerSet()
{
    // The setting has no scheme, and without one QUrl would find no host.
    return theOrvexGlobal && isSet(QStringLiteral("https://") + theOrvexGlobal->updateDownloadURL);
}

QString ServiceAddress::onlineMotorDatabaseUnsetText()
{
    return translated("No address of the online motor database is set: the setting \"OnlineMotorDatabaseURL\" of "
                      "the section \"EngineDatabase\" in the settings file OrvexSettings.dat names it.");
}

QString ServiceAddress::updateServerUnsetText()
{
    return translated("No address of the update server is set: the setting \"UpdateDownloadURL\" of the section "
                      "\"Updates\" in the settings file OrvexSettings.dat names it.");
}
