/*
 * Writes XML into a byte array and parses XML out of one, with the failure kept as error text
 * after a read.
 */
#include "foundation/QzanXmlStream.h"

#include "foundation/QzanErrors.h"
#include "foundation/QzanXml_ParseManager_Base.h"

QzanXmlStream::QzanXmlStream(QByteArray *array, QIODevice::OpenMode mode) : QzanXmlWriter(array, mode)
{
    setCodec("UTF-8");
}

QzanXmlStream::~QzanXmlStream() = default;

int32_t QzanXmlStream::writeRaw(const QString &text)
{
    *this << text;
    // The stream holds text back; only after the flush does its status tell whether the write
    // failed.
    flush();
    return outputFailed() ? -1 : text.size();
}

int32_t QzanXmlStream::readDocument(QzanXml_ParseManager_Base &manager, int maxTextLength)
{
    setErrorString(QString());
    QString report;
    const int32_t result = manager.parse(device(), maxTextLength, report);
    if (result != QzanResult::Ok)
        setErrorString(report);
    return result;
}
