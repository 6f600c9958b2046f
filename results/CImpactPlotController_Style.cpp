// CImpactPlotController: the plot style dialog.

#include "results/CImpactPlotController.h"

#include "appstate/COrvexGlobal.h"
#include "foundation/QzanPromptService.h"
#include "foundation/UnitConversion.h"
#include "foundation/UnitNames.h"
#include "foundation/widgets/UIComboBoxValue.h"
#include "foundation/widgets/UIEditValue.h"
#include "foundation/widgets/UIStyleButton.h"
#include "results/CImpactPlotDlg.h"
#include "results/CImpactPlotSelectDlg.h"

namespace {

using Form = Ui_CImpactPlotSelectDlg_gui;

// Ties one marker combo box and one colour button of the dialog to the plot options they edit. The
// members are pointers to members, so a row is applied to a dialog and an options object with .*
// in preferences.
struct MarkerRow
{
    QComboBox *Form::*combo;
    int32_t PlotOptions::*symbol;
    StyledButton *Form::*button;
    QzanColor PlotOptions::*colour;
};

const MarkerRow kMarkerRows[] = {
    {&Form::launchPointMarkerStyleCombo, &PlotOptions::styleStageStart, &Form::launchPointColorButton,
     &PlotOptions::rgbStageStart},
    {&Form::nominalLandingPointMarkerStyleCombo, &PlotOptions::styleStageEnd, &Form::nominalLandingPointColorButton,
     &PlotOptions::rgbStageEnd},
    {&Form::stage1MarkerStyleCombo, &PlotOptions::styleStage1, &Form::stage1ColorButton, &PlotOptions::rgbStage1},
    {&Form::stage2MarkerStyleCombo, &PlotOptions::styleStage2, &Form::stage2ColorButton, &PlotOptions::rgbStage2},
    {&Form::stage3MarkerStyleCombo, &PlotOptions::styleStage3, &Form::stage3ColorButton, &PlotOptions::rgbStage3},
};

// Offered in this order twice, first relative to the launch point, then to the nominal landing
// point.
const int kPlotStyleUnits[] = {LengthUnit::Foot, LengthUnit::Mile, LengthUnit::Meter, LengthUnit::Kilometer};

} // namespace

// Runs the style dialog modally. The binders hold the addresses of fields in the global plot
// options, so accepted values are written straight into them and the plot is then rebuilt from
// these options.
void CImpactPlotController::preferences()
{
    if (!theOrvexGlobal)
        return;
    PlotOptions &options = theOrvexGlobal->plotOptions;
    m_styleDialog = new CImpactPlotSelectDlg(m_dialog, "ipsel", true);
    CImpactPlotSelectDlg &dialog = *m_styleDialog;
    connect(dialog.buttonHelp, &QPushButton::clicked, this, &CImpactPlotController::showPreferencesHelp);
    for (const MarkerRow &row : kMarkerRows) {
        auto *symbol = new UIComboBoxValue(&dialog, QString(), dialog.*row.combo, &(options.*row.symbol));
        m_manager.fillSymbols(symbol);
        m_binders << symbol;
        m_binders << new UIStyleButton(&dialog, QString(), dialog.*row.button, &(options.*row.colour));
    }
    m_binders << new UIEditValue(&dialog, QString(), dialog.landingPlotMarkerSizeEdit, &options.markerSize);
    auto *plotStyle = new UIComboBoxValue(&dialog, QString(), dialog.plotStyleCombo, &options.plotStyle);
    plotStyle->addIntItem(tr("Latitude and longitude points."), -1);
    for (bool relativeToLaunch : {true, false})
        for (int unit : kPlotStyleUnits)
            addPlotStyleItem(plotStyle, unit, relativeToLaunch);
    m_binders << plotStyle;

    // The originals must be saved before the dialog can change anything, since cancelling restores
    // them from the binders.
    saveOriginalValuesAll(m_binders);
    valueToGuiAll(m_binders);
    acceptOnlyNumbers(&dialog, dialog.windowTitle(), m_binders);
    if (dialog.exec() == QDialog::Accepted) {
        // The options must be updated before showPlot, which builds the plot anew.
        guiToValueAll(m_binders);
        showPlot(m_simulation);
    } else {
        restoreOriginalValuesAll(m_binders);
    }
    // The binders refer to widgets of the dialog, so they are deleted first. Clearing the list
    // drops the dangling pointers before the next call fills it again.
    qDeleteAll(m_binders);
    m_binders.clear();
    delete m_styleDialog;
}

// The added 1000 carries the choice of origin inside one integer: unit 2 gives 2 or 1002.
// landingPointToPlot and lengthUnit take it apart again, so the offset must stay the same in all
// three.
void CImpactPlotController::addPlotStyleItem(UIComboBoxValue *binder, int unit, bool relativeToLaunch)
{
    QString unitName;
    lengthUnitName(unitName, unit, true);
    const QString relation =
        relativeToLaunch ? tr("relative to the launch point") : tr("relative to the nominal landing point");
    binder->addIntItem(tr("%1: %2.").arg(unitName, relation), relativeToLaunch ? unit : unit + 1000);
}

void CImpactPlotController::showPreferencesHelp()
{
    QzanPromptService::current()->message(m_styleDialog, QzanPromptService::Warning, tr("Orvex"),
                                          tr("TODO: Display help"));
}
