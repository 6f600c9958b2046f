/*
 * Turns an engine-database XML document into motors by handing out one parse state per element.
 * The manager answers for the root, the root state for engine-list, and the list state for each
 * engine, whose content CEngine_ParseState reads. One list pointer from the caller travels down
 * this chain, and new motors are appended there, not to the database. The manager also keeps the
 * first out-of-bounds number reported to it.
 */
#include "motors/CEngineDatabase_ParseState.h"

#include "motors/CEngine.h"
#include "motors/CEngineDatabase.h"
#include "motors/CEngine_ParseState.h"

namespace {

const char *const kEngineListName = "engine-list";

} // namespace

CEngineDatabase_ParseManager::CEngineDatabase_ParseManager(CEngineDatabase *database, QList<CEngine *> *engines)
    : m_database(database), m_engines(engines)
{
}

std::unique_ptr<QzanXml_ParseState_Base> CEngineDatabase_ParseManager::createRootState(const QString &elementName)
{
    if (elementName != QLatin1String(CEngineDatabase::kXmlName))
        return nullptr;
    return std::make_unique<CEngineDatabase_ParseState>(elementName, this, m_database, m_engines);
}

void CEngineDatabase_ParseManager::setDocumentLocator(QXmlLocator *locator)
{
    m_locator = locator;
}

// The line is asked of the locator during the call, so a problem has to be noted while the parser
// still stands at the number; without a locator the line is 0.
void CEngineDatabase_ParseManager::noteOutOfBounds(const CEngine *engine, int point, const QString &problem)
{
    if (problem.isEmpty() || !m_outOfBounds.problem.isEmpty())
        return;
    m_outOfBounds = {engine, point, m_locator ? m_locator->lineNumber() : 0, problem};
}

CEngineDatabase_ParseState::CEngineDatabase_ParseState(const QString &elementName, QzanXml_ParseManager_Base *manager,
                                                       CEngineDatabase *database, QList<CEngine *> *engines)
    : QzanXml_ElementTable_ParseState(elementName, manager, database, QLatin1String(CEngineDatabase::kXmlName),
                                      QStringLiteral("CEngineDatabase")),
      m_engines(engines)
{
}

std::unique_ptr<QzanXml_ParseState_Base> CEngineDatabase_ParseState::createChildState(const QString &name)
{
    if (name == QLatin1String(kEngineListName))
        return std::make_unique<CEngineDatabase_EngineList_ParseState>(name, manager(), m_engines);
    return QzanXml_ElementTable_ParseState::createChildState(name);
}

CEngineDatabase_EngineList_ParseState::CEngineDatabase_EngineList_ParseState(const QString &elementName,
                                                                             QzanXml_ParseManager_Base *manager,
                                                                             QList<CEngine *> *engines)
    : QzanXml_List_ParseState(elementName, manager), m_engines(engines)
{
}

std::unique_ptr<QzanXml_ParseState_Base> CEngineDatabase_EngineList_ParseState::createChildState(const QString &name)
{
    if (name != QLatin1String(CEngine::kXmlName) || !manager()->admitObject(name, CEngineDatabase::kMaxEnginesPerFile))
        return nullptr;
    // The motor enters the list before its content is read, so a parse that fails midway can leave
    // a partly filled motor there for the list's owner to delete.
    auto *engine = new CEngine;
    m_engines->append(engine);
    return std::make_unique<CEngine_ParseState>(name, manager(), engine);
}
