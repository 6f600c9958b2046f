/*
 * Builds the free-form fin set form, then applies the caller's modality.
 */
#include "editors/CCustomFinSetEditor.h"

CCustomFinSetEditor::CCustomFinSetEditor(QWidget *parent, const char *, bool modal, Qt::WindowFlags flags)
    : CComponentEditorDlg(parent, flags)
{
    setupUi(this);
    setModal(modal);
}
