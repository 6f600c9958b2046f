/*
 * Builds the import form; initOrvexImages() runs before setupUi() so the images come first.
 */
#include "dbtools/COXDatabaseImportDlg.h"

#include "appwidgets/OrvexImages.h"

COXDatabaseImportDlg::COXDatabaseImportDlg(QWidget *parent, const char *name, bool modal) : QDialog(parent)
{
    initOrvexImages();
    setupUi(this);
    if (name)
        setObjectName(QString::fromLatin1(name));
    setModal(modal);
}
