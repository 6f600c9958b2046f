/*
 * Drives the motor editor through its widgets, synthetic mouse events and direct calls, and checks
 * what reaches the working motor, the database, the panes, the graphs and the saved file. A test
 * that needs a motor file writes it into a fresh folder and opens it; others start from the add
 * button. Answers to questions are queued in ScriptedPrompts before the step that asks, and a
 * ModalDriver stands ready before the call that opens a dialog, as that call returns only once the
 * dialog is closed. Mouse tests turn paper values into whole pixels, so moved points are compared
 * within one pixel.
 */
#include "common/ScriptedPrompts.h"
#include "TarvelTestSupport.h"
#include "foundation/UnitConversion.h"
#include "foundation/widgets/GraphPaper.h"
#include "motors/CEngine.h"
#include "motors/CEngineDatabase.h"
#include "motors/CEngineVendorDatabase.h"
#include "tarvel/NewGraphLimitsDialog.h"

#include <QMouseEvent>
#include <QTest>

#include <cmath>
#include <utility>

using namespace tarveltest;

namespace {

// A curve with a peak, a sustain phase and a tail, for the derived values.
const QList<QPointF> kFixtureCurve = {{0.1, 12.0}, {0.5, 6.0}, {1.5, 5.0}, {1.9, 0.0}};

// The first grid step of 1, 2, 2.5 or 5 times a power of ten above range / divisions.
double firstNiceStepAbove(double range, int divisions)
{
    // Both arguments must be above zero: a range of 0 would make the power 0, and the loop would
    // never end. For a range of 30 in 10 divisions the share is 3 and the power starts at 1; 1, 2
    // and 2.5 are not above 3, so the step is 5.
    const double share = range / divisions;
    for (double power = std::pow(10.0, std::floor(std::log10(share)));; power *= 10) {
        // When no multiple is above the share, the next power of ten decides: a share of 7 passes
        // 1, 2, 2.5 and 5 and ends at 10. The comparison is strict, so a step equal to the share
        // is passed over.
        for (const double multiple : {1.0, 2.0, 2.5, 5.0}) {
            if (multiple * power > share)
                return multiple * power;
        }
    }
}

// Answers the graph limits dialog with the texts and, when unit is not -1, that thrust unit entry.
ModalDriver answerLimits(const QString &time, const QString &thrust, int unit = -1)
{
    // The texts and the unit are captured by value, because the dialog opens after this function
    // has returned and its parameters are gone.
    return ModalDriver([time, thrust, unit](QDialog &dialog) {
        auto *limits = qobject_cast<NewGraphLimitsDialog *>(&dialog);
        QVERIFY(limits);
        if (unit >= 0) {
            // setCurrentIndex() does not emit activated(), which stands for a choice by the user,
            // so the signal is sent by hand. The texts are set after it, so whatever the dialog
            // does on a change of unit, they stand as given.
            limits->newPeakThrustUnits->setCurrentIndex(unit);
            emit limits->newPeakThrustUnits->activated(unit);
        }
        limits->newBurnTimeEdit->setText(time);
        limits->newPeakThrustEdit->setText(thrust);
        limits->okButton->click();
    });
}

QList<QPointF> curveOf(const CEngine &motor)
{
    // The values are copied, so a curve kept from before an edit does not change with the motor.
    // Mass and CG are left out; pointsOf() has them too.
    QList<QPointF> curve;
    for (const CEngineDataPoint *point : motor.points())
        curve.append(QPointF(point->time(), point->thrust()));
    return curve;
}

// The pixel of a paper point.
QPoint pixelOf(GraphPaper *paper, double x, double y)
{
    // The conversion writes its result into the point it is given. The result is a whole pixel, so
    // the way back to a paper value can miss the original by up to a pixel.
    GPoint point(x, y);
    paper->paperToPixel(point);
    return QPoint(point.screenX, point.screenY);
}

// A made-up maker's motor whose curves are its own: a point at 2.389 N that a rounding to the pixel
// would change.
const QByteArray kTamsinMotor =
    "<engine-database><engine-list>\n"
    "<engine mfg=\"Tamsin Rocketry\" code=\"TW-1/4A2R\" dia=\"13\" len=\"45\" initWt=\"4.1\" propWt=\"0.83\" "
    "delays=\"2\" auto-calc-mass=\"0\" auto-calc-cg=\"0\"><data>\n"
    "<eng-data t=\"0\" f=\"0\" m=\"0.83\" cg=\"22.5\"/><eng-data t=\"0.036\" f=\"2.389\" m=\"0.811\" cg=\"22.37\"/>"
    "<eng-data t=\"0.1\" f=\"4.217\" m=\"0.703\" cg=\"21.93\"/><eng-data t=\"0.29\" f=\"1.163\" m=\"0.213\" cg=\"20.4\"/>"
    "<eng-data t=\"0.42\" f=\"0.541\" m=\"0.061\" cg=\"19.8\"/><eng-data t=\"0.5\" f=\"0\" m=\"0\" cg=\"19.5\"/>\n"
    "</data></engine></engine-list></engine-database>\n";

// Every number of every point of the motor's curve.
QVector<QVector<double>> pointsOf(const CEngine &motor)
{
    // The order of the columns is relied on elsewhere: time is 0, thrust 1, mass 2 and CG 3, so
    // that the column of a graph's value is the graph's index plus one.
    QVector<QVector<double>> points;
    for (const CEngineDataPoint *point : motor.points())
        points.append({point->time(), point->thrust(), point->mass(), point->cg()});
    return points;
}

void mouse(GraphPaper *paper, QEvent::Type type, const QPoint &pixel, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // A move is caused by no button. The buttons held during the event are a separate argument: a
    // drag passes the left button with its moves, and a release passes none, as the button is up
    // by then.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pixel, paper->mapToGlobal(pixel), button, buttons, modifiers);
    // sendEvent() returns after the paper has handled the event, so a test can compare the curve
    // on its next line without running the event loop.
    QCoreApplication::sendEvent(paper, &event);
}

// The graphs of the main window by their index in the test tables: thrust, mass, CG.
GraphPaper *graphOf(MainScreen &window, int graph)
{
    // Both arrays and kGraphNames share one order, and a change to one needs the same change to
    // the others. The index must be 0, 1 or 2; it is not checked.
    GraphPaper *papers[] = {window.m_GraphPaperControl, window.m_massCurveGraph, window.m_cgCurveGraph};
    QWidget *tabs[] = {window.basicInfoTab, window.massCurveTab, window.TabPage};
    // The graph's tab is shown, so that the paper has its size.
    window.tabData->setCurrentWidget(tabs[graph]);
    // Pending layout work is done here, before the caller asks the paper for pixels. Positions
    // taken at the old size would miss the points.
    QCoreApplication::processEvents();
    return papers[graph];
}

// Used in the row names, so a failing row tells which graph it was.
const char *const kGraphNames[] = {"thrust", "mass", "CG"};

} // namespace

