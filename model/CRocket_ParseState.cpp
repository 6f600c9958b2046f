/*
 * Chooses the state that reads each child element of a rocket and hands it the address to fill.
 * The rocket's element table turns the name into an index and an untyped address, and the index
 * alone decides which type that address is cast to. Names without a case here go to the base
 * class. An override table needs one level more: its state accepts a single element name and
 * passes the same table on to the state that reads the polynomial.
 */
#include "model/CRocket_ParseState.h"

#include "model/CRocketPart_ParseState.h"

CRocket_ParseState::CRocket_ParseState(const QString &elementName, CRocket *rocket,
                                       QzanXml_ParseManager_Base *manager)
    : QzanXml_ElementTable_ParseState(elementName, manager, rocket, QLatin1String(CRocket::kXmlName),
                                      QStringLiteral("CRocket")),
      m_rocket(rocket)
{
}

std::unique_ptr<QzanXml_ParseState_Base> CRocket_ParseState::createChildState(const QString &name)
{
    const int index = m_rocket->elementIndex(name.toLocal8Bit());
    void *list = m_rocket->elementAddress(index);
    // Relies on the override tables having an unbroken run of codes. An element of another type
    // placed between Cd3 and CP321 would have its address cast to CPolynomialData.
    if (index >= RocketElement::Cd3 && index <= RocketElement::CP321)
        return std::make_unique<CRocket_TableData_ParseState>(name, static_cast<CPolynomialData *>(list), manager());
    switch (index) {
    case RocketElement::SimulationEventList:
        return std::make_unique<CRocket_SimulationEvents_ParseState>(name, static_cast<CSimulationEventList *>(list),
                                                                     manager());
    case RocketElement::Stage3Parts:
    case RocketElement::Stage2Parts:
    case RocketElement::Stage1Parts:
        return std::make_unique<CRocketPart_Parts_ParseState>(name, static_cast<CRocketPartList *>(list), manager());
    case RocketElement::SideViewDims:
    case RocketElement::BaseViewDims:
    case RocketElement::VertViewDims:
        return std::make_unique<CRocket_ViewDims_ParseState>(name, static_cast<CRocketDimensionMarkerList *>(list),
                                                             manager());
    default:
        return QzanXml_ElementTable_ParseState::createChildState(name);
    }
}

CRocket_TableData_ParseState::CRocket_TableData_ParseState(const QString &elementName, CPolynomialData *table,
                                                           QzanXml_ParseManager_Base *manager)
    : QzanXml_List_ParseState(elementName, manager), m_table(table)
{
}

std::unique_ptr<QzanXml_ParseState_Base> CRocket_TableData_ParseState::createChildState(const QString &name)
{
    if (name != QLatin1String(CPolynomialData::kXmlName))
        return nullptr;
    return std::make_unique<CPolynomialData_ParseState>(name, m_table, manager());
}
