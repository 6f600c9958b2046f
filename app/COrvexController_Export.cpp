// COrvexController: the File menu's exports, imports and printing, and the lighting command.

#include "app/COrvexController.h"

#include "app/CImportEnginesController.h"
#include "appstate/COrvexGlobal.h"
#include "appstate/OrvexRefresh.h"
#include "dbtools/CEngineDatabaseSelectorController.h"
#include "dbtools/COXDatabaseImportController.h"
#include "dbtools/COXDbMerger.h"
#include "design/CRocketDesignController.h"
#include "drawing/CExport2DImageController.h"
#include "drawing/CExport2DModel.h"
#include "drawing/CExport3DBase.h"
#include "drawing/CExport3DImageController.h"
#include "drawing/CExportSimulationDataController.h"
#include "drawing/CPrintQueue.h"
#include "drawing/CPrintSelectionController.h"
#include "foundation/QzanPromptService.h"
#include "mainwindow/OrvexMainWindow.h"
#include "model/CRocket.h"
#include "motors/CEngineDatabase.h"
#include "render2d/CRender.h"
#include "results/CSimulationTable.h"
#include "simulation/CSimulation.h"
#include "svg/widgets/QzanView.h"
#include "view3d/C3DTempController.h"
#include "view3d/QzanLight.h"
#include "view3d/QzanLightManagerController.h"
#include "view3d/QzanLightSet.h"
#include "view3d/QzanLightSet_File.h"
#include "view3d/RktRender3D.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QPrinter>

namespace {

QString translated(const char *text)
{
    return QCoreApplication::translate("COrvexController", text);
}

} // namespace

// --- Exports (their dialogs come with the 2-D drawing and export)

QString COrvexController::exportInputName() const
{
    return m_designFileName.isEmpty() ? QStringLiteral("Untitled.rkt") : m_designFileName;
}

void COrvexController::export2DDrawing(bool realScale)
{
    CExport2DModel exporter;
    exporter.setDefaultExtension(QStringLiteral(".svg"));
    if (!exporter.Setup(rocket(), exportInputName(), QString())) {
        QzanPromptService::current()->message(m_mainWindow.get(), QzanPromptService::Warning,
                                              translated("Orvex export 2D model"), exporter.reportCompleted());
        return;
    }
    if (!exporter.selectOutputFile(m_mainWindow.get()))
        return;
    const int viewType = rocket()->viewType();
    const int drawnView = viewType == OX::ViewBase || viewType == OX::ViewTop ? viewType : OX::ViewSide;
    bool written = false;
    if (m_view2DWidget && m_render2D) {
        // Laid out as the window shows it; at real scale the page is the model's size.
        theOrvexGlobal->realScaleExport = realScale;
        m_render2D->setForFile(true);
        draw2DView(drawnView, !realScale);
        written = exporter.writeDrawing(m_view2DWidget->document());
        m_render2D->setForFile(false);
        theOrvexGlobal->realScaleExport = false;
        draw2DView(drawnView);
    } else {
        exporter.setErrorText(translated("There is no drawing to export."));
    }
    QzanPromptService::current()->message(m_mainWindow.get(),
                                          written ? QzanPromptService::Information : QzanPromptService::Warning,
                                          translated("Orvex export 2D model"), exporter.reportCompleted());
}

void COrvexController::fileExport2DModel()
{
    export2DDrawing(false);
}

void COrvexController::fileExport2DModelRealScale()
{
    export2DDrawing(true);
}

void COrvexController::fileExport2DImage()
{
    CExport2DImageController controller;
    if (controller.showDialog(m_mainWindow.get(), rocket(), exportInputName()) != 1)
        return;
    CExport2DImage &exporter = controller.exporter();
    const bool exported = exporter.DoConversion();
    QzanPromptService::current()->message(m_mainWindow.get(),
                                          exported ? QzanPromptService::Information : QzanPromptService::Warning,
                                          translated("Orvex export 2D image"), exporter.reportCompleted());
}

void COrvexController::fileExport3DModel()
{
    CExport3DBase exporter;
    exporter.setRocket(rocket());
    exporter.setDefaultExtension(QStringLiteral(".obj"));
    const QString title = translated("Orvex export 3D model");
    if (!exporter.Setup(rocket(), exportInputName(), QString())) {
        QzanPromptService::current()->message(m_mainWindow.get(), QzanPromptService::Warning, title,
                                              exporter.reportCompleted());
        return;
    }
    if (!exporter.exportModel(m_mainWindow.get()))
        return;
    // The main view's scene as the user sees it; without a shown 3-D view, one made for the export.
    const bool shown3D = m_view3D && m_view3D->renderer() && rocket()->viewType() == OX::View3D;
    const bool written = shown3D ? exporter.writeFile(m_view3D.get()) : exporter.DoConversion();
    QzanPromptService::current()->message(m_mainWindow.get(),
                                          written ? QzanPromptService::Information : QzanPromptService::Warning,
                                          title, exporter.reportCompleted());
}

