/*
 * Judges typed number texts, words the refusals and leads the user to the refused field. The
 * validators and isNumberText look at a text's form, not at the range a field states. A dialog
 * builds its refusals with notANumberRefusal or outsideRangeRefusal, colours the field through
 * markRefusedField and hands the list to refuseEntries, which gives the message and then shows the
 * first field. The mark is kept in dynamic properties of the field itself, so it needs no list of
 * marked fields.
 */
#include "foundation/widgets/NumberEntry.h"

#include "foundation/QzanNumberText.h"
#include "foundation/QzanPromptService.h"
#include "foundation/ShownText.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QVariant>

namespace {

constexpr char kRefusedProperty[] = "refusedEntry";
// The field's own style sheet and tool tip while the mark stands in their place.
constexpr char kStyleProperty[] = "refusedEntryStyle";
constexpr char kToolTipProperty[] = "refusedEntryToolTip";

} // namespace

namespace {

// A line edit drops a key that makes its text Invalid and keeps an Intermediate text. With
// nonNegative set, "-" is Invalid at once, also after leading blanks; without it, a whole number's
// "-" is Intermediate and "-3" Acceptable.
QValidator::State numberTextState(const QString &text, bool whole, bool nonNegative)
{
    if (nonNegative && text.trimmed().startsWith(QLatin1Char('-')))
        return QValidator::Invalid;
    return isNumberText(text, whole) ? QValidator::Acceptable : QValidator::Intermediate;
}

} // namespace

NumberTextValidator::NumberTextValidator(QObject *parent)
    : QDoubleValidator(parent)
{
}

QValidator::State NumberTextValidator::validate(QString &text, int &) const
{
    return numberTextState(text, false, bottom() >= 0);
}

void NumberTextValidator::fixup(QString &) const {}

WholeNumberTextValidator::WholeNumberTextValidator(QObject *parent)
    : QIntValidator(parent)
{
}

QValidator::State WholeNumberTextValidator::validate(QString &text, int &) const
{
    // Of the validator's range, just whether the bottom is below 0 counts: with a range of 0 to
    // 10, "50" is still Acceptable here, so the caller has to check the range itself.
    return numberTextState(text, true, bottom() >= 0);
}

void WholeNumberTextValidator::fixup(QString &) const {}

