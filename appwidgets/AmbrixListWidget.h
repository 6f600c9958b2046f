#pragma once

#include <QListWidget>

// A list widget that tells its owner when a drop has changed it.
class AmbrixListWidget : public QListWidget
{
    Q_OBJECT
public:
    explicit AmbrixListWidget(QWidget *parent = nullptr);

signals:
    // After the list has taken a drop, so the owner can read the new order.
    void itemDropped();

protected:
    void dropEvent(QDropEvent *event) override;
};
