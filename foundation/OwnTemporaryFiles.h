#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The names of the temporary files the program writes beside a file while it replaces it, and the
// removal of those that a stopped program left behind. Every such file has one form of name that
// no person gives a file: the file's own name, ".orvex-tmp-" and eight random lower-case letters
// and digits.
namespace OwnTemporaryFiles {

// A new temporary name beside the named file.
QString temporaryName(const QString &path);
// Whether a file name (without its folder) has the form of a temporary name.
bool isTemporaryName(const QString &fileName);

// A record database's rewrite: its backup is the file's name with its extension replaced by "BAK"
// (a name without one gets it appended; a file that itself ends so, a dot and it), its temporary
// file a new temporary name beside the file.
void databaseRewriteNames(const QString &path, QString &backupName, QString &tempName);

// When this program started.
QDateTime programStart();

// Removes the folder's files (not its folders or links) last written before the time whose names
// are temporary names. The names of the files removed.
QStringList removeStale(const QString &folder, const QDateTime &writtenBefore);

} // namespace OwnTemporaryFiles
