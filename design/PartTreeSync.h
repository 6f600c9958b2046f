#pragma once

#include <QList>
#include <QString>

class CRocketPart;
class CRocketPartNode;
class CRocketPartTree;

using CRocketPartList = QList<CRocketPart *>;

// Brings the part nodes of a component tree in line with the design: a node is found by its part
// (the tree's index), kept where it still belongs, moved or made where the design changed, and
// deleted with a part that is gone; a node's text and tool tip are made only where what they show
// of the part changed, its picture and expansion set only where they differ, the view asked for
// the expansion only of nodes placed anew. An edit so costs one walk of the design and the nodes it
// changed, not a new node or a look-up in the view for every part. Texts and tips as the component
// tree shows them: the part's name with its mass in the user's unit when masses are shown, the mass
// override state, and the total mass of a part's assembly.
class PartTreeSync
{
public:
    explicit PartTreeSync(CRocketPartTree &tree);

    // The part nodes under the node, one per part of the list and of its parts' trees, in order;
    // the grams of all of them.
    double syncList(CRocketPartNode *parent, const CRocketPartList &list);
    // Nodes were made, moved or deleted: the tree's shape changed.
    bool shapeChanged() const { return m_shapeChanged; }
    // The text of the part's node: its name, with its mass when masses are shown.
    QString partText(const CRocketPart &part) const;

private:
    // The rows of a list's nodes placed anew by placeNodes: from first up to end.
    struct PlacedRows
    {
        int first = 0;
        int end = 0;
    };

    QString massText(double grams) const;
    // syncList for nodes whose expansion the view forgot (a node above them placed anew) or not.
    double syncChildren(CRocketPartNode *parent, const CRocketPartList &list, bool expansionForgotten);
    // The children of the node are the nodes of the list's parts, in its order; the rows placed anew.
    PlacedRows placeNodes(CRocketPartNode *parent, const CRocketPartList &list);
    // The node shows its part and the part's attached parts; the grams of the part's assembly. The
    // view is asked for the node's expansion only when the node does not know it.
    double showPart(CRocketPartNode *node, CRocketPart *part, bool expansionForgotten);

    CRocketPartTree &m_tree;
    bool m_massesShown = false;
    int m_massUnit = 0;
    int m_decimals = 2;
    QString m_unitText;
    QString m_overrideOn;
    QString m_overrideOff;
    QString m_assemblyMass;
    bool m_shapeChanged = false;
};
