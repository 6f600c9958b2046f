/*
 * Runs the select dialog and keeps the number of the chosen record. A click or a move by the keys
 * stores the row's number and enables OK, while a double click stores it and closes the dialog at
 * once. Both ways of accepting go through selectionMade(). Cancel leaves the last stored number in
 * place, so the result of execDialog() has to be checked before the selection is used.
 */
#include "dbtools/OXDatabaseSelectController.h"

#include "dbtools/OXDatabaseSelect.h"

OXDatabaseSelectController::OXDatabaseSelectController(QWidget *parent, const char *name, bool modal)
    : m_dialog(new OXDatabaseSelect(parent, name, modal))
{
    connect(m_dialog->table, &QTableWidget::itemDoubleClicked, this, &OXDatabaseSelectController::recordSelected);
    connect(m_dialog->table, &QTableWidget::itemClicked, this, &OXDatabaseSelectController::recordClicked);
    // A row reached by the keys is chosen as a click chooses it; Return then takes it through OK.
    connect(m_dialog->table, &QzanTable::rowReachedByKeys, this,
            [this](int row) { recordClicked(m_dialog->table->item(row, 0)); });
    connect(this, &OXDatabaseSelectController::selectionMade, m_dialog, &QDialog::accept);
    connect(m_dialog->cancelButton, &QPushButton::clicked, m_dialog, &QDialog::reject);
    connect(m_dialog->okButton, &QPushButton::clicked, this, &OXDatabaseSelectController::okClicked);
}

OXDatabaseSelectController::~OXDatabaseSelectController()
{
    delete m_dialog;
}

int OXDatabaseSelectController::execDialog()
{
    m_selection = -1;
    // The button stays off until recordClicked() has stored a number, so it cannot accept the -1
    // set above.
    m_dialog->okButton->setEnabled(false);
    return m_dialog->exec() == QDialog::Accepted ? 1 : 0;
}

void OXDatabaseSelectController::hideOption()
{
    m_dialog->DBSelectOnNewCheck->hide();
}

void OXDatabaseSelectController::recordSelected(QTableWidgetItem *item)
{
    if (!item)
        return;
    m_selection = item->data(Qt::UserRole).toInt();
    emit selectionMade();
}

void OXDatabaseSelectController::recordClicked(QTableWidgetItem *item)
{
    // The grid gives null for a row without an item in its first column; the earlier choice then
    // stands.
    if (!item)
        return;
    m_dialog->okButton->setEnabled(true);
    m_selection = item->data(Qt::UserRole).toInt();
}

void OXDatabaseSelectController::okClicked()
{
    emit selectionMade();
}
