/*
 * Works on a copy because the resolvers of the application-wide object edit their argument in
 * place; the caller's string stays untouched.
 */
#include "app/ResolvedPaths.h"

#include "appstate/COrvexGlobal.h"

QString resolvedRootPath(const QString &path)
{
    QString resolved = path;
    if (theOrvexGlobal)
        theOrvexGlobal->resolveRootPath(resolved);
    return resolved;
}

QString resolvedDataPath(const QString &path)
{
    QString resolved = path;
    if (theOrvexGlobal)
        theOrvexGlobal->resolveDataPath(resolved);
    return resolved;
}
