#pragma once

#include "foundation/QzanXml_ElementTable_ParseState.h"
#include "foundation/QzanXml_ParseManager_Base.h"

#include <QList>

class CEngine;
class CEngineDatabase;

// The reader of one ".oxe" file. New motors go to a list of the caller's, so that a file that
// fails to parse leaves the collection as it was.
class CEngineDatabase_ParseManager : public QzanXml_ParseManager_Base
{
public:
    CEngineDatabase_ParseManager(CEngineDatabase *database, QList<CEngine *> *engines);

    // Only "engine-database".
    std::unique_ptr<QzanXml_ParseState_Base> createRootState(const QString &elementName) override;
    void setDocumentLocator(QXmlLocator *locator) override;

    // The first number of a motor out of its bounds: the motor, its curve point's index (-1 for the
    // motor's own numbers), the line that holds it and the problem. Reading goes on, so that the
    // motor is named whole; the caller refuses the file.
    struct OutOfBounds
    {
        const CEngine *engine = nullptr;
        int point = -1;
        int line = 0;
        QString problem;
    };
    // Notes the problem when it is the first; an empty problem is none.
    void noteOutOfBounds(const CEngine *engine, int point, const QString &problem);
    const OutOfBounds &outOfBounds() const { return m_outOfBounds; }

private:
    CEngineDatabase *m_database;
    QList<CEngine *> *m_engines;
    QXmlLocator *m_locator = nullptr;
    OutOfBounds m_outOfBounds;
};

// "engine-database": its elements as attributes or value elements; "engine-list" holds the motors.
class CEngineDatabase_ParseState : public QzanXml_ElementTable_ParseState
{
public:
    CEngineDatabase_ParseState(const QString &elementName, QzanXml_ParseManager_Base *manager,
                               CEngineDatabase *database, QList<CEngine *> *engines);

    std::unique_ptr<QzanXml_ParseState_Base> createChildState(const QString &name) override;

private:
    QList<CEngine *> *m_engines;
};

// "engine-list": every child is an "engine", appended as a new motor.
class CEngineDatabase_EngineList_ParseState : public QzanXml_List_ParseState
{
public:
    CEngineDatabase_EngineList_ParseState(const QString &elementName, QzanXml_ParseManager_Base *manager,
                                          QList<CEngine *> *engines);

    std::unique_ptr<QzanXml_ParseState_Base> createChildState(const QString &name) override;

private:
    QList<CEngine *> *m_engines;
};
