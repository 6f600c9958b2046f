/*
 * Runs the database edit dialog for a material or parts database and turns its button clicks into
 * calls on the grid. run() wires the buttons, gives the database to the grid, restores the
 * settings and builds the columns before the dialog opens. OK and Cancel do not close the dialog
 * themselves: okClicked() emits editsSaved once the grid has saved, cancelClicked() emits
 * editsCanceled, and these signals accept or reject the dialog. The slots that work on the grid
 * use m_dialog without a check, so they need a running dialog.
 */
#include "dbtools/COXDatabaseEditController.h"

#include "appstate/COrvexGlobal.h"
#include "dbtools/COXDatabaseEditDlg.h"
#include "dbtools/COXDatabaseTable.h"
#include "foundation/QzanConfigFile.h"
#include "foundation/QzanPromptService.h"

#include <memory>

COXDatabaseEditController::COXDatabaseEditController() = default;

COXDatabaseEditController::~COXDatabaseEditController() = default;

int COXDatabaseEditController::editMaterialDatabase(QWidget *parent, COXDatabase *database)
{
    return run(parent, database, true);
}

int COXDatabaseEditController::editPartsDatabase(QWidget *parent, COXDatabase *database)
{
    return run(parent, database, false);
}

int COXDatabaseEditController::run(QWidget *parent, COXDatabase *database, bool material)
{
    std::unique_ptr<COXDatabaseEditDlg> dialog(new COXDatabaseEditDlg(parent, "COXDatabaseEditDlg", true));
    m_dialog = dialog.get();
    connect(dialog->buttonOk, &QPushButton::clicked, this, &COXDatabaseEditController::okClicked);
    connect(dialog->buttonCancel, &QPushButton::clicked, this, &COXDatabaseEditController::cancelClicked);
    connect(this, &COXDatabaseEditController::editsCanceled, dialog.get(), &QDialog::reject);
    connect(this, &COXDatabaseEditController::editsSaved, dialog.get(), &QDialog::accept);
    connect(dialog->buttonAdd, &QPushButton::clicked, this, &COXDatabaseEditController::addNew);
    connect(dialog->buttonDelete, &QPushButton::clicked, this, &COXDatabaseEditController::deleteSelected);
    connect(dialog->buttonEdit, &QPushButton::clicked, this, &COXDatabaseEditController::editSelected);
    connect(dialog->buttonDone, &QPushButton::clicked, this, &COXDatabaseEditController::doneSelected);
    connect(dialog->databaseTable, &QTableWidget::cellDoubleClicked, this, &COXDatabaseEditController::editRow);
    // Nothing is being edited yet; setEditing() later swaps Done with Edit.
    dialog->buttonDone->hide();
    if (material)
        dialog->databaseTable->setMaterialDatabase(database);
    else
        dialog->databaseTable->setPartsDatabase(database);
    // The database's parent widget is the dialog while it runs and goes back to the caller's
    // widget below, before the dialog is destroyed.
    if (database)
        database->setParentWidget(dialog.get());
    prepareTable();
    // A file the grid cannot read has been named; it is not opened.
    const bool readable = !dialog->databaseTable->isUnreadable();
    // An unreadable file skips exec() and gives 0, the same result as Cancel.
    const int result = readable && dialog->exec() == QDialog::Accepted ? 1 : 0;
    if (result)
        saveTableSettings();
    if (database)
        database->setParentWidget(parent);
    // The controller can run again with a new dialog, so its signals are unhooked from this one
    // before it is destroyed at the return.
    disconnect(this, nullptr, dialog.get(), nullptr);
    m_dialog = nullptr;
    return result;
}

void COXDatabaseEditController::prepareTable()
{
    restoreTableSettings();
    m_dialog->databaseTable->buildEditableColumns();
}

void COXDatabaseEditController::restoreTableSettings()
{
    QzanConfigFile *settings = theOrvexGlobal ? theOrvexGlobal->settings() : nullptr;
    if (!settings)
        return;
    QString name;
    m_dialog->databaseTable->settingsName(name);
    m_dialog->databaseTable->restoreSettings(settings);
    QPoint position;
    QSize size;
    // Without a stored geometry the dialog keeps the place and size it has.
    if (settings->getWindowGeometry(name, position, size)) {
        m_dialog->move(position);
        m_dialog->resize(size);
    }
}

void COXDatabaseEditController::saveTableSettings()
{
    QzanConfigFile *settings = theOrvexGlobal ? theOrvexGlobal->settings() : nullptr;
    if (!settings || !m_dialog)
        return;
    QString name;
    m_dialog->databaseTable->settingsName(name);
    m_dialog->databaseTable->saveSettings(settings);
    settings->setWindowGeometry(name, m_dialog->pos(), m_dialog->size());
}

void COXDatabaseEditController::okClicked()
{
    // The settings are stored even when saveAll() then returns false and the dialog stays open.
    saveTableSettings();
    if (m_dialog->databaseTable->saveAll())
        emit editsSaved();
}

void COXDatabaseEditController::cancelClicked()
{
    emit editsCanceled();
}

void COXDatabaseEditController::deleteSelected()
{
    m_dialog->databaseTable->deleteSelectedRows();
}

void COXDatabaseEditController::editSelected()
{
    if (m_dialog->databaseTable->editSelectedRows()) {
        setEditing(true);
        return;
    }
    QzanPromptService::current()->message(m_dialog, QzanPromptService::Warning, tr("Orvex"),
                                          tr("Please select at least one row to edit"));
}

void COXDatabaseEditController::editRow(int row)
{
    COXDatabaseTable *table = m_dialog->databaseTable;
    if (!table->isEditable())
        return;
    // A row that is already selected is left alone, so a double click inside a selection of
    // several rows edits them all; otherwise the clicked row is selected first.
    if (!table->selectionModel()->isRowSelected(row, QModelIndex()))
        table->selectRow(row);
    editSelected();
}

void COXDatabaseEditController::doneSelected()
{
    m_dialog->databaseTable->commitEdits();
    setEditing(false);
}

void COXDatabaseEditController::addNew()
{
    m_dialog->databaseTable->addRow();
}

// Switches the buttons between the two states. While rows are edited, OK, Add and Delete are
// disabled, so Done has to commit the edits before OK can save the table. Cancel stays available.
void COXDatabaseEditController::setEditing(bool editing)
{
    m_dialog->buttonDone->setVisible(editing);
    m_dialog->buttonEdit->setVisible(!editing);
    m_dialog->buttonAdd->setEnabled(!editing);
    m_dialog->buttonDelete->setEnabled(!editing);
    m_dialog->buttonOk->setEnabled(!editing);
}
