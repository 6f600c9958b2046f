#pragma once

#include <QStyledItemDelegate>

// An item delegate that gives every item the same size, so all rows are equally high.
class AmbrixHeightItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int ItemWidth = 500;
    static constexpr int ItemHeight = 25;

    explicit AmbrixHeightItemDelegate(QObject *parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
