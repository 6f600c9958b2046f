#pragma once

#include "foundation/QzanXml_ElementTable_ParseState.h"
#include "foundation/QzanXml_ParseManager_Base.h"

class QzanLight;
class QzanLightKit;
class QzanLightSet;

// Reads a "LightSet" element: its description, then the lights of "light-list" and the studio
// lights of "lightkit-list"; other child elements are skipped.
class QzanLightSet_ParseState : public QzanXml_ElementTable_ParseState
{
public:
    QzanLightSet_ParseState(const QString &elementName, QzanLightSet *set, QzanXml_ParseManager_Base *manager);

    std::unique_ptr<QzanXml_ParseState_Base> createChildState(const QString &name) override;

private:
    QzanLightSet *m_set;
};

// Reads a "Light" element at a nesting level (1 at the top): its attributes and name, and the
// lights of its "children" list one level deeper.
class QzanLight_ParseState : public QzanXml_ElementTable_ParseState
{
public:
    QzanLight_ParseState(const QString &elementName, QzanLight *light, QzanXml_ParseManager_Base *manager,
                         int level = 1);

    std::unique_ptr<QzanXml_ParseState_Base> createChildState(const QString &name) override;

private:
    QzanLight *m_light;
    int m_level;
};

// Reads a list of lights ("light-list", or a light's "children") whose lights stand at a nesting
// level: every "Light" becomes a light appended to the list; any other element, a light deeper than
// QzanLightSet::MaxNesting and a light beyond the objects of one file stop the reading.
class QzanLightList_ParseState : public QzanXml_List_ParseState
{
public:
    QzanLightList_ParseState(const QString &elementName, QList<QzanLight *> *list, int level,
                             QzanXml_ParseManager_Base *manager);

    std::unique_ptr<QzanXml_ParseState_Base> createChildState(const QString &name) override;

private:
    QList<QzanLight *> *m_list;
    int m_level;
};

// Reads a "LightKit" element.
class QzanLightKit_ParseState : public QzanXml_ElementTable_ParseState
{
public:
    QzanLightKit_ParseState(const QString &elementName, QzanLightKit *kit, QzanXml_ParseManager_Base *manager);
};

// The reader of a light set file into a set.
class QzanLightSet_ParseManager : public QzanXml_ParseManager_Base
{
public:
    explicit QzanLightSet_ParseManager(QzanLightSet *set);

    std::unique_ptr<QzanXml_ParseState_Base> createRootState(const QString &elementName) override;

private:
    QzanLightSet *m_set;
};

// The reader of one "Light" element (a light on the clipboard) into a light.
class QzanLight_ParseManager : public QzanXml_ParseManager_Base
{
public:
    explicit QzanLight_ParseManager(QzanLight *light);

    std::unique_ptr<QzanXml_ParseState_Base> createRootState(const QString &elementName) override;

private:
    QzanLight *m_light;
};
