/*
 * Checks what happens when parts are added to a rocket design: where the new part lands, which
 * question is asked, what name it gets, and how its editor opens, refuses a second one or discards
 * the part. A test that changes a design makes its own DesignFixture, builds the parts, selects a
 * node, queues an answer if a question will come, and then calls a slot of the controller. Adding
 * a part leaves its editor open, so a test must save before it adds or edits another. The fin
 * chooser is checked twice, driven as a modal dialog and inspected as a form.
 */
#include "DesignBuilder.h"
#include "DesignFixture.h"
#include "common/ModalDriver.h"
#include "common/TestMain.h"
#include "design/CFinSelectorDlg.h"
#include "design/CRocketPartNode.h"

#include <QAbstractButton>
#include <QDir>
#include <QGuiApplication>
#include <QTest>

#include <cmath>

namespace {

// The button answering a question; NoButton: no question is expected.
constexpr int kNone = QzanPromptService::NoButton;
constexpr int kYes = QzanPromptService::Yes;
constexpr int kNo = QzanPromptService::No;

// A two-stage design: the sustainer holds a nose cone, an airframe with a motor tube, fins of
// three and a pod on it, a sub-assembly holding a tube, and a boat tail; the booster holds a tube.
void buildDesign(CRocket &rocket)
{
    // The sustainer is stage 1 and lives in stage3Parts; the booster is stage 2 and lives in
    // stage2Parts.
    rocket.setStageCount(2);
    CRocketPartList &sustainer = rocket.stage3Parts();
    // The order of the sustainer's parts fixes the indexes the test rows expect: nose 0, airframe
    // 1, group 2, boat tail 3.
    addPart(rocket, sustainer, PartType::NoseCone, "nose");
    CBodyTube *airframe = addTube(rocket, sustainer, "airframe");
    addTube(rocket, airframe->attachedParts(), "mmt", true);
    addFins(rocket, airframe->attachedParts(), "fins", 3);
    addPart(rocket, airframe->attachedParts(), PartType::ExternalPod, "pod");
    CRocketPart *group = addPart(rocket, sustainer, PartType::SubAssembly, "group");
    addTube(rocket, group->attachedParts(), "group tube");
    addPart(rocket, sustainer, PartType::Transition, "boat tail");
    addTube(rocket, rocket.stage2Parts(), "booster tube");
}

// Finds the part that carries the last serial number given out. The result is null when no stage
// list holds that number, for instance because the part was numbered but never placed.
CRocketPart *newestPart(CRocket &rocket)
{
    QList<int> serials;
    for (int stage = 1; stage <= 3; ++stage)
        collectSerials(rocket.stagePartsByNumber(stage), serials);
    const int newest = rocket.lastSerialNumber();
    return serials.contains(newest) ? rocket.findBySerialNo(newest) : nullptr;
}

// Adds the Qt platform's name to the file name, so that runs on different platforms keep separate
// pictures, such as "CFinSelectorDlg-offscreen.png".
QString platformScreenshotPath(const QString &name)
{
    const QString folder = QCoreApplication::applicationDirPath() + "/screenshots";
    QDir().mkpath(folder);
    // The three texts are filled in by one call, so a percent sign in the folder is not taken for
    // a placeholder.
    return QStringLiteral("%1/%2-%3.png").arg(folder, name, QGuiApplication::platformName());
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot named before that ending.
class TestAddingParts : public QObject
{
    Q_OBJECT
private slots:
    // Where each kind of part goes for each kind of selection, with the answer to any question.
    void aNewPartGoesWhereTheSelectionSays_data()
    {
        // A name starting with "stage" is read as a stage, so no part in the design may have such
        // a name.
        QTest::addColumn<QString>("selected"); // a part's name, or "stage 1" / "stage 2"
        QTest::addColumn<QString>("slot");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("holder"); // a part's name, or "stage 1" / "stage 2"
        QTest::addColumn<int>("index");      // -1: last

        // The row fills in the kind of part, giving for example "Is the new Body tube component to
        // be part of the selected subassembly?".
        const QString toGroup = "Is the new %1 component to be part of the selected subassembly?";
        const QString owned = "Is the new subassembly to be owned by the selected Body tube (airframe)?";
        // The nose is at index 0, so the tube goes to 1 and pushes the airframe back.
        QTest::newRow("tube after the nose cone") << "nose" << "addBodyTube" << kNone << "" << "stage 1" << 1;
        QTest::newRow("transition after a tube") << "airframe" << "addTransition" << kNone << "" << "stage 1" << 2;
        QTest::newRow("tube after the boat tail") << "boat tail" << "addBodyTube" << kNone << "" << "stage 1" << -1;
        // A nose cone goes to the front of the stage even though the selected airframe is at index
        // 1.
        QTest::newRow("nose cone after a tube goes first")
            << "airframe" << "addNoseCone" << kNone << "" << "stage 1" << 0;
        QTest::newRow("fin set on a tube") << "airframe" << "addFinSet" << kNone << "" << "airframe" << -1;
        QTest::newRow("custom fins on a tube") << "airframe" << "addCustomFinSet" << kNone << "" << "airframe" << -1;
        QTest::newRow("launch lug on a tube") << "airframe" << "addLaunchLug" << kNone << "" << "airframe" << -1;
        QTest::newRow("inside tube on a tube") << "airframe" << "addInsideTube" << kNone << "" << "airframe" << -1;
        // The motor tube holds nothing yet, so the ring is both first and last.
        QTest::newRow("centering ring on a motor tube") << "mmt" << "addCenteringRing" << kNone << "" << "mmt" << 0;
        QTest::newRow("parachute on a tube") << "airframe" << "addParachute" << kNone << "" << "airframe" << -1;
        QTest::newRow("mass on the nose cone") << "nose" << "addMassObject" << kNone << "" << "nose" << 0;
        // No puts the transition at the end of the stage, behind the boat tail, and not directly
        // behind the selected group.
        QTest::newRow("transition on a sub-assembly, no")
            << "group" << "addTransition" << kNo << toGroup.arg("Transition") << "stage 1" << -1;
        QTest::newRow("transition on a sub-assembly, yes")
            << "group" << "addTransition" << kYes << toGroup.arg("Transition") << "group" << -1;
        QTest::newRow("tube on a sub-assembly, yes")
            << "group" << "addBodyTube" << kYes << toGroup.arg("Body tube") << "group" << -1;
        // Yes puts the sub-assembly before the motor tube, fins and pod already on the airframe,
        // unlike the other parts added there, which go last.
        QTest::newRow("sub-assembly on a tube, yes") << "airframe" << "addSubassembly" << kYes << owned << "airframe" << 0;
        // No puts it right behind the airframe, at 1 + 1 = 2.
        QTest::newRow("sub-assembly on a tube, no") << "airframe" << "addSubassembly" << kNo << owned << "stage 1" << 2;
        // Fins raise no question: the new group goes behind the airframe that carries them, again
        // at index 2.
        QTest::newRow("sub-assembly on a fin set") << "fins" << "addSubassembly" << kNone << "" << "stage 1" << 2;
        QTest::newRow("sub-assembly on the stage") << "stage 1" << "addSubassembly" << kNone << "" << "stage 1" << 0;
        // The booster already holds a tube, so index 0 shows that selecting a stage itself adds at
        // its front.
        QTest::newRow("tube on the booster") << "stage 2" << "addBodyTube" << kNone << "" << "stage 2" << 0;
        QTest::newRow("transition on the sustainer") << "stage 1" << "addTransition" << kNone << "" << "stage 1" << 0;
        QTest::newRow("tube on a pod") << "pod" << "addBodyTube" << kNone << "" << "pod" << -1;
        // The test gives the pod a tube beforehand, so index 0 means in front of that tube.
        QTest::newRow("nose cone on a pod") << "pod" << "addNoseCone" << kNone << "" << "pod" << 0;
    }
    void aNewPartGoesWhereTheSelectionSays()
    {
        QFETCH(QString, selected);
        QFETCH(QString, slot);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(QString, holder);
        QFETCH(int, index);

        DesignFixture f;
        CRocket &rocket = f.rocket();
        buildDesign(rocket);
        // The pod holds a tube so that a second one goes after it.
        addTube(rocket, partNamed(rocket, "pod")->attachedParts(), "pod tube");
        // The last character is the stage number: "stage 2" selects stage 2 with no part.
        if (selected.startsWith("stage"))
            f.select(nullptr, selected.right(1).toInt());
        else
            f.select(partNamed(rocket, selected));
        // Queued before the slot runs, since the question is asked and answered within that call.
        if (answer != kNone)
            f.prompts.answer(answer);

        // Calling by name lets one test serve all the rows; a misspelt slot makes invokeMethod
        // return false and fails here.
        QVERIFY(QMetaObject::invokeMethod(f.controller.get(), slot.toLatin1().constData()));
        // Comparing the whole list also catches a question that a row does not expect.
        QCOMPARE(f.prompts.texts("question"), question.isEmpty() ? QStringList() : QStringList{question});
        QVERIFY(f.prompts.texts("message").isEmpty());
        CRocketPart *added = newestPart(rocket);
        // Stops here if nothing was added, before the pointer is used.
        QVERIFY(added);
        QVERIFY(f.controller->isEditingComponent());
        QCOMPARE(f.controller->editor()->part(), added);
        QVERIFY(f.controller->editor()->isNewComponent());

        // The holder is looked up by name after the addition, so the list already contains the new
        // part.
        const CRocketPartList &list = holder.startsWith("stage")
                                          ? rocket.stagePartsByNumber(holder.right(1).toInt())
                                          : partNamed(rocket, holder)->attachedParts();
        // indexOf gives -1 for a part held elsewhere, so one comparison checks both holder and
        // position.
        QCOMPARE(list.indexOf(added), index < 0 ? list.size() - 1 : index);
        QCOMPARE(added->rocket(), &rocket);
        // The tree was rebuilt with the new part, whose node is current.
        QCOMPARE(f.host.refreshes, (QList<int>{0x80, 0x41}));
        QCOMPARE(f.controller->selection().part, added);
        // Saving must also close the editor, which the next line checks.
        f.saveEditor();
        QVERIFY(!f.controller->isEditingComponent());
    }

    // A body tube on an empty sustainer goes first, and a nose cone then goes before it.
    void theFirstPartsOfAnEmptySustainer()
    {
        // The tube is added first on purpose, so that the nose cone has something to go in front
        // of.
        DesignFixture f;
        CRocket &rocket = f.rocket();
        f.select(nullptr, 1);
        f.controller->addBodyTube();
        // Without this the second addition would be refused, as only one editor may be open.
        f.saveEditor();
        // The new tube became the selection, so the stage has to be selected again.
        f.select(nullptr, 1);
        f.controller->addNoseCone();
        f.saveEditor();
        QCOMPARE(rocket.stage3Parts().size(), 2);
        QCOMPARE(rocket.stage3Parts()[0]->partType(), int(PartType::NoseCone));
        QCOMPARE(rocket.stage3Parts()[0]->name(), QString("Nose cone"));
        QCOMPARE(rocket.stage3Parts()[1]->name(), QString("Body tube"));
        // The same class serves both kinds of tube; one placed directly in a stage must not be
        // marked as inside.
        QVERIFY(!rocket.stage3Parts()[1]->isInsideTube());
        // Consecutive numbers.
        QCOMPARE(rocket.stage3Parts()[0]->serialNo(), rocket.stage3Parts()[1]->serialNo() + 1);
        // Masked, so that the other display flags may have any value.
        QCOMPARE(rocket.displayFlags() & 0x1, 0x1);
    }

    // Each kind of part gets its name; rings by their usage.
    void aNewPartsName_data()
    {
        // Each slot is tried on a lone tube, which can hold every kind listed here.
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("name");
        QTest::newRow("centering ring") << "addCenteringRing" << "Centering ring";
        QTest::newRow("bulkhead") << "addBulkhead" << "Bulkhead";
        QTest::newRow("engine block") << "addEngineBlock" << "Engine block";
        QTest::newRow("sleeve") << "addSleeve" << "Sleeve";
        QTest::newRow("tube coupler") << "addTubeCoupler" << "Tube coupler";
        QTest::newRow("mass") << "addMassObject" << "Mass";
        QTest::newRow("streamer") << "addStreamer" << "Streamer";
        QTest::newRow("tube fins") << "addTubeFinSet" << "Tube fins";
        QTest::newRow("ring tail") << "addRingTail" << "Ringtail";
        QTest::newRow("inside tube") << "addInsideTube" << "Inside tube";
    }
    void aNewPartsName()
    {
        QFETCH(QString, slot);
        QFETCH(QString, name);
        DesignFixture f;
        CRocket &rocket = f.rocket();
        CBodyTube *tube = addTube(rocket, rocket.stage3Parts(), "airframe");
        f.select(tube);
        QVERIFY(QMetaObject::invokeMethod(f.controller.get(), slot.toLatin1().constData()));
        // Exactly one attached part, so the first one is the part just added.
        QCOMPARE(tube->attachedParts().size(), 1);
        CRocketPart *added = tube->attachedParts().first();
        QCOMPARE(added->name(), name);
        // The position in this list is the expected usage code, from 0 for a centering ring to 4
        // for a tube coupler. Reordering the names breaks the check below.
        static const QStringList rings = {"Centering ring", "Bulkhead", "Engine block", "Sleeve", "Tube coupler"};
        if (added->partType() == PartType::Ring)
            QCOMPARE(added->usageCode(), rings.indexOf(name));
        // Among the rows only "Inside tube" comes here, and it must differ from a stage's body
        // tube by more than its name.
        if (added->partType() == PartType::BodyTube)
            QVERIFY(added->isInsideTube());
    }

    // A pod on a fin set of three fins, answered Yes: three single fins, the pod on the first.
    void aPodOnAFinSetOfThree_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << kYes;
        QTest::newRow("no") << kNo;
    }
    void aPodOnAFinSetOfThree()
    {
        QFETCH(int, answer);
        DesignFixture f;
        CRocket &rocket = f.rocket();
        CBodyTube *tube = addTube(rocket, rocket.stage3Parts(), "airframe");
        CFinSet *fins = addFins(rocket, tube->attachedParts(), "fins", 3);
        f.select(fins);
        // Both answers go through the same question; the row decides which one is given.
        f.prompts.answer(answer);
        f.controller->addExternalPod();
        // The question must carry the program's title and belong to the design form.
        QCOMPARE(f.prompts.calls().first().title, QString("Orvex"));
        QCOMPARE(f.prompts.calls().first().parent, f.form.get());
        // No gives up the whole action: the set keeps its three fins, gets no pod, and no editor
        // opens.
        if (answer == kNo) {
            QCOMPARE(tube->attachedParts().size(), 1);
            QCOMPARE(fins->finCount(), 3);
            QVERIFY(fins->attachedParts().isEmpty());
            QVERIFY(!f.controller->isEditingComponent());
            return;
        }
        // Three fins in one set become three sets of one, so the airframe's count rises from 1 to
        // 3.
        QCOMPARE(tube->attachedParts().size(), 3);
        for (CRocketPart *single : tube->attachedParts())
            QCOMPARE(single->finCount(), 1);
        // Compares pointers: the original set survives as the first single fin, so references to
        // it stay valid.
        QCOMPARE(tube->attachedParts().first(), fins);
        QCOMPARE(fins->attachedParts().size(), 1);
        QCOMPARE(fins->attachedParts().first()->partType(), int(PartType::ExternalPod));
        QCOMPARE(fins->attachedParts().first()->name(), QString("Pod"));
    }

    // One editor at a time.
    void aSecondEditorIsRefused()
    {
        DesignFixture f;
        CRocket &rocket = f.rocket();
        CBodyTube *tube = addTube(rocket, rocket.stage3Parts(), "airframe");
        f.select(tube);
        // Left unsaved on purpose, so that its editor is still open when the parachute is asked
        // for.
        f.controller->addFinSet();
        QVERIFY(f.controller->isEditingComponent());
        f.controller->addParachute();
        QCOMPARE(f.prompts.texts("message"),
                 QStringList{"You are only allowed to edit one component at a time. Please close the active editor."});
        // Only the fin set is there; the refused parachute must leave nothing behind.
        QCOMPARE(tube->attachedParts().size(), 1);
    }

    // A discarded new part leaves the design again; the parent's node becomes current.
    void aDiscardedNewPartIsRemoved()
    {
        DesignFixture f;
        CRocket &rocket = f.rocket();
        CBodyTube *tube = addTube(rocket, rocket.stage3Parts(), "airframe");
        f.select(tube);
        f.controller->addStreamer();
        QCOMPARE(tube->attachedParts().size(), 1);
        // Raises the editor's own signal in place of a user's discard, so no confirmation has to
        // be scripted.
        emit f.controller->editor()->changesDiscarded();
        QVERIFY(tube->attachedParts().isEmpty());
        // The selection moves to the tube, because the part it pointed to has gone.
        QCOMPARE(f.controller->selection().part, tube);
        QCOMPARE(f.host.refreshes.last(), -1);
    }

    // The edit button and a double click open the selected part's editor.
    void theSelectedPartIsEdited()
    {
        DesignFixture f;
        CRocket &rocket = f.rocket();
        CBodyTube *tube = addTube(rocket, rocket.stage3Parts(), "airframe");
        f.select(tube);
        // Found by object name, so renaming the button in the form breaks this test.
        f.form->findChild<QAbstractButton *>("comp_edit")->click();
        QVERIFY(f.controller->isEditingComponent());
        QCOMPARE(f.controller->editor()->part(), tube);
        // An existing part must not count as new, since discarding a new part takes it out of the
        // design.
        QVERIFY(!f.controller->editor()->isNewComponent());
        // Closes the first editor; otherwise the double click would be refused and the checks
        // below would see the old editor.
        f.saveEditor();
        // Emits the tree's signal directly with the tube's item, so the test does not depend on
        // where the row is drawn.
        emit f.tree().itemDoubleClicked(f.tree().findPartItem(tube), 0);
        QVERIFY(f.controller->isEditingComponent());
        QCOMPARE(f.controller->editor()->part(), tube);
    }

    // The chooser's button adds its kind and closes the chooser.
    void theFinChooserAddsTheChosenKind()
    {
        DesignFixture f;
        CRocket &rocket = f.rocket();
        CBodyTube *tube = addTube(rocket, rocket.stage3Parts(), "airframe");
        f.select(tube);
        // Set inside the callback, to prove that the chooser really appeared and the part did not
        // come about some other way.
        bool shown = false;
        // Has to exist before selectFinType is called, because that call does not return until the
        // modal chooser closes.
        ModalDriver chooser = ModalDriver::on<CFinSelectorDlg>([&](CFinSelectorDlg &dialog) {
            shown = true;
            dialog.grab().save(platformScreenshotPath("CFinSelectorDlg"));
            dialog.comp_tubefins->click();
        });
        f.controller->selectFinType();
        QVERIFY(shown);
        QCOMPARE(tube->attachedParts().size(), 1);
        QCOMPARE(tube->attachedParts().first()->partType(), int(PartType::TubeFinSet));
    }

    // The chooser's form: title, size, buttons with their texts and tool tips.
    void theFinChoosersForm()
    {
        // Built without being shown, so these are the properties the form has straight after
        // construction.
        CFinSelectorDlg chooser;
        QCOMPARE(chooser.objectName(), QString("CFinSelectorDlg_gui"));
        QCOMPARE(chooser.windowTitle(), QString("Fins"));
        QCOMPARE(chooser.toolTip(), QString("Select a fin set"));
        QCOMPARE(chooser.size(), QSize(236, 153));
        // Each entry holds a button's object name, its text and its tool tip, in that order.
        const QList<QStringList> buttons = {
            {"comp_finset", "A simple trapezoidal or elliptical fin set.",
             "Add a simple trapezoidal or elliptical fin set to the design"},
            {"comp_customfinset", "A free form fin set.", "Add a freeform fin set to the design"},
            {"comp_ringtail", "A ring tail assembly", "Add a ring tail to the design"},
            {"comp_tubefins", "A tube fin set.", "Add a tube fin set to the design"}};
        for (const QStringList &row : buttons) {
            auto *button = chooser.findChild<QToolButton *>(row[0]);
            // Names the missing button in the failure and stops before the null pointer is used.
            QVERIFY2(button, qPrintable(row[0]));
            QCOMPARE(button->text(), row[1]);
            QCOMPARE(button->toolTip(), row[2]);
            QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
            QVERIFY(!button->icon().isNull());
        }
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so moc's output for it has to be included
// after the class.
ORVEX_TEST(TestAddingParts)
#include "tst_AddingParts.moc"
