#include "app/CFileCopier.h"

#include "foundation/FileCommit.h"
#include "foundation/QzanErrors.h"
#include "foundation/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const qint64 kChunkSize = 1 << 20;

bool isPattern(const QString &name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

bool sameFile(const QString &a, const QString &b)
{
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

} // namespace

CFileCopier::CFileCopier(QWidget *parent) : m_parent(parent)
{
}

int CFileCopier::copy(const QString &source, const QString &destinationFolder, qint64 maxBytes)
{
    if (source.isEmpty())
        return QzanResult::Ok;
    const int slash = source.lastIndexOf(QLatin1Char('/'));
    const QString name = source.mid(slash + 1);
    if (!isPattern(name)) {
        copyFile(source, destinationFolder, maxBytes);
        return QzanResult::Ok;
    }
    const QDir folder(slash >= 0 ? source.left(slash + 1) : QStringLiteral("."));
    for (const QString &found : folder.entryList({name}, QDir::Files | QDir::NoSymLinks, QDir::Name))
        copyFile(folder.filePath(found), destinationFolder, maxBytes);
    return QzanResult::Ok;
}

CFileCopier::Outcome CFileCopier::copyFile(const QString &source, const QString &destinationFolder,
                                           qint64 maxBytes, const QString &name)
{
    const QString destination =
        destinationFolder + QLatin1Char('/') + (name.isEmpty() ? QFileInfo(source).fileName() : name);
    m_processed.append(destination);
    if (sameFile(source, destination))
        return AlreadyInPlace;

    RegularFile in(source);
    QString refusal;
    if (!openRegularFile(in, maxBytes, refusal))
        return fail(QzanResult::FileIO, source, refusal);
    QzanCommitFile out(destination);
    if (!out.open(QIODevice::WriteOnly))
        return fail(QzanResult::FileCreation, destination, out.errorString());
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kChunkSize);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return fail(QzanResult::FileIO, source, in.errorString());
        QString reason;
        if (!writeWhole(out, chunk, &reason))
            return fail(QzanResult::FileCreation, destination, reason);
    }
    QString reason;
    if (!commitSaveFile(out, &reason))
        return fail(QzanResult::FileCreation, destination, reason);
    return Copied;
}

CFileCopier::Outcome CFileCopier::fail(int code, const QString &fileName, const QString &reason)
{
    m_errorText += QStringLiteral("%1\n%2\n%3\n").arg(QzanErrors::message(code), fileName, reason);
    m_hasError = true;
    m_lastFailure = reason;
    return Failed;
}
