/*
 * Runs CKMLWriter on simulations that look as if they had flown and checks the KML it produces.
 * FlownFixture writes the site and landing databases and the trajectory samples, and names a
 * settings file that does not exist until writeSettings() or the writer creates it. After
 * writeReport(), readReport() parses the result into a Report, whose placemarks keep document
 * order, so tests can address them by position. landingRecords() serves both as fixture input and
 * as the source of expected coordinates, so a change to its numbers moves both sides together.
 * Other tests cover colour conversion, error codes and what is left on disk after a failure.
 */
#include "LandingFixture.h"

#include "common/OutsideTools.h"
#include "common/WriteFailure.h"
#include "foundation/QzanErrors.h"
#include "foundation/UnitFormat.h"
#include "reports/CKMLSettings.h"
#include "reports/CKMLSettings_File.h"
#include "reports/CKMLWriter.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QTest>

#include <cmath>

using landing::PatternRecord;
using landing::SiteRecord;

namespace {

// Both launch coordinates are exact binary fractions, so printing them with 15 decimals adds no
// rounding digits.
constexpr double kLaunchLongitude = -104.25;
constexpr double kLaunchLatitude = 32.875;

// What a reader of the report sees, taken from its element tree.
struct Placemark
{
    QString name;
    QString styleUrl;
    QString description;
    QString pointCoordinates; // empty for a line
    QStringList lineCoordinates;
    // Tells a missing description element from an empty one, since text() returns an empty string
    // for both.
    bool hasDescription = false;
};

struct Report
{
    // Empty when the file opened, parsed and had the expected root element and namespace.
    QString parseError;
    QStringList styleIds;
    QStringList styleMapIds;
    QList<Placemark> placemarks;

    // Joins name and style reference into one string, such as "Nominal#S0A", so one list
    // comparison covers order, names and styles. A placemark without a styleUrl gives its bare
    // name, as the trajectory lines do.
    QStringList names() const
    {
        QStringList list;
        for (const Placemark &placemark : placemarks)
            list << placemark.name + placemark.styleUrl;
        return list;
    }
};

// Gives a null element when there is no such child. Asking a null element for a child gives null
// again, so calls can be nested without checks and end in an empty text.
QDomElement child(const QDomElement &parent, const char *name)
{
    return parent.firstChildElement(QLatin1String(name));
}

// A file that cannot be opened or parsed returns at once with empty lists. A wrong root is only
// recorded, and reading goes on, so callers should compare parseError first if they want the
// clearest failure.
Report readReport(const QString &path)
{
    Report report;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        report.parseError = QStringLiteral("no file");
        return report;
    }
    QDomDocument document;
    QString message;
    int line = 0;
    // The true argument turns on namespace processing, without which namespaceURI() on the root
    // would be empty.
    if (!document.setContent(&file, true, &message, &line)) {
        report.parseError = QStringLiteral("%1 at line %2").arg(message).arg(line);
        return report;
    }
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("kml") || root.namespaceURI() != QLatin1String("http://earth.google.com/kml/2.0"))
        report.parseError = QStringLiteral("root %1 in %2").arg(root.tagName(), root.namespaceURI());
    const QDomElement documentElement = child(root, "Document");
    // Visits only direct children of Document, so the ids are listed in the order in which the
    // writer emitted them.
    for (QDomElement e = documentElement.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == QLatin1String("Style"))
            report.styleIds << e.attribute(QStringLiteral("id"));
        else if (e.tagName() == QLatin1String("StyleMap"))
            report.styleMapIds << e.attribute(QStringLiteral("id"));
    }
    const QDomElement folder = child(documentElement, "Folder");
    for (QDomElement e = child(folder, "Placemark"); !e.isNull(); e = e.nextSiblingElement(QStringLiteral("Placemark"))) {
        Placemark placemark;
        placemark.name = child(e, "name").text();
        placemark.styleUrl = child(e, "styleUrl").text();
        placemark.hasDescription = !child(e, "description").isNull();
        placemark.description = child(e, "description").text();
        placemark.pointCoordinates = child(child(e, "Point"), "coordinates").text();
        const QString line = child(child(e, "LineString"), "coordinates").text();
        // Splits on runs of whitespace and drops empty parts, so line breaks and indentation do
        // not matter and each entry is one "longitude,latitude,altitude" group.
        placemark.lineCoordinates = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        report.placemarks << placemark;
    }
    return report;
}

