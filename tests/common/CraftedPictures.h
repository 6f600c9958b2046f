#pragma once

#include "common/PictureSamples.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

#include <array>
#include <cstdint>

#include <sys/resource.h>

// Small pictures within every bound a header gives that make a decoder do far more than their size
// says: where the header reader and the decoder read a picture differently, and where the decoder's
// own work (text it keeps, codes it expands, markers it lists, scans it repeats) grows past any
// bound of the bytes. Each is written in a few lines from the formats' rules.
namespace orvextest::crafted {

namespace detail {

inline QByteArray be16(int value)
{
    QByteArray bytes(2, '\0');
    qToBigEndian<quint16>(quint16(value), bytes.data());
    return bytes;
}

inline QByteArray be32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian<quint32>(value, bytes.data());
    return bytes;
}

using picturebytes::le16;

inline QByteArray encoded(const QImage &picture, const char *format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(picture);
    return bytes;
}

inline QImage plainPicture(int side)
{
    QImage picture(side, side, QImage::Format_RGB32);
    picture.fill(qRgb(40, 90, 160));
    return picture;
}

// The CRC of PNG chunks (ISO 3309), bit by bit.
inline quint32 pngCrc(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

inline QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    return be32(quint32(data.size())) + type + data + be32(pngCrc(type + data));
}

// A segment of a JPEG: its marker and, after its length, the data.
inline QByteArray jpegSegment(quint8 marker, const QByteArray &data)
{
    return QByteArray("\xFF", 1) + char(marker) + be16(data.size() + 2) + data;
}

// Codes of growing width, least significant bit first, as GIF's LZW packs them.
class CodePacker
{
public:
    void put(int code, int width)
    {
        m_bits |= quint64(code) << m_count;
        m_count += width;
        while (m_count >= 8) {
            m_bytes.append(char(m_bits & 0xFF));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    QByteArray bytes()
    {
        if (m_count > 0)
            m_bytes.append(char(m_bits & 0xFF));
        m_bits = 0;
        m_count = 0;
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    quint64 m_bits = 0;
    int m_count = 0;
};

// Data in GIF sub-blocks of 255 bytes at most, ended by an empty one.
inline QByteArray subBlocks(const QByteArray &data)
{
    QByteArray blocks;
    for (int at = 0; at < data.size(); at += 255) {
        const QByteArray part = data.mid(at, 255);
        blocks += char(part.size()) + part;
    }
    return blocks + '\0';
}

// A GIF's header: a screen of width x height with a colour table of four colours.
inline QByteArray gifScreen(int width, int height)
{
    return "GIF89a" + le16(width) + le16(height) + QByteArray("\x81\x00\x00", 3)
        + QByteArray("\x28\x5a\xa0\xff\xff\xff\x00\x00\x00\xff\x00\x00", 12);
}

inline QByteArray gifFrame(int left, int top, int width, int height)
{
    return "\x2c" + le16(left) + le16(top) + le16(width) + le16(height) + QByteArray(1, '\0');
}

} // namespace detail

// A JPEG of 16 x 16 pixels, 350 bytes, whose decoder reads 16384 x 16384: right after its start, a
// stuffed byte pair FF 00, which a reader of segments takes for a marker whose length leads past
// the real frame header (16384 x 16384) into a comment that holds the frame header of 16 x 16; the
// decoder drops the pair, scans on to the next marker and reads the real frame header, then skips
// the comment.
inline QByteArray jpegBehindStuffedPair()
{
    using namespace detail;
    const QByteArray small = encoded(plainPicture(16), "JPEG");
    const int frameAt = small.indexOf("\xFF\xC0");
    const int frameLength = qFromBigEndian<quint16>(small.constData() + frameAt + 2) + 2;
    const QByteArray smallFrame = small.mid(frameAt, frameLength);
    QByteArray largeFrame = smallFrame;
    qToBigEndian<quint16>(16384, largeFrame.data() + 5);
    qToBigEndian<quint16>(16384, largeFrame.data() + 7);
    // The length after FF 00 counts itself and the large frame header: it leads to the comment's data.
    const QByteArray skipped = be16(2 + largeFrame.size() + 4);
    const QByteArray rest = small.mid(2, frameAt - 2) + small.mid(frameAt + frameLength);
    return QByteArray("\xFF\xD8\xFF\x00", 4) + skipped + largeFrame + jpegSegment(0xFE, smallFrame) + rest;
}

// A GIF of an empty screen and one frame of 1 x 1, 100 bytes or so, which the decoder draws at the
// size of the first frame it finds, 16383 x 16383: a graphic control extension of no data (21 F9 00),
// after which a reader of blocks takes the next byte (21) for an extension, a comment whose sub-block
// holds the large frame, while the decoder takes it for the length of a sub-block of the extension
// and finds the large frame after it.
inline QByteArray gifWithHiddenFrame()
{
    using namespace detail;
    // One pixel of colour 1: clear (4), 1, end (5) in codes of 3 bits.
    CodePacker pixel;
    for (const int code : {4, 1, 5})
        pixel.put(code, 3);
    const QByteArray pixelData = QByteArray(1, '\x02') + subBlocks(pixel.bytes());
    const QByteArray hidden = gifFrame(0, 0, 16383, 16383) + pixelData;
    // The decoder skips 0x21 bytes after the extension; the comment's sub-block starts 2 bytes in and
    // ends at the large frame's end.
    const int skippedByDecoder = 0x21;
    QByteArray comment = QByteArray("\x21\xFE", 2);
    const QByteArray filler(skippedByDecoder - 2, 'x');
    const QByteArray commentData = filler + QByteArray(1, '\0') + hidden;
    comment += char(commentData.size()) + commentData + '\0';
    return gifScreen(0, 0) + QByteArray("\x21\xF9\x00", 3) + comment + gifFrame(0, 0, 1, 1) + pixelData + ';';
}

// A PNG of 1 x 1 pixel with count compressed text chunks, each of nearly 8 MB of text (the most the
// decoder's library takes of one chunk) in 8 KB: some 130 KB for 16 chunks, which the decoder keeps as
// 126 million characters.
inline QByteArray pngOfTexts(int count)
{
    using namespace detail;
    static const QByteArray text = qCompress(QByteArray(7900000, 'a'), 9).mid(4);
    const QByteArray png = encoded(plainPicture(1), "PNG");
    // The signature and the header chunk come first, the texts right after them.
    const int afterHeader = 8 + 25;
    QByteArray chunks;
    for (int i = 0; i < count; ++i)
        chunks += pngChunk("zTXt", "Comment" + QByteArray(2, '\0') + text);
    return png.left(afterHeader) + chunks + png.mid(afterHeader);
}

// A GIF of 1 x 1 pixel of some bytes whose codes each expand to about 4,090 pixels, which the decoder
// works through past the picture's end: its codes first name ever longer runs of colour 0, up to the
// longest a table of 4,096 codes holds, then name that run again and again.
inline QByteArray gifOfLongRuns(int bytes)
{
    using namespace detail;
    constexpr int kClear = 4;
    constexpr int kEnd = 5;
    constexpr int kLongest = 4095;
    CodePacker codes;
    int width = 3;
    codes.put(kClear, width);
    codes.put(0, width);
    for (int code = kEnd + 1; code <= kLongest; ++code) {
        codes.put(code, width);
        if (code + 1 >= (1 << width) && width < 12)
            ++width;
    }
    const int repeats = bytes * 8 / 12;
    for (int i = 0; i < repeats; ++i)
        codes.put(kLongest, 12);
    codes.put(kEnd, 12);
    return gifScreen(1, 1) + gifFrame(0, 0, 1, 1) + QByteArray(1, '\x02') + subBlocks(codes.bytes()) + ';';
}

// A JPEG of 16 x 16 pixels after count empty APP1 segments (4 bytes each), each of which the decoder
// adds at the end of its list of markers.
inline QByteArray jpegAfterMarkers(int count)
{
    using namespace detail;
    const QByteArray small = encoded(plainPicture(16), "JPEG");
    QByteArray markers;
    markers.reserve(4 * count);
    for (int i = 0; i < count; ++i)
        markers += QByteArray("\xFF\xE1\x00\x02", 4);
    return small.left(2) + markers + small.mid(2);
}

// A progressive JPEG of side x side pixels of one colour whose last scan comes repeats times: some
// 38 bytes a scan, each decoded over the whole picture.
inline QByteArray progressiveJpegRepeatingItsLastScan(int side, int repeats)
{
    using namespace detail;
    const QByteArray jpeg = encoded(plainPicture(side), "JPEG", true);
    const int lastScan = jpeg.lastIndexOf("\xFF\xDA");
    const int end = jpeg.lastIndexOf("\xFF\xD9");
    const QByteArray scan = jpeg.mid(lastScan, end - lastScan);
    return jpeg.left(end) + scan.repeated(repeats - 1) + jpeg.mid(end);
}

} // namespace orvextest::crafted

#include <QMetaType>
#include <QString>
#include <QTest>

namespace orvextest {

enum class CraftedPicture {
    JpegBehindStuffedPair,  // reads as 16 x 16, decodes at 16384 x 16384
    GifWithHiddenFrame,     // reads as 1 x 1, decodes a frame of 16383 x 16383
    PngOfTexts,             // 1 x 1 pixel and 126 million characters of text
    GifOfLongRuns,          // 1 x 1 pixel of 4 MB whose codes expand 2,700-fold
    JpegAfterMarkers,       // 16 x 16 pixels after 250,000 empty APP1 segments
    JpegOfRepeatedScans,    // progressive, 4096 x 4096, its last scan 20,000 times
};

// What stops the picture reader on a crafted picture read within 4096 x 4096 pixels.
enum class CraftedStop {
    DecodersSize, // the decoder's own reading of the size, past the bound
    Memory,       // the memory limit (or the decoder failing short of memory)
    ProcessorTime // the limit of processor time
};

struct CraftedPictureRow
{
    const char *name;
    CraftedPicture picture;
    const char *fileName;
    CraftedStop stop;
    // The side of the square the decoder reads, past the bound, for a picture it refuses so.
    int decodedSide;
};

const CraftedPictureRow kCraftedPictureRows[] = {
    {"JPEG whose FF 00 pair hides its frame header", CraftedPicture::JpegBehindStuffedPair, "stuffed.jpg",
     CraftedStop::DecodersSize, 16384},
    {"GIF whose empty extension hides a frame", CraftedPicture::GifWithHiddenFrame, "hidden.gif",
     CraftedStop::DecodersSize, 16383},
    {"PNG of 16 compressed texts", CraftedPicture::PngOfTexts, "texts.png", CraftedStop::Memory, 0},
    {"GIF of long runs", CraftedPicture::GifOfLongRuns, "runs.gif", CraftedStop::ProcessorTime, 0},
    {"JPEG after 250,000 markers", CraftedPicture::JpegAfterMarkers, "markers.jpg", CraftedStop::ProcessorTime, 0},
    {"progressive JPEG of 20,000 scans", CraftedPicture::JpegOfRepeatedScans, "scans.jpg", CraftedStop::ProcessorTime,
     0},
};

inline QByteArray craftedBytes(CraftedPicture picture)
{
    switch (picture) {
    case CraftedPicture::JpegBehindStuffedPair:
        return crafted::jpegBehindStuffedPair();
    case CraftedPicture::GifWithHiddenFrame:
        return crafted::gifWithHiddenFrame();
    case CraftedPicture::PngOfTexts:
        return crafted::pngOfTexts(16);
    case CraftedPicture::GifOfLongRuns:
        return crafted::gifOfLongRuns(4 * 1024 * 1024);
    case CraftedPicture::JpegAfterMarkers:
        return crafted::jpegAfterMarkers(250000);
    case CraftedPicture::JpegOfRepeatedScans:
        return crafted::progressiveJpegRepeatingItsLastScan(4096, 20000);
    }
    return QByteArray();
}

// The columns "picture", "fileName", "stop" and "decodedSide", a row for each crafted picture.
// The rows that the processor-time limit stops, or the others: each of the first takes the limit's
// 7 s, so a test gives them a function of their own.
enum class CraftedRows { StoppedBeforeProcessorTime, StoppedByProcessorTime };

inline void addCraftedPictureRows(CraftedRows rows)
{
    QTest::addColumn<CraftedPicture>("picture");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<CraftedStop>("stop");
    QTest::addColumn<int>("decodedSide");
    const bool processorTime = rows == CraftedRows::StoppedByProcessorTime;
    for (const CraftedPictureRow &row : kCraftedPictureRows) {
        if ((row.stop == CraftedStop::ProcessorTime) == processorTime)
            QTest::addRow("%s", row.name)
                << row.picture << QString::fromLatin1(row.fileName) << row.stop << row.decodedSide;
    }
}

// The reason the picture reader gives for a picture of the bytes read within 4096 x 4096 pixels,
// stopped so: the size the decoder reads, or the limits, which are 2 s of processor time and one more
// for each 4 million pixels of the bound (7 s), and 64 MB, twice the bytes and 16 bytes a pixel of the
// bound of memory, in whole MB.
inline QString craftedRefusal(CraftedStop stop, qint64 byteCount, int decodedSide)
{
    const qint64 bound = qint64(4096) * 4096;
    const qint64 megabyte = 1024 * 1024;
    switch (stop) {
    case CraftedStop::DecodersSize:
        return QStringLiteral("The picture holds %1 x %1 pixels, more than the %2 that are read.").arg(decodedSide).arg(bound);
    case CraftedStop::Memory:
        return QStringLiteral("The picture takes more than %1 MB of memory to read.")
            .arg((64 * megabyte + 2 * byteCount + 16 * bound + megabyte - 1) / megabyte);
    case CraftedStop::ProcessorTime:
        return QStringLiteral("The picture takes more than %1 s of processor time to read.")
            .arg(2 + (bound + 3999999) / 4000000);
    }
    return QString();
}

// The processor time, in seconds, that the child processes collected so far have used (the picture
// readers): its growth over a read is the reader's own usage.
inline double collectedChildrenSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval &time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Whether the reason is the crafted picture's refusal (craftedRefusal). A picture the memory limit
// stops spends processor time on its way there, which a loaded machine stretches: where the reader's
// own usage reached the limit of processor time, that limit is its refusal as well.
inline bool isCraftedRefusal(const QString &reason, CraftedStop stop, qint64 byteCount, int decodedSide,
                             double readerSeconds)
{
    if (reason == craftedRefusal(stop, byteCount, decodedSide))
        return true;
    const double limitSeconds = 2 + (qint64(4096) * 4096 + 3999999) / 4000000;
    return stop == CraftedStop::Memory && readerSeconds >= limitSeconds
        && reason == craftedRefusal(CraftedStop::ProcessorTime, byteCount, decodedSide);
}

} // namespace orvextest

Q_DECLARE_METATYPE(orvextest::CraftedPicture)
Q_DECLARE_METATYPE(orvextest::CraftedStop)
