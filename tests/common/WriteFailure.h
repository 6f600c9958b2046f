#pragma once

#include "common/FileSizeLimit.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace orvextest {

// Two ways a write fails only when its bytes reach the disk.
enum class WriteFailure { FileSizeLimit, FullFileSystem };
// Each with the name its test rows carry.
struct NamedWriteFailure
{
    const char *name;
    WriteFailure failure;
};
extern const NamedWriteFailure kWriteFailures[2];

// Adds the column "failure" with one row per way a write can fail.
void addWriteFailureRows();
// The operating system's text for the failure: that of EFBIG or of ENOSPC.
QString systemReason(WriteFailure failure);

// A folder where writes fail the chosen way between arm() and disarm(): the process may grow no file
// beyond a few bytes, or the folder's files are on a disk without a free block (FullDisk.h; no rights
// needed). A folder whose writes cannot be made to fail is unavailable and says why: a row then fails.
class FailingFolder
{
public:
    explicit FailingFolder(WriteFailure kind);
    ~FailingFolder();

    FailingFolder(const FailingFolder &) = delete;
    FailingFolder &operator=(const FailingFolder &) = delete;

    bool isAvailable() const { return m_unavailable.isEmpty(); }
    QString whyUnavailable() const { return m_unavailable; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const;

    // For a full file system: the bytes its disk still takes once armed, the last write's in part.
    void leaveRoom(size_t bytes) { m_room = bytes; }
    void arm();
    void disarm();
    // Runs the write while writes fail and returns what it returned.
    template <typename Write> auto whileFailing(Write write)
    {
        arm();
        const auto result = write();
        disarm();
        return result;
    }
    // Names of the files in the folder, sorted.
    QStringList fileNames() const;

    // Writes the bytes into the named file of the folder, before any write fails; its path.
    QString fileHolding(const QString &name, const QByteArray &bytes);
    // Empty while that file holds its bytes and is the folder's only file; else what changed.
    QString changesToTheFile() const;

private:
    WriteFailure m_kind;
    QTemporaryDir m_dir;
    QString m_keptName;
    QByteArray m_keptBytes;
    bool m_keptWritten = false;
    QString m_unavailable;
    bool m_armed = false;
    size_t m_room = 0;
    std::unique_ptr<::FileSizeLimit> m_limit;
};

// The bytes of a file, or "<missing>".
QByteArray fileBytes(const QString &path);
// Writes the bytes into the file, replacing what it held; false when that failed.
bool putFileBytes(const QString &path, const QByteArray &bytes);

} // namespace orvextest

Q_DECLARE_METATYPE(orvextest::WriteFailure)
