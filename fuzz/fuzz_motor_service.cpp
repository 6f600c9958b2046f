// Replies of the online motor database, as the client reads them: an input is a search reply followed
// by a download reply (from "<download-response" on; without it the whole input is read as either).
// Then the statistics page of the search, and the motor files of the download named after the motors
// found and decoded, as the download saves them.
#include "dbtools/MotorFileNames.h"
#include "dbtools/TCODownloadResponse.h"
#include "dbtools/TCODownloadResult.h"
#include "dbtools/TCOResponse_Stream.h"
#include "dbtools/TCOSearchResponse.h"
#include "dbtools/TCOSearchResult.h"
#include "fuzz/FuzzSupport.h"

#include <QSet>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    orvexfuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    const int split = input.indexOf("<download-response");
    QByteArray searchReply = split < 0 ? input : input.left(split);
    QByteArray downloadReply = split < 0 ? input : input.mid(split);
    TCOSearchResponse search;
    TCOSearchResponse_Stream(&searchReply, QIODevice::ReadOnly).read(&search);
    TCODownloadResponse download;
    TCODownloadResponse_Stream(&downloadReply, QIODevice::ReadOnly).read(&download);

    QString page;
    search.htmlSummary(page);
    MotorFileNames names;
    QSet<QString> taken;
    for (const TCODownloadResult *result : download.results()) {
        QString baseName;
        if (const TCOSearchResult *motor = search.findResult(result->motorId()))
            motor->fileBaseName(baseName);
        QString extension;
        result->fileExtension(extension);
        const QString name = names.proposal(baseName, result->motorId(), extension);
        // Each motor file has a name of its own, directly in the motor folder, that every file system takes
        // and no listing hides.
        if (name.toUtf8().size() > MotorFileNames::MaxFileNameBytes || name.contains(QLatin1Char('/'))
            || name.contains(QLatin1Char('\\')) || name.startsWith(QLatin1Char('.'))
            || taken.contains(name.toCaseFolded()))
            std::abort();
        taken.insert(name.toCaseFolded());
        names.take(name);
        QByteArray bytes;
        result->decodedData(bytes);
    }
    return 0;
}
