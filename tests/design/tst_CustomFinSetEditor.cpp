/*
 * Runs the custom fin set editor against a real part and checks that every route to the outline
 * ends in the same points. A test builds a fixture, adds a fin set whose outline is in
 * millimetres, opens the editor and then acts through graph clicks, table cells, buttons or
 * controller calls. The results are read back from the part's point list, from the graph paper and
 * from the point table, which must agree. Message boxes are recorded and answered by the fixture's
 * scripted prompts, so answers are set before the call that asks. Modal dialogs are worked by a
 * ModalDriver that must exist before the dialog opens.
 */
#include "EditorActions.h"
#include "EditorFixture.h"
#include "common/ModalDriver.h"
#include "common/TestMain.h"
#include "components/CCustomFinSet.h"
#include "design/CCustomFinSetController.h"
#include "design/CRocketDesignController.h"
#include "editors/CCustomFinSetEditor.h"
#include "editors/CCustomFinSetTable.h"
#include "editors/CGPointTable.h"
#include "editors/graphPaperChamfer.h"
#include "editors/graphPaperFinSetStyle.h"
#include "foundation/widgets/GraphPaper.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <cmath>

namespace {

using Outline = QVector<QPointF>;

// These texts are compared character for character with the recorded prompts, line breaks
// included, so a change of wording in the editor has to be repeated here.
const QString kTooMany = "There are too many fin plan points in use.\nThere is a limit of 128 points. Please delete "
                         "some plan points and try again.";
const QString kUnplaceable = "Unable to place new vertex.\nTry clicking closer to the line you wish to divide.";
const QString kTooFew = "The fin plan must contain at least 3 points.";
const QString kCrossed = "WARNING: The plan contains one or more crossed lines.";

// Root trailing edge, trailing edge top, tip front, root leading edge (mm).
const Outline kTrapezoid{{60, 0}, {50, 40}, {20, 40}, {0, 0}};
// The same with a right angle at the trailing edge top.
const Outline kSquareCorner{{60, 0}, {60, 40}, {20, 40}, {0, 0}};

// Adds a fin set to the fixture's airframe with the outline given in millimetres, first point at
// the root trailing edge and last at the root leading edge. Call it before opening the editor,
// which takes its points from the part.
CCustomFinSet *addFins(EditorFixture &f, const Outline &outline)
{
    auto *fins = static_cast<CCustomFinSet *>(addPart(f.document.rocket(), f.airframe->attachedParts(),
                                                      PartType::CustomFinSet, "Fins"));
    QList<GPoint *> points;
    for (const QPointF &p : outline)
        points.append(new GPoint(p.x(), p.y()));
    fins->adoptPoints(points);
    fins->setThickness(3);
    fins->setRecalculate(true);
    fins->calculateMass(false);
    return fins;
}

// Copies the coordinates out by value, so outlines compare by position and not by pointer, and a
// copy taken earlier is unaffected by later edits to the points.
Outline outlineOf(const QList<GPoint *> &points)
{
    Outline made;
    for (const GPoint *p : points)
        made.append(QPointF(p->x, p->y));
    return made;
}

// An outline of the given number of points: the root corners and the rest evenly along the tip.
Outline outlineOfCount(int count)
{
    Outline made{{60, 0}, {60, 40}};
    // Two points go before the tip and one after it, hence the 3. A count of 127 gives 124 tip
    // points, and a count of 4 gives a single one at (20, 40), which is the square-corner outline.
    const int tipPoints = count - 3;
    // Starting at 1 avoids repeating the corner (60, 40); the last step lands on x = 20. The 40.0
    // keeps the division in floating point, without which tip points would fall on whole numbers
    // and coincide.
    for (int i = 1; i <= tipPoints; ++i)
        made.append(QPointF(60 - 40.0 * i / tipPoints, 40));
    made.append(QPointF(0, 0));
    return made;
}

// The next chamfer dialog gets the radius and count typed and OK pressed.
ModalDriver chamferWhenAsked(const QString &radius, const QString &count, const QString &screenshot = QString())
{
    // The strings are captured by value because the lambda runs when the dialog appears, after
    // this function has returned and its parameters are gone. Callers keep the returned driver in
    // a named local so that it is still there at that moment.
    return ModalDriver([=](QDialog &dialog) {
        auto *form = qobject_cast<graphPaperChamfer *>(&dialog);
        QVERIFY(form);
        QCOMPARE(dialog.objectName(), QString("gpChamferDlg"));
        form->chamferRadiusEdit->setText(radius);
        form->chamferPointCountEdit->setText(count);
        if (!screenshot.isEmpty())
            QVERIFY(dialog.grab().save(screenshotPath(screenshot)));
        // Accepting ends the dialog's modal loop; until then the click or call that opened it does
        // not return to the test.
        dialog.accept();
    });
}

// The tolerance is absolute and inclusive, so it also works around zero, where QCOMPARE's relative
// comparison of doubles is too strict. A NaN on either side gives false.
bool near(double a, double b, double tolerance)
{
    return std::abs(a - b) <= tolerance;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name. Test functions make their own fixture, so options, prompts and parts do
// not carry over from one test or row to the next.
class TestCustomFinSetEditor : public QObject
{
    Q_OBJECT
private slots:
    void opensWithTheOutlineOnPaperAndInTheTable()
    {
        EditorFixture f;
        CCustomFinSet *fins = addFins(f, kTrapezoid);
        auto *editor = f.open<CCustomFinSetController>(fins);
        QCOMPARE(editor->dialog()->objectName(), QString("CCustomFinSetEditor_gui"));
        QCOMPARE(editor->helpTopic(), QString("Design_ComplexFinSet"));
        QCOMPARE(editor->className(), QString("CustomFinSet"));
        QCOMPARE(outlineOf(editor->paper()->points()), kTrapezoid);
        auto *table = f.widget<CGPointTable>("pointTable");
        QCOMPARE(table->rowCount(), 4);
        QCOMPARE(table->horizontalHeaderItem(0)->text(), QString("X (mm)"));
        QCOMPARE(table->horizontalHeaderItem(1)->text(), QString("Y (mm)"));
        QCOMPARE(table->item(1, 0)->text(), QString("50"));
        QCOMPARE(f.widget<QLabel>("graphUnitsLabel")->text(), QString("Dimensions are in Millimeters"));
        // The root trailing edge slides along the root line; the root leading edge stays put.
        const GPoint *trailing = editor->paper()->points().first();
        const GPoint *leading = editor->paper()->points().last();
        // The paper keeps the outline's order, so first and last are the root corners. Edits and
        // chamfers in the tests below depend on these locks.
        QVERIFY(trailing->lockY && !trailing->lockX);
        QVERIFY(leading->lockX && leading->lockY);
        // The event loop needs a moment to lay out and paint the dialog before it is grabbed.
        QTest::qWait(50);
        QVERIFY(editor->dialog()->grab().save(screenshotPath("CCustomFinSetEditor_gui")));
        auto *tabs = f.widget<QTabWidget>("compEditTabs");
        tabs->setCurrentWidget(f.widget<QWidget>("Plan_points"));
        // With a point selected, the screenshot of the plan page shows the editor in its selected
        // state.
        editor->pointsWindowPointSelected(1);
        QTest::qWait(50);
        QVERIFY(editor->dialog()->grab().save(screenshotPath("CCustomFinSetEditor_plan")));
    }

    void tableShowsSixSignificantDigits()
    {
        EditorFixture f;
        // 1234567 has seven digits, one more than the cell shows, so it is rounded and turns to
        // exponent form. 12.5 fits and gets no trailing zeros.
        CCustomFinSet *fins = addFins(f, {{1234567, 0}, {12.5, 40}, {0, 0}});
        f.open<CCustomFinSetController>(fins);
        auto *table = f.widget<CGPointTable>("pointTable");
        QCOMPARE(table->item(0, 0)->text(), QString("1.23457e+06"));
        QCOMPARE(table->item(1, 0)->text(), QString("12.5"));
    }

    // Expected edges from the perpendicular feet worked out by hand on the trapezoid.
    void clickNearAnEdgeInsertsThere_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        // The index is the place the new point takes in the outline, which is one more than that
        // of the edge's starting point: splitting the edge from point 1 to point 2 gives 2.
        QTest::addColumn<int>("index");
        // The foot on the tip is (35, 40), 2 mm away, well inside the edge from x = 50 to x = 20.
        QTest::newRow("above the tip") << 35.0 << 42.0 << 2;
        QTest::newRow("beside the trailing edge") << 56.0 << 20.0 << 1;
        QTest::newRow("beside the leading edge") << 8.0 << 18.0 << 3;
        // On the root line itself, yet the trailing edge takes it: the perpendicular distance is
        // about 1.94 mm and the foot lies just inside the edge's lower end.
        QTest::newRow("on the root line by the trailing edge") << 58.0 << 0.0 << 1;
        // The leading edge runs along y = 2x, so the foot is (2, 4), about 2.24 mm from the click.
        QTest::newRow("on the body axis line by the leading edge") << 0.0 << 5.0 << 3;
        // Nearest to the root edge, which is never split: the leading edge's foot is nearer than the
        // trailing edge's.
        QTest::newRow("just above the root edge") << 30.0 << 1.0 << 3;
    }
    void clickNearAnEdgeInsertsThere()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(int, index);
        EditorFixture f;
        CCustomFinSet *fins = addFins(f, kTrapezoid);
        auto *editor = f.open<CCustomFinSetController>(fins);
        // The first argument carries the keyboard modifiers, 0 for none; the position is in graph
        // units, here millimetres.
        editor->graphLeftClick(0, x, y);
        Outline expected = kTrapezoid;
        // The new vertex sits where the click was, not at its foot on the edge, so the outline
        // bends to meet it.
        expected.insert(index, QPointF(x, y));
        QCOMPARE(outlineOf(fins->pointList()), expected);
        QCOMPARE(outlineOf(editor->paper()->points()), expected);
        QCOMPARE(f.widget<CGPointTable>("pointTable")->rowCount(), 5);
        // An inserted point becomes the selected one, and the coordinate edits follow it.
        QCOMPARE(editor->selectedPointIndex(), index);
        QCOMPARE(f.widget<QLineEdit>("finCurXEdit")->text().toDouble(), x);
        QVERIFY(f.prompts.texts("message").isEmpty());
    }

