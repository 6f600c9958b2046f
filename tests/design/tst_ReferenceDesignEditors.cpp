/*
 * Checks the part editors against designs that already hold the parts. The data-driven test finds
 * a part of the row's kind, edits it from the tree, closes with OK, then adds a new one and
 * cancels it, using a part count over the three stages to show that nothing stays behind. A second
 * test adds a custom fin set to a body tube and compares the outline on the editor's paper with
 * points worked out from the tube's diameter. Both tests build the controller only after the
 * design is open, and release it before the fixture goes.
 */
#include "DesignFixture.h"
#include "EditorActions.h"
#include "common/EventWaits.h"
#include "common/PartSearch.h"
#include "common/TestMain.h"
#include "design/CCustomFinSetController.h"
#include "editors/CCustomFinSetEditor.h"
#include "editors/CGPointTable.h"
#include "foundation/widgets/GraphPaper.h"
#include "model/CBodyTube.h"
#include "model/CRocketPart.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// Tries stages 1, 2 and 3 in that order and leaves the search within a stage to the overload that
// takes a part list. Null when no stage holds the kind.
CRocketPart *firstOfKind(CRocket &rocket, int32_t kind)
{
    for (int stage = 1; stage <= 3; ++stage) {
        if (CRocketPart *found = firstOfKind(rocket.stagePartsByNumber(stage), kind))
            return found;
    }
    return nullptr;
}

// Counts the entries of a list together with everything attached below them. An entry with two
// childless children gives 1 + 2 = 3; an empty list gives 0, which ends the recursion.
int countParts(const CRocketPartList &list)
{
    int count = 0;
    for (const CRocketPart *part : list)
        count += 1 + countParts(part->attachedParts());
    return count;
}

// Adds up stages 1 to 3, so a part left behind at any depth in them changes the result.
int countParts(CRocket &rocket)
{
    int count = 0;
    for (int stage = 1; stage <= 3; ++stage)
        count += countParts(rocket.stagePartsByNumber(stage));
    return count;
}

} // namespace

// Each kind of part opens its own editor from the component tree of a reference design and from its
// add button; the editor opened from the tree leaves a screenshot.
class TestReferenceDesignEditors : public QObject
{
    Q_OBJECT
private slots:
    void opensFromTheTreeAndTheAddButton_data()
    {
        // The design varies by row because the body looks up an existing part of the kind and
        // fails when the file has none. Nothing is attached by hand here.
        QTest::addColumn<QString>("design");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("formName");
        QTest::addColumn<AddCommand>("add");
        QTest::newRow("transition") << "two_stage_boattail.rkt" << int(PartType::Transition) << "CTransitionEditor_gui"
                                    << &CRocketDesignController::addTransition;
        QTest::newRow("launch lug") << "single_stage_three_fins.rkt" << int(PartType::LaunchLug) << "CLaunchLugEditor_gui"
                                    << &CRocketDesignController::addLaunchLug;
        QTest::newRow("ring tail") << "three_stage_pod_ring_tail.rkt" << int(PartType::RingTail) << "CRingTailEditor_gui"
                                   << &CRocketDesignController::addRingTail;
        QTest::newRow("tube fins") << "tube_fins.rkt" << int(PartType::TubeFinSet) << "CTubeFinEditor_gui"
                                   << &CRocketDesignController::addTubeFinSet;
        QTest::newRow("external pod") << "three_stage_pod_ring_tail.rkt" << int(PartType::ExternalPod)
                                      << "CExternalPodEditor_gui" << &CRocketDesignController::addExternalPod;
        QTest::newRow("custom fins") << "custom_fins_tab.rkt" << int(PartType::CustomFinSet) << "CCustomFinSetEditor_gui"
                                     << &CRocketDesignController::addCustomFinSet;
        QTest::newRow("nose cone") << "single_stage_three_fins.rkt" << int(PartType::NoseCone) << "CNoseConeEditor_gui"
                                   << &CRocketDesignController::addNoseCone;
        QTest::newRow("ring") << "cluster_mount.rkt" << int(PartType::Ring) << "CRingEditor_gui"
                              << &CRocketDesignController::addCenteringRing;
        QTest::newRow("fin set") << "single_stage_three_fins.rkt" << int(PartType::FinSet) << "CFinSetEditor_gui"
                                 << &CRocketDesignController::addFinSet;
    }

