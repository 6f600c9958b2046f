#pragma once

#include "foundation/widgets/StyledButton.h"
#include "foundation/widgets/UIDataMapBase.h"

#include <QPointer>

// Binds a styled button to a QFont, a QColor, a QzanColor or a QzanFontSpec; the button shows the
// value at once.
class UIStyleButton : public UIDataMapBase
{
    Q_OBJECT
public:
    UIStyleButton(QWidget *parent, const QString &name, StyledButton *button, QFont *value);
    UIStyleButton(QWidget *parent, const QString &name, StyledButton *button, QColor *value);
    UIStyleButton(QWidget *parent, const QString &name, StyledButton *button, QzanColor *value);
    UIStyleButton(QWidget *parent, const QString &name, StyledButton *button, QzanFontSpec *value);

    QWidget *widget() const override;
    bool Value_to_GUI() override;
    bool GUI_to_Value() override;

public slots:
    // GUI_to_Value, then valueChanged.
    void valueEdited();

private:
    void init(StyledButton *button);

    QPointer<StyledButton> m_button;
};
