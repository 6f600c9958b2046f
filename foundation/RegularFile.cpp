#include "foundation/RegularFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString notAPlainFileText()
{
    return QCoreApplication::translate("RegularFile", "It is not a plain file.");
}

bool openRegularFile(QFile &file, const QString &notRegular, QString &reason)
{
    const QByteArray path = QFile::encodeName(file.fileName());
    struct stat status;
    if (::stat(path.constData(), &status) == 0 && !S_ISREG(status.st_mode)) {
        reason = notRegular;
        return false;
    }
    const int handle = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0) {
        reason = qt_error_string(errno);
        return false;
    }
    if (::fstat(handle, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(handle);
        reason = notRegular;
        return false;
    }
    ::fcntl(handle, F_SETFL, ::fcntl(handle, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(handle);
        reason = file.errorString();
        return false;
    }
    return true;
}

bool openRegularFile(QFile &file, QString &reason)
{
    return openRegularFile(file, notAPlainFileText(), reason);
}

QImage readPictureFile(const QString &path, QString *reason)
{
    // The program's own pictures lie in its resources, in memory.
    if (path.startsWith(QLatin1Char(':')))
        return QImage(path);
    QFile file(path);
    QString refusal;
    if (!openRegularFile(file, refusal)) {
        if (reason)
            *reason = refusal;
        return QImage();
    }
    QImageReader reader(&file);
    const QImage picture = reader.read();
    if (picture.isNull() && reason)
        *reason = reader.errorString();
    return picture;
}
