#include "foundation/FileCommit.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

// Flushes the buffer and forces the temporary file to the disk; the failure's text, or null.
QString writeFailure(QSaveFile &file)
{
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    if (!file.flush())
        return file.errorString();
    if (::fsync(file.handle()) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    return QString();
}

} // namespace

bool commitSaveFile(QSaveFile &file, QString *reason)
{
    if (!file.isOpen()) {
        if (reason)
            *reason = file.errorString();
        return false;
    }
    const QString failure = writeFailure(file);
    if (!failure.isNull()) {
        if (reason)
            *reason = failure;
        file.cancelWriting();
        file.commit(); // removes the temporary file
        return false;
    }
    if (!file.commit()) {
        if (reason)
            *reason = file.errorString();
        return false;
    }
    return true;
}

bool saveWholeFile(const QString &fileName, const QByteArray &bytes, QString *reason)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        if (reason)
            *reason = file.errorString();
        return false;
    }
    return commitSaveFile(file, reason);
}
