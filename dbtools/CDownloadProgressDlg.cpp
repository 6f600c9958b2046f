/*
 * Builds the form's widgets in the constructor, ready for callers to use.
 */
#include "dbtools/CDownloadProgressDlg.h"

CDownloadProgressDlg::CDownloadProgressDlg(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
}
