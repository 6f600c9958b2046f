// COrvexController: the connections of the main window's actions, buttons and views.

#include "app/COrvexController.h"

#include "app/global/COrvexGlobal.h"
#include "design/CRocketDesignController.h"
#include "drawing/CRender.h"
#include "mainwindow/CRocketSplitViewController.h"
#include "mainwindow/OrvexMainWindow.h"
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

struct Wire
{
    End from;
    const char *sender; // object name; null for the end itself
    const char *signal;
    End to;
    const char *receiver;
    const char *slot;
    int requiredOption; // the sender is connected only with this option on, else hidden; -1 always
};

// clang-format off
const Wire kWires[] = {
    {End::Window, "fileNewAction", "triggered()", End::Controller, nullptr, "fileNew()", -1},
    {End::Window, "fileOpenAction", "triggered()", End::Controller, nullptr, "fileOpen()", -1},
    {End::Window, "fileOpenRecentMenu", "aboutToShow()", End::Controller, nullptr, "setupRecentFilesMenu()", -1},
    {End::Window, "fileOpenRecentMenu", "triggered(QAction*)", End::Controller, nullptr, "fileOpenRecent(QAction*)", -1},
    {End::Window, "fileSaveAction", "triggered()", End::Controller, nullptr, "fileSave()", -1},
    {End::Window, "fileSaveAsAction", "triggered()", End::Controller, nullptr, "fileSaveAs()", -1},
    {End::Window, "fileExitAction", "triggered()", End::Controller, nullptr, "fileExit()", -1},
    {End::Window, "filePrintAction", "triggered()", End::Controller, nullptr, "filePrint()", -1},
    {End::Window, "filePrinterSetupAction", "triggered()", End::Controller, nullptr, "filePrinterSetup()", -1},
    {End::Window, "export2Dvector", "triggered()", End::Controller, nullptr, "fileExport2DModel()", -1},
    {End::Window, "action2Dvector_RealScale", "triggered()", End::Controller, nullptr, "fileExport2DModelRealScale()", -1},
    {End::Window, "export2Dimage", "triggered()", End::Controller, nullptr, "fileExport2DImage()", -1},
    {End::Window, "export3Dimage", "triggered()", End::Controller, nullptr, "fileExport3DImage()", -1},
    {End::Window, "export3Dmodel", "triggered()", End::Controller, nullptr, "fileExport3DModel()", -1},
    {End::Window, "exportSimulationData", "triggered()", End::Controller, nullptr, "fileExportSimulationData()", -1},
    {End::Window, "fileReloadEnginesAction", "triggered()", End::Controller, nullptr, "fileReloadEngines()", -1},
    {End::Window, "fileImportEngineFiles_Action", "triggered()", End::Controller, nullptr, "fileImportEngineFiles()", -1},
    {End::Window, "fileImportDatabaseFiles_Action", "triggered()", End::Controller, nullptr, "fileImportDatabaseFiles()",
     OrvexOption::AllowDatabaseImports},
    {End::Window, "displayDescriptionAction", "triggered()", End::Controller, nullptr, "fileDescription()", -1},
    {End::Window, "rocketDescriptionBtn", "clicked()", End::Controller, nullptr, "fileDescription()", -1},
    {End::Window, "editPreferencesAction", "triggered()", End::Controller, nullptr, "showApplicationSettings()", -1},
    {End::Window, "editCopyAction", "triggered()", End::Controller, nullptr, "editCopy()", -1},
    {End::Window, "editCutAction", "triggered()", End::Controller, nullptr, "editCut()", -1},
    {End::Window, "editPasteAction", "triggered()", End::Controller, nullptr, "editPaste()", -1},
    {End::Window, "rocketParts_listAction", "triggered()", End::Controller, nullptr, "rocketPartsListReport()", -1},
    {End::Window, "rocketStability_analysisAction", "triggered()", End::Controller, nullptr, "rocketStabilityPlot()", -1},
    {End::Window, "rocketMaterialsAction", "triggered()", End::Controller, nullptr, "rocketMaterialsEdit()", -1},
    {End::Window, "rocketCD_Action", "triggered()", End::Controller, nullptr, "rocketCDAnalysis()", -1},
    {End::Window, "rocket_UnloadEngines_Action", "triggered()", End::Controller, nullptr, "rocketUnloadEngines()", -1},
    {End::Window, "rocket_ReloadEngines_Action", "triggered()", End::Controller, nullptr, "rocketReloadEngines()", -1},
    {End::Window, "rocket_scale_ByScaleFactor_Action", "triggered()", End::Controller, nullptr, "rocketScaleByScaleFactor()", -1},
    {End::Window, "rocket_GuideSettings_Action", "triggered()", End::Controller, nullptr, "rocketGuideSettings()", -1},
    {End::Window, "actionEjection_Charge_Calculator", "triggered()", End::Controller, nullptr, "ejectionChargeCalculatorDlg()", -1},
    {End::Window, "rocketEditBody_tubesAction", "triggered()", End::Controller, nullptr, "rocketBodyTubeDBEdit()", -1},
    {End::Window, "rocketEditNose_conesAction", "triggered()", End::Controller, nullptr, "rocketNoseConeDBEdit()", -1},
    {End::Window, "rocketEditTransitionsAction", "triggered()", End::Controller, nullptr, "rocketTransitionDBEdit()", -1},
    {End::Window, "rocketEditTube_finsAction", "triggered()", End::Controller, nullptr, "rocketTubeFinDBEdit()", -1},
    {End::Window, "rocketEditFin_sets_SimpleAction", "triggered()", End::Controller, nullptr, "rocketFinDBEdit()", -1},
    {End::Window, "rocketEditRing_tailsAction", "triggered()", End::Controller, nullptr, "rocketRingTailDBEdit()", -1},
    {End::Window, "rocketEditStreamersAction", "triggered()", End::Controller, nullptr, "rocketStreamersDBEdit()", -1},
    {End::Window, "rocketEditParachutesAction", "triggered()", End::Controller, nullptr, "rocketParachuteDBEdit()", -1},
    {End::Window, "rocketEditEngine_blocksAction", "triggered()", End::Controller, nullptr, "rocketEngineBlockDBEdit()", -1},
    {End::Window, "rocketEditBulkheadsAction", "triggered()", End::Controller, nullptr, "rocketBulkheadDBEdit()", -1},
    {End::Window, "rocketEditCentering_ringsAction", "triggered()", End::Controller, nullptr, "rocketCenteringRingDBEdit()", -1},
    {End::Window, "rocketEditSleevesAction", "triggered()", End::Controller, nullptr, "rocketSleevesDBEdit()", -1},
    {End::Window, "rocketEditTube_couplersAction", "triggered()", End::Controller, nullptr, "rocketTubeCouplerDBEdit()", -1},
    {End::Window, "rocketEditLaunch_lugsAction", "triggered()", End::Controller, nullptr, "rocketLaunchLugDBEdit()", -1},
    {End::Window, "simulationPrepare_for_launchAction", "triggered()", End::Controller, nullptr, "prepareNewSimulation()", -1},
    {End::Window, "simulationLoad_enginesAction", "triggered()", End::Controller, nullptr, "loadSelectedSimulationEngines()", -1},
    {End::Window, "simulationEdit_selectedAction", "triggered()", End::Controller, nullptr, "editSelectedSimulation()", -1},
    {End::Window, "simulationRerun_selected_simulationsAction", "triggered()", End::Controller, nullptr, "runSelectedSimulation()", -1},
    {End::Window, "simulationRerun_all_simulationsAction", "triggered()", End::Controller, nullptr, "runAllSimulations()", -1},
    {End::Window, "simulationPlot_graphAction", "triggered()", End::Controller, nullptr, "simulationPlotSelect()", -1},
    {End::Window, "simulationPlot_landingAction", "triggered()", End::Controller, nullptr, "simulationPlotLandingSelect()", -1},
    {End::Window, "simulation_list", "doubleClickSimIndex(int)", End::Controller, nullptr, "simDoubleClick(int)", -1},
    {End::Window, "recommended_motors_list", "doubleClickSimIndex(int)", End::Controller, nullptr, "simDoubleClick(int)", -1},
    {End::Window, "simulation_flight_profileAction", "triggered()", End::Controller, nullptr, "simulationFlightProfile()", -1},
    {End::Window, "simulationDisplay_detailsAction", "triggered()", End::Controller, nullptr, "simulationDetailsReport()", -1},
    {End::Window, "simulationOptMass_Action", "triggered()", End::Controller, nullptr, "simulationOptimalMass()", -1},
    {End::Window, "simulationLaunchAction", "triggered()", End::Controller, nullptr, "simulationLaunch()", -1},
    {End::Window, "simulationDeleteSelectedAction", "triggered()", End::Controller, nullptr, "simulationDeleteSelected()", -1},
    {End::Window, "simulation_list", "deleteRequested()", End::Controller, nullptr, "simulationDeleteSelected()", -1},
    {End::Window, "recommended_motors_list", "deleteRequested()", End::Controller, nullptr, "simulationDeleteSelected()", -1},
    {End::Window, "simulation_list", "contextMenuSelection(int)", End::Controller, nullptr, "simContextMenuSelection(int)", -1},
    {End::Window, "recommended_motors_list", "contextMenuSelection(int)", End::Controller, nullptr, "simContextMenuSelection(int)", -1},
    {End::Window, "simulationQualify_enginesAction", "triggered()", End::Controller, nullptr, "qualifyRocketDesign()", -1},
    {End::ViewBar, nullptr, "viewAs_2Dplan()", End::Controller, nullptr, "viewAs_2Dplan()", -1},
    {End::Window, "view2DsideAction", "triggered()", End::Controller, nullptr, "viewAs_2Dplan()", -1},
    {End::Window, "restoreWindowDefault", "triggered()", End::Controller, nullptr, "restoreViewWindow()", -1},
    {End::ViewBar, nullptr, "viewAs_2Dtop()", End::Controller, nullptr, "viewAs_2Dtop()", -1},
    {End::Window, "view2DtopAction", "triggered()", End::Controller, nullptr, "viewAs_2Dtop()", -1},
    {End::ViewBar, nullptr, "viewAs_2Dbase()", End::Controller, nullptr, "viewAs_2Dbase()", -1},
    {End::Window, "view2DbaseAction", "triggered()", End::Controller, nullptr, "viewAs_2Dbase()", -1},
    {End::ViewBar, nullptr, "viewAs_3D()", End::Controller, nullptr, "viewAs_3D()", -1},
    {End::Window, "view3Daction", "triggered()", End::Controller, nullptr, "viewAs_3D()", -1},
    {End::ViewBar, nullptr, "viewStages1()", End::Controller, nullptr, "viewStages1()", -1},
    {End::Window, "viewStages1Action", "triggered()", End::Controller, nullptr, "viewStages1()", -1},
    {End::ViewBar, nullptr, "viewStages2()", End::Controller, nullptr, "viewStages2()", -1},
    {End::Window, "viewStagee2Action", "triggered()", End::Controller, nullptr, "viewStages2()", -1},
    {End::ViewBar, nullptr, "viewStages3()", End::Controller, nullptr, "viewStages3()", -1},
    {End::Window, "viewStages3Action", "triggered()", End::Controller, nullptr, "viewStages3()", -1},
    {End::ViewBar, "editLighting", "clicked()", End::Controller, nullptr, "editLighting()", -1},
    {End::Window, "tutorialVideosAction", "triggered()", End::Controller, nullptr, "tutorialVideos()", -1},
    {End::Window, "helpAboutAction", "triggered()", End::Controller, nullptr, "helpAbout()", -1},
    {End::Window, "helpContentsAction", "triggered()", End::Controller, nullptr, "helpContents()", -1},
    {End::Window, "helpIndexAction", "triggered()", End::Controller, nullptr, "helpIndex()", -1},
    {End::Window, "helpCheckForUpdatesAction", "triggered()", End::Controller, nullptr, "helpCheckForUpdates()", -1},
    {End::Window, "rocket_comp_tree", "partSelected(CRocketPart*,bool)", End::Controller, nullptr, "partSelected(CRocketPart*,bool)", -1},
    {End::Render2D, nullptr, "render2DNoPartSelected()", End::Controller, nullptr, "partLostFocus()", -1},
    {End::View3D, nullptr, "render3DNoPartSelected()", End::Controller, nullptr, "partLostFocus()", -1},
    {End::View3D, nullptr, "render3DPartSelected(CRocketPart*,bool)", End::Controller, nullptr, "partSelected(CRocketPart*,bool)", -1},
    {End::Render2D, nullptr, "render2DPartSelected(CRocketPart*,bool)", End::Controller, nullptr, "partSelected(CRocketPart*,bool)", -1},
    {End::View2D, nullptr, "viewClicked(double,double,bool)", End::Render2D, nullptr, "viewClicked(double,double,bool)", -1},
    {End::View2D, nullptr, "zoomLevelChanged(int)", End::Controller, nullptr, "handle2DZoom()", -1},
    {End::ViewBar, "zoomIn2D", "pressed()", End::View2D, nullptr, "ZoomIn()", -1},
    {End::ViewBar, "zoomOut2D", "pressed()", End::View2D, nullptr, "ZoomOut()", -1},
    {End::ViewBar, "measureButton", "pressed()", End::Controller, nullptr, "measureDimensions()", -1},
    // The refresh broadcast, received in this order.
    {End::Controller, nullptr, "refresh(int)", End::DesignController, nullptr, "handleRefresh(int)", -1},
    {End::Controller, nullptr, "refresh(int)", End::Window, "simulation_list", "handleRefresh(int)", -1},
    {End::Controller, nullptr, "refresh(int)", End::Window, "recommended_motors_list", "handleRefresh(int)", -1},
    {End::Controller, nullptr, "refresh(int)", End::SplitView, nullptr, "handleRefresh(int)", -1},
    {End::Controller, nullptr, "refresh(int)", End::Controller, nullptr, "handleRefresh(int)", -1},
    // The window's close button and dropped files.
    {End::Window, nullptr, "closeRequested()", End::Controller, nullptr, "fileExit()", -1},
    {End::Window, nullptr, "fileDropped(QString)", End::Controller, nullptr, "fileDropOpen(QString)", -1},
};
// clang-format on

