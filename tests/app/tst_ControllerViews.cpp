/*
 * Drives the running program through its controller and compares the rocket, the window and the
 * recorded signals with what each command should leave behind. Apart from the check of the pure
 * mass mask, a test builds its own fixture, starts it to get the controller and works on the
 * rocket the fixture holds, so no rocket state passes between tests. Results of a direct
 * forceRefresh are read at once, while selections, deletes and editors need the event loop to run
 * first. A slot ending in _data fills the rows that Qt Test then feeds, one run per row, to the
 * slot of the same name without the ending.
 */
#include "ControllerFixture.h"
#include "common/EventWaits.h"
#include "common/ModalDriver.h"

#include "appstate/OrvexRefresh.h"
#include "design/CComponentEditor.h"
#include "design/CRocketDesignController.h"
#include "design/CRocketPartTree.h"
#include "foundation/QzanConfigFile.h"
#include "model/CRocket.h"
#include "model/PartTreeWalk.h"

#include <QAction>
#include <QAbstractButton>
#include <QDockWidget>
#include <QSignalSpy>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTest>

#include <optional>

namespace {

// QTest::ignoreMessage compares the whole text and fails the test when the message never arrives,
// so this must match the controller's debug output to the letter.
const char *const kControllerSkip = "COrvexController::handleRefresh() - Already in progress. Skipping this request.";

QString designPath(const char *name)
{
    return ControllerFixture::design(QString::fromLatin1(name));
}

} // namespace

// The refresh broadcast, the view pages, the split screen and the controller's event filter.
class TestControllerViews : public QObject
{
    Q_OBJECT
private slots:
    // The rows use plain numbers so that one outside the known view types can be tried: 5 falls
    // back to the 2-D page, which 0, 1 and 3 share.
    void theViewTypeSelectsItsPage_data()
    {
        QTest::addColumn<int>("viewType");
        QTest::addColumn<QString>("page");
        QTest::newRow("side") << 0 << "page2D";
        QTest::newRow("base") << 1 << "page2D";
        QTest::newRow("3-D") << 2 << "page3D";
        QTest::newRow("top") << 3 << "page2D";
        QTest::newRow("split") << 4 << "pageSplit";
        QTest::newRow("unknown") << 5 << "page2D";
    }
    void theViewTypeSelectsItsPage()
    {
        QFETCH(int, viewType);
        QFETCH(QString, page);
        ControllerFixture f;
        COrvexController &controller = f.start();
        f.rocket().setViewType(viewType);
        // The page is read straight after this call with no event loop in between, so the refresh
        // itself has to switch the stack.
        controller.forceRefresh(OX::Refresh_All);
        QCOMPARE(f.window().mainViewStack->currentWidget()->objectName(), page);
    }

