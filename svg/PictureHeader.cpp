#include "svg/PictureHeader.h"

#include <QtEndian>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>

namespace {

// Reads of fixed-size numbers that fail past the end of the bytes.
struct Bytes
{
    const QByteArray &data;

    bool has(qint64 at, qint64 count) const { return at >= 0 && count >= 0 && at + count <= data.size(); }
    quint8 u8(qint64 at) const { return quint8(data.at(int(at))); }
    quint16 le16(qint64 at) const { return qFromLittleEndian<quint16>(data.constData() + at); }
    qint32 le32(qint64 at) const { return qFromLittleEndian<qint32>(data.constData() + at); }
    quint16 be16(qint64 at) const { return qFromBigEndian<quint16>(data.constData() + at); }
    quint32 be32(qint64 at) const { return qFromBigEndian<quint32>(data.constData() + at); }
    bool startsAt(qint64 at, const char *magic, int length) const
    {
        return has(at, length) && std::equal(magic, magic + length, data.constData() + at);
    }
};

struct Size
{
    qint64 width = 0;
    qint64 height = 0;

    // At most the largest count a qint64 holds: two sizes of 32 bits multiply past it.
    qint64 pixels() const
    {
        constexpr qint64 most = std::numeric_limits<qint64>::max();
        return width > 0 && height > most / width ? most : width * height;
    }
};

const char kPngSignature[] = "\x89PNG\r\n\x1a\n";
constexpr int kPngSignatureLength = 8;

// The IHDR chunk, which must come first.
Size pngSize(const Bytes &b, qint64 at)
{
    if (!b.startsAt(at, kPngSignature, kPngSignatureLength) || !b.startsAt(at + 12, "IHDR", 4) || !b.has(at + 16, 8))
        return {};
    return {b.be32(at + 16), b.be32(at + 20)};
}

Size pngFileSize(const Bytes &b)
{
    return pngSize(b, 0);
}

// The markers that begin a frame header: SOF0 to SOF15 but DHT (C4), JPG (C8) and DAC (CC).
bool isFrameMarker(quint8 marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The first frame header, found marker by marker; none before the first scan or the end.
Size jpegSize(const Bytes &b)
{
    qint64 at = 2;
    while (b.has(at, 2)) {
        if (b.u8(at) != 0xFF)
            return {};
        const quint8 marker = b.u8(at + 1);
        if (marker == 0xFF) { // a fill byte
            ++at;
            continue;
        }
        at += 2;
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01)
            continue; // no segment follows
        if (marker == 0xD9 || marker == 0xDA || !b.has(at, 2))
            return {};
        if (isFrameMarker(marker))
            return b.has(at, 7) ? Size{b.be16(at + 5), b.be16(at + 3)} : Size{};
        const quint16 length = b.be16(at);
        if (length < 2)
            return {};
        at += length;
    }
    return {};
}

// The info header of a bitmap at the offset: the core header's 16-bit sizes or the later headers'
// signed 32-bit ones (a negative height runs top-down).
Size bitmapInfoSize(const Bytes &b, qint64 at)
{
    if (!b.has(at, 4))
        return {};
    const qint32 headerSize = b.le32(at);
    if (headerSize == 12)
        return b.has(at, 8) ? Size{b.le16(at + 4), b.le16(at + 6)} : Size{};
    if (headerSize < 16 || !b.has(at, 12))
        return {};
    return {std::llabs(b.le32(at + 4)), std::llabs(b.le32(at + 8))};
}

Size bmpSize(const Bytes &b)
{
    return bitmapInfoSize(b, 14);
}

// The bytes of a colour table that the flags of a screen or frame announce.
qint64 colourTableBytes(quint8 flags)
{
    return (flags & 0x80) ? 3 << ((flags & 0x07) + 1) : 0;
}

// Past a run of data sub-blocks, each led by its length, ended by an empty one.
qint64 pastSubBlocks(const Bytes &b, qint64 at)
{
    while (b.has(at, 1)) {
        const quint8 length = b.u8(at);
        ++at;
        if (length == 0)
            return at;
        at += length;
    }
    return b.data.size();
}

// The logical screen, grown by each frame that reaches past it: the decoder draws every frame on an
// image of the screen's size, or of the frame's where the screen is empty or implausible.
Size gifSize(const Bytes &b)
{
    if (!b.has(0, 13))
        return {};
    Size size{b.le16(6), b.le16(8)};
    qint64 at = 13 + colourTableBytes(b.u8(10));
    while (b.has(at, 1)) {
        const quint8 block = b.u8(at);
        if (block == 0x21) { // an extension
            at = pastSubBlocks(b, at + 2);
        } else if (block == 0x2C) { // a frame
            if (!b.has(at, 10))
                break;
            size.width = std::max<qint64>(size.width, qint64(b.le16(at + 1)) + b.le16(at + 5));
            size.height = std::max<qint64>(size.height, qint64(b.le16(at + 3)) + b.le16(at + 7));
            at = pastSubBlocks(b, at + 10 + colourTableBytes(b.u8(at + 9)) + 1);
        } else { // the trailer, or a block the decoder stops at
            break;
        }
    }
    return size;
}

// The largest image of an icon directory. An entry's image is a PNG, decoded at its own size, or a
// bitmap without file header, decoded at the entry's size or, where the entry says 0 (256 or more),
// at the bitmap's (whose height counts both masks); the larger of both is taken. The decoder reads as
// many bytes as an entry says its image takes before it looks at them, so an image must lie within
// the bytes.
Size iconSize(const Bytes &b)
{
    const int count = b.le16(4);
    Size largest;
    for (int i = 0; i < count; ++i) {
        const qint64 entry = 6 + 16 * qint64(i);
        if (!b.has(entry, 16))
            return {};
        const qint64 offset = quint32(b.le32(entry + 12));
        if (!b.has(offset, quint32(b.le32(entry + 8))))
            return {};
        Size image;
        if (b.startsAt(offset, kPngSignature, kPngSignatureLength)) {
            image = pngSize(b, offset);
        } else {
            const Size bitmap = bitmapInfoSize(b, offset);
            const qint64 width = b.u8(entry) ? b.u8(entry) : 256;
            const qint64 height = b.u8(entry + 1) ? b.u8(entry + 1) : 256;
            image = {std::max(width, bitmap.width), std::max(height, (bitmap.height + 1) / 2)};
        }
        if (image.pixels() <= 0)
            return {};
        if (image.pixels() > largest.pixels())
            largest = image;
    }
    return largest;
}

bool isPng(const Bytes &b)
{
    return b.startsAt(0, kPngSignature, kPngSignatureLength);
}

bool isJpeg(const Bytes &b)
{
    return b.startsAt(0, "\xFF\xD8\xFF", 3);
}

bool isBmp(const Bytes &b)
{
    return b.startsAt(0, "BM", 2);
}

bool isGif(const Bytes &b)
{
    return b.startsAt(0, "GIF87a", 6) || b.startsAt(0, "GIF89a", 6);
}

// A directory of a type (1 icons, 2 cursors) holding at least one image.
bool isIconDirectory(const Bytes &b, quint16 type)
{
    return b.has(0, 6) && b.le16(0) == 0 && b.le16(2) == type && b.le16(4) > 0;
}

bool isIco(const Bytes &b)
{
    return isIconDirectory(b, 1);
}

bool isCur(const Bytes &b)
{
    return isIconDirectory(b, 2);
}

struct RasterFormat
{
    const char *name;
    const char *decoder;
    bool (*matches)(const Bytes &);
    Size (*size)(const Bytes &);
};

// The formats that are decoded: each one's header gives the size of what its decoder makes.
const RasterFormat kDecodedFormats[] = {
    {"PNG", "png", &isPng, &pngFileSize}, {"JPEG", "jpeg", &isJpeg, &jpegSize}, {"BMP", "bmp", &isBmp, &bmpSize},
    {"GIF", "gif", &isGif, &gifSize},     {"ICO", "ico", &isIco, &iconSize},    {"CUR", "cur", &isCur, &iconSize},
};

struct RefusedFormat
{
    const char *name;
    const char *magic;
    int length;
    int offset;
};

// Formats the image decoders may know that are not read, by the bytes that mark them.
const RefusedFormat kRefusedFormats[] = {
    {"TIFF", "II*\0", 4, 0},
    {"TIFF", "MM\0*", 4, 0},
    {"WebP", "WEBP", 4, 8},
    {"XPM", "/* XPM */", 9, 0},
    {"XBM", "#define", 7, 0},
    {"PBM", "P1", 2, 0},
    {"PGM", "P2", 2, 0},
    {"PPM", "P3", 2, 0},
    {"PBM", "P4", 2, 0},
    {"PGM", "P5", 2, 0},
    {"PPM", "P6", 2, 0},
    {"compressed SVG (SVGZ)", "\x1f\x8b", 2, 0},
};

// An XML document: its first markup after a byte order mark and white space.
bool isXml(const QByteArray &bytes)
{
    int at = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes.at(at))))
        ++at;
    return at < bytes.size() && bytes.at(at) == '<';
}

} // namespace

PictureHeader readPictureHeader(const QByteArray &bytes)
{
    const Bytes b{bytes};
    PictureHeader header;
    for (const RasterFormat &format : kDecodedFormats) {
        if (format.matches(b)) {
            const Size size = format.size(b);
            header.kind = PictureHeader::Kind::Raster;
            header.decoder = format.decoder;
            header.format = QLatin1String(format.name);
            header.width = size.width;
            header.height = size.height;
            return header;
        }
    }
    for (const RefusedFormat &format : kRefusedFormats) {
        if (b.startsAt(format.offset, format.magic, format.length)) {
            header.format = QLatin1String(format.name);
            return header;
        }
    }
    if (isXml(bytes)) {
        header.kind = PictureHeader::Kind::Drawing;
        header.format = QStringLiteral("SVG");
    }
    return header;
}

QList<QByteArray> pictureDecoders()
{
    QList<QByteArray> decoders;
    for (const RasterFormat &format : kDecodedFormats) {
        if (!decoders.contains(format.decoder))
            decoders.append(format.decoder);
    }
    return decoders;
}