void COrvexController::fileExport3DImage()
{
    CExport3DImageController controller;
    if (controller.showDialog(m_mainWindow.get(), rocket(), exportInputName()) != 1)
        return;
    CExport3DBase &exporter = controller.exporter();
    bool saved = false;
    C3DTempController display;
    display.run(m_mainWindow.get(), rocket(), [&exporter, &saved](RktRender3D *view, QString *errorText) {
        saved = exporter.writeFile(view);
        if (!saved && errorText)
            *errorText = exporter.errorText();
        return saved;
    });
    if (saved)
        QzanPromptService::current()->message(m_mainWindow.get(), QzanPromptService::Information,
                                              translated("Orvex export 3D image"), exporter.reportCompleted());
}

void COrvexController::fileExportSimulationData()
{
    QList<CSimulation *> selected;
    CSimulationTable *table = currentSimulationTable();
    const int n = table ? table->selectedSimulations(selected) : 0;
    if (n > 1) {
        QzanPromptService::current()->message(nullptr, QzanPromptService::Warning, translated("Orvex"),
                                              translated("You can only export data from one simulation at a time."));
        return;
    }
    if (n == 0) {
        QzanPromptService::current()->message(
            nullptr, QzanPromptService::Warning, translated("Orvex"),
            translated("Please select the simulation that you export.\nClick on the Flight simulations tab, and then "
                       "on a simulation."));
        return;
    }
    if (!ensureSimulationData(selected.first()))
        return;
    CExportSimulationDataController controller;
    if (controller.showDialog(m_mainWindow.get(), rocket(), exportInputName(), selected.first()) != 1)
        return;
    CExportSimulationData &exporter = controller.exporter();
    const bool exported = exporter.exportData(false, 3);
    QzanPromptService::current()->message(m_mainWindow.get(),
                                          exported ? QzanPromptService::Information : QzanPromptService::Warning,
                                          translated("Orvex export simulation data"), exporter.reportCompleted());
}

// --- Imports and motors

namespace {

// The commands that change global data wait until no component is edited.
bool refusedWhileEditing(CRocketDesignController *design, QWidget *window, QzanPromptService::Severity severity,
                         const char *text)
{
    if (!design || !design->isEditingComponent())
        return false;
    QzanPromptService::current()->message(window, severity, translated("Orvex"), translated(text));
    return true;
}

} // namespace

void COrvexController::fileImportEngineFiles()
{
    if (refuseWhileBusy()
        || refusedWhileEditing(m_designController.get(), m_mainWindow.get(), QzanPromptService::Warning,
                               "You cannot import engine files while a component is being edited.\nPlease close "
                               "the component editor and then try again."))
        return;
    CImportEnginesController import;
    if (import.importFiles(m_mainWindow.get()) > 0)
        fileReloadEngines();
}

void COrvexController::fileReloadEngines()
{
    if (refuseWhileBusy()
        || refusedWhileEditing(m_designController.get(), m_mainWindow.get(), QzanPromptService::Information,
                               "You cannot reload the engine database while a component is being edited.\nPlease "
                               "close the component editor and then try again."))
        return;
    CEngineDatabaseSelectorController selector;
    if (selector.execDialog(m_mainWindow.get()) != 1)
        return;
    if (theOrvexGlobal) {
        theOrvexGlobal->reloadEngines();
        reportUnreadMotorFiles();
    }
    forceRefresh(OX::Refresh_All);
}

void COrvexController::reportUnreadMotorFiles()
{
    const CEngineDatabase *motors = theOrvexGlobal->engineDatabase();
    if (!motors || motors->failedFiles().isEmpty())
        return;
    // A file that is no motor file does not stay selected, nor is it selected again at the next reload.
    theOrvexGlobal->unselectEngineFiles(motors->failedFiles());
    QzanPromptService::current()->message(
        m_mainWindow.get(), QzanPromptService::Warning, translated("Orvex"),
        translated("These engine files could not be read and are no longer selected:\n\n") + motors->lastError());
}

