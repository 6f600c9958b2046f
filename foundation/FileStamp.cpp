#include "foundation/FileStamp.h"

#include "foundation/FileCommit.h"
#include "foundation/QzanPromptService.h"
#include "foundation/RegularFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace {

// The digest tells a file that changed from the one stamped, with no adversary to fool: the quickest
// of the digests at hand, a large design being digested on every open and save.
const QCryptographicHash::Algorithm kDigest = QCryptographicHash::Md5;

QString stampText(const char *text)
{
    return QCoreApplication::translate("QzanFileStamp", text);
}

// The digest of the bytes of the file, opened when it is a regular file of at most maxBytes; empty
// when it is none, is larger or a read failed.
QByteArray digestOf(const QString &path, qint64 maxBytes, qint64 &size)
{
    RegularFile file(path);
    QString reason;
    if (!openRegularFile(file, maxBytes, QString(), reason))
        return QByteArray();
    QCryptographicHash hash(kDigest);
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError)
        return QByteArray();
    size = file.pos();
    return hash.result();
}

} // namespace

QzanFileStamp QzanFileStamp::of(const QString &path, qint64 maxBytes)
{
    QzanFileStamp stamp;
    stamp.m_digest = digestOf(path, maxBytes, stamp.m_size);
    stamp.m_known = !stamp.m_digest.isEmpty();
    return stamp;
}

bool QzanFileStamp::changedAt(const QString &path) const
{
    if (!m_known || !QFileInfo::exists(path))
        return false;
    // Another size is a change without reading a byte.
    if (QFileInfo(path).isFile() && QFileInfo(path).size() != m_size)
        return true;
    qint64 size = 0;
    const QByteArray digest = digestOf(path, m_size, size);
    return digest.isEmpty() || digest != m_digest || size != m_size;
}

ChangedFileAnswer askBeforeSavingOver(QObject *parent, const QString &title, const QString &path,
                                      const QzanFileStamp &stamp)
{
    static const ChangedFileAnswer kAnswers[] = {ChangedFileAnswer::Overwrite, ChangedFileAnswer::SaveAs,
                                                 ChangedFileAnswer::Cancel};
    const auto ask = [&](const QString &text) {
        const int chosen = QzanPromptService::current()->choice(
            parent, title, text, {stampText("Overwrite"), stampText("Save As\u2026"), stampText("Cancel")}, 1, 2);
        return chosen >= 0 && chosen < 3 ? kAnswers[chosen] : ChangedFileAnswer::Cancel;
    };
    if (stamp.changedAt(path)) {
        const ChangedFileAnswer answer = ask(
            stampText("The file %1 was changed on the disk since it was opened or saved here.\n\n"
                      "Overwrite replaces it with this version, and the changes made to it elsewhere are lost. "
                      "Save As\u2026 keeps it as it is and saves this version under another name.")
                .arg(path));
        if (answer != ChangedFileAnswer::Overwrite)
            return answer;
    }
    const QString lost = writersLostByReplacing(path);
    if (lost.isEmpty())
        return ChangedFileAnswer::Overwrite;
    return ask(stampText("Saving replaces the file %1 by a file of yours that %2 can no longer write: you may not "
                         "give it the group or the owner of the file it replaces.\n\n"
                         "Overwrite saves it all the same. Save As\u2026 keeps it as it is and saves this version "
                         "under another name.")
                   .arg(path, lost));
}
