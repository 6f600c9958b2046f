// CRocketStabilityPlotter: the plot style dialog.

#include "results/CRocketStabilityPlotter.h"

#include "foundation/widgets/UICheckBoxValue.h"
#include "foundation/widgets/UIComboBoxValue.h"
#include "foundation/widgets/UIEditValue.h"
#include "foundation/widgets/UIStyleButton.h"
#include "foundation/widgets/UIValueWithUnits.h"
#include "results/CRocketStabilityDialog.h"

#include <utility>

namespace {

// The same bit that exec sets in baseViewItems, held as an int here because the check box binder
// works on an int.
constexpr int kStabilityGraphGrid = 0x800;

// Member pointers that tie one curve's colour button and line style combo to the style fields they
// edit. A further curve needs only another row in the table.
struct ColourRow
{
    StyledButton *Ui_CRocketStabilityStyleDialog_gui::*button;
    QzanColor StabilityPlotStyle::*colour;
    QComboBox *Ui_CRocketStabilityStyleDialog_gui::*lineStyleCombo;
    int32_t StabilityPlotStyle::*lineStyle;
};

using Form = Ui_CRocketStabilityStyleDialog_gui;
using Style = StabilityPlotStyle;

const ColourRow kRows[] = {
    {&Form::rgbCGButton, &Style::rgbCG, &Form::nLineStyleCGCombo, &Style::nLineStyleCG},
    {&Form::rgbCPButton, &Style::rgbCP, &Form::nLineStyleCPCombo, &Style::nLineStyleCP},
    {&Form::rgbStableButton, &Style::rgbStable, &Form::nStableLineStyleCombo, &Style::nLineStyleStable},
    {&Form::rgbUnstableButton, &Style::rgbUnstable, &Form::nUnstableLineStyleCombo, &Style::nLineStyleUnstable},
    {&Form::rgbCNButton, &Style::rgbCN, &Form::nLineStyleCNCombo, &Style::nLineStyleCN},
    {&Form::rgbLaunchButton, &Style::rgbLaunch, &Form::nLineStyleLaunchCombo, &Style::nLineStyleLaunch},
    {&Form::rgbBurnoutButton, &Style::rgbBurnout, &Form::nLineStyleBurnoutCombo, &Style::nLineStyleBurnout},
};

} // namespace

// The binders point straight into m_style, so there is no working copy: accepting writes the
// widgets into the style and redraws, while any other way of closing puts the saved originals
// back.
void CRocketStabilityPlotter::changeStyle()
{
    CRocketStabilityStyleDialog dialog(m_dialog);
    connect(dialog.buttonOk, &QPushButton::clicked, &dialog, &QDialog::accept);
    connect(dialog.buttonCancel, &QPushButton::clicked, &dialog, &QDialog::reject);

    UIDataMapList binders;
    auto *kind = new UIComboBoxValue(&dialog, QString(), dialog.nStyleCombo, &m_style.nStyle);
    // The value 2 must stay equal to kCentreOfPressureStyle, which plotStability compares with; 1
    // leads to the static margins.
    kind->addIntItem(tr("CP / CG"), 2);
    kind->addIntItem(tr("Static margin"), 1);
    binders << kind;
    for (const ColourRow &row : kRows) {
        binders << new UIStyleButton(&dialog, QString(), dialog.*row.button, &(m_style.*row.colour));
        auto *lineStyle = new UIComboBoxValue(&dialog, QString(), dialog.*row.lineStyleCombo, &(m_style.*row.lineStyle));
        fillLineStyleItems(lineStyle);
        binders << lineStyle;
    }
    CRenderOptions &radial = m_style.RadialPlotOptions;
    // The mask limits the check box to the grid bit, so the graph bit in the same word is kept.
    // The cast is there because the binder expects a pointer to int.
    binders << new UICheckBoxValue(&dialog, QString(), dialog.roRenderSGraphGrid,
                                   reinterpret_cast<int *>(&radial.baseViewItems), kStabilityGraphGrid);
    binders << new UIStyleButton(&dialog, QString(), dialog.rorgbSGraphGridBtn, &radial.rgbSGraphGrid);
    binders << new UIStyleButton(&dialog, QString(), dialog.rorgbSGraphXNStableBtn, &radial.rgbSGraphXNStable);
    binders << new UIStyleButton(&dialog, QString(), dialog.rorgbSGraphXNUnstableBtn, &radial.rgbSGraphXNUnstable);
    for (const auto &[edit, opacity] : {std::pair(dialog.roSGraphGridOpacityEdit, &radial.sGraphGridOpacity),
                                         std::pair(dialog.roSGraphOpacityEdit, &radial.sGraphOpacity)}) {
        auto *binder = new UIEditValue(&dialog, QString(), edit, opacity);
        binder->acceptOpacities();
        binders << binder;
    }
    auto *angle = new UIValueWithUnits(&dialog, QString());
    angle->setWidgets(dialog.roSGraphDeltaAngleLabel, dialog.roSGraphDeltaAngleEdit, dialog.roSGraphDeltaAngleUnits,
                      nullptr);
    // The lower bound of 1 keeps the angle step away from zero, and the upper bound is 90.
    angle->bindAngle(&radial.sGraphDeltaAngle, 1.0, 90.0, nullptr);
    binders << angle;

    // The originals must be saved before the user can edit, because a cancelled dialog is undone
    // from them.
    saveOriginalValuesAll(binders);
    valueToGuiAll(binders);
    dialog.roRadialPlotGroup->hide();
    // With the group hidden, asking for zero size makes the window shrink to the smallest size its
    // layout allows.
    dialog.resize(0, 0);
    dialog.updateGeometry();
    acceptOnlyNumbers(&dialog, dialog.windowTitle(), binders);
    if (dialog.exec() == QDialog::Accepted) {
        guiToValueAll(binders);
        recalculateData();
    } else {
        restoreOriginalValuesAll(binders);
    }
    // Deleted while the dialog and its widgets still exist; the local dialog is destroyed only
    // when the method returns.
    qDeleteAll(binders);
}
