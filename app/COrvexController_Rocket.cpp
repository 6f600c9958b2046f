// COrvexController: the Rocket menu (reports, analyses, scaling, motors, parts databases) and the
// Edit commands.

#include "app/COrvexController.h"
#include "app/COrvexController_Shared.h"

#include "appstate/COrvexGlobal.h"
#include "appstate/OrvexRefresh.h"
#include "dbtools/COXDatabaseEditController.h"
#include "design/CGuideSettingsController.h"
#include "design/CRocketDesignController.h"
#include "design/CRocketPartTree.h"
#include "design/CScaleByBodyController.h"
#include "design/cEjectionChargeCalculatorDlgController.h"
#include "foundation/QzanPromptService.h"
#include "mainwindow/OrvexMainWindow.h"
#include "model/CRocket.h"
#include "motors/CPartsDatabase.h"
#include "render2d/CRender.h"
#include "results/CDragAnalysisController.h"
#include "results/CRocketPartsList.h"
#include "results/CRocketStabilityPlotter.h"
#include "results/CTextReportController.h"


// --- Edit

bool COrvexController::clipboardGoesToTree() const
{
    // The component tree copies, cuts and pastes while it has the main window's keyboard focus, and
    // while the 2-D view has it: the view takes the focus when the pointer only passes over it, and
    // edits no text. The window keeps its focus widget while another window is active, or none is (a
    // dialog that closed leaves none active where no window manager gives the activation back).
    const QWidget *focus = m_mainWindow ? m_mainWindow->focusWidget() : nullptr;
    // The tree is recognised by its object name, so renaming that widget in the form would make
    // copy, cut and paste do nothing here, without a compile error.
    return focus
           && (focus->objectName() == QLatin1String("rocket_comp_tree") || (m_view2DWidget && focus == m_view2DWidget));
}

// Copy does not ask refuseWhileBusy, unlike cut and paste, because it takes nothing from the
// design and adds nothing to it.
void COrvexController::editCopy()
{
    if (clipboardGoesToTree())
        m_mainWindow->rocket_comp_tree->copy();
}

void COrvexController::editCut()
{
    // The focus is tested first, so refuseWhileBusy is not asked when the command would not have
    // reached the tree anyway.
    if (clipboardGoesToTree() && !refuseWhileBusy())
        m_mainWindow->rocket_comp_tree->cut();
}

void COrvexController::editPaste()
{
    if (clipboardGoesToTree() && !refuseWhileBusy())
        m_mainWindow->rocket_comp_tree->paste();
}

// --- Reports and analyses (the analysis windows come with the results)

void COrvexController::rocketPartsListReport()
{
    CRocketPartsList partsList;
    partsList.setRocket(rocket());
    QString text;
    partsList.generateReport(&text);
    // The report is a finished text before the viewer opens, so the viewer shows the design as it
    // was at that moment.
    CTextReportController viewer(m_mainWindow.get(), "partslistreport", true);
    viewer.dialog->setWindowTitle(translated("Orvex - parts list"));
    viewer.setReportHtml(text);
    viewer.exec();
}

void COrvexController::rocketStabilityPlot()
{
    if (!rocket())
        return;
    CRocketStabilityPlotter plotter(m_mainWindow.get());
    plotter.exec(rocket());
}

void COrvexController::rocketCDAnalysis()
{
    CDragAnalysisController analysis;
    analysis.exec(m_mainWindow.get(), rocket());
}

// --- Design tools

void COrvexController::rocketScaleByBodyTubes()
{
    CRocket *current = rocket();
    // The busy test stands first, so a running operation is the reason given even when there is no
    // design. The other design tools below keep the same order.
    if (refuseWhileBusy() || !current)
        return;
    CScaleByBodyController survey;
    // A zero result means nothing to announce, so the views are not refreshed.
    if (survey.exec(m_mainWindow.get(), current))
        emit refresh(OX::Refresh_RocketChanged);
}

