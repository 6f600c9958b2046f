#include "foundation/FileCommit.h"

#include "foundation/OwnTemporaryFiles.h"
#include "foundation/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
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

QString commitText(const char *text)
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


// The extended attribute that holds a file's access control list, and the room one attribute or the
// list of a file's attribute names takes at most.
const char kAccessList[] = "system.posix_acl_access";
const size_t kMostAttributeBytes = 65536;

// The value of a file's extended attribute; false when it has none of that name.
bool attributeOf(const QByteArray &path, const char *name, QByteArray &value)
{
    std::vector<char> room(kMostAttributeBytes);
    const ssize_t size = ::getxattr(path.constData(), name, room.data(), room.size());
    if (size < 0)
        return false;
    value = QByteArray(room.data(), int(size));
    return true;
}

// The names of a file's extended attributes.
QList<QByteArray> attributeNames(const QByteArray &path)
{
    std::vector<char> room(kMostAttributeBytes);
    const ssize_t size = ::listxattr(path.constData(), room.data(), room.size());
    if (size <= 0)
        return {};
    QList<QByteArray> list = QByteArray(room.data(), int(size)).split('\0');
    list.removeAll(QByteArray());
    return list;
}

// Gives the new file the old one's extended attributes as far as the process may set them, and its
// access control list or none; false when the list could not be given.
bool copyAttributes(int handle, const QString &replacedPath)
{
    const QByteArray path = QFile::encodeName(replacedPath);
    bool listKept = true;
    bool hadList = false;
    for (const QByteArray &name : attributeNames(path)) {
        QByteArray value;
        if (!attributeOf(path, name.constData(), value))
            continue;
        const bool isList = name == kAccessList;
        hadList = hadList || isList;
        if (::fsetxattr(handle, name.constData(), value.constData(), size_t(value.size()), 0) != 0 && isList)
            listKept = false;
    }
    // A list the folder gives its new files is not the old file's.
    if (!hadList && ::fremovexattr(handle, kAccessList) != 0 && errno != ENODATA && errno != ENOTSUP)
        listKept = false;
    return listKept;
}

// One entry of an access control list as the system stores it (little-endian): the kind of entry, the
// rights (4 read, 2 write, 1 execute) and the user or group it names.
struct AccessEntry
{
    enum Kind : quint16 { Owner = 0x01, User = 0x02, OwningGroup = 0x04, Group = 0x08, Mask = 0x10, Others = 0x20 };
    quint16 kind;
    quint16 rights;
    quint32 id;
};
const quint16 kWriteRight = 0x02;
const int kAccessListHeaderBytes = 4;
const int kAccessEntryBytes = 8;

// The entries of a file's access control list; empty when it has none.
std::vector<AccessEntry> accessListOf(const QString &path)
{
    QByteArray bytes;
    std::vector<AccessEntry> entries;
    if (!attributeOf(QFile::encodeName(path), kAccessList, bytes) || bytes.size() < kAccessListHeaderBytes)
        return entries;
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    for (int at = kAccessListHeaderBytes; at + kAccessEntryBytes <= bytes.size(); at += kAccessEntryBytes) {
        entries.push_back({quint16(data[at] | data[at + 1] << 8), quint16(data[at + 2] | data[at + 3] << 8),
                           quint32(data[at + 4] | data[at + 5] << 8 | data[at + 6] << 16 | quint32(data[at + 7]) << 24)});
    }
    return entries;
}

