#include "svg/PictureFile.h"

#include "foundation/RegularFile.h"
#include "svg/PictureHeader.h"
#include "svg/SvgPicture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <limits>

namespace {

// A picture file holds at most 8 bytes a pixel (16-bit RGBA) besides its header and metadata.
constexpr qint64 kPictureBytesPerPixel = 8;
constexpr qint64 kPictureHeaderBytes = 1024 * 1024;

QString tr(const char *text)
{
    return QCoreApplication::translate("PictureFile", text);
}

// The most bytes a picture file of the bound may take.
qint64 mostFileBytes(qint64 maxPixels)
{
    const qint64 most = (std::numeric_limits<qint64>::max() - kPictureHeaderBytes) / kPictureBytesPerPixel;
    return std::clamp<qint64>(maxPixels, 0, most) * kPictureBytesPerPixel + kPictureHeaderBytes;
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

// The picture of the bytes, decoded or drawn by their format, within the bound.
QImage pictureOf(const QByteArray &bytes, qint64 maxPixels, QString &reason)
{
    const PictureHeader header = readPictureHeader(bytes);
    QImage picture;
    switch (header.kind) {
    case PictureHeader::Kind::Raster:
        picture = decodeRaster(bytes, header, maxPixels, reason);
        break;
    case PictureHeader::Kind::Drawing:
        picture = SvgPicture::draw(bytes, maxPixels, reason);
        break;
    case PictureHeader::Kind::Refused:
        reason = header.format.isEmpty()
            ? tr("The file holds no picture of a format that is read (PNG, JPEG, BMP, GIF, ICO, CUR or SVG).")
            : tr("The picture is of the %1 format, which is not read.").arg(header.format);
        return QImage();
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
    // The program's own pictures lie in its resources, in memory.
    if (path.startsWith(QLatin1Char(':'))) {
        QFile resource(path);
        if (!resource.open(QIODevice::ReadOnly)) {
            reason = resource.errorString();
            return QImage();
        }
        return pictureOf(resource.readAll(), maxPixels, reason);
    }
    RegularFile file(path);
    if (!openRegularFile(file, mostFileBytes(maxPixels), reason))
        return QImage();
    return pictureOf(file.readAll(), maxPixels, reason);
}
