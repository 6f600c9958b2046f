/*
 * Drives both dialogs through the buttons of a real editor window, and the limits dialog also by
 * calling the controller directly, then checks what reached the motor, the controller and the
 * graph. Both dialogs are modal, so the steps to take inside one are handed to a ModalDriver
 * before the click or call that opens it, and the results are checked after that returns. What a
 * test wants to know of the dialog itself is copied out to a local by the callback.
 * ScriptedPrompts is made ahead of the editor; it records the messages shown and supplies the
 * colours picked.
 */
#include "common/NumberFields.h"
#include "common/ScriptedPrompts.h"
#include "TarvelTestSupport.h"
#include "foundation/QzanConfigFile.h"
#include "foundation/UnitConversion.h"
#include "foundation/widgets/GraphPaper.h"
#include "foundation/widgets/GraphPaperStyle.h"
#include "motors/CEngine.h"
#include "tarvel/GraphPropertiesDialog.h"
#include "tarvel/NewGraphLimitsDialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace tarveltest;

// The graph limits dialog and the graph properties dialog.
class TestGraphDialogs : public QObject
{
    Q_OBJECT

    static QString openMotors(Editor &editor)
    {
        // Two motors, TV-1 and TV-2. TV-1 has the points (0.1, 11), (0.4, 6), (1.1, 4) and (1.9,
        // 0), from which the peak of 11 N in the tests below comes.
        const QString path = writeFile(freshDir("graphdialogs") + "/motors.eng", raspMotors(2));
        editor->openFile(path);
        return path;
    }

private slots:
    void limitsTypedInPoundsForceAreStoredInNewtons()
    {
        ScriptedPrompts prompts;
        Editor editor;
        openMotors(editor);
        ModalDriver driver([](QDialog &dialog) {
            auto *limits = qobject_cast<NewGraphLimitsDialog *>(&dialog);
            QCOMPARE(limits->windowTitle(), QStringLiteral("Tarvel - Set Graph Limits"));
            QCOMPARE(limits->objectName(), QStringLiteral("NewGraphLimitsDialog_gui"));
            QCOMPARE(limits->newPeakThrustUnits->count(), 2);
            limits->newPeakThrustUnits->setCurrentIndex(1);
            // Setting the index from code does not send activated, which Qt keeps for a choice by
            // the user, so it is sent by hand. The unit is switched before the thrust is typed, so
            // that the 100 below counts as pounds force.
            emit limits->newPeakThrustUnits->activated(1);
            limits->newBurnTimeEdit->setText(QStringLiteral("2.5"));
            limits->newPeakThrustEdit->setText(QStringLiteral("100"));
            QVERIFY(screenshot(limits, QStringLiteral("NewGraphLimitsDialog")));
            limits->okButton->click();
        });
        editor.window->SetNewGraphLimitsButton->click();
        const CEngine &motor = *editor->workingEngine();
        QCOMPARE(motor.tempBurnTime(), 2.5);
        // 100 lbf = 444.8222 N.
        QVERIFY(qAbs(motor.tempPeakThrustIn() - 444.8222) < 1e-9);
        // The unit is kept as its index in the dialog's list, where 1 is pounds force. It belongs
        // to the controller, not to the motor, whose limit is in newtons.
        QCOMPARE(editor->limitsThrustUnit(), 1);

        // The next opening shows the thrust in pounds force again.
        QString shownUnit;
        // Rejected after reading, so this second opening looks at the remembered unit without
        // storing limits again.
        ModalDriver next([&shownUnit](QDialog &dialog) {
            shownUnit = qobject_cast<NewGraphLimitsDialog *>(&dialog)->newPeakThrustUnits->currentText();
            dialog.reject();
        });
        editor.window->SetNewGraphLimitsButton->click();
        QCOMPARE(shownUnit, QStringLiteral("Lbf."));
    }

