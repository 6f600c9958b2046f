/*
 * Drives the design pages of the main window through real widgets and compares what the window,
 * the rocket and the drawing's text say afterwards. The tests clear the stored settings before the
 * controller starts, so pages come up with default preferences, and clear them again at the end.
 * Answers to prompts are queued before the call that may ask, since nobody is there to click; the
 * parachute test queues none because it expects no question. Tests that open a part editor also
 * flush deferred deletions before the fixture leaves scope.
 */
#include "ControllerFixture.h"
#include "appwidgets/CPolynomialTable.h"
#include "appstate/OrvexRefresh.h"
#include "dbtools/OXDatabaseSelect.h"
#include "design/CComponentEditor.h"
#include "design/CRocketDesignController.h"
#include "design/CRocketPartTree.h"
#include "foundation/UnitNames.h"
#include "render2d/CRender.h"
#include "svg/QzanSvg.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QResizeEvent>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <memory>

namespace {

// The folder sits beside the test executable, and mkpath() also succeeds when it already exists.
// The platform plugin's name ends the file name, so runs on different plugins keep separate
// pictures: "MassOverride" under offscreen becomes MassOverride-offscreen.png.
QString screenshotPath(const QString &name)
{
    const QString folder = QCoreApplication::applicationDirPath() + "/screenshots";
    QDir().mkpath(folder);
    return QStringLiteral("%1/%2-%3.png").arg(folder, name, QGuiApplication::platformName());
}

// Reads the widget placed in the cell, not a table item, so the cell must already hold a
// QLineEdit; the cast result is used directly.
QString cellText(CPolynomialTable *grid, int row, int column)
{
    return qobject_cast<QLineEdit *>(grid->cellWidget(row, column))->text();
}

// The text block of the main window's drawing.
QString designText(COrvexController &controller)
{
    // Composed anew on each call, so a text taken before an action can be compared with one taken
    // after it.
    QString text;
    controller.render2D()->composeTextBlock(text);
    return text;
}

// How far the part's editor got before the second design is read.
enum class EditorEnding { None, OkClicked, OkTaken };

// Types the text into the edit and leaves it, as the user does with Tab.
void type(QLineEdit *edit, const QString &text)
{
    // With everything selected, the first key replaces the old content; otherwise the new digits
    // would be added to it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
    // Emitted by hand because the focus does not move here. It also reaches the handlers when a
    // validator would hold the signal back, which the refused numbers need.
    emit edit->editingFinished();
}

} // namespace

