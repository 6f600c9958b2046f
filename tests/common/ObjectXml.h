#pragma once

#include "foundation/QzanErrors.h"
#include "foundation/QzanXmlStream.h"
#include "foundation/QzanXml_ParseManager_Base.h"

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <memory>

// A reader whose only root element is the given name, read by the state that createState makes.
class RootParseManager : public QzanXml_ParseManager_Base
{
public:
    using StateFactory =
        std::function<std::unique_ptr<QzanXml_ParseState_Base>(const QString &, QzanXml_ParseManager_Base *)>;

    RootParseManager(const QString &rootName, StateFactory createState)
        : m_rootName(rootName), m_createState(std::move(createState))
    {
    }

    std::unique_ptr<QzanXml_ParseState_Base> createRootState(const QString &elementName) override
    {
        return elementName == m_rootName ? m_createState(elementName, this) : nullptr;
    }

private:
    QString m_rootName;
    StateFactory m_createState;
};

// Reads bytes holding one element of an object with the object's parse state; the errors the
// readers recorded go to errors.
template <typename State, typename Object>
int32_t readObject(QByteArray bytes, const char *rootName, Object *object, QStringList *errors = nullptr)
{
    RootParseManager manager(QLatin1String(rootName), [object](const QString &name, QzanXml_ParseManager_Base *m) {
        return std::make_unique<State>(name, object, m);
    });
    QzanXmlStream stream(&bytes, QIODevice::ReadOnly);
    const int32_t result = stream.readDocument(manager, 1 << 20);
    if (errors)
        *errors = manager.errors();
    return result;
}

// The object as the stream writer writes it.
template <typename Object> QByteArray writtenBytes(const Object &object)
{
    QByteArray bytes;
    {
        QzanXmlStream stream(&bytes, QIODevice::WriteOnly);
        object.writeXmlB(stream);
    }
    return bytes;
}
