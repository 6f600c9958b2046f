#include "foundation/FileCommit.h"

#include "foundation/OwnTemporaryFiles.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Links followed at most, as the system follows them.
const int kMostLinks = 40;
// Temporary names tried before the file is given up.
const int kNameTries = 16;

void setReason(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
}

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString translated(const char *text)
{
    return QCoreApplication::translate("QzanCommitFile", text);
}

bool refuse(QString *reason, const QString &text)
{
    setReason(reason, text);
    return false;
}

bool statOf(const QString &path, struct stat &info)
{
    return ::stat(QFile::encodeName(path).constData(), &info) == 0;
}

// Room for one entry of the user or group database.
const size_t kEntryBytes = 16384;
// Groups of a user looked at, at most.
const int kMostGroups = 4096;

// A user's entry of the user database with the room it takes; found is null for a user the system
// does not know.
struct UserEntry
{
    explicit UserEntry(uid_t user)
    {
        if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) != 0)
            found = nullptr;
    }
    std::vector<char> buffer = std::vector<char>(kEntryBytes);
    struct passwd entry = {};
    struct passwd *found = nullptr;
};

QString userName(uid_t user)
{
    const UserEntry known(user);
    return known.found ? QString::fromLocal8Bit(known.found->pw_name) : QString::number(user);
}

QString groupName(gid_t group)
{
    std::vector<char> buffer(kEntryBytes);
    struct group entry;
    struct group *found = nullptr;
    if (::getgrgid_r(group, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->gr_name);
    return QString::number(group);
}

// Whether this process acts in the group.
bool actsInGroup(gid_t group)
{
    if (group == ::getegid())
        return true;
    std::vector<gid_t> groups(kMostGroups);
    const int count = ::getgroups(kMostGroups, groups.data());
    for (int i = 0; i < count; ++i) {
        if (groups[size_t(i)] == group)
            return true;
    }
    return false;
}

// Whether the user belongs to the group; false for a user the system does not know.
bool userInGroup(uid_t user, gid_t group)
{
    const UserEntry known(user);
    if (!known.found)
        return false;
    if (known.found->pw_gid == group)
        return true;
    std::vector<gid_t> groups(kMostGroups);
    int count = kMostGroups;
    if (::getgrouplist(known.found->pw_name, known.found->pw_gid, groups.data(), &count) < 0)
        return false;
    for (int i = 0; i < count; ++i) {
        if (groups[size_t(i)] == group)
            return true;
    }
    return false;
}

// The group a file this process makes in the folder of the path takes: the folder's own when the
// folder passes it on (set-group-ID), else the process's.
gid_t newFileGroup(const QString &path)
{
    struct stat folder;
    const QString parent = QFileInfo(path).absolutePath();
    if (statOf(parent, folder) && (folder.st_mode & S_ISGID))
        return folder.st_gid;
    return ::getegid();
}

} // namespace

bool mayWriteFile(const QString &path, QString *reason)
{
    struct stat info;
    // Not there: it may be made (a folder that cannot take it names its own reason then).
    if (!statOf(path, info))
        return true;
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return refuse(reason, translated("Permission denied: the file is read-only"));
    if (::access(QFile::encodeName(path).constData(), W_OK) != 0) {
        const int error = errno;
        return refuse(reason, error == EACCES
                                  ? translated("Permission denied: its permissions do not let this user write it")
                                  : systemText(error));
    }
    return true;
}

bool takeOwnershipOf(int handle, const QString &replacedPath)
{
    struct stat old;
    struct stat now;
    if (handle < 0 || !statOf(replacedPath, old) || !S_ISREG(old.st_mode) || ::fstat(handle, &now) != 0)
        return false;
    // The owner only as root; the group, which the system gives only to a member of it, also otherwise.
    const uid_t owner = ::geteuid() == 0 ? old.st_uid : now.st_uid;
    const bool taken =
        (owner == now.st_uid && old.st_gid == now.st_gid) || ::fchown(handle, owner, old.st_gid) == 0;
    // A change of owner or group clears the set-ID bits, so the mode is set last.
    ::fchmod(handle, old.st_mode & 07777);
    return taken;
}

QString writersLostByReplacing(const QString &path)
{
    const QString target = replacedFilePath(path);
    struct stat old;
    if (::geteuid() == 0 || !statOf(target, old) || !S_ISREG(old.st_mode))
        return QString();
    const gid_t group = actsInGroup(old.st_gid) ? old.st_gid : newFileGroup(target);
    QStringList lost;
    if ((old.st_mode & S_IWGRP) && group != old.st_gid)
        lost << translated("the group %1").arg(groupName(old.st_gid));
    const bool ownerStillWrites = (old.st_mode & S_IWOTH) || ((old.st_mode & S_IWGRP) && userInGroup(old.st_uid, group));
    if ((old.st_mode & S_IWUSR) && old.st_uid != ::geteuid() && !ownerStillWrites)
        lost << translated("its owner %1").arg(userName(old.st_uid));
    return lost.join(translated(" and "));
}

