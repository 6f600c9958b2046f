#include "TarvelTestSupport.h"
#include "common/ScriptedPrompts.h"
#include "common/SmallScreen.h"
#include "tarvel/TarvelStartup.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <memory>

using namespace tarveltest;

namespace {

// A window a menu command opens.
struct MenuWindow
{
    const char *tag;
    const char *action;
    const char *title;
};

const MenuWindow kMenuWindows[] = {
    {"File-Split", "fileSplitAction", "Tarvel - File split"},
    {"Edit-Sort", "editSortAction", "Tarvel - Sort database"},
    {"Edit-Replace-manufacturer", "editReplaceManufacturerAction", "Tarvel - Change names"},
    {"View-Time-ordered-data", "viewTime_ordered_dataAction", "Thrust Data"},
    {"Help-About", "helpAboutAction", "About Ambrix Tarvel"},
};

// The commands of the menus that open no window of their own, and why.
const struct
{
    const char *action;
    const char *reason;
} kWithoutAWindow[] = {
    {"fileNewAction", "a new file in the main window"},
    {"fileOpenAction", "the file dialog of the prompt service"},
    {"fileSaveAction", "writes the open file"},
    {"fileSaveAsAction", "the file dialog of the prompt service"},
    {"factoryReset", "the question of the prompt service"},
    {"fileAppendAction", "the file dialog of the prompt service"},
    {"filePrintAction", "does nothing"},
    {"fileExitAction", "ends the program"},
    {"editUndoAction", "does nothing"},
    {"editRedoAction", "does nothing"},
    {"editCutAction", "does nothing"},
    {"editCopyAction", "does nothing"},
    {"editPasteAction", "does nothing"},
    {"editFindAction", "does nothing"},
    {"helpContentsAction", "the help viewer"},
    {"helpIndexAction", "the help viewer"},
    {"whatsThisAction", "the what's-this mode"},
};

} // namespace

Q_DECLARE_METATYPE(const MenuWindow *)

// Every window of tarvel's menus on a 1024 x 768 screen: the probe runs on an X server of that size.
class TestTarvelWindowsOnASmallScreen : public QObject
{
    Q_OBJECT
private slots:
    void everyWindowOfTheMenusFitsA1024x768Screen()
    {
        orvextest::verifyOnASmallScreen("TarvelWindowsOnASmallScreen");
    }
};

// The main window as it first opens, with a shipped motor file named on the command line, and each
// window of its menus, laid out on the small screen with its buttons inside it; each leaves a
// screenshot in tests/tarvel/small-screen/.
class TarvelWindowsOnASmallScreen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(orvextest::onTheSmallScreen(), "the probe runs on a 1024 x 768 screen");
        QFile::remove(settingsPath());
        const QString motors = QDir(QStringLiteral(ORVEX_TEST_SOURCE "/../../data/")).absoluteFilePath("Emberhollow.oxe");
        m_window.reset(startTarvel(*m_controller, *qApp, {QStringLiteral("tarvel"), motors}));
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void theMainWindowFits() { orvextest::verifyWindowFitsItsScreen(*m_window, QStringLiteral("main-window")); }

    void everyWindowOfTheMenusFits_data()
    {
        QTest::addColumn<const MenuWindow *>("menuWindow");
        for (const MenuWindow &window : kMenuWindows)
            QTest::newRow(window.tag) << &window;
    }
    void everyWindowOfTheMenusFits()
    {
        QFETCH(const MenuWindow *, menuWindow);
        auto *action = m_window->findChild<QAction *>(QLatin1String(menuWindow->action));
        QVERIFY(action);
        const QStringList titles = orvextest::windowsOfCommand([action] { action->trigger(); },
                                                               QString::fromLatin1(menuWindow->tag), {}, 1);
        QCOMPARE(titles, QStringList{QString::fromLatin1(menuWindow->title)});
    }

    // Each command of the menus is in one of the tables: a new one is measured or says why not.
    void everyCommandOfTheMenusIsInATable()
    {
        QStringList listed;
        for (const MenuWindow &window : kMenuWindows)
            listed << QLatin1String(window.action);
        for (const auto &command : kWithoutAWindow)
            listed << QLatin1String(command.action);
        QStringList missing;
        for (QAction *menu : m_window->menuBar()->actions()) {
            if (!menu->menu())
                continue;
            for (QAction *action : menu->menu()->actions()) {
                if (!action->isSeparator() && !listed.contains(action->objectName()))
                    missing << action->objectName() + QLatin1String(" \"") + action->text() + QLatin1Char('"');
            }
        }
        QCOMPARE(missing, QStringList());
    }

    void cleanupTestCase()
    {
        m_window.reset();
        m_controller.reset();
        QzanLog::destroy();
        QFile::remove(settingsPath());
    }

private:
    ScriptedPrompts m_prompts;
    std::unique_ptr<TarvelController> m_controller = std::make_unique<TarvelController>();
    std::unique_ptr<MainScreen> m_window;
};

ORVEX_TEST(TestTarvelWindowsOnASmallScreen)
ORVEX_TEST_PROBE(TarvelWindowsOnASmallScreen)
#include "tst_TarvelWindowsOnASmallScreen.moc"
