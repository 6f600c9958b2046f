#pragma once

#include "foundation/QzanNoResourceDocument.h"

#include <QLabel>
#include <QRegularExpression>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <cmath>

// The work Qt's text layout does with a text a widget shows, counted without laying anything out:
// the characters and the blocks (the lines of a plain text, the paragraphs, list items and cells of a
// rich one) it lays out. A widget's layout takes time that grows with them, faster than they do in
// a single long paragraph; a test states its budget in them, never in seconds.
namespace laidout {

struct Work
{
    int characters = 0;
    int blocks = 0;
    QString shown; // what the widget reads: the text, or the plain text of its document
    int lines = 0; // the blocks and the line breaks within them
};

inline Work ofDocument(const QTextDocument &document)
{
    int breaks = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        breaks += int(block.text().count(QChar::LineSeparator));
    return {document.characterCount(), document.blockCount(), document.toPlainText(), document.blockCount() + breaks};
}

// How deep a document's tables nest and its blocks are indented (levels of a list in a list, of a
// block's own indent, and of 40 pixels of margin, as a quote's): each table in a table doubles the
// layout of what it holds.
struct Nesting
{
    int tables = 0;
    int indents = 0;
};

inline int tablesIn(QTextFrame *frame)
{
    int deepest = 0;
    for (QTextFrame *child : frame->childFrames())
        deepest = std::max(deepest, tablesIn(child) + (qobject_cast<QTextTable *>(child) ? 1 : 0));
    return deepest;
}

inline Nesting nestingOf(QTextDocument &document)
{
    Nesting nesting;
    nesting.tables = tablesIn(document.rootFrame());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        const int list = block.textList() ? block.textList()->format().indent() : 0;
        const int margins = int(std::max(std::abs(format.leftMargin()), std::abs(format.rightMargin())) / 40);
        nesting.indents = std::max(nesting.indents, format.indent() + list + margins);
    }
    return nesting;
}

// A text as a widget in the format lays it out (Qt::AutoText: as Qt guesses).
inline Work of(const QString &text, Qt::TextFormat format)
{
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text))) {
        const int lines = int(text.count(QLatin1Char('\n'))) + 1;
        return {int(text.size()), lines, text, lines};
    }
    QzanNoResourceDocument document;
    document.setHtml(text);
    return ofDocument(document);
}

inline Work ofLabel(const QLabel &label)
{
    return of(label.text(), label.textFormat());
}

// Whether the work is within the budget; why not, when it is not.
inline bool within(const Work &work, int characters, int blocks, QString &why)
{
    why = QStringLiteral("%1 characters in %2 blocks laid out, the budget is %3 in %4")
              .arg(work.characters)
              .arg(work.blocks)
              .arg(characters)
              .arg(blocks);
    return work.characters <= characters && work.blocks <= blocks;
}

// The size of the whole text a shown text says it was cut from; -1 when it says nothing of a cut.
inline qint64 cutFrom(const QString &shown)
{
    static const QRegularExpression note(QStringLiteral("… \\(cut: the whole text holds (\\d+) characters\\)"));
    const QRegularExpressionMatch match = note.match(shown);
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

} // namespace laidout