// Who may write a file by its access control list, or by its mode where it has none.
class FileWriters
{
public:
    FileWriters(const QString &path, const struct stat &info) : m_mode(info.st_mode), m_list(accessListOf(path))
    {
        for (const AccessEntry &entry : m_list) {
            if (entry.kind == AccessEntry::Mask)
                m_maskWrites = entry.rights & kWriteRight;
        }
    }
    bool ownerWrites() const { return m_mode & S_IWUSR; }
    bool othersWrite() const { return m_mode & S_IWOTH; }
    // The file's own group (whichever group owns it).
    bool owningGroupWrites() const
    {
        if (m_list.empty())
            return m_mode & S_IWGRP;
        return std::any_of(m_list.begin(), m_list.end(), [this](const AccessEntry &entry) {
            return entry.kind == AccessEntry::OwningGroup && (entry.rights & kWriteRight) && m_maskWrites;
        });
    }
    // A group or user the list names itself, which the new file's list names too.
    bool namedGroupWrites(gid_t group) const { return named(AccessEntry::Group, group); }
    bool namedUserWrites(uid_t user) const { return named(AccessEntry::User, user); }
    // Whether the user may write through a group the list names.
    bool userWritesThroughANamedGroup(uid_t user) const
    {
        return std::any_of(m_list.begin(), m_list.end(), [this, user](const AccessEntry &entry) {
            return entry.kind == AccessEntry::Group && (entry.rights & kWriteRight) && m_maskWrites
                && userInGroup(user, entry.id);
        });
    }

private:
    bool named(quint16 kind, quint32 id) const
    {
        return std::any_of(m_list.begin(), m_list.end(), [this, kind, id](const AccessEntry &entry) {
            return entry.kind == kind && entry.id == id && (entry.rights & kWriteRight) && m_maskWrites;
        });
    }

    mode_t m_mode;
    std::vector<AccessEntry> m_list;
    bool m_maskWrites = true;
};

// Whether a file of the size reached the size the process may give a file: the writers that do not
// check their writes stop there without a word, so such a file is taken as cut short.
bool reachedSizeLimit(qint64 size)
{
    struct rlimit limit;
    return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
        && rlim_t(size) >= limit.rlim_cur;
}

// Why a temporary file could not be made beside the path: a folder whose permissions let this user
// make no file in it is named as the cause.
QString folderRefusal(const QString &path, const QString &systemReason)
{
    const QFileInfo folder(QFileInfo(path).absolutePath());
    const bool denied = folder.isDir() && ::access(QFile::encodeName(folder.filePath()).constData(), W_OK | X_OK) != 0
        && (errno == EACCES || errno == EPERM);
    if (!denied)
        return systemReason;
    return commitText("Permission denied: the folder %1 does not let this user make files in it, and the file is "
                      "saved through a new file beside it")
        .arg(folder.filePath());
}

} // namespace

namespace {

// Whether the entry may be changed by this user: one without any write permission is read-only for
// everybody, root too.
bool mayChange(const QString &path, int access, const QString &readOnly, const QString &denied, QString *reason)
{
    struct stat info;
    // Not there: it may be made (a folder that cannot take it names its own reason then).
    if (!statOf(path, info))
        return true;
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return refuse(reason, readOnly);
    if (::access(QFile::encodeName(path).constData(), access) != 0) {
        const int error = errno;
        return refuse(reason, error == EACCES ? denied : systemText(error));
    }
    return true;
}

} // namespace

bool mayWriteFile(const QString &path, QString *reason)
{
    return mayChange(path, W_OK, commitText("Permission denied: the file is read-only"),
                     commitText("Permission denied: its permissions do not let this user write it"), reason);
}

bool mayWriteFolder(const QString &path, QString *reason)
{
    return mayChange(path, W_OK | X_OK, commitText("Permission denied: the folder %1 is read-only").arg(path),
                     commitText("Permission denied: the folder %1 does not let this user change it").arg(path),
                     reason);
}

bool makeFolder(const QString &path, QString *reason)
{
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The folders to make, the outermost first, below the nearest entry that is there (a link too).
    QStringList missing;
    QString there = target;
    struct stat info;
    while (::lstat(QFile::encodeName(there).constData(), &info) != 0) {
        missing.prepend(there);
        const QString above = QFileInfo(there).path();
        if (above == there)
            break;
        there = above;
    }
    const QString notAFolder = commitText("%1 is not a folder");
    if (!statOf(there, info) || !S_ISDIR(info.st_mode))
        return refuse(reason, notAFolder.arg(there));
    for (const QString &folder : qAsConst(missing)) {
        if (!mayWriteFolder(QFileInfo(folder).path(), reason))
            return false;
        if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0 && errno != EEXIST)
            return refuse(reason, systemText(errno));
    }
    return statOf(target, info) && S_ISDIR(info.st_mode) ? true : refuse(reason, notAFolder.arg(target));
}

