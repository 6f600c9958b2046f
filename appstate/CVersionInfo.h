#pragma once

#include <QString>

// The release of the program: its names and version texts.
class CVersionInfo
{
public:
    CVersionInfo();

    QString fullName;    // "Ambrix Components Orvex"
    QString versionText; // "11.0.1f7"
    QString year;        // of the release, four digits
    QString companyName; // "Ambrix Components"
    QString buildText;   // "Production release, Build: 7"

    // "Orvex_" followed by the first two characters of the version text: the application name, which
    // names the per-user data folder.
    QString applicationName() const;
    static const char *const OrganizationName; // "AmbrixComponents"
};
