/*
 * Fills in the release's names and texts at construction, taking the version text from
 * ProgramFolders; the application name is worked out at each call from whatever versionText then
 * holds.
 */
#include "appstate/CVersionInfo.h"

#include "foundation/ProgramFolders.h"

CVersionInfo::CVersionInfo()
    : fullName(QStringLiteral("Ambrix Components Orvex"))
    , versionText(ProgramFolders::releaseVersionText())
    , year(QStringLiteral("2025"))
    , companyName(QStringLiteral("Ambrix Components"))
    , buildText(QStringLiteral("Production release, Build: 7"))
{
}

QString CVersionInfo::applicationName() const
{
    return ProgramFolders::applicationName(versionText);
}
