/*
 * Builds the external pod form, then applies the caller's modality.
 */
#include "editors/CExternalPodEditor.h"

CExternalPodEditor::CExternalPodEditor(QWidget *parent, const char *, bool modal, Qt::WindowFlags flags)
    : CComponentEditorDlg(parent, flags)
{
    setupUi(this);
    setModal(modal);
}
