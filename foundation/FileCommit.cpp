#include "foundation/FileCommit.h"

#include "foundation/OwnTemporaryFiles.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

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

} // namespace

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
    if (old.exists()) {
        if (old.isDir())
            return fail(systemText(EISDIR));
        if (!old.isFile())
            return fail(translated("It is not a regular file"));
        if (!old.isWritable())
            return fail(systemText(EACCES));
    }
    m_cancelled = false;
    m_completed = false;
    for (int tries = 0; tries < kNameTries; ++tries) {
        setFileName(OwnTemporaryFiles::temporaryName(m_target));
        if (QFile::open((mode & ~Truncate) | NewOnly)) {
            m_inUse.mark(handle());
            if (old.exists())
                setPermissions(old.permissions());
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
