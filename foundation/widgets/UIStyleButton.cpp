/*
 * Keeps a styled button and one font or colour variable in step. Each constructor binds its
 * variable and then calls init, which listens for the button's changes and shows the current
 * value. Edits come back through valueEdited, which stores the button's state and then announces
 * it. Both directions choose the button's accessor by the bound type, so a new type needs a case
 * in each switch.
 */
#include "foundation/widgets/UIStyleButton.h"

UIStyleButton::UIStyleButton(QWidget *parent, const QString &name, StyledButton *button, QFont *value)
    : UIDataMapBase(parent, name)
{
    // Bound before init, because the Value_to_GUI call in there picks its case from type().
    bindValue(TypeQFont, value);
    init(button);
}

UIStyleButton::UIStyleButton(QWidget *parent, const QString &name, StyledButton *button, QColor *value)
    : UIDataMapBase(parent, name)
{
    bindValue(TypeQColor, value);
    init(button);
}

UIStyleButton::UIStyleButton(QWidget *parent, const QString &name, StyledButton *button, QzanColor *value)
    : UIDataMapBase(parent, name)
{
    bindValue(TypeQzanColor, value);
    init(button);
}

UIStyleButton::UIStyleButton(QWidget *parent, const QString &name, StyledButton *button, QzanFontSpec *value)
    : UIDataMapBase(parent, name)
{
    bindValue(TypeFontSpec, value);
    init(button);
}

void UIStyleButton::init(StyledButton *button)
{
    m_button = button;
    if (!button)
        return;
    connect(button, &StyledButton::changed, this, &UIStyleButton::valueEdited);
    // Runs during construction, so an override in a derived class is not reached from here.
    Value_to_GUI();
}

QWidget *UIStyleButton::widget() const
{
    return m_button;
}

bool UIStyleButton::Value_to_GUI()
{
    if (!m_button)
        return false;
    switch (type()) {
    case TypeQFont:
        m_button->setFont(fontValue());
        break;
    case TypeQColor:
        // bound() dereferences the variable unchecked, so a null one must be ruled out first.
        if (isBound(TypeQColor))
            m_button->setColor(bound<QColor>());
        break;
    case TypeQzanColor:
        m_button->setZanColor(qzanColorValue());
        break;
    case TypeFontSpec:
        m_button->setFontSpec(fontSpecValue());
        break;
    default:
        break;
    }
    return true;
}

bool UIStyleButton::GUI_to_Value()
{
    if (!m_button)
        return false;
    switch (type()) {
    case TypeQFont:
        setFont(m_button->font());
        break;
    case TypeQColor:
        setColor(m_button->color());
        break;
    case TypeQzanColor:
        setQzanColor(m_button->zanColor());
        break;
    case TypeFontSpec:
        setFontSpec(m_button->fontSpec());
        break;
    default:
        break;
    }
    return true;
}

void UIStyleButton::valueEdited()
{
    // Stored before the signal, so slots that read the variable see the new value.
    GUI_to_Value();
    emit valueChanged();
}
