#pragma once

#include "foundation/QzanXml_ElementTable_ParseState.h"
#include "model/CRocketPart.h"
#include "model/DesignBounds.h"

// Reads one part element: its values through the part's element table and its "AttachedParts"
// list. Each component's state derives from it with the component's element and class names.
class CRocketPart_ParseState : public QzanXml_ElementTable_ParseState
{
public:
    CRocketPart_ParseState(const QString &elementName, CRocketPart *part, QzanXml_ParseManager_Base *manager);

    // "AttachedParts" opens the part's list; anything else is skipped with its sub-tree.
    std::unique_ptr<QzanXml_ParseState_Base> createChildState(const QString &name) override;

protected:
    CRocketPart_ParseState(const QString &elementName, CRocketPart *part, QzanXml_ParseManager_Base *manager,
                           const char *xmlName, const char *className);

private:
    CRocketPart *m_part;
};

// Reads a list of parts: the part factory makes the component that each child element names,
// appends it to the list and reads it with the component's own state.
class CRocketPart_Parts_ParseState : public QzanXml_List_ParseState
{
public:
    CRocketPart_Parts_ParseState(const QString &elementName, CRocketPartList *parts,
                                 QzanXml_ParseManager_Base *manager);

    // The part factory; null for a name that is no component, which stops the reading.
    std::unique_ptr<QzanXml_ParseState_Base> createChildState(const QString &name) override;

    // Parts one file may hold, in all its lists together (the design file's bound, DesignBounds); a
    // file with more is refused.
    static constexpr int MaxParts = DesignBounds::MostParts;

    // The part factory for every list of parts: a new component of the element's class, without
    // a rocket, appended to the list, and its parse state; null for an unknown element name and
    // beyond MaxParts.
    static std::unique_ptr<QzanXml_ParseState_Base> createPart(const QString &elementName, CRocketPartList &parts,
                                                               QzanXml_ParseManager_Base *manager);

private:
    CRocketPartList *m_parts;
};
