#include "common/TestMain.h"
#include "view3d/TextureArrivals.h"

#include <QTest>
#include <QVector>

#include <algorithm>

// Textures that come together are put on their parts over several draws, each draw loading at
// most its bound of bytes (a texture larger than the bound alone), in the order they came, until
// every one is shown.
class TestTextureArrivals : public QObject
{
    Q_OBJECT
private slots:
    void texturesThatComeTogetherAreSpreadOverDraws_data()
    {
        QTest::addColumn<int>("textures");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<qint64>("bound");
        constexpr qint64 mb = qint64(1) << 20;
        QTest::newRow("forty 1024-square pictures, two a draw") << 40 << 4 * mb << 8 * mb;
        QTest::newRow("an odd count, the last draw one") << 5 << 4 * mb << 8 * mb;
        QTest::newRow("a bound just short of two") << 6 << 4 * mb << 8 * mb - 1;
        QTest::newRow("each larger than the bound") << 5 << 4 * mb << mb;
        QTest::newRow("all in one draw") << 3 << mb << 100 * mb;
    }

    void texturesThatComeTogetherAreSpreadOverDraws()
    {
        QFETCH(int, textures);
        QFETCH(qint64, bytes);
        QFETCH(qint64, bound);
        TextureArrivals arrivals(bound);
        QVector<int> shownAtDraw(textures, -1);
        int draw = 0;
        for (int i = 0; i < textures; ++i)
            arrivals.add(bytes, [&shownAtDraw, &draw, i] { shownAtDraw[i] = draw; });
        const qint64 perDraw = std::max<qint64>(1, bound / bytes);
        const int draws = int((textures + perDraw - 1) / perDraw);
        QVector<int> counts;
        while (arrivals.waiting()) {
            counts << arrivals.showNext();
            ++draw;
            QVERIFY(draw <= textures);
        }
        QCOMPARE(counts.size(), draws);
        for (int k = 0; k < counts.size(); ++k)
            QCOMPARE(qint64(counts[k]), std::min<qint64>(perDraw, textures - k * perDraw));
        for (int i = 0; i < textures; ++i)
            QCOMPARE(shownAtDraw[i], int(i / perDraw));
    }

    // Pictures of different sizes: a draw takes them in order while they fit, so a large one waits
    // for the next draw rather than a small one after it going first.
    void aDrawTakesTexturesInTheOrderTheyCame()
    {
        TextureArrivals arrivals(10);
        QVector<int> order;
        for (const int bytes : {3, 4, 5, 2, 12, 1})
            arrivals.add(bytes, [&order, bytes] { order << bytes; });
        QCOMPARE(arrivals.showNext(), 2);
        QCOMPARE(order, (QVector<int>{3, 4}));
        QCOMPARE(arrivals.showNext(), 2);
        QCOMPARE(arrivals.showNext(), 1);
        QCOMPARE(arrivals.showNext(), 1);
        QVERIFY(!arrivals.waiting());
        QCOMPARE(order, (QVector<int>{3, 4, 5, 2, 12, 1}));
        QCOMPARE(arrivals.showNext(), 0);
    }
};

ORVEX_TEST(TestTextureArrivals)
#include "tst_TextureArrivals.moc"
