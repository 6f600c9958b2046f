#pragma once

#include "foundation/QzanXml_ElementTable_ParseState.h"
#include "model/CPolynomialData.h"
#include "model/CRocket.h"
#include "model/DesignBounds.h"

// Reads the "RocketDesign" element: the rocket's values through its element table, and its twelve
// override tables, event list, stage part lists and marker lists. Unknown child elements are
// skipped with their sub-trees.
class CRocket_ParseState : public QzanXml_ElementTable_ParseState
{
public:
    CRocket_ParseState(const QString &elementName, CRocket *rocket, QzanXml_ParseManager_Base *manager);

    std::unique_ptr<QzanXml_ParseState_Base> createChildState(const QString &name) override;

private:
    CRocket *m_rocket;
};

// Reads one override table element ("Cd3" ... "CP321"): its "PolyData" element fills the table.
class CRocket_TableData_ParseState : public QzanXml_List_ParseState
{
public:
    CRocket_TableData_ParseState(const QString &elementName, CPolynomialData *table,
                                 QzanXml_ParseManager_Base *manager);

    // Null for any name but "PolyData", which stops the reading.
    std::unique_ptr<QzanXml_ParseState_Base> createChildState(const QString &name) override;

private:
    CPolynomialData *m_table;
};

// Reads "SimulationEventList": each "SimulationEvent" becomes a new event of the list.
using CRocket_SimulationEvents_ParseState =
    QzanXml_ObjectList_ParseState<CSimulationEvent, CSimulationEvent_ParseState, DesignBounds::MostEvents>;

// Reads a marker list ("SideViewDims", "BaseViewDims", "VertViewDims"): each "DimensionMarker"
// becomes a new marker of the list.
using CRocket_ViewDims_ParseState =
    QzanXml_ObjectList_ParseState<CRocketDimensionMarker, CRocketDimensionMarker_ParseState, DesignBounds::MostMarkers>;
