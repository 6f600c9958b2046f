/*
 * Offers the editor's manufacturer names in a combo box and hands the chosen one back. The buttons
 * go through the slots and signals to accept or reject, and exec copies the name out only after an
 * accepted run.
 */
#include "tarvel/CReplaceMfgNameController.h"

#include "foundation/widgets/UIComboBoxValue.h"
#include "tarvel/CReplaceMfgName.h"
#include "tarvel/MainScreen.h"
#include "tarvel/TarvelController.h"

CReplaceMfgNameController::CReplaceMfgNameController() = default;

CReplaceMfgNameController::~CReplaceMfgNameController() = default;

bool CReplaceMfgNameController::exec(TarvelController *editor, QString &result)
{
    m_newName = QStringLiteral("");
    CReplaceMfgName dialog(editor->mainWindow());
    m_dialog = &dialog;
    connect(dialog.buttonOk, &QPushButton::clicked, this, &CReplaceMfgNameController::okClicked);
    connect(dialog.buttonCancel, &QPushButton::clicked, this, &CReplaceMfgNameController::cancelClicked);
    connect(this, &CReplaceMfgNameController::changeNames, &dialog, &QDialog::accept);
    connect(this, &CReplaceMfgNameController::keepNames, &dialog, &QDialog::reject);
    // The binder works on m_newName and not on result, so a cancelled dialog leaves the caller's
    // string untouched.
    auto *names = new UIComboBoxValue(this, QString(), dialog.NewMfgNameCombo, &m_newName);
    m_binders.append(names);
    editor->fillManufacturerCombo(names);
    valueToGuiAll(m_binders);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (accepted) {
        // The combo box is read after exec has returned but while the local dialog still exists.
        guiToValueAll(m_binders);
        result = m_newName;
    }
    m_dialog = nullptr;
    return accepted;
}

void CReplaceMfgNameController::okClicked()
{
    emit changeNames();
}

void CReplaceMfgNameController::cancelClicked()
{
    emit keepNames();
}
