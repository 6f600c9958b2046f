#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class CRocket;
class CRocketPart;
class QzanXml_ParseManager_Base;
class QzanXml_ParseState_Base;

// One row per component class: its part type, its element name in design files, how to make a
// part and the parse state that reads it, and whether the rocket creates parts of the class.
struct CRocketPartClass
{
    int32_t type;
    const char *xmlName;
    CRocketPart *(*create)(CRocket *rocket);
    std::unique_ptr<QzanXml_ParseState_Base> (*createParseState)(const QString &elementName, CRocketPart *part,
                                                                 QzanXml_ParseManager_Base *manager);
    bool createdByRocket;
};

// The class of a part type, or of an element name (compared exactly); null when there is none.
const CRocketPartClass *rocketPartClassOfType(int32_t type);
const CRocketPartClass *rocketPartClassOfElement(const QString &elementName);
