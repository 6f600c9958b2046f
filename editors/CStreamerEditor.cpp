/*
 * Builds the streamer form, then applies the caller's chosen modality.
 */
#include "editors/CStreamerEditor.h"

CStreamerEditor::CStreamerEditor(QWidget *parent, const char *, bool modal, Qt::WindowFlags flags)
    : CComponentEditorDlg(parent, flags)
{
    setupUi(this);
    setModal(modal);
}
