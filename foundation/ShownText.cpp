#include "foundation/ShownText.h"

#include "foundation/LetterMarks.h"
#include "foundation/QzanNoResourceDocument.h"
#include "foundation/ReducedMarkup.h"

#include <QCoreApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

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

// The embeddings, overrides and isolates a text leaves open, as the bidirectional algorithm reads
// them: a PDF closes the last embedding or override unless an isolate was opened after it, a PDI
// closes the last isolate and all opened in it. Those past the algorithm's depth count too: each needs
// its own closing before one within the depth is closed.
class OpenDirections
{
public:
    void read(QChar c)
    {
        const ushort code = c.unicode();
        if (code == 0x202A || code == 0x202B || code == 0x202D || code == 0x202E) {
            m_open.push_back(false);
            m_embeddingsBelow += m_isolates == 0 ? 1 : 0;
        } else if (code == 0x202C) {
            if (!m_open.empty() && !m_open.back()) {
                m_open.pop_back();
                m_embeddingsBelow -= m_isolates == 0 ? 1 : 0;
            }
        } else if (code >= 0x2066 && code <= 0x2068) {
            m_open.push_back(true);
            ++m_isolates;
        } else if (code == 0x2069 && m_isolates > 0) {
            while (!m_open.back())
                m_open.pop_back();
            m_open.pop_back();
            if (--m_isolates == 0)
                m_embeddingsBelow = int(m_open.size());
        }
    }

    // The characters that close what is open: a PDI for each isolate (which closes what it holds), a
    // PDF for each embedding or override outside every isolate.
    int closers() const { return m_isolates + m_embeddingsBelow; }

    QString closing() const
    {
        QString closing;
        closing.reserve(closers());
        int isolatesBelow = m_isolates;
        for (auto open = m_open.rbegin(); open != m_open.rend(); ++open) {
            if (*open) {
                closing += QChar(0x2069);
                --isolatesBelow;
            } else if (isolatesBelow == 0) {
                closing += QChar(0x202C);
            }
        }
        return closing;
    }

private:
    std::vector<bool> m_open; // an isolate (true) or an embedding or override, innermost last
    int m_isolates = 0;
    int m_embeddingsBelow = 0;
};

// The longest start of the first `end` characters that, with what closes the directions it leaves
// open, holds at most maxChars characters; a pair of surrogates is not split.
int startClosedWithin(const QString &text, int end, int maxChars)
{
    OpenDirections open;
    int longest = 0;
    for (int i = 0; i <= end; ++i) {
        const bool inPair = i > 0 && i < text.size() && text.at(i - 1).isHighSurrogate() && text.at(i).isLowSurrogate();
        if (!inPair && i + open.closers() <= maxChars)
            longest = i;
        if (i < end)
            open.read(text.at(i));
    }
    return longest;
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
    return withCutNote(marked.text.left(startClosedWithin(marked.text, kept, maxChars)), int(text.size()));
}

QString asWritten(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return QLatin1String("<p style=\"white-space:pre-wrap\">") + escaped + QLatin1String("</p>");
}

// Pixels of margin that make one level of indentation, as a quote's or a nested list's.
constexpr double kIndentPixels = 40;

// How deep the tables inside the frame nest.
int tableDepth(QTextFrame *frame)
{
    int deepest = 0;
    const QList<QTextFrame *> children = frame->childFrames();
    for (QTextFrame *child : children)
        deepest = std::max(deepest, tableDepth(child) + (qobject_cast<QTextTable *>(child) ? 1 : 0));
    return deepest;
}

// The levels a block is indented by: its list's, its own and its margins'.
int indentLevels(const QTextBlock &block)
{
    const QTextBlockFormat format = block.blockFormat();
    const QTextList *list = block.textList();
    const double margin = std::max(std::abs(format.leftMargin()), std::abs(format.rightMargin()));
    return std::min(format.indent(), ShownLength::Indents + 1) + (list ? std::min(list->format().indent(), ShownLength::Indents + 1) : 0)
        + int(std::min(margin / kIndentPixels, double(ShownLength::Indents + 1)));
}

// Whether the document's structure is within its bound: no more blocks (paragraphs, list items, table
// cells) than maxBlocks, tables nested and blocks indented no deeper than their bounds. Qt lays out
// such a document in a time that grows with its blocks; each table in a table doubles the layout of
// what it holds.
bool structureWithin(QTextDocument &document, int maxBlocks)
{
    if (document.blockCount() > maxBlocks || tableDepth(document.rootFrame()) > ShownLength::TablesNested)
        return false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (indentLevels(block) > ShownLength::Indents)
            return false;
    }
    return true;
}

