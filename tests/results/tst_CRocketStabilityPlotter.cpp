/*
 * Runs the stability window modally and compares what the plotter holds with closed-form values.
 * StabilityFixture opens a design and hands the window to a callback through run(), so the checks
 * on series, tabs, style and printing happen while the plotter's exec() is still in progress.
 * TestPlotter slips in a server whose answers are known formulas and keeps a pointer to it. That
 * pointer is set only once the plotter has asked for its server, so tests use it inside run(). The
 * tests of stored settings need no window and work on PlotFixture alone.
 */
#include "AnalyticAeroServer.h"
#include "PlotFixture.h"
#include "PlotTestData.h"
#include "PlotTexts.h"
#include "common/ModalDriver.h"
#include "common/OutsideTools.h"
#include "common/TestMain.h"
#include "foundation/QzanConfigFile.h"
#include "model/COrvexDoc.h"
#include "model/CRocket.h"
#include "render2d/CRender.h"
#include "results/AmbrixPlot.h"
#include "results/CRocketStabilityDialog.h"
#include "results/CRocketStabilityPlotter.h"
#include "results/CStabilityAnalysisData.h"

#include <QtTest>

#include <cmath>
#include <functional>

namespace {

// π/180 rounded to nine decimals. The rounding shows: at 90 degrees 2α misses π by about 8.6e-8,
// which puts the expected CN at about -1.6e-7 instead of 0. A more exact factor would shift the
// expected values by far more than the 1e-12 that checkSeries allows.
constexpr double kDegree = 0.017453293;

class TestPlotter : public CRocketStabilityPlotter
{
public:
    explicit TestPlotter(int stages)
        : CRocketStabilityPlotter(nullptr)
        , stages(stages)
    {
    }
    // Null until the plotter asks for its server; a further request replaces it with the newest
    // one.
    AnalyticAeroServer *analytic = nullptr;
    // Has to agree with the rocket's stage count; StabilityFixture gives both the same number.
    int stages;

protected:
    CSimulationAeroServer *createAeroServer() override
    {
        // Kept under its own type because the return type is the base class, which would hide the
        // stage requests the tab test reads.
        analytic = new AnalyticAeroServer;
        analytic->stageCount = stages;
        return analytic;
    }
};

// The analysis of a reference design, with the closed-form server in place of the real one.
struct StabilityFixture : PlotFixture
{
    // The rocket is a reference into the document, so the document must stay declared before it.
    // The plotter comes last and is therefore destroyed first, while the rocket still exists.
    explicit StabilityFixture(int stages = 1)
        : plotter(stages)
    {
        QString errorText;
        // Zero means the file was read. A QVERIFY here would only leave the constructor and let
        // the test go on, so the result is stored for the test to check.
        loaded = document.openFile(QStringLiteral(ORVEX_TEST_DATA "/designs/single_stage_three_fins.rkt"), errorText) == 0;
        // Set after the file is read, so these values replace the design's own.
        rocket.setName(QStringLiteral("Kestrel Nine"));
        rocket.setStageCount(stages);
        rocket.setProCalculateCN(false);
        // Velocities typed into the window are then plain m/s, as the 510 in the Mach test is.
        global.velocityUnit = VelocityUnit::MeterPerSecond;
    }
    // Runs the window; act works in it, which is then closed.
    void run(const std::function<void(CRocketStabilityDialog &)> &act)
    {
        // The driver has to exist before exec(), which does not return until the window closes.
        // The cast is unchecked: the dialog handed over must be the stability window.
        ModalDriver driver([act](QDialog &dialog) { act(static_cast<CRocketStabilityDialog &>(dialog)); });
        plotter.exec(&rocket);
    }
    // Set 0 holds CN. Set 1 holds the margins or the XN and CG curves, depending on the style. The
    // pointer is borrowed, and the tests fetch it anew for each check.
    const SeriesData *series(int set, int curve) { return plotter.plotManager().curveSet(set).curves[size_t(curve)].data.get(); }

    COrvexDoc document;
    CRocket &rocket = document.rocket();
    bool loaded = false;
    TestPlotter plotter;
};

// Every series: 181 points at whole degrees, symmetric about 90 degrees, and value(θ) at each.
void checkSeries(const SeriesData *data, const std::function<double(int)> &value, const QString &name)
{
    // A failed check leaves only this function, so the calling test carries on with its next
    // series.
    QVERIFY2(data, qPrintable(name));
    QCOMPARE(int(data->size()), 181);
    for (int theta = 0; theta <= 180; ++theta) {
        const QPointF point = data->sample(size_t(theta));
        QCOMPARE(point.x(), double(theta));
        // An absolute tolerance, because CN is 0 at 0 degrees, where a relative comparison has no
        // scale.
        QVERIFY2(std::abs(point.y() - value(theta)) < 1e-12,
                 qPrintable(QStringLiteral("%1 at %2: %3 vs %4").arg(name).arg(theta).arg(point.y()).arg(value(theta))));
        // Pairs such as 30 and 150 degrees must match; 90 is compared with itself.
        QCOMPARE(point.y(), data->sample(size_t(180 - theta)).y());
    }
}

} // namespace

