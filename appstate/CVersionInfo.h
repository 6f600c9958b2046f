#pragma once

#include <QString>

// The release of the program: its names and version texts.
class CVersionInfo
{
public:
    CVersionInfo();

    QString fullName;    // "Ambrix Components Orvex"
    QString versionText; // ProgramFolders::releaseVersionText()
    QString year;        // of the release, four digits
    QString companyName; // "Ambrix Components"
    QString buildText;   // "Production release, Build: 7"

    // ProgramFolders::applicationName of the version text.
    QString applicationName() const;
};
