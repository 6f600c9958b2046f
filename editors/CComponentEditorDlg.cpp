/*
 * Turns accept and reject into signals without calling QDialog's versions, which would hide the
 * dialog.
 */
#include "editors/CComponentEditorDlg.h"

#include "editors/EditorImages.h"

CComponentEditorDlg::CComponentEditorDlg(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    initEditorImages();
}

void CComponentEditorDlg::accept()
{
    emit acceptRequested();
}

void CComponentEditorDlg::reject()
{
    emit rejectRequested();
}
