#pragma once

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace orvextest {

// Files beside a user's file as a killed program of ours leaves them (the file's name, ".orvex-tmp-"
// and eight lower-case letters or digits, written in 2001), one such file written now, which a
// running program may be writing, and files of like names that the user keeps.
class StaleTemporaries
{
public:
    explicit StaleTemporaries(const QString &path)
        : m_folder(QFileInfo(path).absolutePath() + QLatin1Char('/'))
    {
        const QString name = QFileInfo(path).fileName();
        m_stale = QStringList{name + ".orvex-tmp-a1b2c3d4", name + ".orvex-tmp-zz00zz00"};
        m_kept = QStringList{name + ".orvex-tmp-A1B2C3D4", name + ".orvex-tmp-a1b2", name + ".tmp",
                             name + ".orvex-kept-a1b2c3d4", name + ".orvex-tmp-a1b2c3d4.bak"};
        const QDateTime earlier(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
        for (const QString &file : m_stale + m_kept)
            m_laidOut = write(file, earlier) && m_laidOut;
        m_recent = name + ".orvex-tmp-n0wn0wn0";
        m_laidOut = write(m_recent, QDateTime::currentDateTimeUtc()) && m_laidOut;
    }

    bool isLaidOut() const { return m_laidOut; }
    // Empty when exactly the stale files of ours are gone; else the names found otherwise.
    QStringList wrongNames() const
    {
        QStringList wrong;
        for (const QString &file : m_stale)
            if (QFile::exists(m_folder + file))
                wrong << file + " stayed";
        for (const QString &file : m_kept + QStringList{m_recent})
            if (!QFile::exists(m_folder + file))
                wrong << file + " went";
        return wrong;
    }

private:
    bool write(const QString &name, const QDateTime &written) const
    {
        QFile file(m_folder + name);
        // The bytes reach the file before its time is set: a later flush would set it again.
        return file.open(QIODevice::WriteOnly) && file.write("left") == 4 && file.flush()
               && file.setFileTime(written, QFileDevice::FileModificationTime);
    }

    QString m_folder;
    QStringList m_stale;
    QStringList m_kept;
    QString m_recent;
    bool m_laidOut = true;
};

} // namespace orvextest
