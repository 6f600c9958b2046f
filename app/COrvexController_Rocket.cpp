// COrvexController: the Rocket menu (reports, analyses, scaling, motors, parts databases) and the
// Edit commands.

#include "app/COrvexController.h"

#include "design/CRocketDesignController.h"
#include "foundation/QzanPromptService.h"
#include "mainwindow/OrvexMainWindow.h"
#include "app/global/OrvexRefresh.h"
#include "model/CRocket.h"
#include "results/CRocketPartsList.h"
#include "results/CTextReportController.h"

#include <QApplication>

namespace {

QString translated(const char *text)
{
    return QCoreApplication::translate("COrvexController", text);
}

} // namespace

// --- Edit

namespace {

// The component tree copies, cuts and pastes only while it has the keyboard focus.
bool componentTreeHasFocus()
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && focus->objectName() == QLatin1String("rocket_comp_tree");
}

} // namespace

void COrvexController::editCopy()
{
    if (componentTreeHasFocus())
        commandNotAvailable(); // copying parts comes with the design editors
}

void COrvexController::editCut()
{
    if (componentTreeHasFocus())
        commandNotAvailable();
}

void COrvexController::editPaste()
{
    if (componentTreeHasFocus())
        commandNotAvailable();
}

// --- Reports and analyses (the analysis windows come with the results)

void COrvexController::rocketPartsListReport()
{
    CRocketPartsList partsList;
    partsList.setRocket(rocket());
    QString text;
    partsList.generateReport(&text);
    CTextReportController viewer(m_mainWindow.get(), "partslistreport", true);
    viewer.setReportText(text);
    viewer.exec();
}

void COrvexController::rocketStabilityPlot()
{
    commandNotAvailable();
}

void COrvexController::rocketCDAnalysis()
{
    commandNotAvailable();
}

// --- Design tools (their dialogs come with the design editors)

void COrvexController::rocketScaleByBodyTubes()
{
    commandNotAvailable();
}

void COrvexController::rocketGuideSettings()
{
    commandNotAvailable();
}

void COrvexController::ejectionChargeCalculatorDlg()
{
    commandNotAvailable();
}

void COrvexController::rocketScaleByScaleFactor()
{
    CRocket *current = rocket();
    if (refuseWhileBusy() || !current)
        return;
    double factor = 1.0;
    if (!QzanPromptService::current()->numberInput(m_mainWindow.get(), translated("Orvex - Scale"),
                                                   translated("Scale factor"), factor, 0.0001, 10000.0, 4))
        return;
    if (factor <= 0 || factor == 1.0)
        return;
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

bool COrvexController::editPartsDatabase(const QString &)
{
    if (m_designController && m_designController->isEditingComponent()) {
        QzanPromptService::current()->message(
            m_mainWindow.get(), QzanPromptService::Warning, translated("Orvex"),
            translated("You cannot edit parts database files while a component is being edited.\nPlease close the "
                       "component editor and then try again."));
        return false;
    }
    commandNotAvailable(); // the database editor comes with the database tools
    return false;
}

void COrvexController::rocketMaterialsEdit()
{
    commandNotAvailable(); // the database editor comes with the database tools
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