// The design pages of the main window with a reference design open.
class TestDesignPages : public QObject
{
    Q_OBJECT
private slots:
    // Reads a two-stage design, then visits the attribute, mass, drag and normal force pages in
    // turn, comparing each with the design before taking its picture. It ends with an exit to
    // check the file written there.
    void theDesignPagesShowTheOpenDesign()
    {
        ControllerFixture f;
        f.removeSettings();
        COrvexController &controller = f.start();
        controller.fileRead(ControllerFixture::design("two_stage_boattail.rkt"));
        QCOMPARE(controller.lastFileResult(), 0);
        OrvexMainWindow &window = f.window();
        window.resize(1280, 900);
        window.show();
        QTabWidget *tabs = window.mainTabForm;

        tabs->setCurrentWidget(window.design);
        QCOMPARE(window.rocket_Name_edit->text(), QString("Two stages with a boattail"));
        QCOMPARE(window.rocket_stages_combo->currentText(), QString("Two stage rocket."));
        QCOMPARE(window.rocket_cpcalc_combo->currentText(),
                 QString("Use the orvex stability equations in 2D drawings."));
        // 10 mm in inches, the length preference of a fresh home.
        const double shownInches = window.rocket_SideMarkerHeight_edit->text().toDouble();
        // The shown text is rounded, so it is converted back and given 0.05 mm of slack. "0.394"
        // gives 10.008 mm and passes; "0.39" gives 9.906 mm and fails, so two decimals are not
        // enough.
        QVERIFY2(std::abs(shownInches * 25.4 - 10) < 0.05, qPrintable(window.rocket_SideMarkerHeight_edit->text()));
        QVERIFY(window.grab().save(screenshotPath("DesignAttributes")));

        tabs->setCurrentWidget(window.massOverride);
        QVERIFY(!window.rocket_useknownmass->isChecked());
        QVERIFY(window.grab().save(screenshotPath("MassOverride")));

        tabs->setCurrentWidget(window.proCdOverride);
        // QTabWidget keeps the enabled state by index, so each page is looked up first. A page
        // that is not in the widget has index -1, which counts as not enabled.
        QVERIFY(window.cdTabWidget->isTabEnabled(window.cdTabWidget->indexOf(window.cdTabPage32)));
        QVERIFY(!window.cdTabWidget->isTabEnabled(window.cdTabWidget->indexOf(window.cdTabPage321)));
        QVERIFY(window.grab().save(screenshotPath("DragOverride")));

        tabs->setCurrentWidget(window.proCNaOverride);
        CRocket &rocket = f.rocket();
        double x = 0, a = 0, b = 0, c = 0;
        // Row 0 is read next, so the table must not be empty.
        QVERIFY(rocket.cna3().count() > 0);
        rocket.cna3().row(0, x, a, b, c);
        QCOMPARE(cellText(window.rocket_cnatable3, 0, 0).toDouble(), x);
        QVERIFY(b > 0);
        // The columns follow the order x, a, b, c, so column 2 holds b. The slack is half a unit
        // of the third decimal: 12.3456 shown as 12.346 differs by 0.0004.
        QVERIFY(std::abs(cellText(window.rocket_cnatable3, 0, 2).toDouble() - b) < 0.0005);
        QVERIFY(window.grab().save(screenshotPath("NormalForceOverride")));

        // The exit writes the part defaults into the data folder.
        const QString defaults = f.global->userDataFolder + "RocketPartDefaults.dat";
        // Removed first, so that finding the file after the exit proves that this exit wrote it.
        QFile::remove(defaults);
        f.prompts.answer(QzanPromptService::No);
        controller.fileExit();
        QVERIFY(QFile::exists(defaults));
        QVERIFY(f.prompts.texts("message").isEmpty());
        QFile::remove(defaults);
        f.removeSettings();
    }

