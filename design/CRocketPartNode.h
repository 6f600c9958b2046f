#pragma once

#include "model/CRocketPart.h"

#include <QTreeWidgetItem>

class CRocketPartTree;
class QTreeWidget;

// A node of the component tree: a stage node (stage value 1 the sustainer's list Stage3Parts,
// 2 Stage2Parts, 3 Stage1Parts) or a part node (stage value 0) of one part of the design. The node
// points at the part and the stage list without owning them. In a CRocketPartTree a part node is
// found by its part (CRocketPartTree::findPartItem); it leaves that index when deleted.
class CRocketPartNode : public QTreeWidgetItem
{
public:
    // A part node, appended as the last child of parent; a hidden part's text ends in "(Hidden)".
    CRocketPartNode(QTreeWidgetItem *parent, CRocketPart *part, const QString &text);
    // A part node outside any tree, for the tree to place (and index) itself.
    explicit CRocketPartNode(CRocketPart *part);
    // A stage node, appended as the last top-level node of the tree.
    CRocketPartNode(QTreeWidget *tree, int stageValue, const QString &text);
    ~CRocketPartNode() override;

    CRocketPartNode(const CRocketPartNode &) = delete;
    CRocketPartNode &operator=(const CRocketPartNode &) = delete;

    virtual void clearNode();
    // The node's picture by stage value or by the kind of its part; set again only when it changes.
    virtual void updateIcon();
    // The part's text, ending in "(Hidden)" for a hidden part; the source kept is forgotten.
    void setPartText(const QString &text);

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

    // What a part node's text and tip were made from: the part's name, hiding, grams, override and
    // its assembly's grams, with the mass unit and the override's text they were shown in.
    struct RowSource
    {
        QString name;
        bool hidden = false;
        double grams = 0;
        bool knownCG = false;
        bool assembly = false;
        double assemblyGrams = 0;
        bool massesShown = false;
        int massUnit = 0;
        QString overrideText;

        bool operator==(const RowSource &other) const;
        // Whether the tip made from the other source is the one made from this.
        bool sameTip(const RowSource &other) const;
    };
    // Whether the node's text and tip were made from the source, and not set otherwise since.
    bool showsRowSource(const RowSource &source) const { return m_rowSourceKnown && source == m_rowSource; }
    // Whether the node's tip was made from a source giving the tip of this one.
    bool showsTipOf(const RowSource &source) const { return m_tipKnown && source.sameTip(m_rowSource); }
    void keepRowSource(RowSource source);

    // Whether the view shows the node so expanded, as the node last kept it: known without a look-up
    // in the view until forgotten (the node or its children placed anew, which the view forgets).
    bool showsExpansion(bool expanded) const { return m_expansionKnown && m_expanded == expanded; }
    void keepExpansion(bool expanded)
    {
        m_expanded = expanded;
        m_expansionKnown = true;
    }
    void forgetExpansion() { m_expansionKnown = false; }

private:
    friend class CRocketPartTree;

    int m_stageValue = 0;
    CRocketPartList *m_stageList = nullptr;
    const char *m_image = nullptr; // the picture shown
    bool m_grey = false;           // shown in grey
    // The tree whose index holds the node, under the part it was indexed by.
    CRocketPartTree *m_indexedIn = nullptr;
    const CRocketPart *m_indexedPart = nullptr;
    bool m_rowSourceKnown = false;
    bool m_tipKnown = false;
    RowSource m_rowSource;
    bool m_expansionKnown = false;
    bool m_expanded = false;
};
