#include "foundation/ShownText.h"

#include "foundation/QzanNoResourceDocument.h"

#include <QCoreApplication>
#include <QTextCursor>
#include <QTextFrame>

namespace {

// The first n characters of the text, a pair of surrogates not split.
int cutPosition(const QString &text, int n)
{
    if (n >= text.size())
        return text.size();
    n = qMax(0, n);
    return n > 0 && text.at(n - 1).isHighSurrogate() ? n - 1 : n;
}

// Where a text kept to maxChars characters and maxChars / CharactersPerLine line breaks ends; the
// text's size when it is kept whole. A pair of surrogates is not split.
int keptLength(const QString &text, int maxChars)
{
    const int end = cutPosition(text, maxChars);
    int breaks = qMax(0, maxChars) / CharactersPerLine;
    for (int i = 0; i < end; ++i) {
        if (text.at(i) == QLatin1Char('\n') && --breaks < 0)
            return i;
    }
    return end;
}

QString cutWritten(const QString &text, int maxChars)
{
    const int kept = keptLength(text, maxChars);
    if (kept == text.size())
        return text;
    return text.left(kept) + cutNote(text.size());
}

QString asWritten(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return QLatin1String("<p style=\"white-space:pre-wrap\">") + escaped + QLatin1String("</p>");
}

// The document that the first maxChars characters of the markup make, with a last paragraph that
// says it was cut: read without a layout and without loading anything it names.
QString cutDocument(const QString &html, int maxChars)
{
    QzanNoResourceDocument document;
    document.setHtml(html.left(cutPosition(html, maxChars)));
    QTextCursor end(document.rootFrame()->lastCursorPosition());
    end.insertBlock(QTextBlockFormat(), QTextCharFormat());
    end.insertText(cutNote(html.size()));
    return document.toHtml();
}

} // namespace

QString shownText(const QString &text, TextKind kind, int maxChars)
{
    switch (kind) {
    case TextKind::Written:
        return asWritten(cutWritten(text, maxChars));
    case TextKind::Plain:
        return cutWritten(text, maxChars);
    case TextKind::Document:
        if (text.size() > maxChars)
            return cutDocument(text, maxChars);
        return Qt::mightBeRichText(text) ? text : QLatin1String("<qt>") + text + QLatin1String("</qt>");
    }
    return QString();
}

QString cutNote(int wholeCharacters)
{
    return QCoreApplication::translate("ShownText", "… (cut: the whole text holds %1 characters)").arg(wholeCharacters);
}

QString isolatedName(const QString &name)
{
    const QChar firstStrongIsolate(0x2068);
    const QChar popIsolate(0x2069);
    // The name's own isolates are closed inside it, and a pop of one it did not open is left out: its
    // isolate ends where ours does.
    QString isolated(firstStrongIsolate);
    int open = 0;
    for (const QChar c : name) {
        if (c.unicode() >= 0x2066 && c.unicode() <= 0x2068) {
            ++open;
        } else if (c == popIsolate) {
            if (open == 0)
                continue;
            --open;
        }
        isolated += c;
    }
    return isolated + QString(open + 1, popIsolate);
}
