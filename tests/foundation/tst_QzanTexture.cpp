/*
 * Checks a texture description that is held as fields and exchanged as text of key=(value) parts
 * joined by "|". Parsing changes only the fields whose key and value count fit and leaves the
 * others at their defaults, so the rows compare against those defaults. The remaining tests cover
 * the way back to text, the tolerances of the comparison, the file name without its folder and the
 * image type derived from the name.
 */
#include "common/TestMain.h"
#include "foundation/QzanTexture.h"

#include <QTest>

class TestQzanTexture : public QObject
{
    Q_OBJECT
private slots:
    void parsingTakesOnlyWhatTheTextNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("rotate");
        QTest::addColumn<int>("repeat");
        QTest::addColumn<double>("positionY");

        QTest::newRow("rotation only") << "rotate=(90)" << 90.0 << 1 << 0.0;
        QTest::newRow("ON repeats") << "repeat=(ON)" << 0.0 << 1 << 0.0;
        QTest::newRow("y repeats") << "repeat=(y)" << 0.0 << 1 << 0.0;
        // repeat starts at 1, so the 0 shows that the value was read and that "yes" does not count
        // as a word for on.
        QTest::newRow("yes does not repeat") << "repeat=(yes)" << 0.0 << 0 << 0.0;
        QTest::newRow("two position values are ignored") << "position=(1,2)" << 0.0 << 1 << 0.0;
        // The first part sets the y value to 5, so the expected 0 must come from "abc" and cannot
        // be the untouched default.
        QTest::newRow("a bad number is 0") << "position=(5,5,5)|position=(1,abc,3)" << 0.0 << 1 << 0.0;
        QTest::newRow("keys in any case") << "ROTATE=(45)|Position=(0,7.5,0)" << 45.0 << 1 << 7.5;
        QTest::newRow("parts without = and unknown keys are skipped")
            << "nonsense|colour=(1)|rotate=(12.5)" << 12.5 << 1 << 0.0;
        QTest::newRow("a key is the whole name") << "rotated=(9)|rot=(8)|Positions=(0,3,0)" << 0.0 << 1 << 0.0;
        // A position takes exactly three values. Had this one been read, y would be 2.
        QTest::newRow("four position values are ignored") << "position=(1,2,3,4)" << 0.0 << 1 << 0.0;
        QTest::newRow("a flag of two values is ignored") << "repeat=(0,0)|rotate=(1,2)" << 0.0 << 1 << 0.0;
        // The first key would set the rotation to 9 if the accented letter were matched as a plain
        // "e".
        QTest::newRow("a letter beyond ASCII names no key") << QString::fromUtf8("rotat\u00e9=(9)|\u0130=(1)") << 0.0 << 1 << 0.0;
    }
    void parsingTakesOnlyWhatTheTextNames()
    {
        QFETCH(QString, text);
        QFETCH(double, rotate);
        QFETCH(int, repeat);
        QFETCH(double, positionY);
        QzanTexture texture;
        // Skipped parts are no error: the result is 0 for each row.
        QCOMPARE(texture.fromString(text), 0);
        QCOMPARE(texture.rotate, rotate);
        QCOMPARE(texture.repeat, repeat);
        QCOMPARE(texture.position[1], positionY);
        QCOMPARE(texture.origin[2], 0.5);
        QCOMPARE(texture.preventseam, 1);
        QCOMPARE(texture.file(), QString());
    }

    void everyFieldReadsBack()
    {
        QzanTexture texture;
        // The name holds a comma and a space and must come back whole, although commas separate
        // values elsewhere in the text.
        texture.setFile(QStringLiteral("/home/me/skins/birch, light.jpg"));
        const double values[] = {0.1, 1e-05, 123456.789};
        for (int i = 0; i < 3; ++i) {
            texture.origin[i] = values[i];
            texture.position[i] = -values[i];
            texture.scale[i] = 2 * values[i];
        }
        texture.flipr = 1;
        texture.flips = 1;
        texture.flipt = 1;
        // repeat and preventseam are set away from their default of 1, so a field missing from the
        // text would show up.
        texture.repeat = 0;
        texture.interpolate = 1;
        // This number needs 17 significant digits, so writing fewer would change it.
        texture.rotate = 33.333333333333336;
        texture.preventseam = 0;

        QString text;
        texture.toString(text);
        QzanTexture read;
        QCOMPARE(read.fromString(text), 0);
        QVERIFY2(read.isEqual(texture), qPrintable(text));
        QCOMPARE(read.file(), texture.file());
        QCOMPARE(read.rotate, texture.rotate);
        // isEqual accepts small absolute differences in the origin, which could hide lost digits
        // in a number this small. QCOMPARE judges the difference relative to the value.
        QCOMPARE(read.origin[1], 1e-05);
        QVERIFY(read.isJpeg());
    }

    void comparison()
    {
        QzanTexture a, b;
        // The vector fields have a tolerance: 5e-7 still counts as equal and 2e-6 does not.
        // Rotation is held more tightly, since 1e-9 is already a difference.
        b.origin[0] += 5e-7;
        QVERIFY(a.isEqual(b));
        b.scale[2] += 2e-6;
        QVERIFY(!a.isEqual(b));
        // Copying a back before each case leaves one field that can cause the inequality.
        b = a;
        b.rotate = 1e-9;
        QVERIFY(!a.isEqual(b));
        b = a;
        b.setFile(QStringLiteral("other.png"));
        QVERIFY(!a.isEqual(b));
        b = a;
        QVERIFY(b == a);
        b.reset();
        QVERIFY(b == QzanTexture());
    }

    void fileNameWithoutFolder_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::newRow("with folders") << "/a/b/wood.png" << "wood.png";
        QTest::newRow("bare") << "wood.png" << "wood.png";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("folder only") << "textures/" << "";
    }
    void fileNameWithoutFolder()
    {
        QFETCH(QString, file);
        QFETCH(QString, name);
        QzanTexture texture;
        texture.setFile(file);
        // The old content must be overwritten even when the resulting name is empty, as for
        // "textures/".
        QString text = QStringLiteral("before");
        texture.fileName(text);
        QCOMPARE(text, name);
    }

    void imageTypeFromTheName_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("type");
        QTest::newRow("bmp") << "a.BMP" << "bmp";
        QTest::newRow("jpeg before png") << "a.jpeg.png" << "jpeg";
        QTest::newRow("png") << "a.png" << "png";
        QTest::newRow("mixed case matches nothing") << "a.Png" << "";
    }
    void imageTypeFromTheName()
    {
        QFETCH(QString, file);
        QFETCH(QString, type);
        QzanTexture texture;
        QVERIFY(texture.fromString(QStringLiteral("file=(%1)").arg(file)) == 0);
        // For "a.jpeg.png" the answer is "jpeg" because isJpeg finds its mark inside the name, not
        // only at its end, and is asked before isPng.
        const QString detected = texture.isBmp() ? "bmp" : texture.isJpeg() ? "jpeg" : texture.isPng() ? "png" : "";
        QCOMPARE(detected, type);
    }
};

ORVEX_TEST(TestQzanTexture)
#include "tst_QzanTexture.moc"
