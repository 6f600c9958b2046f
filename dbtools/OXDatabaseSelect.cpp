/*
 * Builds the select form's widgets from its generated Ui class.
 */
#include "dbtools/OXDatabaseSelect.h"

OXDatabaseSelect::OXDatabaseSelect(QWidget *parent, const char *, bool) : QDialog(parent)
{
    setupUi(this);
}
