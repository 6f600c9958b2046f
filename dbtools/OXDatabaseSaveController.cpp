/*
 * Runs the save dialog, whose three edits start with a component's texts and can be overwritten
 * one by one from a clicked database record. The three text members serve two purposes in turn:
 * while the dialog is open they hold the clicked record's texts, the source for the copy buttons,
 * and OK replaces them with the contents of the edits. They are therefore a result only after an
 * accepted run; a cancelled one can leave a record's texts in them.
 */
#include "dbtools/OXDatabaseSaveController.h"

#include "dbtools/OXDatabaseSave.h"
#include "foundation/widgets/WholeText.h"
#include "model/CRocketPart.h"

OXDatabaseSaveController::OXDatabaseSaveController(QWidget *parent, const char *name, bool modal)
    : m_dialog(new OXDatabaseSave(parent, name, modal))
{
    connect(m_dialog->copyPartMfg, &QPushButton::clicked, this, &OXDatabaseSaveController::copyPartMfgClicked);
    connect(m_dialog->copyPartNo, &QPushButton::clicked, this, &OXDatabaseSaveController::copyPartNoClicked);
    connect(m_dialog->copyPartDesc, &QPushButton::clicked, this, &OXDatabaseSaveController::copyPartDescClicked);
    connect(m_dialog->okButton, &QPushButton::clicked, this, &OXDatabaseSaveController::okClicked);
    connect(m_dialog->cancelButton, &QPushButton::clicked, this, &OXDatabaseSaveController::cancelClicked);
    // okClicked() stores the edits before it emits, so the texts are ready when the dialog closes.
    connect(this, &OXDatabaseSaveController::saveDatabaseRecord, m_dialog, &QDialog::accept);
    connect(this, &OXDatabaseSaveController::cancelSaveDatabaseRecord, m_dialog, &QDialog::reject);
    // The signal carries two arguments and the slot takes four; a connection to a member function
    // ignores default arguments, so the lambda supplies them.
    connect(m_dialog->table, &QTableWidget::cellClicked, this,
            [this](int row, int column) { recordClicked(row, column); });
}

OXDatabaseSaveController::~OXDatabaseSaveController()
{
    delete m_dialog;
}

int OXDatabaseSaveController::execDialog(CRocketPart *part)
{
    // Until a record is clicked, the members hold nothing or the texts of an earlier run, which
    // must not be copied.
    for (QPushButton *copy : {m_dialog->copyPartMfg, m_dialog->copyPartNo, m_dialog->copyPartDesc})
        copy->setEnabled(false);
    // Without a component the edits keep what they already show.
    if (part) {
        WholeText::show(*m_dialog->compPartMfgEdit, part->partMfg(), ShownLength::Line);
        WholeText::show(*m_dialog->compPartNoEdit, part->partNo(), ShownLength::Line);
        WholeText::show(*m_dialog->compPartDescEdit, part->partDesc(), ShownLength::Line);
    }
    return m_dialog->exec() == QDialog::Accepted ? 1 : 0;
}

void OXDatabaseSaveController::recordClicked(int row, int, int, const QPoint &)
{
    // Relies on the caller's grid having manufacturer, part number and description in columns 0, 1
    // and 2.
    m_manufacturer = WholeText::of(m_dialog->table->item(row, 0));
    m_partNumber = WholeText::of(m_dialog->table->item(row, 1));
    m_description = WholeText::of(m_dialog->table->item(row, 2));
    for (QPushButton *copy : {m_dialog->copyPartMfg, m_dialog->copyPartNo, m_dialog->copyPartDesc})
        copy->setEnabled(true);
}

void OXDatabaseSaveController::okClicked()
{
    m_manufacturer = WholeText::of(*m_dialog->compPartMfgEdit);
    m_partNumber = WholeText::of(*m_dialog->compPartNoEdit);
    m_description = WholeText::of(*m_dialog->compPartDescEdit);
    emit saveDatabaseRecord();
}

void OXDatabaseSaveController::cancelClicked()
{
    emit cancelSaveDatabaseRecord();
}

void OXDatabaseSaveController::copyPartMfgClicked()
{
    WholeText::show(*m_dialog->compPartMfgEdit, m_manufacturer, ShownLength::Line);
}

void OXDatabaseSaveController::copyPartNoClicked()
{
    WholeText::show(*m_dialog->compPartNoEdit, m_partNumber, ShownLength::Line);
}

void OXDatabaseSaveController::copyPartDescClicked()
{
    WholeText::show(*m_dialog->compPartDescEdit, m_description, ShownLength::Line);
}
