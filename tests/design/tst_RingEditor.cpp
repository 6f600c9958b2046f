/*
 * Tests the ring editor over five usage codes, with automatic sizing on and off and with tubes
 * passing through the ring. The helpers build a ring, put tubes in its way and read the hole table
 * back out of the editor's HTML. A test sets up the tubes and the unit first, then the ring, and
 * opens the editor last, because the form is checked for what it shows on opening. Edits are then
 * made through the widgets and checked on the ring, on the form and in the refreshes recorded by
 * the host.
 */
#include "EditorActions.h"
#include "EditorFixture.h"
#include "ElementComparison.h"
#include "common/TestMain.h"
#include "components/CRing.h"
#include "design/CRingController.h"
#include "editors/CRingEditor.h"
#include "foundation/QzanPromptService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <cmath>

namespace {

// A ring 5 mm long at the front of the airframe, ahead of the motor mount.
CRing *addRing(EditorFixture &f, int usage, bool autoSize)
{
    // The cast is unchecked and relies on addPart making a CRing for this part type. Usage runs
    // from 0 to 4 in these tests.
    auto *ring = static_cast<CRing *>(addPart(f.document.rocket(), f.airframe->attachedParts(), PartType::Ring, "Ring"));
    ring->setUsageCode(usage);
    ring->setAutoSize(autoSize);
    ring->setOD(39);
    ring->setID(20);
    ring->setLen(5);
    ring->setXb(20);
    // Calculated once the last dimension is set, so the tests start from a ring whose derived
    // values match its surroundings. Tests that want holes add their tubes before calling this.
    ring->setRecalculate(true);
    ring->calculateMass(false);
    return ring;
}

// Tubes of the diameters (mm) through the front of the airframe, on a circle of 12 mm around its axis.
void addTubesThroughTheFront(EditorFixture &f, const QList<double> &diameters)
{
    for (int index = 0; index < diameters.size(); ++index) {
        CBodyTube *tube = addTube(f.document.rocket(), f.airframe->attachedParts(), QString("Tube %1").arg(index), true);
        tube->setOD(diameters[index]);
        // Leaves a wall of 0.25 mm, so a 12 mm tube is 11.5 mm inside.
        tube->setID(diameters[index] - 0.5);
        // From position 0, a length of 60 covers the stretch from 20 to 25 where addRing puts its
        // ring.
        tube->setLen(60);
        tube->setXb(0);
        tube->setRadialLoc(12);
        // Spreads the tubes evenly in radians: three tubes stand at 0, 2π/3 and 4π/3. An empty
        // list never gets here.
        tube->setRadialAngle(2 * M_PI * index / diameters.size());
    }
}

// The cells of the first table of an HTML text, read by Qt's own HTML reader, row by row.
QList<QStringList> tableCells(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    QList<QStringList> rows;
    // Only frames directly under the root are looked at, and those that are not tables are passed
    // over. Text without a table gives an empty list.
    for (QTextFrame *frame : document.rootFrame()->childFrames()) {
        auto *table = qobject_cast<QTextTable *>(frame);
        if (!table)
            continue;
        for (int row = 0; row < table->rows(); ++row) {
            QStringList cells;
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCell cell = table->cellAt(row, column);
                QTextCursor cursor = cell.firstCursorPosition();
                // Keeping the anchor at the first position makes the selection cover the cell's
                // whole text.
                cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                cells << cursor.selectedText().trimmed();
            }
            rows << cells;
        }
        // Stops after the first table, so rows of a later one cannot mix in.
        break;
    }
    return rows;
}

} // namespace

class TestRingEditor : public QObject
{
    Q_OBJECT
private slots:
    void helpTopicFollowsTheUsage_data()
    {
        QTest::addColumn<int>("usage");
        QTest::addColumn<QString>("topic");
        QTest::newRow("centering ring") << 0 << "Design_CenteringRing";
        QTest::newRow("bulkhead") << 1 << "Design_Bulkhead";
        QTest::newRow("engine block") << 2 << "Design_EngineBlock";
        QTest::newRow("sleeve") << 3 << "Design_Sleeve";
        QTest::newRow("tube coupler") << 4 << "Design_TubeCoupler";
    }
    void helpTopicFollowsTheUsage()
    {
        QFETCH(int, usage);
        QFETCH(QString, topic);
        EditorFixture f;
        auto *editor = f.open<CRingController>(addRing(f, usage, true));
        QCOMPARE(editor->helpTopic(), topic);
        // The five usages share one form; only the help topic tells them apart here.
        QCOMPARE(editor->dialog()->objectName(), QString("CRingEditor_gui"));
    }

