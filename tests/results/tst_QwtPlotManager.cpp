/*
 * Checks the plot layer from the curve descriptions to what ends up on screen or in a PDF. A test
 * fills a QwtPlotManager with titles, colours and points, then attaches it to an AmbrixPlot or
 * prints it, and reads back axes, curves and legend. Most numeric checks rest on parabolas whose
 * ranges are known, so scales, zoom steps and pans can be calculated. Printed output is judged
 * from outside, by running command-line PDF tools and examining the words or pixels they return.
 * Tests of the wheel, panning and picking need a plot that is attached and shown first.
 */
#include "common/LanguageSetting.h"
#include "common/NumericCheck.h"
#include "common/OutsideTools.h"
#include "common/TestMain.h"
#include "PlotTestData.h"
#include "PlotTexts.h"
#include "results/AmbrixPlot.h"
#include "results/AmbrixPlotInteraction.h"
#include "results/QwtPlotManager.h"

#include <qwt_legend.h>
#include <qwt_legend_label.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_canvas.h>
#include <qwt_scale_div.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>

#include <QImage>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// Titles and colours share the curve's index. The printing test finds each title by its first
// word, so these words must differ from one another.
const char *const kTitles[] = {"Altitude (m)", "Velocity (m/s)", "Thrust (N)", "Mass (g)"};
const QColor kColors[] = {QColor(200, 0, 0), QColor(0, 140, 0), QColor(0, 0, 220), QColor(150, 0, 150)};

// Four curves of very different ranges, one per left axis.
void describeFourCurves(QwtPlotManager &manager)
{
    manager.setTitle(QStringLiteral("Kestrel Nine"));
    manager.setXAxisTitle(QStringLiteral("Time (s)"));
    manager.setLegendPosition(1);
    for (int i = 0; i < 4; ++i) {
        manager.setCurveTitle(i, QLatin1String(kTitles[i]));
        manager.setCurveColor(i, kColors[i]);
        // Curve i has 11 points, x from 0 to 10, with y = -5i + 10^i · x². Curve 0 spans 0 to 100
        // and curve 3 spans -15 to 99985, so a scale shared by mistake shows up at once. The
        // points are destroyed at the end of each pass, long before the manager is attached, so
        // the tests rely on setCurveData() having taken what it needs.
        const PointsData data = parabola(11, std::pow(10.0, i), -5.0 * i);
        manager.setCurveData(i, &data);
    }
}

// The four curves printed into a PDF file at the printer's high resolution, from a plot they are
// attached to or from the manager alone.
struct FourCurvePrint
{
    // The order of the members counts: the path is built from the folder, which must therefore
    // come first, and the manager is destroyed before the plot it may be attached to.
    AmbrixPlot plot;
    QwtPlotManager manager;
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("plot.pdf"));

    FourCurvePrint()
    {
        plot.resize(820, 520);
        describeFourCurves(manager);
    }
    // Without attaching, the manager has to print from its own descriptions and the plot here
    // stays unused. The printer is local, so it is gone before a caller opens the PDF.
    bool print(bool attached, int colorMode)
    {
        if (attached)
            manager.attachToPlot(&plot);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setColorMode(QPrinter::ColorMode(colorMode));
        return manager.printTo(&printer);
    }
};

// The spans of the bottom axis and the four left axes.
QVector<double> spans(const AmbrixPlot &plot)
{
    // Index 0 is the bottom axis and index i + 1 is left axis i. intervals() uses the same order,
    // so results of the two can be compared by index.
    QVector<double> widths{plot.axisScaleDiv(QwtPlot::xBottom).range()};
    for (int i = 0; i < AmbrixPlot::LeftAxisCount; ++i)
        widths.append(plot.leftAxisInterval(i).width());
    return widths;
}

