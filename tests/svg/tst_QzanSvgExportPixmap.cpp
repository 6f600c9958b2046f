/*
 * Exports small drawings to image files and checks the bytes on disk, the return code and the
 * error text together. The format follows the file extension unless setImageOptions() names one,
 * and those options have to be set before exportFile() is called. Much of the code is about
 * failure: an export that cannot finish must return the right code, explain itself in errorText()
 * and leave a file that was there before as it was.
 */
#include "common/TestMain.h"
#include "common/WriteFailure.h"
#include "foundation/QzanErrors.h"
#include "svg/QzanRect.h"
#include "svg/QzanSvg.h"
#include "svg/QzanSvgExportPixmap.h"

#include <QFile>
#include <QImage>
#include <QTest>

namespace {

// Returns fewer bytes than asked for when the file is shorter, and none when it cannot be opened.
// A missing file thus fails the comparison with the expected bytes and needs no check of its own.
QByteArray head(const QString &file, int size)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.read(size) : QByteArray();
}

// A 10 x 10 red square at the origin.
void drawSquare(QzanSvg &root)
{
    // The rectangle belongs to the root, and the pointer is only used to set it up.
    QzanRect *rect = root.createRect();
    rect->setWidth(10);
    rect->setHeight(10);
    rect->setFill(QzanColor(QStringLiteral("red")));
    // Without a stroke the square ends exactly at its edge. An outline would spread past it and
    // colour the pixel at (10, 10), which a test below expects to be white.
    rect->setStroke(QzanColor(QStringLiteral("none")));
}

} // namespace

class TestQzanSvgExportPixmap : public QObject
{
    Q_OBJECT
private slots:
    // The first bytes of each format's files.
    void formatFromTheExtension_data()
    {
        // The rows compare what was really written and not just the name, so a file with the right
        // extension but the wrong format fails. The upper case row shows that the case of the
        // extension does not matter.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("magic");
        // The hex escape ends before the P, which is not a hex digit, so this is the byte 0x89
        // followed by the letters PNG.
        QTest::newRow("png") << "a.png" << QByteArray("\x89PNG");
        QTest::newRow("upper case") << "b.PNG" << QByteArray("\x89PNG");
        QTest::newRow("jpg") << "c.jpg" << QByteArray("\xFF\xD8\xFF");
        QTest::newRow("bmp") << "d.bmp" << QByteArray("BM");
        QTest::newRow("xbm") << "e.xbm" << QByteArray("#define");
        QTest::newRow("xpm") << "f.xpm" << QByteArray("/* XPM */");
        QTest::newRow("pnm") << "g.pnm" << QByteArray("P6");
    }

