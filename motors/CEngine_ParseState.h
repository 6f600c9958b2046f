#pragma once

#include "foundation/QzanXml_ElementTable_ParseState.h"

class CEngine;
class CEngineDataPoint;

// "engine": the motor's elements as attributes or value elements; "data" holds its curve.
class CEngine_ParseState : public QzanXml_ElementTable_ParseState
{
public:
    CEngine_ParseState(const QString &elementName, QzanXml_ParseManager_Base *manager, CEngine *engine);

    std::unique_ptr<QzanXml_ParseState_Base> createChildState(const QString &name) override;
    // A number out of its bounds is noted with the manager, as the file writes it.
    bool setValue(const QString &name, const QString &text) override;

private:
    CEngine *m_engine;
};

// "data": every child is an "eng-data", appended to the curve in document order.
class CEngine_Data_ParseState : public QzanXml_List_ParseState
{
public:
    CEngine_Data_ParseState(const QString &elementName, QzanXml_ParseManager_Base *manager, CEngine *engine);

    std::unique_ptr<QzanXml_ParseState_Base> createChildState(const QString &name) override;

private:
    CEngine *m_engine;
};

// "eng-data": the four values of a curve point, the point of its index in the motor's curve.
class CEngineDataPoint_ParseState : public QzanXml_ElementTable_ParseState
{
public:
    CEngineDataPoint_ParseState(const QString &elementName, QzanXml_ParseManager_Base *manager, CEngine *engine,
                                int index);

    // A number out of its bounds is noted with the manager, as the file writes it.
    bool setValue(const QString &name, const QString &text) override;

private:
    CEngine *m_engine;
    int m_index;
};
