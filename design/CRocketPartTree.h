#pragma once

#include <QHash>
#include <QPoint>
#include <QTreeWidget>

class CRocketDesignController;
class CRocketPart;
class CRocketPartNode;

// The component tree of the design window: one node per stage and per part of the open design.
// The design window controller fills it and carries out its commands; the tree reports what the
// user selects. It keeps an index of its part nodes by part, so that a node is found by its part
// without a walk of the tree.
class CRocketPartTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CRocketPartTree(QWidget *parent = nullptr);
    // The nodes go first, while the index they leave exists.
    ~CRocketPartTree() override;

    // The controller that carries out the tree's commands; not owned.
    void setDesignController(CRocketDesignController *controller) { m_controller = controller; }

    // The node that trackSelectionChange saw current last; null when none.
    CRocketPartNode *currentNode() const { return m_currentNode; }
    // Forgets the current node and the context-menu position (before the tree is cleared).
    void forgetCurrentNode();
    // The node of the part; null when none.
    CRocketPartNode *findPartItem(const CRocketPart *part) const;
    // Files a part node of this tree under its part (a node made outside the tree, once placed in
    // it); a part keeps the first node filed for it.
    void indexNode(CRocketPartNode *node);
    // which 0: the part's node becomes current (false without a part or node); 1, 2, 3: that
    // top-level node (false when there is none).
    bool selectNode(int which, const CRocketPart *part = nullptr);

    // The last copy put its text on the clipboard.
    bool copyDone() const { return m_copyDone; }

    // The part nodes whose text and tip were made again, over the tree's life: a sync makes them
    // only for a part whose name, mass, override, hiding or assembly total changed.
    int madeRowCount() const { return m_madeRows; }
    void countMadeRow() { ++m_madeRows; }
    // The part nodes whose expansion a sync asked the view for, over the tree's life: only nodes
    // made, moved or whose children changed, and those whose part's expansion changed otherwise.
    int expansionLookupCount() const { return m_expansionLookups; }
    void countExpansionLookup() { ++m_expansionLookups; }

    QPoint contextPosition() const { return m_contextPosition; }
    int contextColumn() const { return m_contextColumn; }

    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

signals:
    void stateChanged();
    void displayContextMenu();
    // A node became current: its part, null for a stage node or none; with fEditWindow the part's
    // editor is to open.
    void partSelected(CRocketPart *pPart, bool fEditWindow);
    void partTreeLostFocus();
    void editSelected(QTreeWidgetItem *item, int column);

public slots:
    // Copies, then deletes the selected part when the copy reached the clipboard.
    virtual void cut();
    // Puts the selected part with its attached parts, or a stage's parts, on the clipboard as text.
    virtual void copy();
    // Inserts the parts of the clipboard's text at the selection, when all of them may go there.
    virtual void paste();
    void trackSelectionChange(QTreeWidgetItem *item, int col);
    void trackSelectionChange();
    void contextMenuRequested(const QPoint &pos);
    // Makes the node of a part picked in a drawing current; with fEditWindow its editor opens.
    void renderPartSelected(CRocketPart *pPart, bool fEditWindow);

private:
    friend class CRocketPartNode;
    // A node leaves the index as it is deleted.
    void forgetNode(CRocketPartNode *node);
    static void keepShownExpansion(QTreeWidgetItem *item, bool expanded);

    QHash<const CRocketPart *, CRocketPartNode *> m_partNodes;
    CRocketPartNode *m_currentNode = nullptr;
    QPoint m_contextPosition;
    int m_contextColumn = 0;
    bool m_copyDone = false;
    int m_madeRows = 0;
    int m_expansionLookups = 0;
    CRocketDesignController *m_controller = nullptr;
};