void COrvexController::fileImportDatabaseFiles()
{
    if (!theOrvexGlobal)
        return;
    QString filter;
    bool onlyNewMaterials = true;
    COXDatabaseImportController import;
    if (!import.execDialog(m_mainWindow.get(), theOrvexGlobal->mergeFromPath, theOrvexGlobal->mergeToPath, filter,
                           onlyNewMaterials))
        return;
    COXDbMerger merger(m_mainWindow.get());
    merger.setFolders(theOrvexGlobal->mergeFromPath, theOrvexGlobal->mergeToPath);
    merger.setManufacturerFilter(filter, false);
    merger.setOnlyNewRecords(onlyNewMaterials);
    merger.mergeImportFiles(false);
    QzanPromptService::current()->message(m_mainWindow.get(), QzanPromptService::Information,
                                          translated("Orvex database merge"), merger.mergeResultsHtml());
}

void COrvexController::editLighting()
{
    if (refusedWhileEditing(m_designController.get(), m_mainWindow.get(), QzanPromptService::Information,
                            "You cannot edit the global lighting settings while a component is being edited.\nPlease "
                            "close the component editor and then try again."))
        return;
    if (!m_view3D || !m_view3D->lightSet())
        return;
    QzanLightSet *set = m_view3D->lightSet();
    m_view3D->removeLights(false);
    // Cancel puts back the lights as they were when the manager opened.
    const std::unique_ptr<QzanLightSet> before(set->clone());
    QzanLightManagerController manager;
    if (manager.run(m_mainWindow.get(), set) == 1) {
        writeLightSet(*set);
    } else {
        before->clone(set);
        for (QzanLight *light : set->lights())
            light->setParentLight(nullptr);
    }
    m_view3D->addLights();
    m_view3D->reRender();
}

QString COrvexController::lightSetFilePath()
{
    if (!theOrvexGlobal)
        return QString();
    QString name = theOrvexGlobal->databaseName(QStringLiteral("LightDatabase"));
    if (name.isEmpty())
        name = QStringLiteral("GLIGHTS.DBS");
    return theOrvexGlobal->dataFilePath(name);
}

void COrvexController::readLightSet(QzanLightSet *set)
{
    const QString path = lightSetFilePath();
    if (!set || path.isEmpty() || !QFileInfo::exists(path))
        return;
    QzanLightSet_File file;
    if (file.readFile(path, set) == 0)
        set->prepare();
    else
        qWarning().noquote() << QStringLiteral("The lights of %1 were not read; the view keeps its lighting. %2")
                                    .arg(path, file.errorText());
}

void COrvexController::writeLightSet(const QzanLightSet &set)
{
    const QString path = lightSetFilePath();
    QzanLightSet_File file;
    if (!path.isEmpty() && file.writeFile(path, &set) == 0)
        return;
    QzanPromptService::current()->message(
        m_mainWindow.get(), QzanPromptService::Warning, translated("Orvex"),
        translated("The lighting could not be saved to the file:\n%1\n%2").arg(path, file.errorText()));
}

// --- Printing

QPrinter *COrvexController::printer()
{
    // One printer for the program's run: the set-up chosen once is where every print starts.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return m_printer.get();
}

void COrvexController::filePrinterSetup()
{
    QzanPromptService::current()->printSetup(m_mainWindow.get(), printer(), translated("Printer setup"));
}

int COrvexController::runPrintSelection()
{
    CPrintSelectionController selection;
    selection.setHelpFunction([this](const QString &page) { showHelpPage(page); });
    return selection.showDialog(m_mainWindow.get(), rocket());
}

void COrvexController::filePrint()
{
    if (runPrintSelection() != 1)
        return;
    if (theOrvexGlobal)
        theOrvexGlobal->writePrintOptions();
    const std::unique_ptr<CPrintQueue> queue = buildPrintQueue();
    if (queue->jobCount() == 0) {
        QzanPromptService::current()->message(nullptr, QzanPromptService::Warning, translated("Orvex printing"),
                                              translated("There is nothing to print."));
        return;
    }
    queue->setRocket(rocket());
    queue->setSimulationDataSource([this](CSimulation *simulation) { return ensureSimulationData(simulation); });
    queue->print(m_mainWindow.get());
}

