/*
 * Lets the user pick two sort keys and a direction, which go straight into the sort settings of
 * the database. exec fills both key lists, ties the widgets to the settings through binders and
 * runs the dialog modally. The OK and Cancel buttons reach the controller's slots first; these
 * copy or restore the settings and then emit the signal that closes the dialog. The records
 * themselves are not reordered here.
 */
#include "tarvel/CEngineDatabaseSortController.h"

#include "foundation/QzanPromptService.h"
#include "foundation/widgets/UICheckBoxValue.h"
#include "foundation/widgets/UIComboBoxValue.h"
#include "motors/CEngine.h"
#include "motors/CEngineDatabase.h"
#include "tarvel/CEngineDatabaseSortDlg.h"

namespace {

// One row of the key lists; the element name is turned into an index by the motor class when the
// dialog is opened.
struct SortKey
{
    const char *text;
    const char *element; // null: no key
};

// The texts are only marked for translation here. Their context must stay the class name, because
// exec looks them up with tr. The rows appear in the lists in this order.
const SortKey kSortKeys[] = {
    {QT_TRANSLATE_NOOP("CEngineDatabaseSortController", "None"), nullptr},
    {QT_TRANSLATE_NOOP("CEngineDatabaseSortController", "Manufacturer"), "mfg"},
    {QT_TRANSLATE_NOOP("CEngineDatabaseSortController", "Engine code"), "code"},
    {QT_TRANSLATE_NOOP("CEngineDatabaseSortController", "Engine type"), "Type"},
    {QT_TRANSLATE_NOOP("CEngineDatabaseSortController", "Diameter"), "dia"},
    {QT_TRANSLATE_NOOP("CEngineDatabaseSortController", "Length"), "len"},
    {QT_TRANSLATE_NOOP("CEngineDatabaseSortController", "Initial mass"), "initWt"},
    {QT_TRANSLATE_NOOP("CEngineDatabaseSortController", "Propellant mass"), "propWt"},
    {QT_TRANSLATE_NOOP("CEngineDatabaseSortController", "Average thrust"), "avgThrust"},
    {QT_TRANSLATE_NOOP("CEngineDatabaseSortController", "Peak thrust"), "peakThrust"},
    {QT_TRANSLATE_NOOP("CEngineDatabaseSortController", "Total impulse"), "Itot"},
    {QT_TRANSLATE_NOOP("CEngineDatabaseSortController", "Burn time"), "burn-time"},
    {QT_TRANSLATE_NOOP("CEngineDatabaseSortController", "Mass fraction"), "massFrac"},
    {QT_TRANSLATE_NOOP("CEngineDatabaseSortController", "Specific impules"), "Isp"},
    {QT_TRANSLATE_NOOP("CEngineDatabaseSortController", "comments"), "comments"},
};

} // namespace

CEngineDatabaseSortController::CEngineDatabaseSortController() = default;

CEngineDatabaseSortController::~CEngineDatabaseSortController() = default;

void CEngineDatabaseSortController::addSortKey(int value, const QString &text, UIComboBoxValue *primary,
                                               UIComboBoxValue *secondary)
{
    primary->addIntItem(text, value);
    secondary->addIntItem(text, value);
}

bool CEngineDatabaseSortController::exec(QWidget *parent, CEngineDatabase *database)
{
    m_database = database;
    CEngineDatabaseSortDlg dialog(parent);
    m_dialog = &dialog;
    connect(dialog.okButton, &QPushButton::clicked, this, &CEngineDatabaseSortController::okClicked);
    connect(dialog.cancelButton, &QPushButton::clicked, this, &CEngineDatabaseSortController::cancelClicked);
    connect(dialog.whatsThisButton, &QPushButton::clicked, this, &CEngineDatabaseSortController::whatsThis);
    connect(this, &CEngineDatabaseSortController::cancelTheSort, &dialog, &QDialog::reject);
    connect(this, &CEngineDatabaseSortController::doTheSort, &dialog, &QDialog::accept);

    // The binders are children of the dialog and go with it.
    auto *primary = new UIComboBoxValue(&dialog, QString(), dialog.primarySortKeyCombo, &database->primarySortKey);
    auto *secondary =
        new UIComboBoxValue(&dialog, QString(), dialog.secondarySortKeyCombo, &database->secondarySortKey);
    m_binders = {primary, secondary};
    // This motor serves only to turn element names into indexes. A null element gives -1, so
    // "None" is stored as -1.
    const CEngine motor;
    for (const SortKey &key : kSortKeys)
        addSortKey(key.element ? motor.elementIndex(key.element) : -1, tr(key.text), primary, secondary);
    m_binders.append(new UICheckBoxValue(&dialog, QString(), dialog.ascendingOrderCheck, &database->sortAscending));
    // The settings are saved before the dialog can change them, so that Cancel can bring them
    // back. They are shown only after the lists have their items, so that a stored key has an
    // entry to select.
    saveOriginalValuesAll(m_binders);
    valueToGuiAll(m_binders);

    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The binders die with the local dialog, so the list must not keep their pointers beyond this
    // call.
    m_binders.clear();
    m_dialog = nullptr;
    return accepted;
}

void CEngineDatabaseSortController::whatsThis() {}

void CEngineDatabaseSortController::okClicked()
{
    guiToValueAll(m_binders);
    // The choice has already been copied, so this tests the new key. Returning without the signal
    // keeps the dialog open; a second key of -1 is accepted.
    if (m_database->primarySortKey == -1) {
        QzanPromptService::current()->message(m_dialog, QzanPromptService::Information, tr("Tarvel sort"),
                                              tr("In order to sort the engine records\nyou must select a primary "
                                                 "sort key."));
        return;
    }
    emit doTheSort();
}

void CEngineDatabaseSortController::cancelClicked()
{
    restoreOriginalValuesAll(m_binders);
    emit cancelTheSort();
}
