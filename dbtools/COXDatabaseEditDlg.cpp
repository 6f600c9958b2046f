/*
 * Builds the database editor's form as a child of its parent.
 */
#include "dbtools/COXDatabaseEditDlg.h"

COXDatabaseEditDlg::COXDatabaseEditDlg(QWidget *parent, const char *, bool) : QDialog(parent)
{
    setupUi(this);
}
