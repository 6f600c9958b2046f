/*
 * Turns the messages between the program and the picture reader into bytes and back. A message
 * opens with its own mark, and its fields follow in a fixed order, numbers little-endian and
 * strings behind a byte count, so its writing and reading functions must change together. Reading
 * pulls bytes through the caller's ReadExactly and gives up at the first field that is missing or
 * out of range. readMessageKind consumes the mark of an ask or a reply, so readAsk and readReply
 * must follow it. Picture pixels and the request's file bytes do not travel here: only their
 * format, size or count does.
 */
#include "pictures/PictureWire.h"

#include "foundation/RegularFile.h"

#include <QCoreApplication>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

namespace {

// The first number of a request and of a reply.
constexpr quint32 kRequestMark = 0x4f525051; // "QPRO"
constexpr quint32 kReplyMark = 0x4f525052;   // "RPRO"
constexpr quint32 kAskMark = 0x4f525041;     // "APRO"
constexpr quint32 kAnswerMark = 0x4f525042;  // "BPRO"
// Writer::bytes cuts a value to its bound and WireReader::bytes refuses a larger count, so both
// sides must be built with the same bounds.
constexpr quint32 kMostDecoderBytes = 16;
constexpr quint32 kMostCategoryBytes = 256;
constexpr quint32 kMostVersionBytes = 64;

// The formats a reply's picture comes in, by their number.
constexpr QImage::Format kSentFormats[] = {QImage::Format_Invalid, QImage::Format_RGB32, QImage::Format_ARGB32,
                                           QImage::Format_ARGB32_Premultiplied};

class Writer
{
public:
    void u8(quint8 value) { m_data.append(char(value)); }
    void u32(quint32 value)
    {
        char bytes[4];
        qToLittleEndian(value, bytes);
        m_data.append(bytes, 4);
    }
    void i64(qint64 value)
    {
        char bytes[8];
        qToLittleEndian(value, bytes);
        m_data.append(bytes, 8);
    }
    // The count is taken after the cut, so it matches the bytes that follow: 20 bytes with a bound
    // of 16 go out as the count 16 and the first 16 bytes.
    void bytes(const QByteArray &value, quint32 most)
    {
        const QByteArray kept = value.left(int(most));
        u32(quint32(kept.size()));
        m_data.append(kept);
    }
    // The bound counts UTF-8 bytes, not characters.
    void text(const QString &value) { bytes(value.toUtf8(), PictureWire::MostTextBytes); }

    QByteArray data() const { return m_data; }

private:
    QByteArray m_data;
};

// Takes fields in the order Writer put them. After a false the stream stands somewhere inside the
// message, so nothing more can be read from it.
class WireReader
{
public:
    explicit WireReader(const PictureWire::ReadExactly &read) : m_read(read) {}

    bool u8(quint8 &value) { return m_read(reinterpret_cast<char *>(&value), 1); }
    bool u32(quint32 &value)
    {
        char bytes[4];
        if (!m_read(bytes, 4))
            return false;
        value = qFromLittleEndian<quint32>(bytes);
        return true;
    }
    bool i64(qint64 &value)
    {
        char bytes[8];
        if (!m_read(bytes, 8))
            return false;
        value = qFromLittleEndian<qint64>(bytes);
        return true;
    }
    // The count is checked before the resize, so a count past the bound allocates nothing. A count
    // of 0 gives an empty value without a call for bytes.
    bool bytes(QByteArray &value, quint32 most)
    {
        quint32 count = 0;
        if (!u32(count) || count > most)
            return false;
        value.resize(int(count));
        return count == 0 || m_read(value.data(), count);
    }
    bool text(QString &value)
    {
        QByteArray utf8;
        if (!bytes(utf8, PictureWire::MostTextBytes))
            return false;
        value = QString::fromUtf8(utf8);
        return true;
    }

private:
    // Only a reference: the function must outlive this object.
    const PictureWire::ReadExactly &m_read;
};

// Qt converts a picture of more than 64 KB in segments on its global pool of threads and waits for
// them; a band of rows of fewer bytes it converts on the thread that asks.
constexpr qint64 kBandBytes = 64 * 1024;

bool readShape(WireReader &reader, qint64 maxPixels, PictureWire::PictureShape &shape)
{
    quint8 format = 0;
    quint32 width = 0;
    quint32 height = 0;
    if (!reader.u8(format) || !reader.u32(width) || !reader.u32(height) || format >= std::size(kSentFormats))
        return false;
    // Format 0 means no picture and must come with a size of 0 by 0; the shape is then left as the
    // caller passed it.
    if (format == 0)
        return width == 0 && height == 0;
    if (width == 0 || height == 0 || qint64(width) * qint64(height) > maxPixels)
        return false;
    shape = {kSentFormats[format], int(width), int(height)};
    return true;
}

} // namespace

