/*
 * Copies a string to a text edit as plain text, and back only when the text has changed.
 */
#include "foundation/widgets/UITextEditValue.h"

UITextEditValue::UITextEditValue(QWidget *parent, const QString &name, QTextEdit *edit, QString *value)
    : UIDataMapBase(parent, name, value), m_edit(edit)
{
}

QWidget *UITextEditValue::widget() const
{
    return m_edit;
}

bool UITextEditValue::Value_to_GUI()
{
    if (!m_edit || !isBound(TypeString))
        return false;
    m_edit->setPlainText(bound<QString>());
    // Read back rather than copied from the variable, because QTextEdit normalizes line ends: a
    // string with CR LF would otherwise look edited and be rewritten.
    m_syncedText = m_edit->toPlainText();
    return true;
}

bool UITextEditValue::GUI_to_Value()
{
    if (!m_edit || !isBound(TypeString))
        return false;
    const QString text = m_edit->toPlainText();
    if (m_syncedText != text) {
        setValueFromText(text);
        m_syncedText = text;
    }
    return true;
}
