/*
 * Chooses the reader for each child element of a stored simulation. Group elements get a state
 * that fills the simulation's own staging event or list directly, so nothing has to be copied back
 * afterwards; other names go on to the element table of the base class. A staging group in turn
 * hands its event to the event reader. The states hold plain pointers, so the simulation must
 * outlive the parse.
 */
#include "simulation/CSimulation_ParseState.h"

#include "simulation/CSimulation.h"

CSimulation_ParseState::CSimulation_ParseState(const QString &elementName, CSimulation *simulation,
                                               QzanXml_ParseManager_Base *manager)
    : QzanXml_ElementTable_ParseState(elementName, manager, simulation, QLatin1String(CSimulation::kXmlName),
                                      QStringLiteral("CSimulation")),
      m_simulation(simulation)
{
}

std::unique_ptr<QzanXml_ParseState_Base> CSimulation_ParseState::createChildState(const QString &name)
{
    CSimulation &simulation = *m_simulation;
    if (name == QLatin1String("Booster1Staging"))
        return std::make_unique<CSimulation_Staging_ParseState>(name, &simulation.booster1Staging(), manager());
    if (name == QLatin1String("Booster2Staging"))
        return std::make_unique<CSimulation_Staging_ParseState>(name, &simulation.booster2Staging(), manager());
    if (name == QLatin1String("SimulationEvents"))
        return std::make_unique<CSimulation_SimulationEvents_ParseState>(name, &simulation.simulationEvents(),
                                                                         manager());
    if (name == QLatin1String("Stage1Engines"))
        return std::make_unique<CSimulation_StageEngines_ParseState>(name, &simulation.stage1Engines(), manager());
    if (name == QLatin1String("Stage2Engines"))
        return std::make_unique<CSimulation_StageEngines_ParseState>(name, &simulation.stage2Engines(), manager());
    if (name == QLatin1String("Stage3Engines"))
        return std::make_unique<CSimulation_StageEngines_ParseState>(name, &simulation.stage3Engines(), manager());
    if (name == QLatin1String("DropItems"))
        return std::make_unique<CSimulation_DroppedItems_ParseState>(name, &simulation.dropItems(), manager());
    // Reached by every name not matched above, so a new group has to be tested before this line.
    return QzanXml_ElementTable_ParseState::createChildState(name);
}

CSimulation_Staging_ParseState::CSimulation_Staging_ParseState(const QString &elementName, CSimulationEvent *event,
                                                               QzanXml_ParseManager_Base *manager)
    : QzanXml_List_ParseState(elementName, manager), m_event(event)
{
}

std::unique_ptr<QzanXml_ParseState_Base> CSimulation_Staging_ParseState::createChildState(const QString &name)
{
    // Other elements inside a staging group get no reader.
    if (name != QLatin1String(CSimulationEvent::kXmlName))
        return nullptr;
    // No event is created here. A second event element in the same group is read into the same
    // object, over what the first one set.
    return std::make_unique<CSimulationEvent_ParseState>(name, m_event, manager());
}