// Landing records of database d: the nominal run and two perturbed runs at distinct places.
QList<PatternRecord> landingRecords(int database)
{
    QList<PatternRecord> records;
    for (int run = 0; run < 3; ++run) {
        PatternRecord record;
        // Database 1, run 2 lies at longitude -104.25 + 0.001 + 0.0002 = -104.2488 and latitude
        // 32.875 - 0.002 - 0.0004 = 32.8726. The step between databases is ten times the step
        // between runs, so no two of the records coincide.
        record.longitude = kLaunchLongitude + 0.001 * database + 0.0001 * run;
        record.latitude = kLaunchLatitude - 0.002 * database - 0.0002 * run;
        // Only the last run has a mass error, which the report has to show as 2.000 %.
        record.massError = run == 2 ? 0.02 : 0;
        records << record;
    }
    return records;
}

// Formats expected coordinates with the 15 decimals the report uses, so they can be compared as
// text.
QString fixed15(double value)
{
    return QString::number(value, 'f', 15);
}

// A design of the stage count that has flown: site and landing-point databases and sample files.
struct FlownFixture : landing::Fixture
{
    explicit FlownFixture(int stages) : landing::Fixture(stages, QStringLiteral("kml"))
    {
        simulation.definition().launchLongitudeDeg = kLaunchLongitude;
        simulation.definition().launchLatitudeDeg = kLaunchLatitude;
        // Only the name is set here. Unless a test calls writeSettings(), the writer finds no
        // settings file and starts from defaults.
        settingsPath = folder + QStringLiteral("/KMLSettings.dat");
        writeSite({SiteRecord(), SiteRecord(), SiteRecord()});
        // Databases are numbered from 1, and the one whose number equals the stage count belongs
        // to the sustainer. In a two-stage design, database 1 is therefore the booster's.
        for (int database = 1; database <= stages; ++database)
            writePattern(database, landingRecords(database));
        SimulationOutputFiles &files = simulation.outputFiles();
        landing::writeSamples(files.nominalSamples.fileName(), {{0, -104.25, 32.875, 1200}, {3, -104.2, 32.9, 1500}});
        // There is one sample file per booster, so a one-stage design writes none here.
        for (int k = 0; k < stages - 1; ++k)
            landing::writeSamples(files.stageSamples[k].fileName(), {{0, -104.25, 32.875, 1200}, {2, -104.3, 32.8, 1300}});
    }

    // Writes a copy, so the caller's object stays as it is whatever the file class does with the
    // one it is given. It has to be called before writeReport() to have an effect on the report.
    void writeSettings(const CKMLSettings &settings)
    {
        CKMLSettings copy;
        settings.copyTo(copy);
        QCOMPARE(CKMLSettings_File(settingsPath).write(&copy), int32_t(QzanResult::Ok));
    }

    QString settingsPath;
};

} // namespace

