#pragma once

#include "foundation/widgets/GraphPaper.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QStringList>
#include <QTest>

namespace paperfixture {

const int kSize = 200;

// Shows the paper at 200 by 200 pixels with a plot that fills it (no labels) and a view of 0..100
// on both axes: 2 pixels per paper unit, paper (x, y) at pixel (2x, 200 - 2y).
inline bool showPlain(GraphPaper &paper)
{
    paper.setShowXLabels(false);
    paper.setShowYLabels(false);
    paper.resize(kSize, kSize);
    paper.show();
    if (!QTest::qWaitForWindowExposed(&paper))
        return false;
    paper.setView(0, 0, 100, 100);
    paper.refresh(true);
    return paper.plotRect() == QRect(0, 0, kSize, kSize);
}

// Pixel of a paper point whose doubled coordinates are whole numbers.
inline QPoint pixelOf(double x, double y)
{
    return QPoint(static_cast<int>(2 * x), kSize - static_cast<int>(2 * y));
}

inline void sendMouse(GraphPaper &paper, QEvent::Type type, const QPoint &pixel, Qt::MouseButton button,
                      Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    QMouseEvent event(type, pixel, paper.mapToGlobal(pixel), button, buttons, modifiers);
    QCoreApplication::sendEvent(&paper, &event);
}

inline void press(GraphPaper &paper, const QPoint &pixel, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mousePress(&paper, button, modifiers, pixel);
}

// QTest moves the platform cursor for widgets, which the offscreen platform does not report.
inline void move(GraphPaper &paper, const QPoint &pixel, Qt::MouseButtons buttons = Qt::LeftButton)
{
    sendMouse(paper, QEvent::MouseMove, pixel, Qt::NoButton, buttons, Qt::NoModifier);
}

inline void release(GraphPaper &paper, const QPoint &pixel, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseRelease(&paper, button, Qt::NoModifier, pixel);
}

// The paper's signals in the order they came, without cursor moves (code 0 and cursorMoved).
class SignalLog : public QObject
{
public:
    explicit SignalLog(GraphPaper *paper)
    {
        connect(paper, &GraphPaper::graphPaperChanged, this, [this](int code) {
            if (code != GraphPaper::CursorMoved)
                events << QStringLiteral("code %1").arg(code);
        });
        connect(paper, &GraphPaper::leftClick, this, [this](int button, double x, double y) {
            events << QStringLiteral("leftClick %1 %2 %3").arg(button).arg(x).arg(y);
        });
        connect(paper, &GraphPaper::pointMoved, this,
                [this](int index) { events << QStringLiteral("pointMoved %1").arg(index); });
        connect(paper, &GraphPaper::pointDeleted, this, [this] { events << QStringLiteral("pointDeleted"); });
        connect(paper, &GraphPaper::pointDeleteRequest, this,
                [this](int index) { events << QStringLiteral("pointDeleteRequest %1").arg(index); });
        connect(paper, &GraphPaper::chamferDone, this, [this] { events << QStringLiteral("chamferDone"); });
        connect(paper, &GraphPaper::undo, this, [this] { events << QStringLiteral("undo"); });
        connect(paper, &GraphPaper::pointSelected, this,
                [this](int index) { events << QStringLiteral("pointSelected %1").arg(index); });
    }

    QStringList take()
    {
        QStringList taken = events;
        events.clear();
        return taken;
    }

    QStringList events;
};

} // namespace paperfixture
