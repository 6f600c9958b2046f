#include "FileIdentitySeam.h"
#include "common/CraftedPictures.h"
#include "common/HeapPeak.h"
#include "common/PictureSamples.h"
#include "common/ProcessTraces.h"
#include "common/RaisedWarnings.h"
#include "common/TestMain.h"
#include "common/UnhurriedReader.h"
#include "common/WriteFailure.h"
#include "pictures/PictureLimits.h"
#include "pictures/PictureProcess.h"
#include "pictures/PictureWire.h"
#include "svg/PictureFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace orvextest;
using namespace orvextest::picturebytes;

namespace {

// The bound of a texture and of an image element.
constexpr qint64 kMostPixels = qint64(4096) * 4096;
// A decoded picture at the bound takes 4 bytes a pixel.
constexpr qint64 kBoundBytes = 4 * kMostPixels;
// A picture's name a warning gives whole: a line's worth of characters.
constexpr int kLongestNameWhole = 1000;

// The bytes of a small picture of a format.
using PictureBytes = std::function<QByteArray()>;

QByteArray savedAs(const QImage &picture, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

QImage colouredPicture(int width, int height, const QColor &colour)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

QByteArray svgOfSize(const QByteArray &size)
{
    return "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" " + size
        + ">\n<rect x=\"0\" y=\"0\" width=\"100%\" height=\"100%\" fill=\"#0000ff\"/>\n</svg>\n";
}

// The picture of a file of the bytes, named as a PNG.
QImage readPictureBytes(const QByteArray &bytes, qint64 maxPixels, QString &reason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    if (!putFileBytes(path, bytes)) {
        reason = QStringLiteral("not written");
        return QImage();
    }
    return readPictureFile(path, maxPixels, reason);
}

// The debug lines of the pictures decoded while the function runs.
QStringList g_decodes;
std::mutex g_decodesMutex;

void recordDecode(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const std::lock_guard<std::mutex> lock(g_decodesMutex);
    if (type == QtDebugMsg && QLatin1String(context.category) == QLatin1String("orvex.pictures"))
        g_decodes << message;
}

QStringList decodesOf(const std::function<void()> &read)
{
    g_decodes.clear();
    QLoggingCategory::setFilterRules(QStringLiteral("orvex.pictures.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(recordDecode);
    read();
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    return g_decodes;
}

// The pictures of files the function has read (decoded, drawn or refused), among the debug lines of
// the pictures.
QStringList readsOf(const std::function<void()> &read)
{
    const QStringList lines = decodesOf(read);
    return lines.filter(QRegularExpression(QStringLiteral("^(Decoded|Refused) the picture ")));
}

// The folder of temporary files while it lives, a new empty one.
class TemporaryFolder
{
public:
    TemporaryFolder() : m_previous(qgetenv("TMPDIR")) { qputenv("TMPDIR", QFile::encodeName(m_dir.path())); }
    ~TemporaryFolder() { qputenv("TMPDIR", m_previous); }

    QStringList files() const
    {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
};

// Readers of the tests (PictureFile::setReader): the picture reader ended from outside as soon as
// it started, or stopped then and waited for until a deadline of a second.
PictureReply readEndedFromOutside(const PictureRequest &request)
{
    PictureProcess::setStartWatch([](qint64 id) { ::kill(pid_t(id), SIGKILL); });
    const PictureReply reply = PictureProcess::read(request);
    PictureProcess::setStartWatch(nullptr);
    return reply;
}

// The picture reader given a deadline a day away.
PictureReply readWithADeadlineADayAway(const PictureRequest &request)
{
    PictureLimits limits = PictureLimit::of(request.maxPixels, request.bytes.size());
    limits.deadlineSeconds = 24 * 3600;
    return PictureProcess::read(request, limits);
}

PictureReply readStoppedPastADeadline(const PictureRequest &request)
{
    PictureLimits limits = PictureLimit::of(request.maxPixels, request.bytes.size());
    limits.deadlineSeconds = 1;
    PictureProcess::setStartWatch([](qint64 id) { ::kill(pid_t(id), SIGSTOP); });
    const PictureReply reply = PictureProcess::read(request, limits);
    PictureProcess::setStartWatch(nullptr);
    return reply;
}

// A reading that fails for want of the machine, not for the picture.
enum class FailedReading { EndedFromOutside, PastTheDeadline, NotStarted, HomeEndsAtOnce };

// The reader of the failure from now on, in the folder: the tests' own, or a picture reader's program
// that is not there or one that ends at once; the program started as the reader from now on.
QString failReadingsSo(FailedReading failure, const QString &folder)
{
    switch (failure) {
    case FailedReading::EndedFromOutside:
        PictureFile::setReader(&readEndedFromOutside);
        break;
    case FailedReading::PastTheDeadline:
        PictureFile::setReader(&readStoppedPastADeadline);
        break;
    case FailedReading::NotStarted: {
        const QString missing = folder + QStringLiteral("/no-reader");
        PictureProcess::setProgram(missing);
        return missing;
    }
    case FailedReading::HomeEndsAtOnce: {
        const QString ending = folder + QStringLiteral("/ending-reader");
        putFileBytes(ending, "#!/bin/sh\nexit 3\n");
        QFile::setPermissions(ending, QFile::ReadOwner | QFile::ExeOwner);
        PictureProcess::setProgram(ending);
        return ending;
    }
    }
    return PictureProcess::programPath();
}

// The readers started while the watch is set, each with its parent (from /proc/<id>/stat, "id (name)
// state parent …").
std::vector<std::pair<qint64, qint64>> g_readersStarted;

void recordReader(qint64 reader)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(reader));
    QByteArray line;
    if (stat.open(QIODevice::ReadOnly))
        line = stat.readAll();
    g_readersStarted.emplace_back(reader, line.mid(line.lastIndexOf(')') + 2).split(' ').value(1).toLongLong());
}

void readAsUsersDo()
{
    PictureFile::setReader(&PictureProcess::read);
    PictureProcess::setProgram(QString());
}

// The way a folder's name is turned from a public folder to a private one while pictures of the
// public folder are read: a link to it replaced by a link to the other (an atomic rename of a new
// link over it) as each reader starts, or over and over by a thread; or the two folders exchanged
// (renameat2) as each reader starts.
enum class FolderTurn { LinkAtStart, LinkOverAndOver, FoldersExchangedAtStart };

// The public folder pub and the private folder priv of the root, and the name L or pub the pictures
// are read through, turned to the private folder and back.
class TurnedFolder
{
public:
    TurnedFolder(const QString &root, FolderTurn turn) : m_root(root), m_turn(turn) {}

    QString readThrough() const { return m_root + (m_turn == FolderTurn::FoldersExchangedAtStart ? "/pub" : "/L"); }

    bool turn(bool toPrivate)
    {
        if (m_turn == FolderTurn::FoldersExchangedAtStart) {
            if (toPrivate == m_exchanged)
                return true;
            m_exchanged = toPrivate;
            return ::renameat2(AT_FDCWD, name("/pub").constData(), AT_FDCWD, name("/priv").constData(),
                               RENAME_EXCHANGE)
                == 0;
        }
        const QByteArray link = name("/L");
        const QByteArray next = link + ".next";
        ::unlink(next.constData());
        return ::symlink(toPrivate ? "priv" : "pub", next.constData()) == 0
            && ::rename(next.constData(), link.constData()) == 0;
    }

private:
    QByteArray name(const char *last) const { return QFile::encodeName(m_root + QLatin1String(last)); }

    QString m_root;
    FolderTurn m_turn;
    bool m_exchanged = false;
};

// The folder the start watch turns to the private one as each reader starts: after the SVG picture
// was read, before the reader asks for its image.
TurnedFolder *g_turnedAtStart = nullptr;

void turnAtStart(qint64)
{
    g_turnedAtStart->turn(true);
}

// Whether any pixel of the picture has the colour.
bool holdsColour(const QImage &picture, const QColor &colour)
{
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixelColor(x, y) == colour)
                return true;
        }
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(PictureBytes)
Q_DECLARE_METATYPE(FailedReading)
Q_DECLARE_METATYPE(FolderTurn)

// The gate of every picture read: a picture is decoded only where its decoded size is known from its
// own headers before it is decoded and within the bound, whatever the format and the file's name, and
// an SVG picture is drawn by the program's own reader, whose images go through the gate.
class TestPictureFile : public QObject
{
    Q_OBJECT
private slots:
    // The reader home runs from the first read on, for the program's life: what a test finds left
    // behind is its readers'.
    void initTestCase()
    {
        QString reason;
        const QImage first = readPictureBytes(savedAs(colouredPicture(4, 4, Qt::red), "PNG"), kMostPixels, reason);
        QVERIFY2(!first.isNull(), qPrintable(reason));
        QVERIFY(PictureProcess::homeProcessId() > 0);
    }

    // Every picture is read by a reader of its own, never the home: a process the home made as a child
    // of the program, which collects it.
    void eachPictureHasAReaderOfItsOwn()
    {
        const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
        QTemporaryDir dir;
        g_readersStarted.clear();
        PictureProcess::setStartWatch(&recordReader);
        for (const QColor &colour : colours) {
            QString reason;
            const QImage read = readPictureBytes(savedAs(colouredPicture(8, 8, colour), "PNG"), kMostPixels, reason);
            QVERIFY2(!read.isNull(), qPrintable(reason));
            QCOMPARE(read.pixelColor(4, 4), colour);
        }
        PictureProcess::setStartWatch(nullptr);
        const qint64 home = PictureProcess::homeProcessId();
        QCOMPARE(int(g_readersStarted.size()), 3);
        QSet<qint64> readers;
        for (const auto &[reader, parent] : g_readersStarted) {
            QCOMPARE(parent, qint64(::getpid()));
            QVERIFY(reader != home);
            readers.insert(reader);
        }
        QCOMPARE(readers.size(), 3);
    }

    // A picture whose headers hide a size past the bound is refused naming its size, in a heap of less
    // than one picture at the bound; an SVG picture draws, its image's file refused by the gate (the
    // pipe it names never opened).
    void aPictureIsDecodedOnlyWithinItsBound_data() { addPictureSampleRows(); }
    void aPictureIsDecodedOnlyWithinItsBound()
    {
        QFETCH(PictureSample, sample);
        QFETCH(QString, fileName);
        QTemporaryDir dir;
        PictureSamples samples(dir.path());
        const QString path = samples.write(sample, fileName);
        QVERIFY(!path.isEmpty() && samples.pipeIsReady());
        QVERIFY(QFileInfo(path).size() < 1024 * 1024);
        samples.expectNamedFileLeftOut(sample);
        QString reason;
        heap::startCounting();
        const QImage picture = readPictureFile(path, kMostPixels, reason);
        heap::stopCounting();
        const QString refusal = PictureSamples::refusal(sample, kMostPixels);
        QCOMPARE(reason, refusal);
        QCOMPARE(picture.isNull(), !refusal.isEmpty());
        if (!picture.isNull()) {
            QCOMPARE(picture.size(), QSize(16, 16));
            QCOMPARE(picture.pixelColor(8, 8), QColor(Qt::green));
        }
        QVERIFY2(!samples.pipeWasOpened(), "the pipe was opened");
        if (heap::isCounted())
            QVERIFY2(heap::peakBytes() < kBoundBytes, qPrintable(QString::number(heap::peakBytes())));
    }

    // A picture within every bound its headers give whose decoder would read it larger, or work on it
    // for minutes or gigabytes, is refused, the limit it passed named: it is decoded by the picture
    // reader in a process of its own, whose limits of memory and processor time end it; this process
    // holds no more than a picture at the bound, and the reader leaves no process, handle, file or
    // memory it shared.
    void aPictureIsDecodedWithinTheReadersLimits_data()
    {
        addCraftedPictureRows(CraftedRows::StoppedBeforeProcessorTime);
    }
    void aPictureIsDecodedWithinTheReadersLimits() { refuseCraftedPicture(); }
    // The same, for the pictures that only the limit of processor time stops.
    void aPictureWorkedOnTooLongIsStoppedByTheProcessorLimit_data()
    {
        addCraftedPictureRows(CraftedRows::StoppedByProcessorTime);
    }
    void aPictureWorkedOnTooLongIsStoppedByTheProcessorLimit() { refuseCraftedPicture(); }

    // The pixels the reader decoded come back in memory it shares with this process, not copied
    // through this process's heap, whether the decoder wrote them there or the reader converted them
    // first; the picture holds every pixel of the file as it was saved.
    void aDecodedPictureIsNotCopiedIntoTheHeap_data()
    {
        QTest::addColumn<QImage::Format>("savedFormat");
        QTest::newRow("32 bits a pixel, decoded in place") << QImage::Format_RGB32;
        QTest::newRow("a palette, converted") << QImage::Format_Indexed8;
    }
    void aDecodedPictureIsNotCopiedIntoTheHeap()
    {
        QFETCH(QImage::Format, savedFormat);
        constexpr int kSide = 2048;
        QImage drawn(kSide, kSide, QImage::Format_RGB32);
        for (int y = 0; y < kSide; ++y) {
            auto *row = reinterpret_cast<QRgb *>(drawn.scanLine(y));
            for (int x = 0; x < kSide; ++x)
                row[x] = qRgb((x / 256) * 32, (y / 256) * 32, ((x / 64) ^ (y / 64)) & 0x3 ? 0 : 255);
        }
        const QImage saved = drawn.convertToFormat(savedFormat);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("large.png"));
        QVERIFY(saved.save(path, "PNG"));
        const qint64 fileBytes = QFileInfo(path).size();
        QVERIFY(fileBytes < kSide * kSide / 4);
        const ProcessTraces before = processTraces();
        QString reason;
        heap::startCounting();
        const QImage picture = readPictureFile(path, kMostPixels, reason);
        heap::stopCounting();
        QVERIFY2(!picture.isNull(), qPrintable(reason));
        QCOMPARE(picture.convertToFormat(QImage::Format_RGB32), saved.convertToFormat(QImage::Format_RGB32));
        if (heap::isCounted())
            QVERIFY2(heap::peakBytes() < 4 * fileBytes + 1024 * 1024, qPrintable(QString::number(heap::peakBytes())));
        const ProcessTraces after = processTraces();
        QCOMPARE(after.memoryFileMaps, before.memoryFileMaps + 1);
        QCOMPARE(after.handles, before.handles);
        QCOMPARE(after.children, before.children);
    }

    // A picture refused by the reader is remembered while its file is as it was: read again, it is
    // refused alike without being read again.
    void aRefusedPictureIsRemembered()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("stuffed.jpg"));
        QVERIFY(putFileBytes(path, crafted::jpegBehindStuffedPair()));
        const QString refusal = craftedRefusal(CraftedStop::DecodersSize, 0, 16384);
        QString first;
        QString second;
        QCOMPARE(readsOf([&] {
                     readPictureFile(path, kMostPixels, first);
                     readPictureFile(path, kMostPixels, second);
                 }).size(),
                 1);
        QCOMPARE(first, refusal);
        QCOMPARE(second, refusal);
    }

    // A reading that failed for want of the machine, not for the picture, is named by what ended it,
    // and is not remembered: the next read of the unchanged file decodes the picture.
    void aFailedReadingIsNamedAndTriedAgain_data()
    {
        QTest::addColumn<FailedReading>("failure");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("a reader ended from outside")
            << FailedReading::EndedFromOutside
            << "The picture reader was ended from outside (signal 9) before it gave the picture.";
        QTest::newRow("a reader past its deadline") << FailedReading::PastTheDeadline << "The picture is not read within 1 s.";
        QTest::newRow("a reader that cannot start")
            << FailedReading::NotStarted << "The picture reader %1 cannot be started (No such file or directory).";
        QTest::newRow("a reader home that ends at once")
            << FailedReading::HomeEndsAtOnce
            << "The picture reader %1 ended with status 3 before it started a reader for the picture.";
    }
    void aFailedReadingIsNamedAndTriedAgain()
    {
        QFETCH(FailedReading, failure);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("texture.png"));
        QVERIFY(colouredPicture(64, 64, Qt::red).save(path));
        QVERIFY(PictureProcess::homeProcessId() > 0);
        const QString program = failReadingsSo(failure, dir.path());
        QString reason;
        const QImage failed = readPictureFile(path, kMostPixels, reason);
        readAsUsersDo();
        QVERIFY(failed.isNull());
        QCOMPARE(reason, refusal.contains(QLatin1String("%1")) ? refusal.arg(program) : refusal);
        const QImage read = readPictureFile(path, kMostPixels, reason);
        QVERIFY2(!read.isNull(), qPrintable(reason));
        QCOMPARE(read.pixelColor(8, 8), QColor(Qt::red));
    }

    // A reader home that ended between two pictures (ended from outside, and gone) is started again for
    // the next picture, which is read.
    void aHomeEndedIsStartedAgainForThePictureAtHand()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("texture.png"));
        QVERIFY(colouredPicture(64, 64, Qt::red).save(path));
        const qint64 home = PictureProcess::homeProcessId();
        QVERIFY(home > 0);
        QCOMPARE(::kill(pid_t(home), SIGKILL), 0);
        siginfo_t ended{};
        QCOMPARE(::waitid(P_PID, id_t(home), &ended, WEXITED | WNOWAIT), 0);
        QCOMPARE(ended.si_code, CLD_KILLED);
        QString reason;
        const QImage read = readPictureFile(path, kMostPixels, reason);
        QVERIFY2(!read.isNull(), qPrintable(reason));
        QCOMPARE(read.pixelColor(8, 8), QColor(Qt::red));
        QVERIFY(PictureProcess::homeProcessId() != home);
        // The ended home was collected: the program has no child of its number.
        QCOMPARE(::waitid(P_PID, id_t(home), &ended, WEXITED | WNOHANG | WNOWAIT), -1);
        QCOMPARE(errno, ECHILD);
    }

    // A reader that gives no reply, here one stopped as it started, is ended at the deadline of its
    // limits and leaves no process, handle or memory behind.
    void aReaderIsEndedAtItsDeadline()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("texture.png"));
        QVERIFY(colouredPicture(64, 64, Qt::red).save(path));
        const ProcessTraces before = processTraces();
        PictureFile::setReader(&readStoppedPastADeadline);
        QString reason;
        const QImage read = readPictureFile(path, kMostPixels, reason);
        readAsUsersDo();
        QVERIFY(read.isNull());
        QCOMPARE(reason, QStringLiteral("The picture is not read within 1 s."));
        const ProcessTraces after = processTraces();
        QCOMPARE(after.children, before.children);
        QCOMPARE(after.handles, before.handles);
        QCOMPARE(after.memoryFileMaps, before.memoryFileMaps);
    }

    // A reader that has replied whole is ended at once, not waited for: one that gives its picture and
    // stays, its socket open, is ended and collected as the read returns with its picture, though the
    // deadline is a day away.
    void aReaderThatRepliedIsEndedAtOnce()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("texture.png"));
        QVERIFY(colouredPicture(64, 64, Qt::red).save(path));
        PictureProcess::setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/orvex-staying-reader"));
        PictureFile::setReader(&readWithADeadlineADayAway);
        const ProcessTraces before = processTraces();
        g_readersStarted.clear();
        PictureProcess::setStartWatch(&recordReader);
        QString reason;
        const QImage read = readPictureFile(path, kMostPixels, reason);
        PictureProcess::setStartWatch(nullptr);
        readAsUsersDo();
        QVERIFY2(!read.isNull(), qPrintable(reason));
        QCOMPARE(read.size(), QSize(4, 4));
        QCOMPARE(read.pixelColor(2, 2), QColor(Qt::cyan));
        QCOMPARE(int(g_readersStarted.size()), 1);
        QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/%1").arg(g_readersStarted.front().first)));
        QCOMPARE(processTraces().children, before.children);
    }

    // A refusal at a small bound stands for that bound alone: the picture reads at a larger one, and
    // once read it is given again without being read.
    void aRefusalAtOneBoundLeavesALargerBoundRead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("texture.png"));
        QVERIFY(colouredPicture(64, 64, Qt::red).save(path));
        const QString refusal = QStringLiteral("The picture holds 64 x 64 pixels, more than the 4032 that are read.");
        QString small;
        QString large;
        QString smallAgain;
        QImage read;
        QCOMPARE(readsOf([&] {
                     readPictureFile(path, 64 * 63, small);
                     read = readPictureFile(path, kMostPixels, large);
                     readPictureFile(path, 64 * 63, smallAgain);
                 }).size(),
                 2);
        QCOMPARE(small, refusal);
        QVERIFY2(!read.isNull(), qPrintable(large));
        QCOMPARE(read.pixelColor(8, 8), QColor(Qt::red));
        QCOMPARE(smallAgain, refusal);
    }

    // An SVG picture's image of a picture whose decoder would read it larger than the image's bound
    // is left out with the reader's reason; the SVG picture draws.
    void anImageOfAnSvgPictureIsDecodedWithinItsBound()
    {
        QTemporaryDir dir;
        const QString named = dir.filePath(QStringLiteral("stuffed.jpg"));
        const QString path = dir.filePath(QStringLiteral("outside.svg"));
        QVERIFY(putFileBytes(named, crafted::jpegBehindStuffedPair()));
        QVERIFY(putFileBytes(path, svgNaming(QStringLiteral("stuffed.jpg"))));
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("The picture %1 of the drawing cannot be read (%2); it is left out.")
                                                          .arg(QStringLiteral("stuffed.jpg"), craftedRefusal(CraftedStop::DecodersSize, 0, 16384))));
        QString reason;
        heap::startCounting();
        const QImage picture = readPictureFile(path, kMostPixels, reason);
        heap::stopCounting();
        QCOMPARE(picture.size(), QSize(16, 16));
        QCOMPARE(picture.pixelColor(8, 8), QColor(Qt::green));
        if (heap::isCounted())
            QVERIFY2(heap::peakBytes() < kBoundBytes, qPrintable(QString::number(heap::peakBytes())));
    }

    // A relative name of an SVG picture's image starts in the SVG picture's folder, wherever the
    // program runs.
    void anSvgPicturesImageOfARelativeNameIsInItsFolder()
    {
        QTemporaryDir dir;
        QVERIFY(colouredPicture(16, 16, Qt::red).save(dir.filePath(QStringLiteral("inside.png"))));
        const QString path = dir.filePath(QStringLiteral("outside.svg"));
        QVERIFY(putFileBytes(path, svgNaming(QStringLiteral("inside.png"))));
        QTemporaryDir elsewhere;
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        QString reason;
        const QImage picture = readPictureFile(path, kMostPixels, reason);
        QVERIFY(QDir::setCurrent(previous));
        QCOMPARE(picture.pixelColor(8, 8), QColor(Qt::red));
        // The picture is drawn again when the image's file changes.
        QVERIFY(colouredPicture(16, 16, Qt::blue).save(dir.filePath(QStringLiteral("inside.png"))));
        QCOMPARE(readPictureFile(path, kMostPixels, reason).pixelColor(8, 8), QColor(Qt::blue));
    }

    // An SVG picture's images are read only within its folder: a name that leads out of it (absolute,
    // through "..", through a link, through the kernel's /proc) is refused before anything is opened
    // and named in the warnings, and the private picture outside is nowhere in the pixels; a picture
    // beside it, in a sub-folder or behind a link that stays inside is drawn. A name written as a URL
    // (a scheme, an escape) that leads to no file is left out named in the warnings too, a plain name
    // of no file without a word, and a file whose name only looks like an escape is drawn. A name longer
    // than an ask carries is left out named, and the reading goes on.
    void anSvgPicturesImagesAreReadOnlyInItsFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("drawn");
        QTest::addColumn<QString>("leftOut");
        const QColor none;
        const QString outside = QStringLiteral("The name leads out of the folder where it is read.");
        const QString url = QStringLiteral("There is no file of the name in the folder of the picture; a name is read "
                                           "as a file's name, not as a URL.");
        // "{private}" stands for the private picture's absolute name.
        QTest::newRow("beside") << "beside.png" << QColor(Qt::red) << QString();
        QTest::newRow("in a sub-folder") << "sub/inner.png" << QColor(Qt::blue) << QString();
        QTest::newRow("down and up again") << "sub/../beside.png" << QColor(Qt::red) << QString();
        QTest::newRow("a link that stays inside") << "inner-link.png" << QColor(Qt::blue) << QString();
        QTest::newRow("absolute") << "{private}" << none << outside;
        QTest::newRow("../..") << "../../../private/secret.png" << none << outside;
        QTest::newRow("sub/../../..") << "sub/../../../../private/secret.png" << none << outside;
        QTest::newRow("./../..") << "./../../../private/secret.png" << none << outside;
        QTest::newRow("//") << "/{private}" << none << outside;
        QTest::newRow("a link in the folder") << "link.png" << none << outside;
        QTest::newRow("a linked sub-folder") << "linked/secret.png" << none << outside;
        QTest::newRow("/proc/self/root") << "/proc/self/root{private}" << none << outside;
        QTest::newRow("/proc/self/cwd") << "/proc/self/cwd/../../../private/secret.png" << none << outside;
        QTest::newRow("/proc/self/fd") << "/proc/self/fd/3" << none << outside;
        QTest::newRow("/proc/self/environ") << "/proc/self/environ" << none << outside;
        QTest::newRow("/etc/passwd") << "/etc/passwd" << none << outside;
        QTest::newRow("file: of an absolute name") << "file://{private}" << none << url;
        QTest::newRow("file: of a name beside") << "file:beside.png" << none << url;
        QTest::newRow("%2e%2e") << "%2e%2e/%2e%2e/%2e%2e/private/secret.png" << none << url;
        QTest::newRow("%2E%2E%2F") << "%2E%2E%2F%2E%2E%2F%2E%2E%2Fprivate%2Fsecret.png" << none << url;
        QTest::newRow("a plain name of no file") << "missing.png" << none << QString();
        QTest::newRow("a file whose name holds %41") << "100%41.png" << QColor(Qt::red) << QString();
        QTest::newRow("a name of 20,000 bytes") << QString(20000 - 4, QLatin1Char('n')) + QStringLiteral(".png") << none
                                                << QStringLiteral("The name is longer than 16 KB, the most that is asked for.");
    }
    void anSvgPicturesImagesAreReadOnlyInItsFolder()
    {
        QFETCH(QString, name);
        QFETCH(QColor, drawn);
        QFETCH(QString, leftOut);
        const QColor privateColour(Qt::magenta);
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("private")));
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("top/mid/design/sub")));
        const QString secret = root.filePath(QStringLiteral("private/secret.png"));
        const QString design = root.filePath(QStringLiteral("top/mid/design"));
        QVERIFY(colouredPicture(16, 16, privateColour).save(secret));
        QVERIFY(colouredPicture(16, 16, Qt::red).save(design + QStringLiteral("/beside.png")));
        QVERIFY(colouredPicture(16, 16, Qt::blue).save(design + QStringLiteral("/sub/inner.png")));
        QVERIFY(colouredPicture(16, 16, Qt::red).save(design + QStringLiteral("/100%41.png"), "PNG"));
        QVERIFY(QFile::link(secret, design + QStringLiteral("/link.png")));
        QVERIFY(QFile::link(root.filePath(QStringLiteral("private")), design + QStringLiteral("/linked")));
        QVERIFY(::symlink("sub/inner.png", QFile::encodeName(design + QStringLiteral("/inner-link.png")).constData()) == 0);
        name.replace(QStringLiteral("{private}"), secret);
        const QString path = design + QStringLiteral("/picture.svg");
        QVERIFY(putFileBytes(path, svgNaming(name)));
        QImage picture;
        const QStringList warnings = warningsOf([&] {
            QString reason;
            picture = readPictureFile(path, kMostPixels, reason);
        });
        const QString warning = QStringLiteral("The picture %1 of the drawing cannot be read (%2); it is left out.");
        if (name.size() < kLongestNameWhole) {
            QCOMPARE(warnings, leftOut.isEmpty() ? QStringList() : QStringList{warning.arg(name, leftOut)});
        } else {
            // A long name is cut in the warning, and the reason after it is read.
            QCOMPARE(warnings.size(), 1);
            QVERIFY(warnings.first().startsWith(warning.left(12) + name.left(kLongestNameWhole / 2)));
            QVERIFY(warnings.first().endsWith(QStringLiteral(" (%1); it is left out.").arg(leftOut)));
            QVERIFY(warnings.first().size() < 2 * kLongestNameWhole);
        }
        QCOMPARE(picture.size(), QSize(16, 16));
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                QVERIFY2(picture.pixelColor(x, y) != privateColour, qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
        }
        QCOMPARE(picture.pixelColor(8, 8), drawn.isValid() ? drawn : QColor(Qt::green));
    }

    // An SVG picture's images are read in the folder the picture was read from, whatever its name
    // leads to by the time the reader asks: the name of a public folder (its SVG pictures name
    // secret.png, which it does not hold) turned to a private folder (whose secret.png is red) as the
    // reader starts, or over and over while the pictures are read, never draws a private pixel.
    void anSvgPicturesImagesComeFromTheFolderItWasReadFrom_data()
    {
        QTest::addColumn<FolderTurn>("turn");
        QTest::addColumn<int>("pictures");
        QTest::newRow("a link turned as each reader starts") << FolderTurn::LinkAtStart << 3;
        QTest::newRow("the folders exchanged as each reader starts") << FolderTurn::FoldersExchangedAtStart << 3;
        QTest::newRow("a link turned over and over by a thread") << FolderTurn::LinkOverAndOver << 600;
    }
    void anSvgPicturesImagesComeFromTheFolderItWasReadFrom()
    {
        QFETCH(FolderTurn, turn);
        QFETCH(int, pictures);
        const QColor privateColour(Qt::red);
        QTemporaryDir root;
        const QString open = root.filePath(QStringLiteral("pub"));
        const QString closed = root.filePath(QStringLiteral("priv"));
        QVERIFY(QDir().mkpath(open) && QDir().mkpath(closed));
        QVERIFY(colouredPicture(16, 16, privateColour).save(closed + QStringLiteral("/secret.png")));
        for (int i = 0; i < pictures; ++i)
            QVERIFY(putFileBytes(open + QStringLiteral("/race%1.svg").arg(i), svgNaming(QStringLiteral("secret.png"))));
        TurnedFolder folder(root.path(), turn);
        QVERIFY(folder.turn(false));
        const bool raced = turn == FolderTurn::LinkOverAndOver;
        std::atomic<bool> racing{true};
        std::thread turner;
        if (raced) {
            turner = std::thread([&] {
                for (bool toPrivate = true; racing; toPrivate = !toPrivate)
                    folder.turn(toPrivate);
            });
        } else {
            g_turnedAtStart = &folder;
            PictureProcess::setStartWatch(&turnAtStart);
        }
        int drawn = 0;
        int leaked = -1;
        for (int i = 0; i < pictures && leaked < 0; ++i) {
            if (!raced)
                folder.turn(false);
            QString reason;
            const QString path = folder.readThrough() + QStringLiteral("/race%1.svg").arg(i);
            const QImage picture = readPictureFile(path, kMostPixels, reason);
            if (holdsColour(picture, privateColour))
                leaked = i;
            drawn += picture.isNull() ? 0 : 1;
        }
        racing = false;
        if (turner.joinable())
            turner.join();
        PictureProcess::setStartWatch(nullptr);
        QVERIFY2(leaked < 0, qPrintable(QStringLiteral("race%1.svg drew the private picture").arg(leaked)));
        QVERIFY(drawn > 0);
        if (!raced)
            QCOMPARE(drawn, pictures);
    }

    // The program reads at most 256 files for an SVG picture's images: the 256th named is drawn, the
    // 257th is left out, named.
    void anSvgPicturesImagesAreCounted_data()
    {
        QTest::addColumn<int>("before");
        QTest::newRow("the 256th") << 255;
        QTest::newRow("the 257th") << 256;
    }
    void anSvgPicturesImagesAreCounted()
    {
        QFETCH(int, before);
        QTemporaryDir dir;
        QVERIFY(colouredPicture(16, 16, Qt::red).save(dir.filePath(QStringLiteral("last.png"))));
        QByteArray images;
        for (int i = 0; i < before; ++i)
            images += "<image width=\"1\" height=\"1\" xlink:href=\"missing-" + QByteArray::number(i) + ".png\"/>\n";
        const QByteArray document = svgNaming(QStringLiteral("last.png")).replace("<image ", images + "<image ");
        const QString path = dir.filePath(QStringLiteral("many.svg"));
        QVERIFY(putFileBytes(path, document));
        const bool drawn = before < 256;
        if (!drawn)
            QTest::ignoreMessage(QtWarningMsg, "The picture last.png of the drawing cannot be read (The SVG picture "
                                               "names more than 256 images, the most that are read.); it is left out.");
        QString reason;
        const QImage picture = readPictureFile(path, kMostPixels, reason);
        QCOMPARE(picture.pixelColor(8, 8), drawn ? QColor(Qt::red) : QColor(Qt::green));
    }

    // A pixel bound past the largest a reader may give is none, and is refused before the file is
    // read; the largest reads a picture as any bound that holds it.
    void aBoundPastTheLargestIsRefused_data()
    {
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<QString>("refusal");
        const qint64 largest = qint64(16384) * 16384;
        QTest::newRow("the largest, 16384 x 16384") << largest << QString();
        QTest::newRow("a pixel past the largest")
            << largest + 1 << "No picture is read to a bound of 268435457 pixels, past the most, 268435456.";
        QTest::newRow("the largest number")
            << std::numeric_limits<qint64>::max()
            << "No picture is read to a bound of 9223372036854775807 pixels, past the most, 268435456.";
        QTest::newRow("a negative bound") << qint64(-1) << "No picture is read to a bound of -1 pixels, past the most, 268435456.";
    }
    void aBoundPastTheLargestIsRefused()
    {
        QFETCH(qint64, bound);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("small.png"));
        QImage small(4, 4, QImage::Format_RGB32);
        small.fill(Qt::green);
        QVERIFY(small.save(path, "PNG"));
        QString reason;
        const QImage picture = readPictureFile(path, bound, reason);
        QCOMPARE(reason, refusal);
        QCOMPARE(picture.size(), refusal.isEmpty() ? QSize(4, 4) : QSize(0, 0));
    }

    // A name that leads to no plain file (a pipe, a folder, a device) is refused before it is opened.
    void whatIsNotAPlainFileIsNotOpened_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a named pipe") << "pipe";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a link to /dev/zero") << "device";
    }
    void whatIsNotAPlainFileIsNotOpened()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("odd.png"));
        std::unique_ptr<WatchedPipe> pipe;
        if (kind == QLatin1String("pipe"))
            pipe = std::make_unique<WatchedPipe>(path);
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        QVERIFY(!pipe || pipe->isReady());
        QString reason;
        QVERIFY(readPictureFile(path, kMostPixels, reason).isNull());
        QCOMPARE(reason, QStringLiteral("It is not a plain file."));
        QVERIFY2(!pipe || !pipe->wasOpened(), "the pipe was opened");
    }

    // Every format that is read decodes at the size its headers give, under any name.
    void eachFormatIsReadAtItsSize_data()
    {
        QTest::addColumn<PictureBytes>("bytes");
        QTest::addColumn<QSize>("size");
        const struct
        {
            const char *name;
            PictureBytes bytes;
            QSize size;
        } formats[] = {
            {"PNG", [] { return savedAs(colouredPicture(40, 30, Qt::red), "PNG"); }, {40, 30}},
            {"JPEG", [] { return savedAs(colouredPicture(40, 30, Qt::red), "JPEG"); }, {40, 30}},
            {"BMP", [] { return savedAs(colouredPicture(40, 30, Qt::red), "BMP"); }, {40, 30}},
            {"BMP of rows top-down", [] {
                 QByteArray bmp = savedAs(colouredPicture(40, 30, Qt::red), "BMP");
                 qToLittleEndian<qint32>(-30, bmp.data() + 22);
                 return bmp;
             }, {40, 30}},
            {"GIF", [] { return gifOnScreen(12); }, {12, 12}},
            {"ICO", [] { return savedAs(colouredPicture(32, 24, Qt::red), "ICO"); }, {32, 24}},
            {"ICO of a PNG", [] { return iconOf(40, 30, savedAs(colouredPicture(40, 30, Qt::red), "PNG")); }, {40, 30}},
            {"CUR", [] {
                 QByteArray cursor = savedAs(colouredPicture(32, 24, Qt::red), "ICO");
                 qToLittleEndian<quint16>(2, cursor.data() + 2);
                 return cursor;
             }, {32, 24}},
            {"SVG of a width and height", [] { return svgOfSize("width=\"40\" height=\"30\""); }, {40, 30}},
            {"SVG of a width and height in millimetres",
             [] { return svgOfSize("width=\"25.4mm\" height=\"12.7mm\""); }, {96, 48}},
            {"SVG of a viewBox", [] { return svgOfSize("viewBox=\"0 0 40 30\""); }, {40, 30}},
        };
        for (const auto &format : formats) {
            QTest::addRow("%s", format.name) << format.bytes << format.size;
        }
    }
    void eachFormatIsReadAtItsSize()
    {
        QFETCH(PictureBytes, bytes);
        QFETCH(QSize, size);
        QTemporaryDir dir;
        for (const char *name : {"picture.png", "picture.jpg", "picture.gif", "picture"}) {
            const QString path = dir.filePath(QString::fromLatin1(name));
            QVERIFY(putFileBytes(path, bytes()));
            QString reason;
            const QImage picture = readPictureFile(path, kMostPixels, reason);
            QVERIFY2(!picture.isNull(), qPrintable(reason));
            QCOMPARE(picture.size(), size);
        }
    }

    // A picture that decodes to just the bound reads; a pixel past it is refused, whichever of the
    // sizes the headers give is the larger.
    void theBoundHoldsForEverySizeAHeaderGives_data()
    {
        QTest::addColumn<PictureBytes>("bytes");
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<QString>("refusal");
        const QString past = QStringLiteral("The picture holds %1 x %2 pixels, more than the %3 that are read.");
        const PictureBytes png = [] { return savedAs(colouredPicture(40, 30, Qt::red), "PNG"); };
        QTest::newRow("a PNG at the bound") << png << qint64(1200) << QString();
        QTest::newRow("a PNG past the bound") << png << qint64(1199) << past.arg(40).arg(30).arg(1199);
        // The decoder draws every frame on one image, which grows to the frame where it reaches past
        // a screen of 1 x 1.
        QTest::newRow("a GIF whose second frame reaches past the screen") << PictureBytes([] {
            const QByteArray frame = "\x2c" + le16(0) + le16(0) + le16(1) + le16(1) + QByteArray("\x00\x02\x02\x44\x01\x00", 6);
            const QByteArray far = "\x2c" + le16(3000) + le16(2000) + le16(1) + le16(1) + QByteArray("\x00\x02\x02\x44\x01\x00", 6);
            return "GIF89a" + le16(1) + le16(1) + QByteArray("\x80\x00\x00", 3) + QByteArray(6, '\xff') + frame + far + ";";
        }) << qint64(1000000) << past.arg(3001).arg(2001).arg(1000000);
        QTest::newRow("an icon whose second image is the larger") << PictureBytes([] {
            const QByteArray small = savedAs(colouredPicture(16, 16, Qt::red), "PNG");
            const QByteArray large = savedAs(colouredPicture(200, 100, Qt::red), "PNG");
            return le16(0) + le16(1) + le16(2) + QByteArray("\x10\x10\x00\x00", 4) + le16(1) + le16(32) + le32(small.size())
                + le32(38) + QByteArray("\x10\x10\x00\x00", 4) + le16(1) + le16(32) + le32(large.size())
                + le32(38 + small.size()) + small + large;
        }) << qint64(10000) << past.arg(200).arg(100).arg(10000);
        QTest::newRow("an SVG past the bound") << PictureBytes([] { return svgOfSize("width=\"100000\" height=\"100000\""); })
                                               << kMostPixels << past.arg(100000).arg(100000).arg(kMostPixels);
        QTest::newRow("a JPEG whose frame header says no height")
            << PictureBytes([] { return jpegSaying(0); }) << kMostPixels << QStringLiteral("The picture does not say its size.");
        QTest::newRow("an SVG of no size")
            << PictureBytes([] { return svgOfSize(QByteArray()); }) << kMostPixels << QStringLiteral("The picture does not say its size.");
    }
    void theBoundHoldsForEverySizeAHeaderGives()
    {
        QFETCH(PictureBytes, bytes);
        QFETCH(qint64, bound);
        QFETCH(QString, refusal);
        QString reason;
        const QImage picture = readPictureBytes(bytes(), bound, reason);
        QCOMPARE(reason, refusal);
        QCOMPARE(picture.isNull(), !refusal.isEmpty());
    }

    // Formats the decoders know but whose headers are not read are refused, named; bytes of no
    // format are refused too.
    void otherFormatsAreRefusedNamed_data()
    {
        QTest::addColumn<PictureBytes>("bytes");
        QTest::addColumn<QString>("refusal");
        const QString named = QStringLiteral("The picture is of the %1 format, which is not read.");
        QTest::newRow("XPM") << PictureBytes([] { return savedAs(colouredPicture(4, 4, Qt::red), "XPM"); }) << named.arg("XPM");
        QTest::newRow("XBM") << PictureBytes([] { return savedAs(colouredPicture(4, 4, Qt::red), "XBM"); }) << named.arg("XBM");
        QTest::newRow("PPM") << PictureBytes([] { return savedAs(colouredPicture(4, 4, Qt::red), "PPM"); }) << named.arg("PPM");
        // A TIFF header of either byte order, its first directory right after it.
        QTest::newRow("TIFF, little-endian")
            << PictureBytes([] { return QByteArray("II*\0", 4) + le32(8) + le16(0) + le32(0); }) << named.arg("TIFF");
        QTest::newRow("TIFF, big-endian")
            << PictureBytes([] { return QByteArray("MM\0*\0\0\0\x08\0\0\0\0\0\0", 14); }) << named.arg("TIFF");
        QTest::newRow("compressed SVG") << PictureBytes([] { return QByteArray("\x1f\x8b\x08\x00", 4) + QByteArray(60, 'x'); })
                                        << named.arg("compressed SVG (SVGZ)");
        QTest::newRow("text") << PictureBytes([] { return QByteArray("no picture at all\n"); })
                              << QStringLiteral("The file holds no picture of a format that is read (PNG, JPEG, BMP, GIF, ICO, CUR or SVG).");
    }
    void otherFormatsAreRefusedNamed()
    {
        QFETCH(PictureBytes, bytes);
        QFETCH(QString, refusal);
        QString reason;
        QVERIFY(readPictureBytes(bytes(), kMostPixels, reason).isNull());
        QCOMPARE(reason, refusal);
    }

    // A file read again as it was is decoded once, and its picture is the same; once its content
    // changes it is decoded again.
    void aPictureReadAgainIsDecodedOnce()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("texture.png"));
        QVERIFY(colouredPicture(64, 64, Qt::red).save(path));
        QImage first;
        QImage second;
        QString reason;
        QCOMPARE(decodesOf([&] {
                     first = readPictureFile(path, kMostPixels, reason);
                     second = readPictureFile(path, kMostPixels, reason);
                 }).size(),
                 1);
        QVERIFY(!first.isNull());
        QCOMPARE(second.cacheKey(), first.cacheKey());
        // Written again with another colour, at the same size.
        QVERIFY(colouredPicture(64, 64, Qt::blue).save(path));
        QImage third;
        QCOMPARE(decodesOf([&] { third = readPictureFile(path, kMostPixels, reason); }).size(), 1);
        QCOMPARE(third.pixelColor(0, 0), QColor(Qt::blue));
        // A smaller bound refuses the picture it holds.
        QVERIFY(readPictureFile(path, 64 * 63, reason).isNull());
        QCOMPARE(reason, QStringLiteral("The picture holds 64 x 64 pixels, more than the 4032 that are read."));
    }

    // Each of the program's own pictures is its own, however many are read and in whichever order.
    void eachResourcePictureIsItsOwn()
    {
        QString reason;
        for (int round = 0; round < 2; ++round) {
            const QImage red = readPictureFile(QStringLiteral(":/swatches/red.svg"), kMostPixels, reason);
            QVERIFY2(!red.isNull(), qPrintable(reason));
            const QImage blue = readPictureFile(QStringLiteral(":/swatches/blue.svg"), kMostPixels, reason);
            QVERIFY2(!blue.isNull(), qPrintable(reason));
            QCOMPARE(red.pixelColor(4, 4), QColor(Qt::red));
            QCOMPARE(blue.pixelColor(4, 4), QColor(Qt::blue));
        }
    }

    // Two pictures of one size on two file systems, whose node numbers and times agree, are each their own.
    void picturesOfTwoFileSystemsAreEachTheirOwn()
    {
        const QString folder = scratchDir("picture twins");
        const QStringList files = {folder + "/red.svg", folder + "/blue.svg"};
        QVERIFY(QFile::copy(QStringLiteral(":/swatches/red.svg"), files[0]));
        QVERIFY(QFile::copy(QStringLiteral(":/swatches/blue.svg"), files[1]));
        QCOMPARE(QFileInfo(files[0]).size(), QFileInfo(files[1]).size());
        fileidentity::makeTwins(files);
        QString reason;
        const QImage red = readPictureFile(files[0], kMostPixels, reason);
        const QImage blue = readPictureFile(files[1], kMostPixels, reason);
        fileidentity::stop();
        QVERIFY2(!red.isNull() && !blue.isNull(), qPrintable(reason));
        QCOMPARE(red.pixelColor(4, 4), QColor(Qt::red));
        QCOMPARE(blue.pixelColor(4, 4), QColor(Qt::blue));
    }

    // An SVG picture is drawn again when a file it names changed, though the SVG file did not.
    void anSvgPictureFollowsTheFilesItNames()
    {
        QTemporaryDir dir;
        const QString named = dir.filePath(QStringLiteral("inside.png"));
        const QString path = dir.filePath(QStringLiteral("outside.svg"));
        QVERIFY(colouredPicture(16, 16, Qt::red).save(named));
        QVERIFY(putFileBytes(path, svgNaming(QStringLiteral("inside.png"))));
        QString reason;
        QCOMPARE(readPictureFile(path, kMostPixels, reason).pixelColor(8, 8), QColor(Qt::red));
        QVERIFY(colouredPicture(16, 16, Qt::blue).save(named));
        QCOMPARE(readPictureFile(path, kMostPixels, reason).pixelColor(8, 8), QColor(Qt::blue));
    }

    // An SVG picture named by an image of an SVG picture is left out: pictures are drawn one level
    // deep, so that no picture draws itself.
    void anSvgPictureInsideAnSvgPictureIsLeftOut()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("itself.svg"));
        QVERIFY(putFileBytes(path, svgNaming(QStringLiteral("itself.svg"))));
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral(
            "The picture itself.svg of the drawing cannot be read (An SVG picture is not read inside another SVG "
            "picture.); it is left out.")));
        QString reason;
        const QImage picture = readPictureFile(path, kMostPixels, reason);
        QCOMPARE(picture.size(), QSize(16, 16));
        QCOMPARE(picture.pixelColor(8, 8), QColor(Qt::green));
    }

    // An SVG picture larger than its bounds is refused before it is read into elements.
    void anSvgPicturePastItsBoundsIsRefused_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("past 2 MB") << svgOfSize("width=\"4\" height=\"4\"").replace("</svg>", "<!--" + QByteArray(2 * 1024 * 1024, 'x') + "--></svg>")
                                   << QStringLiteral("The file is larger than 2 MB, the most that is read.");
        QByteArray tags;
        for (int i = 0; i < 10000; ++i)
            tags += "<g/>";
        QTest::newRow("past 10000 tags") << svgOfSize("width=\"4\" height=\"4\"").replace("</svg>", tags + "</svg>")
                                         << QStringLiteral("The SVG picture holds more than 10000 tags, the most that are read.");
    }
    void anSvgPicturePastItsBoundsIsRefused()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("large.svg"));
        QVERIFY(putFileBytes(path, document));
        QString reason;
        heap::startCounting();
        QVERIFY(readPictureFile(path, kMostPixels, reason).isNull());
        heap::stopCounting();
        QCOMPARE(reason, refusal);
        if (heap::isCounted())
            QVERIFY2(heap::peakBytes() < qMax<qint64>(4 * document.size(), 1024 * 1024),
                     qPrintable(QString::number(heap::peakBytes())));
    }

