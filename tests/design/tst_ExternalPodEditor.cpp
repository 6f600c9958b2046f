/*
 * Drives the external pod editor through its real widgets and checks what reaches the pod and the
 * parts under it. Each test builds an EditorFixture, hangs a PodDesign on it, sets the pod's
 * flags, and only then opens the editor, because the opening state of the form is part of what is
 * checked. Input goes in by clicks or typed text; results are read from the model, the widgets'
 * enabled state, the binders or the refresh codes recorded by the fixture's host. No fixture is
 * shared, so the tests can run in any order.
 */
#include "EditorActions.h"
#include "EditorFixture.h"
#include "common/TestMain.h"
#include "components/CExternalPod.h"
#include "components/CFinSet.h"
#include "design/CExternalPodController.h"
#include "editors/CExternalPodEditor.h"
#include "foundation/widgets/UIValueWithUnits.h"

#include <QCheckBox>
#include <QDial>
#include <QLabel>
#include <QSlider>

#include <cmath>

namespace {

constexpr double kTurn = 0.5; // rad

// A pod on the airframe carrying a booster tube with fins of its own, and fins of the pod's own.
struct PodDesign
{
    // A null list puts the pod on the fixture's airframe; a caller passes another list to hang it
    // on a fin set or to leave it off the rocket.
    explicit PodDesign(EditorFixture &f, CRocketPartList *list = nullptr)
    {
        CRocket &rocket = f.document.rocket();
        pod = static_cast<CExternalPod *>(addPart(rocket, list ? *list : f.airframe->attachedParts(),
                                                  PartType::ExternalPod, "Pod"));
        booster = addTube(rocket, pod->attachedParts(), "Booster");
        boosterFins = addFins(rocket, booster->attachedParts(), "Booster fins", 3);
        podFins = addFins(rocket, pod->attachedParts(), "Pod fins", 1);
        // The two starting angles differ from each other and from zero, so a part that was reset,
        // skipped or given the other's angle shows up in the comparisons.
        boosterFins->setRadialAngle(0.1);
        podFins->setRadialAngle(0.2);
        pod->layoutContents();
    }

    CExternalPod *pod = nullptr;
    CBodyTube *booster = nullptr;
    CFinSet *boosterFins = nullptr;
    CFinSet *podFins = nullptr;
};

// Finds a binder by the identity of its label widget, not by its text. Returns null when no binder
// uses that label, so check the result before using it.
const UIValueWithUnits *binderLabelled(const EditorFixture &f, const char *label)
{
    for (UIDataMapBase *binder : f.editor->binders()) {
        auto *units = qobject_cast<UIValueWithUnits *>(binder);
        if (units && units->label() == f.widget<QLabel>(label))
            return units;
    }
    return nullptr;
}

// The field takes degrees: 0.5 rad is typed as 28.64788976. Eight decimals keep the rounding error
// far below the 1e-6 rad the tests allow.
void typeAngle(EditorFixture &f, double radians)
{
    type(f.widget<QLineEdit>("compRadialAngleEdit"), QString::number(radians * 180 / M_PI, 'f', 8));
}

} // namespace

class TestExternalPodEditor : public QObject
{
    Q_OBJECT
private slots:
    // The pod's form has no part number, finish, mass override, colour or texture controls.
    void bindingLogsEveryMissingSharedControl()
    {
        EditorFixture f;
        PodDesign design(f);
        // Must exist before the editor opens, since the warnings are raised while the form is
        // being bound.
        EditorWarnings log;
        auto *editor = f.open<CExternalPodController>(design.pod);
        const QString base = "CComponentEditor::";
        // The lists are compared whole, so order, wording and capitals all count: part ID, colour,
        // texture, mass, then finish code. Reordering the binding steps in the editor breaks this
        // test.
        QStringList expected;
        for (const char *name : {"compPartMfgEdit", "compPartNoEdit", "compPartDescEdit"})
            expected << base + "mapPartID - " + name + " not found!";
        for (const char *name : {"compColorBtn", "compDiffuseBtn", "compAmbientColorBtn", "compSpecularColorBtn",
                                 "compDiffuseEdit", "compAmbientEdit", "compSpecularEdit", "compSpecularPower",
                                 "compSimpleColorModel", "compUseSingleColor", "compOpacity"})
            expected << base + "mapColorData - " + name + " - Not found!";
        for (const char *name : {"compTextureFileEdit", "compTextureBrowse"})
            expected << base + "mapTextureData - " + name + " not found!";
        expected << base + "mapMassData - compUseKnownCGCheck check box not found."
                 << base + "mapFinshCode - compFinishCodeCombo not found!";
        QCOMPARE(log.warnings, expected);
        QCOMPARE(editor->dialog()->objectName(), QString("CExternalPodEditor_gui"));
        QCOMPARE(editor->helpTopic(), QString("Design_ExternalPod"));
        // Lets the event loop run so the dialog can settle before it is grabbed.
        QTest::qWait(50);
        QVERIFY(editor->dialog()->grab().save(screenshotPath("CExternalPodEditor_gui")));
        f.widget<QTabWidget>("compEditTabs")->setCurrentIndex(1);
        QVERIFY(editor->dialog()->grab().save(screenshotPath("CExternalPodEditor_gui_radial")));
    }

