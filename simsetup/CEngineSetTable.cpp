#include "simsetup/CEngineSetTable.h"

CEngineSetTable::CEngineSetTable(QWidget *parent, const char *name)
    : QzanTable(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}
