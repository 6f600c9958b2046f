#pragma once

#include "foundation/QzanXml_ParseManager_Base.h"
#include "foundation/QzanXml_ParseState_Base.h"

#include <QByteArray>
#include <QList>

class QzanElementTable;

// The reader of one object of the element-table protocol: value elements and the attributes of
// the object's own tag are set through the object's table; unknown child elements are skipped
// with their sub-trees. A class with child lists derives and answers their names in
// createChildState.
class QzanXml_ElementTable_ParseState : public QzanXml_ParseState_Base
{
public:
    // xmlName is the class's element name, className the class named in the messages.
    QzanXml_ElementTable_ParseState(const QString &elementName, QzanXml_ParseManager_Base *manager,
                                    QzanElementTable *object, const QString &xmlName, const QString &className);

    // The name is in the object's table and is no child list.
    bool isValueElement(const QString &name) override;
    // A QzanXml_FlushUnknownElement.
    std::unique_ptr<QzanXml_ParseState_Base> createChildState(const QString &name) override;
    // Text of the object's own element goes to its raw-text element (ignored without one); a name
    // outside the table records 1016 and a value the object refuses records 1014, both with false.
    bool setValue(const QString &name, const QString &text) override;
    bool endElement(const QString &name) override;

protected:
    // The index of the name in the object's table, or -1.
    int elementIndexOf(const QString &name) const;
    // setValue for a name whose index elementIndexOf has given.
    bool setValueAt(int index, const QString &name, const QString &text);

private:
    QzanElementTable *m_object;
    QString m_xmlName;
    QString m_className;
    // The object's raw-text element, found on the first text of its own element (the white space
    // between its children is such text); -2 until then.
    int m_rawTextIndex = -2;
    // The name looked up last and its index: a value element's name is looked up at its start tag
    // and again for its text.
    mutable QString m_lastName;
    mutable int m_lastIndex = -1;
    mutable QByteArray m_latin1Name;
};

// The reader of a child list: every child element is an object that createChildState makes,
// appends to the list and returns the state of; text between the children is ignored.
class QzanXml_List_ParseState : public QzanXml_ParseState_Base
{
public:
    // Objects of one name a file may make the lists allocate.
    static constexpr int MaxObjects = 10000;

    QzanXml_List_ParseState(const QString &elementName, QzanXml_ParseManager_Base *manager);

    bool setValue(const QString &name, const QString &text) override;
    bool endElement(const QString &name) override;
};

// The reader of a list of owned objects: every child element named Object::kXmlName becomes a new
// Object appended to the list and read by ObjectState; any other child stops the reading, as does
// an object beyond Bound of its name in one file.
template <class Object, class ObjectState, int Bound = QzanXml_List_ParseState::MaxObjects>
class QzanXml_ObjectList_ParseState : public QzanXml_List_ParseState
{
public:
    QzanXml_ObjectList_ParseState(const QString &elementName, QList<Object *> *list,
                                  QzanXml_ParseManager_Base *manager)
        : QzanXml_List_ParseState(elementName, manager), m_list(list)
    {
    }

    std::unique_ptr<QzanXml_ParseState_Base> createChildState(const QString &name) override
    {
        if (name != QLatin1String(Object::kXmlName) || !manager()->admitObject(name, Bound))
            return nullptr;
        auto *object = new Object;
        m_list->append(object);
        return std::make_unique<ObjectState>(name, object, manager());
    }

private:
    QList<Object *> *m_list;
};
