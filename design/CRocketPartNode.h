#pragma once

#include "model/CRocketPart.h"

#include <QTreeWidgetItem>

class QTreeWidget;

// A node of the component tree: a stage node (stage value 1 the sustainer's list Stage3Parts,
// 2 Stage2Parts, 3 Stage1Parts) or a part node (stage value 0) of one part of the design. The node
// points at the part and the stage list without owning them.
class CRocketPartNode : public QTreeWidgetItem
{
public:
    // A part node, appended as the last child of parent; a hidden part's text ends in "(Hidden)".
    CRocketPartNode(QTreeWidgetItem *parent, CRocketPart *part, const QString &text);
    // A stage node, appended as the last top-level node of the tree.
    CRocketPartNode(QTreeWidget *tree, int stageValue, const QString &text);

    virtual void clearNode();
    // The node's picture by stage value or by the kind of its part.
    virtual void updateIcon();

    int stageValue() const { return m_stageValue; }
    bool isStageNode() const { return m_stageValue != 0; }
    // Null for a stage node.
    CRocketPart *part() const { return m_pCRocketPart; }
    // The list shown under a stage node; null for a part node.
    CRocketPartList *stageList() const { return m_stageList; }
    void setStageList(CRocketPartList *list) { m_stageList = list; }

    // The stage node at the top of the node's branch (the node itself for a stage node).
    CRocketPartNode *stageNode();

    CRocketPart *m_pCRocketPart = nullptr;

private:
    int m_stageValue = 0;
    CRocketPartList *m_stageList = nullptr;
};
