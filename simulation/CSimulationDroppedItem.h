#pragma once

#include "foundation/QzanElementTableOf.h"
#include "foundation/QzanXml_ElementTable_ParseState.h"

#include <QList>

#include <cstdint>

class QzanElementSpecTable;

// One thing that leaves the rocket at a known flight time: the separation of a stage block, or the
// release of a detachable external pod. Written as "CSimulationDroppedItem".
class CSimulationDroppedItem : public QzanElementTableOf<CSimulationDroppedItem>
{
public:
    static const char *const kXmlName; // "CSimulationDroppedItem"
    static const QzanElementSpecTable &specTable();

    // ItemType 0, 1 and 2 separate stage block 0, 1 or 2.
    static constexpr int32_t PodRelease = 3;

    CSimulationDroppedItem();
    // Writes a debug line naming the item's address.
    ~CSimulationDroppedItem() override;
    CSimulationDroppedItem(const CSimulationDroppedItem &) = default;
    CSimulationDroppedItem &operator=(const CSimulationDroppedItem &) = default;

    // All four values 0.
    virtual void reset(int unused = 0);
    // The four values into target, or into a new item; returns it.
    virtual CSimulationDroppedItem *clone(CSimulationDroppedItem *target = nullptr) const;
    // Type and serial number equal, the two times within 0.000001 s.
    virtual bool equals(const CSimulationDroppedItem &other) const;

    int32_t itemType() const { return m_itemType; }
    void setItemType(int32_t type) { m_itemType = type; }
    // The pod's SerialNo for a pod release; 0 for a separation.
    int32_t partSerialNo() const { return m_partSerialNo; }
    void setPartSerialNo(int32_t serialNo) { m_partSerialNo = serialNo; }
    // Flight time at which the item actually left; 0 until then.
    double dropTime() const { return m_dropTimeS; }
    void setDropTime(double seconds) { m_dropTimeS = seconds; }
    // Flight time at which the item is due to leave.
    double stageTimeToEject() const { return m_stageTimeToEjectS; }
    void setStageTimeToEject(double seconds) { m_stageTimeToEjectS = seconds; }

private:
    friend ElementTable;
    QzanElementMember ownMember(int index) const;

    int32_t m_itemType = 0;
    int32_t m_partSerialNo = 0;
    double m_dropTimeS = 0;
    double m_stageTimeToEjectS = 0;
};

// Dropped items, owned by the list's holder.
using CSimulationDroppedItemList = QList<CSimulationDroppedItem *>;

// Reads one "CSimulationDroppedItem" element into an existing item.
class CSimulationDroppedItem_ParseState : public QzanXml_ElementTable_ParseState
{
public:
    CSimulationDroppedItem_ParseState(const QString &elementName, CSimulationDroppedItem *item,
                                      QzanXml_ParseManager_Base *manager);
};
