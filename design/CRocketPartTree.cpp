#include "design/CRocketPartTree.h"

CRocketPartTree::CRocketPartTree(QWidget *parent)
    : QTreeWidget(parent)
{
}
