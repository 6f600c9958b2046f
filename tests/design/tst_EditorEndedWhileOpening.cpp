#include "ElementComparison.h"
#include "PartEditorRows.h"
#include "common/TestMain.h"
#include "design/CRocketDesignController.h"
#include "design/CRocketPartTree.h"
#include "mainwindow/MainForm.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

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
// each end, over the table of editors. An editor that has ended takes no other end.
class TestEditorEndedWhileOpening : public QObject
{
    Q_OBJECT
private slots:
    void escapeAndOkQueuedWhileOpeningWait_data() { endRows(true); }
    void escapeAndOkQueuedWhileOpeningWait() { endWhileOpening(); }
    void okQueuedWhileOpeningWaits_data() { endRows(false); }
    void okQueuedWhileOpeningWaits() { endWhileOpening(); }

    // The same ends reaching the editor while its database chooser is open, before any refresh: they
    // wait for the choice and the rest of the opening too. The waiting is the editors' common base's:
    // one editor's rows.
    void endsQueuedWhileChoosingWait_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<bool>("whileChoosing");
        const QList<EditorRow> rows = editorRows();
        for (int i = 0; i < rows.size(); ++i) {
            if (QLatin1String(rows[i].name) != QLatin1String("body tube"))
                continue;
            QTest::addRow("%s Escape and OK", rows[i].name) << i << true << true;
            QTest::addRow("%s OK", rows[i].name) << i << false << true;
        }
    }
    void endsQueuedWhileChoosingWait() { endWhileOpening(); }

    // An editor that has ended takes no other end that still reaches it (one queued before its dialog
    // went): an OK after Cancel saves nothing, a Cancel after OK undoes nothing and asks nothing.
    void anEndedEditorTakesNoOtherEnd_data()
    {
        QTest::addColumn<bool>("savedFirst");
        QTest::newRow("OK after Cancel") << false;
        QTest::newRow("Cancel after OK") << true;
    }
    void anEndedEditorTakesNoOtherEnd()
    {
        QFETCH(bool, savedFirst);
        EditorFixture f;
        CComponentEditor *editor = f.open<CBodyTubeController>(f.airframe);
        QDialog *dialog = editor->dialog();
        QSignalSpy saved(editor, &CComponentEditor::changesSaved);
        QSignalSpy discarded(editor, &CComponentEditor::changesDiscarded);
        QObject::connect(editor, &CComponentEditor::changesSaved, dialog, [dialog] { dialog->done(1); });
        QObject::connect(editor, &CComponentEditor::changesDiscarded, dialog, [dialog] { dialog->done(0); });
        auto *length = f.widget<QLineEdit>("bodyLenEdit");
        QVERIFY(length);
        length->setText(QStringLiteral("450"));
        f.prompts.answer(int(QzanPromptService::No));
        // OK and Cancel of the form: its buttons, Enter, Escape and its close button.
        if (savedFirst)
            dialog->accept();
        else
            dialog->reject();
        QCOMPARE(saved.count(), savedFirst ? 1 : 0);
        QCOMPARE(discarded.count(), savedFirst ? 0 : 1);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(f.airframe->len(LengthUnit::Millimeter), savedFirst ? 450.0 : 300.0);
        const QStringList ended = elementTexts(*f.airframe);
        const QStringList asked = f.prompts.texts("question");

        if (savedFirst)
            dialog->reject();
        else
            dialog->accept();
        QCoreApplication::processEvents();
        QCOMPARE(saved.count(), savedFirst ? 1 : 0);
        QCOMPARE(discarded.count(), savedFirst ? 0 : 1);
        QCOMPARE(f.prompts.texts("question"), asked);
        QCOMPARE(elementDifference(*f.airframe, ended), QString());
    }

private:
    // A row per editor; escape: Escape is queued before OK.
    static void endRows(bool escape)
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<bool>("whileChoosing");
        const QList<EditorRow> rows = editorRows();
        for (int i = 0; i < rows.size(); ++i) {
            if (escape)
                QTest::addRow("%s Escape and OK", rows[i].name) << i << true << false;
            else
                QTest::addRow("%s OK", rows[i].name) << i << false << false;
        }
    }

    // Ends queued while the refresh of the record taken runs, or while the chooser is open.
    void endWhileOpening()
    {
        QFETCH(int, row);
        QFETCH(bool, escape);
        QFETCH(bool, whileChoosing);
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
        const auto queueEnds = [editor, escape] {
            QDialog *dialog = editor->dialog();
            if (escape)
                QCoreApplication::postEvent(dialog, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            QMetaObject::invokeMethod(dialog->findChild<QPushButton *>(QStringLiteral("okButton")), "click",
                                      Qt::QueuedConnection);
        };
        // Once the record is picked, the refresh of taking it lets Escape and a click of OK through.
        bool picked = false;
        QObject::connect(&f.host, &BroadcastingHost::refresh, editor, [&picked, queueEnds] {
            if (std::exchange(picked, false))
                queueEnds();
        });
        CRocketDesignController *const design = controller.get();
        ModalDriver pick([&picked, queueEnds, whileChoosing, design](QDialog &chooser) {
            if (whileChoosing) {
                // The chooser's event loop brings them (a click reaches the dialog through a queued call).
                const QPointer<QDialog> open(&chooser);
                queueEnds();
                for (int turn = 0; turn < 3; ++turn)
                    QCoreApplication::processEvents();
                QVERIFY2(open && design->isEditingComponent(), "The editor ended while its chooser was open.");
            }
            auto *table = chooser.findChild<COXDatabaseTable *>();
            QVERIFY(table);
            const QList<QTableWidgetItem *> found = table->findItems(QStringLiteral("Kelderwick"), Qt::MatchExactly);
            QCOMPARE(found.size(), 1);
            const QPoint centre = table->visualItemRect(found.first()).center();
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
            QVERIFY(!chooser.isVisible());
            picked = !whileChoosing;
        });
        f.prompts.answer(int(QzanPromptService::No));
        controller->startEditor(CRocketDesignController::EditorOpening::ExistingPart);
        QVERIFY(pick.waitForDialog());
        // The ends are taken from the event loop; an OK the part's checks refuse keeps the editor open,
        // saying why.
        QTRY_VERIFY_WITH_TIMEOUT(!controller->isEditingComponent() || !f.prompts.texts("message").isEmpty(), 5000);
        const bool refused = controller->isEditingComponent();
        // The body tube's record makes a part its checks take.
        QVERIFY2(!refused || !whileChoosing, qPrintable(f.prompts.texts("message").join(QLatin1Char('\n'))));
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
