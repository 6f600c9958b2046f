/*
 * Fills a caller's version stamp from an XML file through a parse manager and keeps the error text
 * for the caller.
 */
#include "app/QzanVersionStamp_File.h"

#include "app/QzanVersionStamp_ParseState.h"
#include "foundation/QzanErrors.h"

QzanVersionStamp_File::QzanVersionStamp_File(const QString &fileName) : QzanXmlFile(fileName)
{
}

int32_t QzanVersionStamp_File::read(QzanVersionStamp *stamp)
{
    if (!stamp) {
        m_errorText = QzanErrors::message(QzanResult::NullPointer);
        return QzanResult::NullPointer;
    }
    QzanVersionStamp_ParseManager manager(stamp);
    const int32_t result = readDocument(manager, MostBytes, MostTextLength);
    // Fetched after a failed read too, since the manager ends with this call.
    m_unreadNumbers = manager.unreadNumbers();
    m_errorText = result == QzanResult::Ok ? QString() : errorString();
    return result;
}
