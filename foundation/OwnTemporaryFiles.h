#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The names of the temporary files the program writes beside a file while it replaces it, and the
// removal of those that a stopped program left behind.
namespace OwnTemporaryFiles {

// A record database's rewrite: the file's name with its extension replaced by "TMP" and "BAK" (a
// name without one gets them appended; a file that itself ends so, a dot and them).
void databaseRewriteNames(const QString &path, QString &backupName, QString &tempName);
// A whole file written beside the one it replaces, then renamed over it.
QString replacementName(const QString &path);
// The old file a set of files keeps until every new one is in place.
QString keptName(const QString &path);

// When this program started.
QDateTime programStart();

// Removes the folder's files (not its folders or links) last written before the time whose names are
// the program's own temporary names: a record database's "TMP" file beside a ".csv" or ".dat" file of
// its name (any letter case), a replacement or kept file, and the temporary file of a save (the name
// of a file beside it, a dot and six letters of both cases, not a capitalised word). The names of the
// files removed.
QStringList removeStale(const QString &folder, const QDateTime &writtenBefore);

} // namespace OwnTemporaryFiles
