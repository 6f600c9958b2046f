/*
 * Builds the save form's widgets from its generated Ui class.
 */
#include "dbtools/OXDatabaseSave.h"

OXDatabaseSave::OXDatabaseSave(QWidget *parent, const char *, bool) : QDialog(parent)
{
    setupUi(this);
}
