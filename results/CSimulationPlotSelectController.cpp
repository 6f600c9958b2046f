/*
 * Runs the modal dialog in which the user picks the channels, styles, markers and time stretch of
 * a graph. exec ties the widgets through binders to m_axes, the graph name and the shared plot
 * options, then either writes the axes to the curve style table or restores the saved values.
 * While the dialog is open, slots that change values first pull the widgets into them and push the
 * result back, so that edits in other fields survive. Named graphs are kept as records of a
 * database file, found by name.
 */
#include "results/CSimulationPlotSelectController.h"

#include "appstate/COrvexGlobal.h"
#include "appwidgets/OrvexImages.h"
#include "foundation/QzanPromptService.h"
#include "foundation/RegularFile.h"
#include "foundation/widgets/StyledButton.h"
#include "foundation/widgets/UICheckBoxValue.h"
#include "foundation/widgets/UIComboBoxValue.h"
#include "foundation/widgets/UIEditValue.h"
#include "foundation/widgets/UIStyleButton.h"
#include "results/CSimulationPlotSelectDlg.h"
#include "results/CSimulationPlotSelectHost.h"
#include "simulation/SimulationVariables.h"

#include <QDebug>
#include <QFileInfo>
#include <QIcon>

namespace {

const char kHelpPage[] = "Simulation_GraphSelectionScree";

// Items of the start and end combos: value = index; the end's item 0 differs.
const char *const kStretchItems[] = {
    "At time=0",
    "At the following flight time:",
    "When the rocket clears the launch guide",
    "When the rocket reaches peak velocity",
    "When the rocket reaches peak acceleration",
    "When final engine burnout occurs",
    "When the rocket reaches apogee",
    "When the first recovery device is deployed",
};
const char kEndOfData[] = "At the end of the data";

// The radio buttons of the data source with their "DataSource" values and icons.
struct DataSourceButton
{
    // Object name of the radio button, looked up at run time, so it must match the form.
    const char *name;
    int dataSource;
    const char *icon;
};

const DataSourceButton kDataSourceButtons[] = {
    {"booster1Data", 1, ":images/booster1.png"},
    {"booster2Data", 2, ":images/booster2.png"},
    {"sustainerData", 3, ":images/sustainer.png"},
};

// Graph record columns: the channel column of each axis on a row; colour and style follow it.
const int kAxisColumns[] = {1, 3, 6, 9, 12};
// These positions are the layout of the saved records, so changing one makes existing graphs read
// wrongly. The x axis takes columns 1 and 2 for channel and colour; each other axis takes three,
// with the line style last, as in 3, 4 and 5.
enum GraphColumn : int {
    NameColumn = 0,
    StartCodeColumn = 18,
    StartValueColumn = 19,
    EndCodeColumn = 20,
    EndValueColumn = 21,
    SingleGridColumn = 22,
};

const char kTitle[] = "Orvex graph";

// Returns a reference, and the binders keep addresses inside it, so the same object has to stay in
// place while the dialog is open. Without the application object a static set of defaults takes
// its place and keeps changes until the program ends.
PlotOptions &plotOptions()
{
    static PlotOptions defaults;
    return theOrvexGlobal ? theOrvexGlobal->plotOptions : defaults;
}

} // namespace

CSimulationPlotSelectController::CSimulationPlotSelectController(CSimulationPlotSelectHost &host)
    : m_host(host)
{
}

CSimulationPlotSelectController::~CSimulationPlotSelectController()
{
    delete m_dialog;
}

CSimulationPlotSelectDlg *CSimulationPlotSelectController::dialog() const
{
    return m_dialog;
}

// Finds a widget by its object name and ties it to a value. The value is used through its address
// for as long as the binder lives, so it must not move or die earlier. With feedback set, each
// change reported by the binder also refreshes which controls are shown and enabled.
template<class Widget, class Binder, class Value>
Binder *CSimulationPlotSelectController::bind(const QByteArray &name, Value *value, bool feedback)
{
    auto *widget = m_dialog->findChild<Widget *>(QLatin1String(name));
    // A name that is not in the form is logged and gives null; callers that fill a combo test for
    // it, and the rest of the dialog still works.
    if (!widget) {
        qDebug("CSimulationPlotSelectDlg: %s not found", name.constData());
        return nullptr;
    }
    auto *binder = new Binder(m_dialog, QLatin1String(name), widget, value);
    m_binders.append(binder);
    if (feedback)
        connect(binder, &UIDataMapBase::valueChanged, this, &CSimulationPlotSelectController::setUIFeedback);
    return binder;
}

