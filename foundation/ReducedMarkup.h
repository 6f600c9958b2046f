#pragma once

#include <QString>
#include <QStringView>

// Markup of a server or a file brought, in one pass over its characters, to the few elements a change
// list or a message needs: paragraphs, line breaks, headings, lists nested to their bound, bold,
// italic and underlined text and links' texts; a table's rows as lines of text, their cells apart.
// Spans, sizes, styles, pictures and every other attribute are left out, and so are style
// sheets, scripts and comments; the elements' texts stay. A word longer than WordLetters letters
// gets a zero-width space after each WordLetters letters, where a line may break: Qt's layout looks
// for a break through the rest of a word at every line it fills. What Qt's rich-text reading is then
// handed costs it work in proportion to its characters: it holds no table, no span and no size.

// The bound of the reduced markup: its blocks and line breaks together, the levels of lists in lists
// (a deeper list's items join the deepest list kept), and the combining marks and joiners kept on a
// letter, written as characters or as references.
struct MarkupBound
{
    int lines;
    int listLevels;
    int marksPerLetter;
};

struct ReducedMarkup
{
    QString markup;
    bool cut = false; // lines or marks were left out past the bound
};

// The letters of a word between two places where its line may break.
constexpr int WordLetters = 32;

ReducedMarkup reducedMarkup(QStringView markup, MarkupBound bound);
