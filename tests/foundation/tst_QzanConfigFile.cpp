/*
 * Exercises QzanConfigFile, which keeps string values under a section and a key and stores them as
 * XML, by means of Qt Test slots. The round trips write with one object and read with another over
 * the same scratch path, so a value has to survive the file and not just the memory of one object.
 * A slot whose name ends in _data fills a table, and Qt Test runs the slot of the plain name once
 * for each row. The failure cases look at the returned bool and the error text together with what
 * must have survived: the sections held before a load, or the file that stood there before a save.
 * The class has no fields, so slots can meet only through files in the scratch folder.
 */
#include "common/NestedXml.h"
#include "common/FileSizeLimit.h"
#include "common/HeapPeak.h"
#include "common/TestMain.h"
#include "common/WriteFailure.h"
#include "foundation/QzanConfigFile.h"

#include <QColor>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QFont>
#include <QTest>

#include <cerrno>
#include <climits>
#include <cstring>

namespace {

// Gives the text "missing" when the file cannot be opened, so that a comparison tells an absent
// file from an empty one.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
}

// Replaces whatever the file held. QVERIFY returns from this helper only: after a failed open the
// calling test is marked as failed but still runs on. The bytes are flushed when the QFile goes
// out of scope, so a load right after the call sees them all.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The same name has to give the same path at each call, because namesOfAnyScript writes through
// one call and reads through another.
QString scratchFile(const QString &name)
{
    return orvextest::scratchDir("config") + "/" + name;
}

// Stands in for the real screen, so that the geometry read back does not depend on the machine
// running the test.
QSize desktop1920() { return QSize(1920, 1080); }

} // namespace

// Each slot builds its own objects and files, so one can be run alone or moved without upsetting
// the others. A new slot should take a file name no other slot uses.
class TestQzanConfigFile : public QObject
{
    Q_OBJECT
private slots:
    void everyTypedKeyRoundTrips()
    {
        const QString path = scratchFile("typed.dat");
        // These are texts that XML or string handling could damage: markup characters, "]]>" which
        // would end a CDATA section early, blanks at the ends or alone, and a line break. "%1 %2"
        // would change if a value were ever passed through QString::arg as a pattern. The empty
        // text has to come back as a stored value, not as the default.
        const QStringList texts = {"plain", "Tom & Jerry", "it's", "<tag>", "5\" tube", "C:\\rockets\\a.rkt",
                                   "x]]>y", "]]>", QString::fromUtf8("/home/jürgen/Düse ø 火箭"), "",
                                   "   ", " padded ", "%1 %2", "two\nlines"};
        QzanConfigFile written(path);
        for (int i = 0; i < texts.size(); ++i)
            QVERIFY(written.setString("Texts", QString("Key%1").arg(i), texts[i]));
        QVERIFY(written.setBool("Typed", "On", true));
        QVERIFY(written.setBool("Typed", "Off", false));
        QVERIFY(written.setInt("Typed", "Negative", -42));
        // INT_MIN has no positive counterpart in int, so a conversion that read the digits first
        // and negated afterwards would fail here.
        QVERIFY(written.setInt("Typed", "Lowest", INT_MIN));
        QVERIFY(written.setInt("Typed", "Highest", INT_MAX));
        QVERIFY(written.setUInt("Typed", "Unsigned", UINT_MAX));
        // The geometry ends up as one text, "23,40,800,600", in the section ApplicationScreens: x,
        // y, width, height. It is read back both as that raw text and through getWindowGeometry.
        QVERIFY(written.setWindowGeometry("MainForm", QPoint(23, 40), QSize(800, 600)));
        QVERIFY(written.save());
        QVERIFY(written.errorString().isEmpty());

        QzanConfigFile read(path);
        QVERIFY(read.load());
        QString text;
        for (int i = 0; i < texts.size(); ++i) {
            QVERIFY2(read.getString("Texts", QString("Key%1").arg(i), "default", text), qPrintable(texts[i]));
            QCOMPARE(text, texts[i]);
        }
        // Both variables, and the defaults passed in below, hold the opposite of the stored value.
        // Neither an untouched output nor a returned default can therefore pass.
        bool on = false, off = true;
        QVERIFY(read.getBool("Typed", "On", false, on) && on);
        QVERIFY(read.getBool("Typed", "Off", true, off) && !off);
        int number = 0;
        QVERIFY(read.getInt("Typed", "Negative", 0, number));
        QCOMPARE(number, -42);
        QVERIFY(read.getInt("Typed", "Lowest", 0, number));
        QCOMPARE(number, INT_MIN);
        QVERIFY(read.getInt("Typed", "Highest", 0, number));
        QCOMPARE(number, INT_MAX);
        unsigned unsignedNumber = 0;
        QVERIFY(read.getUInt("Typed", "Unsigned", 0, unsignedNumber));
        QCOMPARE(unsignedNumber, UINT_MAX);
        QVERIFY(read.getString("ApplicationScreens", "MainForm", "", text));
        QCOMPARE(text, QString("23,40,800,600"));
        // Has to come before getWindowGeometry, which fits the window to the desktop size. The
        // window ends at 23 + 800 = 823 and 40 + 600 = 640, well inside 1920 x 1080, so it comes
        // back unchanged.
        read.setDesktopSizeSource(desktop1920);
        QPoint position;
        QSize size;
        QVERIFY(read.getWindowGeometry("MainForm", position, size));
        QCOMPARE(position, QPoint(23, 40));
        QCOMPARE(size, QSize(800, 600));
    }