// The order matters: binders are made and combos filled first, then the axes are loaded, the
// originals saved and the widgets set. Returns 1 when the user accepts the dialog, otherwise 0.
int CSimulationPlotSelectController::exec(QWidget *parent)
{
    initOrvexImages();
    m_dialog = new CSimulationPlotSelectDlg(parent);
    connectButtons();
    setUpDataSource();
    if (theOrvexGlobal)
        m_graphDatabase.setFileName(
            theOrvexGlobal->dataFilePath(theOrvexGlobal->databaseName(QStringLiteral("GraphDatabase"))));
    bindAxes();
    // The x axis draws no curve of its own, so its symbol controls are hidden, although bindAxes
    // ties them like those of the other axes.
    m_dialog->axis0SymbolCombo->hide();
    m_dialog->axis0SymbolSizeEdit->hide();
    m_graphName.clear();
    bind<QLineEdit, UIEditValue>("graphNameEdit", &m_graphName);
    bindOptions();

    // Has to come before the originals are saved and the widgets are filled, since both take their
    // values from m_axes.
    axesFromStyleTable();
    // The single grid option has no widget and so no binder, yet loading a saved graph can change
    // it; it is therefore saved and restored by hand.
    m_originalSingleGrid = plotOptions().useSingleGrid;
    saveOriginalValuesAll(m_binders);
    valueToGuiAll(m_binders);
    setUIFeedback();
    acceptOnlyNumbers(m_dialog, m_dialog->windowTitle(), m_binders);
    const int result = m_dialog->exec();
    if (result == QDialog::Accepted) {
        // The widgets must be read before the axes are stored, because axesToStyleTable works from
        // m_axes and not from the form.
        guiToValueAll(m_binders);
        axesToStyleTable();
        storeDataSource();
    } else {
        // Needed even though the widgets were not read on closing: clearing an axis or loading or
        // saving a graph has by then written into the shared options.
        restoreOriginalValuesAll(m_binders);
        plotOptions().useSingleGrid = m_originalSingleGrid;
    }
    // The binders refer to the dialog's widgets and go before it. Clearing the list keeps a later
    // exec from working on deleted binders.
    qDeleteAll(m_binders);
    m_binders.clear();
    delete m_dialog;
    return result == QDialog::Accepted ? 1 : 0;
}

void CSimulationPlotSelectController::connectButtons()
{
    CSimulationPlotSelectDlg *form = m_dialog;
    const QPushButton *clearButtons[] = {form->axis0ClearBtn, form->axis1ClearBtn, form->axis2ClearBtn,
                                         form->axis3ClearBtn, form->axis4ClearBtn};
    void (CSimulationPlotSelectController::*clearSlots[])() = {
        &CSimulationPlotSelectController::axis0Clear, &CSimulationPlotSelectController::axis1Clear,
        &CSimulationPlotSelectController::axis2Clear, &CSimulationPlotSelectController::axis3Clear,
        &CSimulationPlotSelectController::axis4Clear};
    // Buttons and slots are paired by index, so both arrays must list the axes in the same order.
    for (int n = 0; n < 5; ++n)
        connect(clearButtons[n], &QPushButton::pressed, this, clearSlots[n]);
    connect(form->plotGraph, &QPushButton::clicked, form, &QDialog::accept);
    connect(form->cancelGraph, &QPushButton::clicked, form, &QDialog::reject);
    connect(form->saveThisGraphBtn, &QPushButton::clicked, this, &CSimulationPlotSelectController::saveThisGraph);
    connect(form->chooseSavedGraphBtn, &QPushButton::clicked, this,
            &CSimulationPlotSelectController::chooseSavedGraph);
    connect(form->removeThisGraphBtn, &QPushButton::clicked, this,
            &CSimulationPlotSelectController::removeThisGraph);
    connect(form->showHelpBtn, &QPushButton::clicked, this, &CSimulationPlotSelectController::showHelpPage);
}

