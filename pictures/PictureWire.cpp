#include "pictures/PictureWire.h"

#include <QtEndian>

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

// The first number of a request and of a reply.
constexpr quint32 kRequestMark = 0x4f525051; // "QPRO"
constexpr quint32 kReplyMark = 0x4f525052;   // "RPRO"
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
    void bytes(const QByteArray &value, quint32 most)
    {
        const QByteArray kept = value.left(int(most));
        u32(quint32(kept.size()));
        m_data.append(kept);
    }
    void text(const QString &value) { bytes(value.toUtf8(), PictureWire::MostTextBytes); }

    QByteArray data() const { return m_data; }

private:
    QByteArray m_data;
};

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
    const PictureWire::ReadExactly &m_read;
};

bool readShape(WireReader &reader, qint64 maxPixels, PictureWire::PictureShape &shape)
{
    quint8 format = 0;
    quint32 width = 0;
    quint32 height = 0;
    if (!reader.u8(format) || !reader.u32(width) || !reader.u32(height) || format >= std::size(kSentFormats))
        return false;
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
    writer.text(request.folder);
    writer.i64(request.bytes.size());
    return writer.data();
}

bool readRequest(const ReadExactly &read, qint64 mostBytes, PictureRequest &request)
{
    WireReader reader(read);
    quint32 mark = 0;
    quint8 kind = 0;
    qint64 count = 0;
    if (!reader.u32(mark) || mark != kRequestMark || !reader.u8(kind) || kind > quint8(PictureRequest::Kind::Drawing)
        || !reader.bytes(request.decoder, kMostDecoderBytes) || !reader.i64(request.maxPixels)
        || !reader.text(request.folder) || !reader.i64(count) || count < 0 || count > mostBytes
        || count > std::numeric_limits<int>::max())
        return false;
    request.kind = PictureRequest::Kind(kind);
    request.bytes.resize(int(count));
    return count == 0 || read(request.bytes.data(), count);
}

QByteArray replyHead(const PictureReply &reply)
{
    Writer writer;
    writer.u32(kReplyMark);
    writer.text(reply.reason);
    const int named = std::min(reply.named.size(), int(MostNamedFiles));
    writer.u32(quint32(named));
    for (int i = 0; i < named; ++i) {
        writer.text(reply.named.at(i).path);
        writer.bytes(reply.named.at(i).version, kMostVersionBytes);
    }
    const int messages = std::min(reply.messages.size(), int(MostMessages));
    writer.u32(quint32(messages));
    for (int i = 0; i < messages; ++i) {
        writer.u8(quint8(reply.messages.at(i).type));
        writer.bytes(reply.messages.at(i).category, kMostCategoryBytes);
        writer.text(reply.messages.at(i).text);
    }
    const QImage &picture = reply.picture;
    const bool sent = carries(picture);
    const auto format = std::find(std::begin(kSentFormats), std::end(kSentFormats), picture.format());
    writer.u8(sent ? quint8(format - std::begin(kSentFormats)) : 0);
    writer.u32(sent ? quint32(picture.width()) : 0);
    writer.u32(sent ? quint32(picture.height()) : 0);
    return writer.data();
}

bool readReply(const ReadExactly &read, qint64 maxPixels, PictureReply &reply, PictureShape &shape)
{
    WireReader reader(read);
    quint32 mark = 0;
    quint32 named = 0;
    quint32 messages = 0;
    if (!reader.u32(mark) || mark != kReplyMark || !reader.text(reply.reason) || !reader.u32(named)
        || named > MostNamedFiles)
        return false;
    reply.named.resize(int(named));
    for (PictureNamedFile &file : reply.named) {
        if (!reader.text(file.path) || !reader.bytes(file.version, kMostVersionBytes))
            return false;
    }
    if (!reader.u32(messages) || messages > MostMessages)
        return false;
    reply.messages.resize(int(messages));
    for (PictureMessage &message : reply.messages) {
        quint8 type = 0;
        if (!reader.u8(type) || type > QtInfoMsg || !reader.bytes(message.category, kMostCategoryBytes)
            || !reader.text(message.text))
            return false;
        message.type = QtMsgType(type);
    }
    return readShape(reader, maxPixels, shape);
}

bool isSentForm(QImage::Format format)
{
    return std::find(std::begin(kSentFormats) + 1, std::end(kSentFormats), format) != std::end(kSentFormats);
}

bool carries(const QImage &picture)
{
    return !picture.isNull() && isSentForm(picture.format());
}

QImage sentForm(const QImage &picture)
{
    if (picture.isNull() || picture.format() == QImage::Format_ARGB32_Premultiplied)
        return picture;
    return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

} // namespace PictureWire
