#include "PlotFixture.h"
#include "PlotTestData.h"
#include "common/ModalDriver.h"
#include "common/TestMain.h"
#include "model/COrvexDoc.h"
#include "model/CRocket.h"
#include "render2d/CRender.h"
#include "results/AmbrixPlot.h"
#include "results/CDragAnalysisController.h"
#include "results/CDragAnalysisDlg.h"
#include "results/CRocketStabilityDialog.h"
#include "results/CRocketStabilityPlotter.h"
#include "simulation/CSimulationAeroServer.h"

#include <QLabel>
#include <QtTest>

#include <cmath>

namespace {

const char *const kConfigurationTitles[] = {"Sustainer", "Sustainer plus one booster", "Sustainer plus two boosters"};
const char *const kTabNames[] = {"sustainer", "one-booster", "two-boosters"};

// The shipped two-stage example, read from the data folder.
struct ExampleFixture : PlotFixture
{
    ExampleFixture()
    {
        QString errorText;
        loaded = document.openFile(QStringLiteral(ORVEX_TEST_SOURCE "/../../data/examples/two_stage.rkt"), errorText)
                 == 0;
        global.velocityUnit = VelocityUnit::MeterPerSecond;
    }
    CRocket &rocket() { return document.rocket(); }
    // The stage tabs in the order a user visits them: the one the window opens on, then the others.
    static QList<int> visits(int opening) { return {opening, 0, 1, opening}; }

    COrvexDoc document;
    bool loaded = false;
};

QString cdText(double value, int digits)
{
    return QStringLiteral("%1").arg(value, 5, 'g', digits);
}

bool within(double actual, double expected, double relative)
{
    return std::abs(actual - expected) <= relative * std::abs(expected);
}

double seriesValue(CRocketStabilityPlotter &plotter, int set, int curve, int theta)
{
    const SeriesData *data = plotter.plotManager().curveSet(set).curves[size_t(curve)].data.get();
    return data ? data->sample(size_t(theta)).y() : std::nan("");
}

// Every curve of the calibre axis (XN and the CGs, or the margins) lies inside that axis' range,
// off its ends by a twentieth of it at the least, so that none runs along the frame.
void checkCalibreCurvesOffTheFrame(CRocketStabilityPlotter &plotter, AmbrixPlot *chart, const QString &where)
{
    const QwtInterval axis = chart->leftAxisInterval(1);
    QVERIFY2(axis.width() > 0, qPrintable(where));
    for (int curve = 0; curve < PlotAxisCurveSet::CurveCount; ++curve) {
        const SeriesData *data = plotter.plotManager().curveSet(1).curves[size_t(curve)].data.get();
        for (size_t i = 0; data && i < data->size(); ++i) {
            const double y = data->sample(i).y();
            QVERIFY2(y - axis.minValue() >= 0.05 * axis.width() && axis.maxValue() - y >= 0.05 * axis.width(),
                     qPrintable(QStringLiteral("%1: curve %2 at %3 on the axis %4 to %5")
                                    .arg(where)
                                    .arg(curve)
                                    .arg(y)
                                    .arg(axis.minValue())
                                    .arg(axis.maxValue())));
        }
    }
}

} // namespace

// The drag and stability analyses of the shipped two-stage design against the real coefficient
// server: each stage tab shows the numbers of its own stage combination, from the moment the window
// opens, and the stability plot keeps its centre of pressure where the normal force vanishes.
class TestStagedAnalyses : public QObject
{
    Q_OBJECT
private slots:
    void theDragAnalysisShowsTheChosenStage()
    {
        ExampleFixture f;
        QVERIFY(f.loaded);
        QCOMPARE(f.rocket().stageCount(), 2);
        CDragAnalysisController controller;
        const double velocityMs = 100;
        // The two combinations differ, so that a tab showing the other one is seen.
        CSimulationAeroServer reference;
        reference.setRocket(&f.rocket());
        reference.setVelocity(velocityMs);
        double totals[2] = {};
        for (int combination : {0, 1}) {
            reference.setStage(combination);
            totals[combination] = reference.currentDragCoefficient();
        }
        QVERIFY2(std::abs(totals[0] - totals[1]) > 0.01, qPrintable(QStringLiteral("%1 %2").arg(totals[0]).arg(totals[1])));

        int checked = 0;
        ModalDriver driver([&](QDialog &shown) {
            auto &dialog = static_cast<CDragAnalysisDlg &>(shown);
            // The window opens on the full stack, where the server stands after attaching the design.
            const int opening = dialog.stagesTabWidget->currentIndex();
            dialog.velocityEdit->setText(QStringLiteral("100"));
            emit dialog.velocityEdit->editingFinished();
            for (int tab : ExampleFixture::visits(opening)) {
                dialog.stagesTabWidget->setCurrentIndex(tab);
                QCOMPARE(controller.plotManager().title(),
                         QStringLiteral("Tallowbrook Two-Step - %1").arg(QLatin1String(kConfigurationTitles[tab])));
                reference.setStage(tab);
                reference.setVelocity(velocityMs);
                QCOMPARE(dialog.predictedCdEdit->text(), cdText(reference.currentDragCoefficient(), 3));
                // Every row shows its own term of the server.
                const struct
                {
                    QLabel *label;
                    double term;
                } rows[] = {{dialog.nose_body_cd, reference.bodyDragTerm()},
                            {dialog.base_cd, reference.baseDragTerm()},
                            {dialog.fins_cd, reference.finDragTerm()},
                            {dialog.lugs_cd, reference.lugDragTerm()}};
                for (const auto &row : rows)
                    QCOMPARE(row.label->text(), cdText(row.term, 4));
                // The chart's Cd over the velocity grid is that of the combination too.
                const SeriesData *cd = controller.plotManager().curveSet(0).curves[0].data.get();
                QVERIFY(cd);
                for (int i : {0, 30, 120}) {
                    const double v = i * 7.0 * reference.speedOfSound() / 200;
                    reference.setVelocity(v);
                    QVERIFY2(within(cd->sample(size_t(i)).y(), reference.currentDragCoefficient(), 1e-12),
                             qPrintable(QStringLiteral("tab %1 sample %2").arg(tab).arg(i)));
                }
                QCoreApplication::processEvents();
                dialog.grab().save(plotScreenshotPath(QStringLiteral("two_stage-drag-%1").arg(QLatin1String(kTabNames[tab]))));
                ++checked;
            }
            QCOMPARE(opening, 1);
        });
        controller.exec(nullptr, &f.rocket());
        QCOMPARE(checked, 4);
    }

