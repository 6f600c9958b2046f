// COrvexController: initialise, the delayed start-up and the update check.

#include "app/COrvexController.h"
#include "app/COrvexController_Shared.h"

#include "app/CImportEnginesController.h"
#include "app/COXUpdateController.h"
#include "app/COXUpdateDlg.h"
#include "app/CPostInstallProcessor.h"
#include "app/DesignHost.h"
#include "app/QzanAutoUpdate.h"
#include "app/SimulationPrepHost.h"
#include "appstate/COrvexGlobal.h"
#include "appstate/CVersionInfo.h"
#include "appstate/OrvexPaths.h"
#include "appstate/OrvexRefresh.h"
#include "appstate/ServiceAddress.h"
#include "appwidgets/AmbrixHeightItemDelegate.h"
#include "dbtools/CEngineDatabaseSelectorController.h"
#include "dbtools/COXDbMerger.h"
#include "design/CRocketDesignController.h"
#include "design/CRocketPartDefaults.h"
#include "design/CRocketPartTree.h"
#include "foundation/OwnTemporaryFiles.h"
#include "foundation/QzanConfigFile.h"
#include "foundation/QzanLog.h"
#include "foundation/QzanPromptService.h"
#include "foundation/RegularFile.h"
#include "foundation/ShownText.h"
#include "foundation/widgets/ScreenFit.h"
#include "mainwindow/CRocketSplitViewController.h"
#include "mainwindow/OrvexMainWindow.h"
#include "model/COrvexDoc.h"
#include "render2d/CRender.h"
#include "results/CSimulationTable.h"
#include "simsetup/C6DOFPrepController.h"
#include "simulation/SimulationOutputFiles.h"
#include "simulation/SimulationVariables.h"
#include "svg/widgets/QzanView.h"
#include "view3d/RktRender3D.h"
#include "view3d/View3DWidgets.h"

#include <QApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace {

// Counted from the end of initialise, where the timer is started, not from the program's start.
constexpr int kStartupDelayMs = 120;
// Shared by the whole process and read twice by initialise: once to set m_startupPending, once to
// decide whether the timer starts. Set it before initialise runs and leave it alone until that
// returns, or the two can disagree.
bool delayedStartupArmed = true;
constexpr int kSplashMs = 500;
// A wish rather than a fixed height: resizeDocks fits it to the room the window has.
constexpr int kDockHeight = 1000;
// The upper limit of the splash; showSplash cuts each side down to the room of the primary screen.
const QSize kSplashSize(1446, 929);
const QPoint kDefaultWindowPosition(23, 23);
const QString kSettingsFileName = QStringLiteral("OrvexSettings.dat");
const QString kWindowGeometryName = QStringLiteral("MainForm");

// Pictures of the coefficient tabs by the stage combination of their page.
struct StageTabIcon
{
    // A pointer to member, so the tables can be constants that exist before any window does. The
    // page itself is found only when prepareMainTabs applies the pointer to the live form.
    QWidget *Ui_MainForm_gui::*page;
    const char *image;
};
const StageTabIcon kCdTabIcons[] = {{&Ui_MainForm_gui::cdTabPage3, ":/images/camera_stages_1.png"},
                                    {&Ui_MainForm_gui::cdTabPage32, ":/images/camera_stages_2.png"},
                                    {&Ui_MainForm_gui::cdTabPage321, ":/images/camera_stages_3.png"}};
const StageTabIcon kCnaTabIcons[] = {{&Ui_MainForm_gui::cnaTabPage3, ":/images/camera_stages_1.png"},
                                     {&Ui_MainForm_gui::cnaTabPage32, ":/images/camera_stages_2.png"},
                                     {&Ui_MainForm_gui::cnaTabPage321, ":/images/camera_stages_3.png"}};

} // namespace

// --- The installation's upkeep

