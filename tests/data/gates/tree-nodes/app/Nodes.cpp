// Nodes of trees and lists found by a search of every item: each line of bypasses must be named.
QTreeWidgetItem *bypasses(QTreeWidget *tree, QListWidget *list, QTableWidget *table, QStandardItemModel *items,
                          const QString &text, const QModelIndex &start)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
    }
    const QModelIndexList rows = tree->model()->match(start, Qt::DisplayRole, text, 1, Qt::MatchRecursive);
    const auto flags = Qt::MatchRecursive | Qt::MatchWildcard;
    const QList<QTreeWidgetItem *> found = tree->findItems(text, flags);
    const QList<QListWidgetItem *> named = list->findItems(text, Qt::MatchRegularExpression);
    const QList<QTableWidgetItem *> cells = table->findItems(text, Qt::MatchExactly);
    const QList<QStandardItem *> standard = items->findItems(text, Qt::MatchExactly, 0);
    const QModelIndexList keyed = tree->model()->match(start, Qt::UserRole, text);
    const QModelIndexList base = items->QAbstractItemModel::match(start, Qt::DisplayRole, text);
    for (QTreeWidgetItem *row = tree->topLevelItem(0); row; row = tree->itemBelow(row)) {
    }
    using Walk = QTreeWidgetItemIterator;
    return found.value(0);
}

// The same nodes found by their keys, and texts matched by a regular expression: none is named.
QTreeWidgetItem *passes(QzanLightTree *lights, const QzanLight *light, CRocketPartTree *parts,
                        const CRocketPart *part, QListWidget *list, int row, const QRegularExpression &pattern,
                        const QString &text)
{
    QzanLightTreeNode *node = lights->findItem(light);
    CRocketPartNode *partNode = parts->findPartItem(part);
    QListWidgetItem *entry = list->item(row);
    const bool matched = pattern.match(text).hasMatch() && pattern.match(text, 2).hasMatch();
    QRegularExpressionMatchIterator all = pattern.globalMatch(text);
    const QString quoted = QStringLiteral("findItems(text, Qt::MatchRecursive)");
    return matched && entry ? node : partNode; // not tree->findItems(text, Qt::MatchRecursive)
}