    // 5 mm from the tip's trailing corner both the trailing edge and the tip are 5 mm away: the
    // earlier edge, the trailing edge, takes the point.
    void aClickAsNearTwoEdgesSplitsTheEarlier()
    {
        EditorFixture f;
        CCustomFinSet *fins = addFins(f, kSquareCorner);
        auto *editor = f.open<CCustomFinSetController>(fins);
        editor->graphLeftClick(0, 55, 35);
        Outline expected = kSquareCorner;
        // Index 1 is the trailing edge. Had the tie gone to the tip, the point would stand at
        // index 2.
        expected.insert(1, QPointF(55, 35));
        QCOMPARE(outlineOf(fins->pointList()), expected);
    }

    // From (80, 60) the perpendicular feet miss all the edges: on the trailing edge the foot falls
    // at 1.29 of its length, on the leading edge at twice its length, and x = 80 is past the ends
    // of the tip and the root. With no foot to insert at, the editor gives a message and leaves
    // the outline alone.
    void clickFarFromEveryEdgeIsRefused()
    {
        EditorFixture f;
        CCustomFinSet *fins = addFins(f, kTrapezoid);
        auto *editor = f.open<CCustomFinSetController>(fins);
        editor->graphLeftClick(0, 80, 60);
        QCOMPARE(f.prompts.texts("message"), QStringList{kUnplaceable});
        QCOMPARE(f.prompts.titles(), QStringList{"Orvex fin plan"});
        QCOMPARE(outlineOf(fins->pointList()), kTrapezoid);
    }

