#pragma once

#include "foundation/FileStamp.h"
#include "view3d/View3DHost.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QzanLightSet;
class CMenuPlugin;
class CPluginController;
class CPrintQueue;
class CRender;
class CRocket;
class CFlightEngine;
class RunProgressRelay;
class CRocketDesignController;
class CRocketDesignHost;
class CRocketPart;
class CRocketSplitViewController;
class COrvexDoc;
class CSimulation;
class CSimulationProgressController;
class CSimulationTable;
class OrvexMainWindow;
class QAction;
class QEvent;
class QLabel;
class QMenu;
class QPrinter;
class QWidget;
class QzanView;
class C6DOFPrepController;
class SimulationPrepHost;
class RktRender3D;

// The one controller of orvex: it owns the open design and everything on the main window's side
// (the window, the 2-D drawing, the 3-D view, the split view, the design pages' controller), builds
// them in initialise, finishes the start-up in startupProcess once the event loop runs, routes every
// menu action, tool button and view signal to its slots, and keeps the views current through its
// refresh broadcast. Reached through the running COrvexApplication. GUI thread only.
//
// The design's saved state is a copy of the whole document (rocket and simulations) taken after
// every successful read or save; the design has unsaved changes when it differs from that copy.
class COrvexController : public QObject, public View3DHost
{
    Q_OBJECT
public:
    // Clears every member; initialise builds the rest.
    COrvexController();
    // Deletes the views first, then the design pages' controller, the document and the window.
    ~COrvexController() override;

    // Reads the settings and builds the document, the window, the views and the wiring; arms the
    // delayed start-up. Only the first call does so.
    virtual void initialise();
    // Whether initialise arms the delayed start-up (on by default; tests run startupProcess
    // themselves, so no timer fires into the middle of a test).
    static void setDelayedStartup(bool armed);
    // Connects the window's actions, buttons and views to the controller (the table of connections).
    virtual void wireActions();
    // Sends refresh(nMask); other subsystems ask for a refresh through it.
    virtual void forceRefresh(int nMask);

    // The open design and its rocket, valid from initialise to the destructor.
    COrvexDoc *document() const { return m_document.get(); }
    CRocket *rocket() const;
    OrvexMainWindow *mainWindow() const { return m_mainWindow.get(); }
    // The main window's 3-D view; null before the views are made.
    RktRender3D *view3D() const { return m_view3D.get(); }
    // The main 2-D drawing, with the drawing options and units it composes with.
    CRender *render2D() const { return m_render2D.get(); }
    // The controller of the design pages, valid from initialise to the destructor.
    CRocketDesignController *designController() const { return m_designController.get(); }
    // The simulation table the simulation commands work on: recommended_motors_list when it had
    // the focus last, otherwise simulation_list.
    CSimulationTable *currentSimulationTable();
    // The host of the script plug-ins; null until the start-up has loaded them.
    CPluginController *pluginController() const { return m_pluginController.get(); }

    // The design file named on the command line, opened by the delayed start-up.
    void setCommandLineFile(const QString &fileName) { m_commandLineFile = fileName; }
    QString commandLineFile() const { return m_commandLineFile; }
    // The name of the open design's file; empty for a new design.
    QString designFileName() const { return m_designFileName; }
    // The result code of the last design read or save (0 success).
    int lastFileResult() const { return m_lastFileResult; }
    // Whether the design differs from its last read or saved state.
    bool hasUnsavedChanges() const;

    // Unsaved changes: Yes when there are none or they were saved, No to discard them, Cancel to stop.
    // Yes is answered only when the save succeeded; a failed or cancelled save answers Cancel.
    int askToSaveChanges();
    // False, with a warning, for an empty design that was never saved, and while fields of the
    // design pages hold entries that were not taken (each named, the first shown).
    bool canSave();

    // The component editors leave the 3-D view for the side view while they are open.
    void leave3DViewForEditor();
    void restore3DViewAfterEditor();
    // A part has left the design: the recovery events that named it go too.
    void dropEventsOfDeletedParts();
    // While held (holds nest), the redraw a selection asks for waits: a command of the design pages
    // that selects parts on its way sends a refresh at its end.
    void holdSelectionRedraws(bool hold);

