#include "design/CCountEditValue.h"

#include "foundation/QzanPromptService.h"

#include <QCoreApplication>

CCountEditValue::CCountEditValue(QWidget *parent, const QString &name, QLineEdit *edit, int *value,
                                 const QString &refusal, int minimum, int maximum)
    : UIEditValue(parent, name, edit, value)
    , m_countEdit(edit)
    , m_refusal(refusal)
    , m_minimum(minimum)
    , m_maximum(maximum)
{
    if (!edit)
        return;
    // The check runs before the text is taken.
    disconnect(edit, &QLineEdit::editingFinished, this, &UIEditValue::editLostFocus);
    connect(edit, &QLineEdit::editingFinished, this, &CCountEditValue::countEdited);
}

bool CCountEditValue::GUI_to_Value()
{
    if (!acceptText())
        return true;
    return UIEditValue::GUI_to_Value();
}

void CCountEditValue::countEdited()
{
    if (acceptText())
        editLostFocus();
}

bool CCountEditValue::acceptText()
{
    if (!m_countEdit)
        return false;
    bool isNumber = false;
    const int count = m_countEdit->text().trimmed().toInt(&isNumber);
    // A count read from a file and left as shown is not the user's input.
    if ((isNumber && count >= m_minimum && count <= m_maximum) || (isBound(TypeInt) && m_countEdit->text() == QString::number(bound<int>())))
        return true;
    Value_to_GUI();
    QzanPromptService::current()->message(m_countEdit->window(), QzanPromptService::Warning,
                                          QCoreApplication::translate("CCountEditValue", "Orvex"), m_refusal);
    return false;
}
