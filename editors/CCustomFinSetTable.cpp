#include "editors/CCustomFinSetTable.h"

CCustomFinSetTable::CCustomFinSetTable(QWidget *parent, Qt::WindowFlags)
    : QTableWidget(parent)
{
}