bool renameReplacingNothing(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system that takes no such rename: a name found free is taken by a plain one.
    struct stat taken;
    if (::lstat(target.constData(), &taken) == 0) {
        errno = EEXIST;
        return false;
    }
    return std::rename(source.constData(), target.constData()) == 0;
}

QString keepFileAside(const QString &path, const QString &preferredName, QString *reason)
{
    if (!mayWriteFolder(QFileInfo(path).absolutePath(), reason))
        return QString();
    for (int tries = 0; tries <= kNameTries; ++tries) {
        const QString name = tries == 0 ? preferredName : OwnTemporaryFiles::keptName(path);
        if (renameReplacingNothing(path, name))
            return name;
        if (errno != EEXIST) {
            setReason(reason, systemText(errno));
            return QString();
        }
    }
    setReason(reason, systemText(EEXIST));
    return QString();
}

bool takeOwnershipOf(int handle, const QString &replacedPath, QString *listRefusal)
{
    struct stat old;
    struct stat now;
    if (handle < 0 || !statOf(replacedPath, old) || !S_ISREG(old.st_mode) || ::fstat(handle, &now) != 0)
        return false;
    // The owner only as root; the group, which the system gives only to a member of it, also otherwise.
    const uid_t owner = ::geteuid() == 0 ? old.st_uid : now.st_uid;
    const bool taken =
        (owner == now.st_uid && old.st_gid == now.st_gid) || ::fchown(handle, owner, old.st_gid) == 0;
    const bool listKept = copyAttributes(handle, replacedPath);
    if (!listKept)
        setReason(listRefusal, commitText("The file's access control list, which names who may write it, cannot be "
                                          "given to the new file"));
    // A change of owner or group clears the set-ID bits, so the mode is set last (its group bits are the
    // list's mask).
    ::fchmod(handle, old.st_mode & 07777);
    return taken && listKept;
}

QString writersLostByReplacing(const QString &path)
{
    const QString target = replacedFilePath(path);
    struct stat old;
    if (::geteuid() == 0 || !statOf(target, old) || !S_ISREG(old.st_mode))
        return QString();
    const gid_t group = actsInGroup(old.st_gid) ? old.st_gid : newFileGroup(target);
    // The new file takes the old one's list, whose entries for the owner and the owning group then
    // stand for this user and the new file's group.
    const FileWriters writers(target, old);
    QStringList lost;
    if (writers.owningGroupWrites() && group != old.st_gid && !writers.namedGroupWrites(old.st_gid))
        lost << commitText("the group %1").arg(groupName(old.st_gid));
    const bool ownerStillWrites = writers.othersWrite()
        || (writers.owningGroupWrites() && userInGroup(old.st_uid, group)) || writers.namedUserWrites(old.st_uid)
        || writers.userWritesThroughANamedGroup(old.st_uid);
    if (writers.ownerWrites() && old.st_uid != ::geteuid() && !ownerStillWrites)
        lost << commitText("its owner %1").arg(userName(old.st_uid));
    return lost.join(commitText(" and "));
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
        setErrorString(commitText("Unsupported open mode"));
        return false;
    }
    const QFileInfo old(m_target);
    if (old.isDir())
        return fail(systemText(EISDIR));
    if (old.exists() && !old.isFile())
        return fail(commitText("It is not a regular file"));
    QString refusal;
    if (!mayWriteFile(m_target, &refusal))
        return fail(refusal);
    m_cancelled = false;
    m_completed = false;
    if (!m_inOwnFolder)
        OwnTemporaryFiles::removeStaleBeside(m_target);
    for (int tries = 0; tries < kNameTries; ++tries) {
        setFileName(OwnTemporaryFiles::temporaryName(m_target) + m_temporaryEnding);
        if (QFile::open((mode & ~Truncate) | NewOnly)) {
            m_inUse.mark(handle());
            QString listRefusal;
            takeOwnershipOf(handle(), m_target, &listRefusal);
            if (listRefusal.isEmpty())
                return true;
            removeTemporary();
            return fail(listRefusal);
        }
        if (QFileInfo::exists(fileName()) && !QFileInfo(fileName()).isSymLink() && tries + 1 < kNameTries)
            continue;
        break;
    }
    const QString reason = folderRefusal(m_target, errorString());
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
        return fail(commitText("The write was cancelled"));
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
    if (!putInPlace(temporary)) {
        const QString reason = systemText(errno);
        removeTemporary();
        return fail(reason);
    }
    m_inUse.release();
    m_completed = false;
    setFileName(QString());
    return true;
}

