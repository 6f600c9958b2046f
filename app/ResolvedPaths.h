#pragma once

#include <QString>

// A path beginning with "./" with the install root, resp. the user data folder, of the
// application-wide object in place of those two characters; any other path, or any path while
// there is no such object, as given.
QString resolvedRootPath(const QString &path);
QString resolvedDataPath(const QString &path);
