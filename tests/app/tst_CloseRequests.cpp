#include "ControllerFixture.h"

#include "appstate/OrvexRefresh.h"
#include "foundation/QzanConfigFile.h"
#include "model/CBodyTube.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

constexpr int kDeadlineMs = 120000;
constexpr int kDeadlineExitCode = 99;
constexpr int kWaitsOnAQuestionExitCode = 98;
constexpr int kIdleWithACloseExitCode = 97;
constexpr int kIdleCheckMs = 50;
constexpr int kSlowFirstDrawMs = 300;

const QString kDatabaseQuestion = QStringLiteral("Auto Database Update");
const QString kMotorQuestion = QStringLiteral("Auto engine update");
const QString kSaveQuestion = QStringLiteral("Orvex - Save changes?");

// Recorded platform services whose exit ends the event loop, as the program's do.
class EndingPlatform : public RecordingPlatform
{
public:
    void exitEventLoop(int exitCode) override
    {
        RecordingPlatform::exitEventLoop(exitCode);
        QCoreApplication::exit(exitCode);
    }
};

// Scripted prompts whose question, while it is shown, lets the events run that came meanwhile, as a
// question box's own event loop does; before answering, a hook may post such an event. A question
// without a scripted answer is a box that would stay open, the program waiting on it: it is noted
// and ends the event loop at once.
class LoopingPrompts : public ScriptedPrompts
{
public:
    std::function<void(const QString &title)> whileShown;
    QStringList unanswered;

    Button question(QObject *parent, const QString &title, const QString &text, Buttons buttons,
                    Button defaultButton) override
    {
        if (whileShown)
            whileShown(title);
        QCoreApplication::processEvents();
        if (pendingAnswers() == 0) {
            unanswered << title;
            QCoreApplication::exit(kWaitsOnAQuestionExitCode);
        }
        return ScriptedPrompts::question(parent, title, text, buttons, defaultButton);
    }
};

void postClose(QWidget *window)
{
    QCoreApplication::postEvent(window, new QCloseEvent);
}

// Ends the event loop when the program sits idle with a close asked for: the window got the close,
// nothing holds it back any more, and two checks apart (the events queued between them handled) the
// program still runs. A close the program dropped fails the row at once, not at the deadline.
class IdleCloseWatch
{
public:
    IdleCloseWatch(OrvexMainWindow &window, const COrvexController &controller)
    {
        QObject::connect(&window, &OrvexMainWindow::closeRequested, &m_timer, [this] { m_closeAsked = true; });
        QObject::connect(&m_timer, &QTimer::timeout, [this, &controller] {
            m_idleChecks = m_closeAsked && !controller.holdsRequests() ? m_idleChecks + 1 : 0;
            if (m_idleChecks == 2)
                QCoreApplication::exit(kIdleWithACloseExitCode);
        });
        m_timer.start(kIdleCheckMs);
    }

private:
    QTimer m_timer;
    bool m_closeAsked = false;
    int m_idleChecks = 0;
};

QList<CBodyTube *> motorMounts(CRocket &rocket)
{
    QList<CBodyTube *> mounts;
    for (int stage = 1; stage <= 3; ++stage) {
        CRocketPartList parts;
        rocket.collectStagePartsToList(stage, parts, PartSelection::All, true);
        for (CRocketPart *part : parts) {
            auto *tube = dynamic_cast<CBodyTube *>(part);
            if (tube && tube->isMotorMount())
                mounts << tube;
        }
    }
    return mounts;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The program's own start: the start-up armed by initialise runs in the event loop that follows.
struct ArmedStart
{
    ArmedStart() { COrvexController::setDelayedStartup(true); }
    ~ArmedStart() { COrvexController::setDelayedStartup(false); }
};

} // namespace

