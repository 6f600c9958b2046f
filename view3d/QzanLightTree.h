#pragma once

#include <QHash>
#include <QStringList>
#include <QTreeWidget>
#include <QTreeWidgetItem>

class QzanLight;
class QzanLightSet;
class QzanLightTree;

// A row of the light tree: the light it shows (owned by the set) and child rows for its children.
// A row made in a light tree is filed in the tree's index under its light, and leaves it as it is
// deleted.
class QzanLightTreeNode : public QTreeWidgetItem
{
public:
    // Column texts from the labels (the light's name first), the icon and the child rows.
    QzanLightTreeNode(QTreeWidget *tree, QzanLight *light, const QStringList &labels);
    QzanLightTreeNode(QTreeWidgetItem *parent, QzanLight *light, const QStringList &labels);
    ~QzanLightTreeNode() override;

    QzanLightTreeNode(const QzanLightTreeNode &) = delete;
    QzanLightTreeNode &operator=(const QzanLightTreeNode &) = delete;

    QzanLight *light() const { return m_light; }
    // The icon of a junction, a switch, a spot light or a bulb, by the light's own values.
    void updateIcon();
    // A child row for each light, with its icon, its own child rows and its status, expanded.
    void addChildRows(const QList<QzanLight *> &lights);

private:
    friend class QzanLightTree;
    // Files the row in the light tree it was made in, before its child rows.
    void fileInTree();

    QzanLight *m_light;
    QzanLightTree *m_indexedIn = nullptr;
};

// The standard lights of a light set as a tree of rows with the columns "Light" and "Status".
// Rows hold plain pointers to lights: after a light leaves the set, fill the tree again before a
// row is used. A light is copied to the clipboard as its XML text; a pasted light joins the set
// below the current row's light. Pastes and drops that would nest lights deeper than the set
// holds do nothing. The tree keeps an index of its rows by light, so that a row is found by its
// light without a walk of the tree (a set holds up to its bound of lights).
class QzanLightTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit QzanLightTree(QWidget *parent = nullptr);
    // The rows are let go of the index, which goes first.
    ~QzanLightTree() override;

    // Rebuilds every row from the set's lights; the set is also where paste and cut change lights.
    void fill(QzanLightSet *set);
    QzanLightSet *lightSet() const { return m_set; }

    // The row that shows the light (the first made, in item order, should two show it); null for
    // none.
    QzanLightTreeNode *findItem(const QzanLight *light) const;
    // Refreshes icon, name and status of the light's row and of the rows below it.
    void updateLight(QzanLight *light);
    // The light of the current row; null without one.
    QzanLight *currentLight() const;

public slots:
    void trackSelectionChange(QTreeWidgetItem *item);
    virtual void cut();
    virtual void copy();
    virtual void paste();

signals:
    void stateChanged();
    // A row's light dragged onto the current row: moved, or copied with the control key.
    void itemMoved(void *pItem);
    void itemCopied(void *pItem);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool acceptsDropAt(const QPoint &position) const;
    // Asks for the width that shows every row's name and status whole, up to a bound.
    void fitWidthToRows();

    friend class QzanLightTreeNode;
    // A row leaves the index as it is deleted.
    void forgetNode(QzanLightTreeNode *node);

    QHash<const QzanLight *, QzanLightTreeNode *> m_lightNodes;
    QzanLightSet *m_set = nullptr;
    QzanLight *m_dragged = nullptr;
};
