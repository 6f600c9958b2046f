/*
 * Reports the user's selection in the component tree and moves parts through the clipboard as XML
 * text. A selection or click updates m_currentNode and then emits partSelected and stateChanged.
 * The hash from part to node is filled by indexNode and emptied by the nodes' destructors through
 * forgetNode, so a node must not outlive it. copy writes a CRocketStageParts record as text; cut
 * and paste hand the change of the design to the controller, which has to be set for them to have
 * an effect.
 */
#include "design/CRocketPartTree.h"

#include "design/CRocketDesignController.h"
#include "design/CRocketPartNode.h"
#include "design/CRocketStageParts.h"
#include "foundation/QzanPromptService.h"
#include "model/CRocket.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QEvent>
#include <QMouseEvent>

CRocketPartTree::CRocketPartTree(QWidget *parent)
    : QTreeWidget(parent)
{
    installEventFilter(this);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Every node is one line of text with a small picture: the view finds a node's place without
    // measuring the nodes above it, which each changed text of a large design would cost.
    setUniformRowHeights(true);
    connect(this, &QTreeWidget::itemSelectionChanged, this, QOverload<>::of(&CRocketPartTree::trackSelectionChange));
    // A click on the node already selected changes no selection, so itemClicked is needed to
    // report its part again. A click that does change it reports twice.
    connect(this, &QTreeWidget::itemClicked, this,
            QOverload<QTreeWidgetItem *, int>::of(&CRocketPartTree::trackSelectionChange));
    connect(this, &QWidget::customContextMenuRequested, this, &CRocketPartTree::contextMenuRequested);
    // A node the user expands or collapses keeps what the view shows, for the syncs that follow.
    connect(this, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem *item) { keepShownExpansion(item, true); });
    connect(this, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem *item) { keepShownExpansion(item, false); });
}

void CRocketPartTree::keepShownExpansion(QTreeWidgetItem *item, bool expanded)
{
    if (auto *node = dynamic_cast<CRocketPartNode *>(item))
        node->keepExpansion(expanded);
}

CRocketPartTree::~CRocketPartTree()
{
    // The base destructor would delete the nodes after m_partNodes is gone, while their
    // destructors still call forgetNode on it.
    clear();
}

void CRocketPartTree::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click on a part opens its editor and leaves the tree as it is: the expansion is
    // saved with the design, and opening an editor changes nothing.
    const auto *node = static_cast<CRocketPartNode *>(itemAt(event->pos()));
    const bool partNode = node && !node->isStageNode();
    const bool expands = expandsOnDoubleClick();
    // The base handler reads this setting, so it is switched off just for the call below and then
    // put back. Stage nodes still expand on a double click.
    if (partNode)
        setExpandsOnDoubleClick(false);
    QTreeWidget::mouseDoubleClickEvent(event);
    setExpandsOnDoubleClick(expands);
}

void CRocketPartTree::forgetCurrentNode()
{
    // Stage nodes are not in the index, so deleting one does not run forgetNode and would leave
    // m_currentNode pointing at it. Hence the call before the tree is cleared.
    m_currentNode = nullptr;
    m_contextPosition = QPoint();
    m_contextColumn = 0;
}

CRocketPartNode *CRocketPartTree::findPartItem(const CRocketPart *part) const
{
    return part ? m_partNodes.value(part) : nullptr;
}

void CRocketPartTree::indexNode(CRocketPartNode *node)
{
    // A second node for the same part stays unfiled with m_indexedIn null, so deleting it leaves
    // the first node's entry alone.
    if (!node || !node->part() || node->m_indexedIn || m_partNodes.contains(node->part()))
        return;
    m_partNodes.insert(node->part(), node);
    node->m_indexedIn = this;
    node->m_indexedPart = node->part();
}

