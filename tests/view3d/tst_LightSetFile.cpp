/*
 * Checks reading and writing light set files through QzanLightSet_File, using files in temporary
 * folders. Writing is compared byte for byte with expected text, and reading is followed by looks
 * at the set, the returned code and the collected errors. The rule behind most rows is that a
 * successful read adds to the set it is given, while a failed one leaves that set untouched. The
 * reader sets no parent links, so prepare has to run before code relies on them.
 */
#include "LightFixtures.h"
#include "common/NestedXml.h"
#include "common/TestMain.h"
#include "common/WriteFailure.h"

#include "foundation/QzanErrors.h"
#include "view3d/QzanLight.h"
#include "view3d/QzanLightSet.h"
#include "view3d/QzanLightSet_File.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file that cannot be opened reads as empty, so a comparison with the expected bytes then fails.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Any earlier content is replaced. The file is flushed and closed when the local QFile goes out of
// scope, so a reader started after the call sees all the bytes.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

// A light set file of one light with the given attributes (after id) and one studio light.
QByteArray oneLightFile(const QByteArray &attributes, const QByteArray &listContent = QByteArray())
{
    // The attributes land inside the Light tag, while listContent follows the finished Light
    // within the list. This lets a row place a foreign element beside a valid light.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LightSet>\n <light-list>\n  <Light id=\"7\" " + attributes
        + ">\n   <name>Lamp one</name>\n   <children/>\n  </Light>\n" + listContent
        + " </light-list>\n <lightkit-list>\n  <LightKit id=\"3\" key-intensity=\"0.7\"/>\n </lightkit-list>\n"
          "</LightSet>\n";
}

// A light set file of one chain of lights nested the given levels deep.
QByteArray nestedLights(int levels)
{
    return orvextest::nestedXml("<LightSet><light-list>", "<Light id=\"1\"><children>", "</children></Light>", levels,
                                "</light-list><lightkit-list/></LightSet>");
}

} // namespace

class TestLightSetFile : public QObject
{
    Q_OBJECT
private slots:
    // Goes from memory to file, back to memory and to a second file. Comparing both files with the
    // golden text catches a loss that the writer and reader might share and that a comparison of
    // sets alone would miss.
    void goldenRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("GLIGHTS.DBS");
        QzanLightSet set;
        lightfixture::fillThreeLevelSet(set);
        QzanLightSet_File file;
        QCOMPARE(file.writeFile(path, &set), int32_t(QzanResult::Ok));
        const QByteArray golden = lightfixture::sourceFile("lightset-golden.xml");
        QVERIFY(!golden.isEmpty());
        QCOMPARE(readBytes(path), golden);

        QzanLightSet read;
        QzanLightSet_File reader;
        QCOMPARE(reader.readFile(path, &read), int32_t(QzanResult::Ok));
        QVERIFY(reader.readErrors().isEmpty());
        // The reader gives no parent links: prepare makes them and numbers the lights afresh.
        QVERIFY(!read.lights()[0]->children()[0]->parentLight());
        // This must come before the comparison: isEqual notices whether a light has a parent, and
        // the lights just read have none.
        read.prepare();
        QCOMPARE(read.lights()[0]->children()[0]->parentLight(), read.lights()[0]);
        QVERIFY(read.isEqual(set));
        QCOMPARE(read.desc(), QString("Studio & bench <test> lights"));
        QCOMPARE(read.lights()[0]->name(), QString("Bench \"A\" & <main>"));
        QCOMPARE(read.lightKits()[0]->name(), QString("Kit \"one\" <&>"));
        // A very small number has to survive being written in exponent form.
        QCOMPARE(read.lights()[0]->pz(1), 1e-05);

