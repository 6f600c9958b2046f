#include "common/TestMain.h"

#include <QTest>
#include <QThreadPool>

// The test programs take warnings of several threads at once, as the program raises them while it
// reads pictures or flies a series: each expected warning is taken once and none is lost.
class TestWarningsOfThreads : public QObject
{
    Q_OBJECT
private slots:
    void expectedWarningsOfEightThreadsAreEachTakenOnce()
    {
        constexpr int kThreads = 8;
        constexpr int kWarningsEach = 200;
        for (int thread = 0; thread < kThreads; ++thread) {
            for (int i = 0; i < kWarningsEach; ++i)
                QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("thread %1 warning %2").arg(thread).arg(i)));
        }
        QThreadPool pool;
        pool.setMaxThreadCount(kThreads);
        for (int thread = 0; thread < kThreads; ++thread) {
            pool.start([thread] {
                for (int i = 0; i < kWarningsEach; ++i)
                    qWarning("thread %d warning %d", thread, i);
            });
        }
        pool.waitForDone();
    }
};

ORVEX_TEST(TestWarningsOfThreads)
#include "tst_WarningsOfThreads.moc"
