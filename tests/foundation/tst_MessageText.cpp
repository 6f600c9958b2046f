/*
 * Feeds quotedText, quotedPath and NamedList inputs within and beyond their limits and compares
 * the exact string that comes back. The two quoting tests are tables of input and expected text.
 * The list test plays the part of a caller looping over its items, which picks add or addUnnamed
 * for each.
 */
#include "common/TestMain.h"
#include "foundation/MessageText.h"

#include <QTest>

// Quoted texts and named lists: what a message shows of them.
class TestMessageText : public QObject
{
    Q_OBJECT
private slots:
    void quotedTextIsCutAndPrintable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("cut");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("short") << "OX-D6" << 5 << int(Qt::ElideRight) << "OX-D6";
        // The length counts the characters kept, and the dots come on top: 5 of the 8 letters stay
        // and the result is 8 characters long.
        QTest::newRow("cut at its end") << "abcdefgh" << 5 << int(Qt::ElideRight) << "abcde...";
        // ElideLeft keeps the end: the last 9 characters of the 13 are "/file.eng".
        QTest::newRow("cut at its start") << "/a/b/file.eng" << 9 << int(Qt::ElideLeft) << ".../file.eng";
        // Tab, line feed and 0x7f each become one question mark, so the text keeps its length; 60
        // is far from cutting it.
        QTest::newRow("unprintable") << QString("a\tb\nc") + QChar(0x7f) << 60 << int(Qt::ElideRight) << "a?b?c?";
        QTest::newRow("replacement character") << QString("x") + QChar(QChar::ReplacementCharacter) << 60
                                               << int(Qt::ElideRight) << "x?";
    }
    void quotedTextIsCutAndPrintable()
    {
        QFETCH(QString, text);
        QFETCH(int, length);
        QFETCH(int, cut);
        QFETCH(QString, quoted);
        QCOMPARE(quotedText(text, length, Qt::TextElideMode(cut)), quoted);
    }

    void quotedPathsKeepTheirEnds_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("short") << "/home/user/motors/OX.eng" << "/home/user/motors/OX.eng";
        // Only the file name is shortened, in its middle: its 108 characters become 18 + 3 dots +
        // 19 = 40, and the folder before it stays.
        QTest::newRow("long name") << "/m/" + QString(100, 'a') + "-end.eng"
                                   << "/m/" + QString(18, 'a') + "..." + QString(11, 'a') + "-end.eng";
        QString deep;
        for (int i = 0; i < 100; ++i)
            deep += "/folder";
        // The path has 100 * 7 + 7 = 707 characters, and the last 200 stay behind the dots. The
        // cut may fall inside a folder's name: here the kept part begins with "lder/folder".
        QTest::newRow("deep") << deep + "/OX.eng" << "..." + (deep + "/OX.eng").right(200);
    }
    void quotedPathsKeepTheirEnds()
    {
        QFETCH(QString, path);
        QFETCH(QString, quoted);
        QCOMPARE(quotedPath(path), quoted);
    }

    // The list keeps only the items it names, whether its caller asks namesNext() first or adds every
    // item.
    void aListNamesItsFirstItemsAndCountsTheRest_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("addsEvery");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << false << "";
        QTest::newRow("all named") << 3 << false << "item 1, item 2, item 3";
        QTest::newRow("one more") << 4 << false << "item 1, item 2, item 3, and 1 more";
        QTest::newRow("thousands more") << 5003 << false << "item 1, item 2, item 3, and 5000 more";
        QTest::newRow("one more, every item added") << 4 << true << "item 1, item 2, item 3, and 1 more";
        QTest::newRow("thousands more, every item added")
            << 5003 << true << "item 1, item 2, item 3, and 5000 more";
    }
    void aListNamesItsFirstItemsAndCountsTheRest()
    {
        QFETCH(int, count);
        QFETCH(bool, addsEvery);
        QFETCH(QString, text);
        NamedList list(3);
        for (int i = 1; i <= count; ++i) {
            // With addsEvery the fourth and later items go through add() too, and the list has to
            // count them without naming them. Otherwise namesNext() turns false after three, and
            // their text is never built.
            if (addsEvery || list.namesNext())
                list.add(QStringLiteral("item %1").arg(i));
            else
                list.addUnnamed();
        }
        QCOMPARE(list.count(), count);
        QCOMPARE(list.isEmpty(), count == 0);
        QCOMPARE(list.text(QStringLiteral(", ")), text);
    }
};

ORVEX_TEST(TestMessageText)
#include "tst_MessageText.moc"
