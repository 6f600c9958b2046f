#pragma once

#include "pictures/PictureRequest.h"

#include <QByteArray>
#include <QString>

#include <functional>

// The bytes that carry a request to the picture reader and its reply back (the reply's pixels aside).
// Numbers are little-endian; a text or bytes go as their count and content. Whoever reads takes every
// count against its bound before it takes room for it, so that neither side trusts the other's counts.
namespace PictureWire {

// The most files a reply names and messages it carries, and the longest of their texts, in bytes.
constexpr quint32 MostNamedFiles = 10000;
constexpr quint32 MostMessages = 1000;
constexpr quint32 MostTextBytes = 16 * 1024;

// Reads exactly count bytes into data; false when it cannot.
using ReadExactly = std::function<bool(char *data, qint64 count)>;

// The request without its bytes, which follow it (their count is its last number).
QByteArray requestHead(const PictureRequest &request);
// The request of the reader, its bytes at most mostBytes; false when the bytes read are no request.
bool readRequest(const ReadExactly &read, qint64 mostBytes, PictureRequest &request);

// The form and size of the reply's picture, whose pixels come in the reader's memory (PictureMemory);
// no picture: Format_Invalid and no pixels.
struct PictureShape
{
    QImage::Format format = QImage::Format_Invalid;
    int width = 0;
    int height = 0;
};

// The reply, which names the form and size of its picture.
QByteArray replyHead(const PictureReply &reply);
// The reply of the reader without its picture, and the shape of the picture, at most maxPixels; false
// when the bytes read are no reply.
bool readReply(const ReadExactly &read, qint64 maxPixels, PictureReply &reply, PictureShape &shape);

// Whether the form is one sentForm gives.
bool isSentForm(QImage::Format format);
// Whether a reply carries the picture: one of the forms sentForm gives.
bool carries(const QImage &picture);
// The picture in a form the reply carries unchanged: 32 bits a pixel, with transparency where the
// picture has it, premultiplied where it was.
QImage sentForm(const QImage &picture);

} // namespace PictureWire