    // The update check (Help menu and start-up): shows the update dialog when an update exists and
    // keeps the installer the user chose for the end of the program. True when an installer is
    // pending; with silent, "no update" shows nothing.
    bool runUpdateCheck(const QString &text, bool silent);

    // While a simulation run or another long operation is in progress, the commands that change or
    // replace the design refuse with a message; the exit waits for its end. Operations nest.
    class LongOperation
    {
    public:
        // what: a short text for the refusal message, e.g. "the simulation run".
        LongOperation(COrvexController &controller, const QString &what);
        ~LongOperation();
        LongOperation(const LongOperation &) = delete;
        LongOperation &operator=(const LongOperation &) = delete;

    private:
        COrvexController &m_controller;
        QString m_previous;
    };
    bool isBusy() const { return !m_busyWith.isEmpty(); }
    // A close or a design asked for now waits for a step, the armed start-up or a long operation.
    bool holdsRequests() const { return requestsWait() || isBusy(); }

    // --- Simulation runs

    // Flies the simulations in order with the progress window (parent: the main window when null;
    // a non-empty title becomes its title); a failed one is reported 100 ms later and the next
    // still flies; Cancel ends the series after the current step. The result of the last run
    // (0 success); an empty list does nothing and answers 0.
    int runSimulations(const QList<CSimulation *> &simulations, QWidget *parent, const QString &title);
    // One simulation, with the sprite data of the flight profile when asked.
    int runSimulation(CSimulation *simulation, bool generateSprite, QWidget *parent);
    // The simulation's sample files exist, flown now when they did not; the other simulations'
    // files are closed. False when the run failed.
    bool ensureSimulationData(CSimulation *simulation);
    // Motors are loaded, or the user restored or chose some; false stops the command.
    bool motorsLoadedCheck();
    // Where a file dialog starts: the open design's folder, else the last folder a design was
    // opened from, else the user's documents folder.
    QString dialogStartFolder() const;
    // Copies the installation's motor files into the motor folder and says how many it copied.
    void restoreDefaultEngines();
    // Every stage has a motor mount, or the user designated some; false stops the command.
    bool motorMountsCheck();
    // Brings the tab of the table to the front and selects the simulations in it.
    void showSimulations(const QList<CSimulation *> &simulations);
    void showRecommendedMotors(const QList<CSimulation *> &simulations);
    // The simulations of the design, in the document's order.
    QList<CSimulation *> designSimulations() const;
    // The progress window of the series in progress; null otherwise.
    CSimulationProgressController *progressDialog() const { return m_progress; }
    CSimulation *runningSimulation() const { return m_runningSimulation; }
    // "hh:mm:ss" of a number of seconds, rounded to the whole second.
    static QString durationText(double seconds);
    // The texts of the progress window's time, velocity, altitude and range: the time in seconds
    // with four decimals, the others converted into the units with the digits of flight values.
    static QStringList counterTexts(double timeS, double velocityMs, double altitudeM, double rangeM,
                                    int velocityUnit, int distanceUnit);

    // --- Parts databases, printing, help

    // Runs the editor of a parts database of the data folder; true when it saved edits.
    bool editPartsDatabase(const QString &name);
    // The jobs the print options of the application ask for, in print order.
    std::unique_ptr<CPrintQueue> buildPrintQueue();
    // A fresh high-resolution printer, replacing the one held before.
    QPrinter *printer();

signals:
    // What changed: the views refresh the parts the mask names (OX::Refresh).
    void refresh(int nMask);
    // The last simulation of a run has flown; the progress window closes.
    void simulationsComplete();

public slots:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void startupProcess();
    void updateMainform();
    void restoreViewWindow();
    void setActiveWindow();
    // The parts' selection states follow the part (none: no part is selected); the views show it at
    // their next redraw.
    void partSelected(CRocketPart *pPart, bool fEditWindow);
    // A click in a view that hit no part: the selection stays the component tree's.
    void partLostFocus();

    // Design files.
    void fileNew();
    void fileOpen();
    void setupRecentFilesMenu();
    void fileOpenRecent(QAction *action);
    void fileDropOpen(QString filename);
    // Asked for while the start-up or another design read runs, the design opens once they have ended.
    void fileRead(QString filename);
    void fileSave();
    void fileSaveAs();
    void fileDescription();
    // Asked for while the start-up, a design read or a long operation runs, the program ends (asking
    // about unsaved changes) once they have ended; the start-up then stops after its current step.
    void fileExit();

