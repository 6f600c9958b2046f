#include "simsetup/CWindTable.h"

CWindTable::CWindTable(QWidget *parent, const char *name)
    : QzanTable(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}
