#include "ControllerFixture.h"

#include "common/ModalDriver.h"
#include "dbtools/OXDatabaseSelect.h"
#include "design/CComponentEditor.h"
#include "design/CRocketDesignController.h"
#include "design/CRocketPartTree.h"
#include "model/PartTreeWalk.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QHash>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimerEvent>

namespace {

QString sourceData()
{
    return QStringLiteral(ORVEX_TEST_SOURCE "/../../data/");
}

void settle()
{
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The work delivered to each object that waits for nothing: queued calls (a zero timer of a single
// shot is one) and the events of timers of no interval.
class ZeroWaitCounter : public QObject
{
public:
    ZeroWaitCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~ZeroWaitCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    ZeroWaitCounter(const ZeroWaitCounter &) = delete;
    ZeroWaitCounter &operator=(const ZeroWaitCounter &) = delete;

    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() == QEvent::MetaCall
            || (event->type() == QEvent::Timer
                && intervalOf(receiver, static_cast<QTimerEvent *>(event)->timerId()) == 0))
            ++m_counts[receiver];
        return false;
    }

    // The objects that got such work more than once, by class.
    QStringList repeated() const
    {
        QStringList found;
        for (auto count = m_counts.cbegin(); count != m_counts.cend(); ++count) {
            if (count.value() > 1)
                found << QStringLiteral("%1 x%2").arg(QLatin1String(count.key()->metaObject()->className())).arg(count.value());
        }
        return found;
    }

private:
    static int intervalOf(QObject *receiver, int timerId)
    {
        const QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
        for (const QAbstractEventDispatcher::TimerInfo &timer : dispatcher->registeredTimers(receiver)) {
            if (timer.timerId == timerId)
                return timer.interval;
        }
        return -1;
    }

    QHash<QObject *, int> m_counts;
};

// The program with the shipped materials and body tube catalogue in its own user data and the shipped
// dual deploy example open, the component tree shown.
struct ChooserFixture : ControllerFixture
{
    ChooserFixture()
    {
        global->userDataFolder = home.path() + QLatin1Char('/');
        QDir().mkpath(home.filePath(QStringLiteral("Data")));
        for (const char *file : {"MATERIAL.CSV", "BTDATA.CSV"})
            QFile::copy(sourceData() + QLatin1String(file), home.filePath(QStringLiteral("Data/") + QLatin1String(file)));
        start();
        global->reopenMaterialsDatabase();
        OrvexMainWindow &shown = window();
        shown.mainTabForm->setCurrentWidget(shown.findChild<QWidget *>(QStringLiteral("components")));
        shown.show();
        controller->fileRead(sourceData() + QStringLiteral("examples/dual_deploy_high_power.rkt"));
        settle();
    }

    CRocketDesignController &design() { return *controller->designController(); }
    void select(const QString &name)
    {
        CRocketPart *part = parttree::findNamed<CRocketPart>(rocket().stage3Parts(), name);
        QVERIFY2(part && window().rocket_comp_tree->selectNode(0, part), qPrintable(name));
        settle();
    }

    QTemporaryDir home;
};

// How the chooser comes: after Add > Body tube, or from the open editor's button.
enum class ChooserFrom { Add, EditorButton };

} // namespace

Q_DECLARE_METATYPE(ChooserFrom)

// Nothing runs again and again while a dialog waits for the user.
class TestDialogWaits : public QObject
{
    Q_OBJECT
private slots:
    void nothingPollsWhileTheChooserWaits_data()
    {
        QTest::addColumn<ChooserFrom>("from");
        QTest::newRow("after Add > Body tube") << ChooserFrom::Add;
        QTest::newRow("from the editor") << ChooserFrom::EditorButton;
    }
    void nothingPollsWhileTheChooserWaits()
    {
        QFETCH(ChooserFrom, from);
        ChooserFixture f;
        f.select(QStringLiteral("Payload tube"));
        if (from == ChooserFrom::EditorButton) {
            f.design().editSelected();
            settle();
            QVERIFY(f.design().isEditingComponent());
        }
        QStringList repeated;
        bool chooserShown = false;
        {
            ModalDriver driver([&](QDialog &dialog) {
                chooserShown = qobject_cast<OXDatabaseSelect *>(&dialog) != nullptr;
                settle();
                // Fifty turns of the event loop with nobody touching anything.
                ZeroWaitCounter counter;
                for (int turn = 0; turn < 50; ++turn)
                    QCoreApplication::processEvents(QEventLoop::AllEvents);
                repeated = counter.repeated();
                dialog.reject();
            });
            if (from == ChooserFrom::Add) {
                f.window().findChild<QAbstractButton *>(QStringLiteral("comp_bodytube"))->click();
            } else {
                CComponentEditor *editor = f.design().editor();
                editor->dialog()->findChild<QPushButton *>(QStringLiteral("chooseFromDatabase"))->click();
            }
        }
        QVERIFY(chooserShown);
        QVERIFY2(repeated.isEmpty(), qPrintable(repeated.join(QStringLiteral(", "))));
        // The editor the chooser came with closes.
        if (CComponentEditor *editor = f.design().editor()) {
            f.prompts.answer(QzanPromptService::No);
            editor->cancelButtonClicked();
        }
        settle();
        QVERIFY(!f.design().isEditingComponent());
    }
};


ORVEX_TEST(TestDialogWaits)
#include "tst_DialogWaits.moc"
