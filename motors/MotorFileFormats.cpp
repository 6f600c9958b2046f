/*
 * Keeps one constant table of motor file formats and answers lookups in it by reader, file name,
 * format word or save filter. A lookup walks the rows in order and returns the first match as a
 * pointer or reference into the table, which lives as long as the program, so callers free
 * nothing. The dialog texts are built from the same rows at each call. saveFilters and
 * ofSaveFilter depend on each other: the one writes the extension into the text that the other
 * searches.
 */
#include "motors/MotorFileFormats.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <iterator>

namespace {

// One row per reader, in the order the filters list them.
const MotorFileFormat kFormats[] = {
    {MotorFileFormat::Rasp, ".eng", "RASP", true},
    {MotorFileFormat::Xml, ".oxe", "Orvex", true},
    {MotorFileFormat::Alt4, ".edx", "ALT4", false},
};
// Only the number of rows is checked; that each reader has a row of its own, which of() relies on,
// is up to whoever edits the table.
static_assert(std::size(kFormats) == MotorFileFormat::ReaderCount, "one format per reader");

QString fileFormatText(const char *text)
{
    return QCoreApplication::translate("MotorFileFormats", text);
}

QString extensionOf(const MotorFileFormat &format)
{
    return QLatin1String(format.extension);
}

// Each writable format's word with its extension in brackets, after the prefix: "RASP (*.eng)".
QStringList writableFormats(const QString &prefix)
{
    QStringList formats;
    for (const MotorFileFormat &format : kFormats) {
        if (format.writable)
            formats << QStringLiteral("%1 (%2%3)").arg(QLatin1String(format.formatWord), prefix, extensionOf(format));
    }
    return formats;
}

} // namespace

namespace MotorFileFormats {

const MotorFileFormat *all(std::size_t &count)
{
    count = std::size(kFormats);
    return kFormats;
}

const MotorFileFormat &of(MotorFileFormat::Reader reader)
{
    for (const MotorFileFormat &format : kFormats) {
        if (format.reader == reader)
            return format;
    }
    // Reaching this point is undefined behaviour, so callers must pass a reader that has a row,
    // not ReaderCount.
    Q_UNREACHABLE();
}

const MotorFileFormat *ofFileName(const QString &fileName)
{
    for (const MotorFileFormat &format : kFormats) {
        if (fileName.endsWith(extensionOf(format), Qt::CaseInsensitive))
            return &format;
    }
    return nullptr;
}

const MotorFileFormat *ofFormatWord(const QString &word)
{
    for (const MotorFileFormat &format : kFormats) {
        if (word == QLatin1String(format.formatWord))
            return &format;
    }
    return nullptr;
}

const MotorFileFormat *ofSaveFilter(const QString &filter)
{
    for (const MotorFileFormat &format : kFormats) {
        // Matched in exact case, unlike file names. A row that is not writable is skipped, so a
        // filter naming just "*.edx" gives null.
        if (format.writable && filter.contains(extensionOf(format)))
            return &format;
    }
    return nullptr;
}

QStringList namePatterns()
{
    QStringList patterns;
    for (const MotorFileFormat &format : kFormats)
        patterns << QLatin1Char('*') + extensionOf(format);
    return patterns;
}

QString openFilter()
{
    QStringList patterns;
    for (const QString &pattern : namePatterns())
        patterns << pattern << pattern.toUpper();
    return fileFormatText("Engines (%1)").arg(patterns.join(QLatin1Char(' ')));
}

QString saveFilters()
{
    return writableFormats(QStringLiteral("*")).join(QLatin1String(";;"));
}

QString writableFormatsText()
{
    return writableFormats(QString()).join(fileFormatText(" or "));
}

QString noFormatReason(const QString &fileName)
{
    QStringList extensions;
    for (const MotorFileFormat &format : kFormats)
        extensions << extensionOf(format);
    const QString listed = extensions.join(QLatin1String(", "));
    // The text after the last dot, without the dot: "a.tar.gz" gives "gz", while "motor" and
    // "motor." give an empty one.
    const QString suffix = QFileInfo(fileName).suffix();
    if (suffix.isEmpty())
        return fileFormatText("Its name has no extension; an engine file's is one of %1.").arg(listed);
    // One arg call fills both places, so a "%2" inside the suffix is not itself replaced.
    return fileFormatText("Its extension \"%1\" is not one of an engine file: %2.").arg(QLatin1Char('.') + suffix, listed);
}

} // namespace MotorFileFormats