    // With the user's reference diameter chosen and left at 0 there is no margin: the drawing's
    // stability line ends with the CP, without a separator after it.
    void aStabilityLineWithoutMarginEndsWithTheCP()
    {
        // Chooses the user's reference diameter through the combo box, sets that diameter to 0 on
        // the rocket, and then reads the stability line from a renderer of its own, not from the
        // window's.
        ControllerFixture f;
        f.removeSettings();
        COrvexController &controller = f.start();
        controller.fileRead(ControllerFixture::design("single_stage_three_fins.rkt"));
        QCOMPARE(controller.lastFileResult(), 0);
        OrvexMainWindow &window = f.window();
        window.resize(1280, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.mainTabForm->setCurrentWidget(window.design);
        QComboBox *reference = window.findChild<QComboBox *>(QStringLiteral("rocket_staticmarginref_combo"));
        QVERIFY(reference);
        const int user = reference->findText(QStringLiteral("The user reference diameter below."));
        reference->setCurrentIndex(user);
        // Changing the index from code does not emit activated(), which Qt keeps for a choice made
        // by the user, so handlers of that signal would not run without this line.
        emit reference->activated(user);
        CRocket &rocket = f.rocket();
        rocket.setUserRefDiameter(0);
        controller.forceRefresh(OX::Refresh_All);
        // Confirms the starting condition: were another reference still in force, the line would
        // have a margin and the check on its ending would test something else.
        QCOMPARE(rocket.staticMarginReferenceDiameter(LengthUnit::Millimeter), 0.0);
        QVERIFY(window.grab().save(screenshotPath("StabilityLineWithoutMargin")));

        CRender render(&rocket, f.global->renderOptions, f.global->lengthUnit, f.global->massUnit);
        QzanSvg document;
        // Drawn into an SVG document, so this rendering needs no widget.
        render.renderSideView(false, &document);
        QString text;
        render.stabilityText(text);
        QString unit;
        lengthUnitName(unit, f.global->lengthUnit, false);
        // The unit must be the very last thing in the text. With "mm" as the unit, a line ending
        // in "CP: 512 mm" passes, while "CP: 512 mm, " fails on the trailing separator.
        QVERIFY2(text.contains(QStringLiteral(", CP: ")) && text.endsWith(QLatin1Char(' ') + unit), qPrintable(text));
        f.prompts.answer(QzanPromptService::No);
        controller.fileExit();
        f.removeSettings();
    }

    // While a new nose cone's editor holds a number it refuses (a mass override of -5, a length past
    // its range of 1,524 mm), the drawing's text keeps the mass, length and margin of the accepted ones.
    void aRefusedNumberLeavesTheDesignTextAsItWas_data()
    {
        // The first column is the object name with which the test finds the edit in the editor's
        // dialog.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::newRow("mass override of -5") << "compKnownMassEdit" << "-5";
        QTest::newRow("length of 37629 mm") << "noseLenEdit" << "37629";
    }

    void aRefusedNumberLeavesTheDesignTextAsItWas()
    {
        // Builds a valid nose cone, keeps the drawing's text as a baseline, types the refused
        // number and expects the same text again.
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        ControllerFixture f;
        f.removeSettings();
        COrvexController &controller = f.start();
        // A fresh home measures in inches. Without this, the 100 typed below would mean 100 in, or
        // 2,540 mm, which is itself past the nose length's range.
        f.global->lengthUnit = LengthUnit::Millimeter;
        OrvexMainWindow &window = f.window();
        window.resize(1280, 900);
        window.show();
        window.mainTabForm->setCurrentWidget(window.components);
        QVERIFY(window.rocket_comp_tree->selectNode(1));
        // A new part offers its class database when the data folder holds one: the user declines.
        QTimer decline;
        // The click below does not return while a modal chooser runs its own event loop, so a
        // repeating timer looks for it from inside that loop. The cast gives null for no dialog or
        // another one, and the tick then does nothing.
        decline.setInterval(10);
        QObject::connect(&decline, &QTimer::timeout, [] {
            if (auto *chooser = qobject_cast<OXDatabaseSelect *>(QApplication::activeModalWidget()))
                chooser->reject();
        });
        decline.start();
        window.findChild<QAbstractButton *>("comp_nosecone")->click();
        // The click has returned, so the timer must not reject a dialog that opens later.
        decline.stop();
        CComponentEditor *editor = controller.designController()->editor();
        QVERIFY(editor && editor->dialog());
        type(editor->dialog()->findChild<QLineEdit *>("noseLenEdit"), "100");
        type(editor->dialog()->findChild<QLineEdit *>("noseBaseDiaEdit"), "41.6");
        // Clicked before the baseline is taken, so that only the refused number lies between the
        // two texts.
        editor->dialog()->findChild<QCheckBox *>("compUseKnownCGCheck")->click();
        const QString accepted = designText(controller);
        // Guards the baseline: an empty text or an already negative mass would make the later
        // equality meaningless.
        QVERIFY2(accepted.contains("Mass ") && !accepted.contains("Mass -"), qPrintable(accepted));

        auto *refused = editor->dialog()->findChild<QLineEdit *>(edit);
        type(refused, typed);
        // The refused text stays in the edit. The design text is therefore unchanged while the bad
        // number is still showing, not because the edit was reset.
        QCOMPARE(refused->text(), typed);
        QCOMPARE(designText(controller), accepted);
        if (edit == QLatin1String("compKnownMassEdit"))
            QVERIFY(window.grab().save(screenshotPath("DesignTextWithRefusedMassOverride")));

        // Queued before the cancel, which may ask about the changes made above.
        f.prompts.answer(QzanPromptService::No);
        editor->cancelButtonClicked();
        QVERIFY(!controller.designController()->isEditingComponent());
        // The editor goes while its dialog's window is still there.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        f.removeSettings();
    }

    // The starter design's parachute, a field clicked into and nothing typed: Escape or one click of
    // Cancel ends the editor without a question, the parachute as it was.
    void anUntouchedParachuteAsksNothing_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("escape");
        // Three fields with two ways out give six rows, named like "chuteChuteCountEdit Escape".
        for (const char *field : {"chuteChuteCountEdit", "chuteDragCoefficientEdit", "chuteShroudLineCountEdit"}) {
            QTest::addRow("%s Escape", field) << field << true;
            QTest::addRow("%s Cancel", field) << field << false;
        }
    }
    void anUntouchedParachuteAsksNothing()
    {
        QFETCH(QString, field);
        QFETCH(bool, escape);
        ControllerFixture f;
        f.removeSettings();
        COrvexController &controller = f.start();
        controller.fileRead(QStringLiteral(ORVEX_TEST_SOURCE "/../../data/examples/starter_single_stage.rkt"));
        CRocketDesignController *design = controller.designController();
        design->refreshComponentTree();
        // Looks only at parts attached directly to a top-level part of the stage. The last
        // parachute found is taken, and the pointer stays null if there is none.
        CRocketPart *chute = nullptr;
        for (CRocketPart *tube : f.rocket().stage3Parts()) {
            for (CRocketPart *part : tube->attachedParts()) {
                if (part->partType() == PartType::Parachute)
                    chute = part;
            }
        }
        QVERIFY(chute);
        // The copy must be taken before the editor opens, because opening already writes to the
        // parachute. The unique_ptr frees it also when a failed check returns early.
        const std::unique_ptr<CRocketPart> before(chute->clone());
        QVERIFY(design->partTree()->selectNode(0, chute));
        design->editSelected();
        CComponentEditor *editor = design->editor();
        // The editor works on the rocket's own part, not on a copy, so leaving it has to restore
        // this same object.
        QVERIFY(editor && editor->part() == chute);
        QDialog *dialog = editor->dialog();
        // A widget gets the keyboard focus only in the active window, so the dialog is activated
        // and waited for before the click.
        QApplication::setActiveWindow(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        auto *edit = dialog->findChild<QLineEdit *>(field);
        QTest::mouseClick(edit, Qt::LeftButton);
        QVERIFY(edit->hasFocus());
        if (escape)
            QTest::keyClick(edit, Qt::Key_Escape);
        else
            QTest::mouseClick(dialog->findChild<QAbstractButton *>("cancelButton"), Qt::LeftButton);
        // The editor may end only after the event loop has run, so the state is polled for up to
        // five seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!design->isEditingComponent(), 5000);
        QCOMPARE(f.prompts.texts("question"), QStringList());
        // Also what the opening wrote (the descent recalculated) is undone.
        QVERIFY(chute->isEqual(*before));
        // The editor goes while its dialog's window is still there.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        f.removeSettings();
    }

    // A second design read into the window, or a new one begun, while a part's editor is open, or just
    // ended by OK and not yet deleted: no editor is left on a part of the first design, and a resize of
    // the editor's preview or of the main window draws nothing of it.
    void aSecondDesignLeavesNoEditorOnTheFirst_data()
    {
        // The enum travels as an int, a type QTest columns already know, and is cast back in the
        // test.
        QTest::addColumn<int>("ending");
        QTest::addColumn<bool>("begunAnew"); // File > New, else a design read
        // Two kinds of second design times three editor states give six rows.
        for (const bool anew : {false, true}) {
            const char *second = anew ? "new design" : "design read";
            QTest::addRow("editor open, %s", second) << int(EditorEnding::None) << anew;
            QTest::addRow("OK clicked, not yet taken, %s", second) << int(EditorEnding::OkClicked) << anew;
            QTest::addRow("OK taken, editor not yet deleted, %s", second) << int(EditorEnding::OkTaken) << anew;
        }
    }
    void aSecondDesignLeavesNoEditorOnTheFirst()
    {
        QFETCH(int, ending);
        QFETCH(bool, begunAnew);
        ControllerFixture f;
        f.removeSettings();
        COrvexController &controller = f.start();
        OrvexMainWindow &window = f.window();
        window.resize(1280, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        controller.fileRead(QStringLiteral(ORVEX_TEST_SOURCE "/../../data/examples/starter_single_stage.rkt"));
        QCOMPARE(controller.lastFileResult(), 0);
        CRocketDesignController *design = controller.designController();
        design->refreshComponentTree();
        QVERIFY(design->partTree()->selectNode(0, f.rocket().stage3Parts().first()));
        design->editSelected();
        CComponentEditor *editor = design->editor();
        QVERIFY(editor && editor->dialog());
        // Reading the second design may delete the dialog and its preview. A QPointer turns null
        // then, so the checks further down never touch a destroyed widget.
        QPointer<QDialog> dialog = editor->dialog();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QPointer<QWidget> preview = dialog->findChild<QWidget *>(QStringLiteral("comp2DView"));
        QVERIFY(preview);
        // The click on OK leaves the editor counted as open until later, while the direct call to
        // okButtonClicked() ends it at once. The comparison below pins this down: still editing
        // for None and OkClicked, no longer editing for OkTaken.
        if (EditorEnding(ending) == EditorEnding::OkClicked)
            dialog->findChild<QAbstractButton *>(QStringLiteral("okButton"))->click();
        else if (EditorEnding(ending) == EditorEnding::OkTaken)
            editor->okButtonClicked();
        QCOMPARE(design->isEditingComponent(), EditorEnding(ending) != EditorEnding::OkTaken);

        // Answers a question that either way of replacing the design may raise.
        f.prompts.answer(QzanPromptService::No);
        if (begunAnew) {
            controller.fileNew();
            QVERIFY(f.rocket().stage3Parts().isEmpty());
        } else {
            controller.fileRead(QStringLiteral(ORVEX_TEST_SOURCE "/../../data/examples/two_stage.rkt"));
            QCOMPARE(controller.lastFileResult(), 0);
            QCOMPARE(f.rocket().stageCount(), 2);
        }
        QVERIFY(!design->isEditingComponent());
        QVERIFY(!design->editor());
        // If the preview still exists, the event is delivered straight to its handler, even if the
        // widget is hidden. The new size comes first and the old one second: 200 by 100 would be
        // announced as 240 by 130.
        if (preview) {
            const QSize size = preview->size();
            QResizeEvent resized(size + QSize(40, 30), size);
            QCoreApplication::sendEvent(preview, &resized);
        }
        // A real change from 1280 by 900, so the main window lays itself out and draws again, now
        // with the second design.
        window.resize(1180, 820);
        QCoreApplication::processEvents();
        QVERIFY(window.grab().save(screenshotPath("SecondDesignAfterEditor")));
        // processEvents() does not carry out deleteLater() requests made at this loop level, so
        // they are delivered explicitly. A null receiver means the pending deletions of all
        // objects.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Either outcome is accepted: the dialog is deleted, or it still exists but is hidden.
        QVERIFY(!dialog || !dialog->isVisible());
        QVERIFY(!design->isEditingComponent());
        f.removeSettings();
    }

    // Edit > Copy and Edit > Paste on the tree duplicate the selected part.
    void copyAndPasteThroughTheEditMenu()
    {
        ControllerFixture f;
        f.removeSettings();
        COrvexController &controller = f.start();
        controller.fileRead(ControllerFixture::design("two_stage_boattail.rkt"));
        OrvexMainWindow &window = f.window();
        window.resize(1280, 900);
        window.show();
        window.mainTabForm->setCurrentWidget(window.components);
        CRocket &rocket = f.rocket();
        CRocketPart *tube = nullptr;
        // The last body tube at the top level of the stage is taken.
        for (CRocketPart *part : rocket.stage3Parts()) {
            if (part->partType() == PartType::BodyTube)
                tube = part;
        }
        QVERIFY(tube);
        const int before = rocket.stage3Parts().size();
        CRocketPartTree *tree = window.rocket_comp_tree;
        QVERIFY(tree->topLevelItemCount() == 2);
        QVERIFY(tree->selectNode(0, tube));
        // The focus widget is reported only for an active window. The tree must hold the focus
        // before the menu actions are triggered, so that they apply to its selected part.
        QApplication::setActiveWindow(&window);
        tree->setFocus();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(tree));
        QVERIFY(window.grab().save(screenshotPath("ComponentsTab")));

        window.editCopyAction->trigger();
        window.editPasteAction->trigger();
        QVERIFY(f.prompts.texts("message").isEmpty());
        QCOMPARE(rocket.stage3Parts().size(), before + 1);
        // The copy belongs directly after its original: with the tube at index 1, it is expected
        // at index 2. It has the same name but must be a separate object with its own item in the
        // tree.
        const int at = rocket.stage3Parts().indexOf(tube);
        QCOMPARE(rocket.stage3Parts()[at + 1]->name(), tube->name());
        QVERIFY(rocket.stage3Parts()[at + 1] != tube);
        QVERIFY(tree->findPartItem(rocket.stage3Parts()[at + 1]));

        f.prompts.answer(QzanPromptService::No);
        controller.fileExit();
        f.removeSettings();
    }
};

// A class with Q_OBJECT defined in a .cpp file needs the moc output included after it, or its
// meta-object would be missing at link time.
ORVEX_TEST(TestDesignPages)
#include "tst_DesignPages.moc"