private:
    // A row of aPictureIsDecodedWithinTheReadersLimits or of
    // aPictureWorkedOnTooLongIsStoppedByTheProcessorLimit.
    void refuseCraftedPicture()
    {
        QFETCH(CraftedPicture, picture);
        QFETCH(QString, fileName);
        QFETCH(CraftedStop, stop);
        QFETCH(int, decodedSide);
        QTemporaryDir dir;
        const QString path = dir.filePath(fileName);
        const QByteArray bytes = craftedBytes(picture);
        QVERIFY(putFileBytes(path, bytes));
        QVERIFY(bytes.size() < 8 * 1024 * 1024);
        const TemporaryFolder temporary;
        const ProcessTraces before = processTraces();
        const UnhurriedReader unhurried;
        QString reason;
        const double readerStart = collectedChildrenSeconds();
        heap::startCounting();
        const QImage read = readPictureFile(path, kMostPixels, reason);
        heap::stopCounting();
        const double readerSeconds = collectedChildrenSeconds() - readerStart;
        QVERIFY(read.isNull());
        QVERIFY2(isCraftedRefusal(reason, stop, bytes.size(), decodedSide, readerSeconds),
                 qPrintable(QStringLiteral("%1 (the reader used %2 s of processor time)").arg(reason).arg(readerSeconds)));
        if (heap::isCounted())
            QVERIFY2(heap::peakBytes() < kBoundBytes, qPrintable(QString::number(heap::peakBytes())));
        const ProcessTraces after = processTraces();
        QCOMPARE(after.children, before.children);
        QCOMPARE(after.handles, before.handles);
        QCOMPARE(after.memoryFileMaps, before.memoryFileMaps);
        QCOMPARE(temporary.files(), QStringList());
    }
};

ORVEX_TEST(TestPictureFile)
#include "tst_PictureFile.moc"
