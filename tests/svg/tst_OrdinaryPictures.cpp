#include "common/CraftedPictures.h"
#include "common/TestMain.h"
#include "common/WriteFailure.h"
#include "pictures/PictureProcess.h"
#include "svg/PictureFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <jpeglib.h>
#include <sys/stat.h>

// Named, not anonymous: the test build compiles this file in one unit with other tests.
namespace ordinarypictures {

// The bound of a texture and of an image element.
constexpr qint64 kMostPixels = qint64(4096) * 4096;
// Each picture is read this many times, each time anew.
constexpr int kReads = 20;

// The picture every row draws: red across, green down, blue by checks, alpha across for the rows
// with transparency.
QRgb drawnPixel(int x, int y, int side, bool alpha)
{
    const int across = x * 255 / (side - 1);
    const int down = y * 255 / (side - 1);
    const int checks = ((x / 128) + (y / 128)) % 2 ? 200 : 40;
    return qRgba(across, down, checks, alpha ? 128 + across / 2 : 255);
}

QImage drawnPicture(int side, bool alpha)
{
    QImage picture(side, side, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < side; ++x)
            row[x] = drawnPixel(x, y, side, alpha);
    }
    return picture;
}

// The same in 16 bits a channel, each 8-bit value v as v * 257.
QImage deepPicture(int side, bool alpha)
{
    QImage picture(side, side, alpha ? QImage::Format_RGBA64 : QImage::Format_RGBX64);
    for (int y = 0; y < side; ++y) {
        auto *row = reinterpret_cast<QRgba64 *>(picture.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const QRgb pixel = drawnPixel(x, y, side, alpha);
            row[x] = QRgba64::fromRgba64(quint16(qRed(pixel) * 257), quint16(qGreen(pixel) * 257),
                                         quint16(qBlue(pixel) * 257), quint16(qAlpha(pixel) * 257));
        }
    }
    return picture;
}

int greyOf(int x, int y, int side)
{
    return (x + y) * 255 / (2 * side - 2);
}

QImage greyPicture(int side, bool deep)
{
    QImage picture(side, side, deep ? QImage::Format_Grayscale16 : QImage::Format_Grayscale8);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            if (deep)
                reinterpret_cast<quint16 *>(picture.scanLine(y))[x] = quint16(greyOf(x, y, side) * 257);
            else
                picture.scanLine(y)[x] = uchar(greyOf(x, y, side));
        }
    }
    return picture;
}

// A picture of a palette of 256 colours, a square of 64 x 64 pixels of each.
QImage palettePicture(int side)
{
    QImage picture(side, side, QImage::Format_Indexed8);
    QVector<QRgb> colours;
    for (int i = 0; i < 256; ++i)
        colours << qRgb(i, (i * 37) % 256, 255 - i);
    picture.setColorTable(colours);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            picture.scanLine(y)[x] = uchar(((x / 64) + 16 * (y / 64)) % 256);
    }
    return picture;
}

QByteArray encoded(const QImage &picture, const char *format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    return writer.write(picture) ? bytes : QByteArray();
}

// A CMYK JPEG of the picture, as the Adobe convention stores it (no ink at 255): C, M, Y of the
// picture's red, green and blue and no black. Qt writes no CMYK, so the JPEG library does.
QByteArray cmykJpeg(const QImage &picture, bool progressive)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(picture.width());
    info.image_height = JDIMENSION(picture.height());
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(size_t(4 * picture.width()));
    while (int(info.next_scanline) < picture.height()) {
        const auto *pixels = reinterpret_cast<const QRgb *>(picture.constScanLine(int(info.next_scanline)));
        for (int x = 0; x < picture.width(); ++x) {
            row[size_t(4 * x)] = uchar(qRed(pixels[x]));
            row[size_t(4 * x + 1)] = uchar(qGreen(pixels[x]));
            row[size_t(4 * x + 2)] = uchar(qBlue(pixels[x]));
            row[size_t(4 * x + 3)] = 255;
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    const QByteArray bytes(reinterpret_cast<const char *>(buffer), int(size));
    std::free(buffer);
    jpeg_destroy_compress(&info);
    return bytes;
}

// A GIF of the picture of a palette, each pixel a code of 9 bits: a clear code before every 250
// pixels keeps the code table from growing.
QByteArray gifOf(const QImage &picture)
{
    using namespace orvextest::crafted::detail;
    constexpr int kClear = 256;
    constexpr int kEnd = 257;
    constexpr int kPixelsBetweenClears = 250;
    QByteArray colours;
    for (const QRgb colour : picture.colorTable())
        colours += char(qRed(colour)) + QByteArray(1, char(qGreen(colour))) + char(qBlue(colour));
    CodePacker codes;
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (count++ % kPixelsBetweenClears == 0)
                codes.put(kClear, 9);
            codes.put(picture.constScanLine(y)[x], 9);
        }
    }
    codes.put(kEnd, 9);
    return "GIF89a" + le16(picture.width()) + le16(picture.height()) + QByteArray("\xF7\x00\x00", 3) + colours + "\x2c"
        + le16(0) + le16(0) + le16(picture.width()) + le16(picture.height()) + QByteArray("\x00\x08", 2)
        + subBlocks(codes.bytes()) + ';';
}