namespace {

bool printOption(int index)
{
    return theOrvexGlobal && theOrvexGlobal->option(index);
}

// The printable parts of a stage (stage number 1 the upper stage): its structural parts, depth first.
CRocketPartList printableParts(const CRocket &rocket, int stageNumber)
{
    CRocketPartList parts;
    rocket.collectStagePartsToList(stageNumber, parts, PartSelection::StructuralParts, true);
    return parts;
}

// The template option of each part type that has a template; a part prints its template when the
// option of its type is on and its own Print box (ProduceTemplate) is ticked.
struct TemplateOption
{
    int32_t partTypes;
    int option;
};
const TemplateOption kTemplateOptions[] = {
    {PartType::NoseCone, OrvexOption::PrintTempNose},
    {PartType::FinSet | PartType::CustomFinSet, OrvexOption::PrintTempFins},
    {PartType::Ring, OrvexOption::PrintTempRings},
    {PartType::Transition, OrvexOption::PrintTempTans},
    {PartType::BodyTube, OrvexOption::PrintTempTubes},
};

bool templateWanted(const CRocketPart &part)
{
    for (const TemplateOption &entry : kTemplateOptions)
        if (part.partType() & entry.partTypes)
            return printOption(entry.option);
    return false;
}

// A body tube whose own parts include fins, a launch lug or a pod gets a placement guide.
bool needsPlacementGuide(const CRocketPart &part)
{
    if (part.partType() != PartType::BodyTube)
        return false;
    for (const CRocketPart *attached : part.attachedParts())
        if (attached->partType()
            & (PartType::FinSet | PartType::CustomFinSet | PartType::LaunchLug | PartType::ExternalPod))
            return true;
    return false;
}

// The simulations of a table to print: every row, or the selected ones.
QList<CSimulation *> simulationsToPrint(const CSimulationTable &table)
{
    QList<CSimulation *> simulations;
    if (printOption(OrvexOption::PrintSimAll))
        table.allSimulations(simulations);
    else
        table.selectedSimulations(simulations);
    return simulations;
}

} // namespace

std::unique_ptr<CPrintQueue> COrvexController::buildPrintQueue()
{
    auto queue = std::make_unique<CPrintQueue>(printer());
    const CRocket *design = rocket();
    if (design && printOption(OrvexOption::PrintRocket)) {
        const int stages = design->stageCount();
        if (printOption(OrvexOption::PrintRocketDrawing)) {
            const struct
            {
                int option;
                int view;
            } views[] = {{OrvexOption::PrintDrawingSide, OX::ViewSide},
                         {OrvexOption::PrintDrawingBase, OX::ViewBase},
                         {OrvexOption::PrintDrawingTop, OX::ViewTop}};
            for (const auto &view : views)
                if (printOption(view.option))
                    for (int count = stages; count >= 1; --count)
                        queue->addJob(std::make_unique<CPrintJob_Drawing>(count, view.view));
        }
        if (printOption(OrvexOption::PrintFinPlacementGuideGroup)
            && (printOption(OrvexOption::PrintPlacementDrawingFins)
                || printOption(OrvexOption::PrintPlacementDrawingLaunchLugs)
                || printOption(OrvexOption::PrintPlacementDrawingPods)
                || printOption(OrvexOption::PrintPlacementDrawingTubeFinsAndRingTails)))
            for (int stage = stages; stage >= 1; --stage)
                for (CRocketPart *part : printableParts(*design, stage))
                    if (needsPlacementGuide(*part))
                        queue->addJob(std::make_unique<CPrintJob_Template>(part, CPrintJob_Template::PlacementGuide));
        if (printOption(OrvexOption::PrintRocketPartsList))
            queue->addJob(std::make_unique<CPrintJob_PartsList>());
        if (printOption(OrvexOption::PrintRocketTemplates))
            for (int stage = stages; stage >= 1; --stage)
                for (CRocketPart *part : printableParts(*design, stage))
                    if (templateWanted(*part) && part->produceTemplate())
                        queue->addJob(std::make_unique<CPrintJob_Template>(part));
    }
    if (m_mainWindow && printOption(OrvexOption::PrintSimulations)) {
        CSimulationTable *simulations = m_mainWindow->simulation_list;
        if (printOption(OrvexOption::PrintSimSummary))
            queue->addJob(std::make_unique<CPrintJob_SimSummary>(simulations));
        for (CSimulation *simulation : simulationsToPrint(*simulations)) {
            const int number = simulations->simulationNumber(simulation);
            if (printOption(OrvexOption::PrintSimDetails))
                queue->addJob(std::make_unique<CPrintJob_SimDetails>(simulation, number));
            if (printOption(OrvexOption::PrintSimGraphs))
                queue->addJob(std::make_unique<CPrintJob_SimGraph>(simulation, number));
        }
        if (printOption(OrvexOption::PrintRecSims)) {
            CSimulationTable *recommended = m_mainWindow->recommended_motors_list;
            queue->addJob(std::make_unique<CPrintJob_SimSummary>(recommended));
        }
    }
    return queue;
}