void COrvexController::createUserFolders()
{
    // A failure is only logged and the start goes on. No window exists yet when initialise calls
    // this, so there is nothing to attach a message to.
    CPostInstallProcessor processor;
    if (!processor.createUserFolders())
        qWarning().noquote() << processor.errorMessage();
}

void COrvexController::removeOldDownloads()
{
    if (!theOrvexGlobal)
        return;
    // The relative path is turned into the real one in place by resolveDataPath. initialise calls
    // this before readSettings, so the path is resolved with the values the global object holds
    // before the settings file is read.
    QString folder = QStringLiteral("./") + OrvexFolder::UpdateDownloads;
    theOrvexGlobal->resolveDataPath(folder);
    QzanAutoUpdate().removeOldDownloads(folder);
}

// Collects the folders the program writes to, each once, and removes leftovers of earlier runs
// from them. It is called after readSettings, so engineFilePath and the data folder have the
// values this run will work with.
void COrvexController::removeStaleTemporaryFiles()
{
    if (!theOrvexGlobal)
        return;
    const QString &home = theOrvexGlobal->userDataFolder;
    QStringList folders;
    for (const QString &folder :
         {home, theOrvexGlobal->dataFilePath(QString()), theOrvexGlobal->engineFilePath, home + OrvexFolder::Designs,
          home + OrvexFolder::Logs, home + OrvexFolder::SimOutput, home + OrvexFolder::DataImport}) {
        // Cleaning makes different spellings of one folder equal, so it is searched once: "/data/"
        // and "/data/." both become "/data". The empty test looks at the raw path, so an unset
        // folder is skipped.
        const QString clean = QDir::cleanPath(folder);
        if (!folder.isEmpty() && !folders.contains(clean))
            folders << clean;
    }
    // qAsConst keeps the loop from detaching, and so copying, the shared list.
    for (const QString &folder : qAsConst(folders)) {
        // The program's start time is handed over as the limit, which separates the leftovers of
        // earlier runs from the files this run has made itself.
        for (const QString &name : OwnTemporaryFiles::removeStale(folder, OwnTemporaryFiles::programStart()))
            qDebug().noquote() << QStringLiteral("Removed %1/%2, a temporary file of an earlier run").arg(folder, name);
    }
}

void COrvexController::runPostInstallUpgrade()
{
    // Unlike createUserFolders, this runs when the main window exists and can be given to the
    // processor. startupProcess calls it before openDatabases, so the upgrade has finished by the
    // time the databases are opened.
    CPostInstallProcessor processor(m_mainWindow.get());
    processor.run();
}

// Turns an offer into one of four outcomes. Both output strings are overwritten on every path. The
// failure text is tested first, so updateFound counts only when the check itself worked.
COrvexController::UpdateCheck COrvexController::checkForUpdates(QString &installerPath, QString &failure)
{
    const COXUpdateController::Offer offer = COXUpdateController::offerUpdate(m_mainWindow.get());
    failure = offer.failure;
    installerPath = offer.installerPath;
    if (!failure.isEmpty())
        return UpdateCheck::NotChecked;
    if (!offer.updateFound)
        return UpdateCheck::NoUpdate;
    // An update that was found but came without an installer path, for instance, gives
    // NotInstalled; updateCheck shows no message for that outcome.
    return installerPath.isEmpty() ? UpdateCheck::NotInstalled : UpdateCheck::Installer;
}

// The motor data selector imports motor files through the program's import, and serves the
// automatic motor update.
void COrvexController::installMotorDataSelector()
{
    // The function captures nothing and builds a fresh import controller for each call, so it does
    // not depend on the lifetime of this object.
    CEngineDatabaseSelectorController::setImportFunction([](QWidget *parent) {
        CImportEnginesController import;
        return import.importFiles(parent);
    });
    if (theOrvexGlobal)
        theOrvexGlobal->setEngineUpdateSelectorFactory(
            [] { return std::make_unique<CEngineDatabaseSelectorController>(true); });
}

// --- initialise

