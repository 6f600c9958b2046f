/*
 * Fills the caller's string with a folder path; the install root is derived from the running
 * executable's folder.
 */
#include "appstate/OrvexPaths.h"

#include <QCoreApplication>

void userDataPath(QString &path)
{
    path = ProgramFolders::userDataPath();
}

void installRootPath(QString &path)
{
    if (path.isEmpty())
        path = installRootOf(QCoreApplication::applicationDirPath());
}

