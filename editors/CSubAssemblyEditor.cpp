/*
 * Builds the sub-assembly form; the modal argument overrides the form's own.
 */
#include "editors/CSubAssemblyEditor.h"

CSubAssemblyEditor::CSubAssemblyEditor(QWidget *parent, const char *, bool modal, Qt::WindowFlags flags)
    : CComponentEditorDlg(parent, flags)
{
    setupUi(this);
    setModal(modal);
}
