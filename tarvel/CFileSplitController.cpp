/*
 * Edits the split settings of the editor in place while a sample file name follows each edit. exec
 * binds the form's fields to the settings, saves the old values and runs the dialog. Typing copies
 * the fields into the settings and refreshes the sample, and the result of the dialog decides
 * whether the settings are kept or put back.
 */
#include "tarvel/CFileSplitController.h"

#include "foundation/widgets/UICheckBoxValue.h"
#include "foundation/widgets/UIComboBoxValue.h"
#include "foundation/widgets/UIEditValue.h"
#include "motors/CEngineDatabase.h"
#include "tarvel/CFileSplitDlg.h"
#include "tarvel/TarvelController.h"

CFileSplitController::CFileSplitController() = default;

CFileSplitController::~CFileSplitController() = default;

bool CFileSplitController::exec(QWidget *parent, TarvelController *editor)
{
    CFileSplitDlg dialog(parent);
    m_dialog = &dialog;
    connect(dialog.buttonOk, &QPushButton::clicked, this, &CFileSplitController::okClicked);
    connect(dialog.buttonCancel, &QPushButton::clicked, this, &CFileSplitController::cancelClicked);
    connect(this, &CFileSplitController::changesSaved, &dialog, &QDialog::accept);
    connect(this, &CFileSplitController::changesDiscarded, &dialog, &QDialog::reject);
    m_editor = editor;
    if (editor->database())
        dialog.fileToSplitEdit->setText(editor->database()->fileName());

    // Binders belong to the controller and outlast a run, so those of the previous run are deleted
    // before new ones are made.
    qDeleteAll(m_binders);
    m_binders.clear();
    auto *fileType = new UIComboBoxValue(this, QString(), dialog.splitFileTypeCombo, &editor->splitFileType);
    fileType->addIntItem(tr("RASP/WRASP (.eng)"), 0);
    fileType->addIntItem(tr("Orvex (.oxe)"), 1);
    m_binders = {new UIEditValue(this, QString(), dialog.pathEdit, &editor->splitOutputPath),
                 fileType,
                 new UIEditValue(this, QString(), dialog.prefixEdit, &editor->splitPrefix),
                 new UIEditValue(this, QString(), dialog.delimiter1, &editor->splitDelimiter1),
                 new UICheckBoxValue(this, QString(), dialog.includeMmfgCheck, &editor->splitIncludeManufacturer),
                 new UIEditValue(this, QString(), dialog.delimiter2, &editor->splitDelimiter2)};
    // Every change is taken at once, so that the example follows the typing.
    for (UIDataMapBase *binder : qAsConst(m_binders))
        connect(binder, &UIDataMapBase::valueChanged, this, &CFileSplitController::refreshUIFeedback);
    // textEdited is sent for typing but not for setText, so filling the fields below does not
    // write back into the settings.
    for (QLineEdit *edit : {dialog.pathEdit, dialog.prefixEdit, dialog.delimiter1, dialog.delimiter2})
        connect(edit, &QLineEdit::textEdited, this, [this]() {
            guiToValueAll(m_binders);
            refreshUIFeedback();
        });
    saveOriginalValuesAll(m_binders);
    valueToGuiAll(m_binders);
    // Filling the fields does not pass through textEdited, so the first sample is made here.
    refreshUIFeedback();

    // Restoring here rather than in cancelClicked also covers Escape and the close box, which
    // reject the dialog without that slot.
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (accepted)
        guiToValueAll(m_binders);
    else
        restoreOriginalValuesAll(m_binders);
    m_dialog = nullptr;
    return accepted;
}

void CFileSplitController::okClicked()
{
    emit changesSaved();
}

void CFileSplitController::cancelClicked()
{
    emit changesDiscarded();
}

void CFileSplitController::refreshUIFeedback()
{
    // Outside exec there is no dialog to write to, since m_dialog is null then.
    if (!m_dialog || !m_editor)
        return;
    m_dialog->exampleFileName->setText(
        QStringLiteral("\"%1\"").arg(m_editor->splitFileName(QStringLiteral("Ambrix"), QStringLiteral("C6"))));
}
