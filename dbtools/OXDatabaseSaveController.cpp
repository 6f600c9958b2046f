#include "dbtools/OXDatabaseSaveController.h"

#include "dbtools/OXDatabaseSave.h"
#include "model/CRocketPart.h"

namespace {

QString cellText(const QTableWidget &table, int row, int column)
{
    const QTableWidgetItem *item = table.item(row, column);
    return item ? item->text() : QString();
}

} // namespace

OXDatabaseSaveController::OXDatabaseSaveController(QWidget *parent, const char *name, bool modal)
    : m_dialog(new OXDatabaseSave(parent, name, modal))
{
    connect(m_dialog->copyPartMfg, &QPushButton::clicked, this, &OXDatabaseSaveController::copyPartMfgClicked);
    connect(m_dialog->copyPartNo, &QPushButton::clicked, this, &OXDatabaseSaveController::copyPartNoClicked);
    connect(m_dialog->copyPartDesc, &QPushButton::clicked, this, &OXDatabaseSaveController::copyPartDescClicked);
    connect(m_dialog->okButton, &QPushButton::clicked, this, &OXDatabaseSaveController::okClicked);
    connect(m_dialog->cancelButton, &QPushButton::clicked, this, &OXDatabaseSaveController::cancelClicked);
    connect(this, &OXDatabaseSaveController::saveDatabaseRecord, m_dialog, &QDialog::accept);
    connect(this, &OXDatabaseSaveController::cancelSaveDatabaseRecord, m_dialog, &QDialog::reject);
    connect(m_dialog->table, &QTableWidget::cellClicked, this,
            [this](int row, int column) { recordClicked(row, column); });
}

OXDatabaseSaveController::~OXDatabaseSaveController()
{
    delete m_dialog;
}

int OXDatabaseSaveController::execDialog(CRocketPart *part)
{
    for (QPushButton *copy : {m_dialog->copyPartMfg, m_dialog->copyPartNo, m_dialog->copyPartDesc})
        copy->setEnabled(false);
    if (part) {
        m_dialog->compPartMfgEdit->setText(part->partMfg());
        m_dialog->compPartNoEdit->setText(part->partNo());
        m_dialog->compPartDescEdit->setText(part->partDesc());
    }
    return m_dialog->exec() == QDialog::Accepted ? 1 : 0;
}

void OXDatabaseSaveController::recordClicked(int row, int, int, const QPoint &)
{
    m_manufacturer = cellText(*m_dialog->table, row, 0);
    m_partNumber = cellText(*m_dialog->table, row, 1);
    m_description = cellText(*m_dialog->table, row, 2);
    for (QPushButton *copy : {m_dialog->copyPartMfg, m_dialog->copyPartNo, m_dialog->copyPartDesc})
        copy->setEnabled(true);
}

void OXDatabaseSaveController::okClicked()
{
    m_manufacturer = m_dialog->compPartMfgEdit->text();
    m_partNumber = m_dialog->compPartNoEdit->text();
    m_description = m_dialog->compPartDescEdit->text();
    emit saveDatabaseRecord();
}

void OXDatabaseSaveController::cancelClicked()
{
    emit cancelSaveDatabaseRecord();
}

void OXDatabaseSaveController::copyPartMfgClicked()
{
    m_dialog->compPartMfgEdit->setText(m_manufacturer);
}

void OXDatabaseSaveController::copyPartNoClicked()
{
    m_dialog->compPartNoEdit->setText(m_partNumber);
}

void OXDatabaseSaveController::copyPartDescClicked()
{
    m_dialog->compPartDescEdit->setText(m_description);
}
