#pragma once

#include <QString>

// Folders of the motor data editor; the first two end with "/".
namespace TarvelPaths {

// The program's folder, or its parent when that folder is named program, debug, release or tarvel.
QString installRootPath();
// The writable per-user data folder of the organisation and application names.
QString userDataPath();
// The folder of the motor and vendor files in the user data folder (given with its "/"): "Data", as
// the main program installs it, or another spelling of that name that exists; without a final "/".
QString dataFolderPath(const QString &userData);

} // namespace TarvelPaths
