/*
 * Tests the transition editor by changing its widgets and reading the result back from the part,
 * the form and the refreshes recorded by the host. Each test adds a transition of known sizes to a
 * fresh document, opens CTransitionController on it, then acts as a user would. The cases cover
 * shape and construction choices, tubes picked from a table, clearing shoulders, and the layout of
 * a surrounding pod. Changes are expected in the part right after the action, mostly without an
 * explicit store.
 */
#include "EditorActions.h"
#include "EditorFixture.h"
#include "common/TestMain.h"
#include "components/CExternalPod.h"
#include "components/CTransition.h"
#include "design/CTransitionController.h"
#include "editors/CTransitionEditor.h"

#include <QComboBox>
#include <QPushButton>
#include <QSlider>

namespace {

// Takes the list as an argument so the transition can go into a stage or a pod. Front and rear get
// different sizes (41.6 and 24.8, shoulders 40 by 30 and 24 by 20), so a test notices when the
// wrong end is changed. Later tests use these numbers as the unchanged values, so altering them
// here means altering those too.
CTransition *addTransition(EditorFixture &f, CRocketPartList &list)
{
    auto *transition = static_cast<CTransition *>(addPart(f.document.rocket(), list, PartType::Transition, "Reducer"));
    transition->setFrontDia(41.6);
    transition->setRearDia(24.8);
    transition->setLen(50);
    transition->setFrontShoulderDia(40);
    transition->setFrontShoulderLen(30);
    transition->setRearShoulderDia(24);
    transition->setRearShoulderLen(20);
    return transition;
}

} // namespace

class TestTransitionEditor : public QObject
{
    Q_OBJECT
private slots:
    void bindingLogsNoWarning()
    {
        EditorFixture f;
        CTransition *transition = addTransition(f, f.document.rocket().stage3Parts());
        // Has to exist before the editor is opened, or warnings raised while the widgets are bound
        // would be missed.
        EditorWarnings log;
        auto *editor = f.open<CTransitionController>(transition);
        QCOMPARE(log.warnings, QStringList());
        QCOMPARE(editor->dialog()->objectName(), QString("CTransitionEditor_gui"));
        QCOMPARE(editor->helpTopic(), QString("Design_Transition"));
        // Lets the event loop run so the dialog can be laid out and painted before it is grabbed.
        // The picture is saved but not compared; the check fails only if saving does.
        QTest::qWait(50);
        QVERIFY(editor->dialog()->grab().save(screenshotPath("CTransitionEditor_gui")));
    }

