#pragma once

#include <QString>

#include <memory>

class QzanXml_ParseManager_Base;

// The reader of one complex element: knows which children are simple values, creates the
// states of complex children, and stores values into the object it fills.
class QzanXml_ParseState_Base
{
public:
    QzanXml_ParseState_Base(const QString &elementName, QzanXml_ParseManager_Base *manager);
    virtual ~QzanXml_ParseState_Base();

    QzanXml_ParseState_Base(const QzanXml_ParseState_Base &) = delete;
    QzanXml_ParseState_Base &operator=(const QzanXml_ParseState_Base &) = delete;

    virtual bool isElement(const QString &name) const;
    // True when the named child's text is a simple value that setValue stores.
    virtual bool isValueElement(const QString &name);
    // The state of a complex child, a QzanXml_FlushUnknownElement to skip it, or null to reject it.
    virtual std::unique_ptr<QzanXml_ParseState_Base> createChildState(const QString &name);
    // Receives the attributes of the state's element and the text inside it or inside one of its
    // value elements; false stops the parse for text.
    virtual bool setValue(const QString &name, const QString &text);
    // Called just before the state is dropped at its element's end tag.
    virtual bool endElement(const QString &name);

    QString elementName() const { return m_elementName; }
    QzanXml_ParseManager_Base *manager() const { return m_manager; }

private:
    QString m_elementName;
    QzanXml_ParseManager_Base *m_manager;
};

// Swallows an element and its whole sub-tree without a message.
class QzanXml_FlushUnknownElement : public QzanXml_ParseState_Base
{
public:
    QzanXml_FlushUnknownElement(const QString &elementName, QzanXml_ParseManager_Base *manager);

    std::unique_ptr<QzanXml_ParseState_Base> createChildState(const QString &name) override;
    bool setValue(const QString &name, const QString &text) override;
};
