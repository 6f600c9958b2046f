/*
 * Shortens what messages quote: texts and paths are cut and get "?" for unprintable characters,
 * while a list keeps its first items and merely counts the rest. A path has its long parts cut one
 * by one, then passes as a whole through quotedText.
 */
#include "foundation/MessageText.h"

#include <QCoreApplication>

QString quotedText(const QString &text, int maxCharacters, Qt::TextElideMode cut)
{
    const bool cutOff = text.size() > maxCharacters;
    QString shown = !cutOff ? text : cut == Qt::ElideLeft ? text.right(maxCharacters) : text.left(maxCharacters);
    for (QChar &c : shown) {
        if (!c.isPrint() || c == QChar::ReplacementCharacter)
            c = QLatin1Char('?');
    }
    if (!cutOff)
        return shown;
    // The dots come on top of maxCharacters: a text of 70 characters with the default of 60 gives
    // 63.
    return cut == Qt::ElideLeft ? QStringLiteral("...") + shown : shown + QStringLiteral("...");
}

QString quotedPath(const QString &path)
{
    constexpr int kCut = 3; // "..."
    QStringList parts = path.split(QLatin1Char('/'));
    for (QString &part : parts) {
        if (part.size() > kPathPartLength) {
            // Of the 37 characters left beside the dots, 18 come from the start and 19 from the
            // end, so a short file extension survives.
            const int left = (kPathPartLength - kCut) / 2;
            part = part.left(left) + QStringLiteral("...") + part.right(kPathPartLength - kCut - left);
        }
    }
    return quotedText(parts.join(QLatin1Char('/')), kPathLength, Qt::ElideLeft);
}

NamedList::NamedList(int namedAtMost) : m_namedAtMost(namedAtMost)
{
}

void NamedList::add(const QString &item)
{
    if (namesNext())
        m_named.append(item);
    ++m_count;
}

QString NamedList::text(const QString &separator) const
{
    QString text = m_named.join(separator);
    const int more = m_count - m_named.size();
    if (more > 0)
        text += separator + QCoreApplication::translate("NamedList", "and %1 more").arg(more);
    return text;
}
