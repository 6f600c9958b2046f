#pragma once

#include "foundation/OwnTemporaryFiles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QFileDevice;
class QzanCommitFile;

// Files written as one set: each goes to a temporary file beside its name (QzanCommitFile), and
// commit puts them all in place only once every one of them is complete (flushed and synced to the
// disk). The old files are kept under a temporary name, marked as in use, until every new one is in
// place, so a commit that fails part-way puts them back; one that cannot be put back is kept under a
// name of its own (OwnTemporaryFiles::keptName), which the failure names, or, when even that fails,
// the failure says that its old content is kept only until the next start. A set that is discarded,
// or destroyed before its commit, leaves every old file as it was.
class QzanFileSet
{
public:
    QzanFileSet();
    ~QzanFileSet();
    QzanFileSet(const QzanFileSet &) = delete;
    QzanFileSet &operator=(const QzanFileSet &) = delete;

    // A device that writes the named file of the set, in place of one the set already writes under
    // that name; null, with the reason, when its temporary file cannot be made. The set owns it.
    QFileDevice *open(const QString &path, QString *reason = nullptr);
    // The named file of the set holds the bytes.
    bool write(const QString &path, const QByteArray &bytes, QString *reason = nullptr);
    // The named file goes when the set is committed (unless the set writes it).
    void removeOnCommit(const QString &path);
    // Whether the set writes the named file.
    bool writes(const QString &path) const;

    // Completes every file, then puts them in place in the order they were opened and removes the
    // files to go. False, with the path and reason of the file that failed; every old file is then
    // as it was (unless putting one back failed too, which the reason adds).
    bool commit(QString *failedPath = nullptr, QString *reason = nullptr);
    // Drops every file not yet in place.
    void discard();

private:
    // An old file's own name and the name it is kept under; a kept name is empty when the file was
    // not there.
    struct Kept
    {
        QString path;
        QString keptPath;
        std::unique_ptr<OwnTemporaryFiles::InUse> inUse;
    };
    bool keepOldFiles(QString *failedPath, QString *reason);
    // Puts the kept files back and removes the new files that had none; the failures' texts.
    QString restoreOldFiles(const QStringList &replaced);
    // A kept file that could not be put back moves to a lasting name, which no sweep takes; false, with
    // the reason, when it cannot.
    static bool keepForTheUser(const QString &path, const QString &keptPath, QString &lasting, QString &reason);
    void dropKeptFiles();

    std::vector<Kept> m_kept;
    std::vector<std::unique_ptr<QzanCommitFile>> m_files;
    QStringList m_removals;
};
