#include "appstate/OrvexPaths.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QStringList>

namespace {

// Names of program folders inside the installation or a build tree.
const QStringList kProgramFolderNames = {QStringLiteral("program"), QStringLiteral("debug"),
                                         QStringLiteral("release"), QStringLiteral("tarvel")};

} // namespace

void userDataPath(QString &path)
{
    path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/');
}

void installRootPath(QString &path)
{
    if (path.isEmpty())
        path = installRootOf(QCoreApplication::applicationDirPath());
}

QString installRootOf(const QString &programFolder)
{
    QString root = programFolder;
    const int slash = root.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0 && kProgramFolderNames.contains(root.mid(slash + 1).toLower()))
        root.truncate(slash);
    return root + QLatin1Char('/');
}
