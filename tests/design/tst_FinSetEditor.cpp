/*
 * Drives the fin set editor through its own widgets and checks four things: the CFinSet being
 * edited, the text in the fields, the refresh masks sent to the host and the prompts raised. A
 * test builds an EditorFixture, puts a fin set into a parts list, sets the part's opening state
 * and opens the editor through CFinSetController; from there the changes come from typing,
 * choosing and clicking. Setters called before the open therefore form the state that Cancel has
 * to bring back. Prompts are scripted, so a test that cancels after an edit queues its answer
 * before it presses the button. Where a test compares the fins with a snapshot, it recalculates
 * them on both sides, so that derived elements match too.
 */
#include "EditorActions.h"
#include "EditorFixture.h"
#include "ElementComparison.h"
#include "common/EventWaits.h"
#include "common/TestMain.h"
#include "components/CExternalPod.h"
#include "components/CFinSet.h"
#include "design/CFinSetController.h"
#include "editors/CFinSetEditor.h"
#include "foundation/QzanPromptService.h"
#include "foundation/widgets/UIValueWithUnits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>

#include <cmath>

namespace {

// Three trapezoidal fins near the rear of the airframe, by the motor mount.
CFinSet *addFinSet(EditorFixture &f, CRocketPartList &list)
{
    // The tests lean on these numbers: the sweep, pivot and tab cases compare with them after an
    // edit or a Cancel, so changing one here can alter what several tests expect.
    CFinSet *fins = addFins(f.document.rocket(), list, "Fins", 3);
    fins->setShapeCode(0);
    fins->setTipShapeCode(0);
    fins->setRootChord(100);
    fins->setTipChord(50);
    fins->setSemiSpan(30);
    fins->setSweepDistance(20);
    fins->setThickness(3);
    // Kept away from the mid-chord of 50, so that a pivot restored to 30 can be told from one
    // worked out again from the chord of 100.
    fins->setCantPivotPoint(30);
    fins->setXb(200);
    fins->setTabOffset(10);
    fins->setTabLength(40);
    // This depth is also the expected result when there is no mount under the tab, because the
    // calculation then leaves it as it was.
    fins->setTabDepth(3);
    fins->setRecalculate(true);
    fins->calculateMass(false);
    return fins;
}

// Finds a binder by the identity of its label widget, not by the label's text. Binders of other
// kinds fail the cast and are passed over.
const UIValueWithUnits *finBinderLabelled(const EditorFixture &f, const char *label)
{
    for (UIDataMapBase *binder : f.editor->binders()) {
        auto *units = qobject_cast<UIValueWithUnits *>(binder);
        if (units && units->label() == f.widget<QLabel>(label))
            return units;
    }
    // Null is a proper answer here: the pod test expects it for the location row, while the pivot
    // test checks for it before using the binder.
    return nullptr;
}

// Counts exact matches of a refresh mask. The tests use it to show that one edit asks the host for
// one refresh, even when a second value is recomputed along with it.
int countOf(const QList<int> &masks, int mask)
{
    // std::count returns a signed difference type, and QCOMPARE wants both sides of the same type,
    // hence the cast to int.
    return int(std::count(masks.begin(), masks.end(), mask));
}

// Widgets that are visible for trapezoidal fins and not for elliptical ones. The list is checked
// by object name, so a renamed widget has to be renamed here as well.
const char *const kPlanformRows[] = {"finTipChordEdit", "finSweepDistanceEdit", "finSweepAngleEdit",
                                     "finTipChordLabel", "finSweepAngleSlider"};

} // namespace