bool QzanCommitFile::putInPlace(const QString &temporary)
{
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(m_target);
    if (m_forcedToDisk)
        return std::rename(from.constData(), to.constData()) == 0;
    // A rename over a file makes the file system write the new one back at once, and the writer
    // waits; the old file swapped out under the temporary name and removed costs no such wait.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0) {
        ::unlink(from.constData());
        return true;
    }
    return std::rename(from.constData(), to.constData()) == 0;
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

// With kept, the new file is left open on it for appending.
bool writeAndCommit(const QString &fileName, const QByteArray &bytes, bool forcedToDisk, QFile *kept,
                    QString *reason)
{
    QzanCommitFile file(fileName);
    file.setForcedToDisk(forcedToDisk);
    file.setInOwnFolder(!forcedToDisk);
    if (!file.open(QIODevice::WriteOnly)) {
        setReason(reason, file.errorString());
        return false;
    }
    const int handle = kept ? ::fcntl(file.handle(), F_DUPFD_CLOEXEC, 0) : -1;
    if (kept && handle < 0)
        return refuse(reason, systemText(errno));
    if (!writeWhole(file, bytes, reason) || !commitSaveFile(file, reason)) {
        if (handle >= 0)
            ::close(handle);
        return false;
    }
    if (!kept)
        return true;
    // The in-use mark of the temporary file is a lock on the open file, which this handle shares.
    ::flock(handle, LOCK_UN);
    ::fcntl(handle, F_SETFL, ::fcntl(handle, F_GETFL) | O_APPEND);
    if (kept->open(handle, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered,
                   QFileDevice::AutoCloseHandle))
        return true;
    ::close(handle);
    return refuse(reason, kept->errorString());
}

} // namespace

bool saveWholeFile(const QString &fileName, const QByteArray &bytes, QString *reason)
{
    return writeAndCommit(fileName, bytes, true, nullptr, reason);
}

bool copyWholeFile(const QString &from, const QString &to, qint64 maxBytes, QString *reason)
{
    RegularFile source(from);
    QString refusal;
    if (!openRegularFile(source, maxBytes, refusal))
        return refuse(reason, refusal);
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return refuse(reason, source.errorString());
    return saveWholeFile(to, bytes, reason);
}

bool replaceWholeFile(const QString &fileName, const QByteArray &bytes, QString *reason)
{
    return writeAndCommit(fileName, bytes, false, nullptr, reason);
}

bool replaceWholeFileToAppend(QFile &file, const QString &fileName, const QByteArray &bytes, QString *reason)
{
    return writeAndCommit(fileName, bytes, false, &file, reason);
}

QzanCommitPath::QzanCommitPath(const QString &path, const QString &writerEnding)
    : m_file(path), m_writerEnding(writerEnding)
{
    m_file.setTemporaryEnding(writerEnding);
}

QzanCommitPath::~QzanCommitPath()
{
    if (m_memory >= 0)
        ::close(m_memory);
}

bool QzanCommitPath::open()
{
    if (!m_file.open(QIODevice::WriteOnly))
        return false;
    if (!m_writerEnding.isEmpty())
        return true;
    m_memory = ::memfd_create("orvex-writer", MFD_CLOEXEC);
    if (m_memory >= 0)
        return true;
    const QString reason = systemText(errno);
    m_file.removeTemporary();
    return m_file.fail(reason);
}

