/*
 * Checks that the KML settings record survives the way to its XML file and back, and that bad
 * files are refused or tolerated as the reader promises. Most tests fill a CKMLSettings, pass it
 * through CKMLSettings_File at a scratch path and compare either the file's text or the record
 * read back. Reader tests write their own XML instead, mostly a root element with a few children,
 * and compare the result code, the error text and the values that arrived. The two functions
 * ending in _data supply the rows for the test of the same name.
 */
#include "common/NestedXml.h"
#include "common/TestMain.h"
#include "foundation/QzanErrors.h"
#include "foundation/QzanXmlStream.h"
#include "reports/CKMLSettings.h"
#include "reports/CKMLSettings_File.h"
#include "reports/CKMLWriter.h"
#include "reports/KMLMarkerPictures.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

namespace {

// The file of a fresh record, written by hand from the file's description; %1..%6 are the default
// picture addresses of the six markers.
const char *const kFreshFile = R"(<?xml version="1.0" encoding="UTF-8"?>
<Settings TrajectoryTimeStep="1." FavorTrajectoryColrs="1">
  <NominalMarker>
    <Icon x="0" y="0" w="0" h="0" file="%1" scale="1.">
      <color><KMLColor rgb="blue" alpha="1."/></color>
    </Icon>
  </NominalMarker>
  <NominalMarkerHighlight>
    <Icon x="0" y="0" w="0" h="0" file="%2" scale="1.">
      <color><KMLColor rgb="blue" alpha="1."/></color>
    </Icon>
  </NominalMarkerHighlight>
  <LaunchMarker>
    <Icon x="0" y="0" w="0" h="0" file="%3" scale="1.">
      <color><KMLColor rgb="blue" alpha="1."/></color>
    </Icon>
  </LaunchMarker>
  <LaunchMarkerHighlight>
    <Icon x="0" y="0" w="0" h="0" file="%4" scale="1.">
      <color><KMLColor rgb="blue" alpha="1."/></color>
    </Icon>
  </LaunchMarkerHighlight>
  <UncertaintyMarker>
    <Icon x="0" y="0" w="0" h="0" file="%5" scale="1.">
      <color><KMLColor rgb="blue" alpha="1."/></color>
    </Icon>
  </UncertaintyMarker>
  <UncertaintyMarkerHighlight>
    <Icon x="0" y="0" w="0" h="0" file="%6" scale="1.">
      <color><KMLColor rgb="blue" alpha="1."/></color>
    </Icon>
  </UncertaintyMarkerHighlight>
  <Sustainer>
    <Trajectory LineWidth="1" extrude="1"><color><KMLColor rgb="blue" alpha="1."/></color></Trajectory>
  </Sustainer>
  <Booster1>
    <Trajectory LineWidth="1" extrude="1"><color><KMLColor rgb="blue" alpha="1."/></color></Trajectory>
  </Booster1>
  <Booster2>
    <Trajectory LineWidth="1" extrude="1"><color><KMLColor rgb="blue" alpha="1."/></color></Trajectory>
  </Booster2>
</Settings>
)";

// The text with the white space between tags and inside tags reduced, so that layout does not count.
QString normalized(QString text)
{
    // The order matters: white space between tags goes first, then each remaining run shrinks to
    // one blank, and only then can the fixed patterns with a single blank match. For example, a
    // tag ending in two blanks and a slash first keeps one blank, then none. Runs of blanks inside
    // attribute values shrink too, so a difference there goes unnoticed.
    text.replace(QRegularExpression(QStringLiteral(">\\s+<")), QStringLiteral("><"));
    text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    text.replace(QStringLiteral(" />"), QStringLiteral("/>"));
    text.replace(QStringLiteral(" >"), QStringLiteral(">"));
    return text.trimmed();
}

QString pictureUrl(const char *name)
{
    // The shipped pictures lie in "data/kml" of the installation root, the test program's folder.
    return QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + QStringLiteral("/data/kml/") +
                               QLatin1String(name))
        .toString();
}

