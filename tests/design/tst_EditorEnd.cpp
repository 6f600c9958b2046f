/*
 * Runs a component editor from opening to its end and checks what is left: the dialog's result,
 * the host's calls, the deletion of editor and dialog, and the parts in the design. Each row emits
 * the saved or the discarded signal of the editor itself, so the controller's handling is tested
 * without the form's buttons. A second test calls the same ends on a controller that has no editor
 * open.
 */
#include "DesignFixture.h"
#include "common/TestMain.h"
#include "model/CBodyTube.h"

#include <QPointer>
#include <QTest>

class TestEditorEnd : public QObject
{
    Q_OBJECT
private slots:
    // OK and Cancel close the dialog with 1 and 0, the editor goes, and the main view gets its
    // 3-D view back; a discarded new part leaves the design, an existing one stays recalculated.
    void theEndOfAnEditor_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("newPart");
        QTest::addColumn<int>("dialogResult");
        QTest::addColumn<QList<int>>("refreshes");
        // Counts the airframe and its ring together; only a discarded new ring brings it down to
        // 1.
        QTest::addColumn<int>("partsLeft");
        QTest::newRow("saved") << true << false << 1 << QList<int>{} << 2;
        QTest::newRow("saved new part") << true << true << 1 << QList<int>{} << 2;
        QTest::newRow("discarded") << false << false << 0 << QList<int>{-1} << 2;
        QTest::newRow("discarded new part") << false << true << 0 << QList<int>{-1} << 1;
    }
    void theEndOfAnEditor()
    {
        QFETCH(bool, saved);
        QFETCH(bool, newPart);
        QFETCH(int, dialogResult);
        QFETCH(QList<int>, refreshes);
        QFETCH(int, partsLeft);

        DesignFixture f;
        CRocket &rocket = f.rocket();
        auto *airframe = static_cast<CBodyTube *>(rocket.createPart(PartType::BodyTube, true));
        airframe->setOD(41.6);
        airframe->setLen(300);
        rocket.stage3Parts().append(airframe);
        CRocketPart *ring = rocket.createPart(PartType::Ring, true);
        airframe->attachedParts().append(ring);
        rocket.stage3Parts().append(rocket.createPart(PartType::BodyTube, true));
        // The new part is the ring inside the airframe, so discarding it must take it from the
        // attached parts and leave the stage list at two.
        CRocketPart *edited = newPart ? ring : airframe;

        SelectionInfo info;
        QVERIFY(f.controller->createEditor(edited, info));
        // The flag is set before the editor starts and decides whether a discard removes the part;
        // the opening kind below is the same for all rows.
        f.controller->editor()->setNewComponent(newPart);
        f.controller->startEditor(CRocketDesignController::EditorOpening::ExistingPart);
        // Guarded pointers turn null when their object is deleted, so the deletion can be checked
        // below without touching freed memory.
        QPointer<CComponentEditor> editor = f.controller->editor();
        QPointer<QDialog> dialog = editor->dialog();
        QVERIFY(dialog->isVisible());
        QCOMPARE(f.host.leftFor3D, 1);
        edited->setCalcMass(-1); // a recalculation gives a real mass again

        if (saved)
            emit editor->changesSaved();
        else
            emit editor->changesDiscarded();

        QVERIFY(!f.controller->isEditingComponent());
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), dialogResult);
        QCOMPARE(f.host.refreshes, refreshes);
        QCOMPARE(f.host.restoredFrom3D, 1);
        // No event loop runs here, so objects given to deleteLater would stay alive. This delivers
        // their deletion at once, after the checks that still need the dialog.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(editor.isNull());
        QVERIFY(dialog.isNull());
        QCOMPARE(rocket.stage3Parts().size(), 2);
        // The airframe is not in its own list: 2 parts left means one ring attached, 1 means none.
        QCOMPARE(airframe->attachedParts().size(), partsLeft - 1);
        if (!saved && !newPart)
            QVERIFY(airframe->calcMass() >= 0);
    }

    // Without an editor the end signals only give the main view back.
    void anEndWithoutAnEditor()
    {
        DesignFixture f;
        f.controller->changesSaved();
        f.controller->changesDiscarded();
        // One call for each of the two ends, though no editor was open.
        QCOMPARE(f.host.restoredFrom3D, 2);
        QVERIFY(f.host.refreshes.isEmpty());
    }
};

ORVEX_TEST(TestEditorEnd)
#include "tst_EditorEnd.moc"
