#include "foundation/widgets/UICheckBoxValue.h"

UICheckBoxValue::UICheckBoxValue(QWidget *parent, const QString &name, QAbstractButton *button, int *value)
    : UIDataMapBase(parent, name)
{
    bindValue(TypeInt, value);
    init(button);
}

UICheckBoxValue::UICheckBoxValue(QWidget *parent, const QString &name, QAbstractButton *button, int *value,
                                 int mask)
    : UIDataMapBase(parent, name)
    , m_bitMode(true)
    , m_mask(mask)
{
    bindValue(TypeInt, value);
    init(button);
}

UICheckBoxValue::UICheckBoxValue(QWidget *parent, const QString &name, QAbstractButton *button, bool *value)
    : UIDataMapBase(parent, name)
{
    bindValue(TypeBool, value);
    init(button);
}

void UICheckBoxValue::init(QAbstractButton *button)
{
    m_button = button;
    if (button)
        connect(button, &QAbstractButton::toggled, this, &UICheckBoxValue::checkChanged);
}

QWidget *UICheckBoxValue::widget() const
{
    return m_button;
}

bool UICheckBoxValue::variableState() const
{
    if (!isBound(type()))
        return false;
    if (type() == TypeBool)
        return bound<bool>();
    return m_bitMode ? (bound<int>() & m_mask) != 0 : bound<int>() != 0;
}

void UICheckBoxValue::write(bool checked)
{
    if (type() == TypeBool)
        setBool(checked);
    else if (m_bitMode)
        setInt(checked ? intValue() | m_mask : intValue() & ~m_mask);
    else
        setInt(checked ? 1 : 0);
}

bool UICheckBoxValue::Value_to_GUI()
{
    const bool wanted = variableState();
    if (m_button && m_button->isChecked() != wanted)
        m_button->setChecked(wanted);
    return true;
}

bool UICheckBoxValue::GUI_to_Value()
{
    if (m_button)
        write(m_button->isChecked());
    return true;
}

void UICheckBoxValue::checkChanged(bool)
{
    if (!m_button)
        return;
    const bool checked = m_button->isChecked();
    if (checked == variableState())
        return;
    write(checked);
    emit valueChanged();
}
