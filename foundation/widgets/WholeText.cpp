#include "foundation/widgets/WholeText.h"

#include "foundation/ShownText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidgetItem>

namespace {

// A field's whole text, and the cut text it was shown as.
const char kWholeProperty[] = "wholeText";
const char kShownProperty[] = "wholeTextShown";

// A box takes its width from entries of up to kWidestEntry characters. Given a cut or a longer one, it
// is kBoxCharacters wide from then on: the texts of a file do not widen its window past the screen.
constexpr int kWidestEntry = 64;
constexpr int kBoxCharacters = 16;

void keepWidth(QComboBox &box, const QString &whole, const QString &shown)
{
    if ((shown.size() <= kWidestEntry && shown == whole)
        || box.sizeAdjustPolicy() == QComboBox::AdjustToMinimumContentsLengthWithIcon)
        return;
    box.setMinimumContentsLength(qMax(box.minimumContentsLength(), kBoxCharacters));
    box.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

// Gives an entry the roles of a text shown: its text kept to the bound and, when that cut it, the
// whole text and a tool tip that says so. An entry that showed a cut text loses them again.
// The text as shown.
template <typename SetData>
QString setRoles(const QString &whole, TextBound bound, bool wasCut, SetData setData)
{
    const QString shown = shownText(whole, TextKind::Plain, bound);
    const bool cut = shown != whole;
    setData(Qt::DisplayRole, shown);
    if (cut || wasCut) {
        setData(WholeText::Role, cut ? QVariant(whole) : QVariant());
        setData(Qt::ToolTipRole, cut ? QVariant(cutNote(whole.size())) : QVariant());
    }
    return shown;
}

} // namespace

namespace WholeText {

void show(QTableWidgetItem &cell, const QString &whole, TextBound bound)
{
    setRoles(whole, bound, cell.data(Role).isValid(), [&cell](int role, const QVariant &value) { cell.setData(role, value); });
}

QString of(const QTableWidgetItem *cell)
{
    if (!cell)
        return QString();
    const QVariant whole = cell->data(Role);
    return whole.isValid() ? whole.toString() : cell->text();
}

void addItem(QComboBox &box, const QString &whole, TextBound bound, const QVariant &userData)
{
    const int index = box.count();
    box.addItem(QString(), userData);
    setItemText(box, index, whole, bound);
}

void setItemText(QComboBox &box, int index, const QString &whole, TextBound bound)
{
    const QString shown = setRoles(whole, bound, box.itemData(index, Role).isValid(),
                                   [&box, index](int role, const QVariant &value) { box.setItemData(index, value, role); });
    keepWidth(box, whole, shown);
}

QString itemText(const QComboBox &box, int index)
{
    const QVariant whole = box.itemData(index, Role);
    return whole.isValid() ? whole.toString() : box.itemText(index);
}

int findText(const QComboBox &box, const QString &whole, Qt::CaseSensitivity sensitivity)
{
    for (int index = 0; index < box.count(); ++index) {
        if (itemText(box, index).compare(whole, sensitivity) == 0)
            return index;
    }
    return -1;
}

QString currentText(const QComboBox &box)
{
    const int index = box.currentIndex();
    const QLineEdit *field = box.isEditable() ? box.lineEdit() : nullptr;
    // An editable box's field shows the entry chosen, or a text shown or typed there.
    if (!field || (index >= 0 && field->text() == box.itemText(index)))
        return index >= 0 ? itemText(box, index) : QString();
    return of(*field);
}

void setEditText(QComboBox &box, const QString &whole, TextBound bound)
{
    if (QLineEdit *field = box.lineEdit())
        show(*field, whole, bound);
}

void show(QLineEdit &edit, const QString &whole, TextBound bound)
{
    const QString shown = shownText(whole, TextKind::Plain, bound);
    const bool cut = shown != whole;
    edit.setText(shown);
    // A cut text is shown from its start.
    if (cut)
        edit.setCursorPosition(0);
    edit.setProperty(kWholeProperty, cut ? QVariant(whole) : QVariant());
    edit.setProperty(kShownProperty, cut ? QVariant(shown) : QVariant());
}

QString of(const QLineEdit &edit)
{
    const QVariant whole = edit.property(kWholeProperty);
    if (whole.isValid() && edit.text() == edit.property(kShownProperty).toString())
        return whole.toString();
    return edit.text();
}

} // namespace WholeText
