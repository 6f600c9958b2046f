#pragma once

#include "foundation/QzanXmlStream.h"

class TCODownloadResponse;
class TCOSearchResponse;

// The reply bytes of a search, read into a response record.
class TCOSearchResponse_Stream : public QzanXmlStream
{
public:
    TCOSearchResponse_Stream(QByteArray *array, QIODevice::OpenMode mode);

    // 0; 1047 without a target; 1015 when the document does not parse, with the report as error
    // text. The target keeps what was read before a failure.
    int32_t read(TCOSearchResponse *response);
};

// The reply bytes of a download, read into a response record.
class TCODownloadResponse_Stream : public QzanXmlStream
{
public:
    TCODownloadResponse_Stream(QByteArray *array, QIODevice::OpenMode mode);

    int32_t read(TCODownloadResponse *response);
};
