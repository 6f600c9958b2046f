#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QString>

// What the form tests read of an object: its text, its title and the form object it sits in.

inline QString textOf(const QObject *object)
{
    if (auto *action = qobject_cast<const QAction *>(object))
        return action->text();
    if (auto *label = qobject_cast<const QLabel *>(object))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(object))
        return button->text();
    return object->property("text").toString();
}

inline QString titleOf(const QObject *object)
{
    if (auto *group = qobject_cast<const QGroupBox *>(object))
        return group->title();
    if (auto *menu = qobject_cast<const QMenu *>(object))
        return menu->title();
    return object->property("windowTitle").toString();
}

// The nearest ancestor that carries a name of the form (Qt's own helpers are named "qt_...").
inline QString containerOf(const QObject *object)
{
    for (QObject *parent = object->parent(); parent; parent = parent->parent()) {
        const QString name = parent->objectName();
        if (!name.isEmpty() && !name.startsWith("qt_"))
            return name;
    }
    return QString();
}