class TestFinSetEditor : public QObject
{
    Q_OBJECT
private slots:
    void bindingLogsNoWarning()
    {
        EditorFixture f;
        CFinSet *fins = addFinSet(f, f.airframe->attachedParts());
        // Created before the editor opens, because the warnings of interest arise while the fields
        // are being bound.
        EditorWarnings log;
        auto *editor = f.open<CFinSetController>(fins);
        QCOMPARE(log.warnings, QStringList());
        QCOMPARE(editor->dialog()->objectName(), QString("CFinSetEditor_gui"));
        QCOMPARE(editor->helpTopic(), QString("Design_SimpleFinSet"));
        QCOMPARE(f.widget<QComboBox>("finFinCountCombo")->count(), 8);
        QCOMPARE(f.widget<QComboBox>("finFinCountCombo")->currentText(), QString("3"));
        // Lets the event loop run, so that pending layout and paint events are handled before the
        // dialog is grabbed.
        QTest::qWait(50);
        QVERIFY(editor->dialog()->grab().save(screenshotPath("CFinSetEditor_gui")));
    }

    // The sweep angle from the length, rounded to hundredths of a radian; 0 without a span.
    void sweepLengthGivesTheAngle_data()
    {
        QTest::addColumn<double>("span");
        QTest::addColumn<double>("angle");
        // Worked through: atan(10 / 30) = 0.32175, times 100 is 32.175, rounded 32, so 0.32 is
        // stored.
        QTest::newRow("30 mm span") << 30.0 << std::round(100 * std::atan(10.0 / 30.0)) / 100;
        // Dividing by a span of 0 would give infinity and an angle of 90 degrees; the expected
        // answer is 0.
        QTest::newRow("no span") << 0.0 << 0.0;
    }
    void sweepLengthGivesTheAngle()
    {
        QFETCH(double, span);
        QFETCH(double, angle);
        EditorFixture f;
        CFinSet *fins = addFinSet(f, f.airframe->attachedParts());
        // Set before the editor opens, so that the typed sweep length is the only edit and the
        // single refresh counted below belongs to it.
        fins->setSemiSpan(span);
        f.open<CFinSetController>(fins);
        type(f.widget<QLineEdit>("finSweepDistanceEdit"), "10");
        QCOMPARE(fins->sweepDistance(), 10.0);
        // The tolerance is far below a hundredth of a radian, so an unrounded 0.32175 would fail.
        QVERIFY2(qAbs(fins->sweepAngle() - angle) < 1e-12, qPrintable(QString::number(fins->sweepAngle(), 'g', 17)));
        QCOMPARE(countOf(f.host.refreshes, 0x41), 1);
    }

    // The sweep length from the angle, unrounded: 40 tan 0.5 = 21.8521 mm.
    void sweepAngleGivesTheLength()
    {
        EditorFixture f;
        CFinSet *fins = addFinSet(f, f.airframe->attachedParts());
        fins->setSemiSpan(40);
        f.open<CFinSetController>(fins);
        // The field takes degrees, about 28.648 here. Seventeen significant digits carry the
        // double through the text without loss.
        type(f.widget<QLineEdit>("finSweepAngleEdit"), QString::number(0.5 * 180 / M_PI, 'g', 17));
        // The degree conversion of the units is good to about 1e-8.
        QVERIFY2(qAbs(fins->sweepAngle() - 0.5) < 1e-7, qPrintable(QString::number(fins->sweepAngle(), 'g', 17)));
        // The first test uses the angle really stored, so the unit conversion's error drops out
        // and the bound can be tight. The second holds the result against the known length and
        // needs a looser one.
        QVERIFY2(qAbs(fins->sweepDistance() - 40 * std::tan(fins->sweepAngle())) < 1e-9 &&
                     qAbs(fins->sweepDistance() - 21.8521) < 5e-5,
                 qPrintable(QString::number(fins->sweepDistance(), 'g', 17)));
        // The field shows two decimals, while the part keeps the unrounded length.
        QCOMPARE(f.widget<QLineEdit>("finSweepDistanceEdit")->text().toDouble(), 21.85);
        QCOMPARE(countOf(f.host.refreshes, 0x41), 1);
    }

