/*
 * Shows the icon and tool tip of the current checked state. Setters refresh the button at once, so
 * they may be called in any order and in either state.
 */
#include "foundation/widgets/QzanToggleButton.h"

#include "foundation/ShownText.h"

#include <QIcon>

QzanToggleButton::QzanToggleButton(QWidget *parent)
    : QPushButton(parent)
{
    setCheckable(true);
    connect(this, &QPushButton::toggled, this, &QzanToggleButton::wasToggled);
}

void QzanToggleButton::setOnStatePixmap(const QPixmap &pixmap)
{
    m_onPixmap = pixmap;
    wasToggled(isChecked());
}

void QzanToggleButton::setOffStatePixmap(const QPixmap &pixmap)
{
    m_offPixmap = pixmap;
    wasToggled(isChecked());
}

void QzanToggleButton::setOnStateTooltip(const QString &text)
{
    m_onTooltip = text;
    showTooltip();
}

void QzanToggleButton::setOffStateTooltip(const QString &text)
{
    m_offTooltip = text;
    showTooltip();
}

void QzanToggleButton::showTooltip()
{
    setToolTip(shownText(isChecked() ? m_onTooltip : m_offTooltip, TextKind::Written, ShownLength::Line));
}

void QzanToggleButton::wasToggled(bool on)
{
    // A state without a pixmap keeps the icon already there: with just the on pixmap set,
    // switching off leaves it showing.
    if (on && !m_onPixmap.isNull())
        setIcon(m_onPixmap);
    else if (!on && !m_offPixmap.isNull())
        setIcon(m_offPixmap);
    showTooltip();
    update();
}
