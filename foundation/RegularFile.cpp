#include "foundation/RegularFile.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
