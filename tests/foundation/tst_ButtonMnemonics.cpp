/*
 * Sends keys to a shown two-button dialog and reads the effect from three places: isDown() right
 * after the key, the count of clicked() from a QSignalSpy, and the focus. Nothing declared in
 * ButtonMnemonics.h is called by name in the tests; the behaviour comes with showing the dialog.
 * The dialog must therefore be shown and active before a key is sent, and shown again after a text
 * changes.
 */
#include "common/TestMain.h"
#include "foundation/widgets/ButtonMnemonics.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// A dialog of two buttons, shown and active, whose mnemonics the gate of the test program gave.
struct TwoButtons
{
    TwoButtons(const QString &firstText, const QKeySequence &firstShortcut, const QString &secondText)
    {
        auto *row = new QHBoxLayout(&dialog);
        first = new QPushButton(firstText, &dialog);
        // Has to follow the text: QPushButton takes a shortcut from the text's ampersand, Alt+H
        // for "&Help", and setShortcut() replaces it.
        first->setShortcut(firstShortcut);
        second = new QPushButton(secondText, &dialog);
        row->addWidget(first);
        row->addWidget(second);
    }
    // Waits for exposure and activation, as Qt matches a window's shortcuts only while it is
    // active. False means that one of the waits ran out.
    bool show()
    {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        return QTest::qWaitForWindowExposed(&dialog) && QTest::qWaitForWindowActive(&dialog);
    }

    QDialog dialog;
    QPushButton *first = nullptr;
    QPushButton *second = nullptr;
};

} // namespace

// A button's underlined letter presses it with Alt, whatever shortcut its form set; where two buttons
// of a window underline the same letter, Alt and the letter moves the focus between them, as Qt does.
class TestButtonMnemonics : public QObject
{
    Q_OBJECT
private slots:
    void theUnderlinedLetterPressesTheButton_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<int>("clicks");
        QTest::newRow("its own shortcut F1, by Alt+H") << "&Help" << QKeySequence(Qt::Key_F1)
                                                       << QKeySequence(Qt::ALT | Qt::Key_H) << 1;
        QTest::newRow("its own shortcut F1, by F1") << "&Help" << QKeySequence(Qt::Key_F1) << QKeySequence(Qt::Key_F1)
                                                    << 1;
        // The empty sequence removes the Alt+O that the text had set.
        QTest::newRow("an empty shortcut") << "&OK" << QKeySequence() << QKeySequence(Qt::ALT | Qt::Key_O) << 1;
        // Letter and shortcut are the same keys here; two matches could make the press ambiguous
        // or count it twice.
        QTest::newRow("the mnemonic as its shortcut, pressed once")
            << "&Yes" << QKeySequence(Qt::ALT | Qt::Key_Y) << QKeySequence(Qt::ALT | Qt::Key_Y) << 1;
        QTest::newRow("a letter in the word") << "Plot &graph..." << QKeySequence(Qt::Key_F2)
                                              << QKeySequence(Qt::ALT | Qt::Key_G) << 1;
        // A doubled ampersand is drawn as one and underlines nothing, so Alt+C finds no letter.
        QTest::newRow("an ampersand shown, no letter") << "Save && close" << QKeySequence(Qt::Key_F2)
                                                      << QKeySequence(Qt::ALT | Qt::Key_C) << 0;
        QTest::newRow("another letter") << "&Help" << QKeySequence(Qt::Key_F1) << QKeySequence(Qt::ALT | Qt::Key_E)
                                        << 0;
    }
    void theUnderlinedLetterPressesTheButton()
    {
        QFETCH(QString, text);
        QFETCH(QKeySequence, shortcut);
        QFETCH(QKeySequence, keys);
        QFETCH(int, clicks);
        TwoButtons buttons(text, shortcut, QStringLiteral("Other"));
        QVERIFY(buttons.show());
        QSignalSpy pressed(buttons.first, &QPushButton::clicked);
        // Sent to the dialog and not to the button, so that the key has to find its button by
        // shortcut or letter.
        QTest::keySequence(&buttons.dialog, keys);
        // A key that presses the button shows it down at once, the click following.
        QCOMPARE(buttons.first->isDown(), clicks == 1);
        // Waits, as clicked() follows the press later. For the rows of 0 this passes at once, so
        // the isDown() check above is the one that would catch a press.
        QTRY_COMPARE(pressed.count(), clicks);
        // The form's shortcut must survive beside the letter, which is why F1 and Alt+H both have
        // a row.
        QCOMPARE(buttons.first->shortcut(), shortcut);
    }

    void twoButtonsOfOneLetterTakeTheFocusInTurn()
    {
        TwoButtons buttons(QStringLiteral("&Apply"), QKeySequence(Qt::Key_F1), QStringLiteral("&About"));
        QVERIFY(buttons.show());
        QSignalSpy first(buttons.first, &QPushButton::clicked);
        QSignalSpy second(buttons.second, &QPushButton::clicked);
        QTest::keyClick(&buttons.dialog, Qt::Key_A, Qt::AltModifier);
        // Either button may take the focus first; the order is left open.
        QVERIFY(buttons.first->hasFocus() || buttons.second->hasFocus());
        QVERIFY(!buttons.first->isDown() && !buttons.second->isDown());
        QCOMPARE(first.count() + second.count(), 0);
    }

    // A text set after the window was shown answers its letter once the window is shown again.
    void aNewTextAnswersItsLetter()
    {
        TwoButtons buttons(QStringLiteral("&Help"), QKeySequence(Qt::Key_F1), QStringLiteral("Other"));
        QVERIFY(buttons.show());
        buttons.dialog.hide();
        buttons.first->setText(QStringLiteral("&Info"));
        // setText() has just replaced the shortcut by the new letter's, Alt+I, so F1 is set again.
        buttons.first->setShortcut(QKeySequence(Qt::Key_F1));
        QVERIFY(buttons.show());
        QSignalSpy pressed(buttons.first, &QPushButton::clicked);
        QTest::keyClick(&buttons.dialog, Qt::Key_H, Qt::AltModifier);
        QVERIFY(!buttons.first->isDown());
        QTest::keyClick(&buttons.dialog, Qt::Key_I, Qt::AltModifier);
        QVERIFY(buttons.first->isDown());
        QTRY_COMPARE(pressed.count(), 1);
    }
};

ORVEX_TEST(TestButtonMnemonics)
#include "tst_ButtonMnemonics.moc"