void CRocketPartTree::forgetNode(CRocketPartNode *node)
{
    // Looks up the part the node was filed under, since m_pCRocketPart is public and may have
    // changed. The pointer serves as a key and is not followed, so the part may already be
    // deleted.
    const auto found = m_partNodes.find(node->m_indexedPart);
    if (found != m_partNodes.end() && found.value() == node)
        m_partNodes.erase(found);
    node->m_indexedIn = nullptr;
    if (m_currentNode == node)
        m_currentNode = nullptr;
}

bool CRocketPartTree::selectNode(int which, const CRocketPart *part)
{
    QTreeWidgetItem *node = nullptr;
    // Stage value 1 is top-level item 0 and 3 is item 2, so the stage nodes must be the first
    // three, in that order.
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
    // Set before the signals, so that a slot asking currentNode() gets the new node.
    m_currentNode = static_cast<CRocketPartNode *>(currentItem());
    // A stage node, or none, selects no part.
    emit partSelected(m_currentNode ? m_currentNode->part() : nullptr, false);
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

void CRocketPartTree::copy()
{
    CRocketStageParts record;
    record.setFromLocalInstance(false);
    // Cleared before the early returns, so that a copy with nothing current or a failed write does
    // not keep an earlier success, on which cut would delete the part.
    m_copyDone = false;
    auto *node = static_cast<CRocketPartNode *>(currentItem());
    if (!node)
        return;
    if (node->isStageNode()) {
        if (node->stageList())
            record.setParts(*node->stageList());
    } else if (node->part()) {
        // The record holds the design's own pointer and does not own it, so its end deletes
        // nothing.
        record.setParts({node->part()});
    }
    QByteArray bytes;
    CRocketStageParts_Stream stream(&bytes, QIODevice::WriteOnly);
    if (stream.writeTo(record) != 0) {
        // Nothing half-written reaches the clipboard, and a cut keeps the part.
        QzanPromptService::current()->message(
            window(), QzanPromptService::Warning, tr("Orvex"),
            tr("The components could not be copied to the clipboard:\n%1").arg(stream.errorString()));
        return;
    }
    QApplication::clipboard()->setText(QString::fromUtf8(bytes), QClipboard::Clipboard);
    m_copyDone = true;
}

void CRocketPartTree::cut()
{
    if (!currentItem())
        return;
    copy();
    if (m_copyDone && m_controller)
        m_controller->cutSelected(QApplication::clipboard()->text(QClipboard::Clipboard));
}

void CRocketPartTree::paste()
{
    const QString text = QApplication::clipboard()->text(QClipboard::Clipboard);
    // A cheap test that spares other clipboard text the parser and its error message.
    if (!m_controller || text.isEmpty() || !text.contains(QLatin1String("<StageParts>")))
        return;
    QByteArray bytes = text.toUtf8();
    CRocketStageParts record;
    CRocketStageParts_Stream stream(&bytes, QIODevice::ReadOnly);
    const int32_t result = stream.readFrom(&record);
    CRocket *rocket = m_controller->rocket();
    if (result != 0 || !rocket) {
        qDebug().noquote() << QString::asprintf("CRocketPartTree::paste() - Error %d\n", result);
        // A failed read may leave parts in the record, which does not own them, so they are freed
        // here. With a good read but no rocket, nothing is shown to the user.
        qDeleteAll(record.parts());
        if (result != 0)
            m_controller->refusePaste(stream.errorString());
        return;
    }
    rocket->updatePartList(record.parts(), 0x40);
    if (m_controller->canPasteParts(&record)) {
        m_controller->pasteParts(&record, text);
    } else {
        SelectionInfo selection = m_controller->selection();
        m_controller->refusePaste(m_controller->misplacedPartText(selection, record.parts()));
    }
    // The parts read are new objects: those the design did not take are freed.
    for (CRocketPart *part : record.parts()) {
        // A part the design took is found in one of its lists and stays. After a refused paste
        // none was inserted, so the parts read are deleted.
        if (!rocket->listContaining(part))
            delete part;
    }
}
