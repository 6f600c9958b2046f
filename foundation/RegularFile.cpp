#include "foundation/RegularFile.h"

#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 kKilobyte = 1024;
constexpr qint64 kMegabyte = 1024 * 1024;

QString tr(const char *text)
{
    return QCoreApplication::translate("RegularFile", text);
}

} // namespace

QString notAPlainFileText()
{
    return tr("It is not a plain file.");
}

QString byteCountText(qint64 bytes)
{
    if (bytes > 0 && bytes % kMegabyte == 0)
        return tr("%1 MB").arg(bytes / kMegabyte);
    if (bytes > 0 && bytes % kKilobyte == 0)
        return tr("%1 KB").arg(bytes / kKilobyte);
    return tr("%1 bytes").arg(bytes);
}

QString fileTooLargeText(qint64 maxBytes)
{
    return tr("The file is larger than %1, the most that is read.").arg(byteCountText(maxBytes));
}

RegularFile::RegularFile(const QString &name)
    : QFile(name)
{
}

qint64 RegularFile::size() const
{
    const qint64 now = QFile::size();
    return m_readEnd < 0 ? now : std::min(now, m_readEnd);
}

bool RegularFile::atEnd() const
{
    if (m_readEnd < 0)
        return QFile::atEnd();
    return !isOpen() || bytesAvailable() <= 0;
}

void RegularFile::close()
{
    QFile::close();
    m_readEnd = -1;
}

qint64 RegularFile::readData(char *data, qint64 maxSize)
{
    if (m_readEnd >= 0) {
        // Where the device reads, which runs ahead of pos() by what the buffer holds.
        const qint64 at = ::lseek(handle(), 0, SEEK_CUR);
        if (at < 0)
            return QFile::readData(data, maxSize);
        maxSize = std::clamp<qint64>(m_readEnd - at, 0, maxSize);
        if (maxSize == 0)
            return 0;
    }
    return QFile::readData(data, maxSize);
}

qint64 RegularFile::readLineData(char *data, qint64 maxSize)
{
    // Through readData, which keeps to the size at opening.
    return QIODevice::readLineData(data, maxSize);
}

bool openRegularFile(RegularFile &file, qint64 maxBytes, const QString &notRegular, QString &reason)
{
    if (maxBytes < 0 || maxBytes > MostFileBytes) {
        reason = tr("No file is read to a bound of %1 bytes, past the most, %2.")
                     .arg(maxBytes)
                     .arg(byteCountText(MostFileBytes));
        return false;
    }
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
    if (status.st_size > maxBytes) {
        ::close(handle);
        reason = fileTooLargeText(maxBytes);
        return false;
    }
    ::fcntl(handle, F_SETFL, ::fcntl(handle, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(handle);
        reason = file.errorString();
        return false;
    }
    file.m_readEnd = status.st_size;
    return true;
}

bool openRegularFile(RegularFile &file, qint64 maxBytes, QString &reason)
{
    return openRegularFile(file, maxBytes, notAPlainFileText(), reason);
}

namespace {

// A name Qt reads from the resources.
bool isResourceName(const char *name)
{
    if (name && name[0] == ':')
        return true;
    qWarning("Not one of the program's pictures: %s", name ? name : "(none)");
    return false;
}

} // namespace

QIcon resourceIcon(const char *resource)
{
    return isResourceName(resource) ? QIcon(QString::fromLatin1(resource)) : QIcon();
}

QPixmap resourcePixmap(const char *resource)
{
    return isResourceName(resource) ? QPixmap(QString::fromLatin1(resource)) : QPixmap();
}

QImage resourceImage(const QString &resource)
{
    return isResourceName(resource.toLatin1().constData()) ? QImage(resource) : QImage();
}