    // Which diameters the automatic sizing takes over, and when the length is a thickness.
    void formFollowsUsageAndAutoSize_data()
    {
        QTest::addColumn<int>("usage");
        QTest::addColumn<bool>("autoSize");
        QTest::addColumn<bool>("odReadOnly");
        QTest::addColumn<bool>("idReadOnly");
        QTest::addColumn<QString>("lengthLabel");
        const char *const names[] = {"centering ring", "bulkhead", "engine block", "sleeve", "tube coupler"};
        // These arrays are indexed by usage. A sized centering ring gives up both diameters, a
        // sleeve only its ID, and the other three only their OD.
        const bool od[] = {true, true, true, false, true};
        const bool id[] = {true, false, false, true, false};
        const char *const label[] = {"Thickness:", "Thickness:", "Length:", "Length:", "Length:"};
        // Makes two rows for a usage, ten in all. By hand, both diameters are free and the length
        // is called a length whatever the usage.
        for (int usage = 0; usage < 5; ++usage) {
            QTest::newRow(qPrintable(QString(names[usage]) + " sized"))
                << usage << true << od[usage] << id[usage] << QString(label[usage]);
            QTest::newRow(qPrintable(QString(names[usage]) + " by hand")) << usage << false << false << false << "Length:";
        }
    }
    void formFollowsUsageAndAutoSize()
    {
        QFETCH(int, usage);
        QFETCH(bool, autoSize);
        QFETCH(bool, odReadOnly);
        QFETCH(bool, idReadOnly);
        QFETCH(QString, lengthLabel);
        EditorFixture f;
        f.open<CRingController>(addRing(f, usage, autoSize));
        QCOMPARE(f.widget<QLineEdit>("ringODEdit")->isReadOnly(), odReadOnly);
        // The slider must follow its field: enabled exactly when the field can be typed in.
        QCOMPARE(f.widget<QSlider>("ringODSlider")->isEnabled(), !odReadOnly);
        QCOMPARE(f.widget<QLineEdit>("ringIDEdit")->isReadOnly(), idReadOnly);
        QCOMPARE(f.widget<QSlider>("ringIDSlider")->isEnabled(), !idReadOnly);
        QVERIFY(!f.widget<QLineEdit>("ringLenEdit")->isReadOnly());
        QCOMPARE(f.widget<QLabel>("ringLenLabel")->text(), lengthLabel);
        // No tubes are added in this test, so the ID row stays on show for the five usages,
        // read-only or not.
        QVERIFY(f.widget<QLineEdit>("ringIDEdit")->isVisible());
    }

    // Clearing the sizing frees the diameters and names the length again, without a recalculation;
    // setting it sizes the ring to the airframe at once.
    void switchingTheAutomaticSizing()
    {
        EditorFixture f;
        // Usage 1 is a bulkhead, whose OD alone is taken over by the sizing.
        CRing *ring = addRing(f, 1, true);
        f.open<CRingController>(ring);
        auto *check = f.widget<QCheckBox>("ringAutoSizeCheck");
        check->click();
        QVERIFY(!ring->autoSize());
        QCOMPARE(f.widget<QLabel>("ringLenLabel")->text(), QString("Length:"));
        QVERIFY(!f.widget<QLineEdit>("ringODEdit")->isReadOnly());
        // An empty list shows that clearing the box changed the form without asking the host for
        // anything.
        QCOMPARE(f.host.refreshes, QList<int>{});
        type(f.widget<QLineEdit>("ringODEdit"), "30");
        QCOMPARE(ring->od(), 30.0);
        // Drops whatever typing the OD recorded, so a refresh found below comes from the second
        // click.
        f.host.refreshes.clear();
        check->click();
        QVERIFY(ring->autoSize());
        // The 30 typed by hand gives way to the airframe's inside diameter, which the field shows
        // as 40.
        QCOMPARE(ring->od(), f.airframe->id());
        QCOMPARE(f.widget<QLineEdit>("ringODEdit")->text().toDouble(), 40.0);
        QCOMPARE(f.widget<QLabel>("ringLenLabel")->text(), QString("Thickness:"));
        QVERIFY(f.host.refreshes.contains(0x41));
    }

