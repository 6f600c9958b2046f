#include "appstate/CVersionInfo.h"

const char *const CVersionInfo::OrganizationName = "AmbrixComponents";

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
    return QStringLiteral("Orvex_%1").arg(versionText.left(2));
}
