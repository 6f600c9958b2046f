/*
 * Opens files for reading through checks made on the open handle, and limits what is read. Each
 * opening path refuses a bad bound first, tests the file's type before opening it for reading,
 * then passes the handle to openHandle, which tests type and size again and records the size. From
 * then until close, size, atEnd and readData keep to that record. A failed opening puts its cause
 * in the reason, except NotThere, which leaves it untouched. The resource loaders at the end stand
 * apart from this.
 */
#include "foundation/RegularFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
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
    // Only whole multiples take the larger unit: 65536 gives "64 KB", but 1536 gives "1536 bytes".
    // Zero divides evenly too, so the test for more than 0 sends it on to "0 bytes".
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

FolderHandle::FolderHandle(int handle, const QString &name)
    : m_handle(new int(handle),
               [](const int *opened) {
                   ::close(*opened);
                   delete opened;
               }),
      m_name(name)
{
}

RegularFile::RegularFile(const QString &name)
    : QFile(name)
{
}

qint64 RegularFile::size() const
{
    const qint64 now = QFile::size();
    // The smaller of the two, so a file that shrank after opening shows its present size.
    return m_readEnd < 0 ? now : std::min(now, m_readEnd);
}

bool RegularFile::atEnd() const
{
    if (m_readEnd < 0)
        return QFile::atEnd();
    // bytesAvailable() counts from pos() to the size() above, so the end is the recorded one even
    // when the file has grown.
    return !isOpen() || bytesAvailable() <= 0;
}

void RegularFile::close()
{
    QFile::close();
    // Without this a later opening of the same object, such as for writing, would still be held to
    // the old size.
    m_readEnd = -1;
}

