/*
 * Builds the size survey's widgets from the generated form class.
 */
#include "design/CScaleByBodyDlg.h"

CScaleByBodyDlg::CScaleByBodyDlg(QWidget *parent, const char *, bool, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
}
