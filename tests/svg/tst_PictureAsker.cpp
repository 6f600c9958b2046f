#include "common/StoppedReaders.h"
#include "common/TestMain.h"
#include "pictures/PictureProcess.h"
#include "pictures/PictureRequest.h"
#include "svg/PictureAsker.h"
#include "svg/PictureFile.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <memory>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

// Named, not anonymous: the test build compiles this file in one unit with other tests.
namespace askedpictures {

// What an asker was given, in order.
struct Answers
{
    std::vector<QImage> pictures;
    std::vector<QString> reasons;

    PictureAsker::Answer answer()
    {
        return [this](const QImage &picture, const QString &reason) {
            pictures.push_back(picture);
            reasons.push_back(reason);
        };
    }
    int count() const { return int(pictures.size()); }
};

// A PNG of 16 x 16 pixels of the colour in the folder, by its number.
QString writtenPicture(const QTemporaryDir &dir, int number)
{
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(QColor(10 * number, 120, 200));
    const QString path = dir.filePath(QStringLiteral("picture-%1.png").arg(number));
    return picture.save(path) ? path : QString();
}

constexpr qint64 kBound = qint64(4096) * 4096;

// A reader of the tests that gives a plain picture at once, in this process.
PictureReply readAtOnce(const PictureRequest &)
{
    PictureReply reply;
    reply.picture = QImage(16, 16, QImage::Format_RGB32);
    reply.picture.fill(Qt::green);
    return reply;
}

// The niceness of a thread or process of this program, by its id.
int nicenessOf(qint64 id)
{
    errno = 0;
    const int niceness = ::getpriority(PRIO_PROCESS, id_t(id));
    return errno == 0 ? niceness : -100;
}

// The niceness of the last reader started, as it was given its request.
std::atomic<int> g_readerNiceness{-100};

void recordReaderNiceness(qint64 reader)
{
    g_readerNiceness = nicenessOf(reader);
}

} // namespace askedpictures

using askedpictures::Answers;
using askedpictures::g_readerNiceness;
using askedpictures::kBound;
using askedpictures::nicenessOf;
using askedpictures::readAtOnce;
using askedpictures::recordReaderNiceness;
using askedpictures::writtenPicture;

// Pictures of files asked for without waiting: the asker is answered through its thread's event loop
// when a reader is done, at once where the picture is kept, and readers run side by side.
class TestPictureAsker : public QObject
{
    Q_OBJECT
private slots:
    // The request returns before any reader replies, even with every reader stopped; the answer
    // comes through the event loop, and a picture asked for again is answered at once.
    void aPictureIsAnsweredThroughTheEventLoop()
    {
        QTemporaryDir dir;
        const QString path = writtenPicture(dir, 1);
        QVERIFY(!path.isEmpty());
        PictureAsker asker;
        Answers answers;
        {
            orvextest::StoppedReaders readers;
            QVERIFY(!asker.askPictureFile(path, kBound, answers.answer()));
            QCOMPARE(asker.pending(), 1);
            QCOMPARE(answers.count(), 0);
            QTRY_COMPARE_WITH_TIMEOUT(readers.count(), 1, 60000);
            QCOMPARE(answers.count(), 0);
        }
        asker.awaitAnswers();
        QCOMPARE(asker.pending(), 0);
        QCOMPARE(answers.count(), 1);
        QVERIFY2(!answers.pictures[0].isNull(), qPrintable(answers.reasons[0]));
        QCOMPARE(answers.pictures[0].pixelColor(8, 8), QColor(10, 120, 200));
        QVERIFY(asker.askPictureFile(path, kBound, answers.answer()));
        QCOMPARE(answers.count(), 2);
        QCOMPARE(answers.pictures[1].cacheKey(), answers.pictures[0].cacheKey());
        QCOMPARE(asker.pending(), 0);
    }

    // The work that goes with an ask is done on a thread of the pool, before the answer: for a picture
    // read, and for a picture kept, which is then answered through the event loop too. A refusal is
    // not prepared.
    void aPictureIsPreparedOnThePoolBeforeItIsAnswered()
    {
        QTemporaryDir dir;
        const QString path = writtenPicture(dir, 2);
        QVERIFY(!path.isEmpty());
        PictureAsker asker;
        Answers answers;
        // The threads that prepared, and whether each answer came after its picture was prepared.
        std::vector<QThread *> preparers;
        std::vector<bool> preparedFirst;
        const PictureAsker::Prepare prepare = [&preparers](const QImage &) { preparers.push_back(QThread::currentThread()); };
        const PictureAsker::Answer answer = [&](const QImage &picture, const QString &reason) {
            preparedFirst.push_back(preparers.size() == answers.pictures.size() + 1);
            answers.answer()(picture, reason);
        };
        for (int round = 0; round < 2; ++round) {
            QVERIFY(!asker.askPictureFile(path, kBound, answer, prepare));
            asker.awaitAnswers();
        }
        QCOMPARE(answers.count(), 2);
        QVERIFY2(!answers.pictures[1].isNull(), qPrintable(answers.reasons[1]));
        QCOMPARE(answers.pictures[1].cacheKey(), answers.pictures[0].cacheKey());
        QCOMPARE(preparers.size(), size_t(2));
        for (QThread *preparer : preparers)
            QVERIFY(preparer != QThread::currentThread());
        QCOMPARE(preparedFirst, std::vector<bool>({true, true}));

        // 256 pixels past a bound of 100: refused, and the refusal kept.
        const QString refused = writtenPicture(dir, 3);
        QVERIFY(!asker.askPictureFile(refused, 100, answers.answer(), prepare));
        asker.awaitAnswers();
        QVERIFY(asker.askPictureFile(refused, 100, answers.answer(), prepare));
        QCOMPARE(answers.count(), 4);
        QVERIFY(answers.pictures[2].isNull() && answers.pictures[3].isNull());
        QCOMPARE(answers.reasons[3], pictureTooLargeText(16, 16, 100));
        QCOMPARE(preparers.size(), size_t(2));
    }

