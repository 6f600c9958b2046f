/*
 * Builds the parachute form, then applies the caller's chosen modality.
 */
#include "editors/CParachuteEditor.h"

CParachuteEditor::CParachuteEditor(QWidget *parent, const char *, bool modal, Qt::WindowFlags flags)
    : CComponentEditorDlg(parent, flags)
{
    setupUi(this);
    setModal(modal);
}
