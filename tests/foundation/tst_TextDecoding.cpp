/*
 * Feeds raw bytes to decodeUtf8OrLatin1() and compares the text, covering valid UTF-8 and the
 * fallback to Latin-1.
 */
#include "common/TestMain.h"
#include "foundation/TextDecoding.h"

#include <QTest>

class TestTextDecoding : public QObject
{
    Q_OBJECT
private slots:
    void decodesUtf8OrLatin1_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("ASCII") << QByteArray("Balsa,160") << QString("Balsa,160");
        QTest::newRow("UTF-8") << QByteArray("\xC3\xA9t\xC3\xA9 \xE2\x80\x9D") << QString("\u00e9t\u00e9 \u201d");
        QTest::newRow("Latin-1") << QByteArray("\xE9t\xE9") << QString("\u00e9t\u00e9");
        QTest::newRow("UTF-8 cut short is Latin-1") << QByteArray("a\xC3") << QString("a\u00c3");
        // C3 A9 alone would be one character, but FF never occurs in UTF-8, so the whole input is
        // read again as three Latin-1 characters.
        QTest::newRow("one bad byte makes all Latin-1") << QByteArray("\xC3\xA9\xFF") << QString("\u00c3\u00a9\u00ff");
    }
    void decodesUtf8OrLatin1()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decodeUtf8OrLatin1(bytes), text);
    }
};

ORVEX_TEST(TestTextDecoding)
#include "tst_TextDecoding.moc"
