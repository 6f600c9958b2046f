#include "design/CRocketPartTree.h"

CRocketPartTree::CRocketPartTree(QWidget *parent)
    : QTreeWidget(parent)
{
}

void CRocketPartTree::renderPartSelected(CRocketPart *, bool)
{
}