namespace PictureWire {

QByteArray requestHead(const PictureRequest &request)
{
    Writer writer;
    writer.u32(kRequestMark);
    writer.u8(quint8(request.kind));
    writer.bytes(request.decoder, kMostDecoderBytes);
    writer.i64(request.maxPixels);
    // Only the count: the reader finds the bytes themselves in the sealed memory.
    writer.i64(request.bytes.size());
    return writer.data();
}

// The kind and byteCount are set only once every field has passed, but the decoder and maxPixels
// may already be overwritten when this returns false. The request's bytes stay untouched.
bool readRequest(const ReadExactly &read, qint64 mostBytes, PictureRequest &request, qint64 &byteCount)
{
    WireReader reader(read);
    quint32 mark = 0;
    quint8 kind = 0;
    qint64 count = 0;
    if (!reader.u32(mark) || mark != kRequestMark || !reader.u8(kind) || kind > quint8(PictureRequest::Kind::Drawing)
        || !reader.bytes(request.decoder, kMostDecoderBytes) || !reader.i64(request.maxPixels)
        || !reader.i64(count) || count < 0 || count > mostBytes
        || count > std::numeric_limits<int>::max())
        return false;
    request.kind = PictureRequest::Kind(kind);
    byteCount = count;
    return true;
}

ReaderMessage readMessageKind(const ReadExactly &read)
{
    WireReader reader(read);
    quint32 mark = 0;
    if (!reader.u32(mark))
        return ReaderMessage::Broken;
    if (mark == kAskMark)
        return ReaderMessage::Ask;
    return mark == kReplyMark ? ReaderMessage::Reply : ReaderMessage::Broken;
}

bool askOf(const PictureAsk &ask, QByteArray &bytes, QString &reason)
{
    // Refused here because Writer::text would cut the name, and the ask would then name another
    // file.
    if (ask.name.toUtf8().size() > int(MostTextBytes)) {
        reason = QCoreApplication::translate("PictureWire", "The name is longer than %1, the most that is asked for.")
                     .arg(byteCountText(MostTextBytes));
        return false;
    }
    Writer writer;
    writer.u32(kAskMark);
    writer.text(ask.name);
    writer.i64(ask.maxPixels);
    bytes = writer.data();
    return true;
}

bool readAsk(const ReadExactly &read, PictureAsk &ask)
{
    WireReader reader(read);
    return reader.text(ask.name) && reader.i64(ask.maxPixels);
}

QByteArray answerOf(const PictureAnswer &answer)
{
    Writer writer;
    writer.u32(kAnswerMark);
    writer.u8(quint8(answer.outcome));
    writer.text(answer.reason);
    writer.bytes(answer.version, kMostVersionBytes);
    writer.bytes(answer.bytes, std::numeric_limits<int>::max());
    return writer.data();
}

bool readAnswer(const ReadExactly &read, qint64 mostBytes, PictureAnswer &answer)
{
    WireReader reader(read);
    quint32 mark = 0;
    quint8 outcome = 0;
    if (!reader.u32(mark) || mark != kAnswerMark || !reader.u8(outcome)
        || outcome > quint8(PictureAnswer::Outcome::Refused) || !reader.text(answer.reason)
        || !reader.bytes(answer.version, kMostVersionBytes)
        || !reader.bytes(answer.bytes, quint32(std::clamp<qint64>(mostBytes, 0, std::numeric_limits<int>::max()))))
        return false;
    answer.outcome = PictureAnswer::Outcome(outcome);
    return true;
}

QByteArray replyHead(const PictureReply &reply)
{
    Writer writer;
    writer.u32(kReplyMark);
    writer.text(reply.reason);
    writer.u8(reply.lasting ? 1 : 0);
    // The first messages are kept and the rest dropped, since readReply refuses a whole reply that
    // counts more.
    const int messages = std::min(reply.messages.size(), int(MostMessages));
    writer.u32(quint32(messages));
    for (int i = 0; i < messages; ++i) {
        writer.u8(quint8(reply.messages.at(i).type));
        writer.bytes(reply.messages.at(i).category, kMostCategoryBytes);
        writer.text(reply.messages.at(i).text);
    }
    const QImage &picture = reply.picture;
    const bool sent = carries(picture);
    // The position in the table is the number sent, so Format_ARGB32 goes out as 2. It is used
    // only when carries holds, which ensures the format is found.
    const auto format = std::find(std::begin(kSentFormats), std::end(kSentFormats), picture.format());
    writer.u8(sent ? quint8(format - std::begin(kSentFormats)) : 0);
    writer.u32(sent ? quint32(picture.width()) : 0);
    writer.u32(sent ? quint32(picture.height()) : 0);
    return writer.data();
}

// A false may leave the reply partly filled, so the caller must discard it, as
// PictureProcess::read does.
bool readReply(const ReadExactly &read, qint64 maxPixels, PictureReply &reply, PictureShape &shape)
{
    WireReader reader(read);
    quint8 lasting = 0;
    quint32 messages = 0;
    if (!reader.text(reply.reason) || !reader.u8(lasting) || lasting > 1)
        return false;
    reply.lasting = lasting == 1;
    if (!reader.u32(messages) || messages > MostMessages)
        return false;
    reply.messages.resize(int(messages));
    for (PictureMessage &message : reply.messages) {
        quint8 type = 0;
        // QtInfoMsg has the highest number of Qt's message types, though it is not the most
        // severe.
        if (!reader.u8(type) || type > QtInfoMsg || !reader.bytes(message.category, kMostCategoryBytes)
            || !reader.text(message.text))
            return false;
        message.type = QtMsgType(type);
    }
    return readShape(reader, maxPixels, shape);
}

bool isSentForm(QImage::Format format)
{
    // The search starts behind Format_Invalid, whose number stands for no picture.
    return std::find(std::begin(kSentFormats) + 1, std::end(kSentFormats), format) != std::end(kSentFormats);
}

bool carries(const QImage &picture)
{
    return !picture.isNull() && isSentForm(picture.format());
}

// Premultiplied pixels stay as they are, which spares a conversion; the other forms become one of
// the two remaining sent formats, by whether they have alpha.
QImage::Format sentFormOf(const QImage &picture)
{
    if (picture.format() == QImage::Format_ARGB32_Premultiplied)
        return picture.format();
    return picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
}

// The destination must not share its pixels with another QImage: scanLine would detach it, and the
// rows would land in a copy instead of the memory it was made on. A false midway leaves the bands
// already done in place.
bool convertInto(const QImage &picture, QImage &destination)
{
    if (picture.isNull() || destination.size() != picture.size() || !isSentForm(destination.format()))
        return false;
    const qint64 rowBytes = std::max<qint64>(picture.bytesPerLine(), destination.bytesPerLine());
    // With 1000 pixels a row at 4 bytes, 65536 / 4000 gives bands of 16 rows, 64000 bytes. A row
    // of 80000 bytes gives 0, which is raised to 1 so that the loop advances.
    const int bandRows = int(std::max<qint64>(1, kBandBytes / rowBytes));
    const size_t destinationRowBytes = size_t(4) * size_t(destination.width());
    for (int top = 0; top < picture.height(); top += bandRows) {
        const int rows = std::min(bandRows, picture.height() - top);
        // The band borrows the picture's rows without copying them, so it takes the picture's own
        // row length, padding included.
        QImage band(picture.constScanLine(top), picture.width(), rows, picture.bytesPerLine(), picture.format());
        // An indexed picture's colours are not in its rows, so the band needs the table to convert
        // them.
        band.setColorTable(picture.colorTable());
        const QImage done = band.convertToFormat(destination.format());
        if (done.isNull())
            return false;
        // Row by row, as the two images may pad their rows differently; only the 4 bytes of each
        // pixel are copied.
        for (int row = 0; row < rows; ++row)
            std::memcpy(destination.scanLine(top + row), done.constScanLine(row), destinationRowBytes);
    }
    return true;
}

} // namespace PictureWire
