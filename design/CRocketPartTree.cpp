#include "design/CRocketPartTree.h"

#include "design/CRocketPartNode.h"

#include <QEvent>

CRocketPartTree::CRocketPartTree(QWidget *parent)
    : QTreeWidget(parent)
{
    installEventFilter(this);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QTreeWidget::itemSelectionChanged, this, QOverload<>::of(&CRocketPartTree::trackSelectionChange));
    connect(this, &QTreeWidget::itemClicked, this,
            QOverload<QTreeWidgetItem *, int>::of(&CRocketPartTree::trackSelectionChange));
    connect(this, &QWidget::customContextMenuRequested, this, &CRocketPartTree::contextMenuRequested);
}

void CRocketPartTree::forgetCurrentNode()
{
    m_currentNode = nullptr;
    m_contextPosition = QPoint();
    m_contextColumn = 0;
}

CRocketPartNode *CRocketPartTree::findPartItem(const CRocketPart *part) const
{
    if (!part)
        return nullptr;
    const QList<QTreeWidgetItem *> nodes =
        findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive, 0);
    for (QTreeWidgetItem *item : nodes) {
        auto *node = static_cast<CRocketPartNode *>(item);
        if (node->part() == part)
            return node;
    }
    return nullptr;
}

bool CRocketPartTree::selectNode(int which, const CRocketPart *part)
{
    QTreeWidgetItem *node = nullptr;
    if (which == 0)
        node = findPartItem(part);
    else if (which >= 1 && which <= 3)
        node = topLevelItem(which - 1);
    if (!node)
        return false;
    setCurrentItem(node);
    return true;
}

bool CRocketPartTree::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::WindowDeactivate)
        emit partTreeLostFocus();
    return QTreeWidget::eventFilter(watched, event);
}

void CRocketPartTree::trackSelectionChange(QTreeWidgetItem *, int)
{
    trackSelectionChange();
}

void CRocketPartTree::trackSelectionChange()
{
    m_currentNode = static_cast<CRocketPartNode *>(currentItem());
    if (m_currentNode && m_currentNode->part())
        emit partSelected(m_currentNode->part(), false);
    emit stateChanged();
}

void CRocketPartTree::contextMenuRequested(const QPoint &pos)
{
    m_contextPosition = pos;
    m_contextColumn = 0;
    emit displayContextMenu();
}

void CRocketPartTree::renderPartSelected(CRocketPart *pPart, bool fEditWindow)
{
    if (pPart) {
        if (CRocketPartNode *node = findPartItem(pPart))
            setCurrentItem(node);
    }
    if (fEditWindow)
        emit editSelected(currentItem(), 0);
}
