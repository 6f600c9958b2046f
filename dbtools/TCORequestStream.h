#pragma once

#include "foundation/QzanXmlStream.h"

#include <QByteArray>

class TCODownloadRequest;
class TCOSearchRequest;

// The request documents sent to the online motor database: 8-bit text that declares the encoding
// "ascii". A value with a character outside ASCII carries it as a numeric character reference, with
// the markup characters as entities rather than in CDATA.
class TCORequestStream : public QzanXmlStream
{
public:
    explicit TCORequestStream(QByteArray *array);

    int32_t writeText(const QString &value) override;

    // The declaration line, then the body.
    int32_t writeSearchRequest(const TCOSearchRequest &request);
    // The declaration line, then the literal id list when the request holds ids, else its compact form.
    int32_t writeDownloadRequest(const TCODownloadRequest &request);

    // The text of a value as a request carries it.
    static QString requestText(const QString &value);

private:
    int32_t writeDeclaration();
};
