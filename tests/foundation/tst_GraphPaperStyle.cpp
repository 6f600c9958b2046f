/*
 * Checks that GraphPaperStyle takes colours from a palette, compares field by field and survives a
 * trip through a QzanConfigFile. distinctStyle() supplies a style in which no two colours are
 * alike, so a colour that is skipped or swapped with another shows up as a difference. The saving
 * and loading tests judge their results with equals(), so they mean something only while the test
 * of equals() passes.
 */
#include "common/TestMain.h"
#include "foundation/QzanConfigFile.h"
#include "foundation/widgets/GraphPaperStyle.h"

#include <QTest>

class TestGraphPaperStyle : public QObject
{
    Q_OBJECT

    static GraphPaperStyle distinctStyle()
    {
        GraphPaperStyle style;
        style.backgroundColor = QColor(1, 2, 3);
        style.gridColor = QColor(4, 5, 6);
        style.labelTextColor = QColor(7, 8, 9);
        style.lineColor = QColor(10, 11, 12);
        style.pointColor = QColor(13, 14, 15);
        style.selectedLineColor = QColor(16, 17, 18);
        style.selectedPointColor = QColor(19, 20, 21);
        style.labelFont = QFont("Serif", 11);
        return style;
    }

private slots:
    void fromAPalette()
    {
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(250, 240, 230));
        palette.setColor(QPalette::Shadow, QColor(20, 30, 40));
        const GraphPaperStyle style(palette);
        QCOMPARE(style.backgroundColor, QColor(250, 240, 230));
        QCOMPARE(style.gridColor, QColor(20, 30, 40));
        QCOMPARE(style.labelFont, QFont());
    }

    void equalsComparesTheFontAndEveryColour()
    {
        const GraphPaperStyle style = distinctStyle();
        QVERIFY(style.equals(distinctStyle()));
        // Pointers to members let one loop change a single colour at a time on a fresh copy. The
        // value (99, 99, 99) occurs nowhere in distinctStyle(), so each pass makes a real
        // difference. A colour added to the style needs an entry here to be covered.
        QColor GraphPaperStyle::*const colors[] = {
            &GraphPaperStyle::backgroundColor, &GraphPaperStyle::gridColor,         &GraphPaperStyle::labelTextColor,
            &GraphPaperStyle::lineColor,       &GraphPaperStyle::pointColor,        &GraphPaperStyle::selectedLineColor,
            &GraphPaperStyle::selectedPointColor};
        for (QColor GraphPaperStyle::*color : colors) {
            GraphPaperStyle other = style;
            other.*color = QColor(99, 99, 99);
            QVERIFY(!style.equals(other));
        }
        GraphPaperStyle otherFont = style;
        otherFont.labelFont.setPointSize(20);
        QVERIFY(!style.equals(otherFont));
    }

    void savedAndLoaded()
    {
        QzanConfigFile settings(QString(), "TarvelSettings");
        QVERIFY(distinctStyle().save(settings));
        // The keys are compared as an ordered list, so a renamed, extra or missing key fails here
        // even when save() and load() still agree with each other.
        QCOMPARE(settings.keys("GraphPaperStyle"),
                 QString("GridLabelFont rgbBackground rgbGrid rgbGridLabel rgbLine rgbPoint rgbSelectedLine "
                         "rgbSelectedPoint")
                     .split(' '));
        GraphPaperStyle read;
        QVERIFY(read.load(settings));
        QVERIFY(read.equals(distinctStyle()));
    }

    void missingOrMalformedKeysKeepTheirValues()
    {
        QzanConfigFile settings(QString(), "TarvelSettings");
        // Two numbers do not make a colour, so gridColor must stay (4, 5, 6), while the complete
        // rgbPoint replaces (13, 14, 15). load() still returns true.
        settings.setString("GraphPaperStyle", "rgbGrid", "1,2");
        settings.setString("GraphPaperStyle", "rgbPoint", "30,40,50");
        GraphPaperStyle style = distinctStyle();
        QVERIFY(style.load(settings));
        GraphPaperStyle expected = distinctStyle();
        expected.pointColor = QColor(30, 40, 50);
        QVERIFY(style.equals(expected));
    }
};

ORVEX_TEST(TestGraphPaperStyle)
#include "tst_GraphPaperStyle.moc"