QVector<QwtInterval> intervals(const AmbrixPlot &plot)
{
    QVector<QwtInterval> all{plot.axisScaleDiv(QwtPlot::xBottom).interval()};
    for (int i = 0; i < AmbrixPlot::LeftAxisCount; ++i)
        all.append(plot.leftAxisInterval(i));
    return all;
}

// A delta of 120 is one notch of an ordinary wheel, positive to zoom in. sendEvent() delivers the
// event before it returns, so the axes can be read straight afterwards.
void turnWheel(AmbrixPlot &plot, int delta)
{
    QWidget *canvas = plot.canvas();
    const QPointF centre(canvas->width() / 2.0, canvas->height() / 2.0);
    QWheelEvent event(centre, canvas->mapToGlobal(centre.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &event);
}

struct ShownPlot
{
    // Attaches before showing and replots once the window is exposed, so that scales and canvas
    // maps belong to the final size. A failed QVERIFY leaves only this constructor; the test
    // itself continues.
    ShownPlot()
    {
        plot.resize(820, 520);
        describeFourCurves(manager);
        manager.attachToPlot(&plot);
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        plot.replot();
    }
    AmbrixPlot plot;
    QwtPlotManager manager;
};

// Non-white share of a picture of a PDF's first page.
double inkShare(const QString &pdf, const QString &pdftoppm)
{
    // A page that could not be turned into a picture gives -1, which is no valid share, so callers
    // have to rule it out.
    const QImage image = orvextest::pdfPageImage(pdftoppm, pdf, 20);
    if (image.isNull())
        return -1;
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 235)
                ++ink;
    // Pixels with a grey value of 235 or more count as paper, which keeps faint smoothing at the
    // edges of lines out of the share.
    return double(ink) / (image.width() * image.height());
}

} // namespace

// The plot layer: four left axes with their own scales, titles and colours, the legend, printing,
// wheel zoom, the zoom slots with panning, and picking.
class TestQwtPlotManager : public QObject
{
    Q_OBJECT
private slots:
    // Every axis of a plot writes its numbers as the tables beside it do, under every language setting.
    void axisNumbersInTheTablesForm_data()
    {
        QTest::addColumn<QByteArray>("language");
        for (const char *language : {"C", "de_DE.UTF-8", "fr_FR.UTF-8"})
            QTest::newRow(language) << QByteArray(language);
    }
    // German and French write a decimal comma and group thousands, so a label that followed the
    // language would differ from these texts. The bottom axis and the four left ones are checked
    // alike, as the added axes have scale draws of their own.
    void axisNumbersInTheTablesForm()
    {
        QFETCH(QByteArray, language);
        SET_LANGUAGE_OR_SKIP(setting, LC_ALL, language.constData());
        AmbrixPlot plot;
        QList<const QwtScaleDraw *> draws{plot.axisScaleDraw(QwtPlot::xBottom)};
        for (int axis = 0; axis < AmbrixPlot::LeftAxisCount; ++axis)
            draws << plot.leftAxisWidget(axis)->scaleDraw();
        for (const QwtScaleDraw *draw : draws) {
            QCOMPARE(draw->label(0.25).text(), QStringLiteral("0.25"));
            QCOMPARE(draw->label(1000).text(), QStringLiteral("1000"));
            QCOMPARE(draw->label(1356.55).text(), QStringLiteral("1356.55"));
            QCOMPARE(draw->label(-2500).text(), QStringLiteral("-2500"));
        }
    }

