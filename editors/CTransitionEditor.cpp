/*
 * Builds the transition form first, then applies the caller's modality.
 */
#include "editors/CTransitionEditor.h"

CTransitionEditor::CTransitionEditor(QWidget *parent, const char *, bool modal, Qt::WindowFlags flags)
    : CComponentEditorDlg(parent, flags)
{
    setupUi(this);
    setModal(modal);
}