QByteArray svgNamingImage(const QString &name, int side)
{
    const QByteArray length = QByteArray::number(side);
    return "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\""
        + length + "\" height=\"" + length + "\">\n<image x=\"0\" y=\"0\" width=\"" + length + "\" height=\"" + length
        + "\" xlink:href=\"" + name.toUtf8() + "\"/>\n</svg>\n";
}

// What the file's own headers say it is: a PNG's bit depth and colour type, a JPEG's frame (baseline
// or progressive) and components, so that each row holds the picture it names.
QString formatOf(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG"))
        return QStringLiteral("PNG, %1 bits, colour type %2").arg(quint8(bytes.at(24))).arg(quint8(bytes.at(25)));
    if (bytes.startsWith("\xFF\xD8")) {
        const int baseline = bytes.indexOf("\xFF\xC0");
        const int frame = baseline >= 0 ? baseline : bytes.indexOf("\xFF\xC2");
        return QStringLiteral("JPEG, %1, %2 components")
            .arg(baseline >= 0 ? "baseline" : "progressive")
            .arg(frame >= 0 ? quint8(bytes.at(frame + 9)) : 0);
    }
    if (bytes.startsWith("GIF89a"))
        return QStringLiteral("GIF");
    if (bytes.startsWith("BM"))
        return QStringLiteral("BMP");
    return bytes.startsWith("<?xml") ? QStringLiteral("SVG") : QString();
}

// A file of a row: its bytes, and for an SVG picture the 16-bit PNG it names beside it.
struct OrdinaryPicture
{
    QByteArray bytes;
    QByteArray named;
    // What the picture shows, and how far a channel of what is read may lie from it.
    QImage shown;
    int tolerance = 0;
};

using MakePicture = std::function<OrdinaryPicture(int side)>;

// A pixel the picture shows at a place.
struct ShownPixel
{
    QPoint at;
    QRgb colour;
};

// The picture's pixels at a few places, from the top left quarter to the bottom right, each in the
// middle of a check of 128 pixels, away from the edges that JPEG blurs.
QVector<ShownPixel> pixelsShown(const QImage &shown)
{
    QVector<ShownPixel> pixels;
    for (const QPointF &at : {QPointF(0.25, 0.25), QPointF(0.5, 0.5), QPointF(0.75, 0.6), QPointF(0.1, 0.9)}) {
        const QPoint place(int(at.x() * shown.width()) / 128 * 128 + 64, int(at.y() * shown.height()) / 128 * 128 + 64);
        pixels << ShownPixel{place, shown.pixelColor(place).rgba()};
    }
    return pixels;
}

bool showsAlike(const QImage &read, const QVector<ShownPixel> &shown, int tolerance, QString &difference)
{
    using Channel = int (*)(QRgb);
    for (const ShownPixel &pixel : shown) {
        const QRgb got = read.pixelColor(pixel.at).rgba();
        for (const Channel channel : {Channel(qRed), Channel(qGreen), Channel(qBlue), Channel(qAlpha)}) {
            if (std::abs(channel(got) - channel(pixel.colour)) > tolerance) {
                difference = QStringLiteral("at %1, %2: %3 for %4")
                                 .arg(pixel.at.x())
                                 .arg(pixel.at.y())
                                 .arg(got, 8, 16)
                                 .arg(pixel.colour, 8, 16);
                return false;
            }
        }
    }
    return true;
}

// Moves the file's times, so that the next read reads it anew.
bool touch(const QString &path)
{
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), nullptr, 0) == 0;
}

} // namespace ordinarypictures

Q_DECLARE_METATYPE(ordinarypictures::MakePicture)

