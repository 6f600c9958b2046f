/*
 * Reads the files that an SVG picture's images name, one answer per ask. Each ask is counted,
 * given a byte bound and opened beneath the picture's folder; a file that opens is then read and
 * charged to the bytes left. The count, the bytes left and the list of names carry over from ask
 * to ask, so one object serves one picture.
 */
#include "pictures/PictureImages.h"

#include "foundation/RegularFile.h"
#include "pictures/PictureLimits.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

#include <algorithm>

#include <sys/stat.h>

namespace {

QString imagesText(const char *text)
{
    return QCoreApplication::translate("PictureImages", text);
}

// Whether the name is written as a URL: a scheme ("file:", "http:") or an escape ("%2e").
bool isWrittenAsUrl(const QString &name)
{
    static const QRegularExpression url(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:|%[0-9A-Fa-f]{2}"));
    return url.match(name).hasMatch();
}

} // namespace

// Seven 64-bit numbers as raw bytes, 56 in all, fit for comparing whole. The state change time is
// included because it moves even when a program sets the modification time back.
QByteArray fileVersionOf(const struct stat &status)
{
    const qint64 fields[] = {qint64(status.st_dev),          qint64(status.st_ino),
                             qint64(status.st_size),         qint64(status.st_mtim.tv_sec),
                             qint64(status.st_mtim.tv_nsec), qint64(status.st_ctim.tv_sec),
                             qint64(status.st_ctim.tv_nsec)};
    return QByteArray(reinterpret_cast<const char *>(fields), sizeof fields);
}

PictureImages::PictureImages(const FolderHandle &folder, qint64 maxPixels, qint64 mostBytes)
    : m_folder(folder), m_maxPixels(maxPixels), m_bytesLeft(mostBytes)
{
}

PictureAnswer PictureImages::answer(const PictureAsk &ask)
{
    PictureAnswer answer;
    // Failed asks count too: the 257th is refused whatever became of those before it.
    if (++m_asks > MostImages) {
        answer.reason = imagesText("The SVG picture names more than %1 images, the most that are read.").arg(MostImages);
        return answer;
    }
    // The ask's own bound is clamped, so it can lower the picture's bound but not raise it.
    // 1,000,000 pixels allow 9,048,576 bytes, before the bytes left cut that further.
    const qint64 imageBytes = PictureLimit::mostFileBytes(std::clamp<qint64>(ask.maxPixels, 0, m_maxPixels));
    RegularFile file;
    const FolderFileOpening opened =
        openRegularFileIn(file, m_folder, ask.name, std::min(imageBytes, std::max<qint64>(m_bytesLeft, 0)), answer.reason);
    const QString path = QDir::cleanPath(m_folder.name() + QLatin1Char('/') + ask.name);
    if (opened == FolderFileOpening::NotThere) {
        // A name written as a URL that leads to no file is left out with a word: the URL is not read.
        answer.outcome = isWrittenAsUrl(ask.name) ? PictureAnswer::Outcome::Refused : PictureAnswer::Outcome::NotThere;
        if (answer.outcome == PictureAnswer::Outcome::Refused)
            answer.reason = imagesText("There is no file of the name in the folder of the picture; a name is read as a "
                                       "file's name, not as a URL.");
        // Drawn again once a file of the name comes.
        m_named.append({path, QByteArray()});
        return answer;
    }
    if (opened == FolderFileOpening::Refused)
        return answer;
    struct stat status;
    // Taken before the read, so that a change to the file during the read leaves an older version
    // on record, which a later comparison can tell from the file's new one.
    if (::fstat(file.handle(), &status) != 0) {
        answer.reason = file.errorString();
        return answer;
    }
    answer.bytes = file.readAll();
    answer.version = fileVersionOf(status);
    answer.outcome = PictureAnswer::Outcome::Read;
    // Charged by the bytes actually read; a file named twice is read, charged and listed twice.
    m_bytesLeft -= answer.bytes.size();
    m_named.append({path, answer.version});
    return answer;
}