    // Three tubes through a sized centering ring: no ID row, and a table of the holes in inches.
    void severalHolesShowTheirTable()
    {
        EditorFixture f;
        // Set before the editor opens, since the table is checked as it stands then. The
        // dimensions given to the parts stay in millimetres.
        f.global->lengthUnit = LengthUnit::Inch;
        addTubesThroughTheFront(f, {10, 12, 14});
        CRing *ring = addRing(f, 0, true);
        QCOMPARE(ring->holeCount(), 3);
        auto *editor = f.open<CRingController>(ring);
        // A single ID cannot describe three holes, so the label, field, unit and slider must all
        // be hidden.
        for (const char *name : {"ringIDLabel", "ringIDEdit", "ringIDUnits", "ringIDSlider"})
            QVERIFY2(f.widget<QWidget>(name)->isHidden(), name);
        // An empty style sheet means the hole widgets are drawn normally, the opposite of the
        // transparent one that a single hole gives them.
        QCOMPARE(f.widget<QWidget>("ringDrilledHolesEdit")->styleSheet(), QString());
        QCOMPARE(f.widget<QWidget>("ringDrilledHolesLabel")->styleSheet(), QString());
        const QList<QStringList> rows = tableCells(f.widget<QTextEdit>("ringDrilledHolesEdit")->toHtml());
        // One heading row and three holes.
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0], (QStringList{"Hole", "Diameter"}));
        const double inches[] = {10 / 25.4, 12 / 25.4, 14 / 25.4};
        // Holes are numbered from 1 in the order the tubes were added. The tolerance of 0.005
        // leaves room for two decimals: 10 mm is 0.3937 in and may be shown as 0.39.
        for (int hole = 0; hole < 3; ++hole) {
            QCOMPARE(rows[hole + 1][0], QString::number(hole + 1));
            // A failed conversion gives 0, so the flag is checked along with the value.
            bool number = false;
            const double shown = rows[hole + 1][1].toDouble(&number);
            QVERIFY2(number && qAbs(shown - inches[hole]) < 0.005, qPrintable(rows[hole + 1][1]));
        }
        QTest::qWait(50);
        QVERIFY(editor->dialog()->grab().save(screenshotPath("CRingEditor_gui")));
    }

    // With one hole the ID is the hole; the hole widgets keep their space but cannot be seen.
    void oneHoleKeepsTheIdRow()
    {
        EditorFixture f;
        addTubesThroughTheFront(f, {18});
        CRing *ring = addRing(f, 0, true);
        QCOMPARE(ring->holeCount(), 1);
        f.open<CRingController>(ring);
        QVERIFY(f.widget<QLineEdit>("ringIDEdit")->isVisible());
        // addRing asked for an ID of 20; the 18 shown is the diameter of the tube passing through.
        QCOMPARE(f.widget<QLineEdit>("ringIDEdit")->text().toDouble(), 18.0);
        for (const char *name : {"ringDrilledHolesLabel", "ringDrilledHolesEdit"}) {
            QVERIFY2(f.widget<QWidget>(name)->isVisible(), name);
            // The sheet selects the widget by its object name, such as #ringDrilledHolesEdit, and
            // makes its text and background transparent. The widget still counts as visible, which
            // keeps its place in the layout.
            QCOMPARE(f.widget<QWidget>(name)->styleSheet(),
                     QString("#%1{color: transparent; background-color: transparent;}").arg(name));
        }
    }

    // Edits, then Cancel without saving: every element as before opening.
    void cancelRestoresTheRing()
    {
        EditorFixture f;
        addTubesThroughTheFront(f, {10, 12, 14});
        CRing *ring = addRing(f, 0, true);
        const QStringList before = elementTexts(*ring);
        auto *editor = f.open<CRingController>(ring);
        // Sizing goes off first, because a sized centering ring has a read-only ID that could not
        // be typed into below.
        f.widget<QCheckBox>("ringAutoSizeCheck")->click();
        type(f.widget<QLineEdit>("ringLenEdit"), "8");
        type(f.widget<QLineEdit>("ringIDEdit"), "11");
        type(f.widget<QLineEdit>("compXbEdit"), "30");
        // Makes sure the edits reached the ring; otherwise the comparison after Cancel would prove
        // nothing.
        QVERIFY(elementTexts(*ring) != before);
        // The answer has to be ready before Cancel asks its question.
        f.prompts.answer(int(QzanPromptService::No));
        editor->cancelButtonClicked();
        // Recalculated as addRing did before the texts were taken, so derived values are compared
        // on equal terms.
        ring->setRecalculate(true);
        ring->calculateMass(false);
        const QString difference = elementDifference(*ring, before);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
};

ORVEX_TEST(TestRingEditor)
#include "tst_RingEditor.moc"
