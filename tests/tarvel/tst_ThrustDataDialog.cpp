/*
 * Drives the thrust data table through its cells, its row for new points and its buttons, and
 * checks what reaches the motor. Fixture writes a motor file, opens it in an editor and triggers
 * the menu command, so its tests begin with the dialog open; the test of a motor without points
 * builds its own editor instead. Input goes in as text, and results are read back from the motor's
 * points, the table and the recorded prompts. A refusal is proved by equal pointValues() before
 * and after, together with the prompt's text or title.
 */
#include "common/ScriptedPrompts.h"
#include "TarvelTestSupport.h"
#include "foundation/UnitConversion.h"
#include "foundation/widgets/GraphPaper.h"
#include "motors/CEngine.h"
#include "motors/CEngineDatabase.h"
#include "tarvel/ThrustDataDialog.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

using namespace tarveltest;

namespace {

// Time in seconds and thrust in newtons. The loaded motor has one point more, at time 0, so table
// row n shows entry n - 1 here: row 2 is the point at 0.5 s with 6 N.
const QList<QPointF> kCurve = {{0.1, 12.0}, {0.5, 6.0}, {1.0, 5.0}, {1.5, 0.0}};

// The motor's points, every value, for comparing before and after.
QList<QList<double>> pointValues(const CEngine &motor)
{
    // Copies the numbers out, so the list stays as it was when the motor's points are later
    // edited, moved or deleted.
    QList<QList<double>> values;
    for (const CEngineDataPoint *point : motor.points())
        values.append({point->time(), point->thrust(), point->mass(), point->cg()});
    return values;
}

} // namespace

// The table of a motor's curve points.
class TestThrustDataDialog : public QObject
{
    Q_OBJECT

    // An editor with one motor of the fixture curve and the thrust data dialog open.
    struct Fixture
    {
        // The order matters: the menu command shows the points of the motor that openFile() made
        // the working one, and the table exists only once the dialog does.
        Fixture()
        {
            const QString path = writeFile(freshDir("thrustdata") + "/motors.eng", raspMotor("TD-1", 12, 25, kCurve));
            QVERIFY(editor->openFile(path));
            editor.window->viewTime_ordered_dataAction->trigger();
            dialog = editor->thrustDataDialog();
            QVERIFY(dialog);
            table = dialog->m_DataList;
        }
        // Asks the editor anew on each call, so a test reads the motor the editor works on at that
        // moment, not one remembered from before an edit.
        const CEngine &motor() const { return *editor->workingEngine(); }
        // Types text into a cell and moves on to another cell, as the keyboard does.
        void type(int row, int column, const QString &text, int nextRow = 0, int nextColumn = 0)
        {
            // The cell is made current first, so that the last step is a real move away from it.
            // The default target is cell 0, 0; typing into that very cell would need another
            // target, or it would not be left.
            table->setCurrentCell(row, column);
            // Sets the item's text directly, which works for read-only cells too: the item's flags
            // only stop the view from opening an editor. Tests that type a mass or a CG therefore
            // switch the automatic curve off themselves.
            table->item(row, column)->setText(text);
            table->setCurrentCell(nextRow, nextColumn);
        }
        // Opens the editor of a cell, as a double click does, and types text into it.
        QLineEdit *typeIntoEditor(int row, int column, const QString &text)
        {
            QTableWidgetItem *cell = table->item(row, column);
            table->setCurrentItem(cell);
            table->editItem(cell);
            // The view makes its cell editor a child of the viewport. For a cell that is not
            // editable none is opened and the result is null, so callers check it before use.
            auto *cellEditor = table->viewport()->findChild<QLineEdit *>();
            // The text is now only in the line edit; the item and the motor still hold the old
            // value until the editor is committed.
            if (cellEditor)
                cellEditor->setText(text);
            return cellEditor;
        }

