#include "common/EventWaits.h"
#include "ControllerFixture.h"
#include "design/CRocketPartTree.h"

#include <QFile>
#include <QTest>

// The second program of the clipboard test of TestProgramOnScreen: it opens a design, pastes what the
// clipboard holds onto the sustainer through Edit > Paste and writes the names of the sustainer's
// parts, one a line, into the file ORVEX_CLIPBOARD_PEER_OUT names. Run only when --class names it.
class TestClipboardPeer : public QObject
{
    Q_OBJECT
private slots:
    void pasteWhatTheClipboardHolds()
    {
        const QString output = qEnvironmentVariable("ORVEX_CLIPBOARD_PEER_OUT");
        QVERIFY2(!output.isEmpty(), "ORVEX_CLIPBOARD_PEER_OUT names no file: TestProgramOnScreen runs this probe");
        ControllerFixture f;
        f.removeSettings();
        COrvexController &controller = f.start();
        controller.fileRead(ControllerFixture::design("tube_fins.rkt"));
        OrvexMainWindow &window = f.window();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.mainTabForm->setCurrentWidget(window.components);
        CRocketPartTree *tree = window.rocket_comp_tree;
        QVERIFY(tree->selectNode(1));
        QApplication::setActiveWindow(&window);
        tree->setFocus();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(tree), orvextest::kEventWaitMs);
        window.editPasteAction->trigger();

        QFile file(output);
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (const CRocketPart *part : f.rocket().stage3Parts())
            file.write(part->name().toUtf8() + '\n');
        file.close();
        QVERIFY(f.prompts.texts("message").isEmpty());
        f.prompts.answer(QzanPromptService::No);
        controller.fileExit();
        f.removeSettings();
    }
};

ORVEX_TEST_PROBE(TestClipboardPeer)
#include "tst_ClipboardPeer.moc"