    // Views.
    void viewAs_2Dplan();
    void viewAs_2Dbase();
    void viewAs_2Dtop();
    void viewAs_3D();
    void viewAs_SplitScreen();
    void viewStages1();
    void viewStages2();
    void viewStages3();
    void measureDimensions();
    // The first receiver of every refresh broadcast: the rocket recalculates what the mask asks, so
    // that every view after it, the component tree first, shows the design as it now is.
    void recalculateForRefresh(int nMask);
    void handleRefresh(int nMask) override;
    // The 2-D view zoomed, or took a measuring point: the views are drawn again.
    void redraw2DView();

    // Menu commands. Where a command needs a window that later parts of the program bring, it checks
    // what it can (selection, refusals, simulation data) and then says that it is not available.
    void fileExport2DModel();
    void fileExport2DModelRealScale();
    void fileExport2DImage();
    void fileExport3DModel();
    void fileExport3DImage();
    void fileExportSimulationData();
    void fileImportDatabaseFiles();
    void fileImportEngineFiles();
    void filePrint();
    void filePrinterSetup();
    void fileReloadEngines();
    void editCopy();
    void editCut();
    void editPaste();
    void editLighting();
    void showApplicationSettings();
    void prepareNewSimulation();
    void editSelectedSimulation();
    // The set-up controller, made at start-up.
    C6DOFPrepController *prepController() const { return m_prepController.get(); }
    void loadSelectedSimulationEngines();
    void runSelectedSimulation();
    void runAllSimulations();
    void qualifyRocketDesign();
    void simDoubleClick(int simIndex);
    void simContextMenuSelection(int opCode);
    void simulationPlotSelect();
    void simulationPlotLandingSelect();
    void simulationFlightProfile();
    void simulationDetailsReport();
    void simulationOptimalMass();
    void simulationLaunch();
    void simulationDeleteSelected();
    void rocketPartsListReport();
    void ejectionChargeCalculatorDlg();
    void rocketStabilityPlot();
    void rocketMaterialsEdit();
    void rocketBodyTubeDBEdit();
    void rocketNoseConeDBEdit();
    void rocketTransitionDBEdit();
    void rocketTubeFinDBEdit();
    void rocketFinDBEdit();
    void rocketRingTailDBEdit();
    void rocketStreamersDBEdit();
    void rocketParachuteDBEdit();
    void rocketEngineBlockDBEdit();
    void rocketBulkheadDBEdit();
    void rocketCenteringRingDBEdit();
    void rocketSleevesDBEdit();
    void rocketTubeCouplerDBEdit();
    void rocketLaunchLugDBEdit();
    void rocketCDAnalysis();
    void rocketUnloadEngines();
    void rocketReloadEngines();
    void rocketScaleByScaleFactor();
    void rocketScaleByBodyTubes();
    void rocketGuideSettings();
    void tutorialVideos();
    void helpAbout();
    void helpContents();
    void helpIndex();
    void helpCheckForUpdates();
    void showHelpPage(QString pageName);

    // Progress of a simulation run.
    void abortSimulationRequested();
    void simProgress(int nState);
    void simProgressCounters(double dTime, double dVelocity, double dAltitude, double dRange);
    void simProgreessRunNumber(int n);

