#include "dbtools/MotorFileNames.h"

namespace {

bool isSafeFileNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('_')
        || c == QLatin1Char('.');
}

QString folded(const QString &name)
{
    return name.toCaseFolded();
}

} // namespace

MotorFileNames::MotorFileNames(const QStringList &folderNames)
{
    for (const QString &name : folderNames)
        m_folder.insert(folded(name));
}

QString MotorFileNames::safeBaseName(const QString &baseName, int motorId)
{
    QString name = baseName;
    name.replace(QLatin1Char('/'), QLatin1String("_by_"));
    for (QChar &c : name) {
        if (!isSafeFileNameCharacter(c))
            c = QLatin1Char('_');
    }
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("motor_%1").arg(motorId);
    return name;
}

QString MotorFileNames::shortened(const QString &text, int maxBytes)
{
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
    return shortened(base, MaxFileNameBytes - suffixAndExtension.toUtf8().size()) + suffixAndExtension;
}

bool MotorFileNames::inFolder(const QString &fileName) const
{
    return m_folder.contains(folded(fileName));
}

bool MotorFileNames::inDownload(const QString &fileName) const
{
    return m_download.contains(folded(fileName));
}

QString MotorFileNames::proposal(const QString &baseName, int motorId, const QString &extension) const
{
    const QString base = safeBaseName(baseName, motorId);
    const QString plain = fitted(base, extension);
    if (!inFolder(plain) && !inDownload(plain))
        return plain;
    const QString suffix = QStringLiteral("_%1").arg(motorId);
    const QString withId = fitted(base, suffix + extension);
    if (!inDownload(withId))
        return withId;
    for (int count = 2;; ++count) {
        const QString counted = fitted(base, QStringLiteral("%1_%2%3").arg(suffix).arg(count).arg(extension));
        if (!inFolder(counted) && !inDownload(counted))
            return counted;
    }
}

void MotorFileNames::take(const QString &fileName)
{
    m_download.insert(folded(fileName));
}
