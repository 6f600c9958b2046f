#pragma once

#include <QAbstractButton>
#include <QDir>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QWidget>

// What a form test checks of one widget: its class, the layout that holds it and its place there
// (grid row, column and span; in a box layout its index in "row" and -1 as column), its text
// (nullptr: not compared), its tool tip and the heading of its what's-this text ("": none).
struct FormObject
{
    const char *name;
    const char *className;
    const char *layout;
    int row;
    int column;
    int rowSpan;
    int columnSpan;
    const char *text;
    const char *toolTip;
    const char *whatsThisHeading;
};

inline QString formTextOf(const QWidget *widget)
{
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    return widget->property("text").toString();
}

// The heading of a what's-this text "<h1>heading</h1>…", or the whole text when it has none.
inline QString whatsThisHeading(const QString &html)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^<h1>(.*)</h1>")).match(html);
    return match.hasMatch() ? match.captured(1) : html;
}

// The layout of the dialog that holds the widget directly.
inline QLayout *layoutHolding(QWidget *dialog, QWidget *widget)
{
    for (QLayout *layout : dialog->findChildren<QLayout *>()) {
        if (layout->indexOf(widget) >= 0)
            return layout;
    }
    return nullptr;
}

// Compares one widget with its row; returns an empty text when it matches, else what differs.
inline QString formObjectDifference(QWidget *dialog, const FormObject &expected)
{
    const QList<QWidget *> found = dialog->findChildren<QWidget *>(expected.name);
    if (found.size() != 1)
        return QStringLiteral("%1 widgets named %2").arg(found.size()).arg(expected.name);
    QWidget *widget = found.first();
    QStringList problems;
    if (QString(widget->metaObject()->className()) != expected.className)
        problems << QStringLiteral("class %1").arg(widget->metaObject()->className());
    QLayout *layout = layoutHolding(dialog, widget);
    if (!layout || layout->objectName() != expected.layout) {
        problems << QStringLiteral("layout %1").arg(layout ? layout->objectName() : QStringLiteral("none"));
    } else if (expected.column < 0) {
        if (layout->indexOf(widget) != expected.row)
            problems << QStringLiteral("index %1").arg(layout->indexOf(widget));
    } else {
        auto *grid = qobject_cast<QGridLayout *>(layout);
        int row = -1, column = -1, rowSpan = -1, columnSpan = -1;
        if (grid)
            grid->getItemPosition(grid->indexOf(widget), &row, &column, &rowSpan, &columnSpan);
        if (row != expected.row || column != expected.column || rowSpan != expected.rowSpan
            || columnSpan != expected.columnSpan)
            problems << QStringLiteral("cell %1,%2 (%3x%4)").arg(row).arg(column).arg(rowSpan).arg(columnSpan);
    }
    if (expected.text && formTextOf(widget) != QString(expected.text))
        problems << QStringLiteral("text \"%1\"").arg(formTextOf(widget));
    if (widget->toolTip() != QString(expected.toolTip))
        problems << QStringLiteral("tool tip \"%1\"").arg(widget->toolTip());
    if (whatsThisHeading(widget->whatsThis()) != QString(expected.whatsThisHeading))
        problems << QStringLiteral("what's this \"%1\"").arg(widget->whatsThis().left(80));
    return problems.join(QStringLiteral("; "));
}

// The widgets with tab focus met when walking the focus chain from the first one, by name, until
// the walk comes back; a widget that is the focus proxy of a named widget counts as that widget.
inline QStringList tabChainFrom(QWidget *first)
{
    QStringList names;
    QWidget *widget = first;
    do {
        QWidget *named = widget;
        while (named->parentWidget() && named->parentWidget()->focusProxy() == named)
            named = named->parentWidget();
        const QString name = named->objectName();
        if ((widget->focusPolicy() & Qt::TabFocus) && !name.isEmpty() && !name.startsWith(QLatin1String("qt_"))
            && (names.isEmpty() || names.last() != name))
            names << name;
        widget = widget->nextInFocusChain();
    } while (widget && widget != first);
    return names;
}

// The folder the tests leave their screenshots in.
inline QString screenshotFolder()
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder;
}
