/*
 * Runs the design controller through one data-driven test for four kinds of part. A row gives the
 * part kind, the expected object name of the dialog and a pointer to the controller's add method.
 * The body opens a reference design, makes sure its first body tube carries a part of that kind,
 * edits that part from the tree and then runs the add command with the tube selected. Both halves
 * share one controller, so the first editor must be gone before the second is asked for.
 */
#include "DesignBuilder.h"
#include "DesignFixture.h"
#include "EditorActions.h"
#include "common/EventWaits.h"
#include "common/PartSearch.h"
#include "common/TestMain.h"
#include "model/CBodyTube.h"
#include "model/CRocketPart.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Looks only at the entries of the stage 3 list itself, in list order, without going down into
// attached parts. Null when the list has no body tube.
CBodyTube *firstBodyTube(CRocket &rocket)
{
    for (CRocketPart *part : rocket.stage3Parts()) {
        if (auto *tube = dynamic_cast<CBodyTube *>(part))
            return tube;
    }
    return nullptr;
}

} // namespace

// Parachutes, streamers, mass objects and sub-assemblies open their editors from the component
// tree of a reference design, where Escape leaves them as they were, and from their add buttons.
class TestRecoveryAndGroupEditors : public QObject
{
    Q_OBJECT
private slots:
    void opensFromTheTreeAndTheAddButton_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("formName");
        // A member function pointer, called below with ->* on the controller, lets one body serve
        // the four add commands.
        QTest::addColumn<AddCommand>("add");
        QTest::newRow("parachute") << int(PartType::Parachute) << "CParachuteEditor_gui"
                                   << &CRocketDesignController::addParachute;
        QTest::newRow("streamer") << int(PartType::Streamer) << "CStreamerEditor_gui"
                                  << &CRocketDesignController::addStreamer;
        QTest::newRow("mass object") << int(PartType::MassObject) << "CMassObjectEditor_gui"
                                     << &CRocketDesignController::addMassObject;
        QTest::newRow("sub-assembly") << int(PartType::SubAssembly) << "CSubAssemblyEditor_gui"
                                      << &CRocketDesignController::addSubassembly;
    }

    void opensFromTheTreeAndTheAddButton()
    {
        QFETCH(int, kind);
        QFETCH(QString, formName);
        QFETCH(AddCommand, add);
        QTemporaryDir folder;
        DesignFixture f(folder.path() + "/");
        QString errorText;
        QCOMPARE(f.document.openFile(QStringLiteral(ORVEX_TEST_DATA "/designs/single_stage_three_fins.rkt"), errorText),
                 0);
        CBodyTube *tube = firstBodyTube(f.rocket());
        QVERIFY(tube);
        CRocketPart *part = firstOfKind(tube->attachedParts(), kind);
        // A kind the design lacks is attached by hand, so a row does not depend on the file's
        // contents. A sub-assembly made this way also gets a child, so it does not open empty.
        if (!part) {
            part = addPart(f.rocket(), tube->attachedParts(), kind, QStringLiteral("Tested"));
            part->setXb(20);
            if (kind == PartType::SubAssembly)
                addPart(f.rocket(), part->attachedParts(), PartType::MassObject, QStringLiteral("Payload"));
        }
        // Runs after a part may have been attached above and before the controller builds its tree
        // from the rocket.
        f.rocket().setRecalculate(true);
        f.rocket().RecalculateData();
        auto controller = std::make_unique<CRocketDesignController>(f.form.get(), &f.document);
        controller->setHost(&f.host);
        controller->initialise();
        f.host.controller = controller.get();
        controller->refreshComponentTree();

        // Taken before the editor opens, since it is what the part is compared with after Escape.
        std::unique_ptr<CRocketPart> before(part->clone());
        QVERIFY(controller->partTree()->selectNode(0, part));
        controller->editSelected();
        CComponentEditor *editor = controller->editor();
        QVERIFY(editor);
        QCOMPARE(editor->part(), part);
        QCOMPARE(editor->dialog()->objectName(), formName);
        QVERIFY(editor->dialog()->isVisible());
        // Lets the event loop run for a moment, so the dialog is painted before it is grabbed.
        QTest::qWait(50);
        QVERIFY(editor->dialog()->grab().save(screenshotPath(formName + "_reference")));
        QTest::keyClick(editor->dialog(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!controller->isEditingComponent(), orvextest::kEventWaitMs);
        QVERIFY(part->isEqual(*before));

        QVERIFY(controller->partTree()->selectNode(0, tube));
        (controller.get()->*add)();
        CComponentEditor *added = controller->editor();
        QVERIFY(added);
        QVERIFY(added->isNewComponent());
        QCOMPARE(added->part()->partType(), kind);
        QCOMPARE(added->dialog()->objectName(), formName);
        QTest::keyClick(added->dialog(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!controller->isEditingComponent(), orvextest::kEventWaitMs);
        // Compares addresses: the tube must still hold the very object that was there before the
        // add.
        QCOMPARE(firstOfKind(tube->attachedParts(), kind), part);
        controller.reset();
        // The host was given the controller's bare address, which must not outlive the controller.
        f.host.controller = nullptr;
    }
};

ORVEX_TEST(TestRecoveryAndGroupEditors)
#include "tst_RecoveryAndGroupEditors.moc"
