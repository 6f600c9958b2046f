#include "svg/PictureFile.h"

#include "foundation/RegularFile.h"
#include "pictures/PictureImages.h"
#include "pictures/PictureLimits.h"
#include "pictures/PictureProcess.h"
#include "svg/PictureHeader.h"
#include "svg/SvgPicture.h"

#include <QCache>
#include <QHash>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QVector>

#include <algorithm>
#include <atomic>
#include <climits>
#include <functional>

#include <sys/stat.h>

// A line for each picture decoded or drawn (at level Trace in the log when the category is enabled).
Q_LOGGING_CATEGORY(lcPictures, "orvex.pictures", QtInfoMsg)

namespace {

// What a refusal counts for among the pictures kept.
constexpr int kRefusalCost = 1;

QString tr(const char *text)
{
    return QCoreApplication::translate("PictureFile", text);
}

std::atomic<PictureFile::Reader> g_reader{&PictureProcess::read};
std::atomic<PictureFile::FileSource> g_fileSource{nullptr};

// The version of the file of the name; empty when the name leads to nothing.
QByteArray versionOfName(const QString &path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? fileVersionOf(status) : QByteArray();
}

// A picture kept for the next read of its file, or its refusal to a bound.
struct KeptPicture
{
    QImage picture;
    QString reason;
    // Whether a refusal belongs to the picture (PictureReply::lasting), which alone is kept.
    bool lasting = false;
    // For an SVG picture, the files its image elements named.
    QVector<PictureNamedFile> named;

    bool isCurrent() const
    {
        return std::all_of(named.cbegin(), named.cend(),
                           [](const PictureNamedFile &file) { return versionOfName(file.path) == file.version; });
    }
};

// The latest pictures read, by the version of their files, at most PictureFile::MostKeptBytes, and the
// latest refusals, by the version and the bound.
class KeptPictures
{
public:
    // The picture or refusal kept for the key, while every file it named is as it was.
    bool find(const QByteArray &key, QImage &picture, QString &reason)
    {
        QMutexLocker lock(&m_mutex);
        const KeptPicture *kept = m_pictures.object(key);
        if (!kept)
            return false;
        if (!kept->isCurrent()) {
            m_pictures.remove(key);
            return false;
        }
        picture = kept->picture;
        reason = kept->reason;
        return true;
    }

