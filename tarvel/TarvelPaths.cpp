/*
 * Finds the folders of the motor files and tells whether a path lies among the installed ones.
 * Paths are joined as plain text, so the folders passed in must end with "/".
 */
#include "tarvel/TarvelPaths.h"

#include "foundation/ProgramFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace TarvelPaths {

QString installRootPath()
{
    return ProgramFolders::installRootOf(QCoreApplication::applicationDirPath());
}

QString userDataPath()
{
    return ProgramFolders::userDataPath();
}

QString dataFolderPath(const QString &userData)
{
    const QString installed = QStringLiteral("Data");
    const QDir folder(userData);
    if (!folder.exists(installed)) {
        // The file system tells letter cases apart; the folder may be spelt otherwise.
        const QStringList others = folder.entryList({installed}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        // The name filter ignores case, and the list is sorted so that the same folder is taken
        // each time.
        if (!others.isEmpty())
            return userData + others.first();
    }
    return userData + installed;
}

QString motorFilesFolder(const QString &userData, const QString &installRoot)
{
    const QString userFolder = dataFolderPath(userData);
    const QString shipped = installRoot + QStringLiteral("data");
    return !QFileInfo(userFolder).isDir() && QFileInfo(shipped).isDir() ? shipped : userFolder;
}

bool isInstalledMotorPlace(const QString &path, const QString &installRoot)
{
    // canonicalFilePath() resolves links and is empty for a missing folder, in which case no path
    // counts as installed.
    const QString shipped = QFileInfo(installRoot + QStringLiteral("data")).canonicalFilePath();
    if (shipped.isEmpty())
        return false;
    // A file not yet there is placed by its folder.
    const QFileInfo place(path);
    const QString known = place.exists() ? place.canonicalFilePath() : QFileInfo(place.absolutePath()).canonicalFilePath();
    // The added "/" keeps a neighbour such as "data2" from passing as part of "data".
    return known == shipped || known.startsWith(shipped + QLatin1Char('/'));
}

} // namespace TarvelPaths