void COrvexController::setDelayedStartup(bool armed)
{
    // Takes effect only if called before initialise; a timer that is already running is not
    // stopped by it.
    delayedStartupArmed = armed;
}

// Builds the program in order of dependence: folders, document, settings, window, views, design
// controller, actions. Only then does it report files that could not be read, refresh the display
// and arm startupProcess. A second call returns early, so the parts are built once.
void COrvexController::initialise()
{
    // Stands before the m_initialised test, so it runs on each call, and ahead of the 3D views
    // that createViews makes.
    View3DWidgets::setDefaultFormat();
    if (m_initialised)
        return;
    // Tells the rest of the controller that a start-up is still to come; startupProcess clears it.
    m_startupPending = delayedStartupArmed;
    createUserFolders();
    removeOldDownloads();
    if (theOrvexGlobal) {
        qDebug().noquote() << QStringLiteral("Root path: %1").arg(theOrvexGlobal->installRoot);
        QString output = simulationOutputFolderPath();
        theOrvexGlobal->resolveDataPath(output);
        cleanSimOutputFolder(output);
    }
    // Made before the window, the views and the design controller because they receive raw
    // pointers to it or to its rocket. It must stay the same object for as long as they live.
    m_document = std::make_unique<COrvexDoc>();
    installMotorDataSelector();
    qDebug() << "Orvex - Loading global options";
    if (theOrvexGlobal) {
        // The file name has to be known before readSettings, and the clean-up after it uses the
        // folders that result.
        theOrvexGlobal->setSettingsFile(kSettingsFileName);
        theOrvexGlobal->readSettings();
        removeStaleTemporaryFiles();
    }
    m_mainWindow = std::make_unique<OrvexMainWindow>();
    setupMainWindow();
    createViews();

    qDebug() << "Orvex - Initializing design controller";
    // The host is created first and set before the controller's initialise, so the controller can
    // already call back while it initialises.
    m_designHost = std::make_unique<DesignHost>(*this);
    m_designController = std::make_unique<CRocketDesignController>(m_mainWindow.get(), m_document.get());
    m_designController->setHost(m_designHost.get());
    m_designController->initialise();
    m_prepHost = std::make_unique<SimulationPrepHost>(*this);
    m_prepController = std::make_unique<C6DOFPrepController>(m_prepHost.get());
    CRocketPartTree *tree = m_mainWindow->rocket_comp_tree;
    tree->setSortingEnabled(false);
    // A view does not take ownership of its delegate, so the delegate gets this controller as its
    // parent and is deleted with it.
    tree->setItemDelegate(new AmbrixHeightItemDelegate(this));
    tree->setIconSize(QSize(32, 19));
    // Rows count from 0, so this is the second top-level row. With fewer than two rows the index
    // is invalid and nothing is stored.
    const QModelIndex secondRow = tree->model()->index(1, 0);
    if (secondRow.isValid())
        tree->model()->setData(secondRow, 100, Qt::UserRole);

    wireActions();
    // Set before the questions and the refresh below, because those can let events run: a call to
    // initialise from there must find the work done and return.
    m_initialised = true;

    // The settings were read before the window existed, so a failure is reported only now, when a
    // message can have a parent. A file that was found but not read leads to the reset question;
    // an error without a file means something else occupies the path. With neither, nothing is
    // said.
    if (theOrvexGlobal && theOrvexGlobal->settingsLoadFailed()) {
        if (theOrvexGlobal->settingsFileFound())
            offerSettingsReset();
        else if (!theOrvexGlobal->settingsLoadError().isEmpty())
            reportSettingsPathTaken();
    }
    reportUnreadPartDefaults();
    m_designController->refreshBoundValues();
    emit refresh(OX::Refresh_All);
    // Armed after the refresh, which lets pending events run: the start-up runs in the program's event loop.
    if (delayedStartupArmed)
        QTimer::singleShot(kStartupDelayMs, this, &COrvexController::startupProcess);
}

