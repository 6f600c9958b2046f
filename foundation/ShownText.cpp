#include "foundation/ShownText.h"

#include "foundation/QzanNoResourceDocument.h"

#include <QCoreApplication>
#include <QTextCursor>
#include <QTextFrame>

#include <limits>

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

// Whether the character joins the letter before it: a combining mark, or a joiner or other format
// character, which a run of marks may hold between them.
bool joinsLetter(uint character)
{
    // Below the first block of combining marks only the soft hyphen is a format character.
    if (character < 0x300)
        return character == 0xAD;
    switch (QChar::category(character)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
        return true;
    default:
        return false;
    }
}

// The start of a text without the marks past the bound on each letter (marks before the first letter
// count as one letter's), read until it holds `most` characters; where the reading stopped, and
// whether a mark was left out.
struct MarksKept
{
    QString text;
    int end = 0;
    bool leftOut = false;
};

MarksKept keptMarks(const QString &text, int marksPerLetter, int most)
{
    // Runs of kept characters are copied only once a mark is left out: a text that keeps all its
    // marks is shared, not copied.
    MarksKept kept;
    int marks = 0;
    int runStart = 0;
    int &i = kept.end;
    while (i < text.size() && kept.text.size() + (i - runStart) < most) {
        const QChar c = text.at(i);
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const int width = pair ? 2 : 1;
        const bool mark = joinsLetter(pair ? QChar::surrogateToUcs4(c, text.at(i + 1)) : c.unicode());
        marks = mark ? marks + 1 : 0;
        if (marks > marksPerLetter) {
            kept.text.append(text.constData() + runStart, i - runStart);
            kept.leftOut = true;
            runStart = i + width;
        }
        i += width;
    }
    if (kept.leftOut)
        kept.text.append(text.constData() + runStart, i - runStart);
    else
        kept.text = text.left(i);
    return kept;
}

// Whether the text is within the bound and holds no character that a bound on marks or line breaks
// could leave out: most names are, and are shown without a copy.
bool shownWhole(const QString &text, int maxChars)
{
    if (text.size() > maxChars)
        return false;
    int breaks = maxChars / CharactersPerLine;
    for (const QChar c : text) {
        const ushort code = c.unicode();
        if (code >= 0x300 || code == 0xAD || (code == '\n' && --breaks < 0))
            return false;
    }
    return true;
}

QString cutWritten(const QString &text, TextBound bound)
{
    if (shownWhole(text, bound.characters))
        return text;
    // Read no further than one character past the bound: a longer text is cut there anyway.
    const int maxChars = qMax(0, bound.characters);
    const MarksKept marked = keptMarks(text, bound.marksPerLetter, maxChars < std::numeric_limits<int>::max() ? maxChars + 1 : maxChars);
    const int kept = keptLength(marked.text, maxChars);
    if (kept == marked.text.size() && marked.end == text.size() && !marked.leftOut)
        return text;
    return marked.text.left(kept) + cutNote(text.size());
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
// says it was cut from a text of that many characters: read without a layout and without loading
// anything it names.
QString cutDocument(const QString &html, int maxChars, int wholeCharacters)
{
    QzanNoResourceDocument document;
    document.setHtml(html.left(cutPosition(html, maxChars)));
    QTextCursor end(document.rootFrame()->lastCursorPosition());
    end.insertBlock(QTextBlockFormat(), QTextCharFormat());
    end.insertText(cutNote(wholeCharacters));
    return document.toHtml();
}

} // namespace

QString shownText(const QString &text, TextKind kind, TextBound bound)
{
    if (bound.characters < 0 || bound.characters > ShownLength::Largest.characters || bound.marksPerLetter < 0
        || bound.marksPerLetter > ShownLength::Largest.marksPerLetter)
        bound = TextBound{0, 0};
    switch (kind) {
    case TextKind::Written:
        return asWritten(cutWritten(text, bound));
    case TextKind::Plain:
        return cutWritten(text, bound);
    case TextKind::Document: {
        const MarksKept marked = keptMarks(text, bound.marksPerLetter, std::numeric_limits<int>::max());
        if (marked.leftOut || text.size() > bound.characters)
            return cutDocument(marked.text, bound.characters, text.size());
        return Qt::mightBeRichText(text) ? text : QLatin1String("<qt>") + text + QLatin1String("</qt>");
    }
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