        // Declared before the editor, so it is built first and destroyed last: the scripted
        // prompts are there for the editor's whole life.
        ScriptedPrompts prompts;
        Editor editor;
        // Owned by the editor, not by the fixture. After the dialog is hidden a test must ask the
        // editor again instead of using this pointer.
        ThrustDataDialog *dialog = nullptr;
        QTableWidget *table = nullptr;
    };

private slots:
    void theTableShowsThePoints()
    {
        Fixture f;
        QCOMPARE(f.dialog->objectName(), QStringLiteral("ThrustDataDialog_gui"));
        QCOMPARE(f.dialog->windowTitle(), QStringLiteral("Thrust Data"));
        QVERIFY(f.dialog->isVisible());
        QCOMPARE(f.dialog->windowModality(), Qt::ApplicationModal);
        // The four points of kCurve and the one at time 0.
        QCOMPARE(f.table->rowCount(), 5);
        QStringList headers;
        for (int column = 0; column < 4; ++column)
            headers << f.table->horizontalHeaderItem(column)->text();
        QCOMPARE(headers, (QStringList{"Time Sec.", "Thrust N", "Mass g", "CG mm"}));
        QCOMPARE(f.dialog->m_AddDataList->verticalHeaderItem(0)->text(), QStringLiteral("Add"));
        QCOMPARE(f.table->item(2, 0)->text(), QStringLiteral("0.500"));
        QCOMPARE(f.table->item(2, 1)->text(), QStringLiteral("6.000"));
        QCOMPARE(f.table->item(2, 3)->text().toDouble(), 35.0);
        // Automatic curves are not typed into.
        QVERIFY(!(f.table->item(1, 2)->flags() & Qt::ItemIsEditable));
        QVERIFY(f.table->item(1, 1)->flags() & Qt::ItemIsEditable);
        QVERIFY(screenshot(f.dialog, QStringLiteral("ThrustDataDialog")));
    }

    void thrustTypedInPoundsForceIsStoredInNewtons()
    {
        Fixture f;
        // Only the display changes to pounds-force; the motor's points stay in newtons, which is
        // why the typed 10 is expected as 44.48222 below.
        f.editor->graphUnitsChanged(ForceUnit::PoundForce);
        QCOMPARE(f.table->horizontalHeaderItem(1)->text(), QStringLiteral("Thrust Lbf."));
        f.type(2, 1, QStringLiteral("10"));
        // 1 lbf = 4.448222 N.
        QVERIFY(qAbs(f.motor().pointAt(2)->thrust() - 44.48222) < 1e-9);
        // The working motor and the database's motor are read separately: the edit has to arrive
        // in both.
        QCOMPARE(f.editor->database()->engines().at(0)->pointAt(2)->thrust(), f.motor().pointAt(2)->thrust());
        // The cell goes on showing the typed number in the chosen unit, not the stored 44.482.
        QCOMPARE(f.table->item(2, 1)->text(), QStringLiteral("10.000"));
    }

    // A value typed and committed with Enter reaches the motor, its totals and the graph at once,
    // while the cell stays current and the dialog open.
    void aCommittedValueIsShownAtOnce()
    {
        Fixture f;
        QLineEdit *editor = f.typeIntoEditor(2, 1, QStringLiteral("20"));
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view closes its editor once the key's event is over.
        QCoreApplication::processEvents();
        QCOMPARE(f.table->currentItem(), f.table->item(2, 1));
        QVERIFY(f.editor->thrustDataDialog());
        QCOMPARE(f.motor().pointAt(2)->thrust(), 20.0);
        // 20 N at 0.5 s now exceeds the 12 N at 0.1 s, so the edited point is the new peak.
        QCOMPARE(f.editor.window->peakThrustEdit->text().toDouble(), 20.0);
        // Looks for a graph point at 0.5 s and 20 N. The order of the graph's points does not
        // matter, and the tolerance allows for rounding on the way to the graph.
        bool drawn = false;
        for (const GPoint *point : f.editor.window->m_GraphPaperControl->points())
            drawn = drawn || (qAbs(point->x - 0.5) < 1e-9 && qAbs(point->y - 20.0) < 1e-9);
        QVERIFY(drawn);
        QCOMPARE(f.table->item(2, 1)->text(), QStringLiteral("20.000"));
    }

    // "Hide this dialog" while a cell is still being edited keeps the value typed.
    void aValueStillInItsEditorIsKeptWhenTheDialogHides()
    {
        Fixture f;
        QLineEdit *editor = f.typeIntoEditor(2, 1, QStringLiteral("7.5"));
        QVERIFY(editor);
        // No Enter is sent before the click, so hiding has to commit the open editor itself;
        // otherwise the motor would keep 6 N.
        f.dialog->m_HideDialogButton->click();
        QCOMPARE(f.motor().pointAt(2)->thrust(), 7.5);
        // The editor gives up the dialog during the click, without waiting for the event loop.
        QVERIFY(!f.editor->thrustDataDialog());
    }

