/*
 * Replaces and removes a group of files so that either all the changes happen or the old files
 * come back. Files are opened or written into the set and removals noted; nothing under the final
 * names changes before commit. Commit completes every new file, checks the removals, keeps the old
 * files under second names, and only then puts new files in place and removes old ones. A failure
 * after that point goes through restoreOldFiles, which needs the list of names already changed.
 */
#include "foundation/QzanFileSet.h"

#include "foundation/FileCommit.h"
#include "foundation/OwnTemporaryFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {

void setText(QString *out, const QString &text)
{
    if (out)
        *out = text;
}

} // namespace

QzanFileSet::QzanFileSet() = default;

QzanFileSet::~QzanFileSet()
{
    discard();
}

// Opening a target again destroys the earlier file of the set, so a device returned before for
// that name must no longer be used. If the new open then fails, the set writes nothing under that
// name.
QFileDevice *QzanFileSet::open(const QString &path, QString *reason)
{
    auto file = std::make_unique<QzanCommitFile>(path);
    // Files are compared by their target name, not by the path given, so two paths that lead to
    // one target count as the same file.
    const QString target = file->targetName();
    const auto same =
        std::find_if(m_files.begin(), m_files.end(),
                     [&target](const std::unique_ptr<QzanCommitFile> &other) { return other->targetName() == target; });
    if (same != m_files.end())
        m_files.erase(same);
    if (!file->open(QIODevice::WriteOnly)) {
        setText(reason, file->errorString());
        return nullptr;
    }
    m_files.push_back(std::move(file));
    // The set holds the files through pointers, so this device stays valid while more files are
    // added, until commit, discard or another open of its target.
    return m_files.back().get();
}

bool QzanFileSet::write(const QString &path, const QByteArray &bytes, QString *reason)
{
    QFileDevice *file = open(path, reason);
    return file && writeWhole(*file, bytes, reason);
}

void QzanFileSet::removeOnCommit(const QString &path)
{
    if (!m_removals.contains(path))
        m_removals.append(path);
}

bool QzanFileSet::writes(const QString &path) const
{
    const QString target = replacedFilePath(path);
    return std::any_of(m_files.begin(), m_files.end(),
                       [&target](const std::unique_ptr<QzanCommitFile> &file) { return file->targetName() == target; });
}

bool QzanFileSet::commit(QString *failedPath, QString *reason)
{
    // Completing every file first means that a failure here, such as a full disk, is found while
    // no final name has changed, and dropping the set is enough.
    for (const auto &file : m_files) {
        if (!completeSaveFile(*file, reason)) {
            setText(failedPath, file->targetName());
            discard();
            return false;
        }
    }
    // A file to go is one the user may write, as a file replaced is.
    for (const QString &path : qAsConst(m_removals)) {
        QString refusal;
        if (!writes(path) && !mayWriteFile(replacedFilePath(path), &refusal)) {
            setText(failedPath, path);
            setText(reason, refusal);
            discard();
            return false;
        }
    }
    // The old files must be kept before the first replacement; later there would be nothing to put
    // back.
    if (!keepOldFiles(failedPath, reason)) {
        discard();
        return false;
    }
    // The names that hold a new file or none any more.
    QStringList replaced;
    // Takes the list of changed names by reference, so it undoes exactly what was done up to the
    // failure.
    const auto fail = [&](const QString &path, const QString &text) {
        setText(failedPath, path);
        const QString notRestored = restoreOldFiles(replaced);
        setText(reason, notRestored.isEmpty() ? text : text + QLatin1Char('\n') + notRestored);
        discard();
        return false;
    };
    for (const auto &file : m_files) {
        if (!file->commit())
            return fail(file->targetName(), file->errorString());
        // Added only after the commit succeeded: restoreOldFiles treats a listed name as changed,
        // and would remove or overwrite it.
        replaced << file->targetName();
    }
    m_files.clear();
    for (const QString &path : qAsConst(m_removals)) {
        QFile old(path);
        if (replaced.contains(path) || !old.exists())
            continue;
        if (!old.remove())
            return fail(path, old.errorString());
        replaced << path;
    }
    m_removals.clear();
    // Only now, with every change made, may the old contents go; earlier, a failure could not be
    // undone.
    dropKeptFiles();
    return true;
}