// The stability analysis: its series against a server of closed-form answers, the stage tabs, the
// velocity control, the style and its dialog, printing.
class TestCRocketStabilityPlotter : public QObject
{
    Q_OBJECT
private slots:
    void staticMarginSeriesFollowTheServerAtTheControlsMach()
    {
        StabilityFixture f;
        QVERIFY(f.loaded);
        f.global.plotOptions.useLineMarkers = false;
        // Checks inside the callback count for nothing if the window never opens, so the flag
        // proves that the callback ran.
        bool ran = false;
        f.run([&](CRocketStabilityDialog &dialog) {
            ran = true;
            // The window opens with kind 2. Assigning the field rebuilds nothing by itself, so
            // without the recalculation set 1 would still hold XN and the CGs.
            f.plotter.style().nStyle = 1;
            f.plotter.recalculateData();
            const double mach = 0.2; // the control opens at 0.2 × the speed of sound
            // Folds the angle about 90 degrees: 120 becomes 60. At 30 degrees and Mach 0.2 the
            // expected CN is 1.5 × sin 60° × 1.2, about 1.559.
            const auto alpha = [](int theta) { return (theta > 90 ? 180 - theta : theta) * kDegree; };
            checkSeries(f.series(0, 0), [&](int t) { return 1.5 * std::sin(2 * alpha(t)) * (1 + mach); }, "CN");
            // The margin is the centre of pressure less the CG, in calibres: 6.2 - 5.0 = 1.2 at
            // launch and 6.2 - 4.6 = 1.6 at burnout.
            checkSeries(f.series(1, 0), [&](int) { return 6.0 + mach - 250.0 / 50.0; }, "margin at launch");
            checkSeries(f.series(1, 1), [&](int) { return 6.0 + mach - 230.0 / 50.0; }, "margin at burnout");
            QCOMPARE(f.plotter.plotManager().curveSet(1).curves[0].title, QStringLiteral("Static margin launch (Calibers)"));
            // A new velocity: the curves at Mach v / a.
            dialog.velocityEdit->setText(QStringLiteral("510"));
            // Setting the text from code does not finish an edit, so the signal is sent by hand.
            emit dialog.velocityEdit->editingFinished();
            QCOMPARE(f.plotter.velocity(), 510.0);
            // 510 m/s at Mach 1.5 implies a speed of sound of 340 m/s. The factor 1 + Mach becomes
            // 2.5.
            checkSeries(f.series(0, 0), [&](int t) { return 1.5 * std::sin(2 * alpha(t)) * 2.5; }, "CN at Mach 1.5");
            checkSeries(f.series(1, 0), [&](int) { return 6.0 + 1.5 - 5.0; }, "margin at Mach 1.5");
            dialog.plotTabWidget->setCurrentIndex(1);
            dialog.grab().save(plotScreenshotPath(QStringLiteral("CRocketStabilityDialog-plot")));
            dialog.plotTabWidget->setCurrentIndex(0);
            QVERIFY(!f.plotter.drawing().hasNoRocket());
            dialog.grab().save(plotScreenshotPath(QStringLiteral("CRocketStabilityDialog-radial")));
        });
        QVERIFY(ran);
    }

    // Takes the window as it opens, with kind 2 and no recalculation by the test. XN is 6.0 + 0.2
    // = 6.2, and the CGs are the same 5.0 and 4.6 that the margins subtract.
    void centreOfPressureSeriesCarryXNAndTheCGsInCalibres()
    {
        StabilityFixture f;
        f.run([&](CRocketStabilityDialog &) {
            QCOMPARE(f.plotter.style().nStyle, 2);
            checkSeries(f.series(1, 0), [](int) { return 6.2; }, "XN");
            checkSeries(f.series(1, 1), [](int) { return 5.0; }, "CG at launch");
            checkSeries(f.series(1, 2), [](int) { return 4.6; }, "CG at burnout");
            QCOMPARE(f.plotter.plotManager().curveSet(1).curves[0].title, QStringLiteral("XN"));
            QCOMPARE(f.plotter.plotManager().title(), QStringLiteral("Kestrel Nine\nCN and CP Vs. Angle of attack"));
        });
    }

