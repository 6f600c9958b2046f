#pragma once

#include "foundation/QzanXml_ElementTable_ParseState.h"
#include "model/CSimulationEvent.h"
#include "model/DesignBounds.h"
#include "motors/CEngineSet.h"
#include "simulation/CSimulationDroppedItem.h"

class CSimulation;

// Reads one "SimulationResults" element into a simulation: the value elements through its table,
// the staging events, recovery events, stage loadouts and dropped items through their groups;
// unknown child elements are skipped.
class CSimulation_ParseState : public QzanXml_ElementTable_ParseState
{
public:
    CSimulation_ParseState(const QString &elementName, CSimulation *simulation, QzanXml_ParseManager_Base *manager);

    std::unique_ptr<QzanXml_ParseState_Base> createChildState(const QString &name) override;

private:
    CSimulation *m_simulation;
};

// A staging group: each "SimulationEvent" inside is read into the existing staging event.
class CSimulation_Staging_ParseState : public QzanXml_List_ParseState
{
public:
    CSimulation_Staging_ParseState(const QString &elementName, CSimulationEvent *event,
                                   QzanXml_ParseManager_Base *manager);

    std::unique_ptr<QzanXml_ParseState_Base> createChildState(const QString &name) override;

private:
    CSimulationEvent *m_event;
};

// The lists count their elements against the design file's bounds.
using CSimulation_SimulationEvents_ParseState =
    QzanXml_ObjectList_ParseState<CSimulationEvent, CSimulationEvent_ParseState, DesignBounds::MostEvents>;
using CSimulation_StageEngines_ParseState =
    QzanXml_ObjectList_ParseState<CEngineSet, CEngineSet_ParseState, DesignBounds::MostLoadouts>;
using CSimulation_DroppedItems_ParseState =
    QzanXml_ObjectList_ParseState<CSimulationDroppedItem, CSimulationDroppedItem_ParseState,
                                  DesignBounds::MostDroppedItems>;
