#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QSet>
#include <QString>
#include <QTest>

// Forms checked against a table of their named widgets.
namespace formtable {

// One named widget: class, text or title (null: not compared), tool tip (null: not compared) and,
// for buttons and group boxes, the check state the form starts with (-1: not checkable).
struct Row
{
    const char *name;
    const char *className;
    const char *text;
    const char *toolTip;
    int checked;
};

inline QString textOf(QWidget *widget)
{
    if (auto *group = qobject_cast<QGroupBox *>(widget))
        return group->title();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    return QString();
}

inline int checkedOf(QWidget *widget)
{
    if (auto *group = qobject_cast<QGroupBox *>(widget))
        return group->isCheckable() ? int(group->isChecked()) : -1;
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->isCheckable() ? int(button->isChecked()) : -1;
    return -1;
}

// Compares the one widget of the row's name with the row.
inline void checkRow(QDialog &dialog, const Row &expected)
{
    const QList<QWidget *> found = dialog.findChildren<QWidget *>(QLatin1String(expected.name));
    QCOMPARE(found.size(), 1);
    QWidget *widget = found.first();
    QCOMPARE(QLatin1String(widget->metaObject()->className()), QLatin1String(expected.className));
    if (expected.text)
        QCOMPARE(textOf(widget), QString::fromUtf8(expected.text));
    if (expected.toolTip)
        QCOMPARE(widget->toolTip(), QString::fromUtf8(expected.toolTip));
    QCOMPARE(checkedOf(widget), expected.checked);
}

// Each listed widget is followed in the focus chain by the next listed one; widgets the list leaves
// out may stand between them.
inline void checkTabOrder(QDialog &dialog, const QStringList &order)
{
    const QSet<QString> listed(order.begin(), order.end());
    for (int i = 0; i + 1 < order.size(); ++i) {
        QWidget *from = dialog.findChild<QWidget *>(order[i]);
        QWidget *to = dialog.findChild<QWidget *>(order[i + 1]);
        QVERIFY2(from && to, qPrintable(order[i]));
        QWidget *next = from->nextInFocusChain();
        while (next != to && next != from && !listed.contains(next->objectName()))
            next = next->nextInFocusChain();
        QVERIFY2(next == to, qPrintable(QStringLiteral("%1 -> %2").arg(order[i], order[i + 1])));
    }
}

} // namespace formtable
