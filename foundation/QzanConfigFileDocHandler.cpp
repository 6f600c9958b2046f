#include "foundation/QzanConfigFileDocHandler.h"

#include "foundation/QzanConfigFile.h"
#include "foundation/QzanXml_ParseManager_Base.h"

QzanConfigFileDocHandler::QzanConfigFileDocHandler(QzanConfigFile *file) : m_file(file)
{
}

QzanConfigFileDocHandler::~QzanConfigFileDocHandler() = default;

bool QzanConfigFileDocHandler::startElement(const QString &, const QString &localName, const QString &,
                                            const QXmlAttributes &)
{
    if (m_depth >= QzanXml_ParseManager_Base::MaxElementDepth) {
        m_tooDeep = true;
        return false;
    }
    ++m_depth;
    m_inKey = false;
    if (m_depth == Section) {
        m_sectionName = localName;
        m_file->addSection(localName);
    } else if (m_depth == Key) {
        m_keyName = localName;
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
    --m_depth;
    return true;
}
