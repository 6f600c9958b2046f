#pragma once

#include <QString>

// Qt lets a label, a tool tip, a What's This text, a progress window's label and a plot's title
// guess whether their text is rich text: a text that begins with a tag is taken as markup, and a
// picture it names is read, a link drawn. And Qt's text layout has no bound in time: a text of
// megabytes holds the program for minutes. Every text a widget shows passes shownText, which keeps it
// to a bound and shows it as written or as the program's document.
enum class TextKind {
    Written,  // shown as written, whatever it holds: a name, a text of a file or a server, a number
    Plain,    // for a widget set to plain text (a message box, a plain text view): only kept to its bound
    Document, // a rich-text document the program composed, every text of a file or a server in it escaped
    Markup,   // rich text of a server or a file (a change list), for a view that loads nothing it names:
              // brought to a few elements before Qt reads it (foundation/ReducedMarkup.h)
};

// The bound of a shown text: its characters, and the combining marks (and joiners) kept on each
// letter. A letter with thousands of marks is one cluster that the shaper works through whole, each
// time the text is measured or drawn, and a tower of marks that no line holds.
struct TextBound
{
    int characters;
    int marksPerLetter;
};

// Bounds of shown texts, in characters of the text given (markup included for a document). At each
// the text is laid out in a small fraction of a second.
namespace ShownLength {
// Marks on one letter: more than any script writes (Vietnamese two, Hebrew with points and accents
// five, Tibetan stacks six).
constexpr int MarksPerLetter = 8;
constexpr TextBound Line{1000, MarksPerLetter};              // a name, a label's or a tool tip's text
constexpr TextBound Message{4000, MarksPerLetter};           // a message box's text, a line of a progress log
constexpr TextBound MessageDocument{16000, MarksPerLetter};  // a document in a message box, laid out again to fit its box
constexpr TextBound Document{32000, MarksPerLetter};         // a document in a text view
// A document's structure: tables nested in tables (each level doubles the layout of what it holds),
// and levels of indentation of a block (a list in a list, a quote in a quote, 40 pixels of margin).
// Its blocks (paragraphs, list items, table cells) are bounded as a text's lines: one for every
// CharactersPerLine characters of the bound.
constexpr int TablesNested = 3;
constexpr int Indents = 8;
// The largest bound of a shown text; a bound past it, in characters or in marks, or below 0, stands for
// no bound and is refused: the text is kept to nothing, saying so.
constexpr TextBound Largest = Document;
} // namespace ShownLength

// Lines of a written or plain text kept for each of its characters: a text of maxChars characters
// keeps at most maxChars / CharactersPerLine line breaks.
constexpr int CharactersPerLine = 20;

// The text for a widget, a painter, a measure or a menu, kept to the bound. A longer written or plain
// text keeps its first characters (and as many lines as the bound allows), every embedding, override
// and isolate they leave open closed, all within bound.characters, and then "…" and the size of the
// whole; a longer document or markup keeps what the first characters of its markup show, and then a
// paragraph that says so. A document past the bound of its structure is shown as paragraphs and list
// items, its tables flattened, and cut after as many blocks as the bound allows. Markup is reduced in
// one pass before Qt reads any of it, its lines (blocks and breaks) kept to one for every
// CharactersPerLine characters of the bound, its lists nested at most ShownLength::Indents deep. Marks
// past bound.marksPerLetter on a letter are left out, saying so likewise. A written text Qt would take
// as markup becomes rich text that shows each of its characters, its line breaks and blanks kept; any
// other written text stays as it is. A document or markup is taken as rich text, whatever it begins
// with.
QString shownText(const QString &text, TextKind kind, TextBound bound);

// What a cut text ends with, naming the size of the whole: "… (cut: the whole text holds %1 characters)".
QString cutNote(int wholeCharacters);

// The start of a cut text and its note: the embeddings, overrides and isolates the start leaves open
// are closed before the note (PDF, PDI), so that the note reads in its own order.
QString withCutNote(const QString &start, int wholeCharacters);

// A name as written inside a line of other texts: isolated (U+2068 … U+2069), so that a direction
// override or embedding in it cannot reorder its neighbours; its own isolates are balanced.
QString isolatedName(const QString &name);
