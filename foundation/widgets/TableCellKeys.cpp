#include "foundation/widgets/TableCellKeys.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

namespace {

// An Enter that a cell's editor left to its parents reaches the view's viewport first: it ends there.
class TableCellEnter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        const auto *view = qobject_cast<const QAbstractItemView *>(widget->parentWidget());
        if (!view || view->viewport() != widget)
            return false;
        event->accept();
        return true;
    }
};

} // namespace

void keepEnterInTableCells()
{
    // Once per application object: the filter goes with it.
    static QPointer<TableCellEnter> installed;
    QCoreApplication *application = QCoreApplication::instance();
    if (installed || !application)
        return;
    installed = new TableCellEnter(application);
    application->installEventFilter(installed);
}