    // A new span keeps the sweep the way it was given and recomputes the other: the length kept, the
    // angle atan(length / span) in hundredths of a radian; or the angle kept, the length
    // span tan(angle). Both are shown and stored.
    void aSpanChangeFollowsTheSweepMode_data()
    {
        // Mode 1 keeps the length and mode 0 keeps the angle. An empty typedSweep leaves the mode
        // as set; otherwise it reads "widget=text", and typing into that widget has to switch the
        // mode.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typedSweep");
        QTest::addColumn<double>("span");
        QTest::addColumn<double>("lengthMm");
        QTest::addColumn<double>("angleRad");
        // Repeats the rounding expected of an angle that comes from a length. For 30 over 55, atan
        // gives 0.49935, which becomes 0.50.
        const auto hundredths = [](double rad) { return std::round(100 * rad) / 100; };
        // Opening: 30 mm of sweep over a span of 40 mm, atan(30/40) = 0.64 rad.
        QTest::newRow("by length, 55 mm") << 1 << "" << 55.0 << 30.0 << hundredths(std::atan(30.0 / 55.0));
        // A span shorter than the opening 40 mm steepens the angle: atan(30 / 20) = 0.98279, kept
        // as 0.98.
        QTest::newRow("by length, 20 mm") << 1 << "" << 20.0 << 30.0 << hundredths(std::atan(30.0 / 20.0));
        // The angle stays at 0.64 and the length grows with the span: 55 tan(0.64) is about 40.95
        // mm. No rounding applies in this direction.
        QTest::newRow("by angle, 55 mm") << 0 << "" << 55.0 << 55 * std::tan(0.64) << 0.64;
        QTest::newRow("by angle, 20 mm") << 0 << "" << 20.0 << 20 * std::tan(0.64) << 0.64;
        // Typing a sweep gives its mode: 45 degrees, then a span of 55 mm gives 55 mm of sweep.
        QTest::newRow("an angle typed") << 1 << "finSweepAngleEdit=45" << 55.0 << 55.0 << M_PI / 4;
        // Starts in angle mode, so the length of 25 survives the new span only if typing it
        // changed the mode. The angle is atan(25 / 55) = 0.42663, kept as 0.43.
        QTest::newRow("a length typed") << 0 << "finSweepDistanceEdit=25" << 55.0 << 25.0
                                        << hundredths(std::atan(25.0 / 55.0));
    }
    void aSpanChangeFollowsTheSweepMode()
    {
        QFETCH(int, mode);
        QFETCH(QString, typedSweep);
        QFETCH(double, span);
        QFETCH(double, lengthMm);
        QFETCH(double, angleRad);
        EditorFixture f;
        CFinSet *fins = addFinSet(f, f.airframe->attachedParts());
        // Span, length and angle have to agree before the editor opens: 30 over 40 gives 0.6435
        // rad, which is 0.64 in hundredths.
        fins->setSemiSpan(40);
        fins->setSweepDistance(30);
        fins->setSweepAngle(0.64);
        fins->setSweepMode(mode);
        fins->setRecalculate(true);
        fins->calculateMass(false);
        auto *editor = f.open<CFinSetController>(fins);
        // Taken after the editor has opened and before the first edit; this is the state that
        // Cancel is measured against.
        const QStringList opening = elementTexts(*fins);
        // Splits "finSweepAngleEdit=45" at the equals sign into the field's name and the text to
        // type. This must come before the span, since it decides which value the span change
        // keeps.
        if (!typedSweep.isEmpty())
            type(f.widget<QLineEdit>(qPrintable(typedSweep.section('=', 0, 0))), typedSweep.section('=', 1));
        type(f.widget<QLineEdit>("finSemiSpanEdit"), QString::number(span));
        QCOMPARE(fins->semiSpan(), span);
        // The degree conversion of the units is good to about 1e-8.
        QVERIFY2(qAbs(fins->sweepAngle() - angleRad) < 1e-7, qPrintable(QString::number(fins->sweepAngle(), 'g', 17)));
        QVERIFY2(qAbs(fins->sweepDistance() - lengthMm) < 1e-5,
                 qPrintable(QString::number(fins->sweepDistance(), 'g', 17)));
        // What the design file holds.
        QString stored;
        // Reads the angle as element text, so that a value changed in the part but lost on the way
        // to its text is caught too.
        fins->elementTextAt(fins->elementIndex("SweepAngle"), stored);
        QVERIFY2(qAbs(stored.toDouble() - angleRad) < 1e-5, qPrintable(stored));
        QVERIFY2(qAbs(f.widget<QLineEdit>("finSweepAngleEdit")->text().toDouble() - angleRad * 180 / M_PI) < 1e-3,
                 qPrintable(f.widget<QLineEdit>("finSweepAngleEdit")->text()));
        // Two decimals can be off by 0.005 at most, so 0.006 allows for the rounding and little
        // else.
        QVERIFY2(qAbs(f.widget<QLineEdit>("finSweepDistanceEdit")->text().toDouble() - lengthMm) < 0.006,
                 qPrintable(f.widget<QLineEdit>("finSweepDistanceEdit")->text()));
        if (QTest::currentDataTag() == QLatin1String("by length, 55 mm"))
            QVERIFY(f.editor->dialog()->grab().save(screenshotPath("CFinSetEditor_span55")));
        // Cancel puts the sweep back as it was given, its mode too.
        f.prompts.answer(int(QzanPromptService::No));
        // Cancel asks about the unsaved edits, which is why the answer No was queued on the line
        // before.
        editor->cancelButtonClicked();
        // Works out the derived elements from the restored values, as was done before the opening
        // snapshot; without this they could differ for reasons unrelated to Cancel.
        fins->setRecalculate(true);
        fins->calculateMass(false);
        const QString difference = elementDifference(*fins, opening);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // A new root chord puts the pivot at mid-chord within a range up to the chord; Cancel puts both back.
    void rootChordMovesThePivotAndCancelRestoresIt()
    {
        EditorFixture f;
        CFinSet *fins = addFinSet(f, f.airframe->attachedParts());
        auto *editor = f.open<CFinSetController>(fins);
        // Remembered to show that giving the pivot a new range does not leave an extra binder
        // behind.
        const int binderCount = editor->binders().size();
        type(f.widget<QLineEdit>("finRootChordEdit"), "80");
        QCOMPARE(fins->rootChord(), 80.0);
        QCOMPARE(fins->cantPivotPoint(), 40.0);
        QCOMPARE(f.widget<QLineEdit>("finCantPivotPointEdit")->text().toDouble(), 40.0);
        const UIValueWithUnits *pivot = finBinderLabelled(f, "finCantPivotPointLabel");
        QVERIFY(pivot);
        // The range has to follow the chord, from 0 to 80 here, as a pivot beyond the chord would
        // lie off the fin's root.
        QCOMPARE(pivot->minimum(), 0.0);
        QCOMPARE(pivot->maximum(), 80.0);
        QCOMPARE(editor->binders().size(), binderCount);
        QCOMPARE(countOf(f.host.refreshes, 0x41), 1);
        // A second edit makes sure that Cancel goes back to the values at opening and not just one
        // step, to 80 and 40.
        type(f.widget<QLineEdit>("finRootChordEdit"), "90");
        QCOMPARE(fins->cantPivotPoint(), 45.0);
        f.prompts.answer(int(QzanPromptService::No));
        editor->cancelButtonClicked();
        QCOMPARE(fins->rootChord(), 100.0);
        // The restored pivot is the original 30. Recomputing it from the restored chord would give
        // 50.
        QCOMPARE(fins->cantPivotPoint(), 30.0);
    }

    // Values from 0.15 are taken. 0.5005 still passes and 0.501 does not, so the upper limit lies
    // between those two. A refused entry is replaced by 0.25.
    void locationOfMaximumThickness_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("kept");
        QTest::addColumn<bool>("refused");
        QTest::newRow("0.15") << "0.15" << 0.15 << false;
        QTest::newRow("0.5") << "0.5" << 0.5 << false;
        QTest::newRow("0.5005") << "0.5005" << 0.5005 << false;
        QTest::newRow("0.149") << "0.149" << 0.25 << true;
        QTest::newRow("0.501") << "0.501" << 0.25 << true;
    }
    void locationOfMaximumThickness()
    {
        QFETCH(QString, typed);
        QFETCH(double, kept);
        QFETCH(bool, refused);
        EditorFixture f;
        CFinSet *fins = addFinSet(f, f.airframe->attachedParts());
        fins->setTipShapeCode(2);
        // Differs from the replacement of 0.25, so a refused entry that merely kept the old value
        // would fail the test.
        fins->setLocMaxThick(0.3);
        f.open<CFinSetController>(fins);
        QCOMPARE(f.widget<QLineEdit>("finLocMaxThickEdit")->text().toDouble(), 0.3);
        type(f.widget<QLineEdit>("finLocMaxThickEdit"), typed);
        QVERIFY2(qAbs(fins->locMaxThick() - kept) < 1e-12, qPrintable(QString::number(fins->locMaxThick())));
        // A refusal shows in the field as well as in the part, and raises exactly one message. An
        // accepted value raises none.
        if (refused) {
            QCOMPARE(f.widget<QLineEdit>("finLocMaxThickEdit")->text(), QString("0.25"));
            QCOMPARE(f.prompts.titles(), QStringList{"Invalid Input"});
            QCOMPARE(f.prompts.texts("message"),
                     QStringList{"The location of Maximum thickness must be between 0.15 to 0.5"});
        } else {
            QCOMPARE(f.prompts.calls().size(), 0);
        }
    }

