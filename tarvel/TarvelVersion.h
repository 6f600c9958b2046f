#pragma once

#include <QString>

// The version record of the motor data editor: product name, version text, year, maker and build.
struct TarvelVersion
{
    QString productName = QStringLiteral("Ambrix Components Tarvel");
    QString versionText = QStringLiteral("11.0.1f7");
    QString year = QStringLiteral("2024");
    QString makerName = QStringLiteral("Ambrix Components");
    QString buildText = QStringLiteral("Production release, Build: 7");

    // "AmbrixComponents"; shared with orvex so that both programs use one per-user data folder.
    static QString organizationName() { return QStringLiteral("AmbrixComponents"); }
    // "Orvex_" and the first two characters of the version text.
    QString applicationName() const { return QStringLiteral("Orvex_%1").arg(versionText.left(2)); }
};
