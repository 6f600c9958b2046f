#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>

// Runs the action on the next modal dialog once it is shown (polling the event loop), so that a test
// can act inside exec() and close the dialog. A dialog the action left open (a failed check returns
// early) is rejected, so that exec() returns.
inline void whenModal(const std::function<void(QDialog &)> &action)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        QPointer<QDialog> shown(dialog);
        action(*dialog);
        if (shown && shown->isVisible() && QApplication::activeModalWidget() == shown)
            shown->reject();
    });
    timer->start();
}
