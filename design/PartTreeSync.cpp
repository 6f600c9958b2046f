#include "design/PartTreeSync.h"

#include "appstate/COrvexGlobal.h"
#include "design/CRocketPartNode.h"
#include "design/CRocketPartTree.h"
#include "foundation/NumericHelpers.h"
#include "foundation/ShownText.h"
#include "foundation/UnitConversion.h"
#include "foundation/UnitNames.h"
#include "model/CRocketPart.h"

#include <QCoreApplication>
#include <QSet>
#include <QStringBuilder>

namespace {

constexpr int32_t kExpandedPart = 0x1;

QString translated(const char *text)
{
    return QCoreApplication::translate("CRocketDesignController", text);
}

CRocketPart *partOf(QTreeWidgetItem *item)
{
    return item ? static_cast<CRocketPartNode *>(item)->part() : nullptr;
}

} // namespace

PartTreeSync::PartTreeSync(CRocketPartTree &tree)
    : m_tree(tree)
{
    // Masses in the preferred unit, 2 decimals for ounces and grams, 3 for pounds and kilograms.
    m_massUnit = MassUnit::Gram;
    if (theOrvexGlobal) {
        m_massesShown = theOrvexGlobal->showMassesInCompTree;
        m_massUnit = theOrvexGlobal->massUnit;
    }
    m_decimals = m_massUnit == MassUnit::Ounce || m_massUnit == MassUnit::Gram ? 2 : 3;
    massUnitName(m_unitText, m_massUnit, true);
    // Translated once: every refresh of a design shows them on each of its parts.
    m_overrideOn = translated("Mass override is ON.");
    m_overrideOff = translated("Mass override is OFF.");
    m_assemblyMass = translated("\nTotal mass of Assembly (including this part): ");
}

double PartTreeSync::syncList(CRocketPartNode *parent, const CRocketPartList &list)
{
    return syncChildren(parent, list, false);
}

double PartTreeSync::syncChildren(CRocketPartNode *parent, const CRocketPartList &list, bool expansionForgotten)
{
    const PlacedRows placed = placeNodes(parent, list);
    double grams = 0;
    for (int i = 0; i < list.size(); ++i) {
        const bool forgotten = expansionForgotten || (i >= placed.first && i < placed.end);
        grams += showPart(static_cast<CRocketPartNode *>(parent->child(i)), list.at(i), forgotten);
    }
    return grams;
}

PartTreeSync::PlacedRows PartTreeSync::placeNodes(CRocketPartNode *parent, const CRocketPartList &list)
{
    // The nodes before and after what changed stay where they are: an add, a delete or a move
    // touches only the nodes between.
    const int oldCount = parent->childCount();
    const int newCount = list.size();
    int front = 0;
    while (front < oldCount && front < newCount && partOf(parent->child(front)) == list.at(front))
        ++front;
    int back = 0;
    while (back < oldCount - front && back < newCount - front
           && partOf(parent->child(oldCount - 1 - back)) == list.at(newCount - 1 - back))
        ++back;
    if (front + back == oldCount && front + back == newCount)
        return {};
    m_shapeChanged = true;
    // The view may collapse a node whose children it took or gave.
    parent->forgetExpansion();
    QList<QTreeWidgetItem *> taken;
    for (int i = oldCount - back - 1; i >= front; --i)
        taken.prepend(parent->takeChild(i));
    QSet<QTreeWidgetItem *> unused(taken.begin(), taken.end());
    QList<QTreeWidgetItem *> placed;
    for (int i = front; i < newCount - back; ++i) {
        CRocketPart *part = list.at(i);
        CRocketPartNode *node = m_tree.findPartItem(part);
        // A node not among those taken here moves here from the part that held the part before,
        // whose expansion the view may then change.
        if (node && !unused.remove(node) && node->parent()) {
            static_cast<CRocketPartNode *>(node->parent())->forgetExpansion();
            node->parent()->removeChild(node);
        }
        placed.append(node ? node : new CRocketPartNode(part));
    }
    parent->insertChildren(front, placed);
    for (QTreeWidgetItem *node : qAsConst(placed))
        m_tree.indexNode(static_cast<CRocketPartNode *>(node));
    // The nodes of parts that left the list go with the nodes below them.
    qDeleteAll(unused);
    return {front, newCount - back};
}

QString PartTreeSync::massText(double grams) const
{
    return QString::number(roundToDecimals(convertMass(grams, MassUnit::Gram, m_massUnit, -1), m_decimals), 'g', 6);
}

QString PartTreeSync::partText(const CRocketPart &part) const
{
    if (!m_massesShown)
        return part.name();
    return part.name() % QLatin1String(" [") % massText(part.mass(MassUnit::Gram)) % QLatin1Char(' ') % m_unitText
           % QLatin1Char(']');
}

double PartTreeSync::showPart(CRocketPartNode *node, CRocketPart *part, bool expansionForgotten)
{
    // A node taken out of the view and placed again, and the nodes below it, lost their expansion.
    if (expansionForgotten)
        node->forgetExpansion();
    node->updateIcon();
    const double ownGrams = part->mass(MassUnit::Gram);
    const double grams = ownGrams + syncChildren(node, part->attachedParts(), expansionForgotten);
    const bool assembly = !part->attachedParts().isEmpty();
    const QString &overrideText = part->useKnownCG() ? m_overrideOn : m_overrideOff;
    CRocketPartNode::RowSource source{part->name(), part->removed(), ownGrams, part->useKnownCG(), assembly,
                                      assembly ? grams : 0, m_massesShown, m_massUnit, overrideText};
    if (!node->showsRowSource(source)) {
        node->setPartText(partText(*part));
        // A part's own mass is in its text only: a scaled design keeps most tips.
        if (!node->showsTipOf(source)) {
            QString tip = overrideText;
            if (assembly)
                tip += m_assemblyMass + massText(grams) + QLatin1Char(' ') + m_unitText;
            node->setToolTip(0, shownText(tip, TextKind::Written, ShownLength::Line));
        }
        node->keepRowSource(std::move(source));
        m_tree.countMadeRow();
    }
    const bool expanded = part->displayFlags() & kExpandedPart;
    if (!node->showsExpansion(expanded)) {
        m_tree.countExpansionLookup();
        if (node->isExpanded() != expanded)
            node->setExpanded(expanded);
        node->keepExpansion(expanded);
    }
    return grams;
}
