#include "SimulationFixture.h"
#include "common/ModalDriver.h"
#include "common/TestMain.h"
#include "results/AmbrixPlot.h"
#include "results/CDragAnalysisDlg.h"
#include "results/CRocketStabilityDialog.h"
#include "svg/QzanSvg.h"
#include "svg/widgets/QzanView.h"

#include <qwt_plot_curve.h>

#include <QtTest>

namespace {

void trigger(OrvexMainWindow &window, const char *action)
{
    window.findChild<QAction *>(QLatin1String(action))->trigger();
}

void saveScreenshot(QWidget &widget, const QString &name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../results/screenshots");
    QDir().mkpath(folder);
    widget.grab().save(QStringLiteral("%1/%2.png").arg(folder, name));
}

// The largest |y| of the plot's curves.
double largestValue(const QwtPlot &plot)
{
    double largest = 0;
    for (QwtPlotItem *item : plot.itemList(QwtPlotItem::Rtti_PlotCurve)) {
        const auto *curve = static_cast<QwtPlotCurve *>(item);
        for (size_t i = 0; i < curve->dataSize(); ++i)
            largest = std::max(largest, std::abs(curve->sample(int(i)).y()));
    }
    return largest;
}

} // namespace

// Rocket > Stability analysis ... and Rocket > CD Analysis ... on a reference design.
class TestRocketAnalysisCommands : public QObject
{
    Q_OBJECT
private slots:
    void theStabilityAnalysisOpensForTheDesign()
    {
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        bool shown = false;
        ModalDriver driver([&](QDialog &dialog) {
            auto *window = qobject_cast<CRocketStabilityDialog *>(&dialog);
            QVERIFY(window);
            shown = true;
            QVERIFY(window->baseView->document());
            QCOMPARE(window->stagesTabWidget->isTabEnabled(1), false);
            saveScreenshot(*window, QStringLiteral("CRocketStabilityDialog-design-radial"));
            window->plotTabWidget->setCurrentIndex(1);
            QCOMPARE(window->stabilityChart->itemList(QwtPlotItem::Rtti_PlotCurve).size(), 4);
            QVERIFY(largestValue(*window->stabilityChart) > 0.1);
            saveScreenshot(*window, QStringLiteral("CRocketStabilityDialog-design-plot"));
            window->buttonOk->click();
        });
        trigger(f.window(), "rocketStability_analysisAction");
        QVERIFY(shown);
        QVERIFY(!f.prompts.texts(QStringLiteral("message")).contains(
            QStringLiteral("This command is not available in this version of Orvex.")));
    }

    void theDragAnalysisOpensForTheDesign()
    {
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        bool shown = false;
        ModalDriver driver([&](QDialog &dialog) {
            auto *window = qobject_cast<CDragAnalysisDlg *>(&dialog);
            QVERIFY(window);
            shown = true;
            QVERIFY(window->cdChart->itemList(QwtPlotItem::Rtti_PlotCurve).size() >= 2);
            QVERIFY(largestValue(*window->cdChart) > 0.1);
            saveScreenshot(*window, QStringLiteral("CDragAnalysisDlg-design"));
            window->buttonOk->click();
        });
        trigger(f.window(), "rocketCD_Action");
        QVERIFY2(shown, qPrintable(f.prompts.texts(QStringLiteral("message")).join(" | ")));
    }
};

ORVEX_TEST(TestRocketAnalysisCommands)
#include "tst_RocketAnalysisCommands.moc"