    // Only as many bytes are read as the row expects, so that the comparison covers the start of
    // the file and nothing that depends on the picture.
    void formatFromTheExtension()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, magic);
        const QString file = orvextest::scratchDir("export") + "/" + name;
        QzanSvg root;
        drawSquare(root);
        QzanSvgExportPixmap exporter(&root, file);
        QCOMPARE(exporter.exportFile(), 0);
        QCOMPARE(exporter.errorText(), QString());
        QCOMPARE(head(file, magic.size()), magic);
    }

    // The name asks for PNG and the options for JPEG, and the bytes turn out to be JPEG. The root
    // is left empty on purpose of the check: the format has to be right whatever is drawn.
    void aGivenFormatWinsOverTheExtension()
    {
        const QString file = orvextest::scratchDir("export") + "/really-jpeg.png";
        QzanSvg root;
        QzanSvgExportPixmap exporter(&root, file);
        exporter.setImageOptions(64, 48, 32, "JPEG", 90);
        QCOMPARE(exporter.exportFile(), 0);
        QCOMPARE(head(file, 3), QByteArray("\xFF\xD8\xFF"));
    }

    void theRestOfTheImageIsWhite()
    {
        const QString file = orvextest::scratchDir("export") + "/small.png";
        QzanSvg root;
        drawSquare(root);
        QzanSvgExportPixmap exporter(&root, file);
        // An empty format name leaves the choice to the extension, and -1 is the quality that a
        // new exporter starts with.
        exporter.setImageOptions(64, 48, 32, QString(), -1);
        QCOMPARE(exporter.exportFile(), 0);
        const QImage image(file);
        QCOMPARE(image.size(), QSize(64, 48));
        // The drawing is not stretched to the image: 10 units stay 10 pixels and cover the columns
        // and rows 0 to 9. So (5, 5) is red, (10, 10) is the first pixel outside, and (63, 47) is
        // the last pixel of a 64 x 48 image.
        QCOMPARE(image.pixel(5, 5), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(10, 10), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(63, 47), qRgb(255, 255, 255));
    }

    // These values apply whenever setImageOptions() is not called, as in the test of the
    // extensions above.
    void defaults()
    {
        QzanSvg root;
        const QzanSvgExportPixmap exporter(&root, "x.png");
        QCOMPARE(exporter.width(), 640);
        QCOMPARE(exporter.height(), 480);
        QCOMPARE(exporter.depth(), 32);
        QCOMPARE(exporter.quality(), -1);
        QCOMPARE(exporter.formatName(), QString());
    }

    void failures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("document");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // The folder is part of the paths and of the expected messages, so both are built from
        // this one variable.
        const QString folder = orvextest::scratchDir("export");
        // Without a name the message has no line for the file. The other rows name the file in the
        // second line and give the reason in the third.
        QTest::newRow("no file name") << QString() << true << int(QzanResult::FileIO)
                                      << "The image file cannot be written.\nNo file name specified.";
        QTest::newRow("no extension") << folder + "/noextension" << true << int(QzanResult::FileIO)
                                      << "The image file cannot be written.\nFile: " + folder
                                             + "/noextension\nUnknown image type.";
        // Qt reads GIF but does not write it, so this extension is as unknown here as a missing
        // one.
        QTest::newRow("unknown extension") << folder + "/a.gif" << true << int(QzanResult::FileIO)
                                           << "The image file cannot be written.\nFile: " + folder
                                                  + "/a.gif\nUnknown image type.";
        QTest::newRow("missing folder") << folder + "/missing/a.png" << true << int(QzanResult::FileIO)
                                        << "The image file cannot be written.\nFile: " + folder
                                               + "/missing/a.png\nError: No such file or directory";
        // A missing document has a code and a first line of its own, different from those of a
        // file that cannot be written.
        QTest::newRow("no document") << folder + "/none.png" << false << int(QzanResult::NullPointer)
                                     << "The svg graphics cannot be created.\nFile: " + folder
                                            + "/none.png\nError: " + QzanErrors::message(1047);
    }

    void failures()
    {
        QFETCH(QString, name);
        QFETCH(bool, document);
        QFETCH(int, code);
        QFETCH(QString, message);
        QzanSvg root;
        QzanSvgExportPixmap exporter(document ? &root : nullptr, name);
        QCOMPARE(exporter.exportFile(), code);
        QCOMPARE(exporter.errorText(), message);
        // A failed export must not leave a new file behind, not even an empty one. The row without
        // a name has nothing to look for.
        QVERIFY(name.isEmpty() || !QFile::exists(name));
    }

    void aFailedWriteKeepsTheOldFile()
    {
        const QString file = orvextest::scratchDir("export") + "/kept.xbm";
        {
            // The inner block closes the file, so that the old bytes are on disk before the export
            // starts.
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        QzanSvg root;
        QzanSvgExportPixmap exporter(&root, file);
        // An image without pixels cannot be written.
        exporter.setImageOptions(0, 0, 32, QString(), -1);
        QCOMPARE(exporter.exportFile(), int(QzanResult::FileIO));
        // Up to 10 bytes are read although 3 are expected. This way the check also fails if
        // something was added behind the old content.
        QCOMPARE(head(file, 10), QByteArray("old"));
    }

    // An image whose bytes cannot reach the disk keeps the old file and names the system's reason,
    // whether the writer's bytes fit the file's buffer (and fail as it is flushed) or pass it (and fail
    // as the writer writes them), also where the disk fills in the middle of a write.
    void anImageThatCannotReachTheDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<orvextest::WriteFailure>("failure");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("room");
        // Every kind of failure is combined with three pictures: a small one, a large compressed
        // one and an uncompressed one. They differ in how many bytes reach the file and so in the
        // moment at which the error is noticed.
        for (const orvextest::NamedWriteFailure &failure : orvextest::kWriteFailures) {
            QTest::addRow("%s, a small picture", failure.name) << failure.failure << "kept.png" << 16 << 0;
            QTest::addRow("%s, a picture past the buffer", failure.name) << failure.failure << "kept.png" << 2000 << 0;
            QTest::addRow("%s, an uncompressed picture", failure.name) << failure.failure << "kept.bmp" << 400 << 0;
        }
        // A 400 x 400 picture of 24-bit pixels is some 480 kB, more than one flush of the file's buffer.
        const auto full = orvextest::WriteFailure::FullFileSystem;
        QTest::newRow("a disk filling, a small picture") << full << "kept.png" << 16 << 40;
        QTest::newRow("a disk filling, an uncompressed picture") << full << "kept.bmp" << 400 << 1000;
        // With room for 70000 of some 480000 bytes, part of the image is already written when the
        // disk is full. The old file must survive that as well.
        QTest::newRow("a disk filling after a buffer") << full << "kept.bmp" << 400 << 70000;
    }
    void anImageThatCannotReachTheDiskKeepsTheOldFile()
    {
        QFETCH(orvextest::WriteFailure, failure);
        QFETCH(QString, name);
        QFETCH(int, side);
        QFETCH(int, room);
        // The folder first has to be able to produce the failure on this system. After that the
        // old file is put in place while writing still works, and only the export itself runs
        // under the failure.
        orvextest::FailingFolder folder(failure);
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        folder.leaveRoom(size_t(room));
        const QString file = folder.fileHolding(name, "old");
        QzanSvg root;
        drawSquare(root);
        QzanSvgExportPixmap exporter(&root, file);
        exporter.setImageOptions(side, side, 32, QString(), -1);
        // The call is wrapped in a lambda so that the failure is in force for exportFile() alone
        // and not for the other file work of the test.
        QCOMPARE(folder.whileFailing([&exporter] { return exporter.exportFile(); }), int32_t(QzanResult::FileIO));
        // The message must carry the system's own reason for this failure, not merely say that the
        // export did not work.
        QCOMPARE(exporter.errorText(),
                 "The image file cannot be written.\nFile: " + file + "\nError: " + orvextest::systemReason(failure));
        QCOMPARE(folder.changesToTheFile(), QString());
    }

    // The base class returns -1 where a finished export returns 0, so using it directly is not
    // mistaken for a written file.
    void theBaseExportsNothing()
    {
        QzanSvg root;
        QzanSvgExport exporter(&root, "x");
        QCOMPARE(exporter.exportFile(), -1);
    }
};

ORVEX_TEST(TestQzanSvgExportPixmap)
#include "tst_QzanSvgExportPixmap.moc"
