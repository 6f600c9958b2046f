#pragma once

#include "foundation/OwnTemporaryFiles.h"

#include <QByteArray>
#include <QFile>
#include <QString>

class QFileDevice;
class QIODevice;
class QzanCommitPath;

// The file a write of the path replaces: the path itself, or, for a link, the file the link names
// (links followed), so that a link stays a link and its file takes the new bytes.
QString replacedFilePath(const QString &path);

// The one rule of every writer, whether it replaces a file or adds to it: the program may write a
// file that is not there, or one that the user may write. A file whose permissions let nobody write it
// (made read-only) is refused also where the system would let the process write it (as root). False,
// with the reason, when the file may not be written.
bool mayWriteFile(const QString &path, QString *reason = nullptr);

// The same rule for a folder the program adds files to, renames in or removes from: one whose
// permissions let nobody write it (made read-only) is refused also as root. False, with the reason,
// when the folder may not be changed.
bool mayWriteFolder(const QString &path, QString *reason = nullptr);

// Makes the folder and the folders above it that are missing, each only where mayWriteFolder lets the
// folder above it change: a folder made read-only gets no new folder, root too. A link to nothing is
// not followed to make the folder it names. True when the path is a folder then; false, with the
// reason, when not.
bool makeFolder(const QString &path, QString *reason = nullptr);

// Renames a file to a name that is free, in one step that replaces nothing (not even a link to nothing)
// and follows no link under either name. False, errno telling why (EEXIST: the name is taken), when it
// did not take place.
bool renameReplacingNothing(const QString &from, const QString &to);

// Puts the named file aside whole, beside it, under the preferred name when that is free, else under a
// kept name of the program's own (OwnTemporaryFiles::keptName), by one rename that reads nothing (a
// file too large or too damaged to read is kept as it is) and replaces nothing. A folder that
// mayWriteFolder refuses is left as it is. The name the file is kept under, or empty, with the reason.
QString keepFileAside(const QString &path, const QString &preferredName, QString *reason = nullptr);

// Gives a new file (open on the handle) the mode, group and owner of the file it is to replace, as far
// as the process may set them (the group when the user belongs to it, the owner only as root), its
// access control list (none when it had none) and the other extended attributes the process may set.
// False when the file to replace is not there or its group, owner or access control list could not be
// given; listRefusal (when given) then says so for the list, which the new file must not go without.
bool takeOwnershipOf(int handle, const QString &replacedPath, QString *listRefusal = nullptr);

// Who can no longer write the named file once this process replaced it by a new file of its own (the
// group or the owner that takeOwnershipOf cannot give the new file; the list of users and groups the
// file's access control list lets write it is given to the new file): a text such as "the group crew"
// or "its owner ann", empty when everybody who may write it now still may.
QString writersLostByReplacing(const QString &path);

// Opens a file that is written where it lies, added to or rewritten in place (a record database's
// appends, the log, a run's sample files), with the mode (WriteOnly or ReadWrite, with Append, Truncate
// or Unbuffered): a file that is not there is made; one that is no regular file, or that mayWriteFile
// refuses, is not opened, so no pipe makes the program wait. False with the reason. As with
// openRegularFile, the file's fileName() is empty once it was opened.
bool openFileInPlace(QFile &file, QIODevice::OpenMode mode, QString *reason = nullptr);

// Opens a file of the program's own folders as openFileInPlace does, by its own name only: a link
// under the name, whether it names a file or nothing, is refused and left as it is.
bool openOwnFileInPlace(QFile &file, QIODevice::OpenMode mode, QString *reason = nullptr);

// A file written under a temporary name of the program's own (OwnTemporaryFiles::temporaryName)
// beside the file it replaces, and put in that file's place by one rename once every byte reached
// the disk. A link is written through to the file it names; the new file keeps the old one's
// permissions, group and owner as far as takeOwnershipOf can. A file cancelled, or destroyed before its commit, removes its temporary file and
// leaves the old file as it was. fileName() is the temporary file's name while it is written; the
// temporary file is marked as in use until it is renamed or removed, so that no start-up sweep of
// another program takes it.
class QzanCommitFile : public QFile
{
    Q_OBJECT
public:
    explicit QzanCommitFile(const QString &name);
    ~QzanCommitFile() override;

