#pragma once

#include "foundation/ProgramFolders.h"

#include <QString>

// The version record of the motor data editor: product name, version text, year, maker and build.
struct TarvelVersion
{
    QString productName = QStringLiteral("Ambrix Components Tarvel");
    QString versionText = ProgramFolders::releaseVersionText();
    QString year = QStringLiteral("2024");
    QString makerName = QStringLiteral("Ambrix Components");
    QString buildText = QStringLiteral("Production release, Build: 7");

    // Shared with orvex so that both programs use one per-user data folder.
    static QString organizationName() { return ProgramFolders::organizationName(); }
    QString applicationName() const { return ProgramFolders::applicationName(versionText); }
};
