// COrvexController: the connections of the main window's actions, buttons and views.

#include "app/COrvexController.h"

#include "appstate/COrvexGlobal.h"
#include "design/CRocketDesignController.h"
#include "foundation/RegularFile.h"
#include "mainwindow/CRocketSplitViewController.h"
#include "mainwindow/OrvexMainWindow.h"
#include "render2d/CRender.h"
#include "results/CSimulationTable.h"
#include "svg/widgets/QzanView.h"
#include "view3d/RktRender3D.h"

#include <QCoreApplication>
#include <QDebug>
#include <QToolBar>

namespace {

// The objects at either end of a connection.
enum class End {
    Window,           // the main window, or its child of the given name
    ViewBar,          // the view tool bar, or its child of the given name
    Controller,
    Render2D,         // the main 2-D drawing
    View3D,           // the main 3-D view
    View2D,           // the 2-D view widget
    DesignController,
    SplitView,
};

// A row with only the first five values takes the defaults of the last two members: the receiver
// is the end object itself and no option is asked for. The strings are literals, so a row owns
// nothing and the table needs no clean-up.
struct Wire
{
    End from;
    const char *sender; // object name; null for the end itself
    // Written without the leading digit that Qt's SIGNAL() macro would add; wireActions() puts it
    // in front. Signature texts are compared only when connect() runs, so a misspelt one still
    // compiles and shows up as a warning at run time.
    const char *signal;
    End to;
    // The slot may take fewer arguments than the signal, but those it takes must match in type and
    // order. For example, zoomLevelChanged(int) is wired to redraw2DView(), and the zoom number is
    // simply dropped.
    const char *slot;
    // The refresh rows for the two simulation tables use this: their end is the window, but
    // "simulation_list" sends the call to that child's handleRefresh(int) and not to the window.
    const char *receiver = nullptr; // object name; null for the end itself
    // The default of -1 means no condition. A value of zero or more is passed to
    // theOrvexGlobal->option(), so option 0 counts as a real condition.
    int requiredOption = -1;        // the sender is connected only with this option on, else hidden
};

// Short names for the rows of kWires. The lookup in wireActions() switches on the End values
// themselves, so a new end needs an enumerator and a case there before a row can use it.
constexpr End kWindow = End::Window;
constexpr End kViewBar = End::ViewBar;
constexpr End kController = End::Controller;
constexpr End kRender2D = End::Render2D;
constexpr End kView3D = End::View3D;
constexpr End kView2D = End::View2D;
constexpr End kDesignController = End::DesignController;
constexpr End kSplitView = End::SplitView;

// clang-format off
const Wire kWires[] = {
    {kWindow, "fileNewAction", "triggered()", kController, "fileNew()"},
    {kWindow, "fileOpenAction", "triggered()", kController, "fileOpen()"},
    {kWindow, "fileOpenRecentMenu", "aboutToShow()", kController, "setupRecentFilesMenu()"},
    {kWindow, "fileOpenRecentMenu", "triggered(QAction*)", kController, "fileOpenRecent(QAction*)"},
    {kWindow, "fileSaveAction", "triggered()", kController, "fileSave()"},
    {kWindow, "fileSaveAsAction", "triggered()", kController, "fileSaveAs()"},
    {kWindow, "fileExitAction", "triggered()", kController, "fileExit()"},
    {kWindow, "filePrintAction", "triggered()", kController, "filePrint()"},
    {kWindow, "filePrinterSetupAction", "triggered()", kController, "filePrinterSetup()"},
    {kWindow, "export2Dvector", "triggered()", kController, "fileExport2DModel()"},
    {kWindow, "action2Dvector_RealScale", "triggered()", kController, "fileExport2DModelRealScale()"},
    {kWindow, "export2Dimage", "triggered()", kController, "fileExport2DImage()"},
    {kWindow, "export3Dimage", "triggered()", kController, "fileExport3DImage()"},
    {kWindow, "export3Dmodel", "triggered()", kController, "fileExport3DModel()"},
    {kWindow, "exportSimulationData", "triggered()", kController, "fileExportSimulationData()"},
    {kWindow, "fileReloadEnginesAction", "triggered()", kController, "fileReloadEngines()"},
    {kWindow, "fileImportEngineFiles_Action", "triggered()", kController, "fileImportEngineFiles()"},
    {kWindow, "fileImportDatabaseFiles_Action", "triggered()",
     kController, "fileImportDatabaseFiles()", nullptr, OrvexOption::AllowDatabaseImports},
    {kWindow, "displayDescriptionAction", "triggered()", kController, "fileDescription()"},
    {kWindow, "rocketDescriptionBtn", "clicked()", kController, "fileDescription()"},
    {kWindow, "editPreferencesAction", "triggered()", kController, "showApplicationSettings()"},
    {kWindow, "editCopyAction", "triggered()", kController, "editCopy()"},
    {kWindow, "editCutAction", "triggered()", kController, "editCut()"},
    {kWindow, "editPasteAction", "triggered()", kController, "editPaste()"},
    {kWindow, "rocketParts_listAction", "triggered()", kController, "rocketPartsListReport()"},
    {kWindow, "rocketStability_analysisAction", "triggered()", kController, "rocketStabilityPlot()"},
    {kWindow, "rocketMaterialsAction", "triggered()", kController, "rocketMaterialsEdit()"},
    {kWindow, "rocketCD_Action", "triggered()", kController, "rocketCDAnalysis()"},
    {kWindow, "rocket_UnloadEngines_Action", "triggered()", kController, "rocketUnloadEngines()"},
    {kWindow, "rocket_ReloadEngines_Action", "triggered()", kController, "rocketReloadEngines()"},
    {kWindow, "rocket_scale_ByScaleFactor_Action", "triggered()", kController, "rocketScaleByScaleFactor()"},
    {kWindow, "rocket_scale_ByBodyTubes_Action", "triggered()", kController, "rocketScaleByBodyTubes()"},
    {kWindow, "rocket_GuideSettings_Action", "triggered()", kController, "rocketGuideSettings()"},
    {kWindow, "actionEjection_Charge_Calculator", "triggered()", kController, "ejectionChargeCalculatorDlg()"},
    {kWindow, "rocketEditBody_tubesAction", "triggered()", kController, "rocketBodyTubeDBEdit()"},
    {kWindow, "rocketEditNose_conesAction", "triggered()", kController, "rocketNoseConeDBEdit()"},
    {kWindow, "rocketEditTransitionsAction", "triggered()", kController, "rocketTransitionDBEdit()"},
    {kWindow, "rocketEditTube_finsAction", "triggered()", kController, "rocketTubeFinDBEdit()"},
    {kWindow, "rocketEditFin_sets_SimpleAction", "triggered()", kController, "rocketFinDBEdit()"},
    {kWindow, "rocketEditRing_tailsAction", "triggered()", kController, "rocketRingTailDBEdit()"},
    {kWindow, "rocketEditStreamersAction", "triggered()", kController, "rocketStreamersDBEdit()"},
    {kWindow, "rocketEditParachutesAction", "triggered()", kController, "rocketParachuteDBEdit()"},
    {kWindow, "rocketEditEngine_blocksAction", "triggered()", kController, "rocketEngineBlockDBEdit()"},
    {kWindow, "rocketEditBulkheadsAction", "triggered()", kController, "rocketBulkheadDBEdit()"},
    {kWindow, "rocketEditCentering_ringsAction", "triggered()", kController, "rocketCenteringRingDBEdit()"},
    {kWindow, "rocketEditSleevesAction", "triggered()", kController, "rocketSleevesDBEdit()"},
    {kWindow, "rocketEditTube_couplersAction", "triggered()", kController, "rocketTubeCouplerDBEdit()"},
    {kWindow, "rocketEditLaunch_lugsAction", "triggered()", kController, "rocketLaunchLugDBEdit()"},
    {kWindow, "simulationPrepare_for_launchAction", "triggered()", kController, "prepareNewSimulation()"},
    {kWindow, "simulationLoad_enginesAction", "triggered()", kController, "loadSelectedSimulationEngines()"},
    {kWindow, "simulationEdit_selectedAction", "triggered()", kController, "editSelectedSimulation()"},
    {kWindow, "simulationRerun_selected_simulationsAction", "triggered()", kController, "runSelectedSimulation()"},
    {kWindow, "simulationRerun_all_simulationsAction", "triggered()", kController, "runAllSimulations()"},
    {kWindow, "simulationPlot_graphAction", "triggered()", kController, "simulationPlotSelect()"},
    {kWindow, "simulationPlot_landingAction", "triggered()", kController, "simulationPlotLandingSelect()"},
    {kWindow, "simulation_list", "doubleClickSimIndex(int)", kController, "simDoubleClick(int)"},
    {kWindow, "recommended_motors_list", "doubleClickSimIndex(int)", kController, "simDoubleClick(int)"},
    {kWindow, "simulation_flight_profileAction", "triggered()", kController, "simulationFlightProfile()"},
    {kWindow, "simulationDisplay_detailsAction", "triggered()", kController, "simulationDetailsReport()"},
    {kWindow, "simulationOptMass_Action", "triggered()", kController, "simulationOptimalMass()"},
    {kWindow, "simulationLaunchAction", "triggered()", kController, "simulationLaunch()"},
    {kWindow, "simulationDeleteSelectedAction", "triggered()", kController, "simulationDeleteSelected()"},
    {kWindow, "simulation_list", "deleteRequested()", kController, "simulationDeleteSelected()"},
    {kWindow, "recommended_motors_list", "deleteRequested()", kController, "simulationDeleteSelected()"},
    {kWindow, "simulation_list", "contextMenuSelection(int)", kController, "simContextMenuSelection(int)"},
    {kWindow, "recommended_motors_list", "contextMenuSelection(int)", kController, "simContextMenuSelection(int)"},
    {kWindow, "simulationQualify_enginesAction", "triggered()", kController, "qualifyRocketDesign()"},
    {kViewBar, nullptr, "viewAs_2Dplan()", kController, "viewAs_2Dplan()"},
    {kWindow, "view2DsideAction", "triggered()", kController, "viewAs_2Dplan()"},
    {kWindow, "restoreWindowDefault", "triggered()", kController, "restoreViewWindow()"},
    {kViewBar, nullptr, "viewAs_2Dtop()", kController, "viewAs_2Dtop()"},
    {kWindow, "view2DtopAction", "triggered()", kController, "viewAs_2Dtop()"},
    {kViewBar, nullptr, "viewAs_2Dbase()", kController, "viewAs_2Dbase()"},
    {kWindow, "view2DbaseAction", "triggered()", kController, "viewAs_2Dbase()"},
    {kViewBar, nullptr, "viewAs_3D()", kController, "viewAs_3D()"},
    {kWindow, "view3Daction", "triggered()", kController, "viewAs_3D()"},
    {kViewBar, nullptr, "viewStages1()", kController, "viewStages1()"},
    {kWindow, "viewStages1Action", "triggered()", kController, "viewStages1()"},
    {kViewBar, nullptr, "viewStages2()", kController, "viewStages2()"},
    {kWindow, "viewStagee2Action", "triggered()", kController, "viewStages2()"},
    {kViewBar, nullptr, "viewStages3()", kController, "viewStages3()"},
    {kWindow, "viewStages3Action", "triggered()", kController, "viewStages3()"},
    {kViewBar, "cameraController", "clicked()", kView3D, "showCameraController()"},
    {kViewBar, "editLighting", "clicked()", kController, "editLighting()"},
    {kWindow, "tutorialVideosAction", "triggered()", kController, "tutorialVideos()"},
    {kWindow, "helpAboutAction", "triggered()", kController, "helpAbout()"},
    {kWindow, "helpContentsAction", "triggered()", kController, "helpContents()"},
    {kWindow, "helpIndexAction", "triggered()", kController, "helpIndex()"},
    {kWindow, "helpCheckForUpdatesAction", "triggered()", kController, "helpCheckForUpdates()"},
    {kWindow, "rocket_comp_tree", "partSelected(CRocketPart*,bool)", kController, "partSelected(CRocketPart*,bool)"},
    {kRender2D, nullptr, "render2DNoPartSelected()", kController, "partLostFocus()"},
    {kRender2D, nullptr, "measuringClicked()", kController, "redraw2DView()"},
    {kView3D, nullptr, "render3DNoPartSelected()", kController, "partLostFocus()"},
    {kView3D, nullptr, "render3DPartSelected(CRocketPart*,bool)", kController, "partSelected(CRocketPart*,bool)"},
    {kRender2D, nullptr, "render2DPartSelected(CRocketPart*,bool)", kController, "partSelected(CRocketPart*,bool)"},
    {kView2D, nullptr, "viewClicked(double,double,bool)", kRender2D, "viewClicked(double,double,bool)"},
    {kView2D, nullptr, "zoomLevelChanged(int)", kController, "redraw2DView()"},
    {kViewBar, "zoomIn2D", "pressed()", kView2D, "ZoomIn()"},
    {kViewBar, "zoomOut2D", "pressed()", kView2D, "ZoomOut()"},
    {kViewBar, "measureButton", "pressed()", kController, "measureDimensions()"},
    // The refresh broadcast, received in this order: the design recalculated first, then every view
    // shows it.
    {kController, nullptr, "refresh(int)", kController, "recalculateForRefresh(int)"},
    {kController, nullptr, "refresh(int)", kDesignController, "handleRefresh(int)"},
    {kController, nullptr, "refresh(int)", kWindow, "handleRefresh(int)", "simulation_list"},
    {kController, nullptr, "refresh(int)", kWindow, "handleRefresh(int)", "recommended_motors_list"},
    {kController, nullptr, "refresh(int)", kSplitView, "handleRefresh(int)"},
    {kController, nullptr, "refresh(int)", kController, "handleRefresh(int)"},
    // The window's close button and dropped files.
    {kWindow, nullptr, "closeRequested()", kController, "fileExit()"},
    {kWindow, nullptr, "fileDropped(QString)", kController, "fileDropOpen(QString)"},
};
// clang-format on

// Actions of the tool bar after the window's own, followed by a separator.
const char *const kToolBarActions[] = {"simulationPrepare_for_launchAction", "simulationLaunchAction",
                                       "simulationPlot_graphAction", "simulationPlot_landingAction",
                                       "simulation_flight_profileAction"};

// Puts both images into one icon, keyed by state. A checkable button draws the Off pixmap while
// unchecked and the On pixmap while checked, so no code has to swap icons when the button is
// toggled.
QIcon toggleIcon(const char *offImage, const char *onImage)
{
    QIcon icon;
    icon.addPixmap(resourcePixmap(offImage), QIcon::Normal, QIcon::Off);
    icon.addPixmap(resourcePixmap(onImage), QIcon::Normal, QIcon::On);
    return icon;
}

} // namespace