    void opensFromTheTreeAndTheAddButton()
    {
        QFETCH(QString, design);
        QFETCH(int, kind);
        QFETCH(QString, formName);
        QFETCH(AddCommand, add);
        QTemporaryDir folder;
        DesignFixture f(folder.path() + "/");
        QString errorText;
        QCOMPARE(f.document.openFile(QStringLiteral(ORVEX_TEST_DATA "/designs/") + design, errorText), 0);
        auto controller = std::make_unique<CRocketDesignController>(f.form.get(), &f.document);
        controller->setHost(&f.host);
        controller->initialise();
        f.host.controller = controller.get();
        controller->refreshComponentTree();

        CRocketPart *part = firstOfKind(f.rocket(), kind);
        QVERIFY(part);
        QVERIFY(controller->partTree()->selectNode(0, part));
        controller->editSelected();
        CComponentEditor *editor = controller->editor();
        QVERIFY(editor);
        QCOMPARE(editor->part(), part);
        QCOMPARE(editor->dialog()->objectName(), formName);
        QVERIFY(editor->dialog()->isVisible());
        QTest::qWait(50);
        // The file name up to its first dot goes into the screenshot's name:
        // two_stage_boattail.rkt gives CTransitionEditor_gui_two_stage_boattail.
        QVERIFY(editor->dialog()->grab().save(screenshotPath(formName + "_" + design.section('.', 0, 0))));
        // This half ends with OK, while the added part below ends with Escape, so both ways out of
        // an editor have to finish the editing.
        QTest::mouseClick(editor->dialog()->findChild<QPushButton *>("okButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!controller->isEditingComponent(), orvextest::kEventWaitMs);

        // Added next to or onto the selected part, it opens as a new part; Escape removes it again.
        CRocketPart *parent = part->parentPart(false);
        // A part without a parent is selected itself, so the add command has a selection to start
        // from in either case.
        QVERIFY(controller->partTree()->selectNode(0, parent ? parent : part));
        // Counted after the first editor has closed and before the add, so only the add and its
        // cancelling can change the number.
        const int before = countParts(f.rocket());
        (controller.get()->*add)();
        CComponentEditor *added = controller->editor();
        QVERIFY(added);
        QVERIFY(added->isNewComponent());
        QCOMPARE(added->part()->partType(), kind);
        QCOMPARE(added->dialog()->objectName(), formName);
        QTest::keyClick(added->dialog(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!controller->isEditingComponent(), orvextest::kEventWaitMs);
        // Comparing the whole design also catches a new part that was put somewhere other than
        // under the selection.
        QCOMPARE(countParts(f.rocket()), before);
        controller.reset();
        // The host still has the address of the controller just destroyed, so it is cleared before
        // the fixture is torn down.
        f.host.controller = nullptr;
    }

    // A custom fin set added onto a body tube opens on its starting outline: root chord and span of
    // two body diameters, tip chord of one, leading edge swept back 20 degrees.
    void addedCustomFinSetOpensOnItsStartingOutline()
    {
        QTemporaryDir folder;
        DesignFixture f(folder.path() + "/");
        // Set before the editor opens, so that the points it shows can be compared with values
        // worked out from od() without conversion.
        f.global->lengthUnit = LengthUnit::Millimeter;
        QString errorText;
        QCOMPARE(f.document.openFile(QStringLiteral(ORVEX_TEST_DATA "/designs/custom_fins_tab.rkt"), errorText), 0);
        auto controller = std::make_unique<CRocketDesignController>(f.form.get(), &f.document);
        controller->setHost(&f.host);
        controller->initialise();
        f.host.controller = controller.get();
        controller->refreshComponentTree();
        auto *tube = static_cast<CBodyTube *>(firstOfKind(f.rocket(), PartType::BodyTube));
        QVERIFY(tube);
        QVERIFY(controller->partTree()->selectNode(0, tube));
        controller->addCustomFinSet();
        auto *editor = qobject_cast<CCustomFinSetController *>(controller->editor());
        // The cast gives null for an editor of another class, so this also proves that the custom
        // fin controller was opened.
        QVERIFY(editor);
        const double d = tube->od();
        // The leading edge climbs the span of 2d at 20 degrees, so it moves back by 2d times the
        // tangent; std::tan takes radians. With d = 40 the sweep is 80 * 0.36397 = 29.12.
        const double sweep = 2 * d * std::tan(20 * M_PI / 180);
        // Runs from the root's trailing end over the tip and back to the root's leading end at the
        // origin, with x growing towards the rear. With d = 40 that is (80, 0), (69.12, 80),
        // (29.12, 80), (0, 0). The comparison goes by index, so the order counts.
        const QVector<QPointF> expected{{2 * d, 0}, {sweep + d, 2 * d}, {sweep, 2 * d}, {0, 0}};
        const QList<GPoint *> &shown = editor->paper()->points();
        // A wrong size ends the test here, before the loop indexes the points.
        QCOMPARE(shown.size(), 4);
        for (int k = 0; k < 4; ++k) {
            // Allows 0.001 for rounding, and a failure names the index of the point.
            QVERIFY2(std::abs(shown[k]->x - expected[k].x()) < 1e-3, qPrintable(QString::number(k)));
            QVERIFY2(std::abs(shown[k]->y - expected[k].y()) < 1e-3, qPrintable(QString::number(k)));
        }
        // The table beside the drawing must hold one row for each of the four points.
        QCOMPARE(editor->form()->pointTable->rowCount(), 4);
        QTest::keyClick(editor->dialog(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!controller->isEditingComponent(), orvextest::kEventWaitMs);
        controller.reset();
        f.host.controller = nullptr;
    }
};

ORVEX_TEST(TestReferenceDesignEditors)
#include "tst_ReferenceDesignEditors.moc"
