/*
 * Checks the pixel limit of SvgPicture::draw. Each data row makes an all-blue SVG of the given
 * size, has it drawn under the given bound, and compares the reason given, whether the image is
 * null and, where it fits, its size and middle pixel.
 */
#include "common/TestMain.h"
#include "svg/SvgPicture.h"

#include <QTest>

namespace {

QByteArray blueSvg(int width, int height)
{
    return QStringLiteral("<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\">\n"
                          "<rect x=\"0\" y=\"0\" width=\"100%\" height=\"100%\" fill=\"#0000ff\"/>\n</svg>\n")
        .arg(width)
        .arg(height)
        .toUtf8();
}

} // namespace

// An SVG picture is drawn only when its size holds within the bound its caller gives.
class TestSvgPicture : public QObject
{
    Q_OBJECT
private slots:
    void aPictureIsDrawnWithinItsCallersBound_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<qint64>("bound");
        // 40 x 30 is 1200 pixels, so this row and the next stand on either side of the limit: a
        // picture that meets its bound exactly is still drawn.
        QTest::newRow("40 x 30 at a bound of 1200") << 40 << 30 << qint64(1200);
        QTest::newRow("40 x 30 past a bound of 1199") << 40 << 30 << qint64(1199);
        QTest::newRow("1000 x 1000 past a bound of 64 x 64") << 1000 << 1000 << qint64(64 * 64);
        QTest::newRow("1 x 1 past a bound of none") << 1 << 1 << qint64(0);
    }
    void aPictureIsDrawnWithinItsCallersBound()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(qint64, bound);
        // Widened before multiplying, so the product is made in 64 bits.
        const bool within = qint64(width) * height <= bound;
        QString reason;
        const QImage picture = SvgPicture::draw(blueSvg(width, height), bound, reason);
        const QString past = QStringLiteral("The picture holds %1 x %2 pixels, more than the %3 that are read.");
        QCOMPARE(reason, within ? QString() : past.arg(width).arg(height).arg(bound));
        QCOMPARE(picture.isNull(), !within);
        if (within) {
            QCOMPARE(picture.size(), QSize(width, height));
            // For 40 x 30 this is pixel (20, 15), inside the rectangle that fills the picture.
            QCOMPARE(picture.pixelColor(width / 2, height / 2), QColor(Qt::blue));
        }
    }
};

ORVEX_TEST(TestSvgPicture)
#include "tst_SvgPicture.moc"
