#include "foundation/ShownText.h"

#include <QTextDocument>

QString shownText(const QString &text, TextKind kind)
{
    if (kind == TextKind::Document)
        return Qt::mightBeRichText(text) ? text : QLatin1String("<qt>") + text + QLatin1String("</qt>");
    if (!Qt::mightBeRichText(text))
        return text;
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return QLatin1String("<p style=\"white-space:pre-wrap\">") + escaped + QLatin1String("</p>");
}