// Resolves the table rows to live objects and connects them, then finishes the tool bar, the
// icons, the table sources and the view pages. The main window must exist, as it is used without a
// test. The drawing, the views, the design controller and the split view should exist too, because
// their pointers are read once, here: one that is still null gets no connections, only warnings.
// Run it once per window, since a second run would connect the pairs again and each signal would
// then call its slot twice.
void COrvexController::wireActions()
{
    // A borrowed pointer; m_mainWindow keeps the ownership.
    OrvexMainWindow *window = m_mainWindow.get();
    window->rocket_comp_tree->setColumnCount(1);
    // The translation is looked up under the context "COrvexController", so that text must stay
    // the same as the context in the translation files.
    window->rocket_comp_tree->setHeaderLabels(
        {QCoreApplication::translate("COrvexController", "Components")});
    // The combos are filled before their signals reach the controller.
    window->viewButtonBar->setupCombos();

    // Turns an end and an optional object name into the object to connect. The result is null when
    // the end object does not exist or has no child of that name, and the loop below reports
    // either case. The child search is recursive, so a name is found at whatever depth it sits in
    // the window; names used in the table should therefore be unique below their end.
    const auto endObject = [&](End end, const char *name) -> QObject * {
        QObject *object = nullptr;
        // An end without a case here would leave the object null, and its rows would be reported
        // as not connected.
        switch (end) {
        case End::Window: object = window; break;
        case End::ViewBar: object = window->viewButtonBar; break;
        case End::Controller: object = this; break;
        case End::Render2D: object = m_render2D.get(); break;
        case End::View3D: object = m_view3D.get(); break;
        case End::View2D: object = m_view2DWidget; break;
        case End::DesignController: object = m_designController.get(); break;
        case End::SplitView: object = m_splitView.get(); break;
        }
        // Both tests matter: the search cannot be run on a null object, and a null name asks for
        // the end itself, as in the row for the window's closeRequested().
        if (object && name)
            object = object->findChild<QObject *>(QString::fromLatin1(name));
        return object;
    };
    // The order of the rows is part of the behaviour. Qt calls the slots of one signal in the
    // order they were connected, so for refresh(int) recalculateForRefresh() runs first, then the
    // design controller, the two tables, the split view and last the controller's own
    // handleRefresh(). Moving a view's row above the first one would make that view show values
    // from before the recalculation.
    for (const Wire &wire : kWires) {
        // The sender is looked up before the option is tested, because the branch below needs the
        // object in order to hide it.
        QObject *sender = endObject(wire.from, wire.sender);
        QObject *receiver = endObject(wire.to, wire.receiver);
        // The tests run from left to right: rows with -1 leave at once, and without a global
        // object the option cannot be asked, so the row is connected as usual. In the table only
        // fileImportDatabaseFiles_Action carries an option; with AllowDatabaseImports off it is
        // hidden and gets no connection.
        if (wire.requiredOption >= 0 && theOrvexGlobal && !theOrvexGlobal->option(wire.requiredOption)) {
            // The cast gives null for a missing sender and for one that is not a QAction. A button
            // with an option would thus stay visible, though unconnected.
            if (auto *action = qobject_cast<QAction *>(sender))
                action->setVisible(false);
            // Leaves before the connection, so a row switched off by its option gives no warning.
            continue;
        }
        // These digits are the codes that SIGNAL() and SLOT() put before a signature:
        // "triggered()" becomes "2triggered()" and "fileNew()" becomes "1fileNew()". Without them
        // connect() refuses the text. The byte arrays are named variables so that the pointers
        // from constData() stay valid during the call.
        const QByteArray signal = QByteArray("2") + wire.signal;
        const QByteArray slot = QByteArray("1") + wire.slot;
        // A null end is caught before connect() is called. A failure costs just this one
        // connection: it is logged with the sender's name, or "the sender" when the row has none,
        // and the loop goes on with the next row.
        if (!sender || !receiver || !connect(sender, signal.constData(), receiver, slot.constData()))
            qWarning().noquote() << QStringLiteral("Cannot connect %1 %2 to %3")
                                        .arg(QLatin1String(wire.sender ? wire.sender : "the sender"),
                                             QLatin1String(wire.signal), QLatin1String(wire.slot));
    }

    // The tool bar receives the same QAction objects that were wired above, so a click there runs
    // the same slot and no further connection is needed. The buttons appear in the order of the
    // names. A name that is not found is passed over without a warning.
    for (const char *name : kToolBarActions) {
        if (auto *action = window->findChild<QAction *>(QString::fromLatin1(name)))
            window->toolBar->addAction(action);
    }
    // Added after the loop, so it closes the group whatever number of actions was found.
    window->toolBar->addSeparator();

    // The icon is also kept in a member; QIcon shares its data, so the button's copy costs little.
    m_cameraButtonIcon = toggleIcon(":/images/camera_tb.png", ":/images/camera_tb_on.png");
    window->viewButtonBar->cameraTrackballToggle->setIcon(m_cameraButtonIcon);
    m_opacityButtonIcon = toggleIcon(":/images/Opacity_Off.png", ":/images/Opacity_On.png");
    window->viewButtonBar->viewOpacityToggle->setIcon(m_opacityButtonIcon);

    // Both tables get functions, not data: the controller is asked for its simulations and its
    // rocket at the moment a table calls them, so a rocket replaced later needs no new wiring. The
    // functions hold a bare pointer to this controller, which must therefore still exist whenever
    // a table calls them.
    for (CSimulationTable *table : {window->simulation_list, window->recommended_motors_list}) {
        table->setSource([this] { return designSimulations(); });
        table->setRocketSource([this] { return rocket(); });
    }

    // The page numbers are read once and kept. They hold only while the order of the stack stays
    // as it is; a page inserted or removed in front of these would shift them. For a widget that
    // is not in the stack, indexOf() gives -1.
    m_page2D = window->mainViewStack->indexOf(window->page2D);
    m_page3D = window->mainViewStack->indexOf(window->page3D);
    m_pageSplit = window->mainViewStack->indexOf(window->pageSplit);
    // From here on, events sent to the stack pass through this controller's eventFilter() before
    // the stack handles them. Events of the pages inside it are not covered by this call.
    window->mainViewStack->installEventFilter(this);
}
