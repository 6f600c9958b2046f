#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// "DS.oxa" in the install root: one file holding a copy of every data file of the root's
// "DataImport" and "data" folders, to restore them when one is missing.
//
// Layout: a 32-bit little-endian entry count, then per entry an 8-byte size (decimal digits padded
// with blanks), the 80-byte file name and the 80-byte folder name (UTF-8, padded with blanks) and
// the file's bytes.
class CDataBundle
{
public:
    static const char *const kFileName; // "DS.oxa"
    static constexpr int SizeFieldLength = 8;
    static constexpr int NameFieldLength = 80;
    static constexpr int64_t MaxEntrySize = 99999999;
    // The largest bundle that is read; pack leaves out a file that would take the bundle past it.
    static constexpr int64_t MostBytes = int64_t(1024) * 1024 * 1024;

    // The root ends with "/".
    explicit CDataBundle(const QString &installRoot);

    QString path() const;
    // Writes the bundle of the motor files, "*.dat" and "*.csv" files of "DataImport" and "data". A file
    // that cannot be read, is larger than the size field holds, would take the bundle past MostBytes
    // or whose name does not fit its field is left out. False, with the system's reason when one is
    // asked for, when the bundle cannot be written; the old bundle then stays as it was.
    bool pack(QString *reason = nullptr) const;
    // Restores the entries into the root's "DataImport" and "data" folders, replacing files of the
    // same name. An entry whose name is empty or holds "/", "\", ".." or is "." is skipped, as is
    // one of another folder; the reading stops at a damaged or cut entry. False when the bundle
    // cannot be read to its end.
    bool unpack() const;

    // True for a name that stays inside the folder it is written to.
    static bool isPlainFileName(const QString &name);

private:
    QString m_root;
};
