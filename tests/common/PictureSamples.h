#pragma once

#include "common/WatchedPipe.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QMetaType>
#include <QTest>
#include <QtEndian>

#include <memory>

// Pictures of a few bytes whose headers claim more pixels than a texture or an image element takes
// (4096 x 4096), one of each format and of each way a header can hide its size, and SVG pictures that
// name what no picture reader may open: each written in a few lines, as the tests' tables take them.
namespace orvextest {

// The side of the large pictures, whose 144 million pixels no texture takes.
constexpr int kHugePictureSide = 12000;

enum class PictureSample {
    Png,            // a PNG of 12,000 x 12,000 pixels of one colour, some 140 KB
    Jpeg,           // a JPEG of 16 x 16 whose frame header says 12,000 x 12,000
    Bmp,            // a BMP info header of 12,000 x 12,000 without pixels
    Gif,            // a 1 x 1 frame on a logical screen of 8,192 x 8,192, 35 bytes
    IcoWrappingPng, // an icon directory saying 16 x 16 before the PNG of 12,000 x 12,000
    IcoWrappingBmp, // an icon directory saying 256 or more before a bitmap of 12,000 x 12,000
    SvgNamingPipe,  // an SVG picture of 16 x 16 whose image names a named pipe
    SvgNamingZero,  // the same naming a link to /dev/zero, which leads out of its folder
    SvgNamingPng,   // the same naming the PNG of 12,000 x 12,000
};

struct PictureSampleRow
{
    const char *name;
    PictureSample sample;
    const char *ownName;
    const char *otherName;
};

// Each sample under a name of its own format and under another, which does not change what the
// bytes are.
const PictureSampleRow kPictureSampleRows[] = {
    {"PNG", PictureSample::Png, "bomb.png", "disguised.bmp"},
    {"JPEG", PictureSample::Jpeg, "bomb.jpg", "disguised.png"},
    {"BMP", PictureSample::Bmp, "bomb.bmp", "disguised.jpg"},
    {"GIF, a small frame on a large screen", PictureSample::Gif, "bomb.gif", "disguised.png"},
    {"ICO wrapping a large PNG", PictureSample::IcoWrappingPng, "bomb.ico", "disguised.png"},
    {"ICO wrapping a large BMP", PictureSample::IcoWrappingBmp, "bomb.ico", "disguised.bmp"},
    {"SVG naming a pipe", PictureSample::SvgNamingPipe, "named.svg", "disguised.png"},
    {"SVG naming /dev/zero", PictureSample::SvgNamingZero, "named.svg", "disguised.jpg"},
    {"SVG naming a large PNG", PictureSample::SvgNamingPng, "named.svg", "disguised.bmp"},
};

// The columns "sample" and "fileName", a row for each sample under each of its two names.
inline void addPictureSampleRows()
{
    QTest::addColumn<PictureSample>("sample");
    QTest::addColumn<QString>("fileName");
    for (const PictureSampleRow &row : kPictureSampleRows) {
        QTest::addRow("%s, as %s", row.name, row.ownName) << row.sample << QString::fromLatin1(row.ownName);
        QTest::addRow("%s, as %s", row.name, row.otherName) << row.sample << QString::fromLatin1(row.otherName);
    }
}

namespace picturebytes {

inline QByteArray le16(int value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian<quint16>(quint16(value), bytes.data());
    return bytes;
}

inline QByteArray le32(qint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian<qint32>(value, bytes.data());
    return bytes;
}

// A PNG of 12,000 x 12,000 pixels of one colour of a palette, some 140 KB, which decodes to 144 MB,
// made once.
inline QByteArray hugePng()
{
    static const QByteArray bytes = [] {
        QImage picture(kHugePictureSide, kHugePictureSide, QImage::Format_Indexed8);
        picture.setColorTable({qRgb(40, 90, 160), qRgb(255, 255, 255)});
        picture.fill(0);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return png;
    }();
    return bytes;
}

// A JPEG of 16 x 16 whose frame header is made to say side x side.
inline QByteArray jpegSaying(int side)
{
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG");
    const int frame = jpeg.indexOf("\xFF\xC0");
    qToBigEndian<quint16>(quint16(side), jpeg.data() + frame + 5);
    qToBigEndian<quint16>(quint16(side), jpeg.data() + frame + 7);
    return jpeg;
}

// A bitmap info header of 32 bits a pixel, rows bottom-up.
inline QByteArray bitmapInfo(int width, int height)
{
    return le32(40) + le32(width) + le32(height) + le16(1) + le16(32) + QByteArray(24, '\0');
}

inline QByteArray bmpSaying(int side)
{
    return "BM" + le32(54) + le32(0) + le32(54) + bitmapInfo(side, side);
}

// A GIF with a colour table of two colours and one frame of 1 x 1 at (0, 0) on a screen of side x side.
inline QByteArray gifOnScreen(int side)
{
    return "GIF89a" + le16(side) + le16(side) + QByteArray("\x80\x00\x00", 3) + QByteArray(6, '\xff')
        + "\x2c" + le16(0) + le16(0) + le16(1) + le16(1) + QByteArray("\x00\x02\x02\x44\x01\x00\x3b", 7);
}

// An icon directory of one image: its entry says width x height (0 for 256 or more), the image follows.
inline QByteArray iconOf(int width, int height, const QByteArray &image)
{
    return le16(0) + le16(1) + le16(1) + char(width) + char(height) + QByteArray(2, '\0') + le16(1) + le16(32)
        + le32(image.size()) + le32(22) + image;
}

inline QByteArray svgNaming(const QString &path)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "width=\"16\" height=\"16\">\n"
           "<rect x=\"0\" y=\"0\" width=\"16\" height=\"16\" fill=\"#00ff00\"/>\n"
           "<image x=\"0\" y=\"0\" width=\"16\" height=\"16\" xlink:href=\""
        + path.toHtmlEscaped().toUtf8() + "\"/>\n</svg>\n";
}

} // namespace picturebytes