    // The mass fraction follows an edit of the initial mass at once.
    void theMassFractionFollowsTheInitialMass()
    {
        Fixture f;
        const double propellantG = f.motor().propellantMassIn(MassUnit::Gram);
        QLineEdit *initial = f.editor.window->initWtEdit;
        // With an initial mass of four times the propellant, the fraction is 1 / 4, shown as 25
        // percent whatever the propellant weighs.
        initial->setText(QString::number(4 * propellantG));
        // setText() does not emit editingFinished, so the signal that ends a user's edit is sent
        // by hand.
        emit initial->editingFinished();
        QCOMPARE(f.motor().initialMassIn(MassUnit::Gram), 4 * propellantG);
        QCOMPARE(f.editor.window->massFractionEdit->text().toDouble(), 25.0);
    }

    void movingThroughTheTableChangesNothing()
    {
        Fixture f;
        // Pounds-force make the shown text inexact: 6 N appears as 1.349, which reads back as
        // about 6.00065 N. If merely leaving a cell stored its text, the comparison below would
        // fail.
        f.editor->graphUnitsChanged(ForceUnit::PoundForce);
        const QList<QList<double>> before = pointValues(f.motor());
        for (int row = 0; row < f.table->rowCount(); ++row)
            for (int column = 0; column < 4; ++column)
                f.table->setCurrentCell(row, column);
        // Leaves the last cell of the loop as well, so every cell has been both entered and left.
        f.table->setCurrentCell(0, 0);
        QCOMPARE(pointValues(f.motor()), before);
        // Storing a mass or CG cell could also show in the automatic curves or in the file's
        // changed mark, so these are checked besides the numbers.
        QVERIFY(f.motor().autoCalcMass() && f.motor().autoCalcCG());
        QVERIFY(!f.editor->isFileChanged());
    }

    // Mass and CG cells are read-only while their curve is automatic; a mass typed after unticking
    // the automatic curve is stored.
    void massesAreTypedOnlyOnceTheAutomaticCurveIsOff()
    {
        Fixture f;
        QVERIFY(f.motor().autoCalcMass());
        QVERIFY(f.motor().autoCalcCG());
        for (int row = 0; row < f.table->rowCount(); ++row) {
            QVERIFY(!(f.table->item(row, 2)->flags() & Qt::ItemIsEditable));
            QVERIFY(!(f.table->item(row, 3)->flags() & Qt::ItemIsEditable));
        }
        // Switches off the mass curve alone; the CG curve has its own box, autoCalcCGCurve.
        f.editor.window->autoCalcMassCurve->click();
        QVERIFY(!f.motor().autoCalcMass());
        QVERIFY(f.table->item(1, 2)->flags() & Qt::ItemIsEditable);
        f.type(1, 2, QStringLiteral("9.5"));
        QCOMPARE(f.motor().pointAt(1)->mass(), 9.5);
        QVERIFY(!f.motor().autoCalcMass());
        // A text that is no number is left alone.
        f.type(3, 2, QStringLiteral("heavy"));
        // Checks the number of points only: the text must neither add nor remove one.
        QCOMPARE(f.motor().points().size(), 5);
    }

    void theMassColumnFollowsItsUnit()
    {
        Fixture f;
        QComboBox *units = f.editor.window->massUnits;
        units->setCurrentIndex(3);
        // QComboBox emits activated only for a choice made by the user, so setCurrentIndex() alone
        // would not look like one.
        emit units->activated(3);
        QCOMPARE(f.table->horizontalHeaderItem(2)->text(), QStringLiteral("Mass kg"));
        const double before = f.motor().pointAt(2)->mass();
        // Points keep grams whatever the column shows, hence the division by 1000 for kilograms.
        QVERIFY(qAbs(f.table->item(2, 2)->text().toDouble() - before / 1000) < 1e-6);
        f.editor.window->autoCalcMassCurve->click();
        // Typing the shown text again must not replace the stored mass by its rounded display; the
        // next line therefore expects the very same value as before.
        f.type(2, 2, f.table->item(2, 2)->text());
        QCOMPARE(f.motor().pointAt(2)->mass(), before);
        // 0.004 kg is stored as 4 g.
        f.type(2, 2, QStringLiteral("0.004"));
        QCOMPARE(f.motor().pointAt(2)->mass(), 4.0);
    }

    void negativeValuesAreRefused()
    {
        Fixture f;
        const QList<QList<double>> before = pointValues(f.motor());
        f.type(2, 1, QStringLiteral("-3"));
        QCOMPARE(pointValues(f.motor()), before);
        QCOMPARE(f.prompts.titles(), QStringList{QStringLiteral("Invalid data - Tarvel")});
        // The refused text is taken out of the cell again and the stored 6 N is shown.
        QCOMPARE(f.table->item(2, 1)->text(), QStringLiteral("6.000"));
    }

