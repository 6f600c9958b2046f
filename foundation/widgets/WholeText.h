#pragma once

#include "foundation/ShownText.h"

#include <QString>
#include <QVariant>

class QComboBox;
class QLineEdit;
class QTableWidgetItem;

// A text of a file (a catalogue's field, a material, a maker, a launch site) shown in a table, a combo
// box or a field, kept whole. What the view shows, measures and paints is the text kept to the bound
// by shownText; what a look-up, an edit or a save reads is the whole text. A cell or an entry
// that shows a cut text says so in its tool tip; a field shows the cut text with its note, and left as
// shown it gives the whole text back.
namespace WholeText {

// The item data role of an entry that shows its text cut: the whole text.
constexpr int Role = Qt::UserRole + 0x0100;

// The cell shows the text.
void show(QTableWidgetItem &cell, const QString &whole, TextBound bound);
// The cell's whole text; empty for no cell.
QString of(const QTableWidgetItem *cell);

// An entry of the box showing the text, with its user data.
void addItem(QComboBox &box, const QString &whole, TextBound bound, const QVariant &userData = QVariant());
void setItemText(QComboBox &box, int index, const QString &whole, TextBound bound);
QString itemText(const QComboBox &box, int index);
// The first entry whose whole text is the text; -1 for none.
int findText(const QComboBox &box, const QString &whole, Qt::CaseSensitivity sensitivity = Qt::CaseSensitive);
// The whole text of the entry the box shows, or, in an editable box, of its field.
QString currentText(const QComboBox &box);
// An editable box's field shows the text.
void setEditText(QComboBox &box, const QString &whole, TextBound bound);

// The field shows the text.
void show(QLineEdit &field, const QString &whole, TextBound bound);
// The field's text, or the whole text while it shows it.
QString of(const QLineEdit &field);

} // namespace WholeText
