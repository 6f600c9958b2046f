#pragma once

#include <QByteArray>
#include <QString>

class QObject;

// What a program knows of a file it read or wrote: its size and a digest of its bytes. A file that
// changed since holds other bytes, whatever its times say (two writes within one tick of the file
// system's clock leave it the same time).
class QzanFileStamp
{
public:
    // The stamp of no file: nothing is known of it, so nothing counts as changed.
    QzanFileStamp() = default;
    // The file as it is now; the stamp of no file when it is no regular file that can be read within
    // maxBytes, the bound of its kind.
    static QzanFileStamp of(const QString &path, qint64 maxBytes);

    // Whether the file at the path is no longer the one stamped: it holds other bytes, or is no
    // regular file any more. A file that is gone is no change: a save then loses nothing.
    bool changedAt(const QString &path) const;

    // Two stamps of one file are equal when neither knows a file, or both the same bytes.
    bool operator==(const QzanFileStamp &other) const
    {
        return m_known == other.m_known && m_size == other.m_size && m_digest == other.m_digest;
    }
    bool operator!=(const QzanFileStamp &other) const { return !(*this == other); }

private:
    bool m_known = false;
    qint64 m_size = 0;
    QByteArray m_digest;
};

// What a save does with a file that changed since the program read or wrote it.
enum class ChangedFileAnswer { Overwrite, SaveAs, Cancel };

// Before a save writes over the file: when it changed since the stamp was taken, or when the new file
// would take from others the right to write it (writersLostByReplacing), asks whether to overwrite it,
// save under another name or not save (parent: the program's window; title: the program's title for
// its questions). Overwrite, without asking, when neither is so.
ChangedFileAnswer askBeforeSavingOver(QObject *parent, const QString &title, const QString &path,
                                      const QzanFileStamp &stamp);