    void stageTabs_data()
    {
        QTest::addColumn<int>("stages");
        QTest::addColumn<QList<bool>>("enabled");
        QTest::newRow("one stage") << 1 << QList<bool>{true, false, false};
        QTest::newRow("two stages") << 2 << QList<bool>{true, true, false};
        QTest::newRow("three stages") << 3 << QList<bool>{true, true, true};
    }
    void stageTabs()
    {
        QFETCH(int, stages);
        QFETCH(QList<bool>, enabled);
        StabilityFixture f(stages);
        f.run([&](CRocketStabilityDialog &dialog) {
            QTabWidget *tabs = dialog.stagesTabWidget;
            // The window keeps three tabs for any of these stage counts; those the rocket lacks
            // are disabled, not removed.
            QCOMPARE(tabs->count(), 3);
            for (int i = 0; i < 3; ++i) {
                QCOMPARE(tabs->isTabEnabled(i), enabled.at(i));
                QVERIFY(!tabs->tabIcon(i).isNull());
            }
            // Opening the window may already have asked for a stage. Clearing the list makes
            // last() speak for the tab change alone.
            f.plotter.analytic->stageRequests.clear();
            for (int i = stages - 1; i >= 0; --i) {
                // Selecting the current tab signals no change and so brings no request. Tab i asks
                // the server for stage i and draws i + 1 stages: tab 2 draws three.
                if (tabs->currentIndex() == i)
                    continue;
                tabs->setCurrentIndex(i);
                QCOMPARE(f.plotter.analytic->stageRequests.last(), i);
                QCOMPARE(f.plotter.drawing().stagesToDraw(), i + 1);
            }
        });
    }

    void theStyleRoundTripsThroughTheSettings()
    {
        PlotFixture f;
        StabilityPlotStyle style;
        style.nStyle = 1;
        style.rgbCN.setRgb(10, 20, 30);
        style.rgbLaunch.setRgb(200, 100, 0);
        style.nLineStyleBurnout = 4;
        style.fUseAnnotation = false;
        style.dGridAngleStep = 0.25;
        style.nGridStyle = 5;
        style.RadialPlotOptions.sGraphOpacity = 0.75;
        style.save();
        // The style's save() only fills the settings; this call writes them to the file that is
        // read back below.
        QVERIFY(f.global.settings()->save());
        // A second reader on the same path, so values still held in memory cannot satisfy the
        // check.
        QzanConfigFile stored(f.global.settingsPath());
        QVERIFY(stored.load());
        int keys = 0;
        for (const char *key : {"nStyle", "rgbCG", "nLineStyleCG", "rgbCP", "nLineStyleCP", "rgbStable", "rgbUnstable",
                                "nLineStyleStable", "nLineStyleUnstable", "fUseAnnotation", "rgbAnnotation",
                                "nLineStyleAnnotation", "rgbMarkerAnnotation", "nMarkerStyleAnnotation", "rgbGridColor",
                                "nGridStyle", "dGridAngleStep", "RadialPlotOptions", "rgbCN", "nLineStyleCN",
                                "rgbLaunch", "nLineStyleLaunch", "rgbBurnout", "nLineStyleBurnout"}) {
            QString text;
            // A key that is absent yields the empty default, so the emptiness check catches it
            // too.
            QVERIFY2(stored.getString(QStringLiteral("CRocketStabilityPlotter"), QLatin1String(key), QString(), text)
                         && !text.isEmpty(),
                     key);
            ++keys;
        }
        QCOMPARE(keys, 24);
        // A fresh object, so the values can come only from load() and not from the style that was
        // saved.
        StabilityPlotStyle read;
        read.load();
        QCOMPARE(read.nStyle, 1);
        QVERIFY(read.rgbCN.equalsColor(style.rgbCN));
        QVERIFY(read.rgbLaunch.equalsColor(style.rgbLaunch));
        QCOMPARE(read.nLineStyleBurnout, 4);
        QCOMPARE(read.fUseAnnotation, false);
        QCOMPARE(read.dGridAngleStep, 0.25);
        QCOMPARE(read.nGridStyle, 5);
        QCOMPARE(read.RadialPlotOptions.sGraphOpacity, 0.75);
    }

    void aColourThatDoesNotReadTakesItsDefault()
    {
        PlotFixture f;
        f.global.settings()->setString(QStringLiteral("CRocketStabilityPlotter"), QStringLiteral("rgbCN"),
                                       QStringLiteral("nonsense"));
        StabilityPlotStyle style;
        // Moves the colour off its default first: orange can then appear only if load() assigns
        // it.
        style.rgbCN.setRgb(1, 2, 3);
        style.load();
        QVERIFY(style.rgbCN.equalsColor(QzanColor(QStringLiteral("orange"))));
    }