    void keep(const QByteArray &key, const KeptPicture &kept)
    {
        QMutexLocker lock(&m_mutex);
        const int cost = kept.picture.isNull() ? kRefusalCost : int(std::min<qint64>(kept.picture.sizeInBytes(), INT_MAX));
        m_pictures.insert(key, new KeptPicture(kept), cost);
    }

private:
    QMutex m_mutex;
    QCache<QByteArray, KeptPicture> m_pictures{int(PictureFile::MostKeptBytes)};
};

KeptPictures &keptPictures()
{
    static KeptPictures pictures;
    return pictures;
}

QByteArray pictureKey(const QByteArray &version)
{
    return 'p' + version;
}

QByteArray refusalKey(const QByteArray &version, qint64 maxPixels)
{
    return 'r' + QByteArray::number(maxPixels) + ':' + version;
}

// Raises the warnings the picture reader raised, under their categories.
void raise(const QVector<PictureMessage> &messages)
{
    for (const PictureMessage &message : messages) {
        const QMessageLogger logger(nullptr, 0, nullptr, message.category.constData());
        if (message.type == QtCriticalMsg)
            logger.critical().noquote() << message.text;
        else
            logger.warning().noquote() << message.text;
    }
}

// The first refusal of the bytes by their headers, or the request the picture reader reads; false
// with the reason when refused.
bool requestOf(const QByteArray &bytes, const FolderHandle &folder, qint64 maxPixels, PictureRequest &request,
               QString &reason)
{
    const PictureHeader header = readPictureHeader(bytes);
    switch (header.kind) {
    case PictureHeader::Kind::Raster:
        if (!header.saysItsSize()) {
            reason = pictureWithoutSizeText();
            return false;
        }
        if (double(header.width) * double(header.height) > double(maxPixels)) {
            reason = pictureTooLargeText(header.width, header.height, maxPixels);
            return false;
        }
        request.kind = PictureRequest::Kind::Raster;
        request.decoder = header.decoder;
        break;
    case PictureHeader::Kind::Drawing:
        request.kind = PictureRequest::Kind::Drawing;
        break;
    case PictureHeader::Kind::Refused:
        reason = header.format.isEmpty()
            ? tr("The file holds no picture of a format that is read (PNG, JPEG, BMP, GIF, ICO, CUR or SVG).")
            : tr("The picture is of the %1 format, which is not read.").arg(header.format);
        return false;
    }
    request.maxPixels = maxPixels;
    request.folder = folder;
    request.bytes = bytes;
    return true;
}

// The picture of the bytes of a file read from the folder, read by the picture reader, or its refusal.
KeptPicture pictureOf(const QByteArray &bytes, const FolderHandle &folder, qint64 maxPixels)
{
    KeptPicture read;
    PictureRequest request;
    if (!requestOf(bytes, folder, maxPixels, request, read.reason)) {
        read.lasting = true;
        return read;
    }
    PictureReply reply = g_reader.load()(request);
    raise(reply.messages);
    read.picture = reply.picture;
    read.reason = reply.picture.isNull() ? reply.reason : QString();
    read.lasting = reply.picture.isNull() && reply.lasting;
    read.named = reply.named;
    return read;
}

// The picture, checked against the bound however it was read.
QImage withinBound(const QImage &picture, qint64 maxPixels, QString &reason)
{
    if (qint64(picture.width()) * picture.height() > maxPixels) {
        reason = pictureTooLargeText(picture.width(), picture.height(), maxPixels);
        return QImage();
    }
    return picture;
}

// The picture of the file read from the folder kept for its version, or read of its bytes and kept, or
// its refusal to the bound kept or made and kept.
QImage keptOrRead(const QString &path, const FolderHandle &folder, const QByteArray &version,
                  const std::function<QByteArray()> &readBytes, qint64 maxPixels, QString &reason)
{
    QImage picture;
    if (keptPictures().find(pictureKey(version), picture, reason)
        || keptPictures().find(refusalKey(version, maxPixels), picture, reason))
        return withinBound(picture, maxPixels, reason);
    const KeptPicture read = pictureOf(readBytes(), folder, maxPixels);
    if (read.picture.isNull()) {
        qCDebug(lcPictures).noquote() << QStringLiteral("Refused the picture %1 (%2).").arg(path, read.reason);
        // A reading that failed for want of the machine (a start, memory, a deadline) is tried again.
        if (read.lasting)
            keptPictures().keep(refusalKey(version, maxPixels), read);
        reason = read.reason;
        return QImage();
    }
    qCDebug(lcPictures).noquote() << QStringLiteral("Decoded the picture %1 (%2 x %3 pixels).")
                                         .arg(path)
                                         .arg(read.picture.width())
                                         .arg(read.picture.height());
    keptPictures().keep(pictureKey(version), read);
    return withinBound(read.picture, maxPixels, reason);
}

// One of the program's own pictures: decoded here, an SVG picture drawn here.
QImage resourcePicture(const QString &path, qint64 maxPixels, QString &reason)
{
    QImage picture;
    if (keptPictures().find(pictureKey(path.toUtf8()), picture, reason))
        return withinBound(picture, maxPixels, reason);
    QFile resource(path);
    if (!resource.open(QIODevice::ReadOnly)) {
        reason = resource.errorString();
        return QImage();
    }
    const QByteArray bytes = resource.readAll();
    picture = readPictureHeader(bytes).kind == PictureHeader::Kind::Drawing ? SvgPicture::draw(bytes, maxPixels, reason)
                                                                            : resourceImage(path);
    if (picture.isNull()) {
        if (reason.isEmpty())
            reason = tr("The picture %1 of the program cannot be read.").arg(path);
        return picture;
    }
    keptPictures().keep(pictureKey(path.toUtf8()), KeptPicture{picture, QString(), false, {}});
    return withinBound(picture, maxPixels, reason);
}

// The program's answers to the picture reader's asks, by the name asked for, without their bytes.
class Answers
{
public:
    bool find(const QString &name, PictureAnswer &answer) const
    {
        const QMutexLocker lock(&m_mutex);
        const auto found = m_answers.constFind(name);
        if (found == m_answers.constEnd())
            return false;
        answer = *found;
        return true;
    }

