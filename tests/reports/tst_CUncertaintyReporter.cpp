/*
 * Checks the HTML text that describes the errors put into one run. A data row supplies a
 * landing-point record and a site record; describe() writes them into the databases of a small
 * fixed design and lets CUncertaintyReporter turn them into text, in which the test looks for
 * fragments that must and must not occur. The record strings refer to parts and motor mounts by
 * number, so the numbers in describe() and in the rows belong together.
 */
#include "LandingFixture.h"

#include "reports/CUncertaintyReporter.h"

#include <QTest>

#include <cmath>

using landing::PatternRecord;
using landing::SiteRecord;

// Lets the two record types travel through addColumn and QFETCH, which carry their values by
// meta-type.
Q_DECLARE_METATYPE(PatternRecord)
Q_DECLARE_METATYPE(SiteRecord)

class TestUncertaintyReporter : public QObject
{
    Q_OBJECT

private:
    // The description of record 1 of a site and a landing-point database holding the records.
    static QString describe(const PatternRecord &pattern, const SiteRecord &site)
    {
        landing::Fixture fixture(1, QStringLiteral("uncertainty"));
        // 3, 7 and 12 are the serial numbers that the rows use in their fins and recovery strings,
        // and 21 further down is the mount in the motors strings. A number that is not set up
        // here, such as 4, 9 or 30, leads to an "Unknown" line.
        fixture.addPart(PartType::FinSet, "Tail fins", 3);
        fixture.addPart(PartType::FinSet, "Canards", 7);
        fixture.addPart(PartType::Parachute, "Main chute", 12);
        fixture.addEvent(12);
        fixture.addEvent(14); // an event of a part the design does not have
        fixture.addLoadout(21, "QF-K190N-6");
        WindTable &wind = fixture.simulation.definition().windTable;
        wind.setCount(1);
        wind.altitudeM[0] = 100;
        wind.speedMs[0] = 5;
        wind.directionDeg[0] = 90;
        fixture.simulation.definition().launchGuideAzimuthDeg = 10;
        fixture.simulation.definition().launchGuideElevationDeg = 85;
        // Each database gets two records, with the one under test second. setSource is given 2 for
        // it, so that argument counts from one.
        fixture.writeSite({SiteRecord(), site});
        fixture.writePattern(1, {PatternRecord(), pattern});

        CSplashPatternDatabase &database = fixture.simulation.outputFiles().splashPattern[0];
        CSplashPatternSiteDatabase &siteDatabase = fixture.simulation.outputFiles().splashSite;
        // QVERIFY cannot stand in a function that returns a value, so trouble is handed back as a
        // text of its own, here and for a wrong length at the end.
        if (!database.open(true) || !siteDatabase.open(true))
            return QStringLiteral("databases did not open");
        CUncertaintyReporter reporter;
        reporter.setSource(&fixture.simulation, &database, 2);
        QString text;
        const int length = reporter.describe(text);
        database.close();
        siteDatabase.close();
        return length == text.size() ? text : QStringLiteral("length %1 returned").arg(length);
    }

private slots:
    void descriptions_data()
    {
        QTest::addColumn<PatternRecord>("pattern");
        QTest::addColumn<SiteRecord>("site");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");

        const QString degree = QString(QChar(0x00B0));
        PatternRecord nominal;
        nominal.motors = "21|0|0|0|0|0|0";
        nominal.fins = "3|0";
        nominal.recovery = "12|0|0";
        QTest::newRow("no errors") << nominal << SiteRecord()
                                   << QStringList{"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
                                                  "<h1>Uncertainties</h1>\n<h2>Fin alignment</h2>\n",
                                                  "<li>Tail fins - No failures</li>\n",
                                                  "<h3>Engine: QF-K190N-6</h3>\n<ul type=\"disc\">\n<li>No errors</li>\n",
                                                  "<h2>Wind</h2>\n<ul type=\"disc\">\n<li>No wind errors</li>\n</ul>",
                                                  "<li>Azimuth Deg. 10.000 (No error)</li>\n",
                                                  "<li>Elevation Deg. 85.000 (No error)</li>\n",
                                                  "<li>Main chute - No failures</li>\n"}
                                   << QStringList{"Mass properties", "Aerodynamics"};

        PatternRecord mass;
        mass.massError = 0.0125;
        QTest::newRow("mass error") << mass << SiteRecord()
                                    << QStringList{"<h2>Mass properties</h2>\n<ul type=\"disc\">\n"
                                                   "<li>Mass error: 1.250 %</li>\n</ul>"}
                                    << QStringList{"CG error", "Ixx error", "Iyy error"};

        // 0.00004 is 0.004 %, which three decimals would show, yet the section is expected to be
        // missing. The test for zero is thus coarser than the printed percentage.
        PatternRecord tinyMass;
        tinyMass.massError = 0.00004;
        QTest::newRow("mass error rounding to zero") << tinyMass << SiteRecord() << QStringList{}
                                                     << QStringList{"Mass properties"};

        // The inertia errors are fractions shown as percentages, so 0.031 gives 3.100 %. The CG
        // error is in calibers and is only rounded: 0.1234 gives 0.123.
        PatternRecord inertia;
        inertia.ixxError = 0.031;
        inertia.iyyError = -0.02;
        inertia.cgError = 0.1234;
        QTest::newRow("inertia and CG") << inertia << SiteRecord()
                                        << QStringList{"<li>CG error: 0.123 Calibers</li>\n"
                                                       "<li>Ixx error: 3.100 %</li>\n<li>Iyy error: -2.000 %</li>\n"}
                                        << QStringList{"Mass error"};

        PatternRecord aero;
        aero.caError = 0.05;
        aero.cpError = -0.25;
        QTest::newRow("aerodynamics") << aero << SiteRecord()
                                      << QStringList{"<h2>Aerodynamics</h2>\n<ul type=\"disc\">\n"
                                                     "<li>Ca error: 5.000 %</li>\n<li>CP Error: -0.250 Calibers</li>\n</ul>"}
                                      << QStringList{"CN error"};

        // Read as pairs of serial number and cant angle: 3 with 0.5, 7 with 0, 0 with 2 and 9 with
        // 1. The pair with serial number 0 is skipped even though it holds an angle, and 9 is
        // listed as unknown because the design has no such part.
        PatternRecord fins;
        fins.fins = "3|0.5|7|0|0|2|9|1";
        QTest::newRow("fin pairs") << fins << SiteRecord()
                                   << QStringList{"<li>Tail fins - cant angle error: 0.5 Degrees.</li>\n"
                                                  "<li>Canards - No failures</li>\n"
                                                  "<li>Unknown S/N: 9 - cant angle error: 1 Degrees.</li>\n</ul>"}
                                   << QStringList{"S/N: 0"};

        // Read as triples of serial number, failed-to-deploy flag and device-failed flag. 12 has
        // both flags and gets two lines, 0 is skipped, 14 has an event but no part, and 30 has
        // neither, which gives two different wordings for the unknown ones.
        PatternRecord recovery;
        recovery.recovery = "12|1|1|0|1|1|14|0|1|30|0|0";
        QTest::newRow("recovery triples")
            << recovery << SiteRecord()
            << QStringList{"<h2>Recovery device failures</h2>\n<ul type=\"disc\">\n"
                           "<li>Main chute - Failed to deploy</li>\n<li>Main chute - Device failed</li>\n"
                           "<li>Unknown part. S/N: 14 - Device failed</li>\n<li>Unknown S/N: 30 - No failures</li>\n</ul>"}
            << QStringList{"S/N: 0"};

        PatternRecord unknownMount;
        unknownMount.motors = "4|1|1|0|0|0|0";
        QTest::newRow("unknown mount") << unknownMount << SiteRecord()
                                       << QStringList{"<h3>Unknown motor mount S/N: 4</h3>\n<ul type=\"disc\">\n"
                                                      "<li>Ignition failure - Engine malfunction</li>\n"
                                                      "<li>CATO - Engine malfunction</li>\n</ul>"}
                                       << QStringList{"No errors"};

        // A slash parts the mounts. The first six of a mount's seven fields are the serial number,
        // ignition failure, CATO, total impulse error, propellant mass error and first thrust
        // alignment error. For mount 4 the impulse value 0.1 becomes 10.000 %; for mount 21 the
        // alignment value 0.01 is in radians and becomes 0.573 degrees.
        PatternRecord motors;
        motors.motors = QStringLiteral("21|0|0|0|0.02|0.01|0/4|0|0|0.1|0|0|0");
        const QString tilt = QString::number(0.01 * 180 / M_PI, 'f', 3);
        QTest::newRow("motor errors")
            << motors << SiteRecord()
            << QStringList{"<h2>Propulsion</h2>\n<p><h3>Engine: QF-K190N-6</h3>\n<ul type=\"disc\">\n"
                           "<li>Propellant mass error: 2.000 %</li>\n"
                           "<li>Thrust alignment error 1: " + tilt + " " + degree + "</li>\n</ul>"
                           "<h3>Unknown motor mount S/N: 4</h3>\n<ul type=\"disc\">\n"
                           "<li>Total impulse error: 10.000 %</li>\n</ul></p>\n"}
            << QStringList{"Thrust alignment error 2", "No errors"};

        QTest::newRow("no motors") << PatternRecord() << SiteRecord()
                                   << QStringList{"<h2>Propulsion</h2>\n<p></p>\n",
                                                  "<h2>Fin alignment</h2>\n<ul type=\"disc\">\n</ul>",
                                                  "<h2>Recovery device failures</h2>\n<ul type=\"disc\">\n</ul>"}
                                   << QStringList{"<h3>"};

        // Read as pairs of speed error and direction error, one pair for a row of the table. In
        // the first row 90 degrees with an error of 10 is shown as 100, while the speed stays at 5
        // beside its error of 1.5. The second pair lies beyond the table's single row and is
        // listed with zeros for altitude, direction and speed.
        SiteRecord wind;
        wind.wind = "1.5|10|2|20";
        const QString row = "<tr bg=\"#FFFFFF\">\n<td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td></tr>\n";
        QTest::newRow("wind rows beyond the table")
            << PatternRecord() << wind
            << QStringList{"<h2>Wind</h2>\n<table bg=\"#FFFFFF\" width=\"40%\" border=\"0\" cellspacing=\"2\" "
                           "cellpadding=\"1\" style='font-size: medium;'><tr><th>Alt. (Meters)</th><th>Dir. Deg.</th>"
                           "<th>Dir. error</th><th>Vel. (m/s)</th><th>Vel. error</th></tr>\n" +
                           row.arg("100", "100", "10", "5", "1.5") + row.arg("0", "0", "20", "0", "2") + "</table>"}
            << QStringList{"No wind errors"};

        // The x is no number: its row is still written, with a direction error of 0, but the pair
        // after it is not.
        SiteRecord brokenWind;
        brokenWind.wind = "1|x|2|20";
        QTest::newRow("wind stops after a broken pair")
            << PatternRecord() << brokenWind << QStringList{row.arg("100", "90", "0", "5", "1") + "</table>"}
            << QStringList{"<td>20</td>"};

        // The errors are rounded to two decimals before they are added: -2.004 becomes -2.000 and
        // gives 10 - 2 = 8.000 instead of 7.996, and 1.234 becomes 1.230 and gives 86.230.
        SiteRecord guide;
        guide.azimuthError = -2.004;
        guide.elevationError = 1.234;
        QTest::newRow("launch guide errors")
            << PatternRecord() << guide
            << QStringList{"<h2>Launch guide</h2>\n<ul type=\"disc\">\n<li>Azimuth Deg. 8.000 (Error: -2.000 Deg.)</li>\n"
                           "<li>Elevation Deg. 86.230 (Error: 1.230 Deg.)</li>\n</ul>"}
            << QStringList{"No error)"};
    }

