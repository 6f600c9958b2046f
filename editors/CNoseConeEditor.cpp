/*
 * Builds the nose cone form; the modal argument overrides the form's.
 */
#include "editors/CNoseConeEditor.h"

CNoseConeEditor::CNoseConeEditor(QWidget *parent, const char *, bool modal, Qt::WindowFlags flags)
    : CComponentEditorDlg(parent, flags)
{
    setupUi(this);
    setModal(modal);
}