void COrvexController::rocketGuideSettings()
{
    CRocket *current = rocket();
    if (refuseWhileBusy() || !current)
        return;
    CGuideSettingsController settings;
    if (settings.exec(m_mainWindow.get(), current))
        emit refresh(OX::Refresh_RocketChanged);
}

void COrvexController::ejectionChargeCalculatorDlg()
{
    CRocket *current = rocket();
    if (refuseWhileBusy() || !current)
        return;
    // The count is compared after the dialog closes: 12 before and 13 after means a drawing was
    // composed in between, 12 and 12 means none was. Without a renderer the value is not used.
    const qint64 compositionsBefore = m_render2D ? m_render2D->compositionCount() : 0;
    cEjectionChargeCalculatorDlgController calculator;
    calculator.OpenDialogue(current);
    // A drawing composed while the calculator was open shows its prompt and marks: it is composed
    // again without them.
    if (m_render2D && m_render2D->compositionCount() != compositionsBefore)
        view2DResized();
}

void COrvexController::rocketScaleByScaleFactor()
{
    CRocket *current = rocket();
    if (refuseWhileBusy() || !current)
        return;
    double factor = 1.0;
    // The factor goes in as 1.0, the neutral value, and comes back through the same variable. A
    // refused input ends the command with the design unscaled.
    if (!QzanPromptService::current()->numberInput(m_mainWindow.get(), translated("Orvex - Scale"),
                                                   translated("Scale factor"), factor, 0.0001, 10000.0, 4))
        return;
    // A factor of 1.0 would change no dimension, so the scaling and the refresh are spared. Zero
    // or a negative factor would collapse or invert the dimensions.
    if (factor <= 0 || factor == 1.0)
        return;
    // The design is scaled before the refresh, so the views read the new dimensions.
    current->scaleDesign(factor);
    forceRefresh(OX::Refresh_RocketChanged);
}

// --- Motors

void COrvexController::rocketUnloadEngines()
{
    CRocket *current = rocket();
    if (refuseWhileBusy() || !current)
        return;
    current->removeMotorsAndRecalculate();
    forceRefresh(OX::Refresh_RocketChanged);
}

void COrvexController::rocketReloadEngines()
{
    CRocket *current = rocket();
    if (refuseWhileBusy() || !current)
        return;
    current->restoreMotorsAndRecalculate();
    forceRefresh(OX::Refresh_RocketChanged);
}

// --- Parts databases

namespace {

// The parts database each Rocket > Edit database command edits, by its setting of section "Databases".
struct PartsDatabaseCommand
{
    const char *name;
    const char *settingKey;
};

// The names must match the texts that the fourteen commands at the end of the file pass to
// editPartsDatabase, letter for letter. A new command needs its row here.
const PartsDatabaseCommand kPartsDatabaseCommands[] = {
    {"BodyTubeDBEdit", "BodyTubeDatabase"},       {"BulkheadDBEdit", "BulkheadDatabase"},
    {"CRingDBEdit", "CRingDatabase"},             {"EngineBlockDBEdit", "EngineBlockDatabase"},
    {"FinDBEdit", "FinSetDatabase"},              {"LaunchLugDBEdit", "LaunchLugDatabase"},
    {"NoseConeDBEdit", "NoseConeDatabase"},       {"ParachuteDBEdit", "ParachuteDatabase"},
    {"RingTailDBEdit", "RingTailDatabase"},       {"SleeveDBEdit", "SleeveDatabase"},
    {"StreamerDBEdit", "StreamerDatabase"},       {"TransitionDBEdit", "TransitionDatabase"},
    {"TubeCouplerDBEdit", "TubeCouplerDatabase"}, {"TubeFinDBEdit", "TubeFinDatabase"},
};

// The database file a command edits: the file its setting names in the data folder.
QString partsDatabasePath(const QString &name)
{
    // The global object must exist here; editPartsDatabase tests for it before calling. For
    // example "FinDBEdit" leads to the setting "FinSetDatabase", whose value is the file name
    // looked up in the data folder.
    for (const PartsDatabaseCommand &command : kPartsDatabaseCommands) {
        if (name == QLatin1String(command.name))
            return theOrvexGlobal->dataFilePath(theOrvexGlobal->databaseName(QLatin1String(command.settingKey)));
    }
    // A name without a row is taken as the file name itself.
    return theOrvexGlobal->dataFilePath(name);
}

} // namespace

