/*
 * Answers each size query with one constant size, ignoring the item's text, font and style.
 */
#include "appwidgets/AmbrixHeightItemDelegate.h"

AmbrixHeightItemDelegate::AmbrixHeightItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QSize AmbrixHeightItemDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(ItemWidth, ItemHeight);
}
