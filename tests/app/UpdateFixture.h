#pragma once

#include "LoopbackUpdateServer.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QString>

// The files of an update check: a program folder with an installed stamp, a download folder, and
// a loopback server publishing a release under "/orvexpro/".
namespace updatefixture {

// A stamp whose version numbers are given as the texts of their attributes.
inline QByteArray stampXmlOfTexts(const QString &major, const QString &minor1, const QString &minor2,
                                  const QString &build, const char *releaseType = "f")
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VersionStamp progName=\"Orvex\" "
                          "majorVersion=\"%1\" minorVersion1=\"%2\" minorVersion2=\"%3\" buildNumber=\"%4\" "
                          "releaseType=\"%5\"/>\n")
        .arg(major, minor1, minor2, build, QLatin1String(releaseType))
        .toUtf8();
}

inline QByteArray stampXml(int major, int minor1, int minor2, int build, const char *releaseType = "f")
{
    return stampXmlOfTexts(QString::number(major), QString::number(minor1), QString::number(minor2),
                           QString::number(build), releaseType);
}

inline void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The digest line as sha256sum prints it.
inline QByteArray checksumLine(const QByteArray &content, const QByteArray &name)
{
    return QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex() + "  " + name + "\n";
}

const QByteArray kUpdateInstaller = QByteArray("#!/bin/sh\necho update 11.0.2f8\n").repeated(200);
const QByteArray kFullInstaller = QByteArray("#!/bin/sh\necho full 11.0.2f8\n").repeated(300);
const QByteArray kChangesPage = "<h2>Orvex 11.0.2</h2><ul><li>Faster fin flutter check</li></ul>";
const QString kStampPath = QStringLiteral("/orvexpro/orvexpro_pc.version");
const QString kChangesPath = QStringLiteral("/orvexpro/orvexpro_changes.html");
const QString kUpdatePath = QStringLiteral("/orvexpro/orvexpro_pc_prod_11.0.2f8_update.exe");
const QString kFullPath = QStringLiteral("/orvexpro/orvexpro_pc_prod_11.0.2f8.exe");

// Release 11.0.2f8 with its change list and both installers and their checksums.
inline void publishRelease(LoopbackUpdateServer &server)
{
    server.serve(kStampPath, stampXml(11, 0, 2, 8));
    server.serve(kChangesPath, kChangesPage);
    server.serve(kUpdatePath, kUpdateInstaller);
    server.serve(kUpdatePath + ".sha256", checksumLine(kUpdateInstaller, "orvexpro_pc_prod_11.0.2f8_update.exe"));
    server.serve(kFullPath, kFullInstaller);
    server.serve(kFullPath + ".sha256", checksumLine(kFullInstaller, "orvexpro_pc_prod_11.0.2f8.exe"));
}

} // namespace updatefixture
