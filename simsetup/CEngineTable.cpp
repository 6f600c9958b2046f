#include "simsetup/CEngineTable.h"

CEngineTable::CEngineTable(QWidget *parent, const char *name)
    : QzanTable(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}
