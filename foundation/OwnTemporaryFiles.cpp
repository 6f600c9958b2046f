#include "foundation/OwnTemporaryFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

const QDateTime kProgramStart = QDateTime::currentDateTimeUtc();

const QString kReplacementSuffix = QStringLiteral(".orvex-new");
const QString kKeptSuffix = QStringLiteral(".orvex-kept");
// The record databases whose rewrites leave "TMP" files.
const QStringList kDatabaseSuffixes = {QStringLiteral("csv"), QStringLiteral("dat")};
// A save's temporary file adds a dot and this many random letters to the file's name.
const int kSaveSuffixLength = 6;

// Six letters of both cases that are not a capitalised word ("Backup"): a save's random suffix,
// which a name a person gives rarely is.
bool isRandomSuffix(const QString &suffix)
{
    if (suffix.size() != kSaveSuffixLength)
        return false;
    int upper = 0;
    for (const QChar c : suffix) {
        const bool isUpper = c >= QLatin1Char('A') && c <= QLatin1Char('Z');
        const bool isLower = c >= QLatin1Char('a') && c <= QLatin1Char('z');
        if (!isUpper && !isLower)
            return false;
        upper += isUpper ? 1 : 0;
    }
    const bool capitalised = upper == 1 && suffix.at(0).isUpper();
    return upper > 0 && upper < kSaveSuffixLength && !capitalised;
}

bool isOwnName(const QString &name, const QSet<QString> &files, const QSet<QString> &databaseTemps)
{
    if (name.endsWith(kReplacementSuffix) || name.endsWith(kKeptSuffix))
        return true;
    if (databaseTemps.contains(name))
        return true;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 && isRandomSuffix(name.mid(dot + 1)) && files.contains(name.left(dot));
}

} // namespace

namespace OwnTemporaryFiles {

void databaseRewriteNames(const QString &path, QString &backupName, QString &tempName)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    QString stem = dot > slash ? path.left(dot + 1) : path;
    tempName = stem + QLatin1String("TMP");
    backupName = stem + QLatin1String("BAK");
    if (tempName == path || backupName == path) {
        stem = path + QLatin1Char('.');
        tempName = stem + QLatin1String("TMP");
        backupName = stem + QLatin1String("BAK");
    }
}

QString replacementName(const QString &path)
{
    return path + kReplacementSuffix;
}

QString keptName(const QString &path)
{
    return path + kKeptSuffix;
}

QDateTime programStart()
{
    return kProgramStart;
}

QStringList removeStale(const QString &folder, const QDateTime &writtenBefore)
{
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    QSet<QString> files;
    QSet<QString> databaseTemps;
    for (const QFileInfo &entry : entries) {
        files.insert(entry.fileName());
        if (kDatabaseSuffixes.contains(entry.suffix().toLower())) {
            QString backup;
            QString temp;
            databaseRewriteNames(entry.fileName(), backup, temp);
            databaseTemps.insert(temp);
        }
    }
    QStringList removed;
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink() || !isOwnName(entry.fileName(), files, databaseTemps)
            || entry.lastModified() >= writtenBefore)
            continue;
        if (QFile::remove(entry.filePath()))
            removed << entry.fileName();
    }
    return removed;
}

} // namespace OwnTemporaryFiles
