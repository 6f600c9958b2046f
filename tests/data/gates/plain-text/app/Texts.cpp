// Tool tips of items set around shownText: each must be named.
void bypasses(QTreeWidgetItem *node, QStandardItem *item, QTableWidgetItem *cell, const QString &reply)
{
    node->setToolTip(0, reply);
    item->setToolTip(reply);
    cell->setWhatsThis(reply);
    item->setData(reply, Qt::ToolTipRole);
}

// The same through shownText: none is named.
void passes(QTreeWidgetItem *node, QStandardItem *item, const QString &reply)
{
    node->setToolTip(0, shownText(reply, TextKind::Written, ShownLength::Line));
    item->setToolTip(shownText(reply, TextKind::Written, ShownLength::Line));
}
