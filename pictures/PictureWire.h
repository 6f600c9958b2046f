#pragma once

#include "pictures/PictureRequest.h"

#include <QByteArray>
#include <QString>

#include <functional>

// The bytes that carry a request to the picture reader and its reply back. Numbers are little-endian;
// a text or bytes go as their count and content. Whoever reads takes every count against its bound
// before it takes room for it, so that neither side trusts the other's counts.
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

// The reply without its picture's rows, which follow it, each of width times 4 bytes.
QByteArray replyHead(const PictureReply &reply);
// The picture's rows as they follow the head.
QByteArray pictureRow(const QImage &picture, int y);
// The reply of the reader, its picture at most maxPixels; false when the bytes read are no reply.
bool readReply(const ReadExactly &read, qint64 maxPixels, PictureReply &reply);

// Whether a reply carries the picture: one of the forms sentForm gives.
bool carries(const QImage &picture);
// The picture in a form the reply carries unchanged: 32 bits a pixel, with transparency where the
// picture has it, premultiplied where it was.
QImage sentForm(const QImage &picture);

} // namespace PictureWire