// Closing the main window at the moments of the start-up that let events run: the program ends each
// time, once the step that was running has ended, with the answers given kept; a design asked for
// during the start-up opens after it, unchanged.
class TestCloseRequests : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ControllerFixture cleaner;
        cleaner.removeSettings();
    }

    void aCloseEndsTheProgramAfterTheStepItCameIn_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<bool>("databaseUpdate");
        QTest::addColumn<bool>("motorUpdate");
        QTest::addColumn<bool>("designOpened");
        QTest::newRow("before the start-up") << "start" << QStringList() << true << true << false;
        QTest::newRow("during the database question")
            << kDatabaseQuestion << QStringList{kDatabaseQuestion} << false << true << false;
        QTest::newRow("during the motor question")
            << kMotorQuestion << QStringList{kDatabaseQuestion, kMotorQuestion} << false << false << false;
        QTest::newRow("while the design opens")
            << "design" << QStringList{kDatabaseQuestion, kMotorQuestion} << false << false << true;
    }
    void aCloseEndsTheProgramAfterTheStepItCameIn()
    {
        QFETCH(QString, moment);
        QFETCH(QStringList, asked);
        QFETCH(bool, databaseUpdate);
        QFETCH(bool, motorUpdate);
        QFETCH(bool, designOpened);

        const ArmedStart armed;
        ControllerFixture f;
        EndingPlatform platform;
        LoopingPrompts prompts;
        const QString design = orvextest::scratchDir("close") + "/two_stage_boattail.rkt";
        QFile::remove(design);
        QVERIFY(QFile::copy(ControllerFixture::design("two_stage_boattail.rkt"), design));
        const QByteArray designBytes = fileBytes(design);

        f.controller = std::make_unique<ScriptedUpdateController>();
        COrvexController &controller = *f.controller;
        controller.setCommandLineFile(design);
        // A view slow to draw the first time, letting events run meanwhile, as on a busy machine: longer
        // than the start-up's delay.
        bool initialising = true;
        connect(&controller, &COrvexController::refresh, [&initialising](int) {
            if (initialising)
                QTest::qWait(kSlowFirstDrawMs);
        });
        controller.initialise();
        // A configured motor service, so that the start-up asks about its update.
        f.global->onlineMotorDatabaseURL = QStringLiteral("http://127.0.0.1:9");
        initialising = false;
        OrvexMainWindow &window = f.window();
        prompts.whileShown = [&](const QString &title) {
            if (title == moment)
                postClose(&window);
        };
        // The answers to the start-up questions: No to both.
        prompts.answer(QzanPromptService::No);
        prompts.answer(QzanPromptService::No);
        if (moment == "start")
            postClose(&window);
        bool closedWhileOpening = false;
        QMetaObject::Connection opening;
        if (moment == "design") {
            // A view of the new design that lets events run, as the simulation tables do.
            opening = connect(&controller, &COrvexController::refresh, &window, [&](int mask) {
                if (mask != OX::Refresh_ReadDesign || closedWhileOpening)
                    return;
                closedWhileOpening = true;
                postClose(&window);
                QCoreApplication::processEvents();
            });
        }

        // A program seen to wait on a question box, or to sit idle with the close asked for, fails the row
        // at once, not at the deadline.
        QCOMPARE(prompts.unanswered.join('|'), QString());
        const IdleCloseWatch idle(window, controller);
        QTimer deadline;
        deadline.setSingleShot(true);
        connect(&deadline, &QTimer::timeout, [] { QCoreApplication::exit(kDeadlineExitCode); });
        deadline.start(kDeadlineMs);
        const int exitCode = QCoreApplication::exec();
        deadline.stop();
        disconnect(opening);

        QCOMPARE(prompts.unanswered.join('|'), QString());
        QVERIFY2(exitCode != kIdleWithACloseExitCode, "The program sat idle with the close asked for");
        QCOMPARE(exitCode, 0);
        QCOMPARE(platform.exitCodes, QList<int>{0});
        QStringList questions;
        for (const ScriptedPrompts::Call &call : prompts.calls()) {
            if (call.kind == "question")
                questions << call.title;
        }
        QCOMPARE(questions, asked);
        QVERIFY(!questions.contains(kSaveQuestion));
        QCOMPARE(controller.designFileName(), designOpened ? design : QString());
        QCOMPARE(closedWhileOpening, moment == "design");
        if (designOpened) {
            QCOMPARE(window.rocket_Name_edit->text(), QString("Two stages with a boattail"));
            QVERIFY(!controller.hasUnsavedChanges());
        }
        QCOMPARE(fileBytes(design), designBytes);

        QzanConfigFile settings(f.settingsPath());
        QVERIFY(settings.load());
        bool databaseUpdateKept = !databaseUpdate;
        QVERIFY(settings.getBool("DatabaseMerger", "EnableAutoDatabaseUpdate", true, databaseUpdateKept));
        QCOMPARE(databaseUpdateKept, databaseUpdate);
        bool motorUpdateKept = !motorUpdate;
        QVERIFY(settings.getBool("AutoEngineUpdate", "aeu_tcoEnableAutoEngineUpdateCheck", true, motorUpdateKept));
        QCOMPARE(motorUpdateKept, motorUpdate);
        QString recent;
        settings.getString("MRU", "MRUList", QString(), recent);
        QCOMPARE(recent.split('|', Qt::SkipEmptyParts).contains(design), designOpened);
    }

    // A design dropped or opened by the system before the start-up or while one of its questions is
    // shown opens when the start-up has ended, after the motor data: its mounts' motor diameter is
    // fitted from the listed motors, and the design counts as unchanged.
    void aDesignAskedForDuringTheStartUpOpensAfterIt_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::newRow("before the start-up") << "start";
        QTest::newRow("during the database question") << kDatabaseQuestion;
    }
    void aDesignAskedForDuringTheStartUpOpensAfterIt()
    {
        QFETCH(QString, moment);
        const ArmedStart armed;
        ControllerFixture f;
        LoopingPrompts prompts;
        const QString design = ControllerFixture::design("two_stage_boattail.rkt");
        f.controller = std::make_unique<ScriptedUpdateController>();
        COrvexController &controller = *f.controller;
        controller.initialise();
        f.global->aeu_tcoEnableAutoEngineUpdateCheck = false;
        int readsDuringStartup = -1;
        prompts.whileShown = [&](const QString &title) {
            if (title == moment) {
                controller.fileDropOpen(design);
                readsDuringStartup = controller.designFileName().isEmpty() ? 0 : 1;
            }
        };
        prompts.answer(QzanPromptService::No);
        if (moment == "start") {
            controller.fileDropOpen(design);
            readsDuringStartup = controller.designFileName().isEmpty() ? 0 : 1;
        }

        // The design opens, or a question box the program would wait on ends the wait at once.
        QTRY_VERIFY_WITH_TIMEOUT(!controller.designFileName().isEmpty() || !prompts.unanswered.isEmpty(), kDeadlineMs);
        QCOMPARE(prompts.unanswered.join('|'), QString());
        QCOMPARE(controller.designFileName(), design);
        QCOMPARE(readsDuringStartup, 0);
        QCOMPARE(prompts.titles(), QStringList{kDatabaseQuestion});
        QCOMPARE(f.window().rocket_Name_edit->text(), QString("Two stages with a boattail"));
        // Both mounts have an inner diameter of 18.7 mm and hold an 18 mm motor of the installation's list.
        QVERIFY(f.global->motorDiameters.contains(180));
        const QList<CBodyTube *> mounts = motorMounts(f.rocket());
        QCOMPARE(mounts.size(), 2);
        for (const CBodyTube *mount : mounts) {
            QCOMPARE(mount->id(), 18.7);
            QCOMPARE(mount->motorDia(), 18.0);
        }
        QVERIFY(!controller.hasUnsavedChanges());
    }
};

ORVEX_TEST(TestCloseRequests)
#include "tst_CloseRequests.moc"
