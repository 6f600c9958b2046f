/*
 * Moves a value between a line edit and an int, double or string variable. m_syncedText ties the
 * two together: it holds the edit text that stands for the variable, and text equal to it is
 * neither refused nor written back. Leaving the field or reading the form runs checkText first,
 * which marks or clears the field, and then takeText, which stores the text and makes it the
 * synced one. m_lastText separately remembers the last text handled by the slots.
 */
#include "foundation/widgets/UIEditValue.h"

#include "foundation/QzanNumberText.h"
#include "foundation/ShownText.h"
#include "foundation/widgets/NumberEntry.h"

#include <QDebug>
#include <QValidator>

UIEditValue::UIEditValue(QWidget *parent, const QString &name, QLineEdit *edit, int *value)
    : UIDataMapBase(parent, name)
{
    bindValue(TypeInt, value);
    init(edit, true);
}

UIEditValue::UIEditValue(QWidget *parent, const QString &name, QLineEdit *edit, double *value)
    : UIDataMapBase(parent, name)
{
    bindValue(TypeDouble, value);
    init(edit, true);
}

UIEditValue::UIEditValue(QWidget *parent, const QString &name, QLineEdit *edit, QString *value)
    : UIDataMapBase(parent, name, value)
{
    init(edit, false);
}

void UIEditValue::init(QLineEdit *edit, bool withValidator)
{
    m_edit = edit;
    if (!edit)
        return;
    // QLineEdit does not take ownership of a validator; this one stays with the binder.
    if (withValidator)
        edit->setValidator(createValidator());
    connect(edit, &QLineEdit::editingFinished, this, &UIEditValue::editLostFocus);
    watchLeaving(edit);
}

QWidget *UIEditValue::widget() const
{
    return m_edit;
}

void UIEditValue::setUnitKind(int kind, int storedUnit, int displayUnit)
{
    m_units.set(kind, storedUnit, displayUnit);
}

bool UIEditValue::Value_to_GUI()
{
    if (!m_edit)
        return false;
    m_lastText.clear();
    setRefusedText(m_edit, QString(), std::nullopt);
    // A name of a file is shown kept to a line's bound, saying so; left as shown, it stays whole.
    const QString whole = valueText();
    // Set before setText, which emits textChanged: a connected editValueChanged then reaches
    // takeText with text already in sync, and the variable is not overwritten. With two decimals,
    // 1.23456 shows as 1.23 and stays 1.23456.
    m_syncedText = shownText(whole, TextKind::Plain, ShownLength::Line);
    m_edit->setText(*m_syncedText);
    // A cut text is shown from its start.
    if (*m_syncedText != whole)
        m_edit->setCursorPosition(0);
    return true;
}

void UIEditValue::takeText(const QString &text)
{
    // An empty optional equals no text, so before the first Value_to_GUI whatever the edit holds
    // is stored.
    if (m_syncedText == text)
        return;
    setValueFromText(text);
    m_syncedText = text;
}

// String binders have no validator and so refuse nothing. Synced text is exempt, so a variable
// already outside the accepted range can be shown and left alone without blocking OK.
bool UIEditValue::refusesText(const QString &text) const
{
    // A number field keeps its value for a text it does not take; OK refuses the text.
    return validator() && m_syncedText != text && !acceptsText(text);
}

bool UIEditValue::acceptsText(const QString &text) const
{
    if (text.trimmed().isEmpty())
        return isBlankWhenZero();
    if (!isNumberText(text, type() != TypeDouble))
        return false;
    double number = 0;
    // Both limits are included: with acceptOpacities on a double, 0 and 1 are taken and 1.5 is
    // refused.
    return !m_acceptedRange || (parseNumberText(text, number) && number >= m_acceptedRange->first
                                && number <= m_acceptedRange->second);
}

void UIEditValue::setAcceptedRange(double lowest, double highest)
{
    m_acceptedRange = std::make_pair(lowest, highest);
}

QString UIEditValue::refusalOf(const QString &field, const QString &text) const
{
    double number = 0;
    // The range is named only for a real number outside it; other text, such as abc, gets the
    // base's message.
    if (!m_acceptedRange || !isNumberText(text, type() != TypeDouble) || !parseNumberText(text, number))
        return UIDataMapBase::refusalOf(field, text);
    return outsideRangeRefusal(field, text.trimmed(), formatNumberText(m_acceptedRange->first),
                               formatNumberText(m_acceptedRange->second));
}

// Returns true when there is no edit, so callers test m_edit themselves before using its text.
bool UIEditValue::checkText()
{
    const QString text = m_edit ? m_edit->text() : QString();
    const bool refused = m_edit && refusesText(text);
    setRefusedText(m_edit, refused ? nameOfField(m_edit, nullptr, m_edit->objectName()) : QString(),
                   refused ? std::optional<QString>(text) : std::nullopt);
    return !refused;
}

bool UIEditValue::GUI_to_Value()
{
    if (!m_edit)
        return false;
    if (!checkText())
        return false;
    takeText(m_edit->text());
    return true;
}

void UIEditValue::fieldLeft()
{
    checkText();
}

bool UIEditValue::holdsUntakenText() const
{
    return m_edit && m_syncedText != m_edit->text();
}

void UIEditValue::takeUntakenText()
{
    editLostFocus();
}

void UIEditValue::editLostFocus()
{
    // A text left as it was shown is no entry: nothing follows from it.
    if (!m_edit || !checkText() || m_syncedText == m_edit->text())
        return;
    // Recorded before the signal, so a slot of valueChanged that reads lastText gets the new text.
    m_lastText = m_edit->text();
    takeText(m_lastText);
    emit valueChanged();
}

// QLineEdit emits returnPressed before editingFinished, so this slot takes the text first;
// editLostFocus then finds it in sync and does not emit valueChanged again.
void UIEditValue::editReturnPressed()
{
    qDebug().noquote() << QStringLiteral("UIEditValue: editReturnPressed QT_NO_VALIDATOR NOT defined.");
    if (!m_edit || m_edit->text() == m_lastText)
        return;
    m_lastText = m_edit->text();
    takeText(m_lastText);
    emit valueChanged();
}

void UIEditValue::editValueChanged(const QString &text)
{
    if (text == m_lastText)
        return;
    if (validator() && m_edit) {
        // QValidator::validate may alter the text and position it is given, so it works on copies
        // and the text as typed is what gets stored.
        QString checked = text;
        int position = m_edit->cursorPosition();
        if (validator()->validate(checked, position) != QValidator::Acceptable)
            return;
    }
    m_lastText = text;
    takeText(text);
    emit valueChanged();
}