    void fourCurvesGiveFourTitledAxesEachScaledToItsCurve()
    {
        ShownPlot f;
        // Starts at the canvas edge and then moves to the left edge of each axis checked, so the
        // loop proves that axis 0 is nearest to the canvas and the others follow outwards.
        int previousLeft = f.plot.canvas()->geometry().left();
        for (int i = 0; i < 4; ++i) {
            QVERIFY2(f.plot.isLeftAxisVisible(i), qPrintable(QString::number(i)));
            QwtScaleWidget *axis = f.plot.leftAxisWidget(i);
            QVERIFY(axis->isVisible());
            QCOMPARE(axis->title().text(), QLatin1String(kTitles[i]));
            QCOMPARE(axis->title().color(), kColors[i]);
            // Each axis covers its own curve, -5i .. -5i + 100·10^i, and not much more.
            const double low = -5.0 * i;
            // For i = 2 the curve runs from -10 to 9990.
            const double high = low + 100.0 * std::pow(10.0, i);
            const QwtInterval interval = f.plot.leftAxisInterval(i);
            QVERIFY2(interval.minValue() <= low && interval.maxValue() >= high,
                     qPrintable(QStringLiteral("axis %1: %2..%3").arg(i).arg(interval.minValue()).arg(interval.maxValue())));
            // Rounding the scale to even steps may widen it, but by less than half. An axis that
            // took over the range of a larger curve would fail here.
            QVERIFY(interval.width() < 1.5 * (high - low));
            // Side by side, each further left, none over the canvas, inside the plot.
            const QRect geometry = axis->geometry();
            QVERIFY2(geometry.right() < previousLeft, qPrintable(QString::number(i)));
            QVERIFY(geometry.left() >= 0);
            previousLeft = geometry.left();
        }
        QVERIFY(!f.plot.axisEnabled(QwtPlot::yRight));
        QVERIFY(!f.plot.axisEnabled(QwtPlot::xTop));
        f.plot.grab().save(plotScreenshotPath(QStringLiteral("AmbrixPlot-four-axes")));
    }

    // Sets 0 and 2 are filled and 1 is left out, which shows that an axis goes with the number of
    // its set and not with how many sets there are.
    void axesWithoutACurveAreHidden()
    {
        AmbrixPlot plot;
        QwtPlotManager manager;
        for (int i : {0, 2}) {
            manager.setCurveTitle(i, QLatin1String(kTitles[i]));
            const PointsData data = parabola(5, 1.0);
            manager.setCurveData(i, &data);
        }
        manager.attachToPlot(&plot);
        QVERIFY(plot.isLeftAxisVisible(0));
        QVERIFY(!plot.isLeftAxisVisible(1));
        QVERIFY(plot.isLeftAxisVisible(2));
        QVERIFY(!plot.isLeftAxisVisible(3));
    }

    void aFifthSetIsNotDrawn()
    {
        AmbrixPlot plot;
        QwtPlotManager manager;
        const PointsData data = parabola(5, 1.0);
        manager.setCurveTitle(4, QStringLiteral("Fifth"));
        manager.setCurveData(4, &data);
        // Here the set exists but the curve number 5 within it is out of range. Of the three calls
        // only the one for set 1 may lead to a drawn curve.
        manager.setCurveData(0, 5, &data);
        manager.setCurveData(1, &data);
        manager.attachToPlot(&plot);
        QCOMPARE(plot.itemList(QwtPlotItem::Rtti_PlotCurve).size(), 1);
    }

    // The magnifier and panner are children of the canvas, which survives clearCurves(). Attaching
    // again must reuse or replace them, or one canvas would hold two of each; the curve must not
    // be doubled either.
    void attachingAgainKeepsOneMagnifierAndOnePanner()
    {
        AmbrixPlot plot;
        QwtPlotManager manager; // no title
        const PointsData data = parabola(5, 1.0);
        manager.setCurveData(0, &data);
        manager.attachToPlot(&plot);
        manager.clearCurves();
        manager.setCurveData(0, &data);
        manager.attachToPlot(&plot);
        QCOMPARE(plot.canvas()->findChildren<AmbrixPlotMagnifier *>().size(), 1);
        QCOMPARE(plot.canvas()->findChildren<AmbrixPlotPanner *>().size(), 1);
        QCOMPARE(plot.itemList(QwtPlotItem::Rtti_PlotCurve).size(), 1);
    }

