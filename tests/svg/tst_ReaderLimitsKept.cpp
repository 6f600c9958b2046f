#include "common/CraftedPictures.h"
#include "common/TestMain.h"
#include "pictures/PictureLimits.h"
#include "pictures/PictureProcess.h"
#include "svg/PictureFile.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The readers started while the count is the start watch.
std::atomic<int> g_readersCounted{0};

void countReader(qint64)
{
    ++g_readersCounted;
}

// The reader stopped as it started.
std::atomic<qint64> g_stoppedReader{-1};

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray pngOf(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

QImage filledPicture(int side, const QColor &colour)
{
    QImage picture(side, side, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

// A PNG of a red square of the side with a private chunk of the bytes after its header, which a decoder
// passes over.
QByteArray paddedPng(int side, int paddingBytes)
{
    QByteArray bytes = pngOf(filledPicture(side, Qt::red));
    constexpr int kAfterHeader = 8 + 25;
    bytes.insert(kAfterHeader, orvextest::crafted::detail::pngChunk("prVt", QByteArray(paddingBytes, 'p')));
    return bytes;
}

// An SVG picture of 32 x 16 on green with an image of each name side by side, 16 x 16 each.
QByteArray svgOfTwoImages(const QByteArray &left, const QByteArray &right)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"32\" "
           "height=\"16\">\n<rect width=\"32\" height=\"16\" fill=\"#00ff00\"/>\n"
           "<image x=\"0\" y=\"0\" width=\"16\" height=\"16\" xlink:href=\""
        + left + "\"/>\n<image x=\"16\" y=\"0\" width=\"16\" height=\"16\" xlink:href=\"" + right + "\"/>\n</svg>\n";
}

// The picture reader under the limits of the picture with an hour before its deadline, and no more
// than a second of processor time where the row asks so.
bool g_oneProcessorSecond = false;

PictureReply readWithinTheRowsLimits(const PictureRequest &request)
{
    PictureLimits limits = PictureLimit::of(request.maxPixels, request.bytes.size());
    limits.deadlineSeconds = 3600;
    if (g_oneProcessorSecond)
        limits.processorSeconds = 1;
    return PictureProcess::read(request, limits);
}

PictureReply readWithADeadlineOfASecond(const PictureRequest &request)
{
    PictureLimits limits = PictureLimit::of(request.maxPixels, request.bytes.size());
    limits.deadlineSeconds = 1;
    return PictureProcess::read(request, limits);
}

constexpr qint64 kBoundOfTheCrafted = qint64(4096) * 4096;

} // namespace

// What the picture reader's limits stop, and what the program keeps of it: the deadline the program
// itself gives, the refusals that belong to the picture, the bytes of an SVG picture's images
// together, and the home that serves no more.
class TestReaderLimitsKept : public QObject
{
    Q_OBJECT
private slots:
    // A reader that gives nothing (stopped as it starts) is ended at the deadline the program gives a
    // picture: four times its processor time (2 s and one more for each 4 million pixels of the bound
    // begun) and 10 s, not earlier.
    void theProgramsOwnDeadlineEndsAReaderThatGivesNothing()
    {
        PictureRequest request;
        request.kind = PictureRequest::Kind::Raster;
        request.decoder = "png";
        request.maxPixels = 64 * 64;
        request.bytes = pngOf(filledPicture(4, Qt::red));
        const qint64 processorSeconds = 2 + (request.maxPixels + 3999999) / 4000000;
        const qint64 deadlineSeconds = 4 * processorSeconds + 10;
        g_stoppedReader = -1;
        PictureProcess::setStartWatch([](qint64 reader) {
            ::kill(pid_t(reader), SIGSTOP);
            g_stoppedReader = reader;
        });
        // A reader kept a minute past the deadline is ended from outside, which the reason then says.
        std::mutex mutex;
        std::condition_variable condition;
        bool read = false;
        std::thread guard([&] {
            std::unique_lock<std::mutex> lock(mutex);
            if (!condition.wait_for(lock, std::chrono::seconds(deadlineSeconds + 60), [&] { return read; })
                && g_stoppedReader.load() > 0)
                ::kill(pid_t(g_stoppedReader.load()), SIGKILL);
        });
        QElapsedTimer waited;
        waited.start();
        const PictureReply reply = PictureProcess::read(request);
        const qint64 waitedMs = waited.elapsed();
        {
            const std::lock_guard<std::mutex> lock(mutex);
            read = true;
        }
        condition.notify_one();
        guard.join();
        PictureProcess::setStartWatch(nullptr);
        QVERIFY(reply.picture.isNull());
        QCOMPARE(reply.reason, QStringLiteral("The picture is not read within %1 s.").arg(deadlineSeconds));
        QVERIFY(!reply.lasting);
        QVERIFY2(waitedMs >= deadlineSeconds * 1000, qPrintable(QString::number(waitedMs)));
    }

    // A picture that passes the reader's memory or processor time is refused so, and the refusal is
    // kept: the next read of the unchanged file is refused alike without a reader.
    void aRefusalOfTheLimitsIsGivenAgainWithoutAReader_data()
    {
        QTest::addColumn<orvextest::CraftedPicture>("picture");
        QTest::addColumn<bool>("oneProcessorSecond");
        QTest::addColumn<QString>("refusal");
        const QByteArray texts = orvextest::craftedBytes(orvextest::CraftedPicture::PngOfTexts);
        QTest::newRow("memory") << orvextest::CraftedPicture::PngOfTexts << false
                                << QStringLiteral("The picture takes more than %1 MB of memory to read.")
                                       .arg((64 * 1048576 + 2 * texts.size() + 16 * kBoundOfTheCrafted + 1048575) / 1048576);
        QTest::newRow("processor time") << orvextest::CraftedPicture::GifOfLongRuns << true
                                        << QStringLiteral("The picture takes more than 1 s of processor time to read.");
    }
    void aRefusalOfTheLimitsIsGivenAgainWithoutAReader()
    {
        QFETCH(orvextest::CraftedPicture, picture);
        QFETCH(bool, oneProcessorSecond);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("crafted"));
        QVERIFY(writeBytes(path, orvextest::craftedBytes(picture)));
        g_oneProcessorSecond = oneProcessorSecond;
        PictureFile::setReader(&readWithinTheRowsLimits);
        g_readersCounted = 0;
        PictureProcess::setStartWatch(&countReader);
        QString first;
        const QImage firstRead = readPictureFile(path, kBoundOfTheCrafted, first);
        const int readersFirst = g_readersCounted.exchange(0);
        QString second;
        const QImage secondRead = readPictureFile(path, kBoundOfTheCrafted, second);
        const int readersSecond = g_readersCounted.load();
        PictureProcess::setStartWatch(nullptr);
        PictureFile::setReader(&PictureProcess::read);
        g_oneProcessorSecond = false;
        QVERIFY(firstRead.isNull());
        QCOMPARE(first, refusal);
        QCOMPARE(readersFirst, 1);
        QVERIFY(secondRead.isNull());
        QCOMPARE(second, refusal);
        QCOMPARE(readersSecond, 0);
    }

    // The files an SVG picture's images name are read within one total, that of the picture's own
    // bound (8 bytes a pixel and 1 MB): two images of 600 KB each pass alone, not together; the second
    // is left out, named.
    void anSvgPicturesImagesAreReadWithinOneTotal()
    {
        constexpr qint64 kBound = 64 * 64;
        const qint64 total = 8 * kBound + 1024 * 1024;
        const QByteArray image = paddedPng(16, 600 * 1024);
        QVERIFY(image.size() < total && 2 * image.size() > total);
        QTemporaryDir dir;
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("first.png")), image));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("second.png")), image));
        const QString path = dir.filePath(QStringLiteral("two.svg"));
        QVERIFY(writeBytes(path, svgOfTwoImages("first.png", "second.png")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                               "^The picture second\\.png of the drawing cannot be read \\(.+\\); it is left out\\.$")));
        QString reason;
        const QImage picture = readPictureFile(path, kBound, reason);
        QVERIFY2(!picture.isNull(), qPrintable(reason));
        QCOMPARE(picture.size(), QSize(32, 16));
        QCOMPARE(picture.pixelColor(8, 8), QColor(Qt::red));
        QCOMPARE(picture.pixelColor(24, 8), QColor(Qt::green));
    }

    // An image missing at one read of an SVG picture is drawn at the next, once its file is there.
    void anImageMissingAtOneReadIsDrawnAtTheNext()
    {
        QTemporaryDir dir;
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("first.png")), pngOf(filledPicture(16, Qt::red))));
        const QString path = dir.filePath(QStringLiteral("later.svg"));
        QVERIFY(writeBytes(path, svgOfTwoImages("first.png", "later.png")));
        QString reason;
        const QImage before = readPictureFile(path, 64 * 64, reason);
        QVERIFY2(!before.isNull(), qPrintable(reason));
        QCOMPARE(before.pixelColor(24, 8), QColor(Qt::green));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("later.png")), pngOf(filledPicture(16, Qt::blue))));
        const QImage after = readPictureFile(path, 64 * 64, reason);
        QVERIFY2(!after.isNull(), qPrintable(reason));
        QCOMPARE(after.pixelColor(8, 8), QColor(Qt::red));
        QCOMPARE(after.pixelColor(24, 8), QColor(Qt::blue));
    }

    // A home that answers no order (stopped) is ended at the picture's deadline, and the next picture
    // has a home of its own that reads it within the program's own deadline.
    void aStoppedHomeIsNotAskedAgain()
    {
        const PictureRequest request = [] {
            PictureRequest made;
            made.kind = PictureRequest::Kind::Raster;
            made.decoder = "png";
            made.maxPixels = 64 * 64;
            made.bytes = pngOf(filledPicture(4, Qt::red));
            return made;
        }();
        QVERIFY2(!PictureProcess::read(request).picture.isNull(), "a home to stop");
        const qint64 home = PictureProcess::homeProcessId();
        QVERIFY(home > 0);
        QCOMPARE(::kill(pid_t(home), SIGSTOP), 0);
        const PictureReply stopped = readWithADeadlineOfASecond(request);
        QCOMPARE(stopped.reason, QStringLiteral("The picture is not read within 1 s."));
        g_readersCounted = 0;
        PictureProcess::setStartWatch(&countReader);
        const PictureReply next = PictureProcess::read(request);
        PictureProcess::setStartWatch(nullptr);
        const qint64 nextHome = PictureProcess::homeProcessId();
        if (nextHome == home)
            ::kill(pid_t(home), SIGKILL);
        QVERIFY2(!next.picture.isNull(), qPrintable(next.reason));
        QCOMPARE(next.picture.pixelColor(1, 1), QColor(Qt::red));
        QCOMPARE(g_readersCounted.load(), 1);
        QVERIFY(nextHome != home);
        // The stopped home was collected: the program has no child of its number.
        siginfo_t ended{};
        QCOMPARE(::waitid(P_PID, id_t(home), &ended, WEXITED | WNOHANG | WNOWAIT), -1);
    }
};

ORVEX_TEST(TestReaderLimitsKept)
#include "tst_ReaderLimitsKept.moc"