void appendNote(QTextCursor &end, bool newBlock, int wholeCharacters)
{
    if (newBlock)
        end.insertBlock(QTextBlockFormat(), QTextCharFormat());
    end.insertText(cutNote(wholeCharacters));
}

// The document's text as paragraphs and list items: tables flattened (a cell's paragraphs follow each
// other, an empty one left out), margins left out and lists indented at most to their bound, each
// text with its character format. Past maxBlocks a last paragraph says the text was cut.
QString reducedDocument(const QTextDocument &document, int maxBlocks, int wholeCharacters)
{
    QzanNoResourceDocument reduced;
    QTextCursor cursor(&reduced);
    int kept = 0;
    const QTextList *sourceList = nullptr;
    QTextList *list = nullptr;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.length() <= 1 && QTextCursor(block).currentTable())
            continue;
        if (kept == maxBlocks) {
            appendNote(cursor, kept > 0, wholeCharacters);
            break;
        }
        QTextBlockFormat format;
        format.setAlignment(block.blockFormat().alignment());
        format.setHeadingLevel(block.blockFormat().headingLevel());
        if (kept++ > 0)
            cursor.insertBlock(format, block.charFormat());
        else
            cursor.setBlockFormat(format);
        const QTextList *itsList = block.textList();
        if (!itsList) {
            list = nullptr;
        } else if (itsList == sourceList && list) {
            list->add(cursor.block());
        } else {
            QTextListFormat listFormat = itsList->format();
            listFormat.setIndent(std::min(listFormat.indent(), ShownLength::Indents));
            list = cursor.createList(listFormat);
        }
        sourceList = itsList;
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            cursor.insertText(fragment.fragment().text(), fragment.fragment().charFormat());
    }
    return reduced.toHtml();
}

// A document kept to the bound: the first bound.characters characters of its markup, marks past the
// bound left out, read without a layout and without loading anything it names; a last paragraph says
// it was cut. A document whose structure is past its bound is reduced. Only the markup kept is read.
QString shownDocument(const QString &html, TextBound bound)
{
    const MarksKept marked = keptMarks(html, bound.marksPerLetter, bound.characters + 1);
    const bool cut = marked.leftOut || html.size() > bound.characters;
    const int maxBlocks = bound.characters / CharactersPerLine;
    QzanNoResourceDocument document;
    document.setHtml(cut ? marked.text.left(cutPosition(marked.text, bound.characters)) : html);
    if (!structureWithin(document, maxBlocks))
        return reducedDocument(document, maxBlocks, int(html.size()));
    if (!cut)
        return Qt::mightBeRichText(html) ? html : QLatin1String("<qt>") + html + QLatin1String("</qt>");
    QTextCursor end(document.rootFrame()->lastCursorPosition());
    appendNote(end, true, int(html.size()));
    return document.toHtml();
}

// Markup of a server or a file kept to the bound: the first bound.characters characters of it,
// reduced in one pass to the few elements Qt reads in proportion to their characters, lines and
// marks past the bound left out; a last paragraph says it was cut. Nothing of the markup reaches Qt
// whole.
QString shownMarkup(const QString &markup, TextBound bound)
{
    const int end = cutPosition(markup, bound.characters);
    const ReducedMarkup reduced = reducedMarkup(
        QStringView(markup).left(end),
        MarkupBound{bound.characters / CharactersPerLine, ShownLength::Indents, bound.marksPerLetter});
    if (end == markup.size() && !reduced.cut)
        return reduced.markup;
    return reduced.markup + QLatin1String("<p>") + cutNote(int(markup.size())).toHtmlEscaped() + QLatin1String("</p>");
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
    case TextKind::Document:
        return shownDocument(text, bound);
    case TextKind::Markup:
        return shownMarkup(text, bound);
    }
    return QString();
}

QString cutNote(int wholeCharacters)
{
    return QCoreApplication::translate("ShownText", "… (cut: the whole text holds %1 characters)").arg(wholeCharacters);
}

QString withCutNote(const QString &start, int wholeCharacters)
{
    OpenDirections open;
    for (const QChar c : start)
        open.read(c);
    return start + open.closing() + cutNote(wholeCharacters);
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