bool isNumberText(const QString &text, bool whole)
{
    if (!whole) {
        double value = 0;
        return parseNumberText(text, value);
    }
    // The grammar holds the form to an optional sign and the digits 0 to 9, and toInt holds the
    // size to an int: "2147483648" matches the grammar but fails toInt, and is refused.
    static const QRegularExpression grammar(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
    bool inRange = false;
    text.trimmed().toInt(&inRange, 10);
    return inRange && grammar.match(text).hasMatch();
}

QString notANumberRefusal(const QString &field, const QString &text)
{
    // Both texts go into one arg call, which fills the places in a single pass: a "%2" typed by
    // the user is shown as typed and not replaced.
    return QCoreApplication::translate("NumberEntry", "%1: \"%2\" is not a number (numbers are written as 1250.5, "
                                                      "with a point and without thousands separators).")
        .arg(field, text);
}

QString outsideRangeRefusal(const QString &field, const QString &number, const QString &lowest,
                            const QString &highest)
{
    return QCoreApplication::translate("NumberEntry", "%1: %2 is outside its range (%3 to %4).")
        .arg(field, number, lowest, highest);
}

// "&Width: " gives "Width": the blanks go before the colon is looked for, or it would not be at
// the end. A null label, one that is no QLabel, or one with nothing left gives the fallback.
QString fieldName(const QWidget *label, const QString &fallback)
{
    QString field;
    if (const auto *text = qobject_cast<const QLabel *>(label))
        field = text->text();
    field.remove(QLatin1Char('&'));
    field = field.trimmed();
    if (field.endsWith(QLatin1Char(':')))
        field.chop(1);
    return field.isEmpty() ? fallback : field;
}

namespace {

// The name of a table's cell: its column's header and its row; empty outside a table.
QString cellName(const QWidget *cell)
{
    // Climbs to the nearest table around the widget, then looks for the cell whose widget is this
    // one or contains it, as with an edit inside a container. Rows count from 1 in the name: the
    // third row under "Width" is "Width (row 3)".
    for (QWidget *parent = cell ? cell->parentWidget() : nullptr; parent; parent = parent->parentWidget()) {
        auto *table = qobject_cast<QTableWidget *>(parent);
        if (!table)
            continue;
        for (int row = 0; row < table->rowCount(); ++row) {
            for (int col = 0; col < table->columnCount(); ++col) {
                const QWidget *widget = table->cellWidget(row, col);
                if (!widget || (widget != cell && !widget->isAncestorOf(cell)))
                    continue;
                const QTableWidgetItem *header = table->horizontalHeaderItem(col);
                const QString column = header ? header->text().simplified() : QString::number(col + 1);
                return QCoreApplication::translate("NumberEntry", "%1 (row %2)").arg(column).arg(row + 1);
            }
        }
        return QString();
    }
    return QString();
}

} // namespace

QString nameOfField(const QWidget *field, const QWidget *label, const QString &fallback)
{
    // A field that its label alone does not name (a label of a column or of a group's row) has a
    // name of its own.
    if (field && !field->accessibleName().isEmpty())
        return field->accessibleName();
    // Asked with an empty fallback, so that a missing or blank label leads on to the table cell
    // before the caller's fallback is used.
    const QString named = fieldName(label ? label : labelOf(field), QString());
    if (!named.isEmpty())
        return named;
    const QString cell = cellName(field);
    return cell.isEmpty() ? fallback : cell;
}

const QWidget *labelOf(const QWidget *field)
{
    if (!field)
        return nullptr;
    // Searches the whole window, at any depth; if several labels have the field as buddy, the
    // first one found wins.
    const QList<QLabel *> labels = field->window()->findChildren<QLabel *>();
    for (const QLabel *label : labels) {
        if (label->buddy() == field)
            return label;
    }
    return nullptr;
}

void markRefusedField(QWidget *field, const QString &reason)
{
    if (!field)
        return;
    // Read before anything changes: a second refusal of a marked field must not save the mark's
    // own colour and tool tip as the field's. It just replaces the reason shown.
    const bool wasMarked = isMarkedRefused(field);
    if (reason.isEmpty()) {
        if (!wasMarked)
            return;
        // Puts back what was saved when the mark was set; a style sheet or tool tip given to the
        // field in the meantime is lost.
        field->setProperty(kRefusedProperty, false);
        field->setStyleSheet(field->property(kStyleProperty).toString());
        field->setToolTip(field->property(kToolTipProperty).toString());
        return;
    }
    if (!wasMarked) {
        field->setProperty(kStyleProperty, field->styleSheet());
        field->setProperty(kToolTipProperty, field->toolTip());
        field->setProperty(kRefusedProperty, true);
        field->setStyleSheet(QStringLiteral("background-color: #ffc8c8;"));
    }
    field->setToolTip(shownText(reason, TextKind::Written, ShownLength::Line));
}

bool isMarkedRefused(const QWidget *field)
{
    return field && field->property(kRefusedProperty).toBool();
}

void showField(QWidget *field)
{
    if (!field)
        return;
    // Each page on the way up becomes its stack's current one (a tab widget's pages lie in a stack).
    for (QWidget *child = field, *parent = field->parentWidget(); parent; child = parent, parent = parent->parentWidget()) {
        // For a page of a tab widget the tab widget itself is switched, so that its tab bar
        // follows the page.
        auto *stack = qobject_cast<QStackedWidget *>(parent);
        if (auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr)
            tabs->setCurrentWidget(child);
        else if (stack)
            stack->setCurrentWidget(child);
        // A dialog can have a parent widget as well; ending the climb at the window leaves the
        // pages further up, in the window behind it, as they are.
        if (child->isWindow())
            break;
    }
    field->setFocus();
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->selectAll();
}

bool refuseEntries(QWidget *dialog, const QString &title, const QStringList &refusals, QWidget *firstField)
{
    if (refusals.isEmpty())
        return false;
    QzanPromptService::current()->message(
        dialog, QzanPromptService::Critical, title,
        QCoreApplication::translate("NumberEntry", "Errors detected:\n") + refusals.join(QLatin1Char('\n')));
    // Comes after the message, so the field gets the focus last; a null field is passed over.
    showField(firstField);
    return true;
}
