/*
 * Takes a text only when it reads as a whole number inside an inclusive range.
 */
#include "design/CCountEditValue.h"

#include "foundation/widgets/NumberEntry.h"

CCountEditValue::CCountEditValue(QWidget *parent, const QString &name, QLineEdit *edit, int *value,
                                 const QString &refusal, int minimum, int maximum)
    : UIEditValue(parent, name, edit, value)
    , m_refusal(refusal)
    , m_minimum(minimum)
    , m_maximum(maximum)
{
}

QString CCountEditValue::refusalOf(const QString &, const QString &) const
{
    return m_refusal;
}

bool CCountEditValue::acceptsText(const QString &text) const
{
    if (!isNumberText(text, true))
        return false;
    // A number too large for int reads as 0, which the default minimum of 1 refuses.
    const int count = text.trimmed().toInt();
    return count >= m_minimum && count <= m_maximum;
}
