#include "foundation/widgets/ScreenFit.h"

#include "foundation/widgets/UnseenWindows.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>

namespace {

constexpr QSize kFrameAllowance(16, 48);

// Where windows are seen a window manager frames them; the offscreen and minimal platforms do not.
bool isFramed(const QWidget &window)
{
    return !window.windowFlags().testFlag(Qt::FramelessWindowHint) && windowsAreSeen();
}

// Fits each window to its screen as it is shown.
class FitWhenShown : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            const Qt::WindowType type = widget->windowType();
            if (widget->isWindow() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool))
                fitToScreen(widget);
        }
        return false;
    }
};

// What the window's frame takes of the screen's room: the window manager's frame and title bar where
// windows are seen (known only once it framed the window), the platform's own margins otherwise.
QSize frameOf(const QWidget &window)
{
    if (isFramed(window))
        return kFrameAllowance;
    return window.frameGeometry().size() - window.size();
}

// The mark of a form's scroll area made by scrollInPlace.
constexpr char kScrolledForm[] = "orvexScrolledForm";

// A window wider than the room: its scrolled forms give up the width it lacks, down to none of their
// own, and scroll sideways too.
void narrowScrolledForms(QWidget &window, int roomWidth)
{
    int excess = window.layout()->totalMinimumSize().width() - roomWidth;
    const QList<QScrollArea *> areas = window.findChildren<QScrollArea *>();
    for (auto area = areas.begin(); excess > 0 && area != areas.end(); ++area) {
        if (!(*area)->property(kScrolledForm).toBool())
            continue;
        const int given = qMin(excess, (*area)->minimumWidth());
        (*area)->setMinimumWidth((*area)->minimumWidth() - given);
        excess -= given;
    }
    if (window.layout())
        window.layout()->activate();
}

// The least size the window's layout holds it to, as Qt enforces it; none without a layout.
QSize layoutLeast(const QWidget &window)
{
    return window.layout() ? window.layout()->totalMinimumSize() : QSize(0, 0);
}

} // namespace

QScrollArea *scrollInPlace(QWidget *form)
{
    QWidget *parent = form->parentWidget();
    auto *area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus); // it follows the focus of the form's fields; no stop of its own
    area->setWidgetResizable(true);
    if (parent && parent->layout())
        delete parent->layout()->replaceWidget(form, area);
    area->setWidget(form);
    // As wide as the form and a vertical scroll bar: the form scrolls up and down only, unless the
    // screen is narrower than the window (fitToScreen).
    area->setMinimumWidth(form->minimumSizeHint().width() + area->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    area->setProperty(kScrolledForm, true);
    return area;
}

QSize windowRoom(const QScreen &screen, bool framed)
{
    return screen.availableGeometry().size() - (framed ? kFrameAllowance : QSize(0, 0));
}

void fitToScreen(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize frame = frameOf(*window);
    const QSize room = screen->availableGeometry().size() - frame;
    if (layoutLeast(*window).width() > room.width())
        narrowScrolledForms(*window, room.width());
    // A minimum larger than the room gives way, down to what the layout needs; a smaller one stays.
    const QSize least = window->minimumSize();
    QSize bounded = least.boundedTo(room);
    if (bounded != least)
        bounded = bounded.expandedTo(layoutLeast(*window));
    if (bounded != least)
        window->setMinimumSize(bounded);
    window->resize(window->size().boundedTo(room));
    // The position is the frame's: the frame's right and bottom edges stay on the screen too.
    const QRect available = screen->availableGeometry();
    const QPoint place(qBound(available.left(), window->x(), available.right() + 1 - window->width() - frame.width()),
                       qBound(available.top(), window->y(), available.bottom() + 1 - window->height() - frame.height()));
    if (place != window->pos())
        window->move(place);
}

void fitEveryWindowToItsScreen()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(new FitWhenShown(application));
}
