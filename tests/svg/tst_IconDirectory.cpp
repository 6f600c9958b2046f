#include "common/HeapPeak.h"
#include "common/HeavyPictures.h"
#include "common/TestMain.h"
#include "svg/PictureFile.h"
#include "svg/PictureHeader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace orvextest;
using namespace orvextest::heavypictures;

// An icon directory's numbers are read as what they are, whatever they claim: a PNG of
// 4294967295 x 4294967295 inside an icon is named too large (its pixels, past 64 bits, are no
// overflow), and an entry whose image would reach past the end of the file says no size, so that
// no decoder reads the bytes it claims.
class TestIconDirectory : public QObject
{
    Q_OBJECT
private slots:
    void anIconIsRefusedWithoutReadingWhatItClaims_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("width");
        QTest::addColumn<qint64>("height");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("a PNG saying 4294967295 x 4294967295")
            << iconOfOverflowingPng() << qint64(4294967295) << qint64(4294967295)
            << QStringLiteral("The picture holds 4294967295 x 4294967295 pixels, more than the 16777216 that are read.");
        QTest::newRow("an entry saying 4 GB") << iconClaimingFourGigabytes() << qint64(0) << qint64(0)
                                              << QStringLiteral("The picture does not say its size.");
        // The same entry saying one byte past its image.
        const QByteArray png = smallPng();
        QTest::newRow("an entry saying one byte past the end")
            << iconClaiming(quint32(png.size() + 1), png) << qint64(0) << qint64(0)
            << QStringLiteral("The picture does not say its size.");
    }
    void anIconIsRefusedWithoutReadingWhatItClaims()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, width);
        QFETCH(qint64, height);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("claims.ico"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        QString reason;
        heap::startCounting();
        const bool read = !readPictureFile(path, qint64(4096) * 4096, reason).isNull();
        heap::stopCounting();
        if (heap::isCounted())
            QVERIFY2(heap::peakBytes() < 1024 * 1024, qPrintable(QString::number(heap::peakBytes())));
        QVERIFY(!read);
        QCOMPARE(reason, refusal);
        const PictureHeader header = readPictureHeader(bytes);
        QCOMPARE(header.format, QStringLiteral("ICO"));
        QCOMPARE(header.width, width);
        QCOMPARE(header.height, height);
    }

    // An entry whose image ends just at the end of the file reads.
    void anIconWhoseEntryFitsItsFileReads()
    {
        const QByteArray png = smallPng();
        const PictureHeader header = readPictureHeader(iconClaiming(quint32(png.size()), png));
        QCOMPARE(header.width, qint64(16));
        QCOMPARE(header.height, qint64(16));
    }
};

ORVEX_TEST(TestIconDirectory)
#include "tst_IconDirectory.moc"
