#include "dbtools/COXDatabaseImportDlg.h"

COXDatabaseImportDlg::COXDatabaseImportDlg(QWidget *parent, const char *name, bool modal) : QDialog(parent)
{
    setupUi(this);
    if (name)
        setObjectName(QString::fromLatin1(name));
    setModal(modal);
}