// The motor panes, the motor list and the curve graphs of the main window.
class TestTarvelEditing : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs this before each test function and each data row, so settings saved by one test
    // do not reach the next. That the file may not exist is no failure.
    void init() { QFile::remove(settingsPath()); }

    void selectingMotorsChangesNothing()
    {
        const QString folder = freshDir("select");
        const QString rasp = writeFile(folder + "/motors.eng", raspMotors(3));
        // The text file is loaded and saved again under another extension, so that the same motors
        // are tried from both kinds of file.
        CEngineDatabase motors;
        motors.setFileName(rasp);
        QVERIFY(motors.load(false));
        motors.setFileName(folder + "/motors.oxe");
        QVERIFY(motors.save());
        for (const QString &path : {rasp, motors.fileName()}) {
            ScriptedPrompts prompts;
            RecordingPlatform platform;
            Editor editor;
            QVERIFY(editor->openFile(path));
            // The rows go forwards, back to the first and end at index 2, the third motor, so
            // motors are both left and entered again.
            for (int row : {1, 2, 0, 2})
                editor.window->m_EngineTable->selectRow(row);
            QCOMPARE(editor->workingEngine()->code(), QStringLiteral("TV-3"));
            // Takes the panes' contents back into the motor. If a field's rounded text replaced
            // the stored number, the file would count as changed here.
            editor->storeEngineEdits();
            QVERIFY2(!editor->isFileChanged(), qPrintable(path));
            // With nothing changed, leaving must not ask whether to save.
            editor->safeExit();
            QVERIFY(prompts.calls().isEmpty());
        }
    }

    void thePanesShowTheSelectedMotor()
    {
        // The 12 and 25 are the propellant mass and the initial mass in grams.
        const QString path = writeFile(freshDir("panes") + "/motors.eng", raspMotor("PN-1", 12, 25, kFixtureCurve));
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(path));
        MainScreen *w = editor.window.get();
        QCOMPARE(w->engCodeEdit->text(), QStringLiteral("PN-1"));
        QCOMPARE(w->engMfgCombo->currentText(), QStringLiteral("Orvex Test"));
        QCOMPARE(w->ejectionEdit->text(), QStringLiteral("3,5"));
        // Compared as a number, so the test does not depend on how many decimals the field shows.
        QCOMPARE(w->diameterEdit->text().toDouble(), 18.0);
        QCOMPARE(w->engTypeCombo->currentText(), QStringLiteral("Unspecified"));
        QCOMPARE(w->totalImpulseUnits->currentText(), QStringLiteral("N-S"));
        QVERIFY(w->m_DeleteEngineButton->isEnabled());
        QVERIFY(w->engCodeEdit->isEnabled());
        QCOMPARE(w->m_GraphPaperControl->title(), QStringLiteral("Thrust curve for Orvex Test PN-1"));
        // Four points come from the fixture; the fifth is the start at 0 s that the reader adds.
        QCOMPARE(w->m_GraphPaperControl->points().size(), 5);
    }

    // A file's stated figures that disagree with its curve are not shown: from the moment it opens, a
    // motor shows its curve's figures.
    void anOpenedMotorShowsItsCurvesFigures()
    {
        const QString path = freshDir("stated") + "/stated.oxe";
        // Each stated figure is wrong on purpose, so a field that takes it from the file fails.
        // The curve gives a total impulse of 3 N-s against the stated 7.77, an average of 5 N
        // against 9.999, a peak of 10 N against 99, and a burn time of 0.6 s against 9.
        writeFile(path, "<engine-database><engine-list>\n"
                        "<engine mfg=\"Orvex Test\" code=\"ST-1\" dia=\"18\" len=\"70\" initWt=\"5\" propWt=\"2\" "
                        "delays=\"3\" Itot=\"7.77\" avgThrust=\"9.999\" peakThrust=\"99\" burn-time=\"9\" "
                        "Isp=\"500\" massFrac=\"99\"><data>\n"
                        "<eng-data t=\"0\" f=\"0\"/><eng-data t=\"0.1\" f=\"10\"/>"
                        "<eng-data t=\"0.5\" f=\"2\"/><eng-data t=\"0.6\" f=\"0\"/>\n"
                        "</data></engine></engine-list></engine-database>\n");
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(path));
        // Trapezoids: 0.1 s rising to 10 N, 0.4 s from 10 N to 2 N, 0.1 s falling to 0; 2 g of 5 g burnt.
        const double impulse = 0.1 * 10 / 2 + 0.4 * (10 + 2) / 2 + 0.1 * 2 / 2;
        // The burnt mass is in kilograms here: 3 / 0.002 / 9.80665 is about 153 s, where the file
        // states 500.
        const double isp = impulse / 0.002 / 9.80665;
        const MainScreen &w = *editor.window;
        // The fields hold rounded text, so each is compared within a tolerance of its own. The
        // mass fraction is in percent: 2 g of 5 g is 40.
        const struct
        {
            const QLineEdit *edit;
            double value;
            double tolerance;
        } shown[] = {{w.totImpulseEdit, impulse, 0.001}, {w.avgThrustEdit, impulse / 0.6, 0.001},
                     {w.peakThrustEdit, 10, 0.001},     {w.burnTimeEdit, 0.6, 0.001},
                     {w.ispEdit, isp, 0.01},            {w.massFractionEdit, 40, 0.01}};
        for (const auto &field : shown) {
            QVERIFY2(qAbs(field.edit->text().toDouble() - field.value) <= field.tolerance,
                     qPrintable(field.edit->objectName() + ": " + field.edit->text()));
        }
        // Opening changes nothing the user would be asked to save.
        QVERIFY(!editor->isFileChanged());
        QVERIFY(screenshot(editor.window.get(), QStringLiteral("MainScreen-curve-figures")));
    }

    void derivedValuesFollowTheCurveAndMasses()
    {
        const QString path = writeFile(freshDir("derived") + "/motors.eng", raspMotor("DV-1", 12, 25, kFixtureCurve));
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(path));
        // Trapezoids from the origin through the fixture's points.
        QList<QPointF> curve = kFixtureCurve;
        // The reader starts the curve at the origin, so the expected curve gets that point as
        // well. Without it the first 0.1 s would be missing from the impulse.
        curve.prepend(QPointF(0, 0));
        double impulse = 0;
        // The four pieces are 0.6, 3.6, 5.5 and 1.0, together 10.7 N-s.
        for (int i = 1; i < curve.size(); ++i)
            impulse += (curve[i].y() + curve[i - 1].y()) / 2 * (curve[i].x() - curve[i - 1].x());
        const double burnTime = 1.9;
        const double g0 = 9.80665;
        // The motor is fetched anew at each call, so the check can be repeated after an edit. Its
        // own numbers must agree closely; the two fields hold rounded text and get more room. With
        // 12 g of propellant the specific impulse is about 90.9 s, and the mass fraction is 48
        // percent of 25 g.
        const auto check = [&](double propellantG, double initialG) {
            const CEngine &motor = *editor->workingEngine();
            QVERIFY(qAbs(motor.totalImpulseIn() - impulse) < 1e-9);
            QVERIFY(qAbs(motor.averageThrustIn() - impulse / burnTime) < 1e-9);
            QCOMPARE(motor.peakThrustIn(), 12.0);
            QCOMPARE(motor.burnTime(), burnTime);
            QVERIFY(qAbs(motor.specificImpulse() - impulse / (propellantG / 1000 * g0)) < 1e-6);
            QVERIFY(qAbs(motor.massFraction() - 100 * propellantG / initialG) < 1e-9);
            QVERIFY(qAbs(editor.window->ispEdit->text().toDouble() - impulse / (propellantG / 1000 * g0)) < 0.01);
            QVERIFY(qAbs(editor.window->totImpulseEdit->text().toDouble() - impulse) < 0.001);
        };
        check(12, 25);
        // A new propellant mass typed into its field changes the values that follow from it.
        QLineEdit *propellant = editor.window->propWtEdit;
        // setText() does not emit editingFinished(), so the signal is sent by hand, as if the user
        // had left the field. Then the edit is stored and the panes are filled again, so that the
        // check finds the new figures in the motor and in the fields.
        propellant->setText(QStringLiteral("15"));
        emit propellant->editingFinished();
        editor->storeEngineEdits();
        editor->refreshPanes();
        // The curve is the same, so impulse, average and peak must not move. The specific impulse
        // falls to about 72.7 s, and the mass fraction rises to 60 percent.
        check(15, 25);
    }

    void newMotorScenario()
    {
        ScriptedPrompts prompts;
        Editor editor;
        // Set up before the click: the dialog runs inside it, and the click returns only when the
        // dialog has closed.
        ModalDriver limits = answerLimits(QStringLiteral("2.5"), QStringLiteral("30"));
        editor.window->m_AddEngineButton->click();
        // No file was opened, so adding the motor has to create the database as well.
        QVERIFY(editor->database());
        QCOMPARE(editor->database()->engineCount(), 1);
        QCOMPARE(editor.window->m_EngineTable->item(0, 0)->text(), QStringLiteral("<New>"));
        QVERIFY(editor->isEngineSelected());
        // The reference is kept through the edits below, so the checks after them need the working
        // motor to stay the same object.
        const CEngine &motor = *editor->workingEngine();
        // While the curve has no points, the motor carries the dialog's two limits as temporary
        // values, from which the graph gets its range.
        QCOMPARE(motor.tempBurnTime(), 2.5);
        QCOMPARE(motor.tempPeakThrustIn(), 30.0);
        QVERIFY(motor.points().isEmpty());

        // Ten fixed divisions of the first nice step above a tenth of each range.
        GraphPaper *paper = editor.window->m_GraphPaperControl;
        const double timeStep = firstNiceStepAbove(2.5, 10);
        const double thrustStep = firstNiceStepAbove(30, 10);
        // The expected step comes from a helper of this file, so its result for 30 N is pinned to
        // a plain number too.
        QCOMPARE(thrustStep, 5.0);
        QCOMPARE(paper->gridStepX(), timeStep);
        QCOMPARE(paper->gridStepY(), thrustStep);
        QCOMPARE(paper->dataWidth(), 10 * timeStep);
        // Ten divisions of 5 N: the paper reaches 50 N, above the 30 N that were asked for.
        QCOMPARE(paper->dataHeight(), 50.0);
        QVERIFY(paper->points().isEmpty());

        // The first point added brings the ends of the curve with it: the origin, and a point of
        // no thrust at the burn time of 2.5 s from the dialog.
        QVERIFY(editor->addThrustPoint(1, 20));
        QCOMPARE(curveOf(motor), (QList<QPointF>{{0, 0}, {1, 20}, {2.5, 0}}));
        QCOMPARE(paper->points().size(), 3);

        // Dragging the first point changes nothing; deleting the first or the last neither.
        QVERIFY(screenshot(editor.window.get(), QStringLiteral("MainScreen-new-motor")));
        // The press falls on the first point, and the move to 0.5 s and 10 N would take it along
        // if it could be dragged.
        const QPoint origin = pixelOf(paper, 0, 0);
        mouse(paper, QEvent::MouseButtonPress, origin, Qt::LeftButton);
        mouse(paper, QEvent::MouseMove, pixelOf(paper, 0.5, 10), Qt::LeftButton);
        mouse(paper, QEvent::MouseButtonRelease, pixelOf(paper, 0.5, 10), Qt::NoButton);
        QCOMPARE(curveOf(motor), (QList<QPointF>{{0, 0}, {1, 20}, {2.5, 0}}));
        // Counted just before the deletes, so that only their messages are looked at.
        const int shownBefore = prompts.calls().size();
        // Index 0 is the start and 2 the end of the three points; only the one between them may be
        // deleted.
        QVERIFY(!editor->deleteThrustPoint(0));
        QVERIFY(!editor->deleteThrustPoint(2));
        QCOMPARE(motor.points().size(), 3);
        // The graph's delete says why, over the main window while the thrust data window is closed.
        QCOMPARE(prompts.calls().size(), shownBefore + 2);
        for (int call = shownBefore; call < shownBefore + 2; ++call) {
            QCOMPARE(prompts.calls().at(call).title, QStringLiteral("Invalid data - Tarvel"));
            QCOMPARE(prompts.calls().at(call).text, QStringLiteral("The first and the last point of a thrust curve "
                                                                   "cannot be deleted: the curve starts and ends with "
                                                                   "them."));
            // The cast gives both sides of the comparison the same pointer type, which QCOMPARE
            // needs.
            QCOMPARE(prompts.calls().at(call).parent, static_cast<QObject *>(editor.window.get()));
        }
        QVERIFY(editor->isFileChanged());
    }

    void theMouseEditsTheThrustCurve()
    {
        // Starts without a file: the motor comes from the add button, with a range of 2 s and 40
        // N.
        ScriptedPrompts prompts;
        Editor editor;
        ModalDriver limits = answerLimits(QStringLiteral("2"), QStringLiteral("40"));
        editor.window->m_AddEngineButton->click();
        GraphPaper *paper = editor.window->m_GraphPaperControl;
        // One pixel in paper units, the precision of the mouse.
        const double dx = 1 / paper->scaleX();
        // The scale is in pixels per paper unit, so its inverse is what one pixel is worth on that
        // axis.
        const double dy = 1 / paper->scaleY();

        // A double click starts the curve at the cursor.
        const QPoint peak = pixelOf(paper, 0.5, 30);
        // The pointer is moved there first, as a real mouse would be before its double click.
        mouse(paper, QEvent::MouseMove, peak, Qt::NoButton);
        mouse(paper, QEvent::MouseButtonDblClick, peak, Qt::LeftButton);
        const CEngine &motor = *editor->workingEngine();
        QCOMPARE(motor.points().size(), 3);
        QVERIFY(qAbs(motor.pointAt(1)->time() - 0.5) <= dx && qAbs(motor.pointAt(1)->thrust() - 30) <= dy);
        // The end of the curve comes from the dialog's burn time and not from a pixel, so it is
        // compared without a tolerance.
        QCOMPARE(motor.pointAt(2)->time(), 2.0);

        // Dragging the middle point moves it.
        mouse(paper, QEvent::MouseButtonPress, pixelOf(paper, motor.pointAt(1)->time(), motor.pointAt(1)->thrust()),
              Qt::LeftButton);
        // The last move and the release share one pixel, so the release itself brings no further
        // movement.
        const QPoint target = pixelOf(paper, 0.8, 20);
        mouse(paper, QEvent::MouseMove, target, Qt::LeftButton);
        mouse(paper, QEvent::MouseButtonRelease, target, Qt::NoButton);
        QVERIFY(qAbs(motor.pointAt(1)->time() - 0.8) <= dx);
        QVERIFY(qAbs(motor.pointAt(1)->thrust() - 20) <= dy);

        // The Delete key asks for the selected point to go.
        QVERIFY(editor->addThrustPoint(1.2, 10));
        // The new point at 1.2 s lies between the dragged one at about 0.8 s and the end at 2 s,
        // which gives it index 2.
        QCOMPARE(motor.points().size(), 4);
        const QPoint third = pixelOf(paper, 1.2, 10);
        // A press and a release without a move between them select the point, and the key below
        // acts on the selection.
        mouse(paper, QEvent::MouseButtonPress, third, Qt::LeftButton);
        mouse(paper, QEvent::MouseButtonRelease, third, Qt::NoButton);
        QCOMPARE(paper->selectedIndex(), 2);
        QTest::keyClick(paper, Qt::Key_Delete);
        // Only the selected point may go: the dragged one must still be at index 1 and the end at
        // index 2.
        QCOMPARE(curveOf(motor).size(), 3);
        QVERIFY(qAbs(motor.pointAt(1)->time() - 0.8) <= dx);
        QCOMPARE(motor.pointAt(2)->time(), 2.0);
    }

    // A click or a double click exactly on a point of any graph of the motor moves nothing: the curve
    // and the file stay as they were, and nothing is asked.
    void aClickOnAPointChangesNothing_data()
    {
        QTest::addColumn<int>("graph");
        QTest::addColumn<bool>("twice");
        // Only the first entry names the pair's type; the list's element type is deduced from it.
        for (const auto &[graph, name] : {std::pair<int, const char *>{0, "thrust"}, {1, "mass"}, {2, "CG"}}) {
            QTest::addRow("%s, click", name) << graph << false;
            QTest::addRow("%s, double click", name) << graph << true;
        }
    }
    void aClickOnAPointChangesNothing()
    {
        QFETCH(int, graph);
        QFETCH(bool, twice);
        const QString path = writeFile(freshDir("click") + "/tamsin.oxe", kTamsinMotor);
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(path));
        // A copy of all four numbers of each point, so a change to mass or CG is noticed as well
        // as one to time or thrust.
        const QVector<QVector<double>> before = pointsOf(*editor->workingEngine());
        QCOMPARE(before.size(), 6);
        GraphPaper *papers[] = {editor.window->m_GraphPaperControl, editor.window->m_massCurveGraph,
                                editor.window->m_cgCurveGraph};
        GraphPaper *paper = papers[graph];
        // The graph's tab is shown, so that the paper has its size.
        QWidget *tabs[] = {editor.window->basicInfoTab, editor.window->massCurveTab, editor.window->TabPage};
        editor.window->tabData->setCurrentWidget(tabs[graph]);
        QCoreApplication::processEvents();
        // A paper without a proper height would put many points on the same few pixels, and the
        // clicks below would tell nothing.
        QVERIFY2(paper->plotRect().height() > 40, qPrintable(QString::number(paper->plotRect().height())));
        int clicked = 0;
        for (int i = 0; i < paper->points().size(); ++i) {
            // The pixel nearest to the point seldom stands for the point's exact value. A click
            // that wrote the pointer's position back would therefore change numbers such as 2.389.
            const QPoint pixel = pixelOf(paper, paper->points().at(i)->x, paper->points().at(i)->y);
            // A point whose pixel is outside the plot cannot be clicked there and is left out; the
            // count after the loop makes sure that enough were tried.
            if (!paper->plotRect().contains(pixel))
                continue;
            ++clicked;
            // The events come in the order Qt gives them for a real mouse: a double click is a
            // press and a release, then the double click event in place of a second press, then
            // another release.
            mouse(paper, QEvent::MouseMove, pixel, Qt::NoButton);
            mouse(paper, QEvent::MouseButtonPress, pixel, Qt::LeftButton);
            mouse(paper, QEvent::MouseButtonRelease, pixel, Qt::NoButton);
            if (twice) {
                mouse(paper, QEvent::MouseButtonDblClick, pixel, Qt::LeftButton);
                mouse(paper, QEvent::MouseButtonRelease, pixel, Qt::NoButton);
            }
            // Compared after each point, so that a failure stops at the click that caused it.
            QCOMPARE(pointsOf(*editor->workingEngine()), before);
        }
        // At least four of the six points must have been clicked, or the loop could pass with
        // nothing tested.
        QVERIFY(clicked >= 4);
        QVERIFY(!editor->isFileChanged());
        // Titles of all prompts are looked at, so neither a question nor a message may have come
        // up.
        QCOMPARE(prompts.titles(), QStringList());
    }

    // A click with Shift or Control held exactly on a point of any graph selects it and moves nothing:
    // the curve and the file stay as they were, and nothing is asked.
    void aModifiedClickOnAPointChangesNothing_data()
    {
        QTest::addColumn<int>("graph");
        QTest::addColumn<int>("modifiers");
        // The modifier travels through the table as an int and is turned back into flags for the
        // events.
        for (int graph = 0; graph < 3; ++graph) {
            QTest::addRow("%s, Shift", kGraphNames[graph]) << graph << int(Qt::ShiftModifier);
            QTest::addRow("%s, Control", kGraphNames[graph]) << graph << int(Qt::ControlModifier);
        }
    }
    void aModifiedClickOnAPointChangesNothing()
    {
        QFETCH(int, graph);
        QFETCH(int, modifiers);
        const QString path = writeFile(freshDir("modclick") + "/tamsin.oxe", kTamsinMotor);
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(path));
        const QVector<QVector<double>> before = pointsOf(*editor->workingEngine());
        // The tab must be shown before any pixel is worked out, which graphOf() sees to.
        GraphPaper *paper = graphOf(*editor.window, graph);
        QVERIFY2(paper->plotRect().height() > 40, qPrintable(QString::number(paper->plotRect().height())));
        int clicked = 0;
        for (int i = 0; i < paper->points().size(); ++i) {
            const QPoint pixel = pixelOf(paper, paper->points().at(i)->x, paper->points().at(i)->y);
            if (!paper->plotRect().contains(pixel))
                continue;
            ++clicked;
            const auto held = Qt::KeyboardModifiers(modifiers);
            // The key is held for the move, the press and the release alike, as it would be on a
            // keyboard.
            mouse(paper, QEvent::MouseMove, pixel, Qt::NoButton, held);
            mouse(paper, QEvent::MouseButtonPress, pixel, Qt::LeftButton, held);
            mouse(paper, QEvent::MouseButtonRelease, pixel, Qt::NoButton, held);
            // The selection uses the index of the paper's points, so it must be the very point
            // clicked and not a neighbour.
            QCOMPARE(paper->selectedIndex(), i);
            QCOMPARE(pointsOf(*editor->workingEngine()), before);
        }
        QVERIFY(clicked >= 4);
        QVERIFY(!editor->isFileChanged());
        QCOMPARE(prompts.titles(), QStringList());
    }

    // A drag of the point at 0.036 s and 2.389 N changes only the coordinate the pointer moved along:
    // straight down its thrust (mass, CG), straight across its time, which the mass and CG graphs do
    // not change; every other number of the curve stays.
    void aDragChangesOnlyTheCoordinateThePointerMoved_data()
    {
        QTest::addColumn<int>("graph");
        QTest::addColumn<QPoint>("offset");
        for (int graph = 0; graph < 3; ++graph) {
            // Screen y grows downwards, so an offset of +12 lowers the value, while +12 in x makes
            // the time later. With one offset always 0, the untouched coordinate can be checked
            // for an exact match.
            QTest::addRow("%s, down", kGraphNames[graph]) << graph << QPoint(0, 12);
            QTest::addRow("%s, across", kGraphNames[graph]) << graph << QPoint(12, 0);
        }
    }
    void aDragChangesOnlyTheCoordinateThePointerMoved()
    {
        QFETCH(int, graph);
        QFETCH(QPoint, offset);
        const QString path = writeFile(freshDir("drag") + "/tamsin.oxe", kTamsinMotor);
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(path));
        const QVector<QVector<double>> before = pointsOf(*editor->workingEngine());
        GraphPaper *paper = graphOf(*editor.window, graph);
        // A copy, not a reference: the drag may change or replace the paper's points, and the
        // position from before it is needed afterwards.
        const GPoint shown = *paper->points().at(1);
        const QPoint from = pixelOf(paper, shown.x, shown.y);
        const QPoint to = from + offset;
        // Both ends must lie in the plot; otherwise the drag would test what happens outside it.
        QVERIFY(paper->plotRect().contains(from) && paper->plotRect().contains(to));
        mouse(paper, QEvent::MouseButtonPress, from, Qt::LeftButton);
        mouse(paper, QEvent::MouseMove, to, Qt::LeftButton);
        mouse(paper, QEvent::MouseButtonRelease, to, Qt::NoButton);
        QCOMPARE(prompts.titles(), QStringList());

        // Starts as the curve before the drag. The one number that may change is checked on its
        // own and then taken over from the result, so the final comparison demands that all the
        // others are exactly as before.
        QVector<QVector<double>> expected = before;
        const QVector<QVector<double>> after = pointsOf(*editor->workingEngine());
        QCOMPARE(after.size(), before.size());
        if (offset.y() != 0) {
            // The value at the pixel the pointer went down to, in the graph's unit, within a pixel.
            const double shownAfter = shown.y - offset.y() / paper->scaleY();
            const double tolerance = 1 / paper->scaleY();
            // Columns as pointsOf() lays them out: thrust is 1, mass 2 and CG 3.
            const int column = graph + 1;
            // The graph may show another unit than the motor stores, so the ratio of the two from
            // before the drag converts the result. Equal units give 1; a stored 0.811 shown as
            // 0.000811 would give 1000. It needs a shown value other than 0, which the point at
            // index 1 has.
            const double storedPerShown = before[1][column] / shown.y;
            QVERIFY2(qAbs(after[1][column] / storedPerShown - shownAfter) <= tolerance,
                     qPrintable(QStringLiteral("%1 against %2").arg(after[1][column] / storedPerShown).arg(shownAfter)));
            expected[1][column] = after[1][column];
        } else if (graph == 0) {
            // Only the thrust graph changes the time. For a drag across the mass or CG graph
            // neither branch runs, and the curve must equal the one before in every number.
            const double timeAfter = shown.x + offset.x() / paper->scaleX();
            QVERIFY2(qAbs(after[1][0] - timeAfter) <= 1 / paper->scaleX(),
                     qPrintable(QStringLiteral("%1 against %2").arg(after[1][0]).arg(timeAfter)));
            expected[1][0] = after[1][0];
        }
        QCOMPARE(after, expected);
        // The file counts as changed exactly when the curve differs, so a drag that has no effect
        // must not lead to a question about saving.
        QCOMPARE(editor->isFileChanged(), after != before);
    }

    // No edit leaves two points at one time: a drag onto another point's time, a double click at it
    // (above the point) and a time typed for a new point are refused, the curve as it was.
    void aTimeAnotherPointHasIsRefused()
    {
        const QString path = writeFile(freshDir("shared") + "/tamsin.oxe", kTamsinMotor);
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(path));
        const QVector<QVector<double>> before = pointsOf(*editor->workingEngine());
        GraphPaper *paper = editor.window->m_GraphPaperControl;
        const QString refusal = QStringLiteral("A point of the curve is at 0.1 s already: two points cannot share one "
                                               "time.");

        // The drag goes straight across, from the point at 0.036 s to the time of the next one, at
        // a height where that next point, at 4.217 N, does not lie.
        const QPoint from = pixelOf(paper, 0.036, 2.389);
        const QPoint onto = pixelOf(paper, 0.1, 2.389);
        // The two times must be more than four pixels apart, so that this is a real drag and not a
        // click that trembles.
        QVERIFY(onto.x() > from.x() + 4);
        mouse(paper, QEvent::MouseButtonPress, from, Qt::LeftButton);
        mouse(paper, QEvent::MouseMove, onto, Qt::LeftButton);
        mouse(paper, QEvent::MouseButtonRelease, onto, Qt::NoButton);
        QCOMPARE(pointsOf(*editor->workingEngine()), before);
        // The whole drag gives one message, not one for each of its events. It names the other
        // point's own time, 0.1 s, not the time the pixel works out to.
        QCOMPARE(prompts.texts("message"), QStringList{refusal});
        // The graph shows the curve as it is.
        QCOMPARE(paper->points().at(1)->x, 0.036);

        // Taking 20 from y goes up the screen. A double click on the point itself would prove
        // nothing, as it changes nothing anyway; above it only the time is the same.
        const QPoint above = pixelOf(paper, 0.42, 0.541) - QPoint(0, 20);
        QVERIFY(paper->plotRect().contains(above));
        mouse(paper, QEvent::MouseMove, above, Qt::NoButton);
        mouse(paper, QEvent::MouseButtonDblClick, above, Qt::LeftButton);
        QCOMPARE(pointsOf(*editor->workingEngine()), before);
        // The recorded messages add up over the test, so the refusal of the drag is still the
        // first.
        QCOMPARE(prompts.texts("message"),
                 QStringList({refusal, "A point of the curve is at 0.42 s already: two points cannot share one time."}));

        // The third way to a shared time, without a pixel: the number is given exactly.
        QVERIFY(!editor->addThrustPoint(0.1, 3));
        QCOMPARE(pointsOf(*editor->workingEngine()), before);
        QCOMPARE(prompts.texts("message").size(), 3);
        QVERIFY(!editor->isFileChanged());
    }

    // A point dragged straight up or down keeps its own time and takes the thrust: its own time is no
    // other point's.
    void aPointDraggedUpKeepsItsTime()
    {
        const QString path = writeFile(freshDir("upright") + "/tamsin.oxe", kTamsinMotor);
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(path));
        GraphPaper *paper = editor.window->m_GraphPaperControl;
        const double dx = 1 / paper->scaleX();
        const double dy = 1 / paper->scaleY();
        // The reference follows the edits, so each pass of the loop reads where the point is now.
        const CEngine &motor = *editor->workingEngine();
        // The point at index 2 starts at 4.217 N and goes to 3.5 N, then on to 1.0 N. The start is
        // read from the motor in each pass, because the first drag leaves the point at a pixel's
        // value and not at exactly 3.5.
        for (const double thrustN : {3.5, 1.0}) {
            const QPoint from = pixelOf(paper, motor.pointAt(2)->time(), motor.pointAt(2)->thrust());
            const QPoint to = pixelOf(paper, motor.pointAt(2)->time(), thrustN);
            // Each drag must cover more than four pixels, so that it is not taken for a click.
            QVERIFY(qAbs(to.y() - from.y()) > 4);
            mouse(paper, QEvent::MouseButtonPress, from, Qt::LeftButton);
            mouse(paper, QEvent::MouseMove, to, Qt::LeftButton);
            mouse(paper, QEvent::MouseButtonRelease, to, Qt::NoButton);
            // The point meets its own time at the end of the drag, and that must not bring the
            // message about a shared time.
            QCOMPARE(prompts.texts("message"), QStringList());
            QCOMPARE(motor.points().size(), 6);
            QVERIFY2(qAbs(motor.pointAt(2)->time() - 0.1) <= dx, qPrintable(QString::number(motor.pointAt(2)->time())));
            QVERIFY2(qAbs(motor.pointAt(2)->thrust() - thrustN) <= dy,
                     qPrintable(QString::number(motor.pointAt(2)->thrust())));
        }
        QVERIFY(editor->isFileChanged());
    }

    void aGraphWithoutRangeRefusesADoubleClick()
    {
        ScriptedPrompts prompts;
        Editor editor;
        // Limits of 0 are accepted for the motor itself, which is still added; they only leave its
        // graph without a range.
        ModalDriver limits = answerLimits(QStringLiteral("0"), QStringLiteral("0"));
        editor.window->m_AddEngineButton->click();
        QCOMPARE(editor->database()->engineCount(), 1);
        // The handler is called directly, since on a paper without a range no pixel stands for a
        // place on the curve.
        editor->HandleGraphPaperEvents(GraphPaper::DoubleClick);
        QCOMPARE(prompts.titles(), QStringList{QStringLiteral("Tarvel")});
        // Only the beginning of the message is compared, so the advice after it can be reworded
        // freely.
        QVERIFY(prompts.texts("message").first().startsWith(
            QStringLiteral("The thrust curve graph currently has no burn time or peak thrust range specified.")));
        QVERIFY(editor->workingEngine()->points().isEmpty());
    }

    void cancellingANewMotorAddsNothing()
    {
        const QString path = writeFile(freshDir("addcancel") + "/motors.eng", raspMotors(2));
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(path));
        // Rejecting the dialog stands for Cancel. The motor must not stay in the list, nor may the
        // file count as changed.
        ModalDriver driver([](QDialog &dialog) { dialog.reject(); });
        editor->HandleAddNewEngine();
        QCOMPARE(editor->database()->engineCount(), 2);
        QVERIFY(!editor->isFileChanged());
    }

    void invalidPointsAreRefused()
    {
        const QString path = writeFile(freshDir("invalid") + "/motors.eng", raspMotors(1));
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(path));
        const QList<QPointF> before = curveOf(*editor->workingEngine());
        // The curve has its start at 0 s, so a new point must come later; the second call has a
        // good time but a negative thrust.
        QVERIFY(!editor->addThrustPoint(0, 5));
        QVERIFY(!editor->addThrustPoint(0.5, -1));
        // Both refusals are reported, each under the same title.
        QCOMPARE(prompts.titles(), (QStringList{QStringLiteral("Invalid data - Tarvel"), QStringLiteral("Invalid data - Tarvel")}));
        QCOMPARE(curveOf(*editor->workingEngine()), before);
    }

    void delaysAreTypedWithPForPlugged_data()
    {
        // The motor's "delays" element text holds a plugged delay as 1000.
        QTest::addColumn<QString>("typed");
        // The typed text, the text the motor stores and the text the field shows afterwards can
        // all differ: "4, plugged" is stored as "4,1000" and shown as "4,P".
        QTest::addColumn<QString>("delays");
        QTest::addColumn<QString>("shown");
        QTest::newRow("P") << "3,5,P" << "3,5,1000" << "3,5,P";
        QTest::newRow("plugged") << "4, plugged" << "4,1000" << "4,P";
        // Case does not matter and the order is kept: the plugged delay stays in front of the 6.
        QTest::newRow("none") << "NONE,6" << "1000,6" << "P,6";
        QTest::newRow("n") << "n" << "1000" << "P";
        QTest::newRow("a delay of 0 is no plugged one") << "0,P" << "0,1000" << "0,P";
        // An empty field is valid and stays empty.
        QTest::newRow("empty") << "" << "" << "";
    }

    void delaysAreTypedWithPForPlugged()
    {
        QFETCH(QString, typed);
        QFETCH(QString, delays);
        QFETCH(QString, shown);
        const QString path = writeFile(freshDir("delays") + "/motors.eng", raspMotors(2));
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(path));
        editor.window->ejectionEdit->setText(typed);
        emit editor.window->ejectionEdit->editingFinished();
        // Selecting another motor stores the panes of the one being left, so the text can be read
        // from the database afterwards. Going back to the first row fills the field from what was
        // stored, not from what was typed.
        editor.window->m_EngineTable->selectRow(1);
        QString stored;
        editor->database()->engines().at(0)->elementTextByName("delays", stored);
        QCOMPARE(stored, delays);
        editor.window->m_EngineTable->selectRow(0);
        QCOMPARE(editor.window->ejectionEdit->text(), shown);
    }

    // A number typed into a pane out of the motor's bounds is refused with a message naming it, and the
    // motor keeps the value it had.
    void numbersOutOfTheirBoundsAreRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("problem");
        // A refusal names the quantity, the value with its unit and the bound it breaks, so the
        // whole text is compared.
        QTest::newRow("diameter") << "diameterEdit" << "20000"
                                  << "The diameter 20000 mm of the engine is more than 10000 mm.";
        QTest::newRow("length") << "lengthEdit" << "-70" << "The length -70 mm of the engine is negative.";
        QTest::newRow("initial mass") << "initWtEdit" << "5000000"
                                      << "The initial mass 5000000 g of the engine is more than 1000000 g.";
        QTest::newRow("nozzle exit") << "engExitDiaEdit" << "12000"
                                     << "The nozzle exit diameter 12000 mm of the engine is more than 10000 mm.";
        // One bad delay refuses the whole field: the 3 in front of it is not stored either. The
        // bound has to let 1000 through, as that is how a plugged delay is stored.
        QTest::newRow("delay") << "ejectionEdit" << "3,2000"
                               << "The ejection delay 2000 s of the engine is more than 1000 s.";
        QTest::newRow("negative delay") << "ejectionEdit" << "-2" << "The ejection delay -2 s of the engine is negative.";
    }
    void numbersOutOfTheirBoundsAreRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, problem);
        const QString path = writeFile(freshDir("bounds") + "/motors.eng", raspMotors(2));
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(path));
        // A copy of the motor, which the edits below cannot reach.
        const CEngine before(*editor->workingEngine());
        auto *edit = editor.window->findChild<QLineEdit *>(field);
        QVERIFY(edit);
        const QString shown = edit->text();
        edit->setText(typed);
        // Leaving the field and storing the panes both handle the bad text, yet the list below
        // allows only one message.
        emit edit->editingFinished();
        editor->storeEngineEdits();
        QCOMPARE(prompts.texts(QStringLiteral("message")), QStringList{problem});
        QCOMPARE(prompts.titles(), QStringList{QStringLiteral("Invalid data - Tarvel")});
        QVERIFY(editor->workingEngine()->equals(before));
        // The working motor and the one in the database are compared separately, as the value must
        // have reached neither.
        QVERIFY(editor->database()->engines().at(0)->equals(before));
        // The field goes back to the old text, so the pane again shows what the motor holds.
        QCOMPARE(edit->text(), shown);
        QVERIFY(!editor->isFileChanged());
    }

    void editsInThePanesAreAskedAboutOnExit()
    {
        const QString path = writeFile(freshDir("paneexit") + "/motors.eng", raspMotors(2));
        ScriptedPrompts prompts;
        RecordingPlatform platform;
        Editor editor;
        QVERIFY(editor->openFile(path));
        QLineEdit *code = editor.window->engCodeEdit;
        code->setFocus();
        // Selects the old code, so that the typing replaces it instead of adding to it.
        QTest::keyClick(code, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(code, QStringLiteral("TYPED-1"));
        // The list follows the keys while the field still has the focus, before editing has
        // finished.
        QCOMPARE(editor.window->m_EngineTable->item(0, 0)->text(), QStringLiteral("TYPED-1"));
        prompts.answer(QzanPromptService::Yes);
        // The field is never left, so leaving the program has to pick up the edit by itself.
        editor->safeExit();
        QCOMPARE(prompts.titles(), QStringList{QStringLiteral("Save changes? - Tarvel")});
        QCOMPARE(platform.exitCodes, QList<int>{0});
        // A second database reads the file again, which shows that the new code is on the disk and
        // not only in the editor.
        CEngineDatabase saved;
        saved.setFileName(path);
        QVERIFY(saved.load(false));
        QCOMPARE(saved.engines().at(0)->code(), QStringLiteral("TYPED-1"));
    }

    void deletingAMotorAsksFirst()
    {
        const QString path = writeFile(freshDir("delete") + "/motors.eng", raspMotors(3));
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(path));
        editor.window->m_EngineTable->selectRow(2);
        // The first click is answered with No: the question must come up, and all three motors
        // must stay.
        prompts.answer(QzanPromptService::No);
        editor.window->m_DeleteEngineButton->click();
        QCOMPARE(editor->database()->engineCount(), 3);
        QCOMPARE(prompts.texts("question"), QStringList{QStringLiteral("Really delete the selected engine?")});
        prompts.answer(QzanPromptService::Yes);
        editor.window->m_DeleteEngineButton->click();
        QCOMPARE(editor->database()->engineCount(), 2);
        QCOMPARE(editor.window->m_EngineTable->rowCount(), 2);
        // The last row went, so the one before it is shown.
        QCOMPARE(editor->workingEngine()->code(), QStringLiteral("TV-2"));
        QCOMPARE(editor.window->m_EngineTable->currentRow(), 1);
        // Two more deletions empty the list. After them no motor is selected, so only the add
        // button stays enabled.
        prompts.answer(QzanPromptService::Yes);
        editor.window->m_DeleteEngineButton->click();
        prompts.answer(QzanPromptService::Yes);
        editor.window->m_DeleteEngineButton->click();
        QCOMPARE(editor->database()->engineCount(), 0);
        QVERIFY(!editor->isEngineSelected());
        QVERIFY(!editor.window->m_DeleteEngineButton->isEnabled());
        QVERIFY(editor.window->m_AddEngineButton->isEnabled());
    }

    // The vendor file lies in the data folder that the main program installs ("Data"), or in a folder
    // of that name spelt otherwise; without it the list holds the makers of the shipped vendor file.
    void manufacturerListComesFromTheVendorFile_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("as installed") << "Data";
        QTest::newRow("upper case") << "DATA";
    }
    void manufacturerListComesFromTheVendorFile()
    {
        QFETCH(QString, folder);
        useProgramNames();
        const QString data = TarvelPaths::userDataPath() + folder;
        QDir().mkpath(data);
        // A header row, then a code, a tab and the names, separated by commas. Maker X has a
        // second name, MX, which does not appear in the list expected below.
        writeFile(data + "/EngineVendors.dat", "Code\tNames\nX\tMaker X,MX\nW\tWest Works\n");
        const QString path = writeFile(freshDir("vendors") + "/motors.eng", raspMotors(1));
        {
            // The block ends the first editor before the folder is removed; the second one must
            // start without the file.
            ScriptedPrompts prompts;
            Editor editor;
            QComboBox *box = editor.window->engMfgCombo;
            QStringList items;
            for (int i = 0; i < box->count(); ++i)
                items << box->itemText(i);
            // Each maker takes two entries: the name, and below it an indented one with its code.
            QCOMPARE(items, (QStringList{"Maker X", "   [X] Maker X", "West Works", "   [W] West Works"}));
            QVERIFY(editor->openFile(path));
            // Entry 1 is the one with the code, so the motor stores "X" and not the maker's name.
            box->setCurrentIndex(1);
            emit box->activated(1);
            editor->storeEngineEdits();
            QCOMPARE(editor->database()->engines().at(0)->manufacturer(), QStringLiteral("X"));
        }
        QVERIFY(QDir(data).removeRecursively());
        Editor editor;
        QComboBox *box = editor.window->engMfgCombo;
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        // The list without a vendor file has names only, with no code entries between them.
        QCOMPARE(items, (QStringList{"Tallowmere Propulsion", "Emberhollow Rocket Works", "Quillfeather Aerospace"}));
    }

    // The built-in list names the makers of the vendor file that the installation brings.
    void theBuiltInMakersAreThoseOfTheShippedVendorFile()
    {
        CEngineVendorDatabase shipped;
        // The macro has to be a string literal, as it is joined with the rest of the path when
        // compiled. The path leads to the file in the source tree, not to an installed copy.
        shipped.setFileName(QStringLiteral(ORVEX_TEST_SOURCE "/../../data/EngineVendors.dat"));
        QVERIFY(shipped.open(true));
        QStringList names;
        // Record 0 is the header row, so the makers start at 1.
        for (int record = 1; record < shipped.recordCount(); ++record) {
            QString name;
            QStringList codes;
            QVERIFY(shipped.vendorRecord(record, name, codes));
            names << name.trimmed();
        }
        shipped.close();
        useProgramNames();
        // A vendor file left in the user's data would take the place of the built-in list. The
        // result is not checked, as there may be no such folder.
        QDir(TarvelPaths::userDataPath() + "Data").removeRecursively();
        Editor editor;
        QComboBox *box = editor.window->engMfgCombo;
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        // The order counts too, so a maker added to or moved in the vendor file needs the same
        // change in the built-in list.
        QCOMPARE(items, names);
    }

    void automaticCgFollowsTheLength()
    {
        const QString path = writeFile(freshDir("autocg") + "/motors.eng", raspMotors(1));
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(path));
        QLineEdit *length = editor.window->lengthEdit;
        // The automatic CG is half the length: 90 mm puts each point at 45 mm. The graph must
        // follow as well, without the motor being selected again.
        length->setText(QStringLiteral("90"));
        emit length->editingFinished();
        for (const CEngineDataPoint *point : editor->workingEngine()->points())
            QCOMPARE(point->cg(), 45.0);
        QCOMPARE(editor.window->m_cgCurveGraph->points().last()->y, 45.0);
    }

    void movingACgPointOfAnAutomaticCurveAsksFirst()
    {
        const QString path = writeFile(freshDir("cgmove") + "/motors.eng", raspMotors(1));
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(path));
        const CEngine &motor = *editor->workingEngine();
        const double time = motor.pointAt(2)->time();
        // With No the call returns false and the motor keeps both its automatic setting and the
        // calculated 35.
        prompts.answer(QzanPromptService::No);
        QVERIFY(!editor->setCgPoint(2, 20));
        QVERIFY(motor.autoCalcCG());
        QCOMPARE(motor.pointAt(2)->cg(), 35.0);
        QCOMPARE(prompts.titles(), QStringList{QStringLiteral("Modify CG data? - Tarvel")});
        QVERIFY(prompts.texts("question").first().contains(QStringLiteral("for the TV-1 engine")));

        prompts.answer(QzanPromptService::Yes);
        // With Yes the automatic calculation is switched off first, or it would overwrite the new
        // value. Only the point at index 2 changes; its neighbour keeps 35, and its time stays.
        QVERIFY(editor->setCgPoint(2, 20));
        QVERIFY(!motor.autoCalcCG());
        QVERIFY(!editor.window->autoCalcCGCurve->isChecked());
        QCOMPARE(motor.pointAt(2)->cg(), 20.0);
        QCOMPARE(motor.pointAt(2)->time(), time);
        QCOMPARE(motor.pointAt(1)->cg(), 35.0);
        QVERIFY(editor->isFileChanged());

        // The mass graph's own question.
        prompts.answer(QzanPromptService::Yes);
        // Mass has a setting of its own, so the consent given for the CG does not count here and a
        // second question comes up.
        QVERIFY(editor->setMassPoint(1, 3));
        QCOMPARE(prompts.titles().last(), QStringLiteral("Modify mass data? - Tarvel"));
        QVERIFY(!motor.autoCalcMass());
        QCOMPARE(motor.pointAt(1)->mass(), 3.0);
    }

    void graphUnitsConvertTheCurves()
    {
        const QString path = writeFile(freshDir("units") + "/motors.eng", raspMotor("UN-1", 12, 25, kFixtureCurve));
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(path));
        // Only what is shown is converted: the peak of 12 N becomes about 2.698 pounds force, and
        // the graph's thrust limit is given in the same unit.
        editor->graphUnitsChanged(ForceUnit::PoundForce);
        GraphPaper *thrust = editor.window->m_GraphPaperControl;
        QVERIFY(qAbs(thrust->points().at(1)->y - 12 / 4.448222) < 1e-6);
        QCOMPARE(thrust->yAxisLabel(), QStringLiteral("Pounds force"));
        QVERIFY(qAbs(editor->graphThrustLimit() - 12 / 4.448222) < 1e-6);
        QComboBox *massUnits = editor.window->massUnits;
        // Entry 3 stands for kilograms. The first point carries the whole propellant mass, so 12 g
        // is shown as 0.012.
        massUnits->setCurrentIndex(3);
        emit massUnits->activated(3);
        QCOMPARE(editor->massCurveUnit(), 3);
        QVERIFY(qAbs(editor.window->m_massCurveGraph->points().first()->y - 0.012) < 1e-9);
        QCOMPARE(editor.window->m_massCurveGraph->yAxisLabel(), QStringLiteral("Kilograms"));
    }
};

// The moc output comes after the class it belongs to, since its code needs the full declaration.
ORVEX_TEST(TestTarvelEditing)
#include "tst_TarvelEditing.moc"