    void automaticDistanceDisablesItsFields()
    {
        EditorFixture f;
        PodDesign design(f);
        design.pod->setAutoCalcRadialDistance(true);
        f.open<CExternalPodController>(design.pod);
        auto *edit = f.widget<QLineEdit>("compRadialLocEdit");
        auto *slider = f.widget<QSlider>("compRadialLocSlider");
        QVERIFY(!edit->isEnabled());
        QVERIFY(!slider->isEnabled());
        // The box starts checked from the flag set above, so one click clears it. The model
        // changes at once, without the dialog being accepted.
        f.widget<QCheckBox>("extpodAutoCalcRadialDistanceCheck")->click();
        QVERIFY(!design.pod->autoCalcRadialDistance());
        QVERIFY(edit->isEnabled());
        QVERIFY(slider->isEnabled());
    }

    // Only a fin set gives the pod its angle.
    void automaticAngleDisablesItsFieldsOnAFinSet_data()
    {
        QTest::addColumn<bool>("onFins");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("tube, automatic") << false << true << true;
        QTest::newRow("fins, automatic") << true << true << false;
        QTest::newRow("fins, by hand") << true << false << true;
    }
    void automaticAngleDisablesItsFieldsOnAFinSet()
    {
        QFETCH(bool, onFins);
        QFETCH(bool, automatic);
        QFETCH(bool, enabled);
        EditorFixture f;
        // Added in every row, but it becomes the pod's parent only when onFins is true.
        CFinSet *fins = addFins(f.document.rocket(), f.airframe->attachedParts(), "Fins", 1);
        PodDesign design(f, onFins ? &fins->attachedParts() : nullptr);
        design.pod->setAutoCalcRadialAngle(automatic);
        f.open<CExternalPodController>(design.pod);
        QCOMPARE(f.widget<QLineEdit>("compRadialAngleEdit")->isEnabled(), enabled);
        QCOMPARE(f.widget<QDial>("compRadialAngleDial")->isEnabled(), enabled);
        QVERIFY(f.widget<QComboBox>("compRadialAngleUnits")->isEnabled());
    }

