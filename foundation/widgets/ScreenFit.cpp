#include "foundation/widgets/ScreenFit.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>

namespace {

constexpr QSize kFrameAllowance(16, 48);

} // namespace

QScrollArea *scrollInPlace(QWidget *form)
{
    QWidget *parent = form->parentWidget();
    auto *area = new QScrollArea(parent);
    area->setObjectName(form->objectName() + QStringLiteral("Scroll"));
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
