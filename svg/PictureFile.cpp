#include "svg/PictureFile.h"

#include "foundation/RegularFile.h"
#include "pictures/PictureProcess.h"
#include "svg/PictureHeader.h"
#include "svg/SvgPicture.h"

#include <QCache>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QVector>

#include <algorithm>
#include <atomic>
#include <climits>
#include <functional>

#include <sys/stat.h>

// A line for each picture decoded or drawn (at level Trace in the log when the category is enabled).
Q_LOGGING_CATEGORY(lcPictures, "orvex.pictures", QtInfoMsg)

namespace {

// A picture file holds at most 8 bytes a pixel (16-bit RGBA) besides its header and metadata.
constexpr qint64 kPictureBytesPerPixel = 8;
constexpr qint64 kPictureHeaderBytes = 1024 * 1024;

// What a refusal counts for among the pictures kept.
constexpr int kRefusalCost = 1;

QString tr(const char *text)
{
    return QCoreApplication::translate("PictureFile", text);
}

std::atomic<PictureFile::Reader> g_reader{&PictureProcess::read};

// The files named by the SVG picture being drawn on this thread.
thread_local PictureFile::NamedFiles *t_namedFiles = nullptr;

// The most bytes a picture file of the bound (0 to MostPicturePixels) may take.
qint64 mostFileBytes(qint64 maxPixels)
{
    return maxPixels * kPictureBytesPerPixel + kPictureHeaderBytes;
}

// What tells one content of a file from another: the file (device and node) with its size and the
// times of its last change of content and of state.
QByteArray versionOf(const struct stat &status)
{
    const qint64 fields[] = {qint64(status.st_dev),          qint64(status.st_ino),
                             qint64(status.st_size),         qint64(status.st_mtim.tv_sec),
                             qint64(status.st_mtim.tv_nsec), qint64(status.st_ctim.tv_sec),
                             qint64(status.st_ctim.tv_nsec)};
    return QByteArray(reinterpret_cast<const char *>(fields), sizeof fields);
}

// The version of the file of the name; empty when the name leads to nothing.
QByteArray versionOfName(const QString &path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? versionOf(status) : QByteArray();
}

// A picture kept for the next read of its file, or its refusal to a bound.
struct KeptPicture
{
    QImage picture;
    QString reason;
    // For an SVG picture, the files its image elements named.
    QVector<PictureNamedFile> named;

    bool isCurrent() const
    {
        return std::all_of(named.cbegin(), named.cend(),
                           [](const PictureNamedFile &file) { return versionOfName(file.path) == file.version; });
    }
};

// The latest pictures read, by the version of their files, at most PictureFile::MostKeptBytes, and the
// latest refusals, by the version and the bound.
class KeptPictures
{
public:
    // The picture or refusal kept for the key, while every file it named is as it was.
    bool find(const QByteArray &key, QImage &picture, QString &reason)
    {
        QMutexLocker lock(&m_mutex);
        const KeptPicture *kept = m_pictures.object(key);
        if (!kept)
            return false;
        if (!kept->isCurrent()) {
            m_pictures.remove(key);
            return false;
        }
        picture = kept->picture;
        reason = kept->reason;
        return true;
    }

