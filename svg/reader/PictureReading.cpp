#include "svg/reader/PictureReading.h"

#include "pictures/PictureWire.h"
#include "svg/PictureFile.h"
#include "svg/PictureHeader.h"
#include "svg/SvgPicture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QPainter>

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

// The picture in the form the reply carries: itself where it has that form, else converted into the
// room where there is one, so that its pixels are not copied again.
QImage inSentForm(const QImage &picture, const PictureReading::PictureRoom &room, QString &reason)
{
    const QImage::Format format = PictureWire::sentFormOf(picture);
    if (picture.isNull() || picture.format() == format)
        return picture;
    QImage converted = room ? room(picture.size(), format) : QImage();
    if (converted.isNull())
        converted = QImage(picture.size(), format);
    if (!PictureWire::convertInto(picture, converted)) {
        reason = QCoreApplication::translate("PictureReading", "The picture of %1 x %2 pixels cannot be converted.")
                     .arg(picture.width())
                     .arg(picture.height());
        return QImage();
    }
    return converted;
}

// The decoder of the format made once, which loads its plug-in.
void loadDecoder(const QByteArray &format)
{
    QBuffer nothing;
    nothing.open(QIODevice::ReadOnly);
    QImageReader reader(&nothing, format);
    reader.setAutoDetectImageFormat(false);
    reader.canRead();
}

} // namespace

namespace PictureReading {

void prepare()
{
    for (const QByteArray &decoder : pictureDecoders())
        loadDecoder(decoder);
    // The font database and the default font's face, whose files are read as text is first laid out.
    QImage page(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&page);
    painter.drawText(QPointF(0, 0), QStringLiteral("Aa"));
}

PictureReply read(const PictureRequest &request)
{
    return readInto(request, {});
}

PictureReply readInto(const PictureRequest &request, const PictureRoom &room)
{
    PictureReply reply;
    if (request.kind == PictureRequest::Kind::Drawing) {
        reply.picture = SvgPicture::draw(request.bytes, request.maxPixels, reply.reason);
    } else {
        reply.picture = decode(request, room, reply.reason);
    }
    reply.picture = inSentForm(reply.picture, room, reply.reason);
    // Whatever stops a reading in the reader is the picture's: its content, or a limit it reached.
    reply.lasting = reply.picture.isNull();
    return reply;
}

} // namespace PictureReading
