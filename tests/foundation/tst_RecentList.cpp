/*
 * Checks a recent-files list kept as one string with entries separated by |, newest first, and the
 * menu built from it. The update functions edit the string in place and return whether they did
 * anything; the menu is refilled from the string as a whole.
 */
#include "common/TestMain.h"
#include "foundation/RecentList.h"
#include "foundation/widgets/RecentFilesMenu.h"

#include <QMenu>
#include <QTest>

class TestRecentList : public QObject
{
    Q_OBJECT
private slots:
    // Mode 0 puts the item at the front and mode 1 removes it. Adding an item already at the front
    // still reports a change, although the string stays the same.
    void updates_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("third of five moves to the front") << "a|b|c|d|e" << "c" << 10 << 0 << true << "c|a|b|d|e";
        QTest::newRow("front stays at the front") << "a|b|c" << "a" << 10 << 0 << true << "a|b|c";
        QTest::newRow("new item of a full list drops the oldest")
            << "1|2|3|4|5|6|7|8|9|10" << "new" << 10 << 0 << true << "new|1|2|3|4|5|6|7|8|9";
        // The limit counts the new entry too: x, a and b fill the three places, and c and d drop
        // out.
        QTest::newRow("smaller maximum shortens") << "a|b|c|d" << "x" << 3 << 0 << true << "x|a|b";
        QTest::newRow("remove the first occurrence") << "a|b|a" << "a" << 10 << 1 << true << "b|a";
        QTest::newRow("remove an absent item") << "a|b" << "z" << 10 << 1 << false << "a|b";
        QTest::newRow("empty item adds nothing") << "a|b" << "" << 10 << 0 << false << "a|b";
        QTest::newRow("matching is case-sensitive") << "/d/Rocket.rkt" << "/d/rocket.rkt" << 10 << 1 << false
                                                    << "/d/Rocket.rkt";
    }
    void updates()
    {
        QFETCH(QString, list);
        QFETCH(QString, item);
        QFETCH(int, maximum);
        QFETCH(int, mode);
        QFETCH(bool, changed);
        QFETCH(QString, expected);
        QCOMPARE(updateRecentList(item, list, maximum, mode), changed);
        QCOMPARE(list, expected);
    }

    // Removing also shortens the list: 12 entries less a leave 11, and the last one, 11, is cut to
    // keep ten.
    void removeKeepsAtMostTenEntries()
    {
        QString list = "a|1|2|3|4|5|6|7|8|9|10|11";
        QVERIFY(removeRecentItem("a", list));
        QCOMPARE(list, QString("1|2|3|4|5|6|7|8|9|10"));
    }

    void menuFollowsTheList_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("actions");
        QTest::newRow("empty") << "" << QStringList();
        QTest::newRow("separators only") << "||" << QStringList();
        QTest::newRow("entries in order, empty ones skipped")
            << "/d/b.rkt||/d/a.rkt" << QStringList{"/d/b.rkt", "/d/a.rkt"};
    }
    void menuFollowsTheList()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, actions);
        QMenu menu;
        // An entry from an earlier fill, which must be gone afterwards even when the list is
        // empty.
        menu.addAction("stale");
        // The return value and the enabled state both say whether the menu got an entry, so "||"
        // counts as empty.
        QCOMPARE(fillRecentMenu(&menu, list), !actions.isEmpty());
        QCOMPARE(menu.isEnabled(), !actions.isEmpty());
        QStringList texts;
        for (const QAction *action : menu.actions())
            texts.append(action->text());
        QCOMPARE(texts, actions);
    }
};

ORVEX_TEST(TestRecentList)
#include "tst_RecentList.moc"
