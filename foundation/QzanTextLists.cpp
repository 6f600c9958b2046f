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

// The separator characters of a pattern that only names literal characters: one character ("," or
// an escaped "\\|") or a class of them ("[ ,]"); empty for every other pattern.
QString literalSeparators(const QString &pattern)
{
    static const QString specialOutside = QStringLiteral("\\^$.|?*+()[]{}");
    static const QString specialInClass = QStringLiteral("\\^-[]");
    const int size = pattern.size();
    for (const QChar c : pattern) {
        if (c.isSurrogate())
            return QString();
    }
    if (size == 1 && !specialOutside.contains(pattern[0]))
        return pattern;
    if (size == 2 && pattern[0] == QLatin1Char('\\') && !pattern[1].isLetterOrNumber())
        return pattern.mid(1);
    if (size < 3 || pattern[0] != QLatin1Char('[') || pattern[size - 1] != QLatin1Char(']'))
        return QString();
    const QString inside = pattern.mid(1, size - 2);
    for (const QChar c : inside) {
        if (specialInClass.contains(c))
            return QString();
    }
    return inside;
}

// The split of a regular expression, at single characters: files split every value list with such
// patterns, and a match of the expression costs much more than a character test.
void splitAtCharacters(QStringList &list, const QString &text, const QString &separators, bool keepEmpty)
{
    if (separators.size() == 1) {
        list = text.split(separators.at(0), keepEmpty ? Qt::KeepEmptyParts : Qt::SkipEmptyParts);
        return;
    }
    list.clear();
    int start = 0;
    for (int at = 0; at <= text.size(); ++at) {
        if (at < text.size() && !separators.contains(text.at(at)))
            continue;
        if (keepEmpty || at > start)
            list.append(text.mid(start, at - start));
        start = at + 1;
    }
}

} // namespace

void splitStringList(QStringList &list, const QString &text, const QString &separatorPattern, bool keepEmpty)
{
    const QString separators = literalSeparators(separatorPattern);
    if (!separators.isEmpty())
        splitAtCharacters(list, text, separators, keepEmpty);
    else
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