QString replacedFilePath(const QString &path)
{
    QString target = path;
    for (int links = 0; links < kMostLinks; ++links) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            return target;
        const QString canonical = info.canonicalFilePath();
        if (!canonical.isEmpty())
            return canonical;
        // A link to a file not yet there: the write makes that file.
        target = info.symLinkTarget();
    }
    return target;
}

QzanCommitFile::QzanCommitFile(const QString &name) : m_target(replacedFilePath(name))
{
}

QzanCommitFile::~QzanCommitFile()
{
    // Not committed: the temporary file goes.
    if (!fileName().isEmpty())
        removeTemporary();
}

bool QzanCommitFile::open(OpenMode mode)
{
    if (isOpen() || !(mode & WriteOnly) || (mode & (ReadOnly | Append))) {
        setErrorString(translated("Unsupported open mode"));
        return false;
    }
    const QFileInfo old(m_target);
    if (old.isDir())
        return fail(systemText(EISDIR));
    if (old.exists() && !old.isFile())
        return fail(translated("It is not a regular file"));
    QString refusal;
    if (!mayWriteFile(m_target, &refusal))
        return fail(refusal);
    m_cancelled = false;
    m_completed = false;
    for (int tries = 0; tries < kNameTries; ++tries) {
        setFileName(OwnTemporaryFiles::temporaryName(m_target));
        if (QFile::open((mode & ~Truncate) | NewOnly)) {
            m_inUse.mark(handle());
            takeOwnershipOf(handle(), m_target);
            return true;
        }
        if (QFileInfo::exists(fileName()) && !QFileInfo(fileName()).isSymLink() && tries + 1 < kNameTries)
            continue;
        break;
    }
    const QString reason = errorString();
    setFileName(QString());
    return fail(reason);
}

bool QzanCommitFile::complete()
{
    if (m_completed)
        return !m_cancelled;
    if (!isOpen())
        return false;
    if (m_cancelled) {
        removeTemporary();
        return fail(translated("The write was cancelled"));
    }
    if (error() != NoError || !flush()) {
        const QString reason = failedWriteReason(*this);
        removeTemporary();
        return fail(reason);
    }
    if (m_forcedToDisk && ::fdatasync(handle()) != 0) {
        const QString reason = systemText(errno);
        removeTemporary();
        return fail(reason);
    }
    close();
    if (error() != NoError) {
        const QString reason = errorString();
        removeTemporary();
        return fail(reason);
    }
    m_completed = true;
    return true;
}

bool QzanCommitFile::commit()
{
    if (!complete())
        return false;
    const QString temporary = fileName();
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(m_target).constData()) != 0) {
        const QString reason = systemText(errno);
        removeTemporary();
        return fail(reason);
    }
    m_inUse.release();
    m_completed = false;
    setFileName(QString());
    return true;
}

bool QzanCommitFile::fail(const QString &reason)
{
    setErrorString(reason);
    return false;
}

void QzanCommitFile::removeTemporary()
{
    const QString temporary = fileName();
    close();
    if (!temporary.isEmpty())
        QFile::remove(temporary);
    m_inUse.release();
    m_completed = false;
    setFileName(QString());
}

QString failedWriteReason(QFileDevice &file)
{
    if (file.handle() >= 0 && ::write(file.handle(), "\n", 1) < 0)
        return systemText(errno);
    return file.errorString();
}

bool writeWhole(QIODevice &device, const QByteArray &bytes, QString *reason)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 step = device.write(bytes.constData() + written, bytes.size() - written);
        if (step <= 0) {
            // A file whose buffer was flushed only in part keeps no reason of its own.
            auto *file = qobject_cast<QFileDevice *>(&device);
            setReason(reason, file ? failedWriteReason(*file) : device.errorString());
            return false;
        }
        written += step;
    }
    return true;
}

bool completeSaveFile(QzanCommitFile &file, QString *reason)
{
    if (file.complete())
        return true;
    setReason(reason, file.errorString());
    return false;
}

bool commitSaveFile(QzanCommitFile &file, QString *reason)
{
    if (file.commit())
        return true;
    setReason(reason, file.errorString());
    return false;
}

namespace {

bool writeAndCommit(const QString &fileName, const QByteArray &bytes, bool forcedToDisk, QString *reason)
{
    QzanCommitFile file(fileName);
    file.setForcedToDisk(forcedToDisk);
    if (!file.open(QIODevice::WriteOnly)) {
        setReason(reason, file.errorString());
        return false;
    }
    return writeWhole(file, bytes, reason) && commitSaveFile(file, reason);
}

} // namespace

bool saveWholeFile(const QString &fileName, const QByteArray &bytes, QString *reason)
{
    return writeAndCommit(fileName, bytes, true, reason);
}

bool replaceWholeFile(const QString &fileName, const QByteArray &bytes, QString *reason)
{
    return writeAndCommit(fileName, bytes, false, reason);
}