class TestKMLWriter : public QObject
{
    Q_OBJECT

private slots:
    void colourIsAlphaBlueGreenRed_data()
    {
        QTest::addColumn<double>("red");
        QTest::addColumn<double>("green");
        QTest::addColumn<double>("blue");
        QTest::addColumn<double>("alpha");
        QTest::addColumn<QString>("expected");
        // The text holds alpha, blue, green and red, two hexadecimal digits each. Here alpha 1.0
        // gives FF, blue 0 gives 00, green 0.5 gives 127.5, rounded to 128 or 80, and red 1.0
        // gives FF.
        QTest::newRow("orange") << 1.0 << 0.5 << 0.0 << 1.0 << "FF0080FF";
        // Four different positions are told apart here: alpha 80, blue 0.75 * 255 = 191.25 or BF,
        // green 80 and red 00.
        QTest::newRow("half-transparent teal") << 0.0 << 0.5 << 0.75 << 0.5 << "80BF8000";
        // An opacity read from the settings file may be anything: it is held to a byte.
        QTest::newRow("opacity 1e300") << 1.0 << 0.5 << 0.0 << 1e300 << "FF0080FF";
        // Values below the range are held at 00, just as values above it are held at FF.
        QTest::newRow("opacity -1e300") << 1.0 << 0.5 << 0.0 << -1e300 << "000080FF";
        QTest::newRow("opacity -0.5") << 1.0 << 0.5 << 0.0 << -0.5 << "000080FF";
        // NaN compares false with every number, so it can slip through a plain range check. It has
        // to come out as alpha 00.
        QTest::newRow("opacity NaN") << 1.0 << 0.5 << 0.0 << std::nan("") << "000080FF";
    }

    void colourIsAlphaBlueGreenRed()
    {
        QFETCH(double, red);
        QFETCH(double, green);
        QFETCH(double, blue);
        QFETCH(double, alpha);
        QFETCH(QString, expected);
        CKMLColor color;
        color.setRgb(red, green, blue);
        color.setAlpha(alpha);
        QCOMPARE(CKMLWriter::colorText(color), expected);
    }

    void structure_data()
    {
        QTest::addColumn<int>("stages");
        QTest::addColumn<QStringList>("placemarks");
        // The three runs of landingRecords() in order. The nominal run has a style of its own and
        // the perturbed runs share another.
        const QStringList sustainer{"Nominal#S0A", "P1#S0C", "P2#S0C"};
        QTest::newRow("one stage") << 1 << QStringList{"Launch-Point#S01"} + sustainer + QStringList{"sustainer"};
        // The booster of a two-stage design takes the colour of the line the booster draws (Booster2).
        QTest::newRow("two stages") << 2
                                    << QStringList{"Launch-Point#S01"} + sustainer +
                                           QStringList{"Nominal#S22", "P1#S24", "P2#S24", "sustainer", "booster"};
        // Landing markers of all bodies come first, three per body, and the trajectory lines
        // follow. The second body's markers use the S2 styles and the third body's the S1 styles.
        QTest::newRow("three stages")
            << 3
            << QStringList{"Launch-Point#S01"} + sustainer +
                   QStringList{"Nominal#S22", "P1#S24", "P2#S24", "Nominal#S12", "P1#S14", "P2#S14", "sustainer",
                               "booster2", "booster1"};
    }

