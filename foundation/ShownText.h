#pragma once

#include <QString>

// Qt lets a label, a tool tip, a What's This text, a progress window's label and a plot's title
// guess whether their text is rich text: a text that begins with a tag is taken as markup, and a
// picture it names is read, a link drawn. Every text such a widget shows passes shownText.
enum class TextKind {
    Written,  // shown as written, whatever it holds: a name, a text of a file or a server, a number
    Document, // a rich-text document the program composed, every text of a file or a server in it escaped
};

// The text for a widget that guesses. A written text Qt would take as markup becomes rich text that
// shows each of its characters, its line breaks and blanks kept; any other written text stays as it
// is. A document is taken as rich text, whatever it begins with.
QString shownText(const QString &text, TextKind kind = TextKind::Written);
