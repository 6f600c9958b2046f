/*
 * Runs the drag analysis dialog on an analytic aerodynamics server whose drag terms are plain
 * functions of velocity, so expected curves and labels can be computed here. DragFixture prepares
 * a rocket whose drag data pass the controller's checks, and its run() executes the dialog with a
 * callback that does the checking inside. TestController swaps in the server when the controller
 * asks for one. The helpers body, fins and total state the expected terms, and the tests compare
 * them with the curves, the breakdown labels and the stage tabs.
 */
#include "AnalyticAeroServer.h"
#include "common/ModalDriver.h"
#include "common/TestMain.h"
#include "foundation/QzanConfigFile.h"
#include "PlotFixture.h"
#include "PlotTestData.h"
#include "PlotTexts.h"
#include "model/CRocket.h"
#include "results/AmbrixPlot.h"
#include "results/CDragAnalysisController.h"
#include "results/CDragAnalysisDlg.h"

#include <QLabel>
#include <QProgressBar>
#include <QtTest>

#include <cmath>
#include <functional>

namespace {

// Hands the controller an analytic server through its factory method and keeps a plain pointer to
// it for the tests. The stage count is copied when the server is created, so it has to be set
// before exec; the pointer is null until then.
class TestController : public CDragAnalysisController
{
public:
    AnalyticAeroServer *analytic = nullptr;
    int stages = 1;

protected:
    CSimulationAeroServer *createAeroServer() override
    {
        analytic = new AnalyticAeroServer;
        analytic->stageCount = stages;
        analytic->soundMs = 330;
        return analytic;
    }
};

struct DragFixture : PlotFixture
{
    explicit DragFixture(int stages = 1)
    {
        rocket.setName(QStringLiteral("Kestrel Nine"));
        rocket.setStageCount(stages);
        // Fixed values, all of them nonzero, get past the checks in exec: computed drag without a
        // loaded design is refused, and so is a zero override of a stage in use.
        rocket.setCalculateCD(false);
        rocket.setFixedCd3(0.5);
        rocket.setFixedCd2(0.6);
        rocket.setFixedCd(0.7);
        rocket.setProCalculateCD(true);
        controller.stages = stages;
        global.velocityUnit = VelocityUnit::MeterPerSecond;
    }
    void run(const std::function<void(CDragAnalysisDlg &)> &act)
    {
        ModalDriver driver([act](QDialog &dialog) { act(static_cast<CDragAnalysisDlg &>(dialog)); });
        controller.exec(nullptr, &rocket);
    }
    const SeriesData *curve(int j) { return controller.plotManager().curveSet(0).curves[size_t(j)].data.get(); }

    CRocket rocket;
    TestController controller;
};

double body(double v) { return 0.3 + v / 10000; }
double fins(double v) { return 0.1 + v / 20000; }
// The constants are the lugs (0.02) and the base (0.12). At 100 m/s this is 0.31 + 0.02 + 0.105 +
// 0.12 = 0.555.
double total(double v) { return body(v) + 0.02 + fins(v) + 0.12; }

} // namespace