// Sets the icons and checks the button of the stored data source. The choice has no binder, so it
// is stored only by storeDataSource after the dialog is accepted.
void CSimulationPlotSelectController::setUpDataSource()
{
    const int dataSource = plotOptions().dataSource;
    QAbstractButton *checked = nullptr;
    for (const DataSourceButton &entry : kDataSourceButtons) {
        auto *button = m_dialog->dataSourceGroup->findChild<QRadioButton *>(QLatin1String(entry.name));
        if (!button)
            continue;
        button->setIcon(resourceIcon(entry.icon));
        // The button with value 1 is taken provisionally and replaced by an exact match further
        // on. With a stored 3, booster1Data is taken first and sustainerData then wins; with a
        // stored 7, booster1Data stays.
        if (entry.dataSource == dataSource || (!checked && entry.dataSource == 1))
            checked = button;
    }
    if (checked)
        checked->setChecked(true);
    m_dialog->graphShowEjectionMarker->setText(tr("Recovery device\ndeployment"));
}

// If no button is checked, the stored data source is left as it is.
void CSimulationPlotSelectController::storeDataSource()
{
    for (const DataSourceButton &entry : kDataSourceButtons) {
        auto *button = m_dialog->dataSourceGroup->findChild<QRadioButton *>(QLatin1String(entry.name));
        if (button && button->isChecked())
            plotOptions().dataSource = entry.dataSource;
    }
}

// Widget names are put together from the axis number, as in axis3DataCombo. Only the channel asks
// for feedback, because the channel of the x axis decides which marker controls are visible.
void CSimulationPlotSelectController::bindAxes()
{
    for (int n = 0; n < 5; ++n) {
        GraphCurveStyle &record = m_axes[size_t(n)];
        const QByteArray prefix = "axis" + QByteArray::number(n);
        if (auto *data = bind<QComboBox, UIComboBoxValue>(prefix + "DataCombo", &record.channel, true))
            fillChannelCombo(data);
        bind<StyledButton, UIStyleButton>(prefix + "Color", &record.color);
        if (auto *style = bind<QComboBox, UIComboBoxValue>(prefix + "StyleCombo", &record.lineStyle))
            fillLineStyleCombo(style);
        if (auto *symbol = bind<QComboBox, UIComboBoxValue>(prefix + "SymbolCombo", &record.symbol))
            fillSymbolCombo(symbol);
        bind<QLineEdit, UIEditValue>(prefix + "SymbolSizeEdit", &record.symbolSize);
    }
}

// The binders write straight into the shared plot options. Feedback is requested for exactly the
// four options that setUIFeedback reads: line markers, x markers and the two stretch codes.
void CSimulationPlotSelectController::bindOptions()
{
    PlotOptions &options = plotOptions();
    bind<QAbstractButton, UICheckBoxValue>("graphUseLineMarkers", &options.useLineMarkers, true);
    bind<QAbstractButton, UICheckBoxValue>("graphShowApogeeMarker", &options.showApogeeMarker);
    bind<QAbstractButton, UICheckBoxValue>("graphShowBurnoutMarker", &options.showBurnoutMarker);
    bind<QAbstractButton, UICheckBoxValue>("graphShowEjectionMarker", &options.showEjectionMarker);
    bind<QAbstractButton, UICheckBoxValue>("graphIncludeXMarkers", &options.showXMarkers, true);
    bind<QAbstractButton, UICheckBoxValue>("graphShowGridSubdivisions", &options.showGridSubdivisions);
    if (auto *legend = bind<QComboBox, UIComboBoxValue>("graphPlotLegendPosCombo", &options.plotLegendPos))
        m_plotManager.fillLegendPositions(legend);
    if (auto *start = bind<QComboBox, UIComboBoxValue>("graphStartAtCodeCombo", &options.graphStartAtCode, true))
        fillStretchCombo(start, true);
    bind<QLineEdit, UIEditValue>("graphStartAtValueEdit", &options.graphStartAtValue);
    if (auto *end = bind<QComboBox, UIComboBoxValue>("graphEndAtCodeCombo", &options.graphEndAtCode, true))
        fillStretchCombo(end, false);
    bind<QLineEdit, UIEditValue>("graphEndAtValueEdit", &options.graphEndAtValue);
    bind<StyledButton, UIStyleButton>("rgbApogee", &options.apogeeColor);
    bind<StyledButton, UIStyleButton>("rgbBurnout", &options.burnoutColor);
    bind<StyledButton, UIStyleButton>("rgbEjection", &options.ejectionColor);
}

