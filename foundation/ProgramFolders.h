#pragma once

#include <QString>

// The names and folders both programs share, so that they keep one per-user data folder and find
// their installation alike.
namespace ProgramFolders {

// "11.0.1f7", the version text of this release of both programs.
QString releaseVersionText();
// "AmbrixComponents", the organisation name.
QString organizationName();
// "Orvex_" followed by the first two characters of the version text: the application name, which
// names the per-user data folder.
QString applicationName(const QString &versionText);
// Sets both names of the application object.
void useProgramNames(const QString &versionText);
// The install root of a program in programFolder: its parent when the folder's last name is
// "program", "debug", "release" or "tarvel" in any letter case, else the folder; ends with "/".
QString installRootOf(const QString &programFolder);
// The per-user application data folder (which follows the organisation and application names)
// followed by "/".
QString userDataPath();

} // namespace ProgramFolders
