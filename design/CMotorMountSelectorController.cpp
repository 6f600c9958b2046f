/*
 * Connects the selector's buttons, fills its table and runs it modally. OK recalculates the tubes
 * and then emits changesAccepted, which closes the dialog; Cancel emits changesDiscarded, which
 * rejects it, and the rejection makes the table restore its marks. The controller's own signals
 * thus drive the dialog only while exec runs.
 */
#include "design/CMotorMountSelectorController.h"

#include "design/CMotorMountSelectorDlg.h"
#include "design/CMotorMountTable.h"

#include <QScopedValueRollback>
#include <QWhatsThis>

#include <memory>

int CMotorMountSelectorController::exec(QWidget *parent, CRocket *rocket)
{
    if (!rocket)
        return QDialog::Rejected;
    std::unique_ptr<CMotorMountSelectorDlg> dialog(new CMotorMountSelectorDlg(parent));
    // Declared after the dialog and so destroyed before it: m_dialog gets its former value back
    // before the dialog is deleted, on every way out.
    QScopedValueRollback<CMotorMountSelectorDlg *> running(m_dialog, dialog.get());
    connect(dialog->buttonOk, &QPushButton::clicked, this, &CMotorMountSelectorController::okClicked);
    connect(dialog->buttonCancel, &QPushButton::clicked, this, &CMotorMountSelectorController::cancelClicked);
    connect(dialog->buttonHelp, &QPushButton::clicked, this, &CMotorMountSelectorController::showHelp);
    connect(dialog->whatsThisButton, &QToolButton::clicked, this, &CMotorMountSelectorController::whatsThis);
    connect(this, &CMotorMountSelectorController::changesAccepted, dialog.get(), &QDialog::accept);
    connect(this, &CMotorMountSelectorController::changesDiscarded, dialog.get(), &QDialog::reject);
    // Closing the window by its frame or Escape discards too.
    connect(dialog.get(), &QDialog::rejected, dialog->motorMountTable, &CMotorMountTable::restoreMarks);
    dialog->motorMountTable->setRocket(rocket);
    dialog->motorMountTable->fillTable();
    const int result = runDialog();
    disconnect(this, nullptr, dialog.get(), nullptr);
    return result;
}

int CMotorMountSelectorController::runDialog()
{
    return m_dialog->exec();
}

void CMotorMountSelectorController::whatsThis()
{
    QWhatsThis::enterWhatsThisMode();
}

void CMotorMountSelectorController::showHelp()
{
    emit helpRequested(QString::fromLatin1(HelpPage));
}

void CMotorMountSelectorController::okClicked()
{
    // The tubes are recalculated before the signal, as that signal accepts the dialog.
    if (m_dialog)
        m_dialog->motorMountTable->commitMarks();
    emit changesAccepted();
}

void CMotorMountSelectorController::cancelClicked()
{
    // The marks are not touched here: reject() emits rejected, and that runs restoreMarks.
    emit changesDiscarded();
}