void CSimulationPlotSelectController::fillStretchCombo(UIComboBoxValue *binder, bool start) const
{
    // The index is the value stored in the options and in saved graphs, so items may be added at
    // the end but not reordered. Index 1 is the code that enables the time field.
    for (int value = 0; value < int(std::size(kStretchItems)); ++value)
        binder->addIntItem(tr(value == 0 && !start ? kEndOfData : kStretchItems[value]), value);
}

bool CSimulationPlotSelectController::showChannelChooser(GraphCurveStyle *)
{
    return false;
}

void CSimulationPlotSelectController::fillChannelCombo(UIComboBoxValue *binder)
{
    // The blank item stands for an unused axis, which has channel -1. The other items carry the
    // index of the variable, which is also its index in the curve style table.
    binder->addIntItem(QString(), -1);
    for (int i = 0; i < simulationVariableCount(); ++i)
        binder->addIntItem(simulationVariable(i).longName, i);
}

void CSimulationPlotSelectController::fillLineStyleCombo(UIComboBoxValue *binder)
{
    m_plotManager.fillLineStyles(binder);
}

void CSimulationPlotSelectController::fillSymbolCombo(UIComboBoxValue *binder)
{
    m_plotManager.fillSymbols(binder);
}

// Spreads the shown records of the style table over the axes: the x record goes to axis 0, the
// others to the Y axes in channel order. With 0 shown as x and 5 and 9 shown as curves, axis 1
// gets 5, axis 2 gets 9 and the remaining axes get -1. Curves beyond the last axis are left out.
void CSimulationPlotSelectController::axesFromStyleTable()
{
    auto &styles = graphCurveStyles();
    // The smaller count keeps the index valid in both the variable list and the style table.
    const int count = std::min(simulationVariableCount(), kGraphCurveStyleCount);
    int nextY = 1;
    for (int i = 0; i < count; ++i) {
        const GraphCurveStyle &record = styles[size_t(i)];
        if (!record.shown)
            continue;
        if (record.xAxis) {
            m_axes[0].copyFrom(record);
            // Set after the copy, so the channel is the record's index in the table whatever the
            // record itself held.
            m_axes[0].channel = i;
        } else if (nextY < AxisCount) {
            m_axes[size_t(nextY)].copyFrom(record);
            m_axes[size_t(nextY)].channel = i;
            ++nextY;
        }
    }
    for (int n = nextY; n < AxisCount; ++n)
        m_axes[size_t(n)].channel = -1;
}

// The reverse of axesFromStyleTable. A channel chosen on two axes has only one record, and the
// later axis writes it last.
void CSimulationPlotSelectController::axesToStyleTable()
{
    auto &styles = graphCurveStyles();
    const int count = std::min(simulationVariableCount(), kGraphCurveStyleCount);
    // All flags are cleared first; otherwise a channel the user has dropped would still be marked
    // as shown.
    for (int i = 0; i < count; ++i) {
        styles[size_t(i)].shown = false;
        styles[size_t(i)].xAxis = false;
    }
    for (int n = 0; n < AxisCount; ++n) {
        GraphCurveStyle &record = m_axes[size_t(n)];
        // Skips unused axes, whose channel is -1, and channels that have no record in the table.
        if (record.channel < 0 || record.channel >= count)
            continue;
        // The flags are set on the axis before the copy, which carries them into the table.
        record.shown = true;
        record.xAxis = n == 0;
        styles[size_t(record.channel)].copyFrom(record);
    }
}

