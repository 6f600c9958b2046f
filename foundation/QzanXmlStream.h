#pragma once

#include "foundation/QzanXmlWriter.h"

#include <QByteArray>

class QzanXml_ParseManager_Base;

// In-memory twin of QzanXmlFile over a byte array: clipboard copies and network messages.
// The text codec is UTF-8 unless a stream class sets another; what is written reaches the
// array at once.
class QzanXmlStream : public QzanXmlWriter
{
public:
    QzanXmlStream(QByteArray *array, QIODevice::OpenMode mode);
    ~QzanXmlStream() override;

    QzanXmlStream(const QzanXmlStream &) = delete;
    QzanXmlStream &operator=(const QzanXmlStream &) = delete;

    // Returns the number of characters written, or a negative value once the output has failed.
    int32_t writeRaw(const QString &text) override;

    // The reading procedure of a stream class over the array opened for reading, no text between two
    // element tags longer than maxTextLength characters. Returns 0, or 1015 with the parse report as
    // error text.
    int32_t readDocument(QzanXml_ParseManager_Base &manager, int maxTextLength);
};
