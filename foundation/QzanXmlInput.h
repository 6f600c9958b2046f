#pragma once

#include <QString>
#include <QXmlInputSource>

// The input of the XML readers: the characters of a device, ended as the end of the document once a
// text between two element tags (an element's text, with any comment or CDATA section in it) or an
// element tag (its name and attributes) passes a bound of characters, so that no text grows in the
// reader's memory past the bound. Each block the device gives is measured as it comes, a text or a
// tag at a time, and cut where the bound is passed.
class QzanXmlInput : public QXmlInputSource
{
public:
    QzanXmlInput(QIODevice *device, int maxTextLength);

    void fetchData() override;
    void reset() override;

    // True when the bound ended the input.
    bool passedBound() const { return m_passed; }
    // "The file holds a text of more than %1 characters, the most that is read."
    static QString tooLongMessage(int maxTextLength);

private:
    enum class Place { Content, TagStart, Tag, Quoted, MarkupStart, Comment, CData, Instruction, Declaration };

    // Measures the block; the index of the character that passes the bound, -1 when none does.
    int measure(const QString &block);
    // Follows one character through the markup and counts it; false when it passes the bound.
    bool step(QChar c);
    // Follows the character through the markup; true when it ends an element tag.
    bool endsTag(QChar c);

    int m_maxTextLength;
    int m_run = 0;
    bool m_passed = false;
    Place m_place = Place::Content;
    QChar m_quote;
    // The two characters before, for the ends of comments, CDATA sections and instructions.
    QChar m_before[2];
    int m_declarationDepth = 0;
};