    // Pins the saved file byte for byte, line ends included. An ampersand or an apostrophe puts
    // the value into a CDATA section, a backslash does not, and an empty value is written as an
    // opening and a closing tag.
    void fileText()
    {
        const QString path = scratchFile("text.dat");
        // The second argument becomes the name of the root element.
        QzanConfigFile config(path, "LogSettings");
        config.setString("config", "amp", "a&b");
        config.setString("config", "apostrophe", "it's");
        config.setString("config", "backslash", "a\\b");
        config.setString("config", "empty", "");
        QVERIFY(config.save());
        QCOMPARE(readFile(path), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                            "<LogSettings>\n"
                                            "<config>\n"
                                            "<amp><![CDATA[a&b]]></amp>\n"
                                            "<apostrophe><![CDATA[it's]]></apostrophe>\n"
                                            "<backslash>a\\b</backslash>\n"
                                            "<empty></empty>\n"
                                            "</config>\n"
                                            "</LogSettings>\n"));
    }

    // Spaces are dropped when a value is stored: "Main Window" becomes "MainWindow" and "Last
    // File" becomes "LastFile". hasSection and keys do not drop them from the name they are asked
    // for, so callers have to use the stored form there.
    void namesLoseTheirSpaces()
    {
        QzanConfigFile config(scratchFile("spaces.dat"));
        QVERIFY(config.setString("Main Window", "Last File", "/tmp/a.rkt"));
        QString text;
        QVERIFY(config.getString("MainWindow", "LastFile", "", text));
        QCOMPARE(text, QString("/tmp/a.rkt"));
        QVERIFY(config.hasSection("MainWindow"));
        QVERIFY(!config.hasSection("Main Window"));
        QCOMPARE(config.keys("MainWindow"), QStringList{"LastFile"});
        QVERIFY(config.keys("Main Window").isEmpty());
    }

    // Letters outside ASCII are allowed, and a digit, point, hyphen or underscore may follow the
    // first character. The same Arabic-Indic digit is refused at the start of a key in
    // refusedKeys_data.
    void namesOfAnyScript()
    {
        const QString section = QString::fromUtf8("R\u00e9nac_LaunchConditions");
        const QString key = QString::fromUtf8("H\u00f6he2.\u0663-_");
        QzanConfigFile written(scratchFile("scripts.dat"));
        QVERIFY(written.setString(section, key, "213.36"));
        QVERIFY(written.save());
        QzanConfigFile read(scratchFile("scripts.dat"));
        QVERIFY(read.load());
        QString value;
        QVERIFY(read.getString(section, key, QString(), value));
        QCOMPARE(value, QString("213.36"));
    }

    // Each row spoils one part of an otherwise acceptable section, key and value.
    void refusedKeys_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // QString() is null, which is not the same as "": an empty value is accepted, as
        // everyTypedKeyRoundTrips shows, while a null one is refused.
        QTest::newRow("null key") << "S" << QString() << "v";
        QTest::newRow("null value") << "S" << "K" << QString();
        // Nothing is left of this key once its spaces are dropped, so it counts as an empty name.
        QTest::newRow("key of spaces") << "S" << "   " << "v";
        QTest::newRow("key with slash") << "S" << "a/b" << "v";
        QTest::newRow("key starting with a digit") << "S" << "1st" << "v";
        QTest::newRow("key starting with a point") << "S" << ".a" << "v";
        QTest::newRow("key starting with a hyphen") << "S" << "-a" << "v";
        QTest::newRow("key starting with an Arabic-Indic digit") << "S" << QString::fromUtf8("\u0663a") << "v";
        // The file's reader takes names of the Basic Multilingual Plane only.
        QTest::newRow("key with a letter beyond the BMP") << "S" << QString::fromUtf8("a\U0001D49C") << "v";
        QTest::newRow("section with markup") << "a<b" << "K" << "v";
        QTest::newRow("empty section") << "" << "K" << "v";
    }
    void refusedKeys()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QzanConfigFile config(scratchFile("refused.dat"));
        QVERIFY(!config.setString(section, key, value));
        // A refused value must leave nothing behind. If the section were created before the key
        // was checked, an empty S would remain and be saved with the rest.
        QVERIFY(!config.hasSection(section));
        QVERIFY(!config.hasSection("S"));
    }

    // Accepted as true are 1, y, yes, t and true in either case. Any other stored text reads as
    // false, "on" included, and so does "yes " because the blank at its end is not trimmed.
    void getBool_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("value");
        const QStringList yes = {"1", "y", "Yes", "YES", "t", "T", "true", "True"};
        for (const QString &text : yes)
            QTest::newRow(qPrintable(text)) << text << true;
        const QStringList no = {"0", "no", "on", "false", "2", "", "yes "};
        // The quotes keep the empty text and the trailing blank visible in the row names.
        for (const QString &text : no)
            QTest::newRow(qPrintable("'" + text + "'")) << text << false;
    }
    void getBool()
    {
        QFETCH(QString, stored);
        QFETCH(bool, value);
        QzanConfigFile config(scratchFile("bool.dat"));
        config.setString("S", "K", stored);
        bool got = !value;
        // The returned bool tells that the key exists, not that its text was recognised: "2" gives
        // true here with got set to false. The default is the opposite of the expected value, so
        // falling back to it would show.
        QVERIFY(config.getBool("S", "K", !value, got));
        QCOMPARE(got, value);
    }

    // The getters do not treat a failure alike, and callers may lean on the differences. getBool,
    // getInt and getString return false for a missing key but still hand out the default, and
    // getInt does the same for text that is no number. getUInt returns true with the default for a
    // missing key, and returns false without touching the output when the text cannot be
    // converted.
    void missingAndUnconvertibleNumbers()
    {
        QzanConfigFile config(scratchFile("numbers.dat"));
        config.setString("S", "Text", "abc");
        config.setString("S", "Minus", "-1");
        bool flag = false;
        QVERIFY(!config.getBool("S", "Missing", true, flag));
        QVERIFY(flag);
        int number = 0;
        QVERIFY(!config.getInt("S", "Text", 17, number));
        QCOMPARE(number, 17);
        QVERIFY(!config.getInt("Nowhere", "Missing", 18, number));
        QCOMPARE(number, 18);
        unsigned unsignedNumber = 5;
        QVERIFY(config.getUInt("S", "Missing", 99, unsignedNumber));
        QCOMPARE(unsignedNumber, 99u);
        // The default here is 1, yet the 99 from the call before stays, which shows that the
        // output was left alone.
        QVERIFY(!config.getUInt("S", "Text", 1, unsignedNumber));
        QCOMPARE(unsignedNumber, 99u);
        // "-1" is refused and not wrapped round to UINT_MAX.
        QVERIFY(!config.getUInt("S", "Minus", 1, unsignedNumber));
        QCOMPARE(unsignedNumber, 99u);
        QString text;
        QVERIFY(!config.getString("S", "Missing", "fallback", text));
        QCOMPARE(text, QString("fallback"));
    }

    void sectionsAndKeys()
    {
        QzanConfigFile config(scratchFile("sections.dat"));
        config.setString("A", "One", "1");
        config.setString("A", "Two", "2");
        config.setString("B", "Three", "3");
        QCOMPARE(config.keys("A"), (QStringList{"One", "Two"}));
        QVERIFY(config.findSection("B"));
        QCOMPARE(config.findSection("B")->name(), QString("B"));
        QVERIFY(!config.findSection("C"));
        // Clearing a section removes its keys but keeps the section itself, whereas clear()
        // further down removes the sections too.
        config.clearSection("A");
        QVERIFY(config.hasSection("A"));
        QVERIFY(config.keys("A").isEmpty());
        config.clear();
        QVERIFY(!config.hasSection("B"));
        QCOMPARE(QzanConfigFileSection().name(), QString("UnknownSection"));
    }

    // A null content means that no file is written before the load, and an empty file name stands
    // for an object without a path.
    void loadFailuresKeepTheSections_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("error");
        QTest::newRow("no file name") << "" << QByteArray() << "ConfigFile - Load failed - No file name specified.";
        QTest::newRow("missing file") << "missing.dat" << QByteArray() << "ConfigFile - File not found.";
        // The text breaks off after a complete LastFile entry. A loader that stored values as it
        // met them would already have replaced "kept" with "x" by the time it found the damage.
        QTest::newRow("broken file") << "broken.dat"
                                     << QByteArray("<OrvexSettings>\n<UI>\n<LastFile>x</LastFile>\n<Other>")
                                     << "ConfigFile - Could not parse the input file.";
        // QByteArray("") is empty but not null, so the file is created with no bytes in it. With
        // QByteArray() this row would test a missing file instead.
        QTest::newRow("empty file") << "empty.dat" << QByteArray("") << "ConfigFile - Could not parse the input file.";
    }
    void loadFailuresKeepTheSections()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        // scratchFile("") would give the path of the folder, so the row without a name needs a
        // null path of its own.
        const QString path = fileName.isEmpty() ? QString() : scratchFile(fileName);
        if (!content.isNull())
            writeFile(path, content);
        QzanConfigFile config(path);
        config.setString("UI", "LastFile", "kept");
        QVERIFY(!config.load());
        QCOMPARE(config.errorString(), error);
        QString text;
        QVERIFY(config.getString("UI", "LastFile", "", text));
        QCOMPARE(text, QString("kept"));
        // Also shows that the unfinished Other element of the broken file left no key behind.
        QCOMPARE(config.keys("UI"), QStringList{"LastFile"});
    }

    // A load replaces what the object held and does not merge with it, so Old is gone afterwards.
    // The name of the root element is not checked: AnyRoot is accepted. A section without keys,
    // such as Lonely, still counts as a section.
    void loadReplacesTheSections()
    {
        const QString path = scratchFile("replace.dat");
        writeFile(path, "<AnyRoot>\n<UI>\n<LastFile>from file</LastFile>\n<Empty/>\n</UI>\n<Lonely/>\n</AnyRoot>\n");
        QzanConfigFile config(path);
        config.setString("Old", "Key", "gone");
        QVERIFY(config.load());
        QVERIFY(!config.hasSection("Old"));
        QVERIFY(config.hasSection("Lonely"));
        // An empty element is a stored empty value: the call has to return true and overwrite this
        // text with "", not with the default.
        QString text = "stale";
        QVERIFY(config.getString("UI", "Empty", "default", text));
        QCOMPARE(text, QString(""));
        QVERIFY(config.getString("UI", "LastFile", "", text));
        QCOMPARE(text, QString("from file"));
    }

    // Root, section and key share one name here. Reading has to go by nesting depth, since code
    // that looked for the closing tag by name would stop at the inner element.
    void namesLikeTheRootRoundTrip()
    {
        const QString path = scratchFile("root-names.dat");
        QzanConfigFile written(path, "LogSettings");
        QVERIFY(written.setString("LogSettings", "LogSettings", "inner"));
        QVERIFY(written.setString("config", "LogSettings", "key"));
        QVERIFY(written.save());
        QzanConfigFile read(path, "LogSettings");
        QVERIFY(read.load());
        QString text;
        QVERIFY(read.getString("LogSettings", "LogSettings", "", text));
        QCOMPARE(text, QString("inner"));
        QVERIFY(read.getString("config", "LogSettings", "", text));
        QCOMPARE(text, QString("key"));
    }

    // A name is read whole, its prefix included, and written back the same, at every save; a name the
    // settings cannot hold is left out when read, so the file saved reads back to the same text.
    void namesReadAreWrittenBackTheSame_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("sections");
        // A namespace-aware XML reader refuses two colons in a name as well as a prefix that was
        // never declared. These rows load only as long as a colon is an ordinary character of a
        // name.
        QTest::newRow("a section with two colons")
            << QByteArray("<OrvexSettings><a:b:c><k>1</k></a:b:c></OrvexSettings>") << "a:b:c" << "k"
            << QStringList{"a:b:c"};
        QTest::newRow("a key with a prefix")
            << QByteArray("<OrvexSettings><UI><x:Last>1</x:Last></UI></OrvexSettings>") << "UI" << "x:Last"
            << QStringList{"UI"};
        QTest::newRow("a prefix declared")
            << QByteArray("<OrvexSettings xmlns:x=\"urn:x\"><x:UI xmlns:y=\"urn:y\"><y:k>1</y:k></x:UI></OrvexSettings>")
            << "x:UI" << "y:k" << QStringList{"x:UI"};
        QTest::newRow("a root with a prefix")
            << QByteArray("<p:OrvexSettings xmlns:p=\"urn:p\"><UI><k>1</k></UI></p:OrvexSettings>") << "UI" << "k"
            << QStringList{"UI"};
        // The section left out holds a key k with the value 2. Reading 1 below proves that its
        // content was skipped with it and did not land in UI.
        QTest::newRow("a section whose name the settings cannot hold")
            << QByteArray("<OrvexSettings><:odd><k>2</k></:odd><UI><k>1</k></UI></OrvexSettings>") << "UI" << "k"
            << QStringList{"UI"};
        // The refused key contains a child element, so the whole subtree has to be passed over
        // before the reader can go on to the k that follows.
        QTest::newRow("a key whose name the settings cannot hold")
            << QByteArray("<OrvexSettings><UI><a\xcc\x81><x>2</x></a\xcc\x81><k>1</k></UI></OrvexSettings>") << "UI"
            << "k" << QStringList{"UI"};
    }
    void namesReadAreWrittenBackTheSame()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QStringList, sections);
        const QString path = scratchFile("prefixed.dat");
        writeFile(path, file);
        QzanConfigFile first(path);
        QVERIFY2(first.load(), qPrintable(first.errorString()));
        QCOMPARE(first.sectionNames(), sections);
        QString value;
        QVERIFY(first.getString(section, key, QString(), value));
        QCOMPARE(value, QString("1"));
        QVERIFY(first.save());
        // The first save may lay the text out differently from the input, so the input is no
        // measure for it. From here on the text must stay put: loading it and saving again has to
        // give the same bytes.
        const QByteArray saved = readFile(path);
        QzanConfigFile second(path);
        QVERIFY(second.load());
        QVERIFY(second.getString(section, key, QString(), value));
        QCOMPARE(value, QString("1"));
        QVERIFY(second.save());
        QCOMPARE(readFile(path), saved);
    }

    // A prefix is part of a name, no namespace: prefixes declared, many at the root and one more on
    // each of many levels, take no memory of their own while the file is read. (Read through
    // namespaces, each level held a copy of every prefix declared above it.)
    void declaredPrefixesTakeNoMemoryOfTheirOwn()
    {
        if (!orvextest::heap::isCounted())
            QSKIP("The heap is counted in the sanitizer build only.");
        // One copy of the root's prefixes per level would come to 2000 x 300 = 600,000 entries,
        // far beyond the bound checked below.
        constexpr int kRootPrefixes = 2000;
        constexpr int kLevels = 300;
        QByteArray file = "<OrvexSettings";
        for (int i = 0; i < kRootPrefixes; ++i)
            file += " xmlns:p" + QByteArray::number(i) + "=\"urn:p\"";
        file += "><UI><Last>1</Last></UI>";
        for (int level = 0; level < kLevels; ++level)
            file += "<s xmlns:q=\"urn:" + QByteArray::number(level) + "\">";
        for (int level = 0; level < kLevels; ++level)
            file += "</s>";
        file += "</OrvexSettings>";
        const QString path = scratchFile("declared.dat");
        writeFile(path, file);
        QzanConfigFile config(path);
        // Only the load is counted, not the building of the file text. Its result is checked after
        // counting has stopped, because a failed QVERIFY returns at once and would leave the
        // counting on.
        orvextest::heap::startCounting();
        const bool loaded = config.load();
        orvextest::heap::stopCounting();
        QVERIFY2(loaded, qPrintable(config.errorString()));
        QString value;
        QVERIFY(config.getString("UI", "Last", QString(), value));
        QCOMPARE(value, QString("1"));
        // The file's text, its characters and the root's attributes, each a few times over.
        const qint64 bound = 64 * file.size();
        QVERIFY2(orvextest::heap::peakBytes() < bound,
                 qPrintable(QStringLiteral("%1 bytes held reading a file of %2").arg(orvextest::heap::peakBytes()).arg(file.size())));
    }

    void saveFailures()
    {
        // For the one-character path "x" a save reports success and creates no file.
        QzanConfigFile tiny("x");
        tiny.setString("S", "K", "v");
        QVERIFY(tiny.save());
        QVERIFY(!QFile::exists("x"));

        // Saving does not create folders on the way to the file. The error names the path and adds
        // the system's reason on a second line.
        const QString unreachable = scratchFile("no/such/folder/settings.dat");
        QzanConfigFile config(unreachable);
        config.setString("S", "K", "v");
        QVERIFY(!config.save());
        QCOMPARE(config.errorString(), "Unable to open file: " + unreachable + "\nNo such file or directory");
    }

    void failedWriteKeepsTheOldFile()
    {
        const QString path = scratchFile("full.dat");
        writeFile(path, "old settings");
        QzanConfigFile config(path);
        // 100,000 characters cannot fit under the limit of 4096 bytes set below, so the write is
        // bound to fail part of the way.
        config.setString("S", "K", QString(100000, 'x'));
        // Starts as true so that the check after the block can pass only through the result of the
        // save.
        bool saved = true;
        {
            // The limit is confined to this block, which keeps the checks and their output outside
            // it.
            const FileSizeLimit limit(4096);
            saved = config.save();
        }
        QVERIFY(!saved);
        QCOMPARE(config.errorString(),
                 "Unable to write file: " + path + "\n" + QString::fromLocal8Bit(strerror(EFBIG)));
        // The new text must not go straight into the old file: opening that for writing would
        // empty it before the failure is known.
        QCOMPARE(readFile(path), QByteArray("old settings"));
    }

    void smallFileThatCannotReachTheDiskKeepsTheOldFile_data()
    {
        orvextest::addWriteFailureRows();
    }
    // A file this small can sit in a write buffer as a whole, so the failure may show only when
    // the buffer is flushed or later. A save that looked just at the result of its write calls
    // would report success.
    void smallFileThatCannotReachTheDiskKeepsTheOldFile()
    {
        QFETCH(orvextest::WriteFailure, failure);
        orvextest::FailingFolder folder(failure);
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        const QString path = folder.fileHolding("settings.dat", "old settings");
        QzanConfigFile config(path);
        config.setString("Window", "Width", "800");
        // The value is set beforehand, so the save alone runs while the folder is failing.
        QVERIFY(!folder.whileFailing([&config] { return config.save(); }));
        QCOMPARE(config.errorString(), "Unable to write file: " + path + "\n" + orvextest::systemReason(failure));
        QCOMPARE(folder.changesToTheFile(), QString());
    }

    // A file that was not read (damaged, or past the bound) is put aside whole, without a read, before
    // a save writes over it; an earlier kept file stays. Where the folder is made read-only (root too
    // is refused), nothing is written over the file.
    void aFileThatWasNotReadIsKeptAside_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("folderReadOnly");
        // This text is well formed and is refused for its size alone: the comment by itself fills
        // MostBytes characters, and the elements around it take the file past the bound.
        const QByteArray large = "<OrvexSettings><Units><Length>2</Length></Units><!--"
            + QByteArray(int(QzanConfigFile::MostBytes), 'x') + "--></OrvexSettings>\n";
        // Two contents in two kinds of folder give four rows. The row name later becomes part of
        // the folder's path.
        for (const bool readOnly : {false, true}) {
            const char *folder = readOnly ? "read-only folder" : "kept";
            QTest::addRow("damaged, %s", folder) << QByteArray("<OrvexSettings><Units><Len") << readOnly;
            QTest::addRow("past the bound, %s", folder) << large << readOnly;
        }
    }
    void aFileThatWasNotReadIsKeptAside()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, folderReadOnly);
        // Each row has a folder of its own, since the test changes the permissions and counts the
        // files in it.
        const QString folder = orvextest::scratchDir(QStringLiteral("config/unread/%1").arg(QTest::currentDataTag()));
        const QString path = folder + "/settings.dat";
        writeFile(path, bytes);
        // The name suggested to keepUnreadFile is already taken, so the unread file has to go to
        // another name and must not replace this one.
        writeFile(path + ".bak", "kept before");
        const QFile::Permissions writable = QFileInfo(folder).permissions();
        if (folderReadOnly)
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                      | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        QzanConfigFile config(path);
        QVERIFY(!config.load());
        // keepUnreadFile gives its reason through its second argument. The error of the load has
        // to stay as it was, so that a caller can still show why the file was not read.
        const QString loadError = config.errorString();
        QString refusal;
        const QString kept = config.keepUnreadFile(path + ".bak", &refusal);
        QCOMPARE(config.errorString(), loadError);
        config.setString("Units", "Length", "1");
        // The save is where the old file is protected: after a failed load whose file could not be
        // put aside, it refuses to write.
        const bool saved = config.save();
        // Restored as soon as the save is done. The comparisons below return on failure, and files
        // in a folder left read-only could not be removed later.
        QFile::setPermissions(folder, writable);
        const QByteArray md5 = QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
        QCOMPARE(readFile(path + ".bak"), QByteArray("kept before"));
        if (folderReadOnly) {
            QCOMPARE(kept, QString());
            QCOMPARE(refusal, QStringLiteral("Permission denied: the folder %1 is read-only").arg(folder));
            QVERIFY(!saved);
            QCOMPARE(config.errorString(),
                     QStringLiteral("The file %1 was not read and could not be put aside: nothing is written over it.")
                         .arg(path));
            QCOMPARE(QCryptographicHash::hash(readFile(path), QCryptographicHash::Md5), md5);
            // The two are settings.dat and its .bak, so the refused save left no temporary file
            // behind.
            QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);
        } else {
            // The name returned starts with the settings file's own path and ignores the .bak that
            // was asked for. Only the beginning is compared, as the rest is not fixed here.
            QVERIFY2(kept.startsWith(path + ".orvex-kept-"), qPrintable(kept));
            QCOMPARE(QCryptographicHash::hash(readFile(kept), QCryptographicHash::Md5), md5);
            QVERIFY(saved);
            // The new file has to hold the value set after the failed load, 1, and not the 2 from
            // the large file.
            QzanConfigFile written(path);
            QVERIFY(written.load());
            QString length;
            QVERIFY(written.getString("Units", "Length", QString(), length));
            QCOMPARE(length, QString("1"));
        }
    }

    // The depth has to end in an error message and not in an exhausted stack. Section S opens
    // before the nesting goes too deep, yet it must not appear among the sections, and the value
    // held before the load has to stay.
    void deeplyNestedFileIsRefused()
    {
        const QString path = scratchFile("deep.dat");
        writeFile(path, orvextest::nestedXml("<OrvexSettings><S><K>", "<x>", "</x>", orvextest::kStackBreakingDepth,
                                             "</K></S></OrvexSettings>"));
        QzanConfigFile config(path);
        config.setString("Kept", "Key", "value");
        QVERIFY(!config.load());
        QCOMPARE(config.errorString(),
                 QString("ConfigFile - Could not parse the input file.\nElements are nested deeper than 4000 levels."));
        QString value;
        QVERIFY(config.getString("Kept", "Key", QString(), value));
        QCOMPARE(value, QString("value"));
        QVERIFY(!config.hasSection("S"));
    }

    // The last usable edge is one less than the desktop size, 1919 and 1079 for this screen. A
    // size is raised to at least 320 x 200 and cut to those edges, and a window reaching past an
    // edge is moved back without being shrunk further. In the rows that expect 7,7,7,7 the outputs
    // are left untouched.
    void windowGeometry_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QSize>("desktop");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QRect>("geometry");

        const QSize hd(1920, 1080);
        QTest::newRow("left of the desktop and too small") << "-10,20,100,50" << hd << true << QRect(0, 20, 320, 200);
        QTest::newRow("fits unchanged") << "100,100,800,600" << hd << true << QRect(100, 100, 800, 600);
        QTest::newRow("larger than the desktop") << "0,0,3000,2000" << hd << true << QRect(0, 0, 1919, 1079);
        // The right edge would be 1800 + 400 = 2200, past 1919, so x becomes 1919 - 400 = 1519 and
        // the width stays.
        QTest::newRow("past the right edge") << "1800,100,400,300" << hd << true << QRect(1519, 100, 400, 300);
        // The same along the other axis: 1000 + 300 = 1300 is past 1079, so y becomes 1079 - 300 =
        // 779.
        QTest::newRow("past the bottom edge") << "100,1000,400,300" << hd << true << QRect(100, 779, 400, 300);
        QTest::newRow("above the desktop") << "50,-30,400,300" << hd << true << QRect(50, 0, 400, 300);
        QTest::newRow("negative size gets the minimum") << "100,100,-5,-5" << hd << true << QRect(100, 100, 320, 200);
        // The desktop wins over the minimum size: 320 x 200 would not fit, so the window gets 299
        // x 149.
        QTest::newRow("desktop smaller than the minimum")
            << "0,0,100,100" << QSize(300, 150) << true << QRect(0, 0, 299, 149);
        // Edges beyond the int range: the window keeps its size and moves to the desktop's far corner.
        QTest::newRow("at the end of the int range")
            << "2147483000,2147483000,1000,1000" << hd << true << QRect(919, 79, 1000, 1000);
        // 100 + 2147483647 does not fit an int, so the edge cannot be computed in that type. The
        // size is cut to 1919 x 1079, which leaves 0,0 as the only place for the window.
        QTest::newRow("largest size") << "100,100,2147483647,2147483647" << hd << true << QRect(0, 0, 1919, 1079);
        QTest::newRow("most negative place, largest size")
            << "-2147483648,-2147483648,2147483647,2147483647" << hd << true << QRect(0, 0, 1919, 1079);
        QTest::newRow("beyond the int range") << "99999999999,0,400,300" << hd << false << QRect(7, 7, 7, 7);
        // A wrong number of parts is not reported as a failure: the result is true and all four
        // numbers are 0. Text that is no number, or too large for an int, gives false and leaves
        // the outputs alone.
        QTest::newRow("three parts") << "1,2,3" << hd << true << QRect(0, 0, 0, 0);
        QTest::newRow("not a number") << "1,2,three,4" << hd << false << QRect(7, 7, 7, 7);
        QTest::newRow("no desktop") << "1,2,300,400" << QSize() << false << QRect(7, 7, 7, 7);
        // The result is false as in the rows above, but the outputs are set to zero, so false does
        // not by itself mean untouched.
        QTest::newRow("not stored") << QString() << hd << false << QRect(0, 0, 0, 0);
    }
    void windowGeometry()
    {
        QFETCH(QString, stored);
        QFETCH(QSize, desktop);
        QFETCH(bool, result);
        QFETCH(QRect, geometry);
        QzanConfigFile config(scratchFile("geometry.dat"));
        config.setDesktopSizeSource([desktop] { return desktop; });
        // A null text means that the key is never set, which is how the row "not stored" reaches
        // the missing case.
        if (!stored.isNull())
            config.setString("ApplicationScreens", "MainForm", stored);
        // No row gets 7 from its stored text, so 7 in the outputs means that nothing was written
        // to them.
        QPoint position(7, 7);
        QSize size(7, 7);
        QCOMPARE(config.getWindowGeometry("MainForm", position, size), result);
        QCOMPARE(QRect(position, size), geometry);
    }

    // A colour needs exactly three parts, split at commas or minus signs. A part that is no number
    // counts as 0 and the read still succeeds, while a wrong number of parts fails and leaves the
    // colour as it was. The colour named before has to match the starting value in colors().
    void colors_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QColor>("color");
        const QColor before(1, 2, 3);
        QTest::newRow("commas") << "10,20,30" << true << QColor(10, 20, 30, 255);
        QTest::newRow("minus signs") << "10-20-30" << true << QColor(10, 20, 30);
        QTest::newRow("a part that is no number") << "10,x,30" << true << QColor(10, 0, 30);
        QTest::newRow("two parts") << "10,20" << false << before;
        QTest::newRow("four parts") << "10,20,30,40" << false << before;
    }

    void colors()
    {
        QFETCH(QString, stored);
        QFETCH(bool, read);
        QFETCH(QColor, color);
        // Without a path the object serves as a store in memory, which is enough here as nothing
        // is loaded or saved.
        QzanConfigFile settings(QString(), "Root");
        settings.setString("Style", "Grid", stored);
        QColor value(1, 2, 3);
        QCOMPARE(settings.getColor("Style", "Grid", value), read);
        QCOMPARE(value, color);
        // A missing key keeps the colour from the step before, whether that one was read or left
        // alone.
        QVERIFY(!settings.getColor("Style", "Missing", value));
        QCOMPARE(value, color);

        QzanConfigFile written(QString(), "Root");
        // The alpha of 7 is lost: only red, green and blue are written, and a colour read back is
        // opaque, as the first row of the table expects.
        QVERIFY(written.setColor("Style", "Grid", QColor(10, 200, 30, 7)));
        QString text;
        written.getString("Style", "Grid", QString(), text);
        QCOMPARE(text, QStringLiteral("10,200,30"));
    }

    void fonts()
    {
        QzanConfigFile settings(QString(), "Root");
        QFont font("Serif", 13);
        font.setBold(true);
        QVERIFY(settings.setFont("Style", "Font", font));
        // Differs from the stored font in family, size and weight, so equality can come only from
        // the stored text.
        QFont read("Mono", 8);
        QVERIFY(settings.getFont("Style", "Font", read));
        QCOMPARE(read, font);
        QFont untouched("Mono", 8);
        QVERIFY(!settings.getFont("Style", "Other", untouched));
        QCOMPARE(untouched, QFont("Mono", 8));
    }
};

// The include that follows brings in the meta-object code for the class. It is needed because
// Q_OBJECT stands in a .cpp file here, and it has to come after the class definition.
ORVEX_TEST(TestQzanConfigFile)
#include "tst_QzanConfigFile.moc"