// A file that cannot be opened gives a null string, so the failure shows up in the caller's
// comparison of the text.
QString readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// QVERIFY leaves only this helper when it fails; the test that called it is marked as failed but
// runs on. The file is closed when the function returns, so the text is on disk before a reader
// opens it.
void writeText(const QString &path, const QString &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

// A settings file whose root holds the given children, the rest of the file left out.
QString settingsWith(const QString &children, const QString &rootName = QStringLiteral("Settings"))
{
    // The root attributes differ from the defaults of 1 and true, so a test can tell that they
    // were read. Both %1 markers, in the opening and the closing tag, take the root name.
    return QStringLiteral("<?xml version=\"1.0\"?>\n<%1 TrajectoryTimeStep=\"2.5\" FavorTrajectoryColrs=\"0\">%2</%1>\n")
        .arg(rootName, children);
}

} // namespace

class TestKMLSettings : public QObject
{
    Q_OBJECT

private:
    // Path of the settings file, set anew by init.
    QString m_path;

private slots:
    void init()
    {
        // Qt Test calls init before every test function and every data row. Removing the file
        // keeps one test from reading what another left, and the missing-file test depends on it.
        m_path = orvextest::scratchDir(QStringLiteral("kmlsettings")) + QStringLiteral("/KMLSettings.dat");
        QFile::remove(m_path);
    }

    void freshRecordIsWrittenWithTheDefaults()
    {
        CKMLSettings settings;
        CKMLSettings_File file(m_path);
        QCOMPARE(file.write(&settings), int32_t(QzanResult::Ok));
        // All six addresses go in with one arg call, which replaces the markers in a single pass;
        // a percent sign inside an address therefore cannot be taken for another marker.
        const QString expected = QString::fromLatin1(kFreshFile)
                                     .arg(pictureUrl("nominal.png"), pictureUrl("nominal-highlight.png"),
                                          pictureUrl("launch.png"), pictureUrl("launch-highlight.png"),
                                          pictureUrl("uncertainty.png"), pictureUrl("uncertainty-highlight.png"));
        // Layout is evened out on both sides, but the order of elements and attributes still has
        // to match.
        QCOMPARE(normalized(readAll(m_path)), normalized(expected));
    }

    // Values are changed at several depths of the record, from the root attributes down to a
    // line's colour, so that a field lost on either way breaks the comparison.
    void writtenRecordReadsBackEqual()
    {
        CKMLSettings settings;
        settings.setTrajectoryTimeStep(0.5);
        settings.setFavorTrajectoryColors(false);
        settings.launchMarker().setW(32);
        // The ampersand and the quotes have to be escaped in an XML attribute and restored on
        // reading; the backslashes have to pass unchanged.
        settings.launchMarker().setFile(QStringLiteral("C:\\pins\\a&b \"pad\".png"));
        settings.booster1().color().setRgb(QzanColor(QStringLiteral("rgb(255,128,0)")));
        settings.booster1().color().setAlpha(0.25);
        settings.booster2().setExtrude(false);
        settings.sustainer().setLineWidth(4);
        CKMLSettings_File file(m_path);
        QCOMPARE(file.write(&settings), int32_t(QzanResult::Ok));

        CKMLSettings read;
        QCOMPARE(CKMLSettings_File(m_path).read(&read), int32_t(QzanResult::Ok));
        // The empty icon files were written with their defaults and come back with them.
        settings.applyDefaultMarkerFiles();
        QVERIFY(read.isEqual(settings));
        // These two checks look at the file names directly, so they hold even if isEqual passed
        // over that field: one name was set, the other filled in by default.
        QCOMPARE(read.launchMarker().file(), QStringLiteral("C:\\pins\\a&b \"pad\".png"));
        QCOMPARE(read.nominalMarker().file(), pictureUrl("nominal.png"));
    }

    // writeXmlB goes straight to a stream without CKMLSettings_File, and here a marker without a
    // picture must not get a default address.
    void secondWriterLeavesEmptyFilesOut()
    {
        CKMLSettings settings;
        QByteArray bytes;
        {
            QzanXmlStream stream(&bytes, QIODevice::WriteOnly);
            QCOMPARE(settings.writeXmlB(stream), int32_t(QzanResult::Ok));
            // The stream is flushed and then destroyed at the end of the block, so bytes is
            // complete before it is examined.
            stream.flush();
        }
        const QString text = QString::fromUtf8(bytes);
        // Six icons, one per marker, show that only the file attribute is left out and not the
        // whole element.
        QCOMPARE(text.count(QStringLiteral("<Icon ")), 6);
        QVERIFY2(!text.contains(QStringLiteral("file=")), qPrintable(text));
    }

