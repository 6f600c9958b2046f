/*
 * Steers the reading of a design by choosing a state for each child element. The document state
 * sends the two container elements to states of their own and leaves the rest to the element
 * table. Those states pass the rocket's element to the rocket's reader and give each simulation a
 * new object that supplies its own reader. Values go straight into objects the document holds, so
 * the document must outlive the parse.
 */
#include "model/COrvexDoc_ParseState.h"

#include "foundation/QzanXml_ParseManager_Base.h"
#include "model/CRocket_ParseState.h"

namespace {

const char *const kDesignInformation = "DesignInformation";
const char *const kSimulationResultsList = "SimulationResultsList";
const char *const kSimulationResults = "SimulationResults";

} // namespace

COrvexDoc_ParseState::COrvexDoc_ParseState(const QString &elementName, COrvexDoc *document,
                                           QzanXml_ParseManager_Base *manager)
    : QzanXml_ElementTable_ParseState(elementName, manager, document, QLatin1String(COrvexDoc::kXmlName),
                                      QStringLiteral("COrvexDoc")),
      m_document(document)
{
}

std::unique_ptr<QzanXml_ParseState_Base> COrvexDoc_ParseState::createChildState(const QString &name)
{
    if (name == QLatin1String(kDesignInformation))
        return std::make_unique<COrvexDoc_Rocket_ParseState>(name, &m_document->rocket(), manager());
    if (name == QLatin1String(kSimulationResultsList))
        return std::make_unique<COrvexDoc_Simulations_ParseState>(name, &m_document->simulations(), manager());
    return QzanXml_ElementTable_ParseState::createChildState(name);
}

COrvexDoc_Rocket_ParseState::COrvexDoc_Rocket_ParseState(const QString &elementName, CRocket *rocket,
                                                         QzanXml_ParseManager_Base *manager)
    : QzanXml_List_ParseState(elementName, manager), m_rocket(rocket)
{
}

std::unique_ptr<QzanXml_ParseState_Base> COrvexDoc_Rocket_ParseState::createChildState(const QString &name)
{
    if (name != QLatin1String(CRocket::kXmlName))
        return nullptr;
    return std::make_unique<CRocket_ParseState>(name, m_rocket, manager());
}

COrvexDoc_Simulations_ParseState::COrvexDoc_Simulations_ParseState(const QString &elementName,
                                                                   CSimulationList *simulations,
                                                                   QzanXml_ParseManager_Base *manager)
    : QzanXml_List_ParseState(elementName, manager), m_simulations(simulations)
{
}

std::unique_ptr<QzanXml_ParseState_Base> COrvexDoc_Simulations_ParseState::createChildState(const QString &name)
{
    // The name test comes first, so the bound is asked only about simulations, and a refused one
    // ends here before an object is made for it.
    if (name != QLatin1String(kSimulationResults) || !manager()->admitObject(name, MaxSimulations))
        return nullptr;
    CDesignSimulation *simulation = CDesignSimulation::create().release();
    // The list takes the simulation before its reader exists, so the document deletes it even when
    // the parse breaks off halfway.
    m_simulations->append(simulation);
    return simulation->createParseState(name, manager());
}
