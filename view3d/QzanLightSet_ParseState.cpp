/*
 * Turns light XML into objects with one state per element. A parse manager checks the root's name
 * and makes the first state; from then on a state's createChildState() supplies the state for a
 * child element it knows. Light and list states alternate on the way down, and the level goes up
 * by one at each "children" list. A light joins its list before its own content is read.
 */
#include "view3d/QzanLightSet_ParseState.h"

#include "view3d/QzanLight.h"
#include "view3d/QzanLightKit.h"
#include "view3d/QzanLightSet.h"

namespace {

using KitList_ParseState = QzanXml_ObjectList_ParseState<QzanLightKit, QzanLightKit_ParseState>;

} // namespace

QzanLightSet_ParseState::QzanLightSet_ParseState(const QString &elementName, QzanLightSet *set,
                                                 QzanXml_ParseManager_Base *manager)
    : QzanXml_ElementTable_ParseState(elementName, manager, set, QLatin1String(QzanLightSet::kXmlName),
                                      QStringLiteral("QzanLightSet")),
      m_set(set)
{
}

std::unique_ptr<QzanXml_ParseState_Base> QzanLightSet_ParseState::createChildState(const QString &name)
{
    // Lights of the set itself stand at level 1, those in their "children" lists at level 2.
    if (name == QLatin1String("light-list"))
        return std::make_unique<QzanLightList_ParseState>(name, &m_set->lights(), 1, manager());
    if (name == QLatin1String("lightkit-list"))
        return std::make_unique<KitList_ParseState>(name, &m_set->lightKits(), manager());
    return QzanXml_ElementTable_ParseState::createChildState(name);
}

QzanLight_ParseState::QzanLight_ParseState(const QString &elementName, QzanLight *light,
                                           QzanXml_ParseManager_Base *manager, int level)
    : QzanXml_ElementTable_ParseState(elementName, manager, light, QLatin1String(QzanLight::kXmlName),
                                      QStringLiteral("QzanLight")),
      m_light(light), m_level(level)
{
}

std::unique_ptr<QzanXml_ParseState_Base> QzanLight_ParseState::createChildState(const QString &name)
{
    if (name == QLatin1String("children"))
        return std::make_unique<QzanLightList_ParseState>(name, &m_light->children(), m_level + 1, manager());
    return QzanXml_ElementTable_ParseState::createChildState(name);
}

QzanLightList_ParseState::QzanLightList_ParseState(const QString &elementName, QList<QzanLight *> *list, int level,
                                                   QzanXml_ParseManager_Base *manager)
    : QzanXml_List_ParseState(elementName, manager), m_list(list), m_level(level)
{
}

std::unique_ptr<QzanXml_ParseState_Base> QzanLightList_ParseState::createChildState(const QString &name)
{
    if (name != QLatin1String(QzanLight::kXmlName))
        return nullptr;
    // Checked first, so that a light too deep is neither counted nor made. A light at level
    // MaxNesting is still read and one at MaxNesting + 1 is refused, which also bounds how deep
    // the states nest.
    if (m_level > QzanLightSet::MaxNesting) {
        manager()->refuse(QzanLightSet::tooDeepMessage());
        return nullptr;
    }
    if (!manager()->admitObject(name, MaxObjects))
        return nullptr;
    // The list holds the light from here on and the state only borrows it, so a reading that stops
    // later leaves no light without a holder.
    auto *light = new QzanLight;
    m_list->append(light);
    return std::make_unique<QzanLight_ParseState>(name, light, manager(), m_level);
}

QzanLightKit_ParseState::QzanLightKit_ParseState(const QString &elementName, QzanLightKit *kit,
                                                 QzanXml_ParseManager_Base *manager)
    : QzanXml_ElementTable_ParseState(elementName, manager, kit, QLatin1String(QzanLightKit::kXmlName),
                                      QStringLiteral("QzanLightKit"))
{
}

QzanLightSet_ParseManager::QzanLightSet_ParseManager(QzanLightSet *set) : m_set(set)
{
}

std::unique_ptr<QzanXml_ParseState_Base> QzanLightSet_ParseManager::createRootState(const QString &elementName)
{
    if (elementName != QLatin1String(QzanLightSet::kXmlName))
        return nullptr;
    return std::make_unique<QzanLightSet_ParseState>(elementName, m_set, this);
}

QzanLight_ParseManager::QzanLight_ParseManager(QzanLight *light) : m_light(light)
{
}

std::unique_ptr<QzanXml_ParseState_Base> QzanLight_ParseManager::createRootState(const QString &elementName)
{
    if (elementName != QLatin1String(QzanLight::kXmlName))
        return nullptr;
    // The level is left at its default of 1, as if the light stood at the top of a set. Whether it
    // fits below a chosen light is for the caller to test, as paste() does with canHoldBelow().
    return std::make_unique<QzanLight_ParseState>(elementName, m_light, this);
}
