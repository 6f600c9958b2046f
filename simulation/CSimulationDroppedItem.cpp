/*
 * Ties a dropped item's four fields to their XML element names, so that the shared element-table
 * base can handle them by index. specTable() supplies the names and value types, and ownMember()
 * supplies a pointer to the field at the same index. Both lists must keep the same order. The
 * parse state adds no logic of its own and passes the item and its XML name to the base parser.
 */
#include "simulation/CSimulationDroppedItem.h"

#include "foundation/QzanElementSpecTable.h"

#include <QDebug>

namespace {

// Integer entries pair with int32_t fields and Number entries with double fields in ownMember();
// add, move or remove an entry in both places together.
const QzanElementSpec kDroppedItemElements[] = {
    {"ItemType", QzanElementKind::Element, QzanValueType::Integer},
    {"PartSerialNo", QzanElementKind::Element, QzanValueType::Integer},
    {"DropTime", QzanElementKind::Element, QzanValueType::Number},
    {"StageTimeToEject", QzanElementKind::Element, QzanValueType::Number},
};

} // namespace

const char *const CSimulationDroppedItem::kXmlName = "CSimulationDroppedItem";

const QzanElementSpecTable &CSimulationDroppedItem::specTable()
{
    // Built on the first call and shared by every item afterwards.
    static const QzanElementSpecTable table(kDroppedItemElements);
    return table;
}

CSimulationDroppedItem::CSimulationDroppedItem() = default;

CSimulationDroppedItem::~CSimulationDroppedItem()
{
    qDebug().noquote() << QStringLiteral("CSimulationDroppedItem dtor [%1]")
                              .arg(QString::number(quintptr(this), 16).toUpper().rightJustified(8, QLatin1Char('0')));
}

QzanElementMember CSimulationDroppedItem::ownMember(int index) const
{
    // The member entries are non-const pointers, so this const method has to cast; a caller can
    // change the item through what it gets back.
    auto *self = const_cast<CSimulationDroppedItem *>(this);
    const QzanElementMember members[] = {
        &self->m_itemType,
        &self->m_partSerialNo,
        &self->m_dropTimeS,
        &self->m_stageTimeToEjectS,
    };
    return ownEntry(members, index);
}

void CSimulationDroppedItem::reset(int)
{
    m_itemType = 0;
    m_partSerialNo = 0;
    m_dropTimeS = 0;
    m_stageTimeToEjectS = 0;
}

CSimulationDroppedItem *CSimulationDroppedItem::clone(CSimulationDroppedItem *target) const
{
    // A new item belongs to the caller, who must delete it.
    if (!target)
        return new CSimulationDroppedItem(*this);
    *target = *this;
    return target;
}

bool CSimulationDroppedItem::equals(const CSimulationDroppedItem &other) const
{
    return ownElementsEqual(other);
}

CSimulationDroppedItem_ParseState::CSimulationDroppedItem_ParseState(const QString &elementName,
                                                                     CSimulationDroppedItem *item,
                                                                     QzanXml_ParseManager_Base *manager)
    : QzanXml_ElementTable_ParseState(elementName, manager, item, QLatin1String(CSimulationDroppedItem::kXmlName),
                                      QStringLiteral("CSimulationDroppedItem"))
{
}
