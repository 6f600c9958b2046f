#include "foundation/FileCommit.h"

#include "foundation/OwnTemporaryFiles.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {

// Flushes the buffer; the failure's text, or null. The commit forces the file to the disk itself.
QString writeFailure(QSaveFile &file)
{
    if (file.error() != QFileDevice::NoError || !file.flush())
        return failedWriteReason(file);
    return QString();
}

void setReason(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
}

// Removes a file given up; false.
bool discard(QFile &file)
{
    file.close();
    file.remove();
    return false;
}

} // namespace

QString failedWriteReason(QFileDevice &file)
{
    if (file.handle() >= 0 && ::write(file.handle(), "\n", 1) < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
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

bool completeSaveFile(QSaveFile &file, QString *reason)
{
    if (!file.isOpen()) {
        setReason(reason, file.errorString());
        return false;
    }
    const QString failure = writeFailure(file);
    if (!failure.isNull()) {
        setReason(reason, failure);
        file.cancelWriting();
        file.commit(); // removes the temporary file
        return false;
    }
    return true;
}

bool commitSaveFile(QSaveFile &file, QString *reason)
{
    if (!completeSaveFile(file, reason))
        return false;
    if (!file.commit()) {
        setReason(reason, file.errorString());
        return false;
    }
    return true;
}

bool saveWholeFile(const QString &fileName, const QByteArray &bytes, QString *reason)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        setReason(reason, file.errorString());
        return false;
    }
    return writeWhole(file, bytes, reason) && commitSaveFile(file, reason);
}

bool replaceWholeFile(const QString &fileName, const QByteArray &bytes, QString *reason)
{
    QFile file(OwnTemporaryFiles::replacementName(fileName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        setReason(reason, file.errorString());
        return false;
    }
    if (!writeWhole(file, bytes, reason))
        return discard(file);
    if (!file.flush()) {
        setReason(reason, failedWriteReason(file));
        return discard(file);
    }
    file.close();
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(fileName).constData()) != 0) {
        setReason(reason, QString::fromLocal8Bit(std::strerror(errno)));
        return discard(file);
    }
    return true;
}