    void structure()
    {
        QFETCH(int, stages);
        QFETCH(QStringList, placemarks);
        FlownFixture fixture(stages);
        CKMLWriter writer;
        // No settings file exists at this point, so the styles expected below are those of the
        // default settings.
        QCOMPARE(writer.writeReport(&fixture.simulation, fixture.settingsPath), 0);
        const QString path = fixture.simulation.outputFiles().kmlReport;
        QCOMPARE(writer.writtenPath(), path);

        REQUIRE_TOOL(xmllint, "xmllint");
        QCOMPARE(orvextest::xmllintComplaint(xmllint, path), QString());
        const Report report = readReport(path);
        QCOMPARE(report.parseError, QString());
        QCOMPARE(report.names(), placemarks);
        // The same seven maps are expected for every stage count, so a one-stage report also
        // defines the booster styles that it does not refer to.
        QCOMPARE(report.styleMapIds, (QStringList{"S01", "S0A", "S0C", "S12", "S14", "S22", "S24"}));
        // Each map has two styles, whose ids are the map's hexadecimal number plus 80 and plus 40.
        // S22 gives SA2 and S62, and seven maps give these fourteen ids in map order.
        QCOMPARE(report.styleIds, (QStringList{"S81", "S41", "S8A", "S4A", "S8C", "S4C", "S92", "S52", "S94", "S54",
                                               "SA2", "S62", "SA4", "S64"}));

        // Landing points lie where the database puts them, written with 15 decimals.
        const int firstDatabase = stages;
        // Placemark 0 is the launch point, so placemark 1 is the sustainer's nominal run. With
        // three stages it comes from database 3 and lies at -104.247, 32.869. The altitude of a
        // point is a bare 0, without decimals.
        const PatternRecord nominal = landingRecords(firstDatabase).at(0);
        QCOMPARE(report.placemarks.at(1).pointCoordinates,
                 fixed15(nominal.longitude) + ',' + fixed15(nominal.latitude) + ",0");
        QCOMPARE(report.placemarks.at(0).pointCoordinates,
                 fixed15(kLaunchLongitude) + ',' + fixed15(kLaunchLatitude) + ",0");
        QCOMPARE(report.placemarks.at(1).description, QStringLiteral("The nominal landing point."));
        // Placemark 3 is P2 of the sustainer, the run with a mass error of 0.02.
        QVERIFY(report.placemarks.at(3).description.contains(QStringLiteral("<li>Mass error: 2.000 %</li>")));
        QString launchPosition;
        formatLatLong(launchPosition, kLaunchLongitude, kLaunchLatitude, true);
        // text() has already undone the XML layer, so what remains is HTML, in which the position
        // text must itself be escaped.
        QVERIFY(report.placemarks.at(0).description.contains("<h1>The launch point</h1>\n<ul type=\"disc\">\n<li>" +
                                                            launchPosition.toHtmlEscaped() + "</li>\n</ul>"));
        for (const Placemark &placemark : report.placemarks) {
            QVERIFY2(placemark.hasDescription, qPrintable(placemark.name));
            // Point placemarks have no line and are skipped. For lines, the first group is checked
            // for three numbers with 15 decimals each, altitude included.
            if (!placemark.lineCoordinates.isEmpty())
                QVERIFY(placemark.lineCoordinates.first().contains(QRegularExpression(
                    QStringLiteral("^-?\\d+\\.\\d{15},-?\\d+\\.\\d{15},-?\\d+\\.\\d{15}$"))));
        }
    }

    void withoutTrajectoryColoursEveryMarkerUsesOneStyle()
    {
        FlownFixture fixture(3);
        CKMLSettings settings;
        settings.setFavorTrajectoryColors(false);
        fixture.writeSettings(settings);
        CKMLWriter writer;
        QCOMPARE(writer.writeReport(&fixture.simulation, fixture.settingsPath), 0);
        const Report report = readReport(fixture.simulation.outputFiles().kmlReport);
        // With the option off, the style maps per body disappear, and one nominal and one
        // perturbed map remain beside that of the launch point.
        QCOMPARE(report.styleMapIds, (QStringList{"S01", "S02", "S04"}));
        // mid(1, 6) skips the launch point and takes the three markers of the sustainer and the
        // three of the next body, which now use the same styles.
        QCOMPARE(report.names().mid(1, 6), (QStringList{"Nominal#S02", "P1#S04", "P2#S04", "Nominal#S02", "P1#S04",
                                                        "P2#S04"}));
    }

    void flightsEndingInTheAirLandAtTheSite()
    {
        FlownFixture fixture(1);
        // The database still holds landing points away from the site, the nominal one at -104.249,
        // 32.873. Finding the site coordinates in the report therefore shows that the flag
        // overrides the records.
        fixture.simulation.definition().calculationFlags = SimulationDefinition::EndAtApogee;
        CKMLWriter writer;
        QCOMPARE(writer.writeReport(&fixture.simulation, fixture.settingsPath), 0);
        const Report report = readReport(fixture.simulation.outputFiles().kmlReport);
        const QString site = fixed15(kLaunchLongitude) + ',' + fixed15(kLaunchLatitude) + ",0";
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(report.placemarks.at(i).pointCoordinates, site);
    }