    void pickedColourIsWrittenAsRgbAndNamedColourByName()
    {
        CKMLSettings settings;
        settings.sustainer().color().setRgb(QzanColor(QStringLiteral("rgb(255,128,0)")));
        QCOMPARE(CKMLSettings_File(m_path).write(&settings), int32_t(QzanResult::Ok));
        const QString text = readAll(m_path);
        QVERIFY2(text.contains(QStringLiteral("rgb=\"rgb(255,128,0)\"")), qPrintable(text));
        // The record has nine colours, six of markers and three of lines. One was changed above,
        // so eight keep the default name.
        QCOMPARE(text.count(QStringLiteral("rgb=\"blue\"")), 8);
    }

    // Each row gives a file's text and the result code that read must return, 0 being success.
    // Unknown elements are errors inside a marker, a line or a colour, but not directly below the
    // root.
    void readFailures_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("expected");
        QTest::newRow("unknown child of a marker")
            << settingsWith(QStringLiteral("<NominalMarker><Picture/></NominalMarker>")) << 1015;
        QTest::newRow("unknown child of a line")
            << settingsWith(QStringLiteral("<Sustainer><Icon/></Sustainer>")) << 1015;
        QTest::newRow("unknown child of a colour")
            << settingsWith(QStringLiteral("<Booster1><Trajectory><color><Colour/></color></Trajectory></Booster1>"))
            << 1015;
        // Element names are case-sensitive, so this root is not recognised although its attributes
        // are right.
        QTest::newRow("lower-case root") << settingsWith(QString(), QStringLiteral("settings")) << 1015;
        // Neither element is closed, so the text ends too early and is not well-formed XML.
        QTest::newRow("not XML") << QStringLiteral("<Settings><NominalMarker>") << 1015;
        // The skipped element takes its whole content with it: the Icon inside, a name known
        // elsewhere, causes no error.
        QTest::newRow("unknown element of the root is skipped")
            << settingsWith(QStringLiteral("<Legend><Icon x=\"4\"/></Legend>")) << 0;
    }

    void readFailures()
    {
        QFETCH(QString, content);
        QFETCH(int, expected);
        writeText(m_path, content);
        CKMLSettings settings;
        CKMLSettings_File file(m_path);
        QCOMPARE(file.read(&settings), int32_t(expected));
        // Every refusal must also leave a message for the user, not just a code.
        if (expected != 0)
            QVERIFY(!file.errorString().isEmpty());
    }

    // Opacities no colour has reach the report held to a byte, and a file nested past the readers'
    // limit is refused.
    void hostileFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("colour");
        // Builds a file whose only marker has the colour 255,128,0 and the given opacity text, so
        // the rows differ in nothing else.
        const auto opacity = [](const QByteArray &alpha) {
            return settingsWith(QStringLiteral("<NominalMarker><Icon><color><KMLColor rgb=\"rgb(255,128,0)\" alpha=\"%1\"/>"
                                               "</color></Icon></NominalMarker>")
                                    .arg(QString::fromLatin1(alpha)))
                .toUtf8();
        };
        // The expected text is in KML order: opacity, blue, green, red, two hexadecimal digits
        // each. With red 255, green 128 and blue 0 the last six digits are 0080FF, and an opacity
        // held to its upper end puts FF in front.
        QTest::newRow("opacity 1e300") << opacity("1e300") << 0 << "FF0080FF";
        // Held to the lower end, the opacity becomes 00 while the colour digits stay.
        QTest::newRow("opacity -1e300") << opacity("-1e300") << 0 << "000080FF";
        QTest::newRow("opacity inf") << opacity("inf") << 0 << "FF0080FF";
        // Not a number: the opacity keeps its 1.
        QTest::newRow("opacity NaN") << opacity("nan") << 0 << "FF0080FF";
        // Legend is an element the root skips, so this row shows that the depth limit also holds
        // for skipped content.
        QTest::newRow("nested past the depth bound")
            << orvextest::nestedXml("<Settings>", "<Legend>", "</Legend>", 4000, "</Settings>") << 1015 << "";
        // Deep enough to break the stack, the file is far larger than the settings' bound: it is refused
        // before it is read.
        QTest::newRow("nested past the stack")
            << orvextest::nestedXml("<Settings>", "<Legend>", "</Legend>", orvextest::kStackBreakingDepth, "</Settings>")
            << 1006 << "";
    }

    void hostileFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, expected);
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        // The file must be closed here, since the reader opens the same path while this object
        // still exists.
        file.close();
        CKMLSettings settings;
        CKMLSettings_File reader(m_path);
        QCOMPARE(reader.read(&settings), int32_t(expected));
        // The expected code selects the check: a file that was read is judged by its colour, one
        // refused for its size or its depth by the exact reason. The colour column is empty in the
        // refused rows and is not consulted there.
        if (expected == 0)
            QTEST(CKMLWriter::colorText(settings.nominalMarker().color()), "colour");
        else if (expected == QzanResult::FileIO)
            QCOMPARE(reader.errorString(), QStringLiteral("The file is larger than 1 MB, the most that is read."));
        else
            QVERIFY2(reader.errorString().contains(QStringLiteral("Elements are nested deeper than 4000 levels.")),
                     qPrintable(reader.errorString()));
    }

    void missingFileAndNullTarget()
    {
        CKMLSettings settings;
        CKMLSettings_File file(m_path);
        QCOMPARE(file.read(&settings), int32_t(QzanResult::FileIO));
        QVERIFY(!file.errorString().isEmpty());
        // The file is still missing at this point, so the null target must be reported ahead of
        // the file error.
        QCOMPARE(file.read(nullptr), int32_t(QzanResult::NullPointer));
        QCOMPARE(file.write(nullptr), int32_t(QzanResult::NullPointer));
    }

    // Unlike an unknown element inside a marker, an unknown attribute does not stop the reading:
    // the result is Ok and the name is only noted in readErrors.
    void unknownAttributeIsLoggedAndIgnored()
    {
        writeText(m_path, settingsWith(QStringLiteral(
                              "<LaunchMarker><Icon x=\"7\" glow=\"1\"><color><KMLColor rgb=\"red\" shade=\"2\"/>"
                              "</color></Icon></LaunchMarker>")));
        CKMLSettings settings;
        CKMLSettings_File file(m_path);
        QCOMPARE(file.read(&settings), int32_t(QzanResult::Ok));
        // The known attributes beside the unknown ones must still arrive: x as 7, and the name red
        // as 255,0,0.
        QCOMPARE(settings.launchMarker().x(), 7);
        QCOMPARE(settings.launchMarker().color().rgb().toString(QzanColor::StyleRgb), QStringLiteral("rgb(255,0,0)"));
        // One entry per unknown attribute, in the order of the file: glow on the icon comes before
        // shade on the colour inside it. Each names the class that met it.
        const QStringList errors = file.readErrors();
        QCOMPARE(errors.size(), 2);
        QVERIFY(errors.at(0).contains(QStringLiteral("Unknown element glow for class CKMLIcon.")));
        QVERIFY(errors.at(1).contains(QStringLiteral("Unknown element shade for class CKMLColor.")));
        QVERIFY(errors.at(0).contains(QStringLiteral("1016")));
    }

    // Reading changes only what the file mentions, so a caller's record keeps its other values.
    void partialFileLeavesTheRestAsItWas()
    {
        writeText(m_path, settingsWith(QStringLiteral(
                              "<Sustainer><Trajectory LineWidth=\"abc\" extrude=\"yes\"/></Sustainer>")));
        CKMLSettings settings;
        // These values differ from the defaults of 1, so a reader that reset the record first
        // would be caught.
        settings.sustainer().setLineWidth(3);
        settings.nominalMarker().setScale(2);
        QCOMPARE(CKMLSettings_File(m_path).read(&settings), int32_t(QzanResult::Ok));
        QCOMPARE(settings.trajectoryTimeStep(), 2.5);
        QCOMPARE(settings.favorTrajectoryColors(), false);
        // The text abc is no number, so the width keeps the 3 set above instead of falling to 0 or
        // to the default.
        QCOMPARE(settings.sustainer().lineWidth(), 3);
        // The text yes does not count as true: the flag, true by default, ends up false.
        QCOMPARE(settings.sustainer().extrude(), false);
        QCOMPARE(settings.nominalMarker().scale(), 2.0);
        // Booster 1 is absent from the file and keeps its default, so the sustainer's flag has not
        // spilled over to another line.
        QVERIFY(settings.booster1().extrude());
    }
};

// The class declares Q_OBJECT in a source file, so its moc file has to be included here, after the
// class definition.
ORVEX_TEST(TestKMLSettings)
#include "tst_CKMLSettings.moc"
