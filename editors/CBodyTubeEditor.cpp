/*
 * Builds the body tube form; the modal argument overrides the form's.
 */
#include "editors/CBodyTubeEditor.h"

CBodyTubeEditor::CBodyTubeEditor(QWidget *parent, const char *, bool modal, Qt::WindowFlags flags)
    : CComponentEditorDlg(parent, flags)
{
    setupUi(this);
    setModal(modal);
}
