/*
 * Replaces Qt's tab bar painting with a plain loop over the tabs, and installs that bar in the tab
 * widget.
 */
#include "appwidgets/AmbrixTabWidget.h"

#include <QStyleOptionTab>
#include <QStylePainter>

AmbrixTabBar::AmbrixTabBar(QWidget *parent)
    : QTabBar(parent)
{
}

void AmbrixTabBar::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    for (int index = 0; index < count(); ++index) {
        // A fresh option per tab keeps one tab's state out of the next.
        QStyleOptionTab option;
        initStyleOption(&option, index);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.drawControl(QStyle::CE_TabBarTabShape, option);
        painter.drawControl(QStyle::CE_TabBarTabLabel, option);
        painter.restore();
    }
}

// Qt requires the bar to be set before any tab is added, so it happens here.
AmbrixTabWidget::AmbrixTabWidget(QWidget *parent)
    : QTabWidget(parent)
{
    // The tab widget takes the bar over.
    setTabBar(new AmbrixTabBar);
}