// Asks whether to go on with default settings, and tells the user what became of the unread file.
// Callers must have checked theOrvexGlobal, which is used here without a test.
void COrvexController::offerSettingsReset()
{
    QzanPromptService *prompts = QzanPromptService::current();
    const QString path = theOrvexGlobal->settingsPath();
    const QzanPromptService::Button answer = prompts->question(
        m_mainWindow.get(), translated("Orvex - Configuration ?"),
        translated("The Orvex global settings file: \"%1\"\nIs likely damaged. Do you wish to reset to safe "
                   "default settings ?")
            .arg(path),
        QzanPromptService::Yes | QzanPromptService::No, QzanPromptService::Yes);
    // An empty path means that the file could not be put aside. The sentence built from it serves
    // both answers, so the user hears the same about the file either way.
    const QString kept = theOrvexGlobal->keptSettingsPath();
    const QString where =
        kept.isEmpty()
            ? translated("It could not be put aside (%1), so no settings are written over it in this run.")
                  .arg(theOrvexGlobal->settingsKeepRefusal())
            : translated("It is kept, as it was, as %1.").arg(kept);
    // Yes resets at once and adds a message only if the file could not be kept. If a copy was
    // kept, the reset goes through without further words.
    if (answer == QzanPromptService::Yes) {
        theOrvexGlobal->factoryReset();
        // The reset cannot replace a file it could not keep: the user learns that it is still there.
        if (kept.isEmpty())
            prompts->message(m_mainWindow.get(), QzanPromptService::Information, translated("Orvex"),
                             translated("The settings file %1 is left as it is, and this run uses the default "
                                        "settings.\n%2")
                                 .arg(path, where));
        return;
    }
    // The log may not exist. If it has trouble of its own, that is added to the message, since the
    // user is about to be sent to the log folder.
    const QzanLog *log = QzanLog::instance();
    const QString logTrouble = log && !log->trouble().isEmpty() ? QStringLiteral("\n") + log->trouble() : QString();
    prompts->message(m_mainWindow.get(), QzanPromptService::Information, translated("Orvex"),
                     translated("Look at the latest log file in: %1\nfor information on your global settings "
                                "file errors.")
                             .arg(theOrvexGlobal->userDataFolder + OrvexFolder::Logs)
                         + logTrouble + QStringLiteral("\n\n")
                         + translated("The file was not read: %1\n%2").arg(theOrvexGlobal->settingsLoadError(), where));
}

void COrvexController::reportSettingsPathTaken()
{
    // Path and error go in through one arg call, which replaces both markers in a single pass.
    // With two calls in a row, a path containing "%2" would be taken for a marker and filled with
    // the error text.
    QzanPromptService::current()->message(
        m_mainWindow.get(), QzanPromptService::Warning, translated("Orvex"),
        translated("The Orvex global settings file %1 is no file the settings can be read from or written to:\n%2\n"
                   "This run uses the default settings, and they cannot be saved there.")
            .arg(theOrvexGlobal->settingsPath(), theOrvexGlobal->settingsLoadError()));
}

void COrvexController::reportUnreadPartDefaults()
{
    // The defaults belong to the design controller, so this can report something only after that
    // has been created. Missing defaults and defaults that loaded well both end in silence.
    const CRocketPartDefaults *defaults = m_designController ? m_designController->partDefaults() : nullptr;
    if (!defaults || !defaults->loadFailed())
        return;
    // An empty kept path means the file is still in its place, and the message then gives the
    // reason for the refusal instead of the copy's name.
    const QString where =
        defaults->keptPath().isEmpty()
            ? translated("It could not be put aside (%1), so no defaults are written over it in this run.")
                  .arg(defaults->keepRefusal())
            : translated("It is kept, as it was, as %1.").arg(defaults->keptPath());
    QzanPromptService::current()->message(
        m_mainWindow.get(), QzanPromptService::Warning, translated("Orvex"),
        translated("The component defaults file %1 was not read: %2\n%3\nNew parts start from the program's own "
                   "values.")
            .arg(defaults->filePath(), defaults->loadError(), where));
}

