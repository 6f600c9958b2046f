#pragma once

#include "foundation/QzanXml_ParseState_Base.h"

#include <QString>

#include <memory>

class QzanSvgBase;

// The reader of one SVG element: attributes and value elements go into the element's dictionary,
// child elements become new elements appended to its children.
class QzanSvgBase_ParseState : public QzanXml_ParseState_Base
{
public:
    QzanSvgBase_ParseState(const QString &elementName, QzanSvgBase *element, QzanXml_ParseManager_Base *manager);
    ~QzanSvgBase_ParseState() override;

    // A child named like one of the element's entries (other than the child list) holds a value.
    bool isValueElement(const QString &name) override;
    // A new element of the class the name gives, appended to the children, with its state; an
    // element name no class has is skipped with its subtree.
    std::unique_ptr<QzanXml_ParseState_Base> createChildState(const QString &name) override;
    // Character data of the element itself, or an attribute or value element by name. A name not
    // in the dictionary is recorded with 1016, a text that does not set with 1014; both give false.
    bool setValue(const QString &name, const QString &text) override;
    bool endElement(const QString &name) override;

    QzanSvgBase *element() const { return m_element; }

private:
    QzanSvgBase *m_element;
};