    void keep(const QString &name, PictureAnswer answer)
    {
        answer.bytes.clear();
        const QMutexLocker lock(&m_mutex);
        m_answers.insert(name, answer);
    }

private:
    mutable QMutex m_mutex;
    QHash<QString, PictureAnswer> m_answers;
};

Answers &answers()
{
    static Answers kept;
    return kept;
}

// The picture of a file the program reads for the picture reader; a name is asked for once while its
// picture is kept.
QImage answeredPicture(PictureFile::FileSource source, const QString &path, qint64 maxPixels, QString &reason)
{
    PictureAnswer answer;
    const bool known = answers().find(path, answer);
    if (!known) {
        answer = source({path, maxPixels});
        answers().keep(path, answer);
    }
    switch (answer.outcome) {
    case PictureAnswer::Outcome::NotThere:
        reason = tr("There is no file of the name %1 in the folder of the picture.").arg(path);
        return QImage();
    case PictureAnswer::Outcome::Refused:
        reason = answer.reason;
        return QImage();
    case PictureAnswer::Outcome::Read:
        break;
    }
    const auto readBytes = [&] { return known ? source({path, maxPixels}).bytes : answer.bytes; };
    return keptOrRead(path, FolderHandle(), answer.version, readBytes, maxPixels, reason);
}

} // namespace

QString pictureTooLargeText(qint64 width, qint64 height, qint64 maxPixels)
{
    return tr("The picture holds %1 x %2 pixels, more than the %3 that are read.")
        .arg(width)
        .arg(height)
        .arg(maxPixels);
}

QString pictureWithoutSizeText()
{
    return tr("The picture does not say its size.");
}

QImage readPictureFile(const QString &path, qint64 maxPixels, QString &reason)
{
    if (maxPixels < 0 || maxPixels > MostPicturePixels) {
        reason = tr("No picture is read to a bound of %1 pixels, past the most, %2.")
                     .arg(maxPixels)
                     .arg(MostPicturePixels);
        return QImage();
    }
    if (const PictureFile::FileSource source = g_fileSource.load())
        return answeredPicture(source, path, maxPixels, reason);
    // The program's own pictures lie in its resources, in memory, and never change.
    if (path.startsWith(QLatin1Char(':')))
        return resourcePicture(path, maxPixels, reason);
    RegularFile file(path);
    FolderHandle folder;
    if (!openRegularFileWithFolder(file, PictureLimit::mostFileBytes(maxPixels), folder, reason))
        return QImage();
    struct stat status;
    if (::fstat(file.handle(), &status) != 0) {
        reason = file.errorString();
        return QImage();
    }
    return keptOrRead(path, folder, fileVersionOf(status), [&file] { return file.readAll(); },
                      maxPixels, reason);
}

bool keptPictureFile(const QString &path, qint64 maxPixels, QImage &picture, QString &reason)
{
    if (maxPixels < 0 || maxPixels > MostPicturePixels)
        return false;
    if (path.startsWith(QLatin1Char(':'))) {
        picture = resourcePicture(path, maxPixels, reason);
        return true;
    }
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    const QByteArray version = fileVersionOf(status);
    QImage kept;
    QString keptReason;
    if (!keptPictures().find(pictureKey(version), kept, keptReason)
        && !keptPictures().find(refusalKey(version, maxPixels), kept, keptReason))
        return false;
    picture = withinBound(kept, maxPixels, keptReason);
    reason = keptReason;
    return true;
}

namespace PictureFile {

void setReader(Reader reader)
{
    g_reader = reader;
}

void setFileSource(FileSource source)
{
    g_fileSource = source;
}

bool leadsToNoFile(const QString &path)
{
    if (!g_fileSource.load())
        return !QFileInfo::exists(path);
    PictureAnswer answer;
    return answers().find(path, answer) && answer.outcome == PictureAnswer::Outcome::NotThere;
}

} // namespace PictureFile
