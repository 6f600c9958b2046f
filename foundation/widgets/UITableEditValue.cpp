/*
 * Shows a stored double in a cell's line edit, converted to a display unit, and converts typed
 * numbers back. GUI_to_Value lets checkText refuse bad text first, skips text still in sync with
 * the variable, and only then stores. Sorting is separate from this: it turns the table item's own
 * text into a key whose plain string order matches numeric order.
 */
#include "foundation/widgets/UITableEditValue.h"

#include "foundation/NumericHelpers.h"
#include "foundation/QzanNumberText.h"
#include "foundation/widgets/NumberEntry.h"

#include <cstring>

namespace {

// Within this of 0 a blank-when-zero cell shows nothing.
constexpr double kZeroTolerance = 1e-6;

// Sixteen hex digits whose text order is the numeric order of the doubles.
QString orderedNumberKey(double value)
{
    value += 0.0; // -0 sorts as 0
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const quint64 signBit = quint64(1) << 63;
    // As bits, negative doubles grow while their value falls, so they are inverted; the others get
    // the top bit set to land above them. Thus -2 gives 3fffffffffffffff, -1 gives
    // 400fffffffffffff and 1 gives bff0000000000000, in rising order.
    bits = (bits & signBit) ? ~bits : bits | signBit;
    // The zero padding keeps every key the same length; without it, text comparison would not
    // follow the numbers.
    return QStringLiteral("%1").arg(bits, 16, 16, QLatin1Char('0'));
}

} // namespace

UITableEditValue::UITableEditValue(QObject *, double *value, QWidget *parent, QLineEdit *edit)
    : UIDataMapBase(parent, QString())
    , m_edit(edit)
{
    m_units.kind = 2;
    m_units.storedUnit = -1;
    m_units.displayUnit = -1;
    bindDouble(value);
    if (edit) {
        edit->setValidator(createValidator());
        connect(edit, &QLineEdit::editingFinished, this, &UITableEditValue::GUI_to_Value);
    }
    watchLeaving(edit);
}

void UITableEditValue::setUnitKind(int kind, int storedUnit, int displayUnit)
{
    m_units.set(kind, storedUnit, displayUnit);
}

bool UITableEditValue::Value_to_GUI()
{
    QString text;
    if (!(isBlankWhenReadOnly() && isReadOnly())) {
        if (UIDataMapBase::type() != TypeDouble || m_units.kind == UnitKind::None) {
            text = valueText();
        } else {
            const double shown = m_units.toDisplay(doubleValue());
            // The test is on the converted number, not on its rounded text: with two decimals,
            // 0.001 still shows as 0.00 in a blank-when-zero cell.
            if (!(isBlankWhenZero() && nearlyEqual(shown, 0, kZeroTolerance)))
                text = QString::number(shown, 'f', isIntegerDisplay() ? 0 : decimals());
        }
    }
    m_syncedText = text;
    setRefusedText(m_edit, QString(), std::nullopt);
    if (m_edit)
        m_edit->setText(text);
    return true;
}

bool UITableEditValue::checkText()
{
    const QString text = m_edit ? m_edit->text() : QString();
    double number = 0;
    // An empty cell is 0 where 0 shows as blank.
    const bool taken = text.trimmed().isEmpty() ? isBlankWhenZero() : parseNumberText(text, number);
    // Text that Value_to_GUI put there passes even if it is blank, since only a changed text can
    // be refused.
    const bool refused = m_edit && !isReadOnly() && m_syncedText != text && UIDataMapBase::type() == TypeDouble
                         && !taken;
    setRefusedText(m_edit, refused ? nameOfField(m_edit, nullptr, QString()) : QString(), refused ? std::optional<QString>(text) : std::nullopt);
    return !refused;
}

void UITableEditValue::fieldLeft()
{
    checkText();
}

bool UITableEditValue::holdsUntakenText() const
{
    return m_edit && !isReadOnly() && m_syncedText != m_edit->text();
}

void UITableEditValue::takeUntakenText()
{
    GUI_to_Value();
}

bool UITableEditValue::GUI_to_Value()
{
    // A cell with nothing to write counts as success, so it does not report a failure to the form.
    if (isReadOnly() || !m_edit)
        return true;
    const QString text = m_edit->text();
    if (!checkText())
        return false;
    // Compared only after checkText, so typing the shown text again clears an earlier mark.
    if (m_syncedText == text)
        return true;
    m_syncedText = text;
    // Empty text gets this far only where blank stands for zero, and is stored as 0. Without a
    // unit kind the number is stored unconverted.
    if (text.isEmpty() || UIDataMapBase::type() != TypeDouble || m_units.kind == UnitKind::None) {
        setValueFromText(text);
        return true;
    }
    double shown = 0;
    if (parseNumberText(text, shown))
        setDouble(m_units.toStored(shown));
    return true;
}

QString UITableEditValue::buildSortKey() const
{
    // The item's text decides the order; Value_to_GUI and GUI_to_Value do not change it, so
    // neither affects sorting.
    const QString text = QTableWidgetItem::text();
    double number = 0;
    // Qualified because QTableWidgetItem has a type() too, and the plain name would be ambiguous.
    switch (UIDataMapBase::type()) {
    case TypeDouble:
    case TypeInt:
    case TypeLong:
    case TypeBool:
        if (parseNumberText(text, number))
            return QLatin1Char('0') + orderedNumberKey(number);
        return QLatin1Char('1') + text;
    default:
        return text;
    }
}

QString UITableEditValue::sortKey()
{
    m_sortKey = buildSortKey();
    return m_sortKey;
}

bool UITableEditValue::operator<(const QTableWidgetItem &other) const
{
    // Uses buildSortKey because sortKey stores its result and cannot be called on a const item.
    if (const auto *cell = dynamic_cast<const UITableEditValue *>(&other))
        return buildSortKey() < cell->buildSortKey();
    return QTableWidgetItem::operator<(other);
}
