/*
 * Turns CSS text into property and value pairs. parseRules strips the comments, then walks the
 * sheet from brace to brace: the text before an opening brace goes through classNames, the text
 * inside through parseDeclarations. Inline style text needs only parseDeclarations.
 */
#include "svg/QzanStyleSheet.h"

#include <QRegularExpression>

namespace {

QString withoutComments(const QString &text)
{
    // Inverted greediness ends a match at the nearest closing mark; otherwise the text between two
    // comments would vanish with them.
    static const QRegularExpression comment(QStringLiteral("/\\*.*\\*/"),
                                            QRegularExpression::InvertedGreedinessOption
                                                | QRegularExpression::DotMatchesEverythingOption);
    QString stripped = text;
    return stripped.remove(comment);
}

// The position of the brace that closes the one at open, or -1.
int closingBrace(const QString &text, int open)
{
    int depth = 0;
    for (int i = open; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('{'))
            ++depth;
        else if (text.at(i) == QLatin1Char('}') && --depth == 0)
            return i;
    }
    return -1;
}

QStringList classNames(const QString &selectors)
{
    // Anchored at both ends, so ".a" gives "a" while ".a.b", "g.a" and ".a .b" give nothing.
    static const QRegularExpression className(
        QStringLiteral("^\\.(-?[A-Za-z_\\x{80}-\\x{FFFF}][A-Za-z0-9_\\x{80}-\\x{FFFF}-]*)$"));
    QStringList names;
    for (const QString &selector : selectors.split(QLatin1Char(','))) {
        const QRegularExpressionMatch match = className.match(selector.trimmed());
        if (match.hasMatch())
            names.append(match.captured(1));
    }
    return names;
}

} // namespace

namespace QzanStyleSheet {

std::vector<Declaration> parseDeclarations(const QString &text)
{
    std::vector<Declaration> declarations;
    for (const QString &part : text.split(QLatin1Char(';'))) {
        const int colon = part.indexOf(QLatin1Char(':'));
        // Skips a part without a colon (-1), such as the empty one after a final semicolon, and
        // one starting with it (0).
        if (colon <= 0)
            continue;
        const QString property = part.left(colon).trimmed();
        if (!property.isEmpty())
            declarations.push_back({property, part.mid(colon + 1).trimmed()});
    }
    return declarations;
}

std::vector<Rule> parseRules(const QString &text)
{
    const QString sheet = withoutComments(text);
    std::vector<Rule> rules;
    int at = 0;
    while (at < sheet.size()) {
        const int open = sheet.indexOf(QLatin1Char('{'), at);
        if (open < 0)
            break;
        int close = closingBrace(sheet, open);
        if (close < 0)
            close = sheet.size(); // an unclosed rule ends with the text
        // A stray closing brace would spoil the selector: "}.b" has to become ".b".
        const QStringList names = classNames(sheet.mid(at, open - at).remove(QLatin1Char('}')));
        if (!names.isEmpty())
            rules.push_back({names, parseDeclarations(sheet.mid(open + 1, close - open - 1))});
        // In ".a{x:1}.b{y:2}" the first rule has open 2 and close 6, so the next search starts at
        // 7.
        at = close + 1;
    }
    return rules;
}

} // namespace QzanStyleSheet
