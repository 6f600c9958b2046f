#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// The names of the motor files a download writes into a folder: safe characters only, short enough for
// every file system, and one file per motor. A name taken by an entry of the folder or by an earlier
// motor of the download (letter case aside) gets the motor id as a suffix, then a count. An entry of
// the folder is written again only when it is known to hold the same motor (an earlier download's
// file of that exact name, unchanged since); any other entry is never replaced.
class MotorFileNames
{
public:
    // The longest file name written, in bytes of UTF-8: what every common file system takes, with room
    // left in the path.
    static constexpr int MaxFileNameBytes = 120;

    // folderNames: the names of the entries the folder holds; motorsByFile: the motor id each entry
    // known to hold a downloaded motor holds, by its exact name.
    explicit MotorFileNames(const QStringList &folderNames = QStringList(),
                            const QHash<QString, int32_t> &motorsByFile = {});

    // A file name from a motor's manufacturer and designation that is safe in any folder: "/" reads
    // "_by_", every character but letters, digits, blank, "-", "_" and "." reads "_", and so does a
    // leading "." (no hidden names); a name without any letter or digit reads "motor_<id>"; a name
    // Windows keeps for a device ("CON", "NUL", "COM1" ..., before the first dot) gets a "_" after it.
    static QString safeBaseName(const QString &baseName, int motorId);
    // The text cut to at most maxBytes bytes of UTF-8, never inside a character.
    static QString shortened(const QString &text, int maxBytes);

    // The name of the motor's file: its safe base name, shortened, and the extension; when that is
    // taken, the base name followed by "_" and the motor id, then by "_" and a count from 2. A name is
    // taken when a motor of this download holds it, or an entry of the folder (in any letter case)
    // not known under that very name to hold this motor.
    QString proposal(const QString &baseName, int motorId, const QString &extension) const;
    // The name now holds a motor of this download.
    void take(const QString &fileName);
    // The name of a second file beside the folder's entry of the given name, which stays: the name
    // with "_" and a count from 2 before its extension, the first that no entry of the folder and no
    // name taken holds.
    QString besideName(const QString &fileName) const;

private:
    // The base name cut so that the suffix and extension fit, then both.
    static QString fitted(const QString &base, const QString &suffixAndExtension);
    bool isFree(const QString &fileName, int motorId) const;
    // The first free name of the base name followed by the suffix, then by the suffix, "_" and a count
    // from 2, each with the extension.
    static QString firstFree(const QString &base, const QString &suffix, const QString &extension,
                             const std::function<bool(const QString &)> &isFreeName);

    QSet<QString> m_folder;   // case-folded
    QSet<QString> m_download; // case-folded
    QHash<QString, int32_t> m_motorsByFile; // by exact name
};
