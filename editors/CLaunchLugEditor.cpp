/*
 * Builds the launch lug form; the modal argument overrides the form's.
 */
#include "editors/CLaunchLugEditor.h"

CLaunchLugEditor::CLaunchLugEditor(QWidget *parent, const char *, bool modal, Qt::WindowFlags flags)
    : CComponentEditorDlg(parent, flags)
{
    setupUi(this);
    setModal(modal);
}
