#include "tarvel/TarvelPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace TarvelPaths {

QString installRootPath()
{
    static const QStringList kBuildFolders = {QStringLiteral("program"), QStringLiteral("debug"),
                                              QStringLiteral("release"), QStringLiteral("tarvel")};
    QDir folder(QCoreApplication::applicationDirPath());
    if (kBuildFolders.contains(folder.dirName()))
        folder.cdUp();
    return folder.absolutePath() + QLatin1Char('/');
}

QString userDataPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/');
}

QString dataFolderPath(const QString &userData)
{
    const QString installed = QStringLiteral("Data");
    const QDir folder(userData);
    if (!folder.exists(installed)) {
        // The file system tells letter cases apart; the folder may be spelt otherwise.
        const QStringList others = folder.entryList({installed}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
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

} // namespace TarvelPaths
