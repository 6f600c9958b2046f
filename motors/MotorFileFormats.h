#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>

// One motor file format: its extension (matched in any letter case), its reader, whether the
// programs write it and its format word, which names it in the online motor database's replies and
// in the save dialog's filters.
struct MotorFileFormat
{
    enum Reader : int { Rasp = 0, Xml, Alt4, ReaderCount };

    Reader reader;
    const char *extension; // with its dot: ".eng"
    const char *formatWord;
    bool writable;
};

// The motor file formats both programs know. Every list of motor file names, every name pattern and
// every file dialog filter of motor files is made from this one table.
namespace MotorFileFormats {

// The formats, in the order the filters list them; count gets their number.
const MotorFileFormat *all(std::size_t &count);
const MotorFileFormat &of(MotorFileFormat::Reader reader);
// The format whose extension ends the file name, in any letter case; null for none.
const MotorFileFormat *ofFileName(const QString &fileName);
// The format of the word, compared exactly; null for none.
const MotorFileFormat *ofFormatWord(const QString &word);
// The writable format whose extension the save dialog's chosen filter names; null for none.
const MotorFileFormat *ofSaveFilter(const QString &filter);

// The name patterns of every format, "*.eng" and so on, for QDir (which ignores letter case).
QStringList namePatterns();
// The open dialog's filter of every format: each extension in lower and in upper case, the way a
// dialog that tells letter cases apart shows them.
QString openFilter();
// The save dialog's filters of the writable formats, separated by ";;".
QString saveFilters();
// The writable formats as a message names them: "RASP (.eng) or Orvex (.oxe)".
QString writableFormatsText();
// Why the file name is none of a motor file: its extension, or that it has none, with the
// extensions of every format.
QString noFormatReason(const QString &fileName);

} // namespace MotorFileFormats