    // A rocket that did not come down (the flight was stopped in the air) has no landing point: it
    // is placed nowhere, least of all at 0° N, 0° E, and the folder says how many are missing.
    void aRunWithoutALandingPointIsLeftOutAndCounted()
    {
        FlownFixture fixture(2);
        // Writing a pattern again replaces the records from the fixture. One sustainer run and two
        // booster runs are marked as not landed, which makes the 3 counted in the folder
        // description.
        QList<PatternRecord> sustainer = landingRecords(2);
        sustainer[1].landed = false;
        fixture.writePattern(2, sustainer);
        QList<PatternRecord> booster = landingRecords(1);
        booster[0].landed = false;
        booster[1].landed = false;
        fixture.writePattern(1, booster);
        CKMLWriter writer;
        QCOMPARE(writer.writeReport(&fixture.simulation, fixture.settingsPath), 0);
        const Report report = readReport(fixture.simulation.outputFiles().kmlReport);
        QVERIFY2(report.parseError.isEmpty(), qPrintable(report.parseError));
        QStringList names;
        for (const Placemark &placemark : report.placemarks) {
            // Trajectory lines have no Point coordinates, so only the launch point and landing
            // markers are examined.
            if (placemark.pointCoordinates.isEmpty())
                continue;
            names << placemark.name;
            const QStringList at = placemark.pointCoordinates.split(QLatin1Char(','));
            // The farthest record used here, database 2 run 2, is 0.0022 degrees east and 0.0044
            // degrees south of the launch point, well within the limit. A point placed at 0, 0
            // would fail.
            QVERIFY2(std::fabs(at[0].toDouble() - kLaunchLongitude) < 0.01
                         && std::fabs(at[1].toDouble() - kLaunchLatitude) < 0.01,
                     qPrintable(placemark.name + ' ' + placemark.pointCoordinates));
        }
        // The sustainer keeps Nominal and P2 and the booster keeps only P2, so the remaining runs
        // retain their original numbers instead of being renumbered.
        QCOMPARE(names, (QStringList{"Launch-Point", "Nominal", "P2", "P2"}));
        QFile file(fixture.simulation.outputFiles().kmlReport);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Parsed a second time because Report does not keep the description of the folder.
        QDomDocument document;
        QVERIFY(document.setContent(&file, true));
        const QDomElement folder = child(child(document.documentElement(), "Document"), "Folder");
        QCOMPARE(child(folder, "description").text(),
                 QStringLiteral("Orvex landing point data. Landing points not shown (bodies that did not come down): 3."));
    }

    void trajectoryIsThinnedByTheTimeStep_data()
    {
        QTest::addColumn<double>("step");
        QTest::newRow("one second") << 1.0;
        // A step of zero must give the same line as a step of one second, not one with every
        // sample in it.
        QTest::newRow("zero behaves as one second") << 0.0;
    }

    void trajectoryIsThinnedByTheTimeStep()
    {
        QFETCH(double, step);
        FlownFixture fixture(1);
        // The samples are half a second apart, so with a step of 1 one of them falls exactly one
        // step after the first.
        landing::writeSamples(fixture.simulation.outputFiles().nominalSamples.fileName(),
                              {{0, -104, 32, 1000}, {0.5, -104.5, 32.5, 1005}, {1.0, -105, 33, 1010},
                               {1.5, -105.5, 33.5, 1015}, {2.0, -106, 34, 1020}});
        CKMLSettings settings;
        settings.setTrajectoryTimeStep(step);
        fixture.writeSettings(settings);
        CKMLWriter writer;
        QCOMPARE(writer.writeReport(&fixture.simulation, fixture.settingsPath), 0);
        const Report report = readReport(fixture.simulation.outputFiles().kmlReport);
        const Placemark line = report.placemarks.last();
        QCOMPARE(line.name, QStringLiteral("sustainer"));
        QCOMPARE(line.description, QStringLiteral("Nominal trajectory"));
        const auto point = [](double lon, double lat, double alt) {
            return fixed15(lon) + ',' + fixed15(lat) + ',' + fixed15(alt);
        };
        // The sample at 1.0 s is left out because exactly one step after the last written point is
        // not enough, and the one at 1.5 s is written. The sample at 2.0 s is only 0.5 s later but
        // is kept because it ends the line.
        QCOMPARE(line.lineCoordinates,
                 (QStringList{point(-104, 32, 1000), point(-105.5, 33.5, 1015), point(-106, 34, 1020)}));
    }