// Prepares the dock and restores position, size, folders and table layouts from the settings. It
// must run after readSettings, and before createViews attaches the drawing to the window's
// widgets.
void COrvexController::setupMainWindow()
{
    OrvexMainWindow *window = m_mainWindow.get();
    QDockWidget *dock = window->viewDocWidget;
    window->installEventFilter(this);
    dock->installEventFilter(this);
    // The dock and its content get the same policy, so the content grows in height along with the
    // dock.
    const QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    dock->setSizePolicy(policy);
    if (dock->widget())
        dock->widget()->setSizePolicy(policy);
    window->addDockWidget(Qt::BottomDockWidgetArea, dock);

    if (QzanConfigFile *settings = theOrvexGlobal ? theOrvexGlobal->settings() : nullptr) {
        // Given before getWindowGeometry, so that call can already ask for the desktop size. The
        // size is read when asked for, not now, and leaves out task bars; without a screen it is
        // an invalid QSize.
        settings->setDesktopSizeSource([] {
            const QScreen *screen = QGuiApplication::primaryScreen();
            return screen ? screen->availableGeometry().size() : QSize();
        });
        QPoint position;
        QSize size;
        // A stored size counts only if both sides are above zero: 800 by 0 is empty and leads to
        // the default position, with the window keeping the size it was built with.
        if (settings->getWindowGeometry(kWindowGeometryName, position, size) && !size.isEmpty()) {
            window->move(position);
            window->resize(size);
        } else {
            window->move(kDefaultWindowPosition);
        }
        settings->getString(QStringLiteral("UI"), QStringLiteral("LastFileOpenPath"), QString(), m_openFolder);
        settings->getString(QStringLiteral("UI"), QStringLiteral("LastFileSaveAsPath"), QString(), m_saveAsFolder);
        for (CSimulationTable *table : {window->simulation_list, window->recommended_motors_list})
            table->restoreSettings(settings);
    }
    // Comes after the window has its restored size, because the dock's height is fitted to that
    // size.
    window->resizeDocks({dock}, {kDockHeight}, Qt::Vertical);
}

// Creates the 3D view, the 2D renderer and the split view on one and the same rocket. Each view
// gets its host, window and rocket before it is attached or creates its own views, so that step
// finds them set.
void COrvexController::createViews()
{
    OrvexMainWindow *window = m_mainWindow.get();
    CRocket *designRocket = &m_document->rocket();

    qDebug() << "Orvex - Initializing 3D graphics";
    m_view3D = std::make_unique<RktRender3D>(nullptr, RktRender3D::TextureBytesPerDraw);
    m_view3D->setSceneName(QStringLiteral("main"));
    m_view3D->setHost(this);
    m_view3D->setMainWindow(window);
    m_view3D->setRocket(designRocket);
    // Lighting accepted in an earlier run lights the view from the start.
    readLightSet(m_view3D->lightSet());
    m_view3D->attachToWidget(window->view3DWidget);

    qDebug() << "Orvex - Initializing 2D graphics";
    // Without the global object the renderer starts from default options and the fixed unit
    // numbers 0 and 2, so a drawing is possible without any settings.
    m_render2D = theOrvexGlobal ? std::make_unique<CRender>(designRocket, theOrvexGlobal->renderOptions,
                                                            theOrvexGlobal->lengthUnit, theOrvexGlobal->massUnit)
                                : std::make_unique<CRender>(designRocket, CRenderOptions(), 0, 2);
    m_render2D->setObjectName(QStringLiteral("main"));
    // The window's drawing composes again only what changed and no more than the view shows.
    m_render2D->setKeepsParts(true);

    m_splitView = std::make_unique<CRocketSplitViewController>();
    // The four target widgets are plain members that createViews relies on, so they must be filled
    // in before that call below.
    m_splitView->view3DWidget = window->split3DWidget;
    m_splitView->sideView = window->splitSideWidget;
    m_splitView->topView = window->splitTopWidget;
    m_splitView->baseView = window->splitBaseWidget;
    m_splitView->setMainWindow(window);
    m_splitView->setRocket(designRocket);
    m_splitView->setHost(this);
    m_splitView->createViews();

    // Only borrowed: the widget belongs to the window, and this pointer must not be used after the
    // window is gone.
    m_view2DWidget = window->view2DWidget;
    // Strong focus lets the view take the keyboard by click as well as by Tab, and the hover
    // attribute makes Qt send it hover events. Both kinds reach this controller through the event
    // filter installed below.
    m_view2DWidget->setFocusPolicy(Qt::StrongFocus);
    m_view2DWidget->setAttribute(Qt::WA_Hover);
    m_view2DWidget->newDocument();
    m_view2DWidget->installEventFilter(this);
    connect(m_view2DWidget, &QzanView::lastSize, this, &COrvexController::view2DResized);
}