    void theAngleGridIsOnAtEveryStart()
    {
        StabilityFixture f;
        StabilityPlotStyle stored;
        // Both bits of 0xC00 are clear in the stored value, so finding them set afterwards shows
        // that the start turned them on.
        stored.RadialPlotOptions.baseViewItems = 0x001;
        stored.save();
        f.run([&](CRocketStabilityDialog &) {
            QCOMPARE(f.plotter.style().RadialPlotOptions.baseViewItems & 0xC00u, 0xC00u);
            // The drawing has options of its own, which must receive the bits as well.
            QCOMPARE(f.plotter.drawing().options().baseViewItems & 0xC00u, 0xC00u);
        });
    }

    void theStyleDialogShowsTheXYGroupAndCancelRestores()
    {
        StabilityFixture f;
        f.run([&](CRocketStabilityDialog &dialog) {
            StabilityPlotStyle &style = f.plotter.style();
            // Copied into text because style refers to the plotter's live object, which the dialog
            // can change.
            const QString before = QStringList{style.rgbCN.toString(), style.rgbLaunch.toString(),
                                               QString::number(style.nStyle), QString::number(style.nLineStyleCN)}
                                       .join(' ');
            // Prepared before the click, since click() does not return until the style dialog has
            // closed.
            ModalDriver cancelled([&](QDialog &editor) {
                auto &form = static_cast<CRocketStabilityStyleDialog &>(editor);
                QVERIFY(form.xyPlotGroup->isVisible());
                QVERIFY(!form.roRadialPlotGroup->isVisible());
                QCOMPARE(form.objectName(), QStringLiteral("CRocketStabilityStyleDialog_gui"));
                form.grab().save(plotScreenshotPath(QStringLiteral("CRocketStabilityStyleDialog")));
                form.rgbCNButton->setZanColor(QzanColor(QStringLiteral("purple")));
                emit form.rgbCNButton->changed();
                form.nStyleCombo->setCurrentIndex(1);
                // Choosing an index from code does not emit activated(), which Qt keeps for a
                // user's choice.
                emit form.nStyleCombo->activated(1);
                form.buttonCancel->click();
            });
            dialog.styleButton->click();
            const QString after = QStringList{style.rgbCN.toString(), style.rgbLaunch.toString(),
                                              QString::number(style.nStyle), QString::number(style.nLineStyleCN)}
                                      .join(' ');
            QCOMPARE(after, before);
            // OK redraws at once with the new kind of plot.
            ModalDriver accepted([&](QDialog &editor) {
                auto &form = static_cast<CRocketStabilityStyleDialog &>(editor);
                form.nStyleCombo->setCurrentIndex(1);
                emit form.nStyleCombo->activated(1);
                form.buttonOk->click();
            });
            dialog.styleButton->click();
            QCOMPARE(f.plotter.style().nStyle, 1);
            QVERIFY(f.plotter.plotManager().title().endsWith(QStringLiteral("CN and Static margin Vs. Angle of attack")));
        });
    }

    void printingEachPageGivesOnePage_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("radial") << 0;
        QTest::newRow("chart") << 1;
    }
    void printingEachPageGivesOnePage()
    {
        QFETCH(int, page);
        REQUIRE_TOOL(pdfinfo, "pdfinfo");
        StabilityFixture f;
        const QString pdf = f.folder.filePath(QStringLiteral("stability.pdf"));
        // The file name must be waiting before the print button asks for it.
        f.prompts.answer(pdf);
        f.run([&](CRocketStabilityDialog &dialog) {
            dialog.plotTabWidget->setCurrentIndex(page);
            dialog.printButton->click();
        });
        QString info;
        QVERIFY(orvextest::runTool(pdfinfo, {pdf}, info));
        // The word boundary rejects counts such as 12, which also begin with 1.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b"))), qPrintable(info));
    }

    // The design's name is shown in the chart's title as written, whatever markup it begins with, and
    // the title keeps its two lines.
    void theDesignNameIsShownAsWritten_data() { plottexts::addNameRows(); }
    void theDesignNameIsShownAsWritten()
    {
        QFETCH(QString, name);
        StabilityFixture f;
        // Replaced before the window opens, so the first title built already carries it.
        f.rocket.setName(name);
        markuptexts::watchedPictureOpened();
        f.run([&](CRocketStabilityDialog &dialog) {
            dialog.plotTabWidget->setCurrentIndex(1);
            plottexts::checkShownAsWritten(dialog, *dialog.stabilityChart, name + "\nCN and CP Vs. Angle of attack",
                                           plottexts::screenshotName("CRocketStabilityDialog-name"));
        });
    }
};

// Q_OBJECT in a source file needs its generated moc code included here, after the class.
ORVEX_TEST(TestCRocketStabilityPlotter)
#include "tst_CRocketStabilityPlotter.moc"