// Writes the samples into a folder, with what an SVG sample names beside it.
class PictureSamples
{
public:
    explicit PictureSamples(const QString &folder) : m_folder(folder) {}

    // Writes the sample as the named file of the folder; its path, or empty when it could not.
    QString write(PictureSample sample, const QString &fileName)
    {
        using namespace picturebytes;
        QByteArray bytes;
        switch (sample) {
        case PictureSample::Png:
            bytes = hugePng();
            break;
        case PictureSample::Jpeg:
            bytes = jpegSaying(kHugePictureSide);
            break;
        case PictureSample::Bmp:
            bytes = bmpSaying(kHugePictureSide);
            break;
        case PictureSample::Gif:
            bytes = gifOnScreen(8192);
            break;
        case PictureSample::IcoWrappingPng:
            bytes = iconOf(16, 16, hugePng());
            break;
        case PictureSample::IcoWrappingBmp:
            bytes = iconOf(0, 0, bitmapInfo(kHugePictureSide, 2 * kHugePictureSide));
            break;
        case PictureSample::SvgNamingPipe:
        case PictureSample::SvgNamingZero:
        case PictureSample::SvgNamingPng:
            bytes = writeNamed(sample) ? svgNaming(namedName(sample)) : QByteArray();
            break;
        }
        const QString path = m_folder + QLatin1Char('/') + fileName;
        QFile file(path);
        if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QString();
        return path;
    }

    // Whether the pipe an SVG sample names was opened by anything.
    bool pipeWasOpened() const { return m_pipe && m_pipe->wasOpened(); }
    bool pipeIsReady() const { return !m_pipe || m_pipe->isReady(); }

    // What the gate says of the sample read within the pixel bound: empty for an SVG sample, whose
    // picture reads.
    static QString refusal(PictureSample sample, qint64 maxPixels)
    {
        switch (sample) {
        case PictureSample::Gif:
            return tooLarge(8192, maxPixels);
        case PictureSample::SvgNamingPipe:
        case PictureSample::SvgNamingZero:
        case PictureSample::SvgNamingPng:
            return QString();
        default:
            return tooLarge(kHugePictureSide, maxPixels);
        }
    }

    // For an SVG sample, whose picture reads, expects the warning of its image element, which leaves
    // out the file it names with the gate's reason (an image element reads 4096 x 4096 pixels at
    // most); false for any other sample.
    bool expectNamedFileLeftOut(PictureSample sample) const
    {
        if (!isSvg(sample))
            return false;
        const QString warning = QStringLiteral("The picture %1 of the drawing cannot be read (%2); it is left out.");
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning.arg(namedName(sample), namedRefusal(sample))));
        return true;
    }

private:
    static bool isSvg(PictureSample sample)
    {
        return sample == PictureSample::SvgNamingPipe || sample == PictureSample::SvgNamingZero
            || sample == PictureSample::SvgNamingPng;
    }

    // The name of the file an SVG sample names, beside it, and the file.
    static QString namedName(PictureSample sample)
    {
        switch (sample) {
        case PictureSample::SvgNamingPipe:
            return QStringLiteral("named-pipe");
        case PictureSample::SvgNamingZero:
            return QStringLiteral("named-zero");
        default:
            return QStringLiteral("named-bomb.png");
        }
    }
    QString namedPath(PictureSample sample) const { return m_folder + QLatin1Char('/') + namedName(sample); }

    // Why the file an SVG sample names is left out: the pipe is no plain file, the link to /dev/zero
    // leads out of the folder, the PNG is past an image element's 4096 x 4096 pixels.
    static QString namedRefusal(PictureSample sample)
    {
        switch (sample) {
        case PictureSample::SvgNamingPipe:
            return QStringLiteral("It is not a plain file.");
        case PictureSample::SvgNamingZero:
            return QStringLiteral("The name leads out of the folder where it is read.");
        default:
            return tooLarge(kHugePictureSide, qint64(4096) * 4096);
        }
    }

    static QString tooLarge(int side, qint64 maxPixels)
    {
        return QStringLiteral("The picture holds %1 x %1 pixels, more than the %2 that are read.")
            .arg(side)
            .arg(maxPixels);
    }

    bool writeNamed(PictureSample sample)
    {
        const QString path = namedPath(sample);
        if (sample == PictureSample::SvgNamingPipe) {
            m_pipe = std::make_unique<WatchedPipe>(path);
            return true;
        }
        if (sample == PictureSample::SvgNamingZero)
            return QFile::link(QStringLiteral("/dev/zero"), path);
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(picturebytes::hugePng()) > 0;
    }

    QString m_folder;
    std::unique_ptr<WatchedPipe> m_pipe;
};

} // namespace orvextest

Q_DECLARE_METATYPE(orvextest::PictureSample)