    // From 0 to 0.5 rad: the fins turn with the pod; the body parts on the pod's axis stay at 0;
    // with the automatic angle only the pod's own fins turn.
    void turningThePodTurnsItsParts_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<double>("podFins");
        QTest::addColumn<double>("booster");
        QTest::addColumn<double>("boosterFins");
        // By hand, the pod's fins go from 0.2 to 0.7 and the booster's fins from 0.1 to 0.6. In
        // the automatic row the booster's fins keep 0.1.
        QTest::newRow("by hand") << false << 0.2 + kTurn << 0.0 << 0.1 + kTurn;
        QTest::newRow("automatic") << true << 0.2 + kTurn << 0.0 << 0.1;
    }
    void turningThePodTurnsItsParts()
    {
        QFETCH(bool, automatic);
        QFETCH(double, podFins);
        QFETCH(double, booster);
        QFETCH(double, boosterFins);
        EditorFixture f;
        PodDesign design(f);
        design.pod->setAutoCalcRadialAngle(automatic);
        f.open<CExternalPodController>(design.pod);
        typeAngle(f, kTurn);
        QVERIFY(qAbs(design.pod->radialAngle() - kTurn) < 1e-6);
        QVERIFY(qAbs(design.podFins->radialAngle() - podFins) < 1e-6);
        QVERIFY(qAbs(design.booster->radialAngle() - booster) < 1e-6);
        QVERIFY(qAbs(design.boosterFins->radialAngle() - boosterFins) < 1e-6);
        QVERIFY(f.host.refreshes.contains(0x41));
        // The same angle again turns nothing more.
        typeAngle(f, kTurn);
        // Parts turn by the change in the pod's angle, here zero. Adding the full angle again
        // would leave the pod's fins at 1.2 instead of 0.7.
        QVERIFY(qAbs(design.podFins->radialAngle() - podFins) < 1e-6);
    }

    // Cancel, then No: the pod and every part under it at their angles of opening.
    void cancelRestoresEveryAngle()
    {
        EditorFixture f;
        PodDesign design(f);
        design.pod->setAutoCalcRadialAngle(false);
        auto *editor = f.open<CExternalPodController>(design.pod);
        typeAngle(f, kTurn);
        // A second edit proves that cancel goes back to the opening angles and not just one step.
        // The booster's fins go 0.1, 0.6, then -0.9, as the pod moves from 0.5 to -1.0.
        typeAngle(f, -2 * kTurn);
        QVERIFY(qAbs(design.boosterFins->radialAngle() - (0.1 - 2 * kTurn)) < 1e-6);
        // The answer has to be queued first, because the prompt comes up inside the cancel call.
        f.prompts.answer(int(QzanPromptService::No));
        editor->cancelButtonClicked();
        // Forces a fresh calculation, so the restored angles must also survive it. The checks
        // below drop the 1e-6 allowance used for typed angles.
        design.pod->setRecalculate(true);
        design.pod->calculateMass(false);
        QCOMPARE(design.pod->radialAngle(), 0.0);
        QCOMPARE(design.podFins->radialAngle(), 0.2);
        QCOMPARE(design.booster->radialAngle(), 0.0);
        QCOMPARE(design.boosterFins->radialAngle(), 0.1);
    }

    void ejectedMarksThePodRemoved()
    {
        EditorFixture f;
        PodDesign design(f);
        f.open<CExternalPodController>(design.pod);
        f.widget<QCheckBox>("extpodEjectedCheck")->click();
        QVERIFY(design.pod->removed());
        QVERIFY(f.host.refreshes.contains(0x41));
        // Emptied so that the last check sees only what the detachable box causes, which is no
        // refresh at all.
        f.host.refreshes.clear();
        const bool detachable = design.pod->detachable();
        f.widget<QCheckBox>("extpodDetachableCheck")->click();
        QCOMPARE(design.pod->detachable(), !detachable);
        QCOMPARE(f.host.refreshes, QList<int>{});
    }

    // The location runs from -L to L, L the length of the part the pod is on, or 60 in.
    void locationSpansBothWays_data()
    {
        QTest::addColumn<bool>("attached");
        QTest::addColumn<double>("length");
        // 300 has to match the length of the fixture's airframe. The other row is 60 in. in
        // millimetres, 1524.
        QTest::newRow("on the airframe") << true << 300.0;
        QTest::newRow("alone") << false << 60 * 25.4;
    }
    void locationSpansBothWays()
    {
        QFETCH(bool, attached);
        QFETCH(double, length);
        EditorFixture f;
        CRocketPartList loose;
        PodDesign design(f, attached ? nullptr : &loose);
        f.open<CExternalPodController>(design.pod);
        const UIValueWithUnits *location = binderLabelled(f, "compXbLabel");
        QVERIFY(location);
        QCOMPARE(location->minimum(), -length);
        QCOMPARE(location->maximum(), length);
        // The editor goes first, while the pod it was opened on still exists. The loose list is
        // then deleted here because those parts were never put on the rocket; in the attached row
        // it is empty and nothing happens.
        f.editor.reset();
        qDeleteAll(loose);
    }
};

ORVEX_TEST(TestExternalPodEditor)
#include "tst_ExternalPodEditor.moc"