bool QzanFileSet::keepOldFiles(QString *failedPath, QString *reason)
{
    QStringList paths;
    for (const auto &file : m_files)
        paths << file->targetName();
    for (const QString &path : qAsConst(m_removals)) {
        if (!paths.contains(path))
            paths << path;
    }
    for (const QString &path : qAsConst(paths)) {
        if (!QFileInfo(path).isFile()) {
            // An empty kept name records that there was no old file, so undoing means removing the
            // new one.
            m_kept.push_back({path, QString(), nullptr});
            continue;
        }
        const QString kept = OwnTemporaryFiles::temporaryName(path);
        // A second name of the same file costs nothing; a copy serves where there can be none.
        QFile old(path);
        // A hard link keeps the old content reachable when a new file is renamed over the old
        // name.
        if (::link(QFile::encodeName(path).constData(), QFile::encodeName(kept).constData()) != 0
            && !old.copy(kept)) {
            setText(failedPath, path);
            setText(reason, old.errorString());
            dropKeptFiles();
            return false;
        }
        // The mark is owned by the entry in m_kept and ends when the entry is cleared.
        auto inUse = std::make_unique<OwnTemporaryFiles::InUse>();
        inUse->mark(kept);
        m_kept.push_back({path, kept, std::move(inUse)});
    }
    return true;
}

// If a, b and c are to be replaced and b fails, only a is listed: its old file is renamed back, or
// the new a is removed if there was none before. For b and c the old file is still under its own
// name, so only the kept one is removed.
QString QzanFileSet::restoreOldFiles(const QStringList &replaced)
{
    QStringList failures;
    for (const Kept &kept : m_kept) {
        if (!replaced.contains(kept.path)) {
            if (!kept.keptPath.isEmpty())
                QFile::remove(kept.keptPath);
        } else if (kept.keptPath.isEmpty()) {
            QFile::remove(kept.path);
        } else if (std::rename(QFile::encodeName(kept.keptPath).constData(),
                               QFile::encodeName(kept.path).constData())
                   != 0) {
            // errno is read first, before the calls below can change it.
            const QString reason = QString::fromLocal8Bit(std::strerror(errno));
            QString lasting;
            QString notKept;
            if (keepForTheUser(kept.path, kept.keptPath, lasting, notKept))
                failures << QCoreApplication::translate("QzanFileSet",
                                                        "The old file %1 could not be put back (%2); it is kept as %3.")
                                .arg(kept.path, reason, lasting);
            else
                failures << QCoreApplication::translate("QzanFileSet",
                                                        "The old file %1 could not be put back (%2), and its old "
                                                        "content could not be kept under a lasting name (%3): it is "
                                                        "in %4 only until the program next starts.")
                                .arg(kept.path, reason, notKept, kept.keptPath);
        }
    }
    m_kept.clear();
    return failures.join(QLatin1Char('\n'));
}

bool QzanFileSet::keepForTheUser(const QString &path, const QString &keptPath, QString &lasting, QString &reason)
{
    // Names tried before the file stays where it is.
    constexpr int kNameTries = 16;
    // This reason stands if all 16 names turn out to be taken; a failed rename replaces it with
    // its own.
    reason = QString::fromLocal8Bit(std::strerror(EEXIST));
    for (int tries = 0; tries < kNameTries; ++tries) {
        lasting = OwnTemporaryFiles::keptName(path);
        // exists follows links and reports a dangling one as absent, so links are tested too;
        // rename would silently replace whatever has the name.
        if (QFileInfo::exists(lasting) || QFileInfo(lasting).isSymLink())
            continue;
        if (std::rename(QFile::encodeName(keptPath).constData(), QFile::encodeName(lasting).constData()) == 0)
            return true;
        reason = QString::fromLocal8Bit(std::strerror(errno));
        // Further names are tried only when one is taken; a failed rename ends the search.
        break;
    }
    return false;
}

void QzanFileSet::dropKeptFiles()
{
    for (const Kept &kept : m_kept) {
        if (!kept.keptPath.isEmpty())
            QFile::remove(kept.keptPath);
    }
    m_kept.clear();
}

// Leaves m_kept alone: commit has already restored or dropped the kept files when it calls this.
void QzanFileSet::discard()
{
    // Each file removes its temporary file as it goes.
    m_files.clear();
    m_removals.clear();
}