bool COrvexController::editPartsDatabase(const QString &name)
{
    // The refusal comes first, so a refused command has neither reopened the materials nor touched
    // a parts file.
    if (refusedWhileEditing(m_designController.get(), m_mainWindow.get(), QzanPromptService::Warning,
                            "You cannot edit parts database files while a component is being edited.\nPlease close "
                            "the component editor and then try again."))
        return false;
    if (!theOrvexGlobal)
        return false;
    theOrvexGlobal->reopenMaterialsDatabase(); // the material choices of the grid
    CPartsDatabase database(partsDatabasePath(name));
    database.setParentWidget(m_mainWindow.get());
    COXDatabaseEditController editor;
    const int result = editor.editPartsDatabase(m_mainWindow.get(), &database);
    // The editor works on this local database through a pointer, so it is closed after the editor
    // has returned.
    database.close();
    // Callers learn whether the editor ended with 1; the menu commands below drop the answer.
    return result == 1;
}

void COrvexController::rocketMaterialsEdit()
{
    if (!theOrvexGlobal)
        return;
    theOrvexGlobal->reopenMaterialsDatabase();
    COXDatabaseEditController editor;
    // The editor works directly on the shared materials database, not on a copy. It is reopened
    // before and closed after, and editPartsDatabase likewise reopens it before use.
    editor.editMaterialDatabase(m_mainWindow.get(), &theOrvexGlobal->materialDatabase);
    theOrvexGlobal->materialDatabase.close();
}

void COrvexController::rocketBodyTubeDBEdit()
{
    editPartsDatabase(QStringLiteral("BodyTubeDBEdit"));
}

void COrvexController::rocketBulkheadDBEdit()
{
    editPartsDatabase(QStringLiteral("BulkheadDBEdit"));
}

void COrvexController::rocketCenteringRingDBEdit()
{
    // The table knows this database under the shorter name; a text built from the method's name
    // would match no row and be taken as a file name.
    editPartsDatabase(QStringLiteral("CRingDBEdit"));
}

void COrvexController::rocketEngineBlockDBEdit()
{
    editPartsDatabase(QStringLiteral("EngineBlockDBEdit"));
}

void COrvexController::rocketFinDBEdit()
{
    editPartsDatabase(QStringLiteral("FinDBEdit"));
}

void COrvexController::rocketLaunchLugDBEdit()
{
    editPartsDatabase(QStringLiteral("LaunchLugDBEdit"));
}

void COrvexController::rocketNoseConeDBEdit()
{
    editPartsDatabase(QStringLiteral("NoseConeDBEdit"));
}

void COrvexController::rocketParachuteDBEdit()
{
    editPartsDatabase(QStringLiteral("ParachuteDBEdit"));
}

void COrvexController::rocketRingTailDBEdit()
{
    editPartsDatabase(QStringLiteral("RingTailDBEdit"));
}

void COrvexController::rocketSleevesDBEdit()
{
    // The name is singular here and in the streamer command, as in the table, although the method
    // names are plural.
    editPartsDatabase(QStringLiteral("SleeveDBEdit"));
}

void COrvexController::rocketStreamersDBEdit()
{
    editPartsDatabase(QStringLiteral("StreamerDBEdit"));
}

void COrvexController::rocketTransitionDBEdit()
{
    editPartsDatabase(QStringLiteral("TransitionDBEdit"));
}

void COrvexController::rocketTubeCouplerDBEdit()
{
    editPartsDatabase(QStringLiteral("TubeCouplerDBEdit"));
}

void COrvexController::rocketTubeFinDBEdit()
{
    editPartsDatabase(QStringLiteral("TubeFinDBEdit"));
}
