/*
 * Builds the inside tube form, then applies the caller's modality.
 */
#include "editors/CInsideTubeEditor.h"

CInsideTubeEditor::CInsideTubeEditor(QWidget *parent, const char *, bool modal, Qt::WindowFlags flags)
    : CComponentEditorDlg(parent, flags)
{
    setupUi(this);
    setModal(modal);
}
