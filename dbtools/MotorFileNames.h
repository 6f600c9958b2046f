#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// The names of the motor files a download writes into a folder: safe characters only, short enough for
// every file system, and one file per motor. A name taken by an entry of the folder or by an earlier
// motor of the download (letter case aside) gets the motor id as a suffix; a suffixed name the folder
// already holds is that motor's file of an earlier download and is written again.
class MotorFileNames
{
public:
    // The longest file name written, in bytes of UTF-8: what every common file system takes, with room
    // left in the path.
    static constexpr int MaxFileNameBytes = 120;

    // folderNames: the names of the entries the folder holds.
    explicit MotorFileNames(const QStringList &folderNames = QStringList());

    // A file name from a motor's manufacturer and designation that is safe in any folder: "/" reads
    // "_by_", every character but letters, digits, blank, "-", "_" and "." reads "_"; an empty name,
    // "." and ".." read "motor_<id>".
    static QString safeBaseName(const QString &baseName, int motorId);
    // The text cut to at most maxBytes bytes of UTF-8, never inside a character.
    static QString shortened(const QString &text, int maxBytes);

    // The name of the motor's file: its safe base name, shortened, and the extension; when that is
    // taken, the base name followed by "_" and the motor id (and a count, when a motor of this download
    // holds that too).
    QString proposal(const QString &baseName, int motorId, const QString &extension) const;
    // The name now holds a motor of this download.
    void take(const QString &fileName);

private:
    // The base name cut so that the suffix and extension fit, then both.
    static QString fitted(const QString &base, const QString &suffixAndExtension);
    bool inFolder(const QString &fileName) const;
    bool inDownload(const QString &fileName) const;

    QSet<QString> m_folder;   // case-folded
    QSet<QString> m_download; // case-folded
};
