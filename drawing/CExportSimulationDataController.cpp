/*
 * Lets the user choose which simulation data to export, to what file and with what separator, and
 * leaves the answers in theOrvexGlobal and in the exporter. showDialog sets up the exporter, binds
 * the form, keeps the original values and then runs the dialog. The channel list has no widget
 * binder: its selection travels as row numbers in exportSelectedData, read by loadChannelSelection
 * and written by collectChannelSelection. The slots work on m_dialog and so need a running
 * showDialog. OK stores and checks before it accepts; Cancel writes the kept values back.
 */
#include "drawing/CExportSimulationDataController.h"

#include "appstate/COrvexGlobal.h"
#include "drawing/CExportSimulationDataDlg.h"
#include "foundation/QzanPromptService.h"
#include "foundation/widgets/UIComboBoxValue.h"
#include "foundation/widgets/UIEditValue.h"
#include "simulation/SimulationVariables.h"

#include <QSet>

namespace {

struct ComboItem
{
    const char *text;
    int value;
};

// The value is the character code of the separator, so the comma is stored as 44 and the tab as 9.
// The labels are only marked for translation here; translated() looks them up later under the same
// context name.
const ComboItem kDelimiters[] = {{QT_TRANSLATE_NOOP("CExportSimulationDataController", "Comma"), 44},
                                 {QT_TRANSLATE_NOOP("CExportSimulationDataController", "<tab>"), 9},
                                 {QT_TRANSLATE_NOOP("CExportSimulationDataController", "<pipe>"), 124}};

const ComboItem kWhatToExport[] = {
    {QT_TRANSLATE_NOOP("CExportSimulationDataController", "All simulation data."), 0},
    {QT_TRANSLATE_NOOP("CExportSimulationDataController", "Only the data selected below."), 1}};

// The start and end conditions by code; they differ only in code 0.
const char *const kConditions[] = {
    nullptr,
    QT_TRANSLATE_NOOP("CExportSimulationDataController", "At the following flight time:"),
    QT_TRANSLATE_NOOP("CExportSimulationDataController", "When the rocket clears the launch guide"),
    QT_TRANSLATE_NOOP("CExportSimulationDataController", "When the rocket reaches peak velocity"),
    QT_TRANSLATE_NOOP("CExportSimulationDataController", "When the rocket reaches peak acceleration"),
    QT_TRANSLATE_NOOP("CExportSimulationDataController", "When final engine burnout occurs"),
    QT_TRANSLATE_NOOP("CExportSimulationDataController", "When the rocket reaches apogee"),
    QT_TRANSLATE_NOOP("CExportSimulationDataController", "When the first recovery device is deployed")};

QString translated(const char *text)
{
    return QCoreApplication::translate("CExportSimulationDataController", text);
}

template <size_t N> void addItems(UIComboBoxValue *binder, const ComboItem (&items)[N])
{
    for (const ComboItem &item : items)
        binder->addItem(translated(item.text), item.value);
}

// Adds codes 0 to 7 in order. Entry 0 of the array is null and is not read: code 0 takes its label
// from atZero, which differs between start and end.
void addConditions(UIComboBoxValue *binder, const char *atZero)
{
    binder->addItem(translated(atZero), 0);
    for (int code = 1; code < int(std::size(kConditions)); ++code)
        binder->addItem(translated(kConditions[code]), code);
}

} // namespace

CExportSimulationDataController::CExportSimulationDataController(QWidget *parent) : QWidget(parent)
{
}

CExportSimulationDataController::~CExportSimulationDataController() = default;