    // The limits themselves, 89.99 either way, are accepted; 90 is the refused case.
    void aCantAcrossTheFlowIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("89.99 degrees") << "89.99" << false;
        QTest::newRow("-89.99 degrees") << "-89.99" << false;
        QTest::newRow("90 degrees") << "90" << true;
    }
    // A cant of 90 degrees, inside the field's range, is held out of the fins and refused at OK in
    // words that name the cant; the editor stays open with the cant the fins had.
    void aCantAcrossTheFlowIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        EditorFixture f;
        CFinSet *fins = addFinSet(f, f.airframe->attachedParts());
        // A cant other than 0 lets the last check tell an untouched value from one reset to zero.
        fins->setCantAngle(2, AngleUnit::Degree);
        fins->setMaterial(QStringLiteral("Balsa"));
        auto *editor = f.open<CFinSetController>(fins);
        // The spy has to exist before OK is clicked, or a save signalled during the click would be
        // missed.
        QSignalSpy saved(editor, &CComponentEditor::changesSaved);
        type(f.widget<QLineEdit>("finCantAngleEdit"), typed);
        QTest::mouseClick(f.widget<QPushButton>("okButton"), Qt::LeftButton);
        if (!refused) {
            // The save may be signalled after the click has returned, so the test waits for it
            // with a time limit.
            QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 1, orvextest::kEventWaitMs);
            QVERIFY(std::fabs(fins->cantAngle(AngleUnit::Degree) - typed.toDouble()) < 1e-5);
            QCOMPARE(f.prompts.calls().size(), 0);
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(f.prompts.calls().size(), 1, orvextest::kEventWaitMs);
        const ScriptedPrompts::Call &call = f.prompts.calls().first();
        QCOMPARE(call.title, QString("Orvex component errors"));
        QVERIFY2(call.text.contains("The fin cant angle must lie between -89.99 and 89.99 degrees."), qPrintable(call.text));
        // With the message already counted, no save means that OK stopped at the refusal. The fins
        // then still hold the 2 degrees they opened with.
        QCOMPARE(saved.count(), 0);
        QVERIFY(std::fabs(fins->cantAngle(AngleUnit::Degree) - 2) < 1e-5);
    }

    // Elliptical fins have no tip chord or sweep; airfoils show the thickness options.
    void rowsFollowPlanformAndCrossSection_data()
    {
        // Crosses two planforms with four sections into eight rows. The constant thickness option
        // depends on the airfoil alone, while the location also needs a trapezoidal planform:
        // "Elliptical Airfoil" expects false, true, false.
        QTest::addColumn<QString>("planform");
        QTest::addColumn<QString>("section");
        QTest::addColumn<bool>("planformRows");
        QTest::addColumn<bool>("constThickness");
        QTest::addColumn<bool>("location");
        const char *const sections[] = {"Square", "Rounded", "Airfoil", "Unspecified"};
        for (const char *planform : {"Trapezoidal", "Elliptical"}) {
            const bool trapezoidal = QString(planform) == "Trapezoidal";
            for (const char *section : sections) {
                const bool airfoil = QString(section) == "Airfoil";
                QTest::newRow(qPrintable(QString("%1 %2").arg(planform, section)))
                    << QString(planform) << QString(section) << trapezoidal << airfoil << (airfoil && trapezoidal);
            }
        }
    }
    void rowsFollowPlanformAndCrossSection()
    {
        QFETCH(QString, planform);
        QFETCH(QString, section);
        QFETCH(bool, planformRows);
        QFETCH(bool, constThickness);
        QFETCH(bool, location);
        EditorFixture f;
        CFinSet *fins = addFinSet(f, f.airframe->attachedParts());
        // Opened in the opposite state, so each row has to change.
        fins->setShapeCode(planformRows ? 1 : 0);
        // Code 2 is the section with the thickness options and 0 is one without them, so the
        // choice made below has to turn them on or off.
        fins->setTipShapeCode(constThickness ? 0 : 2);
        f.open<CFinSetController>(fins);
        choose(f.widget<QComboBox>("finShapeCombo"), planform);
        choose(f.widget<QComboBox>("finTipShapeCodeCombo"), section);
        QCOMPARE(fins->shapeCode(), planformRows ? 0 : 1);
        for (const char *name : kPlanformRows)
            QVERIFY2(f.widget<QWidget>(name)->isVisible() == planformRows, name);
        QCOMPARE(f.widget<QWidget>("UseConstThickness")->isVisible(), constThickness);
        QCOMPARE(f.widget<QWidget>("UseConstThicknessLabel")->isVisible(), constThickness);
        for (const char *name : {"finLocMaxThick", "finLocMaxThickEdit", "finLocMaxThickSlider"})
            QVERIFY2(f.widget<QWidget>(name)->isVisible() == location, name);
        // Just one of the eight rows, "Trapezoidal Airfoil", gets here, so the picture is written
        // once, with all the optional rows showing.
        if (location) {
            QTest::qWait(50);
            QVERIFY(f.editor->dialog()->grab().save(screenshotPath("CFinSetEditor_gui_airfoil")));
        }
    }

    // The set's mass as shown, divided by the fin count to 6 significant digits; no count, no share.
    void massOfOneFin_data()
    {
        // The share is text, so its digits are checked as displayed: 12.5 / 3 = 4.16666... becomes
        // 4.16667, and 2.5 has no trailing zeros.
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("share");
        QTest::newRow("12.5 over 3") << 3 << "12.5" << "4.16667";
        QTest::newRow("0 over 3") << 3 << "0" << "0";
        QTest::newRow("10 over 4") << 4 << "10" << "2.5";
        // A count of 0 would mean dividing by zero; the field is left empty instead.
        QTest::newRow("no fins from a file") << 0 << "12.5" << "";
    }
    void massOfOneFin()
    {
        QFETCH(int, count);
        QFETCH(QString, total);
        QFETCH(QString, share);
        EditorFixture f;
        CFinSet *fins = addFinSet(f, f.airframe->attachedParts());
        fins->setFinCount(count);
        f.open<CFinSetController>(fins);
        // The total goes straight into the mass field, so the share has to follow that field's
        // text and not a mass held by the part.
        f.widget<QLineEdit>("compCalcMassEdit")->setText(total);
        QCOMPARE(f.widget<QLineEdit>("compCalcMassFinEdit")->text(), share);
    }

    // The tab reaches down to the largest inner tube under it: 41.6 / 2 - 24.8 / 2 = 8.4 mm.
    void tabDepthReachesTheMotorMount_data()
    {
        QTest::addColumn<double>("location");
        QTest::addColumn<double>("depth");
        QTest::newRow("over the mount") << 200.0 << 41.6 / 2 - 24.8 / 2;
        // Nothing lies under the tab at this location, so the depth keeps the 3 mm the fins were
        // built with.
        QTest::newRow("ahead of the mount") << 20.0 << 3.0;
    }
    void tabDepthReachesTheMotorMount()
    {
        QFETCH(double, location);
        QFETCH(double, depth);
        EditorFixture f;
        CFinSet *fins = addFinSet(f, f.airframe->attachedParts());
        fins->setXb(location);
        f.open<CFinSetController>(fins);
        // A tab length typed but not yet left counts.
        f.widget<QLineEdit>("finTabLengthEdit")->setText("30");
        // The length was set without an editingFinished signal, so the button's handler has to
        // pick up the pending text before it calculates.
        QTest::mouseClick(f.widget<QPushButton>("calculateFinTab"), Qt::LeftButton);
        QCOMPARE(fins->tabLength(), 30.0);
        QVERIFY2(qAbs(fins->tabDepth() - depth) < 1e-9, qPrintable(QString::number(fins->tabDepth())));
        QCOMPARE(f.widget<QLineEdit>("finTabDepthEdit")->text().toDouble(), std::round(depth * 100) / 100);
        // Asks only that the refresh occurred, since both the tab length and the depth change
        // here.
        QVERIFY(f.host.refreshes.contains(0x41));
    }

    void onAPodItHasNoLocation()
    {
        EditorFixture f;
        auto *pod = static_cast<CExternalPod *>(
            addPart(f.document.rocket(), f.airframe->attachedParts(), PartType::ExternalPod, "Pod"));
        // Being in the pod's own parts list, not the airframe's, is what makes these fins a pod's
        // fins.
        CFinSet *fins = addFinSet(f, pod->attachedParts());
        f.open<CFinSetController>(fins);
        // isHidden tells whether the widget itself was hidden, regardless of its parents, so the
        // check cannot pass merely because the dialog is not on screen.
        for (const char *name : {"compXbLabel", "compXbEdit", "compXbUnits", "compXbSlider", "compLocationModeCombo"})
            QVERIFY2(f.widget<QWidget>(name)->isHidden(), name);
        // Hiding the row is not enough: no binder may be attached to its label either.
        QVERIFY(!finBinderLabelled(f, "compXbLabel"));
    }

    // Edits of every kind, then Cancel without saving: every element as before opening.
    void cancelRestoresTheFins()
    {
        EditorFixture f;
        CFinSet *fins = addFinSet(f, f.airframe->attachedParts());
        // An airfoil section brings up the maximum thickness location and the constant thickness
        // box, both edited below.
        fins->setTipShapeCode(2);
        CRocket &rocket = f.document.rocket();
        // The whole rocket is recalculated before the snapshot and again after Cancel, so derived
        // elements are compared on equal terms.
        rocket.setRecalculate(true);
        rocket.RecalculateData();
        const QStringList before = elementTexts(*fins);
        auto *editor = f.open<CFinSetController>(fins);
        choose(f.widget<QComboBox>("finFinCountCombo"), "5");
        type(f.widget<QLineEdit>("finRootChordEdit"), "70");
        type(f.widget<QLineEdit>("finSweepDistanceEdit"), "15");
        type(f.widget<QLineEdit>("finLocMaxThickEdit"), "0.4");
        f.widget<QCheckBox>("UseConstThickness")->click();
        QTest::mouseClick(f.widget<QPushButton>("calculateFinTab"), Qt::LeftButton);
        // Guards the test itself: if the edits had changed nothing, the comparison after Cancel
        // would pass without proving anything.
        QVERIFY(elementTexts(*fins) != before);
        f.prompts.answer(int(QzanPromptService::No));
        editor->cancelButtonClicked();
        rocket.setRecalculate(true);
        rocket.RecalculateData();
        const QString difference = elementDifference(*fins, before);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
};

// The test class is declared in a .cpp file with Q_OBJECT, so the moc output is included after it.
ORVEX_TEST(TestFinSetEditor)
#include "tst_FinSetEditor.moc"