    // Clearing has to work when there is no plot yet, and the data set afterwards must win. The
    // second parabola has 3 points, the last at x = 2 with y = 2 · 2² = 8, so neither the size nor
    // the value can come from the first one.
    void clearingBeforeAnyPlotLetsTheNextDataIn()
    {
        QwtPlotManager manager;
        const PointsData first = parabola(5, 1.0);
        const PointsData second = parabola(3, 2.0);
        manager.setCurveData(0, &first);
        manager.clearCurves();
        QVERIFY(!manager.curveSet(0).curves[0].curve);
        manager.setCurveData(0, &second);
        AmbrixPlot plot;
        manager.attachToPlot(&plot);
        const QwtPlotCurve *curve = manager.curveSet(0).curves[0].curve;
        QCOMPARE(int(curve->dataSize()), 3);
        QCOMPARE(curve->sample(2), QPointF(2, 8));
    }

    void legendPosition_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("legend");
        QTest::newRow("none") << -1 << false;
        QTest::newRow("left") << 0 << true;
        QTest::newRow("top") << 3 << true;
    }
    void legendPosition()
    {
        QFETCH(int, position);
        QFETCH(bool, legend);
        AmbrixPlot plot;
        QwtPlotManager manager;
        describeFourCurves(manager);
        // Replaces the position chosen by describeFourCurves(). A position of -1 means no legend,
        // and the plot then must not have a legend object at all.
        manager.setLegendPosition(position);
        manager.attachToPlot(&plot);
        QCOMPARE(plot.legend() != nullptr, legend);
    }

    // A curve's title is shown as written in the legend and on its axis, whatever markup it begins
    // with: no picture read, no link drawn. The first curve is on the plot's own left axis, the
    // second on one of the added axes.
    void curveTitlesAreShownAsWritten_data() { plottexts::addNameRows(); }
    void curveTitlesAreShownAsWritten()
    {
        QFETCH(QString, name);
        AmbrixPlot plot;
        plot.resize(820, 520);
        QwtPlotManager manager;
        manager.setLegendPosition(1);
        for (int i = 0; i < 2; ++i) {
            manager.setCurveTitle(i, name);
            manager.setCurveColor(i, kColors[i]);
            const PointsData data = parabola(11, 1.0 + i);
            manager.setCurveData(i, &data);
        }
        // The answer is dropped here; the question is put again after drawing, when it must be
        // false.
        markuptexts::watchedPictureOpened();
        manager.attachToPlot(&plot);
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        // Drawing is what would make a title's markup load a picture, so the plot is really shown
        // and painted before the checks.
        plot.replot();
        plot.grab().save(plotScreenshotPath(plottexts::screenshotName("AmbrixPlot-curve-title")));
        auto *legend = qobject_cast<QwtLegend *>(plot.legend());
        QVERIFY(legend);
        const QList<QwtLegendLabel *> entries = legend->findChildren<QwtLegendLabel *>();
        QCOMPARE(entries.size(), 2);
        for (QwtLegendLabel *entry : entries) {
            QCOMPARE(markuptexts::shownAs(entry->text().text()), name);
            QCOMPARE(markuptexts::redPixels(entry->grab().toImage()), 0);
        }
        for (int i = 0; i < 2; ++i) {
            QwtScaleWidget *axis = plot.leftAxisWidget(i);
            QCOMPARE(markuptexts::shownAs(axis->title().text()), name);
            QCOMPARE(markuptexts::redPixels(axis->grab().toImage()), 0);
        }
        // Asked last, after the grabs above have painted the legend entries and axes once more.
        QVERIFY(!markuptexts::watchedPictureOpened());
    }

    void printingPaintsEveryAxisTitle_data()
    {
        QTest::addColumn<bool>("attached");
        QTest::addColumn<int>("colorMode");
        QTest::newRow("attached plot, colour") << true << int(QPrinter::Color);
        QTest::newRow("attached plot, grayscale") << true << int(QPrinter::GrayScale);
        QTest::newRow("no plot, colour") << false << int(QPrinter::Color);
    }
    void printingPaintsEveryAxisTitle()
    {
        QFETCH(bool, attached);
        QFETCH(int, colorMode);
        REQUIRE_TOOL(pdftotext, "pdftotext");
        FourCurvePrint print;
        QVERIFY(print.print(attached, colorMode));
        const QwtPlotManager &manager = print.manager;
        QString text;
        QVERIFY(orvextest::runTool(pdftotext, {QStringLiteral("-raw"), print.pdf, QStringLiteral("-")}, text));
        // The tool may put the parts of a title on separate lines, so line breaks become spaces
        // before a title such as "Altitude (m)" is looked for.
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        for (const char *title : kTitles)
            QVERIFY2(text.contains(QLatin1String(title)), qPrintable(QStringLiteral("%1 in: %2").arg(title, text)));
        QVERIFY(text.contains(QStringLiteral("Time (s)")));
        // Printing without a plot must leave no trace in the manager: neither a plot nor a curve
        // made for the print may remain.
        if (!attached) {
            QVERIFY(!manager.plot());
            QVERIFY(!manager.curveSet(0).curves[0].curve);
        }
    }

    // The four left axes of a print stand side by side, axis 0 next to the canvas, as on screen: no
    // title or tick label is printed over another.
    void printedAxesStandSideBySide_data()
    {
        printingPaintsEveryAxisTitle_data();
    }
    void printedAxesStandSideBySide()
    {
        QFETCH(bool, attached);
        QFETCH(int, colorMode);
        REQUIRE_TOOL(pdftotext, "pdftotext");
        FourCurvePrint print;
        // The legend repeats the curve titles. With it, the search for a word below could find the
        // legend entry in place of the axis title.
        print.manager.setLegendPosition(-1);
        QVERIFY(print.print(attached, colorMode));
        QList<orvextest::PdfWord> words;
        QVERIFY(orvextest::pdfWords(pdftotext, print.pdf, words));
        const QStringList overlapping = orvextest::overlappingWords(words);
        QVERIFY2(overlapping.isEmpty(), qPrintable(overlapping.join(QStringLiteral(", "))));
        // Each further axis left of the one before it.
        double right = std::numeric_limits<double>::max();
        for (const char *title : kTitles) {
            // The PDF is read word by word, so "Altitude (m)" is looked up as "Altitude".
            const QString name = QString::fromLatin1(title).section(QLatin1Char(' '), 0, 0);
            const auto word = std::find_if(words.cbegin(), words.cend(),
                                           [&name](const orvextest::PdfWord &w) { return w.text == name; });
            QVERIFY2(word != words.cend(), title);
            QVERIFY2(word->box.right() < right, title);
            right = word->box.left();
        }
        // Asked for only now, so that the checks on the words are already done if this second tool
        // is not there.
        REQUIRE_TOOL(pdftoppm, "pdftoppm");
        QVERIFY(orvextest::saveScreenshot(
            orvextest::pdfPageImage(pdftoppm, print.pdf, 60),
            QStringLiteral("printed-plot-%1.png")
                .arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-').remove(','))));
    }

    void grayscaleDropsTheBackgrounds()
    {
        REQUIRE_TOOL(pdftoppm, "pdftoppm");
        QTemporaryDir folder;
        AmbrixPlot plot;
        plot.resize(820, 520);
        QwtPlotManager manager;
        describeFourCurves(manager);
        manager.attachToPlot(&plot);
        // The backgrounds are made dark on the canvas as well as on the plot around it. The canvas
        // colour has a grey value of about 47, far below the limit of 235, so a painted background
        // counts as ink in inkShare().
        plot.setCanvasBackground(QColor(40, 40, 90));
        plot.setAutoFillBackground(true);
        plot.setPalette(QPalette(QColor(60, 60, 60)));
        double share[2] = {0, 0};
        for (int mode : {0, 1}) {
            const QString pdf = folder.filePath(QStringLiteral("plot%1.pdf").arg(mode));
            QPrinter printer(QPrinter::ScreenResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setColorMode(mode == 0 ? QPrinter::Color : QPrinter::GrayScale);
            QVERIFY(manager.printTo(&printer));
            share[mode] = inkShare(pdf, pdftoppm);
        }
        // The dark canvas covers most of the plot in colour; in grayscale only lines and text remain.
        QVERIFY2(share[0] > 0.3, qPrintable(QString::number(share[0])));
        // The lower bound rejects the -1 of an unreadable page, which would otherwise pass as less
        // than 0.1. The colour check needs none, as -1 is not above 0.3.
        QVERIFY2(share[1] >= 0 && share[1] < 0.1, qPrintable(QString::number(share[1])));
    }

    void wheelZoomsByOnePointTwoPerStepAndNeverBeyondTheAttachedView()
    {
        ShownPlot f;
        auto *magnifier = f.plot.canvas()->findChild<AmbrixPlotMagnifier *>();
        QVERIFY(magnifier);
        const QVector<double> before = spans(f.plot);
        const QVector<QwtInterval> attached = intervals(f.plot);
        turnWheel(f.plot, 120);
        turnWheel(f.plot, 120);
        // Two steps give 1 / 1.2² = 1 / 1.44, about 0.694, and each axis must shrink by that same
        // factor.
        QVERIFY_ABSOLUTE(magnifier->scale(), 1.0 / 1.44, 1e-12);
        const QVector<double> zoomed = spans(f.plot);
        for (int i = 0; i < before.size(); ++i)
            QVERIFY_RELATIVE(zoomed.at(i), before.at(i) / 1.44, 1e-9, QStringLiteral("axis %1").arg(i));
        // Two steps back undo the zoom; the third would show 1.2 times the attached view and must
        // have no effect.
        for (int step = 0; step < 3; ++step)
            turnWheel(f.plot, -120);
        QCOMPARE(magnifier->scale(), 1.0);
        const QVector<QwtInterval> back = intervals(f.plot);
        // Comparing both ends, not just the widths, also catches a view that has the right size
        // but has drifted sideways.
        for (int i = 0; i < back.size(); ++i) {
            QVERIFY_ABSOLUTE(back.at(i).minValue(), attached.at(i).minValue(), 1e-9 * attached.at(i).width());
            QVERIFY_ABSOLUTE(back.at(i).maxValue(), attached.at(i).maxValue(), 1e-9 * attached.at(i).width());
        }
    }

    void zoomBaseUndoesZoomAndPanOnEveryAxis()
    {
        ShownPlot f;
        auto *panner = f.plot.canvas()->findChild<AmbrixPlotPanner *>();
        QVERIFY(panner);
        const QVector<QwtInterval> attached = intervals(f.plot);
        // zoomIn() shrinks the view to 0.8 of its span, so two calls leave 0.8² = 0.64. This
        // differs from the wheel's factor.
        f.plot.zoomIn();
        f.plot.zoomIn();
        const QVector<double> zoomed = spans(f.plot);
        for (int i = 0; i < zoomed.size(); ++i)
            QVERIFY_RELATIVE(zoomed.at(i), attached.at(i).width() * 0.64, 1e-9);
        // A pan moves every axis by its pixels: the bottom one by 25, the left ones by 50.
        const QVector<QwtInterval> before = intervals(f.plot);
        // Pixel lengths are taken before the pan and in the same order as intervals(). On a
        // vertical axis the pixels run against the values, which makes pDist() negative, hence the
        // absolute value.
        QVector<double> pixelSpans{std::abs(f.plot.canvasMap(QwtPlot::xBottom).pDist())};
        for (int i = 0; i < AmbrixPlot::LeftAxisCount; ++i)
            pixelSpans.append(std::abs(f.plot.leftAxisMap(i).pDist()));
        panner->moveCanvas(25, -50); // 16 and 32 pixels at scale 0.64
        const QVector<QwtInterval> panned = intervals(f.plot);
        for (int i = 0; i < panned.size(); ++i) {
            const double pixels = i == 0 ? 25 : 50;
            // The expected shift is the pixels moved times the value of one pixel. A bottom axis
            // showing 6.4 s across 640 pixels, for example, would move by 0.25 s for 25 pixels.
            QVERIFY_RELATIVE(std::abs(panned.at(i).minValue() - before.at(i).minValue()),
                             pixels * before.at(i).width() / pixelSpans.at(i), 1e-6, QStringLiteral("axis %1").arg(i));
        }
        // The panner keeps its total in pixels of the unzoomed view, 25 · 0.64 = 16. zoomBase()
        // must set it back to 0, or a later zoom would start from a pan that is no longer shown.
        QVERIFY_ABSOLUTE(panner->totalX(), 16.0, 1e-12);
        f.plot.zoomBase();
        const QVector<QwtInterval> back = intervals(f.plot);
        for (int i = 0; i < back.size(); ++i) {
            const double tolerance = 1e-9 * attached.at(i).width();
            QVERIFY_ABSOLUTE(back.at(i).minValue(), attached.at(i).minValue(), tolerance, QStringLiteral("axis %1").arg(i));
            QVERIFY_ABSOLUTE(back.at(i).maxValue(), attached.at(i).maxValue(), tolerance, QStringLiteral("axis %1").arg(i));
        }
        QCOMPARE(panner->totalX(), 0.0);
    }

    void pickingSelectsOnlyWithinTenPixels_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("selects");
        QTest::newRow("12 px") << 12 << false;
        QTest::newRow("3 px") << 3 << true;
    }
    // The two rows lie on either side of the limit of ten pixels. A click outside it must leave
    // the picker without a selection, shown by -1, and must not emit the signal.
    void pickingSelectsOnlyWithinTenPixels()
    {
        QFETCH(int, offset);
        QFETCH(bool, selects);
        AmbrixPlot plot;
        plot.resize(700, 500);
        QwtPlotManager manager;
        for (int i : {0, 2}) {
            manager.setCurveTitle(i, QLatin1String(kTitles[i]));
            // Axis 0's middle point lies at the bottom, axis 2's halfway up.
            const PointsData data(QVector<QPointF>{{0, 0}, {5, i == 0 ? 0.0 : 150.0}, {10, i == 0 ? 100.0 : 300.0}});
            manager.setCurveData(i, &data);
        }
        manager.attachToPlot(&plot);
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        AmbrixCanvasPicker picker(&plot);
        QSignalSpy spy(&picker, &AmbrixCanvasPicker::pointSelected);
        // Straight below the middle point of the curve on axis 2; the other curves are far away.
        const QwtScaleMap xMap = plot.canvasMap(QwtPlot::xBottom);
        // The map of left axis 2 is needed, since the same value of 150 lies at another height on
        // the scale of axis 0.
        const QwtScaleMap yMap = plot.leftAxisMap(2);
        // Pixel rows count downwards, so adding the offset moves the click below the point.
        const QPoint point(qRound(xMap.transform(5)), qRound(yMap.transform(150.0)) + offset);
        QTest::mouseClick(plot.canvas(), Qt::LeftButton, Qt::NoModifier, point);
        QCOMPARE(spy.count(), selects ? 1 : 0);
        // The middle point has index 1 in its curve. Checking the curve as well shows that the
        // picker measured the distance on the curve's own axis.
        QCOMPARE(picker.selectedPoint(), selects ? 1 : -1);
        if (selects)
            QCOMPARE(picker.selectedCurve(), manager.curveSet(2).curves[0].curve);
    }
};

ORVEX_TEST(TestQwtPlotManager)
#include "tst_QwtPlotManager.moc"