    // Each of three mask bits maps to one kind, and the kinds are joined by OR: 0x0308 is 0x0008,
    // 0x0100 and 0x0200 together and gives 0x002 | 0x100 | 0x400 = 0x502. The last row sets many
    // more bits and still gives 0x502, so the others add no kind.
    void aMassRefreshCombinesTheKindsOfItsBits_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("kinds");
        QTest::newRow("rings") << 0x0008 << 0x002;
        QTest::newRow("recovery") << 0x0100 << 0x100;
        QTest::newRow("custom fins") << 0x0200 << 0x400;
        QTest::newRow("all three") << 0x0308 << 0x502;
        QTest::newRow("a redraw only") << 0x0041 << 0;
        QTest::newRow("everything") << 0x0FFFFFFF << 0x502;
    }
    void aMassRefreshCombinesTheKindsOfItsBits()
    {
        QFETCH(int, mask);
        QFETCH(int, kinds);
        QCOMPARE(OX::partMassKinds(mask), kinds);
    }

    // Sends two refreshes to the same stale rocket: the redraw must leave the recalculate flag
    // raised, which shows that it is the data bit of the second one that clears it.
    void aRefreshWithTheDataBitRecalculatesTheRocket()
    {
        ControllerFixture f;
        COrvexController &controller = f.start();
        controller.fileRead(designPath("tube_fins.rkt"));
        // The 2-D drawing reads the CG and CP, which brings the rocket up to date: the 3-D view
        // shows the refresh alone.
        f.rocket().setViewType(OX::View3D);
        // Raised only after the design is read and the view type set, so that nothing in the
        // opening can clear it before the refresh under test.
        f.rocket().setRecalculate(true);
        controller.forceRefresh(OX::Refresh_Redraw);
        QVERIFY(f.rocket().recalculate());
        controller.forceRefresh(OX::Refresh_RocketData);
        QVERIFY(!f.rocket().recalculate());
    }

    // Calls handleRefresh from a signal that is sent while another refresh is still running; the
    // inner call must return with the skip message instead of recursing.
    void aNestedRefreshIsDropped()
    {
        ControllerFixture f;
        COrvexController &controller = f.start();
        int nested = 0;
        // The view tool bar reports the view type while the controller refreshes.
        connect(f.window().viewButtonBar, &ViewControlButtonBar::viewAs_2Dplan, &controller, [&] {
            ++nested;
            controller.handleRefresh(OX::Refresh_Redraw);
        });
        // Going to the base view first makes the return to the side view a real change of view
        // type for the second refresh to report.
        f.rocket().setViewType(OX::ViewBase);
        controller.forceRefresh(OX::Refresh_Redraw);
        f.rocket().setViewType(OX::ViewSide);
        // Registered between the two refreshes, so the skip message is expected from the second
        // one.
        QTest::ignoreMessage(QtDebugMsg, kControllerSkip);
        controller.forceRefresh(OX::Refresh_Redraw);
        QVERIFY(nested > 0);
    }

    // After a part changed, a refresh with the mass bits and the data bit computes each part's mass
    // once, as opening the design does, and every mass and CG is that of the design computed anew.
    void aRefreshComputesEachPartsMassOnce_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<int>("mask");
        // The first two rows ask for all three mass kinds, the third for custom fins alone. The
        // fourth reuses the cluster design with only the ring bit, and Refresh_RocketChanged in
        // place of the data bit.
        const int massBits = OX::Refresh_RingMasses | OX::Refresh_RecoveryMasses | OX::Refresh_CustomFinMasses;
        QTest::newRow("rings of a cluster") << "cluster_mount.rkt" << (massBits | OX::Refresh_RocketData);
        QTest::newRow("a pod and a ring tail") << "three_stage_pod_ring_tail.rkt" << (massBits | OX::Refresh_RocketData);
        QTest::newRow("custom fins") << "custom_fins_tab.rkt" << (OX::Refresh_CustomFinMasses | OX::Refresh_RocketData);
        QTest::newRow("a ring refresh") << "cluster_mount.rkt" << (OX::Refresh_RingMasses | OX::Refresh_RocketChanged);
    }
    // Counts the mass computations of one refresh and compares them with those of a clone computed
    // from scratch, then compares the two part by part. A part computed twice raises the count; a
    // part left stale shows up as a different mass or CG.
    void aRefreshComputesEachPartsMassOnce()
    {
        QFETCH(QString, design);
        QFETCH(int, mask);
        ControllerFixture f;
        COrvexController &controller = f.start();
        controller.fileRead(ControllerFixture::design(design));
        CRocket &rocket = f.rocket();
        rocket.partChanged();
        // Without a pending part change the refresh might have nothing to compute, and the count
        // would prove little.
        QVERIFY(rocket.partsChanged());
        // The counter keeps running over the rocket's life, so only the difference around the
        // refresh is of interest.
        const qint64 before = rocket.partMassComputations();
        controller.forceRefresh(mask);
        const qint64 computed = rocket.partMassComputations() - before;

        std::unique_ptr<CRocket> fresh(rocket.clone());
        // Owners are assigned before the clone's counter is read, so that only the Recalculate
        // step enters the comparison.
        fresh->updateParts(UpdateStep::AssignOwner);
        const qint64 freshBefore = fresh->partMassComputations();
        fresh->updateParts(UpdateStep::Recalculate);
        QCOMPARE(computed, fresh->partMassComputations() - freshBefore);
        // Rules out that the two counts agree merely because both are zero.
        QVERIFY(computed > 0);

        // Both lists are filled by the same walk over stages 1 to 3, so equal indexes stand for
        // the same part in the rocket and in its clone.
        QList<const CRocketPart *> parts;
        QList<const CRocketPart *> freshParts;
        for (int stage = 1; stage <= 3; ++stage) {
            parttree::forEach(rocket.stagePartsByNumber(stage), [&parts](const CRocketPart *part) { parts << part; });
            parttree::forEach(fresh->stagePartsByNumber(stage),
                              [&freshParts](const CRocketPart *part) { freshParts << part; });
        }
        // QCOMPARE leaves the test on a mismatch, so the loop below never indexes past the shorter
        // list.
        QCOMPARE(parts.size(), freshParts.size());
        for (int i = 0; i < parts.size(); ++i) {
            // The counts were taken earlier, so whatever calcMass and calcCG compute here does not
            // disturb them.
            QCOMPARE(parts[i]->calcMass(), freshParts[i]->calcMass());
            QCOMPARE(parts[i]->calcCG(), freshParts[i]->calcCG());
        }
    }

    // The broadcast recalculates the rocket whatever the view shows, the split screen included, before
    // any view receives it (the component tree's masses: TestViewsAfterCommands).
    void theBroadcastRecalculatesTheRocket_data()
    {
        QTest::addColumn<int>("viewType");
        QTest::newRow("side") << int(OX::ViewSide);
        QTest::newRow("3-D") << int(OX::View3D);
        QTest::newRow("split") << int(OX::ViewSplit);
    }
    void theBroadcastRecalculatesTheRocket()
    {
        QFETCH(int, viewType);
        ControllerFixture f;
        COrvexController &controller = f.start();
        controller.fileRead(designPath("tube_fins.rkt"));
        f.rocket().setViewType(viewType);
        f.rocket().setRecalculate(true);
        // In the side view the 2-D drawing could also clear the flag by reading the CG and CP; the
        // 3-D row is the one that shows the broadcast doing it.
        controller.forceRefresh(OX::Refresh_RocketData);
        QVERIFY(!f.rocket().recalculate());
    }

    // The two calls work as a pair: the first moves a 3-D view to the side view, the second brings
    // the 3-D view back. Both switch the page themselves, with no refresh from the test.
    void anEditorLeavesTheThreeDViewAndComesBack()
    {
        ControllerFixture f;
        COrvexController &controller = f.start();
        f.rocket().setViewType(OX::View3D);
        controller.forceRefresh(OX::Refresh_All);
        controller.leave3DViewForEditor();
        QCOMPARE(f.rocket().viewType(), int(OX::ViewSide));
        QCOMPARE(f.window().mainViewStack->currentWidget(), f.window().page2D);
        controller.restore3DViewAfterEditor();
        QCOMPARE(f.rocket().viewType(), int(OX::View3D));
        QCOMPARE(f.window().mainViewStack->currentWidget(), f.window().page3D);

        // From a 2-D view the editor changes nothing.
        f.rocket().setViewType(OX::ViewTop);
        // This round follows one that did leave the 3-D view, so it also shows that the restore
        // does not bring back 3-D from the earlier round.
        controller.leave3DViewForEditor();
        controller.restore3DViewAfterEditor();
        QCOMPARE(f.rocket().viewType(), int(OX::ViewTop));
    }

    // Triggers the menu actions and reads the rocket directly afterwards, so the actions must take
    // effect without waiting for the event loop.
    void theViewCommandsChangeTheViewType()
    {
        ControllerFixture f;
        COrvexController &controller = f.start();
        controller.fileRead(designPath("two_stage_boattail.rkt"));
        f.window().view3Daction->trigger();
        QCOMPARE(f.rocket().viewType(), int(OX::View3D));
        f.window().view2DbaseAction->trigger();
        QCOMPARE(f.rocket().viewType(), int(OX::ViewBase));
        f.window().view2DtopAction->trigger();
        QCOMPARE(f.rocket().viewType(), int(OX::ViewTop));
        f.window().view2DsideAction->trigger();
        QCOMPARE(f.rocket().viewType(), int(OX::ViewSide));

        f.window().viewStages1Action->trigger();
        QCOMPARE(f.rocket().viewStageCount(), 1);
        f.window().viewStagee2Action->trigger();
        QCOMPARE(f.rocket().viewStageCount(), 2);
        // Two stages only: three cannot be shown.
        f.window().viewStages3Action->trigger();
        QCOMPARE(f.rocket().viewStageCount(), 2);
    }

    // Viewing is no edit: a design opened, shown in the 3-D view (or the top or base view) and back in
    // the side view, asks nothing at the exit; a name typed afterwards is a change.
    void viewingIsNoChangeOfTheDesign_data()
    {
        // The second column holds the object names of the actions, by which the test finds them in
        // the window.
        QTest::addColumn<QString>("view");
        QTest::newRow("3-D view") << QStringLiteral("view3Daction");
        QTest::newRow("top view") << QStringLiteral("view2DtopAction");
        QTest::newRow("base view") << QStringLiteral("view2DbaseAction");
    }
    void viewingIsNoChangeOfTheDesign()
    {
        QFETCH(QString, view);
        ControllerFixture f;
        COrvexController &controller = f.start();
        controller.fileRead(designPath("tube_fins.rkt"));
        QCOMPARE(controller.lastFileResult(), 0);
        const int opened = f.rocket().viewType();
        auto *action = f.window().findChild<QAction *>(view);
        QVERIFY(action);
        action->trigger();
        // Makes sure the view really changed; otherwise the next check would pass without testing
        // anything.
        QVERIFY(f.rocket().viewType() != opened);
        QVERIFY(!controller.hasUnsavedChanges());
        f.window().view2DsideAction->trigger();
        QVERIFY(!controller.hasUnsavedChanges());
        // The rename is done away from the side view, so a view that differs from the opened one
        // must not hide a real change.
        action->trigger();
        f.rocket().setName(QStringLiteral("Renamed by the user"));
        QVERIFY(controller.hasUnsavedChanges());
    }

    // A component editor's choice of its own view is viewing too: the exit asks nothing for it.
    void anEditorsViewIsNoChangeOfTheDesign()
    {
        ControllerFixture f;
        COrvexController &controller = f.start();
        controller.fileRead(designPath("tube_fins.rkt"));
        QCOMPARE(controller.lastFileResult(), 0);
        CRocketPart *tube = f.rocket().stagePartsByIndex(2).at(1);
        QVERIFY(f.window().rocket_comp_tree->selectNode(0, tube));
        controller.designController()->editSelected();
        // The editor is fetched only after pending events have run, so that it is there even if it
        // opens through the event loop.
        QVERIFY(orvextest::runEventsPast(0));
        CComponentEditor *editor = controller.designController()->editor();
        QVERIFY(editor);
        const int opened = f.rocket().viewTypeEdit();
        editor->viewAs_2Dtop();
        // The editor may already have opened in the top view, and then choosing it changes
        // nothing; the base view is the other choice that is sure to differ.
        if (f.rocket().viewTypeEdit() == opened)
            editor->viewAs_2Dbase();
        QVERIFY(f.rocket().viewTypeEdit() != opened);
        QVERIFY(!controller.hasUnsavedChanges());
        editor->cancelButtonClicked();
        QVERIFY(orvextest::runEventsPast(0));
        QVERIFY(!controller.hasUnsavedChanges());
    }

    void selectingAPartIsNoChangeOfTheDesign()
    {
        ControllerFixture f;
        COrvexController &controller = f.start();
        f.global->setOption(OrvexOption::Enable2DSelect, true);
        controller.fileRead(designPath("tube_fins.rkt"));
        CRocketPart *part = f.rocket().stagePartsByIndex(2).first();
        controller.partSelected(part, false);
        // Shows that the selection took effect, so the unchanged state below is not that of a call
        // that did nothing.
        QCOMPARE(part->highlight(), 1);
        QVERIFY(!controller.hasUnsavedChanges());
        // A click on nothing leaves the component tree's selection, which the views show.
        controller.partLostFocus();
        QCOMPARE(part->highlight(), 1);
        QVERIFY(!controller.hasUnsavedChanges());
    }

    // A part picked in the tree redraws the views once the pick is done; a delete, which selects on
    // its way the node beside the part and then the part that held it, redraws them once, with the
    // refresh of the delete.
    void aSelectionRedrawsTheViewsOncePerCommand()
    {
        ControllerFixture f;
        COrvexController &controller = f.start();
        // The new parachute's editor offers no catalogue: an earlier first start of the shared data
        // folder may have put one there.
        const QString catalogue = f.global->dataFilePath(f.global->databaseName(QStringLiteral("ParachuteDatabase")));
        // The file is removed only if it exists, since QFile::remove returns false for a missing
        // one and would fail the check.
        QVERIFY(!QFileInfo::exists(catalogue) || QFile::remove(catalogue));
        f.global->setOption(OrvexOption::Enable2DSelect, true);
        // With the question switched off, the click on the delete button further down goes through
        // without an answer.
        f.global->setOption(OrvexOption::PromptOnDelete, false);
        controller.fileRead(designPath("tube_fins.rkt"));
        // Lets refreshes still pending from the opening finish before the spy starts counting.
        QVERIFY(orvextest::runEventsPast(0));
        CRocketPart *tube = f.rocket().stagePartsByIndex(2).at(1);
        CRocketPart *mount = tube->attachedParts().at(1);
        QCOMPARE(mount->name(), QStringLiteral("Motor mount"));
        QSignalSpy refreshes(&controller, &COrvexController::refresh);
        CRocketPartTree *tree = f.window().rocket_comp_tree;
        QVERIFY(tree->selectNode(0, mount));
        QCOMPARE(mount->highlight(), 1);
        QVERIFY(orvextest::runEventsPast(0));
        QCOMPARE(refreshes.size(), 1);
        QCOMPARE(refreshes.at(0).at(0).toInt(), int(OX::Refresh_Redraw));

        refreshes.clear();
        f.window().findChild<QAbstractButton *>("comp_delete")->click();
        QVERIFY(orvextest::runEventsPast(0));
        QCOMPARE(tube->attachedParts().size(), 2);
        // The selection has moved from the deleted mount to the tube that held it.
        QCOMPARE(tube->highlight(), 1);
        QCOMPARE(refreshes.size(), 1);
        // As an int, -1 has all its bits set, so the delete asks for every kind of refresh at
        // once.
        QCOMPARE(refreshes.at(0).at(0).toInt(), -1);

        // A new part is selected as its editor opens: the add's own refreshes draw it.
        refreshes.clear();
        f.window().findChild<QAbstractButton *>("comp_parachute")->click();
        QVERIFY(orvextest::runEventsPast(0));
        CComponentEditor *editor = controller.designController()->editor();
        QVERIFY(editor);
        QCOMPARE(editor->part()->highlight(), 1);
        QList<int> masks;
        for (const QList<QVariant> &arguments : refreshes)
            masks << arguments.at(0).toInt();
        // The list must match in length and order, so a separate redraw for the selection would
        // fail as a third entry. The extra parentheses keep the comma inside the braces from
        // splitting the macro's arguments.
        QCOMPARE(masks, (QList<int>{0x80, 0x41}));
        editor->cancelButtonClicked();
        QVERIFY(orvextest::runEventsPast(0));
        QVERIFY(!controller.designController()->isEditingComponent());
    }

    // Hands the controller a key press made by hand instead of sending it through the window. No
    // events run before the last check, so the filter itself must show the window.
    void escapeShowsTheWindowAtOnce()
    {
        ControllerFixture f;
        COrvexController &controller = f.start();
        controller.startupProcess();
        QVERIFY(!f.window().isVisible());
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QVERIFY(controller.eventFilter(&f.window(), &escape));
        QVERIFY(f.window().isVisible());
    }

    void theWindowAppearsAfterTheSplash()
    {
        ControllerFixture f;
        f.start().startupProcess();
        QVERIFY(!f.window().isVisible());
        // Polls while running the event loop, so the window may appear at any moment up to the
        // time limit.
        QTRY_VERIFY_WITH_TIMEOUT(f.window().isVisible(), orvextest::kEventWaitMs);
    }

    // A result of true from an event filter means that the event stops there. While the view is
    // docked, the double click and the drag with the left button held, the two gestures that would
    // float it, are stopped; once it floats, the double click passes.
    void theDockedViewCannotBeTornOff()
    {
        ControllerFixture f;
        COrvexController &controller = f.start();
        QDockWidget *dock = f.window().viewDocWidget;
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                                Qt::NoModifier);
        QMouseEvent move(QEvent::MouseMove, QPointF(6, 6), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QVERIFY(controller.eventFilter(dock, &doubleClick));
        QVERIFY(controller.eventFilter(dock, &move));
        dock->setFloating(true);
        QVERIFY(!controller.eventFilter(dock, &doubleClick));
        f.window().restoreWindowDefault->trigger();
        QVERIFY(!dock->isFloating());
    }

    void everyActionIsWired()
    {
        QStringList warnings;
        // A Qt message handler is a plain function and cannot capture anything, so the list
        // reaches it through the static pointer.
        m_warnings = &warnings;
        const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
        {
            // The inner block ends the fixture while the handler is still installed, so warnings
            // raised during the teardown are collected too.
            ControllerFixture f;
            f.start();
        }
        // The handler is put back before the list is checked, because a failing QVERIFY2 returns
        // at once and would leave it installed for later tests.
        qInstallMessageHandler(previous);
        m_warnings = nullptr;
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    void theDatabaseImportIsOfferedOnlyWhenAllowed_data()
    {
        QTest::addColumn<bool>("allowed");
        QTest::newRow("allowed") << true;
        QTest::newRow("not allowed") << false;
    }
    void theDatabaseImportIsOfferedOnlyWhenAllowed()
    {
        QFETCH(bool, allowed);
        ControllerFixture f;
        f.removeSettings();
        {
            // The option has to be in the settings file before start(), as the visibility of the
            // action is checked right after it.
            QzanConfigFile settings(f.settingsPath());
            settings.setBool("Options", "AllowDatabaseImports", allowed);
            QVERIFY(settings.save());
        }
        f.start();
        QCOMPARE(f.window().fileImportDatabaseFiles_Action->isVisible(), allowed);
        QString shown;
        // The driver exists only in the row that expects a dialog. In the other row the title
        // stays empty, so one comparison below covers both.
        std::optional<ModalDriver> import;
        if (allowed) {
            import.emplace([&](QDialog &dialog) {
                shown = dialog.windowTitle();
                dialog.reject();
            });
        }
        f.window().fileImportDatabaseFiles_Action->trigger();
        QCOMPARE(shown, allowed ? QString("Orvex database import") : QString());
        QCOMPARE(f.prompts.texts("message").size(), 0);
        // Keeps the import option written here from reaching a later test.
        f.removeSettings();
    }

private:
    // Takes in only warnings with one of the two prefixes; other messages are dropped while it is
    // installed, as nothing is passed on to the previous handler.
    static void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        // The controller's own report of a failed connection, and Qt's.
        if (type == QtWarningMsg && m_warnings
            && (text.startsWith(QLatin1String("Cannot connect")) || text.startsWith(QLatin1String("QObject::"))))
            m_warnings->append(text);
    }

    // Points to a list local to everyActionIsWired and is null outside it, which the handler
    // checks before appending.
    static QStringList *m_warnings;
};

QStringList *TestControllerViews::m_warnings = nullptr;

ORVEX_TEST(TestControllerViews)
#include "tst_ControllerViews.moc"
