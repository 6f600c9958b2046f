#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The names of the temporary files the program writes beside a file while it replaces it, and the
// removal of those that a stopped program left behind. Every such file has one form of name that
// no person gives a file: the file's own name, ".orvex-tmp-" and eight random lower-case letters
// and digits. A program marks the temporary files it works on as in use (InUse), and no sweep
// removes them.
namespace OwnTemporaryFiles {

// A new temporary name beside the named file.
QString temporaryName(const QString &path);
// Whether a file name (without its folder) has the form of a temporary name, also with one of the
// writerEndings().
bool isTemporaryName(const QString &fileName);
// The endings that writers of other libraries add to the name they are given, which a temporary name
// may end with: ".rib" (the RenderMan exporter).
QStringList writerEndings();
// A new name beside the named file for an old file that the program keeps for the user when it could
// not put it back: the file's own name, ".orvex-kept-" and eight random letters and digits. No sweep
// takes it.
QString keptName(const QString &path);

// Marks a temporary file as in use for as long as it lives: a lock on the open file (flock), which
// also holds across the file's renames and after the caller closed its own handle. Where the file
// system takes no locks nothing is marked.
class InUse
{
public:
    InUse() = default;
    ~InUse();
    InUse(const InUse &) = delete;
    InUse &operator=(const InUse &) = delete;

    // Marks the file open on the handle (a file descriptor), in place of the one marked before.
    void mark(int handle);
    // Marks the named file, which it opens.
    void mark(const QString &path);
    // The file is no longer in use.
    void release();

private:
    int m_handle = -1;
};

// A record database's rewrite: its backup is the file's name with its extension replaced by "BAK"
// (a name without one gets it appended; a file that itself ends so, a dot and it), its temporary
// file a new temporary name beside the file.
void databaseRewriteNames(const QString &path, QString &backupName, QString &tempName);

// When this program started.
QDateTime programStart();

// Removes the folder's files (not its folders or links) whose names are temporary names and that were
// last written before the time, or at a time yet to come, unless a program marks them as in use. The
// names of the files removed.
QStringList removeStale(const QString &folder, const QDateTime &writtenBefore);

// Removes the temporary files that a stopped program left beside the named file (removeStale, written
// before this program started or more than a minute ago): those beside a file the user keeps
// elsewhere than in the program's own folders (a design saved elsewhere, an export), which no
// start-up sweep looks at. A file a running program writes is in use, or was written within that
// minute. The names of the files removed.
QStringList removeStaleBeside(const QString &path);

} // namespace OwnTemporaryFiles
