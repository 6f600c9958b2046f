/*
 * Turns parser events into sections and keys of a settings store. startElement counts the depth to
 * tell a section from a key, characters gathers the key's text, and endElement stores it.
 */
#include "foundation/QzanConfigFileDocHandler.h"

#include "foundation/QzanConfigFile.h"
#include "foundation/QzanXml_ParseManager_Base.h"

QzanConfigFileDocHandler::QzanConfigFileDocHandler(QzanConfigFile *file) : m_file(file)
{
}

QzanConfigFileDocHandler::~QzanConfigFileDocHandler() = default;

bool QzanConfigFileDocHandler::startElement(const QString &, const QString &, const QString &name,
                                            const QXmlAttributes &)
{
    if (m_depth >= QzanXml_ParseManager_Base::MaxElementDepth) {
        m_tooDeep = true;
        return false;
    }
    ++m_depth;
    // An element nested in a key drops that key, since endElement then finds m_inKey false.
    m_inKey = false;
    if (m_leftOutDepth > 0 || (m_depth != Section && m_depth != Key))
        return true;
    if (!QzanConfigFile::isName(name)) {
        m_leftOutDepth = m_depth;
        m_namesLeftOut << name;
    } else if (m_depth == Section) {
        m_sectionName = name;
        m_file->addSection(name);
    } else {
        m_keyName = name;
        // Empty but not null, because setString refuses null and an empty element must still be
        // stored.
        m_keyText = QStringLiteral("");
        m_inKey = true;
    }
    return true;
}

bool QzanConfigFileDocHandler::characters(const QString &text)
{
    if (m_inKey)
        m_keyText += text;
    return true;
}

bool QzanConfigFileDocHandler::endElement(const QString &, const QString &, const QString &)
{
    if (m_inKey && m_depth == Key)
        m_file->setString(m_sectionName, m_keyName, m_keyText);
    m_inKey = false;
    if (m_depth == m_leftOutDepth)
        m_leftOutDepth = 0;
    --m_depth;
    return true;
}
