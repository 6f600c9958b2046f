#pragma once

#include <QTreeWidget>

class CRocketPart;

// The component tree of the design window: one node per stage and per part of the open design.
// The design window controller fills it and carries out its commands.
class CRocketPartTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CRocketPartTree(QWidget *parent = nullptr);

    // Selects the node of a part that was picked in a drawing; the tree has no part nodes yet.
    void renderPartSelected(CRocketPart *part, bool fEditWindow);

signals:
    // A part was chosen in the tree; with fEditWindow its editor is to open.
    void partSelected(CRocketPart *part, bool fEditWindow);
};