    // Seven shapes in code order; the series shapes take a parameter.
    void shapeChoiceEnablesTheParameter_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("parameter");
        const char *const names[] = {"Conical", "Ogive", "Parabolic", "Elliptical", "Power series",
                                     "Parabolic series", "Sears-Haack (Von Karmen)"};
        // The shape code doubles as the position in the combo box. Codes 4, 5 and 6 expect the
        // parameter enabled, codes 0 to 3 expect it disabled.
        for (int code = 0; code < 7; ++code)
            QTest::newRow(names[code]) << code << QString(names[code]) << (code >= 4);
    }
    void shapeChoiceEnablesTheParameter()
    {
        QFETCH(int, entry);
        QFETCH(QString, text);
        QFETCH(bool, parameter);
        EditorFixture f;
        CTransition *transition = addTransition(f, f.document.rocket().stage3Parts());
        // Starts from a different shape than the one to be chosen: entry 0 starts at 1, the others
        // at 0. Otherwise the final comparison could pass without any change being made.
        transition->setShapeCode(entry == 0 ? 1 : 0);
        f.open<CTransitionController>(transition);
        auto *combo = f.widget<QComboBox>("noseShapeCodeCombo");
        QCOMPARE(combo->count(), 7);
        QCOMPARE(combo->itemText(entry), text);
        combo->setCurrentIndex(entry);
        // QComboBox sends activated only for a user's choice, not for setCurrentIndex, so the test
        // emits it to imitate one.
        emit combo->activated(entry);
        QCOMPARE(transition->shapeCode(), entry);
        QVERIFY(f.host.refreshes.contains(0x41));
        QCOMPARE(f.widget<QLineEdit>("noseShapeParameterEdit")->isEnabled(), parameter);
        QCOMPARE(f.widget<QSlider>("noseShapeParameterSlider")->isEnabled(), parameter);
        QVERIFY(combo->isEnabled());
    }

    // The secant ogive is not offered; read from a file, it stays until a shape is chosen.
    void secantOgiveFromAFileIsKept()
    {
        EditorFixture f;
        CTransition *transition = addTransition(f, f.document.rocket().stage3Parts());
        // Code 7 lies beyond the seven entries, which cover 0 to 6, so the combo box has no entry
        // for it. Storing an unrelated edit must therefore not write the combo's position over the
        // code.
        transition->setShapeCode(7);
        auto *editor = f.open<CTransitionController>(transition);
        type(f.widget<QLineEdit>("transLenEdit"), "60");
        editor->storeValues();
        QCOMPARE(transition->shapeCode(), 7);
        QCOMPARE(transition->len(), 60.0);
        // An explicit choice does replace the code: "Ogive" is entry 1.
        choose(f.widget<QComboBox>("noseShapeCodeCombo"), "Ogive");
        QCOMPARE(transition->shapeCode(), 1);
    }

    void constructionSwapsTheEnabledEdits_data()
    {
        QTest::addColumn<QString>("construction");
        QTest::addColumn<int>("type");
        QTest::newRow("hollow") << "Hollow" << 1;
        QTest::newRow("solid") << "Solid" << 0;
    }
    void constructionSwapsTheEnabledEdits()
    {
        QFETCH(QString, construction);
        QFETCH(int, type);
        EditorFixture f;
        CTransition *transition = addTransition(f, f.document.rocket().stage3Parts());
        // Begins with the opposite type (1 - 1 = 0 for hollow, 1 - 0 = 1 for solid), so the choice
        // has to cause a real change.
        transition->setConstructionType(1 - type);
        f.open<CTransitionController>(transition);
        auto *combo = f.widget<QComboBox>("transConstructionTypeCombo");
        QCOMPARE(combo->count(), 2);
        choose(combo, construction);
        QCOMPARE(transition->constructionType(), type);
        // Exactly one pair is usable at a time: the wall thickness and its unit for a hollow part,
        // the core diameter and its unit for a solid one.
        const bool hollow = type == 1;
        QCOMPARE(f.widget<QLineEdit>("transWallThicknessEdit")->isEnabled(), hollow);
        QCOMPARE(f.widget<QComboBox>("transWallThicknessUnits")->isEnabled(), hollow);
        QCOMPARE(f.widget<QLineEdit>("transCoreDiaEdit")->isEnabled(), !hollow);
        QCOMPARE(f.widget<QComboBox>("transCoreDiaUnits")->isEnabled(), !hollow);
    }

    // A tube of OD 41.6 and ID 40.5 mm: the end's diameter, a shoulder of the ID and 1.5 ID long.
    void chosenTubeGivesTheEndAndItsShoulder_data()
    {
        QTest::addColumn<bool>("front");
        QTest::newRow("front") << true;
        QTest::newRow("rear") << false;
    }
    void chosenTubeGivesTheEndAndItsShoulder()
    {
        QFETCH(bool, front);
        EditorFixture f;
        // The tube table must be on disk before the chooser is opened to read it.
        writeFile(f.global->dataFilePath("BTDATA.CSV"), kTubes);
        CTransition *transition = addTransition(f, f.document.rocket().stage3Parts());
        f.open<CTransitionController>(transition);
        // A typed value not yet left is stored before the chooser opens.
        f.widget<QLineEdit>("transLenEdit")->setText("55");
        // Set up before the click, because a modal chooser keeps the click from returning until it
        // has been answered.
        ModalDriver chooser = pickRecordWhenAsked("Echo Tubes");
        QTest::mouseClick(f.widget<QPushButton>(front ? "transChooseFrontBodyTube" : "transChooseRearBodyTube"),
                          Qt::LeftButton);
        // Each array holds the end's diameter, the shoulder's diameter and the shoulder's length.
        // The chosen tube gives 41.6, 40.5 and 1.5 * 40.5 = 60.75, and the other end must keep its
        // starting values. The front already measures 41.6, so only the rear row shows the end's
        // diameter changing, from 24.8.
        const double chosen[] = {41.6, 40.5, 1.5 * 40.5};
        const double front0[] = {41.6, 40, 30};
        const double rear0[] = {24.8, 24, 20};
        const double *frontExpected = front ? chosen : front0;
        const double *rearExpected = front ? rear0 : chosen;
        QVERIFY(qAbs(transition->frontDia() - frontExpected[0]) < 1e-6);
        QVERIFY(qAbs(transition->frontShoulderDia() - frontExpected[1]) < 1e-6);
        QVERIFY(qAbs(transition->frontShoulderLen() - frontExpected[2]) < 1e-6);
        QVERIFY(qAbs(transition->rearDia() - rearExpected[0]) < 1e-6);
        QVERIFY(qAbs(transition->rearShoulderDia() - rearExpected[1]) < 1e-6);
        QVERIFY(qAbs(transition->rearShoulderLen() - rearExpected[2]) < 1e-6);
        QCOMPARE(transition->len(), 55.0);
        // The form has to show the new length as well; a stale field could write the old one back
        // at the next store.
        QCOMPARE(f.widget<QLineEdit>(front ? "transFrontShoulderLenEdit" : "transRearShoulderLenEdit")->text().toDouble(),
                 60.75);
        QVERIFY(f.host.refreshes.contains(0x41));
    }

    void cancelledTubeChoiceChangesNothing()
    {
        EditorFixture f;
        writeFile(f.global->dataFilePath("BTDATA.CSV"), kTubes);
        CTransition *transition = addTransition(f, f.document.rocket().stage3Parts());
        f.open<CTransitionController>(transition);
        // As with picking a record, the driver that cancels must be waiting before the button is
        // clicked.
        ModalDriver chooser = cancelWhenAsked();
        QTest::mouseClick(f.widget<QPushButton>("transChooseFrontBodyTube"), Qt::LeftButton);
        QCOMPARE(transition->frontDia(), 41.6);
        QCOMPARE(transition->frontShoulderDia(), 40.0);
        QCOMPARE(transition->frontShoulderLen(), 30.0);
        // The list must be completely empty, so neither opening the editor nor cancelling the
        // chooser may ask the host for a refresh.
        QCOMPARE(f.host.refreshes, QList<int>{});
    }

    void clearingAShoulderZeroesOnlyIt_data()
    {
        QTest::addColumn<bool>("front");
        QTest::newRow("front") << true;
        QTest::newRow("rear") << false;
    }
    void clearingAShoulderZeroesOnlyIt()
    {
        QFETCH(bool, front);
        EditorFixture f;
        CTransition *transition = addTransition(f, f.document.rocket().stage3Parts());
        f.open<CTransitionController>(transition);
        QTest::mouseClick(f.widget<QPushButton>(front ? "transClearFrontShoulder" : "transClearRearShoulder"),
                          Qt::LeftButton);
        // The cleared end drops to 0 by 0 while the other keeps its size: for the front row the
        // rear shoulder stays at 24 by 20. The diameters of both ends are untouched, as clearing
        // concerns the shoulder alone.
        QCOMPARE(transition->frontShoulderDia(), front ? 0.0 : 40.0);
        QCOMPARE(transition->frontShoulderLen(), front ? 0.0 : 30.0);
        QCOMPARE(transition->rearShoulderDia(), front ? 24.0 : 0.0);
        QCOMPARE(transition->rearShoulderLen(), front ? 20.0 : 0.0);
        QCOMPARE(transition->frontDia(), 41.6);
        QCOMPARE(transition->rearDia(), 24.8);
        QCOMPARE(f.widget<QLineEdit>(front ? "transFrontShoulderLenEdit" : "transRearShoulderLenEdit")->text().toDouble(),
                 0.0);
    }

    // Inside a pod, a longer transition pushes the tube behind it back at once.
    void changeInsideAPodLaysThePodOut()
    {
        EditorFixture f;
        CRocket &rocket = f.document.rocket();
        auto *pod = static_cast<CExternalPod *>(addPart(rocket, f.airframe->attachedParts(), PartType::ExternalPod, "Pod"));
        // Added before the booster, so it comes first in the pod and its length decides where the
        // booster starts.
        CTransition *transition = addTransition(f, pod->attachedParts());
        CBodyTube *booster = addTube(rocket, pod->attachedParts(), "Booster");
        // Gives a known starting layout: the booster begins where the 50 long transition ends.
        pod->layoutContents();
        QCOMPARE(booster->xb(), 50.0);
        f.open<CTransitionController>(transition);
        type(f.widget<QLineEdit>("transLenEdit"), "80");
        // The test does not lay the pod out again, so the move from 50 to 80 must come from the
        // edit itself.
        QCOMPARE(booster->xb(), 80.0);
    }
};

ORVEX_TEST(TestTransitionEditor)
#include "tst_TransitionEditor.moc"