// Every ordinary picture within the texture's bound is read, every time, by the picture reader as users
// get it: ORVEX_TEST_PICTURE_READER names that reader (built without the sanitizers, with the C
// library's allocator and its arenas per thread) where the tests are built with them. The reader takes
// its real limits, on a machine of eight processors as it sees it, whatever the machine has.
class TestOrdinaryPictures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const QString reader = qEnvironmentVariable("ORVEX_TEST_PICTURE_READER");
        if (reader.isEmpty())
            return;
        QVERIFY2(QFileInfo(reader).isExecutable(),
                 qPrintable(QStringLiteral("The picture reader %1 is not built (scripts/test builds it).").arg(reader)));
        PictureProcess::setProgram(reader);
        // The reader's pool of threads is the one of an eight-processor machine, whatever this one has.
        const QString eightProcessors = qEnvironmentVariable("ORVEX_TEST_EIGHT_PROCESSORS");
        QVERIFY2(!eightProcessors.isEmpty(), "ORVEX_TEST_EIGHT_PROCESSORS names no library");
        qputenv("LD_PRELOAD", QFile::encodeName(eightProcessors));
        QProcess count;
        count.start(QStringLiteral("nproc"), QStringList());
        QVERIFY(count.waitForFinished());
        QCOMPARE(count.readAllStandardOutput().trimmed(), QByteArray("8"));
    }
    void cleanupTestCase()
    {
        qunsetenv("LD_PRELOAD");
        PictureProcess::setProgram(QString());
    }

    // Each function takes a share of the table, so that CTest runs them side by side (PARTS).
    void everyOrdinaryPngIsRead_data() { addOrdinaryRows(Group::Png); }
    void everyOrdinaryPngIsRead() { readEveryTime(); }
    void everyOrdinaryJpegIsRead_data() { addOrdinaryRows(Group::Jpeg); }
    void everyOrdinaryJpegIsRead() { readEveryTime(); }
    void everyOtherOrdinaryPictureIsRead_data() { addOrdinaryRows(Group::Other); }
    void everyOtherOrdinaryPictureIsRead() { readEveryTime(); }

    // Qt's pool at its eight threads, each allocating, in a reader under its limits: the threads take
    // no arena of their own (64 MB of address space each), so the picture's memory is still had.
    void poolThreadsLeaveThePictureItsMemory_data()
    {
        QTest::addColumn<int>("megabytes");
        QTest::newRow("256 MB") << 256;
        QTest::newRow("1 GB") << 1024;
    }
    void poolThreadsLeaveThePictureItsMemory()
    {
        QFETCH(int, megabytes);
        const QString probe = qEnvironmentVariable("ORVEX_TEST_POOL_PROBE");
        QVERIFY2(QFileInfo(probe).isExecutable(),
                 qPrintable(QStringLiteral("The pool probe %1 is not built (scripts/test builds it).").arg(probe)));
        QProcess process;
        process.start(probe, {QString::number(megabytes)});
        QVERIFY(process.waitForFinished());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.readAllStandardOutput().trimmed(),
                 QByteArray("pool threads at once: 8; picture memory: had"));
        QCOMPARE(process.exitCode(), 0);
    }

