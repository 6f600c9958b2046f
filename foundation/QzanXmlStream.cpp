#include "foundation/QzanXmlStream.h"

QzanXmlStream::QzanXmlStream(QByteArray *array, QIODevice::OpenMode mode) : QzanXmlWriter(array, mode)
{
    setCodec("UTF-8");
}

QzanXmlStream::~QzanXmlStream() = default;

int32_t QzanXmlStream::writeRaw(const QString &text)
{
    *this << text;
    flush();
    return outputFailed() ? -1 : text.size();
}
