/*
 * Opens the stability and drag analyses from the main window's actions and inspects their plots
 * while the dialogs are up. Handlers installed before the trigger check the dialog's type, read
 * its charts, save pictures in the first two tests, and press OK so that the command can return.
 * What they find goes into locals that the test checks afterwards. The last test writes a copy of
 * the reference design under names containing markup and follows the name from the file through
 * the rocket to both plot titles.
 */
#include "SimulationFixture.h"
#include "common/MarkupTexts.h"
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

void triggerAnalysisAction(OrvexMainWindow &window, const char *action)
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
    // A plot without curves or points gives 0, so the tests' "greater than 0.1" also fails on an
    // empty chart.
    double largest = 0;
    for (QwtPlotItem *item : plot.itemList(QwtPlotItem::Rtti_PlotCurve)) {
        // The cast holds because itemList was asked for curves only.
        const auto *curve = static_cast<QwtPlotCurve *>(item);
        // The sign is dropped: samples of -0.3 and 0.2 give 0.3. A NaN sample is passed over,
        // since std::max keeps its first argument when the comparison is false.
        for (size_t i = 0; i < curve->dataSize(); ++i)
            largest = std::max(largest, std::abs(curve->sample(int(i)).y()));
    }
    return largest;
}

// A copy of the one-stage reference design named as given, under a file name that begins with markup.
QString designNamed(const QString &name)
{
    QFile reference(ControllerFixture::design(QStringLiteral("single_stage_three_fins.rkt")));
    if (!reference.open(QIODevice::ReadOnly))
        return QString();
    QByteArray text = reference.readAll();
    // The name goes into XML, so it is escaped first: "<b>" is written as "&lt;b&gt;" and read
    // back as "<b>". If the element were not found the copy would keep the old name, which the
    // caller notices when it compares the rocket's name.
    text.replace("<Name>Single stage, three fins</Name>", "<Name>" + name.toHtmlEscaped().toUtf8() + "</Name>");
    const QString path = orvextest::scratchDir(QStringLiteral("design-names")) + QStringLiteral("/<b>Kestrel.rkt");
    QFile copy(path);
    // A short write counts as a failure too. The file is flushed and closed when the function
    // returns, so the caller can read the path at once.
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate) || copy.write(text) != text.size())
        return QString();
    return path;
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
        // The handler accepts whichever dialog opens and checks its type itself. A failed check
        // leaves only the handler, not the test, which is why the flag is set after the cast and
        // checked again after the trigger.
        ModalDriver driver([&](QDialog &dialog) {
            auto *window = qobject_cast<CRocketStabilityDialog *>(&dialog);
            QVERIFY(window);
            shown = true;
            QVERIFY(window->baseView->document());
            // The reference design has one stage, so the second stage's tab has nothing to show.
            QCOMPARE(window->stagesTabWidget->isTabEnabled(1), false);
            saveScreenshot(*window, QStringLiteral("CRocketStabilityDialog-design-radial"));
            window->plotTabWidget->setCurrentIndex(1);
            QCOMPARE(window->stabilityChart->itemList(QwtPlotItem::Rtti_PlotCurve).size(), 4);
            QVERIFY(largestValue(*window->stabilityChart) > 0.1);
            saveScreenshot(*window, QStringLiteral("CRocketStabilityDialog-design-plot"));
            window->buttonOk->click();
        });
        triggerAnalysisAction(f.window(), "rocketStability_analysisAction");
        QVERIFY(shown);
        // Looks for this one message only; other messages do not fail the test.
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
        triggerAnalysisAction(f.window(), "rocketCD_Action");
        // If no drag window appeared, the failure prints the messages raised instead, which
        // usually tell why.
        QVERIFY2(shown, qPrintable(f.prompts.texts(QStringLiteral("message")).join(" | ")));
    }

    // A design read from a file whose name begins with markup: the window's title names the file as
    // written, and both analyses show the design's name as written, reading no picture it names.
    void aDesignsNameIsShownAsWritten_data()
    {
        QTest::addColumn<QString>("name");
        // The row's name is passed as an argument, not as the format, so a percent sign in it is
        // harmless.
        for (const markuptexts::MarkupText &markup : markuptexts::markupTexts())
            QTest::addRow("%s", markup.name) << markup.text;
    }
    void aDesignsNameIsShownAsWritten()
    {
        QFETCH(QString, name);
        SimulationFixture f;
        const QString path = designNamed(name);
        QVERIFY(!path.isEmpty());
        markuptexts::watchedPictureOpened();
        f.controller->fileRead(path);
        QCOMPARE(f.controller->lastFileResult(), 0);
        // Checks the way through the file first, so that a wrong title below points to the display
        // and not to the reading.
        QCOMPARE(f.rocket().name(), name);
        QCOMPARE(f.window().windowTitle(), QString("Orvex Pro - %1").arg(path));
        QStringList titles;
        // Both drivers are set up before either command runs, in the order of the triggers below:
        // drag first, then stability.
        ModalDriver drag([&](QDialog &dialog) {
            auto *window = qobject_cast<CDragAnalysisDlg *>(&dialog);
            QVERIFY(window);
            titles << markuptexts::shownAs(window->cdChart->title().text());
            // The picture is thrown away; taking it makes the window paint its title, which is
            // when a picture named in the markup could be read.
            window->grab();
            window->buttonOk->click();
        });
        ModalDriver stability([&](QDialog &dialog) {
            auto *window = qobject_cast<CRocketStabilityDialog *>(&dialog);
            QVERIFY(window);
            window->plotTabWidget->setCurrentIndex(1);
            titles << markuptexts::shownAs(window->stabilityChart->title().text());
            window->grab();
            window->buttonOk->click();
        });
        triggerAnalysisAction(f.window(), "rocketCD_Action");
        triggerAnalysisAction(f.window(), "rocketStability_analysisAction");
        // One comparison covers both windows: a dialog that did not open leaves the list short,
        // and a swapped order fails as well. For a design named "Kestrel" the titles are "Kestrel
        // - Sustainer" and "Kestrel", a line break and the plot's caption.
        QCOMPARE(titles, QStringList({name + " - Sustainer", name + "\nCN and CP Vs. Angle of attack"}));
        QVERIFY(!markuptexts::watchedPictureOpened());
    }
};

ORVEX_TEST(TestRocketAnalysisCommands)
#include "tst_RocketAnalysisCommands.moc"