private:
    enum class Group { Png, Jpeg, Other };

    static void addOrdinaryRows(Group group)
    {
        using namespace ordinarypictures;
        QTest::addColumn<MakePicture>("make");
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("format");
        const auto lossless = [](const char *format, std::function<QImage(int)> draw, std::function<QImage(int)> shown) {
            return MakePicture([=](int side) { return OrdinaryPicture{encoded(draw(side), format), {}, shown(side), 1}; });
        };
        const auto drawn = [](bool alpha) { return [alpha](int side) { return drawnPicture(side, alpha); }; };
        const auto deep = [](bool alpha) { return [alpha](int side) { return deepPicture(side, alpha); }; };
        const auto grey = [](bool deepGrey) { return [deepGrey](int side) { return greyPicture(side, deepGrey); }; };
        const auto jpeg = [](std::function<QImage(int)> draw, bool progressive) {
            return MakePicture([=](int side) {
                const QImage picture = draw(side);
                return OrdinaryPicture{encoded(picture, "JPEG", progressive), {}, picture, 12};
            });
        };
        const auto cmyk = [](bool progressive) {
            return MakePicture([=](int side) {
                const QImage picture = drawnPicture(side, false);
                return OrdinaryPicture{cmykJpeg(picture, progressive), {}, picture, 12};
            });
        };
        if (group == Group::Png) {
            QTest::newRow("PNG, 8-bit RGB") << lossless("PNG", drawn(false), drawn(false)) << 1024 << "PNG, 8 bits, colour type 2";
            QTest::newRow("PNG, 16-bit RGB") << lossless("PNG", deep(false), drawn(false)) << 1024 << "PNG, 16 bits, colour type 2";
            QTest::newRow("PNG, 16-bit RGB, 2048 x 2048") << lossless("PNG", deep(false), drawn(false)) << 2048
                                                          << "PNG, 16 bits, colour type 2";
            QTest::newRow("PNG, 8-bit RGBA") << lossless("PNG", drawn(true), drawn(true)) << 1024 << "PNG, 8 bits, colour type 6";
            QTest::newRow("PNG, 16-bit RGBA") << lossless("PNG", deep(true), drawn(true)) << 1024 << "PNG, 16 bits, colour type 6";
            QTest::newRow("PNG, 8-bit grey") << lossless("PNG", grey(false), grey(false)) << 2048 << "PNG, 8 bits, colour type 0";
            QTest::newRow("PNG, 16-bit grey") << lossless("PNG", grey(true), grey(false)) << 1024 << "PNG, 16 bits, colour type 0";
            QTest::newRow("PNG, palette") << lossless("PNG", palettePicture, palettePicture) << 1024 << "PNG, 8 bits, colour type 3";
        }
        if (group == Group::Jpeg) {
            QTest::newRow("JPEG, grey, baseline") << jpeg(grey(false), false) << 1024 << "JPEG, baseline, 1 components";
            QTest::newRow("JPEG, grey, baseline, 4096 x 4096") << jpeg(grey(false), false) << 4096 << "JPEG, baseline, 1 components";
            QTest::newRow("JPEG, grey, progressive") << jpeg(grey(false), true) << 2048 << "JPEG, progressive, 1 components";
            QTest::newRow("JPEG, RGB, baseline") << jpeg(drawn(false), false) << 1024 << "JPEG, baseline, 3 components";
            QTest::newRow("JPEG, RGB, progressive") << jpeg(drawn(false), true) << 1024 << "JPEG, progressive, 3 components";
            QTest::newRow("JPEG, CMYK, baseline") << cmyk(false) << 1024 << "JPEG, baseline, 4 components";
            QTest::newRow("JPEG, CMYK, progressive") << cmyk(true) << 2048 << "JPEG, progressive, 4 components";
        }
        if (group == Group::Other) {
            QTest::newRow("GIF") << MakePicture([](int side) {
                const QImage picture = palettePicture(side);
                return OrdinaryPicture{gifOf(picture), {}, picture, 0};
            }) << 1024 << "GIF";
            QTest::newRow("BMP") << lossless("BMP", drawn(false), drawn(false)) << 1024 << "BMP";
            // The drawing of an image with transparency takes Qt's pool of threads in the reader.
            const auto svg = [](bool alpha) {
                return MakePicture([=](int side) {
                    return OrdinaryPicture{svgNamingImage(QStringLiteral("deep.png"), side),
                                           encoded(deepPicture(side, alpha), "PNG"), drawnPicture(side, alpha), 2};
                });
            };
            QTest::newRow("SVG naming a 16-bit RGB PNG") << svg(false) << 1024 << "SVG";
            QTest::newRow("SVG naming a 16-bit RGBA PNG") << svg(true) << 1024 << "SVG";
        }
    }

    // Reads the row's picture 20 times anew through the reader, none refused.
    static void readEveryTime()
    {
        using namespace ordinarypictures;
        QFETCH(MakePicture, make);
        QFETCH(int, side);
        QFETCH(QString, format);
        const OrdinaryPicture made = make(side);
        QCOMPARE(formatOf(made.bytes), format);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("picture"));
        QVERIFY(putFileBytes(path, made.bytes));
        if (!made.named.isEmpty()) {
            QVERIFY(formatOf(made.named).startsWith(QStringLiteral("PNG, 16 bits")));
            QVERIFY(putFileBytes(dir.filePath(QStringLiteral("deep.png")), made.named));
        }
        const QVector<ShownPixel> shown = pixelsShown(made.shown);
        for (int read = 1; read <= kReads; ++read) {
            QVERIFY(touch(path));
            QString reason;
            const QImage picture = readPictureFile(path, kMostPixels, reason);
            QVERIFY2(!picture.isNull(), qPrintable(QStringLiteral("read %1: %2").arg(read).arg(reason)));
            QCOMPARE(picture.size(), QSize(side, side));
            QString difference;
            QVERIFY2(showsAlike(picture, shown, made.tolerance, difference), qPrintable(difference));
        }
    }
};

ORVEX_TEST(TestOrdinaryPictures)
#include "tst_OrdinaryPictures.moc"
