/*
 * Reads a motor and its thrust curve from XML into a CEngine through three nested states: the
 * motor, its list of points and a single point. createChildState leads from one to the next, and
 * setValue stores the values. A number out of bounds is noted with the manager first and then
 * handed on for storing all the same. The states hold plain pointers to the motor, which must
 * outlive them.
 */
#include "motors/CEngine_ParseState.h"

#include "motors/CEngine.h"
#include "motors/CEngineDatabase.h"
#include "motors/CEngineDatabase_ParseState.h"
#include "motors/MotorBounds.h"

namespace {

// Only the motor file's manager makes these states.
CEngineDatabase_ParseManager *motorManager(QzanXml_ParseManager_Base *manager)
{
    // The cast is not checked at run time, so a manager of another type must not get here.
    return static_cast<CEngineDatabase_ParseManager *>(manager);
}

// The first delay of the text out of its bounds; a part that is no whole number is taken as 0.
QString delaysProblem(const QString &text)
{
    // "3,,5" checks 3, passes over the empty part and checks 5.
    for (const QString &part : text.split(QLatin1Char(','), Qt::KeepEmptyParts)) {
        bool whole = false;
        const int32_t delay = part.toInt(&whole, 10);
        const QString problem = whole ? MotorBounds::problem(MotorBounds::Quantity::Delay, delay, part) : QString();
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

} // namespace

CEngine_ParseState::CEngine_ParseState(const QString &elementName, QzanXml_ParseManager_Base *manager, CEngine *engine)
    : QzanXml_ElementTable_ParseState(elementName, manager, engine, QLatin1String(CEngine::kXmlName),
                                      QStringLiteral("CEngine")),
      m_engine(engine)
{
}

std::unique_ptr<QzanXml_ParseState_Base> CEngine_ParseState::createChildState(const QString &name)
{
    // Tested before the base class is asked, so that the curve gets its own list state.
    if (name == QLatin1String(m_engine->elementName(CEngine::Data)))
        return std::make_unique<CEngine_Data_ParseState>(name, manager(), m_engine);
    return QzanXml_ElementTable_ParseState::createChildState(name);
}

bool CEngine_ParseState::setValue(const QString &name, const QString &text)
{
    const int element = elementIndexOf(name);
    // Has no value until engineElementQuantity returns true, so it must not be read outside that
    // branch.
    MotorBounds::Quantity quantity;
    if (MotorBounds::engineElementQuantity(element, quantity))
        motorManager(manager())->noteOutOfBounds(
            m_engine, -1, element == CEngine::Delays ? delaysProblem(text) : MotorBounds::textProblem(quantity, text));
    return setValueAt(element, name, text);
}

CEngine_Data_ParseState::CEngine_Data_ParseState(const QString &elementName, QzanXml_ParseManager_Base *manager,
                                                 CEngine *engine)
    : QzanXml_List_ParseState(elementName, manager), m_engine(engine)
{
}

std::unique_ptr<QzanXml_ParseState_Base> CEngine_Data_ParseState::createChildState(const QString &name)
{
    // The name is compared first, so admitObject is asked only about curve points.
    if (name != QLatin1String(CEngineDataPoint::kXmlName)
        || !manager()->admitObject(name, CEngineDatabase::kMaxPointsPerFile))
        return nullptr;
    // Checked before appending, so this state does not take the curve past its limit.
    if (m_engine->points().size() >= CEngineDatabase::kMaxPointsPerCurve) {
        manager()->refuse(CEngineDatabase::tooManyCurvePoints());
        return nullptr;
    }
    // The point must exist before its state is made, because the constructor fetches it by index:
    // the first point makes the size 1 and gets index 0.
    m_engine->appendPoint(0, 0);
    return std::make_unique<CEngineDataPoint_ParseState>(name, manager(), m_engine, m_engine->points().size() - 1);
}

CEngineDataPoint_ParseState::CEngineDataPoint_ParseState(const QString &elementName,
                                                         QzanXml_ParseManager_Base *manager, CEngine *engine,
                                                         int index)
    : QzanXml_ElementTable_ParseState(elementName, manager, engine->pointAt(index),
                                      QLatin1String(CEngineDataPoint::kXmlName), QStringLiteral("CEngineDataPoint")),
      m_engine(engine),
      m_index(index)
{
}

bool CEngineDataPoint_ParseState::setValue(const QString &name, const QString &text)
{
    const int element = elementIndexOf(name);
    // An unknown name has no index and so no bounds to look up; it goes straight to setValueAt.
    if (element >= 0)
        motorManager(manager())->noteOutOfBounds(
            m_engine, m_index, MotorBounds::textProblem(MotorBounds::pointElementQuantity(element), text));
    return setValueAt(element, name, text);
}