    // A plug-in's menu entry was chosen: runs its report when it is one.
    void menuPluginSelected(QAction *pAction);

protected:
    // What an update check found.
    enum class UpdateCheck {
        NotChecked,   // no check could be made (no update client, no answer)
        NoUpdate,     // the installed release is current
        NotInstalled, // an update exists; the user chose no downloaded installer
        Installer,    // the user chose a downloaded installer (installerPath)
    };
    // The steps of the installation's upkeep (user data folders, old downloads, post-install
    // upgrade, update dialog); the update and upgrade classes carry them out.
    virtual void createUserFolders();
    virtual void removeOldDownloads();
    // Removes the temporary files that a stopped run left beside the files of the user data, database,
    // motor and designs folders (OwnTemporaryFiles::removeStale).
    void removeStaleTemporaryFiles();
    virtual void runPostInstallUpgrade();
    // The update client's check and, when a newer release is published, the update manager window;
    // the installer the user chose, or why no check could be made.
    virtual UpdateCheck checkForUpdates(QString &installerPath, QString &failure);
    // The plug-in menus of the start-up: loads the plug-ins once and gives each its menu entry.
    virtual void loadPluginMenus();
    // The menu of the main window a plug-in's entry goes into; null for none.
    QMenu *pluginMenu(const CMenuPlugin &plugin) const;
    // Runs the plug-in's script and shows what it returned in the report viewer.
    void runPluginReport(CMenuPlugin &plugin);
    // The update check of the start-up, when it is due: stores the check's date only when a check ran.
    void autoUpdateCheck();
    // The start-up merge of delivered database files, when switched on; asks once whether to keep it on.
    void autoDatabaseUpdate();
    void installMotorDataSelector();
    // The update check with its messages; what it found.
    UpdateCheck updateCheck(bool silent);
    // The print selection dialog: 1 when the user chose what to print (the print options are set).
    virtual int runPrintSelection();
    // Writes the flight data of the simulation for the outside visualiser; the path of the data
    // file, or empty when none was written.
    virtual QString exportFlightData(CSimulation &simulation);
    // The outside flight visualiser: "visualizer/Skytrace.exe" in the installation's folder.
    virtual QString visualiserProgram() const;

private:
    // The progress window's counters and flight count, from the engine or from the run's relay.
    void showCounters(double timeS, double velocityMs, double altitudeM, double rangeM);
    void showRunsCompleted(int n, double accumulatedS);
    // Routes an engine's progress: straight to the slots on this thread, through the relay from a worker.
    void watchEngineProgress(CFlightEngine *engine, RunProgressRelay *relay);
    // A refusal while a long operation runs; true when the command must stop.
    bool refuseWhileBusy();
    // The Edit menu's Cut, Copy and Paste go to the component tree.
    bool clipboardGoesToTree() const;
    // No part is selected in the views, whatever the component tree selects.
    void clearPartSelection();
    // The details report of the simulation in the report viewer.
    void showSimulationDetails(CSimulation *simulation);
    // The table as a CSV file the user names.
    void exportSimulationTable(CSimulationTable *table);
    // Asks whether to reset a settings file that was not read, and says why it was not and where it is.
    void offerSettingsReset();
    // The settings path holds a folder or another thing that is no file: said once, at the start.
    void reportSettingsPathTaken();
    // The component defaults file that was not read, why, and where it is kept: said once.
    void reportUnreadPartDefaults();
    void setupMainWindow();
    void createViews();
    // The light set file of the data folder; empty without the application's settings.
    static QString lightSetFilePath();
    // Adds the file's lights to the set (nothing when there is no file).
    static void readLightSet(QzanLightSet *set);
    // Writes the set to the light set file; a failure is shown to the user.
    void writeLightSet(const QzanLightSet &set);
    // Reads the design into the document, readying it for use; on a failure the document is as it was.
    int readDesign(const QString &fileName, QString &errorText);
    // fileRead without waiting: asks about unsaved changes, reads, fills the pages, takes the saved state.
    void openDesign(const QString &filename);
    // Loads the loadout of the design's last simulation into its mounts, so that an opened design shows
    // motors as it did before it was closed (the mounts' motors are not written into the file).
    void loadLastLoadout();

    // A step that a close or a design request must not cut into (the start-up, a design read): such
    // requests wait until no step, no long operation and no armed start-up is left, and are then
    // honoured from the event loop, the close before the design.
    class Step
    {
    public:
        explicit Step(COrvexController &controller);
        ~Step();
        Step(const Step &) = delete;
        Step &operator=(const Step &) = delete;