void CSimulationPlotSelectController::readAxisFromRecord(int column, GraphCurveStyle *axis)
{
    m_graphDatabase.fieldInt(column, axis->channel);
    axis->shown = axis->channel >= 0;
    m_graphDatabase.fieldColor(column + 1, axis->color);
    // The x axis has no line style column. Its channel is in column 1, so column + 2 would be 3,
    // the channel of the first Y axis.
    if (axis != &m_axes[0])
        m_graphDatabase.fieldInt(column + 2, axis->lineStyle);
}

void CSimulationPlotSelectController::showChooserOf(int n)
{
    guiToValueAll(m_binders);
    if (showChannelChooser(&m_axes[size_t(n)]))
        valueToGuiAll(m_binders);
}

void CSimulationPlotSelectController::clearAxis(int n)
{
    // Pulls in what the user has typed so far; without it, the push below would overwrite those
    // edits with older values.
    guiToValueAll(m_binders);
    m_axes[size_t(n)].channel = -1;
    valueToGuiAll(m_binders);
    if (n >= 1)
        setUIFeedback();
}

// Loads a saved graph into the bound values and shows it. The axes reach the style table only when
// the dialog is accepted, while the stretch and grid options change at once and are put back by
// exec on cancelling.
void CSimulationPlotSelectController::chooseSavedGraph()
{
    const int record = m_host.chooseGraph(m_dialog, &m_graphDatabase);
    // Record numbers start at 1, so anything lower means that no graph was chosen.
    if (record < 1)
        return;
    // Settings that a record does not hold, such as symbols, marker options and legend position,
    // keep their current widget state through the push below.
    guiToValueAll(m_binders);
    m_graphDatabase.open(true);
    m_graphDatabase.ReadRecord(record, true);
    for (int n = 0; n < 5; ++n)
        readAxisFromRecord(kAxisColumns[n], &m_axes[size_t(n)]);
    PlotOptions &options = plotOptions();
    m_graphDatabase.fieldInt(StartCodeColumn, options.graphStartAtCode);
    m_graphDatabase.fieldDouble(StartValueColumn, options.graphStartAtValue);
    m_graphDatabase.fieldInt(EndCodeColumn, options.graphEndAtCode);
    m_graphDatabase.fieldDouble(EndValueColumn, options.graphEndAtValue);
    m_graphDatabase.fieldBool(SingleGridColumn, options.useSingleGrid);
    m_graphDatabase.fieldText(NameColumn, m_graphName);
    valueToGuiAll(m_binders);
    setUIFeedback();
}

// Searches for m_graphName, so the widgets must have been read before. Callers take a result above
// 0 as found.
int CSimulationPlotSelectController::findGraph()
{
    m_graphDatabase.open(true);
    return m_graphDatabase.findRecord(NameColumn, m_graphName);
}

// Fills the fields that chooseSavedGraph reads back, and the two must agree on columns and types.
// Writing the record to the file is left to saveThisGraph.
void CSimulationPlotSelectController::writeGraphFields()
{
    m_graphDatabase.setFieldText(NameColumn, m_graphName);
    for (int n = 0; n < 5; ++n) {
        const GraphCurveStyle &record = m_axes[size_t(n)];
        m_graphDatabase.setFieldInt(kAxisColumns[n], record.channel);
        m_graphDatabase.setFieldColor(kAxisColumns[n] + 1, record.color);
        // For the x axis this column would be the channel of the first Y axis, as in
        // readAxisFromRecord.
        if (n > 0)
            m_graphDatabase.setFieldInt(kAxisColumns[n] + 2, record.lineStyle);
    }
    const PlotOptions &options = plotOptions();
    m_graphDatabase.setFieldInt(StartCodeColumn, options.graphStartAtCode);
    m_graphDatabase.setFieldDouble(StartValueColumn, options.graphStartAtValue, -1);
    m_graphDatabase.setFieldInt(EndCodeColumn, options.graphEndAtCode);
    m_graphDatabase.setFieldDouble(EndValueColumn, options.graphEndAtValue, -1);
    m_graphDatabase.setFieldInt(SingleGridColumn, options.useSingleGrid ? 1 : 0);
}

