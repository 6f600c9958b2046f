/*
 * Makes writes fail on demand, either through a file-size limit on the process or through a disk
 * that reports itself full, and tells what a failed write left behind. A FailingFolder for a full
 * disk arms itself once while it is built, probes that a write is really refused and disarms
 * again, so a test learns from isAvailable() whether its result would mean anything. A test then
 * puts a file in place with fileHolding(), runs its write between arm() and disarm(), and asks
 * changesToTheFile() for the damage. The file has to be placed before arming, since its own write
 * would fail too.
 */
#include "WriteFailure.h"

#include "FullDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cerrno>
#include <cstring>

namespace orvextest {
namespace {

// A new file may grow to this many bytes, fewer than any file the tests write.
constexpr rlim_t kFileSizeLimitBytes = 1;

// Empty when a write into a new file of the armed folder fails for want of space and leaves the file
// empty; else what happened.
QString fullDiskRefusal(const QString &folder)
{
    const QString probePath = folder + QStringLiteral("/.full-disk-probe");
    // Unbuffered, so the byte goes to the system within write() and the failure shows in its
    // result; a buffered file would accept the byte and fail later.
    QFile probe(probePath);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return QStringLiteral("no file can be made in the folder: %1").arg(probe.errorString());
    const qint64 written = probe.write("x", 1);
    // Read before close(), which clears the error text.
    const QString reason = probe.errorString();
    probe.close();
    const qint64 kept = QFileInfo(probePath).size();
    QFile::remove(probePath);
    // The error text must match as well: a write refused for another reason, such as missing
    // rights, does not prove that the disk counts as full.
    if (written >= 0 || kept != 0 || reason != QString::fromLocal8Bit(std::strerror(ENOSPC)))
        return QStringLiteral("a write into the full folder was not refused (%1 bytes written, %2 kept, \"%3\"): the "
                              "full-disk library of the tests does not stand between the program and the C library")
            .arg(written)
            .arg(kept)
            .arg(reason);
    return QString();
}

} // namespace

const NamedWriteFailure kWriteFailures[2] = {{"file-size limit", WriteFailure::FileSizeLimit},
                                              {"full file system", WriteFailure::FullFileSystem}};

void addWriteFailureRows()
{
    QTest::addColumn<WriteFailure>("failure");
    for (const NamedWriteFailure &failure : kWriteFailures)
        QTest::newRow(failure.name) << failure.failure;
}

QString systemReason(WriteFailure failure)
{
    // The same strerror text that a failed QFile write reports, so tests can look for it in
    // messages whatever the system's language.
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
    // m_room is still 0 here, as leaveRoom() can be called only on a finished object, so the
    // probe's single byte already finds no space.
    arm();
    // A reason set by arm() is kept; probing an unarmed folder would only replace it with a less
    // exact one.
    if (m_unavailable.isEmpty())
        m_unavailable = fullDiskRefusal(m_dir.path());
    disarm();
}

FailingFolder::~FailingFolder()
{
    disarm();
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
    // Returns 0 or an errno value, which strerror turns into the reason below.
    const int failure = orvex_full_disk_arm_with_room(QFile::encodeName(m_dir.path()).constData(), m_room);
    if (failure != 0)
        m_unavailable = QStringLiteral("the folder cannot be made full: %1")
                            .arg(QString::fromLocal8Bit(std::strerror(failure)));
    m_armed = failure == 0;
}

void FailingFolder::disarm()
{
    // Does nothing when no limit is set, and m_armed guards the other way, so disarm() may run
    // twice, as it does when the destructor follows whileFailing().
    m_limit.reset();
    if (m_armed)
        orvex_full_disk_disarm();
    m_armed = false;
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
    // A failure is remembered here and reported by changesToTheFile(), so the caller can use the
    // path without a check of its own.
    m_keptWritten = putFileBytes(path, bytes);
    return path;
}

QString FailingFolder::changesToTheFile() const
{
    if (!m_keptWritten)
        return QStringLiteral("%1 could not be written before the test").arg(m_keptName);
    // A deleted file reads as "<missing>" and so shows up as changed content.
    const QByteArray bytes = fileBytes(filePath(m_keptName));
    if (bytes != m_keptBytes)
        return QStringLiteral("%1 now holds \"%2\"").arg(m_keptName, QString::fromLatin1(bytes.left(80)));
    // Catches a temporary file left beside the kept one, even when the kept bytes are intact.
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
    // write() may only fill QFile's buffer; without flush() a failure would surface when the file
    // closes, after true was returned.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}

} // namespace orvextest
