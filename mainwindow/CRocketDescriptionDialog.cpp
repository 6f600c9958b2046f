/*
 * Creates the form's widgets; their texts come from outside.
 */
#include "mainwindow/CRocketDescriptionDialog.h"

CRocketDescriptionDialog::CRocketDescriptionDialog(QWidget *parent, const char *, bool, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
}