// --- The delayed start-up

void COrvexController::startupProcess()
{
    if (!m_mainWindow)
        return;
    // A close during the start-up is honoured when it ends; each step that lets events run (questions,
    // dialogs, refreshes) is followed by a check, so an answer given is kept and nothing more is asked.
    const Step startup(*this);
    // Cleared before the exit test, so the start-up no longer counts as pending even when a
    // waiting exit ends it here.
    m_startupPending = false;
    if (m_exitWaiting)
        return;
    m_mainWindow->raise();
    m_mainWindow->activateWindow();
    // The main window is not shown here but by finishSplash, whose timer needs running events. It
    // therefore appears while a dialog of this method is open or after the method has returned.
    showSplash();
    prepareMainTabs();
    updateMainform();

    buildSimulationVariableTable();
    if (theOrvexGlobal)
        theOrvexGlobal->readCurveStyles();
    runPostInstallUpgrade();
    if (theOrvexGlobal) {
        // The report on unread motor files depends on the databases having just been opened, so
        // the order of these two calls matters.
        theOrvexGlobal->openDatabases();
        reportUnreadMotorFiles();
    }
    if (m_exitWaiting)
        return;
    autoDatabaseUpdate();
    if (m_exitWaiting)
        return;
    loadPluginMenus();
    // Repeated because the database merge and the plugin menus came after the first call.
    updateMainform();

    autoUpdateCheck();
    if (m_exitWaiting)
        return;
    if (theOrvexGlobal && theOrvexGlobal->aeu_tcoEnableAutoEngineUpdateCheck)
        theOrvexGlobal->autoEngineUpdate();
    if (m_exitWaiting)
        return;

    // A named file that is missing gets the read message.
    if (!m_commandLineFile.isEmpty()) {
        // The name is copied and cleared before opening, so the file is opened once even if events
        // run meanwhile and lead back here. If an exit ended the start-up earlier, the name is
        // left untouched.
        const QString fileName = m_commandLineFile;
        m_commandLineFile.clear();
        openDesign(fileName);
    }
}

// Builds the label on first use and reuses it afterwards; size and position are worked out on
// every call, so a changed screen is taken into account.
void COrvexController::showSplash()
{
    if (!m_splash) {
        // Name and version are escaped because they are placed in HTML, where a "<" or "&" would
        // otherwise be read as markup.
        const CVersionInfo version;
        m_splash = std::make_unique<QLabel>();
        m_splash->setText(shownText(QStringLiteral("<h1>%1</h1><p>%2</p>")
                                         .arg(version.fullName.toHtmlEscaped(), version.versionText.toHtmlEscaped()),
                                     TextKind::Document, ShownLength::MessageDocument));
        m_splash->installEventFilter(this);
    }
    // Must come before show, because Qt hides a widget when its window flags are changed.
    m_splash->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_splash->setAlignment(Qt::AlignCenter);
    // Centred, and no larger than the screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // boundedTo takes the smaller value for each side separately: with room for 1280 by 1000,
        // the splash becomes 1280 by 929.
        const QSize size = kSplashSize.boundedTo(windowRoom(*screen, false));
        m_splash->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, screen->availableGeometry()));
    } else {
        m_splash->resize(kSplashSize);
    }
    m_splash->show();
    QTimer::singleShot(kSplashMs, this, &COrvexController::finishSplash);
}

