/*
 * Lets the base class finish the drop before announcing it to listeners.
 */
#include "appwidgets/AmbrixListWidget.h"

AmbrixListWidget::AmbrixListWidget(QWidget *parent)
    : QListWidget(parent)
{
}

void AmbrixListWidget::dropEvent(QDropEvent *event)
{
    QListWidget::dropEvent(event);
    emit itemDropped();
}