    void nullSimulation()
    {
        CKMLWriter writer;
        // A writer that has not run yet reports no error. After the failed call, the return value
        // and errorCode() must agree.
        QCOMPARE(writer.errorText(), QStringLiteral("No errors"));
        QCOMPARE(writer.writeReport(nullptr, QString()), -1);
        QCOMPARE(writer.errorCode(), -1);
        QCOMPARE(writer.errorText(), QStringLiteral("NULL CSimulation pointer."));
    }

    void unwritableOutputLeavesNoFile()
    {
        FlownFixture fixture(1);
        const QString blocker = fixture.folder + QStringLiteral("/not-a-folder");
        // Puts an ordinary file where the report's folder would have to be, so creating the report
        // fails without relying on access rights.
        landing::writeDatabase(blocker, "x", {});
        const QString path = blocker + QStringLiteral("/report.kml");
        fixture.simulation.outputFiles().kmlReport = path;
        CKMLWriter writer;
        QCOMPARE(writer.writeReport(&fixture.simulation, fixture.settingsPath), 1006);
        QCOMPARE(writer.errorCode(), 1006);
        // Only the start of the message is compared, since the text after "Error: " comes from the
        // failed file operation and can differ between systems.
        QVERIFY2(writer.errorText().startsWith(QStringLiteral("Unable to create file: \n") + path + "\nError: "),
                 qPrintable(writer.errorText()));
        // The path is reported only for a report that was really written, so it has to stay empty
        // here.
        QVERIFY(writer.writtenPath().isEmpty());
        QVERIFY(!QFile::exists(path));
    }

    void failingWriteIsReportedAndLeavesNoFile_data()
    {
        orvextest::addWriteFailureRows();
    }

    void failingWriteIsReportedAndLeavesNoFile()
    {
        QFETCH(orvextest::WriteFailure, failure);
        orvextest::FailingFolder folder(failure);
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        FlownFixture fixture(3);
        CKMLSettings settings;
        // The settings are written into the fixture's own folder beforehand, so the failure can
        // only strike the report, which goes into the failing folder.
        fixture.writeSettings(settings);
        fixture.simulation.outputFiles().kmlReport = folder.filePath(QStringLiteral("report.kml"));
        CKMLWriter writer;
        const int result =
            folder.whileFailing([&] { return writer.writeReport(&fixture.simulation, fixture.settingsPath); });
        QCOMPARE(result, 1006);
        // The folder must be entirely empty, which rules out a partial report as well as a
        // temporary file under another name.
        QCOMPARE(folder.fileNames(), QStringList());
    }

    void missingSiteDatabaseStillGivesTrajectories()
    {
        FlownFixture fixture(2);
        // Without the site database, the launch point and all landing markers drop out, even
        // though the landing databases are still there. The writer still returns 0, since the
        // trajectory lines need only the sample files.
        QVERIFY(QFile::remove(fixture.simulation.outputFiles().splashSite.fileName()));
        CKMLWriter writer;
        QCOMPARE(writer.writeReport(&fixture.simulation, fixture.settingsPath), 0);
        const Report report = readReport(fixture.simulation.outputFiles().kmlReport);
        QCOMPARE(report.parseError, QString());
        QCOMPARE(report.names(), (QStringList{"sustainer", "booster"}));
    }

    void headerOnlyDatabaseGivesNoLandingPoints()
    {
        FlownFixture fixture(1);
        // A database without records is not an error: the launch point stays, because the site
        // database is intact, and only the run markers are gone.
        fixture.writePattern(1, {});
        CKMLWriter writer;
        QCOMPARE(writer.writeReport(&fixture.simulation, fixture.settingsPath), 0);
        QCOMPARE(readReport(fixture.simulation.outputFiles().kmlReport).names(),
                 (QStringList{"Launch-Point#S01", "sustainer"}));
    }

