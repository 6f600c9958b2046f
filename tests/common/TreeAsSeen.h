#pragma once

#include <QBrush>
#include <QIcon>
#include <QImage>
#include <QStringList>
#include <QTreeWidget>

#include <functional>

// Each node of the tree in display order as the user sees it: its depth, text, tool tip, picture,
// colour, expansion, and whether it is current.
inline QStringList treeAsSeen(QTreeWidget &tree)
{
    QStringList seen;
    const std::function<void(QTreeWidgetItem *, int)> add = [&](QTreeWidgetItem *node, int depth) {
        const QImage picture = node->icon(0).pixmap(16, 16).toImage();
        const uint pictureKey = picture.isNull() ? 0 : qHashBits(picture.constBits(), size_t(picture.sizeInBytes()));
        seen << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                    .arg(depth)
                    .arg(node->text(0), node->toolTip(0))
                    .arg(pictureKey)
                    .arg(node->data(0, Qt::ForegroundRole).isValid() ? node->foreground(0).color().name() : "-")
                    .arg(node->isExpanded())
                    .arg(node == tree.currentItem());
        for (int child = 0; child < node->childCount(); ++child)
            add(node->child(child), depth + 1);
    };
    for (int top = 0; top < tree.topLevelItemCount(); ++top)
        add(tree.topLevelItem(top), 0);
    return seen;
}
