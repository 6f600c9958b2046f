// COrvexController: the printer set-up and the print command with its queue of documents.

#include "app/COrvexController.h"
#include "app/COrvexController_Shared.h"

#include "appstate/COrvexGlobal.h"
#include "appstate/OrvexRefresh.h"
#include "drawing/CPrintQueue.h"
#include "drawing/CPrintSelectionController.h"
#include "mainwindow/OrvexMainWindow.h"
#include "model/CRocket.h"
#include "results/CSimulationTable.h"
#include "simulation/CSimulation.h"

#include <QPrinter>

// Turns the print options into a queue of jobs and prints it. filePrint runs the selection dialog,
// writes the options out, has buildPrintQueue read them back through printOption, and prints when
// the queue holds at least one job. The choices reach the queue through theOrvexGlobal, not
// through the dialog object, so a new option has to be stored there to have an effect. The set-up
// command and the queue work on the same printer, which the controller owns and creates at the
// first request.
QPrinter *COrvexController::printer()
{
    // One printer for the program's run: the set-up chosen once is where every print starts.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return m_printer.get();
}

void COrvexController::filePrinterSetup()
{
    // The dialog gets the shared printer itself, so what it sets there is what buildPrintQueue
    // later hands to the queue.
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
    // A result other than 1 ends the command before the options are written and before a queue is
    // built.
    if (runPrintSelection() != 1)
        return;
    if (theOrvexGlobal)
        theOrvexGlobal->writePrintOptions();
    const std::unique_ptr<CPrintQueue> queue = buildPrintQueue();
    // Options can be on and still yield no job, for instance templates when no part has its Print
    // box ticked, so the test counts jobs and not options.
    if (queue->jobCount() == 0) {
        QzanPromptService::current()->message(nullptr, QzanPromptService::Warning, translated("Orvex printing"),
                                              translated("There is nothing to print."));
        return;
    }
    queue->setRocket(rocket());
    // The queue asks for flight data through this callback, and ensureSimulationData may fly the
    // simulation again to supply it. The lambda holds the controller by pointer, which is sound
    // because the queue ends with filePrint.
    queue->setSimulationDataSource([this](CSimulation *simulation) { return ensureSimulationData(simulation); });
    queue->print(m_mainWindow.get());
}

namespace {

// Without the global object an option reads as off, so buildPrintQueue then returns an empty queue
// rather than failing.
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
    // Types are bit masks, and the first row that shares a bit with the part decides, even when
    // its option is off. A custom fin set meets the second row and follows PrintTempFins; a part
    // that meets no row gets no template.
    for (const TemplateOption &entry : kTemplateOptions)
        if (part.partType() & entry.partTypes)
            return printOption(entry.option);
    return false;
}

// A body tube whose own parts include fins, a launch lug or a pod gets a placement guide.
bool needsPlacementGuide(const CRocketPart &part)
{
    // The part itself must be exactly a body tube, while its attached parts are tested by mask, so
    // one of the four listed kinds is enough. The loop does not descend below the parts that
    // attachedParts returns.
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
    // The queue gets a plain pointer to the printer; the controller keeps the ownership.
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
            // The view is the outer loop, so the drawings come grouped by view. With three stages
            // and the side and base views on, the queue gets side 3, 2, 1 and then base 3, 2, 1:
            // six jobs.
            for (const auto &view : views)
                if (printOption(view.option))
                    for (int count = stages; count >= 1; --count)
                        queue->addJob(std::make_unique<CPrintJob_Drawing>(count, view.view));
        }
        // The group option counts when at least one of the four kinds below it is on. Which tubes
        // then get a guide is decided by needsPlacementGuide alone.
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
        // Stages run from the highest number down, so the upper stage, number 1, comes last.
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
        // Jobs are grouped by simulation: the details of one, then its graph, then the next
        // simulation.
        for (CSimulation *simulation : simulationsToPrint(*simulations)) {
            const int number = simulations->simulationNumber(simulation);
            if (printOption(OrvexOption::PrintSimDetails))
                queue->addJob(std::make_unique<CPrintJob_SimDetails>(simulation, number));
            if (printOption(OrvexOption::PrintSimGraphs))
                queue->addJob(std::make_unique<CPrintJob_SimGraph>(simulation, number));
        }
        // This table gets a summary and no details or graphs. It is nested under PrintSimulations,
        // so switching that off drops it too.
        if (printOption(OrvexOption::PrintRecSims)) {
            CSimulationTable *recommended = m_mainWindow->recommended_motors_list;
            queue->addJob(std::make_unique<CPrintJob_SimSummary>(recommended));
        }
    }
    return queue;
}
