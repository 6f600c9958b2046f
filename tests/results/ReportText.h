#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Pieces of a report's HTML text, found the way a reader of the page sees them.
namespace reporttext {

// The texts of every element of the tag, in document order.
inline QStringList elements(const QString &html, const QString &tag)
{
    QStringList found;
    QRegularExpression element(QStringLiteral("<%1>(.*?)</%1>").arg(tag),
                               QRegularExpression::DotMatchesEverythingOption);
    auto it = element.globalMatch(html);
    while (it.hasNext())
        found << it.next().captured(1);
    return found;
}

// After the h2 heading line up to the next h2 heading (or the end); empty when the heading is absent.
inline QString section(const QString &html, const QString &heading)
{
    const QString start = QStringLiteral("<h2>%1</h2>\n").arg(heading);
    const int from = html.indexOf(start);
    if (from < 0)
        return QString();
    const int next = html.indexOf(QLatin1String("<h2>"), from + start.size());
    return html.mid(from + start.size(), next < 0 ? -1 : next - from - start.size());
}

inline QStringList items(const QString &html) { return elements(html, QStringLiteral("li")); }

} // namespace reporttext