QString QzanCommitPath::writerFileName() const
{
    if (m_memory >= 0)
        return QStringLiteral("/proc/self/fd/%1").arg(m_memory);
    return m_file.fileName();
}

QString QzanCommitPath::writerPrefix() const
{
    const QString name = writerFileName();
    return name.left(name.size() - m_writerEnding.size());
}

bool QzanCommitPath::commit()
{
    if (!m_file.isOpen())
        return false;
    struct stat written;
    if (m_memory >= 0) {
        // Every byte the writer wrote into memory goes into the temporary file, checked.
        if (::fstat(m_memory, &written) != 0 || written.st_size == 0 || ::lseek(m_memory, 0, SEEK_SET) != 0) {
            m_file.removeTemporary();
            return m_file.fail(commitText("Nothing was written"));
        }
        if (reachedSizeLimit(written.st_size)) {
            m_file.removeTemporary();
            return m_file.fail(systemText(EFBIG));
        }
        QFile memory;
        QString reason;
        if (!memory.open(m_memory, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)
            || !writeWhole(m_file, memory.readAll(), &reason)) {
            m_file.removeTemporary();
            return m_file.fail(reason.isEmpty() ? memory.errorString() : reason);
        }
        return m_file.commit();
    }
    // The writer wrote into the file made for it, and wrote something.
    struct stat named;
    const bool same = ::fstat(m_file.handle(), &written) == 0 && statOf(m_file.fileName(), named)
        && written.st_dev == named.st_dev && written.st_ino == named.st_ino;
    if (!same || written.st_size == 0) {
        m_file.removeTemporary();
        return m_file.fail(commitText("Nothing was written"));
    }
    if (reachedSizeLimit(written.st_size)) {
        m_file.removeTemporary();
        return m_file.fail(systemText(EFBIG));
    }
    return m_file.commit();
}

namespace {

// Opens the file at the path in place; a link under the path is followed, or refused.
bool openInPlace(QFile &file, const QString &path, QIODevice::OpenMode mode, bool followLinks, QString *reason)
{
    const QByteArray name = QFile::encodeName(path);
    const QString isLink = commitText("It is a link, which is not followed");
    struct stat status;
    const int looked = followLinks ? ::stat(name.constData(), &status) : ::lstat(name.constData(), &status);
    if (looked == 0 && S_ISLNK(status.st_mode))
        return refuse(reason, isLink);
    if (looked == 0 && !S_ISREG(status.st_mode))
        return refuse(reason, commitText("It is not a regular file"));
    QString refusal;
    if (!mayWriteFile(path, &refusal))
        return refuse(reason, refusal);
    int flags = O_CREAT | O_NONBLOCK | O_CLOEXEC | ((mode & QIODevice::ReadOnly) ? O_RDWR : O_WRONLY);
    if (!followLinks)
        flags |= O_NOFOLLOW;
    if (mode & QIODevice::Append)
        flags |= O_APPEND;
    if (mode & QIODevice::Truncate)
        flags |= O_TRUNC;
    const int handle = ::open(name.constData(), flags, 0666);
    if (handle < 0)
        return refuse(reason, !followLinks && errno == ELOOP ? isLink : systemText(errno));
    if (::fstat(handle, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(handle);
        return refuse(reason, commitText("It is not a regular file"));
    }
    ::fcntl(handle, F_SETFL, ::fcntl(handle, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(handle, mode, QFileDevice::AutoCloseHandle)) {
        ::close(handle);
        return refuse(reason, file.errorString());
    }
    return true;
}

} // namespace

bool openFileInPlace(QFile &file, QIODevice::OpenMode mode, QString *reason)
{
    return openInPlace(file, replacedFilePath(file.fileName()), mode, true, reason);
}

bool openOwnFileInPlace(QFile &file, QIODevice::OpenMode mode, QString *reason)
{
    return openInPlace(file, file.fileName(), mode, false, reason);
}
