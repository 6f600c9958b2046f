/*
 * Checks the generator's 15-bit range, its repeatability from a seed, and the one shared instance
 * behind randomInRange. Fixed seeds give the same draws on each run, so the statistical limits do
 * not pass one day and fail the next. The randomInRange tests share state through that instance,
 * so each starts by reseeding it with a non-zero seed.
 */
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "foundation/QzanRandom.h"

#include <QTest>
#include <QVector>

#include <algorithm>

class TestQzanRandom : public QObject
{
    Q_OBJECT
private slots:
    void fifteenBitRange()
    {
        QzanRandom generator(7);
        int lowest = QzanRandom::maxValue;
        int highest = 0;
        double sum = 0;
        const int draws = 1000000;
        for (int i = 0; i < draws; ++i) {
            const int value = generator.next();
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
            sum += value;
        }
        QCOMPARE(lowest, 0);
        QCOMPARE(highest, 32767);
        // The middle of 0 to 32767 is 16383.5. The mean of a million uniform draws strays by about
        // 9.5, so a limit of 50 is roughly five times that.
        QVERIFY_ABSOLUTE(sum / draws, 16383.5, 50);
    }

    void seedRepeatsTheSequence()
    {
        QzanRandom first(12345);
        QVector<int> sequence;
        for (int i = 0; i < 20; ++i)
            sequence << first.next();
        QzanRandom second(99);
        second.next();
        second.seed(12345);
        for (int i = 0; i < 20; ++i)
            QCOMPARE(second.next(), sequence[i]);
        QzanRandom other(12346);
        int same = 0;
        for (int i = 0; i < 20; ++i)
            same += other.next() == sequence[i];
        QVERIFY(same < 3);
        QzanRandom unseeded;
        QzanRandom seededWithOne(1);
        QCOMPARE(unseeded.next(), seededWithOne.next());
    }

    void randomInRangeSeeding()
    {
        const double a = randomInRange(-2, 3, 42);
        const double b = randomInRange(-2, 3, 0); // continues the sequence
        QCOMPARE(randomInRange(-2, 3, 42), a);     // a non-zero seed reseeds
        QCOMPARE(randomInRange(-2, 3, 0), b);
        // The shared generator carries the same sequence on.
        QzanRandom expected(42);
        // Seed 42 was set again above and two values were drawn after it, so a fresh generator
        // must skip two before both stand at the third value.
        expected.next();
        expected.next();
        QCOMPARE(QzanRandom::shared().next(), expected.next());
    }

    void randomInRangeSpread()
    {
        randomInRange(10, 20, 2024);
        double lowest = 20;
        double highest = 10;
        double sum = 0;
        const int draws = 100000;
        for (int i = 0; i < draws; ++i) {
            const double value = randomInRange(10, 20, 0);
            QVERIFY(value >= 10 && value <= 20);
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
            sum += value;
        }
        // About 100 of the 100000 draws should fall within 0.01 of each end of a range 10 wide.
        QVERIFY(lowest < 10.01);
        QVERIFY(highest > 19.99);
        QVERIFY_ABSOLUTE(sum / draws, 15, 0.05);
    }
};

ORVEX_TEST(TestQzanRandom)
#include "tst_QzanRandom.moc"