    void missingSettingsFileIsCreatedAndFirstReportEqualsSecond()
    {
        FlownFixture fixture(1);
        // Makes sure the first call really starts without settings, so that the file found
        // afterwards is the writer's doing.
        QVERIFY(!QFile::exists(fixture.settingsPath));
        CKMLWriter first;
        QCOMPARE(first.writeReport(&fixture.simulation, fixture.settingsPath), 0);
        QCOMPARE(first.errorCode(), 0);
        QVERIFY(QFile::exists(fixture.settingsPath));
        const QString path = fixture.simulation.outputFiles().kmlReport;
        QFile firstFile(path);
        QVERIFY(firstFile.open(QIODevice::ReadOnly));
        const QByteArray firstBytes = firstFile.readAll();
        // Closed before the second report is written to the same path, because some systems refuse
        // to replace a file that is still open.
        firstFile.close();
        // The first report must already use the default marker files, which appear as file
        // addresses.
        QVERIFY(firstBytes.contains("<href>file://"));

        CKMLWriter second;
        QCOMPARE(second.writeReport(&fixture.simulation, fixture.settingsPath), 0);
        QFile secondFile(path);
        QVERIFY(secondFile.open(QIODevice::ReadOnly));
        // Byte equality means that nothing in the report may depend on the time of writing, or on
        // whether the settings were just created or read back from disk.
        QCOMPARE(secondFile.readAll(), firstBytes);
    }

    void emptyReportNameWritesIntoTheUserDataFolder()
    {
        FlownFixture fixture(1);
        fixture.simulation.outputFiles().kmlReport.clear();
        CKMLWriter writer;
        QCOMPARE(writer.writeReport(&fixture.simulation, fixture.settingsPath), 0);
        // With no report name given, the writer picks its own folder and file name, and
        // writtenPath() is how the test learns where the file went.
        QCOMPARE(QFileInfo(writer.writtenPath()).fileName(), QStringLiteral("Orvex_SPLASH.KML"));
        QVERIFY(QFileInfo(writer.writtenPath()).isAbsolute());
        QCOMPARE(readReport(writer.writtenPath()).parseError, QString());
        // This report lies outside the fixture's folder, so the test removes it itself.
        QFile::remove(writer.writtenPath());
    }

    void iconsAndTheirAddresses()
    {
        FlownFixture fixture(1);
        CKMLSettings settings;
        // The value is C:\img\a.png once the escapes are resolved. The report has to turn the
        // backslashes into slashes and leave the rest of the address as it is.
        settings.launchMarker().setFile(QStringLiteral("C:\\img\\a.png"));
        settings.launchMarker().setW(32);
        settings.launchMarker().setH(16);
        settings.launchMarker().setX(4);
        settings.launchMarkerHighlight().setW(32); // h stays 0: no size elements
        fixture.writeSettings(settings);
        CKMLWriter writer;
        QCOMPARE(writer.writeReport(&fixture.simulation, fixture.settingsPath), 0);
        QFile file(fixture.simulation.outputFiles().kmlReport);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QDomDocument document;
        QVERIFY(document.setContent(&file));
        const QDomNodeList icons = document.elementsByTagName(QStringLiteral("Icon"));
        // Guards the two fixed positions below: icon 0 is that of the launch marker and icon 1
        // that of its highlight.
        QVERIFY(icons.size() >= 2);
        const QDomElement launch = icons.at(0).toElement();
        QCOMPARE(launch.firstChildElement(QStringLiteral("href")).text(), QStringLiteral("C:/img/a.png"));
        QCOMPARE(launch.firstChildElement(QStringLiteral("x")).text(), QStringLiteral("4"));
        QCOMPARE(launch.firstChildElement(QStringLiteral("h")).text(), QStringLiteral("16"));
        // A width of 32 alone is not written. The size elements need both width and height to be
        // set, as they are for icon 0.
        QVERIFY(icons.at(1).toElement().firstChildElement(QStringLiteral("w")).isNull());
    }
};

ORVEX_TEST(TestKMLWriter)
#include "tst_CKMLWriter.moc"