        const QString again = dir.filePath("again.dbs");
        QCOMPARE(QzanLightSet_File().writeFile(again, &read), int32_t(QzanResult::Ok));
        // The bytes match again only if neither reading nor prepare changed anything that is
        // written.
        QCOMPARE(readBytes(again), golden);
    }

    // Both list elements are written even with nothing in them, each with separate opening and
    // closing tags, and no description appears.
    void emptySetWritesBothLists()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("empty.dbs");
        QzanLightSet set;
        QCOMPARE(QzanLightSet_File().writeFile(path, &set), int32_t(QzanResult::Ok));
        QCOMPARE(readBytes(path), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LightSet>\n"
                                             "  <light-list>\n  </light-list>\n"
                                             "  <lightkit-list>\n  </lightkit-list>\n</LightSet>\n"));
    }

    // In rows that expect XmlParse the columns after "code" are placeholders, since the test
    // returns before fetching them.
    void readerErrors_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("unknownEntries");
        QTest::addColumn<bool>("switchedOn");
        QTest::addColumn<int>("positional");
        QTest::addColumn<double>("intensity");

        // An unknown attribute is reported but does not stop the read: the switch and the
        // intensity beside it still take effect.
        QTest::newRow("unknown attribute: one entry, the rest read")
            << oneLightFile("brightness=\"3\" intensity=\"0.25\" switch=\"0\"") << 0 << 1 << false << 0 << 0.25;
        // The switch behaves as a number in which anything but zero is on. "true" therefore turns
        // the light off and does not keep the default of on, unlike the intensity and positional
        // rows below, where unusable text leaves the value alone.
        QTest::newRow("switch=\"true\" is off")
            << oneLightFile("switch=\"true\" intensity=\"0.5\"") << 0 << 0 << false << 0 << 0.5;
        QTest::newRow("switch=\"2\" is on") << oneLightFile("switch=\"2\"") << 0 << 0 << true << 0 << 1.0;
        // The text is matched by exact case, so "ON" is passed over without an error entry and the
        // light stays at 0; "on" in the next row gives 1.
        QTest::newRow("positional=\"ON\" leaves the value")
            << oneLightFile("positional=\"ON\"") << 0 << 0 << true << 0 << 1.0;
        QTest::newRow("positional=\"on\"") << oneLightFile("positional=\"on\"") << 0 << 0 << true << 1 << 1.0;
        QTest::newRow("a number that does not convert leaves the value")
            << oneLightFile("intensity=\"bright\"") << 0 << 0 << true << 0 << 1.0;
        QTest::newRow("exponent with a trailing point reads")
            << oneLightFile("intensity=\"5e-01.\"") << 0 << 0 << true << 0 << 0.5;
        // An unknown element is treated more strictly than an unknown attribute. The whole file is
        // refused, including the valid light that comes before it.
        QTest::newRow("element Lamp inside the light list")
            << oneLightFile("", "  <Lamp id=\"2\"/>\n") << int(QzanResult::XmlParse) << 0 << true << 0 << 1.0;
        QTest::newRow("another root") << QByteArray("<Lights><light-list/></Lights>") << int(QzanResult::XmlParse) << 0
                                      << true << 0 << 1.0;
        QTest::newRow("not well formed") << QByteArray("<LightSet><light-list><Light id=\"1\"></light-list>")
                                         << int(QzanResult::XmlParse) << 0 << true << 0 << 1.0;
    }

    void readerErrors()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, code);
        QTemporaryDir dir;
        const QString path = dir.filePath("lights.dbs");
        writeBytes(path, text);

        QzanLightSet set;
        // The set starts with one light so that both outcomes can be seen: after a failure the
        // same pointer must still be there, and after a success the new light stands behind it.
        QzanLight *existing = set.addLight(nullptr);
        existing->setName("kept");
        QzanLightSet_File file;
        QCOMPARE(int(file.readFile(path, &set)), code);
        if (code != QzanResult::Ok) {
            // A file that fails leaves the set as it was.
            QCOMPARE(set.lights().size(), 1);
            QCOMPARE(set.lights()[0], existing);
            QVERIFY(set.lightKits().isEmpty());
            QVERIFY(file.errorText().startsWith("Failed to parse the XML content:\n"));
            return;
        }
        QFETCH(int, unknownEntries);
        QFETCH(bool, switchedOn);
        QFETCH(int, positional);
        QFETCH(double, intensity);
        QCOMPARE(set.lights().size(), 2);
        // Lights from the file go after those already present, so the new one is at index 1. Its
        // id is still the file's 7 because prepare has not run.
        const QzanLight *light = set.lights()[1];
        QCOMPARE(light->id(), 7);
        QCOMPARE(light->name(), QString("Lamp one"));
        QCOMPARE(light->isSwitchedOn(), switchedOn);
        QCOMPARE(int(light->positional()), positional);
        QCOMPARE(light->intensity(), intensity);
        QCOMPARE(set.lightKits().size(), 1);
        QCOMPARE(set.lightKits()[0]->keyIntensity(), 0.7);
        QCOMPARE(file.readErrors().size(), unknownEntries);
        if (unknownEntries)
            QCOMPARE(file.readErrors()[0],
                     QString("Error: 1016 Unknown element brightness for class QzanLight."));
    }

    // Nesting beyond the set's bound is refused before the tree is built any deeper; the set and
    // the light read apart stay as they were.
    void nestingIsBounded_data()
    {
        // An empty error text marks a row that must be read successfully. The rows sit on both
        // sides of the bound, 32 and 33 levels, and then go far beyond it.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("32 levels") << nestedLights(QzanLightSet::MaxNesting) << QString();
        QTest::newRow("33 levels") << nestedLights(QzanLightSet::MaxNesting + 1)
                                   << "Error: 1015 Lights are nested deeper than 32 levels.";
        QTest::newRow("1,000 levels in 50 KB") << nestedLights(1000)
                                               << "Error: 1015 Lights are nested deeper than 32 levels.";
        QTest::newRow("nested past the stack") << nestedLights(orvextest::kStackBreakingDepth)
                                               << "Error: 1015 Lights are nested deeper than 32 levels.";
        // These lights are only one level deep, so the depth bound cannot stop them; a separate
        // limit of 10000 elements does.
        QTest::newRow("10,001 lights side by side")
            << "<LightSet><light-list>" + QByteArray("<Light id=\"1\"/>").repeated(10001)
                   + "</light-list></LightSet>"
            << "Error: 1015 The file holds more than 10000 Light elements.";
    }

    void nestingIsBounded()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath("lights.dbs");
        writeBytes(path, text);
        QzanLightSet set;
        QzanLightSet_File file;
        const int32_t result = file.readFile(path, &set);
        if (error.isEmpty()) {
            QCOMPARE(result, int32_t(QzanResult::Ok));
            // prepare makes the parent links before the level is asked for. Levels count from 1 at
            // the outermost light, so the last of 32 nested lights is at level 32.
            set.prepare();
            const QzanLight *deepest = set.lights().first();
            while (!deepest->children().isEmpty())
                deepest = deepest->children().first();
            QCOMPARE(deepest->nestingLevel(), QzanLightSet::MaxNesting);
            return;
        }
        QCOMPARE(result, int32_t(QzanResult::XmlParse));
        QVERIFY2(file.readErrors().contains(error), qPrintable(file.readErrors().join('\n')));
        // Nothing read before the bound was hit may be left behind in the set.
        QVERIFY(set.lights().isEmpty());

        // A light on the clipboard is read with the same bound.
        if (text.size() > 1000000)
            return;
        // Cuts off the wrapper so the stream starts at a Light element. The space in the search
        // text matters: without it the match would be the "<LightSet>" root.
        QByteArray bytes = text.mid(text.indexOf("<Light "));
        QzanLight_Stream stream(&bytes, QIODevice::ReadOnly);
        QzanLight light;
        QCOMPARE(stream.read(&light), int32_t(QzanResult::XmlParse));
    }

    void missingFileLeavesTheSet()
    {
        QTemporaryDir dir;
        QzanLightSet set;
        lightfixture::fillThreeLevelSet(set);
        // A deep copy is needed for the comparison, as the set itself is what a failed read might
        // change.
        std::unique_ptr<QzanLightSet> before(set.clone());
        QzanLightSet_File file;
        QCOMPARE(file.readFile(dir.filePath("none.dbs"), &set), int32_t(QzanResult::FileIO));
        QVERIFY(!file.errorText().isEmpty());
        QVERIFY(set.isEqual(*before));
        QCOMPARE(file.read(nullptr), int32_t(QzanResult::NullPointer));
    }

    // Reading adds to the set and does not replace it, even when the same file with the same ids
    // is read again. A caller who wants only the file's content has to start with an empty set.
    void readingTwiceDoublesTheLights()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("lights.dbs");
        writeBytes(path, oneLightFile("intensity=\"0.3\""));
        QzanLightSet set;
        QCOMPARE(QzanLightSet_File().readFile(path, &set), int32_t(QzanResult::Ok));
        QCOMPARE(QzanLightSet_File().readFile(path, &set), int32_t(QzanResult::Ok));
        QCOMPARE(set.lights().size(), 2);
        QCOMPARE(set.lightKits().size(), 2);
    }

    // The shared helper supplies the rows, one for each kind of write failure it offers.
    void failedWriteKeepsTheOldFile_data()
    {
        orvextest::addWriteFailureRows();
    }

    void failedWriteKeepsTheOldFile()
    {
        QFETCH(orvextest::WriteFailure, failure);
        orvextest::FailingFolder folder(failure);
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        // The old content is tiny and unlike the fixture, so a partly written or truncated file
        // would be noticed.
        const QString path = folder.fileHolding("GLIGHTS.DBS", "<LightSet/>\n");
        QzanLightSet set;
        lightfixture::fillThreeLevelSet(set);
        QzanLightSet_File file;
        // Only the write runs under the failing condition; the folder and the old file are made
        // beforehand, and the checks come after it.
        const int32_t code = folder.whileFailing([&] { return file.writeFile(path, &set); });
        QCOMPARE(code, int32_t(QzanResult::FileIO));
        // The message must be the system's own reason for this failure, not a general text.
        QCOMPARE(file.errorText(), orvextest::systemReason(failure));
        QCOMPARE(folder.changesToTheFile(), QString());
    }
};

// The test class is declared with Q_OBJECT in a .cpp file, so its moc output has to be included at
// the end of the same file.
ORVEX_TEST(TestLightSetFile)
#include "tst_LightSetFile.moc"
