/*
 * Runs two modal dialogs, one for the graph limits and one for the graph properties, on local
 * copies of the values. Binders join those copies to the widgets, and members hold the binders
 * only while a dialog is open, so that the slots can reach them. An OK button does not close its
 * dialog directly: a slot reads the widgets, checks the typed texts and then emits the signal that
 * accepts the dialog. Only after acceptance do the values reach the caller, the working motor or
 * the graph style.
 */
#include "tarvel/TarvelController.h"

#include "foundation/QzanConfigFile.h"
#include "foundation/UnitConversion.h"
#include "foundation/UnitNames.h"
#include "foundation/widgets/GraphPaper.h"
#include "foundation/widgets/GraphPaperStyle.h"
#include "foundation/widgets/UICheckBoxValue.h"
#include "foundation/widgets/UIComboBoxValue.h"
#include "foundation/widgets/UIEditValue.h"
#include "foundation/widgets/UIStyleButton.h"
#include "foundation/widgets/UIValueWithUnits.h"
#include "motors/CEngine.h"
#include "tarvel/GraphPropertiesDialog.h"
#include "tarvel/MainScreen.h"
#include "tarvel/NewGraphLimitsDialog.h"

// The graph limits dialog and the graph properties dialog.

namespace {

// The widgets of one axis of the graph properties dialog and the names of their binders.
struct AxisWidgets
{
    QComboBox *units; // none for time
    QCheckBox *automatic;
    QLineEdit *divisions;
    QLineEdit *step;
    QCheckBox *fixed;
    // The name for the units stays null on the time axis, which has no units box.
    const char *names[5]; // units, automatic step, divisions, step, fixed divisions
};

// The units each units box offers, in its order.
const QVector<int> kAxisUnits[] = {
    {ForceUnit::Newton, ForceUnit::PoundForce},
    {MassUnit::Ounce, MassUnit::Pound, MassUnit::Gram, MassUnit::Kilogram},
    {LengthUnit::Inch, LengthUnit::Millimeter, LengthUnit::Foot, LengthUnit::Centimeter},
};
// In the order of kAxisUnits: thrust, mass, CG. Time is left out of both, so axis 1 uses entry 0.
const UnitNameFunction kAxisUnitNames[] = {forceUnitName, massUnitName, lengthUnitName};

// The cast is unchecked, so the caller must name the type the element really has: int32_t for the
// divisions, double for the step, bool for the fixed flag.
template <typename T>
T *elementOf(CEngine &engine, int element)
{
    return static_cast<T *>(engine.elementAddress(element));
}

// The grid elements of an axis follow each other: divisions, step, fixed.
constexpr int kAxisFirstElement[] = {CEngine::TDiv, CEngine::FDiv, CEngine::MDiv, CEngine::CgDiv};

} // namespace

// Changes timeS and thrustN only when it returns true. The dialog edits copies, so a cancel or a
// refused limit leaves the caller's values as they were.
bool TarvelController::runGraphLimitsDialog(const QString &title, double &timeS, double &thrustN)
{
    NewGraphLimitsDialog dialog(m_mainWindow);
    connect(dialog.okButton, &QPushButton::clicked, this, &TarvelController::acceptNewGraphLimits);
    // The slot cannot reach the local dialog, so it closes it through this signal. The connection
    // ends when the dialog is destroyed.
    connect(this, &TarvelController::closeNewGraphLimitsDialog, &dialog, &QDialog::accept);
    dialog.setWindowTitle(title);
    double time = timeS;
    double thrust = thrustN;
    // The binders are children of the dialog.
    auto *timeBinder = new UIEditValue(&dialog, QString(), dialog.newBurnTimeEdit, &time);
    timeBinder->setObjectName(QStringLiteral("NewTime"));
    auto *thrustBinder = new UIValueWithUnits(&dialog, QString());
    thrustBinder->setObjectName(QStringLiteral("NewThrust"));
    thrustBinder->setWidgets(dialog.newPeakThrustLabel, dialog.newPeakThrustEdit, dialog.newPeakThrustUnits, nullptr);
    thrustBinder->bindForce(&thrust, 0, 3000, &m_limitsThrustUnit);
    // Held in a member because acceptNewGraphLimits reads the widgets through it.
    m_limitsBinders = {timeBinder, thrustBinder};
    valueToGuiAll(m_limitsBinders);
    bool accepted = dialog.exec() == QDialog::Accepted;
    // The binders die with the dialog at the end of this method, so the list must not keep
    // pointers to them.
    m_limitsBinders.clear();
    // The limits become the times and thrusts of a new motor's curve.
    accepted = accepted && !refusedOutOfBounds(MotorBounds::Quantity::PointTime, time)
        && !refusedOutOfBounds(MotorBounds::Quantity::PointThrust, thrust);
    if (accepted) {
        timeS = time;
        thrustN = thrust;
    }
    return accepted;
}

// The dialog of an OK button, the sender.
QWidget *TarvelController::senderWindow() const
{
    const auto *button = qobject_cast<const QWidget *>(sender());
    return button ? button->window() : m_mainWindow;
}

