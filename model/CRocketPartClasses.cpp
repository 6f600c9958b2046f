/*
 * Keeps one table of component classes and finds rows by part type or element name with linear
 * searches; registration changes the same table, so later lookups see it.
 */
#include "model/CRocketPartClasses.h"

#include "model/CBodyTube.h"

#include <algorithm>
#include <vector>

namespace {

// Element names are compared in this order.
std::vector<CRocketPartClass> &partClasses()
{
    // A function-local static is built on first use, so a registration made during static
    // initialisation already finds the body tube's row.
    static std::vector<CRocketPartClass> classes{
        RocketPartClass::of<CBodyTube, CBodyTube_ParseState>(PartType::BodyTube),
    };
    return classes;
}

} // namespace

const CRocketPartClass *rocketPartClassOfType(int32_t type)
{
    const std::vector<CRocketPartClass> &classes = partClasses();
    const auto found = std::find_if(classes.begin(), classes.end(),
                                    [type](const CRocketPartClass &entry) { return entry.type == type; });
    return found == classes.end() ? nullptr : &*found;
}

const CRocketPartClass *rocketPartClassOfElement(const QString &elementName)
{
    const std::vector<CRocketPartClass> &classes = partClasses();
    const auto found = std::find_if(classes.begin(), classes.end(), [&elementName](const CRocketPartClass &entry) {
        return elementName == QLatin1String(entry.xmlName);
    });
    return found == classes.end() ? nullptr : &*found;
}

void registerRocketPartClass(const CRocketPartClass &partClass)
{
    std::vector<CRocketPartClass> &classes = partClasses();
    const auto found = std::find_if(classes.begin(), classes.end(), [&partClass](const CRocketPartClass &entry) {
        return entry.type == partClass.type;
    });
    // Replacing in place keeps row pointers valid, while push_back may reallocate and leave
    // earlier returned pointers dangling; do not hold one across a registration.
    if (found != classes.end())
        *found = partClass;
    else
        classes.push_back(partClass);
}