    // The position is the one that does insert a point when no key is held, so the modifier alone
    // accounts for the unchanged outline.
    void modifiedClicksAreIgnored()
    {
        EditorFixture f;
        CCustomFinSet *fins = addFins(f, kTrapezoid);
        auto *editor = f.open<CCustomFinSetController>(fins);
        editor->graphLeftClick(int(Qt::ControlModifier), 35, 42);
        editor->graphLeftClick(int(Qt::ShiftModifier), 35, 42);
        QCOMPARE(outlineOf(fins->pointList()), kTrapezoid);
    }

    void clickWith128SegmentsIsRefused_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("messages");
        // The outline is closed, so it has as many segments as points. 127 leaves room for one
        // more; 128 is full.
        QTest::newRow("127 points") << 127 << QStringList();
        QTest::newRow("128 points") << 128 << QStringList{kTooMany};
    }
    void clickWith128SegmentsIsRefused()
    {
        QFETCH(int, count);
        QFETCH(QStringList, messages);
        EditorFixture f;
        CCustomFinSet *fins = addFins(f, outlineOfCount(count));
        auto *editor = f.open<CCustomFinSetController>(fins);
        // 1 mm from the trailing edge at x = 60 and 20 mm from the tip, so the click would be
        // placed if the limit allowed it.
        editor->graphLeftClick(0, 59, 20);
        QCOMPARE(f.prompts.texts("message"), messages);
        // Both rows end at 128: the first by taking the point, the second by refusing it.
        QCOMPARE(fins->pointList().size(), 128);
    }

    // One undo has to take the point out of the part, the paper and the table together, so all
    // three are checked.
    void undoAfterAnInsertRemovesThePoint()
    {
        EditorFixture f;
        CCustomFinSet *fins = addFins(f, kTrapezoid);
        auto *editor = f.open<CCustomFinSetController>(fins);
        editor->graphLeftClick(0, 35, 42);
        QCOMPARE(fins->pointList().size(), 5);
        QTest::mouseClick(f.widget<QToolButton>("graphUndo"), Qt::LeftButton);
        QCOMPARE(outlineOf(fins->pointList()), kTrapezoid);
        QCOMPARE(outlineOf(editor->paper()->points()), kTrapezoid);
        QCOMPARE(f.widget<CGPointTable>("pointTable")->rowCount(), 4);
    }

    // The fillet of a right-angle corner: tangent points r / tan 45° from the corner, the arc on the
    // circle of radius r about the point r / sin 45° from the corner on the bisector.
    void chamferRoundsTheCornerWithAFillet()
    {
        EditorFixture f;
        CCustomFinSet *fins = addFins(f, kSquareCorner);
        auto *editor = f.open<CCustomFinSetController>(fins);
        // The chamfer works on the selected point, so the selection comes first. Index 1 is the
        // right-angle corner (60, 40).
        editor->pointsWindowPointSelected(1);
        ModalDriver chamfer = chamferWhenAsked("6.35", "10", "graphPaperChamfer_gui");
        QTest::mouseClick(f.widget<QToolButton>("graphChamfer"), Qt::LeftButton);
        const Outline made = outlineOf(fins->pointList());
        // Ten segments have eleven points, and these replace the one corner point: 4 - 1 + 11 =
        // 14.
        QCOMPARE(made.size(), 4 - 1 + 11);
        const double r = 6.35;
        // 45° is half the corner's angle. Its tangent is 1, so the tangent points lie 6.35 mm from
        // the corner, at (60, 33.65) and (53.65, 40).
        const double tangent = r / std::tan(M_PI / 4);
        const double fromCorner = r / std::sin(M_PI / 4);
        QVERIFY(near(fromCorner, 8.980, 5e-4));
        const QPointF corner(60, 40);
        // The centre lies on the bisector, pointing into the fin (down and to the left).
        const QPointF centre = corner + QPointF(-1, -1) * (fromCorner / std::sqrt(2.0));
        // The arc fills indices 1 to 11 in outline order, from the trailing edge side to the tip
        // side.
        const QPointF first = made[1];
        const QPointF last = made[11];
        QVERIFY(near(first.x(), 60, 1e-9) && near(40 - first.y(), tangent, 1e-9));
        QVERIFY(near(last.y(), 40, 1e-9) && near(60 - last.x(), tangent, 1e-9));
        for (int i = 1; i <= 11; ++i) {
            const QPointF d = made[i] - centre;
            QVERIFY2(near(std::hypot(d.x(), d.y()), r, 1e-9), qPrintable(QString::number(i)));
        }
        QCOMPARE(made.first(), QPointF(60, 0));
        // The tip's front point was at index 2 and has moved up by the ten points gained.
        QCOMPARE(made[12], QPointF(20, 40));
        QCOMPARE(made.last(), QPointF(0, 0));
        // The radius and count used are kept in the global settings.
        QCOMPARE(f.global->fplanLastChamferRadius, 6.35);
        QCOMPARE(f.global->fplanLastChamferCount, 10);
    }

    void chamferEntriesAreKeptInRange_data()
    {
        QTest::addColumn<QString>("radius");
        QTest::addColumn<QString>("count");
        QTest::addColumn<double>("radiusMm");
        QTest::addColumn<int>("segments");
        // Entries outside the range are pulled to its nearest end rather than refused: the radius
        // to at least 0.01 mm, the segment count to between 3 and 50.
        QTest::newRow("radius 0") << "0" << "4" << 0.01 << 4;
        QTest::newRow("count 0") << "2" << "0" << 2.0 << 3;
        QTest::newRow("count 99") << "2" << "99" << 2.0 << 50;
    }
    void chamferEntriesAreKeptInRange()
    {
        QFETCH(QString, radius);
        QFETCH(QString, count);
        QFETCH(double, radiusMm);
        QFETCH(int, segments);
        EditorFixture f;
        CCustomFinSet *fins = addFins(f, kSquareCorner);
        auto *editor = f.open<CCustomFinSetController>(fins);
        editor->pointsWindowPointSelected(1);
        ModalDriver chamfer = chamferWhenAsked(radius, count);
        editor->graphChamfer();
        // The remembered values are the corrected ones, not the text typed.
        QCOMPARE(f.global->fplanLastChamferRadius, radiusMm);
        QCOMPARE(f.global->fplanLastChamferCount, segments);
        const Outline made = outlineOf(fins->pointList());
        QCOMPARE(made.size(), 4 - 1 + segments + 1);
        // At a right angle the tangent length equals the radius, so a radius of 2 puts the first
        // arc point at (60, 38), 2 mm below the corner.
        QVERIFY(near(40 - made[1].y(), radiusMm, 1e-9));
    }

    void chamferOfALockedPointChangesNothing()
    {
        EditorFixture f;
        CCustomFinSet *fins = addFins(f, kSquareCorner);
        auto *editor = f.open<CCustomFinSetController>(fins);
        // Rows 0 and 3 are the root corners, which carry locks. The outline stays as it was and no
        // message is shown.
        for (int row : {0, 3}) {
            editor->pointsWindowPointSelected(row);
            ModalDriver chamfer = chamferWhenAsked("2", "5");
            editor->graphChamfer();
            QCOMPARE(outlineOf(fins->pointList()), kSquareCorner);
        }
        QVERIFY(f.prompts.texts("message").isEmpty());
    }

    void chamferWithoutASelectionWarns()
    {
        EditorFixture f;
        CCustomFinSet *fins = addFins(f, kSquareCorner);
        auto *editor = f.open<CCustomFinSetController>(fins);
        // No ModalDriver is set up here, because the missing selection is reported by a message
        // instead of the chamfer dialog.
        editor->graphChamfer();
        QCOMPARE(f.prompts.texts("message"), QStringList{"There is no point selected to chamfer"});
        QCOMPARE(f.prompts.titles(), QStringList{QString()});
    }

    // The limit applies to the outline as it would be after the chamfer: 120 points, less the
    // corner, plus 51 for 50 segments, makes the 170 in the message. The part and the paper must
    // both be back at the original outline.
    void chamferPastTheLimitIsUndone()
    {
        EditorFixture f;
        const Outline many = outlineOfCount(120);
        CCustomFinSet *fins = addFins(f, many);
        auto *editor = f.open<CCustomFinSetController>(fins);
        editor->pointsWindowPointSelected(1);
        // The tip points are about 0.34 mm apart, so a radius of 0.1 mm fits beside the corner and
        // the count is the only obstacle.
        ModalDriver chamfer = chamferWhenAsked("0.1", "50");
        editor->graphChamfer();
        QCOMPARE(f.prompts.texts("message"),
                 QStringList{"The number of points allowed is 128. You are attempting 170."});
        QCOMPARE(outlineOf(fins->pointList()), many);
        QCOMPARE(outlineOf(editor->paper()->points()), many);
    }

    void inchEditsReachThePartInMillimetres()
    {
        EditorFixture f;
        // The unit is set before the editor opens, as the points and the table headings are made
        // in it. The part itself stays in millimetres: 50.8 mm shows as 2 in.
        f.global->lengthUnit = LengthUnit::Inch;
        CCustomFinSet *fins = addFins(f, {{50.8, 0}, {38.1, 25.4}, {12.7, 25.4}, {0, 0}});
        auto *editor = f.open<CCustomFinSetController>(fins);
        const Outline shown{{2, 0}, {1.5, 1}, {0.5, 1}, {0, 0}};
        // The sizes are compared first because the loop below indexes both lists.
        QCOMPARE(editor->points().size(), shown.size());
        for (int i = 0; i < shown.size(); ++i)
            QVERIFY(near(editor->points()[i]->x, shown[i].x(), 1e-5) && near(editor->points()[i]->y, shown[i].y(), 1e-5));
        auto *table = f.widget<CGPointTable>("pointTable");
        QCOMPARE(table->horizontalHeaderItem(0)->text(), QString("X (In.)"));
        table->item(1, 0)->setText("1.75");
        table->item(1, 1)->setText("1.25");
        // finCurXEdit edits the selected point, so row 2 is selected before typing; only its x
        // changes.
        editor->pointsWindowPointSelected(2);
        type(f.widget<QLineEdit>("finCurXEdit"), "0.625");
        QTest::mouseClick(f.widget<QPushButton>("okButton"), Qt::LeftButton);
        // The points as the editor holds them in inches, the edited ones exactly as typed.
        const Outline inches = outlineOf(editor->points());
        QCOMPARE(inches[1], QPointF(1.75, 1.25));
        QCOMPARE(inches[2].x(), 0.625);
        const Outline stored = outlineOf(fins->pointList());
        QCOMPARE(stored.size(), inches.size());
        for (int i = 0; i < inches.size(); ++i) {
            // Every stored point must be its inch value times 25.4, edited or not; the typed 1.75
            // in becomes 44.45 mm.
            QVERIFY2(near(stored[i].x(), inches[i].x() * 25.4, 1e-9), qPrintable(QString::number(i)));
            QVERIFY2(near(stored[i].y(), inches[i].y() * 25.4, 1e-9), qPrintable(QString::number(i)));
        }
    }

    // Edits reach the part at once, before OK, so Cancel has to restore the outline actively. The
    // two edits, an insertion and a move, change both the number of points and their positions.
    void cancelPutsTheOutlineBack()
    {
        EditorFixture f;
        CCustomFinSet *fins = addFins(f, kTrapezoid);
        auto *editor = f.open<CCustomFinSetController>(fins);
        editor->graphLeftClick(0, 35, 42);
        editor->pointsWindowPointChanged(1, 55, 30);
        // Without this check the test would also pass if neither edit had reached the part.
        QVERIFY(outlineOf(fins->pointList()) != kTrapezoid);
        f.prompts.answer(int(QzanPromptService::No));
        editor->cancelButtonClicked();
        QCOMPARE(outlineOf(fins->pointList()), kTrapezoid);
    }

    void deletingDownToTwoPointsIsRefused()
    {
        EditorFixture f;
        CCustomFinSet *fins = addFins(f, {{60, 0}, {30, 40}, {0, 0}});
        auto *editor = f.open<CCustomFinSetController>(fins);
        auto *table = f.widget<CGPointTable>("pointTable");
        // The delete button acts on the table's current row. Row 1 is the one point here that is
        // not a root corner, and removing it would leave two.
        table->setCurrentCell(1, 0);
        QTest::mouseClick(f.widget<QPushButton>("deletePointBtn"), Qt::LeftButton);
        QCOMPARE(f.prompts.texts("message"), QStringList{kTooFew});
        QCOMPARE(outlineOf(fins->pointList()), Outline({{60, 0}, {30, 40}, {0, 0}}));
        // The refusal must leave the paper and the table at three points too, not just the part.
        QCOMPARE(outlineOf(editor->paper()->points()), Outline({{60, 0}, {30, 40}, {0, 0}}));
        QCOMPARE(table->rowCount(), 3);
    }

    void deleteRemovesAPointButNotARootPoint()
    {
        EditorFixture f;
        CCustomFinSet *fins = addFins(f, kTrapezoid);
        auto *editor = f.open<CCustomFinSetController>(fins);
        editor->pointsWindowPointDeleted(0);
        // The first call changed nothing, so index 3 is still the root leading edge.
        editor->pointsWindowPointDeleted(3);
        QCOMPARE(outlineOf(fins->pointList()), kTrapezoid);
        editor->pointsWindowPointDeleted(2);
        QCOMPARE(outlineOf(fins->pointList()), Outline({{60, 0}, {50, 40}, {0, 0}}));
        QCOMPARE(f.widget<CGPointTable>("pointTable")->rowCount(), 3);
    }

    // With the tip's front at (70, 20), the leading edge crosses the trailing edge at (56, 16).
    // The editor stores such an outline and only warns, and the warning clears once the point is
    // moved back.
    void crossedLinesWarnButAreKept()
    {
        EditorFixture f;
        CCustomFinSet *fins = addFins(f, kTrapezoid);
        auto *editor = f.open<CCustomFinSetController>(fins);
        auto *warning = f.widget<QLabel>("warningLabel");
        // The tip's front moved behind the trailing edge makes a bow tie.
        editor->pointsWindowPointChanged(2, 70, 20);
        QCOMPARE(warning->text(), kCrossed);
        QCOMPARE(outlineOf(fins->pointList())[2], QPointF(70, 20));
        editor->pointsWindowPointChanged(2, 20, 40);
        QCOMPARE(warning->text(), QString());
    }

    void unreadableCellIsRefused()
    {
        EditorFixture f;
        CCustomFinSet *fins = addFins(f, kTrapezoid);
        f.open<CCustomFinSetController>(fins);
        auto *table = f.widget<CGPointTable>("pointTable");
        // Setting the item's text triggers the same change handling as typing in the cell.
        table->item(1, 0)->setText("abc");
        QCOMPARE(f.prompts.texts("message"), QStringList{"Invalid XY coordinates. Please try again"});
        QCOMPARE(f.prompts.titles(), QStringList{"Change point"});
        QCOMPARE(outlineOf(fins->pointList()), kTrapezoid);
        // The cell shows the point again rather than the refused text.
        QCOMPARE(table->item(1, 0)->text(), QString("50"));
    }

    // A cell edit to the numbers the table last took does nothing.
    void sameTableNumbersTwiceActOnce()
    {
        EditorFixture f;
        CCustomFinSet *fins = addFins(f, kTrapezoid);
        auto *editor = f.open<CCustomFinSetController>(fins);
        auto *table = f.widget<CGPointTable>("pointTable");
        table->item(1, 0)->setText("45");
        QCOMPARE(outlineOf(fins->pointList())[1], QPointF(45, 40));
        // This moves the point without going through a cell, so the table's last taken numbers
        // remain (45, 40) while the point is at (50, 40). Typing 45 again matches those numbers
        // and is ignored, although it differs from where the point now is.
        editor->pointsWindowPointChanged(1, 50, 40);
        table->item(1, 0)->setText("45");
        QCOMPARE(outlineOf(fins->pointList())[1], QPointF(50, 40));
        QVERIFY(f.prompts.texts("message").isEmpty());
    }

    // A locked coordinate is dropped from the edit without refusing the rest. The trailing edge
    // takes x = 70 but keeps y = 0, and the leading edge keeps both its coordinates.
    void rootPointsKeepTheirLocksWhenEdited()
    {
        EditorFixture f;
        CCustomFinSet *fins = addFins(f, kTrapezoid);
        auto *editor = f.open<CCustomFinSetController>(fins);
        editor->pointsWindowPointChanged(0, 70, 5);
        editor->pointsWindowPointChanged(3, 4, 4);
        const Outline made = outlineOf(fins->pointList());
        QCOMPARE(made.first(), QPointF(70, 0));
        QCOMPARE(made.last(), QPointF(0, 0));
    }

    void arrowKeySelectsTheNextPoint()
    {
        EditorFixture f;
        CCustomFinSet *fins = addFins(f, kTrapezoid);
        auto *editor = f.open<CCustomFinSetController>(fins);
        auto *table = f.widget<CGPointTable>("pointTable");
        // Key events go to the focused table, whose current cell then moves from row 1 to row 2;
        // the editor, the paper and the coordinate edits must follow.
        table->setFocus();
        table->setCurrentCell(1, 0);
        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(editor->selectedPointIndex(), 2);
        QCOMPARE(editor->paper()->selectedIndex(), 2);
        QCOMPARE(f.widget<QLineEdit>("finCurYEdit")->text().toDouble(), 40.0);
    }

    void scaleDoublesTheOutline()
    {
        EditorFixture f;
        CCustomFinSet *fins = addFins(f, kTrapezoid);
        auto *editor = f.open<CCustomFinSetController>(fins);
        // The factor is scripted before graphScale asks for it. Scaling is about the origin, so
        // the root leading edge stays at (0, 0) while (50, 40) goes to (100, 80).
        f.prompts.answer(2.0);
        editor->graphScale();
        Outline doubled;
        for (const QPointF &p : kTrapezoid)
            doubled.append(p * 2);
        QCOMPARE(outlineOf(fins->pointList()), doubled);
        // Cancelling the second request leaves the doubled outline as it is.
        f.prompts.cancel();
        editor->graphScale();
        QCOMPARE(outlineOf(fins->pointList()), doubled);
    }

    void massPerFinIsTheTotalOverTheCount()
    {
        EditorFixture f;
        CCustomFinSet *fins = addFins(f, kTrapezoid);
        fins->setFinCount(4);
        f.open<CCustomFinSetController>(fins);
        // setText emits textChanged but not textEdited, so the mass per fin has to follow changes
        // made by code as well: 10 over 4 fins is 2.5.
        f.widget<QLineEdit>("compCalcMassEdit")->setText("10");
        QCOMPARE(f.widget<QLineEdit>("compCalcMassFinEdit")->text(), QString("2.5"));
    }

    // A new part's grid settings are those of its defaults; OK writes the cells, Cancel restores them.
    void axisTablesShowAndWriteTheGrid()
    {
        EditorFixture f;
        auto *fins = new CCustomFinSet(&f.document.rocket());
        // The expected cell values below are the defaults that a new part has after initialise, so
        // no grid setting is touched before the dialog opens.
        fins->initialise();
        f.airframe->attachedParts().append(fins);
        fins->adoptPoints({new GPoint(60, 0), new GPoint(30, 40), new GPoint(0, 0)});
        auto *editor = f.open<CCustomFinSetController>(fins);
        ModalDriver accepted([](QDialog &dialog) {
            auto *form = qobject_cast<graphPaperFinSetStyle *>(&dialog);
            QVERIFY(form);
            // Rows are units, with inches in row 0 and millimetres in row 2. Column 0 is the
            // automatic step, column 1 the recommended divisions, column 3 the snap size and
            // column 4 the step size. Reordering the columns means changing the indices used here.
            CCustomFinSetTable *x = form->finXAxis;
            QCOMPARE(x->rowCount(), 4);
            QCOMPARE(x->verticalHeaderItem(0)->text(), QString("Inches"));
            QCOMPARE(x->verticalHeaderItem(2)->text(), QString("Millimeters"));
            QCOMPARE(x->horizontalHeaderItem(1)->text(), QString("Recommended number\n of divisions"));
            QVERIFY(!qobject_cast<QCheckBox *>(x->cellWidget(0, 0))->isChecked());
            QVERIFY(!qobject_cast<QCheckBox *>(x->cellWidget(0, 2))->isChecked());
            QCOMPARE(qobject_cast<QLineEdit *>(x->cellWidget(0, 1))->text(), QString("10"));
            QCOMPARE(qobject_cast<QLineEdit *>(x->cellWidget(0, 3))->text(), QString("0.25"));
            QCOMPARE(qobject_cast<QLineEdit *>(x->cellWidget(0, 4))->text(), QString("0.5"));
            QCOMPARE(qobject_cast<QLineEdit *>(x->cellWidget(2, 3))->text(), QString("5"));
            QCOMPARE(qobject_cast<QLineEdit *>(x->cellWidget(2, 4))->text(), QString("10"));
            dialog.resize(712, 600);
            QTest::qWait(20);
            QVERIFY(dialog.grab().save(screenshotPath("graphPaperFinSetStyle_gui")));
            qobject_cast<QLineEdit *>(x->cellWidget(2, 4))->setText("20");
            // A different axis, unit and column from the edit above, so a mix-up between tables or
            // rows would show in the checks after the dialog.
            qobject_cast<QLineEdit *>(form->finYAxis->cellWidget(0, 3))->setText("0.125");
            QTest::mouseClick(form->okButton, Qt::LeftButton);
        });
        // Returns only after the driver has closed the dialog, so the part's settings can be read
        // straight away.
        editor->graphPreferences();
        QCOMPARE(fins->gridSettings(CCustomFinSet::AxisX, LengthUnit::Millimeter).stepSize, 20.0);
        QCOMPARE(fins->gridSettings(CCustomFinSet::AxisY, LengthUnit::Inch).snapSize, 0.125);

        ModalDriver cancelled([](QDialog &dialog) {
            auto *form = qobject_cast<graphPaperFinSetStyle *>(&dialog);
            qobject_cast<QLineEdit *>(form->finXAxis->cellWidget(2, 4))->setText("30");
            qobject_cast<QCheckBox *>(form->finXAxis->cellWidget(2, 0))->setChecked(true);
            // Moves the typed cells into the table's values before Cancel is clicked, so Cancel
            // has to put back values already taken and not merely discard text.
            form->finXAxis->cellsToValues();
            QTest::mouseClick(form->cancelButton, Qt::LeftButton);
        });
        editor->graphPreferences();
        // 20 is what the first dialog accepted, not the default of 10: Cancel goes back to the
        // settings as they were when this dialog opened.
        QCOMPARE(fins->gridSettings(CCustomFinSet::AxisX, LengthUnit::Millimeter).stepSize, 20.0);
        QVERIFY(!fins->gridSettings(CCustomFinSet::AxisX, LengthUnit::Millimeter).autoStep);
    }

    void displayButtonsFollowTheOptions()
    {
        EditorFixture f;
        // The option is switched off before the editor opens, because the button and the paper
        // take their first state from it. After that, one click has to change the option, the
        // button and the paper alike.
        f.global->fplanShowGrid = false;
        CCustomFinSet *fins = addFins(f, kTrapezoid);
        auto *editor = f.open<CCustomFinSetController>(fins);
        auto *button = f.widget<QToolButton>("graphShowGrid");
        QVERIFY(!button->isChecked());
        QVERIFY(!editor->paper()->showGrid());
        button->click();
        QVERIFY(f.global->fplanShowGrid);
        QVERIFY(editor->paper()->showGrid());
        f.widget<QToolButton>("graphDeleteMode")->click();
        QCOMPARE(editor->paper()->mode(), int(GraphPaper::DeleteMode));
    }
};

// The class with Q_OBJECT is declared in this source file, so its moc output is included below,
// after the class definition it needs.
ORVEX_TEST(TestCustomFinSetEditor)
#include "tst_CustomFinSetEditor.moc"
