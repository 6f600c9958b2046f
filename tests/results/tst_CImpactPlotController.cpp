/*
 * Shows the landing-point plot from small CSV databases that the tests write into a temporary
 * folder, and checks the plotted points, axes, detail pages, style dialog, stored geometry and
 * printing. LandingFixture ties a rocket, a simulation, its output files and the plot controller
 * together. The databases and plot options have to be in place before run(), which opens the plot
 * and calls the test's code while the dialog is up. Dialogs opened from there, such as the style
 * dialog or a details page, get a driver of their own, armed before the click that opens them.
 */
#include "common/ModalDriver.h"
#include "common/NumberFields.h"
#include "common/OutsideTools.h"
#include "common/TestMain.h"
#include "foundation/QzanConfigFile.h"
#include "foundation/widgets/StyledButton.h"
#include "model/CRocket.h"
#include "model/CSimulationEvent.h"
#include "motors/CEngineSet.h"
#include "PlotFixture.h"
#include "PlotTestData.h"
#include "results/AmbrixPlot.h"
#include "results/CImpactPlotController.h"
#include "results/CImpactPlotDlg.h"
#include "results/CImpactPlotSelectDlg.h"
#include "results/CTextReportController.h"
#include "simulation/CSimulation.h"

#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_scale_map.h>
#include <qwt_symbol.h>

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

#include <cmath>
#include <tuple>
#include <functional>

