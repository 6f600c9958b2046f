#include "ElementComparison.h"
#include "PartEditorRows.h"
#include "common/TestMain.h"
#include "design/CRocketDesignController.h"
#include "design/CRocketPartTree.h"
#include "mainwindow/MainForm.h"

#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

#include <utility>

namespace {

// A new part of the row's kind where the row's part goes, as an add button makes it.
CRocketPart *addNewPart(EditorFixture &f, const EditorRow &row)
{
    CRocket &rocket = f.document.rocket();
    const bool outside = row.place == TheNose || row.place == TheAirframe || row.place == InTheSustainer;
    CRocketPartList &list = outside ? rocket.stage3Parts() : f.airframe->attachedParts();
    CRocketPart *part = addPart(rocket, list, row.partType, QStringLiteral("Added"));
    if (row.place == TheMount)
        static_cast<CBodyTube *>(part)->setIsInsideTube(true);
    return part;
}

} // namespace

// An editor ended by Escape, OK or both while it is still opening (a record taken from its database
// refreshes the views, which lets queued keys and clicks through) is not touched again: the ends wait
// for the opening, the first is taken, and the design is as the answer leaves it. A function for
// each end, over the table of editors.
class TestEditorEndedWhileOpening : public QObject
{
    Q_OBJECT
private slots:
    void escapeAndOkQueuedWhileOpeningWait_data() { endRows(true); }
    void escapeAndOkQueuedWhileOpeningWait() { endWhileOpening(); }
    void okQueuedWhileOpeningWaits_data() { endRows(false); }
    void okQueuedWhileOpeningWaits() { endWhileOpening(); }

private:
    // A row per editor; escape: Escape is queued before OK.
    static void endRows(bool escape)
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("escape");
        const QList<EditorRow> rows = editorRows();
        for (int i = 0; i < rows.size(); ++i) {
            if (escape)
                QTest::addRow("%s Escape and OK", rows[i].name) << i << true;
            else
                QTest::addRow("%s OK", rows[i].name) << i << false;
        }
    }

    void endWhileOpening()
    {
        QFETCH(int, row);
        QFETCH(bool, escape);
        const EditorRow edited = editorRows().at(row);
        ChoiceFixture c(edited);
        EditorFixture &f = c.f;
        CRocket &rocket = f.document.rocket();
        const QStringList before = designTexts(rocket);
        MainForm form;
        auto controller = std::make_unique<CRocketDesignController>(&form, &f.document);
        controller->setHost(&f.host);
        controller->initialise();
        f.host.controller = controller.get();

        CRocketPart *added = addNewPart(f, edited);
        SelectionInfo info;
        QVERIFY(controller->createEditor(added, info));
        CComponentEditor *editor = controller->editor();
        editor->setNewComponent(true);
        QPointer<CComponentEditor> watched = editor;
        // Once the record is picked, the refresh of taking it lets Escape and a click of OK through.
        bool picked = false;
        QObject::connect(&f.host, &BroadcastingHost::refresh, editor, [&picked, editor, escape] {
            if (!std::exchange(picked, false))
                return;
            QDialog *dialog = editor->dialog();
            if (escape)
                QCoreApplication::postEvent(dialog, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            QMetaObject::invokeMethod(dialog->findChild<QPushButton *>(QStringLiteral("okButton")), "click",
                                      Qt::QueuedConnection);
        });
        ModalDriver pick([&picked](QDialog &chooser) {
            auto *table = chooser.findChild<COXDatabaseTable *>();
            QVERIFY(table);
            const QList<QTableWidgetItem *> found = table->findItems(QStringLiteral("Kelderwick"), Qt::MatchExactly);
            QCOMPARE(found.size(), 1);
            const QPoint centre = table->visualItemRect(found.first()).center();
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
            QVERIFY(!chooser.isVisible());
            picked = true;
        });
        f.prompts.answer(int(QzanPromptService::No));
        controller->startEditor();
        QVERIFY(pick.waitForDialog());
        // The ends are taken from the event loop; an OK the part's checks refuse keeps the editor open,
        // saying why.
        QTRY_VERIFY_WITH_TIMEOUT(!controller->isEditingComponent() || !f.prompts.texts("message").isEmpty(), 5000);
        const bool refused = controller->isEditingComponent();
        if (refused) {
            QVERIFY(!escape);
            editor->cancelButtonClicked();
            QVERIFY(!controller->isEditingComponent());
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(watched.isNull());
        if (escape || refused) {
            // Cancel came first (or after the refused OK): asked, answered No, the new part is gone.
            QCOMPARE(f.prompts.texts("question"), QStringList{"Save your changes?"});
            QCOMPARE(designTexts(rocket), before);
        } else {
            QCOMPARE(f.prompts.texts("question"), QStringList());
            QCOMPARE(added->partMfg(), QStringLiteral("Kelderwick"));
            QCOMPARE(designTexts(rocket).size(), before.size() + 1);
        }
        controller.reset();
        f.host.controller = nullptr;
    }
};

ORVEX_TEST(TestEditorEndedWhileOpening)
#include "tst_EditorEndedWhileOpening.moc"
