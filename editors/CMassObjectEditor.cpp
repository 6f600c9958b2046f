/*
 * Builds the mass object form, then applies the caller's modality.
 */
#include "editors/CMassObjectEditor.h"

CMassObjectEditor::CMassObjectEditor(QWidget *parent, const char *, bool modal, Qt::WindowFlags flags)
    : CComponentEditorDlg(parent, flags)
{
    setupUi(this);
    setModal(modal);
}
