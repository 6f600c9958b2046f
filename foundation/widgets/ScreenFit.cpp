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
    FitWhenShown(QWidget *window, ScreenFit fit)
        : QObject(window)
        , m_fit(fit)
    {
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent())
            fitToScreen(static_cast<QWidget *>(watched), m_fit);
        return false;
    }

private:
    ScreenFit m_fit;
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

void fitToScreen(QWidget *window, ScreenFit fit)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The window manager's frame and title bar take some of the screen's room.
    const QSize room = screen->availableGeometry().size() - kFrameAllowance;
    window->setMinimumSize(window->minimumSize().boundedTo(room));
    if (fit == ScreenFit::MinimumAndSize)
        window->resize(window->size().boundedTo(room));
}

void fitToScreenWhenShown(QWidget *window, ScreenFit fit)
{
    window->installEventFilter(new FitWhenShown(window, fit));
}
