#pragma once

#include <QString>

// Folders of the motor data editor; the first two end with "/".
namespace TarvelPaths {

// The install root of the program's folder (ProgramFolders::installRootOf).
QString installRootPath();
// ProgramFolders::userDataPath.
QString userDataPath();
// The folder of the motor and vendor files in the user data folder (given with its "/"): "Data", as
// the main program installs it, or another spelling of that name that exists; without a final "/".
QString dataFolderPath(const QString &userData);
// Where the motor files are when no folder of the user's is known: the data folder of the user data
// folder when it exists, else the "data" folder of the install root (given with its "/"), where the
// shipped motors are before the main program first copied them, else the former.
QString motorFilesFolder(const QString &userData, const QString &installRoot);
// Whether the path (a file or a folder) lies in the "data" folder of the install root (given with its
// "/"), where the shipped motors are: their files are read there, never written.
bool isInstalledMotorPlace(const QString &path, const QString &installRoot);

} // namespace TarvelPaths