namespace {

// Turns metres into feet: 100 m become 328.084 ft.
constexpr double kFeetPerMetre = 1 / 0.3048;
constexpr double kPi = 3.14159265358979323846;

// One landing record: longitude, latitude (degrees), distance (m), heading (degrees) and the
// perturbation fields 4..14.
struct Run
{
    double longitude;
    double latitude;
    double distanceM;
    double headingDeg;
    // Eleven fields, dM to Recovery in the stage database: eight numbers without error, then empty
    // entries for engines, fins and recovery. A text given instead has to keep the same number of
    // commas, or the later fields shift.
    QString perturbations = QStringLiteral("0,0,0,0,0,0,0,0,,,");
    // A body that did not come down: the four landing fields are empty.
    bool landed = true;
};

// Plane position (east, north) of a distance and heading, in metres.
QPointF plane(double distanceM, double headingDeg)
{
    // Headings run clockwise from north, so the sine gives east and the cosine north: 100 m at 90
    // degrees is (100, 0), at 180 degrees (0, -100).
    const double h = headingDeg * kPi / 180;
    return {distanceM * std::sin(h), distanceM * std::cos(h)};
}

void writeLines(const QString &path, const QStringList &lines)
{
    QFile file(path);
    // A failed check returns from this helper and not from the test, which then goes on with a
    // missing file but is still reported as failed.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

// A simulation whose landing databases the test writes itself, the design it belongs to and the
// plot controller.
struct LandingFixture : PlotFixture
{
    explicit LandingFixture(int stages = 1)
    {
        rocket.setName(QStringLiteral("Kestrel Nine"));
        rocket.setStageCount(stages);
        // The controller takes the number of stages from the rocket behind the simulation, and
        // that number decides which stage database is read.
        simulation.setDesignRocket(&rocket);
        simulation.definition().launchLongitudeDeg = -105.27;
        simulation.definition().launchLatitudeDeg = 40.49;
        SimulationOutputFiles &files = simulation.outputFiles();
        files.splashHeader.setFileName(path("header.csv"));
        files.splashSite.setFileName(path("site.csv"));
        for (int k = 0; k < 3; ++k)
            files.splashPattern[k].setFileName(path(QStringLiteral("pattern%1.csv").arg(k + 1)));
        writeLines(path("header.csv"), {"Date,UTC,Loadout,Runs,Design", "today,today,A,3,kestrel.rkt"});
        // Style -1 plots longitude and latitude in degrees. Tests that want distances set another
        // style before they call run().
        global.plotOptions.plotStyle = -1;
        global.plotOptions.markerSize = 10;
    }
    QString path(const QString &name) const { return folder.filePath(name); }

    // Stage database k (1..3): the nominal run, then the perturbed runs.
    void writeStage(int k, const Run &nominal, const QList<Run> &runs)
    {
        // The nominal run has to be the first record after the header; point i of the plotted runs
        // is then record i + 1, as long as all of them landed.
        QStringList lines{"Lon,Lat,Dist,Head,dM,dIxy,dIyy,dIxx,dCG,dCa,dCn,dCP,Engines,Fins,Recovery"};
        // Twelve digits keep the coordinates as written; with six, -105.2547 would become -105.255
        // and the comparisons to 1e-12 would fail. A run that did not land still gets its record,
        // with four empty landing fields, so the later runs keep their numbers.
        for (const Run &run : QList<Run>{nominal} + runs)
            lines << (run.landed ? QStringLiteral("%1,%2,%3,%4,%5")
                                       .arg(run.longitude, 0, 'g', 12)
                                       .arg(run.latitude, 0, 'g', 12)
                                       .arg(run.distanceM, 0, 'g', 12)
                                       .arg(run.headingDeg, 0, 'g', 12)
                                       .arg(run.perturbations)
                                 : QStringLiteral(",,,,%1").arg(run.perturbations));
        writeLines(path(QStringLiteral("pattern%1.csv").arg(k)), lines);
    }
    // Site database: the nominal run, then one record per perturbed run with az, el errors and wind.
    void writeSite(const QStringList &runs)
    {
        // Records are matched with the stage database by position: the nominal run comes first
        // here too, with empty error fields, and then one line for each perturbed run in the same
        // order.
        writeLines(path("site.csv"), QStringList{"Apogee,Tta,Vland,Vmax,Amax,dAz,dEl,Wind", "300,8,5,90,100,,,"} + runs);
    }
    void writeStandardPattern()
    {
        // Database 1 is the one that a rocket with a single stage reads. With more stages the
        // sustainer's data go to database 2 or 3, and tests of those write the files themselves.
        writeStage(1, nominalRun, standardRuns);
        writeSite({"301,8,5,90,100,0,0,", "302,8,5,90,100,0,0,", "303,8,5,90,100,0,0,"});
    }

    // Shows the plot and runs the action inside its dialog; the test fails when no plot is shown.
    void run(const std::function<void(CImpactPlotDlg &)> &act)
    {
        // showPlot blocks while the plot is open, so the driver comes first. Many callbacks below
        // return without closing the dialog and leave that to the driver. The cast is unchecked:
        // the first modal dialog to appear has to be the plot.
        ModalDriver plot([act](QDialog &dialog) { act(static_cast<CImpactPlotDlg &>(dialog)); });
        QVERIFY2(controller.showPlot(&simulation), "no landing-point plot shown");
    }
    // Slot 0 holds the perturbed runs of the shown stage, slot 1 the nominal landing point and
    // slot 2 the launch point. The reference goes into the plot manager's own list, so look the
    // curve up again after a rebuild.
    const PlotCurveSpec &curve(int j) { return controller.plotManager().curveSet(0).curves[size_t(j)]; }
    QPointF point(int j, int i = 0) { return curve(j).data->sample(size_t(i)); }

    const Run nominalRun{-105.22, 40.52, 200, 45};
    // The coordinates and the distances do not describe the same places: the first run lies 0.07
    // degrees east of the launch point, roughly 6 km, but gives 100 m. A plot that reads the wrong
    // pair of fields therefore fails clearly.
    const QList<Run> standardRuns{{-105.20, 40.50, 100, 90}, {-105.25, 40.45, 150, 180}, {-105.30, 40.55, 50, 300}};
    CRocket rocket;
    CSimulation simulation;
    // Declared after the rocket and the simulation, so it is destroyed before the objects it was
    // given.
    CImpactPlotController controller{nullptr};
};

// Compares the coordinates one by one, each against the tolerance. A failure is reported and
// leaves this helper; the calling test goes on with its next line.
void verifyNear(const QPointF &actual, const QPointF &expected, double tolerance)
{
    QVERIFY2(std::abs(actual.x() - expected.x()) <= tolerance && std::abs(actual.y() - expected.y()) <= tolerance,
             qPrintable(QStringLiteral("(%1, %2) instead of (%3, %4)")
                            .arg(actual.x())
                            .arg(actual.y())
                            .arg(expected.x())
                            .arg(expected.y())));
}

QString plainText(const QString &html)
{
    // Lets Qt lay the page out, which resolves entities and tags and puts paragraphs and table
    // cells on lines of their own.
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

QStringList lines(const QString &html)
{
    QStringList result;
    // Empty lines and indentation are dropped, so the expected pages depend on the text and its
    // order and not on the layout.
    for (const QString &line : plainText(html).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        result << line.trimmed();
    return result;
}

// Reads the page count from the tool's "Pages:" line. Without such a line, for instance when the
// tool fails or the PDF is missing, the result is -1, which no expected count matches.
int pdfPages(const QString &pdf, const QString &pdfinfo)
{
    QProcess process;
    process.start(pdfinfo, {pdf});
    process.waitForFinished();
    for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

} // namespace

// The landing-point plot: coordinates, stage databases, the details page, picking, the style
// dialog, geometry and printing.
class TestCImpactPlotController : public QObject
{
    Q_OBJECT
private slots:
    void feetFromTheLaunchPoint()
    {
        LandingFixture f;
        // Style 2 is feet from the launch point. This is the distance frame, so the distance and
        // heading fields are used and the coordinates are not.
        f.global.plotOptions.plotStyle = 2;
        f.writeStandardPattern();
        f.run([&](CImpactPlotDlg &) {
            QCOMPARE(int(f.curve(0).data->size()), 3);
            // 100 m at heading 90: east of the launch point.
            verifyNear(f.point(0, 0), QPointF(328.084, 0), 1e-3);
            // 150 m due south is (0, -492.13) in feet; the negative value shows that north points
            // up.
            const QPointF south = plane(150, 180) * kFeetPerMetre;
            verifyNear(f.point(0, 1), south, 1e-2);
            verifyNear(f.point(0, 2), plane(50, 300) * kFeetPerMetre, 1e-2);
            verifyNear(f.point(1), plane(200, 45) * kFeetPerMetre, 1e-2);
            // The launch point is the origin of this frame and not read from a file, hence the
            // tight tolerance.
            verifyNear(f.point(2), QPointF(0, 0), 1e-12);
            QCOMPARE(f.controller.plotManager().xAxisTitle(), QStringLiteral("Distance from launch point in Feet"));
        });
    }

    void metresFromTheNominalPointOnEveryBuild()
    {
        LandingFixture f(2);
        // Style 1003 is metres with the nominal landing point as the origin.
        f.global.plotOptions.plotStyle = 1003;
        // In a rocket of two stages the sustainer, index 0, reads database 2 and the booster
        // database 1.
        f.writeStage(2, f.nominalRun, f.standardRuns);
        f.writeStage(1, {-105.21, 40.51, 80, 10}, {{-105.2, 40.5, 60, 20}});
        f.writeSite({"301,8,5,90,100,0,0,", "302,8,5,90,100,0,0,", "303,8,5,90,100,0,0,"});
        f.run([&](CImpactPlotDlg &dialog) {
            const QPointF nominal = plane(200, 45);
            // The nominal point is (141.42, 141.42) from the launch point, so the first run
            // belongs at (-41.42, -141.42). Repeating the build shows that the shift is taken from
            // the data afresh and does not add up from one build to the next.
            for (int build = 0; build < 3; ++build) {
                verifyNear(f.point(1), QPointF(0, 0), 1e-9);
                verifyNear(f.point(2), -nominal, 1e-2);
                verifyNear(f.point(0, 0), plane(100, 90) - nominal, 1e-2);
                QCOMPARE(f.controller.plotManager().xAxisTitle(),
                         QStringLiteral("Distance from nominal landing point in Meters"));
                // With the plot open, showPlot rebuilds it in the same dialog and returns, where
                // the first call blocks until the dialog is closed.
                QVERIFY(f.controller.showPlot(&f.simulation));
            }
            // The booster's own nominal point moves the frame.
            dialog.stage2Button->click();
            QCOMPARE(f.controller.stageIndex(), 1);
            QCOMPARE(f.curve(0).title, QStringLiteral("Stage 2"));
            verifyNear(f.point(1), QPointF(0, 0), 1e-9);
            verifyNear(f.point(2), -plane(80, 10), 1e-2);
            verifyNear(f.point(0, 0), plane(60, 20) - plane(80, 10), 1e-2);
        });
    }

    void longitudeAndLatitudeInDegrees()
    {
        LandingFixture f;
        f.writeStandardPattern();
        f.run([&](CImpactPlotDlg &dialog) {
            QCOMPARE(f.controller.plotManager().xAxisTitle(), QStringLiteral("Longitude (degrees)"));
            QCOMPARE(dialog.qwtPlot0->leftAxisTitle(0), QStringLiteral("Latitude (degrees)"));
            QCOMPARE(f.controller.plotManager().title(), QStringLiteral("Landing data"));
            // The nominal run is not part of curve 0, so its points and standardRuns share their
            // indices.
            for (int i = 0; i < 3; ++i)
                verifyNear(f.point(0, i), QPointF(f.standardRuns[i].longitude, f.standardRuns[i].latitude), 1e-12);
            verifyNear(f.point(1), QPointF(-105.22, 40.52), 1e-12);
            verifyNear(f.point(2), QPointF(-105.27, 40.49), 1e-12);
            const QStringList titles{"Stage 1", "Nominal landing Point", "Launch Point"};
            for (int j = 0; j < 3; ++j) {
                QCOMPARE(f.curve(j).title, titles.at(j));
                QCOMPARE(f.curve(j).penStyle, 0);
            }
            dialog.qwtPlot0->replot();
            dialog.grab().save(plotScreenshotPath(QStringLiteral("CImpactPlotDlg")));
        });
    }

    void runsWithoutALandingPointAreLeftOut_data()
    {
        QTest::addColumn<bool>("nominalLanded");
        QTest::newRow("a perturbed run") << true;
        QTest::newRow("the nominal run too") << false;
    }

    // A body that did not come down has no landing point: it is counted in the title, drawn nowhere
    // (least of all at 0° N, 0° E), and the points that are drawn open their own runs.
    void runsWithoutALandingPointAreLeftOut()
    {
        QFETCH(bool, nominalLanded);
        LandingFixture f;
        Run nominal = f.nominalRun;
        nominal.landed = nominalLanded;
        QList<Run> runs = f.standardRuns;
        // The middle run is left out, which makes the plotted index and the run's number differ
        // for the point behind it.
        runs[1].landed = false;
        f.writeStage(1, nominal, runs);
        f.writeSite({"301,8,5,90,100,0,0,", "302,8,5,90,100,0,0,", "303,8,5,90,100,0,0,"});
        QString lastPage;
        f.run([&](CImpactPlotDlg &dialog) {
            // The count covers perturbed runs and the nominal run alike: one with the nominal run
            // landed, two without.
            QCOMPARE(f.controller.plotManager().title(),
                     QStringLiteral("Landing data (without a landing point: %1)")
                         .arg(nominalLanded ? 1 : 2));
            QCOMPARE(int(f.curve(0).data->size()), 2);
            verifyNear(f.point(0, 0), QPointF(f.standardRuns[0].longitude, f.standardRuns[0].latitude), 1e-12);
            verifyNear(f.point(0, 1), QPointF(f.standardRuns[2].longitude, f.standardRuns[2].latitude), 1e-12);
            // Without a nominal landing the curve stays in its slot but is empty, so the launch
            // point is still curve 2.
            QCOMPARE(int(f.curve(1).data->size()), nominalLanded ? 1 : 0);
            // The axes span the landing points and the launch point, far from 0° E.
            dialog.qwtPlot0->replot();
            // The scales are computed during replot; before it the interval could still be that of
            // an earlier state. A point wrongly drawn at longitude 0 would stretch the axis far
            // beyond these limits.
            const QwtInterval longitudes = dialog.qwtPlot0->axisInterval(QwtPlot::xBottom);
            QVERIFY2(longitudes.minValue() > -106 && longitudes.maxValue() < -104,
                     qPrintable(QStringLiteral("%1 to %2").arg(longitudes.minValue()).arg(longitudes.maxValue())));
            // Point 1 of the curve is the third run. Its page has to show 40.55 N and 105.30 W,
            // that is 40° 33' and 105° 18', and not the run that has no landing point.
            f.controller.pointDetails(1, CImpactPlotController::StagePointList, lastPage);
            if (!nominalLanded)
                dialog.grab().save(plotScreenshotPath(QStringLiteral("CImpactPlotDlg_leftOut")));
        });
        QVERIFY2(lines(lastPage).contains(QStringLiteral("40\u00b0 33' 0\" N , 105\u00b0 18' 0\" W")),
                 qPrintable(lastPage));
    }

    // Runs that all land where the rocket was launched: each axis shows a few hundred metres around
    // the point, titled with what it shows. A degree of latitude is 111.2 km, one of longitude that
    // times the cosine of the latitude.
    void landingsWithoutSpreadShowAFewHundredMetres_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<double>("metresPerXUnit");
        QTest::addColumn<double>("metresPerYUnit");
        QTest::addColumn<QString>("xTitle");
        QTest::addColumn<QString>("yTitle");
        // Gives about 111195 m for a degree of latitude. At 40.5 degrees north a degree of
        // longitude is 0.760 of that, about 84550 m, so the two axes need different factors.
        const double degree = 2 * kPi * 6371008.8 / 360;
        QTest::newRow("degrees") << -1 << degree * std::cos(40.5 * kPi / 180) << degree << "Longitude (degrees)"
                                 << "Latitude (degrees)";
        QTest::newRow("metres") << 3 << 1.0 << 1.0 << "Distance from launch point in Meters"
                                << "Distance north in Meters";
        QTest::newRow("feet from the nominal point") << 1002 << 0.3048 << 0.3048
                                                     << "Distance from nominal landing point in Feet"
                                                     << "Distance north in Feet";
    }
    void landingsWithoutSpreadShowAFewHundredMetres()
    {
        QFETCH(int, style);
        QFETCH(double, metresPerXUnit);
        QFETCH(double, metresPerYUnit);
        QFETCH(QString, xTitle);
        QFETCH(QString, yTitle);
        LandingFixture f;
        f.global.plotOptions.plotStyle = style;
        // The launch point is put on the landing point as well; otherwise the distance to it would
        // spread the degree axes.
        f.simulation.definition().launchLongitudeDeg = -105.2;
        f.simulation.definition().launchLatitudeDeg = 40.5;
        const Run here{-105.2, 40.5, 0, 0};
        f.writeStage(1, here, {here, here, here});
        f.writeSite({"301,8,5,90,100,0,0,", "302,8,5,90,100,0,0,", "303,8,5,90,100,0,0,"});
        f.run([&](CImpactPlotDlg &dialog) {
            AmbrixPlot *plot = dialog.qwtPlot0;
            plot->replot();
            QCOMPARE(plot->axisTitle(QwtPlot::xBottom).text(), xTitle);
            QCOMPARE(plot->leftAxisTitle(0), yTitle);
            const QPointF point = f.point(0, 0);
            // A scale may run from high to low, which would give a negative width; normalized()
            // puts the smaller bound first.
            const QwtInterval x = plot->axisScaleDiv(QwtPlot::xBottom).interval().normalized();
            const QwtInterval y = plot->axisScaleDiv(QwtPlot::yLeft).interval().normalized();
            for (const auto &[interval, value, metres] :
                 {std::make_tuple(x, point.x(), metresPerXUnit), std::make_tuple(y, point.y(), metresPerYUnit)}) {
                // The width is brought to metres whatever the axis shows: 0.005 degrees of
                // latitude would be about 556 m, and 1500 ft about 457 m.
                const double shownM = interval.width() * metres;
                QVERIFY2(shownM >= 300 && shownM <= 1000, qPrintable(QString::number(shownM)));
                QVERIFY(interval.contains(value));
                // The sum of the bounds less twice the value is twice the distance between the
                // middle of the axis and the point, so the point may lie at most 5 % of the width
                // off centre.
                QVERIFY(std::abs(interval.minValue() + interval.maxValue() - 2 * value) < 0.1 * interval.width());
            }
            dialog.grab().save(plotScreenshotPath(QStringLiteral("CImpactPlotDlg-%1").arg(QTest::currentDataTag())
                                                      .replace(QLatin1Char(' '), QLatin1Char('-'))));
        });
    }

    // Points spread wider than that keep the scales that hold them all.
    void spreadPointsKeepTheirScales()
    {
        LandingFixture f;
        f.writeStandardPattern();
        f.run([&](CImpactPlotDlg &dialog) {
            dialog.qwtPlot0->replot();
            const QwtInterval x = dialog.qwtPlot0->axisScaleDiv(QwtPlot::xBottom).interval().normalized();
            const QwtInterval y = dialog.qwtPlot0->axisScaleDiv(QwtPlot::yLeft).interval().normalized();
            for (const Run &run : f.standardRuns + QList<Run>{f.nominalRun})
                QVERIFY(x.contains(run.longitude) && y.contains(run.latitude));
            // The runs span 0.1 degrees both ways, from -105.30 to -105.20 and from 40.45 to
            // 40.55, so the scales may not reach twice that.
            QVERIFY(x.width() < 0.2 && y.width() < 0.2);
        });
    }

    void stageDatabases_data()
    {
        QTest::addColumn<int>("stages");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("database");
        // The database is the number of stages less the index: with three stages, index 0 reads 3
        // and index 2 reads 1. A single stage reads database 1 whatever the index, and 0 stands
        // for no database, as for index 2 of two stages.
        const int table[3][3] = {{1, 1, 1}, {2, 1, 0}, {3, 2, 1}};
        for (int stages = 1; stages <= 3; ++stages)
            for (int index = 0; index < 3; ++index)
                QTest::addRow("%d stages, index %d", stages, index) << stages << index << table[stages - 1][index];
    }
    void stageDatabases()
    {
        QFETCH(int, stages);
        QFETCH(int, index);
        QFETCH(int, database);
        LandingFixture f(stages);
        f.controller.setStageIndex(index);
        // Nothing written: no plot, but the simulation is taken.
        QVERIFY(!f.controller.showPlot(&f.simulation));
        // The databases are numbered from 1 but stored from 0, and 0 in the table means that a
        // null pointer is expected.
        COXDatabase *expected = database ? &f.simulation.outputFiles().splashPattern[database - 1] : nullptr;
        QCOMPARE(f.controller.stageDatabase(), expected);
    }

    void oneStageDisablesTheBoosterButtons_data()
    {
        QTest::addColumn<int>("stages");
        QTest::newRow("1") << 1;
        QTest::newRow("2") << 2;
        QTest::newRow("3") << 3;
    }
    void oneStageDisablesTheBoosterButtons()
    {
        QFETCH(int, stages);
        LandingFixture f(stages);
        // The sustainer's database has the number of stages as its number. The site database is
        // not written here: the plot opens without it, as it is needed for the detail pages.
        f.writeStage(stages, f.nominalRun, f.standardRuns);
        f.run([&](CImpactPlotDlg &dialog) {
            QVERIFY(dialog.stage1Button->isEnabled());
            QCOMPARE(dialog.stage2Button->isEnabled(), stages >= 2);
            QCOMPARE(dialog.stage3Button->isEnabled(), stages >= 3);
            QVERIFY(dialog.stage1Button->isChecked());
            QCOMPARE(dialog.objectName(), QStringLiteral("impactplotdialog"));
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Orvex Landing Points"));
        });
    }

    void nothingToPlot_data()
    {
        QTest::addColumn<QStringList>("stageLines");
        QTest::newRow("missing") << QStringList();
        // A file that exists but holds no record counts as no data, the same as a missing file.
        QTest::newRow("header only") << QStringList{"Lon,Lat,Dist,Head"};
    }
    void nothingToPlot()
    {
        QFETCH(QStringList, stageLines);
        LandingFixture f;
        if (!stageLines.isEmpty())
            writeLines(f.path("pattern1.csv"), stageLines);
        QVERIFY(!f.controller.showPlot(&f.simulation));
        // A refused plot must leave no dialog behind in the controller.
        QVERIFY(!f.controller.dialog());
    }

    // A booster without landing data, clicked (pressed, then released): the sustainer's plot,
    // its button and its frame stay.
    void aStageWithoutLandingDataKeepsThePlot_data()
    {
        QTest::addColumn<QStringList>("boosterLines");
        QTest::newRow("missing") << QStringList();
        QTest::newRow("header only") << QStringList{"Lon,Lat,Dist,Head"};
    }
    void aStageWithoutLandingDataKeepsThePlot()
    {
        QFETCH(QStringList, boosterLines);
        LandingFixture f(2);
        f.global.plotOptions.plotStyle = 1003;
        f.writeStage(2, f.nominalRun, f.standardRuns);
        if (!boosterLines.isEmpty())
            writeLines(f.path("pattern1.csv"), boosterLines);
        f.writeSite({"301,8,5,90,100,0,0,", "302,8,5,90,100,0,0,", "303,8,5,90,100,0,0,"});
        f.run([&](CImpactPlotDlg &dialog) {
            const QPointF nominal = plane(200, 45);
            dialog.stage2Button->click();
            // The click is undone: index, checked button, title and points have to go on
            // describing the sustainer together.
            QCOMPARE(f.controller.stageIndex(), 0);
            QVERIFY(dialog.stage1Button->isChecked());
            QVERIFY(!dialog.stage2Button->isChecked());
            QCOMPARE(f.curve(0).title, QStringLiteral("Stage 1"));
            // The curve has to be attached to the plot still, not just present in the list, or the
            // window would be empty while the controller's data look right.
            QVERIFY(f.curve(0).curve && f.curve(0).curve->plot() == dialog.qwtPlot0);
            QCOMPARE(int(f.curve(0).curve->dataSize()), 3);
            // In the nominal frame the origin belongs to the stage. Had the booster's missing
            // nominal point been taken over, these two points would have moved.
            verifyNear(f.point(0, 0), plane(100, 90) - nominal, 1e-2);
            verifyNear(f.point(2), -nominal, 1e-2);
            QCOMPARE(f.controller.plotManager().title(), QStringLiteral("Landing data"));
            dialog.qwtPlot0->replot();
            dialog.grab().save(plotScreenshotPath(QStringLiteral("CImpactPlotDlg-booster-without-data")));
        });
    }

    void detailsOfAPerturbedRun()
    {
        LandingFixture f;
        f.global.altitudeUnit = LengthUnit::Meter;
        f.global.windSpeedUnit = VelocityUnit::MeterPerSecond;
        // The page shows the guide's angle with the run's error added: 10 + 1.25 = 11.25 degrees
        // of azimuth. The elevation error is 0, so 85 stays as it is and is marked as without
        // error.
        f.simulation.setLaunchGuideAzimuth(10, AngleUnit::Degree);
        f.simulation.setLaunchGuideElevation(85, AngleUnit::Degree);
        auto *motor = new CEngineSet;
        // Serial number 12 is the first value of the run's engine entry; this match is how the
        // page finds the engine code.
        motor->setMountSerialNo(12);
        motor->setEngineCode(QStringLiteral("QX-F9"));
        f.simulation.stage1Engines().append(motor);
        auto *event = new CSimulationEvent;
        event->setPartSerialNo(7);
        f.simulation.simulationEvents().append(event);
        // Serial 7 is an event's part the design does not hold.
        const Run run{-105.2547, 40.5125, 120, 70, "0,0,0,0,0,0,0,0,12|0|0|0|0.0123|0|0,,7|1|1|0|1|1"};
        f.writeStage(1, f.nominalRun, {run});
        f.writeSite({"301,8,5,90,100,1.25,0,"});
        QString html;
        f.run([&](CImpactPlotDlg &) { f.controller.pointDetails(0, CImpactPlotController::StagePointList, html); });
        const QStringList page = lines(html);
        // The law of cosines, with 25 degrees between the two headings: the square root of 14400 +
        // 40000 - 43503 is about 104.39 m.
        const double nominalToRun = std::sqrt(120.0 * 120 + 200.0 * 200 - 2 * 120.0 * 200 * std::cos((70 - 45) * kPi / 180));
        // Minutes and seconds come from the fraction of the degree: 0.5125 * 60 = 30.75 minutes,
        // or 30' 45", and the sign turns into N or W. The whole page is compared, so groups
        // without errors, such as mass properties and aerodynamics, must be missing from it.
        const QStringList expected{
            "Landing point",
            "40\u00b0 30' 45\" N , 105\u00b0 15' 17\" W",
            "Distance from the launch point: 120.00 m",
            QStringLiteral("Distance from the nominal landing point: %1 m").arg(nominalToRun, 0, 'f', 2),
            "Uncertainties",
            "Fin alignment",
            "Propulsion",
            "Engine: QX-F9",
            "Propellant mass error: 1.230 %",
            "Wind",
            "No wind errors",
            "Launch guide",
            "Azimuth Deg. 11.250 (Error: 1.250 Deg.)",
            "Elevation Deg. 85.000 (No error)",
            "Recovery device failures",
            "Unknown part. S/N: 7 - Failed to deploy",
            "Unknown part. S/N: 7 - Device failed",
        };
        QCOMPARE(page, expected);
    }

    void detailsOfTheLaunchAndNominalPoints()
    {
        LandingFixture f;
        f.global.altitudeUnit = LengthUnit::Meter;
        f.writeStandardPattern();
        QString launch;
        QString nominal;
        f.run([&](CImpactPlotDlg &) {
            // The launch point and the nominal point are lists of one entry each, hence index 0.
            f.controller.pointDetails(0, CImpactPlotController::LaunchPointList, launch);
            f.controller.pointDetails(0, CImpactPlotController::NominalPointList, nominal);
        });
        // The 200 m are the nominal run's distance field, seen from the other end. Neither of the
        // two points belongs to a perturbed run, so no uncertainties are listed.
        QCOMPARE(lines(launch), (QStringList{"Launch point", "40\u00b0 29' 24\" N , 105\u00b0 16' 12\" W",
                                             "Distance from the launch point: 0.00 m",
                                             "Distance from the nominal landing point: 200.00 m", "Uncertainties",
                                             "None"}));
        QCOMPARE(lines(nominal), (QStringList{"Nominal landing point", "40\u00b0 31' 12\" N , 105\u00b0 13' 12\" W",
                                              "Distance from the launch point: 200.00 m",
                                              "Distance from the nominal landing point: 0.00 m", "Uncertainties",
                                              "None"}));
    }

    void anUnreadableRunSaysSo()
    {
        LandingFixture f;
        f.writeStage(1, f.nominalRun, f.standardRuns);
        f.writeSite({"301,8,5,90,100,0,0,"}); // the site table lacks the later runs
        QString first;
        QString third;
        f.run([&](CImpactPlotDlg &) {
            f.controller.pointDetails(0, CImpactPlotController::StagePointList, first);
            // The run at index 2 has a stage record but no site record, and the message replaces
            // the whole page instead of leaving it half filled. The run at index 0 has both and is
            // shown as usual.
            f.controller.pointDetails(2, CImpactPlotController::StagePointList, third);
        });
        QVERIFY(first.contains(QStringLiteral("Uncertainties")));
        QCOMPARE(lines(third), (QStringList{"Landing point", "The landing data of this run cannot be read."}));
    }

    void errorsSectionsAndWindTable()
    {
        LandingFixture f;
        f.global.windSpeedUnit = VelocityUnit::MeterPerSecond;
        // Mass error 2 %, CG 0.1 cal, Ca 3 %, a fin set S/N 4 canted by 0.01 rad, a motor without errors,
        // a recovery triple of S/N 0 and wind errors.
        const Run run{-105.2, 40.5, 100, 90, "0.02,0,0,0,0.1,0.03,0,0,5|0|0|0|0|0|0,4|0.01,0|1|1"};
        f.writeStage(1, f.nominalRun, {run});
        // The wind entry is one row of the table, its four values separated by '|'.
        f.writeSite({"301,8,5,90,100,0,0,12.5|1.5|-3|0.25"});
        QString html;
        f.run([&](CImpactPlotDlg &) { f.controller.pointDetails(0, CImpactPlotController::StagePointList, html); });
        const QString text = plainText(html);
        QVERIFY(text.contains(QStringLiteral("Mass properties\nMass error: 2.000 %\nCG error: 0.100 Calibers\n")));
        QVERIFY(text.contains(QStringLiteral("Aerodynamics\nCa error: 3.000 %\n")));
        // The cant angle is stored in radians and shown in degrees: 0.01 becomes about 0.573. The
        // rocket has no part of serial number 4, so the page names the number instead.
        QVERIFY(text.contains(QStringLiteral("Unknown S/N: 4 - cant angle error: %1 Degrees.").arg(0.01 * 180 / kPi)));
        // The simulation has no engine for mount 5. The motor is listed all the same, with a note
        // that its errors are zero.
        QVERIFY(text.contains(QStringLiteral("Unknown motor mount S/N: 5\nNo errors")));
        QVERIFY(text.contains(QStringLiteral("Direction error \u00b0")));
        QVERIFY(text.contains(QStringLiteral("Velocity error (m/s)")));
        QVERIFY(text.contains(QStringLiteral("12.5\n1.5\n-3\n0.25")));
        // Both flags of the recovery triple are set, so it is the serial number 0 alone that keeps
        // it off the page.
        QVERIFY(!text.contains(QStringLiteral("S/N: 0")));
    }

    // Every plotted landing point opens the page of its own run.
    void pickingAPointShowsItsRun()
    {
        LandingFixture f;
        f.writeStandardPattern();
        QStringList pages;
        f.run([&](CImpactPlotDlg &dialog) {
            AmbrixPlot *plot = dialog.qwtPlot0;
            // The canvas needs its final scales and layout before data are mapped to pixels;
            // otherwise the clicks would land beside the points.
            plot->replot();
            QApplication::processEvents();
            const QwtPlotCurve *stage = f.curve(0).curve;
            QVERIFY(stage);
            // The maps are taken for the axes the curve is attached to, so the click hits it on
            // whichever axes it uses.
            const QwtScaleMap xMap = plot->canvasMap(stage->xAxis());
            const QwtScaleMap yMap = plot->canvasMap(stage->yAxis());
            for (int i = 0; i < 3; ++i) {
                const QPointF at = f.point(0, i);
                QString shown;
                // A new driver for each click, armed beforehand: the click opens the viewer as a
                // modal dialog and does not return until that is closed, so shown is filled by the
                // time it is stored.
                ModalDriver details([&](QDialog &viewer) {
                    QCOMPARE(viewer.windowTitle(), QStringLiteral("Orvex - landing point details"));
                    QCOMPARE(viewer.objectName(), QStringLiteral("lpointrpt"));
                    shown = viewer.findChild<QTextEdit *>(QStringLiteral("reportText"))->toPlainText();
                    if (i == 0)
                        viewer.grab().save(plotScreenshotPath(QStringLiteral("CImpactPlotDetails")));
                });
                QTest::mouseClick(plot->canvas(), Qt::LeftButton, {},
                                  QPoint(qRound(xMap.transform(at.x())), qRound(yMap.transform(at.y()))));
                pages << shown;
            }
        });
        // In the order of the runs: 40.50, 40.45 and 40.55 degrees north. As the three differ, a
        // mix-up of points cannot pass.
        const QStringList expected{"40\u00b0 30' 0\" N , 105\u00b0 12' 0\" W", "40\u00b0 27' 0\" N , 105\u00b0 15' 0\" W",
                                   "40\u00b0 33' 0\" N , 105\u00b0 18' 0\" W"};
        // Checked first, as the loop below would read past the end if a click had been lost.
        QCOMPARE(pages.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QVERIFY2(pages.at(i).trimmed().startsWith(QStringLiteral("Landing point")), qPrintable(pages.at(i)));
            QVERIFY2(pages.at(i).contains(expected.at(i)), qPrintable(pages.at(i)));
        }
    }

    void plotStyleItems()
    {
        LandingFixture f;
        f.writeStandardPattern();
        QList<int> values;
        QStringList texts;
        f.run([&](CImpactPlotDlg &dialog) {
            // The style dialog is opened anew for each entry, because OK closes it; the stored
            // value is read after each round.
            for (int i = 0; i < 9; ++i) {
                ModalDriver styleDialog([&](QDialog &style) {
                    auto *combo = style.findChild<QComboBox *>(QStringLiteral("plotStyleCombo"));
                    QCOMPARE(combo->count(), 9);
                    texts << combo->itemText(i);
                    combo->setCurrentIndex(i);
                    QCOMPARE(style.objectName(), QStringLiteral("ipsel"));
                    if (i == 0)
                        style.grab().save(plotScreenshotPath(QStringLiteral("CImpactPlotSelectDlg")));
                    style.findChild<QPushButton *>(QStringLiteral("buttonOk"))->click();
                });
                dialog.preferencesButton->click();
                values << f.global.plotOptions.plotStyle;
            }
        });
        // The stored numbers do not follow the order of the entries: 4 comes before 3. The nominal
        // frame adds 1000 to the number of the same unit, so 3 is metres from the launch point and
        // 1003 metres from the nominal point.
        QCOMPARE(values, (QList<int>{-1, 2, 4, 3, 5, 1002, 1004, 1003, 1005}));
        QCOMPARE(texts.at(0), QStringLiteral("Latitude and longitude points."));
        QCOMPARE(texts.at(1), QStringLiteral("Feet: relative to the launch point."));
        QCOMPARE(texts.at(8), QStringLiteral("Kilometers: relative to the nominal landing point."));
    }

    // The style dialog's OK refuses a marker size that is no number, naming the field; the dialog
    // stays open and the style keeps its values. The size is a whole number: no taken rows.
    void theStyleDialogRefusesTextsThatAreNoNumbers_data() { addDialogTextRows({"plot style"}, false); }
    void theStyleDialogRefusesTextsThatAreNoNumbers()
    {
        QFETCH(QString, typed);
        LandingFixture f;
        f.writeStandardPattern();
        int checked = 0;
        f.run([&](CImpactPlotDlg &dialog) {
            ModalDriver styleDialog([&](QDialog &style) {
                // The check gets the dialog, the button that accepts it and a function that reads
                // the stored marker size, so it can see whether a refused text got through.
                const OpenDialog open{&style, style.findChild<QPushButton *>(QStringLiteral("buttonOk")),
                                      [&f] { return QByteArray::number(f.global.plotOptions.markerSize); }, nullptr};
                checkEveryNumberFieldRefuses(open, typed, f.prompts, checked);
                // A refused OK leaves the dialog open, so it has to be cancelled here.
                style.findChild<QPushButton *>(QStringLiteral("buttonCancel"))->click();
            });
            dialog.preferencesButton->click();
        });
        // Shows that the one number field was found and tried; with no field checked the test
        // would otherwise pass for nothing.
        QCOMPARE(checked, 1);
        QCOMPARE(f.global.plotOptions.markerSize, 10);
    }

    void cancelKeepsTheStyle()
    {
        LandingFixture f;
        f.writeStandardPattern();
        // A copy, because the options object may be changed in place.
        const QzanColor before = f.global.plotOptions.rgbStage1;
        f.run([&](CImpactPlotDlg &dialog) {
            const QColor plotted = f.curve(0).color;
            ModalDriver styleDialog([&](QDialog &style) {
                // The colour chooser is scripted, so its answer has to be waiting before the
                // button is clicked.
                f.prompts.answer(QColor(10, 20, 30));
                style.findChild<StyledButton *>(QStringLiteral("stage1ColorButton"))->click();
                style.findChild<QPushButton *>(QStringLiteral("buttonCancel"))->click();
            });
            dialog.preferencesButton->click();
            // Makes sure that a colour was in fact chosen; without that an unchanged style would
            // prove nothing.
            QCOMPARE(f.prompts.calls().last().kind, QStringLiteral("chooseColor"));
            // Cancel has to leave the open plot alone as well as the stored options.
            QCOMPARE(f.curve(0).color, plotted);
            QVERIFY(!f.controller.styleDialog());
        });
        QCOMPARE(f.global.plotOptions.rgbStage1.name(), before.name());
    }

    void plotGraphRebuildsTheOpenPlot()
    {
        LandingFixture f;
        f.writeStandardPattern();
        f.run([&](CImpactPlotDlg &dialog) {
            ModalDriver styleDialog([&](QDialog &style) {
                f.prompts.answer(QColor(10, 20, 30));
                style.findChild<StyledButton *>(QStringLiteral("stage1ColorButton"))->click();
                auto *combo = style.findChild<QComboBox *>(QStringLiteral("plotStyleCombo"));
                // The entry is looked up by its text, so the test does not depend on its place in
                // the list.
                combo->setCurrentIndex(combo->findText(QStringLiteral("Meters: relative to the launch point.")));
                style.findChild<QPushButton *>(QStringLiteral("buttonOk"))->click();
            });
            dialog.preferencesButton->click();
            QCOMPARE(f.global.plotOptions.plotStyle, 3);
            QCOMPARE(f.controller.plotManager().xAxisTitle(), QStringLiteral("Distance from launch point in Meters"));
            QCOMPARE(f.curve(0).color, QColor(10, 20, 30));
            // The point was drawn in degrees before; the first run, 100 m due east, is now at
            // (100, 0), so the data were converted again and not just the axis title.
            verifyNear(f.point(0, 0), QPointF(100, 0), 1e-3);
            // The rebuilt curve has to be attached to the plot of the dialog that is already open.
            QCOMPARE(f.curve(0).curve->plot(), dialog.qwtPlot0);
        });
    }

    void markerSizes_data()
    {
        QTest::addColumn<int>("markerSize");
        QTest::addColumn<int>("drawn");
        // Taken from a fresh curve description, so the test follows the default if that changes.
        const int managerDefault = PlotCurveSpec().symbolSize.width();
        // A positive size is used as it is; zero and negative sizes fall back to the default.
        QTest::newRow("10") << 10 << 10;
        QTest::newRow("0") << 0 << managerDefault;
        QTest::newRow("-100") << -100 << managerDefault;
    }
    void markerSizes()
    {
        QFETCH(int, markerSize);
        QFETCH(int, drawn);
        LandingFixture f;
        f.writeStandardPattern();
        f.run([&](CImpactPlotDlg &) {
            // A rebuild after a sized build falls back too.
            f.global.plotOptions.markerSize = 14;
            QVERIFY(f.controller.showPlot(&f.simulation));
            f.global.plotOptions.markerSize = markerSize;
            QVERIFY(f.controller.showPlot(&f.simulation));
            // The size holds for the runs, the nominal point and the launch point alike.
            for (int j = 0; j < 3; ++j)
                QCOMPARE(f.curve(j).curve->symbol()->size(), QSize(drawn, drawn));
        });
    }

    void defaultMarkers()
    {
        LandingFixture f;
        f.writeStandardPattern();
        f.run([&](CImpactPlotDlg &) {
            // In the order of the curves: circles for the runs, a triangle pointing down for the
            // nominal point and one pointing up for the launch point. The size of 10 is set by the
            // fixture, while the colours are those the options start with.
            const int styles[] = {QwtSymbol::Ellipse, QwtSymbol::DTriangle, QwtSymbol::Triangle};
            const QColor colours[] = {QColor(0, 0, 255), QColor(128, 128, 128), QColor(0, 255, 128)};
            for (int j = 0; j < 3; ++j) {
                QCOMPARE(int(f.curve(j).curve->symbol()->style()), styles[j]);
                QCOMPARE(f.curve(j).color, colours[j]);
                QCOMPARE(f.curve(j).curve->symbol()->size(), QSize(10, 10));
            }
        });
    }

    void closingStoresTheActualGeometry_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Esc") << false;
    }
    void closingStoresTheActualGeometry()
    {
        QFETCH(bool, ok);
        LandingFixture f;
        f.writeStandardPattern();
        f.run([&](CImpactPlotDlg &dialog) {
            dialog.move(30, 40);
            dialog.resize(610, 470);
            // Both ways of closing, accepting with OK and rejecting with Esc, have to store the
            // geometry.
            if (ok)
                dialog.buttonOk->click();
            else
                QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        QPoint position;
        QSize size;
        // The settings key is written differently from the dialog's object name, which is all
        // lower case. The position is read but not compared; the size is.
        QVERIFY(f.global.settings()->getWindowGeometry(QStringLiteral("ImpactPlotDialog"), position, size));
        QCOMPARE(size, QSize(610, 470));
        // The next plot opens where this one was closed.
        QSize reopened;
        // The size is read before anything resizes the window, so it can only be the one the plot
        // opened with.
        f.run([&](CImpactPlotDlg &dialog) { reopened = dialog.size(); });
        QCOMPARE(reopened, QSize(610, 470));
    }

    void printsOnePage()
    {
        REQUIRE_TOOL(pdfinfo, "pdfinfo");
        LandingFixture f;
        f.writeStandardPattern();
        const QString pdf = f.path("landing.pdf");
        // Answers the prompt for the output file in advance; the print button then writes to this
        // path.
        f.prompts.answer(pdf);
        f.run([&](CImpactPlotDlg &dialog) { dialog.printButton->click(); });
        // A failure to print would show up as a message, so the list has to be empty before the
        // pages are counted.
        QCOMPARE(f.prompts.texts("message"), QStringList());
        QCOMPARE(pdfPages(pdf, pdfinfo), 1);
    }

    void helpShowsTheWarning()
    {
        LandingFixture f;
        f.writeStandardPattern();
        f.run([&](CImpactPlotDlg &dialog) {
            ModalDriver styleDialog([&](QDialog &style) {
                auto *help = style.findChild<QPushButton *>(QStringLiteral("buttonHelp"));
                QCOMPARE(help->shortcut(), QKeySequence(Qt::Key_F1));
                help->click();
            });
            dialog.preferencesButton->click();
        });
        QCOMPARE(f.prompts.texts("message"), QStringList{"TODO: Display help"});
    }
};

ORVEX_TEST(TestCImpactPlotController)
#include "tst_CImpactPlotController.moc"
