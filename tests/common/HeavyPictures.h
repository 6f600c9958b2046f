#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QtEndian>

// Pictures of a few bytes whose drawing or reading is large: SVG drawings that multiply their
// elements through uses or cover their area thousands of times, and icon directories whose numbers
// pass what a count of pixels or bytes holds. Each written in a few lines, as the tests take them.
namespace orvextest::heavypictures {

inline QByteArray svgHeader(int side)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\""
        + QByteArray::number(side) + "\" height=\"" + QByteArray::number(side) + "\">\n";
}

// Uses nested levels deep, each level a group that uses the level below fanOut times, the lowest a
// rectangle of one pixel (or an empty group): fanOut to the power levels rectangles. Eight levels of
// ten are 100 million rectangles in some 2 KB and 102 tags.
inline QByteArray nestedUses(int levels, int fanOut = 10, bool rectangles = true)
{
    const QByteArray lowest = rectangles ? "<rect id=\"l0\" width=\"1\" height=\"1\" fill=\"#204080\"/>" : "<g id=\"l0\"/>";
    QByteArray svg = svgHeader(64) + "<defs>\n" + lowest + "\n";
    for (int level = 1; level <= levels; ++level) {
        svg += "<g id=\"l" + QByteArray::number(level) + "\">";
        for (int i = 0; i < fanOut; ++i)
            svg += "<use xlink:href=\"#l" + QByteArray::number(level - 1) + "\"/>";
        svg += "</g>\n";
    }
    return svg + "</defs>\n<use xlink:href=\"#l" + QByteArray::number(levels) + "\"/>\n</svg>\n";
}

// count rectangles each covering the whole side x side root, filled at an opacity of 0.01.
inline QByteArray translucentRectangles(int count, int side)
{
    const QByteArray rect = "<rect width=\"" + QByteArray::number(side) + "\" height=\"" + QByteArray::number(side)
        + "\" fill=\"#c03020\" fill-opacity=\"0.01\" stroke=\"none\"/>\n";
    return svgHeader(side) + rect.repeated(count) + "</svg>\n";
}

inline QByteArray le16(quint16 value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian<quint16>(value, bytes.data());
    return bytes;
}

inline QByteArray le32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian<quint32>(value, bytes.data());
    return bytes;
}

// A PNG of 16 x 16 pixels of one colour.
inline QByteArray smallPng()
{
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(qRgb(32, 96, 64));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

// An icon directory of one image of 16 x 16 whose entry says bytesInResource bytes, the image after it.
inline QByteArray iconClaiming(quint32 bytesInResource, const QByteArray &image)
{
    return le16(0) + le16(1) + le16(1) + QByteArray("\x10\x10\x00\x00", 4) + le16(1) + le16(32)
        + le32(bytesInResource) + le32(22) + image;
}

// An icon whose PNG's header says 4294967295 x 4294967295 pixels: their product passes 64 bits.
inline QByteArray iconOfOverflowingPng()
{
    QByteArray png = smallPng();
    qToBigEndian<quint32>(0xFFFFFFFFu, png.data() + 16);
    qToBigEndian<quint32>(0xFFFFFFFFu, png.data() + 20);
    return iconClaiming(quint32(png.size()), png);
}

// An icon of a PNG of 16 x 16 whose entry says it takes 4 GB.
inline QByteArray iconClaimingFourGigabytes()
{
    return iconClaiming(0xFFFFFFFFu, smallPng());
}

} // namespace orvextest::heavypictures