    // Makes the temporary file and opens it for writing (WriteOnly, with Text or Unbuffered); a
    // folder, a file that is not a regular one or one the user may not write (mayWriteFile) is refused,
    // and a folder that takes no new file is named as the cause.
    bool open(OpenMode mode) override;
    // The temporary file's name ends so, for a writer that adds the ending to the name it is given
    // (one of OwnTemporaryFiles::writerEndings()).
    void setTemporaryEnding(const QString &ending) { m_temporaryEnding = ending; }
    // The file the commit replaces.
    QString targetName() const { return m_target; }
    // The commit then fails and removes the temporary file.
    void cancelWriting() { m_cancelled = true; }
    // Flushes, forces the file to the disk (unless told not to) and closes it; a failure removes it
    // and names the reason in errorString(). Done at most once.
    bool complete();
    // Completes the file and renames it over the target; false, with the reason in errorString(),
    // when that fails, the old file then being as it was.
    bool commit();
    // Whether complete() forces the file to the disk; true unless set. A file not forced is put in
    // place without the write-back that a rename over the old file starts: the old file is swapped
    // out and removed (for a moment it lies under the temporary name).
    void setForcedToDisk(bool forced) { m_forcedToDisk = forced; }
    // The file lies in one of the program's own folders, which the start-up sweeps of stale
    // temporary files: open() sweeps nothing beside it. False unless set.
    void setInOwnFolder(bool own) { m_inOwnFolder = own; }

private:
    friend class QzanCommitPath;
    bool fail(const QString &reason);
    void removeTemporary();
    // Renames the temporary file over the target; false, errno telling why, when it did not.
    bool putInPlace(const QString &temporary);

    QString m_target;
    QString m_temporaryEnding;
    OwnTemporaryFiles::InUse m_inUse;
    bool m_cancelled = false;
    bool m_completed = false;
    bool m_forcedToDisk = true;
    bool m_inOwnFolder = false;
};

// A file that a writer of another library writes by its name (a 3-D toolkit's writer, a printer), most
// of which neither check nor report a write that failed part-way. open() makes the commit file as
// QzanCommitFile::open does (refusing as it does) and gives the writer a file in memory to write
// (writerFileName()); commit() writes what the writer wrote into the commit file, every write
// checked, and puts it in place once it wrote something. A writer that adds an ending to the name it
// is given writes the commit file's temporary name, with that ending, itself. A writer that left
// nothing, or put another file under the name, leaves the old file as it was; so does a commit
// destroyed before its commit.
class QzanCommitPath
{
public:
    // The ending is one the writer adds to the name it is given (".rib"); writerFileName() has it.
    explicit QzanCommitPath(const QString &path, const QString &writerEnding = QString());
    ~QzanCommitPath();
    QzanCommitPath(const QzanCommitPath &) = delete;
    QzanCommitPath &operator=(const QzanCommitPath &) = delete;

    bool open();
    // The name the writer writes; empty until open() succeeded.
    QString writerFileName() const;
    // The same without the ending the writer adds.
    QString writerPrefix() const;
    QString targetName() const { return m_file.targetName(); }
    bool commit();
    QString errorString() const { return m_file.errorString(); }

private:
    QzanCommitFile m_file;
    QString m_writerEnding;
    // The file in memory the writer writes, a handle; -1 for none.
    int m_memory = -1;
};

// Writes every byte; false with the device's reason when a write fails. A short write sets no reason,
// so the rest is written again, which fails at once and names it. A file that fails is given up
// (failedWriteReason names its reason).
bool writeWhole(QIODevice &device, const QByteArray &bytes, QString *reason = nullptr);

// The system's text for a write that failed. A short write sets none, so one more byte is written
// straight to the file: it fails at once and names the reason. Only for a file being given up.
QString failedWriteReason(QFileDevice &file);

// Completes a commit file before its commit (QzanCommitFile::complete); reason (when given) holds
// the operating system's text of a failure.
bool completeSaveFile(QzanCommitFile &file, QString *reason = nullptr);

// Commits a file only when every byte was written: a failure leaves the old file byte for byte, and
// reason (when given) holds the operating system's text. The file is forced to the disk once,
// before the rename.
bool commitSaveFile(QzanCommitFile &file, QString *reason = nullptr);

// A copy of a plain file of at most maxBytes (openRegularFile) in place of the other named file,
// through saveWholeFile: what that name held is replaced only once the copy is whole.
bool copyWholeFile(const QString &from, const QString &to, qint64 maxBytes, QString *reason = nullptr);

// Writes the bytes in place of the named file through writeWhole and commitSaveFile.
bool saveWholeFile(const QString &fileName, const QByteArray &bytes, QString *reason = nullptr);

// Writes the bytes in place of the named file as saveWholeFile does, but forces nothing to the
// disk and waits for no write-back: for files of the program's own folders (swept at the start, so
// nothing is swept beside them here) that are written on afterwards without syncs (the tables a run
// appends its records to). False with the reason when a write or the rename fails.
bool replaceWholeFile(const QString &fileName, const QByteArray &bytes, QString *reason = nullptr);

// replaceWholeFile, leaving the new file open on file (not open before) for appending to it
// (WriteOnly, Append, Unbuffered).
bool replaceWholeFileToAppend(QFile &file, const QString &fileName, const QByteArray &bytes, QString *reason);