void CSimulationPlotSelectController::saveThisGraph()
{
    guiToValueAll(m_binders);
    QzanPromptService *prompts = QzanPromptService::current();
    // A name made only of spaces is refused too; the trimmed text serves just for the test, and
    // the name is stored as typed.
    if (m_graphName.trimmed().isEmpty()) {
        prompts->message(nullptr, QzanPromptService::Information, tr(kTitle),
                         tr("You must specify a graph name in order to save the graph parameters."));
        return;
    }
    // The first save creates the file; if that fails, nothing is written.
    if (!QFileInfo::exists(m_graphDatabase.fileName()) && !m_graphDatabase.create())
        return;
    writeGraphFields();
    int record = -1;
    // The graph is looked up and written in one version of the file.
    const bool written = m_graphDatabase.writeLocatedRecord([&](bool overwrite, bool &replace) {
        const int found = findGraph();
        replace = found > 0;
        // The question is skipped when the caller already passes overwrite. Its default answer is
        // No, and any answer but Yes returns -1 in place of a record number.
        if (replace && !overwrite
            && prompts->question(m_dialog, tr(kTitle), tr("Do you wish to replace the graph:\n\"%1\"").arg(m_graphName),
                                 QzanPromptService::Yes | QzanPromptService::No, QzanPromptService::No)
                   != QzanPromptService::Yes)
            return -1;
        // An existing graph keeps its record number; a new one is given position 1 with replace
        // left false.
        record = replace ? found : 1;
        return record;
    });
    if (written)
        m_graphDatabase.ReadRecord(record, true);
}

// Looks the graph up by the name in the edit field. The flag is captured by reference, so the
// outcome of the lookup inside the callback is still known afterwards.
void CSimulationPlotSelectController::removeThisGraph()
{
    guiToValueAll(m_binders);
    bool found = false;
    m_graphDatabase.deleteLocatedRecord([this, &found](bool, bool &) {
        const int record = findGraph();
        found = record > 0;
        return found ? record : -1;
    });
    // The name stays in the field here, so the user can correct it; after a successful lookup it
    // is cleared.
    if (!found) {
        QzanPromptService::current()->message(nullptr, QzanPromptService::Warning, tr(kTitle),
                                              tr("The graph named:\n\"%1\"\nis not in the database.").arg(m_graphName));
        return;
    }
    m_graphName.clear();
    valueToGuiAll(m_binders);
}

// Decides from the bound values, not from the widgets, so those values must be up to date when it
// is called.
void CSimulationPlotSelectController::setUIFeedback()
{
    if (!m_dialog)
        return;
    CSimulationPlotSelectDlg *form = m_dialog;
    const PlotOptions &options = plotOptions();
    // Channel 0 on the x axis counts as time. The apogee, burnout and ejection controls need that
    // and the x marker option; the line marker box needs only the time axis.
    const bool timeAxis = m_axes[0].channel == 0;
    const bool markers = timeAxis && options.showXMarkers != 0;
    form->graphUseLineMarkers->setVisible(timeAxis);
    for (QWidget *widget : {static_cast<QWidget *>(form->rgbApogee), static_cast<QWidget *>(form->rgbBurnout),
                            static_cast<QWidget *>(form->rgbEjection), static_cast<QWidget *>(form->graphShowApogeeMarker),
                            static_cast<QWidget *>(form->graphShowBurnoutMarker),
                            static_cast<QWidget *>(form->graphShowEjectionMarker)})
        widget->setVisible(markers);
    for (QComboBox *symbols : {form->axis1SymbolCombo, form->axis2SymbolCombo, form->axis3SymbolCombo,
                               form->axis4SymbolCombo})
        symbols->setEnabled(options.useLineMarkers);
    // Code 1 is the item that asks for a given flight time, the only one that uses the number
    // beside it; the end code works the same way.
    form->graphStartAtValueEdit->setEnabled(options.graphStartAtCode == 1);
    form->graphEndAtValueEdit->setEnabled(options.graphEndAtCode == 1);
}

void CSimulationPlotSelectController::showHelpPage()
{
    m_host.showHelpPage(QLatin1String(kHelpPage));
}
