/*
 * Parse states that store the texts of elements in an object described by an element table, and a
 * list state that drops its own text. elementIndexOf() turns a name into a table index;
 * isValueElement() uses it to tell value elements from child lists and unknown names, and
 * setValue() to store the text through setElementTextAt(). A name or text that does not fit is
 * reported to the manager and answered with false.
 */
#include "foundation/QzanXml_ElementTable_ParseState.h"

#include "foundation/QzanElementTable.h"
#include "foundation/QzanErrors.h"
#include "foundation/QzanXml_ParseManager_Base.h"

#include <QCoreApplication>

#include <algorithm>

QzanXml_ElementTable_ParseState::QzanXml_ElementTable_ParseState(const QString &elementName,
                                                                 QzanXml_ParseManager_Base *manager,
                                                                 QzanElementTable *object, const QString &xmlName,
                                                                 const QString &className)
    : QzanXml_ParseState_Base(elementName, manager), m_object(object), m_xmlName(xmlName), m_className(className)
{
}

int QzanXml_ElementTable_ParseState::elementIndexOf(const QString &name) const
{
    // isValueElement() and setValue() may ask for the same name in turn; a repeated name is not
    // looked up again.
    if (name != m_lastName) {
        // The names of a table are ASCII: the name's Latin-1 bytes, a character beyond Latin-1 as "?"
        // as QString::toLatin1 gives it, are looked up in one buffer kept for the names.
        m_latin1Name.resize(name.size());
        std::transform(name.begin(), name.end(), m_latin1Name.data(),
                       [](QChar c) { return c.unicode() < 0x100 ? char(c.unicode()) : '?'; });
        m_lastIndex = m_object->elementIndex(m_latin1Name);
        m_lastName = name;
    }
    return m_lastIndex;
}

bool QzanXml_ElementTable_ParseState::isValueElement(const QString &name)
{
    const int index = elementIndexOf(name);
    return index >= 0 && m_object->elementKind(index) != QzanElementKind::ChildList;
}

std::unique_ptr<QzanXml_ParseState_Base> QzanXml_ElementTable_ParseState::createChildState(const QString &name)
{
    return std::make_unique<QzanXml_FlushUnknownElement>(name, manager());
}

bool QzanXml_ElementTable_ParseState::setValue(const QString &name, const QString &text)
{
    // The object's own name stands for its raw text, so it needs no look-up here; setValueAt()
    // finds that index itself.
    return setValueAt(name == m_xmlName ? -1 : elementIndexOf(name), name, text);
}

bool QzanXml_ElementTable_ParseState::setValueAt(int index, const QString &name, const QString &text)
{
    if (name == m_xmlName) {
        // -2 stands for not asked yet. The table's answer is kept, and a negative one means that
        // the object takes no raw text, which is then dropped without an error.
        if (m_rawTextIndex == -2)
            m_rawTextIndex = m_object->rawTextElementIndex();
        index = m_rawTextIndex;
        if (index < 0)
            return true;
    } else if (index < 0) {
        manager()->addError(
            QCoreApplication::translate("QObject", "Unknown element %1 for class %2.").arg(name, m_className),
            QzanResult::UnknownElement);
        return false;
    }
    if (m_object->setElementTextAt(index, text) != QzanResult::Ok) {
        manager()->addElementError(name, text, QzanResult::ElementParse);
        return false;
    }
    return true;
}

bool QzanXml_ElementTable_ParseState::endElement(const QString &)
{
    return true;
}

QzanXml_List_ParseState::QzanXml_List_ParseState(const QString &elementName, QzanXml_ParseManager_Base *manager)
    : QzanXml_ParseState_Base(elementName, manager)
{
}

// Text directly inside a list is dropped and counts as success.
bool QzanXml_List_ParseState::setValue(const QString &, const QString &)
{
    return true;
}

bool QzanXml_List_ParseState::endElement(const QString &)
{
    return true;
}