int CExportSimulationDataController::showDialog(QWidget *parent, CRocket *rocket, const QString &designFileName,
                                                CSimulation *simulation)
{
    if (!theOrvexGlobal)
        return 0;
    m_simulation = simulation;
    m_rocket = rocket;
    m_exporter.setSimulation(simulation);
    m_exporter.setDefaultExtension(QStringLiteral(".csv"));
    if (!m_exporter.Setup(rocket, designFileName, theOrvexGlobal->exportFilename))
        return 0;
    // The dialog lives on this call's stack, so the connections made to it end with it and a
    // second call does not connect twice.
    CExportSimulationDataDlg dialog(parent, "expsimd", true);
    m_dialog = &dialog;
    connect(this, &CExportSimulationDataController::doExport, &dialog, &QDialog::accept);
    connect(this, &CExportSimulationDataController::cancelExport, &dialog, &QDialog::reject);
    connect(dialog.buttonOk, &QPushButton::clicked, this, &CExportSimulationDataController::okClicked);
    connect(dialog.buttonCancel, &QPushButton::clicked, this, &CExportSimulationDataController::cancelClicked);
    connect(dialog.browseButton, &QPushButton::clicked, this, &CExportSimulationDataController::browseClicked);
    connect(dialog.selectAll, &QPushButton::clicked, this, &CExportSimulationDataController::selectAllChannels);
    connect(dialog.selectNone, &QPushButton::clicked, this, &CExportSimulationDataController::selectNoChannels);
    connect(dialog.invertSelection, &QPushButton::clicked, this, &CExportSimulationDataController::invertChannelSelection);
    // Escape and the close box cancel like the Cancel button.
    connect(&dialog, &QDialog::rejected, this, [this] { restoreOriginalValuesAll(m_binders); });
    // The order counts: the binders need the dialog's widgets, the rows must exist before
    // loadChannelSelection can select them, and the originals are kept before the user can change
    // a setting, so that Cancel finds the values from before the dialog.
    createBinders();
    fillChannelList();
    saveOriginalValuesAll(m_binders);
    loadChannelSelection();
    const int result = dialog.exec();
    m_dialog = nullptr;
    return result == QDialog::Accepted ? 1 : 0;
}

void CExportSimulationDataController::createBinders()
{
    // The binders of an earlier run refer to the widgets of a dialog that is gone, so each run
    // deletes them and builds new ones.
    qDeleteAll(m_binders);
    m_binders.clear();
    COrvexGlobal &options = *theOrvexGlobal;
    CExportSimulationDataDlg &d = *m_dialog;
    // No widget belongs to this setting; it is in the list so that the selected rows are kept and
    // restored with the other values.
    m_binders << new UIDataMapBase(this, QStringLiteral("indexvalues"), &options.exportSelectedData);
    // Bound to the exporter's own name field, not to exportFilename, so a typed name reaches the
    // exporter directly.
    m_binders << new UIEditValue(this, QStringLiteral("file"), d.fileNameEdit, m_exporter.outputNameField());
    m_binders << new UIEditValue(this, QStringLiteral("maxsamp"), d.nExportSampleCount, &options.exportSampleCount);
    auto *delimiter = new UIComboBoxValue(this, QStringLiteral("delimiter"), d.delimiterCombo, &options.exportDelimiter);
    addItems(delimiter, kDelimiters);
    auto *what = new UIComboBoxValue(this, QStringLiteral("expwhat"), d.exportOnlySelectedCombo,
                                     &options.exportSelectedColumnsOnly);
    addItems(what, kWhatToExport);
    auto *startCode = new UIComboBoxValue(this, QString(), d.exportStartAtCodeCombo, &options.exportStartAtCode);
    addConditions(startCode, QT_TRANSLATE_NOOP("CExportSimulationDataController", "At time=0"));
    auto *startValue = new UIEditValue(this, QString(), d.exportStartAtValueEdit, &options.exportStartAtValue);
    auto *endCode = new UIComboBoxValue(this, QString(), d.exportEndAtCodeCombo, &options.exportEndAtCode);
    addConditions(endCode, QT_TRANSLATE_NOOP("CExportSimulationDataController", "At the end of the data"));
    auto *endValue = new UIEditValue(this, QString(), d.exportEndAtValueEdit, &options.exportEndAtValue);
    m_binders << delimiter << what << startCode << startValue << endCode << endValue;
    // Browse stores the file name at once; Cancel puts it back with the rest.
    m_binders << new UIDataMapBase(this, QStringLiteral("filename"), &options.exportFilename);
}

