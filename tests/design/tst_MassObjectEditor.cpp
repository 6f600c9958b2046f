/*
 * Drives the mass object editor the way a user would and checks what lands in the part. The cases
 * build a fixture with a rocket, put a mass object into it through addMassObject, open the
 * controller on that part and then act on widgets found by object name. The fixture is the shared
 * state: it holds the document, the open editor, the prepared prompt answers and the refreshes
 * asked of the host. The part has to be complete before the editor opens, because opening already
 * writes to it.
 */
#include "EditorActions.h"
#include "EditorFixture.h"
#include "common/TestMain.h"
#include "components/CMassObject.h"
#include "design/CMassObjectController.h"
#include "editors/CMassObjectEditor.h"

#include <QComboBox>
#include <QLabel>

#include <memory>

namespace {

// Leaves the override opposite to what the editor sets on opening: type 0 starts with it off and
// is opened with it on, type 1 the reverse. A case can thus tell that opening changed the part.
CMassObject *addMassObject(EditorFixture &f, int typeCode)
{
    auto *mass = static_cast<CMassObject *>(addPart(f.document.rocket(), f.airframe->attachedParts(),
                                                    PartType::MassObject, "Payload"));
    mass->setTypeCode(typeCode);
    mass->setLen(50);
    mass->setKnownMass(30);
    mass->setXb(80);
    mass->setKnownCG(10);
    mass->setUseKnownCG(typeCode != 0);
    mass->setRecalculate(true);
    mass->calculateMass(false);
    // The rocket's totals are worked out after the part's own mass, which they include.
    f.document.rocket().setRecalculate(true);
    f.document.rocket().RecalculateData();
    return mass;
}

bool shown(const EditorFixture &f, const char *name)
{
    // isHidden() is asked and not isVisible(), which is also false while a parent window is not
    // shown. A null widget counts as not shown.
    const QWidget *widget = f.widget<QWidget>(name);
    return widget && !widget->isHidden();
}

} // namespace

class TestMassObjectEditor : public QObject
{
    Q_OBJECT
private slots:
    void opens()
    {
        EditorFixture f;
        CMassObject *mass = addMassObject(f, 0);
        auto *editor = f.open<CMassObjectController>(mass);
        QCOMPARE(editor->dialog()->objectName(), QString("CMassObjectEditor_gui"));
        QCOMPARE(editor->helpTopic(), QString("Design_MassObject"));
        auto *kind = f.widget<QComboBox>("massTypeCombo");
        QCOMPARE(kind->count(), 2);
        QCOMPARE(kind->itemText(0), QString("General"));
        QCOMPARE(kind->itemText(1), QString("Shock cord"));
        QTest::qWait(50);
        QVERIFY(editor->dialog()->grab().save(screenshotPath("CMassObjectEditor_gui")));
    }

    // "General" turns the override on and shows the known mass; "Shock cord" the length and material.
    void typeChoosesTheRows_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("general");
        // Both rows start from the other type, so the choice in the combo is a real change.
        QTest::newRow("to general") << 1 << "General" << true;
        QTest::newRow("to shock cord") << 0 << "Shock cord" << false;
    }
    void typeChoosesTheRows()
    {
        QFETCH(int, from);
        QFETCH(QString, choice);
        QFETCH(bool, general);
        EditorFixture f;
        CMassObject *mass = addMassObject(f, from);
        f.open<CMassObjectController>(mass);
        // Opening alone has flipped the override here, before anything is chosen.
        QCOMPARE(mass->useKnownCG(), !general);
        choose(f.widget<QComboBox>("massTypeCombo"), choice);
        QCOMPARE(mass->typeCode(), general ? 0 : 1);
        QCOMPARE(mass->useKnownCG(), general);
        for (const char *name : {"massKnownMassLabel", "massKnownMassEdit", "massKnownMassUnits"})
            QVERIFY2(shown(f, name) == general, name);
        for (const char *name : {"massLenLabel", "massLenEdit", "massLenUnits", "massLenSlider", "compMaterialLabel",
                                 "compMaterialCombo"})
            QVERIFY2(shown(f, name) == !general, name);
        QVERIFY(f.host.refreshes.contains(0x41));
    }

    // After each store the override CG is the location.
    void overrideCGFollowsTheLocation()
    {
        EditorFixture f;
        CMassObject *mass = addMassObject(f, 0);
        auto *editor = f.open<CMassObjectController>(mass);
        type(f.widget<QLineEdit>("compXbEdit"), "120");
        editor->storeValues();
        // The part started with a location of 80 and an override CG of 10, so neither 120 can be a
        // leftover.
        QCOMPARE(mass->xb(), 120.0);
        QCOMPARE(mass->knownCG(), 120.0);
    }

    // The override the opening turns on is off again after Cancel.
    void openAndCancelLeavesThePart()
    {
        EditorFixture f;
        CMassObject *mass = addMassObject(f, 0);
        mass->setUseKnownCG(false);
        // Cloned before opening, since opening changes the part.
        std::unique_ptr<CRocketPart> before(mass->clone());
        auto *editor = f.open<CMassObjectController>(mass);
        QVERIFY(mass->useKnownCG());
        editor->cancelButtonClicked();
        // The change came from opening and not from the user, so Cancel has nothing to ask about.
        QCOMPARE(f.prompts.texts("question"), QStringList{});
        QVERIFY(mass->isEqual(*before));
    }

    void cancelAfterEditsRestoresThePart()
    {
        EditorFixture f;
        CMassObject *mass = addMassObject(f, 1);
        std::unique_ptr<CRocketPart> before(mass->clone());
        auto *editor = f.open<CMassObjectController>(mass);
        choose(f.widget<QComboBox>("massTypeCombo"), "General");
        type(f.widget<QLineEdit>("compXbEdit"), "100");
        editor->storeValues();
        // Prepared before the click, as the question comes up inside cancelButtonClicked; No drops
        // the edits.
        f.prompts.answer(int(QzanPromptService::No));
        editor->cancelButtonClicked();
        // The design window recomputes the discarded part and the design.
        mass->setRecalculate(true);
        mass->calculateMass(false);
        // Part first, rocket second, as in addMassObject, so derived values are worked out the way
        // they were for the clone.
        f.document.rocket().setRecalculate(true);
        f.document.rocket().RecalculateData();
        QVERIFY(mass->isEqual(*before));
    }
};

ORVEX_TEST(TestMassObjectEditor)
#include "tst_MassObjectEditor.moc"
