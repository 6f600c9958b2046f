#include "foundation/OwnTemporaryFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QDateTime kProgramStart = QDateTime::currentDateTimeUtc();

const QString kMark = QStringLiteral(".orvex-tmp-");
const QString kKeptMark = QStringLiteral(".orvex-kept-");
const char kRandomCharacters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
const int kRandomLength = 8;
// A temporary file written this recently may be one a running program has just made and not yet marked.
const int kRecentWriteSeconds = 60;

bool isRandomCharacter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

QString markedName(const QString &path, const QString &mark)
{
    QString name = path + mark;
    const int choices = int(sizeof kRandomCharacters) - 1;
    for (int i = 0; i < kRandomLength; ++i)
        name += QLatin1Char(kRandomCharacters[QRandomGenerator::global()->bounded(choices)]);
    return name;
}

// Opens a file for a lock without following a link and without waiting on a pipe; -1 when it cannot
// be opened for reading or writing.
int openForLock(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    for (const int access : {O_RDONLY, O_WRONLY}) {
        const int handle = ::open(name.constData(), access | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (handle >= 0)
            return handle;
    }
    return -1;
}

// Removes a leftover unless a program marks it as in use; the lock taken keeps a program from
// marking it while it goes. A file that cannot be opened stays.
bool removeUnlessInUse(const QString &path)
{
    const int handle = openForLock(path);
    if (handle < 0)
        return false;
    bool removed = false;
    struct stat opened;
    struct stat named;
    const bool locked = ::flock(handle, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
    // The name must still be the file locked: a rename may have put another file there meanwhile.
    if (locked && ::fstat(handle, &opened) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0
        && S_ISREG(opened.st_mode) && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino)
        removed = ::unlink(QFile::encodeName(path).constData()) == 0;
    ::close(handle);
    return removed;
}

} // namespace

namespace OwnTemporaryFiles {

QString temporaryName(const QString &path)
{
    return markedName(path, kMark);
}

QString keptName(const QString &path)
{
    return markedName(path, kKeptMark);
}

InUse::~InUse()
{
    release();
}

void InUse::mark(int handle)
{
    release();
    m_handle = handle < 0 ? -1 : ::fcntl(handle, F_DUPFD_CLOEXEC, 0);
    if (m_handle >= 0 && ::flock(m_handle, LOCK_EX | LOCK_NB) != 0)
        release();
}

void InUse::mark(const QString &path)
{
    const int handle = openForLock(path);
    mark(handle);
    if (handle >= 0)
        ::close(handle);
}

void InUse::release()
{
    if (m_handle >= 0)
        ::close(m_handle);
    m_handle = -1;
}

bool isTemporaryName(const QString &fileName)
{
    const int mark = fileName.lastIndexOf(kMark);
    const int random = mark + kMark.size();
    if (mark <= 0 || random + kRandomLength > fileName.size())
        return false;
    for (int i = random; i < random + kRandomLength; ++i) {
        if (!isRandomCharacter(fileName.at(i)))
            return false;
    }
    const QStringRef ending = fileName.midRef(random + kRandomLength);
    return ending.isEmpty() || writerEndings().contains(ending.toString());
}

QStringList writerEndings()
{
    return {QStringLiteral(".rib")};
}

void databaseRewriteNames(const QString &path, QString &backupName, QString &tempName)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    backupName = (dot > slash ? path.left(dot + 1) : path) + QLatin1String("BAK");
    if (backupName == path)
        backupName = path + QLatin1String(".BAK");
    tempName = temporaryName(path);
}

QDateTime programStart()
{
    return kProgramStart;
}

QStringList removeStale(const QString &folder, const QDateTime &writtenBefore)
{
    const QDir dir(folder);
    QStringList removed;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QFileInfo &entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        // Written since, by a program that may still work on it; a time yet to come no program wrote.
        const QDateTime written = entry.lastModified();
        if (entry.isSymLink() || !entry.isFile() || !isTemporaryName(entry.fileName())
            || (written >= writtenBefore && written <= now))
            continue;
        if (removeUnlessInUse(entry.filePath()))
            removed << entry.fileName();
    }
    return removed;
}

QStringList removeStaleBeside(const QString &path)
{
    const QDateTime lastWritten = QDateTime::currentDateTimeUtc().addSecs(-kRecentWriteSeconds);
    return removeStale(QFileInfo(path).absolutePath(), std::max(programStart(), lastWritten));
}

} // namespace OwnTemporaryFiles
