#include "tarvel/TarvelPaths.h"

#include <QCoreApplication>
#include <QDir>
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

} // namespace TarvelPaths
