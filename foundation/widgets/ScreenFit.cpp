#include "foundation/widgets/ScreenFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>

namespace {

constexpr QSize kFrameAllowance(16, 48);

// Fits its window to the screen when the window is shown.
class FitWhenShown : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent())
            fitToScreen(static_cast<QWidget *>(watched));
        return false;
    }
};

} // namespace

QScrollArea *scrollInPlace(QWidget *form)
{
    QWidget *parent = form->parentWidget();
    auto *area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    if (parent && parent->layout())
        delete parent->layout()->replaceWidget(form, area);
    area->setWidget(form);
    return area;
}

void fitToScreen(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The window manager's frame and title bar take some of the screen's room.
    const QSize room = screen->availableGeometry().size() - kFrameAllowance;
    window->setMinimumSize(window->minimumSize().boundedTo(room));
    window->resize(window->size().boundedTo(room));
}

void fitToScreenWhenShown(QWidget *window)
{
    window->installEventFilter(new FitWhenShown(window));
}