    private:
        COrvexController &m_controller;
    };
    bool requestsWait() const { return m_stepDepth > 0 || m_startupPending; }
    void honourWaitingRequests();
    // Names the parts whose values their editors refuse, when there are any.
    void warnOfRefusedParts();
    // Names the counts the parts held at their bound as the design was read, when there are any.
    void warnOfBoundedCounts();
    // Names the simulations whose launch conditions are outside their ranges, with the values.
    void warnOfRefusedLaunchConditions();
    // Names the recovery events that name no recovery device of the design, when there are any.
    void warnOfEventsWithoutDevice();
    // Names the simulations whose stored identity the reader replaced, with the stored text.
    void warnOfReplacedIdentities();
    // Shows the reader's message of the motor files the last reload could not read and takes them
    // out of the selection.
    void reportUnreadMotorFiles();
    // Saves under the name; true on success. The design takes the name only then.
    bool saveDesign(const QString &fileName);
    // Save, or Save As for a design without a name; true when the design was saved.
    bool saveDesignWithDialog();
    bool saveDesignAs();
    void takeSavedState();
    // Before the open design's parts go (a design read or begun): no editor stays on one of them.
    void closeEditorOfDesign();
    // The views and the design pages show the design that replaced the previous one, refreshed with
    // the mask (OX::Refresh).
    void designReplaced(int mask);
    // Selects the page of the view stack for the view type; returns the mask with 0x1 added when
    // the page or the kind of 2-D drawing changed.
    int showViewPage(int viewType, int nMask);
    // Rebuilds the 2-D drawing of a view type into view2DWidget's document and repaints it; fitted
    // to the view's size unless the drawing is drawn for a file.
    void draw2DView(int viewType, bool fitToView = true);
    // The 2-D view changed its size: its drawing is laid out anew.
    void view2DResized();
    // Writes the main 2-D drawing as an SVG file, at real scale when asked.
    void export2DDrawing(bool realScale);
    // The design's file name, "Untitled.rkt" for a design never saved.
    QString exportInputName() const;
    // The side, base or top view: the view type changes and the drawing starts unzoomed.
    void switchTo2DView(int viewType);
    void setViewStageCount(int count);
    void writeWindowSettings();
    void showSplash();
    void finishSplash();
    void prepareMainTabs();

    bool m_initialised = false;
    std::unique_ptr<COrvexDoc> m_document;
    std::unique_ptr<OrvexMainWindow> m_mainWindow;
    std::unique_ptr<COrvexDoc> m_savedState; // null for a new design
    QString m_designFileName;
    // The design file as it was read or last saved: a save over a file changed since asks first.
    QzanFileStamp m_designFileStamp;
    std::unique_ptr<RktRender3D> m_view3D;
    int m_page3D = -1;
    int m_lastFileResult = 0;
    QString m_openFolder;
    QString m_saveAsFolder;
    QString m_commandLineFile;
    int m_stepDepth = 0;
    bool m_startupPending = false; // the delayed start-up is armed and has not begun
    bool m_exitWaiting = false;    // a close came while a step ran
    bool m_exitQueued = false;
    QString m_waitingDesign;       // a design asked for while a step ran
    QString m_focusName;
    std::unique_ptr<CRocketSplitViewController> m_splitView;
    std::unique_ptr<CRender> m_render2D;
    QzanView *m_view2DWidget = nullptr; // the window's; not owned
    int m_page2D = -1;
    int m_pageSplit = -1;
    std::unique_ptr<CRocketDesignHost> m_designHost;
    std::unique_ptr<CRocketDesignController> m_designController;
    bool m_editorSwitchedView = false;
    QIcon m_cameraButtonIcon;
    QIcon m_opacityButtonIcon;
    std::unique_ptr<QLabel> m_splash;
    bool m_refreshing = false;
    // The 2-D view was resized while a refresh drew it.
    bool m_resizedInRefresh = false;
    // A redraw of the views is due for a selection: the next broadcast redraw shows it, or one of its
    // own once the events in hand are done.
    bool m_selectionRedrawDue = false;
    bool m_selectionRedrawPosted = false; // redrawForSelection waits in the event queue
    // forceRefresh broadcasts being delivered (a receiver may process events meanwhile), and
    // commands of the design pages running: a selection's redraw waits for them.
    int m_broadcasts = 0;
    int m_heldRedraws = 0;
    // Posts the redraw a selection asked for once nothing holds it; the end of a broadcast or of a
    // command posts it again.
    void postSelectionRedraw();
    // Sends the redraw a selection asked for, after the broadcasts being delivered.
    void redrawForSelection();
    QString m_busyWith; // what the long operation in progress is; empty when none
    CSimulationProgressController *m_progress = nullptr; // owned by runSimulations while it runs
    CSimulation *m_runningSimulation = nullptr;
    bool m_abortRequested = false;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<CPluginController> m_pluginController;
    std::unique_ptr<SimulationPrepHost> m_prepHost;
    std::unique_ptr<C6DOFPrepController> m_prepController;
};
