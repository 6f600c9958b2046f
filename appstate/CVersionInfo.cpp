#include "appstate/CVersionInfo.h"

#include "foundation/ProgramFolders.h"

CVersionInfo::CVersionInfo()
    : fullName(QStringLiteral("Ambrix Components Orvex"))
    , versionText(QStringLiteral("11.0.1f7"))
    , year(QStringLiteral("2025"))
    , companyName(QStringLiteral("Ambrix Components"))
    , buildText(QStringLiteral("Production release, Build: 7"))
{
}

QString CVersionInfo::applicationName() const
{
    return ProgramFolders::applicationName(versionText);
}
