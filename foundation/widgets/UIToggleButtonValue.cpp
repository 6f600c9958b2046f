/*
 * Writes a button's state into a bound bool at each toggled signal, so the two transfer methods
 * have nothing to move and just report success.
 */
#include "foundation/widgets/UIToggleButtonValue.h"

UIToggleButtonValue::UIToggleButtonValue(QWidget *parent, const QString &name, QAbstractButton *button,
                                         bool *value)
    : UIDataMapBase(parent, name)
{
    bindValue(TypeBool, value);
    if (button)
        connect(button, &QAbstractButton::toggled, this, &UIToggleButtonValue::toggled);
}

bool UIToggleButtonValue::Value_to_GUI()
{
    return true;
}

bool UIToggleButtonValue::GUI_to_Value()
{
    return true;
}

void UIToggleButtonValue::toggled(bool on)
{
    // Compared before setBool overwrites the old value.
    const bool changed = isBound(TypeBool) && bound<bool>() != on;
    setBool(on);
    if (changed)
        emit valueChanged();
}
