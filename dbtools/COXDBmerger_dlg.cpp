/*
 * Builds the merger's form, with an optional object name and modality.
 */
#include "dbtools/COXDBmerger_dlg.h"

COXDBmerger_dlg::COXDBmerger_dlg(QWidget *parent, const char *name, bool modal) : QDialog(parent)
{
    setupUi(this);
    if (name)
        setObjectName(QString::fromLatin1(name));
    setModal(modal);
}