qint64 RegularFile::readData(char *data, qint64 maxSize)
{
    if (m_readEnd >= 0) {
        // Where the device reads, which runs ahead of pos() by what the buffer holds.
        const qint64 at = ::lseek(handle(), 0, SEEK_CUR);
        if (at < 0)
            return QFile::readData(data, maxSize);
        // With a recorded size of 100, a request for 64 bytes at 90 becomes 10; at 100, or after a
        // seek past it, it becomes 0.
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

// Takes over the handle whatever the result, so callers must not close it after the call.
bool RegularFile::openHandle(int handle, qint64 maxBytes, const QString &notRegular, QString &reason)
{
    struct stat status;
    // Asks about the file actually opened, so a name that came to lead elsewhere after the
    // caller's own check is caught here.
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
    if (!open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(handle);
        reason = errorString();
        return false;
    }
    // 0 is a real limit here: a file that was empty at opening stays empty to its reader.
    m_readEnd = status.st_size;
    return true;
}

namespace {

// Whether the bound stands for none, with the reason.
bool isBoundRefused(qint64 maxBytes, QString &reason)
{
    // A bound of 0 is valid and admits only empty files.
    if (maxBytes >= 0 && maxBytes <= MostFileBytes)
        return false;
    reason = tr("No file is read to a bound of %1 bytes, past the most, %2.")
                 .arg(maxBytes)
                 .arg(byteCountText(MostFileBytes));
    return true;
}

// The handle of the name, which the kernel resolves beneath the folder, links included
// (RESOLVE_BENEATH), refusing the links of /proc that lead anywhere (RESOLVE_NO_MAGICLINKS); -1 with
// errno otherwise.
int openBeneath(int folderHandle, const QString &name, quint64 flags)
{
    // Zeroed because the kernel refuses a call whose mode is not 0 when no file is being created.
    open_how how{};
    how.flags = flags;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    return int(::syscall(SYS_openat2, folderHandle, QFile::encodeName(name).constData(), &how, sizeof how));
}

} // namespace

bool openRegularFile(RegularFile &file, qint64 maxBytes, const QString &notRegular, QString &reason)
{
    if (isBoundRefused(maxBytes, reason))
        return false;
    const QByteArray path = QFile::encodeName(file.fileName());
    struct stat status;
    // A failing stat is not reported here: the opening below fails in its turn and gives the
    // system's reason.
    if (::stat(path.constData(), &status) == 0 && !S_ISREG(status.st_mode)) {
        reason = notRegular;
        return false;
    }
    // If a pipe has taken the file's place since the stat, O_NONBLOCK lets the opening return at
    // once instead of waiting for a writer. openHandle then refuses the pipe, or clears the flag
    // for a regular file.
    const int handle = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0) {
        reason = qt_error_string(errno);
        return false;
    }
    return file.openHandle(handle, maxBytes, notRegular, reason);
}

bool openRegularFile(RegularFile &file, qint64 maxBytes, QString &reason)
{
    return openRegularFile(file, maxBytes, notAPlainFileText(), reason);
}

QString outsideFolderText()
{
    return tr("The name leads out of the folder where it is read.");
}

bool openRegularFileWithFolder(RegularFile &file, qint64 maxBytes, FolderHandle &folder, QString &reason)
{
    if (isBoundRefused(maxBytes, reason))
        return false;
    const QString path = file.fileName();
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    // "a.txt" splits into "." and "a.txt", "/a.txt" into "/" and "a.txt", "dir/a.txt" into "dir"
    // and "a.txt". "dir/" becomes "dir" and ".", which is then refused as no plain file.
    const QString folderName = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : path.left(slash);
    // A name that ends in a slash names the folder itself.
    const QString lastName = slash >= 0 && slash == path.size() - 1 ? QStringLiteral(".") : path.mid(slash + 1);
    const int folderHandle = ::open(QFile::encodeName(folderName).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderHandle < 0) {
        reason = qt_error_string(errno);
        return false;
    }
    // Owns the folder's handle from here on, so each early return closes it. The caller's folder
    // is assigned only at the end and keeps its old value on failure.
    const FolderHandle opened(folderHandle, QFileInfo(folderName).absoluteFilePath());
    const QByteArray name = QFile::encodeName(lastName);
    struct stat status;
    if (::fstatat(folderHandle, name.constData(), &status, 0) == 0 && !S_ISREG(status.st_mode)) {
        reason = notAPlainFileText();
        return false;
    }
    const int handle = ::openat(folderHandle, name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (handle < 0) {
        reason = qt_error_string(errno);
        return false;
    }
    if (!file.openHandle(handle, maxBytes, notAPlainFileText(), reason))
        return false;
    folder = opened;
    return true;
}

FolderFileOpening openRegularFileIn(RegularFile &file, const FolderHandle &folder, const QString &name,
                                    qint64 maxBytes, QString &reason)
{
    if (isBoundRefused(maxBytes, reason))
        return FolderFileOpening::Refused;
    // An empty name has to be stopped here: the kernel would answer ENOENT, which would be taken
    // for NotThere.
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || !folder.isOpen()) {
        reason = outsideFolderText();
        return FolderFileOpening::Refused;
    }
    // The file is found first without being opened (a pipe is never opened), then opened when it is a
    // plain file.
    int handle = openBeneath(folder.handle(), name, O_PATH | O_CLOEXEC);
    struct stat status;
    if (handle >= 0 && (::fstat(handle, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(handle);
        reason = notAPlainFileText();
        return FolderFileOpening::Refused;
    }
    if (handle >= 0) {
        ::close(handle);
        // A handle opened with O_PATH cannot be read from, so the name is resolved a second time,
        // again beneath the folder. It may lead to another file by now, which is why openHandle
        // repeats the checks.
        handle = openBeneath(folder.handle(), name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    }
    if (handle < 0) {
        // Holds the error of whichever of the two openings failed, saved before other calls can
        // change errno.
        const int error = errno;
        if (error == ENOENT)
            return FolderFileOpening::NotThere;
        // The kernel answers EXDEV when the name would leave the folder and ELOOP when it meets a
        // refused link of /proc.
        reason = error == EXDEV || error == ELOOP ? outsideFolderText() : qt_error_string(error);
        return FolderFileOpening::Refused;
    }
    return file.openHandle(handle, maxBytes, notAPlainFileText(), reason) ? FolderFileOpening::Opened
                                                                              : FolderFileOpening::Refused;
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
    // The Latin-1 copy serves only the test of the first character and the warning; the picture is
    // loaded by the full name.
    return isResourceName(resource.toLatin1().constData()) ? QImage(resource) : QImage();
}
