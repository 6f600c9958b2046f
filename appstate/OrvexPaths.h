#pragma once

#include "foundation/ProgramFolders.h"

#include <QString>

// The folder names of the installation and of the per-user data folder. The file system is
// case-sensitive: these are the only spellings, and every path of the program is formed with them.
namespace OrvexFolder {
// Under the user data folder.
inline const QString Data = QStringLiteral("Data");             // record databases, motor files
inline const QString DataImport = QStringLiteral("DataImport"); // databases offered for merging
inline const QString SimOutput = QStringLiteral("sim_output");
inline const QString Logs = QStringLiteral("logs"); // the log both programs write
inline const QString UpdateDownloads = QStringLiteral("UpdateDownloads");
inline const QString Plugins = QStringLiteral("plugins");
// Under the user data folder the user's designs, the examples first; under the install root the
// installation's.
inline const QString Designs = QStringLiteral("designs");
// Under the install root.
inline const QString ShippedData = QStringLiteral("data"); // data copied into the user's Data
inline const QString Media = QStringLiteral("media");
inline const QString HelpPages = QStringLiteral("Doc/html-orvex");
inline const QString HelpPagesFallback = QStringLiteral("doc-PROFESSIONAL/html-orvex");
} // namespace OrvexFolder

// Sets path to the per-user application data folder (which follows the organisation and application
// names) followed by "/".
void userDataPath(QString &path);
// Sets an empty path to the install root; a path that is not empty is left as it is.
void installRootPath(QString &path);
using ProgramFolders::installRootOf;
