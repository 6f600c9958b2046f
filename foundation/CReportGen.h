#pragma once

#include <QObject>
#include <QString>

class QzanColor;

// Accumulates an HTML document one fragment at a time: every report of the program is written with
// it. The document starts with the doctype line; callers append the tags without attributes (html,
// body, p, br, plain rows and cells, table and row ends) to document themselves and close the
// document when they are done. Texts given to addTag are kept to a document's bound (shownText) and
// escaped, so a name such as "A<B & C" shows as written.
class CReportGen : public QObject
{
    Q_OBJECT
public:
    // The first line of every document, line feed included.
    static const char *const DocType;

    explicit CReportGen(QObject *parent = nullptr);

    // Back to the doctype line alone.
    void clear();
    // "<tag>text</tag>", then a line feed when newLine is set; the text is escaped.
    void addTag(const char *tag, const QString &text, bool newLine);
    // A list of circles (level 1), squares (2) or discs (every other level).
    void beginList(int level);
    // "</ul>" without a line feed.
    void endList();
    // The table start tag: bg, width, border, cellspacing and cellpadding in that order, then the
    // style with the CSS font size; no line feed.
    void beginTable(const QzanColor &background, const QString &width, int border, const QString &fontSize,
                    int cellSpacing, int cellPadding);
    // The row start tag with its bg attribute and a line feed.
    void beginRow(const QzanColor &background);
    // An image of base64 PNG data: "<img src="data:image/png;base64, ..." height=".." width="..">".
    void addImage(const QString &pngBase64, int height, int width);

    QString document;
};
