/*
 * Builds the fin set form; the modal argument overrides the form's.
 */
#include "editors/CFinSetEditor.h"

CFinSetEditor::CFinSetEditor(QWidget *parent, const char *, bool modal, Qt::WindowFlags flags)
    : CComponentEditorDlg(parent, flags)
{
    setupUi(this);
    setModal(modal);
}