    // A picture asked for without waiting is read by a reader nicer than the reader home by 10, so that
    // the window goes first; a picture read while this thread waits is read at the home's niceness,
    // this thread's.
    void picturesAskedForAreReadNicerThanTheHome()
    {
        const int own = nicenessOf(::gettid());
        if (own > 9)
            QSKIP("The test runs too nice for nicer readers to show.");
        QTemporaryDir dir;
        PictureAsker asker;
        Answers answers;
        PictureProcess::setStartWatch(&recordReaderNiceness);
        QVERIFY(!asker.askPictureFile(writtenPicture(dir, 4), kBound, answers.answer()));
        asker.awaitAnswers();
        const int asked = g_readerNiceness.exchange(-100);
        QString reason;
        const QImage waited = readPictureFile(writtenPicture(dir, 5), kBound, reason);
        PictureProcess::setStartWatch(nullptr);
        QCOMPARE(answers.count(), 1);
        QVERIFY2(!answers.pictures[0].isNull(), qPrintable(answers.reasons[0]));
        QCOMPARE(asked, own + 10);
        QVERIFY2(!waited.isNull(), qPrintable(reason));
        QCOMPARE(g_readerNiceness.load(), own);
    }

    // Distinct pictures are read side by side, as many at once as the machine has processors; one
    // picture asked for again while it is read is read once.
    void readersRunSideBySide()
    {
        const int sideBySide = QThread::idealThreadCount();
        const int pictures = sideBySide + 2;
        QTemporaryDir dir;
        PictureAsker asker;
        Answers answers;
        orvextest::StoppedReaders readers;
        for (int i = 0; i < pictures; ++i) {
            const QString path = writtenPicture(dir, i);
            QVERIFY(!asker.askPictureFile(path, kBound, answers.answer()));
            QVERIFY(!asker.askPictureFile(path, kBound, answers.answer()));
        }
        QCOMPARE(asker.pending(), 2 * pictures);
        // Every reader the pool starts is stopped as it starts: the first ones run at once, none done.
        QTRY_COMPARE_WITH_TIMEOUT(readers.count(), sideBySide, 60000);
        QCOMPARE(answers.count(), 0);
        readers.goOn();
        asker.awaitAnswers();
        QCOMPARE(answers.count(), 2 * pictures);
        for (int i = 0; i < answers.count(); ++i)
            QVERIFY2(!answers.pictures[size_t(i)].isNull(), qPrintable(answers.reasons[size_t(i)]));
        QCOMPARE(readers.count(), sideBySide);
    }

    // Answers that came together are given a few at a time, the event loop going on between them: an
    // answer that takes longer than a slice is followed by a timer's event before the next is given.
    void answersThatCameTogetherLeaveTheEventLoopGoing()
    {
        constexpr int kPictures = 6;
        QTemporaryDir dir;
        QStringList paths;
        for (int i = 0; i < kPictures; ++i)
            paths << writtenPicture(dir, 20 + i);
        PictureFile::setReader(&readAtOnce);
        PictureAsker asker;
        QString events;
        for (const QString &path : paths) {
            QVERIFY(!asker.askPictureFile(path, kBound, [&events](const QImage &picture, const QString &) {
                QVERIFY(!picture.isNull());
                events += QLatin1Char('a');
                QThread::msleep(25);
            }));
        }
        // Every picture is read, and its answer on its way, before the event loop runs.
        QImage kept;
        QString reason;
        for (const QString &path : paths) {
            while (!keptPictureFile(path, kBound, kept, reason))
                QThread::msleep(5);
        }
        QThread::msleep(100);
        QTimer tick;
        tick.setInterval(0);
        QObject::connect(&tick, &QTimer::timeout, [&events] { events += QLatin1Char('t'); });
        tick.start();
        asker.awaitAnswers();
        PictureFile::setReader(&PictureProcess::read);
        QCOMPARE(events.count(QLatin1Char('a')), kPictures);
        QVERIFY2(!events.contains(QLatin1String("aa")), qPrintable(events));
    }

    // An asker that goes before its answers came is given none; another that asked for the same
    // picture is.
    void anAskerThatWentIsGivenNothing()
    {
        QTemporaryDir dir;
        const QString path = writtenPicture(dir, 2);
        Answers gone;
        Answers staying;
        PictureAsker stays;
        {
            orvextest::StoppedReaders readers;
            auto goes = std::make_unique<PictureAsker>();
            QVERIFY(!goes->askPictureFile(path, kBound, gone.answer()));
            QVERIFY(!stays.askPictureFile(path, kBound, staying.answer()));
            QTRY_COMPARE_WITH_TIMEOUT(readers.count(), 1, 60000);
            goes.reset();
        }
        stays.awaitAnswers();
        QCOMPARE(staying.count(), 1);
        QVERIFY(!staying.pictures[0].isNull());
        QCOMPARE(gone.count(), 0);
    }
};

ORVEX_TEST(TestPictureAsker)
#include "tst_PictureAsker.moc"
