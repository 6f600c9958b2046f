/*
 * Builds the ring tail form; the modal argument overrides the form's.
 */
#include "editors/CRingTailEditor.h"

CRingTailEditor::CRingTailEditor(QWidget *parent, const char *, bool modal, Qt::WindowFlags flags)
    : CComponentEditorDlg(parent, flags)
{
    setupUi(this);
    setModal(modal);
}
