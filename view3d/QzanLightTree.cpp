/*
 * Shows the lights of a set as rows and lets the user copy, cut, paste and drag them. fill()
 * deletes the rows and makes new ones; the rows file themselves in m_lightNodes, through which
 * findItem() and updateLight() get from a light to its row. Cut and paste change the set and then
 * fill the tree again, because rows hold plain pointers. A drop changes no light here: it makes
 * the target row current and emits a signal for a receiver to act on.
 */
#include "view3d/QzanLightTree.h"

#include "foundation/RegularFile.h"
#include "view3d/QzanLight.h"
#include "view3d/QzanLightSet.h"
#include "view3d/QzanLightSet_File.h"
#include "view3d/View3DImages.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QScrollBar>

#include <algorithm>
#include <memory>

namespace {

QStringList rowLabels(const QzanLight *light)
{
    QString status;
    light->statusText(&status);
    return {light->name(), status};
}

// Flags the light and, by recursion, the lights below it, so that acceptsDropAt() can refuse them
// by looking at one flag.
void markSubtree(QzanLight *light)
{
    light->setNoDropZone(true);
    for (QzanLight *child : light->children())
        markSubtree(child);
}

// What a light's XML text starts with.
const QLatin1String kLightStartTag("<Light ");

// The widest the tree grows to show its rows whole; wider rows scroll.
constexpr int kWidestFit = 640;

} // namespace

QzanLightTreeNode::QzanLightTreeNode(QTreeWidget *tree, QzanLight *light, const QStringList &labels)
    : QTreeWidgetItem(tree, labels), m_light(light)
{
    fileInTree();
    updateIcon();
    addChildRows(light->children());
}

QzanLightTreeNode::QzanLightTreeNode(QTreeWidgetItem *parent, QzanLight *light, const QStringList &labels)
    : QTreeWidgetItem(parent, labels), m_light(light)
{
    fileInTree();
    updateIcon();
    addChildRows(light->children());
}

QzanLightTreeNode::~QzanLightTreeNode()
{
    // Null for a row that was not filed, that gave its place to another row, or whose tree went
    // first; no index entry is left to remove then.
    if (m_indexedIn)
        m_indexedIn->forgetNode(this);
}

void QzanLightTreeNode::fileInTree()
{
    auto *tree = qobject_cast<QzanLightTree *>(treeWidget());
    if (!tree || !m_light)
        return;
    // A light keeps the first row filed for it while that row is in the tree.
    QzanLightTreeNode *&filed = tree->m_lightNodes[m_light];
    if (filed && filed->treeWidget() == tree)
        return;
    // The row filed before was taken out of the tree. Its link must go, because the tree's
    // destructor resets only rows still in the index, and this one would later call into a deleted
    // tree.
    if (filed)
        filed->m_indexedIn = nullptr;
    filed = this;
    m_indexedIn = tree;
}

void QzanLightTreeNode::updateIcon()
{
    const char *image = ":/images/light_bulb.png";
    if (m_light->isControlPoint())
        image = m_light->useParentSwitch() ? ":/images/light_junction.png" : ":/images/light_switch_bw.png";
    else if (m_light->positional() == QzanLight_positional::On)
        image = ":/images/light_spot.png";
    setIcon(0, resourceIcon(image));
}

void QzanLightTreeNode::addChildRows(const QList<QzanLight *> &lights)
{
    for (QzanLight *light : lights) {
        // The constructor calls addChildRows() for the light's own children, so the whole branch
        // below exists before the status is set here.
        auto *row = new QzanLightTreeNode(this, light, {light->name()});
        QString status;
        light->statusText(&status);
        row->setText(1, status);
        row->setExpanded(true);
    }
}

QzanLightTree::QzanLightTree(QWidget *parent) : QTreeWidget(parent)
{
    initView3DImages();
    setColumnCount(2);
    setHeaderLabels({tr("Light"), tr("Status")});
    // Names are never cut: both columns fit their rows.
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    setIconSize(QSize(34, 34));
    setAcceptDrops(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current, QTreeWidgetItem *) { trackSelectionChange(current); });
}

QzanLightTree::~QzanLightTree()
{
    // The rows outlive the index: the view deletes them after this part of it is gone.
    for (QzanLightTreeNode *node : qAsConst(m_lightNodes))
        node->m_indexedIn = nullptr;
}

void QzanLightTree::fill(QzanLightSet *set)
{
    m_set = set;
    // Deleting the rows also empties the index of them, as each filed row calls forgetNode() from
    // its destructor.
    clear();
    if (!set)
        return;
    for (QzanLight *light : set->lights())
        new QzanLightTreeNode(this, light, rowLabels(light));
    expandAll();
    fitWidthToRows();
}

void QzanLightTree::fitWidthToRows()
{
    // Room for the scroll bar is counted even while it is hidden. With 20 for frame and bar,
    // columns of 300 and 200 ask for 520; columns of 500 and 200 would need 720 and get
    // kWidestFit, 640.
    int needed = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < columnCount(); ++column)
        needed += std::max(sizeHintForColumn(column), header()->sectionSizeHint(column));
    setMinimumWidth(std::min(needed, kWidestFit));
}

