#pragma once

#include "foundation/widgets/UIDataMapBase.h"

#include <QAbstractButton>

// Binds a checkable toggle button to a bool. The variable follows the button as it toggles;
// Value_to_GUI and GUI_to_Value leave both alone.
class UIToggleButtonValue : public UIDataMapBase
{
    Q_OBJECT
public:
    UIToggleButtonValue(QWidget *parent, const QString &name, QAbstractButton *button, bool *value);

    bool Value_to_GUI() override;
    bool GUI_to_Value() override;

public slots:
    // Writes the state and emits valueChanged when the variable changed.
    void toggled(bool on);
};