// Actions of the tool bar after the window's own, followed by a separator.
const char *const kToolBarActions[] = {"simulationPrepare_for_launchAction", "simulationLaunchAction",
                                       "simulationPlot_graphAction", "simulationPlot_landingAction",
                                       "simulation_flight_profileAction"};

QIcon toggleIcon(const char *offImage, const char *onImage)
{
    QIcon icon;
    icon.addFile(QString::fromLatin1(offImage), QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(QString::fromLatin1(onImage), QSize(), QIcon::Normal, QIcon::On);
    return icon;
}

} // namespace

void COrvexController::wireActions()
{
    OrvexMainWindow *window = m_mainWindow.get();
    window->rocket_comp_tree->setColumnCount(1);
    window->rocket_comp_tree->setHeaderLabels(
        {QCoreApplication::translate("COrvexController", "Components")});
    // The combos are filled before their signals reach the controller.
    window->viewButtonBar->setupCombos();

    const auto endObject = [&](End end, const char *name) -> QObject * {
        QObject *object = nullptr;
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
        if (object && name)
            object = object->findChild<QObject *>(QString::fromLatin1(name));
        return object;
    };
    for (const Wire &wire : kWires) {
        QObject *sender = endObject(wire.from, wire.sender);
        QObject *receiver = endObject(wire.to, wire.receiver);
        if (wire.requiredOption >= 0 && theOrvexGlobal && !theOrvexGlobal->option(wire.requiredOption)) {
            if (auto *action = qobject_cast<QAction *>(sender))
                action->setVisible(false);
            continue;
        }
        const QByteArray signal = QByteArray("2") + wire.signal;
        const QByteArray slot = QByteArray("1") + wire.slot;
        if (!sender || !receiver || !connect(sender, signal.constData(), receiver, slot.constData()))
            qWarning().noquote() << QStringLiteral("Cannot connect %1 %2 to %3")
                                        .arg(QLatin1String(wire.sender ? wire.sender : "the sender"),
                                             QLatin1String(wire.signal), QLatin1String(wire.slot));
    }

    for (const char *name : kToolBarActions) {
        if (auto *action = window->findChild<QAction *>(QString::fromLatin1(name)))
            window->toolBar->addAction(action);
    }
    window->toolBar->addSeparator();

    m_cameraButtonIcon = toggleIcon(":/images/camera_tb.png", ":/images/camera_tb_on.png");
    window->viewButtonBar->cameraTrackballToggle->setIcon(m_cameraButtonIcon);
    m_opacityButtonIcon = toggleIcon(":/images/Opacity_Off.png", ":/images/Opacity_On.png");
    window->viewButtonBar->viewOpacityToggle->setIcon(m_opacityButtonIcon);

    m_page2D = window->mainViewStack->indexOf(window->page2D);
    m_page3D = window->mainViewStack->indexOf(window->page3D);
    m_pageSplit = window->mainViewStack->indexOf(window->pageSplit);
    window->mainViewStack->installEventFilter(this);
}
