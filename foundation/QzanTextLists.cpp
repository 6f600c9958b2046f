#include "foundation/QzanTextLists.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// Each separator pattern compiled once: files split many values with the same few separators.
const QRegularExpression &separatorExpression(const QString &pattern)
{
    constexpr int kKeptPatterns = 16;
    thread_local QHash<QString, QRegularExpression> compiled;
    auto found = compiled.constFind(pattern);
    if (found == compiled.constEnd()) {
        if (compiled.size() >= kKeptPatterns)
            compiled.clear();
        found = compiled.insert(pattern, QRegularExpression(pattern));
    }
    return found.value();
}

} // namespace

void splitStringList(QStringList &list, const QString &text, const QString &separatorPattern, bool keepEmpty)
{
    list = text.split(separatorExpression(separatorPattern), keepEmpty ? Qt::KeepEmptyParts : Qt::SkipEmptyParts);
}

namespace {

// Length of the number at the start of text, 0 when none starts there.
int numberLengthAt(const QStringRef &text)
{
    static const QRegularExpression number(
        QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.capturedLength() : 0;
}

} // namespace

int parseNumberList(QStringList &list, const QString &text, const QString &commandChars, int *stopAt)
{
    list.clear();
    int at = 0;
    while (at < text.size()) {
        const QChar c = text.at(at);
        if (c.isSpace() || c == QLatin1Char(',')) {
            ++at;
        } else if (commandChars.contains(c)) {
            list.append(QString(c));
            ++at;
        } else if (const int length = numberLengthAt(text.midRef(at))) {
            list.append(text.mid(at, length));
            at += length;
        } else {
            break;
        }
    }
    if (stopAt)
        *stopAt = at;
    return list.size();
}
