#pragma once

#include "foundation/widgets/UIDataMapBase.h"

#include <QAbstractButton>
#include <QPointer>

// Binds a checkable button to an int (0 or 1), to the bits of a mask within an int, or to a bool.
class UICheckBoxValue : public UIDataMapBase
{
    Q_OBJECT
public:
    UICheckBoxValue(QWidget *parent, const QString &name, QAbstractButton *button, int *value);
    // Bit mode: the button shows whether any bit of mask is set.
    UICheckBoxValue(QWidget *parent, const QString &name, QAbstractButton *button, int *value, int mask);
    UICheckBoxValue(QWidget *parent, const QString &name, QAbstractButton *button, bool *value);

    QWidget *widget() const override;
    bool Value_to_GUI() override;
    bool GUI_to_Value() override;

    bool isBitMode() const { return m_bitMode; }
    int mask() const { return m_mask; }

public slots:
    // Writes the button's state when it differs from the variable's, then emits valueChanged.
    void checkChanged(bool checked);

private:
    void init(QAbstractButton *button);
    bool variableState() const;
    void write(bool checked);

    QPointer<QAbstractButton> m_button;
    bool m_bitMode = false;
    int m_mask = 0;
};
