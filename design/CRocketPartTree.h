#pragma once

#include <QPoint>
#include <QTreeWidget>

class CRocketDesignController;
class CRocketPart;
class CRocketPartNode;

// The component tree of the design window: one node per stage and per part of the open design.
// The design window controller fills it and carries out its commands; the tree reports what the
// user selects.
class CRocketPartTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CRocketPartTree(QWidget *parent = nullptr);

    // The controller that carries out the tree's commands; not owned.
    void setDesignController(CRocketDesignController *controller) { m_controller = controller; }

    // The node that trackSelectionChange saw current last; null when none.
    CRocketPartNode *currentNode() const { return m_currentNode; }
    // Forgets the current node and the context-menu position (before the tree is cleared).
    void forgetCurrentNode();
    // The first node, in display order, of the part; null when none.
    CRocketPartNode *findPartItem(const CRocketPart *part) const;
    // which 0: the part's node becomes current (false without a part or node); 1, 2, 3: that
    // top-level node (false when there is none).
    bool selectNode(int which, const CRocketPart *part = nullptr);

    // The last copy put its text on the clipboard.
    bool copyDone() const { return m_copyDone; }

    QPoint contextPosition() const { return m_contextPosition; }
    int contextColumn() const { return m_contextColumn; }

    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

signals:
    void stateChanged();
    void displayContextMenu();
    // A part was chosen in the tree; with fEditWindow its editor is to open.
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
    CRocketPartNode *m_currentNode = nullptr;
    QPoint m_contextPosition;
    int m_contextColumn = 0;
    bool m_copyDone = false;
    CRocketDesignController *m_controller = nullptr;
};
