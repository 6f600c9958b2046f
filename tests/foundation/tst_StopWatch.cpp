/*
 * Checks the stopwatch's report text against fixed durations and its interval handling against
 * short real sleeps. Sleeps guarantee only a least duration, so measured times are compared with a
 * lower bound or with each other.
 */
#include "common/TestMain.h"
#include "foundation/StopWatch.h"

#include <QRegularExpression>
#include <QTest>
#include <QThread>

class TestStopWatch : public QObject
{
    Q_OBJECT
private slots:
    void reportText_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        // 125500 ms = 2 min + 5 s + 500 ms.
        QTest::newRow("two minutes") << qint64(125500) << "Step Elapsed: 2:5.500 (125500)";
        QTest::newRow("nothing") << qint64(0) << "Step Elapsed: 0:0.000 (0)";
        // Only the milliseconds are padded: 1005 ms is 1 s and 5 ms, written 1.005, while the
        // seconds stay a single digit.
        QTest::newRow("five milliseconds past a second") << qint64(1005) << "Step Elapsed: 0:1.005 (1005)";
        // 3661001 ms = 61 min + 1 s + 1 ms: minutes are not wrapped into hours.
        QTest::newRow("over an hour") << qint64(3661001) << "Step Elapsed: 61:1.001 (3661001)";
    }
    void reportText()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(StopWatch::reportText("Step", ms), text);
    }

    void reportLogsNamedLineAndStartsOver()
    {
        StopWatch watch("Engine");
        watch.start();
        QThread::msleep(2);
        // The expected message has to be announced before report() logs it; QTest fails the test
        // if it never arrives.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Engine Burn Elapsed: \\d+:\\d+\\.\\d{3} \\(\\d+\\)$"));
        watch.report("Burn");
        QCOMPARE(watch.elapsedSeconds(), 0.0);
        QCOMPARE(watch.elapsedMs(), qint64(0));
    }

    void restartEndsTheInterval()
    {
        StopWatch watch;
        watch.start();
        QCOMPARE(watch.elapsedSeconds(), 0.0);
        QThread::msleep(5);
        const qint64 ms = watch.restart();
        QVERIFY(ms >= 5);
        QCOMPARE(watch.elapsedSeconds(), ms / 1000.0);
        // Reading does not restart: the value stays that of the ended interval.
        QThread::msleep(2);
        QCOMPARE(watch.elapsedSeconds(), ms / 1000.0);
    }

    void unstartedWatchMeasuresNothing()
    {
        StopWatch watch;
        // The first restart() has no interval to return but starts the timing, so the second one
        // covers the sleep.
        QCOMPARE(watch.restart(), qint64(0));
        QThread::msleep(3);
        QVERIFY(watch.restart() >= 3);
    }
};

ORVEX_TEST(TestStopWatch)
#include "tst_StopWatch.moc"
