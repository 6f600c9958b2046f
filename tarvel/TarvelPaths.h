#pragma once

#include <QString>

// Folders of the motor data editor; both end with "/".
namespace TarvelPaths {

// The program's folder, or its parent when that folder is named program, debug, release or tarvel.
QString installRootPath();
// The writable per-user data folder of the organisation and application names.
QString userDataPath();

} // namespace TarvelPaths