    void descriptions()
    {
        QFETCH(PatternRecord, pattern);
        QFETCH(SiteRecord, site);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        const QString text = describe(pattern, site);
        for (const QString &part : present)
            QVERIFY2(text.contains(part), qPrintable(QStringLiteral("missing:\n%1\nin:\n%2").arg(part, text)));
        for (const QString &part : absent)
            QVERIFY2(!text.contains(part), qPrintable(QStringLiteral("unexpected:\n%1\nin:\n%2").arg(part, text)));
    }

    void sectionsComeInOrder()
    {
        PatternRecord all;
        // Both values must differ from zero, or the Mass properties and Aerodynamics sections
        // would be left out and the order check would fail.
        all.massError = 0.01;
        all.caError = 0.01;
        const QString text = describe(all, SiteRecord());
        const char *const headings[] = {"Uncertainties", "Mass properties", "Aerodynamics", "Fin alignment",
                                        "Propulsion",    "Wind",            "Launch guide", "Recovery device failures"};
        // indexOf gives -1 for a missing heading, which is not greater than last even on the first
        // pass, so one comparison catches both a missing heading and one out of place.
        int last = -1;
        for (const char *heading : headings) {
            const int at = text.indexOf(QLatin1String(heading));
            QVERIFY2(at > last, heading);
            last = at;
        }
    }
};

ORVEX_TEST(TestUncertaintyReporter)
#include "tst_CUncertaintyReporter.moc"
