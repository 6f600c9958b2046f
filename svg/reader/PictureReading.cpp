#include "svg/reader/PictureReading.h"

#include "pictures/PictureWire.h"
#include "svg/PictureFile.h"
#include "svg/SvgPicture.h"

#include <QBuffer>
#include <QImageReader>

namespace {

bool isPastBound(const QSize &size, qint64 maxPixels)
{
    return qint64(size.width()) * qint64(size.height()) > maxPixels;
}

QImage decode(const PictureRequest &request, const PictureReading::PictureRoom &room, QString &reason)
{
    QBuffer buffer;
    buffer.setData(request.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, request.decoder);
    reader.setAutoDetectImageFormat(false);
    // The decoder's own reading of the size, which may differ from what the headers seemed to say.
    const QSize size = reader.size();
    if (size.isValid() && isPastBound(size, request.maxPixels)) {
        reason = pictureTooLargeText(size.width(), size.height(), request.maxPixels);
        return QImage();
    }
    QImage picture = room && size.isValid() ? room(size, reader.imageFormat()) : QImage();
    if (!reader.read(&picture) || picture.isNull()) {
        reason = reader.errorString();
        return QImage();
    }
    if (isPastBound(picture.size(), request.maxPixels)) {
        reason = pictureTooLargeText(picture.width(), picture.height(), request.maxPixels);
        return QImage();
    }
    return picture;
}

} // namespace

namespace PictureReading {

PictureReply read(const PictureRequest &request)
{
    return readInto(request, {});
}

PictureReply readInto(const PictureRequest &request, const PictureRoom &room)
{
    PictureReply reply;
    if (request.kind == PictureRequest::Kind::Drawing) {
        const PictureFile::NamedFiles named;
        reply.picture = SvgPicture::draw(request.bytes, request.maxPixels, reply.reason);
        reply.named = named.files();
    } else {
        reply.picture = decode(request, room, reply.reason);
    }
    reply.picture = PictureWire::sentForm(reply.picture);
    return reply;
}

} // namespace PictureReading
