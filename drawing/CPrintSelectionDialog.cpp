#include "drawing/CPrintSelectionDialog.h"

CPrintSelectionDialog::CPrintSelectionDialog(QWidget *parent, const char *, bool, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
}