// The row number is the index of the simulation variable, and that index is what
// exportSelectedData stores. The rows must keep this order: sorting the list would make saved
// numbers name other channels.
void CExportSimulationDataController::fillChannelList()
{
    QListWidget *list = m_dialog->simChannelsList;
    list->clear();
    for (int i = 0; i < simulationVariableCount(); ++i)
        list->addItem(simulationVariable(i).longName);
}

void CExportSimulationDataController::loadChannelSelection()
{
    valueToGuiAll(m_binders);
    QListWidget *list = m_dialog->simChannelsList;
    list->clearSelection();
    // An empty setting splits into one empty part, which is not a number and selects nothing.
    // Parts that are not numbers or lie outside the list are skipped: with 20 rows, "0|3|x|25"
    // selects rows 0 and 3.
    for (const QString &part : theOrvexGlobal->exportSelectedData.split(QLatin1Char('|'))) {
        bool isNumber = false;
        const int row = part.toInt(&isNumber);
        if (isNumber && row >= 0 && row < list->count())
            list->item(row)->setSelected(true);
    }
}

void CExportSimulationDataController::collectChannelSelection()
{
    // The binders store first and the rows are written after them, so the row list built here is
    // what stays in exportSelectedData.
    guiToValueAll(m_binders);
    QStringList rows;
    const QListWidget *list = m_dialog->simChannelsList;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->isSelected())
            rows << QString::number(i);
    }
    theOrvexGlobal->exportSelectedData = rows.join(QLatin1Char('|'));
}

// Each check that fails returns before doExport, so the dialog stays open. The settings are
// already written by then; a later Cancel still restores them from the kept originals.
void CExportSimulationDataController::okClicked()
{
    // A count or a time that is not a number keeps the dialog open, its field named.
    guiToValueAll(m_binders);
    if (refusesTypedTexts(m_dialog, m_dialog->windowTitle(), m_binders))
        return;
    collectChannelSelection();
    // Only the selected columns, and none selected: there is nothing to write.
    if (theOrvexGlobal->exportSelectedColumnsOnly != 0 && theOrvexGlobal->exportSelectedData.isEmpty()) {
        QzanPromptService::current()->message(
            m_dialog, QzanPromptService::Warning, translated("Orvex export simulation data"),
            translated("No column is chosen. Choose the columns to export in the list, or export all simulation "
                       "data."));
        return;
    }
    // A name typed or kept from an earlier export replaces its file only when the user says so.
    if (!m_exporter.mayReplaceOutput(m_dialog, m_dialog->windowTitle()))
        return;
    emit doExport();
}

void CExportSimulationDataController::cancelClicked()
{
    // The values go back before the signal closes the dialog. The reject it causes runs the
    // restore once more through the rejected signal.
    restoreOriginalValuesAll(m_binders);
    emit cancelExport();
}

void CExportSimulationDataController::browseClicked()
{
    if (!m_exporter.selectOutputFile(m_dialog))
        return;
    theOrvexGlobal->exportFilename = m_exporter.exportFileName(false);
    loadChannelSelection();
}

void CExportSimulationDataController::selectAllChannels()
{
    m_dialog->simChannelsList->selectAll();
}

void CExportSimulationDataController::selectNoChannels()
{
    m_dialog->simChannelsList->clearSelection();
}

void CExportSimulationDataController::invertChannelSelection()
{
    QListWidget *list = m_dialog->simChannelsList;
    // Flips row by row: with rows 0 and 2 of four selected, rows 1 and 3 are selected afterwards.
    // The setting itself is rebuilt at OK.
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setSelected(!list->item(i)->isSelected());
}

void CExportSimulationDataController::helpClicked()
{
}
