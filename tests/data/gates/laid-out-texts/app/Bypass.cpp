// Names of a file laid out around shownText: each call must be named.
#include <QAction>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>

void drawName(QPainter &painter, const QString &name)
{
    // The point is the left end of the text's baseline, not its top corner.
    painter.drawText(QPointF(0, 0), name);
}

int nameWidth(const QFont &font, const QString &name)
{
    return QFontMetrics(font).horizontalAdvance(name);
}

QString elidedName(const QFontMetricsF &metrics, const QString &name)
{
    // The limit is a width in pixels, not characters; a name that fits comes back unchanged.
    return metrics.elidedText(name, Qt::ElideRight, 100);
}

void addNamed(QMenu *menu, const QString &name)
{
    // The menu owns the action it creates here.
    menu->addAction(name);
}

void rename(QAction *action, const QString &name)
{
    action->setText(name);
}

QAction *named(const QString &name, QObject *parent)
{
    return new QAction(name, parent);
}
