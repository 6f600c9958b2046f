/*
 * Checks HOME before a program starts and turns a problem into a translated message. An empty
 * message is the success signal between the two functions: hasHomeFolder shows any other text and
 * returns false.
 */
#include "foundation/HomeFolder.h"

#include "foundation/QzanPromptService.h"

#include <QCoreApplication>
#include <QFileInfo>

QString homeFolderProblem(const QString &program)
{
    // An unset variable and an empty one both come back as an empty string, so one test covers
    // them.
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty()) {
        return QCoreApplication::translate("HomeFolder", "%1 cannot start: the home folder is not set (the environment "
                                                         "variable HOME is empty), so there is no folder for its "
                                                         "settings and data.")
            .arg(program);
    }
    // isDir() follows symbolic links, so a link to an existing folder passes.
    if (!QFileInfo(home).isDir()) {
        return QCoreApplication::translate("HomeFolder", "%1 cannot start: the home folder %2 (the environment "
                                                         "variable HOME) does not exist, so there is no folder for its "
                                                         "settings and data.")
            .arg(program, home);
    }
    return QString();
}

bool hasHomeFolder(const QString &program)
{
    const QString problem = homeFolderProblem(program);
    if (problem.isEmpty())
        return true;
    QzanPromptService::current()->message(nullptr, QzanPromptService::Critical, program, problem);
    return false;
}
