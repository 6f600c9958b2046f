#include "svg/PictureFile.h"

#include "foundation/RegularFile.h"
#include "svg/PictureHeader.h"
#include "svg/SvgPicture.h"

#include <QBuffer>
#include <QCache>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QVector>

#include <algorithm>
#include <climits>
#include <functional>
#include <limits>

#include <sys/stat.h>

// A line for each picture decoded or drawn (at level Trace in the log when the category is enabled).
Q_LOGGING_CATEGORY(lcPictures, "orvex.pictures", QtInfoMsg)

namespace {

// A picture file holds at most 8 bytes a pixel (16-bit RGBA) besides its header and metadata.
constexpr qint64 kPictureBytesPerPixel = 8;
constexpr qint64 kPictureHeaderBytes = 1024 * 1024;

QString tr(const char *text)
{
    return QCoreApplication::translate("PictureFile", text);
}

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

// A file an SVG picture named, as it was when the picture was drawn.
struct NamedFile
{
    QString path;
    QByteArray version;
};

// The files named by the SVG picture being drawn on this thread.
thread_local QVector<NamedFile> *t_namedFiles = nullptr;

// A picture kept for the next read of its file.
struct KeptPicture
{
    QImage picture;
    // For an SVG picture, the files its image elements named.
    QVector<NamedFile> named;

    bool isCurrent() const
    {
        return std::all_of(named.cbegin(), named.cend(),
                           [](const NamedFile &file) { return versionOfName(file.path) == file.version; });
    }
};

// The latest pictures read, by the version of their files, at most PictureFile::MostKeptBytes.
class KeptPictures
{
public:
    // The picture kept for the version, while every file it named is as it was.
    bool find(const QByteArray &version, QImage &picture)
    {
        QMutexLocker lock(&m_mutex);
        const KeptPicture *kept = m_pictures.object(version);
        if (!kept)
            return false;
        if (!kept->isCurrent()) {
            m_pictures.remove(version);
            return false;
        }
        picture = kept->picture;
        return true;
    }

    void keep(const QByteArray &version, const QImage &picture, const QVector<NamedFile> &named)
    {
        QMutexLocker lock(&m_mutex);
        const int bytes = int(std::min<qint64>(picture.sizeInBytes(), INT_MAX));
        m_pictures.insert(version, new KeptPicture{picture, named}, bytes);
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

// The raster picture the header sizes within the bound, decoded from the bytes by the decoder of the
// format the bytes are of.
QImage decodeRaster(const QByteArray &bytes, const PictureHeader &header, qint64 maxPixels, QString &reason)
{
    if (!header.saysItsSize()) {
        reason = pictureWithoutSizeText();
        return QImage();
    }
    if (double(header.width) * double(header.height) > double(maxPixels)) {
        reason = pictureTooLargeText(header.width, header.height, maxPixels);
        return QImage();
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, header.decoder);
    reader.setAutoDetectImageFormat(false);
    const QImage picture = reader.read();
    if (picture.isNull())
        reason = reader.errorString();
    return picture;
}

// The picture of the bytes, decoded or drawn by their format; the files an SVG picture named in named.
QImage pictureOf(const QByteArray &bytes, qint64 maxPixels, QVector<NamedFile> &named, QString &reason)
{
    const PictureHeader header = readPictureHeader(bytes);
    switch (header.kind) {
    case PictureHeader::Kind::Raster:
        return decodeRaster(bytes, header, maxPixels, reason);
    case PictureHeader::Kind::Drawing: {
        QVector<NamedFile> *outer = t_namedFiles;
        t_namedFiles = &named;
        const QImage picture = SvgPicture::draw(bytes, maxPixels, reason);
        t_namedFiles = outer;
        return picture;
    }
    case PictureHeader::Kind::Refused:
        break;
    }
    reason = header.format.isEmpty()
        ? tr("The file holds no picture of a format that is read (PNG, JPEG, BMP, GIF, ICO, CUR or SVG).")
        : tr("The picture is of the %1 format, which is not read.").arg(header.format);
    return QImage();
}

// The picture kept for the version, or read of the bytes and kept; the bound holds for both.
QImage keptOrRead(const QString &path, const QByteArray &version, const std::function<QByteArray()> &readBytes,
                  qint64 maxPixels, QString &reason)
{
    QImage picture;
    if (!keptPictures().find(version, picture)) {
        QVector<NamedFile> named;
        picture = pictureOf(readBytes(), maxPixels, named, reason);
        if (picture.isNull())
            return picture;
        qCDebug(lcPictures).noquote() << QStringLiteral("Decoded the picture %1 (%2 x %3 pixels).")
                                             .arg(path)
                                             .arg(picture.width())
                                             .arg(picture.height());
        keptPictures().keep(version, picture, named);
    }
    if (qint64(picture.width()) * picture.height() > maxPixels) {
        reason = pictureTooLargeText(picture.width(), picture.height(), maxPixels);
        return QImage();
    }
    return picture;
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
    if (t_namedFiles)
        t_namedFiles->append({path, versionOfName(path)});
    // The program's own pictures lie in its resources, in memory, and never change.
    if (path.startsWith(QLatin1Char(':'))) {
        QFile resource(path);
        if (!resource.open(QIODevice::ReadOnly)) {
            reason = resource.errorString();
            return QImage();
        }
        return keptOrRead(path, path.toUtf8(), [&resource] { return resource.readAll(); }, maxPixels, reason);
    }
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
