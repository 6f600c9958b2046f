#pragma once

#include <QList>
#include <QString>

// Change lists of a server whose markup makes Qt's rich-text reading or its layout work far past
// their characters: tables in tables, lists and quotes in lists and quotes, spanned cells, breaks,
// long words, direction controls, emphasis and entities by the thousand, and sizes of a billion
// pixels. Each is beside the plain text of its length: what it may cost. A row of a table shows as a
// line of text, its cells three blanks apart.
namespace hostilemarkup {

struct Shape
{
    const char *name;
    QString markup;
    QString text; // a piece of what it shows, in order
};

inline const QString &item()
{
    static const QString words = QStringLiteral("Faster fin flutter check");
    return words;
}

// A table of rows of one cell spanned over `columns` columns (rows of `rowSpan` rows when set).
inline QString spannedRows(int rows, int columns, int rowSpan = 0)
{
    const QString cell = rowSpan > 0 ? QStringLiteral("<tr><td rowspan=%1>x</td></tr>").arg(rowSpan)
                                     : QStringLiteral("<tr><td colspan=%1>x</td></tr>").arg(columns);
    return QStringLiteral("<table>") + cell.repeated(rows);
}

inline QList<Shape> shapes()
{
    const QString item = hostilemarkup::item();
    QString tables = QStringLiteral("<h2>Orvex 11.0.2</h2>");
    for (int level = 0; level < 28; ++level)
        tables += QStringLiteral("<table border=1><tr><td>");
    tables += QStringLiteral("<b>") + item + QStringLiteral("</b> for the Kestrel and the Wrenfield Starter");
    const QString row = QStringLiteral("<tr>") + QStringLiteral("<td>K</td>").repeated(10) + QStringLiteral("</tr>");
    const QString square = QStringLiteral("<tr>") + QStringLiteral("<td>K</td>").repeated(200) + QStringLiteral("</tr>");
    const QString wide = QStringLiteral("<td colspan=65535>x</td>").repeated(100);
    return {
        {"28 nested tables", tables, QStringLiteral("Orvex 11.0.2\n") + item},
        {"5,000 nested lists", (QStringLiteral("<ul><li>") + item).repeated(5000), item + QLatin1Char('\n') + item},
        {"5,000 nested quotes", (QStringLiteral("<blockquote>") + item).repeated(5000), item + QLatin1Char('\n') + item},
        {"5,000 indented divisions", (QStringLiteral("<div style=\"margin-left:40px\">") + item).repeated(5000),
         item + QLatin1Char('\n') + item},
        {"5,000 padded divisions", (QStringLiteral("<div style=\"padding-left:40px\">") + item).repeated(5000),
         item + QLatin1Char('\n') + item},
        {"10,000 cells", QStringLiteral("<table>") + row.repeated(1000) + QStringLiteral("</table>"),
         QStringLiteral("K   K   K")},
        {"200 x 200 cells", QStringLiteral("<table>") + square.repeated(200) + QStringLiteral("</table>"),
         QStringLiteral("K   K   K")},
        {"a table in a table",
         QStringLiteral("<table><tr><td><table><tr><td>") + item + QStringLiteral("</td></tr></table></td></tr></table>"), item},
        {"a list in a list", QStringLiteral("<ul><li>Kestrel<ul><li>") + item + QStringLiteral("</li></ul></li></ul>"),
         QStringLiteral("Kestrel\n") + item},
        {"100,000 breaks", item + QStringLiteral("<br>").repeated(100000) + item, item},
        {"a link left open before 2,000 paragraphs",
         QStringLiteral("<a href='https://updates.invalid/") + QString(4000, QLatin1Char('k')) + QStringLiteral("'>") + item
             + (QStringLiteral("<p>") + item).repeated(2000),
         item + QLatin1Char('\n') + item},
        {"100,000 paragraphs", item + QStringLiteral("<p>").repeated(100000) + item, item},
        {"100,000 rules", item + QStringLiteral("<hr>").repeated(100000) + item, item},
        {"a word of 1,000,000 letters", QStringLiteral("<p>") + QString(1000000, QLatin1Char('w')), QStringLiteral("www")},
        {"20,000 nested direction controls", QString(20000, QChar(0x202B)) + item, item},
        {"30,000 nested emphasis tags", QStringLiteral("<b><i><u>w").repeated(10000), QStringLiteral("www")},
        {"50,000 entities", QStringLiteral("&amp;").repeated(50000), QStringLiteral("&&&")},
        {"a rowspan of 2,147,483,647", QStringLiteral("<table><tr><td rowspan=2147483647>") + item + QStringLiteral("</td></tr></table>"), item},
        {"text indents of a billion pixels",
         (QStringLiteral("<p style=\"text-indent:1000000000px\">") + item + QStringLiteral("</p>")).repeated(500), item},
        {"100 rows of colspan 99,999", spannedRows(100, 99999), QStringLiteral("x\nx")},
        {"a row of 100 cells of colspan 65,535", QStringLiteral("<table><tr>") + wide + QStringLiteral("</tr></table>"),
         QStringLiteral("x   x   x")},
        {"100 rows of rowspan 99,999", spannedRows(100, 0, 99999), QStringLiteral("x\nx")},
        {"930 rows of colspan 99,999", spannedRows(930, 99999), QStringLiteral("x\nx")},
    };
}

// Plain text of the length: words, no markup.
inline QString plainText(int length)
{
    const QString words = QStringLiteral("Kestrel motors wait for their paperwork. ");
    return words.repeated(length / int(words.size()) + 1).left(length);
}

} // namespace hostilemarkup