    void keep(const QByteArray &key, const KeptPicture &kept)
    {
        QMutexLocker lock(&m_mutex);
        const int cost = kept.picture.isNull() ? kRefusalCost : int(std::min<qint64>(kept.picture.sizeInBytes(), INT_MAX));
        m_pictures.insert(key, new KeptPicture(kept), cost);
    }

private:
    QMutex m_mutex;
    QCache<QByteArray, KeptPicture> m_pictures{int(PictureFile::MostKeptBytes)};
};

KeptPictures &keptPictures()
{
    static KeptPictures pictures;
    return pictures;
}

QByteArray pictureKey(const QByteArray &version)
{
    return 'p' + version;
}

QByteArray refusalKey(const QByteArray &version, qint64 maxPixels)
{
    return 'r' + QByteArray::number(maxPixels) + ':' + version;
}

// Raises the warnings the picture reader raised, under their categories.
void raise(const QVector<PictureMessage> &messages)
{
    for (const PictureMessage &message : messages) {
        const QMessageLogger logger(nullptr, 0, nullptr, message.category.constData());
        if (message.type == QtCriticalMsg)
            logger.critical().noquote() << message.text;
        else
            logger.warning().noquote() << message.text;
    }
}

// The first refusal of the bytes by their headers, or the request the picture reader reads; false
// with the reason when refused.
bool requestOf(const QByteArray &bytes, const QString &folder, qint64 maxPixels, PictureRequest &request,
               QString &reason)
{
    const PictureHeader header = readPictureHeader(bytes);
    switch (header.kind) {
    case PictureHeader::Kind::Raster:
        if (!header.saysItsSize()) {
            reason = pictureWithoutSizeText();
            return false;
        }
        if (double(header.width) * double(header.height) > double(maxPixels)) {
            reason = pictureTooLargeText(header.width, header.height, maxPixels);
            return false;
        }
        request.kind = PictureRequest::Kind::Raster;
        request.decoder = header.decoder;
        break;
    case PictureHeader::Kind::Drawing:
        request.kind = PictureRequest::Kind::Drawing;
        break;
    case PictureHeader::Kind::Refused:
        reason = header.format.isEmpty()
            ? tr("The file holds no picture of a format that is read (PNG, JPEG, BMP, GIF, ICO, CUR or SVG).")
            : tr("The picture is of the %1 format, which is not read.").arg(header.format);
        return false;
    }
    request.maxPixels = maxPixels;
    request.folder = folder;
    request.bytes = bytes;
    return true;
}

// The picture of the bytes of a file of the folder, read by the picture reader, or its refusal.
KeptPicture pictureOf(const QByteArray &bytes, const QString &folder, qint64 maxPixels)
{
    KeptPicture read;
    PictureRequest request;
    if (!requestOf(bytes, folder, maxPixels, request, read.reason))
        return read;
    PictureReply reply = g_reader.load()(request);
    raise(reply.messages);
    read.picture = reply.picture;
    read.reason = reply.picture.isNull() ? reply.reason : QString();
    read.named = reply.named;
    return read;
}

// The picture, checked against the bound however it was read.
QImage withinBound(const QImage &picture, qint64 maxPixels, QString &reason)
{
    if (qint64(picture.width()) * picture.height() > maxPixels) {
        reason = pictureTooLargeText(picture.width(), picture.height(), maxPixels);
        return QImage();
    }
    return picture;
}

// The picture of the file kept for its version, or read of its bytes and kept, or its refusal to the
// bound kept or made and kept.
QImage keptOrRead(const QString &path, const QByteArray &version, const std::function<QByteArray()> &readBytes,
                  qint64 maxPixels, QString &reason)
{
    QImage picture;
    if (keptPictures().find(pictureKey(version), picture, reason)
        || keptPictures().find(refusalKey(version, maxPixels), picture, reason))
        return withinBound(picture, maxPixels, reason);
    const KeptPicture read = pictureOf(readBytes(), QFileInfo(path).absolutePath(), maxPixels);
    if (read.picture.isNull()) {
        qCDebug(lcPictures).noquote() << QStringLiteral("Refused the picture %1 (%2).").arg(path, read.reason);
        keptPictures().keep(refusalKey(version, maxPixels), read);
        reason = read.reason;
        return QImage();
    }
    qCDebug(lcPictures).noquote() << QStringLiteral("Decoded the picture %1 (%2 x %3 pixels).")
                                         .arg(path)
                                         .arg(read.picture.width())
                                         .arg(read.picture.height());
    keptPictures().keep(pictureKey(version), read);
    return withinBound(read.picture, maxPixels, reason);
}

// One of the program's own pictures: decoded here, an SVG picture drawn here.
QImage resourcePicture(const QString &path, qint64 maxPixels, QString &reason)
{
    QImage picture;
    if (keptPictures().find(pictureKey(path.toUtf8()), picture, reason))
        return withinBound(picture, maxPixels, reason);
    QFile resource(path);
    if (!resource.open(QIODevice::ReadOnly)) {
        reason = resource.errorString();
        return QImage();
    }
    const QByteArray bytes = resource.readAll();
    picture = readPictureHeader(bytes).kind == PictureHeader::Kind::Drawing ? SvgPicture::draw(bytes, maxPixels, reason)
                                                                            : resourceImage(path);
    if (picture.isNull()) {
        if (reason.isEmpty())
            reason = tr("The picture %1 of the program cannot be read.").arg(path);
        return picture;
    }
    keptPictures().keep(pictureKey(path.toUtf8()), KeptPicture{picture, QString(), {}});
    return withinBound(picture, maxPixels, reason);
}

} // namespace

QString pictureTooLargeText(qint64 width, qint64 height, qint64 maxPixels)
{
    return tr("The picture holds %1 x %2 pixels, more than the %3 that are read.")
        .arg(width)
        .arg(height)
        .arg(maxPixels);
}

QString pictureWithoutSizeText()
{
    return tr("The picture does not say its size.");
}

QImage readPictureFile(const QString &path, qint64 maxPixels, QString &reason)
{
    if (maxPixels < 0 || maxPixels > MostPicturePixels) {
        reason = tr("No picture is read to a bound of %1 pixels, past the most, %2.")
                     .arg(maxPixels)
                     .arg(MostPicturePixels);
        return QImage();
    }
    // The program's own pictures lie in its resources, in memory, and never change.
    if (path.startsWith(QLatin1Char(':')))
        return resourcePicture(path, maxPixels, reason);
    PictureFile::NamedFiles::add(path);
    RegularFile file(path);
    if (!openRegularFile(file, mostFileBytes(maxPixels), reason))
        return QImage();
    struct stat status;
    if (::fstat(file.handle(), &status) != 0) {
        reason = file.errorString();
        return QImage();
    }
    return keptOrRead(path, versionOf(status), [&file] { return file.readAll(); }, maxPixels, reason);
}

namespace PictureFile {

void setReader(Reader reader)
{
    g_reader = reader;
}

NamedFiles::NamedFiles() : m_outer(t_namedFiles)
{
    t_namedFiles = this;
}

NamedFiles::~NamedFiles()
{
    t_namedFiles = m_outer;
}

void NamedFiles::add(const QString &path)
{
    if (t_namedFiles)
        t_namedFiles->m_files.append({QFileInfo(path).absoluteFilePath(), versionOfName(path)});
}

} // namespace PictureFile
