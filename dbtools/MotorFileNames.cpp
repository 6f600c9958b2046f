/*
 * Turns motor names into file names that fit a folder and do not collide there. A name passes
 * through character replacement, a cut to the byte limit, and a check against two sets of
 * case-folded names: the folder's entries and the names taken so far. Proposing a name reserves
 * nothing, so the caller has to pass the name it uses to take() before it asks for the next
 * motor's; otherwise two motors of the same base name can get the same file.
 */
#include "dbtools/MotorFileNames.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// Letters and digits of any script pass, so "é" stays. Half of a surrogate pair is neither, so a
// character outside the basic plane ends up as two "_".
bool isSafeFileNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('_')
        || c == QLatin1Char('.');
}

// The key form of both name sets; looking up an unfolded name there would miss an entry that
// differs in letter case only.
QString folded(const QString &name)
{
    return name.toCaseFolded();
}

// The part of a name before its first dot, and with the blanks it ends in, is what Windows compares
// with the names it keeps for its devices: "CON", "PRN", "AUX", "NUL", "COM" and "LPT" with a digit
// (a superscript one too), in any letter case.
bool isDeviceName(const QString &stem)
{
    static const QRegularExpression device(QStringLiteral("^(CON|PRN|AUX|NUL|(COM|LPT)[0-9\\x{b9}\\x{b2}\\x{b3}]) *$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return device.match(stem).hasMatch();
}

} // namespace

MotorFileNames::MotorFileNames(const QStringList &folderNames, const QHash<QString, int32_t> &motorsByFile)
    : m_motorsByFile(motorsByFile)
{
    for (const QString &name : folderNames)
        m_folder.insert(folded(name));
}

QString MotorFileNames::safeBaseName(const QString &baseName, int motorId)
{
    QString name = baseName;
    // Has to come before the loop, which would turn "/" into a plain "_": "A/B" reads "A_by_B".
    name.replace(QLatin1Char('/'), QLatin1String("_by_"));
    for (QChar &c : name) {
        if (!isSafeFileNameCharacter(c))
            c = QLatin1Char('_');
    }
    // Stops at the first character that is not a dot: "..A8.3" becomes "__A8.3".
    for (int i = 0; i < name.size() && name.at(i) == QLatin1Char('.'); ++i)
        name[i] = QLatin1Char('_');
    if (std::none_of(name.cbegin(), name.cend(), [](QChar c) { return c.isLetterOrNumber(); }))
        name = QStringLiteral("motor_%1").arg(motorId);
    // The "_" goes in at the end of the stem, not of the name: "CON.x" becomes "CON_.x", and
    // "COM1" becomes "COM1_".
    const int dot = name.indexOf(QLatin1Char('.'));
    const int stemEnd = dot < 0 ? name.size() : dot;
    if (isDeviceName(name.left(stemEnd)))
        name.insert(stemEnd, QLatin1Char('_'));
    return name;
}

QString MotorFileNames::shortened(const QString &text, int maxBytes)
{
    // Counts the UTF-8 bytes from the UTF-16 units without converting. With maxBytes 4, "aé€" adds
    // 1, then 2, and the 3 of "€" would make 6, so "aé" is returned. A limit of zero or less gives
    // an empty text.
    int bytes = 0;
    int end = 0;
    while (end < text.size()) {
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate();
        const ushort unit = text.at(end).unicode();
        const int size = pair ? 4 : unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        end += pair ? 2 : 1;
    }
    return text.left(end);
}

QString MotorFileNames::fitted(const QString &base, const QString &suffixAndExtension)
{
    // Only the base gives way: ".eng" leaves it 116 of the 120 bytes, "_1234.eng" leaves 111.
    return shortened(base, MaxFileNameBytes - suffixAndExtension.toUtf8().size()) + suffixAndExtension;
}

bool MotorFileNames::isFree(const QString &fileName, int motorId) const
{
    const QString key = folded(fileName);
    // A name taken in this download is refused even to the same motor, whatever the record says.
    if (m_download.contains(key))
        return false;
    // The record vouches for the file of its exact name only, never for one of another letter case.
    return !m_folder.contains(key) || m_motorsByFile.value(fileName, -1) == motorId;
}

QString MotorFileNames::proposal(const QString &baseName, int motorId, const QString &extension) const
{
    const QString base = safeBaseName(baseName, motorId);
    const QString plain = fitted(base, extension);
    if (isFree(plain, motorId))
        return plain;
    // The uncut base is passed on, since each longer suffix needs its own cut. If ids 5 and 9
    // share the base "A8-3", the first gets "A8-3.eng" and, once that is taken, the second
    // "A8-3_9.eng", then "A8-3_9_2.eng".
    return firstFree(base, QStringLiteral("_%1").arg(motorId), extension,
                     [&](const QString &name) { return isFree(name, motorId); });
}

QString MotorFileNames::firstFree(const QString &base, const QString &suffix, const QString &extension,
                                  const std::function<bool(const QString &)> &isFreeName)
{
    // Has no upper bound: it ends because each count gives a new name, while the callers' tests
    // refuse only names from finite sets.
    for (int count = 1;; ++count) {
        const QString counted = count == 1 ? suffix : QStringLiteral("%1_%2").arg(suffix).arg(count);
        const QString name = fitted(base, counted + extension);
        if (isFreeName(name))
            return name;
    }
}

void MotorFileNames::take(const QString &fileName)
{
    m_download.insert(folded(fileName));
}

QString MotorFileNames::besideName(const QString &fileName) const
{
    // A dot in first place starts no extension: ".profile" leads to ".profile_2", while "A8.eng"
    // leads to "A8_2.eng".
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? fileName.left(dot) : fileName;
    const QString extension = dot > 0 ? fileName.mid(dot) : QString();
    // The first count is the name itself, which the entry holds.
    return firstFree(base, QString(), extension, [this, &fileName](const QString &name) {
        const QString key = folded(name);
        return name != fileName && !m_folder.contains(key) && !m_download.contains(key);
    });
}