    void limitsAreShownInNewtonsWhateverTheGraphUnit()
    {
        ScriptedPrompts prompts;
        Editor editor;
        openMotors(editor);
        // Only the unit of the graph changes here. If the dialog followed it, the peak would read
        // about 2.47 instead of 11, so the checks below can tell the two units apart.
        editor->graphUnitsChanged(ForceUnit::PoundForce);
        // The first motor peaks at 11 N.
        double shown = 0;
        ModalDriver driver([&shown](QDialog &dialog) {
            shown = qobject_cast<NewGraphLimitsDialog *>(&dialog)->newPeakThrustEdit->text().toDouble();
            qobject_cast<NewGraphLimitsDialog *>(&dialog)->okButton->click();
        });
        editor.window->SetNewGraphLimitsButton->click();
        // The shown value has been through the field's text and gets a wider tolerance than the
        // stored one below. OK on an untouched dialog must store the peak as newtons, not convert
        // it.
        QVERIFY(qAbs(shown - 11.0) < 1e-3);
        QVERIFY(qAbs(editor->workingEngine()->tempPeakThrustIn() - 11.0) < 1e-9);
    }

    void cancelLeavesTheLimits()
    {
        ScriptedPrompts prompts;
        Editor editor;
        openMotors(editor);
        const double time = editor->graphTimeLimit();
        const double thrust = editor->graphThrustLimit();
        ModalDriver driver([](QDialog &dialog) {
            qobject_cast<NewGraphLimitsDialog *>(&dialog)->newBurnTimeEdit->setText(QStringLiteral("9"));
            qobject_cast<NewGraphLimitsDialog *>(&dialog)->cancelButtom->click();
        });
        editor.window->SetNewGraphLimitsButton->click();
        // Zero is what the motor holds while no limit has been stored for it, so the typed 9 did
        // not get through.
        QCOMPARE(editor->workingEngine()->tempBurnTime(), 0.0);
        QCOMPARE(editor->graphTimeLimit(), time);
        QCOMPARE(editor->graphThrustLimit(), thrust);
        // The dialog call takes both limits by reference. Two different starting values show a
        // write to either one, or a swap of the two. This time the dialog is rejected directly
        // instead of through its cancel button.
        double t = 1;
        double f = 2;
        ModalDriver next([](QDialog &dialog) { dialog.reject(); });
        QVERIFY(!editor->runGraphLimitsDialog(QStringLiteral("T"), t, f));
        QCOMPARE(t, 1.0);
        QCOMPARE(f, 2.0);
    }

