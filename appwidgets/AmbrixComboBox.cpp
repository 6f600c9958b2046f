/*
 * Replaces the list view on each opening, so width and icon size are set before Qt shows it.
 */
#include "appwidgets/AmbrixComboBox.h"

#include <QListView>

AmbrixComboBox::AmbrixComboBox(QWidget *parent)
    : QComboBox(parent)
{
}

void AmbrixComboBox::showPopup()
{
    auto *list = new QListView;
    list->setFixedWidth(PopupWidth);
    list->setIconSize(QSize(PopupIconSize, PopupIconSize));
    setView(list);
    // The list gets its container as parent only through setView, hence the order.
    if (QWidget *container = list->parentWidget())
        container->setFixedWidth(PopupWidth);
    QComboBox::showPopup();
}
