#pragma once

#include "foundation/QzanXmlWriter.h"

#include <QByteArray>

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
};