QzanLightTreeNode *QzanLightTree::findItem(const QzanLight *light) const
{
    QzanLightTreeNode *node = m_lightNodes.value(light);
    // A row taken out of the tree is no row of it.
    return node && node->treeWidget() == this ? node : nullptr;
}

void QzanLightTree::forgetNode(QzanLightTreeNode *node)
{
    // The light serves only as a key and is not looked into: after cut() it is already deleted
    // when its row gets here.
    const auto found = m_lightNodes.find(node->m_light);
    if (found != m_lightNodes.end() && found.value() == node)
        m_lightNodes.erase(found);
    node->m_indexedIn = nullptr;
}

void QzanLightTree::updateLight(QzanLight *light)
{
    QzanLightTreeNode *node = findItem(light);
    if (!node)
        return;
    node->updateIcon();
    const QStringList labels = rowLabels(light);
    node->setText(0, labels[0]);
    node->setText(1, labels[1]);
    for (int i = 0; i < node->childCount(); ++i) {
        if (auto *child = dynamic_cast<QzanLightTreeNode *>(node->child(i)))
            updateLight(child->light());
    }
    fitWidthToRows();
}

QzanLight *QzanLightTree::currentLight() const
{
    auto *node = dynamic_cast<QzanLightTreeNode *>(currentItem());
    return node ? node->light() : nullptr;
}

void QzanLightTree::trackSelectionChange(QTreeWidgetItem *)
{
    emit stateChanged();
}

void QzanLightTree::copy()
{
    const QzanLight *light = currentLight();
    if (!light)
        return;
    QByteArray bytes;
    QzanLight_Stream stream(&bytes, QIODevice::WriteOnly);
    if (stream.write(light) != 0)
        return;
    // What the stream still buffers has to reach the array before the array is turned into text.
    stream.flush();
    QApplication::clipboard()->setText(QString::fromUtf8(bytes));
}

void QzanLightTree::cut()
{
    QzanLight *light = currentLight();
    if (!light || !m_set)
        return;
    // Has to come before the removal, since it writes out the current light, the one deleted
    // below.
    copy();
    if (!m_set->removeLight(light))
        return;
    delete light;
    fill(m_set);
    emit stateChanged();
}

void QzanLightTree::paste()
{
    if (!m_set)
        return;
    const QString text = QApplication::clipboard()->text().trimmed();
    // The blank at the end of the start tag keeps "<LightSet" and "<LightKit" texts out before any
    // parsing.
    if (!text.startsWith(kLightStartTag))
        return;
    QByteArray bytes = text.toUtf8();
    QzanLight_Stream stream(&bytes, QIODevice::ReadOnly);
    // Held here until it has been read and found to fit, so that the early returns delete it.
    auto light = std::make_unique<QzanLight>();
    if (stream.read(light.get()) != 0)
        return;
    QzanLight *parent = currentLight();
    if (!QzanLightSet::canHoldBelow(parent, light.get()))
        return;
    QzanLight *pasted = light.release();
    if (parent)
        parent->children().append(pasted);
    else
        m_set->lights().append(pasted);
    pasted->setParentLight(parent);
    m_set->renumberLight(pasted);
    fill(m_set);
    // fill() has deleted the former rows, so the new one is looked up by its light.
    setCurrentItem(findItem(pasted));
}

void QzanLightTree::startDrag(Qt::DropActions supportedActions)
{
    QzanLight *light = currentLight();
    if (!light)
        return;
    // A light cannot go below itself or one of its own sub-lights.
    markSubtree(light);
    m_dragged = light;
    auto *drag = new QDrag(this);
    drag->setMimeData(model()->mimeData(selectedIndexes()));
    // exec() returns when the drag is over, so m_dragged and the marks hold for the moves and the
    // drop in between. The view's own startDrag() would remove the dragged rows after a move; here
    // they stay for the receiver to deal with.
    drag->exec(supportedActions, defaultDropAction());
    m_dragged = nullptr;
    if (m_set)
        m_set->clearNoDropZones();
}

bool QzanLightTree::acceptsDropAt(const QPoint &position) const
{
    // Set only during a drag begun in this tree, so drags from elsewhere are refused.
    if (!m_dragged)
        return false;
    auto *node = dynamic_cast<QzanLightTreeNode *>(itemAt(position));
    // Free space without a row accepts the drop, which then has no light as its target.
    return !node || (!node->light()->isNoDropZone() && QzanLightSet::canHoldBelow(node->light(), m_dragged));
}

void QzanLightTree::dragMoveEvent(QDragMoveEvent *event)
{
    if (acceptsDropAt(event->pos()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void QzanLightTree::dropEvent(QDropEvent *event)
{
    if (!acceptsDropAt(event->pos())) {
        event->ignore();
        return;
    }
    // The rows stay as they are: the receiver changes the set and fills the tree again.
    setCurrentItem(itemAt(event->pos()));
    // The receiver finds the target through currentLight(), which is null after a drop on free
    // space.
    QzanLight *dragged = m_dragged;
    const bool copying = event->keyboardModifiers() & Qt::ControlModifier;
    event->setDropAction(copying ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
    if (copying)
        emit itemCopied(dragged);
    else
        emit itemMoved(dragged);
}