// A refused text returns without the signal, so the dialog stays open for a correction.
void TarvelController::acceptNewGraphLimits()
{
    guiToValueAll(m_limitsBinders);
    // The leading "::" is needed, as the member function of the same name would otherwise hide the
    // free one.
    if (::refusesTypedTexts(senderWindow(), tr("Tarvel"), m_limitsBinders))
        return;
    emit closeNewGraphLimitsDialog();
}

// Puts the chosen limits into the working motor as its temporary burn time and peak thrust, then
// redraws the thrust graph.
void TarvelController::setGraphLimits()
{
    if (!m_workingEngine)
        return;
    double time = m_graphTimeLimit;
    // The graph keeps its thrust extent in its own unit; the dialog takes newtons.
    double thrust = std::max(m_workingEngine->peakThrustIn(ForceUnit::Newton),
                             m_workingEngine->tempPeakThrustIn(ForceUnit::Newton));
    if (!runGraphLimitsDialog(tr("Tarvel - Set Graph Limits"), time, thrust))
        return;
    // Stores what is still in the panes before the working motor is changed here, and only once
    // the dialog was accepted.
    storeEngineEdits();
    m_workingEngine->setTempBurnTime(time);
    m_workingEngine->setTempPeakThrust(thrust, ForceUnit::Newton);
    syncFileEntry();
    updateThrustGraph(true);
}

// Copies axis settings, units and style into locals, lets the dialog edit those and hands them to
// applyGraphProperties on OK. A cancel therefore has nothing to undo.
void TarvelController::setGraphDisplayProperties()
{
    if (!m_workingEngine || !m_graphStyle)
        return;
    CEngine &engine = *m_workingEngine;
    AxisSettings axes[4];
    for (int axis = 0; axis < 4; ++axis) {
        const int first = kAxisFirstElement[axis];
        // An automatic step shows the step in use.
        const double step = *elementOf<double>(engine, first + 1);
        // A negative step stands for automatic. A stored -1 with 5 in use shows 5 with the
        // automatic box ticked; if the box stays ticked, -1 is stored again and not the 5.
        axes[axis] = {*elementOf<int32_t>(engine, first), step < 0 ? axisStepInUse(axis) : step,
                      *elementOf<bool>(engine, first + 2), step < 0};
    }
    // Same order as kAxisUnits, so the thrust axis, number 1, has its unit at index 0.
    int units[3] = {m_thrustGraphUnit, m_massCurveUnit, m_cgCurveUnit};
    GraphPaperStyle sample = *m_graphStyle;

    GraphPropertiesDialog dialog(m_mainWindow);
    m_propertiesDialog = &dialog;
    // Points to a local, so it is valid only until this method ends and is reset below.
    m_sampleStyle = &sample;
    connect(dialog.OKButton, &QPushButton::clicked, this, &TarvelController::acceptGraphProperties);
    connect(this, &TarvelController::closeGraphPropertiesDialog, &dialog, &QDialog::accept);
    dialog._sampleGraph->setStyle(sample);

    // The binders are children of the dialog and die with it.
    const auto add = [this](UIDataMapBase *binder, const char *name) {
        if (name)
            binder->setObjectName(QLatin1String(name));
        // Every binder has to be in this list, since the slots read and check only what it holds.
        m_propertiesBinders.append(binder);
    };
    const AxisWidgets widgets[4] = {
        {nullptr, dialog.timeAutoStepCheck, dialog.timeDivisionsEdit, dialog.timeStepEdit, dialog.timeFixedDivisions,
         {nullptr, "timeAutoStep", "timeDivisions", "timeStep", "timeFixedDiv"}},
        {dialog.thrustUnits, dialog.thrustAutoStepCheck, dialog.thrustDivisionsEdit, dialog.thrustStepEdit,
         dialog.thrustFixedDivisions, {"thrustUnits", "thrustAutoStep", "thrustDivisions", "trustStep", "thrustFixedDiv"}},
        {dialog.massUnits, dialog.massAutoStepCheck, dialog.massDivisionsEdit, dialog.massStepEdit,
         dialog.massFixedDivisions, {"massUnits", "massAutoStep", "massDivisions", "massStep", "massFixedDiv"}},
        {dialog.cgUnits, dialog.cgAutoStepCheck, dialog.cgDivisionsEdit, dialog.cgStepEdit, dialog.cgFixedDivisions,
         {"cgUnits", "cgAutoStep", "cgDivisions", "cgStep", "cgFixedDiv"}},
    };
    for (int axis = 0; axis < 4; ++axis) {
        const AxisWidgets &w = widgets[axis];
        if (w.units) {
            // The pointer goes to the local units array, so the main window keeps its units until
            // the dialog is accepted.
            auto *box = new UIComboBoxValue(&dialog, QString(), w.units, &units[axis - 1]);
            for (const int unit : kAxisUnits[axis - 1]) {
                QString name;
                box->addIntItem(kAxisUnitNames[axis - 1](name, unit, true), unit);
            }
            add(box, w.names[0]);
        }
        add(new UICheckBoxValue(&dialog, QString(), w.automatic, &axes[axis].automatic), w.names[1]);
        add(new UIEditValue(&dialog, QString(), w.divisions, &axes[axis].divisions), w.names[2]);
        add(new UIEditValue(&dialog, QString(), w.step, &axes[axis].step), w.names[3]);
        add(new UICheckBoxValue(&dialog, QString(), w.fixed, &axes[axis].fixed), w.names[4]);
    }
    const std::pair<StyledButton *, QColor *> colorButtons[] = {
        {dialog._rgbGridLabelButton, &sample.labelTextColor}, {dialog._rgbBackgroundButton, &sample.backgroundColor},
        {dialog._rgbGridButton, &sample.gridColor},           {dialog._rgbPointButton, &sample.pointColor},
        {dialog._rgbLineButton, &sample.lineColor},           {dialog._rgbSelectedPointButton, &sample.selectedPointColor}};
    // The style buttons get no object name, which is why null is passed.
    add(new UIStyleButton(&dialog, QString(), dialog._fontGridLabelButton, &sample.labelFont), nullptr);
    for (const auto &[button, color] : colorButtons)
        add(new UIStyleButton(&dialog, QString(), button, color), nullptr);
    for (StyledButton *button : {dialog._fontGridLabelButton, dialog._rgbGridLabelButton, dialog._rgbBackgroundButton,
                                 dialog._rgbGridButton, dialog._rgbPointButton, dialog._rgbLineButton,
                                 dialog._rgbSelectedPointButton})
        connect(button, &StyledButton::changed, this, &TarvelController::graphStyleChanged);

    // Fills the widgets from the copies before the dialog is shown; without it a read on OK would
    // replace the copies with whatever the widgets held.
    valueToGuiAll(m_propertiesBinders);
    dialog._sampleGraph->drawSamplePlot();
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (accepted)
        applyGraphProperties(axes, units, sample);
    // Runs after a cancel as well. Dialog, binders and sample are about to be destroyed, and
    // graphStyleChanged takes the null pointers as a sign that no dialog is open.
    m_propertiesBinders.clear();
    m_propertiesDialog = nullptr;
    m_sampleStyle = nullptr;
}

