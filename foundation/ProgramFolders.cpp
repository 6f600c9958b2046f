/*
 * Supplies the product names and derives the installation and per-user folders from them.
 * useProgramNames has to run before userDataPath, because Qt builds the data location from the
 * names set on the application object.
 */
#include "foundation/ProgramFolders.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QStringList>

namespace {

// Names of program folders inside the installation or a build tree.
const QStringList kProgramFolderNames = {QStringLiteral("program"), QStringLiteral("debug"),
                                         QStringLiteral("release"), QStringLiteral("tarvel")};

} // namespace

namespace ProgramFolders {

QString releaseVersionText()
{
    return QStringLiteral("11.0.1f7");
}

QString organizationName()
{
    return QStringLiteral("AmbrixComponents");
}

QString applicationName(const QString &versionText)
{
    // "11.0.1f7" gives "Orvex_11", so versions that share their first two characters share a data
    // folder.
    return QStringLiteral("Orvex_%1").arg(versionText.left(2));
}

void useProgramNames(const QString &versionText)
{
    QCoreApplication::setOrganizationName(organizationName());
    QCoreApplication::setApplicationName(applicationName(versionText));
}

QString installRootOf(const QString &programFolder)
{
    QString root = programFolder;
    const int slash = root.lastIndexOf(QLatin1Char('/'));
    // "/opt/x/Debug" becomes "/opt/x/", while "/opt/x/bin" only gains the slash.
    if (slash >= 0 && kProgramFolderNames.contains(root.mid(slash + 1).toLower()))
        root.truncate(slash);
    return root + QLatin1Char('/');
}

QString userDataPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/');
}

} // namespace ProgramFolders
