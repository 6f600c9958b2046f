/*
 * Builds the tube fin form first, then applies the caller's modality.
 */
#include "editors/CTubeFinEditor.h"

CTubeFinEditor::CTubeFinEditor(QWidget *parent, const char *, bool modal, Qt::WindowFlags flags)
    : CComponentEditorDlg(parent, flags)
{
    setupUi(this);
    setModal(modal);
}
