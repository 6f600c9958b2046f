/*
 * Reads reply bytes into a response record. Both stream classes share one template that checks the
 * target, builds the matching parse manager and runs the document through it; each read method
 * then stores the error text on its stream.
 */
#include "dbtools/TCOResponse_Stream.h"

#include "dbtools/TCOInterface.h"
#include "dbtools/TCOResponse_ParseState.h"
#include "foundation/QzanErrors.h"

namespace {

// A reply's longest text: a motor file's data in base64, within the reply limit.
constexpr int kMostTextLength = int(TCOInterface::DefaultReplyLimit);

template <class Manager, class Response>
int32_t readResponse(QzanXmlStream &stream, Response *response, QString &errorText)
{
    // Checked before the manager is built, since the parse states write through this pointer
    // without testing it.
    if (!response) {
        errorText = QzanErrors::message(QzanResult::NullPointer);
        return QzanResult::NullPointer;
    }
    // The manager lives only for this call, while the response belongs to the caller.
    Manager manager(response);
    const int32_t result = stream.readDocument(manager, kMostTextLength);
    errorText = stream.errorString();
    return result;
}

} // namespace

TCOSearchResponse_Stream::TCOSearchResponse_Stream(QByteArray *array, QIODevice::OpenMode mode)
    : QzanXmlStream(array, mode)
{
}

int32_t TCOSearchResponse_Stream::read(TCOSearchResponse *response)
{
    QString text;
    const int32_t result = readResponse<TCOSearchResponse_ParseManager>(*this, response, text);
    // Needed for the null target, where readDocument never ran and the message exists only in the
    // local text.
    setErrorString(text);
    return result;
}

TCODownloadResponse_Stream::TCODownloadResponse_Stream(QByteArray *array, QIODevice::OpenMode mode)
    : QzanXmlStream(array, mode)
{
}

int32_t TCODownloadResponse_Stream::read(TCODownloadResponse *response)
{
    QString text;
    const int32_t result = readResponse<TCODownloadResponse_ParseManager>(*this, response, text);
    setErrorString(text);
    return result;
}
