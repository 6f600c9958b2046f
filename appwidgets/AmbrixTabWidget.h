#pragma once

#include <QTabBar>
#include <QTabWidget>

// A tab bar that paints each tab's shape and label in index order, antialiased, and nothing else:
// no base line, no scroll buttons, and the selected tab is not drawn on top of its neighbours.
class AmbrixTabBar : public QTabBar
{
    Q_OBJECT
public:
    explicit AmbrixTabBar(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The program's tab widget: a QTabWidget whose tab bar is an AmbrixTabBar.
class AmbrixTabWidget : public QTabWidget
{
    Q_OBJECT
public:
    explicit AmbrixTabWidget(QWidget *parent = nullptr);
};