    void theStabilityAnalysisShowsTheChosenStage()
    {
        ExampleFixture f;
        QVERIFY(f.loaded);
        CRocket &rocket = f.rocket();
        const double reference = rocket.staticMarginReferenceDiameter(LengthUnit::Millimeter);
        QVERIFY(reference > 0);
        QVERIFY(std::abs(rocket.orvexXN(1) - rocket.orvexXN(2)) > 0.1 * reference);
        CRocketStabilityPlotter plotter(nullptr);
        int checked = 0;
        ModalDriver driver([&](QDialog &shown) {
            auto &dialog = static_cast<CRocketStabilityDialog &>(shown);
            const int opening = dialog.stagesTabWidget->currentIndex();
            for (int tab : ExampleFixture::visits(opening)) {
                dialog.stagesTabWidget->setCurrentIndex(tab);
                const int stages = tab + 1;
                QCOMPARE(plotter.drawing().stagesToDraw(), stages);
                const double xn = rocket.orvexXN(stages) / reference;
                const double cg = rocket.calculatedCG(stages) / reference;
                // The CP / CG plot: CN, XN and the CG at launch of this combination.
                QCOMPARE(plotter.style().nStyle, 2);
                QVERIFY(within(seriesValue(plotter, 0, 0, 90), rocket.orvexCNa(stages), 1e-9));
                QVERIFY(within(seriesValue(plotter, 1, 1, 45), cg, 1e-9));
                // XN at every angle, 0 and 180 degrees included where CN is 0, is the limit
                // the normal-force slope gives.
                for (int theta : {0, 1, 45, 90, 179, 180})
                    QVERIFY2(within(seriesValue(plotter, 1, 0, theta), xn, 0.01),
                             qPrintable(QStringLiteral("XN %1 at %2 degrees, limit %3")
                                            .arg(seriesValue(plotter, 1, 0, theta))
                                            .arg(theta)
                                            .arg(xn)));
                checkCalibreCurvesOffTheFrame(plotter, dialog.stabilityChart, QStringLiteral("CP plot, tab %1").arg(tab));
                for (int page : {0, 1}) {
                    dialog.plotTabWidget->setCurrentIndex(page);
                    QCoreApplication::processEvents();
                    dialog.grab().save(plotScreenshotPath(
                        QStringLiteral("two_stage-stability-%1-%2")
                            .arg(QLatin1String(kTabNames[tab]), QLatin1String(page == 0 ? "radial" : "cp"))));
                }
                // The static-margin plot: the margin at launch at 0, 1 and 180 degrees.
                plotter.style().nStyle = 1;
                plotter.recalculateData();
                for (int theta : {0, 1, 180})
                    QVERIFY2(within(seriesValue(plotter, 1, 0, theta), xn - cg, 0.01),
                             qPrintable(QStringLiteral("margin %1 at %2 degrees, limit %3")
                                            .arg(seriesValue(plotter, 1, 0, theta))
                                            .arg(theta)
                                            .arg(xn - cg)));
                checkCalibreCurvesOffTheFrame(plotter, dialog.stabilityChart, QStringLiteral("margin plot, tab %1").arg(tab));
                QCoreApplication::processEvents();
                dialog.grab().save(
                    plotScreenshotPath(QStringLiteral("two_stage-stability-%1-margin").arg(QLatin1String(kTabNames[tab]))));
                plotter.style().nStyle = 2;
                plotter.recalculateData();
                ++checked;
            }
            QCOMPARE(opening, 1);
        });
        plotter.exec(&rocket);
        QCOMPARE(checked, 4);
    }
};

ORVEX_TEST(TestStagedAnalyses)
#include "tst_StagedAnalyses.moc"
