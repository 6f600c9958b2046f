#include "editors/CGPointTable.h"

CGPointTable::CGPointTable(QWidget *parent, Qt::WindowFlags)
    : QzanTable(parent)
{
}
