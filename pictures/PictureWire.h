#pragma once

#include "pictures/PictureRequest.h"

#include <QByteArray>
#include <QString>

#include <functional>

// The bytes that carry a request to the picture reader and its reply back (the reply's pixels aside).
// Numbers are little-endian; a text or bytes go as their count and content. Whoever reads takes every
// count against its bound before it takes room for it, so that neither side trusts the other's counts.
namespace PictureWire {

// The most messages a reply carries, and the longest of their texts, in bytes.
constexpr quint32 MostMessages = 1000;
constexpr quint32 MostTextBytes = 16 * 1024;

// Reads exactly count bytes into data; false when it cannot.
using ReadExactly = std::function<bool(char *data, qint64 count)>;

// The request without its bytes, which the reader finds sealed beside it (SealedBytes) and whose count
// is its last number; the folder stays with the program.
QByteArray requestHead(const PictureRequest &request);
// The request of the reader without its bytes, and their count, at most mostBytes; false when the
// bytes read are no request.
bool readRequest(const ReadExactly &read, qint64 mostBytes, PictureRequest &request, qint64 &byteCount);

// What the reader sends while it reads: asks for the bytes of files, then its reply.
enum class ReaderMessage { Ask, Reply, Broken };
// The kind of the reader's next message, which readAsk or readReply then reads.
ReaderMessage readMessageKind(const ReadExactly &read);

// The ask for a file an SVG picture's image names; false, with the reason, for a name of more than
// MostTextBytes bytes, which no ask carries. And the ask of the reader.
bool askOf(const PictureAsk &ask, QByteArray &bytes, QString &reason);
bool readAsk(const ReadExactly &read, PictureAsk &ask);

// The program's answer, and the answer to the reader, its bytes at most mostBytes.
QByteArray answerOf(const PictureAnswer &answer);
bool readAnswer(const ReadExactly &read, qint64 mostBytes, PictureAnswer &answer);

// The form and size of the reply's picture, whose pixels come in the reader's memory (PictureMemory);
// no picture: Format_Invalid and no pixels.
struct PictureShape
{
    QImage::Format format = QImage::Format_Invalid;
    int width = 0;
    int height = 0;
};

// The reply, which names the form and size of its picture (not the files named, which the program
// knows).
QByteArray replyHead(const PictureReply &reply);
// The reply of the reader without its picture, after its kind (readMessageKind), and the shape of the
// picture, at most maxPixels; false when the bytes read are no reply.
bool readReply(const ReadExactly &read, qint64 maxPixels, PictureReply &reply, PictureShape &shape);

// Whether the form is one sentFormOf gives.
bool isSentForm(QImage::Format format);
// Whether a reply carries the picture: one of the forms sentFormOf gives.
bool carries(const QImage &picture);
// The form the reply carries the picture in: 32 bits a pixel, with transparency where the picture has
// it, premultiplied where it was.
QImage::Format sentFormOf(const QImage &picture);
// Converts the picture into the destination, of its size and of a sent form, band by band on the
// calling thread: never on Qt's pool of threads, whose new threads the reader's limits may refuse.
// False when it cannot.
bool convertInto(const QImage &picture, QImage &destination);
} // namespace PictureWire
