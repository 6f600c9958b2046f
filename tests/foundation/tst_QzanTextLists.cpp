/*
 * Runs two text splitters over tables of inputs: one cuts a text at matches of a pattern, the
 * other breaks a run of commands and numbers into tokens. Each _data slot supplies the rows for
 * the slot of the same name. Both splitters write into a list that already holds an entry, which
 * shows that they replace the content instead of appending.
 */
#include "common/TestMain.h"
#include "foundation/QzanTextLists.h"

#include <QTest>

class TestQzanTextLists : public QObject
{
    Q_OBJECT
private slots:
    void split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("keepEmpty");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("bar") << "0.5|0.25|1" << "\\|" << false << QStringList{"0.5", "0.25", "1"};
        QTest::newRow("empty dropped") << "0.5,,1" << "," << false << QStringList{"0.5", "1"};
        QTest::newRow("empty kept") << "0.5,,1" << "," << true << QStringList{"0.5", "", "1"};
        // The comma and the space after it are two separators with an empty part between them,
        // which is dropped here.
        QTest::newRow("class of separators") << "0 0, 100\t50" << "[ ,\\s]" << false
                                             << QStringList{"0", "0", "100", "50"};
        QTest::newRow("no separator") << "abc" << "," << false << QStringList{"abc"};
        QTest::newRow("empty text") << "" << "," << false << QStringList{};
        // An empty text counts as one empty part when empties are kept and as no part when they
        // are dropped.
        QTest::newRow("empty text, empty kept") << "" << "[ ,]" << true << QStringList{""};
        QTest::newRow("class of two") << " 1, 2,,3 " << "[ ,]" << false << QStringList{"1", "2", "3"};
        // The empty part after "1" lies between the comma and the space; the last one follows the
        // final comma.
        QTest::newRow("class of two, empty kept") << "1, 2," << "[ ,]" << true << QStringList{"1", "", "2", ""};
        QTest::newRow("bar class") << "a|b||" << "[|]" << true << QStringList{"a", "b", "", ""};
        QTest::newRow("tab class") << "a\tb,c" << "[\t]" << true << QStringList{"a", "b,c"};
        QTest::newRow("point in a class is a point") << "1.5x2" << "[.]" << false << QStringList{"1", "5x2"};
        QTest::newRow("escaped letter is no letter") << "a1b" << "\\d" << false << QStringList{"a", "b"};
        QTest::newRow("range") << "1a2-3c4" << "[a-c]" << false << QStringList{"1", "2-3", "4"};
        QTest::newRow("negated class") << "ab,c" << "[^,]" << false << QStringList{","};
        // Both characters are separators, so the parts are the empty texts before, between and
        // after them.
        QTest::newRow("point is any character") << "ab" << "." << true << QStringList{"", "", ""};
        QTest::newRow("alternatives") << "a;b|c" << ";|\\|" << false << QStringList{"a", "b", "c"};
    }
    void split()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, keepEmpty);
        QFETCH(QStringList, parts);
        QStringList list{"stale"};
        splitStringList(list, text, pattern, keepEmpty);
        QCOMPARE(list, parts);
    }

    void numberList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("tokens");
        // The index of the first character not consumed; it equals the text's length when
        // everything was read.
        QTest::addColumn<int>("stop");
        QTest::newRow("sign starts a number") << "10-5" << QStringList{"10", "-5"} << 4;
        QTest::newRow("second point starts a number") << "1.5.5" << QStringList{"1.5", ".5"} << 5;
        QTest::newRow("commands and separators") << "M10,20 L 30 -4.5z"
                                                 << QStringList{"M", "10", "20", "L", "30", "-4.5", "z"} << 17;
        QTest::newRow("exponents") << "1e5 -2.5E-3,+3e+2" << QStringList{"1e5", "-2.5E-3", "+3e+2"} << 17;
        QTest::newRow("exponent then sign") << "1e-5-6" << QStringList{"1e-5", "-6"} << 6;
        // The "e" is part of a number only if digits follow. Here the number ends before it, and
        // as "e" is not among the command letters, reading stops at index 1.
        QTest::newRow("exponent letter without digits") << "1e L2" << QStringList{"1"} << 1;
        QTest::newRow("stops at an unknown character") << "M1 2 x 3" << QStringList{"M", "1", "2"} << 5;
        // The sign has no digits after it, so it is left unread and the stop is its own index, 1.
        // The lone point in the next row stops at 2 likewise.
        QTest::newRow("lone sign") << "M-" << QStringList{"M"} << 1;
        QTest::newRow("lone point") << "5 . 6" << QStringList{"5"} << 2;
        QTest::newRow("only separators") << " , ,\n" << QStringList{} << 5;
    }
    void numberList()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, tokens);
        QFETCH(int, stop);
        QStringList list{"stale"};
        // No row expects -1, so the call has to set the position itself.
        int stopAt = -1;
        QCOMPARE(parseNumberList(list, text, "MmLlZz", &stopAt), tokens.size());
        QCOMPARE(list, tokens);
        QCOMPARE(stopAt, stop);
    }
};

ORVEX_TEST(TestQzanTextLists)
#include "tst_QzanTextLists.moc"