// The drag analysis: its curves over the velocity grid, the breakdown, the stage tabs and the
// checks of the design's drag data.
class TestCDragAnalysisController : public QObject
{
    Q_OBJECT
private slots:
    void curvesSampleTwoHundredVelocitiesBelowSevenTimesTheSpeedOfSound_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("xPerMs");
        QTest::addColumn<QString>("xTitle");
        QTest::newRow("m/s") << int(VelocityUnit::MeterPerSecond) << 1.0 << "Velocity (m/s)";
        QTest::newRow("Mach") << int(VelocityUnit::Mach) << 1.0 / 330 << "Velocity (Mach)";
    }
    void curvesSampleTwoHundredVelocitiesBelowSevenTimesTheSpeedOfSound()
    {
        QFETCH(int, unit);
        QFETCH(double, xPerMs);
        QFETCH(QString, xTitle);
        DragFixture f;
        f.global.velocityUnit = unit;
        f.run([&](CDragAnalysisDlg &dialog) {
            const QStringList titles{"Cd", "Nose/Body", "Base", "Fins", "Lugs"};
            const std::function<double(double)> terms[] = {total, body, [](double) { return 0.12; }, fins,
                                                           [](double) { return 0.02; }};
            for (int j = 0; j < 5; ++j) {
                QCOMPARE(f.controller.plotManager().curveSet(0).curves[size_t(j)].title, titles.at(j));
                const SeriesData *data = f.curve(j);
                QVERIFY(data);
                QCOMPARE(int(data->size()), 200);
                for (int i = 0; i < 200; ++i) {
                    // The step is 7 * 330 / 200 = 11.55 m/s. The last sample, 199, lies at 2298.45
                    // m/s, one step short of the limit of 2310.
                    const double v = i * 7.0 * 330 / 200;
                    const QPointF point = data->sample(size_t(i));
                    // The allowed error grows with the velocity, because the rounding error of the
                    // product does too.
                    QVERIFY2(std::abs(point.x() - v * xPerMs) < 1e-9 * (1 + v), qPrintable(QString::number(i)));
                    QVERIFY2(std::abs(point.y() - terms[j](v)) < 1e-12, qPrintable(QStringLiteral("%1 %2").arg(j).arg(i)));
                }
            }
            QVERIFY(f.curve(0)->sample(199).x() < 7 * 330 * xPerMs);
            QCOMPARE(f.controller.plotManager().title(), QStringLiteral("Kestrel Nine - Sustainer"));
            QCOMPARE(dialog.cdChart->axisTitle(QwtPlot::xBottom).text(), xTitle);
            // Both rows would write the same file, so one of them saves it.
            if (unit == VelocityUnit::MeterPerSecond)
                dialog.grab().save(plotScreenshotPath(QStringLiteral("CDragAnalysisDlg")));
        });
    }

    void withoutTheBuildUpOnlyCdAndBaseAreDrawn()
    {
        DragFixture f;
        f.rocket.setProCalculateCD(false);
        f.run([&](CDragAnalysisDlg &) {
            QCOMPARE(f.controller.plotManager().curveSet(0).curves[0].title, QStringLiteral("Cd"));
            // The curves close up: Base moves from slot 2 to slot 1, and the slots behind it hold
            // no curve.
            QCOMPARE(f.controller.plotManager().curveSet(0).curves[1].title, QStringLiteral("Base"));
            QVERIFY(!f.controller.plotManager().curveSet(0).curves[2].curve);
        });
    }

    void aBreakdownRow_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("term");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<int>("bar");
        // Numbers are padded to five characters before the percent sign is added. The row "no
        // drag" has a total of zero and must give 0% instead of a division by zero; in "a third"
        // 33.3 is cut to two digits.
        QTest::newRow("half") << 0.5 << 0.25 << " 0.25" << "   50%" << 50;
        QTest::newRow("no drag") << 0.0 << 0.0 << "    0" << "    0%" << 0;
        QTest::newRow("a third") << 0.3 << 0.1 << "  0.1" << "   33%" << 33;
    }
    void aBreakdownRow()
    {
        QFETCH(double, total);
        QFETCH(double, term);
        QFETCH(QString, value);
        QFETCH(QString, percent);
        QFETCH(int, bar);
        PlotFixture f;
        CDragAnalysisController controller;
        QLabel valueLabel;
        QLabel percentLabel;
        QProgressBar progress;
        // No row expects 70, so a bar that is left untouched fails.
        progress.setValue(70);
        controller.showDragTerm(total, term, &valueLabel, &percentLabel, &progress);
        QCOMPARE(valueLabel.text(), value);
        QCOMPARE(percentLabel.text(), percent);
        QCOMPARE(progress.maximum(), 100);
        QCOMPARE(progress.value(), bar);
    }

    void afterAStageChangeTheBreakdownMatchesTheSlider()
    {
        DragFixture f(3);
        f.run([&](CDragAnalysisDlg &dialog) {
            QVERIFY(dialog.stagesTabWidget->isTabEnabled(2));
            dialog.velocityEdit->setText(QStringLiteral("100"));
            // setText does not emit editingFinished, so the end of the typing is signalled by
            // hand.
            emit dialog.velocityEdit->editingFinished();
            QCOMPARE(dialog.predictedCdEdit->text(), QStringLiteral("%1").arg(total(100), 5, 'g', 3));
            dialog.stagesTabWidget->setCurrentIndex(1);
            QCOMPARE(f.controller.analytic->stageRequests.last(), 1);
            // The typed velocity has to survive the stage change, or the rows below would belong
            // to another velocity than the slider's.
            QCOMPARE(f.controller.server()->velocity(), 100.0);
            // Every row shows its own term.
            QCOMPARE(dialog.nose_body_cd->text(), QStringLiteral("%1").arg(body(100), 5, 'g', 4));
            QCOMPARE(dialog.base_cd->text(), QStringLiteral("%1").arg(0.12, 5, 'g', 4));
            QCOMPARE(dialog.fins_cd->text(), QStringLiteral("%1").arg(fins(100), 5, 'g', 4));
            QCOMPARE(dialog.lugs_cd->text(), QStringLiteral("%1").arg(0.02, 5, 'g', 4));
            // At 100 m/s the fins are 0.105 of 0.555, or 18.9 %, shown with two digits as 19 %.
            QCOMPARE(dialog.fins_Percent->text(), QStringLiteral("%1%").arg(fins(100) / total(100) * 100, 5, 'g', 2));
            QCOMPARE(dialog.predictedCdEdit->text(), QStringLiteral("%1").arg(total(100), 5, 'g', 3));
            QCOMPARE(f.controller.plotManager().title(), QStringLiteral("Kestrel Nine - Sustainer plus one booster"));
            dialog.buttonOk->click();
        });
        QPoint position;
        QSize size;
        // Asks just for a stored entry; its values are not compared.
        QVERIFY(f.global.settings()->getWindowGeometry(QStringLiteral("CdAnalysisDialog"), position, size));
    }

    void missingDragDataIsRefused_data()
    {
        QTest::addColumn<bool>("calculated");
        QTest::addColumn<int>("stages");
        QTest::addColumn<QList<double>>("overrides"); // FixedCd3, FixedCd2, FixedCd
        QTest::addColumn<QString>("text");
        const QString noDesign = "There is no rocket design loaded.\nCd analysis cannot be run.";
        const QString zero = "One or more Cd override values are zero.\nCd analysis cannot be run.";
        QTest::newRow("computed without a design") << true << 1 << QList<double>{0.5, 0.5, 0.5} << noDesign;
        // The zero sits in the value the lowest stage needs: FixedCd3 for one stage, FixedCd2 for
        // two, FixedCd for three. The other two values stay at 0.5, so the refusal can come from
        // that one alone.
        QTest::newRow("one stage") << false << 1 << QList<double>{0.0, 0.5, 0.5} << zero;
        QTest::newRow("two stages") << false << 2 << QList<double>{0.5, 0.0, 0.5} << zero;
        QTest::newRow("three stages") << false << 3 << QList<double>{0.5, 0.5, 0.0} << zero;
    }
    void missingDragDataIsRefused()
    {
        QFETCH(bool, calculated);
        QFETCH(int, stages);
        QFETCH(QList<double>, overrides);
        QFETCH(QString, text);
        DragFixture f(stages);
        f.rocket.setCalculateCD(calculated);
        f.rocket.setFixedCd3(overrides.at(0));
        f.rocket.setFixedCd2(overrides.at(1));
        f.rocket.setFixedCd(overrides.at(2));
        bool shown = false;
        QObject scope;
        // Keeps the test from hanging if exec does open a dialog: after a second it is noted and
        // rejected. When exec returns at once, the destruction of scope cancels the timer.
        QTimer::singleShot(1000, &scope, [&shown] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                shown = true;
                dialog->reject();
            }
        });
        f.controller.exec(nullptr, &f.rocket);
        QVERIFY(!shown);
        QVERIFY(!f.controller.dialog());
        QCOMPARE(f.prompts.texts(QStringLiteral("message")), QStringList{text});
        QCOMPARE(f.prompts.titles(), QStringList{"Orvex"});
    }

    // The design's name is shown in the chart's title as written, whatever markup it begins with.
    void theDesignNameIsShownAsWritten_data() { plottexts::addNameRows(); }
    void theDesignNameIsShownAsWritten()
    {
        QFETCH(QString, name);
        DragFixture f;
        f.rocket.setName(name);
        markuptexts::watchedPictureOpened();
        f.run([&](CDragAnalysisDlg &dialog) {
            // The window appends the stage to the name, so the markup still stands at the very
            // start of the title, where automatic text detection looks for it.
            plottexts::checkShownAsWritten(dialog, *dialog.cdChart, name + " - Sustainer",
                                           plottexts::screenshotName("CDragAnalysisDlg-name"));
        });
    }
};

ORVEX_TEST(TestCDragAnalysisController)
#include "tst_CDragAnalysisController.moc"
