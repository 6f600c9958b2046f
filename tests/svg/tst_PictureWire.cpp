#include "common/TestMain.h"
#include "pictures/PictureWire.h"

#include <QTest>

#include <cstring>

// The wire between the program and the picture reader carries the name of a file an SVG picture's
// image names whole or not at all: a name of at most 16 KB of UTF-8 is read back as it was written, a
// longer one goes in no ask and is refused, its bound named, never cut to a name of another file.
class TestPictureWire : public QObject
{
    Q_OBJECT
private slots:
    void aNameIsAskedForWholeOrNotAtAll_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("asked");
        const QString png = QStringLiteral(".png");
        QTest::newRow("16,384 bytes") << QString(16384 - 4, QLatin1Char('n')) + png << true;
        QTest::newRow("16,385 bytes") << QString(16385 - 4, QLatin1Char('n')) + png << false;
        QTest::newRow("20,000 bytes") << QString(20000 - 4, QLatin1Char('n')) + png << false;
        // Two bytes of UTF-8 each: 16,384 bytes, and 16,386 bytes in fewer than 16,384 letters.
        QTest::newRow("8,192 letters of two bytes") << QString(8192, QChar(0xe9)) << true;
        QTest::newRow("8,193 letters of two bytes") << QString(8193, QChar(0xe9)) << false;
    }
    void aNameIsAskedForWholeOrNotAtAll()
    {
        QFETCH(QString, name);
        QFETCH(bool, asked);
        const PictureAsk ask{name, 1000};
        QByteArray bytes;
        QString reason;
        QCOMPARE(PictureWire::askOf(ask, bytes, reason), asked);
        if (!asked) {
            QCOMPARE(reason, QStringLiteral("The name is longer than 16 KB, the most that is asked for."));
            QVERIFY(bytes.isEmpty());
            return;
        }
        qint64 at = 0;
        const PictureWire::ReadExactly read = [&](char *data, qint64 count) {
            if (at + count > bytes.size())
                return false;
            std::memcpy(data, bytes.constData() + at, size_t(count));
            at += count;
            return true;
        };
        QCOMPARE(PictureWire::readMessageKind(read), PictureWire::ReaderMessage::Ask);
        PictureAsk received;
        QVERIFY(PictureWire::readAsk(read, received));
        QCOMPARE(received.name, name);
        QCOMPARE(received.maxPixels, qint64(1000));
        QCOMPARE(at, qint64(bytes.size()));
    }
};

ORVEX_TEST(TestPictureWire)
#include "tst_PictureWire.moc"
