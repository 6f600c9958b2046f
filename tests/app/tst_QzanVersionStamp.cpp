/*
 * Checks how a version stamp is read from XML, written, compared, cloned and reset. The reading
 * tests put a small document into a scratch folder, load it through QzanVersionStamp_File and
 * judge the result mostly by the stamp's version text and its document type lists. The others
 * build stamps in memory with the helpers below. Each test makes its own stamps, so the tests
 * share only the scratch folder and the file names in it.
 */
#include "app/QzanVersionStamp.h"
#include "app/QzanVersionStamp_File.h"
#include "common/ObjectXml.h"
#include "common/TestMain.h"
#include "foundation/QzanErrors.h"
#include "foundation/QzanXmlFile.h"
#include "foundation/QzanXml_ParseState_Base.h"

#include <QFile>
#include <QTest>

namespace {

// Opening with WriteOnly truncates, so a name can be used again and holds only the latest content.
// The file is closed when the function returns, before a caller reads the path. A short write ends
// the whole run through qFatal, as QVERIFY cannot be used in a function that returns a value.
QString writeStampFile(const QString &name, const QByteArray &content)
{
    const QString path = orvextest::scratchDir("stamps") + '/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Leaves the release type alone: a new stamp has an empty one, so 3, 4, 5, 6 reads as "3.4.56",
// with the build directly behind the third number.
void setVersion(QzanVersionStamp &stamp, int major, int minor1, int minor2, int build)
{
    stamp.setMajorVersion(major);
    stamp.setMinorVersion1(minor1);
    stamp.setMinorVersion2(minor2);
    stamp.setBuildNumber(build);
}

// Makes a new entry on each call, so two stamps built from the same texts hold different pointers
// and can be equal only by content. The tests hand the entry straight to a stamp's setter and
// never delete it themselves.
QzanDocType *docType(const QString &extensions, const QString &name)
{
    auto *entry = new QzanDocType;
    entry->setCFBundleTypeExtensions(extensions);
    entry->setCFBundleTypeName(name);
    return entry;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot named with _data supplies the rows for its
// namesake. A failed check returns from the current slot only, which lets a size check guard the
// indexing after it.
class TestQzanVersionStamp : public QObject
{
    Q_OBJECT
private slots:
    // Pins the positions in the element table. Indexes start at 0, so macDocTypes at 24 is the
    // last of 25, and names match by exact case: "MajorVersion" gives -1.
    void elementTable()
    {
        QzanVersionStamp stamp;
        QCOMPARE(stamp.elementCount(), 25);
        QCOMPARE(stamp.elementIndex("majorVersion"), 5);
        QCOMPARE(stamp.elementIndex("hdrFileName"), 22);
        QCOMPARE(stamp.elementIndex("macDocTypes"), 24);
        QCOMPARE(stamp.elementIndex("MajorVersion"), -1);
        QCOMPARE(stamp.elementKind(23), 5);
        QCOMPARE(stamp.elementType(8), 10);
        QCOMPARE(stamp.rawTextElementIndex(), -1);
        QzanDocType entry;
        QCOMPARE(entry.elementCount(), 5);
        QCOMPARE(entry.elementIndex("CFBundleTypeRole"), 4);
    }

    void elementTexts()
    {
        QzanVersionStamp stamp;
        QString text = "kept";
        QVERIFY(!stamp.elementTextAt(QzanVersionStamp::ProgName, text)); // empty texts give nothing
        QCOMPARE(text, QString("kept"));
        QVERIFY(stamp.elementTextAt(QzanVersionStamp::MinorVersion1, text)); // integers always do
        QCOMPARE(text, QString("0"));
        QVERIFY(!stamp.elementTextAt(QzanVersionStamp::WinDocTypes, text));
        // Text that is no number is not an error: the call returns 0 and the build stays at 1.
        QCOMPARE(stamp.setElementTextByName("buildNumber", "x7"), 0);
        QCOMPARE(stamp.buildNumber(), 1);
        QCOMPARE(stamp.setElementTextByName("buildNumber", "12"), 0);
        QCOMPARE(stamp.buildNumber(), 12);
        // An unknown name is an error here, while reading a file passes over an unknown attribute.
        QCOMPARE(stamp.setElementTextByName("nosuch", "1"), int(QzanResult::UnknownElement));
    }

    // The version column holds the full version text, also for rows that fail. Fields the XML
    // doesn't give keep their defaults of 1, 0, 0 and build 1 with no release type, so
    // majorVersion 9 alone gives "9.0.0" followed by "1", which is "9.0.01".
    void read_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("winEntries");
        QTest::addColumn<int>("macEntries");

        QTest::newRow("attributes only")
            << QByteArray("<VersionStamp majorVersion=\"11\" minorVersion1=\"0\" minorVersion2=\"2\" buildNumber=\"3\""
                          " releaseType=\"f\"/>")
            << 0 << "11.0.2f3" << 0 << 0;
        QTest::newRow("build not a number")
            << QByteArray("<VersionStamp majorVersion=\"11\" buildNumber=\"x7\" releaseType=\"f\"/>") << 0
            << "11.0.0f1" << 0 << 0;
        QTest::newRow("fields as child elements")
            << QByteArray("<VersionStamp releaseType=\"b\"><majorVersion>12</majorVersion>"
                          "<minorVersion2>4</minorVersion2></VersionStamp>")
            << 0 << "12.0.4b1" << 0 << 0;
        QTest::newRow("unknown attribute")
            << QByteArray("<VersionStamp majorVersion=\"9\" colour=\"red\"/>") << 0 << "9.0.01" << 0 << 0;
        // Under the root an unknown element is skipped together with its children, and the read
        // succeeds.
        QTest::newRow("unknown element under the root")
            << QByteArray("<VersionStamp majorVersion=\"11\"><Installer><Step/></Installer></VersionStamp>") << 0
            << "11.0.01" << 0 << 0;
        QTest::newRow("document types")
            << QByteArray("<VersionStamp majorVersion=\"11\"><winDocTypes><DocType CFBundleTypeExtensions=\"rkt\"/>"
                          "<DocType CFBundleTypeExtensions=\"oxe\"/></winDocTypes>"
                          "<macDocTypes><DocType CFBundleTypeName=\"Design\"/></macDocTypes></VersionStamp>")
            << 0 << "11.0.01" << 2 << 1;
        // Inside a document type list the same unknown element fails the read. The major version
        // was taken before the error and stays in the stamp.
        QTest::newRow("unknown element under winDocTypes")
            << QByteArray("<VersionStamp majorVersion=\"11\"><winDocTypes><Installer/></winDocTypes></VersionStamp>")
            << int(QzanResult::XmlParse) << "11.0.01" << 0 << 0;
        // The root name is matched by case, so nothing is taken from its attributes and the stamp
        // keeps its defaults.
        QTest::newRow("root in other case") << QByteArray("<versionstamp majorVersion=\"11\"/>")
                                            << int(QzanResult::XmlParse) << "1.0.01" << 0 << 0;
        // The root is never closed, which shows only at the end of the input, after its attribute
        // was stored.
        QTest::newRow("malformed") << QByteArray("<VersionStamp majorVersion=\"11\">") << int(QzanResult::XmlParse)
                                   << "11.0.01" << 0 << 0;
    }
    void read()
    {
        QFETCH(QByteArray, xml);
        QFETCH(int, result);
        QFETCH(QString, version);
        QFETCH(int, winEntries);
        QFETCH(int, macEntries);
        QzanVersionStamp stamp;
        QzanVersionStamp_File file(writeStampFile("read.version", "<?xml version=\"1.0\"?>\n" + xml));
        QCOMPARE(file.read(&stamp), result);
        // The error text is empty exactly when the read succeeded.
        QCOMPARE(file.errorText().isEmpty(), result == 0);
        if (result == QzanResult::XmlParse)
            QVERIFY(file.errorText().startsWith("Failed to parse the XML content:\n"));
        // Checked after a failed read too, since a parse error doesn't roll back what was already
        // read.
        QCOMPARE(stamp.versionText(true), version);
        QCOMPARE(stamp.winDocTypes().size(), winEntries);
        QCOMPARE(stamp.macDocTypes().size(), macEntries);
        QVERIFY(stamp.progName().isEmpty());
    }

    // One entry gets its role from an attribute and its icon file from a child element, so both
    // forms must work side by side.
    void readDocumentTypeFields()
    {
        QzanVersionStamp stamp;
        QzanVersionStamp_File file(writeStampFile(
            "doctypes.version",
            "<VersionStamp progName=\"Orvex\"><macDocTypes><DocType CFBundleTypeRole=\"Editor\">"
            "<CFBundleTypeIconFile>rkt.icns</CFBundleTypeIconFile></DocType></macDocTypes></VersionStamp>"));
        QCOMPARE(file.read(&stamp), 0);
        QCOMPARE(stamp.progName(), QString("Orvex"));
        QCOMPARE(stamp.macDocTypes().size(), 1);
        QCOMPARE(stamp.macDocTypes()[0]->CFBundleTypeRole(), QString("Editor"));
        QCOMPARE(stamp.macDocTypes()[0]->CFBundleTypeIconFile(), QString("rkt.icns"));
    }

    // The stamp starts with values other than the defaults, so a read that reset it before opening
    // the file would show as "1.0.01". No test may write absent.version, as the folder is shared.
    void missingFileLeavesTheStampAlone()
    {
        QzanVersionStamp stamp;
        setVersion(stamp, 3, 4, 5, 6);
        QzanVersionStamp_File file(orvextest::scratchDir("stamps") + "/absent.version");
        QCOMPARE(file.read(&stamp), int(QzanResult::FileIO));
        QVERIFY(!file.errorText().isEmpty());
        QCOMPARE(stamp.versionText(true), QString("3.4.56"));
    }

    // The file itself is valid, which leaves the null stamp as the only reason to fail.
    void noStamp()
    {
        QzanVersionStamp_File file(writeStampFile("none.version", "<VersionStamp/>"));
        QCOMPARE(file.read(nullptr), int(QzanResult::NullPointer));
        QCOMPARE(file.errorText(), QzanErrors::message(QzanResult::NullPointer));
    }

    void versionText()
    {
        QzanVersionStamp stamp;
        setVersion(stamp, 11, 0, 1, 7);
        stamp.setReleaseType("f");
        QCOMPARE(stamp.versionText(true), QString("11.0.1f7"));
        QCOMPARE(stamp.versionText(false), QString("11.0.1"));
    }

    // Each list is major, first minor, second minor and build, in the order setVersion takes them.
    void isOlderThan_data()
    {
        QTest::addColumn<QList<int>>("mine");
        QTest::addColumn<QList<int>>("other");
        QTest::addColumn<bool>("older");
        QTest::newRow("next release") << QList<int>{11, 0, 1, 7} << QList<int>{11, 0, 2, 1} << true;
        QTest::newRow("next build") << QList<int>{11, 0, 1, 7} << QList<int>{11, 0, 1, 8} << true;
        QTest::newRow("same") << QList<int>{11, 0, 1, 7} << QList<int>{11, 0, 1, 7} << false;
        QTest::newRow("newer") << QList<int>{11, 0, 2, 1} << QList<int>{11, 0, 1, 7} << false;
        QTest::newRow("next major") << QList<int>{10, 9, 9, 99} << QList<int>{11, 0, 0, 1} << true;
        // This row and the next are one pair in both directions. Neither side is older, so
        // 1.1000.0 and 2.0.0 tie: a first minor of 1000 counts as much as one major. Comparing
        // field by field would make the first row true.
        QTest::newRow("minor overflowing into major") << QList<int>{1, 1000, 0, 1} << QList<int>{2, 0, 0, 1} << false;
        QTest::newRow("major overflowing into minor") << QList<int>{2, 0, 0, 1} << QList<int>{1, 1000, 0, 1} << false;
    }
    void isOlderThan()
    {
        QFETCH(QList<int>, mine);
        QFETCH(QList<int>, other);
        QFETCH(bool, older);
        QzanVersionStamp a;
        QzanVersionStamp b;
        setVersion(a, mine[0], mine[1], mine[2], mine[3]);
        setVersion(b, other[0], other[1], other[2], other[3]);
        a.setReleaseType("f");
        b.setReleaseType("a"); // the release type takes no part
        QCOMPARE(a.isOlderThan(b), older);
    }

    // Asked both ways, because a comparison that used the letters would call one of the two older.
    void releaseTypeTakesNoPart()
    {
        QzanVersionStamp a;
        QzanVersionStamp b;
        setVersion(a, 11, 0, 1, 7);
        setVersion(b, 11, 0, 1, 7);
        a.setReleaseType("a");
        b.setReleaseType("f");
        QVERIFY(!a.isOlderThan(b));
        QVERIFY(!b.isOlderThan(a));
    }

    // A stamp equals itself, also with no document types.
    void equalWithEmptyLists()
    {
        QzanVersionStamp a;
        QzanVersionStamp b;
        setVersion(a, 11, 0, 1, 7);
        setVersion(b, 11, 0, 1, 7);
        QVERIFY(a.isEqual(a));
        QVERIFY(a.isEqual(b));
        // A field that is not part of the version text still counts for equality.
        b.setWinComments("other");
        QVERIFY(!a.isEqual(b));
    }

    void equalComparesTheDocumentTypes()
    {
        QzanVersionStamp a;
        QzanVersionStamp b;
        a.setWinDocTypes({docType("rkt", "Design")});
        QVERIFY(!a.isEqual(b));
        b.setWinDocTypes({docType("rkt", "Design")});
        QVERIFY(a.isEqual(b));
        // Setting a list replaces the earlier one. Only the name differs now, so equality has to
        // look inside the entries.
        b.setWinDocTypes({docType("rkt", "Sub-assembly")});
        QVERIFY(!a.isEqual(b));
    }

    void cloneIsDeep()
    {
        QzanVersionStamp original;
        setVersion(original, 11, 0, 2, 8);
        original.setProgName("Orvex");
        original.setWinDocTypes({docType("rkt", "Design")});
        original.setMacDocTypes({docType("oxe", "Motor")});
        QzanVersionStamp target;
        // The target starts with two entries and must end with the original's one, so cloning
        // replaces the list and doesn't append to it.
        target.setMacDocTypes({docType("a", "b"), docType("c", "d")});
        QCOMPARE(original.clone(&target), &target);
        QVERIFY(target.isEqual(original));
        QCOMPARE(target.macDocTypes().size(), 1);
        // Equal content behind different pointers; the change made next must therefore not reach
        // the original.
        QVERIFY(target.winDocTypes()[0] != original.winDocTypes()[0]);
        target.winDocTypes()[0]->setCFBundleTypeName("changed");
        QCOMPARE(original.winDocTypes()[0]->CFBundleTypeName(), QString("Design"));

        // Without a target, clone returns a new stamp that the caller has to delete.
        std::unique_ptr<QzanVersionStamp> copy(original.clone());
        QVERIFY(copy->isEqual(original));
    }

    void resetDeletesTheEntries()
    {
        QzanVersionStamp stamp;
        setVersion(stamp, 4, 3, 2, 9);
        stamp.setReleaseType("f");
        stamp.setWinDocTypes({docType("rkt", "Design")});
        stamp.resetToDefaults();
        // The release type is cleared as well; had "f" stayed, the text would be "1.0.0f1".
        QCOMPARE(stamp.versionText(true), QString("1.0.01"));
        QVERIFY(stamp.winDocTypes().isEmpty());
    }

    // What the writer operations write, the reader reads back to an equal stamp.
    void writtenStampReadsBack()
    {
        QzanVersionStamp original;
        setVersion(original, 11, 0, 2, 8);
        original.setReleaseType("f");
        // The ampersand and quotes here, and the angle brackets in an entry name below, come back
        // unchanged only if the writer escapes them.
        original.setCopyrightOwner("Ambrix Components Inc. & \"partners\"");
        original.setWinDocTypes({docType("rkt", "Design"), docType("oxe", "Motor <file>")});
        original.setMacDocTypes({docType("rkt", "Design")});
        const QString path = orvextest::scratchDir("stamps") + "/written.version";
        QzanXmlFile out(path);
        // The callback writes the stamp inside the document and passes its result on. The file is
        // read back while out still exists, so the content must have reached the disk when this
        // call returns.
        QCOMPARE(out.writeDocument([&] { return original.writeXml(out); }), 0);

        QzanVersionStamp read;
        QzanVersionStamp_File in(path);
        QCOMPARE(in.read(&read), 0);
        QVERIFY(read.isEqual(original));
        // Reading back can't tell a missing attribute from an empty one, so the written bytes are
        // searched directly.
        const QByteArray bytes = writtenBytes(original);
        QVERIFY2(bytes.contains("majorVersion=\"11\""), bytes.constData());
        QVERIFY(!bytes.contains("distPrefix")); // empty texts are not written
    }
};

// The class is defined in a .cpp file, so its .moc has to be included below it; otherwise what
// Q_OBJECT declares has no definition at link time.
ORVEX_TEST(TestQzanVersionStamp)
#include "tst_QzanVersionStamp.moc"