    // Limits beyond a motor's bounds are refused: they would become the times and thrusts of its curve.
    void limitsOutOfTheMotorsBoundsAreRefused_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("thrust");
        QTest::addColumn<QString>("problem");
        // Each row breaks one bound and keeps the other value well inside its own, so the message
        // can come from one cause only.
        QTest::newRow("time") << "5000" << "10" << "The time 5000 s of a thrust curve point is more than 1000 s.";
        QTest::newRow("thrust") << "2" << "2000000"
                                << "The thrust 2000000 N of a thrust curve point is more than 1000000 N.";
    }
    void limitsOutOfTheMotorsBoundsAreRefused()
    {
        QFETCH(QString, time);
        QFETCH(QString, thrust);
        QFETCH(QString, problem);
        ScriptedPrompts prompts;
        Editor editor;
        // No motor file is opened: the limits come from these two locals, and the bounds hold for
        // them all the same.
        double timeS = 4;
        double thrustN = 7;
        ModalDriver driver([&](QDialog &dialog) {
            auto *limits = qobject_cast<NewGraphLimitsDialog *>(&dialog);
            limits->newBurnTimeEdit->setText(time);
            limits->newPeakThrustEdit->setText(thrust);
            limits->okButton->click();
        });
        // Values out of bounds are not cut down to 1000 s or 1000000 N. The call returns false and
        // the caller's 4 and 7 stay as they were.
        QVERIFY(!editor->runGraphLimitsDialog(QStringLiteral("T"), timeS, thrustN));
        QCOMPARE(timeS, 4.0);
        QCOMPARE(thrustN, 7.0);
        QCOMPARE(prompts.texts(QStringLiteral("message")), QStringList{problem});
    }

    // An empty time and a thrust that is no number are refused on OK, both named; the limits stay.
    void anEmptyTimeIsRefused()
    {
        ScriptedPrompts prompts;
        Editor editor;
        double time = 4;
        double thrust = 7;
        bool stayedOpen = false;
        ModalDriver driver([&stayedOpen](QDialog &dialog) {
            auto *limits = qobject_cast<NewGraphLimitsDialog *>(&dialog);
            limits->newBurnTimeEdit->clear();
            limits->newPeakThrustEdit->setText(QStringLiteral("many"));
            limits->okButton->click();
            // Read here, while the dialog still runs, because after the call it is closed in
            // either case. The cancel that follows ends the modal call, which the refused OK
            // leaves running.
            stayedOpen = limits->isVisible();
            limits->cancelButtom->click();
        });
        QVERIFY(!editor->runGraphLimitsDialog(QStringLiteral("T"), time, thrust));
        QVERIFY(stayedOpen);
        const QStringList messages = prompts.texts(QStringLiteral("message"));
        // Both faulty fields are reported in a single message, not in one message each.
        QCOMPARE(messages.size(), 1);
        QVERIFY2(refusesText(messages.first(), QString()) && refusesText(messages.first(), QStringLiteral("many")),
                 qPrintable(messages.first()));
        QCOMPARE(time, 4.0);
        QCOMPARE(thrust, 7.0);
    }

    // Every number field of both dialogs refuses a text that is not a number on OK: the dialog stays
    // open with the field named, and the motor and the limits keep their values.
    void everyNumberFieldRefusesText_data()
    {
        QTest::addColumn<bool>("properties");
        QTest::addColumn<QString>("typed");
        for (const QString &text : kTextsThatAreNoNumbers) {
            // Each text makes two rows, one for each dialog, so a failure names both the dialog
            // and the text.
            QTest::addRow("limits \"%s\"", qPrintable(text)) << false << text;
            QTest::addRow("properties \"%s\"", qPrintable(text)) << true << text;
        }
    }
    void everyNumberFieldRefusesText()
    {
        QFETCH(bool, properties);
        QFETCH(QString, typed);
        ScriptedPrompts prompts;
        Editor editor;
        openMotors(editor);
        // A copy, since workingEngine() points at the live motor, which would compare equal to
        // itself whatever the dialog did to it.
        const CEngine before(*editor->workingEngine());
        const double time = editor->graphTimeLimit();
        int checked = 0;
        ModalDriver driver([&](QDialog &dialog) {
            dialog.show();
            // Every step is typed, none automatic.
            for (QCheckBox *automatic : dialog.findChildren<QCheckBox *>(QRegularExpression("AutoStepCheck$")))
                automatic->setChecked(false);
            // The two dialogs spell the name of their OK button differently, and findChild
            // compares names with case.
            auto *ok = dialog.findChild<QPushButton *>(properties ? "OKButton" : "okButton");
            QVERIFY(ok);
            const QList<QLineEdit *> fields = numberFields(&dialog);
            // A lower limit on the fields found; without it the loop below could pass by checking
            // few fields or none.
            QVERIFY(fields.size() >= (properties ? 8 : 2));
            for (QLineEdit *field : fields) {
                // Kept so that the field can be put back after its turn. Just one field is then
                // wrong at each OK, which is why exactly one message is expected.
                const QString shown = field->text();
                const QString name = field->objectName();
                field->setText(typed);
                // setText does not send editingFinished, as leaving the field would, so it is sent
                // by hand.
                emit field->editingFinished();
                ok->click();
                QVERIFY2(dialog.isVisible(), qPrintable(name));
                // The prompts keep the messages of the earlier fields too. Each of those gave one,
                // so skipping as many as were checked leaves the new ones: at the third field
                // checked is 2 and the list starts at its third message.
                const QStringList messages = prompts.texts("message").mid(checked);
                QVERIFY2(messages.size() == 1, qPrintable(name + ": " + messages.join(" | ")));
                QVERIFY2(refusesText(messages.first(), typed), qPrintable(name + ": " + messages.first()));
                QVERIFY2(isMarkedRefused(field), qPrintable(name));
                field->setText(shown);
                emit field->editingFinished();
                ++checked;
            }
            dialog.reject();
        });
        if (properties)
            editor.window->SetGraphDisplayProperties->click();
        else
            editor.window->SetNewGraphLimitsButton->click();
        // Counted outside the callback, so the test also fails if the dialog did not open or the
        // loop stopped early.
        QVERIFY(checked >= (properties ? 8 : 2));
        QVERIFY(editor->workingEngine()->equals(before));
        QCOMPARE(editor->graphTimeLimit(), time);
    }

    void propertiesShowTheMotorsGrid()
    {
        ScriptedPrompts prompts;
        Editor editor;
        openMotors(editor);
        const CEngine before(*editor->workingEngine());
        // Starts false, so that the check after the click fails if the dialog did not open.
        bool ticked = false;
        ModalDriver driver([&ticked](QDialog &dialog) {
            auto *properties = qobject_cast<GraphPropertiesDialog *>(&dialog);
            QCOMPARE(properties->objectName(), QStringLiteral("GraphPropertiesDialog_gui"));
            ticked = properties->timeAutoStepCheck->isChecked() && properties->thrustAutoStepCheck->isChecked()
                     && properties->massAutoStepCheck->isChecked() && properties->cgAutoStepCheck->isChecked();
            QCOMPARE(properties->timeDivisionsEdit->text(), QStringLiteral("10"));
            QCOMPARE(properties->cgUnits->itemText(3), QStringLiteral("Centimeters"));
            QVERIFY(screenshot(properties, QStringLiteral("GraphPropertiesDialog")));
            // A picture shows the page in front, so the second page is brought forward before its
            // own is taken.
            properties->graphSettings->setCurrentIndex(1);
            QVERIFY(screenshot(properties, QStringLiteral("GraphPropertiesDialog-colours")));
            properties->OKButton->click();
        });
        editor.window->SetGraphDisplayProperties->click();
        QVERIFY(ticked);
        // OK with nothing edited must leave the motor equal to its copy and the file unmarked, or
        // merely looking at the properties would ask for a save.
        QVERIFY(editor->workingEngine()->equals(before));
        QVERIFY(!editor->isFileChanged());
        // The style goes into the settings object even when nothing changed.
        QVERIFY(!editor->settings() || editor->settings()->hasSection(QStringLiteral("GraphPaperStyle")));
    }

    // An automatic step shows the step the graph draws with, and OK keeps it automatic.
    void automaticStepsShowTheStepInUse()
    {
        ScriptedPrompts prompts;
        Editor editor;
        openMotors(editor);
        // Taken from the graph before the dialog opens, as the values the dialog has to show.
        const double timeStep = editor.window->m_GraphPaperControl->gridStepX();
        const double thrustStep = editor.window->m_GraphPaperControl->gridStepY();
        QVERIFY(timeStep > 0 && thrustStep > 0);
        QString shownTime;
        QString shownThrust;
        ModalDriver driver([&](QDialog &dialog) {
            auto *properties = qobject_cast<GraphPropertiesDialog *>(&dialog);
            shownTime = properties->timeStepEdit->text();
            shownThrust = properties->thrustStepEdit->text();
            properties->OKButton->click();
        });
        editor.window->SetGraphDisplayProperties->click();
        // The tolerance leaves room for a text rounded to two decimals, which is off by at most
        // 0.005, and a little more for floating point.
        QVERIFY2(qAbs(shownTime.toDouble() - timeStep) < 0.0051, qPrintable(shownTime));
        QVERIFY2(qAbs(shownThrust.toDouble() - thrustStep) < 0.0051, qPrintable(shownThrust));
        // A step of -1 marks it as automatic in the motor. Storing the number shown in the field
        // instead would freeze the step at its present size.
        QCOMPARE(editor->workingEngine()->timeStep(), -1.0);
        QCOMPARE(editor->workingEngine()->thrustStep(), -1.0);
    }

    void propertiesAreAppliedOnOk()
    {
        ScriptedPrompts prompts;
        Editor editor(true);
        openMotors(editor);
        ModalDriver driver([](QDialog &dialog) {
            auto *properties = qobject_cast<GraphPropertiesDialog *>(&dialog);
            // The thrust step stays automatic although a 7 is typed, and the time step is made
            // fixed. The tick box decides: the motor ends up with -1 for thrust and 0.25 for time.
            properties->thrustAutoStepCheck->setChecked(true);
            properties->thrustStepEdit->setText(QStringLiteral("7"));
            properties->timeAutoStepCheck->setChecked(false);
            properties->timeStepEdit->setText(QStringLiteral("0.25"));
            properties->timeDivisionsEdit->setText(QStringLiteral("8"));
            properties->massUnits->setCurrentIndex(3);
            properties->cgUnits->setCurrentIndex(3);
            properties->OKButton->click();
        });
        editor.window->SetGraphDisplayProperties->click();
        const CEngine &motor = *editor->workingEngine();
        QCOMPARE(motor.thrustStep(), -1.0);
        QCOMPARE(motor.timeStep(), 0.25);
        QCOMPARE(motor.timeDivisions(), 8);
        QCOMPARE(editor->massCurveUnit(), 3);
        // The centre of gravity list does not run in step with the unit numbers: its entry 3,
        // Centimeters, is unit 6. For mass, entry 3 is unit 3.
        QCOMPARE(editor->cgCurveUnit(), 6);
        QCOMPARE(editor.window->massUnits->currentText(), QStringLiteral("Kilograms"));
        // Eight fixed divisions of 0.25 s.
        QCOMPARE(editor.window->m_GraphPaperControl->gridStepX(), 0.25);
        // 8 x 0.25 s = 2 s. Had the 10 divisions of an untouched motor stayed, the width would be
        // 2.5 s.
        QCOMPARE(editor.window->m_GraphPaperControl->dataWidth(), 2.0);
        QCOMPARE(editor.window->m_massCurveGraph->yAxisLabel(), QStringLiteral("Kilograms"));
        QVERIFY(editor->isFileChanged());
    }

    void cancelDiscardsPreviewedColours()
    {
        ScriptedPrompts prompts;
        Editor editor;
        openMotors(editor);
        // Copied by value, because graphStyle() gives a pointer to the style in use.
        const GraphPaperStyle before = *editor->graphStyle();
        // The answer must be waiting before the colour button is clicked, as the click asks for a
        // colour at once.
        prompts.answer(QColor(1, 2, 3));
        QColor previewed;
        ModalDriver driver([&previewed](QDialog &dialog) {
            auto *properties = qobject_cast<GraphPropertiesDialog *>(&dialog);
            properties->_rgbBackgroundButton->click();
            previewed = properties->_sampleGraph->paperStyle().backgroundColor;
            properties->cancelButton->click();
        });
        editor.window->SetGraphDisplayProperties->click();
        // Shows that the colour did reach the sample graph. Without this, the checks for an
        // unchanged style would also pass if the button did nothing.
        QCOMPARE(previewed, QColor(1, 2, 3));
        QVERIFY(editor->graphStyle()->equals(before));
        QVERIFY(editor.window->m_GraphPaperControl->paperStyle().equals(before));

        // The counterpart with OK: another colour on another button, so nothing left from the
        // cancelled round can pass for this result.
        prompts.answer(QColor(4, 5, 6));
        ModalDriver next([](QDialog &dialog) {
            auto *properties = qobject_cast<GraphPropertiesDialog *>(&dialog);
            properties->_rgbGridButton->click();
            properties->OKButton->click();
        });
        editor.window->SetGraphDisplayProperties->click();
        QCOMPARE(editor->graphStyle()->gridColor, QColor(4, 5, 6));
        // The main window's graph holds a style of its own, so it is checked apart from the
        // controller's.
        QCOMPARE(editor.window->m_GraphPaperControl->paperStyle().gridColor, QColor(4, 5, 6));
    }
};

ORVEX_TEST(TestGraphDialogs)
#include "tst_GraphDialogs.moc"