// Expects a working motor and a graph style, both checked by setGraphDisplayProperties. The style
// is stored and saved in any case, while the panes are refreshed only when something differs.
void TarvelController::applyGraphProperties(AxisSettings (&axes)[4], const int (&units)[3],
                                            const GraphPaperStyle &sample)
{
    // Edits still in the panes are kept.
    storeEngineEdits();
    CEngine &engine = *m_workingEngine;
    // Must keep the order of the units array: thrust, mass, CG.
    int *const unitMembers[3] = {&m_thrustGraphUnit, &m_massCurveUnit, &m_cgCurveUnit};
    bool changed = false;
    for (int axis = 0; axis < 4; ++axis) {
        const int first = kAxisFirstElement[axis];
        // These are references into the motor itself, so the comparison below has to come before
        // the assignments or it would never find a difference.
        int32_t &divisions = *elementOf<int32_t>(engine, first);
        double &step = *elementOf<double>(engine, first + 1);
        bool &fixed = *elementOf<bool>(engine, first + 2);
        // The step shown for an automatic axis is dropped here. An axis that was automatic with -1
        // and stays so compares equal and does not count as changed.
        const double newStep = axes[axis].automatic ? -1 : axes[axis].step;
        changed = changed || newStep != step || axes[axis].divisions != divisions || axes[axis].fixed != fixed
                  || (axis > 0 && units[axis - 1] != *unitMembers[axis - 1]);
        step = newStep;
        divisions = axes[axis].divisions;
        fixed = axes[axis].fixed;
        if (axis > 0)
            *unitMembers[axis - 1] = units[axis - 1];
    }
    // Compared before the sample overwrites the style; afterwards the two would be the same.
    const bool styleChanged = !sample.equals(*m_graphStyle);
    *m_graphStyle = sample;
    if (m_settings)
        m_graphStyle->save(*m_settings);
    // The units boxes of the main window show the new units.
    if (changed || styleChanged) {
        refreshPanes();
        syncFileEntry();
    }
}

// Only texts that pass the check let the dialog close; otherwise it stays open with the entries
// still in it.
void TarvelController::acceptGraphProperties()
{
    guiToValueAll(m_propertiesBinders);
    if (::refusesTypedTexts(m_propertiesDialog, tr("Tarvel"), m_propertiesBinders))
        return;
    emit closeGraphPropertiesDialog();
}

// Shows a new colour or font at once in the dialog's sample graph. All binders are read, but they
// write only to the local copies, so the real graph is untouched until OK.
void TarvelController::graphStyleChanged()
{
    if (!m_propertiesDialog || !m_sampleStyle)
        return;
    guiToValueAll(m_propertiesBinders);
    m_propertiesDialog->_sampleGraph->setStyle(*m_sampleStyle);
    m_propertiesDialog->_sampleGraph->refresh(true);
}