void COrvexController::finishSplash()
{
    // The main window is shown before the splash goes, so there is no moment without a window. One
    // that is already visible is left alone, and the pointer is tested because the timer may fire
    // after the window has gone.
    if (m_mainWindow && !m_mainWindow->isVisible()) {
        m_mainWindow->show();
        qDebug() << "Orvex - Main window shown";
    }
    if (m_splash)
        m_splash->hide();
}

void COrvexController::prepareMainTabs()
{
    Ui_MainForm_gui &form = *m_mainWindow;
    form.mainTabForm->setCurrentIndex(0);
    // indexOf gives -1 if the page is no longer in the tab widget, so a repeated call does no
    // harm. removeTab takes out only the tab; the page widget itself is not deleted.
    const int overrideTab = form.mainTabForm->indexOf(form.CdOverride);
    if (overrideTab >= 0)
        form.mainTabForm->removeTab(overrideTab);
    // The expression reads as form.*(tab.page): the table's member pointer picks the page out of
    // this form, and its index tells which tab gets the picture.
    for (const StageTabIcon &tab : kCdTabIcons)
        form.cdTabWidget->setTabIcon(form.cdTabWidget->indexOf(form.*tab.page), resourceIcon(tab.image));
    for (const StageTabIcon &tab : kCnaTabIcons)
        form.cnaTabWidget->setTabIcon(form.cnaTabWidget->indexOf(form.*tab.page),
                                      resourceIcon(tab.image));
    m_designController->refreshStageCountFeedback();
}

// --- Merge of delivered database files

void COrvexController::autoDatabaseUpdate()
{
    // The merge runs only while the option is on. Until the user has answered once, the question
    // comes first; the answer is saved at once, and No also switches the option off for later
    // starts.
    if (!theOrvexGlobal || !theOrvexGlobal->enableAutoDatabaseUpdate)
        return;
    if (!theOrvexGlobal->alreadyWarnedForDatabaseMerging) {
        const QzanPromptService::Button answer = QzanPromptService::current()->question(
            m_mainWindow.get(), translated("Auto Database Update"),
            translated("Do you want to auto update the database ?\nYou can turn this feature on/off in "
                       "Preferences->Miscellaneous ."),
            QzanPromptService::Yes | QzanPromptService::No, QzanPromptService::NoButton);
        // Closed unanswered (where no one sees windows): nothing is recorded, the question waits for a
        // start that shows it.
        if (answer == QzanPromptService::NoButton)
            return;
        theOrvexGlobal->alreadyWarnedForDatabaseMerging = true;
        theOrvexGlobal->enableAutoDatabaseUpdate = answer == QzanPromptService::Yes;
        // The answer holds from now on, whatever ends this run.
        theOrvexGlobal->saveSettingsNow();
        if (!theOrvexGlobal->enableAutoDatabaseUpdate)
            return;
    }
    // The option is known to be on at this point, so finding it off after the merge means that it
    // was switched off during the merge, and that has to be saved. A failedFile of zero or more
    // names a failed file, a negative one means none.
    COXDbMerger merger(m_mainWindow.get());
    merger.mergeImportFiles(true);
    // "No to all" switched the merge off for good.
    if (!theOrvexGlobal->enableAutoDatabaseUpdate)
        theOrvexGlobal->saveSettingsNow();
    // A merge that left files out names them; a clean one says nothing.
    if (merger.failedFile() >= 0 || !merger.refusedFiles().isEmpty())
        QzanPromptService::current()->document(m_mainWindow.get(), QzanPromptService::Information,
                                               translated("Orvex database merge"), merger.mergeResultsHtml());
}