    // A number typed into a cell or the row of a new point out of its bounds is refused, naming it as
    // typed; the curve stays as it was.
    void numbersOutOfTheirBoundsAreRefused_data()
    {
        QTest::addColumn<int>("row"); // -1: the row of a new point
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("problem");
        // The message quotes the text as typed: 1e308 is not written out in digits.
        QTest::newRow("time") << 2 << 0 << "1e308" << "The time 1e308 s of a thrust curve point is more than 1000 s.";
        QTest::newRow("thrust") << 2 << 1 << "2000000"
                                << "The thrust 2000000 N of a thrust curve point is more than 1000000 N.";
        QTest::newRow("negative thrust") << 2 << 1 << "-3" << "The thrust -3 N of a thrust curve point is negative.";
        QTest::newRow("CG") << 2 << 3 << "20000" << "The CG 20000 mm of a curve point is more than 10000 mm.";
        QTest::newRow("new point's time") << -1 << 0 << "5000"
                                          << "The time 5000 s of a thrust curve point is more than 1000 s.";
        QTest::newRow("new point's thrust") << -1 << 1 << "3000000"
                                            << "The thrust 3000000 N of a thrust curve point is more than 1000000 N.";
    }
    void numbersOutOfTheirBoundsAreRefused()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, problem);
        Fixture f;
        // The CG column can be edited only with its automatic curve off, and the item's text would
        // be set regardless of that, so the box is clicked first.
        if (column == 3)
            f.editor.window->autoCalcCGCurve->click();
        // Taken after the click above, so that only the typed number can make a difference.
        const QList<QList<double>> before = pointValues(f.motor());
        if (row >= 0) {
            f.type(row, column, typed);
        } else {
            QTableWidget *input = f.dialog->m_AddDataList;
            // Both required cells get valid values first, then the tested column is overwritten.
            // That leaves exactly one number out of bounds and no missing one, which would bring
            // up a different message.
            input->item(0, 0)->setText(QStringLiteral("0.7"));
            input->item(0, 1)->setText(QStringLiteral("5.5"));
            input->item(0, column)->setText(typed);
            // A click on the header of the input row, labelled Add, is what appends the point.
            emit input->verticalHeader()->sectionClicked(0);
        }
        QCOMPARE(pointValues(f.motor()), before);
        QCOMPARE(f.prompts.texts(QStringLiteral("message")), QStringList{problem});
        QCOMPARE(f.prompts.titles(), QStringList{QStringLiteral("Invalid data - Tarvel")});
        // The picture's name holds only the column, and the rows for a new point use columns 0 and
        // 1 again, so they stop before it.
        if (row < 0)
            return;
        // The box is built here with the expected title and text, to picture the message; the
        // refusal itself was checked through the recorded prompts.
        QMessageBox box(QMessageBox::Information, QStringLiteral("Invalid data - Tarvel"), problem);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(screenshot(&box, QStringLiteral("ValueOutOfBounds-%1").arg(column)));
    }

    // A time typed for a point, or for a new one, that another point has is refused: no two points
    // share one time.
    void aTimeAnotherPointHasIsRefused_data()
    {
        QTest::addColumn<int>("row"); // -1: the row of a new point
        QTest::newRow("a point's time") << 2;
        QTest::newRow("a new point's time") << -1;
    }
    void aTimeAnotherPointHasIsRefused()
    {
        QFETCH(int, row);
        Fixture f;
        const QList<QList<double>> before = pointValues(f.motor());
        if (row >= 0) {
            // 0.1 s is the time of row 1, so the point of row 2 would land on its neighbour.
            f.type(row, 0, QStringLiteral("0.1"));
        } else {
            QTableWidget *input = f.dialog->m_AddDataList;
            input->item(0, 0)->setText(QStringLiteral("0.1"));
            // The thrust is valid, so the shared time is the only reason left to refuse the new
            // point.
            input->item(0, 1)->setText(QStringLiteral("5.5"));
            emit input->verticalHeader()->sectionClicked(0);
        }
        QCOMPARE(pointValues(f.motor()), before);
        QCOMPARE(f.prompts.texts(QStringLiteral("message")),
                 QStringList{"A point of the curve is at 0.1 s already: two points cannot share one time."});
        QCOMPARE(f.prompts.titles(), QStringList{QStringLiteral("Invalid data - Tarvel")});
    }

    // A point's own time typed again, written another way, is its own: nothing is refused or moved.
    void aPointsOwnTimeTypedAgainIsKept_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::newRow("0.5 for 0.500") << 2 << "0.5";
        QTest::newRow("1.0000 for 1.000") << 3 << "1.0000";
    }
    void aPointsOwnTimeTypedAgainIsKept()
    {
        QFETCH(int, row);
        QFETCH(QString, text);
        Fixture f;
        const QList<QList<double>> before = pointValues(f.motor());
        // The text differs from the one shown but the number is equal, so the search for another
        // point with this time must leave out the point being edited.
        f.type(row, 0, text);
        QCOMPARE(f.prompts.texts(QStringLiteral("message")), QStringList());
        QCOMPARE(pointValues(f.motor()), before);
    }

    void typingATimeKeepsThePointsInOrder()
    {
        Fixture f;
        f.type(2, 0, QStringLiteral("1.2"));
        QList<double> times;
        for (const CEngineDataPoint *point : f.motor().points())
            times << point->time();
        // The point from 0.5 s passes the one at 1.0 s and moves from index 2 to index 3.
        QCOMPARE(times, (QList<double>{0, 0.1, 1.0, 1.2, 1.5}));
        // The table is rebuilt in the same order, so the typed time is now found one row further
        // down.
        QCOMPARE(f.table->item(3, 0)->text(), QStringLiteral("1.200"));
    }

    void appendingAPointInsertsItInTimeOrder()
    {
        Fixture f;
        QTableWidget *input = f.dialog->m_AddDataList;
        input->item(0, 0)->setText(QStringLiteral("0.7"));
        input->item(0, 1)->setText(QStringLiteral("5.5"));
        emit input->verticalHeader()->sectionClicked(0);
        QCOMPARE(f.motor().points().size(), 6);
        // 0.7 s lies between 0.5 s at index 2 and 1.0 s, so the new point takes index 3.
        const CEngineDataPoint *added = f.motor().pointAt(3);
        QCOMPARE(added->time(), 0.7);
        QCOMPARE(added->thrust(), 5.5);
        QCOMPARE(f.table->rowCount(), 6);
        // After a successful append the input row is emptied for the next point.
        QVERIFY(input->item(0, 0)->text().isEmpty());
    }

    void appendingAskForWhatIsMissing_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("thrust");
        QTest::addColumn<bool>("ownMass");
        QTest::addColumn<QString>("message");
        QTest::newRow("no time") << "" << "5" << false
                                 << "You must specify at leaste Time and Thrust information. New data was not added.";
        // A text that is no number counts as missing, just like an empty cell.
        QTest::newRow("no thrust") << "0.7" << "x" << false
                                   << "You must specify at leaste Time and Thrust information. New data was not added.";
        // With the automatic mass curve off there is nothing to work the mass out from, so it
        // becomes a required value.
        QTest::newRow("no mass for an own curve") << "0.7" << "5" << true << "You must specify a propellant mass value.";
    }

    void appendingAskForWhatIsMissing()
    {
        QFETCH(QString, time);
        QFETCH(QString, thrust);
        QFETCH(bool, ownMass);
        QFETCH(QString, message);
        Fixture f;
        if (ownMass)
            f.editor.window->autoCalcMassCurve->click();
        QTableWidget *input = f.dialog->m_AddDataList;
        input->item(0, 0)->setText(time);
        input->item(0, 1)->setText(thrust);
        emit input->verticalHeader()->sectionClicked(0);
        QCOMPARE(f.prompts.texts("message"), QStringList{message});
        // Missing input has its own title, with the words in the other order than for a number out
        // of bounds.
        QCOMPARE(f.prompts.titles(), QStringList{QStringLiteral("Tarvel - Invalid data")});
        QCOMPARE(f.motor().points().size(), 5);
    }

    void anAppendedPointKeepsItsTypedMass()
    {
        Fixture f;
        // With the automatic curve off the typed 6.25 has to stay as it is instead of being
        // replaced by a calculated mass.
        f.editor.window->autoCalcMassCurve->click();
        QTableWidget *input = f.dialog->m_AddDataList;
        input->item(0, 0)->setText(QStringLiteral("0.7"));
        input->item(0, 1)->setText(QStringLiteral("5.5"));
        input->item(0, 2)->setText(QStringLiteral("6.25"));
        emit input->verticalHeader()->sectionClicked(0);
        QCOMPARE(f.motor().points().size(), 6);
        QCOMPARE(f.motor().pointAt(3)->mass(), 6.25);
    }

    void appendingToAMotorWithoutPointsStartsTheCurve()
    {
        ScriptedPrompts prompts;
        Editor editor;
        // Set up before the click, because the button opens a modal dialog and the click does not
        // return until that dialog is closed; the driver fills in its fields and presses OK
        // meanwhile.
        ModalDriver driver([](QDialog &dialog) {
            dialog.findChild<QLineEdit *>(QStringLiteral("newBurnTimeEdit"))->setText(QStringLiteral("3"));
            dialog.findChild<QLineEdit *>(QStringLiteral("newPeakThrustEdit"))->setText(QStringLiteral("20"));
            dialog.findChild<QPushButton *>(QStringLiteral("okButton"))->click();
        });
        editor.window->m_AddEngineButton->click();
        QVERIFY(editor->ShowThrustData());
        // The burn time and peak thrust entered for the new motor do not make any points by
        // themselves.
        QCOMPARE(editor->thrustDataDialog()->m_DataList->rowCount(), 0);
        QTableWidget *input = editor->thrustDataDialog()->m_AddDataList;
        input->item(0, 0)->setText(QStringLiteral("0.4"));
        input->item(0, 1)->setText(QStringLiteral("15"));
        emit input->verticalHeader()->sectionClicked(0);
        const CEngine &motor = *editor->workingEngine();
        // One typed point gives three: a start at 0 s, the point at 0.4 s, and an end at the burn
        // time of 3 s with no thrust.
        QCOMPARE(motor.points().size(), 3);
        QCOMPARE(motor.pointAt(0)->time(), 0.0);
        QCOMPARE(motor.pointAt(2)->time(), 3.0);
        QCOMPARE(motor.pointAt(2)->thrust(), 0.0);
    }

    // The first and the last point stay, and the user is told why; a point between them goes.
    void deletingSparesTheFirstAndLastPoints()
    {
        Fixture f;
        const QString kept = QStringLiteral("The first and the last point of a thrust curve cannot be deleted: the "
                                            "curve starts and ends with them.");
        f.table->setCurrentCell(0, 0);
        f.dialog->m_DeleteDataButton->click();
        QCOMPARE(f.prompts.messageTexts(QzanPromptService::Information), QStringList{kept});
        // Row 4 is the last of the five. The current cell's row decides what is deleted, whichever
        // column it is in.
        f.table->setCurrentCell(4, 1);
        f.dialog->m_DeleteDataButton->click();
        QCOMPARE(f.motor().points().size(), 5);
        QCOMPARE(f.prompts.messageTexts(QzanPromptService::Information), QStringList({kept, kept}));
        QCOMPARE(f.prompts.titles(), QStringList({"Invalid data - Tarvel", "Invalid data - Tarvel"}));
        // The message belongs to the dialog, which is application modal, and not to the main
        // window behind it.
        QCOMPARE(f.prompts.calls().last().parent, f.dialog);
        f.table->setCurrentCell(2, 1);
        f.dialog->m_DeleteDataButton->click();
        // Still the two refusals: deleting an inner point asks and reports nothing.
        QCOMPARE(f.prompts.calls().size(), 2);
        QCOMPARE(f.motor().points().size(), 4);
        QCOMPARE(f.table->rowCount(), 4);
        // The point at 0.5 s is gone, so the one at 1.0 s has moved up from index 3 to index 2.
        QCOMPARE(f.motor().pointAt(2)->time(), 1.0);
    }

    void hidingBuildsANewDialogWhereTheLastOneWas()
    {
        Fixture f;
        f.dialog->move(40, 50);
        // A size set by the test, to be found again on the next dialog; it has to be kept outside
        // the dialog that is about to go.
        f.dialog->resize(500, 420);
        f.dialog->m_HideDialogButton->click();
        QVERIFY(!f.editor->thrustDataDialog());
        // Deferred deletions wait for an event loop, which does not run here. Sending them now
        // destroys the hidden dialog before the next one is opened.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        f.editor.window->viewTime_ordered_dataAction->trigger();
        ThrustDataDialog *again = f.editor->thrustDataDialog();
        QVERIFY(again);
        QCOMPARE(again->size(), QSize(500, 420));
        QCOMPARE(again->m_DataList->rowCount(), 5);
        // Shown again while open: the same dialog.
        QVERIFY(f.editor->ShowThrustData());
        QCOMPARE(f.editor->thrustDataDialog(), again);
    }
};

ORVEX_TEST(TestThrustDataDialog)
#include "tst_ThrustDataDialog.moc"
