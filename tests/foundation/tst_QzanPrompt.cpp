/*
 * Checks which QzanPrompt answers a call: the built-in one, which shows nothing, or one put in
 * place with install(). current() gives the prompt in force, and install() returns the one it
 * replaces, or null if there was none. The installed prompt is shared by the whole program, so a
 * test that installs one has to remove it again.
 */
#include "common/TestMain.h"
#include "foundation/QzanPrompt.h"

#include <QTest>

namespace {

class CountingPrompt : public QzanPrompt
{
public:
    // Both overrides share one counter and return its new value, so calls tells whether a request
    // reached this object.
    int information(QWidget *, const QString &, const QString &) override { return ++calls; }
    int question(QWidget *, const QString &, const QString &, int, int, int) override { return ++calls; }
    int calls = 0;
};

} // namespace

class TestQzanPrompt : public QObject
{
    Q_OBJECT
private slots:
    // Without an installed prompt nothing blocks and questions get the cautious answer.
    void headlessPromptAnswersCautiously_data()
    {
        QTest::addColumn<int>("button0");
        QTest::addColumn<int>("button1");
        QTest::addColumn<int>("button2");
        QTest::addColumn<int>("answer");
        // In these rows the expected answer is the last button that is not NoButton: Cancel of
        // three, No of two, Ok when it stands alone.
        QTest::newRow("yes no cancel") << int(QzanPromptButton::Yes) << int(QzanPromptButton::No)
                                       << int(QzanPromptButton::Cancel) << int(QzanPromptButton::Cancel);
        QTest::newRow("yes no") << int(QzanPromptButton::Yes) << int(QzanPromptButton::No)
                                << int(QzanPromptButton::NoButton) << int(QzanPromptButton::No);
        QTest::newRow("ok") << int(QzanPromptButton::Ok) << int(QzanPromptButton::NoButton)
                            << int(QzanPromptButton::NoButton) << int(QzanPromptButton::Ok);
    }
    void headlessPromptAnswersCautiously()
    {
        QFETCH(int, button0);
        QFETCH(int, button1);
        QFETCH(int, button2);
        QFETCH(int, answer);
        QzanPrompt &prompt = QzanPrompt::current();
        QCOMPARE(prompt.question(nullptr, "Orvex", "Replace?", button0, button1, button2), answer);
        QCOMPARE(prompt.information(nullptr, "Orvex", "Done."), int(QzanPromptButton::Ok));
    }

    void installedPromptTakesOverUntilRemoved()
    {
        QzanPrompt &headless = QzanPrompt::current();
        CountingPrompt counting;
        QCOMPARE(QzanPrompt::install(&counting), nullptr);
        QCOMPARE(&QzanPrompt::current(), static_cast<QzanPrompt *>(&counting));
        QzanPrompt::current().information(nullptr, "t", "x");
        QCOMPARE(counting.calls, 1);
        // Passing null brings back the prompt that was current at the start. This has to happen
        // before counting, a local, goes out of scope.
        QCOMPARE(QzanPrompt::install(nullptr), static_cast<QzanPrompt *>(&counting));
        QCOMPARE(&QzanPrompt::current(), &headless);
    }
};

ORVEX_TEST(TestQzanPrompt)
#include "tst_QzanPrompt.moc"
