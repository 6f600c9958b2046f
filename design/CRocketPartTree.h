#pragma once

#include <QTreeWidget>

// The component tree of the design window: one node per stage and per part of the open design.
// The design window controller fills it and carries out its commands.
class CRocketPartTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CRocketPartTree(QWidget *parent = nullptr);
};
