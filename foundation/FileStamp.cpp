#include "foundation/FileStamp.h"

#include "foundation/QzanPromptService.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QCryptographicHash::Algorithm kDigest = QCryptographicHash::Sha256;

QString translated(const char *text)
{
    return QCoreApplication::translate("QzanFileStamp", text);
}

// Opens a regular file for reading without waiting on a pipe: the handle, or -1.
int openRegularFile(const QString &path, qint64 &size)
{
    const int handle = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0)
        return -1;
    struct stat status;
    if (::fstat(handle, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(handle);
        return -1;
    }
    size = status.st_size;
    return handle;
}

// The digest of the file's bytes, read through the handle (which it closes); empty when a read failed.
QByteArray digestOf(int handle, qint64 &size)
{
    QFile file;
    QByteArray digest;
    if (file.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        QCryptographicHash hash(kDigest);
        if (hash.addData(&file) && file.error() == QFileDevice::NoError) {
            size = file.pos();
            digest = hash.result();
        }
    } else {
        ::close(handle);
    }
    return digest;
}

} // namespace

QzanFileStamp QzanFileStamp::of(const QString &path)
{
    QzanFileStamp stamp;
    qint64 size = 0;
    const int handle = openRegularFile(path, size);
    if (handle < 0)
        return stamp;
    stamp.m_digest = digestOf(handle, stamp.m_size);
    stamp.m_known = !stamp.m_digest.isEmpty();
    return stamp;
}

bool QzanFileStamp::changedAt(const QString &path) const
{
    if (!m_known)
        return false;
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return errno != ENOENT;
    qint64 size = 0;
    const int handle = openRegularFile(path, size);
    if (handle < 0)
        return true;
    if (size != m_size) {
        ::close(handle);
        return true;
    }
    return digestOf(handle, size) != m_digest || size != m_size;
}

ChangedFileAnswer askBeforeSavingOver(QObject *parent, const QString &title, const QString &path,
                                      const QzanFileStamp &stamp)
{
    if (!stamp.changedAt(path))
        return ChangedFileAnswer::Overwrite;
    static const ChangedFileAnswer kAnswers[] = {ChangedFileAnswer::Overwrite, ChangedFileAnswer::SaveAs,
                                                 ChangedFileAnswer::Cancel};
    const int chosen = QzanPromptService::current()->choice(
        parent, title,
        translated("The file %1 was changed on the disk since it was opened or saved here.\n\n"
                   "Overwrite replaces it with this version, and the changes made to it elsewhere are lost. "
                   "Save As\u2026 keeps it as it is and saves this version under another name.")
            .arg(path),
        {translated("Overwrite"), translated("Save As\u2026"), translated("Cancel")}, 1, 2);
    return chosen >= 0 && chosen < 3 ? kAnswers[chosen] : ChangedFileAnswer::Cancel;
}
