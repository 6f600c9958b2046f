/*
 * Checks that the processor count follows the thread's CPU affinity, first as found and then
 * narrowed to a single CPU.
 */
#include "common/TestMain.h"
#include "foundation/ProcessorCount.h"

#include <QTest>

#include <sched.h>

// The processors a thread may run on, as its CPU affinity allows.
class TestProcessorCount : public QObject
{
    Q_OBJECT
private slots:
    void theCountFollowsTheAffinity()
    {
        cpu_set_t before;
        QCOMPARE(sched_getaffinity(0, sizeof(before), &before), 0);
        QCOMPARE(usableProcessorCount(), CPU_COUNT(&before));
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &before)) {
                CPU_SET(cpu, &one);
                break;
            }
        QCOMPARE(sched_setaffinity(0, sizeof(one), &one), 0);
        const int count = usableProcessorCount();
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave the thread tied to one CPU.
        sched_setaffinity(0, sizeof(before), &before);
        QCOMPARE(count, 1);
    }
};

ORVEX_TEST(TestProcessorCount)
#include "tst_ProcessorCount.moc"
