#include "WriteFailure.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cerrno>
#include <cstring>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace orvextest {
namespace {

// A new file may grow to this many bytes, fewer than any file the tests write.
constexpr rlim_t kFileSizeLimitBytes = 1;
const char kFillerName[] = ".filler";

QString systemError(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

// Moves the calling thread into a mount namespace of its own whose mounts never reach the system's;
// an empty text once that is done.
QString ownMountNamespace()
{
    static const QString failure = []() -> QString {
        if (::unshare(CLONE_NEWNS) != 0)
            return systemError("no mount namespace of our own");
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return systemError("mounts cannot be made private");
        return QString();
    }();
    return failure;
}

} // namespace

void addWriteFailureRows()
{
    QTest::addColumn<WriteFailure>("failure");
    QTest::newRow("file-size limit") << WriteFailure::FileSizeLimit;
    QTest::newRow("full file system") << WriteFailure::FullFileSystem;
}

QString systemReason(WriteFailure failure)
{
    return QString::fromLocal8Bit(std::strerror(failure == WriteFailure::FileSizeLimit ? EFBIG : ENOSPC));
}

FailingFolder::FailingFolder(WriteFailure kind) : m_kind(kind)
{
    if (!m_dir.isValid()) {
        m_unavailable = QStringLiteral("no temporary folder");
        return;
    }
    if (kind != WriteFailure::FullFileSystem)
        return;
    m_unavailable = ownMountNamespace();
    if (!m_unavailable.isEmpty())
        return;
    if (::mount("orvex-test", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, "size=256k,mode=0700") != 0) {
        m_unavailable = systemError("no small file system can be mounted");
        return;
    }
    m_mounted = true;
}

FailingFolder::~FailingFolder()
{
    disarm();
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

QString FailingFolder::filePath(const QString &name) const
{
    return m_dir.filePath(name);
}

void FailingFolder::arm()
{
    if (m_kind == WriteFailure::FileSizeLimit) {
        m_limit = std::make_unique<::FileSizeLimit>(kFileSizeLimitBytes);
        return;
    }
    QFile filler(filePath(QLatin1String(kFillerName)));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray block(4096, 'f');
    while (filler.write(block) > 0) {
    }
}

void FailingFolder::disarm()
{
    m_limit.reset();
    if (m_kind == WriteFailure::FullFileSystem && m_mounted)
        QFile::remove(filePath(QLatin1String(kFillerName)));
}

QStringList FailingFolder::fileNames() const
{
    return QDir(m_dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

QString FailingFolder::fileHolding(const QString &name, const QByteArray &bytes)
{
    m_keptName = name;
    m_keptBytes = bytes;
    const QString path = filePath(name);
    m_keptWritten = putFileBytes(path, bytes);
    return path;
}

QString FailingFolder::changesToTheFile() const
{
    if (!m_keptWritten)
        return QStringLiteral("%1 could not be written before the test").arg(m_keptName);
    const QByteArray bytes = fileBytes(filePath(m_keptName));
    if (bytes != m_keptBytes)
        return QStringLiteral("%1 now holds \"%2\"").arg(m_keptName, QString::fromLatin1(bytes.left(80)));
    const QStringList names = fileNames();
    if (names != QStringList{m_keptName})
        return QStringLiteral("the folder holds %1").arg(names.join(QStringLiteral(", ")));
    return QString();
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool putFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}

} // namespace orvextest
