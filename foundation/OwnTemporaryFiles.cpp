#include "foundation/OwnTemporaryFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

const QDateTime kProgramStart = QDateTime::currentDateTimeUtc();

const QString kMark = QStringLiteral(".orvex-tmp-");
const char kRandomCharacters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
const int kRandomLength = 8;

bool isRandomCharacter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

} // namespace

namespace OwnTemporaryFiles {

QString temporaryName(const QString &path)
{
    QString name = path + kMark;
    const int choices = int(sizeof kRandomCharacters) - 1;
    for (int i = 0; i < kRandomLength; ++i)
        name += QLatin1Char(kRandomCharacters[QRandomGenerator::global()->bounded(choices)]);
    return name;
}

bool isTemporaryName(const QString &fileName)
{
    const int mark = fileName.size() - kRandomLength - kMark.size();
    if (mark <= 0 || fileName.midRef(mark, kMark.size()) != kMark)
        return false;
    for (int i = mark + kMark.size(); i < fileName.size(); ++i) {
        if (!isRandomCharacter(fileName.at(i)))
            return false;
    }
    return true;
}

void databaseRewriteNames(const QString &path, QString &backupName, QString &tempName)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    backupName = (dot > slash ? path.left(dot + 1) : path) + QLatin1String("BAK");
    if (backupName == path)
        backupName = path + QLatin1String(".BAK");
    tempName = temporaryName(path);
}

QDateTime programStart()
{
    return kProgramStart;
}

QStringList removeStale(const QString &folder, const QDateTime &writtenBefore)
{
    const QDir dir(folder);
    QStringList removed;
    for (const QFileInfo &entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (entry.isSymLink() || !entry.isFile() || !isTemporaryName(entry.fileName())
            || entry.lastModified() >= writtenBefore)
            continue;
        if (QFile::remove(entry.filePath()))
            removed << entry.fileName();
    }
    return removed;
}

} // namespace OwnTemporaryFiles
