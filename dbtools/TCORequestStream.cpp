/*
 * Builds request documents as ASCII text in a byte array. Each of the two request writers puts out
 * the declaration, stops if that fails, then writes the body and flushes so buffered text reaches
 * the array. A search body comes from the request's own compact writer; a download body is that or
 * a literal id list.
 */
#include "dbtools/TCORequestStream.h"

#include "dbtools/TCODownloadRequest.h"
#include "dbtools/TCOSearchRequest.h"
#include "foundation/QzanErrors.h"

#include <QVector>

namespace {

const char kEncoding[] = "ascii";

bool isAscii(const QString &value)
{
    // Testing UTF-16 units is enough: a character beyond U+FFFF is two surrogates, and both are
    // above 0x7f.
    for (const QChar c : value) {
        if (c.unicode() > 0x7f)
            return false;
    }
    return true;
}

// Markup characters as entities and everything outside ASCII as numeric references.
QString referenced(const QString &value)
{
    QString text;
    // UCS-4 joins a surrogate pair into one code, so U+1F680 becomes the single reference
    // "&#128640;" and not two invalid ones.
    for (const uint code : value.toUcs4()) {
        switch (code) {
        case '&':
            text += QLatin1String("&amp;");
            break;
        case '<':
            text += QLatin1String("&lt;");
            break;
        case '>':
            text += QLatin1String("&gt;");
            break;
        case '"':
            text += QLatin1String("&quot;");
            break;
        default:
            if (code > 0x7f)
                text += QStringLiteral("&#%1;").arg(code);
            else
                text += QChar(code);
        }
    }
    return text;
}

} // namespace

TCORequestStream::TCORequestStream(QByteArray *array) : QzanXmlStream(array, QIODevice::WriteOnly)
{
    // ISO-8859-1 gives ASCII characters the same single bytes, so the output agrees with the
    // declared "ascii".
    setCodec("ISO-8859-1");
}

QString TCORequestStream::requestText(const QString &value)
{
    // A reference is not expanded inside CDATA, so a value that needs one takes the entity form
    // throughout: "é & b" becomes "&#233; &amp; b".
    return isAscii(value) ? textForm(value) : referenced(value);
}

int32_t TCORequestStream::writeText(const QString &value)
{
    if (value.isEmpty())
        return QzanResult::Ok;
    return writeRaw(requestText(value)) < 0 ? QzanResult::FileIO : QzanResult::Ok;
}

int32_t TCORequestStream::writeDeclaration()
{
    const QString declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n").arg(QLatin1String(kEncoding));
    return writeRaw(declaration) < 0 ? QzanResult::FileIO : QzanResult::Ok;
}

int32_t TCORequestStream::writeSearchRequest(const TCOSearchRequest &request)
{
    if (const int32_t result = writeDeclaration())
        return result;
    const int32_t result = request.writeCompactB(*this);
    flush();
    return result;
}

int32_t TCORequestStream::writeDownloadRequest(const TCODownloadRequest &request)
{
    if (const int32_t result = writeDeclaration())
        return result;
    int32_t result = QzanResult::Ok;
    // With ids present, only the ids are sent.
    if (request.motorIds().isEmpty()) {
        result = request.writeCompactB(*this);
    } else {
        QString lines = QStringLiteral("<download-request>\n<motor-ids>\n");
        for (const TCOMotorID *id : request.motorIds())
            lines += QStringLiteral("<id>%1</id>\n").arg(id->id());
        lines += QStringLiteral("</motor-ids>\n</download-request>\n");
        result = writeRaw(lines) < 0 ? QzanResult::FileIO : QzanResult::Ok;
    }
    flush();
    return result;
}
