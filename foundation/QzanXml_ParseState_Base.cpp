/*
 * Supplies the defaults of a parse state, which accept nothing: without overrides, a child element
 * or text makes the manager stop the parse. The flushing state does the opposite and accepts
 * everything, so that a sub-tree is passed over.
 */
#include "foundation/QzanXml_ParseState_Base.h"

QzanXml_ParseState_Base::QzanXml_ParseState_Base(const QString &elementName, QzanXml_ParseManager_Base *manager)
    : m_elementName(elementName), m_manager(manager)
{
}

QzanXml_ParseState_Base::~QzanXml_ParseState_Base() = default;

bool QzanXml_ParseState_Base::isElement(const QString &name) const
{
    return name == m_elementName;
}

bool QzanXml_ParseState_Base::isValueElement(const QString &)
{
    return false;
}

std::unique_ptr<QzanXml_ParseState_Base> QzanXml_ParseState_Base::createChildState(const QString &)
{
    return nullptr;
}

bool QzanXml_ParseState_Base::setValue(const QString &, const QString &)
{
    return false;
}

bool QzanXml_ParseState_Base::endElement(const QString &)
{
    return false;
}

QzanXml_FlushUnknownElement::QzanXml_FlushUnknownElement(const QString &elementName,
                                                         QzanXml_ParseManager_Base *manager)
    : QzanXml_ParseState_Base(elementName, manager)
{
}

std::unique_ptr<QzanXml_ParseState_Base> QzanXml_FlushUnknownElement::createChildState(const QString &name)
{
    // isValueElement stays false here, so every nested element comes through this call and gets a
    // flushing state of its own.
    return std::make_unique<QzanXml_FlushUnknownElement>(name, manager());
}

bool QzanXml_FlushUnknownElement::setValue(const QString &, const QString &)
{
    return true;
}