// --- Update check

void COrvexController::autoUpdateCheck()
{
    // Makes a silent check when enough days have passed since the last one. The time is taken
    // before the check, so the recorded date is that of its beginning, not of the moment a message
    // was closed.
    if (!theOrvexGlobal)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    const int days = theOrvexGlobal->daysBetweenUpdateChecks;
    const QString &last = theOrvexGlobal->lastUpdateCheckDate;
    const QDateTime lastCheck = QDateTime::fromString(last, Qt::TextDate);
    // A negative interval switches the check off; a missing or unreadable date makes it due.
    // daysTo counts midnights, not full days: with an interval of 7, a check on the 1st at 23:00
    // is due again on the 8th at 01:00.
    const bool due = days >= 0 && (last.isEmpty() || !lastCheck.isValid() || lastCheck.daysTo(now) >= days);
    if (!due)
        return;
    // The date moves only when a check was made, so a check that could not be made is due again.
    if (updateCheck(true) != UpdateCheck::NotChecked)
        theOrvexGlobal->lastUpdateCheckDate = now.toString(Qt::TextDate);
}

bool COrvexController::runUpdateCheck(const QString &, bool silent)
{
    // True means only that an installer is ready. No update, an update not installed and a failed
    // check all give false, so a caller that must tell them apart needs updateCheck.
    return updateCheck(silent) == UpdateCheck::Installer;
}

// Runs one check, tells the user the result and returns it. The silent flag holds back the
// messages about a missing address, no update and a failed check, but not the one about a
// downloaded installer.
COrvexController::UpdateCheck COrvexController::updateCheck(bool silent)
{
    const QString title = translated("Orvex Update");
    QzanPromptService *prompts = QzanPromptService::current();
    // Without an address of the update server nothing is asked of it; asked for, the check says so.
    if (theOrvexGlobal && !ServiceAddress::updateServerSet()) {
        if (!silent)
            prompts->message(m_mainWindow.get(), QzanPromptService::Information, title,
                             ServiceAddress::updateServerUnsetText());
        return UpdateCheck::NotChecked;
    }
    QString installerPath;
    QString failure;
    const UpdateCheck result = checkForUpdates(installerPath, failure);
    switch (result) {
    case UpdateCheck::Installer:
        // Recorded before the message is shown, so the installer is already noted if the user
        // closes the program right after reading.
        if (theOrvexGlobal)
            theOrvexGlobal->setPendingInstaller(installerPath);
        prompts->message(m_mainWindow.get(), QzanPromptService::Information, title,
                         translated("The following installer has been downloaded:\n%1\nYou must exit Orvex in order "
                                    "to install these updates.\n\nWhen you close Orvex the installer will start.")
                             .arg(installerPath));
        break;
    case UpdateCheck::NoUpdate:
        if (!silent && theOrvexGlobal) {
            // A copy that the input starts from and changes; the stored interval is replaced only
            // when the input is accepted. The range of 1 to 365 means that a negative interval,
            // which switches the automatic check off, cannot be entered here.
            int days = theOrvexGlobal->daysBetweenUpdateChecks;
            if (prompts->integerInput(m_mainWindow.get(), title,
                                      translated("No updates are available at this time.\n\nEnter the number of days "
                                                 "until the next\nautomatic update check:"),
                                      days, 1, 365))
                theOrvexGlobal->daysBetweenUpdateChecks = days;
        }
        break;
    // The failure text can be empty, as checkForUpdates alone fills it; trimmed then takes away
    // the line break left at the end.
    case UpdateCheck::NotChecked:
        if (!silent)
            prompts->message(m_mainWindow.get(), QzanPromptService::Information, title,
                             (translated("Orvex could not check for updates.") + QLatin1Char('\n') + failure).trimmed());
        break;
    case UpdateCheck::NotInstalled:
        break;
    }
    return result;
}
