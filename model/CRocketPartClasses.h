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

// The part factory's table. The model knows the body tube; the component library adds its
// classes (registerComponentClasses) before any design is built or read.
// The class of a part type, or of an element name (compared exactly); null when there is none.
const CRocketPartClass *rocketPartClassOfType(int32_t type);
const CRocketPartClass *rocketPartClassOfElement(const QString &elementName);
// Adds the class, or replaces the row of its part type.
void registerRocketPartClass(const CRocketPartClass &partClass);

namespace RocketPartClass {

template <class Part> CRocketPart *createPart(CRocket *rocket)
{
    return new Part(rocket);
}

// A class without a constructor taking a rocket; its parts are made without one.
template <class Part> CRocketPart *createPartWithoutRocket(CRocket *)
{
    return new Part;
}

template <class Part, class State>
std::unique_ptr<QzanXml_ParseState_Base> createParseState(const QString &elementName, CRocketPart *part,
                                                          QzanXml_ParseManager_Base *manager)
{
    return std::make_unique<State>(elementName, static_cast<Part *>(part), manager);
}

// The row of a class that the rocket creates.
template <class Part, class State> constexpr CRocketPartClass of(int32_t type)
{
    return {type, Part::kXmlName, &createPart<Part>, &createParseState<Part, State>, true};
}

// The row of a class that only design files and copies make; the rocket creates none.
template <class Part, class State> constexpr CRocketPartClass readOnly(int32_t type)
{
    return {type, Part::kXmlName, &createPartWithoutRocket<Part>, &createParseState<Part, State>, false};
}

} // namespace RocketPartClass
