#pragma once

#include "foundation/QzanXml_ElementTable_ParseState.h"
#include "model/COrvexDoc.h"
#include "model/DesignBounds.h"

// Reads the "OrvexDocument" element: FileVersion, the rocket inside "DesignInformation" and the
// simulations inside "SimulationResultsList"; other child elements are skipped.
class COrvexDoc_ParseState : public QzanXml_ElementTable_ParseState
{
public:
    COrvexDoc_ParseState(const QString &elementName, COrvexDoc *document, QzanXml_ParseManager_Base *manager);

    std::unique_ptr<QzanXml_ParseState_Base> createChildState(const QString &name) override;

private:
    COrvexDoc *m_document;
};

// Reads "DesignInformation": its "RocketDesign" element fills the document's rocket.
class COrvexDoc_Rocket_ParseState : public QzanXml_List_ParseState
{
public:
    COrvexDoc_Rocket_ParseState(const QString &elementName, CRocket *rocket, QzanXml_ParseManager_Base *manager);

    // Null for any name but "RocketDesign", which stops the reading.
    std::unique_ptr<QzanXml_ParseState_Base> createChildState(const QString &name) override;

private:
    CRocket *m_rocket;
};

// Reads "SimulationResultsList": each "SimulationResults" becomes a new simulation of the list.
class COrvexDoc_Simulations_ParseState : public QzanXml_List_ParseState
{
public:
    // A design holding more simulations is refused: each takes some 14 kB before it reads a value.
    // The bound (the design file's, DesignBounds) is where the events of nine recovery devices in
    // the design and every simulation stay within the bound of events.
    static constexpr int MaxSimulations = DesignBounds::MostSimulations;

    COrvexDoc_Simulations_ParseState(const QString &elementName, CSimulationList *simulations,
                                     QzanXml_ParseManager_Base *manager);

    // Null for any name but "SimulationResults", which stops the reading, and beyond the bound.
    std::unique_ptr<QzanXml_ParseState_Base> createChildState(const QString &name) override;

private:
    CSimulationList *m_simulations;
};
