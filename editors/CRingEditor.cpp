/*
 * Builds the shared ring form, then applies the caller's modality.
 */
#include "editors/CRingEditor.h"

CRingEditor::CRingEditor(QWidget *parent, const char *, bool modal, Qt::WindowFlags flags)
    : CComponentEditorDlg(parent, flags)
{
    setupUi(this);
    setModal(modal);
}
