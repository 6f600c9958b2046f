#pragma once

#include "PlotTestData.h"
#include "common/MarkupTexts.h"
#include "results/AmbrixPlot.h"

#include <qwt_text_label.h>

#include <QtTest>

// What a plot window shows of a design's or a simulation's name that begins with markup.
namespace plottexts {

// The rows of a test of a shown name: the markup texts.
inline void addNameRows()
{
    QTest::addColumn<QString>("name");
    for (const markuptexts::MarkupText &markup : markuptexts::markupTexts())
        QTest::addRow("%s", markup.name) << markup.text;
}

// The name of a screenshot of the current row.
inline QString screenshotName(const QString &prefix)
{
    return QStringLiteral("%1-%2").arg(prefix, QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'));
}

// The plot of the window shows the title as written, no pixel of the red picture is in its title and
// nothing read the watched one. Saves the window as the screenshot.
inline void checkShownAsWritten(QWidget &window, AmbrixPlot &plot, const QString &title, const QString &screenshot)
{
    window.grab().save(plotScreenshotPath(screenshot));
    QCOMPARE(markuptexts::shownAs(plot.title().text()), title);
    QCOMPARE(markuptexts::redPixels(plot.titleLabel()->grab().toImage()), 0);
    QVERIFY(!markuptexts::watchedPictureOpened());
}

} // namespace plottexts
